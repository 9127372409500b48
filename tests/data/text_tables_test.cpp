/*
 * Feeds files of right, short, long and missing contents to the loaders of the fixed-size text
 * tables and checks what ends up in the globals. Binary tables are arrays of fixed slots that the
 * loader unscrambles, so a test builds the plain bytes first and scrambles them last. The loaders
 * have to leave every inspected slot terminated and unread slots empty, whatever the table held
 * before. The user groups are plain text instead, and without that file the client is told to
 * quit.
 */
#include "data/text_tables.h"

#include <cstdio>
#include <cstring>

#include "platform/window/message_queue.h"
#include "table_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST_F(TableTest, MonsterNamesLongerThanTheTableFillIt) {
    Bytes plain = test_support::TextBlock({"", "Wolf"}, 128, 4096);
    // Marks the last of the 4096 slots of 128 bytes, which end at byte 524288.
    plain[4095 * 128] = 'Z';
    plain.resize(524288 + 1000, 'Q');  // beyond the table: never read
    Write("UI/MN.bin", test_support::ScrambledPosition(plain));
    ASSERT_EQ(BASE_LoadMN(), 1);
    EXPECT_STREQ(g_szMonsterName[1], "Wolf");
    EXPECT_STREQ(g_szMonsterName[4095], "Z");
}

TEST_F(TableTest, ShortMonsterNameFileLeavesTheRestEmpty) {
    // The old contents are made non-zero so that the empty slot 3 proves the loader clears what
    // the file does not cover.
    std::memset(g_szMonsterName, 'x', sizeof(g_szMonsterName));
    Bytes plain = test_support::TextBlock({"", "Wolf", std::string(130, 'L')}, 128, 3);
    // 316 bytes: two whole slots and 60 bytes of the third, whose text must therefore end after 60
    // letters.
    plain.resize(2 * 128 + 60);  // the third name is cut inside its slot
    Write("UI/MN.bin", test_support::ScrambledPosition(plain));
    ASSERT_EQ(BASE_LoadMN(), 1);
    EXPECT_STREQ(g_szMonsterName[1], "Wolf");
    EXPECT_EQ(std::string(g_szMonsterName[2]), std::string(60, 'L'));
    EXPECT_STREQ(g_szMonsterName[3], "");
}

TEST_F(TableTest, MissingMonsterNameFileIsCreatedEmpty) {
    // Writing any file creates the UI folder, which the loader needs before it can create the
    // missing table there.
    folder.Write("UI/keep", {});
    EXPECT_EQ(BASE_LoadMN(), 1);
    EXPECT_TRUE(folder.Exists("UI/MN.bin"));
    EXPECT_STREQ(g_szMonsterName[1], "");
}

TEST_F(TableTest, MonsterNameFileThatCannotBeCreatedFails) {
    EXPECT_EQ(BASE_LoadMN(), 0);  // there is no UI folder to create it in
}

TEST_F(TableTest, NationNamesAndCurseWords) {
    Write("UI/NN.bin", test_support::TextBlock({"North", std::string(40, 'S')}, 32, 35));
    ASSERT_EQ(BASE_LoadNN(), 1);
    EXPECT_STREQ(g_szNationName[0], "North");
    // The slot is 32 bytes and the text fills it, so the last byte is given up for the terminator.
    EXPECT_EQ(std::strlen(g_szNationName[1]), 31u);

    // 6144 entries of 96 bytes, with the word in the first 48 and its replacement in the second.
    // Entry 1 therefore starts at 96 and its replacement at 144.
    Bytes curse(589824, 0);
    std::memcpy(curse.data() + 96, "darn", 4);
    std::memcpy(curse.data() + 96 + 48, "d**n", 4);
    Write("UI/curse.bin", test_support::Complemented(curse));
    ASSERT_EQ(BASE_LoadCurse(), 1);
    EXPECT_STREQ(g_CurseWord[1].szWord, "darn");
    EXPECT_STREQ(g_CurseWord[1].szReplacement, "d**n");
    EXPECT_STREQ(g_CurseWord[2].szWord, "");
}

