// The scene's one pending timed action: starting it with the captions, sound and value checks of
// its type, and cancelling it as its type allows. The progress window's frame update draws it and
// sends its request once its time is up.
#include <cstdint>
#include <cstdio>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_requests.h"
#include "field/messages/message_sending.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "world/jhuman.h"

namespace {

using S = JFieldSceneAB;

// Size of the own record's Bag array as BagItem accepts it: slots 0 to 79 pass, -1 and 80 do not.
constexpr int kBagSlots = 80;
// The progress window's parts as the interface binds them: 8338, 8339, 8316, 8343, 8341, 8344,
// 8342.
constexpr int kLineOne = 0;
constexpr int kLineTwo = 1;
constexpr int kLineThree = 2;
// These constants are positions in m_pProgressControls, following the list above and counted from
// 0: 5 is control 8344 and 6 is control 8342.
constexpr int kIcon = 5;
constexpr int kCaptionPanel = 6;
constexpr int kWorkIconImage = 196;
constexpr int kWorkIconFrame = 4;
constexpr int kWndInventory = 29585;
constexpr int kWndWork13239 = 13239;
constexpr int kWndWork26130 = 26130;
constexpr int kHudRoot = 8192;
// Window 13233's item grid and window 26113's among their bound controls.
constexpr int kWork13233Grid = 5;
constexpr int kWork26113Grid = 4;

constexpr int kSoundItemUse = 2129;
constexpr int kSoundPranCare = 63;
constexpr int kSoundTimedAction = 65;
constexpr int kSoundOptionChange = 53;
constexpr int kPranCareEffect = 132;
// Compared with the first stored value when action 12342 is cancelled; only this prompt also
// clears m_bPromptFollowUp.
constexpr int kPromptWithFollowUp = 2342;
constexpr int kCloseKindPranCare = 12;

// CancelTimedAction stops the option-change sound for these types. None of them has a case in its
// switch, so stopping the sound is all that a cancel does for them.
constexpr int kOptionChangeTypes[] = {26544, 26525, 26925, 26906, 26974, 26955, 29581, 29562};

// Item id 0 fails here as well as ids past the table's end, so an empty id never reaches a name
// lookup that is guarded by this test.
bool ValidItem(int nItemId) {
    return nItemId >= 1 && nItemId <= kLastItemId;
}

void Line(S& s, int nLine, const char* szText) {
    field_ui::SetText(s.m_pProgressControls[nLine], szText);
}

// nText is a table text with a place for the item's name. The text buffer is twice the table
// length, since the name is added to a text that may already be long.
void LineWithName(S& s, int nLine, int nText, int nItemId) {
    char name[kStrDefLength];
    GetItemDisplayName(nItemId, name, sizeof(name));
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), name);
    Line(s, nLine, text);
}

// Without a sound manager the call does nothing, so callers need no check of their own. A sound
// started with bLoop set needs a matching Stop when its action is cancelled.
void Play(int nSound, int bLoop) {
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(nSound, bLoop, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate);
}

void Stop(int nSound) {
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(nSound);
}

// Returns a pointer into the own character's record, not a copy, or null for a slot outside the
// bag. An empty slot still gives a pointer, so callers test wItemId themselves.
const ItemInstance* BagItem(S& s, int nSlot) {
    if (nSlot < 0 || nSlot >= kBagSlots) return nullptr;
    return &s.OwnRecord().Bag[nSlot];
}

