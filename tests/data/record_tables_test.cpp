/*
 * Checks the readers of the fixed-size record tables against files built in the test itself. A
 * test starts from a zeroed byte image, patches a few bytes at hand-computed offsets, wraps the
 * image with a test_support builder and writes it through the TableTest fixture. The reader must
 * then show the patched bytes in the named fields of the global table, so the tests pin the record
 * layout as well as the damage checks. Message boxes are recorded in boxes.shown, which grows
 * until a test clears it.
 */
#include "data/record_tables.h"

#include <cstring>

#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/quest_record.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "table_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The literal 464 must equal sizeof(ItemRecord), otherwise the patched bytes land outside record
// 7.
Bytes PlainItems() {
    Bytes items(sizeof(ItemRecord) * kItemRecordCount, 0);
    // Copies five characters without a terminator; the zero fill ends the string.
    std::memcpy(items.data() + 464 * 7, "Sword", 5);
    items[464 * 7 + 300] = 42;
    return items;
}

class RecordTablesTest : public TableTest {};

TEST_F(RecordTablesTest, ItemListLoads) {
    Write("ItemList0.bin", test_support::ItemListFile(PlainItems(), "2.31"));
    ASSERT_EQ(BASE_ReadItemList(), 1);
    EXPECT_STREQ(g_ItemList[7].szName, "Sword");
    EXPECT_EQ(g_ItemList[7].sClass, 42);
    EXPECT_STREQ(g_szItemListVersion, "2.31");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecordTablesTest, ItemListOfAnotherSizeIsRefusedUnread) {
    Bytes good = test_support::ItemListFile(PlainItems());
    for (int64_t delta : {-1, 1}) {
        SCOPED_TRACE(delta);
        Bytes file = good;
        file.resize(static_cast<size_t>(kItemListFileLength + delta), 0);
        Write("ItemList0.bin", file);
        // Marks the first two records. Record 1 is all zeros in PlainItems, so a 0xCD left in its
        // name proves that nothing was copied.
        std::memset(g_ItemList, 0xCD, sizeof(ItemRecord) * 2);
        boxes.shown.clear();
        EXPECT_EQ(BASE_ReadItemList(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ItemList is Size Error"});
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(static_cast<uint8_t>(g_ItemList[1].szName[0]), 0xCD);  // no record was read
    }
}

TEST_F(RecordTablesTest, DamagedRecordTablesShowTheirBox) {
    Bytes items = test_support::ItemListFile(PlainItems());
    struct Case {
        const char* name;
        const char* file;
        Bytes bytes;
        int (*reader)();
        const char* box;
    };
    // Takes the image by value, so the caller's bytes stay intact for the other cases, and flips a
    // single bit.
    auto damaged = [](Bytes b, size_t at) {
        b[at] ^= 0x10;
        return b;
    };
    auto zero_trailer = [](Bytes b) {
        std::memset(b.data() + b.size() - 4, 0, 4);
        return b;
    };
    Bytes skills(sizeof(SkillRecord) * kSkillRecordCount, 0);
    Bytes premium(sizeof(PremiumItemRecord) * kPremiumItemCount, 0);
    Bytes sets(sizeof(SetItemRecord) * kSetItemCount, 0);
    Bytes skill_file = test_support::SkillDataFile(skills);
    // Item and skill offsets count 12 bytes ahead of the first record: 12 + 464 * 3 + 192 = 1596
    // is byte 192 of item record 3. The premium and set offsets start at record 0 directly.
    const Case cases[] = {
        {"item byte at 192", "ItemList0.bin", damaged(items, 12 + 464 * 3 + 192), BASE_ReadItemList,
         "ItemList is crashed"},
        {"item trailer of 0", "ItemList0.bin", zero_trailer(items), BASE_ReadItemList, "ItemList is crashed"},
        {"short skill table", "SkillData0.bin", Bytes(skill_file.begin(), skill_file.end() - 1),
         BASE_ReadSkillData, "SkillData is crashed"},
        {"skill byte", "SkillData0.bin", damaged(skill_file, 12 + 720 + 72), BASE_ReadSkillData,
         "SkillData is crashed"},
        {"premium byte", "UI/PI.bin", damaged(test_support::PremiumFile(premium), 376 * 9 + 320), BASE_LoadPI,
         "PI is crashed"},
        {"set byte", "UI/SetItem.bin", damaged(test_support::SetItemFile(sets), 216 + 64), BASE_ReadSetItem,
         "SetItem is crashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        Write(c.file, c.bytes);
        EXPECT_EQ(c.reader(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    }
}

TEST_F(RecordTablesTest, BytesBeforeTheCoveredOffsetAreNotChecked) {
    Bytes items = test_support::ItemListFile(PlainItems());
    // One byte before the offset that fails in DamagedRecordTablesShowTheirBox: the same bit flip
    // at 191 passes, at 192 it does not.
    items[12 + 464 * 3 + 191] ^= 0x10;
    Write("ItemList0.bin", items);
    EXPECT_EQ(BASE_ReadItemList(), 1);
}

TEST_F(RecordTablesTest, MissingTablesFailWithoutABox) {
    // No file is written in this test, so absence gives 0 silently, unlike damage.
    for (int (*reader)() : {BASE_ReadItemList, BASE_ReadSkillData, BASE_LoadPI, BASE_ReadSetItem})
        EXPECT_EQ(reader(), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecordTablesTest, OtherTablesLoad) {
    Bytes skills(sizeof(SkillRecord) * kSkillRecordCount, 0);
    // Byte 719 is the highest of the four little-endian bytes of nField716, hence the expected 9
    // << 24.
    skills[720 * 11999 + 719] = 9;
    Write("SkillData0.bin", test_support::SkillDataFile(skills, "s1"));
    Bytes sets(sizeof(SetItemRecord) * kSetItemCount, 0);
    sets[216 + 128] = 3;
    Write("UI/SetItem.bin", test_support::SetItemFile(sets));
    Bytes premium(sizeof(PremiumItemRecord) * kPremiumItemCount, 0);
    premium[376 * 5999] = 1;
    Write("UI/PI.bin", test_support::PremiumFile(premium));
    EXPECT_EQ(BASE_ReadSkillData(), 1);
    EXPECT_EQ(g_SkillData[11999].nField716, 9 << 24);
    EXPECT_STREQ(g_szSkillDataVersion, "s1");
    EXPECT_EQ(BASE_ReadSetItem(), 1);
    EXPECT_EQ(g_SetItem[1].sPieceCount, 3);
    EXPECT_EQ(BASE_LoadPI(), 1);
    EXPECT_EQ(g_PremiumItem[5999].sIconItem, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecordTablesTest, QuestTableIsFreshOnEachRead) {
    Bytes quests(sizeof(QuestRecord) * kQuestRecordCount, 0);
    quests[2696 * 5] = 5;
    Write("UI/Quest.bin", test_support::ScrambledKeyed(quests, test_support::SampleTableKey()));
    ASSERT_EQ(BASE_LoadQuest(), 1);
    EXPECT_EQ(g_pQuestTable[5].wQuestNumber, 5);
    // Changes the table in memory only. If the second read kept old contents, the 66 would
    // survive.
    g_pQuestTable[6].wQuestNumber = 66;

    ASSERT_EQ(BASE_LoadQuest(), 1);
    EXPECT_EQ(g_pQuestTable[5].wQuestNumber, 5);
    EXPECT_EQ(g_pQuestTable[6].wQuestNumber, 0);

    std::remove((folder.Path() / "UI/Quest.bin").c_str());
    EXPECT_EQ(BASE_LoadQuest(), 0);
    // A failed read still leaves a zeroed table in place, so the pointer can be indexed
    // afterwards.
    ASSERT_NE(g_pQuestTable, nullptr);
    EXPECT_EQ(g_pQuestTable[5].wQuestNumber, 0);
}

TEST_F(RecordTablesTest, ItemEffectTable) {
    test_support::ByteWriter w;
    w.FixedText("Attack", 64);
    w.U32(2);
    Write("UI/ItemEffect.bin", w.Data());
    // The file holds one entry of 64 + 4 bytes. The stale 99 in entry 1 must be zeroed although
    // the file has no bytes for it.
    g_ItemEffect[1].dwAbility = 99;
    EXPECT_EQ(BASE_LoadItemEffect(), 1);
    EXPECT_STREQ(g_ItemEffect[0].szName, "Attack");
    EXPECT_EQ(g_ItemEffect[0].dwAbility, 2u);
    EXPECT_EQ(g_ItemEffect[1].dwAbility, 0u);
}

}  // namespace
