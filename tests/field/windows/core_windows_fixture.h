// The world scene with the item-slot windows filled from the bag: the convert-core window 27008,
// the gear-core window 20784, the over-core window 28673, the reel window 28999, the synthesis
// window 29024 and the two combination windows 28835 and 28967, each with its grids and texts,
// the bag's page grids and a game connection to the scripted peer.
#pragma once

#include <cstring>
#include <string>

#include "data/crafting_records.h"
#include "data/refining_records.h"
#include "data/ui_tables.h"
#include "item_work_fixture.h"
#include "ui/item_rows.h"

namespace control_events_test {

class CoreWindowTest : public ItemWorkTest {
protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        Sized(27008, 300, 400);
        Sized(27010, 10, 10);
        for (int id = 27011; id <= 27016; ++id) Grid(id);
        for (int id = 27017; id <= 27028; ++id) Text(id);
        Sized(20784, 200, 200);
        Sized(20786, 10, 10);
        for (int id = 20787; id <= 20792; ++id) Grid(id);
        for (int id : {20793, 20795, 20796, 20797}) Text(id);
        Sized(28673, 200, 200);
        for (int id = 28675; id <= 28678; ++id) Grid(id);
        for (int id = 28680; id <= 28695; ++id) Text(id);
        Sized(28999, 200, 200);
        for (int id = 29009; id <= 29012; ++id) Grid(id);
        for (int id : {29015, 29016}) Text(id);
        Sized(29024, 200, 200);
        for (int id = 29030; id <= 29035; ++id) Grid(id);
        for (int id : {29038, 29040}) Text(id);
        Sized(28835, 200, 200);
        s->m_nItemWnd28835BarWidth = 150;
        Sized(28847, 150, 10);
        for (int id = 28842; id <= 28846; ++id) Grid(id);
        for (int id : {28851, 28852}) Text(id);
        Button(28849);
        Sized(28967, 200, 200);
        s->m_nItemWnd28967BarWidth = 170;
        Sized(28989, 170, 10);
        for (int id = 28979; id <= 28988; ++id) Grid(id);
        for (int id = 28993; id <= 28997; ++id) Text(id);
        Button(28991);
        Sized(9729, 100, 100);
    }
    void TearDown() override {
        std::memset(g_ConvertCore, 0, sizeof(g_ConvertCore));
        std::memset(g_GearCore, 0, sizeof(g_GearCore));
        std::memset(g_OverCore, 0, sizeof(g_OverCore));
        std::memset(g_nOverCoreValue, 0, sizeof(g_nOverCoreValue));
        std::memset(g_StoneReinforce, 0, sizeof(g_StoneReinforce));
        std::memset(g_StoneSynthesize, 0, sizeof(g_StoneSynthesize));
        std::memset(g_ConvertCoreDesc, 0, sizeof(g_ConvertCoreDesc));
        std::memset(g_GCDesc, 0, sizeof(g_GCDesc));
        std::memset(g_OverCoreDesc, 0, sizeof(g_OverCoreDesc));
        ItemWorkTest::TearDown();
    }

    // Bag slot `nBagSlot` dragged and released on slot `nSlot` of a window; the handler's answer.
    int Drop(int (JFieldScene::*pHandler)(int, int), int nFirstGrid, int nSlot, int nBagSlot) {
        ForgetNotice();
        Cursor().m_nDragKind = 1;
        Cursor().m_nDragSlot = nBagSlot;
        if (auto* grid = dynamic_cast<SGridBox*>(s->ControlById(nFirstGrid + nSlot)))
            grid->m_nLastAction = kGridLeftUp;
        return (s->*pHandler)(nSlot, 0);
    }
    std::string Refusal() { return Notice() == blank ? "" : Notice(); }
    bool Dragging() { return Cursor().m_nDragKind != kDragNothing; }
    // The item record of a grid's first cell (an item id 0 for none).
    int GridItem(int nGridId) {
        auto* grid = dynamic_cast<SGridBox*>(s->ControlById(nGridId));
        return grid != nullptr ? grid->m_nIconCount : -1;
    }
    ItemRecord& Kind(int nId, int nKind, int nGrade = 0, int nValue = 0) {
        ItemRecord& r = Item(nId, nKind);
        r.cSecondGrade = static_cast<int8_t>(nGrade);
        r.nLevel = nValue;
        std::snprintf(r.szName, sizeof(r.szName), "I%d", nId);
        return r;
    }
    ItemInstance& Refined(int nSlot, int nItemId, int nRefine) {
        ItemInstance& item = Bag(nSlot, nItemId);
        item.byRefine = static_cast<uint8_t>(nRefine << 4);
        return item;
    }
    static void Text64(uint8_t* pTable, size_t nOffset, const char* szText) {
        std::memcpy(pTable + nOffset, szText, std::strlen(szText));
    }
};

}  // namespace control_events_test
