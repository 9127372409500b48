// The world scene with the battle-room window's controls (lobby, form selectors, room view, room
// grid and chat edits), a battle table of four modes whose row 1 is not offered, maps 38..55 named
// "Map<id>", and a game connection to the scripted peer that reads the requests the window sends.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "control_events_fixture.h"
#include "data/battle_tables.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "field/messages/battle_room_messages.h"
#include "field/windows/control_events.h"
#include "frame/object_manager.h"
#include "support/packet_sink.h"
#include "ui/battle_rows.h"
#include "ui/smessage_box.h"

namespace control_events_test {

using control_events::ButtonById;
using control_events::SetTextOf;
using control_events::Show;
using control_events::TextOf;

// Notes each fill instead of performing it, so a test can check page, side and order of the calls
// without looking at list rows.
class BattleRoomScene : public JFieldScene {
public:
    void FillBattleResultList(int nPage, int nSide) override {
        fills.push_back(Call("FillBattleResultList", {nPage, nSide}));
    }
    std::vector<std::string> fills;
};

// Swaps the base fixture's scene for a BattleRoomScene and gives it the window's controls, the
// battle table and the sink. Tests set the room state through InRoom, Member and Header, act
// through Report and read the result from the controls or from Sent. A new test has to set the
// host itself, in Header()[40].
class BattleRoomTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        // The base fixture's pointer is cleared because its scene is about to be replaced; tests
        // here use s.
        world = nullptr;
        s = ReplaceScene(new BattleRoomScene);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        s->m_pMessageBox = box;
        Window(17665, false);
        for (int id : {17666, 17697, 17745, 17777}) Window(id, false);
        List(17674);
        Text(17679);
        for (int k = 0; k < 6; ++k) {
            // Each selector is a caption, a list, the pop-up window around it, a button and the
            // room view's text. The last digit of an id is the selector and the digit before it
            // the kind, so 0x1000033 is the list of selector 3.
            SControl** selector = s->m_pBattleRoomSelectors[k];
            selector[0] = Text(0x1000000 + k);
            selector[1] = List(0x1000030 + k);
            selector[2] = Window(0x1000020 + k);
            selector[3] = Button(0x1000010 + k);
            selector[4] = Text(17713 + k);
        }
        for (int k = 0; k < 3; ++k) {
            Button(0x1000040 + k);
            Button(0x1000050 + k);
        }
        LongEdit(17708);
        Button(17703);
        LongEdit(17705);
        for (int id : {17700, 17759}) Window(id);
        Text(17701);
        List(17702);
        List(17738);
        for (int id : {17740, 17741, 17743, 17744, 17772, 17773, 17774, 17776}) Button(id);
        for (int id : {17747, 17748, 17820}) Text(id);
        for (int k = 0; k < 6; ++k) Text(0x1000100 + k);
        // One list per row of the room grid; the ids must run on without a gap, since row r is
        // found as 17751 + r.
        for (int id = 17751; id <= 17758; ++id) List(id);
        LongEdit(17739);
        LongEdit(17771);
        Window(17819, false);
        Window(21760, false);

