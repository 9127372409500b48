// The Devirs' status texts with their remaining times, the alliance summary's exact size, the
// experience lines with and without the companion's share, the quest notice inside the quest
// table only, and the special skills: slots, learning, points and the total by its reasons.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "community_fixture.h"
#include "data/quest_record.h"
#include "data/skill_record.h"
#include "ui/sbutton.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace ct = ts::community_type;
using testing::ElementsAre;
using testing::IsEmpty;

using NoticeTest = CommunityTest;

// Delivers status, experience, quest and special skill messages to a test world and compares the
// texts, list rows and slots they leave. The tests write recognisable formats into the string
// table first, so a row shows both which entry was chosen and which values went into it. Several
// deliveries in one test build on each other, because the world keeps its points, totals and slots
// between messages; their order matters. Messages with a wrong size or an id out of range are
// mixed in and must change nothing.
TEST_F(NoticeTest, DevirsAheadShowTheirRemainingTimeInTheLargestUnit) {
    // The five ends cover each form: 90 seconds show as 1 minute with the rest dropped, 3 hours
    // and 120 seconds as hours and minutes, and 30 as seconds. An end of 0 or one already past
    // leaves a single blank.
    const std::array<int32_t, 5> ends = {static_cast<int32_t>(kNow + 90), 0, static_cast<int32_t>(kNow - 5),
                                         static_cast<int32_t>(kNow + 3 * 3600 + 120),
                                         static_cast<int32_t>(kNow + 30)};
    Deliver(ts::AllDevirInfoMessage(1, ends));
    EXPECT_STREQ(world->m_szDevirStatus[0], "T1057 : 1 T79 ");
    EXPECT_STREQ(world->m_szDevirStatus[1], " ");
    EXPECT_STREQ(world->m_szDevirStatus[2], " ") << "an end time past";
    EXPECT_STREQ(world->m_szDevirStatus[3], "T1056 Lv2: 3 T80 2 T79");
    EXPECT_STREQ(world->m_szDevirStatus[4], "T1057 : 30 T78 ");
    EXPECT_EQ(Manager().m_DevirItems[0][0].wItemId, 5790) << "an empty first place";
    EXPECT_EQ(Manager().m_DevirItems[0][1].wItemId, 0);
    EXPECT_EQ(Notice(), "T397");
}

// The second number of a slot picks its button: Oaks goes to button 2 and Elms to button 0, while
// 7 has no button. The empty slot also carries a 0 there and must not overwrite Elms. Button 1,
// which no slot names, loses its old caption.
TEST_F(NoticeTest, TheAllianceSummaryTakesOnly116BytesAndNamesTheButtonsOfItsSlots) {
    std::vector<SButton*> buttons;
    for (int b = 0; b < 4; ++b)
        buttons.push_back(
            AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "old", 0, 0, nullptr), 10788 + b));
    const auto summary = ts::AllianceSummaryMessage(4, {{{1, 2, "Oaks"}, {2, 7, "Far"}, {3, 0, "Elms"}, {}}});
    Deliver(ts::Resized(summary, 112));
    EXPECT_EQ(world->m_sAllianceId, 0);
    Deliver(summary);
    EXPECT_EQ(world->m_sAllianceId, 4);
    EXPECT_STREQ(buttons[0]->m_Sprite.szCaption, "Elms");
    EXPECT_STREQ(buttons[1]->m_Sprite.szCaption, " ");
    EXPECT_STREQ(buttons[2]->m_Sprite.szCaption, "Oaks");
    // One call for two deliveries: the 112-byte message is dropped before the texts are updated.
    EXPECT_THAT(items->TakeCalls(), ElementsAre("UpdateSummaryTexts()"));
}

