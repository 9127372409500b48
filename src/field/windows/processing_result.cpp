// The end of an item-processing request: once the server's result is known and the service reels
// stand, the outcome is announced with its sound, the processed item goes back into its bag slot
// and the processing windows return to their waiting state.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/fmod_manager.h"
#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/item_messages.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "ui/smessage_panel.h"
#include "ui/tooltip_panels.h"

namespace {

using S = JFieldSceneAB;

constexpr int kProcessWindow = 13057;
constexpr int kReelSound = 53;
constexpr int kResultPanel = 13064;
constexpr int kRefiningGrid = 13090;
constexpr int kBars[] = {13066, 13062};
constexpr int kBagSlots = 80;
constexpr int kNoticeTime = 3000;

// The result pane shown for a pane kind; 0 for none.
int PaneOf(int nKind) {
    switch (nKind) {
        case 0:
            return 13085;
        case 1:
        case 24:
            return 13117;
        case 2:
            return 13133;
        case 3:
            return 13149;
        default:
            return 0;
    }
}

// The families of processing modes whose results read alike.
enum class Family { kRefine, kProcess, kAmount, kOption, kNone };

Family FamilyOf(int nMode) {
    switch (nMode) {
        case 0:
            return Family::kRefine;
        case 1:
        case 11:
        case 13:
        case 24:
            return Family::kProcess;
        case 2:
        case 12:
        case 14:
            return Family::kAmount;
        case 3:
            return Family::kOption;
        default:
            return Family::kNone;
    }
}

struct Outcome {
    int nText;
    int nSound;
};

// The text and sound of a result; {0, 0} for a mode that announces nothing.
Outcome OutcomeOf(Family family, int nResult) {
    switch (family) {
        case Family::kRefine:
            switch (nResult) {
                case 4:
                    return {1059, 56};
                case 3:
                    return {1012, 56};
                case 2:
                    return {205, 55};
                case 1:
                    return {206, 56};
                default:
                    return {207, 57};
            }
        case Family::kProcess:
            return {208, 55};
        case Family::kAmount:
            return nResult == 2 ? Outcome{209, 55} : Outcome{210, 57};
        case Family::kOption:
            if (nResult == 2) return {211, 55};
            return nResult == 1 ? Outcome{212, 56} : Outcome{213, 57};
        default:
            return {0, 0};
    }
}

void HideId(S& s, int nId) {
    field_ui::Hide(s.ControlById(nId));
}

void ShowId(S& s, int nId) {
    field_ui::Show(s.ControlById(nId), 1);
}

// The kept slot message of the processed item; none while none arrived (or it names no item the
// tables could hold).
std::optional<MSG_ItemSlot> KeptSlotMessage(const S& s) {
    static_assert(sizeof(MSG_ItemSlot) <= sizeof(s.m_ProcessedItemMessage));
    MSG_ItemSlot msg;
    std::memcpy(&msg, s.m_ProcessedItemMessage, sizeof(msg));
    if (msg.Header.Size == 0 || msg.Item.wItemId > kLastItemId) return std::nullopt;
    return msg;
}

}  // namespace

void JFieldSceneAB::ResetServiceWindow() {
    m_dwServiceReelStart = 0;
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(kReelSound);
    std::fill(std::begin(m_nServiceReelStops), std::end(m_nServiceReelStops), 0);
    std::fill(std::begin(m_bServiceReelStopped), std::end(m_bServiceReelStopped), 0);
    for (int id : kBars) HideId(*this, id);
    if (const int pane = PaneOf(m_nProcessPane); pane != 0) HideId(*this, pane);
    m_bProcessResultShown = 1;
    // The item under the cursor may be the one just processed: its tooltip is built again.
    TooltipStale = 1;

    const int mode = m_nProcessMode;
    const Family family = FamilyOf(mode);
    const std::optional<MSG_ItemSlot> kept = KeptSlotMessage(*this);
    if (const Outcome outcome = OutcomeOf(family, m_nProcessResult); outcome.nText != 0) {
        const int icon = kept.has_value() ? kept->Item.wItemId : 0;
        if (m_pNoticePanel != nullptr)
            m_pNoticePanel->ShowNotice(StrDef(outcome.nText), 0, icon, kNoticeTime);
        field_controls::PlayFlatSound(outcome.nSound);
    }
    switch (family) {
        case Family::kRefine:
            ShowId(*this, PaneOf(0));
            m_bProcessResultShown = 0;
            if (m_nProcessResult == 0) {
                HideId(*this, PaneOf(0));
                ShowId(*this, kResultPanel);
                m_bProcessResultShown = 1;
            }
            RefreshReinforceWork();
            if (m_nProcessResult == 0) field_ui::ClearGrid(ControlById(kRefiningGrid));
            break;
        case Family::kProcess:
            RefreshItemProcessWindow();
            HideId(*this, PaneOf(1));
            ShowId(*this, kResultPanel);
            break;
        case Family::kAmount:
            HideId(*this, 13104);
            ResetAmountWindow();
            HideId(*this, PaneOf(2));
            ShowId(*this, kResultPanel);
            break;
        case Family::kOption:
            RefreshLevelReduceWork();
            HideId(*this, PaneOf(2));
            ShowId(*this, kResultPanel);
            break;
        case Family::kNone:
            break;
    }

    // The final step: the request's values cleared, the processed item back in its bag slot.
    m_nProcessMode = -1;
    m_nProcessResult = 0;
    m_nProcessPane = 0;
    m_dwProcessStart = 0;
    const int slot = m_nProcessedBagSlot;
    if (slot >= 0 && slot < kBagSlots && kept.has_value()) {
        const int mark = IsControlShown(kProcessWindow) ? GetInventorySlotMark(slot) : 0;
        OwnRecord().Bag[slot] = kept->Item;
        UpdateInventoryCounts(slot, mark);
        RefreshItemWindowCounters();
        RefreshItemWindow13201();
    }
    m_nProcessedBagSlot = -1;
    std::memset(m_ProcessedItemMessage, 0, sizeof(m_ProcessedItemMessage));
    TooltipStale = 1;
    if (family == Family::kOption) RefreshLevelReduceWork();
}
