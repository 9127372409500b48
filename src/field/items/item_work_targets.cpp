// The two item-work windows, 13233 and 26113: a work item used from the bag opened them for a work
// kind, and the player drops the item to work on onto the window's grid. The drop checks the
// target against the kind's rules; the confirmation starts the timed work, opens a request box or
// sends the direct work request. Window 26113 also lists the target's options, one of which the
// work is for.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/message_types.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_requests.h"
#include "field/items/item_windows.h"
#include "field/messages/message_sending.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/item_rows.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace {

using S = JFieldSceneAB;
using namespace item_windows;

constexpr int kWorkIconContainer = 26;
constexpr uint32_t kWorkIconColour = 0xFF000000;
constexpr uint32_t kOptionRowColour = 0xFFF0F0F0;
constexpr uint32_t kWarningTint = 0xFFFF0000;
constexpr uint32_t kPlainTint = 0xFFFFFFFF;
constexpr int kWorkMs = 3000;
// ConfirmWorkWindow26113 refuses an option with this id.
constexpr int kNoOptionId = 39;

// The parts of one window: its fields and its bound controls.
struct WorkWindow {
    bool bSecond;
    // Kind and target point at the scene's own fields. The struct is rebuilt for each call, so a
    // target written by a drop is still there when the player confirms.
    int32_t* pKind;
    int32_t* pTarget;
    // The bag slot of the work item that opened the window; Reopen treats a negative value as
    // none.
    int nTool;
    SControl* pImage;
    SControl* pGrid;
    SControl* pLine;
    SControl* pWarning;
    SListBox* pList;
};

// Window 13233 has no option list, so pList is null and the list code must allow for that.
WorkWindow First(S& s) {
    SControl** c = s.m_pItemWork13233Controls;
    return {false,  &s.m_nItemWork13233Kind, &s.m_nWnd13233Work, s.m_nItemWorkBagSlot, c[1], c[5], c[6], c[7],
            nullptr};
}

WorkWindow Second(S& s) {
    SControl** c = s.m_pItemWork26113Controls;
    return {true, &s.m_nItemWork26113Kind,      &s.m_nWnd26113Work, s.m_wWnd26113Companion, c[1], c[4], c[6],
            c[5], dynamic_cast<SListBox*>(c[7])};
}

// Takes the item record's sKind, not the window's work kind, although both are numbered in the
// same small range.
bool OptionKind(int nKind) {
    return nKind >= 19 && nKind <= 23;
}

int16_t Int16At(const ItemInstance& item, int n) {
    // Low byte first: bytes 0x34 0x12 give 0x1234. A high byte of 0x80 or more makes the result
    // negative, which MarkedRefusal relies on. Bytes past the instance read as 0 through ByteAt.
    return static_cast<int16_t>(ByteAt(item, n) | (ByteAt(item, n + 1) << 8));
}

// The class and class code tests of the shaped kinds: a class that is a plain equipment class.
bool PlainClass(const ItemRecord& r) {
    return r.nSlotMask != 0 && r.nSlotMask != 1024 && r.nSlotMask <= 0x4000;
}

bool HasRecipe(int nItemId) {
    const int row = BASE_FindRecipeIndex(nItemId);
    return row >= 0 && row < kRecipeCount;
}

