/*
 * Checks the six BASE_CountQuest functions, which give the index of a list's first entry with
 * nKind 0, or the list's size when there is none. They do not count the entries in use: with
 * Drop[1] taken and Drop[0] free the answer is 0.
 */
#include "data/quest_table.h"

#include "data/quest_record.h"
#include "data/record_tables.h"
#include "table_fixture.h"

namespace {

class QuestTableTest : public TableTest {
protected:
    QuestTableTest() {
        BASE_LoadQuest();  // no file: an allocated, empty table
    }
};

TEST_F(QuestTableTest, CountersFindTheFirstFreeEntry) {
    ASSERT_NE(g_pQuestTable, nullptr);
    // 7167 is the last valid quest number. For -1 and 7168 the counters answer with the list size,
    // the same answer as for a full list.
    QuestRecord& quest = g_pQuestTable[7167];
    quest.Case[0].nKind = 4;
    quest.Case[1].nKind = 9;
    for (QuestEntry& reward : quest.Reward) reward.nKind = 2;
    quest.Drop[1].nKind = 2;  // a later entry in use does not hide a free first one
    for (QuestEntry& trans : quest.Trans) trans.nKind = 17;
    quest.Trans[2].nKind = 0;
    quest.Recall[0].nKind = -1;  // any kind but 0 is in use

    const struct {
        const char* name;
        int (*count)(int);
        int size;
        int first_free;
    } lists[] = {
        {"case", BASE_CountQuestCases, 5, 2},     {"clear", BASE_CountQuestClears, 5, 0},
        {"reward", BASE_CountQuestRewards, 8, 8}, {"recall", BASE_CountQuestRecalls, 5, 1},
        {"trans", BASE_CountQuestTrans, 3, 2},    {"drop", BASE_CountQuestDrops, 4, 0},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        EXPECT_EQ(list.count(7167), list.first_free);
        EXPECT_EQ(list.count(0), 0);
        for (int outside : {-1, 7168}) EXPECT_EQ(list.count(outside), list.size) << outside;
    }
}

TEST_F(QuestTableTest, CountersWithoutATableAnswerFull) {
    QuestRecord* table = g_pQuestTable;
    g_pQuestTable = nullptr;
    EXPECT_EQ(BASE_CountQuestRewards(1), 8);
    EXPECT_EQ(BASE_CountQuestTrans(1), 3);
    // Restored so that the allocated table is not lost. The checks above are EXPECT, not ASSERT,
    // so a failure still gets here.
    g_pQuestTable = table;
}

}  // namespace
