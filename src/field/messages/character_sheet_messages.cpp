// The own sheet, the own bag window, an inspected player's sheet and that player's Pran. The
// records are kept in the scene manager for the tooltips; the windows show what their controls
// hold. The inspections are shown and then passed on down the chain (their link answers 0).
#include "field/messages/character_sheet_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/exp_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_support.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"

using namespace field_controls;
using item_cells::IsItem;
using item_cells::PutItemCell;

namespace {

// The own sheet window and its texts, its class icon and its fourteen equipment grids (slots 2 to
// 15).
constexpr int kSheetWindow = 24832;
constexpr int kSheetLevel = 24838;
constexpr int kSheetClass = 24840;
constexpr int kSheetRank = 24842;
constexpr int kSheetExp = 24854;
constexpr int kSheetClassIcon = 24916;
constexpr int kSheetEquipGrids = 24893;
// The bag window beside the inventory: its four page grids, extra-slot grid, count and money.
constexpr int kBagWindow = 29608;
constexpr int kBagPageGrids = 29611;
constexpr int kBagExtraGrid = 29615;
constexpr int kBagCount = 29616;
constexpr int kBagMoney = 29617;
constexpr int kInventoryWindow = 29585;
// The inspection window and its fourteen equipment grids.
constexpr int kInspectWindow = 24752;
constexpr int kInspectEquipGrids = 24755;
// The inspected Pran's window (closed by 22963) and its equipment cells.
constexpr int kInspectPranWindow = 22961;
constexpr int kInspectPranCells = 22993;
constexpr int kInspectPranPlaces = 5;

constexpr int kFirstGridSlot = 2;
constexpr int kEquipGrids = 14;
constexpr int kLastClassIcon = 5;
constexpr int kTextClassName = 1041;
constexpr int kTextRankName = 59;
constexpr int kGridColumns = 5;
constexpr int kPageSlots = 20;
constexpr int kPages = 4;
constexpr int kExtraSlots = 4;
// A page item stays locked while the bag is this full and the pages before it are all open.
constexpr int kLockedBagFill = 44;
constexpr int kLockedPagesBefore = 3;

// Cell styles of the sheet windows.
constexpr int kStyleSheetEquip = 41;
constexpr int kStyleSheetBag = 42;
constexpr int kStyleLockedPage = 43;
constexpr int kStyleInspectEquip = 44;
constexpr int kStyleInspectPran = 45;
constexpr int kStyleEmptyPage = 31;
constexpr uint8_t kDimmedMark = 3;

void ShowNumber(SControl* pControl, const char* szFormat, int a, int b = 0) {
    char text[32];
    std::snprintf(text, sizeof(text), szFormat, a, b);
    SetText(pControl, text);
}

// The class and rank names of a class code (family = code / 10, tier = code % 10).
const char* ClassName(int nClass) {
    return StrDef(kTextClassName + nClass / 20);
}
const char* RankName(int nClass) {
    return StrDef(kTextRankName + 3 * (nClass / 10) + nClass % 10);
}

// The fourteen equipment grids, from the first, filled from a kept equipment record.
// The cells keep the item they show (the equipment arrays are the scene manager's), so that a
// hover shows its tooltip: the styles alone do not name an array.
void FillEquipGrids(JFieldSceneAB& scene, int nFirstGrid, const ItemInstance* pEquip, int nStyle) {
    for (int k = 0; k < kEquipGrids; ++k) {
        const int slot = kFirstGridSlot + k;
        if (SListBoxIconItem* cell = PutItemCell(Find(scene, nFirstGrid + k), 0, 0, pEquip, slot, nStyle))
            cell->m_pItem = &pEquip[slot];
    }
}

void Focus(JFieldSceneAB& scene, SControl* pWindow) {
    if (pWindow == nullptr) return;
    pWindow->Show(1);
    if (scene.m_pControlContainer != nullptr) scene.m_pControlContainer->SetFocus(pWindow);
}

}  // namespace

int SheetLevelIndex(int nLevelIndex) {
    const int cap = std::clamp(MaxLevel, kMinLevelCap, kMaxLevelCap);
    return std::min(nLevelIndex, cap - 1);
}

void FormatSheetExperience(char* szOut, size_t nSize, int64_t llExp, int nLevelIndex) {
    if (szOut == nullptr || nSize == 0) return;
    const int level = std::clamp(nLevelIndex, 0, kExpLevelCount - 2);
    const int64_t from = g_ExpTable[level];
    const int64_t to = g_ExpTable[level + 1];
    // In floating point: the tables and the record are outside input and their differences may
    // not fit 64 bits.
    double span = static_cast<double>(to) - static_cast<double>(from);
    if (to == from) span = 1;
    const double percent = (static_cast<double>(llExp) - static_cast<double>(from)) * 100.0 / span;
    char have[24];
    char need[24];
    FormatInt64(have, sizeof(have), llExp);
    FormatInt64(need, sizeof(need), to);
    std::snprintf(szOut, nSize, "%s/%s (%3.1f%%)", have, need, percent);
}