TEST_F(NoticeTest, ExperienceLinesByBonusAndCompanion) {
    for (int n : {1430, 1431, 1432, 1433, 1434, 1435}) {
        std::string format = "E" + std::to_string(n);
        // Each format needs as many %d as the handler passes values: one for 1430 and 1434, three
        // for 1433 and two for the others.
        for (int i = 0; i < (n == 1430 || n == 1434 ? 1 : n == 1433 ? 3 : 2); ++i) format += " %d";
        std::snprintf(StrDefTable[n], kStrDefLength, "%s", format.c_str());
    }
    world->m_fCompanionShare = 0.5f;
    // With no base experience nothing is told, even though the other two values are set.
    Deliver(ts::Int32Message(ct::kExpGained, {0, 5, 5}));
    EXPECT_THAT(SystemRows(), IsEmpty());
    Deliver(ts::Int32Message(ct::kExpGained, {100, 0, 0}));
    Deliver(ts::Int32Message(ct::kExpGained, {100, 20, 0}));
    Item(4001);
    // From here on the companion's share is told as well: 10 beside the 100, and 3 beside the 30,
    // which gets a row of its own.
    Record().Equip[10] = Instance(4001, 5);
    Deliver(ts::Int32Message(ct::kExpGained, {100, 0, 30}));
    Record().Equip[10].byDurability = 4;  // the state its kind wants: no share
    Deliver(ts::Int32Message(ct::kExpGained, {100, 20, 0}));
    EXPECT_THAT(SystemRows(),
                ElementsAre("E1430 100", "E1431 100 20", "E1432 100 10", "E1435 30 3", "E1431 100 20"));
}

// 7167 is the last record, so -1 and 7168 lie just outside the table on either side. A second
// value makes the message 20 bytes long, and it's ignored although its quest is valid.
TEST_F(NoticeTest, AQuestNoticeNamesOnlyAQuestOfTheTable) {
    auto quests = std::make_unique<QuestRecord[]>(kQuestRecordCount);
    std::snprintf(quests[7167].szTitle, sizeof(quests[7167].szTitle), "Last");
    QuestRecord* saved = g_pQuestTable;
    g_pQuestTable = quests.get();
    std::snprintf(StrDefTable[1463], kStrDefLength, "Q %%s");
    for (int32_t quest : {-1, 7168}) Deliver(ts::Int32Message(ct::kQuestNotice, {quest}));
    Deliver(ts::Int32Message(ct::kQuestNotice, {7167, 0}));
    EXPECT_THAT(SystemRows(), IsEmpty()) << "any size but 16";
    Deliver(ts::Int32Message(ct::kQuestNotice, {7167}));
    EXPECT_THAT(SystemRows(), ElementsAre("Q Last"));
    // The records belong to this test and are freed at its end, so the global pointer has to go
    // back first.
    g_pQuestTable = saved;
}

// Apply starts a special for a number of seconds, and SlotIds reads the slots in order with 0 for
// a free one, so tests can compare places as well as ids.
class SpecialTest : public CommunityTest {
protected:
    void Apply(int32_t id, int32_t seconds) {
        Deliver(ts::Int32Message(ct::kSpecialBuffApplied, {id, seconds}));
    }
    std::vector<int> SlotIds() const {
        std::vector<int> ids;
        for (const SpecialSlot& slot : world->m_Special.Slots) ids.push_back(+slot.sSkillId);
        return ids;
    }
};

// Eight ids in a row are the levels of one special. 7297 and 7300 both lie in 7296 to 7303, so the
// second takes over slot 2 with a new expiry, while 7336 and 7344 belong to other specials.
TEST_F(SpecialTest, ALevelOfARunningSpecialReplacesItInPlaceAndASeventhFindsNoPlace) {
    Apply(7296 + 8 * 5, 60);
    Apply(7296 + 8 * 6, 60);
    Apply(7297, 60);
    EXPECT_THAT(SlotIds(), ElementsAre(7336, 7344, 7297, 0, 0, 0));
    EXPECT_EQ(+world->m_Special.Slots[2].llExpiry, kNow + 60);
    ClearNotices();
    Apply(7300, 500);
    EXPECT_THAT(SlotIds(), ElementsAre(7336, 7344, 7300, 0, 0, 0));
    EXPECT_EQ(+world->m_Special.Slots[2].llExpiry, kNow + 500);
    EXPECT_THAT(Notices(), IsEmpty());

    // Three more specials fill the six slots, so the next one has nowhere to go and must not push
    // out a running one.
    for (int k = 10; k < 13; ++k) Apply(7296 + 8 * k, 60);
    const std::vector<int> full = SlotIds();
    ClearNotices();
    Apply(7296 + 8 * 20, 60);
    EXPECT_EQ(SlotIds(), full);
    EXPECT_THAT(Notices(), IsEmpty());
    // Ids outside the special skills and messages of another size are ignored.
    for (int32_t id : {7295, 7552}) Apply(id, 60);
    Deliver(ts::Resized(ts::Int32Message(ct::kSpecialBuffApplied, {7296 + 8 * 11, 9}), 19));
    EXPECT_EQ(SlotIds(), full);

    Deliver(ts::Int32Message(ct::kSpecialBuffRemoved, {7300}));
    // The freed slot stays empty; had the later ones moved up, 7376 would stand here.
    EXPECT_EQ(SlotIds()[2], 0);
}

