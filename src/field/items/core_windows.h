// What the item-slot windows filled from the bag share: the steps every slot click takes before a
// window's own rule, the accepted item's icon, the fee of a converted item and the description
// tables' texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/item_instance.h"

class JFieldSceneAB;
class SControl;
struct ItemRecord;

namespace core_windows {

// Which pending work refuses a slot click: the item-service request or the item-process window,
// the reel window's own request, or nothing.
enum class Busy : uint8_t { kItemService, kReel, kNone };

// The steps before a slot's rule: the menu lock's notice, a slot index outside the window, pending
// work, no bag item dragged, a grid not in drop state. The dragged bag slot (0..79) when the rule
// is to be tried; -1 when the click is over (the drag ended where the steps end it).
int DraggedBagSlot(JFieldSceneAB& scene, int nSlot, int nSlots, Busy busy, int nGridId);

// The grid holds the icon of the record in the window's icon kind (emptied first).
void ShowRecord(SControl* pGrid, const ItemInstance* pRecord, int nIconKind);
void EmptyGrid(SControl* pGrid);

// A refusal's notice for 3000 ms with the drag ended.
void Refuse(JFieldSceneAB& scene, int nText);

// The item record of a record's item, null for none.
const ItemRecord* RecordOf(const ItemInstance& item);

// The fee of a converted item by its refine level before lowering (7..12; 0 for other levels).
int64_t ConvertCoreFee(int nRefineLevel);

// Money with thousands separators, e.g. "20,000,000".
void FormatMoney(char* szOut, size_t nSize, int64_t llMoney);

// Text `nText` (0-based) of a record of a description table: `nRecords` records of `nRecordSize`
// bytes, each text `nTextSize` bytes at `nFirstText` + nText * `nTextSize`. A record outside the
// table reads as empty.
void DescriptionText(char* szOut, size_t nSize, const uint8_t* pTable, int nRecords, int nRecordSize,
                     int nRecord, int nOffset, int nTextSize);

}  // namespace core_windows