void JFieldSceneB::OnCharacterInfo(char* pMsg) {
    const auto msg = ReadMessage<MSG_CharacterInfo>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    ObjectManagerState& manager = *g_pObjectManager;
    static_assert(sizeof(msg.Equip) == sizeof(manager.m_SheetEquip));
    std::memcpy(manager.m_SheetEquip, msg.Equip, sizeof(manager.m_SheetEquip));
    const int level = SheetLevelIndex(msg.sLevelIndex);
    if (level < 0) return;
    ShowNumber(Find(*this, kSheetLevel), "%d", level + 1);
    const int cls = msg.cClass;
    SetText(Find(*this, kSheetClass), ClassName(cls));
    SetText(Find(*this, kSheetRank), RankName(cls));
    char exp[96];
    FormatSheetExperience(exp, sizeof(exp), msg.llExp, level);
    SetText(Find(*this, kSheetExp), exp);
    const int family = cls / 10;
    SetFrame(Find(*this, kSheetClassIcon), family > kLastClassIcon || family < 0 ? 0 : family);
    FillEquipGrids(*this, kSheetEquipGrids, manager.m_SheetEquip, kStyleSheetEquip);
    Focus(*this, Find(*this, kSheetWindow));
}

void JFieldSceneB::OnCharacterBag(char* pMsg) {
    const auto msg = ReadMessage<MSG_CharacterBag>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    ObjectManagerState& manager = *g_pObjectManager;
    static_assert(sizeof(msg.Bag) == sizeof(manager.m_SheetBag));
    std::memcpy(manager.m_SheetBag, msg.Bag, sizeof(manager.m_SheetBag));
    const ItemInstance* bag = manager.m_SheetBag;

    int filled = 0;
    for (int page = 0; page < kPages; ++page) item_cells::ClearGrid(Find(*this, kBagPageGrids + page));
    for (int slot = 0; slot < kPages * kPageSlots; ++slot) {
        if (!IsItem(bag[slot].wItemId)) continue;
        PutItemCell(Find(*this, kBagPageGrids + slot / kPageSlots), slot % kGridColumns,
                    (slot % kPageSlots) / kGridColumns, bag, slot, kStyleSheetBag);
        ++filled;
    }
    SControl* extra = Find(*this, kBagExtraGrid);
    int pages = 0;
    for (int k = 0; k < kExtraSlots; ++k) {
        const int slot = kPages * kPageSlots + k;
        if (IsItem(bag[slot].wItemId)) {
            PutItemCell(extra, k, 0, bag, slot, kStyleSheetBag);
        } else if (filled > kLockedBagFill && pages == kLockedPagesBefore) {
            item_cells::PutPlaceholderCell(extra, k, 0, kStyleLockedPage, kMarkNone);
        } else {
            item_cells::PutPlaceholderCell(extra, k, 0, kStyleEmptyPage, kDimmedMark);
        }
        if (IsItem(bag[slot].wItemId)) ++pages;
    }
    char money[40];
    FormatGroupedNumber(money, sizeof(money), msg.llMoney);
    SetText(Find(*this, kBagMoney), money);
    ShowNumber(Find(*this, kBagCount), "%d/%d", filled, kPageSlots * pages);

    SControl* window = Find(*this, kBagWindow);
    if (window == nullptr) return;
    if (const SControl* anchor = Find(*this, kInventoryWindow))
        window->SetPosition(static_cast<int16_t>(anchor->m_sX - window->m_sW), anchor->m_sY);
    Focus(*this, window);
}

void JFieldSceneB::OnInspectCharacter(char* pMsg) {
    SControl* window = Find(*this, kInspectWindow);
    if (window == nullptr || g_pObjectManager == nullptr || pMsg == nullptr) return;
    const auto msg = ReadMessage<MSG_InspectCharacter>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    ObjectManagerState& manager = *g_pObjectManager;
    window->Show(1);
    static_assert(sizeof(msg.Equip) == sizeof(manager.m_InspectedEquip));
    std::memcpy(manager.m_InspectedEquip, msg.Equip, sizeof(manager.m_InspectedEquip));
    static_assert(sizeof(msg.szPranName) == sizeof(manager.m_szInspectedPranName));
    std::memcpy(manager.m_szInspectedPranName, msg.szPranName, sizeof(manager.m_szInspectedPranName));
    manager.m_szInspectedPranName[sizeof(manager.m_szInspectedPranName) - 1] = '\0';
    FillEquipGrids(*this, kInspectEquipGrids, manager.m_InspectedEquip, kStyleInspectEquip);
}

void JFieldSceneB::OnInspectedPran(char* pMsg) {
    if (Find(*this, kInspectPranWindow) == nullptr || g_pObjectManager == nullptr || pMsg == nullptr) return;
    const auto msg = ReadMessage<MSG_InspectedPran>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    ObjectManagerState& manager = *g_pObjectManager;
    std::memcpy(manager.m_szInspectedPranName, msg.szName, sizeof(manager.m_szInspectedPranName));
    manager.m_szInspectedPranName[sizeof(manager.m_szInspectedPranName) - 1] = '\0';
    static_assert(sizeof(msg.Equip) == sizeof(manager.m_InspectedPranEquip));
    std::memcpy(manager.m_InspectedPranEquip, msg.Equip, sizeof(manager.m_InspectedPranEquip));
    // One cell a place, as the own Pran window draws places 1 to 5 of its equipment.
    for (int place = 1; place <= kInspectPranPlaces; ++place) {
        SControl* grid = Find(*this, kInspectPranCells + place - 1);
        item_cells::ClearGrid(grid);
        if (SListBoxIconItem* cell =
                PutItemCell(grid, 0, 0, manager.m_InspectedPranEquip, place, kStyleInspectPran))
            cell->m_pItem = &manager.m_InspectedPranEquip[place];
    }
}
