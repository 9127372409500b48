// The Pran interaction mode: entering and leaving its forms, the touch game's tools, steps and
// requests driven by a scripted mouse and the test clock, the heart path and the gauges.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/msg_header.h"
#include "combat_fixture.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_globals.h"
#include "render/render_device.h"
#include "support/skin_model_fake.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jskin_mesh.h"

namespace field_combat_test {
namespace {

class PranTouchTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        pran = Human(kOwnId + 10240);
        pran->m_pSkinModel = test_support::FakeSkinModel(28, {{0, 0, 0}}).release();
        pran->m_sSkinType = 28;
        scene->m_pOwnPran = pran;
        std::snprintf(g_pObjectManager->m_PranRecord.szName, sizeof(PranRecord::szName), "Pip");
        Kind(105);
        Record().BagPage[0].wItemId = 1;  // room in the bag for a gift
        for (int k = 0; k < kPranTouchRangeCount; ++k) scene->m_PranTouchRanges[k] = 0;
        scene->m_PranTouchRanges[0] = scene->m_PranTouchRanges[1] = 100;  // strokes of 100 pixels
        scene->InitPranTouchPath();
    }
    void TearDown() override {
        scene->SetPranInteractionMode(0);
        g_nPranInteractionMode = 0;
        g_nPranTool = -1;
        g_PranInteraction = {};
        g_fFieldOfView = 0.28f;
        CombatTest::TearDown();
    }
    void Kind(int kind) { Record().Equip[kEquipSlotPran].wItemId = static_cast<uint16_t>(kind); }
    int& Step() { return scene->m_nPranTouchStep; }
    // One frame of the game with the cursor at (x, y), the button as given, 50 ms after the last.
    void Frame(int x, int y, bool button, int pick = 0, bool quad = false) {
        PranTouchInput in;
        in.bInQuad = quad;
        in.x = x;
        in.y = y;
        in.bButton = button;
        in.bButtonBefore = button_before;
        in.nPick = pick;
        in.fRect[0] = 400;
        in.fRect[1] = 200;
        in.fRect[2] = 600;
        in.fRect[3] = 500;
        button_before = button;
        scene->RunPranTouch(in, 0.05f);
    }
    void Enter(int tool) {
        scene->SetPranInteractionMode(4);
        scene->SelectPranTouchTool(tool);
    }
    // Strokes across the touch box until the gauge is full (each frame 40 pixels of 100).
    void StrokeUntilFull() {
        Frame(450, 300, true, 1);
        for (int k = 1; k <= 3; ++k) Frame(450 + 40 * k, 300, true, 1);
        Frame(570, 300, false, 1);
        Frame(570, 300, false);
    }

    HostileHuman* pran = nullptr;
    bool button_before = false;
};

TEST_F(PranTouchTest, EnteringTheTouchGameNarrowsTheViewAndLeavingSendsCode34) {
    Enter(0);
    EXPECT_EQ(g_nPranInteractionMode, 4);
    EXPECT_FLOAT_EQ(g_fFieldOfView, 0.1f);
    EXPECT_EQ(g_PranInteraction.bActive, 1);
    EXPECT_TRUE(Sent().empty());
    scene->SetPranInteractionMode(0);
    EXPECT_FLOAT_EQ(g_fFieldOfView, 0.28f);
    EXPECT_EQ(g_nPranInteractionMode, 0);
    EXPECT_EQ(g_nPranTool, -1);
    const auto sent = Sent(0x3048);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 34);

    // The other forms leave without a notice; without an own Pran nothing is entered.
    for (int mode : {1, 2, 3}) {
        scene->SetPranInteractionMode(mode);
        EXPECT_EQ(g_nPranInteractionMode, mode);
        scene->SetPranInteractionMode(0);
    }
    EXPECT_TRUE(Sent().empty());
    scene->m_pOwnPran = nullptr;
    EXPECT_EQ(scene->SetPranInteractionMode(1), 0);
    EXPECT_EQ(g_nPranInteractionMode, 0);
}

