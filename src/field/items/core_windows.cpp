// The item-slot windows filled from the bag: the convert-core window 27008, the gear-core window
// 20784, the over-core window 28673, the reel window 28999 and the synthesis window 29024. Each
// is opened (by an item or by the server) with its grids emptied and its description texts, takes
// bag items dragged onto its slots by its own rules, and shows what the work would yield or cost.
#include "field/items/core_windows.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/refining_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace core_windows {

namespace {

// DraggedBagSlot takes only drags whose kind equals this value, so an icon picked up from another
// container never reaches a slot.
constexpr int kBagContainer = 1;
constexpr int kMenuLockText = 2130;
constexpr int kNoticeMs = 3000;

}  // namespace

// Common gate of the five slot handlers. It gives the dragged item's bag slot, 0 to kBagSlotCount
// - 1, or -1 when the click must do nothing. The tests run in a fixed order: menu lock, slot
// range, running work, drag source, then the grid's last action. The lock, a bad slot index and a
// wrong grid action leave the icon in hand; running work and a foreign drag drop it.
int DraggedBagSlot(JFieldSceneAB& scene, int nSlot, int nSlots, Busy busy, int nGridId) {
    if (scene.m_bActionLockBuff != 0) {
        scene.ShowNoticeText(kMenuLockText);
        return -1;
    }
    if (nSlot < 0 || nSlot >= nSlots) return -1;
    // Each mode looks at its own state only: kItemService at the work flag and the process start
    // time, kReel at the pending result time. Any other mode is never pending.
    const bool pending = busy == Busy::kItemService
                             ? (scene.m_bItemWorkBusy != 0 || scene.m_dwProcessStart != 0)
                             : busy == Busy::kReel && scene.m_dwItemWnd28999ResultTime != 0;
    if (pending) {
        scene.DropHeldIcon();
        return -1;
    }
    SControlContainer* container = scene.m_pControlContainer;
    // A missing container is folded into a null cursor, so the one test below covers both, along
    // with a drag from elsewhere and a slot outside the bag.
    const SCursor* cursor = container != nullptr ? container->m_pCursor : nullptr;
    if (cursor == nullptr || cursor->m_nDragKind != kBagContainer || cursor->m_nDragSlot < 0 ||
        cursor->m_nDragSlot >= kBagSlotCount) {
        scene.DropHeldIcon();
        return -1;
    }
    // The cast gives null both for a missing control and for one that is no grid. Only a
    // left-button release on the grid counts as a drop; after any other action the drag goes on.
    const auto* grid = dynamic_cast<const SGridBox*>(scene.ControlById(nGridId));
    if (grid == nullptr || grid->m_nLastAction != kGridLeftUp) return -1;
    return cursor->m_nDragSlot;
}

// The grid is cleared first so that cell (0, 0) holds just this record and no icon of an earlier
// drop remains.
void ShowRecord(SControl* pGrid, const ItemInstance* pRecord, int nIconKind) {
    item_cells::ClearGrid(pGrid);
    item_cells::PutItemCell(pGrid, 0, 0, pRecord, 0, nIconKind);
}

void EmptyGrid(SControl* pGrid) {
    item_cells::ClearGrid(pGrid);
}

// Returns nothing, so the Take functions can leave with "return Refuse(...)". The slot handlers
// drop the held icon once more after those functions return, so the drop happens twice on this
// path.
void Refuse(JFieldSceneAB& scene, int nText) {
    if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(StrDef(nText), 0, 0, kNoticeMs);
    scene.DropHeldIcon();
}

// Gives null for an id without a record, so each caller has to test the result before reading a
// field.
const ItemRecord* RecordOf(const ItemInstance& item) {
    return game_tables::FindItem(item.wItemId);
}

// Keyed by the refine level the base has before the conversion, not by the lowered level of the
// result. Level 9 costs 30000000; a level outside 7 to 12 gives 0.
int64_t ConvertCoreFee(int nRefineLevel) {
    switch (nRefineLevel) {
        case 7:
            return 20000000;
        case 8:
            return 24000000;
        case 9:
            return 30000000;
        case 10:
            return 60000000;
        case 11:
            return 190000000;
        case 12:
            return 400000000;
        default:
            return 0;
    }
}

// Writes the amount as plain digits first and then groups them into the output. If the grouping
// reports 0, the ungrouped digits are shown instead. An output size of 0 writes nothing.
void FormatMoney(char* szOut, size_t nSize, int64_t llMoney) {
    char digits[32] = {};
    FormatInt64(digits, sizeof(digits), llMoney);
    if (nSize == 0) return;
    // The grouping takes its buffer size as an int, so the size is capped at the largest int
    // before the cast.
    if (FormatThousands(digits, szOut, static_cast<int>(std::min<size_t>(nSize, 0x7FFFFFFF))) == 0)
        std::snprintf(szOut, nSize, "%s", digits);
}

// Copies one fixed-size text out of a table of equal records. With records of 516 bytes, record 2
// at offset 4 starts at byte 2 * 516 + 4 = 1036. A null table, a record out of range or a text
// running past its record gives an empty string.
void DescriptionText(char* szOut, size_t nSize, const uint8_t* pTable, int nRecords, int nRecordSize,
                     int nRecord, int nOffset, int nTextSize) {
    if (nSize == 0) return;
    szOut[0] = '\0';
    if (pTable == nullptr || nRecord < 0 || nRecord >= nRecords || nOffset < 0 ||
        nOffset + nTextSize > nRecordSize)
        return;
    const auto* field =
        reinterpret_cast<const char*>(pTable + static_cast<size_t>(nRecord) * nRecordSize + nOffset);
    // A text may fill its whole field without a terminator, so the search stops at the field's
    // end. Callers pass a buffer of at least one byte more than the field to keep the last
    // character.
    const size_t length = strnlen(field, static_cast<size_t>(nTextSize));
    const size_t copied = std::min(length, nSize - 1);
    std::memcpy(szOut, field, copied);
    szOut[copied] = '\0';
}

}  // namespace core_windows

using namespace core_windows;

