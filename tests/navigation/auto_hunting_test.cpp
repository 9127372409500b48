// Auto-hunting: the target filter, the 150 ms step with its skill and item slots, the potions,
// the server's start and stop answers, the hunting-time countdown and the auto-repair.
#include <gtest/gtest.h>

#include <cstring>

#include "auto_hunting_fixture.h"
#include "base/edition.h"
#include "data/skill_record.h"
#include "frame/object_manager.h"

namespace navigation_test {
namespace {

// Used in both directions: the client's start and stop requests carry it, and so does the server's
// answer.
constexpr uint16_t kHuntState = 0x3097;
constexpr uint16_t kSpellStart = 0x3020;
constexpr uint16_t kRepair = 0x3040;

// The server's 28-byte answer.
std::vector<char> Answer(int active, int remaining1, int remaining2, int fourth, int size = 28) {
    // The buffer is far larger than the message, so the size passed in changes only the header
    // word and never the bytes behind it. The four values start after a 12-byte header: 12 + 4 * 4
    // = 28.
    std::vector<char> msg(20000, 0);
    const uint16_t sz = static_cast<uint16_t>(size);
    const uint16_t type = kHuntState;
    std::memcpy(msg.data(), &sz, 2);
    std::memcpy(msg.data() + 6, &type, 2);
    const int32_t values[4] = {active, remaining1, remaining2, fourth};
    std::memcpy(msg.data() + 12, values, sizeof(values));
    return msg;
}

TEST_F(HuntingTest, TheTargetFilterKeepsToTheSquareTheHeightTheModeAndTheNames) {
    StartHunting();
    HostileHuman* monster = Human(3000);
    struct Case {
        const char* name;
        float x, height;
        int id, owner, type, mode;
        int16_t kind;
        const char* label;
        bool valid;
    } cases[] = {
        {"on the edge", 120.0f, 0, 3000, 0, 0, 0, 0, "Bat", true},
        {"past the edge", 120.01f, 0, 3000, 0, 0, 0, 0, "Bat", false},
        {"5.0 higher", 110, 5.0f, 3000, 0, 0, 0, 0, "Bat", true},
        {"5.01 higher", 110, 5.01f, 3000, 0, 0, 0, 0, "Bat", false},
        {"a player", 110, 0, 100, 0, 0, 0, 0, "Bat", false},
        {"an owned monster", 110, 0, 3000, 7, 0, 0, 0, "Bat", false},
        {"mode 2 takes type 1", 110, 0, 3000, 0, 1, 2, 0, "Bat", true},
        {"mode 2 refuses type 5", 110, 0, 3000, 0, 5, 2, 0, "Bat", false},
        {"mode 1 takes type 5", 110, 0, 3000, 0, 5, 1, 0, "Bat", true},
        {"mode 3 takes a quest kind", 110, 0, 3000, 0, 0, 3, 44, "Bat", true},
        {"mode 3 refuses another kind", 110, 0, 3000, 0, 0, 3, 45, "Bat", false},
        {"an excluded name's prefix", 110, 0, 3000, 0, 0, 0, 0, "Wolf Leader", false},
        {"another name", 110, 0, 3000, 0, 0, 0, 0, "Wolverine", true},
    };
    // Exclusions are stored as indexes into the monster name table and compared as prefixes. "Wolf
    // Leader" begins with "Wolf" and is refused; "Wolverine" differs at the fourth letter and
    // passes.
    MonsterName(12, "Wolf");
    hunting->m_Settings.sExcludedNames[3] = 12;
    hunting->AddQuestMonsterKind(0, 1);
    hunting->AddQuestMonsterKind(44, 0);
    hunting->AddQuestMonsterKind(44, 0);
    EXPECT_EQ(hunting->m_sQuestMonsters[1], -1) << "a kind is listed once";
    // One monster serves all cases, so each round rewrites every field a case varies; a field left
    // out would carry over from the case before. The square reaches from the anchor at 100 by the
    // half size 20, so 120.0 is still inside and 120.01 is not.
    for (const Case& c : cases) {
        monster->m_fX = c.x;
        monster->m_fZ = 100;
        monster->m_fHeight = c.height;
        monster->m_nId = c.id;
        monster->m_sOwner = static_cast<int16_t>(c.owner);
        monster->m_byType = static_cast<uint8_t>(c.type);
        monster->m_sMobNumber = c.kind;
        monster->SetName(c.label, 0xFFFFFFFF, 0);
        hunting->m_Settings.byTargetMode = static_cast<uint8_t>(c.mode);
        EXPECT_EQ(hunting->IsValidTarget(monster) != 0, c.valid) << c.name;
    }
    hunting->m_bRunning = 0;
    EXPECT_EQ(hunting->IsValidTarget(monster), 1) << "everything passes while not hunting";
}

TEST_F(HuntingTest, OneSkillSlotFiresAStepTheLowestReadyAndTheNextTimeWaitsItsInterval) {
    StartHunting();
    HostileHuman* monster = Human(3000);
    monster->m_fX = 105;
    scene->m_pSelectedTarget = monster;
    // Slot 0 waits for its group; slot 1 is ready (a skill past group 42 never waits); slot 2
    // is a ground skill whose radius does not reach the target 5 away.
    hunting->m_Settings.sSkills[0] = 17;
    hunting->m_Settings.sSkills[1] = 689;
    hunting->m_Settings.sSkillIntervals[1] = 3;
    hunting->m_Settings.sSkills[2] = 705;
    Skill(705).nTargetType = 4;
    // The reach must be greater than the distance: 5 does not cover a target 5 away, 6 does.
    Skill(705).nAreaRadius = 5;
    g_pObjectManager->m_SkillCooldowns.Groups[1].fFraction = 0.5f;
    // A step is due as soon as the time reaches m_nTickTime, so setting it to now makes the next
    // Update run the slots.
    hunting->m_nTickTime = static_cast<int32_t>(now);
    hunting->Update(now);
    EXPECT_EQ(hunting->m_nSkillNextTimes[0], 0);
    // The interval is in seconds and 500 ms are added to it: 3 * 1000 + 500 = 3500 ms. A slot with
    // no interval waits just the 500.
    EXPECT_EQ(hunting->m_nSkillNextTimes[1], static_cast<int32_t>(now) + 3 * 1000 + 500);
    EXPECT_EQ(hunting->m_nSkillNextTimes[2], 0) << "one skill a step";
    EXPECT_EQ(hunting->m_nTickTime, static_cast<int32_t>(now) + 150);

    // Within the 150 ms step nothing more is tried; after it slot 1 waits and the ground skill
    // is passed over, so nothing is used from the slots.
    Advance(100);
    hunting->Update(now);
    EXPECT_EQ(hunting->m_nSkillNextTimes[2], 0);
    Skill(705).nAreaRadius = 6;
    // 200 ms after the first step the 150 ms are over, but slot 1 waits for 3500 and slot 0 for
    // its group, so slot 2 is the first that can fire.
    Advance(100);
    hunting->Update(now);
    EXPECT_EQ(hunting->m_nSkillNextTimes[2], static_cast<int32_t>(now) + 500) << "its radius now reaches";
    // The cooldowns belong to the object manager and not to the hunting object, so the changed
    // group is put back.
    g_pObjectManager->m_SkillCooldowns.Groups[1].fFraction = 0;
}

// An ordinary skill ends the step and gets a next time. A Pran skill does neither, so slot 1 is
// still reached in the same Update.
TEST_F(HuntingTest, APranSkillSlotFiresEveryStepAndTheLoopGoesOn) {
    StartHunting();
    HostileHuman* monster = Human(3000);
    scene->m_pSelectedTarget = monster;
    Skill(5761).nClass = 60;
    hunting->m_Settings.sSkills[0] = 5761;
    hunting->m_Settings.sSkills[1] = 689;
    hunting->m_nTickTime = static_cast<int32_t>(now);
    hunting->Update(now);
    EXPECT_EQ(hunting->m_nSkillNextTimes[0], 0) << "a Pran slot keeps its time";
    EXPECT_NE(hunting->m_nSkillNextTimes[1], 0) << "the next slot was still tried";
}

TEST_F(HuntingTest, AHealthPotionBelowTheThresholdAndNoneHeldStopsHunting) {
    StartHunting();
    hunting->m_Settings.byFlags = kHuntNoAttack;  // no targeting in the way
    BagItem(3, 2001, 29);
    g_ItemList[2001].sStackKind = 1;
    g_ItemList[2001].nUseValue = 30;
    Record().nHP = 60;
    PutIcon(25245, 3);
    // 60 of 100 hit points lie below the threshold of 70, so a potion is due. The ids are tried in
    // order, and 2002 is skipped because the bag does not hold it.
    hunting->m_Settings.byHpThreshold = 70;
    hunting->m_Settings.sHpPotions[0] = 2002;  // not held
    hunting->m_Settings.sHpPotions[1] = 2001;
    own->m_nHP = 60;
    hunting->Update(now);
    EXPECT_EQ(hunting->m_nNextHpPotionTime, static_cast<int32_t>(now) + 1000) << "the first held id is used";
    const auto uses = Sent(0x301D);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(At<int32_t>(uses[0], 16), 3) << "its bag slot";

    // None held: the notice and the chat line; in no-attack mode no stop request, and shown once.
    hunting->m_nNextHpPotionTime = 0;
    // Item 2001 is still in the bag; held means that a listed id is found there, and the one left
    // in the list, 2002, is not.
    hunting->m_Settings.sHpPotions[1] = -1;
    // Empties the record of sent messages, so that the later checks count only what follows.
    Sent();
    hunting->Update(now);
    EXPECT_EQ(Notice(), "T2064");
    EXPECT_EQ(LastRow(), "T2064");
    const int rows = system_list->m_sCount;
    hunting->Update(Advance(200));
    EXPECT_EQ(system_list->m_sCount, rows) << "shown once in no-attack mode";
    EXPECT_TRUE(Sent(kHuntState).empty());

    // With attacking allowed again, the same lack of potions now sends a request whose value 0
    // asks for a stop.
    hunting->m_Settings.byFlags = 0;
    hunting->m_Settings.sStopItem = -1;
    hunting->Update(Advance(200));
    const auto stops = Sent(kHuntState);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(At<int32_t>(stops[0], 12), 0);
}

TEST_F(HuntingTest, TheStartAnswerSavesTheButtonsSetsTheAnchorAndTheStopAnswerRestoresThem) {
    SetEdit(25011, "70");
    SetEdit(25012, "70");
    SetEdit(25243, "70");
    SetEdit(25244, "70");
    SetEdit(25030, "20");
    hunting->SelectPage(1);
    // A position away from the usual (100, 100) shows that the anchor is taken from the character
    // when the answer arrives.
    own->m_fX = 321;
    own->m_fZ = 654;
    // Both buttons are on beforehand. The start answer has to remember that and switch them off,
    // or the stop answer would have nothing to restore.
    scene->SetAutoAttackButton(1);
    Control<SButton>(25379)->SetSelected(1);
    auto start = Answer(1, 600, 0, 0);
    EXPECT_EQ(hunting->OnPacket(kHuntState, start.data()), 1);
    EXPECT_EQ(hunting->m_bRunning, 1);
    EXPECT_EQ(Notice(), "T2023");
    EXPECT_EQ(hunting->m_fAnchorX, 321);
    EXPECT_EQ(hunting->m_fAnchorZ, 654);
    EXPECT_EQ(scene->m_bAutoAttackOn, 0);
    EXPECT_EQ(Control<SButton>(25379)->m_bSelected, 0);
    // The answer's second value, 600, is kept in the character's record, where the countdown goes
    // on from it.
    EXPECT_EQ(Record().nAutoHuntValue[1], 600);

    auto stop = Answer(0, 600, 0, 0);
    hunting->OnPacket(kHuntState, stop.data());
    EXPECT_EQ(hunting->m_bRunning, 0);
    EXPECT_EQ(Notice(), "T2025");
    EXPECT_EQ(scene->m_bAutoAttackOn, 1);
    EXPECT_EQ(Control<SButton>(25379)->m_bSelected, 1);

    // No time left: hunting ends with the stop item and notice 2033, whatever the answer says.
    auto empty = Answer(1, 0, 0, 0);
    hunting->OnPacket(kHuntState, empty.data());
    EXPECT_EQ(Notice(), "T2033");
    // The fourth value's message only in an answer that reports hunting as not active.
    SListBox* chat = Control<SListBox>(8224);
    auto running = Answer(1, 600, 0, 82800);
    hunting->OnPacket(kHuntState, running.data());
    EXPECT_EQ(chat->m_sCount, 0);
    auto fourth = Answer(0, 600, 0, 82800);
    hunting->OnPacket(kHuntState, fourth.data());
    EXPECT_EQ(chat->m_sCount, 1) << "text 2062 as a chat row";
    // Another size is taken without effect.
    hunting->m_bRunning = 0;
    // The bytes still say active, and only the size word reads 27. The return value 1 shows that
    // the message counts as handled, and m_bRunning staying 0 that its content is ignored.
    auto shorter = Answer(1, 600, 0, 0, 27);
    EXPECT_EQ(hunting->OnPacket(kHuntState, shorter.data()), 1);
    EXPECT_EQ(hunting->m_bRunning, 0);
}

TEST_F(HuntingTest, TheRemainingTimeCountsDownInWholeSecondsAndShowsZeroWhenSpent) {
    StartHunting();
    hunting->m_Settings.byFlags = kHuntNoAttack;
    Record().nAutoHuntValue[1] = 65;
    hunting->m_nTimeBase1 = static_cast<int32_t>(now);
    hunting->m_nTickTime = static_cast<int32_t>(now);
    // 70 seconds pass against 65 left, so the rest is held at 0 instead of going negative.
    hunting->Update(Advance(70000));
    // Text 79 follows a number of minutes and text 78 a number of seconds. A spent time is shown
    // with the minutes text even in edition 0, while 30 seconds left read "30T78" there and,
    // rounded up, "1T79" in edition 1.
    EXPECT_EQ(EditText(24989), "0T79");
    EXPECT_EQ(Record().nAutoHuntValue[1], 0);

    // Edition 1 shows minutes, a part minute as 1.
    g_nEdition = 1;
    Record().nAutoHuntValue[1] = 30;
    hunting->RefreshTimes(0);
    EXPECT_EQ(EditText(24989), "1T79");
    g_nEdition = 0;
    Record().nAutoHuntValue[1] = 30;
    hunting->RefreshTimes(0);
    EXPECT_EQ(EditText(24989), "30T78");
}

TEST_F(HuntingTest, ATargetThatKeepsItsHealthPausesHuntingForOneFrame) {
    StartHunting();
    HostileHuman* monster = Human(3000);
    scene->m_pSelectedTarget = monster;
    hunting->m_nTickTime = static_cast<int32_t>(now) + 100000;  // no slots in the way
    // The first Update with a target only remembers it; the later one compares its health with
    // what was remembered.
    hunting->Update(now);
    EXPECT_EQ(hunting->m_pStuckTarget, monster);
    hunting->Update(Advance(6001));
    EXPECT_EQ(hunting->m_nStuckCount, 1) << "its health did not fall";
    // The pause comes at a count of 1: one frame stopped, the target let go, then hunting again.
    hunting->Update(Advance(16));
    EXPECT_EQ(hunting->m_bRunning, 0);
    EXPECT_EQ(scene->m_pSelectedTarget, nullptr);
    // Update itself ends the pause, with no answer from the server, so it has to be called while
    // m_bRunning is 0 as well.
    hunting->Update(Advance(16));
    EXPECT_EQ(hunting->m_bRunning, 1);
    EXPECT_EQ(hunting->m_nStuckCount, 0);
}

TEST_F(HuntingTest, TheRequestsAreRefusedWhileTheSceneIsLocked) {
    scene->m_bActionLockBuff = 1;
    hunting->SendAutoHuntState(1);
    EXPECT_EQ(Notice(), "T2130");
    EXPECT_TRUE(Sent(kHuntState).empty());
    scene->m_bActionLockBuff = 0;
    // The start button takes the same route as a direct request. It sends 16 bytes, the 12-byte
    // header and the value 1.
    hunting->OnEvent(24970, 0);
    const auto starts = Sent(kHuntState);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].plain.size(), 16u);
    EXPECT_EQ(At<int32_t>(starts[0], 12), 1);
}

