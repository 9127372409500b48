/*
 * Runs the quest source reader on short texts and compares the filled QuestRecord, the return
 * value and the exact message boxes. A [quest n] line picks the record that the following keyword
 * lines fill, and record 0 is used until one appears. Case, clear, reward, recall, trans and drop
 * lines each take the next entry of their list. The reader also depends on the global item and NPC
 * tables, which the fixture sets up and clears again. The last tests call the helpers for tokens
 * and item fields directly.
 */
#include "data/quest_text.h"

#include <cstring>
#include <string>

#include "data/item_record.h"
#include "data/item_text.h"
#include "data/npc_table.h"
#include "data/quest_record.h"
#include "platform/text/code_page.h"
#include "table_fixture.h"

namespace {

constexpr int kSword = 1200;   // refinable, base durability 40
constexpr int kRelic = 1300;   // fixed flag
constexpr int kPotion = 4100;  // counted

// Writes a field by its byte offset within the item record. Nothing is checked: offset plus size
// must stay inside one record, or the next item is changed.
void SetRecordBytes(int item, size_t offset, const void* bytes, size_t size) {
    std::memcpy(reinterpret_cast<uint8_t*>(&g_ItemList[item]) + offset, bytes, size);
}

class QuestTextTest : public TableTest {
protected:
    QuestTextTest() {
        std::memset(g_ItemList, 0, sizeof(g_ItemList));
        std::memset(g_NpcTable, 0, sizeof(g_NpcTable));
        const int16_t stack = 1, durability = 40;
        const uint8_t fixed = 1;
        SetRecordBytes(kPotion, 256, &stack, 2);
        SetRecordBytes(kSword, 406, &durability, 2);
        SetRecordBytes(kRelic, 328, &fixed, 1);
        // The relic gets a base durability as well, so that the 0 expected in its parsed item
        // comes from the fixed flag and not from a missing value.
        SetRecordBytes(kRelic, 406, &durability, 2);
        // The reader copies this id into sStartNpcId when a quest names NPC 12 in start_npc.
        g_NpcTable[12].sNpcId = 2060;
    }
    ~QuestTextTest() override {
        std::memset(g_ItemList, 0, sizeof(g_ItemList));
        std::memset(g_NpcTable, 0, sizeof(g_NpcTable));
    }

