// Keys, mouse and commands of the in-game scene: what reaches the world when no control takes it.
#include <gtest/gtest.h>

#include <cstring>

#include "environment/jcamera.h"
#include "field_input_fixture.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "support/packet_sink.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/spanel.h"

namespace field_core_test {
namespace {

// Sends keys, mouse messages and commands to the recording scene and checks three results: the
// handlers it called, the messages it sent, and the state left in the scene, the translator and
// the globals. Time moves only through Advance, and FrameMove is called by hand where a frame must
// act on it. Tests that press Space repeatedly let it go with Hold instead of Release, so the
// key-up handler does not run in between. Where several steps share a scene, the call list is
// cleared so that each check sees its own step.
constexpr int kKeyW = 'W';
constexpr int kKeyS = 'S';
constexpr int kKeyA = 'A';
constexpr int kKeyD = 'D';
constexpr int kKeySpace = ' ';
constexpr int kKeyF11 = 0x7A;
constexpr int kKeyF10 = 121;

// Picks one message type, so that other traffic caused by the same key does not disturb the
// counts. The frames are copied, so the result may outlive the temporary list that Drain returns.
std::vector<test_support::PeerFrame> OfType(const std::vector<test_support::PeerFrame>& frames, int type) {
    std::vector<test_support::PeerFrame> out;
    for (const auto& f : frames) {
        if (f.type == type) out.push_back(f);
    }
    return out;
}

// Four bytes at offset must lie within the message; the fields read here begin at 12, after the
// header.
int32_t Int(const test_support::PeerFrame& frame, int offset) {
    int32_t v = 0;
    std::memcpy(&v, frame.plain.data() + offset, 4);
    return v;
}

TEST_F(InputTest, TypingInAnEditFieldNeverSteersNorActs) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    auto* edit =
        AddControl(new SEditableText(-1, nullptr, 32, 0, 0xFFFFFFFF, 0, 0, 100, 20, 1, 0, 0, 0), 8195);
    input->m_pControlContainer->SetFocus(edit);
    // 0 means the scene leaves the key to others, while the same W without a focused field is
    // taken with 1.
    EXPECT_EQ(Press(kKeyW), 0);
    EXPECT_EQ(Press(kKeySpace), 0);
    EXPECT_FALSE(input->Called("UpdateMovement(0)"));
    EXPECT_EQ(g_bMoveDirty, 0);
    // 0x3004 is the message that carries the action key's motion when Space is allowed to act.
    EXPECT_TRUE(OfType(sink.Drain(), 0x3004).empty());
}

TEST_F(InputTest, ASecondMovementKeyLetGoKeepsWalkingAndTheLastArmsTheStop) {
    EXPECT_EQ(Press(kKeyW), 1);
    EXPECT_TRUE(input->Called("UpdateMovement(0)"));
    EXPECT_EQ(g_bMoveDirty, 1);
    // W has not been let go, so two movement keys are down from here.
    Press(kKeyS);
    input->calls.clear();
    EXPECT_EQ(Release(kKeyS), 1);
    // W still held: the move re-aims at once and no stop is armed.
    EXPECT_TRUE(input->Called("UpdateMovement(0)"));
    EXPECT_EQ(input->m_dwMoveKeyReleaseTime, 0u);
    // Moves the clock on, so that the stored time can only come from the release of W.
    Advance(10);
    input->calls.clear();
    Release(kKeyW);
    EXPECT_FALSE(input->Called("UpdateMovement(0)"));
    EXPECT_EQ(input->m_dwMoveKeyReleaseTime, now);
    // The frame stops the character once more than 50 ms went by without a movement key.
    Advance(49);
    // At 49 ms the stop is still armed. Two more make 51, past the limit of 50, and the frame
    // clears the release time.
    input->FrameMove(now);
    EXPECT_NE(input->m_dwMoveKeyReleaseTime, 0u);
    Advance(2);
    input->FrameMove(now);
    EXPECT_EQ(input->m_dwMoveKeyReleaseTime, 0u);
}

// Puts the own character on its goal whenever the frame moves it.
class GoalReachingScene : public InputScene {
public:
    void UpdateMovement(DWORD dwTime, int nFlag) override {
        // Recording comes first, so Called still sees the move in this scene.
        InputScene::UpdateMovement(dwTime, nFlag);
        if (m_pMyHuman != nullptr) {
            m_pMyHuman->m_fX = m_fMoveGoalX;
            m_pMyHuman->m_fZ = m_fMoveGoalZ;
        }
    }
};

// If the frame looked at the arrival before moving, the first case would still have m_bMoveToGoal
// set after its single FrameMove.
TEST_F(InputTest, TheFrameAttacksOrMovesBeforeItChecksTheArrival) {
    input = ReplaceScene(new GoalReachingScene);
    struct Case {
        const char* name;
        int32_t auto_attack;
        bool reeling;
        bool moved;
        bool arrived;
    } cases[] = {
        {"moving", 0, false, true, true},
        // Without a target the attack stops the character where it stands.
        {"attacking", 1, false, false, true},
        {"reeling in a fish", 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts 10.5 and 20.5 units short of the goal, so an arrival must come from
        // what this one frame does.
        own->m_fX = own->m_fZ = 100;
        input->m_fMoveGoalX = 110.5f;
        input->m_fMoveGoalZ = 120.5f;
        input->m_bMoveToGoal = 1;
        input->m_bAutoAttack = c.auto_attack;
        // A running reel keeps the frame from moving the character, so the goal stays open.
        input->m_dwFishReelStart = c.reeling ? now : 0;
        input->calls.clear();
        Advance(10);
        input->FrameMove(now);
        EXPECT_EQ(input->Called("UpdateMovement(0)"), c.moved);
        // The arrival is seen in the very frame that reached the goal.
        EXPECT_EQ(input->m_bMoveToGoal, c.arrived ? 0 : 1);
    }
    input->m_bAutoAttack = 0;
    input->m_dwFishReelStart = 0;
}

// A turn start other than 0 means the character is turning. A turns at the positive rate and D at
// the negative one, and the key pressed last wins while both are held.
TEST_F(InputTest, TurningGoesOnUntilBothTurnKeysAreLetGo) {
    Press(kKeyA);
    EXPECT_EQ(translator->m_dwTurnStart, now);
    EXPECT_FLOAT_EQ(translator->m_fTurnRate, kKeyboardTurnRate);
    Advance(100);
    Press(kKeyD);
    EXPECT_EQ(translator->m_dwTurnStart, now);
    EXPECT_FLOAT_EQ(translator->m_fTurnRate, -kKeyboardTurnRate);
    // No time passes after D was pressed, so this shows that the turn goes on, not whether its
    // start was set anew.
    Release(kKeyA);
    EXPECT_EQ(translator->m_dwTurnStart, now);
    Release(kKeyD);
    EXPECT_EQ(translator->m_dwTurnStart, 0u);
}

TEST_F(InputTest, SpaceAnswersTheReelOnlyAfterItsFirstFiveSeconds) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    // The same second numbers as the rod and the manual bait of the fishing tests, 1019 and 102.
    Item(301, 1019);
    Item(302, 102);
    Record().Equip[6].wItemId = 301;
    input->m_nFishBaitItem = 302;
    AddControl(new SPanel(-1, 100, 0, 4, 4, 0xFFFFFFFF, 0, 0, 0), 22017);
    input->m_dwFishSwingStart = now;
    input->m_dwFishReelStart = now;
    Advance(4999);
    // At 4999 ms the key is taken but gives no answer, and the reel goes on; at 5000 exactly it
    // counts.
    EXPECT_EQ(Press(kKeySpace), 1);
    Hold(kKeySpace, false);
    EXPECT_TRUE(sink.Drain().empty());
    EXPECT_NE(input->m_dwFishReelStart, 0u);
    Advance(1);
    EXPECT_EQ(Press(kKeySpace), 1);
    const auto sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3063);
    EXPECT_EQ(sent[0].size, 16);
    // The answer is the x of panel 22017 less 27, here 100 - 27 = 73. No timer update runs in
    // between, so the panel stays where it was put.
    EXPECT_EQ(Int(sent[0], 12), 100 - 27);
    EXPECT_EQ(input->m_dwFishReelStart, 0u);
    EXPECT_EQ(input->m_dwFishSwingStart, 0u);
}