// Replaces the repair check with a fixed answer, so a test can choose between a refusal and a
// repair that may go ahead. The using line keeps the base class's other overloads visible, which
// the override would otherwise hide.
class RepairScene : public JFieldScene {
public:
    int AskRepairItem(int, int, int) override { return answer; }
    using JFieldScene::AskRepairItem;
    int answer = 0;
};

TEST_F(HuntingTest, AutoRepairAsksTheRepairCheckAndStopsWhenItCannotBePaid) {
    auto* repair = ReplaceScene(new RepairScene);
    // The fixture's hunting object was bound to the scene just replaced. The new scene gets one of
    // its own, and hunting is pointed at it so that the test does not use the old one.
    delete repair->m_pAutoHunting;
    hunting = new AutoHunting(repair);
    repair->m_pAutoHunting = hunting;
    hunting->m_bRunning = 1;
    // -1 means that no repair was tried, which differs from 0, a repair requested, and from a
    // positive refusal code.
    EXPECT_EQ(hunting->AutoRepairEquipment(3), -1) << "auto-repair off";
    hunting->m_Settings.byFlags = kHuntAutoRepair;
    Record().Equip[3].byDurability = 6;
    EXPECT_EQ(hunting->AutoRepairEquipment(3), -1) << "not worn enough";
    Record().Equip[3].byDurability = 0;
    // A nonzero check result is handed back unchanged, and it also brings the notice and a stop
    // request with value 0.
    repair->answer = 5;
    Sent();
    EXPECT_EQ(hunting->AutoRepairEquipment(3), 5);
    EXPECT_EQ(Notice(), "T2066");
    const auto stops = Sent(kHuntState);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(At<int32_t>(stops[0], 12), 0);

    // Set again so that the second attempt starts from a running hunt, whatever the refusal left
    // behind.
    hunting->m_bRunning = 1;
    repair->answer = 0;
    EXPECT_EQ(hunting->AutoRepairEquipment(3), 0);
    // A check result of 0 lets the request go out; the byte at offset 16 names the equipment slot,
    // 3.
    const auto requests = Sent(kRepair);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].plain.size(), 36u);
    EXPECT_EQ(At<int32_t>(requests[0], 12), 2);
    EXPECT_EQ(At<uint8_t>(requests[0], 16), 3);
    EXPECT_EQ(At<uint8_t>(requests[0], 26), 0);
}

}  // namespace
}  // namespace navigation_test