namespace {

using S = JFieldSceneAB;

// Record counts and sizes serve as both bounds and stride in DescriptionText, so they must match
// the layout of the tables. A convert-core record is 4 leading bytes and eight texts of 64: 4 + 8
// * 64 = 516.
constexpr int kConvertCoreRecords = 10;
constexpr int kConvertCoreRecordSize = 516;
constexpr int kGcDescRecords = 25;
constexpr int kGcDescRecordSize = 324;
constexpr int kOverCoreDescRecords = 15;
constexpr int kOverCoreDescRecordSize = 580;
constexpr int kDescTextSize = 64;

constexpr int kTextNoRow = 1712;
constexpr int kTextRefineTooLow = 2190;
constexpr int kTextGearRefineTooLow = 1758;
constexpr int kTextConvertMaterial = 2191;
constexpr int kTextConvertMaterialHigh = 2401;
constexpr int kTextSuccess = 1714;
constexpr int kTextNotStone = 2216;
constexpr int kTextStoneHigh = 2217;
constexpr int kTextStoneLow = 2218;
constexpr int kTextNoStoneHigh = 2221;
constexpr int kTextNoStoneLow = 2222;
constexpr int kTextMaterialHigh = 2225;
constexpr int kTextMaterialLow = 2226;
constexpr int kTextReelRefused = 2296;
constexpr int kTextReelBound = 346;
constexpr int kTextSynthesisLevel = 2304;
constexpr int kTextSynthesisGrade7 = 2305;
constexpr int kTextReelCount = 933;

// Item kinds from 1000 up form the high group, which takes materials 63 and 64; lower kinds take
// 65 and 66. The over-core stone, fee and notices are chosen by the same split.
constexpr int kHighTypes = 1000;
constexpr int kMinCoreRefine = 7;
constexpr int kReelType = 8;
constexpr int kReelStoneA = 526;
constexpr int kReelStoneB = 527;
constexpr int kSynthesisStone = 528;
constexpr int kOverCoreStone = 730;
constexpr int kReelGradeNames = 20445;
constexpr int kMaxReelLevel = 15;
constexpr uint32_t kConvertPanelTint = 0xFFFC7D7D;
// Indexed by the opening item's value less one, for values 1 to 4 whose description record has no
// colour of its own.
constexpr uint32_t kGradePanelTints[4] = {0xFFFC7D7D, 0xFFAAD4FF, 0xFFFDB558, 0xFFAAAAFF};

// Icon kinds of the windows' slots and results.
constexpr int kConvertIcons = 48;
constexpr int kConvertResultIcons = 49;
constexpr int kGearIcons = 39;
constexpr int kOverIcons = 50;
constexpr int kOverResultIcons = 51;
constexpr int kReelIcons = 56;
constexpr int kSynthesisIcons = 57;

// The refine level sits in the high four bits, so it ranges from 0 to 15: a byte of 0x95 is level
// 9. The low four bits hold a separate value that GearCoreResult keeps or clears by its own flag.
int RefineOf(const ItemInstance& item) {
    return item.byRefine >> 4;
}

// An unknown item counts as kind 0, which matches none of the material kinds and falls in the low
// group.
int TypeOf(const ItemInstance& item) {
    const ItemRecord* r = RecordOf(item);
    return r != nullptr ? r->sKind : 0;
}

// Never null, so the result can go straight into a format; an unknown id prints as nothing.
const char* NameOf(int nItemId) {
    const ItemRecord* r = game_tables::FindItem(nItemId);
    return r != nullptr ? r->szName : "";
}

CharacterRecord& Own(S& s) {
    return s.OwnRecord();
}

// The bag item at a slot the window keeps, empty for none.
ItemInstance BagItem(S& s, int nSlot) {
    // Returns a copy, so an index of -1 is harmless and changes to the result do not reach the
    // bag.
    if (nSlot < 0 || nSlot >= kBagSlotCount) return {};
    return Own(s).Bag[nSlot];
}

// The value field of the item that opened a window from its bag slot (0 for none).
int OpeningValue(S& s, int nSlot) {
    const ItemRecord* r = RecordOf(BagItem(s, nSlot));
    return r != nullptr ? r->nLevel : 0;
}

// The base durability of an item id (its record's durability read as one byte).
uint8_t BaseDurability(int nItemId) {
    const ItemRecord* r = game_tables::FindItem(nItemId);
    return r != nullptr ? static_cast<uint8_t>(r->sDurability & 0xFF) : 0;
}

void SetTextOf(S& s, int nId, const char* szText) {
    field_ui::SetText(s.ControlById(nId), szText);
}

void ShowId(S& s, int nId, bool bShown) {
    field_ui::Show(s.ControlById(nId), bShown ? 1 : 0);
}

// Slot `nIndex` of a window takes bag slot `nBagSlot`: kept, copied, shown and marked.
void Place(S& s, int32_t* pSlots, ItemInstance* pArea, int nIndex, int nBagSlot, int nGridId, int nIconKind,
           bool bMark = true) {
    // The slot index and the record copy are parallel arrays and must change together. The bag
    // slot is not checked here: callers pass one that DraggedBagSlot has already bounded. The copy
    // keeps the item as it was when dropped.
    pSlots[nIndex] = nBagSlot;
    pArea[nIndex] = Own(s).Bag[nBagSlot];
    ShowRecord(s.ControlById(nGridId), &pArea[nIndex], nIconKind);
    if (bMark) s.RefreshInventorySlot(nBagSlot, kMarkCyan);
}

// Slots [nFirst, nLast] of a window emptied with their grids and records.
void EmptySlots(S& s, int32_t* pSlots, ItemInstance* pArea, int nFirst, int nLast, int nFirstGrid) {
    // nFirstGrid is the grid of index 0, not of nFirst. Emptying 1 to 4 from 27011 clears grids
    // 27012 to 27015 and leaves the base in 27011 alone.
    for (int k = nFirst; k <= nLast; ++k) {
        pSlots[k] = -1;
        pArea[k] = {};
        EmptyGrid(s.ControlById(nFirstGrid + k));
    }
}

// The stack rule of the material slots: the dragged stack must hold one more item than the other
// material slots (1..4) already take from its bag slot. 0 refuses; 1 takes it; 2 takes its last.
int StackRule(const int32_t* pSlots, int nSlot, int nBagSlot, const ItemInstance& item) {
    // The slot being filled is left out of the count, so dropping the same stack on it again is
    // not refused for its own earlier item.
    int taken = 0;
    for (int k = 1; k <= 4; ++k)
        if (k != nSlot && pSlots[k] == nBagSlot) ++taken;
    // An item that is no counted stack is one item.
    const int held = std::max<int>(item.wCount, 1);
    // With a stack of 3 and two other slots fed from it, taken is 2 and 3 == 2 + 1, so this is the
    // last item and the result is 2. A stack of 2 in the same case gives 0, and a stack of 5 gives
    // 1.
    if (held < taken + 1) return 0;
    return held == taken + 1 ? 2 : 1;
}

// A material slot takes the stack's item: one item of it, its bag slot marked once all are used.
void PlaceMaterial(S& s, int32_t* pSlots, ItemInstance* pArea, int nSlot, int nBagSlot, int nRule,
                   int nGridId, int nIconKind) {
    pSlots[nSlot] = nBagSlot;
    pArea[nSlot] = Own(s).Bag[nBagSlot];
    // Only the window's copy is cut down to a single item; the stack in the bag keeps its count,
    // which StackRule reads again on the next drop.
    pArea[nSlot].dwCount = 0;
    pArea[nSlot].wCount = 1;
    ShowRecord(s.ControlById(nGridId), &pArea[nSlot], nIconKind);
    // A stack with items left stays unmarked, showing that it can still feed another slot.
    if (nRule == 2) s.RefreshInventorySlot(nBagSlot, kMarkCyan);
}

// Text 1714 with a success value into a text control.
void ShowSuccess(S& s, int nTextId, int nValue) {
    char text[kStrDefLength] = {};
    FormatTableText(text, sizeof(text), StrDef(kTextSuccess), nValue);
    SetTextOf(s, nTextId, text);
}

bool HighBase(int nType) {
    return nType >= kHighTypes;
}

// The first material type (63 or 65) of a base and the second (64 or 66).
bool FirstMaterial(int nType, bool bHigh) {
    return nType == (bHigh ? 63 : 65);
}
bool SecondMaterial(int nType, bool bHigh) {
    return nType == (bHigh ? 64 : 66);
}

// ---- convert core (27008) ----

void ShowConvertCoreSuccess(S& s) {
    // Works the value out afresh from the kept slots, so it is right after a material is replaced
    // as well as added. The row depends on both the opening item and the base, so slot 0 must be
    // filled first.
    const int row = BASE_FindConvertCoreRow(OpeningValue(s, s.m_wItemWnd27008Slot), &s.m_ConvertCoreItems[0]);
    // Without a valid row the text control keeps what it showed before.
    if (row < 0 || row >= 31) return;
    const uint8_t* bonus = g_ConvertCore[row].Data;
    // The convert-core rows carry only the bonuses; the base comes from the gear-core row of the
    // same index.
    int value = g_GearCore[row].byField6[0];
    for (int k = 1; k <= 4; ++k) {
        if (s.m_nConvertCoreSlots[k] < 0) continue;
        const int type = TypeOf(s.m_ConvertCoreItems[k]);
        // Both material pairs are accepted here because TakeConvertCoreMaterial has already
        // checked the pair against the base. Two first materials and one second add 2 * bonus[14]
        // + bonus[15] to the base value.
        if (type == 63 || type == 65) value += bonus[14];
        if (type == 64 || type == 66) value += bonus[15];
    }
    ShowSuccess(s, 27017, value);
}

// Reads the result record from the scene, so TakeConvertCoreBase must have filled it before the
// call. Record 0 holds formats rather than finished texts, at the places of texts 4, 6 and 8: 4 +
// 3 * 64 = 196, 4 + 5 * 64 = 324 and 4 + 7 * 64 = 452, which matches controls 27024, 27026 and
// 27028.
void ShowConvertCoreTexts(S& s, const ItemInstance& base, int nRefine) {
    const ItemInstance& result = s.m_ConvertCoreResult;
    char format[kDescTextSize + 1] = {};
    char text[256] = {};
    DescriptionText(format, sizeof(format), g_ConvertCoreDesc, kConvertCoreRecords, kConvertCoreRecordSize, 0,
                    196, kDescTextSize);
    FormatTableText(text, sizeof(text), format, NameOf(base.wItemId), nRefine);
    SetTextOf(s, 27024, text);
    DescriptionText(format, sizeof(format), g_ConvertCoreDesc, kConvertCoreRecords, kConvertCoreRecordSize, 0,
                    324, kDescTextSize);
    FormatTableText(text, sizeof(text), format, NameOf(result.wItemId), RefineOf(result));
    SetTextOf(s, 27026, text);
    char fee[40] = {};
    FormatMoney(fee, sizeof(fee), ConvertCoreFee(nRefine));
    DescriptionText(format, sizeof(format), g_ConvertCoreDesc, kConvertCoreRecords, kConvertCoreRecordSize, 0,
                    452, kDescTextSize);
    FormatTableText(text, sizeof(text), format, static_cast<const char*>(fee));
    SetTextOf(s, 27028, text);
    // OpenConvertCoreWindow hides these three until a base supplies their names, levels and fee.
    for (int id : {27024, 27026, 27028}) ShowId(s, id, true);
}

// Every refusal comes before the first change, so a refused item leaves the earlier base,
// materials and result in place. Once accepted, the new base empties the material slots, because
// which materials fit depends on the base.
void TakeConvertCoreBase(JFieldScene& s, int nBagSlot) {
    const ItemInstance dragged = Own(s).Bag[nBagSlot];
    const int row = BASE_FindConvertCoreRow(OpeningValue(s, s.m_wItemWnd27008Slot), &dragged);
    if (row < 0 || row >= 31) return Refuse(s, kTextNoRow);
    const int refine = RefineOf(dragged);
    // This lower bound also keeps the later subtraction of 3 from going below zero: the lowest
    // result level is 4.
    if (refine < kMinCoreRefine) return Refuse(s, kTextRefineTooLow);
    const int group = s.GetConvertCoreGroup(dragged.wItemId);
    if (group < 0) return Refuse(s, kTextNoRow);

    // Marks are cleared before anything is marked again. The opening item loses its mark here too,
    // so it is marked anew along with the new base.
    s.ClearInventoryMarks(-1);
    EmptySlots(s, s.m_nConvertCoreSlots, s.m_ConvertCoreItems, 1, 4, 27011);
    s.RefreshInventorySlot(s.m_wItemWnd27008Slot, kMarkCyan);
    Place(s, s.m_nConvertCoreSlots, s.m_ConvertCoreItems, 0, nBagSlot, 27011, kConvertIcons);

    ItemInstance& result = s.m_ConvertCoreResult;
    result = dragged;
    // Both ids are replaced, so a separate appearance on the base is not carried over, unlike in
    // the gear-core and over-core results.
    result.wItemId = static_cast<uint16_t>(group);
    result.wAppearanceId = static_cast<uint16_t>(group);
    result.dwCount = 0;
    // The result is three levels lower and its low four bits become zero: level 9 gives 6, stored
    // as 0x60.
    result.byRefine = static_cast<uint8_t>((refine - 3) << 4);
    std::memset(result.byOptionId, 0, sizeof(result.byOptionId));
    std::memset(result.byOptionValue, 0, sizeof(result.byOptionValue));
    int16_t first = 0;
    // The durability comes from the item whose id is stored in bytes 2 and 3 of the row, not from
    // the result's own record. Copying the bytes avoids reading a 16-bit value through a possibly
    // misaligned pointer.
    std::memcpy(&first, g_ConvertCore[row].Data + 2, sizeof(first));
    result.byDurability = result.byMaxDurability = BaseDurability(first);
    ShowRecord(s.ControlById(27016), &result, kConvertResultIcons);
    ShowConvertCoreTexts(s, dragged, refine);
}

void TakeConvertCoreMaterial(S& s, int nSlot, int nBagSlot) {
    if (s.m_nConvertCoreSlots[0] < 0) return s.DropHeldIcon();
    const ItemRecord* base = RecordOf(s.m_ConvertCoreItems[0]);
    const ItemInstance& item = Own(s).Bag[nBagSlot];
    const ItemRecord* r = RecordOf(item);
    const bool high = base != nullptr && HighBase(base->sKind);
    // A base that requires level 90 or 95 takes materials of grade 8 exactly; all other bases take
    // grade 7 exactly. A higher grade is refused just as a lower one is.
    const bool topBase = base != nullptr && (base->sReqLevel == 90 || base->sReqLevel == 95);
    const bool typeFits = r != nullptr && (FirstMaterial(r->sKind, high) || SecondMaterial(r->sKind, high));
    // typeFits is false for an unknown item, so the grade is read only when a record exists.
    if (!typeFits || r->cSecondGrade != (topBase ? 8 : 7))
        return Refuse(s, topBase ? kTextConvertMaterialHigh : kTextConvertMaterial);
    // A stack that is already used up is turned away without a notice.
    const int rule = StackRule(s.m_nConvertCoreSlots, nSlot, nBagSlot, item);
    if (rule == 0) return s.DropHeldIcon();
    PlaceMaterial(s, s.m_nConvertCoreSlots, s.m_ConvertCoreItems, nSlot, nBagSlot, rule, 27011 + nSlot,
                  kConvertIcons);
}

// ---- gear core (20784) ----

void ShowGearCoreSuccess(S& s) {
    // Unlike the convert-core value, the base value and both bonuses come from one row: byte 0 is
    // the base, byte 1 is added for each material of kind 63 or 65 and byte 2 for each of kind 64
    // or 66.
    const int row = BASE_FindGearCoreRow(OpeningValue(s, s.m_wItemWnd20784Slot), &s.m_GearCoreItems[0]);
    if (row < 0 || row >= kGearCoreCount) return;
    const uint8_t* bytes = g_GearCore[row].byField6;
    int value = bytes[0];
    for (int k = 1; k <= 4; ++k) {
        if (s.m_nGearCoreSlots[k] < 0) continue;
        const int type = TypeOf(s.m_GearCoreItems[k]);
        if (type == 63 || type == 65) value += bytes[1];
        if (type == 64 || type == 66) value += bytes[2];
    }
    ShowSuccess(s, 20793, value);
}

// The gear-core result from the dragged item by the row's keep flags (bytes 9 to 13).
ItemInstance GearCoreResult(const ItemInstance& dragged, const GearCoreRecord& row) {
    // A flag of zero means the property is lost. The result starts as a full copy of the dragged
    // item, so anything without a flag, such as its count, carries over.
    const uint8_t* keep = row.byField6 + 3;
    ItemInstance result = dragged;
    const auto id = static_cast<uint16_t>(row.sField4);
    result.wItemId = id;
    // Clears the refine level and leaves the low four bits, which keep[2] governs below. From
    // 0x95, keep[0] at zero leaves 0x05, keep[2] at zero leaves 0x90, and both at zero leave 0.
    if (keep[0] == 0) result.byRefine &= 0x0F;
    if (keep[1] == 0) {
        std::memset(result.byOptionId, 0, sizeof(result.byOptionId));
        std::memset(result.byOptionValue, 0, sizeof(result.byOptionValue));
    }
    if (keep[2] == 0) result.byRefine &= 0xF0;
    // An item that looks like itself must look like the new item, even with the flag set; only a
    // separately set appearance survives. The test uses the dragged item because the result's id
    // has already been replaced.
    if (keep[3] == 0 || dragged.wAppearanceId == dragged.wItemId) result.wAppearanceId = id;
    if (keep[4] == 0) result.byDurability = result.byMaxDurability = BaseDurability(id);
    return result;
}

void TakeGearCoreBase(S& s, int nBagSlot) {
    const ItemInstance dragged = Own(s).Bag[nBagSlot];
    const int row = BASE_FindGearCoreRow(OpeningValue(s, s.m_wItemWnd20784Slot), &dragged);
    // The row search reports a refine level that is too low as -2. It has to be tested before the
    // general range check, which would otherwise give it the notice for no matching row.
    if (row == -2) return Refuse(s, kTextGearRefineTooLow);
    if (row < 0 || row >= kGearCoreCount) return Refuse(s, kTextNoRow);

    s.ClearInventoryMarks(-1);
    EmptySlots(s, s.m_nGearCoreSlots, s.m_GearCoreItems, 1, 4, 20787);
    s.RefreshInventorySlot(s.m_wItemWnd20784Slot, kMarkCyan);
    Place(s, s.m_nGearCoreSlots, s.m_GearCoreItems, 0, nBagSlot, 20787, kGearIcons);
    // Index 5 holds the result, which has a record and a grid but no bag slot, so EmptySlots does
    // not cover it and it is simply overwritten here.
    s.m_GearCoreItems[5] = GearCoreResult(dragged, g_GearCore[row]);
    ShowRecord(s.ControlById(20792), &s.m_GearCoreItems[5], kGearIcons);
}

void TakeGearCoreMaterial(S& s, int nSlot, int nBagSlot) {
    if (s.m_nGearCoreSlots[0] < 0) return s.DropHeldIcon();
    const ItemRecord* base = RecordOf(s.m_GearCoreItems[0]);
    const ItemInstance& item = Own(s).Bag[nBagSlot];
    const ItemRecord* r = RecordOf(item);
    const bool high = base != nullptr && HighBase(base->sKind);
    // Any grade from the base's own upward fits, where the convert core wants one exact grade.
    // Misfits are dropped here without a notice.
    if (base == nullptr || r == nullptr ||
        !(FirstMaterial(r->sKind, high) || SecondMaterial(r->sKind, high)) ||
        r->cSecondGrade < base->cSecondGrade)
        return s.DropHeldIcon();
    const int rule = StackRule(s.m_nGearCoreSlots, nSlot, nBagSlot, item);
    if (rule == 0) return s.DropHeldIcon();
    PlaceMaterial(s, s.m_nGearCoreSlots, s.m_GearCoreItems, nSlot, nBagSlot, rule, 20787 + nSlot, kGearIcons);
}

// ---- over core (28673) ----

void TakeOverCoreBase(S& s, int nBagSlot) {
    // The group doubles as the result's item id. It is looked up before the refine test, so an
    // item outside every group gets the notice for no matching row, whatever its level.
    const ItemInstance dragged = Own(s).Bag[nBagSlot];
    const int group = BASE_GetOverCoreGroup(&dragged);
    if (group < 0) return Refuse(s, kTextNoRow);
    if (RefineOf(dragged) < kMinCoreRefine) return Refuse(s, kTextRefineTooLow);

    // Holds the result group here, not a bag slot: the over-core window keeps no opening item,
    // which is also why nothing but the base is marked again.
    s.m_wItemWnd28673Slot = static_cast<int16_t>(group);
    s.ClearInventoryMarks(-1);
    EmptySlots(s, s.m_nOverCoreSlots, s.m_OverCoreItems, 1, 2, 28675);
    s.m_bOverCoreStone = s.m_bOverCoreMaterial = 0;
    Place(s, s.m_nOverCoreSlots, s.m_OverCoreItems, 0, nBagSlot, 28675, kOverIcons);
    ItemInstance& result = s.m_OverCoreItems[3];
    // Only the id changes, and the appearance if the base looked like itself. Refine level,
    // options and durability stay as they were.
    result = dragged;
    result.wItemId = static_cast<uint16_t>(group);
    if (dragged.wAppearanceId == dragged.wItemId) result.wAppearanceId = static_cast<uint16_t>(group);
    ShowRecord(s.ControlById(28678), &result, kOverResultIcons);
    const ItemRecord* r = RecordOf(result);
    char fee[40] = {};
    // The fee depends on the kind of the result: entry 0 for kinds from 1000 up, entry 1 for the
    // rest and for an id without a record.
    FormatMoney(fee, sizeof(fee), g_nOverCoreValue[r != nullptr && HighBase(r->sKind) ? 0 : 1]);
    SetTextOf(s, 28680, fee);
}

void TakeOverCoreStone(S& s, int nBagSlot) {
    if (s.m_nOverCoreSlots[0] < 0) return s.DropHeldIcon();
    const bool high = HighBase(TypeOf(s.m_OverCoreItems[0]));
    const ItemRecord* r = RecordOf(Own(s).Bag[nBagSlot]);
    if (r == nullptr || r->sKind != kOverCoreStone) return Refuse(s, kTextNotStone);
    // Bases of the high group need the stone with value 1, all others the one with value 2. The
    // notice names the stone that fits the base.
    if (r->nLevel != (high ? 1 : 2)) return Refuse(s, high ? kTextStoneHigh : kTextStoneLow);
    Place(s, s.m_nOverCoreSlots, s.m_OverCoreItems, 1, nBagSlot, 28676, kOverIcons);
    s.m_bOverCoreStone = 1;
}

// The window is filled in the order base, stone, material. Without a base the icon is just
// dropped; without a stone a notice says which one is needed.
void TakeOverCoreMaterial(S& s, int nBagSlot) {
    if (s.m_nOverCoreSlots[0] < 0) return s.DropHeldIcon();
    const bool high = HighBase(TypeOf(s.m_OverCoreItems[0]));
    if (s.m_nOverCoreSlots[1] < 0) return Refuse(s, high ? kTextNoStoneHigh : kTextNoStoneLow);
    const ItemRecord* r = RecordOf(Own(s).Bag[nBagSlot]);
    const bool fits = r != nullptr && (FirstMaterial(r->sKind, high) || SecondMaterial(r->sKind, high)) &&
                      r->nField448 == 0 && r->cSecondGrade == 7;
    if (!fits) return Refuse(s, high ? kTextMaterialHigh : kTextMaterialLow);
    // The record is copied with its full count, not cut to one as PlaceMaterial does, because
    // ResetOverCoreWindow counts this copy down after a failure.
    Place(s, s.m_nOverCoreSlots, s.m_OverCoreItems, 2, nBagSlot, 28677, kOverIcons);
    s.m_bOverCoreMaterial = 1;
}

// ---- reel (28999) and synthesis (29024) ----

// The bag highlight's filter for a base: kinds at values 1 to 3 and the grade at value 9.
void HighlightFor(S& s, int nMode, int nKind1, int nKind2, int nKind3, int nGrade) {
    // The highlight takes its filter as raw bytes, so the position of each 32-bit value matters:
    // the grade at index 9 starts at byte 36. Unused values stay zero.
    int32_t filter[10] = {};
    filter[1] = nKind1;
    filter[2] = nKind2;
    filter[3] = nKind3;
    filter[9] = nGrade;
    s.HighlightInventoryItems(nMode, reinterpret_cast<const uint8_t*>(filter));
}

void TakeReelBase(S& s, int nBagSlot) {
    const ItemInstance dragged = Own(s).Bag[nBagSlot];
    const ItemRecord* r = RecordOf(dragged);
    if (nBagSlot != 0 && r != nullptr && r->byField426 == 1) return Refuse(s, kTextReelBound);
    // The level must still be below 15, since the work raises the reel to the next one.
    if (r == nullptr || r->sKind != kReelType || r->nField444 >= kMaxReelLevel)
        return Refuse(s, kTextReelRefused);

    // A new base empties all three slots, since the stones must match its grade. The result at
    // index 3 has no bag slot and is cleared by hand with its grid, 29009 + 3.
    EmptySlots(s, s.m_nItemWnd28999Slots, s.m_ReelItems, 0, 2, 29009);
    s.m_ReelItems[3] = {};
    EmptyGrid(s.ControlById(29012));
    HighlightFor(s, 1, kReelType, kReelStoneA, kReelStoneB, r->cSecondGrade);
    // Has to come before Place, or the mark of the new base would be wiped along with the old
    // ones.
    s.ClearInventoryMarks(-1);
    Place(s, s.m_nItemWnd28999Slots, s.m_ReelItems, 0, nBagSlot, 29009, kReelIcons);

    char count[kStrDefLength] = {};
    FormatTableText(count, sizeof(count), StrDef(kTextReelCount), 1);
    char name[128] = {};
    // The name is looked up by grade as an offset from the first id: grade 5 reads item 20445 + 5
    // = 20450.
    GetItemDisplayName(kReelGradeNames + r->cSecondGrade, name, sizeof(name));
    char line[2 * kStrDefLength] = {};
    std::snprintf(line, sizeof(line), "%s%s", name, count);
    SetTextOf(s, 29016, line);
    // The cost is found by the reel's value and its current level; without an entry the window
    // shows 0.
    const StoneReinforceEntry* cost = game_tables::FindStoneReinforce(r->nLevel, r->nField444);
    char money[16] = {};
    std::snprintf(money, sizeof(money), "%d", cost != nullptr ? static_cast<int>(cost->dwMoney) : 0);
    SetTextOf(s, 29015, money);
}

// Slot 1 takes stone kind 526 and slot 2 kind 527, both of the base's own grade. Only the first
// stone brings up the result; the second just fills its slot.
void TakeReelStone(S& s, int nSlot, int nBagSlot) {
    if (s.m_nItemWnd28999Slots[0] < 0) return s.DropHeldIcon();
    const ItemRecord* base = RecordOf(s.m_ReelItems[0]);
    const ItemRecord* r = RecordOf(Own(s).Bag[nBagSlot]);
    const int wanted = nSlot == 1 ? kReelStoneA : kReelStoneB;
    if (base == nullptr || r == nullptr || r->sKind != wanted || r->cSecondGrade != base->cSecondGrade)
        return Refuse(s, kTextReelRefused);
    Place(s, s.m_nItemWnd28999Slots, s.m_ReelItems, nSlot, nBagSlot, 29009 + nSlot, kReelIcons);
    if (nSlot != 1) return;
    // Without the second stone the work goes on with the first alone.
    if (s.m_nItemWnd28999Slots[2] == -1) s.m_nItemWnd28999Slots[2] = -2;
    ItemInstance& result = s.m_ReelItems[3];
    result = s.m_ReelItems[0];
    // The next level of a reel is the next item id: a base with id 1200 shows 1201, as its
    // appearance too.
    result.wItemId = result.wAppearanceId = static_cast<uint16_t>(s.m_ReelItems[0].wItemId + 1);
    // Taken from the base's item record, so wear on the dragged reel does not carry over into the
    // result.
    result.byDurability = result.byMaxDurability = static_cast<uint8_t>(base->sDurability & 0xFF);
    ShowRecord(s.ControlById(29012), &result, kReelIcons);
}

const char* GradeLetters(int nGrade) {
    switch (nGrade) {
        case 4:
            return "B";
        case 5:
            return "A";
        case 6:
            return "AA";
        case 7:
            return "S";
        default:
            return "";
    }
}

// Gives the notice to show, or 0 when the reel fits: level 10 or more and grade 4 to 6. The level
// is tested before the grade, so a grade 7 reel of level 9 gets the level notice. A null record is
// refused first, which lets the caller use the record freely afterwards.
int SynthesisRefusal(const ItemRecord* r) {
    if (r == nullptr || r->sKind != kReelType) return kTextReelRefused;
    if (r->nField444 <= 9) return kTextSynthesisLevel;
    if (r->cSecondGrade == 7) return kTextSynthesisGrade7;
    if (r->cSecondGrade < 4 || r->cSecondGrade > 6) return kTextReelRefused;
    return 0;
}

void TakeSynthesisItem(S& s, int nSlot, int nBagSlot) {
    int32_t* slots = s.m_nItemWnd29024Slots;
    // The clicked slot only has to be empty. The reel goes to the first free grid, not to the one
    // clicked: with grids 0 and 1 filled, a drop on slot 4 lands in 2.
    if (slots[nSlot] >= 0) return s.DropHeldIcon();
    int free = -1;
    for (int k = 0; k < 5 && free < 0; ++k) {
        const auto* grid = dynamic_cast<const SGridBox*>(s.ControlById(29030 + k));
        if (grid != nullptr && grid->m_nIconCount == 0) free = k;
    }
    if (free < 0) return s.DropHeldIcon();
    const ItemRecord* r = RecordOf(Own(s).Bag[nBagSlot]);
    if (const int refusal = SynthesisRefusal(r); refusal != 0) return Refuse(s, refusal);
    const ItemRecord* first = slots[0] >= 0 ? RecordOf(s.m_SynthesisItems[0]) : nullptr;
    // Every reel after the first must share the first one's grade, which was fixed when slot 0 was
    // filled.
    if (free != 0 && (first == nullptr || first->cSecondGrade != r->cSecondGrade))
        return Refuse(s, kTextReelRefused);
    Place(s, slots, s.m_SynthesisItems, free, nBagSlot, 29030 + free, kSynthesisIcons);
    SetTextOf(s, 29038, GradeLetters(r->cSecondGrade));
    const StoneSynthesizeEntry* entry = game_tables::FindStoneSynthesize(r->nLevel);
    char money[16] = {};
    std::snprintf(money, sizeof(money), "%d", entry != nullptr ? static_cast<int>(entry->dwMoney) : 0);
    SetTextOf(s, 29040, money);
    // Only the first reel sets the highlight, as it decides the grade for the other reels and for
    // the stone.
    if (free == 0) HighlightFor(s, 2, kReelType, kSynthesisStone, 0, r->cSecondGrade);
}

void TakeSynthesisStone(S& s, int nBagSlot) {
    if (s.m_nItemWnd29024Slots[0] < 0) return s.DropHeldIcon();
    const ItemRecord* first = RecordOf(s.m_SynthesisItems[0]);
    const ItemRecord* r = RecordOf(Own(s).Bag[nBagSlot]);
    if (first == nullptr || r == nullptr || r->sKind != kSynthesisStone ||
        r->cSecondGrade != first->cSecondGrade)
        return Refuse(s, kTextReelRefused);
    // The replaced stone's mark must go before Place overwrites the slot index, or its bag slot
    // would no longer be known. Dropping the same stone again clears the mark and sets it anew.
    if (s.m_nItemWnd29024Slots[5] >= 0) s.RefreshInventorySlot(s.m_nItemWnd29024Slots[5], kMarkNone);
    Place(s, s.m_nItemWnd29024Slots, s.m_SynthesisItems, 5, nBagSlot, 29035, kSynthesisIcons);
}

// Texts 27021.. and the like from one 64-byte text after another of a description record.
void ShowDescriptionTexts(S& s, int nFirstId, int nCount, const uint8_t* pTable, int nRecords,
                          int nRecordSize, int nRecord, int nFirstOffset) {
    // Text k lies at nFirstOffset + k * 64 and goes to control nFirstId + k: from offset 4, the
    // third text starts at byte 132. A text outside its record empties its control.
    for (int k = 0; k < nCount; ++k) {
        char text[kDescTextSize + 1] = {};
        DescriptionText(text, sizeof(text), pTable, nRecords, nRecordSize, nRecord,
                        nFirstOffset + k * kDescTextSize, kDescTextSize);
        SetTextOf(s, nFirstId + k, text);
    }
}

void ShowTitle(S& s, int nId, int nItemId) {
    char title[96] = {};
    std::snprintf(title, sizeof(title), "[%s]", NameOf(nItemId));
    SetTextOf(s, nId, title);
}

}  // namespace