TEST_F(TableTest, BanWordsAndTheirCount) {
    struct Case {
        int32_t stored, kept;
    };
    // The stored count is brought into the range 0 to 6144 instead of failing the load, because
    // searches over the list rely on it. The words are loaded even when the count becomes 0.
    for (Case c : {Case{2, 2}, Case{0, 0}, Case{-5, 0}, Case{6145, 6144}, Case{INT32_MAX, 6144}}) {
        SCOPED_TRACE(c.stored);
        Write("UI/BW.bin", test_support::BanWordFile({"spam", "scam"}, c.stored));
        ASSERT_EQ(BASE_LoadBW(), 1);
        EXPECT_EQ(g_nBanWordCount, c.kept);
        EXPECT_STREQ(g_szBanWord[1], "scam");
    }
    // The file from the last round is still in place, so the failure can only come from the
    // missing key.
    DeploySettings().Clear();
    EXPECT_EQ(BASE_LoadBW(), 0);  // no key, no list
}

TEST_F(TableTest, UserGroups) {
    struct Case {
        const char* name;
        int edition;
        std::string text;
        std::vector<std::vector<std::string>> groups;
    };
    std::string long_word(300, 'w');
    // A row lists both groups with three words each. In edition 3 the first word goes into the
    // third place and the rest of the line is ignored. A blank line ends the reading even when
    // more lines follow, whereas a line with too few words leaves only its own gaps.
    const Case cases[] = {
        {"one group", 0, "heading\nC1 pre1 Name1\n", {{"C1", "pre1", "Name1"}, {"", "", ""}}},
        {"a third line is never read", 7, "h\na b c\nd e f\ng h i\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"edition 3 takes the first word as the name",
         3,
         "h\nOnly two three\n",
         {{"", "", "Only"}, {"", "", ""}}},
        {"a blank line ends the list", 0, "h\n   \nd e f\n", {{"", "", ""}, {"", "", ""}}},
        {"one word only", 0, "h\nsolo\nd e f\n", {{"solo", "", ""}, {"d", "e", "f"}}},
        {"words are cut to 127 bytes",
         0,
         "h\n" + long_word + " b c\n",
         {{std::string(127, 'w'), "b", "c"}, {"", "", ""}}},
        {"only the heading", 0, "heading only", {{"", "", ""}, {"", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nEdition = c.edition;
        // A stale selection shows that loading sets the group back to 0.
        g_nUserGroup = 1;
        WriteText("UserGroup.ini", c.text);
        BASE_LoadUserGroup();
        EXPECT_EQ(g_nUserGroup, 0);
        for (int g = 0; g < 2; ++g)
            for (int t = 0; t < 3; ++t) EXPECT_EQ(g_szUserGroup[g][t], c.groups[g][t]) << g << "," << t;
    }
    // Odd contents are accepted silently; the message box is kept for a file that cannot be
    // opened.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TableTest, MissingUserGroupsEndTheClient) {
    // A message left by another test could otherwise be taken for the quit message expected below.
    platform::ResetMessageQueue();
    BASE_LoadUserGroup();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Can't open UserGroup.ini");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    MSG msg{};
    ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 0u);
    // Takes away anything left in the queue, so that a later test does not see this quit request.
    platform::ResetMessageQueue();
}

TEST_F(TableTest, LoadingTipCount) {
    struct Case {
        const char* name;
        std::vector<std::string> tips;
        int count;
    };
    std::vector<std::string> only_last(30);
    only_last[29] = "last";
    std::vector<std::string> gap = {"a", "", "", "d"};
    // The count is the position of the last non-empty tip plus one, so the gap row gives 4 with
    // two tips filled. It never falls below 1, even when all tips are empty.
    const Case cases[] = {{"only tip 29", only_last, 30}, {"all empty", {}, 1}, {"gap", gap, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("UI/loadtext.bin", test_support::TextBlock(c.tips, 640, 30));
        ASSERT_EQ(BASE_LoadLoadText(nullptr, "UI/loadtext.bin"), 1);
        EXPECT_EQ(g_nLoadTipCount, c.count);
    }
}

TEST_F(TableTest, WeaponSwingTableIsClearedBeforeEachRead) {
    Write("Effect/MSwing.bin", Bytes{1, 2, 3});
    // Lies beyond the 3 bytes of the file, so it becomes 0 only if the table is cleared first.
    g_MSwing[100] = 9;
    ASSERT_EQ(BASE_LoadMSwing(), 1);
    EXPECT_EQ(g_MSwing[2], 3);
    EXPECT_EQ(g_MSwing[100], 0);

    std::remove((folder.Path() / "Effect/MSwing.bin").c_str());
    EXPECT_EQ(BASE_LoadMSwing(), 0);
    // The clearing comes before the file is opened, so a failed load leaves an empty table and not
    // the previous one.
    EXPECT_EQ(g_MSwing[2], 0);
}

}  // namespace
