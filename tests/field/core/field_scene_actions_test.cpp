// The in-game scene's action checks and requests: what is refused (and with which notice), what is
// sent, the pacing of attacks and talks, and the cooldown groups the checks read and clear.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/map_tables.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_loaders.h"
#include "field_actions_fixture.h"
#include "support/packet_sink.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_core_test {

// ---- permission checks ----

TEST_F(ActionsTest, AHealthConditionComparesTheTargetsWholePercent) {
    // The limit is inclusive: a whole percent of 30 or less meets a condition with value 30. The
    // answer has three values, 0 for refused, 1 for met and 2 for a skill that sets no condition,
    // so 2 must not be read as a refusal.
    Skill(700).nEffectAbility[0] = 161;
    Skill(700).nEffectValue[0] = 30;
    HostileHuman* target = Human(3000);
    target->m_nHPMax = 200;
    scene->m_pSelectedTarget = target;
    target->m_nHP = 62;  // 31 %
    EXPECT_EQ(scene->CanUseSkillOnTargetHp(700), 0);
    target->m_nHP = 61;  // 30.5 % counts as 30
    EXPECT_EQ(scene->CanUseSkillOnTargetHp(700), 1);
    EXPECT_EQ(scene->CanUseSkillOnTargetHp(701), 2);  // no condition
    // A maximum of zero leaves no percent to compute, and the answer is a refusal although m_nHP
    // is still 61.
    target->m_nHPMax = 0;
    EXPECT_EQ(scene->CanUseSkillOnTargetHp(700), 0);
}

TEST_F(ActionsTest, TheRevivalGuardHoldsSkills5100MsUnlessASelfRevivalWasConfirmed) {
    // Here 1 means the skill may go ahead and 0 that it is held. At 5099 ms it is held without a
    // notice, at exactly 5100 ms it is free.
    scene->m_dwSkillBlockTime = now;
    Advance(5099);
    EXPECT_EQ(scene->CheckSkillBlockedByState(1), 0);
    EXPECT_EQ(Notice(), blank);
    Advance(1);
    EXPECT_EQ(scene->CheckSkillBlockedByState(1), 1);

    // The block starts again at this instant, so the time alone would refuse. The revival flags
    // let the skill through and are used up by that one check, which is why their sum must be 0
    // afterwards.
    scene->m_dwSkillBlockTime = now;
    scene->m_bAutoRevived = scene->m_bAutoReviveArmed = scene->m_nAutoReviveState = 1;
    EXPECT_EQ(scene->CheckSkillBlockedByState(1), 1);
    EXPECT_EQ(scene->m_bAutoRevived + scene->m_bAutoReviveArmed + scene->m_nAutoReviveState, 0);
}

TEST_F(ActionsTest, RestrainingBuffsRefuseWithTheirNoticeUnlessTheSkillWorksInAnyState) {
    // The restraint sits in the record of the buff's skill: buff slot 0 holds skill 40, and its
    // ability 219 is what stops skill 1.
    Skill(40).nBuffAbility[0] = 219;
    Skill(40).nBuffValue[0] = 1;
    Record().sBuff1[0] = 40;
    EXPECT_EQ(scene->CheckSkillBlockedByState(1), 0);
    EXPECT_EQ(Notice(), "T955");
    // The buff stays in place. Only the flag on skill 2 differs from the refused call above, so
    // the flag is what lifts the restraint.
    Skill(2).nField716 = 1;
    EXPECT_EQ(scene->CheckSkillBlockedByState(2), 1);
    // The exchange window still refuses it.
    AddControl(new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), 9841);
    EXPECT_EQ(scene->CheckSkillBlockedByState(2), 0);
}

TEST_F(ActionsTest, TheBattleRoomFlagRefusesSkills1521To1536) {
    g_bBattleRunning = 1;
    scene->m_nBattleRoomKind = 2;
    scene->m_bBattleRoomFlag = 1;
    // 1536 is the last refused number and 1537 the first free one. Skill 0 is refused too,
    // although it lies below the range.
    EXPECT_EQ(scene->CanUseSkill(1536), 0);
    EXPECT_EQ(scene->CanUseSkill(1537), 1);
    EXPECT_EQ(scene->CanUseSkill(0), 0);
}