// ---- slot clicks ----

int JFieldScene::OnConvertCoreSlot(int nSlot, int) {
    // Every path returns 1, also when the gate refuses the drop. The slot index doubles as the
    // offset from the base's grid.
    const int bagSlot = DraggedBagSlot(*this, nSlot, 5, Busy::kItemService, 27011 + nSlot);
    if (bagSlot < 0) return 1;
    if (nSlot == 0)
        TakeConvertCoreBase(*this, bagSlot);
    else
        TakeConvertCoreMaterial(*this, nSlot, bagSlot);
    // Runs after a refused item too, which does no harm because the value is worked out from the
    // slots as they stand.
    if (m_nConvertCoreSlots[0] >= 0) ShowConvertCoreSuccess(*this);
    DropHeldIcon();
    return 1;
}

// Same course as the convert-core handler: gate, base or material, then the success value as long
// as a base is in place.
int JFieldScene::OnGearCoreSlot(int nSlot, int) {
    const int bagSlot = DraggedBagSlot(*this, nSlot, 5, Busy::kItemService, 20787 + nSlot);
    if (bagSlot < 0) return 1;
    if (nSlot == 0)
        TakeGearCoreBase(*this, bagSlot);
    else
        TakeGearCoreMaterial(*this, nSlot, bagSlot);
    if (m_nGearCoreSlots[0] >= 0) ShowGearCoreSuccess(*this);
    DropHeldIcon();
    return 1;
}