TEST_F(InputTest, TheActionKeySendsItsMotionOnceAndOnlyWhenTheCharacterMayAct) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    // Without hit points the character counts as dead and the key would do nothing.
    Record().nHP = 100;
    EXPECT_EQ(Press(kKeySpace), 1);
    Hold(kKeySpace, false);
    auto motions = OfType(sink.Drain(), 0x3004);
    ASSERT_EQ(motions.size(), 1u);
    EXPECT_EQ(motions[0].size, 20);
    // The motion 25 comes first and a 0 after it, which fills the 20 bytes.
    EXPECT_EQ(Int(motions[0], 12), 25);
    EXPECT_EQ(Int(motions[0], 16), 0);
    EXPECT_TRUE(input->Called("StopSkillCast(1)"));

    // Walking carries the motion into the move instead.
    own->m_nMotion = 3;
    input->calls.clear();
    Press(kKeySpace);
    Hold(kKeySpace, false);
    EXPECT_TRUE(input->Called("UpdateMovement(25)"));
    EXPECT_TRUE(OfType(sink.Drain(), 0x3004).empty());

    struct Case {
        const char* what;
        int motion;
        int hp;
        int16_t mount;
    } cases[] = {
        {"already acting", 25, 100, 0}, {"dead", 0, 0, 0}, {"busy motion", 5, 100, 0}, {"riding", 0, 100, 1}};
    // Each row has a single reason to refuse. The key is still taken with 1, so the result does
    // not show the refusal; the missing calls do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own->m_nMotion = c.motion;
        Record().nHP = c.hp;
        // Riding: a mount item in row 9 and a riding index.
        own->m_sEquip[9] = c.mount != 0 ? 900 : 0;
        own->m_sMountIndex = c.mount != 0 ? 3 : -1;
        input->calls.clear();
        EXPECT_EQ(Press(kKeySpace), 1);
        Hold(kKeySpace, false);
        EXPECT_FALSE(input->Called("StopSkillCast(1)"));
        EXPECT_FALSE(input->Called("UpdateMovement(25)"));
    }
    // One drain after the loop covers all four rows.
    EXPECT_TRUE(OfType(sink.Drain(), 0x3004).empty());
}

