// The main menu: eight bar buttons, each flipping its pop-up of items, and the items, each of which
// hides every pop-up and then opens or closes one window. The toggles belong to their windows; this
// file only says which item calls which.
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "navigation/auto_hunting.h"
#include "ui/scontrol_container.h"

namespace {

// The ids are regular, so the index comes by subtraction: button 4100 gives k = 3 and pop-up 4129
// + 16 * 3 = 4177, whose items start at 4178.
constexpr int kFirstBarButton = 4097;
constexpr int kLastBarButton = 4104;
constexpr int kFirstPopup = 4129;
constexpr int kPopupStride = 16;
// Visible items of pop-ups 0 and 3 stand this far apart, from y 0 upwards.
constexpr int kItemSpacing = 25;
constexpr int kItemX = 1;
constexpr int kTitleWindow = 22433;
constexpr int kPartyMatchWindow = 22272;
constexpr int kWindow18823 = 18823;
constexpr int kMailboxWindow = 17297;
constexpr int kMenuLockText = 2130;
constexpr int kBetaNoticeText = 364;

// Visible items one above the other, hidden ones leaving no gap.
template <size_t N>
void StackVisibleItems(SControl* const (&items)[N]) {
    int y = 0;
    for (SControl* item : items) {
        // Skipping before y moves is what closes the gaps: with the second of three items hidden,
        // the first goes to y 0 and the third to -25.
        if (!field_ui::Shown(item)) continue;
        item->SetPosition(kItemX, static_cast<int16_t>(y));
        y -= kItemSpacing;
    }
}

}  // namespace

int JFieldSceneB::OnMainMenu(int nControlId, int /*nEventCode*/) {
    if (nControlId >= kFirstBarButton && nControlId <= kLastBarButton) {
        const int k = nControlId - kFirstBarButton;
        if (m_pMenuPopup[k] == nullptr) m_pMenuPopup[k] = ControlById(kFirstPopup + kPopupStride * k);
        SControl* popup = m_pMenuPopup[k];
        ShowOnePanel(popup);
        if (popup == nullptr) return 1;
        popup->Show(popup->m_bVisible != 0 ? 0 : 1);
        if (popup->m_bVisible == 0) return 1;
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(popup);
        if (k == 0) StackVisibleItems(m_pMenuItems4130);
        if (k == 3) StackVisibleItems(m_pMenuItems4178);
        return 1;
    }

    ShowOnePanel(nullptr);
    switch (nControlId) {
        case 4130:
            return ToggleWindow9809();
        case 4131:
            return TogglePremiumShop();
        case 4132:
            return ShowMenuMessage4132();
        case 4146:
            return ToggleCharacterWindow();
        case 4147:
            return ToggleSkillWindow();
        case 4148:
            return ToggleInventoryWindow();
        case 4149:
            if (SControl* window = ControlById(kTitleWindow)) {
                if (m_cTitleTab < 0) RefreshTitleList(1, 0, 0);
                window->Show(1);
                if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(window);
            }
            return 1;
        case 4150:
            if (m_bActionLockBuff != 0) {
                ShowNoticeText(kMenuLockText);
            } else if (m_pAutoHunting != nullptr) {
                m_pAutoHunting->Show(m_pAutoHunting->IsShown() ? 0 : 1);
            }
            return 1;
        case 4162:
            return TogglePranWindow();
        case 4163:
            return TogglePranPanel15185();
        case 4178:
            return ToggleTerritoryWindow();
        case 4179:
            return ToggleGuildWindow();
        case 4180:
            return TogglePartyWindow();
        case 4181:
            return ToggleDungeonTimeWindow();
        case 4194:
            return ToggleQuestWindow();
        case 4195:
            ShowNoticeText(kBetaNoticeText);
            return 1;
        case 4210:
            return ToggleMapWindow();
        case 4211:
            return OnVisibleWorldMap();
        case 4226:
            return ToggleFriendWindow();
        case 4227:
            if (m_bPmRegistered != 0 && m_pPartyListPanel != nullptr) {
                SControlContainer* container = m_pControlContainer;
                if (m_pPartyListPanel->m_bVisible == 0) {
                    m_pPartyListPanel->Show(1);
                    if (container != nullptr) container->SetFocus(nullptr);
                } else {
                    m_pPartyListPanel->Show(0);
                    if (container != nullptr) container->SetFocus(ControlById(kPartyMatchWindow));
                }
            }
            return TogglePartyMatchWindow();
        case 4228:
            return ToggleWindow16641();
        case 4229:
            if (SControl* window = ControlById(kWindow18823)) window->Show(1);
            return 1;
        case 4230:
            if (SControl* mailbox = ControlById(kMailboxWindow)) {
                if (mailbox->m_bVisible != 0)
                    CloseWindow17297();
                else
                    OpenMailbox();
            }
            return 1;
        case 4242:
            return OpenLeaveMenu();
        case 4243:
            return ToggleHelpTopicsWindow();
        case 18640:
            return ToggleMenuWindow18620();
        default:
            return 1;
    }
}