int JFieldScene::OnOverCoreSlot(int nSlot, int) {
    // The gate lets index 3, the result grid 28678, through as well. No branch takes it, so a drop
    // there only releases the icon.
    const int bagSlot = DraggedBagSlot(*this, nSlot, 4, Busy::kItemService, 28675 + nSlot);
    if (bagSlot < 0) return 1;
    if (nSlot == 0)
        TakeOverCoreBase(*this, bagSlot);
    else if (nSlot == 1)
        TakeOverCoreStone(*this, bagSlot);
    else if (nSlot == 2)
        TakeOverCoreMaterial(*this, bagSlot);
    DropHeldIcon();
    return 1;
}

int JFieldScene::OnReelWindowSlot(int nSlot, int) {
    // The grid id stops at 29011, so indexes 3 and 4 are checked against the second stone's grid.
    // They pass the gate, but only the icon is dropped.
    const int bagSlot = DraggedBagSlot(*this, nSlot, 5, Busy::kReel, 29009 + std::min(nSlot, 2));
    if (bagSlot < 0) return 1;
    if (nSlot == 0)
        TakeReelBase(*this, bagSlot);
    else if (nSlot <= 2)
        TakeReelStone(*this, nSlot, bagSlot);
    DropHeldIcon();
    return 1;
}

