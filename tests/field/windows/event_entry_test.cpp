// The event entry's requests and refusals, the entry answer, the server's question and choice
// windows, the pending confirmation, the observer lists' rows and the keep-alive; the requests
// are read by the scripted peer on loopback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/map_tables.h"
#include "environment/jcamera.h"
#include "event_panels_fixture.h"
#include "field/windows/control_events.h"
#include "frame/object_manager.h"
#include "ui/battle_rows.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"

namespace control_events_test {
namespace {

class EventEntryTest : public EventPanelTest {
protected:
    void SetUp() override {
        EventPanelTest::SetUp();
        Record().sLevel = 8;  // level 9
        Record().cNation = 1;
        s->m_pEntryAnswerPanel = Window(26438, false);
        s->m_pEntryPanel = Window(26432, false);
        s->m_pEntryResultPanel = Window(26445, false);
        s->m_pEntryPanelControls[4] = Text(26443, "waiting");
    }
    void TearDown() override {
        g_bBattle = 0;
        g_bObserverMode = 0;
        EventPanelTest::TearDown();
    }
    std::string ColouredNotice() { return s->m_pNoticePanel->m_pColorRows[0]->m_szSource; }
};

TEST_F(EventEntryTest, TheEntryIsAskedOnceWhileNothingBlocksIt) {
    // What refuses the request, each with notice 1011 and nothing sent.
    const struct {
        const char* name;
        void (*set)(JFieldScene&);
    } blocks[] = {
        {"party match running", [](JFieldScene& w) { w.m_cEventMode1099 = 3; }},
        {"match running", [](JFieldScene& w) { w.m_cEventMode10AA = 1; }},
        {"event zone 7", [](JFieldScene& w) { w.m_cEventMode1094 = 7; }},
        {"battle started", [](JFieldScene&) { g_bBattle = 1; }},
        // The own cell lies in a region whose id marks a special area.
        {"special area",
         [](JFieldScene& w) {
             g_MapRegionRect[0] = MapRect{0, 0, 512, 512};
             g_byMapRegionId[0] = 100;
             w.m_nOwnCellX = w.m_nOwnCellZ = 300;
         }},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.name);
        block.set(*s);
        ForgetNotice();
        s->RequestEntry();
        EXPECT_EQ(Notice(), "T1011");
        EXPECT_TRUE(Sent().empty());
        s->m_cEventMode1099 = s->m_cEventMode10AA = -1;
        s->m_cEventMode1094 = 6;
        g_bBattle = 0;
        g_MapRegionRect[0] = MapRect{};
        g_byMapRegionId[0] = 0;
    }
    // Too young or without a nation: the coloured notice 2112.
    Record().sLevel = 7;
    s->RequestEntry();
    EXPECT_EQ(ColouredNotice(), "T2112");
    Record().sLevel = 8;
    Record().cNation = 0;
    Advance(1000);
    s->m_pNoticePanel->m_pColorRows[0]->SetText("");
    s->RequestEntry();
    EXPECT_EQ(ColouredNotice(), "T2112");
    EXPECT_TRUE(Sent().empty());
    Record().cNation = 1;