// The refusal of a target for kinds 1..4 and 9, 0 when it is taken.
int ShapedRefusal(int nKind, const ItemInstance& item, const ItemRecord& r) {
    // Kind 9 takes only records of sKind 19..23, kinds 1..4 only the others. In both groups an
    // item with byNoRefine set passes just through its class: 100..103 for kind 9, a plain class
    // below 100 for kinds 1..4.
    bool shape;
    if (nKind == 9)
        shape = OptionKind(r.sKind) && (r.byNoRefine == 0 || (r.sClass >= 100 && r.sClass <= 103));
    else
        shape = !OptionKind(r.sKind) && (r.byNoRefine == 0 || (PlainClass(r) && r.sClass < 100));
    if (!shape) return 953;
    const bool options = item.byOptionId[0] != 0 || item.byOptionId[1] != 0 || item.byOptionId[2] != 0;
    // An item without any option is refused, as are the excluded ids and kinds. This comes before
    // the grade test, so notices 977..980 appear only for items that fit in every other way.
    if (!options || r.sKind == 40 || HasRecipe(item.wItemId) ||
        (item.wItemId >= 100 && item.wItemId <= 116) || r.sKind == 9)
        return 953;
    const int group = r.byGrade;
    // Each of the kinds 1..4 has its own grades and its own notice. Grade 5, for example, is taken
    // by kind 2 but refused by kind 1 with 977.
    switch (nKind) {
        case 1:
            return group == 0 || group == 2 ? 0 : 977;
        case 2:
            return group == 5 || group == 1 ? 0 : 978;
        case 3:
            // Kind 3 also takes a plain class below 100 whatever its grade.
            return group == 3 || (PlainClass(r) && r.sClass < 100) ? 0 : 979;
        case 4:
            return group == 6 ? 0 : 980;
        default:
            return 0;
    }
}

// For kinds 6 and 8; returns 0 when the item is taken. Unlike the shaped kinds, these refuse an
// item whose byNoRefine is 0.
int MarkedRefusal(int nKind, const ItemInstance& item, const ItemRecord& r) {
    if (r.nStateReq != 0 || r.byNoRefine == 0) return 1231;
    if (r.sKind == 9) {
        if (nKind == 8) return 1909;
        // The mark is the sign of the 16-bit value at byte 18, that is the top bit of byte 19:
        // 0x80 there passes, 0x7F gives 1238. Only kind 6 gets this far.
        return Int16At(item, 18) < 0 ? 0 : 1238;
    }
    if (OptionKind(r.sKind)) {
        if (nKind == 6) return 1910;
        // Here the mark is the lowest bit of byDurability, so 3 passes and 2 gives 1238. Only kind
        // 8 gets this far.
        return (item.byDurability & 1) != 0 ? 0 : 1238;
    }
    return 1231;
}

// kRefuse shows a notice and drops the held icon; kKeepHeld leaves the drag going, so the player
// can try another place.
enum class Drop { kAccept, kRefuse, kKeepHeld };

// What a drop of the item does in the window's kind; a refusal's notice is written out.
Drop Judge(S& s, const WorkWindow& w, const ItemInstance& item, const ItemRecord& r, int* pNotice) {
    const int kind = *w.pKind;
    *pNotice = 0;
    // The cases only set the notice, and the return after the switch turns it into the result: 0
    // accepts. A kind without a case therefore accepts the item. Only kind 7 returns early.
    switch (kind) {
        case 0:
            *pNotice = r.byField329 == 0 && r.sKind != 9 ? 0 : 671;
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 9:
            *pNotice = ShapedRefusal(kind, item, r);
            break;
        case 5:
            *pNotice =
                item.wAppearanceId != 0 && item.wAppearanceId != item.wItemId && r.sKind != 9 ? 0 : 954;
            break;
        case 6:
        case 8:
            *pNotice = MarkedRefusal(kind, item, r);
            break;
        case 7: {
            if (r.sDurability <= 0 || r.byNoRefine == 1) return Drop::kKeepHeld;
            if ((ByteAt(item, 17) & 1) != 0) {
                s.ShowNoticeText(1538);
                return Drop::kKeepHeld;
            }
            const ItemInstance* tool = BagItem(s, w.nTool);
            const ItemRecord* toolRecord = tool != nullptr ? RecordOf(*tool) : nullptr;
            if (toolRecord == nullptr || toolRecord->nLevel <= 0) return Drop::kKeepHeld;
            // Every full 100 levels of the tool add one more share of the target's
            // byMaxDurability, capped at 255: level 250 gives factor 3, so 50 becomes 150 and 100
            // stops at 255.
            const int64_t value =
                std::min<int64_t>(255, int64_t{toolRecord->nLevel / 100 + 1} * item.byMaxDurability);
            char text[kStrDefLength * 2];
            FormatTableText(text, sizeof(text), StrDef(1490), static_cast<int>(value));
            field_ui::SetText(w.pLine, text);
            break;
        }
        case 10: {
            // One non-zero value is enough. These are the three places FillOptionRows reads as
            // option ids for sKind 9.
            const bool values = Int16At(item, 8) != 0 || Int16At(item, 10) != 0 || Int16At(item, 12) != 0;
            *pNotice = r.sKind == 9 && values ? 0 : 953;
            break;
        }
        default:
            break;
    }
    return *pNotice != 0 ? Drop::kRefuse : Drop::kAccept;
}