int JFieldScene::OnSynthesisSlot(int nSlot, int) {
    // No running work blocks this window. Indexes 0 to 4 are reels and 5 is the stone; 6 and 7 are
    // checked against the stone's grid and only drop the icon.
    const int bagSlot = DraggedBagSlot(*this, nSlot, 8, Busy::kNone, 29030 + std::min(nSlot, 5));
    if (bagSlot < 0) return 1;
    if (nSlot < 5)
        TakeSynthesisItem(*this, nSlot, bagSlot);
    else if (nSlot == 5)
        TakeSynthesisStone(*this, bagSlot);
    DropHeldIcon();
    return 1;
}

// ---- openers and resets ----

void JFieldSceneAB::OpenConvertCoreWindow(int nItemId, int nSlot) {
    S& s = *this;
    SControl* window = ControlById(27008);
    // Leaves before any state changes, so without the window the earlier slots and bag marks stay
    // as they are.
    if (window == nullptr) return;
    ClearInventoryMarks(-1);
    // OpeningValue reads the item in this bag slot again on each drop to find the row, so the
    // opening item has to stay there while the window is in use.
    m_wItemWnd27008Slot = static_cast<int16_t>(nSlot);
    EmptySlots(s, m_nConvertCoreSlots, m_ConvertCoreItems, 0, 4, 27011);
    m_ConvertCoreResult = {};
    EmptyGrid(ControlById(27016));
    RefreshInventorySlot(nSlot, kMarkCyan);
    ShowTitle(s, 27020, nItemId);
    const ItemRecord* r = game_tables::FindItem(nItemId);
    const int c = r != nullptr ? r->nLevel : 0;
    if (c >= 1 && c <= 10) {
        field_ui::SetColour(ControlById(27010), kConvertPanelTint);
        // Fills 27021 to 27028 with the eight texts of the record chosen by the item's value. The
        // three hidden next get their content from TakeConvertCoreBase.
        ShowDescriptionTexts(s, 27021, 8, g_ConvertCoreDesc, kConvertCoreRecords, kConvertCoreRecordSize, c,
                             4);
        for (int id : {27024, 27026, 27028}) ShowId(s, id, false);
    }
    SetTextOf(s, 27017, "");
    window->Show(1);
}