    s->RequestEntry();
    ExpectOne(0x3C71, Body(24).At<int32_t>(12, 1));
    EXPECT_EQ(s->m_dwEntryRequestTime, now);
    ForgetNotice();
    s->RequestEntry();
    EXPECT_EQ(Notice(), "T2088");
    // Once the invitation was accepted nothing answers at all.
    ForgetNotice();
    s->m_bEntryWait = 1;
    s->RequestEntry();
    EXPECT_EQ(Notice(), blank);
    EXPECT_TRUE(Sent().empty());
    // An open answer panel is only hidden.
    s->m_bEntryWait = 0;
    s->m_dwEntryRequestTime = 0;
    s->m_pEntryAnswerPanel->Show(1);
    s->RequestEntry();
    EXPECT_EQ(s->m_pEntryAnswerPanel->m_bVisible, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EventEntryTest, CancelAcceptAndDeclineSendTheirAnswers) {
    g_pEventTranslator->m_bEntryKeyState = 1;
    s->m_bEntryOpen = 1;
    s->CancelEntry();
    ExpectOne(0x3C71, Body(24).At<int32_t>(12, 5));
    EXPECT_EQ(g_pEventTranslator->m_bEntryKeyState, 0);
    EXPECT_EQ(s->m_bEntryOpen, 0);
    s->SendEntryCode2();
    ExpectOne(0x3C71, Body(24).At<int32_t>(12, 2));

    s->m_pEntryPanel->Show(1);
    s->m_pEntryAnswerPanel->Show(1);
    s->SendEntryAccept();
    ExpectOne(0x3C75, Body(20).At<int32_t>(12, 1));
    EXPECT_EQ(s->m_pEntryPanel->m_bVisible + s->m_pEntryAnswerPanel->m_bVisible, 0);
    EXPECT_EQ(s->m_bEntryWait, 1);

    box->Show(1);
    s->m_pEntryResultPanel->Show(1);
    s->SendEntryDecline("no thanks");
    ExpectOne(0x3C75, Body(20).At<int32_t>(12, 0));
    EXPECT_EQ(box->m_bVisible + s->m_pEntryResultPanel->m_bVisible, 0);
    EXPECT_EQ(Notice(), "no thanks");
    EXPECT_EQ(LastRow(), "no thanks");
    EXPECT_EQ(TextAt(26443), "T2089");
    EXPECT_EQ(s->m_bEntryWait, 0);
}

TEST_F(EventEntryTest, TheQuestionAndChoiceWindowsAnswer) {
    SControl* choices = Window(15649);
    for (int c = 0; c <= 5; ++c) {
        SCOPED_TRACE(c);
        choices->Show(1);
        EXPECT_EQ(s->SendChoice(c), 1);
        if (c < 5)
            ExpectOne(0x2008, Body(16).At<int32_t>(12, c));
        else
            EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(choices->m_bVisible, 0);
    }

    // In processing mode 12 two chosen values of one tens digit are refused.
    s->m_pSlotSelectWnd = Window(17825);
    s->m_pSlotSelectControls[1] = Button(17833);
    s->m_nProcessMode = 12;
    s->m_bySlotChoices[1] = 12;
    s->m_bySlotChoices[4] = 15;
    s->SendSlotSelection(17833);
    EXPECT_EQ(Notice(), "T2227");
    EXPECT_TRUE(Sent().empty());
    s->m_bySlotChoices[4] = 25;
    s->m_dwSlotWindowOpenTime = now;
    s->SendSlotSelection(17833);
    ExpectOne(0x3055, Body(16).At<int32_t>(12, 1));
    EXPECT_EQ(s->m_pSlotSelectControls[1]->m_bEnabled, 0);
    EXPECT_EQ(s->m_dwSlotWindowOpenTime, 0u);
    s->SendSlotSelection(17834);
    ExpectOne(0x3055, Body(16).At<int32_t>(12, 0));
    EXPECT_EQ(s->m_pSlotSelectWnd->m_bVisible, 0);

    // The stat-point confirmation sends the chosen stat and amount once.
    s->m_nStatPointStat = 3;
    s->m_nStatPointAmount = 7;
    SControl* panel = Window(17958);
    EXPECT_EQ(s->SendPendingConfirm(), 1);
    ExpectOne(0x2013, Body(20).At<int32_t>(12, 3).At<int32_t>(16, 7));
    EXPECT_EQ(s->m_nStatPointStat, -1);
    EXPECT_EQ(panel->m_bVisible, 0);
}

TEST_F(EventEntryTest, TheKeepAliveGoesEveryThreeSecondsAndStopsAfterAGap) {
    const DWORD start = now;
    EXPECT_EQ(s->StartPeriodicQuery(), 1);
    ExpectOne(0x3059, Body(16));
    s->UpdatePeriodicRequest(start + 2999);
    EXPECT_TRUE(Sent().empty());
    s->UpdatePeriodicRequest(start + 3000);
    ExpectOne(0x3059, Body(16));
    // It keeps going while the frames come.
    s->UpdatePeriodicRequest(start + 6000);
    ExpectOne(0x3059, Body(16));
    // More than ten seconds without a frame: it stops and waits for the next confirmation.
    s->UpdatePeriodicRequest(start + 6000 + 10001);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->m_nPeriodicRequest, 0);
    s->UpdatePeriodicRequest(start + 20000);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EventEntryTest, AnObserverRowFollowsALiveFighter) {
    JHuman* fighter = Human(40);
    fighter->m_nHP = 50;
    fighter->m_sTeam = 2;
    fighter->m_fX = 300;
    fighter->m_fZ = 400;
    fighter->m_fHeight = 10;
    own->m_sTeam = 1;
    SListBox* list = List(21783);
    BattlePartyMember member = {};
    member.nId = 40;
    list->AddItem(new SListBoxBFPartyItem(&member, 0, 0, 0, 0, 147, 30, 0, 0, 0, 0));
    member.nId = 41;  // not in view
    list->AddItem(new SListBoxBFPartyItem(&member, 0, 0, 0, 0, 147, 30, 0, 0, 0, 0));
    list->m_nButtonState = control_events::kListLeftUp;
    JCamera* camera = app.m_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->m_fYaw = 0.5f;
    camera->m_fPitch = -0.3f;
    camera->m_vEye = {1, 2, 3};

    // Outside observer mode, on a press, for a dead or missing character: nothing.
    s->OnObserverListRow(21783, 0);
    g_bObserverMode = 1;
    list->m_nButtonState = control_events::kListLeftDown;
    s->OnObserverListRow(21783, 0);
    list->m_nButtonState = control_events::kListLeftUp;
    s->OnObserverListRow(21783, 1);
    fighter->m_nHP = 0;
    s->OnObserverListRow(21783, 0);
    EXPECT_EQ(s->m_pSelectedTarget, nullptr);

    // The other team in mode 1: only the target.
    fighter->m_nHP = 50;
    s->OnObserverListRow(21783, 0);
    EXPECT_EQ(s->m_pSelectedTarget, fighter);
    EXPECT_FLOAT_EQ(camera->m_vEye.x, 1);
    // Mode 2: the camera looks at it from 20 units behind.
    g_bObserverMode = 2;
    s->OnObserverListRow(21783, 0);
    D3DVECTOR dir = {};
    camera->GetDirection(&dir);
    EXPECT_NEAR(camera->m_vEye.x, 300 - 20 * dir.x, 1e-3);
    EXPECT_NEAR(camera->m_vEye.y, 10 - 20 * dir.y, 1e-3);
    EXPECT_NEAR(camera->m_vEye.z, 400 - 20 * dir.z, 1e-3);
    EXPECT_FLOAT_EQ(camera->m_fYaw, 0.5f);
}

}  // namespace
}  // namespace control_events_test
