// The quest table as the server writes it: a quest of the last range announced once when it turns
// completed, a full table that stores nothing, the due times of timed objectives, the tracked list
// under the quest-log option, ids the table cannot hold, and the finished and removed messages.
#include <gmock/gmock.h>

#include <array>
#include <cstring>

#include "base/options.h"
#include "base/world_entry.h"
#include "data/quest_record.h"
#include "small_message_fixture.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

// The quest table is the fixture's own, with just record 6144 titled, and the clock is fixed, so
// that due times can be compared exactly.
class QuestTest : public SmallMessageTest {
protected:
    void SetUp() override {
        SmallMessageTest::SetUp();
        // The repeatable quests stay while the record's word at 532 is set.
        Record().Equip[10].wItemId = 1;
        std::snprintf(StrDefTable[1465], kStrDefLength, "%%s finished");
        std::snprintf(quests[6144].szTitle, sizeof(quests[6144].szTitle), "Last Stand");
        g_pQuestTable = quests.data();
    }
    void TearDown() override {
        // The global points into the fixture's vector and must not outlast it. The option and the
        // clock offset are global too, and go back to their defaults for the next test.
        g_pQuestTable = nullptr;
        g_Options.QuestLog = GameOptions{}.QuestLog;
        ServerClockOffset = 0;
        SmallMessageTest::TearDown();
    }
    void Update(int16_t id, int32_t state = 0, std::array<uint8_t, 5> kinds = {},
                std::array<int16_t, 5> values = {}) {
        Deliver(ts::QuestUpdateMessage(
            {.quest_id = id, .objective_kinds = kinds, .objective_values = values, .state = state}));
    }
    // Entries are 44 bytes apart with a 16-bit id at byte 12, so entry 1 has its id at byte 56.
    // The log is raw bytes, hence the copy; 0 means a free entry.
    int16_t EntryId(int k) const {
        int16_t id;
        std::memcpy(&id, world->m_QuestLog + k * 44 + 12, sizeof(id));
        return id;
    }
    // Reads the 33 slots in order and leaves out the empty ones, which hold 0.
    std::vector<int32_t> Tracked() const {
        std::vector<int32_t> ids;
        for (int k = 0; k < 33; ++k) {
            int32_t id;
            std::memcpy(&id, app.m_pObjectManager->m_TrackedQuests + 4 * k, sizeof(id));
            if (id != 0) ids.push_back(id);
        }
        return ids;
    }

    std::vector<QuestRecord> quests = std::vector<QuestRecord>(kQuestRecordCount);
    ts::FakeClock clock{0, 1700000000};
};

TEST_F(QuestTest, ALastRangeQuestTurningCompletedIsAnnouncedOnce) {
    // Both quests are stored unfinished first, since the announcement hangs on the change from
    // state 0 to 1. The repeated update of 6200 below changes nothing and adds no row.
    Update(6200, 0);
    Update(3000, 0);
    Update(3000, 1);
    EXPECT_THAT(SystemRows(), IsEmpty()) << "only quests above 6143 are announced";
    Update(6200, 1);
    Update(6200, 1);
    EXPECT_THAT(SystemRows(), ElementsAre("T1467"));
    EXPECT_EQ(Notice(), "T1467");
    EXPECT_EQ(SystemRowColour(0), 0xFFAAAAAAu);
    EXPECT_EQ(EntryId(0), 6200);
    EXPECT_EQ(world->m_QuestIds[0], 6200);
    // Byte 40 lies in entry 0, which holds quest 6200, and is the low byte of its state.
    EXPECT_EQ(world->m_QuestLog[40], 1) << "the entry took the new state";
}

TEST_F(QuestTest, AThirtyFourthQuestStoresNothingButTheUpdateTime) {
    for (int16_t id = 1; id <= 33; ++id) Update(id);
    // All 33 entries are taken now; the copy lets the test prove that quest 34 alters no byte of
    // the log.
    std::vector<uint8_t> before(world->m_QuestLog, world->m_QuestLog + kQuestLogBlockSize);
    SetGameTime(9000);
    Update(34);
    EXPECT_EQ(std::vector<uint8_t>(world->m_QuestLog, world->m_QuestLog + kQuestLogBlockSize), before);
    // -1 says that the last update made no new entry.
    EXPECT_EQ(world->m_nLastQuestEntry, -1);
    EXPECT_EQ(world->m_dwQuestUpdateTime, 9000u);
}

