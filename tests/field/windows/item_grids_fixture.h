// The world scene with the bag's page grids (29588-29591), its extension grid and count text, the
// hot-key bars, the storage window and the offer windows, and a game connection to the scripted
// peer that reads what the item grids send.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control_events_fixture.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "frame/object_manager.h"
#include "support/packet_sink.h"
#include "ui/item_rows.h"
#include "ui/scursor.h"
#include "ui/smessage_box.h"

namespace control_events_test {

// Replaces the scene's actions with recorders, so a test sees which call a click leads to without
// the action being carried out. ItemGridTest puts this scene in place of the base fixture's,
// builds the four bag pages and their count text, and connects a packet sink. Tests fill item
// records, act through Click or DragInBag, and then read the recorded calls, the icons' marks or
// the frames the peer received. TearDown checks the peer's flags, then drops the sink, then lets
// the base fixture go.
class GridScene : public JFieldScene {
public:
    int StartTimedAction(int a, int b, int c, int d) override {
        calls.push_back(Call("StartTimedAction", {a, b, c, d}));
        return 1;
    }
    int UseInventoryItem(int a, int b) override {
        calls.push_back(Call("UseInventoryItem", {a, b}));
        return 1;
    }
    int ActivateQuickSlot(int a) override {
        calls.push_back(Call("ActivateQuickSlot", {a}));
        return 1;
    }
    int AddItemToSaleList(int a) override {
        calls.push_back(Call("AddItemToSaleList", {a}));
        return 1;
    }
    int AddItemToTrade(int a) override {
        calls.push_back(Call("AddItemToTrade", {a}));
        return 1;
    }
    void AddItemToRepairList(int a, int b) override { calls.push_back(Call("AddItemToRepairList", {a, b})); }
    // Declaring this name hides any other overloads in the base class, so the using declaration
    // below brings them back.
    int AskRepairItem(int a, int b, int c) override {
        calls.push_back(Call("AskRepairItem", {a, b, c}));
        return 0;
    }
    using JFieldScene::AskRepairItem;
    void LayoutListText(int a, int b) override { calls.push_back(Call("LayoutListText", {a, b})); }
    // Kept in call order as text such as "ActivateQuickSlot(13)"; a test that repeats an action
    // clears it first.
    std::vector<std::string> calls;
};

class ItemGridTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        world = nullptr;
        s = ReplaceScene(new GridScene);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        s->m_pMessageBox = box;
        for (int page = 0; page < 4; ++page) pages[page] = Cells(29588 + page, 5, 4);
        Text(29594);
        // A nonzero item opens its page of 20 cells, so tests start with all 80 slots open.
        for (int page = 0; page < 4; ++page) Record().BagPage[page].wItemId = 1;
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp did not finish, so the sink may not exist.
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        ControlEventTest::TearDown();
    }

    SGridBox* Cells(int nId, int nColumns, int nRows) {
        // Each cell is 47 pixels square; a 5 by 4 page measures 235 by 188.
        return AddControl(new SGridBox(nColumns, nRows, 0, 0, 47 * nColumns, 47 * nRows), nId);
    }
    // A bag slot holding the item, with its icon built as the slot message builds it.
    ItemInstance& Bag(int nSlot, int nItemId, int nCount = 0) {
        ItemInstance& item = Record().Bag[nSlot];
        // The whole record is cleared first so nothing of an earlier item stays; item id 0
        // therefore empties the slot.
        item = {};
        item.wItemId = static_cast<uint16_t>(nItemId);
        item.wCount = static_cast<uint16_t>(nCount);
        s->UpdateInventoryCounts(nSlot, 0);
        return item;
    }
    SListBoxIconItem* BagIcon(int nSlot) {
        // Slot 33 lies on page 1, column 3, row 2. The slot must be 0 to 79, since 80 would index
        // past pages.
        return dynamic_cast<SListBoxIconItem*>(pages[nSlot / 20]->GetIconAt(nSlot % 5, (nSlot % 20) / 5));
    }
    int Mark(int nSlot) {
        const SListBoxIconItem* icon = BagIcon(nSlot);
        // -1 keeps a missing icon apart from an unmarked one, which gives 0.
        return icon != nullptr ? icon->m_byMark : -1;
    }
    SCursor& Cursor() { return *s->m_pControlContainer->m_pCursor; }
    // A mouse action on a cell of a grid, as the grid reports it.
    int Click(int nGridId, int nCell, int nAction) {
        // OnControlEvent receives only the grid and the cell, so the action has to be stored on
        // the grid beforehand.
        if (auto* grid = dynamic_cast<SGridBox*>(s->ControlById(nGridId))) grid->m_nLastAction = nAction;
        return s->OnControlEvent(nGridId, nCell);
    }
    // A drag from bag slot a dropped on bag slot b.
    void DragInBag(int a, int b) {
        Click(29588 + a / 20, a % 20, kGridLeftDown);
        Click(29588 + b / 20, b % 20, kGridLeftUp);
    }
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }
    void ExpectOne(uint16_t wType, const Body& body) {
        // Draining takes the waiting frames, so the next check starts fresh. The ASSERT leaves
        // only this helper, before sent[0] is read from an empty vector.
        const std::vector<test_support::PeerFrame> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, wType);
        EXPECT_EQ(sent[0].Body(), body.Bytes());
    }
    static Body Move(int nDestContainer, int nDestSlot, int nSourceContainer, int nSourceSlot) {
        // Offsets count from the start of the frame, header included, and the destination precedes
        // the source: Move(0, 6, 1, 2) takes bag slot 2 to equipment slot 6.
        return Body(20)
            .At<uint16_t>(12, static_cast<uint16_t>(nDestContainer))
            .At<uint16_t>(14, static_cast<uint16_t>(nDestSlot))
            .At<uint16_t>(16, static_cast<uint16_t>(nSourceContainer))
            .At<uint16_t>(18, static_cast<uint16_t>(nSourceSlot));
    }
    static Body HotKey(int nSlot, int nKind, int nId) {
        // Both bars share one slot numbering: cell 2 of the second bar is slot 8 + 2 = 10.
        return Body(24).At<int32_t>(12, nSlot).At<int32_t>(16, nKind).At<int32_t>(20, nId);
    }

    GridScene* s = nullptr;
    SMessageBox* box = nullptr;
    SGridBox* pages[4] = {};
    std::unique_ptr<test_support::PacketSink> sink;
};

}  // namespace control_events_test