TEST_F(InputTest, KeysAreSwallowedDuringTheExitCountdown) {
    input->m_dwExitCountdownStart = now;
    // The countdown takes the key with 1, yet nothing is called and the move is not marked dirty.
    EXPECT_EQ(Press(kKeyW), 1);
    EXPECT_TRUE(input->calls.empty());
    EXPECT_EQ(g_bMoveDirty, 0);
    // A move lock passes the key on untaken.
    input->m_dwExitCountdownStart = 0;
    input->m_bMoveLockBuff = 1;
    EXPECT_EQ(Press(kKeyS), 0);
}

TEST_F(InputTest, TheViewKeyStepsTheDisplayModes) {
    SPanel* hud = Panel(8192);
    // The camera gets null back after the steps, so it keeps no pointer to a character that ends
    // with the fixture.
    app.m_pObjectManager->GetCamera()->m_pTarget = own;
    struct Step {
        int mode;
        bool shown;
        int overlay;
    } steps[] = {{1, true, 2}, {2, false, 0}, {3, false, 1}, {0, true, 1}};
    // The key acts on its release and steps from mode 0 through 1, 2 and 3 back to 0. The
    // interface shows in modes 0 and 1 only.
    for (const Step& s : steps) {
        EXPECT_EQ(Release(kKeyF11), 1);
        EXPECT_EQ(g_nViewMode, s.mode);
        EXPECT_EQ(hud->m_bVisible != 0, s.shown) << s.mode;
        EXPECT_EQ(humans->m_cOverlayMode, s.overlay) << s.mode;
    }
    app.m_pObjectManager->GetCamera()->m_pTarget = nullptr;

    // Watching a battle, the key toggles the system list and the observer panel instead.
    g_bObserverMode = 1;
    SPanel* list = Panel(8221, true);
    SPanel* panel = Panel(8194, false);
    Release(kKeyF11);
    EXPECT_EQ(list->m_bVisible, 0);
    EXPECT_EQ(panel->m_bVisible, 1);
    // Still 0 from the last step, as the observer's branch leaves the view mode alone.
    EXPECT_EQ(g_nViewMode, 0);
}

TEST_F(InputTest, F10InABattleClosesTheRoomOrShowsTheScore) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    g_bBattle = 1;
    SPanel* room = Panel(17665, true);
    // An open room window comes first: it is closed and nothing is sent. It stays hidden, so the
    // later releases get past this branch.
    EXPECT_EQ(Release(kKeyF10), 1);
    EXPECT_EQ(room->m_bVisible, 0);
    EXPECT_TRUE(sink.Drain().empty());

    // Kind 2 shows its progress locally, while kind 0 below asks the server with a bare 12-byte
    // header.
    input->m_nBattleRoomKind = 2;
    Release(kKeyF10);
    EXPECT_EQ(input->Last(), "ShowLocalBattleProgress()");
    EXPECT_TRUE(sink.Drain().empty());

    input->m_nBattleRoomKind = 0;
    // The command stands for the key's release.
    EXPECT_EQ(input->OnCommand(32781), 1);
    const auto sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3053);
    EXPECT_EQ(sent[0].size, 12);
}