TEST_F(SpecialTest, LearningSetsTheBitAndPointsTellTheirIncreaseAndValue) {
    Skill(7301).nLevel = 1;
    std::snprintf(Skill(7301).szName, sizeof(SkillRecord::szName), "Ward");
    std::snprintf(StrDefTable[1468], kStrDefLength, "learned %%s");
    Deliver(ts::Int32Message(ct::kSpecialSkillLearned, {7301}));
    // The flag's place is the id less 7296: 5 is bit 5 of byte 0. 7552 would give 256, a bit past
    // byte 31.
    EXPECT_EQ(world->m_GuildFlags[0], 1 << 5);
    EXPECT_EQ(Notice(), "learned Ward");
    Deliver(ts::Int32Message(ct::kSpecialSkillLearned, {7552}));
    EXPECT_EQ(world->m_GuildFlags[31], 0);

    std::snprintf(StrDefTable[1464], kStrDefLength, "points %%d");
    std::snprintf(StrDefTable[1466], kStrDefLength, "up %%d");
    Deliver(ts::Int32Message(ct::kSpecialPoints, {0x105}));
    EXPECT_EQ(+world->m_Special.byPoints, 5) << "the low byte";
    // The newest notice comes first, so the increase was told before the new value.
    EXPECT_THAT(Notices(), ElementsAre("points 5", "up 5", "learned Ward"));
    system_list->Clear();
    Deliver(ts::Int32Message(ct::kSpecialPoints, {3}));
    // Going from 5 to 3 is no increase, so only the value is told.
    EXPECT_THAT(SystemRows(), ElementsAre("points 3"));
}

// The amount told is the difference from the stored total, and the total is stored even when
// nobody can be named. Character 8 isn't the own one, so 150 is taken silently and the next
// message counts from there: 160 - 150 = 10.
TEST_F(SpecialTest, TheTotalTellsItsReasonOnlyForTheOwnCharacterOrAKnownMember) {
    Record().nCharacterNumber = 7;
    Deliver(ts::GuildMemberBatchMessage({{.id = 9, .name = "Nia"}}));
    std::snprintf(StrDefTable[1472], kStrDefLength, "own +%%d");
    std::snprintf(StrDefTable[1475], kStrDefLength, "%%s +%%d");
    std::snprintf(StrDefTable[1476], kStrDefLength, "lost %%d");
    std::snprintf(StrDefTable[1473], kStrDefLength, "total %%d");
    world->m_Special.nTotal = 100;
    ClearNotices();
    Deliver(ts::SpecialTotalMessage(1, 8, 150));
    EXPECT_EQ(+world->m_Special.nTotal, 150);
    EXPECT_THAT(SystemRows(), IsEmpty());
    EXPECT_THAT(Notices(), IsEmpty());
    Deliver(ts::SpecialTotalMessage(1, 7, 160));
    Deliver(ts::SpecialTotalMessage(3, 9, 170));
    // Member 44 is unknown and gets no row, but the total still moves to 175, which is why the
    // loss below is 175 - 140 = 35.
    Deliver(ts::SpecialTotalMessage(3, 44, 175));
    Deliver(ts::SpecialTotalMessage(4, 0, 140));
    EXPECT_THAT(SystemRows(), ElementsAre("own +10", "Nia +10", "lost 35"));
    EXPECT_EQ(Notice(), "total 140");
}

}  // namespace
}  // namespace field_messages_test