// Window 26113's option rows of the target: one per set option, its description with twice the
// value.
void FillOptionRows(const WorkWindow& w, const ItemInstance& item, const ItemRecord& r) {
    if (w.pList == nullptr) return;
    // Cleared first, or the rows of the target dropped before would stay.
    w.pList->Clear();
    for (int i = 0; i < 3; ++i) {
        // Records of sKind 9 keep three 16-bit ids at bytes 8, 10 and 12 and their values at
        // 14..16; other records use the byte-sized option fields. The cast to uint16_t keeps a
        // large id from turning negative.
        const bool wide = r.sKind == 9;
        const int id = wide ? static_cast<uint16_t>(Int16At(item, 8 + 2 * i)) : item.byOptionId[i];
        const int value = wide ? ByteAt(item, 14 + i) : item.byOptionValue[i];
        if (id == 0) continue;
        char text[256];
        OptionDescText(id, value, text, sizeof(text));
        auto* row = new SListBoxItem(text, kOptionRowColour, 0, 0, w.pList->m_sW, 16, 0, 0, 0, 0);
        w.pList->AddItem(row);
    }
}

// Opens the window again in its present kind. The calls for kinds 1..4 count from 0, so kind 3 is
// passed as 2. Kinds 6..10 are reopened only while a tool slot is known.
void Reopen(S& s, const WorkWindow& w) {
    const int kind = *w.pKind;
    if (!w.bSecond) {
        if (kind == 0 || kind == 5) s.OpenItemWorkWindow(kind, w.nTool);
        if (kind >= 1 && kind <= 4) s.OpenItemWorkWindowKind(kind - 1);
        if (kind >= 6 && kind <= 10 && w.nTool >= 0) s.OpenItemWorkWindow(kind, w.nTool);
    } else {
        if (kind == 0 || kind == 5) s.OpenWindow26113(kind, w.nTool);
        if (kind >= 1 && kind <= 4) s.OpenItemWorkWindow26113(kind - 1);
        if (kind >= 6 && kind <= 10 && w.nTool >= 0) s.OpenWindow26113(kind, w.nTool);
    }
}

int DropOn(S& s, const WorkWindow& w) {
    const int slot = DraggedBagSlot(s);
    // With nothing dragged from the bag, a left press on the grid resets the window; any other
    // grid report changes nothing.
    if (slot < 0) {
        if (GridAction(s, w.pGrid != nullptr ? w.pGrid->m_nId : 0) == kGridLeftDown) {
            const int kind = *w.pKind;
            s.ClearInventoryMarks(kind >= 6 && kind <= 8 ? w.nTool : -1);
            Reopen(s, w);
            field_ui::Hide(w.pWarning);
        }
        return 1;
    }
    const ItemInstance* item = BagItem(s, slot);
    const ItemRecord* r = item != nullptr ? RecordOf(*item) : nullptr;
    // Covers an empty slot and an id without a record alike: the icon is let go without a notice.
    if (r == nullptr) {
        s.DropHeldIcon();
        return 1;
    }
    int notice = 0;
    // Judged before the target, the work copy or the grid is touched, so a drop that is not
    // accepted leaves the earlier target in place.
    const Drop drop = Judge(s, w, *item, *r, &notice);
    if (drop == Drop::kKeepHeld) return 1;
    if (drop == Drop::kRefuse) {
        s.ShowNoticeText(notice);
        s.DropHeldIcon();
        return 1;
    }
    s.ClearInventoryMarks(w.nTool);
    // The warning only tints the image and shows a line; the target is still accepted. Both are
    // set on each accepted drop, so a harmless target clears the warning of the one before.
    const bool warn = BASE_IsExtractEventItem(item->wItemId, RefineLevel(*item)) == 1;
    field_ui::SetColour(w.pImage, warn ? kWarningTint : kPlainTint);
    field_ui::Show(w.pWarning, warn ? 1 : 0);
    field_ui::Show(w.pImage, 1);
    *w.pTarget = slot;
    // The copy is made before the grid is filled, because the icon is built from it and then
    // pointed at it. The cell thus refers to a scene member that outlives this call, not to the
    // bag slot.
    s.m_WorkSlotItem = *item;
    s.RefreshInventorySlot(slot, kMarkCyan);
    if (SListBoxIconItem* icon = ShowInGrid(w.pGrid, s.m_WorkSlotItem, kWorkIconContainer, kWorkIconColour))
        icon->m_pItem = &s.m_WorkSlotItem;
    if (w.bSecond) {
        s.m_nWnd26113OptionSlot = slot;
        FillOptionRows(w, *item, *r);
    }
    s.DropHeldIcon();
    return 1;
}

