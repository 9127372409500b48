// The world scene with its message box (control 1) and amount dialog (8321 with 8322, 8323, 8327,
// 8324, 8336), a shop whose rows name items, and a game connection to the scripted peer that reads
// the requests the buttons send.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "control_events_fixture.h"
#include "data/strdef_table.h"
#include "support/packet_sink.h"
#include "ui/smessage_box.h"

namespace control_events_test {

// Lets tests press the buttons of the scene's message box and amount dialog and read the requests
// that arrive at a loopback peer. PurposeScene answers shop rows from an array and records the
// actions that would lead elsewhere. SetUp installs this scene before adding controls and the
// sink; a test then opens a purpose with Ask or Enter and reads the frames with Sent or ExpectOne.
// Reading drains them, so each check covers only what was sent since the last.
class PurposeScene : public JFieldScene {
public:
    int ShopRowItem(int nRow) override { return nRow >= 0 && nRow < 8 ? shop[nRow] : 0; }
    int StartTimedAction(int a, int b, int c, int d) override {
        calls.push_back(Call("StartTimedAction", {a, b, c, d}));
        return 1;
    }
    void StartCraftItem() override { calls.push_back(Call("StartCraftItem", {m_nCraftAmount})); }
    void ConfirmRevive() override { calls.push_back("ConfirmRevive()"); }

    std::vector<std::string> calls;
    int shop[8] = {};
};

class PurposeTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        // ReplaceScene puts another scene in place, so the base's pointer to the earlier one is
        // dropped first.
        world = nullptr;
        s = ReplaceScene(new PurposeScene);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        s->m_pMessageBox = box;
        s->m_pAmountDlg = Window(8321, false);
        s->m_pAmountControls[0] = Text(8322);
        s->m_pAmountControls[1] = Text(8323);
        // The slots do not follow the ids: 8327 comes before the input, 8324.
        s->m_pAmountControls[2] = Text(8327);
        s->m_pAmountControls[3] = input = Edit(8324);
        s->m_pAmountControls[4] = Button(8336);
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
        Record().llMoney = 1000;
        // The doubled percent sign leaves "%I64d" in the table, a format to be filled in later.
        std::snprintf(StrDefTable[52], kStrDefLength, "held %%I64d");
        std::snprintf(StrDefTable[35], kStrDefLength, "at most %%d");
    }
    void TearDown() override {
        if (sink != nullptr) {
            // Mismatches the peer noted become test failures; they are read before the reset
            // destroys the peer.
            for (const std::string& flag : sink->peer.catalogue_flags) ADD_FAILURE() << flag;
        }
        sink.reset();
        g_nEdition = 0;
        ControlEventTest::TearDown();
    }

    // The box as an opener leaves it.
    void Ask(int nPurpose, int nA = 0, int nB = 0) {
        box->ShowMessage("", nPurpose, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        box->m_nValue = nA;
        // The second value lives in the scene, not in the box.
        s->m_nMessageBoxValue2 = nB;
    }
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }
    // The one request that went out, as (type, body).
    void ExpectOne(uint16_t wType, const Body& body) {
        const std::vector<test_support::PeerFrame> sent = Sent();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, wType);
        EXPECT_EQ(sent[0].Body(), body.Bytes());
    }
    // The amount dialog opened for a purpose, with the entry typed.
    void Enter(int nPurpose, const char* szTyped, int nArg1 = 0, int nArg2 = 0, int nMaximum = 0) {
        s->OpenAmountDialog(nPurpose, 1, 2, 9, nMaximum);
        // Set after opening, so they replace whatever the dialog stored for them.
        s->m_AmountDialog.nArg1 = nArg1;
        s->m_AmountDialog.nArg2 = nArg2;
        input->SetText(szTyped);
        EXPECT_EQ(s->OnAmountDialogOk(), 1);
    }
    bool DialogOpen() const { return s->m_pAmountDlg->m_bVisible != 0 && s->m_AmountDialog.nPurpose != 0; }

    PurposeScene* s = nullptr;
    SMessageBox* box = nullptr;
    SEditableText* input = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
};

}  // namespace control_events_test