void JFieldSceneAB::OpenGradeChangeWindow(int nItemId, int nSlot) {
    S& s = *this;
    SControl* window = ControlById(20784);
    if (window == nullptr) return;
    ClearInventoryMarks(-1);
    m_wItemWnd20784Slot = static_cast<int16_t>(nSlot);
    EmptySlots(s, m_nGearCoreSlots, m_GearCoreItems, 0, 4, 20787);
    m_GearCoreItems[5] = {};
    EmptyGrid(ControlById(20792));
    RefreshInventorySlot(nSlot, kMarkCyan);
    ShowTitle(s, 20795, nItemId);
    const ItemRecord* r = game_tables::FindItem(nItemId);
    const int c = r != nullptr ? r->nLevel : 0;
    uint32_t colour = 0;
    // The first four bytes of a record are its panel colour. A value past the table leaves the
    // colour at 0, which sends it to the fallback below.
    if (c >= 0 && c < kGcDescRecords)
        std::memcpy(&colour, g_GCDesc + static_cast<size_t>(c) * kGcDescRecordSize, sizeof(colour));
    // A colour of 0 marks a record without a description. Values 1 to 4 then use a table text and
    // a fixed tint: value 3 shows text 1707 with the third tint.
    if (c >= 1 && colour != 0) {
        field_ui::SetColour(ControlById(20786), colour);
        char text[kGcDescRecordSize] = {};
        DescriptionText(text, sizeof(text), g_GCDesc, kGcDescRecords, kGcDescRecordSize, c, 4, kDescTextSize);
        SetTextOf(s, 20796, text);
        // The second text takes all of the record after the first one: 68 is 4 + 64, which leaves
        // 324 - 68 = 256 bytes.
        DescriptionText(text, sizeof(text), g_GCDesc, kGcDescRecords, kGcDescRecordSize, c, 68,
                        kGcDescRecordSize - 68);
        SetTextOf(s, 20797, text);
    } else if (c >= 1 && c <= 4) {
        SetTextOf(s, 20796, StrDef(1704 + c));
        field_ui::SetColour(ControlById(20786), kGradePanelTints[c - 1]);
    }
    SetTextOf(s, 20793, "");
    window->Show(1);
}