TEST_F(ActionsTest, WithoutAWeaponAnArcherIsToldSoUnlessTheTargetIsAnNpc) {
    Record().cClass = 20;
    // Both targets are refused and only the notice differs. The silent case has to run first,
    // since a notice already shown would spoil the comparison with blank.
    HostileHuman* npc = Human(3000);
    npc->m_sNpcIndex = 12;
    scene->m_pSelectedTarget = npc;
    EXPECT_EQ(scene->CanUseSkill(0), 0);
    EXPECT_EQ(Notice(), blank);
    scene->m_pSelectedTarget = Human(7);
    EXPECT_EQ(scene->CanUseSkill(0), 0);
    EXPECT_EQ(Notice(), "T127");
}

TEST_F(ActionsTest, AStealthedPlayerIsHiddenAndDeselectedWhenAttacked) {
    // The ability sits in the second ability slot and the buff in slot 3, so a search that looked
    // only at the first entry of either list would miss it.
    Skill(900).nBuffAbility[1] = 241;
    HostileHuman* player = Human(7);
    player->m_Buffs[3] = 900;
    scene->m_pSelectedTarget = player;
    EXPECT_EQ(scene->CanUseSkill(0), 0);
    // The refusal has side effects: the check itself hides the player, stamps the hide time and
    // drops the selection.
    EXPECT_EQ(player->m_bHidden, 1);
    EXPECT_EQ(player->m_dwHideTime, now);
    EXPECT_EQ(scene->m_pSelectedTarget, nullptr);
}

TEST_F(ActionsTest, ServiceActionsNeedANationAndAPlaceOutsideWarAndInstances) {
    // Nothing changes between this call and the one with false, yet only the latter is refused, so
    // the second argument decides whether the place counts.
    EXPECT_EQ(scene->CheckActionAllowed(0, true), 1);
    EXPECT_EQ(Notice(), blank);
    EXPECT_EQ(scene->CheckActionAllowed(0, false), 0);
    EXPECT_EQ(Notice(), "T1011");
    ForgetNotice();
    scene->m_nRegionId = 3;
    scene->m_cEventMode1094 = 7;
    EXPECT_EQ(scene->CheckActionAllowed(0, false), 0);
    EXPECT_EQ(Notice(), "T1015");
    // The call with true passed above. Without a nation it fails as well, and with the nation's
    // notice although the region and event mode are still set.
    Record().cNation = 0;
    EXPECT_EQ(scene->CheckActionAllowed(0, true), 0);
    EXPECT_EQ(Notice(), "T749");
}

TEST_F(ActionsTest, BagPagesAreFullWhenTheEditionsPageSlotsAreTaken) {
    // Item 300 is the one being checked, while 301 only fills page slots. Edition 4 has room for
    // four pages: three taken gives 0, the fourth gives 1, which means refused here, unlike in
    // CanUseSkill.
    Item(300, 217);
    Item(301, 1);
    for (int i = 0; i < 3; ++i) Record().BagPage[i].wItemId = 301;
    g_nEdition = 4;
    EXPECT_EQ(scene->CheckItemUsable(300), 0);
    Record().BagPage[3].wItemId = 301;
    EXPECT_EQ(scene->CheckItemUsable(300), 1);
    EXPECT_EQ(Notice(), "T974");
    EXPECT_EQ(scene->CheckItemUsable(0), 0);
    EXPECT_EQ(scene->CheckItemUsable(26000), 0);
}

TEST_F(ActionsTest, ItemUseWaitsASecondAfterTheLastActionAndShowsTheSecondsLeft) {
    Item(400, 5);
    Record().Bag[2].wItemId = 400;
    scene->m_dwLastItemActionTime = now;
    // One millisecond passes first because of the rounding: by the formula below, no elapsed time
    // would give 1000 / 1000 + 1 = 2 seconds. The added one keeps the last part of a second from
    // showing as 0.
    Advance(1);
    EXPECT_EQ(scene->IsItemUseRefused(1, 2), 1);
    EXPECT_EQ(LastRow(), "wait 1");  // (1000 - 1) / 1000 + 1
    Advance(999);
    EXPECT_EQ(scene->IsItemUseRefused(1, 2), 0);

    // Slots out of range and empty ones are refused silently, so the row count is kept to prove
    // that no wait line was added.
    const short rows = system_list->m_sCount;
    EXPECT_EQ(scene->IsItemUseRefused(1, 84), 1);
    EXPECT_EQ(scene->IsItemUseRefused(1, -1), 1);
    EXPECT_EQ(scene->IsItemUseRefused(1, 3), 1);  // an empty slot
    EXPECT_EQ(system_list->m_sCount, rows);
    EXPECT_EQ(Notice(), blank);
}

