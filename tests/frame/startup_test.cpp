#include "frame/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "base/log.h"
#include "frame/veyl_app.h"
#include "platform/text/code_page.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace {

using Calls = std::vector<std::string>;

// Records every service call in order and answers with the values of its fields. Unless a test
// changes them, they describe a start that succeeds in edition 0, with no other client running and
// a loop that returns 0.
class FakeStartup : public StartupServices {
public:
    void RemoveStaleFile(const char* path) override { calls.push_back(std::string("remove ") + path); }
    void SetSendBatching(bool on) override { calls.push_back(on ? "batching on" : "batching off"); }
    int DetectEdition() override {
        calls.push_back("detect edition");
        return edition;
    }
    void ReplaceLauncherFiles() override { calls.push_back("replace launcher files"); }
    int LoadStrDef() override {
        calls.push_back("strdef");
        return 0;
    }
    int ReadSL() override {
        calls.push_back("SL");
        return sl;
    }
    int LoadTCC() override {
        calls.push_back("TCC");
        return 0;
    }
    int InitEdition() override {
        calls.push_back("init edition");
        return init_edition;
    }
    void ParseLauncherArgs(const char* command_line) override {
        calls.push_back(std::string("launcher args ") + command_line);
    }
    bool FindRunningClient() override {
        calls.push_back("find running client");
        return running;
    }
    bool InitCom() override {
        calls.push_back("init COM");
        return com;
    }
    int CreateApp(VeylApp& app, HINSTANCE) override {
        // The application pointer must be set before the window and devices are created; if it is
        // not, the recorded text differs and the comparison of the lists fails.
        calls.push_back(g_pApp == &app ? "create" : "create without the application pointer");
        return create;
    }
    int RunApp(VeylApp& app) override {
        calls.push_back("run");
        return run;
    }
    void HoldOffScreenSaver() override { calls.push_back("hold off screen saver"); }
    void RestoreScreenSaver() override {
        // In the same way this records whether the application was already deleted, which has to
        // happen before the screen saver is restored.
        calls.push_back(g_pApp == nullptr ? "restore screen saver" : "restore screen saver before delete");
    }
    void UninitCom() override { calls.push_back("uninit COM"); }
    void ReleaseInstance() override { calls.push_back("release instance"); }

    int edition = 0;
    int sl = 1;
    int init_edition = 1;
    bool running = false;
    bool com = true;
    int create = 1;
    int run = 0;
    Calls calls;
};

// The steps that come before any choice by edition. They run in every case below, even when SL
// then refuses, because that answer is looked at only after the last of them.
const Calls kPrefix = {
    "remove bgm\\HelpMe.mp3",
    "remove bgm\\OpenEyes.mp3",
    "remove bgm\\TalkToMe.mp3",
    "remove bgm\\Whitehall.mp3",
    "remove ItemList1.bin",
    "batching off",
    "detect edition",
    "replace launcher files",
    "strdef",
    "SL",
};

Calls Join(const Calls& a, const Calls& b) {
    Calls all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

class StartupFlow : public ::testing::Test {
protected:
    void TearDown() override {
        g_nEdition = 0;
        platform::text::SetActiveCodePage(1252);
    }
    test_support::TempProgramFolder folder_;
    test_support::RecordingMessageBox boxes_;
};

}  // namespace

