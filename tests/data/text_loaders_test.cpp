/*
 * Writes small binary and text files into a test folder, runs the loaders on them and inspects the
 * global tables they fill. The binary loaders return 1 or 0, and after a refused file their count
 * is 0, so a caller never sees a half-read list. Counts stored in a file are checked against the
 * bytes that follow, which the tests provoke by storing counts that disagree with the contents.
 * The sound list is plain text and its loader reports nothing, so only the table shows how far the
 * reading came.
 */
#include "data/text_loaders.h"

#include <cstring>

#include "table_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TextLoadersTest : public TableTest {
protected:
    // The loaded lists live in globals that outlast a test, so they are freed here before the base
    // fixture is torn down.
    ~TextLoadersTest() override {
        BASE_FreeNQT();
        BASE_FreeNM();
        BASE_FreeMHelper();
    }
};

TEST_F(TextLoadersTest, RestrictedKinds) {
    // The first argument is the count stored in the file, independent of the values that follow,
    // so later cases can make the two disagree.
    Write("UI/NQT.bin", test_support::NQTFile(3, {5, -2, 711}));
    ASSERT_EQ(BASE_LoadNQT(), 1);
    ASSERT_EQ(g_nNQTCount, 3);
    EXPECT_EQ(g_pNQT[0], 5);
    EXPECT_EQ(g_pNQT[1], -2);
    EXPECT_EQ(g_pNQT[2], 711);

    // A count of 0 is a valid file: the load succeeds, the two values behind it are ignored and
    // the earlier three are gone.
    Write("UI/NQT.bin", test_support::NQTFile(0, {9, 9}));
    ASSERT_EQ(BASE_LoadNQT(), 1);
    EXPECT_EQ(g_nNQTCount, 0);

    BASE_FreeNQT();
    EXPECT_EQ(g_pNQT, nullptr);
    EXPECT_EQ(BASE_LoadNQT(), 1);  // the file is still there
}

TEST_F(TextLoadersTest, HostileRestrictedKindCountsAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
    };
    // 0x7FFFFFFF kinds of 4 bytes come to 8589934588 bytes, which overflows a 32-bit size, so the
    // count has to be compared with the file without such a product.
    const Case cases[] = {
        {"negative count", test_support::NQTFile(-1, {1})},
        {"count beyond the file", test_support::NQTFile(0x7FFFFFFF, {1, 2})},
        {"one kind short", test_support::NQTFile(3, {1, 2})},
        {"no count", Bytes{1, 0}},
        {"empty file", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("UI/NQT.bin", c.file);
        EXPECT_EQ(BASE_LoadNQT(), 0);
        EXPECT_EQ(g_nNQTCount, 0);
        EXPECT_EQ(g_pNQT, nullptr);
    }
    std::remove((folder.Path() / "UI/NQT.bin").c_str());
    EXPECT_EQ(BASE_LoadNQT(), 0);
}

TEST_F(TextLoadersTest, GroupedTexts) {
    // A group is given as line count, bytes per line and texts. The 8-byte text fills its slot
    // completely, so its terminator cannot come from the file.
    Write("UI/NM.bin", test_support::NMFile(4, {{2, 8, {"first", "12345678"}},
                                                {0, 16, {}},
                                                {1, 4, {"abc"}},
                                                {3, 0, {}}}));  // three lines of no bytes read nothing
    ASSERT_EQ(BASE_LoadNM(), 1);
    ASSERT_EQ(g_nNMGroupCount, 4);
    const NMGroup& g0 = g_pNMGroups[0];
    ASSERT_EQ(g0.nLines, 2);
    EXPECT_EQ(g0.nSize, 8);
    EXPECT_STREQ(g0.ppLines[0], "first");
    EXPECT_STREQ(g0.ppLines[1], "12345678");  // a full line still ends with a 0
    EXPECT_EQ(g_pNMGroups[1].nLines, 0);
    // A group without lines has no pointer array, so nLines must be looked at before ppLines.
    EXPECT_EQ(g_pNMGroups[1].ppLines, nullptr);
    EXPECT_STREQ(g_pNMGroups[2].ppLines[0], "abc");
    const NMGroup& empty = g_pNMGroups[3];
    ASSERT_EQ(empty.nLines, 3);
    EXPECT_EQ(empty.nSize, 0);
    for (int i = 0; i < empty.nLines; ++i) EXPECT_STREQ(empty.ppLines[i], "");
}

// Lines of no bytes cost the file nothing: the largest counts it can give load without one
// allocation per line.
TEST_F(TextLoadersTest, GroupedTextsOfEmptyLinesAtTheBounds) {
    // 32767 groups of 32767 lines make over a billion lines, described by the group headers alone.
    std::vector<test_support::NMGroupSource> groups(INT16_MAX, {INT16_MAX, 0, {}});
    Write("UI/NM.bin", test_support::NMFile(INT16_MAX, groups));
    ASSERT_EQ(BASE_LoadNM(), 1);
    ASSERT_EQ(g_nNMGroupCount, INT16_MAX);
    // The last line of the last group shows that the pointers are usable right up to the stated
    // counts.
    const NMGroup& last = g_pNMGroups[INT16_MAX - 1];
    EXPECT_EQ(last.nLines, INT16_MAX);
    EXPECT_STREQ(last.ppLines[INT16_MAX - 1], "");
}