TEST_F(InputTest, CommandsReachTheirWindowsAndTheEntryWaitLeavesOnlyEsc) {
    struct Case {
        int command;
        const char* call;
    } cases[] = {{32771, "ToggleTerritoryWindow()"},
                 {32773, "ToggleInventoryWindow()"},
                 {32786, "ToggleInventoryWindow()"},
                 {32790, "TogglePranWindow()"},
                 {32791, "MarkPartyTarget(0)"},
                 {32798, "MarkPartyTarget(7)"},
                 {32799, "ActivateQuickSlot(8)"},
                 {32806, "ActivateQuickSlot(15)"},
                 {32785, "OnEscapeKey()"}};
    // The two numbered groups are checked at both ends, and both count from 32791: 32798 - 32791 =
    // 7 marks a party target, 32799 - 32791 = 8 is a quick slot. The 7 returned is the handler's
    // own answer passed through.
    for (const Case& c : cases) {
        input->calls.clear();
        EXPECT_EQ(input->OnCommand(c.command), 7) << c.command;
        EXPECT_EQ(input->Last(), c.call) << c.command;
    }
    input->calls.clear();
    // Commands without a handler are taken with 1 and call nothing; 32807 lies just past the last
    // quick slot.
    for (int command : {32775, 32807, 0, -1}) EXPECT_EQ(input->OnCommand(command), 1) << command;
    EXPECT_TRUE(input->calls.empty());

    input->m_bEntryWait = 1;
    EXPECT_EQ(input->OnCommand(32773), 1);
    EXPECT_TRUE(input->calls.empty());
    // During the entry wait the inventory command was taken with 1, but Esc still gets the
    // handler's 7.
    EXPECT_EQ(input->OnCommand(32785), 7);
    EXPECT_EQ(input->Last(), "OnEscapeKey()");
}

TEST_F(InputTest, ALeftClickUnderTheNoCursorDoesNothingElseItPicksTheGround) {
    // The cursor table is global, so the entry is put back at the end; the EXPECTs go on after a
    // failure and do not skip that line. The made-up handle only has to equal the scene's current
    // cursor.
    const HCURSOR saved = g_hCursors[3];
    g_hCursors[3] = reinterpret_cast<HCURSOR>(0x1234);
    input->m_hCursor = g_hCursors[3];
    EXPECT_EQ(input->OnMouse(WM_LBUTTONDOWN, 1, 50, 60), 1);
    EXPECT_TRUE(input->calls.empty());
    input->m_hCursor = nullptr;
    // The left click returns 1 although the handler answered 7; the right click below passes the 7
    // on.
    EXPECT_EQ(input->OnMouse(WM_LBUTTONDOWN, 1, 50, 60), 1);
    EXPECT_EQ(input->Last(), "HandleWorldClick(1,50,60,0)");
    // A click on the selected target goes to the world-click gate.
    input->m_pPickedHuman = input->m_pSelectedTarget = Human(77);
    EXPECT_EQ(input->OnMouse(WM_LBUTTONDOWN, 1, 5, 6), 1);
    EXPECT_EQ(input->Last(), "OnWorldClick(1,5,6)");
    EXPECT_EQ(input->OnMouse(WM_RBUTTONDOWN, 2, 5, 6), 7);
    EXPECT_EQ(input->Last(), "OnRButtonDown(2,5,6)");
    g_hCursors[3] = saved;
}

TEST_F(InputTest, HoveringTheExperienceBarShowsItsText) {
    // The bar's place counts from its parent: 100 + 10 and 500 + 5, so it covers x 110 to 159 and
    // y from 505. The point 115, 507 is inside, while x = 160 is the first column past the right
    // edge and hides the text.
    Panel(8193, true, 100, 500, 400, 40);
    Panel(8503, true, 10, 5, 50, 8);
    SPanel* text = Panel(8504, false);
    input->OnMouse(WM_MOUSEMOVE, 0, 115, 507);
    EXPECT_EQ(text->m_bVisible, 1);
    // The move is still handed on to the hover handler after the text has been shown.
    EXPECT_EQ(input->Last(), "OnMouseMoveHover(0,115,507)");
    input->OnMouse(WM_MOUSEMOVE, 0, 160, 507);
    EXPECT_EQ(text->m_bVisible, 0);
}

}  // namespace
}  // namespace field_core_test
