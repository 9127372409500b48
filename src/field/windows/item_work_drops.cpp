// The slots of the item-processing windows that take a bag item dragged onto them: the option
// transfer window's target and second item, and the item-processing window's target and material
// for the socket work and the option work. A slot checks what it is given, refuses with a notice or
// keeps the bag slot and a copy of the item; the window's own button sends the work. The drag ends
// in every case.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/mount_tables.h"
#include "data/shared_rules.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/item_cells.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"

namespace {

using S = JFieldSceneAB;

constexpr int kBagContainer = 1;
constexpr int kBagSlots = 80;
constexpr int kDropAction = 2;
constexpr int kBagStyle = 1;
constexpr int kTransferSlotA = 21847;
constexpr int kTransferMaterialSlot = 21848;
constexpr int kTransferSlotB = 21849;
constexpr int kWorkSlotA = 13111;
constexpr int kWorkSlotB = 13112;
constexpr int kTransferMaterial = 4580;
constexpr int kWildcardGrade = 99;
constexpr int kOptionCategory = 4;
constexpr int kOptionKindExempt = 20;
constexpr int kSocketKind = 9;
constexpr int kSocketMaterialKind = 518;
constexpr int kAnyGroupKind = 2;
constexpr int kFirstOptionKind = 19;
constexpr int kLastOptionKind = 23;
constexpr int kOptionMaterialKinds[] = {33, 34};
constexpr int kStrictMaterialKind = 34;
constexpr int kStrictOptions[] = {31, 68, 69, 86, 87};
constexpr int kSameItemText = 347;
constexpr int kNoMaterialText = 191;
constexpr int kOptionTargetText = 1013;
constexpr int kNotWorkableText = 839;
constexpr int kStrictOptionText = 1249;

// The fields of an item's record these rules read.
int Kind(const ItemRecord& r) {
    return r.sKind;
}
int OptionGroup(const ItemRecord& r) {
    return r.sClass;
}
int Grade(const ItemRecord& r) {
    return r.sAppearanceA[0];
}
bool CarriesOptions(const ItemRecord& r) {
    return r.byField424 != 0;
}
bool NoProcessing(const ItemRecord& r) {
    return r.byField392 != 0;
}
bool BaseIdDiffers(const ItemInstance& item) {
    return item.wAppearanceId != 0 && item.wAppearanceId != item.wItemId;
}
bool OptionKind(int nKind) {
    return nKind >= kFirstOptionKind && nKind <= kLastOptionKind;
}

// The dragged bag item released on the slot, or -1: anything else, a drop while a work request
// is under way or its result is pending.
int DroppedBagSlot(S& s, int nGridId) {
    SCursor* cursor = s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
    if (cursor == nullptr || cursor->m_nDragKind != kBagContainer) return -1;
    const auto* grid = dynamic_cast<const SGridBox*>(s.ControlById(nGridId));
    if (grid == nullptr || grid->m_nLastAction != kDropAction) return -1;
    if (s.m_bItemWorkBusy == 1 || s.m_dwProcessStart != 0) return -1;
    const int slot = cursor->m_nDragSlot;
    if (slot < 0 || slot >= kBagSlots || !item_cells::IsItem(s.OwnRecord().Bag[slot].wItemId)) return -1;
    return slot;
}

int CountInBag(const CharacterRecord& record, int nItemId) {
    int count = 0;
    for (const ItemInstance& item : record.Bag)
        if (item.wItemId == nItemId) count += std::max<int>(item.wCount, 1);
    return count;
}

// Slot k (0 the target, 1 the second item) takes the bag slot: the previous one unmarked, the
// copy kept, the bag slot marked and the copy's icon shown in the slot's grid.
void Keep(S& s, int k, int nSlot, int nGridId) {
    if (s.m_nProcessSlot[k] >= 0) s.RefreshInventorySlot(s.m_nProcessSlot[k], 0);
    s.m_nProcessSlot[k] = nSlot;
    ItemInstance& copy = k == 0 ? s.m_WorkRecordA : s.m_WorkRecordB;
    copy = s.OwnRecord().Bag[nSlot];
    // The processing window's refresh shows its target and material from the work area.
    if (nGridId == kWorkSlotA || nGridId == kWorkSlotB) s.m_ProcessArea[3 + k] = copy;
    s.RefreshInventorySlot(nSlot, kMarkCyan);
    SControl* grid = s.ControlById(nGridId);
    item_cells::ClearGrid(grid);
    item_cells::PutItemCell(grid, 0, 0, &copy, 0, kBagStyle);
}

// The refusal of the transfer's target, 0 when it is taken.
int TransferTargetRefusal(S& s, const ItemInstance& item, const ItemRecord& r) {
    const int other = s.m_nProcessSlot[1];
    if (other >= 0 && other < kBagSlots && s.OwnRecord().Bag[other].wItemId == item.wItemId)
        return kSameItemText;
    if (CarriesOptions(r) && (r.nSlotMask != kOptionCategory || Kind(r) == kOptionKindExempt))
        return kSameItemText;
    if (BaseIdDiffers(item) || Kind(r) == kSocketKind || Grade(r) == kWildcardGrade) return kSameItemText;
    if (CountInBag(s.OwnRecord(), kTransferMaterial) < 1) return kNoMaterialText;
    return 0;
}

// The refusal of the transfer's second item against the target, 0 when it is taken.
int TransferSecondRefusal(const ItemRecord& target, const ItemInstance& item, const ItemRecord& r,
                          int nTargetId) {
    if (target.nSlotMask == kOptionCategory && CarriesOptions(target) && Kind(target) != kOptionKindExempt &&
        Grade(r) != kWildcardGrade)
        return kOptionTargetText;
    if (nTargetId == item.wItemId || BaseIdDiffers(item) || CarriesOptions(r) || Kind(r) != Kind(target))
        return kSameItemText;
    if (OptionKind(Kind(target))) return OptionGroup(r) == OptionGroup(target) ? 0 : kSameItemText;
    const bool anyGroup = (Kind(r) == kAnyGroupKind && r.nField444 == 1) || Grade(r) == kWildcardGrade;
    if (!anyGroup && OptionGroup(r) / 10 != OptionGroup(target) / 10) return kSameItemText;
    return 0;
}

int FilledSockets(const ItemInstance& item) {
    const uint8_t* bytes = item.byOptionId;
    int filled = 0;
    for (int k = 0; k < 3; ++k) {
        int16_t value = 0;
        std::memcpy(&value, bytes + 2 * k, sizeof(value));
        if (value > 0) ++filled;
    }
    return filled;
}

int SocketCount(int nItemId) {
    const int index = BASE_FindMountIndex(nItemId);
    return index >= 0 && index < kMountCount ? g_Mount[index].byOptionSlots : 0;
}

bool SocketTarget(const ItemInstance& item, const ItemRecord& r) {
    return Kind(r) == kSocketKind && FilledSockets(item) < SocketCount(item.wItemId) && !NoProcessing(r);
}

bool OptionTarget(const ItemInstance& item, const ItemRecord& r) {
    const int set = static_cast<int>(std::count_if(std::begin(item.byOptionId), std::end(item.byOptionId),
                                                   [](uint8_t id) { return id != 0; }));
    return OptionKind(Kind(r)) && set <= 2 && !NoProcessing(r) && (item.byDurability & 1) == 0;
}

// The option work's material refused against the target's options: 0 when it is taken, -1 when it
// is no material (the drop just ends).
int OptionMaterialRefusal(const ItemInstance& target, const ItemRecord& r) {
    const int kind = Kind(r);
    if (std::find(std::begin(kOptionMaterialKinds), std::end(kOptionMaterialKinds), kind) ==
        std::end(kOptionMaterialKinds))
        return -1;
    if (kind != kStrictMaterialKind) return 0;
    for (uint8_t id : target.byOptionId)
        if (std::find(std::begin(kStrictOptions), std::end(kStrictOptions), id) != std::end(kStrictOptions))
            return kStrictOptionText;
    return 0;
}

// What the socket and the option work share: slot A by the target rule, slot B (only with a target)
// by the material rule; the window redrawn after each acceptance.
template <typename TargetRule, typename MaterialRule>
void WorkSlotDrop(S& s, int nControlId, TargetRule isTarget, MaterialRule materialRefusal) {
    const int slot = DroppedBagSlot(s, nControlId);
    if (slot < 0) return;
    const ItemInstance& item = s.OwnRecord().Bag[slot];
    const ItemRecord* r = game_tables::FindItem(item.wItemId);
    if (r == nullptr) return;
    if (nControlId == kWorkSlotA) {
        if (!isTarget(item, *r)) {
            s.ShowNoticeText(kNotWorkableText);
            return;
        }
        Keep(s, 0, slot, kWorkSlotA);
    } else {
        if (s.m_nProcessSlot[0] < 0) return;
        const int refusal = materialRefusal(s.m_WorkRecordA, *r);
        if (refusal != 0) {
            if (refusal > 0) s.ShowNoticeText(refusal);
            return;
        }
        Keep(s, 1, slot, kWorkSlotB);
    }
    s.RefreshItemProcessWindow();
}

}  // namespace

