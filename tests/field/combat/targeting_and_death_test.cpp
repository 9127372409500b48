// Targeting (the target frame's bar, the fan key's cycle, clearing, the party marks) and what the
// own character's death offers, with the revive request.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "combat_fixture.h"
#include "data/item_record.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "scene/cmsgbox.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"

namespace field_combat_test {
namespace {

// The width is hp * 200 / max, rounded down and held between 0 and 200: 1 of 3 gives 66, and 150
// of 100 stays at 200. A maximum of zero or less gives 0 instead of a division. The last case
// would overflow if the product were taken in 32 bits.
TEST_F(CombatTest, TheTargetBarIs200WideAtFullHitPointsAndStaysInItsFrame) {
    HostileHuman* monster = Human(3000);
    const struct {
        int hp, max, width;
    } cases[] = {{100, 100, 200}, {50, 100, 100}, {1, 3, 66},  {150, 100, 200},
                 {-20, 100, 0},   {50, 0, 0},     {50, -5, 0}, {2000000000, 2000000000, 200}};
    for (const auto& c : cases) {
        monster->m_nHP = c.hp;
        monster->m_nHPMax = c.max;
        scene->SelectTarget(monster);
        EXPECT_EQ(scene->m_nTargetBar, c.width) << c.hp << "/" << c.max;
    }
    EXPECT_EQ(scene->m_dwRingColor, kRingYellow);
    // Only the hostile flag changes between the two selections, so it alone turns the ring from
    // yellow to green.
    monster->hostile = 0;
    scene->SelectTarget(monster);
    EXPECT_EQ(scene->m_dwRingColor, kRingGreen);
}

// Two rules of SelectTarget are covered: a cast start time other than zero makes it ignore a new
// target, and selecting null also ends a timed prompt that is waiting.
TEST_F(CombatTest, ACastKeepsTheTargetAndClearingItCancelsAPendingTimedPrompt) {
    HostileHuman* first = Human(3000);
    HostileHuman* second = Human(3001);
    scene->SelectTarget(first);
    scene->m_dwCastStartTime = now;
    scene->SelectTarget(second);
    EXPECT_EQ(scene->m_pSelectedTarget, first);
    // The cast has to be over before the next part, or the call with null could be ignored like
    // the one above.
    scene->m_dwCastStartTime = 0;

    scene->m_bTimedPromptActive = 1;
    scene->m_nTimedActionType = 3;
    scene->m_nTimedActionValues[0] = 77;
    scene->SelectTarget(nullptr);
    EXPECT_EQ(scene->m_pSelectedTarget, nullptr);
    EXPECT_EQ(scene->m_nTimedActionType, 0);
    const auto sent = Sent(0x303A);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size, 16);
    // The cancel message carries the prompt's first stored value, so the server can tell which
    // prompt has ended.
    EXPECT_EQ(At<int32_t>(sent[0], 12), 77);
}

// A monster carries one mark at a time: giving it mark 3 clears mark 1. Each change sends the
// whole set, eight flag bytes from byte 16 and eight 16-bit ids from byte 24, 40 bytes in total.
TEST_F(CombatTest, MarkingTheTargetAgainMovesItsMark) {
    HostileHuman* monster = Human(3000);
    // Being in a party, leading it and having the marks switched on are set up before the marking.
    own->m_bPartyMember = 1;
    scene->m_wPartyLeader = kOwnId;
    scene->m_bPartyMarksOn = 1;
    scene->SelectTarget(monster);
    scene->MarkPartyTarget(1);
    scene->MarkPartyTarget(3);
    // Marks run from 0 to 7, so this call adds no message and the count below stays at two.
    scene->MarkPartyTarget(8);  // no such mark
    const auto sent = Sent(0x3038);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].size, 40);
    EXPECT_EQ(sent[1].sender_id, kOwnId);
    for (int mark = 0; mark < 8; ++mark) {
        EXPECT_EQ(At<uint8_t>(sent[1], 16 + mark), mark == 3 ? 1 : 0) << mark;
        EXPECT_EQ(At<int16_t>(sent[1], 24 + 2 * mark), mark == 3 ? 3000 : 0) << mark;
    }
}