TEST_F(QuestTest, ATimedObjectiveIsDueAtItsSecondsPlusTheServerOffsetPlusNow) {
    ServerClockOffset = 7;
    Update(1, 0);
    // Kind 44 marks a timed objective, here at positions 1 and 3. With 90 seconds the due time is
    // 1700000000 + 7 + 90 = 1700000097; a value of -20 is added just the same and gives a time
    // already past.
    Update(2, 0, {0, 44, 0, 44, 3}, {5, 90, 11, -20, 6});
    EXPECT_EQ(world->m_nLastQuestEntry, 1);
    EXPECT_EQ(world->m_QuestDueTimes[1][1], 1700000000 + 7 + 90);
    EXPECT_EQ(world->m_QuestDueTimes[1][3], 1700000000 + 7 - 20);
    EXPECT_EQ(world->m_QuestDueTimes[1][4], 0) << "kind 3 is not timed";
    // If due times were worked out again, 500 seconds would give 1700000507.
    Update(2, 0, {0, 44}, {0, 500});
    EXPECT_EQ(world->m_QuestDueTimes[1][1], 1700000097) << "an update of a known quest keeps its due times";
    EXPECT_EQ(world->m_nLastQuestEntry, -1);
}

TEST_F(QuestTest, TheQuestLogOptionTracksANewQuestOnceAndAFullListTakesNoMore) {
    g_Options.QuestLog = 0;
    Update(40);
    EXPECT_THAT(Tracked(), IsEmpty());
    g_Options.QuestLog = 1;
    // Quest 40 came while the option was off and stays untracked; the second update of 41 finds it
    // known and must not list it twice.
    Update(41);
    Update(41);
    EXPECT_THAT(Tracked(), ElementsAre(41));
    // Fills each of the 33 slots with 100 to 132, writing over 41, so that no slot is free for
    // quest 42.
    for (int k = 0; k < 33; ++k) {
        const int32_t id = 100 + k;
        std::memcpy(app.m_pObjectManager->m_TrackedQuests + 4 * k, &id, sizeof(id));
    }
    Update(42);
    EXPECT_EQ(Tracked().size(), 33u);
    EXPECT_THAT(Tracked(), testing::Not(testing::Contains(42)));
}

TEST_F(QuestTest, IdsTheTableCannotHoldAreIgnoredAndShortRecordsToo) {
    for (int16_t id : {int16_t{0}, int16_t{7168}, int16_t{32767}, int16_t{-1}}) Update(id, 1);
    // One record cut to 43 bytes, with a valid id, so that its length alone is the reason to
    // refuse it.
    Deliver(ts::Resized(ts::QuestUpdateMessage({.quest_id = 9}), 43));
    EXPECT_EQ(EntryId(0), 0);
    // Refused messages do not even set the update time, unlike a valid quest that finds the log
    // full.
    EXPECT_EQ(world->m_dwQuestUpdateTime, 0u);
}

TEST_F(QuestTest, RepeatableQuestsAreForgottenWhileTheRecordWordIsZero) {
    // 3072 and 6143 are repeatable and will be dropped; 7000 lies above them and must keep its
    // entry.
    Update(3072);
    Update(6143);
    Update(7000);
    // Changing the word removes nothing by itself; the old quests go when the next update is
    // handled, before it looks for a free entry.
    Record().Equip[10].wItemId = 0;
    Update(10);
    EXPECT_EQ(EntryId(0), 10) << "the first freed entry takes the new quest";
    EXPECT_EQ(EntryId(1), 0);
    EXPECT_EQ(EntryId(2), 7000);
}

TEST_F(QuestTest, TheFinishedMessageAnnouncesOnlyTheLastRangeAtSixteenBytes) {
    Update(6144);
    Update(6145);
    const struct {
        int32_t id;
        size_t size;
        // The refused rows come first, because the accepted one frees entry 0. 6143 and 7168 lie
        // just outside the range, and 6144 at 20 bytes fails on length: a 12-byte header and one
        // id make 16.
        bool taken;
    } cases[] = {{6143, 16, false}, {7168, 16, false}, {6144, 20, false}, {6144, 16, true}};
    for (const auto& c : cases) {
        Deliver(ts::Resized(ts::Int32Message(0x1C67, {c.id}), c.size));
        EXPECT_EQ(EntryId(0) == 0, c.taken) << c.id << " " << c.size;
    }
    EXPECT_THAT(SystemRows(), ElementsAre("Last Stand finished"));
    EXPECT_EQ(EntryId(1), 6145);
    // A single pair of calls for four messages: the refused ones refresh nothing.
    EXPECT_THAT(items->TakeCalls(), ElementsAre("UpdateNaviMarker()", "RefreshQuestList(2)"));
}

TEST_F(QuestTest, ARemovalRefreshesTheListAlsoForAnUnknownQuest) {
    Update(5);
    Deliver(ts::QuestRemovedMessage(6));
    EXPECT_EQ(EntryId(0), 5);
    Deliver(ts::QuestRemovedMessage(5));
    EXPECT_EQ(EntryId(0), 0);
    EXPECT_EQ(world->m_QuestIds[0], 0);
    // Two pairs, one for the unknown quest 6 and one for quest 5.
    EXPECT_THAT(items->TakeCalls(), ElementsAre("UpdateNaviMarker()", "RefreshQuestList(2)",
                                                "UpdateNaviMarker()", "RefreshQuestList(2)"));
}

}  // namespace
}  // namespace field_messages_test