TEST_F(ActionsTest, ItemUseChecksClassAndLevel) {
    // The first argument of IsItemUseRefused picks the store, 0 for Equip and 1 for Bag. The
    // record is held by reference so that its limits can change between calls.
    ItemRecord& armour = Item(401, 3);
    Record().Equip[3].wItemId = 401;
    armour.sClass = 21;
    EXPECT_EQ(scene->IsItemUseRefused(0, 3), 1);
    EXPECT_EQ(Notice(), "T1050");
    // Class 0 lifts the class limit, which leaves the level as the only reason to refuse. Level 10
    // passes against a requirement of 11 and fails against 12.
    armour.sClass = 0;
    armour.sReqLevel = 12;
    Record().sLevel = 10;
    Record().Equip[3].byRefine = 0x01;  // lowers the requirement to 11
    EXPECT_EQ(scene->IsItemUseRefused(0, 3), 0);
    Record().Equip[3].byRefine = 0;
    EXPECT_EQ(scene->IsItemUseRefused(0, 3), 1);
    EXPECT_EQ(Notice(), "T943");
}

TEST_F(ActionsTest, PassiveSkillsAndRestrictedKindsDropTheHeldIcon) {
    Skill(33).nPassiveAbility[0] = 4;
    EXPECT_EQ(scene->RefusePassiveSkill(33), 1);
    EXPECT_EQ(Notice(), "T880");
    EXPECT_EQ(scene->RefusePassiveSkill(34), 0);

    int16_t kinds[] = {44, 45};
    g_pNQT = kinds;
    g_nNQTCount = 2;
    // Kind 45 is the second entry of the list, so the whole list has to be searched. Kind 46 is in
    // neither entry.
    Item(500, 45);
    Item(501, 46);
    EXPECT_EQ(scene->IsItemKindRestricted(500), 1);
    EXPECT_EQ(scene->IsItemKindRestricted(501), 0);
    // The list is a local array, so the global pointer must be cleared before the test returns or
    // it would dangle.
    g_pNQT = nullptr;
    g_nNQTCount = 0;
}

// ---- attack, skill and talk requests ----

TEST_F(ActionsTest, TheAttackPaceDependsOnTheModelType) {
    HostileHuman* target = Human(3000);
    for (int skin : {2, 7}) {
        SCOPED_TRACE(skin);
        own->m_sSkinType = static_cast<int16_t>(skin);
        // The stamp is renewed before both checks, so each measures its own wait. Model type 2 is
        // still too early after 450 ms, while type 7 may attack after 400.
        scene->m_dwLastTargetActionTime = now;
        Advance(450);
        EXPECT_EQ(scene->CheckAttackTarget(3000, 0), skin != 2);
        scene->m_dwLastTargetActionTime = now;
        Advance(400);
        EXPECT_EQ(scene->CheckAttackTarget(3000, 0), skin != 2);
        EXPECT_EQ(scene->m_pSelectedTarget, skin != 2 ? target : nullptr);
        // A passed check selects the target, so the selection is cleared to keep one round from
        // deciding the next.
        scene->m_pSelectedTarget = nullptr;
    }
}

TEST_F(ActionsTest, NonAttackSkillsAreForPlayersOnly) {
    Skill(60).nField216 = 0;  // a heal
    // 2047 is the last id that counts as a player and 2048 the first that does not, which puts the
    // pair on either side of the limit.
    Human(2048);
    Human(2047)->hostile = 0;
    EXPECT_FALSE(scene->CheckAttackTarget(2048, 60));
    EXPECT_TRUE(scene->CheckAttackTarget(2047, 60));
    EXPECT_FALSE(scene->CheckAttackTarget(2047, 0));  // not hostile
    // The same call passed just before, so the lock alone refuses it now.
    scene->m_bActionLockBuff = 1;
    EXPECT_FALSE(scene->CheckAttackTarget(2047, 60));
    EXPECT_EQ(Notice(), "T2130");
}