TEST_F(StartupFlow, RunsTheStepsInOrderAndReturnsTheLoopsCode) {
    // What follows once COM is up and the application can be created: the screen saver is held off
    // just around the loop, and COM and the instance are let go at the end.
    const Calls full_run = {"create",     "hold off screen saver", "run", "restore screen saver",
                            "uninit COM", "release instance"};
    const struct {
        const char* name;
        int edition;
        // The calls after the common prefix. Edition 0 looks for a running client before it reads
        // the launcher arguments, edition 1 does so after them, and edition 5 does not look at
        // all.
        Calls after_sl;
    } cases[] = {
        {"edition 0", 0,
         Join({"TCC", "init edition", "find running client", "launcher args acc/7", "init COM"}, full_run)},
        {"edition 1 hands over first", 1,
         Join({"TCC", "init edition", "launcher args acc/7", "find running client", "init COM"}, full_run)},
        {"edition 5 allows several clients", 5,
         Join({"TCC", "init edition", "launcher args acc/7", "init COM"}, full_run)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStartup fake;
        fake.edition = c.edition;
        // A value that no other step returns, so a result of 7 can only be the loop's own code.
        fake.run = 7;
        EXPECT_EQ(RunStartup(fake, nullptr, "acc/7"), 7);
        EXPECT_EQ(fake.calls, Join(kPrefix, c.after_sl));
        EXPECT_EQ(g_nEdition, c.edition);
        EXPECT_EQ(g_pApp, nullptr);
    }
    // The last case ran as edition 5 and nothing has reset the code page yet, so it must still be
    // the one for that edition.
    EXPECT_EQ(platform::text::ActiveCodePage(), platform::text::CodePageForEdition(5));
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(StartupFlow, FailuresEndTheStartNonZeroAndSayWhy) {
    const struct {
        const char* name;
        int edition, sl, init_edition;
        bool running, com;
        int create;
        int exit_code;
        const char* says;  // on standard error; null: the run goes on
        // The list ends with the step that failed, which proves that nothing after it ran. For
        // example, when InitEdition returns 0 the calls stop at "init edition", and no running
        // client is looked for.
        Calls after_sl;
    } cases[] = {
        {"no SL.bin", 0, 0, 1, false, true, 1, 1, "SL.bin: missing", {}},
        {"InitEdition refuses",
         0,
         1,
         0,
         false,
         true,
         1,
         1,
         "start-up check refused",
         {"TCC", "init edition"}},
        {"second client in edition 0",
         0,
         1,
         1,
         true,
         true,
         1,
         1,
         "Another client is running",
         {"TCC", "init edition", "find running client"}},
        {"second client in edition 1 after its hand-off",
         1,
         1,
         1,
         true,
         true,
         1,
         1,
         "Another client is running",
         {"TCC", "init edition", "launcher args ", "find running client"}},
        {"second client in edition 6 runs, its Create fails",
         6,
         1,
         1,
         true,
         true,
         0,
         1,
         "could not be made",
         {"TCC", "init edition", "launcher args ", "init COM", "create"}},
        {"COM fails",
         0,
         1,
         1,
         false,
         false,
         1,
         1,
         nullptr,
         {"TCC", "init edition", "find running client", "launcher args ", "init COM"}},
        {"Create fails",
         0,
         1,
         1,
         false,
         true,
         0,
         1,
         "The window and its devices could not be made",
         {"TCC", "init edition", "find running client", "launcher args ", "init COM", "create"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStartup fake;
        fake.edition = c.edition;
        fake.sl = c.sl;
        fake.init_edition = c.init_edition;
        fake.running = c.running;
        fake.com = c.com;
        fake.create = c.create;
        // The loop must not be reached in any of these cases. If it were, the exit code would be 9
        // instead of 1 and "run" would show up in the calls.
        fake.run = 9;
        testing::internal::CaptureStderr();
        // The command line is null here, yet the expected calls hold "launcher args " with nothing
        // after it: the service has to be given an empty string, since the fake appends it to its
        // text.
        EXPECT_EQ(RunStartup(fake, nullptr, nullptr), c.exit_code);
        const std::string said = testing::internal::GetCapturedStderr();
        // The COM case names no text, so only its exit code and its calls are checked.
        if (c.says != nullptr) {
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        }
        EXPECT_EQ(fake.calls, Join(kPrefix, c.after_sl));
        EXPECT_EQ(g_pApp, nullptr);
        EXPECT_EQ(WriteLog("x"), -1);  // an application that was made has closed its log again
    }
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(StartupFlow, AFolderWithoutSLBinStartsNothingSaysSoAndLosesItsStaleFiles) {
    folder_.WriteText("Nation.bin", "00000409\r\n");
    // The case and the slash differ from the paths in kPrefix, such as bgm\HelpMe.mp3, so the
    // removal has to find files whatever their case and accept a backslash.
    folder_.WriteText("BGM/helpme.mp3", "old");
    folder_.WriteText("BGM/WHITEHALL.MP3", "old");
    folder_.WriteText("ItemList1.bin", "old");
    // Differs from the stale ItemList1.bin by one digit and must survive, which shows that the
    // removal goes by exact name.
    folder_.WriteText("ItemList0.bin", "kept");
    // An array and not a literal, because WinMain takes a pointer to characters it may change.
    char command_line[] = "";
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(nullptr, nullptr, command_line, 1), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("VeylClient: SL.bin: missing"), std::string::npos);
    EXPECT_FALSE(folder_.Exists("BGM/helpme.mp3"));
    EXPECT_FALSE(folder_.Exists("BGM/WHITEHALL.MP3"));
    EXPECT_FALSE(folder_.Exists("ItemList1.bin"));
    EXPECT_TRUE(folder_.Exists("ItemList0.bin"));
    // The start ends before an application is made, so no log file may appear.
    EXPECT_FALSE(folder_.Exists("VeylClient.log"));
    EXPECT_TRUE(boxes_.shown.empty());
}