        // Modes 0, 2 and 3 are offered; row 1 has no map.
        for (int row = 0; row < 4; ++row) {
            BattlefieldRecord& mode = g_Battlefield[row];
            mode.nNumber = row;
            if (row != 1) {
                // A first map of 0 leaves row 1 out of the offer. The others get two maps each,
                // for instance 41 and 53 for row 3.
                mode.nField36[0] = 38 + row;
                mode.nField36[1] = 50 + row;
            }
            const int times[] = {10, 20, 30, 40};
            for (int i = 0; i < 4; ++i) mode.nField20[i] = times[i];
            for (int i = 0; i < 5; ++i) mode.nField36[6 + i] = 100 * (i + 1);
            for (int i = 0; i < 5; ++i) mode.nField80[i] = i;
        }
        for (int id = 0; id < kDungeonCount; ++id) std::snprintf(s->m_szDungeonNames[id], 64, "Map%d", id);
        // The doubled percent signs leave a format in the table, here "%dv%d", for the window's
        // code to fill in later.
        std::snprintf(StrDefTable[962], kStrDefLength, "%%dv%%d");
        std::snprintf(StrDefTable[963], kStrDefLength, "goal %%d");
        std::snprintf(StrDefTable[1770], kStrDefLength, "extra %%d");
        for (int n = 1772; n <= 1777; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "S%d %%s", n);
        std::snprintf(Record().szName, sizeof(Record().szName), "Ash");

        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
    }
    void TearDown() override {
        // The flags are read while the sink still exists, and the sink, which was built on app,
        // goes before the base fixture is torn down.
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        // These tables and settings are globals; left filled, they would change what the next test
        // sees.
        std::memset(g_Battlefield, 0, sizeof(g_Battlefield));
        std::memset(g_szBanWord, 0, sizeof(g_szBanWord));
        g_nBanWordCount = 0;
        g_nServerGroup = 0;
        g_nEdition = 0;
        ControlEventTest::TearDown();
    }

    int Report(int nId, int nCode) { return s->OnControlEvent(nId, nCode); }
    // The request boxes of the layout, so that the code box can open; the type of the open one.
    void RequestBoxes() {
        // The windows are made before the CMSGBox is built anew, so that they are already in the
        // scene when it is constructed. Keep this order.
        for (int id : {18032, 18336, 18652}) Window(id, false);
        delete s->m_pMsgBox;
        s->m_pMsgBox = new CMSGBox(s);
    }
    // Gives the type of the first visible box, or -1 when none is open.
    int OpenRequestType() const {
        for (int i = 0; i < kRequestBoxCount; ++i) {
            if (s->m_pMsgBox->m_pBox[i] != nullptr && s->m_pMsgBox->m_pBox[i]->m_bVisible != 0)
                return s->m_pMsgBox->m_nType[i];
        }
        return -1;
    }
    SEditableText* LongEdit(int nId) {
        return AddControl(new SEditableText(-1, "", 250, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), nId);
    }
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }
    // Drains the sink, so messages of other types are lost and a later call sees only newer ones.
    std::vector<std::vector<uint8_t>> Bodies(uint16_t wType) {
        std::vector<std::vector<uint8_t>> bodies;
        for (const test_support::PeerFrame& frame : Sent()) {
            if (frame.type == wType) bodies.push_back(frame.Body());
        }
        return bodies;
    }
    // The one request that went out, as (type, body).
    void ExpectOne(uint16_t wType, const Body& body) {
        const std::vector<test_support::PeerFrame> sent = Sent();
        // A second message fails the test as well. The assert also keeps sent[0] from being read
        // when nothing came, but it leaves only this function and the test goes on.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, wType);
        EXPECT_EQ(sent[0].Body(), body.Bytes());
    }
    SListBox* ListOf(int nId) { return dynamic_cast<SListBox*>(s->ControlById(nId)); }
    std::vector<std::string> Rows(int nId) {
        std::vector<std::string> rows;
        // A missing list gives the same empty result as a list without rows, so a caller that uses
        // front() must be sure of a row.
        SListBox* list = ListOf(nId);
        for (int i = 0; list != nullptr && i < list->m_sCount; ++i)
            rows.push_back(list->GetItem(i)->GetText());
        return rows;
    }
    std::string TextAt(int nId) { return TextOf(*s, nId); }
    bool IsShown(int nId) {
        const SControl* control = s->ControlById(nId);
        return control != nullptr && control->m_bVisible != 0;
    }
    // The control has to exist, whereas IsShown answers false for an unknown id.
    bool IsEnabled(int nId) { return s->ControlById(nId)->m_bEnabled != 0; }
    void Check(int nId, bool bChecked) { ButtonById(*s, nId)->SetSelected(bChecked ? 1 : 0); }
    // Sets the selection only; no event is reported, so the scene does not react until Report is
    // called.
    void Choose(int k, int nRow) { ListOf(0x1000030 + k)->m_nSelection = nRow; }
    JFieldScene::BattleRoomState& Room() { return s->m_BattleRoom; }
    uint8_t* Header() { return Room().Header; }
    // A member in a slot: a name, its slot number and ready flag.
    void Member(int nSlot, const char* szName, uint8_t byReady = 0) {
        // Clearing the 20 bytes ends the name with a zero and removes an earlier, longer one. Byte
        // 16 holds the slot number, so a name may have at most 15 characters.
        std::memset(Room().Slots[nSlot], 0, 20);
        std::memcpy(Room().Slots[nSlot], szName, std::strlen(szName));
        Room().Slots[nSlot][16] = static_cast<uint8_t>(nSlot);
        Room().Slots[nSlot][19] = byReady;
    }
    // The own character in a slot of room `nRoom` (0-based).
    void InRoom(int nRoom, int nOwnSlot) {
        Header()[34] = static_cast<uint8_t>(nRoom);
        Member(nOwnSlot, "Ash");
        // Has to name the slot filled just above, since the host's menu tells the own entry from
        // the others by it.
        Room().nOwnSlot = nOwnSlot;
    }

    BattleRoomScene* s = nullptr;
    SMessageBox* box = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
};

}  // namespace control_events_test