TEST_F(ActionsTest, ATargetExactlyAtTheWeaponsRangeIsInRange) {
    Item(600, 1001).sRange = 5;
    Record().Equip[6].wItemId = 600;
    HostileHuman* target = Human(3000);
    // Offsets 3 and 4 give a distance of 5, equal to the range: sqrt(9 + 16) = 5. Raising the
    // second to 4.01 gives about 5.008, which is just too far.
    target->m_fX = own->m_fX + 3;
    target->m_fZ = own->m_fZ + 4;
    EXPECT_TRUE(scene->CheckAttackTarget(3000, 0));
    target->m_fZ += 0.01f;
    Advance(500);
    EXPECT_FALSE(scene->CheckAttackTarget(3000, 0));
}

TEST_F(ActionsTest, ThePingShortensTheSpacingOfAttacks) {
    // The spacings fit 500 less twice the allowance: 500 - 2 * 150 = 200 and 500 - 2 * 200 = 100.
    struct Case {
        int ping;
        int allowance;
        uint32_t spacing;
    } cases[] = {{0, 0, 500}, {70, 150, 200}, {100, 200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ping);
        PingRoundTrip = c.ping;
        LatencyAllowance = c.allowance;
        // Each round sets its own last attack and tests both sides of the limit, for example 199
        // and 200 ms at a ping of 70.
        scene->m_dwLastAttackTime = now;
        Advance(c.spacing - 1);
        EXPECT_EQ(scene->IsAttackPaceOver(now), 0);
        Advance(1);
        EXPECT_EQ(scene->IsAttackPaceOver(now), 1);
        Advance(1000);
    }
}

TEST_F(ActionsTest, TwoTalkClicksWithinHalfASecondSendOneRequest) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    Human(3000)->m_sNpcIndex = 40;
    EXPECT_EQ(scene->TalkToNpc(3000), 1);
    Advance(400);
    EXPECT_EQ(scene->TalkToNpc(3000), 0);
    EXPECT_EQ(scene->m_dwNpcTalkLength, 300u);
    Human(7)->m_sNpcIndex = 3;
    // A full second has now passed since the first request, so the refusal comes from the id and
    // not from the half second pause.
    Advance(600);
    EXPECT_EQ(scene->TalkToNpc(7), 0);  // a player's id
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x300F);
    // Twelve bytes of header and twelve of body. The body starts with the id, low byte first: B8
    // 0B is 0x0BB8, or 3000.
    EXPECT_EQ(sent[0].size, 24);
    EXPECT_EQ(sent[0].sender_id, 5);
    EXPECT_EQ(sent[0].Body(), std::vector<uint8_t>({0xB8, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ActionsTest, ATalkRequestStartsFromAnEmptyTalkWindow) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    auto* line = AddControl(new SText(0, "old line", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0), 12034);
    auto* answer =
        AddControl(new SButton(1, -1, 0, 0, 60, 20, 0, 0, "old answer", 0xFFFFFFFF, 0, nullptr), 12049);
    scene->m_pCinemaLines[0] = line;
    scene->m_pCinemaLines2[0] = answer;
    scene->m_sDialogueChoiceCount = 3;
    scene->m_nDialogueCounter = 2;
    std::memcpy(scene->m_DialogueChoices[0].szText, "Buy", 4);
    Human(3000)->m_sNpcIndex = 40;
    EXPECT_EQ(scene->TalkToNpc(3000), 1);
    // A cleared line or button holds one space, not an empty string, while a choice's buffer is
    // emptied by a terminator in its first byte.
    EXPECT_STREQ(line->GetText(), " ");
    EXPECT_STREQ(answer->m_Sprite.szCaption, " ");
    EXPECT_EQ(scene->m_sDialogueChoiceCount, 0);
    EXPECT_EQ(scene->m_nDialogueCounter, 0);
    EXPECT_EQ(scene->m_DialogueChoices[0].szText[0], '\0');
}

TEST_F(ActionsTest, ASignpostsTalkShowsItsTextOnTheBoardWhileTheBoardIsHidden) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* board = AddControl(new SPanel(0, 0, 0, 200, 200, 0xFFFFFFFF, 6, 0, 0), 20992);
    auto* title = AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 20993);
    auto* rows = AddControl(new SListBox(-1, 16, 10, 0, 0, 200, 160, 0, 6, 0, 0, 0, -1, -1), 20995);
    // Entry 6 describes NPC 12, so the sign has to be found by its nNpc and not by its position.
    // The character's index is that number plus 2048.
    WoodenSignRecord& sign = g_WoodenSign[6];
    sign.nNpc = 12;
    // The copies bring no terminator and rely on the zeroed record. The title takes the first 64
    // bytes and the rows follow; only the filled one reaches the list.
    std::memcpy(sign.szText, "Ferry", 5);
    std::memcpy(sign.szText + 64, "To the harbour", 14);
    Human(3000)->m_sNpcIndex = 2048 + 12;
    board->Show(0);
    EXPECT_EQ(scene->TalkToNpc(3000), 1);
    EXPECT_EQ(board->m_bVisible, 1);
    EXPECT_STREQ(title->GetText(), "Ferry");
    ASSERT_EQ(rows->m_sCount, 1);
    EXPECT_STREQ(rows->GetItem(0)->GetText(), "To the harbour");
    // The sign table is global, so the entry is wiped to keep it from other tests.
    std::memset(&sign, 0, sizeof(sign));
}