// The mode holds the camera by its own mark, not by a camera path: the orbit keeps following its
// target, so the eye and the look-at point come to the Pran (a path would freeze both where they
// stood, on the own character), at the form's eye height above the orbit's usual one.
TEST_F(PranTouchTest, TheCameraLooksAtThePranFromTheFormsEyeHeightAndReturnsToTheOwnCharacter) {
    JCamera* camera = g_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->Reset();
    camera->m_fEyeHeightOffset = 0.2f;
    const float orbit_height = camera->m_fHeightOffset;
    own->m_fX = 100;
    own->m_fZ = 100;
    pran->m_fX = 101;
    pran->m_fZ = 103;
    pran->m_fHeight = own->m_fHeight = 4;
    pran->m_sSkinType = 3;
    Enter(0);
    EXPECT_EQ(scene->m_nCameraMode, -1);
    EXPECT_EQ(camera->m_nSavedMarker, 2);
    EXPECT_EQ(camera->m_pTarget, pran);
    EXPECT_FLOAT_EQ(camera->m_fHeightOffset, orbit_height);
    EXPECT_FLOAT_EQ(camera->m_fEyeHeightOffset, 0.48f);
    EXPECT_FLOAT_EQ(camera->m_fPitch, -0.3f);
    D3DVECTOR eye{};
    camera->GetEyePosition(&eye);
    EXPECT_FLOAT_EQ(camera->m_fLookAtX, 101);
    EXPECT_FLOAT_EQ(camera->m_fLookAtZ, 103);
    EXPECT_GT(eye.y, pran->m_fHeight + 1);

    scene->SetPranInteractionMode(0);
    EXPECT_EQ(camera->m_nSavedMarker, 0);
    EXPECT_EQ(camera->m_pTarget, own);
    EXPECT_FLOAT_EQ(camera->m_fHeightOffset, orbit_height);
    EXPECT_FLOAT_EQ(camera->m_fEyeHeightOffset, 0);
    camera->GetEyePosition(&eye);
    EXPECT_FLOAT_EQ(camera->m_fLookAtX, 100);
    EXPECT_FLOAT_EQ(camera->m_fLookAtZ, 100);
    camera->Reset();
}

TEST_F(PranTouchTest, AKindThatRefusesTheHandPlaysMotion10AndWaitsAtStep15) {
    Kind(106);
    Enter(0);
    ASSERT_EQ(Step(), 0);
    Frame(450, 300, true, 1);
    EXPECT_EQ(Step(), 15);
    EXPECT_EQ(scene->m_PranTouch.nMotion, 10);
    pran->m_nMotion = 10;  // still refusing
    Frame(450, 300, true, 1);
    EXPECT_EQ(Step(), 15);
    pran->m_nMotion = 0;
    Frame(450, 300, false);
    EXPECT_EQ(Step(), 0);
    EXPECT_FLOAT_EQ(scene->m_fPranTouchAccum, 0);
}

TEST_F(PranTouchTest, AFullGaugeSendsTheRequestOnceAndToolsWaitForTheAnswer) {
    Enter(0);
    StrokeUntilFull();
    EXPECT_EQ(Step(), 16);
    EXPECT_EQ(Sent(0x2025).size(), 1u);
    for (int k = 0; k < 3; ++k) Frame(450, 300, false);
    EXPECT_TRUE(Sent(0x2025).empty());

    // Choosing a tool while the answer is awaited changes nothing.
    scene->SelectPranTouchTool(3);
    EXPECT_EQ(g_nPranTool, 0);
    EXPECT_EQ(Step(), 16);
}

TEST_F(PranTouchTest, AHammerSwingIntoTheQuadStrikesByItsDownwardTravel) {
    Kind(110);
    for (auto [field, value] :
         {std::pair{16, 10}, {17, 5}, {18, 1}, {19, 1}, {20, 0}, {21, 0}, {22, 1}, {23, 1}})
        scene->m_PranTouchRanges[field] = value;  // the divisor 24 is drawn from 22..23 on entry
    Enter(3);
    Frame(500, 100, true);           // held outside the quad
    Frame(500, 300, true, 0, true);  // 200 of 768 pixels down: a strong strike
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(scene->m_PranTouch.nMotion, 65);
    EXPECT_FLOAT_EQ(scene->m_fPranTouchAccum, 1);
    pran->m_nMotion = 65;
    Frame(500, 300, true, 0, true);
    EXPECT_EQ(Step(), 8);  // the strike's motion still plays
    pran->m_nMotion = 0;
    Frame(500, 300, false);
    EXPECT_EQ(Step(), 16);
    EXPECT_EQ(Sent(0x2025).size(), 1u);

    // A swing that starts inside the quad is no swing.
    scene->m_fPranTouchAccum = 0;
    Step() = 0;
    Frame(500, 300, true, 0, true);
    Frame(500, 400, true, 0, true);
    EXPECT_EQ(Step(), 0);
}