int JFieldSceneAB::OnCursorDropOnWindow(int nControlId) {
    const int slot = DroppedBagSlot(*this, nControlId);
    if (slot >= 0) {
        const ItemInstance& item = OwnRecord().Bag[slot];
        const ItemRecord* r = game_tables::FindItem(item.wItemId);
        if (r != nullptr && nControlId == kTransferSlotA) {
            if (const int refusal = TransferTargetRefusal(*this, item, *r); refusal != 0) {
                ShowNoticeText(refusal);
            } else {
                Keep(*this, 0, slot, kTransferSlotA);
                m_nWorkMaterialItem = kTransferMaterial;
                m_nWorkMaterialCount = CountInBag(OwnRecord(), kTransferMaterial);
                ItemInstance material = {};
                material.wItemId = kTransferMaterial;
                material.wCount = static_cast<uint16_t>(std::min(m_nWorkMaterialCount, 0xFFFF));
                SControl* grid = ControlById(kTransferMaterialSlot);
                item_cells::ClearGrid(grid);
                item_cells::PutItemCell(grid, 0, 0, &material, 0, kBagStyle);
            }
        } else if (r != nullptr && nControlId == kTransferSlotB && m_nWorkMaterialItem == kTransferMaterial) {
            const ItemRecord* target = game_tables::FindItem(m_WorkRecordA.wItemId);
            const int refusal = target != nullptr
                                    ? TransferSecondRefusal(*target, item, *r, m_WorkRecordA.wItemId)
                                    : kSameItemText;
            if (refusal != 0)
                ShowNoticeText(refusal);
            else
                Keep(*this, 1, slot, kTransferSlotB);
        }
    }
    DropHeldIcon();
    return 1;
}

int JFieldSceneAB::OnSocketSlotDrop(int nControlId) {
    WorkSlotDrop(*this, nControlId, SocketTarget, [](const ItemInstance&, const ItemRecord& r) {
        return Kind(r) == kSocketMaterialKind ? 0 : -1;
    });
    DropHeldIcon();
    return 1;
}

int JFieldSceneAB::OnOptionSlotDrop(int nControlId) {
    WorkSlotDrop(*this, nControlId, OptionTarget, OptionMaterialRefusal);
    DropHeldIcon();
    return 1;
}
