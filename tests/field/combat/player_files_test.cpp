// The files kept for the player (block list, hunting settings, Pran face option, profile entries)
// survive a writer that dies part way through and a write that fails: the old file stays whole,
// the failure is reported, and the next write puts the new file in whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "combat_fixture.h"
#include "field/core/field_scene_globals.h"
#include "frame/object_manager.h"
#include "navigation/auto_hunt_settings.h"
#include "platform/system/private_profile.h"
#include "render/texture_manager.h"
#include "support/interrupted_write.h"
#include "support/writers.h"

namespace field_combat_test {
namespace {

using test_support::RunStoppedWrite;
using test_support::WriteStop;

// Runs four writers, each of which keeps its own file under UI, through the same sequence. A table
// pairs an action that writes old content with one that writes new content, and one loop records
// the bytes of both, leaves the old file on disk, then stops the new write once by a kill and once
// by a failure. After each stop the file must still match the old bytes, and an undisturbed write
// must then produce the new ones. The byte comparison works for any format, so no case needs to
// parse its file.
class PlayerFilesTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_NE(g_pTextureManager, nullptr);
        std::snprintf(LoginAccountName, sizeof(LoginAccountName), "alice");
        // Every case stores its file below UI, so an empty file is put there first to have the
        // folder in place.
        WriteBytes("UI/keep.txt", {});
    }
    std::vector<uint8_t> Bytes(const char* relative) const {
        return test_support::ReadFileBytes(folder.Path() / relative);
    }
    void BlockName(const char* name) { std::snprintf(g_pObjectManager->m_szNameSlot[3], 16, "%s", name); }
    static AutoHuntSettings Hunt(uint8_t threshold) {
        AutoHuntSettings settings{};
        // Fills every byte with a set value, so two results of Hunt differ in the threshold alone.
        std::memset(&settings, 0xFF, sizeof(settings));
        settings.byHpThreshold = threshold;
        settings.byHalfSize = 20;
        return settings;
    }
};

TEST_F(PlayerFilesTest, AStoppedWriteKeepsTheOldFileWholeAndTheNextWritePutsTheNewOneWhole) {
    struct Case {
        const char* name;
        const char* file;  // below the program folder
        std::function<void()> write_old;
        std::function<bool()> write_new;
        // False for the Pran face, whose button handler gives no write result: its write_new
        // returns true whatever happened, so its exit code proves nothing.
        bool reports;  // the writer's result says whether it wrote
    };
    const Case cases[] = {
        {"block list", "UI/BlockList2.bin",
         [this] {
             BlockName("Old");
             scene->SaveBlockList();
         },
         [this] {
             BlockName("New");
             return scene->SaveBlockList() == 1;
         },
         true},
        {"hunting settings", "UI/hunt.bin", [] { WriteAutoHuntSettingsFile("UI\\hunt.bin", Hunt(10)); },
         [] { return WriteAutoHuntSettingsFile("UI\\hunt.bin", Hunt(60)); }, true},
        {"Pran face", "UI/PranFace.bin", [this] { scene->HandleGamePageButton(11758); },
         [this] {
             scene->HandleGamePageButton(11756);
             return true;
         },
         false},
        {"profile entry", "UI/colors.ini",
         [] { platform::WritePrivateProfileStringA("color", "r", "1", "UI\\colors.ini"); },
         [] { return platform::WritePrivateProfileStringA("color", "r", "255", "UI\\colors.ini") == 1; },
         true},
    };
    for (const Case& c : cases) {
        // The new content is written first just to learn its bytes; write_old must come second,
        // because the stopped writes below need the old file on disk.
        c.write_new();
        const std::vector<uint8_t> new_bytes = Bytes(c.file);
        c.write_old();
        const std::vector<uint8_t> old_bytes = Bytes(c.file);
        ASSERT_FALSE(old_bytes.empty()) << c.name;
        // If both contents were equal, a replaced file would look the same as a kept one and the
        // checks below would pass for nothing.
        ASSERT_NE(old_bytes, new_bytes) << c.name;
        // Halfway through the new bytes (a one-byte file stops at its first).
        const uint64_t limit = new_bytes.size() / 2;

        const auto killed = RunStoppedWrite(WriteStop::kKilled, limit, c.write_new);
        EXPECT_TRUE(killed.killed) << c.name << ": the writer dies at the limit";
        EXPECT_EQ(Bytes(c.file), old_bytes) << c.name << ": a kill keeps the old file whole";

        const auto failed = RunStoppedWrite(WriteStop::kFailed, limit, c.write_new);
        EXPECT_FALSE(failed.killed) << c.name;
        if (c.reports) {
            EXPECT_EQ(failed.exit_code, 0) << c.name << ": the failed write is reported";
        }
        EXPECT_EQ(Bytes(c.file), old_bytes) << c.name << ": a failed write keeps the old file";
        // Looked for only after the failed write, whose writer lives on and can clean up; a killed
        // writer has no such chance.
        EXPECT_FALSE(folder.Exists(std::string(c.file) + ".replacing"))
            << c.name << ": nothing left beside it";

        EXPECT_TRUE(c.write_new()) << c.name;
        EXPECT_EQ(Bytes(c.file), new_bytes) << c.name;
    }
}

}  // namespace
}  // namespace field_combat_test
