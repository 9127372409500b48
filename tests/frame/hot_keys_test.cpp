// The hot-key table and the skill hot-key sets: defaults, the three files, lookups and clearing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/edition.h"
#include "frame/event_translator.h"
#include "support/temp_folder.h"
#include "support/writers/hot_key_writers.h"

namespace {

using test_support::HotKeyFile;
using test_support::SkillSetFile;
using test_support::SkillSetRecord;
using ::testing::ElementsAre;

// The translator loads its tables in its constructor, from files below the temporary folder. A
// test therefore sets the edition and writes its files before it creates one, and creates a second
// one to see what was saved.
class HotKeys : public ::testing::Test {
protected:
    // The edition is a global, so it is reset on both sides of a test to keep a changed value from
    // reaching another.
    void SetUp() override { g_nEdition = 0; }
    void TearDown() override { g_nEdition = 0; }

    // A file that cannot be opened gives an empty vector, so a check of the size also shows that
    // the file exists.
    std::vector<uint8_t> Read(const char* relative) const {
        std::ifstream in(folder.Path() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Reads each name up to its terminator, so bytes after it in the fixed buffer do not count.
    static std::vector<std::string> Names(const std::vector<SkillHotKeySet>& sets) {
        std::vector<std::string> names;
        for (const auto& set : sets) names.emplace_back(set.szName);
        return names;
    }

    test_support::TempProgramFolder folder;
};

TEST_F(HotKeys, DefaultTablePerEdition) {
    struct Case {
        int edition;
        int entry;
        int key;
        int modifier;
    };
    // Runs of keys are sampled at their ends, such as entries 19 and 26 for '1' and '8' with
    // modifier 2. The zero entries are unbound places in the table, which must keep their index
    // because lookups return it.
    const Case cases[] = {
        {0, 0, 'W', 1},
        {0, 4, 'A', 1},
        {0, 6, ' ', 1},
        {0, 7, 0x10, 4},
        {0, 10, 0x09, 4},
        {0, 13, 0x70, 1},
        {0, 18, 0x75, 1},
        {0, 19, '1', 2},
        {0, 26, '8', 2},
        {0, 27, '1', 1},
        {0, 34, '8', 1},
        {0, 35, '1', 3},
        {0, 43, '1', 0},
        {0, 58, '8', 0},
        {0, 61, 0x2D, 1},
        {0, 62, ' ', 3},
        {0, 64, 'H', 1},
        {0, 69, 0xDB, 1},
        {0, 78, 'Y', 1},
        {0, 82, 'O', 1},
        {0, 83, 0xBA, 0},
        {0, 88, 0x22, 1},
        {0, 89, 0, 0},
        {0, 90, 'G', 4},
        {0, 92, 0, 1},
        {0, 94, 0x7B, 1},
        {0, 95, 0, 0},
        {0, 98, 0, 0},
        // The second row of slot keys lies on the numeric keypad in edition 2 only.
        {2, 27, 0x61, 1},
        {2, 34, 0x68, 1},
        {2, 19, '1', 2},
        {3, 27, '1', 1},
    };
    for (const Case& c : cases) {
        // Must precede the constructor, which picks the default table by edition.
        g_nEdition = c.edition;
        EventTranslator input;  // no "UI\HotKey.bin": the defaults
        SCOPED_TRACE("edition " + std::to_string(c.edition) + " entry " + std::to_string(c.entry));
        EXPECT_EQ(input.m_HotKey[c.entry].byKey, c.key);
        EXPECT_EQ(input.m_HotKey[c.entry].byModifier, c.modifier);
    }

    EventTranslator input;
    // The code holds the modifier in its high byte and the key in its low byte: 0x0157 is modifier
    // 1 with 0x57, 'W'. The second argument is an entry to leave out of the search, with -1 for
    // none; a code without a match gives -1.
    EXPECT_EQ(input.FindHotKey(0x0157, -1), 0) << "W without modifier";
    EXPECT_EQ(input.FindHotKey(0x0157, 0), -1) << "the only W is the skipped entry";
    EXPECT_EQ(input.FindHotKey(0x0231, -1), 19) << "Alt+1";
    EXPECT_EQ(input.FindHotKey(0x0031, -1), 43) << "modifier 0 is a binding a key message never has";
}

// The file is the bare table with no header: 99 entries of 4 bytes make 396. Changing entries 0
// and 98 checks both ends of it.
TEST_F(HotKeys, TableFileRoundTripAndBadSizes) {
    {
        EventTranslator input;
        input.m_HotKey[0] = {'I', 1, {}};
        input.m_HotKey[98] = {0x7A, 3, {}};
        // Saving does not create the folder, so the same call succeeds once the folder exists.
        ASSERT_EQ(input.SaveHotKeys(kHotKeyFile), 0) << "no UI folder: the save fails and says so";
        std::filesystem::create_directory(folder.Path() / "UI");
        ASSERT_EQ(input.SaveHotKeys(kHotKeyFile), 1);
        EXPECT_EQ(input.m_HotKey[0].byKey, 'I') << "the table in memory is kept either way";
    }
    ASSERT_EQ(Read("UI/HotKey.bin").size(), 396u);
    // Created after the save, so its constructor reads the new file in place of the defaults.
    EventTranslator reloaded;
    EXPECT_EQ(reloaded.m_HotKey[0].byKey, 'I');
    EXPECT_EQ(reloaded.m_HotKey[98].byKey, 0x7A);
    EXPECT_EQ(reloaded.m_HotKey[98].byModifier, 3);
    EXPECT_EQ(reloaded.m_HotKey[1].byKey, 'S');

    // A longer file gives its first 396 bytes; a shorter one is refused for the defaults.
    folder.Write("UI/HotKey.bin", HotKeyFile({{0, 'K', 2}}, 500));
    reloaded.ReloadHotKeys(kHotKeyFile);
    EXPECT_EQ(reloaded.FindHotKey(0x024B, -1), 0);
    EXPECT_EQ(reloaded.m_HotKey[1].byKey, 0) << "the file's zero entries are read as they are";
    // 395 is one byte short of a full table. Entry 1 was zero from the longer file, so finding 'S'
    // again shows that a refused file resets the table to the defaults instead of leaving the
    // former contents.
    for (size_t size : {size_t{0}, size_t{4}, size_t{395}}) {
        folder.Write("UI/HotKey.bin", HotKeyFile({{0, 'K', 2}}, size));
        reloaded.ReloadHotKeys(kHotKeyFile);
        EXPECT_EQ(reloaded.m_HotKey[0].byKey, 'W') << size << " bytes";
        EXPECT_EQ(reloaded.m_HotKey[1].byKey, 'S') << size << " bytes";
    }
}

// The save writes to a ".tmp" file beside the target first. A directory of that name makes this
// step fail, and the old file must then remain byte for byte, while the changes in memory stay and
// can be saved later.
TEST_F(HotKeys, FailedSaveKeepsThePreviousFile) {
    std::filesystem::create_directory(folder.Path() / "UI");
    EventTranslator input;
    ASSERT_EQ(input.SaveHotKeys(kHotKeyFile), 1);
    ASSERT_EQ(input.SaveSkillSets(kSkillSetFile), 1);
    // Taken before the changes below, as the contents that must survive.
    const std::vector<uint8_t> keys = Read("UI/HotKey.bin");
    const std::vector<uint8_t> sets = Read("UI/HKSkill.bin");
    // The place of the temporary file is taken: nothing can be written.
    std::filesystem::create_directory(folder.Path() / "UI/HotKey.bin.tmp");
    std::filesystem::create_directory(folder.Path() / "UI/HKSkill.bin.tmp");
    input.m_HotKey[0].byKey = 'I';
    input.FindSkillSet("Arwen");
    EXPECT_EQ(input.SaveHotKeys(kHotKeyFile), 0);
    EXPECT_EQ(input.SaveSkillSets(kSkillSetFile), 0);
    EXPECT_EQ(Read("UI/HotKey.bin"), keys);
    EXPECT_EQ(Read("UI/HKSkill.bin"), sets);
    EXPECT_EQ(input.m_HotKey[0].byKey, 'I');
    // The placeholder set and the appended "Arwen".
    EXPECT_EQ(input.m_SkillSets.size(), 2u);
}

// A packed slot holds the kind in its low 4 bits and the id above them, so kind 1 with id 530 is
// 530 * 16 + 1 = 8481. The oversized values check the cuts: kind 0x35 becomes 5, and a
// 200-character name becomes 127 characters plus the terminator.
TEST_F(HotKeys, SkillSetFilesRoundTrip) {
    std::filesystem::create_directory(folder.Path() / "UI");
    const std::string long_name(200, 'n');
    folder.Write("UI/HKSkill.bin", SkillSetFile({{"Arwen", {{2, 1921}, {1, 530}, {0x35, 0x7FFFFFFF}}},
                                                 {long_name, {{0, 0}, {4, 3}}}},
                                                8));
    folder.Write("UI/BAHKSkill.bin", SkillSetFile({{"Arwen", {{2, 100}}}}, 32));
    {
        EventTranslator input;
        ASSERT_EQ(input.m_SkillSets.size(), 2u);
        const SkillHotKeySet& arwen = input.m_SkillSets[0];
        EXPECT_STREQ(arwen.szName, "Arwen");
        EXPECT_EQ(arwen.dwSlot[0], PackHotKeySlot(2, 1921));
        EXPECT_EQ(arwen.dwSlot[1], (530u << 4) | 1u);
        // Only the kind's low 4 bits and the id's low 17 bits are kept.
        EXPECT_EQ(HotKeySlotKind(arwen.dwSlot[2]), 5);
        EXPECT_EQ(HotKeySlotId(arwen.dwSlot[2]), 0x1FFFF);
        EXPECT_EQ(std::string(input.m_SkillSets[1].szName), long_name.substr(0, 127));
        ASSERT_EQ(input.m_BASkillSets.size(), 1u);
        EXPECT_EQ(input.m_BASkillSets[0].dwSlot[0], PackHotKeySlot(2, 100));

        // The last slot of each size is changed, 7 of 8 and 31 of 32, so a save that stops early
        // would show. The id 131072 + 77 has bit 17 set and comes back as 77.
        input.m_SkillSets[0].dwSlot[7] = PackHotKeySlot(6, 131072 + 77);
        input.m_BASkillSets[0].dwSlot[31] = PackHotKeySlot(2, 4000);
        ASSERT_EQ(input.SaveSkillSets(kSkillSetFile), 1);
        ASSERT_EQ(input.SaveBASkillSets(kBattleSkillSetFile), 1);
    }
    // A 4-byte count precedes the records. A record has 128 bytes of name and 8 bytes for each
    // slot: 128 + 8 * 8 = 192 for the normal sets and 128 + 32 * 8 = 384 for the battle sets.
    EXPECT_EQ(Read("UI/HKSkill.bin").size(), 4u + 2 * 192);
    EXPECT_EQ(Read("UI/BAHKSkill.bin").size(), 4u + 384);
    EventTranslator reloaded;
    EXPECT_THAT(Names(reloaded.m_SkillSets), ElementsAre("Arwen", long_name.substr(0, 127)));
    EXPECT_EQ(reloaded.m_SkillSets[0].dwSlot[7], PackHotKeySlot(6, 77)) << "an id above 131071 keeps 17 bits";
    EXPECT_EQ(reloaded.m_SkillSets[1].dwSlot[1], PackHotKeySlot(4, 3));
    EXPECT_EQ(reloaded.m_BASkillSets[0].dwSlot[31], PackHotKeySlot(2, 4000));
}

// Reading stops at the count or at the last complete record, whichever comes first, and a list
// that ends up empty gets the "testinit" set. In the last case 384-byte records are read as
// 192-byte ones: the second read starts at slot 8 of Arwen's record, whose zero bytes give an
// empty name, and the count of 2 ends the reading before Boromir.
TEST_F(HotKeys, SkillSetFilesOfEveryShape) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;  // empty: no file
        std::vector<std::string> names;
    };
    const std::vector<SkillSetRecord> two = {{"Arwen", {{2, 5}}}, {"Boromir", {{2, 6}}}};
    const Case cases[] = {
        {"a missing file", {}, {"testinit"}},
        {"count 0", SkillSetFile({}, 8), {"testinit"}},
        {"count 0 with records after it", SkillSetFile(two, 8, 0), {"testinit"}},
        {"a negative count", SkillSetFile(two, 8, -3), {"testinit"}},
        {"no count at all", SkillSetFile({}, 8, 0, 2), {"testinit"}},
        {"a count past the records", SkillSetFile(two, 8, 1000000), {"Arwen", "Boromir"}},
        {"the last record cut short", SkillSetFile(two, 8, {}, 1), {"Arwen"}},
        {"a count below the records", SkillSetFile(two, 8, 1), {"Arwen"}},
        {"records of the battle size", SkillSetFile(two, 32), {"Arwen", ""}},
    };
    for (const Case& c : cases) {
        // Removes the former case's file, as an empty `file` stands for no file at all; removing a
        // missing file is not an error.
        std::filesystem::remove(folder.Path() / "UI/HKSkill.bin");
        if (!c.file.empty()) folder.Write("UI/HKSkill.bin", c.file);
        EventTranslator input;
        EXPECT_THAT(Names(input.m_SkillSets), ::testing::ElementsAreArray(c.names)) << c.what;
    }
    // Without files both lists start with one placeholder set, which the first save writes.
    std::filesystem::remove(folder.Path() / "UI/HKSkill.bin");
    EventTranslator input;
    ASSERT_EQ(input.m_BASkillSets.size(), 1u);
    EXPECT_STREQ(input.m_BASkillSets[0].szName, "testinit");
    // The cases above have written into the UI folder, so it exists and the save can succeed.
    ASSERT_EQ(input.SaveBASkillSets(kBattleSkillSetFile), 1);
    EventTranslator reloaded;
    ASSERT_EQ(reloaded.m_BASkillSets.size(), 1u);
    EXPECT_STREQ(reloaded.m_BASkillSets[0].szName, "testinit");
}

// A lookup returns the set's index and appends an empty set when the name is unknown, so it
// changes the list and, after a save, the file. The normal and the battle lists are separate:
// "Arwen" is appended to each on its own.
TEST_F(HotKeys, FindSkillSetAppendsOnce) {
    EventTranslator input;  // the "testinit" sets
    EXPECT_EQ(input.FindSkillSet("testinit"), 0);
    EXPECT_EQ(input.FindSkillSet("Arwen"), 1);
    EXPECT_EQ(input.FindSkillSet("Arwen"), 1);
    EXPECT_EQ(input.FindSkillSet("arwen"), 2) << "names compare byte for byte";
    EXPECT_EQ(input.m_SkillSets.size(), 3u);
    for (uint32_t slot : input.m_SkillSets[1].dwSlot) EXPECT_EQ(slot, 0u);

    EXPECT_EQ(input.FindBASkillSet("Arwen"), 1);
    EXPECT_EQ(input.FindBASkillSet("Arwen"), 1);
    EXPECT_EQ(input.m_BASkillSets.size(), 2u);

    // A name past 127 characters is kept cut and is found by the cut name only.
    const std::string long_name(200, 'x');
    // Index 3 follows "testinit", "Arwen" and "arwen". The second lookup by the 200-character name
    // gives 4, because the stored 127 characters never equal it and another set is appended.
    EXPECT_EQ(input.FindSkillSet(long_name.c_str()), 3);
    EXPECT_EQ(std::string(input.m_SkillSets[3].szName), long_name.substr(0, 127));
    EXPECT_EQ(input.FindSkillSet(long_name.substr(0, 127).c_str()), 3);
    EXPECT_EQ(input.FindSkillSet(long_name.c_str()), 4);
}

TEST_F(HotKeys, ClearingASetsSlots) {
    EventTranslator input;
    // Indices are kept instead of references, since a later append may move the vector's elements;
    // an index stays valid.
    int normal = input.FindSkillSet("Arwen");
    int battle = input.FindBASkillSet("Arwen");
    for (uint32_t& slot : input.m_SkillSets[normal].dwSlot) slot = PackHotKeySlot(2, 9);
    for (uint32_t& slot : input.m_BASkillSets[battle].dwSlot) slot = PackHotKeySlot(2, 9);
    // Fills a slot of the placeholder set as well, to show that clearing by name leaves other sets
    // alone.
    input.m_SkillSets[0].dwSlot[0] = PackHotKeySlot(2, 9);

    EXPECT_EQ(input.ClearSkillSet("Arwen"), 1);
    EXPECT_EQ(input.ClearBASkillSet("Arwen"), 1);
    // The result is 1 for an unknown name too, so it does not tell whether a set was emptied.
    EXPECT_EQ(input.ClearSkillSet("Nobody"), 1);
    for (uint32_t slot : input.m_SkillSets[normal].dwSlot) EXPECT_EQ(slot, 0u);
    EXPECT_EQ(input.m_SkillSets[0].dwSlot[0], PackHotKeySlot(2, 9)) << "other sets stay";
    // Clearing a battle set empties its first bar only.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(input.m_BASkillSets[battle].dwSlot[i], i < 8 ? 0u : PackHotKeySlot(2, 9)) << i;
    EXPECT_EQ(input.m_SkillSets.size(), 2u) << "clearing never appends";
}

}  // namespace