// The captions, sound and checks of a type; false for a type not in the table or values it
// refuses.
bool PrepareCaptions(S& s, int nType, int nValue1, int nValue2) {
    switch (nType) {
        case 5:
            Line(s, kLineOne, StrDef(927));
            Line(s, kLineTwo, StrDef(927));
            return true;
        case 6:
            Line(s, kLineOne, StrDef(1787));
            Line(s, kLineTwo, StrDef(1794));
            return true;
        case 7:
            Line(s, kLineOne, StrDef(1980));
            Line(s, kLineTwo, StrDef(1981));
            Line(s, kLineThree, StrDef(1982));
            return true;
        case 8:
            Line(s, kLineOne, StrDef(1992));
            Line(s, kLineTwo, StrDef(1993));
            Line(s, kLineThree, StrDef(1994));
            // Type 8 runs without the caption panel. StartTimedAction shows the panel again before
            // each call here, so the next type gets it back.
            field_ui::Hide(s.m_pProgressControls[kCaptionPanel]);
            return true;
        case 9: {
            Line(s, kLineOne, StrDef(2073));
            char text[kStrDefLength * 2];
            // Integer division drops the rest: an offered value of 5500 puts 5 into the text.
            FormatTableText(text, sizeof(text), StrDef(2063), s.m_nOfferedReviveValue[1] / 1000);
            Line(s, kLineTwo, text);
            return true;
        }
        case 203:
            // Here the item id is the second value, while types 13182 and 13215 take it from the
            // first.
            if (!ValidItem(nValue2)) return false;
            Line(s, kLineOne, StrDef(287));
            LineWithName(s, kLineTwo, 288, nValue2);
            return true;
        case 4849:
            Line(s, kLineOne, StrDef(261));
            Line(s, kLineTwo, StrDef(261));
            return true;
        case 12317: {
            // The completion uses the slot: one outside the bag starts nothing.
            const ItemInstance* item = BagItem(s, nValue2);
            // The first value must be 1 and the second a bag slot. The refusal comes before a
            // caption is set or the sound starts.
            if (nValue1 != 1 || item == nullptr || item->wItemId > kLastItemId) return false;
            const ItemRecord* record = game_tables::FindItem(item->wItemId);
            // One byte longer than the record's name field, so a name that fills the field has
            // room for its ending zero. The sizeof does not read through the pointer, so it holds
            // for a null record too; line one is then left blank.
            char name[sizeof(record->szName) + 1] = {};
            if (record != nullptr) CopyField(name, sizeof(name), record->szName, sizeof(record->szName));
            Line(s, kLineOne, name);
            Line(s, kLineTwo, StrDef(1426));
            Play(kSoundItemUse, 0);
            return true;
        }
        case 13182:
        case 13215:
            Line(s, kLineOne, StrDef(167));
            LineWithName(s, kLineTwo, 168, nValue1);
            return true;
        case 13239:
        case 26119: {
            // The first value is a bag slot, not an item id, and the second is the kind of work,
            // which picks the title.
            const ItemInstance* item = BagItem(s, nValue1);
            if (item == nullptr || !ValidItem(item->wItemId)) return false;
            // Stays -1 for a kind outside 0 to 5, 9 and 10; line one then keeps the text it had.
            // Kind 3, for example, gives title 947 and kind 5 gives 950.
            int title = -1;
            if (nValue2 == 0) title = 672;
            if ((nValue2 >= 1 && nValue2 <= 4) || nValue2 == 9 || nValue2 == 10) title = 947;
            if (nValue2 == 5) title = 950;
            if (title >= 0) Line(s, kLineOne, StrDef(title));
            char name[kStrDefLength];
            GetItemDisplayName(item->wItemId, name, sizeof(name));
            Line(s, kLineTwo, name);
            field_ui::SetImage(s.m_pProgressControls[kIcon], kWorkIconImage);
            field_ui::SetFrame(s.m_pProgressControls[kIcon], kWorkIconFrame);
            // The work window is out of the way while the progress window runs. On a cancel,
            // ReopenWorkWindow opens one again if the work grid still holds an icon.
            field_ui::Hide(s.ControlById(nType == 13239 ? kWndWork13239 : kWndWork26130));
            return true;
        }
        case 14942:
            Line(s, kLineOne, StrDef(308));
            Line(s, kLineTwo, StrDef(308));
            // Started with the loop flag, so it has to be stopped by name; the 14942 case of
            // CancelTimedAction does so.
            Play(kSoundPranCare, 1);
            return true;
        default:
            return false;
    }
}

// The cast gives null for a null control and for one that is not a grid, so both count as holding
// nothing. Only the cell at 0, 0 is looked at.
bool GridHoldsIcon(SControl* pGrid) {
    auto* grid = dynamic_cast<SGridBox*>(pGrid);
    return grid != nullptr && grid->GetIconAt(0, 0) != nullptr;
}

// The item-work window opens again as it was before its work started.
void ReopenWorkWindow(S& s, bool bSecond) {
    // Copied before the marks are cleared and a window is opened, so the tests below all work on
    // the same kind. Kinds 1 to 4 are passed on counted from 0: a stored 3 opens the window with
    // 2.
    const int kind = bSecond ? s.m_nItemWork26113Kind : s.m_nItemWork13233Kind;
    s.ClearInventoryMarks(-1);
    if (bSecond) {
        if (kind == 0) s.OpenWindow26113(0, -1);
        if (kind >= 1 && kind <= 4) s.OpenItemWorkWindow26113(kind - 1);
        // The tool that opened window 26113 is its 16-bit companion, as a click on its grid reopens it.
        if (kind == 5 || kind == 9 || kind == 10) s.OpenWindow26113(kind, s.m_wWnd26113Companion);
        return;
    }
    if (kind == 0) s.OpenItemWorkWindow(0, -1);
    if (kind >= 1 && kind <= 4) s.OpenItemWorkWindowKind(kind - 1);
    if (kind == 5 || kind == 9 || kind == 10) s.OpenItemWorkWindow(kind, s.m_nItemWorkBagSlot);
}

