// The world scene for the item operations: its bag page grids, the message box, the equipment
// places and a game connection to the scripted peer that reads what the scene sends. The windows
// item use opens are recorded by name.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/map_tables.h"
#include "field/messages/spell_messages.h"
#include "field/windows/control_events_fixture.h"
#include "frame/object_manager.h"
#include "platform/system/system.h"
#include "support/packet_sink.h"
#include "ui/item_rows.h"
#include "ui/scursor.h"
#include "ui/smessage_box.h"

namespace item_test {

using control_events_test::Body;
using field_core_test::Call;

// Each override records a call as text in calls and returns 1 without running the base class's
// version, so a test can check which window an item asked for without building that window's
// controls. Methods not overridden here run the real JFieldScene code.
class ItemScene : public JFieldScene {
public:
    int OpenOptionChangePanel1() override { return Rec("OpenOptionChangePanel1"); }
    int OpenOptionChangePanel4() override { return Rec("OpenOptionChangePanel4"); }
    int ToggleDungeonDailyWindow() override { return Rec("ToggleDungeonDailyWindow"); }
    int SetPranInteractionMode(int a) override {
        calls.push_back(Call("SetPranInteractionMode", {a}));
        return 1;
    }
    // The packet is copied into a struct first because a char buffer promises no alignment.
    // Positions are kept in tenths as whole numbers, so an fX of 12.5 is recorded as 125.
    void OnPacketSpellStart(char* pMsg) override {
        MSG_SpellStart msg;
        std::memcpy(&msg, pMsg, sizeof(msg));
        calls.push_back(Call("SpellStart", {msg.Header.Type, msg.Header.Size, msg.wSkillId, msg.nTargetId,
                                            static_cast<int>(msg.fX * 10), static_cast<int>(msg.fZ * 10)}));
    }
    int Rec(const char* szName) {
        calls.push_back(Call(szName, {}));
        return 1;
    }
    std::vector<std::string> calls;
};

class ItemTest : public control_events_test::ControlEventTest {
protected:
    // The order matters: the base builds the application, the scene is then swapped for an
    // ItemScene, and only after that are the message box and the grids attached to it. Tests reach
    // the scene through s, as world is cleared.
    void SetUp() override {
        ControlEventTest::SetUp();
        world = nullptr;
        s = ReplaceScene(new ItemScene);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        s->m_pMessageBox = box;
        ForgetNotice();
        // What Notice() gives when nothing has been announced; tests compare against it to prove
        // that an operation stayed silent.
        blank = Notice();
        // Past the guards the new scene's start sets.
        Advance(2000);
        // Each page is 5 by 4 cells of 47 pixels, hence 235 by 188, under control ids 29588 to
        // 29591. The record's page entries get a nonzero item id too, so none of the four counts
        // as empty.
        for (int page = 0; page < 4; ++page) {
            pages[page] = AddControl(new SGridBox(5, 4, 0, 0, 235, 188), 29588 + page);
            s->m_pBagPageGrids[page] = pages[page];
            Record().BagPage[page].wItemId = 1;
        }
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the sink may not exist
        // yet.
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        // The clock source and the region table outlive the test, so they are reset here to keep
        // one test's values out of the next.
        platform::SetWallClockSource({});
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        ControlEventTest::TearDown();
    }

    // An item the bag may use whatever its kind.
    ItemRecord& Usable(int nId, int nKind) {
        ItemRecord& item = Item(nId, nKind);
        item.sStackKind = 1;
        return item;
    }
    ItemInstance& Bag(int nSlot, int nItemId) {
        // Clears the whole slot first, so no refine level, count or option survives from an
        // earlier item. The reference points into the record, which lets the caller set further
        // fields.
        ItemInstance& item = Record().Bag[nSlot];
        item = {};
        item.wItemId = static_cast<uint16_t>(nItemId);
        return item;
    }
    int Use(int nSlot) { return s->UseInventoryItem(nSlot, 1); }
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }
    // Draining takes everything sent since the last drain, so a stray earlier frame fails the size
    // check. That ASSERT leaves only this helper; the calling test goes on.
    void ExpectOne(uint16_t wType, const Body& body) {
        const std::vector<test_support::PeerFrame> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, wType);
        EXPECT_EQ(sent[0].Body(), body.Bytes());
    }
    // Three 32-bit values follow the 12-byte header, which makes 24 bytes.
    static Body UseItem(int nMode, int nSlot, int nValue) {
        return Body(24).At<int32_t>(12, nMode).At<int32_t>(16, nSlot).At<int32_t>(20, nValue);
    }
    SCursor& Cursor() { return *s->m_pControlContainer->m_pCursor; }
    // The cursor dragging slot nSlot of a container, and whether it drags anything.
    void Drag(int nContainer, int nSlot) {
        Cursor().m_nDragKind = nContainer;
        Cursor().m_nDragSlot = nSlot;
    }
    bool Dragging() { return Cursor().m_nDragKind != kDragNothing; }
    // The item-move request from a source slot to a destination slot.
    static Body Move(int nDestContainer, int nDestSlot, int nSourceContainer, int nSourceSlot) {
        return Body(20)
            .At<uint16_t>(12, static_cast<uint16_t>(nDestContainer))
            .At<uint16_t>(14, static_cast<uint16_t>(nDestSlot))
            .At<uint16_t>(16, static_cast<uint16_t>(nSourceContainer))
            .At<uint16_t>(18, static_cast<uint16_t>(nSourceSlot));
    }

    // Only sink is owned here; the other pointers refer to objects handed to the scene.
    ItemScene* s = nullptr;
    SMessageBox* box = nullptr;
    SGridBox* pages[4] = {};
    std::unique_ptr<test_support::PacketSink> sink;
};

}  // namespace item_test
