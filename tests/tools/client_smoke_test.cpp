// The real client in the sample program folder: it starts, and closing its window ends it cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

using namespace std::chrono_literals;

TEST(ClientSmoke, StartsInTheSampleFolderAndClosesCleanly) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);

    // Its own runtime folder, so a client started by another test run does not count as a second
    // instance of this one.
    test_support::ChildProcess client(VEYL_CLIENT_EXE, {}, folder.Path(),
                                      {"XDG_RUNTIME_DIR=" + folder.Path().string()});
    ASSERT_TRUE(client.Started());
    // A client that is still running after a moment is asked to close, as a player closing the
    // window would; it must then end with exit code 0.
    auto early = client.WaitFor(2s);
    if (!early) {
        client.Terminate();
        early = client.WaitFor(60s);
    }
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ(*early, 0);
    EXPECT_TRUE(folder.Exists("VeylClient.log"));
}

// A start that ends because a file of the sample folder is damaged ends with exit code 0, as
// designed, and its log names the file and the reason.
TEST(ClientSmoke, AStartThatEndsOnADamagedFileSaysWhyInTheLog) {
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"UI/NM.bin",
         {'g', 'a', 'r', 'b', 'a', 'g', 'e'},
         "UI\\NM.bin: its content was refused, BASE_LoadNM failed and the start ends\r\n"},
        {"Shader/skinmesh5.bin",
         {0x01, 0x01, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x00},
         "Shader\\skinmesh5.bin: token 2: no end token\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test_support::TempProgramFolder folder;
        ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
        folder.Write(c.file, c.bytes);
        test_support::ChildProcess client(VEYL_CLIENT_EXE, {}, folder.Path(),
                                          {"XDG_RUNTIME_DIR=" + folder.Path().string()});
        ASSERT_TRUE(client.Started());
        auto code = client.WaitFor(60s);
        if (!code) client.Terminate();
        ASSERT_TRUE(code.has_value()) << "the client did not end";
        EXPECT_EQ(*code, 0);
        const std::string log = folder.ReadText("VeylClient.log");
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
}