TEST_F(PranTouchTest, TheAnswerRaisesTheTouchValueWithTheHeartOnlyAtStep16) {
    SPanel* heart = AddControl(new SPanel(-1, 0, 0, 20, 20, 0, 0, 0, 0), 20268);
    std::vector<char> message(20000, 0);
    auto answer = [&](int value) {
        MSG_Header header{};
        header.Size = 16;
        header.Type = 0x1062;
        std::memcpy(message.data(), &header, sizeof(header));
        message[12] = static_cast<char>(value);
        scene->OnPacketPranStep(message.data());
    };
    Enter(0);
    answer(30);
    EXPECT_EQ(g_pObjectManager->m_PranRecord.cInteraction, 30);
    EXPECT_EQ(Step(), 0);

    StrokeUntilFull();
    ASSERT_EQ(Step(), 16);
    answer(40);
    EXPECT_EQ(Step(), 17);
    Frame(450, 300, false);  // 17 -> 18
    Frame(450, 300, false);  // the heart shows at the path's start
    EXPECT_EQ(Step(), 19);
    EXPECT_EQ(heart->m_bVisible, 1);
    for (int k = 0; k < 40 && Step() == 19; ++k) Frame(450, 300, false);
    Frame(450, 300, false);
    EXPECT_EQ(Step(), 25);  // below 100: no gift
    for (int k = 0; k < 41; ++k) Frame(450, 300, false);
    EXPECT_EQ(g_nPranInteractionMode, 0);
    EXPECT_EQ(Sent(0x3048).size(), 1u);
}

TEST_F(PranTouchTest, AFullTouchValueStartsWithTheGiftOrTheFinishWhenTheBagIsFull) {
    g_pObjectManager->m_PranRecord.cInteraction = 100;
    Enter(0);
    EXPECT_EQ(Step(), 22);
    scene->SetPranInteractionMode(0);

    Record().BagPage[0].wItemId = 0;  // no usable bag page: no room
    ForgetNotice();
    Enter(0);
    EXPECT_EQ(Step(), 25);
    EXPECT_EQ(Notice(), "T998");
}

TEST_F(PranTouchTest, TheHeartPathRunsFromItsFirstToItsLastPointScaledByTheStage) {
    const D3DXVECTOR2 start = scene->PranHeartPoint(0);
    const D3DXVECTOR2 end = scene->PranHeartPoint(1);
    EXPECT_FLOAT_EQ(start.x, 47);
    EXPECT_FLOAT_EQ(start.y, 60);
    EXPECT_FLOAT_EQ(end.x, 115);
    EXPECT_FLOAT_EQ(end.y, 65);
    g_pObjectManager->m_PranRecord.cInteraction = 40;  // stage 2: width 192
    EXPECT_FLOAT_EQ(scene->PranHeartPoint(0).x, 47.0f * 192 / 115);
    EXPECT_FLOAT_EQ(scene->PranHeartPoint(0).y, 60);
}

TEST_F(PranTouchTest, GaugesFillByTenthsAndFromBelow) {
    SPanel* touch = AddControl(new SPanel(-1, 0, 0, 200, 10, 0, 0, 0, 0), 20230);
    for (auto [n, width] : {std::pair{0, 0}, {1, 14}, {10, 181}, {14, 181}, {-3, 0}}) {
        scene->SetPranTouchGauge(n);
        EXPECT_EQ(touch->m_sW, width) << n;
    }
    SPanel* gauge = AddControl(new SPanel(-1, 10, 100, 20, 80, 0, 0, 0, 0), 20232);
    scene->SetPranProgressGauge(0.25f);
    EXPECT_EQ(gauge->m_sY, 160);
    EXPECT_EQ(gauge->m_sH, 20);
    EXPECT_FLOAT_EQ(gauge->m_Sprite.fSrcOffsetY, 60);
    scene->SetPranProgressGauge(3.0f);
    EXPECT_EQ(gauge->m_sY, 100);
    EXPECT_EQ(gauge->m_sH, 80);
}

TEST_F(PranTouchTest, CaptionPanelsAreFittedIntoTheirRectangle) {
    SText* a = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 1, 1, 0, 0, 0, 0), -1);
    scene->PlaceInsideMargin(a, RECT{100, 50, 300, 150});
    EXPECT_EQ(a->m_sX, 130);
    EXPECT_EQ(a->m_sY, 50 + 15 + 25);
    EXPECT_EQ(a->m_sW, 140);
    EXPECT_EQ(a->m_sH, 70);
    scene->PlaceScaled(a, RECT{100, 50, 300, 150}, 90, 0.5f);
    EXPECT_EQ(a->m_sX, 150);
    EXPECT_EQ(a->m_sY, 70);
    EXPECT_EQ(a->m_sW, 100);
    EXPECT_EQ(a->m_sH, 50);
}

TEST_F(PranTouchTest, HidingThePranPanelLeavesTheMode) {
    AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 14929);
    scene->SetPranInteractionMode(3);
    ASSERT_EQ(g_nPranInteractionMode, 3);
    EXPECT_EQ(scene->ShowPranPanel(0), 1);
    EXPECT_EQ(g_nPranInteractionMode, 0);
}

}  // namespace
}  // namespace field_combat_test