// The monsters ahead stand 3, 5 and 9 units from the camera's look-at point and are chosen in that
// order; the fourth press returns to the first. The one at x 95 is as close as the middle one but
// lies behind and is skipped.
TEST_F(CombatTest, TheFanKeyCyclesTheEnemiesAheadNearestFirstAndWraps) {
    JCamera* camera = g_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->m_fLookAtX = camera->m_fLookAtZ = 100;
    camera->m_fYaw = 0;  // looking along +x
    auto monster = [&](int id, float x) {
        HostileHuman* human = Human(id);
        human->m_sSkinType = 1;
        human->m_fX = x;
        human->m_fZ = 100;
        // The squared distance is filled in by hand to match the position, because no frame runs
        // here to update it.
        human->m_fEyeDistSq = (x - 100) * (x - 100);
        human->m_bShown = 1;
        human->m_bVisible = 1;
        human->m_nHP = human->m_nHPMax = 100;
        return human;
    };
    // The farthest is created first, so the expected order can't simply come from the order of
    // creation.
    HostileHuman* far = monster(3009, 109);
    HostileHuman* near = monster(3003, 103);
    monster(3004, 95);  // behind the camera
    HostileHuman* middle = monster(3005, 105);
    std::vector<int> chosen;
    for (int press = 0; press < 4; ++press) {
        scene->TargetInFront(0);
        // A press that finds no target is recorded as -1, so a gap shows up in the comparison
        // instead of crashing the test.
        chosen.push_back(scene->m_pSelectedTarget != nullptr ? scene->m_pSelectedTarget->m_nId : -1);
    }
    EXPECT_EQ(chosen, (std::vector<int>{near->m_nId, middle->m_nId, far->m_nId, near->m_nId}));
}

// Records the timed actions the death prompts start.
class TimedScene : public JFieldScene {
public:
    // Only the type and duration are kept, and the 1 returned tells the caller that the action was
    // accepted. No timer runs.
    int StartTimedAction(int nType, int nDuration, int, int) override {
        started.emplace_back(nType, nDuration);
        return 1;
    }
    std::vector<std::pair<int, int>> started;
};

// Zone kind 3 starts action 7 for 30 seconds and battle mode 1 starts action 8 for 10 seconds.
// OnOwnDeath returns 1 only where the revive box opens; the timed revives and the item offer
// return 0.
TEST_F(CombatTest, DeathInABattleStartsItsTimedReviveAndElsewhereOffersAReviveItemOrTheBox) {
    auto* timed = ReplaceScene(new TimedScene);
    timed->m_nZoneKind = 3;  // a battlefield
    EXPECT_EQ(timed->OnOwnDeath(), 0);
    // Each condition is switched off before the next is tried, so that one call can't start both
    // actions.
    timed->m_nZoneKind = -1;
    timed->m_cBattleMode = 1;
    EXPECT_EQ(timed->OnOwnDeath(), 0);
    EXPECT_EQ(timed->started, (std::vector<std::pair<int, int>>{{7, 30000}, {8, 10000}}));
    timed->m_cBattleMode = -1;

    // The plain field: the revive box, purpose 5.
    ASSERT_NE(timed->m_pMessageBox, nullptr);
    // Hidden beforehand, so that finding it visible after the call proves that OnOwnDeath opened
    // it.
    timed->m_pMessageBox->Show(0);
    EXPECT_EQ(timed->OnOwnDeath(), 1);
    EXPECT_EQ(timed->MessageBoxPurpose(), 5);
    EXPECT_NE(timed->m_pMessageBox->m_bVisible, 0);
    timed->m_pMessageBox->Show(0);

    // A revive item of kind 237 in the bag is offered in a request box of kind 6 instead.
    for (int id : {18032, 18336, 18652})
        AddControl(new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), id)->Show(0);
    // The old request box is deleted before its pointer is overwritten, and the new one is built
    // for this scene.
    delete timed->m_pMsgBox;
    timed->m_pMsgBox = new CMSGBox(timed);
    Item(60, 237).nLevel = 2;
    Record().Bag[4].wItemId = 60;
    EXPECT_EQ(timed->OnOwnDeath(), 0);
    // The offer may land in any of the request boxes, so they are searched for kind 6 with the
    // value 4, the bag slot of the item.
    bool offered = false;
    for (int i = 0; i < kRequestBoxCount; ++i)
        offered = offered || (timed->m_pMsgBox->m_nType[i] == 6 && timed->m_pMsgBox->m_nA[i] == 4);
    EXPECT_TRUE(offered);
    EXPECT_EQ(timed->m_pMessageBox->m_bVisible, 0);
    Record().Bag[4].wItemId = 0;
}

// Outside a faction zone a bare 12-byte request goes out at once. Inside one nothing is sent;
// action 5 runs for 10 seconds instead, and the pending time set by the first confirmation makes
// the second do nothing.
TEST_F(CombatTest, ConfirmingTheReviveAsksTheServerOrInAZoneWaitsTenSeconds) {
    auto* timed = ReplaceScene(new TimedScene);
    timed->ConfirmRevive();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3003);
    EXPECT_EQ(sent[0].size, 12);

    g_bFactionZone = 1;
    timed->ConfirmRevive();
    timed->ConfirmRevive();  // already pending
    // The zone flag is global and is cleared as soon as the calls are done, so that it can't leak
    // into another test.
    g_bFactionZone = 0;
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(timed->started, (std::vector<std::pair<int, int>>{{5, 10000}}));
    EXPECT_EQ(timed->m_dwRevivePendingTime, now);
}

}  // namespace
}  // namespace field_combat_test