// Kind 38's handler places the window beside the bag; this empties it and fills its texts.
void JFieldScene::OpenOverCoreWindow() {
    S& s = *this;
    ClearInventoryMarks(-1);
    EmptySlots(s, m_nOverCoreSlots, m_OverCoreItems, 0, 2, 28675);
    m_OverCoreItems[3] = {};
    EmptyGrid(ControlById(28678));
    m_bOverCoreStone = m_bOverCoreMaterial = 0;
    if (auto* world = dynamic_cast<JFieldScene*>(this)) world->m_wTickerPage = 1;
    for (int k = 0; k < 4; ++k) {
        char text[kDescTextSize + 1] = {};
        DescriptionText(text, sizeof(text), g_OverCoreDesc, kOverCoreDescRecords, kOverCoreDescRecordSize, 0,
                        132 + k * kDescTextSize, kDescTextSize);
        SetTextOf(s, 28681 + k, text);
    }
    for (int k = 0; k < 10; ++k) {
        char text[kOverCoreDescRecordSize] = {};
        DescriptionText(text, sizeof(text), g_OverCoreDesc, kOverCoreDescRecords, kOverCoreDescRecordSize,
                        k + 1, 4, kOverCoreDescRecordSize - 4);
        SetTextOf(s, 28686 + k, text);
        ShowId(s, 28686 + k, k < 8);
    }
    SetTextOf(s, 28680, "");
    g_dwTickerStepTime = GameTime();
}