// Puts the action back to type 0 with no start time. m_nTimedActionValues keeps its old contents,
// so the values mean something only while a type is set.
void EndAction(S& s) {
    s.m_dwTimedActionStart = 0;
    s.m_nTimedActionType = 0;
    s.m_nTimedActionLength = 0;
    field_ui::Hide(s.m_pProgressWnd);
}

}  // namespace

// Returns 1 when the action is started and 0 when PrepareCaptions refuses it. A refusal comes
// before the type, time and values are written, so an action already running keeps them.
int JFieldSceneAB::StartTimedAction(int nType, int nDuration, int nValue1, int nValue2) {
    // Most types set only two lines, and type 8 hides the panel. Without this reset the third line
    // or the hidden panel of an earlier action would carry over.
    field_ui::SetText(m_pProgressControls[kLineThree], "");
    field_ui::Show(m_pProgressControls[kCaptionPanel], 1);
    if (!PrepareCaptions(*this, nType, nValue1, nValue2)) return 0;
    // A second start of type 7 while it runs keeps its time and values.
    if (!(m_nTimedActionType == 7 && nType == 7)) {
        m_nTimedActionLength = nDuration;
        m_dwTimedActionStart = field_rules::RunningTime(GameTime());
        m_nTimedActionValues[0] = nValue1;
        m_nTimedActionValues[1] = nValue2;
    }
    // Written after the type 7 test, which needs the type that was running before this call.
    m_nTimedActionType = nType;
    field_ui::Show(m_pProgressWnd, 1);
    return 1;
}

void JFieldSceneAB::CancelTimedAction() {
    const int type = m_nTimedActionType;
    JHuman* own = m_pMyHuman;
    const bool dead = OwnRecord().nHP <= 0;
    for (int option : kOptionChangeTypes)
        if (option == type) Stop(kSoundOptionChange);
    switch (type) {
        case 12342: {
            if (m_dwTimedActionStart == 0) break;
            Stop(kSoundTimedAction);
            MSG_PromptTarget prompt{};
            prompt.nValue = m_nTimedActionValues[0];
            SendTypedRecord(prompt, kMsgPromptCancelled);
            m_nTimedActionType = 0;
            if (own != nullptr) own->SetMotion(0);
            if (m_nTimedActionValues[0] == kPromptWithFollowUp) m_bPromptFollowUp = 0;
            m_dwTimedActionStart = 0;
            m_nTimedActionLength = 0;
            m_bTimedPromptActive = 0;
            m_dwRevivePendingTime = 0;
            field_ui::Hide(m_pProgressWnd);
            Stop(kSoundTimedAction);
            if (own != nullptr) own->SetMotion(0);
            return;
        }
        case 203:
            if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(ControlById(kWndInventory));
            m_nIdentifyValues[0] = -1;
            return;
        case 5:
            if (dead && g_nBattleRoom != 0) return;
            m_dwRevivePendingTime = 0;
            break;
        case 7:
            if (dead) return;
            break;
        case 8:
        case 9:
            if (dead) {
                EndAction(*this);
                return;
            }
            break;
        case 6:
            return;
        case 12317:
            Stop(kSoundItemUse);
            field_ui::Hide(m_pProgressWnd);
            Stop(kSoundTimedAction);
            m_bTimedPromptActive = 0;
            m_dwTimedActionStart = 0;
            m_nTimedActionLength = 0;
            m_dwRevivePendingTime = 0;
            return;
        case 14942:
            if (own == nullptr) return;
            SendCloseNotice(kCloseKindPranCare);
            EndCameraPath();
            field_ui::Show(ControlById(kHudRoot), 1);
            SetCameraFocusEntity(own);
            SetPranInteractionMode(0);
            if (m_pOwnPran != nullptr) m_pOwnPran->RemoveEffect(kPranCareEffect);
            Stop(kSoundPranCare);
            // The purchase the action stands for must not follow the cancel.
            EndAction(*this);
            return;
        case 13239:
            if (GridHoldsIcon(m_pItemWork13233Controls[kWork13233Grid])) ReopenWorkWindow(*this, false);
            return;
        case 26119:
            if (GridHoldsIcon(m_pItemWork26113Controls[kWork26113Grid])) ReopenWorkWindow(*this, true);
            return;
        default:
            break;
    }
}