TEST_F(TextLoadersTest, HostileGroupedTextsAreRefused) {
    using test_support::NMFile;
    struct Case {
        const char* name;
        Bytes file;
    };
    // In the case of lines beyond the file, 32767 * 32767 asks for 1073676289 bytes while both
    // numbers pass the 16-bit limit on their own.
    const Case cases[] = {
        {"negative group count", NMFile(-1, {})},
        {"group missing", NMFile(2, {{1, 4, {"a"}}})},
        {"negative line count", NMFile(1, {{-1, 4, {}}})},
        {"negative line size", NMFile(1, {{1, -4, {}}})},
        {"line count beyond 16 bits", NMFile(1, {{40000, 1, {}}})},
        {"line size beyond 16 bits", NMFile(1, {{1, 70000, {}}})},
        {"lines beyond the file", NMFile(1, {{32767, 32767, {"a"}}})},
        {"truncated line", NMFile(1, {{2, 8, {"a"}}})},
        {"no group count", Bytes{1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("UI/NM.bin", c.file);
        EXPECT_EQ(BASE_LoadNM(), 0);
        EXPECT_EQ(g_nNMGroupCount, 0);
        EXPECT_EQ(g_pNMGroups, nullptr);
    }
}

TEST_F(TextLoadersTest, AnimationSounds) {
    // The table is a global that other tests fill too, so it is zeroed first.
    std::memset(g_AniSound, 0, sizeof(g_AniSound));
    std::string text = test_support::AniSoundText(72);
    WriteText("AniSound2.txt", text);
    BASE_LoadAniSound();
    EXPECT_EQ(g_AniSound[0].nA[0], 0);
    // The generated values encode their place: a is 1000 * block + j, b is -j and c is the block,
    // so a swapped index or field shows up.
    EXPECT_EQ(g_AniSound[71].nA[47], 71047);
    EXPECT_EQ(g_AniSound[71].nB[47], -47);
    EXPECT_EQ(g_AniSound[71].nC[47], 71);
    // Layout in the block: b at 4j, a at 192 + 4j, c at 384 + 4j.
    int32_t a;
    // Reads through the raw offset instead of the field name, since only that pins the layout: 192
    // + 4 * 5 = 212 holds a of entry 5, which is 3 * 1000 + 5.
    std::memcpy(&a, reinterpret_cast<const uint8_t*>(&g_AniSound[3]) + 192 + 4 * 5, 4);
    EXPECT_EQ(a, 3005);
}

TEST_F(TextLoadersTest, MalformedAnimationSoundsStopTheReading) {
    std::memset(g_AniSound, 0, sizeof(g_AniSound));
    std::string text = test_support::AniSoundText(2);
    // find returns the first match, so the bad number sits in block 0 at entry 3. Entries 0 to 2
    // stay loaded, and block 1 keeps its zero where a full read would have stored 1000.
    text.replace(text.find("sound_3 3 "), 10, "sound_3 x ");
    text += "Block\nname 99999999999 -99999999999 1\n";
    WriteText("AniSound2.txt", text);
    BASE_LoadAniSound();
    EXPECT_EQ(g_AniSound[0].nA[2], 2);
    EXPECT_EQ(g_AniSound[0].nA[3], 0);
    EXPECT_EQ(g_AniSound[1].nA[0], 0);

    // Numbers too large for 32 bits are held at the nearest limit instead of wrapping or stopping
    // the read.
    WriteText("AniSound2.txt", "Block\nname 99999999999 -99999999999 1\n");
    BASE_LoadAniSound();
    EXPECT_EQ(g_AniSound[0].nA[0], INT32_MAX);
    EXPECT_EQ(g_AniSound[0].nB[0], INT32_MIN);
}

TEST_F(TextLoadersTest, HelperLists) {
    // The file holds the number of lists, then for each list its length and that many entries of 8
    // bytes.
    test_support::ByteWriter w;
    w.I32(2);
    w.I32(1);
    w.Bytes(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    w.I32(0);
    Write("UI/MHelper.bin", w.Data());
    ASSERT_EQ(BASE_LoadMHelper(), 1);
    ASSERT_EQ(g_nMHelperCount, 2);
    EXPECT_EQ(g_pnMHelperLength[0], 1);
    EXPECT_EQ(g_ppMHelper[0][0].Data[7], 8);
    EXPECT_EQ(g_pnMHelperLength[1], 0);

    test_support::ByteWriter bad;
    bad.I32(1);
    // A million entries would need 8000000 bytes, but the file ends here. The refusal also drops
    // the two lists loaded before.
    bad.I32(1000000);
    Write("UI/MHelper.bin", bad.Data());
    EXPECT_EQ(BASE_LoadMHelper(), 0);
    EXPECT_EQ(g_nMHelperCount, 0);
}

}  // namespace