    // Returns 1 when the whole text was read and 0 when an error stopped it. The boxes are those
    // of this reading alone.
    int Read(const std::string& text) {
        WriteText("quest.txt", text);
        boxes.shown.clear();
        return BASE_ReadQuestText("quest.txt");
    }
};

TEST_F(QuestTextTest, FillsTheRecord) {
    ASSERT_EQ(Read("; quest source\n"
                   "[quest 12]\n"
                   "title=Lost_in_the_woods\n"
                   "zone=3\n"
                   "start_npc=12\n"
                   "clear_npc=-1\n"
                   "next_quest=13\n"
                   "speech_accept=10239\n"
                   "level=20\n"
                   "log=1\n"
                   "startnation=5\n"
                   "startnation=2\n"
                   "case_levels=10 30\n"
                   "case_eventsvr=\n"
                   "case_nominate=7\n"
                   "case_item=4100 3\n"
                   "clear_kill=200 5\n"
                   "clear_objclick=9 -4\n"
                   "clear_item=1 1200 0 3 1 5 7 2 9 4 6\n"
                   "clear_range=3 10,20 5,8\n"
                   "clear_exp=5000000000\n"
                   "reward_titlepoint=77 0\n"
                   "reward_perexp=1 2 100\n"
                   "recall_item=0 1300 0 3 1 5 7 0 0 0 0\n"
                   "drop_item=50 60 4096 4100 255\n"
                   "[quest 13]\n"
                   "title=Last_line"),
              1);
    EXPECT_TRUE(boxes.shown.empty());
    const QuestRecord& q = g_pQuestTable[12];
    EXPECT_EQ(q.wQuestNumber, 12);
    EXPECT_STREQ(q.szTitle, "Lost in the woods");
    EXPECT_EQ(q.sZone, 3);
    EXPECT_EQ(q.sStartNpc, 12);
    EXPECT_EQ(q.sStartNpcId, 2060);
    // start_npc also works the other way: the quest's number is entered in the NPC's own list.
    // Both numbers happen to be 12 here.
    EXPECT_EQ(g_NpcTable[12].sQuest[0], 12);
    EXPECT_EQ(q.sClearNpc, -1);
    EXPECT_EQ(q.sNextQuest, 13);
    EXPECT_EQ(q.sSpeechAccept, 10239);
    EXPECT_EQ(q.byLevel, 20);
    EXPECT_EQ(q.byLog, 1);
    // startnation=5 followed by startnation=2 gives 5 | 2 = 7.
    EXPECT_EQ(q.byStartNation, 7);  // bits are only ever added
    // Comes from reward_titlepoint=77 0, which fills this field of the record besides taking a
    // reward entry.
    EXPECT_EQ(q.byTitleIndex, 77);

    EXPECT_EQ(q.Case[0].nKind, 4);
    EXPECT_EQ(q.Case[0].llValue, 10);
    EXPECT_EQ(q.Case[0].nValue2, 30);
    EXPECT_EQ(q.Case[1].nKind, 55);
    // Some conditions carry no number of their own. case_eventsvr with an empty value stores 1,
    // and case_nominate=7 below also stores 1, not 7.
    EXPECT_EQ(q.Case[1].llValue, 1);
    EXPECT_EQ(q.Case[2].nKind, 85);
    EXPECT_EQ(q.Case[2].llValue, 1);
    EXPECT_EQ(q.Case[3].Item.wItemId, kPotion);
    // For a counted item the number after the id is the count, and the appearance is the item's
    // own id.
    EXPECT_EQ(q.Case[3].Item.wAppearanceId, kPotion);
    EXPECT_EQ(q.Case[3].Item.wCount, 3);

    EXPECT_EQ(q.Clear[0].nKind, 1);
    EXPECT_EQ(q.Clear[0].nValue2, 5);
    EXPECT_EQ(q.Clear[1].nValue2, 1);  // a count of 0 or less becomes 1
    const QuestEntry& sword = q.Clear[2];
    // The leading 1 of clear_item is a flag kept in llValue; the item's fields start after it.
    EXPECT_EQ(sword.llValue, 1);
    EXPECT_EQ(sword.Item.wItemId, kSword);
    // The two numbers after the appearance share one byte, the first in the high four bits: 3 and
    // 1 give 49.
    EXPECT_EQ(sword.Item.byRefine, 3 * 16 + 1);
    EXPECT_EQ(sword.Item.byOptionId[1], 2);
    // The last six numbers are pairs of option id and value: 5 7, 2 9, 4 6. The second pair lands
    // at index 1.
    EXPECT_EQ(sword.Item.byOptionValue[1], 9);
    EXPECT_EQ(sword.Item.byDurability, 40);
    EXPECT_EQ(sword.Item.byMaxDurability, 40);
    EXPECT_EQ(q.Clear[3].nKind, 88);
    EXPECT_EQ(q.Clear[3].llValue, 3);
    // 5000000000 does not fit in 32 bits, so this keyword has to be read as a 64-bit number.
    EXPECT_EQ(q.Clear[4].llValue, 5000000000LL);

    EXPECT_EQ(q.Reward[0].nKind, 91);
    EXPECT_EQ(q.Reward[0].nValue2, 1);  // 0 points become 1
    EXPECT_EQ(q.Reward[1].nValue3, 100);
    const QuestEntry& relic = q.Recall[0];
    EXPECT_EQ(relic.llValue, 0);
    // The source gives 3 1 for the relic too, but the byte stays 0. Its options are still kept, as
    // the check of id 5 shows.
    EXPECT_EQ(relic.Item.byRefine, 0);  // no refine level or durability on a fixed item
    EXPECT_EQ(relic.Item.byDurability, 0);
    EXPECT_EQ(relic.Item.byOptionId[0], 5);

    const QuestEntry& drop = q.Drop[0];
    EXPECT_EQ(drop.llValue, 50);
    EXPECT_EQ(drop.nValue2, 60);
    EXPECT_EQ(drop.nValue3, 4096);
    EXPECT_EQ(drop.Item.wItemId, kPotion);
    EXPECT_EQ(drop.Item.wAppearanceId, kPotion);
    EXPECT_EQ(drop.Item.wCount, 255);

    EXPECT_STREQ(g_pQuestTable[13].szTitle, "Last line");  // no line break after it
}

// Each text gets a zone=9 line after its error, and neither record 5 nor record 0 may show that
// value. Both are checked because the cases without a [quest] line work on record 0. Several cases
// open quest 5 again within the same loop, so a number met in an earlier reading must not count as
// a repeat.
TEST_F(QuestTextTest, ErrorsStopTheReading) {
    const std::string sixth_case = "[quest 5]\n" + std::string("case_class=1\n") + "case_class=1\n" +
                                   "case_class=1\n" + "case_class=1\n" + "case_class=1\n";
    std::string nine_rewards = "[quest 5]\n";
    for (int i = 0; i < 8; ++i) nine_rewards += "reward_money=1\n";
    std::string five_drops = "[quest 5]\n";
    for (int i = 0; i < 5; ++i) five_drops += "drop_item=1 1 1 4100 1\n";
    const struct {
        const char* name;
        std::string text;
        std::string box;
        std::string caption;
    } cases[] = {
        {"sixth case", sixth_case + "case_class=2\n", "QuestNumber:5 Line:case_class=2\n", "Error"},
        {"ninth reward", nine_rewards + "reward_exp=1\n", "QuestNumber:5 Line:reward_exp=1\n", "Error"},
        {"fourth trans", "[quest 5]\ntrans_time=1\ntrans_time=1\ntrans_time=1\ntrans_skill=3\n",
         "QuestNumber:5 Line:trans_skill=3\n", "Error"},
        {"fifth drop", five_drops, "QuestNumber:5 Line:drop_item=1 1 1 4100 1\n", "Error"},
        {"negative log", "[quest 5]\nlog=-1\n", "QuestNumber:5 Line:log=-1\n", "Error"},
        {"unknown keyword", "[quest 5]\nzone =1\n", "[quest 5] zone =1\n line error!", "Error"},
        {"item that is none", "[quest 5]\nreward_item=0\n", "[quest 5] reward_item=0\n line error!", "Error"},
        {"item beyond the table", "[quest 5]\ntrans_item=26000 1\n",
         "[quest 5] trans_item=26000 1\n line error!", "Error"},
        {"quest number 7168", "[quest 7168]\n", "[quest 7168] Quest number fail!", "Error"},
        {"quest given twice", "[quest 5]\n[quest 5]\n", "Already 5 number quest!", "Error"},
        {"area without a corner", "clear_range=3 10,0 5,8\n", "QuestNumber:0 Line:clear_range=3 10,0 5,8\n",
         "RECT Error"},
        {"area index 50", "clear_range=50 10,20 5,8\n", "QuestNumber:0 Line:clear_range=50 10,20 5,8\n ",
         "Index Error"},
        {"drop of an item that does not stack", "drop_item=1 1 1 1200 1\n",
         "QuestNumber:0 Line:drop_item=1 1 1 1200 1\n", "Error"},
        {"unsettled keyword", "case_party=1\n", "QuestNumber:0 Line:case_party=1\n", "Error"},
        {"no number", "zone=abc\n", "QuestNumber:0 Line:zone=abc\n", "Error"},
        {"number past 32 bits", "case_count=4294967296\n", "QuestNumber:0 Line:case_count=4294967296\n",
         "Error"},
        {"levels the wrong way round", "case_levels=30 10\n", "QuestNumber:0 Line:case_levels=30 10\n",
         "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.text + "zone=9\n"), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.box);
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_NE(g_pQuestTable[5].sZone, 9);  // nothing after the error is read
        EXPECT_NE(g_pQuestTable[0].sZone, 9);
    }
}

TEST_F(QuestTextTest, WhatWasReadBeforeAnErrorStays) {
    EXPECT_EQ(Read("[quest 5]\nzone=4\nreward_money=100\nlog=-1\nzone=6\n"), 0);
    // Stays 4: log=-1 stops the reading before zone=6.
    EXPECT_EQ(g_pQuestTable[5].sZone, 4);
    EXPECT_EQ(g_pQuestTable[5].Reward[0].llValue, 100);
}

TEST_F(QuestTextTest, QuietlyAcceptedLines) {
    // Each of these lines is odd but raises no box. zone=2 comes before any [quest] line and so
    // goes to record 0, and important=-3 is stored as 0.
    EXPECT_EQ(Read("zone=2\n"
                   "[quest 0]\n"
                   "[quest 0]\n"  // record 0's number stays 0, so this is no repeat
                   "[quest]\n"    // no blank: changes nothing
                   "a line without an equals sign\n"
                   "level=0\n"
                   "important=-3\n"),
              1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(g_pQuestTable[0].sZone, 2);
    EXPECT_EQ(g_pQuestTable[0].byLevel, 0);
    EXPECT_EQ(g_pQuestTable[0].byImportant, 0);
}

TEST_F(QuestTextTest, NpcQuestListFull) {
    // Any number but 0 marks a slot as taken. With no slot left the quest cannot be entered in the
    // NPC's list, and start_npc becomes an error.
    for (int16_t& slot : g_NpcTable[12].sQuest) slot = 99;
    EXPECT_EQ(Read("[quest 5]\nstart_npc=12\n"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "QuestNumber:5 Line:start_npc=12\n NPC Quest Full!");
}

TEST_F(QuestTextTest, LongTitleIsCutToItsField) {
    g_nEdition = 1;
    // In code page 949 the bytes B0 A1 form one character. After 62 letters there is room for one
    // more byte before the terminator, so a plain cut would leave half a character; the whole
    // character has to go.
    platform::text::SetActiveCodePage(949);
    // 62 ASCII bytes and then a double-byte character across the field's last byte.
    std::string title = std::string(62, 'a') + "\xB0\xA1" + "tail";
    EXPECT_EQ(Read("[quest 5]\ntitle=" + title + "\n"), 1);
    EXPECT_EQ(std::string(g_pQuestTable[5].szTitle), std::string(62, 'a'));
    // Put back for later tests. The checks above are EXPECT, so a failure does not skip this.
    platform::text::SetActiveCodePage(1252);
}

TEST_F(QuestTextTest, MissingFile) {
    boxes.shown.clear();
    EXPECT_EQ(BASE_ReadQuestText("no such quest.txt"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box names quest.txt whatever name was passed in.
    EXPECT_EQ(boxes.shown[0].text, "quest.txt File open error!");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
}

TEST_F(QuestTextTest, Tokens) {
    const struct {
        const char* text;
        int start;
        const char* token;
        int next;
    } cases[] = {
        {"12 34\n", 0, "12", 3},
        {"12 34\n", 3, "34", 6},
        {"12 34", 3, "34", 5},  // no line end: nothing
                                // lost
        {"12 34\r\n", 3, "34", 7},
        {"12  34", 3, "", 4},
        {"12", 2, "", 2},
        {"12", 9, "", 2},
    };
    for (const auto& c : cases) {
        int position = c.start;
        // Filled beforehand, so the cases that expect an empty token show that the buffer is
        // really written.
        char token[8] = "junk";
        EXPECT_EQ(BASE_NextToken(&position, c.text, token, sizeof(token)), c.next)
            << c.text << " @" << c.start;
        EXPECT_STREQ(token, c.token) << c.text << " @" << c.start;
    }
    int position = 0;
    char small[3];
    BASE_NextToken(&position, "123456 7", small, sizeof(small));
    EXPECT_STREQ(small, "12");
    // The buffer holds two characters and the terminator, but the position passes the whole of
    // "123456" and its blank. A cut token therefore does not spill into the next one.
    EXPECT_EQ(position, 7);
}

TEST_F(QuestTextTest, ItemFields) {
    ItemInstance item;
    // Filled with a pattern, so the 0 below shows that a refused item is cleared and not left as
    // it was.
    std::memset(&item, 0xCD, sizeof(item));
    EXPECT_EQ(BASE_ParseItemFields(&item, ""), 0);
    EXPECT_EQ(item.wItemId, 0);
    EXPECT_EQ(BASE_ParseItemFields(&item, "26000 1"), 0);
    EXPECT_EQ(BASE_ParseItemFields(&item, "-5"), 0);
    EXPECT_EQ(BASE_ParseItemFields(&item, "1200 1201 15 15 1 2 3 4 5 6"), 1);
    EXPECT_EQ(item.wAppearanceId, 1201);
    // 15 * 16 + 15 = 255, the highest pair that fits in the byte.
    EXPECT_EQ(item.byRefine, 0xFF);
    EXPECT_EQ(item.byOptionValue[2], 6);
    // Fields keep the low bytes of numbers that fit, whatever their sign; text that is no number
    // reads 0.
    EXPECT_EQ(BASE_ParseItemFields(&item, "1200 x 2147483647 -2147483648 -1 257 a 0 0 0"), 1);
    EXPECT_EQ(item.wAppearanceId, 0);
    // 2147483647 times 16 has the low byte F0, and -2147483648 adds nothing to it.
    EXPECT_EQ(item.byRefine, 0xF0);
    EXPECT_EQ(item.byOptionId[0], 0xFF);
    EXPECT_EQ(item.byOptionValue[0], 1);
    EXPECT_EQ(BASE_ParseItemFields(&item, "4100 70000"), 1);
    // The count keeps 16 bits, so 70000 becomes 4464.
    EXPECT_EQ(item.wCount, 70000 - 65536);
}

// A number that does not fit in 32 bits refuses the item, wherever it stands.
TEST_F(QuestTextTest, ItemFieldsOfNumbersBeyondThirtyTwoBitsAreRefused) {
    // The oversized number stands in a different field from text to text, with either sign.
    // 2147483648 is the first value too large for a signed 32-bit number.
    const char* const texts[] = {
        "1200 1201 0 9999999999 0",
        "1200 1201 -9999999999 0",
        "9999999999 1",
        "4100 2147483648",
        "1200 1201 0 0 1 2 3 4 5 99999999999999999999999999999999999999999999999999999999999999999999",
    };
    for (const char* text : texts) {
        ItemInstance item;
        std::memset(&item, 0xCD, sizeof(item));
        EXPECT_EQ(BASE_ParseItemFields(&item, text), 0) << text;
        EXPECT_EQ(item.wItemId, 0) << text;
        EXPECT_EQ(item.byRefine, 0) << text;
    }
    // Through the quest reader the refusal becomes a line error that stops the reading.
    EXPECT_EQ(Read("[quest 2]\nrecall_item=0 1200 0 9999999999 0\n"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "[quest 2] recall_item=0 1200 0 9999999999 0\n line error!");
    // The flag before the item: only a 1 that fits sets it.
    ASSERT_EQ(Read("[quest 2]\nrecall_item=4294967297 1200\nrecall_item=1 1200\n"), 1);
    // 4294967297 is 2 to the 32nd plus 1, so its low 32 bits are 1. Cutting it down would set the
    // flag; instead the flag stays 0, and the line and its item are still accepted.
    EXPECT_EQ(g_pQuestTable[2].Recall[0].llValue, 0);
    EXPECT_EQ(g_pQuestTable[2].Recall[1].llValue, 1);
    EXPECT_EQ(g_pQuestTable[2].Recall[0].Item.wItemId, kSword);
}

}  // namespace