void JFieldScene::ResetOverCoreWindow(int nType) {
    S& s = *this;
    if (nType == 1 || nType == 2) {
        EmptySlots(s, m_nOverCoreSlots, m_OverCoreItems, 0, 2, 28675);
        m_OverCoreItems[3] = {};
        EmptyGrid(ControlById(28678));
        SetTextOf(s, 28680, "");
        return;
    }
    // The work failed but used up one stone and one material; the base stays.
    for (int k = 1; k <= 2; ++k) {
        ItemInstance& item = m_OverCoreItems[k];
        if (m_nOverCoreSlots[k] < 0) continue;
        item.wCount = static_cast<uint16_t>(item.wCount > 0 ? item.wCount - 1 : 0);
        if (item.wCount == 0) {
            m_nOverCoreSlots[k] = -1;
            item = {};
            EmptyGrid(ControlById(28675 + k));
        } else {
            ShowRecord(ControlById(28675 + k), &item, kOverIcons);
        }
    }
    SetTextOf(s, 28680, "");
}

// Kind 40's handler places the window beside the bag.
void JFieldScene::OpenWindow28999() {
    S& s = *this;
    ClearInventoryMarks(-1);
    EmptySlots(s, m_nItemWnd28999Slots, m_ReelItems, 0, 2, 29009);
    m_ReelItems[3] = {};
    EmptyGrid(ControlById(29012));
    SetTextOf(s, 29015, "0");
    SetTextOf(s, 29016, " ");
    HighlightInventoryItems(0, nullptr);
}

// Kind 42's handler places the window beside the bag.
void JFieldScene::OpenWindow29024() {
    ClearInventoryMarks(-1);
    ResetWindow29024();
}

void JFieldSceneAB::ResetWindow29024() {
    S& s = *this;
    // Covers the five reels and the stone, grids 29030 to 29035. The record at index 6 has no bag
    // slot and is cleared separately.
    EmptySlots(s, m_nItemWnd29024Slots, m_SynthesisItems, 0, 5, 29030);
    m_SynthesisItems[6] = {};
    SetTextOf(s, 29040, "0");
    // A placeholder until the first reel is placed and its grade letters take over.
    SetTextOf(s, 29038, "~");
}