TEST_F(ActionsTest, StoppingACastTellsTheServerOnlyWhenAsked) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    const int group = JFieldSceneAB::CooldownGroupOf(970);
    ASSERT_EQ(group, 0);
    scene->m_nCastingSkill = 970;
    scene->m_bFaceTarget = 1;
    scene->m_dwGroupStart[group] = now;
    scene->m_dwGroupEnd[group] = now + 5000;
    // With 0 the cast ends on this side only: the casting state is reset, the cooldown runs on and
    // nothing is sent.
    scene->StopSkillCast(0);
    EXPECT_EQ(scene->m_nCastingSkill, 0);
    EXPECT_EQ(scene->m_bFaceTarget, 0);
    EXPECT_EQ(scene->m_dwGroupEnd[group], now + 5000);
    EXPECT_TRUE(sink.Drain().empty());

    // The first stop zeroed the skill, so it has to be set again. With 1 the body carries it as CA
    // 03, which is 0x03CA or 970, and its group's times are cleared.
    scene->m_nCastingSkill = 970;
    scene->StopSkillCast(1);
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3027);
    EXPECT_EQ(sent[0].size, 16);
    EXPECT_EQ(sent[0].Body(), std::vector<uint8_t>({0xCA, 0x03, 0, 0}));
    EXPECT_EQ(scene->m_dwGroupEnd[group], 0u);
    EXPECT_EQ(scene->m_dwGroupStart[group], 0u);
}

TEST_F(ActionsTest, LearnedLinesLoseTheirCooldownsOnlyWhenNoneRemains) {
    // Family 1; the line at position 17 has group 1 once learned, group 0 while it is not.
    Record().nSkillCheck[4] = 3;
    scene->m_dwGroupEnd[0] = scene->m_dwGroupStart[0] = now;
    // While nSkillCheck[4] is not zero the call returns 0 and leaves the times alone.
    EXPECT_EQ(scene->ClearLearnedCooldowns(), 0);
    EXPECT_EQ(scene->m_dwGroupEnd[0], now);

    Record().nSkillCheck[4] = 0;
    EXPECT_EQ(scene->ClearLearnedCooldowns(), 1);
    EXPECT_EQ(scene->m_dwGroupEnd[0], 0u);

    scene->m_dwGroupEnd[0] = scene->m_dwGroupEnd[1] = now;
    // Position 17 is bit 1 of byte 2. With it set the line belongs to group 1, so that group is
    // cleared and group 0 keeps its time.
    Record().LearnedSkillBits[17 / 8] |= 1 << (17 % 8);
    EXPECT_EQ(scene->ClearLearnedCooldowns(), 1);
    EXPECT_EQ(scene->m_dwGroupEnd[0], now);
    EXPECT_EQ(scene->m_dwGroupEnd[1], 0u);
}

}  // namespace field_core_test