// What confirming does in the window's kind.
int Confirm(S& s, const WorkWindow& w, int nAction) {
    const int target = *w.pTarget;
    if (BagItem(s, target) == nullptr) return 1;
    const int kind = *w.pKind;
    if (kind == 6 || kind == 8) {
        control_events::OpenRequest(s, kind == 6 ? 5 : 16, target, w.nTool);
        return 1;
    }
    if (kind == 7) {
        MSG_ItemWork msg{};
        msg.nTool = static_cast<int16_t>(w.nTool);
        msg.nTarget = target;
        SendTypedRecord(msg, kMsgItemWork);
        if (w.bSecond)
            s.CloseWindow26113(0);
        else
            s.CloseWindow13233(0);
        return 1;
    }
    s.StartTimedAction(nAction, kWorkMs, target, kind);
    return 1;
}

}  // namespace

int JFieldSceneAB::DropOnWorkWindow13233() {
    return DropOn(*this, First(*this));
}

int JFieldSceneAB::DropOnWorkWindow26113() {
    return DropOn(*this, Second(*this));
}

int JFieldSceneAB::ConfirmWorkWindow13233() {
    return Confirm(*this, First(*this), 13239);
}

void JFieldSceneAB::StartWorkWindow26113() {
    // Uses the same number, 26119, as the message box that ConfirmWorkWindow26113 opens.
    Confirm(*this, Second(*this), 26119);
}

// Starts no work itself: it asks with a message box naming the option. Returns 1 when the box was
// opened and 0 when a check stopped it.
int JFieldSceneAB::ConfirmWorkWindow26113() {
    const WorkWindow w = Second(*this);
    const int row = w.pList != nullptr ? w.pList->m_nSelection : -1;
    // A missing list counts as no selection. The upper bound keeps the byte offsets below within
    // the three options an item can hold.
    if (BagItem(*this, *w.pTarget) == nullptr || row < 0 || row > 2) return 0;
    const ItemInstance* item = BagItem(*this, m_nWnd26113OptionSlot);
    if (item == nullptr) return 0;
    // Kind 10 accepts only targets of sKind 9, so it reads 16-bit ids from byte 8 and values from
    // byte 14. The other kinds read byte ids from 8 and values from 11.
    const bool wide = *w.pKind == 10;
    const int id = wide ? static_cast<uint16_t>(Int16At(*item, 8 + 2 * row)) : ByteAt(*item, 8 + row);
    const int value = ByteAt(*item, (wide ? 14 : 11) + row);
    if (id == kNoOptionId) {
        ShowNoticeText(953);
        return 0;
    }
    char line[256];
    OptionDescText(id, value, line, sizeof(line));
    control_events::OpenMessageBox(*this, 26119, StrDef(2049), line, kItemLineColour);
    return 1;
}
