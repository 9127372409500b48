// The in-game interface construction: the layouts of the edition loaded into the scene's control
// tree, the six tooltip panels, then every window bound and given its start state, with the AB and
// B layers' shares in the middle and the saved interface data at the end.
#include <cstdio>
#include <new>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/table_readers.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_steps.h"
#include "render/colours.h"
#include "render/jfont3_manager.h"
#include "render/render_device.h"
#include "ui/sbutton.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

namespace field_ui {
namespace {

constexpr int kTooltipFrameImage = 108;
constexpr int16_t kTooltipWidth = 240;
constexpr int16_t kTooltipHeight = 350;
constexpr int kTooltipTextStyle = 1;
constexpr int kTooltipIcons = 6;
constexpr int16_t kTooltipIconSize = 14;

// The scene whose build made the panels; only it releases them.
const JScene* g_pTooltipOwner = nullptr;

void MakeTooltipPanel(TooltipPanel& tooltip, int16_t x, int16_t y, bool bWindow, const int* pIcons) {
    tooltip.pPanel = new SPanel3(kTooltipFrameImage, x, y, kTooltipWidth, kTooltipHeight, kWhite,
                                 kPanelSpriteType, bWindow ? 1 : 0, bWindow ? kPanelWindow : 0);
    const uint8_t alignment = g_nEdition == 3 ? kAlignLeft : kAlignCentre;
    // The title, then 47 lines 14 pixels apart.
    tooltip.pLines[0] = new SText(-1, "", kWhite, 5, 5, 230, 12, 0, 0, kTooltipTextStyle, alignment);
    for (int k = 1; k < kTooltipLineCount; ++k) {
        tooltip.pLines[k] = new SText(-1, "", kWhite, 5, static_cast<int16_t>(24 + 14 * (k - 1)), 230, 12, 0,
                                      0, kTooltipTextStyle, alignment);
    }
    if (pIcons == nullptr) return;
    for (int i = 0; i < kTooltipIcons; ++i) {
        tooltip.pDecorations[i] =
            new SPanel(pIcons[i], 0, 0, kTooltipIconSize, kTooltipIconSize, kWhite, kPanelSpriteType, 0, 0);
    }
}

void FreeTooltipPanel(TooltipPanel& tooltip) {
    for (SText*& line : tooltip.pLines) DeleteAndNull(&line);
    // Past the icons the title tooltip lends the bar pieces, which the bars' owner deletes.
    for (int i = 0; i < kTooltipDecorationCount; ++i) {
        if (i < kTooltipIcons)
            DeleteAndNull(&tooltip.pDecorations[i]);
        else
            tooltip.pDecorations[i] = nullptr;
    }
    // A panel in the tree leaves it as it goes.
    DeleteAndNull(&tooltip.pPanel);
    tooltip.nDecorationRow = -1;
}

TooltipPanel* const kTooltipPanels[] = {&g_FixedTooltip, &g_FixedTooltip2,  &g_Tooltip,
                                        &g_Tooltip2,     &g_CompareTooltip, &g_CompareTooltip2};

}  // namespace

void CreateTooltipPanels(const JScene* pOwner, SControlContainer* pContainer) {
    // A later build replaces the panels of an earlier one instead of leaving them behind.
    for (TooltipPanel* tooltip : kTooltipPanels) FreeTooltipPanel(*tooltip);
    static constexpr int kFixedIcons[kTooltipIcons] = {34, 35, 36, 37, 340, 39};
    static constexpr int kIcons[kTooltipIcons] = {34, 35, 36, 37, 340, 597};
    MakeTooltipPanel(g_FixedTooltip, 100, 100, true, kFixedIcons);
    MakeTooltipPanel(g_FixedTooltip2, 0, 0, false, nullptr);
    MakeTooltipPanel(g_Tooltip, 0, 0, false, kIcons);
    MakeTooltipPanel(g_Tooltip2, 0, 0, false, nullptr);
    MakeTooltipPanel(g_CompareTooltip, 0, 0, false, kIcons);
    MakeTooltipPanel(g_CompareTooltip2, 0, 0, false, nullptr);
    g_pTooltipOwner = pOwner;
    for (TooltipPanel* tooltip : {&g_FixedTooltip, &g_FixedTooltip2}) {
        tooltip->pPanel->Show(0);
        if (pContainer != nullptr) pContainer->AddControl(tooltip->pPanel);
    }
}

void ReleaseTooltipPanels(const JScene* pOwner) {
    if (pOwner == nullptr || pOwner != g_pTooltipOwner) return;
    for (TooltipPanel* tooltip : kTooltipPanels) FreeTooltipPanel(*tooltip);
    g_pTooltipOwner = nullptr;
}

}  // namespace field_ui

void JFieldScene::InitUI() {
    if (g_pRenderDevice == nullptr || m_pControlContainer == nullptr) return;
    char name[64];
    std::snprintf(name, sizeof(name), "UI\\FieldScene%d.txt", g_nEdition);
    LoadLayout(name);
    std::snprintf(name, sizeof(name), "UI\\FieldSceneB%d.txt", g_nEdition);
    LoadLayout(name);
    if (g_nEdition == 1 || g_nEdition == 3) {
        std::snprintf(name, sizeof(name), "UI\\FieldSceneC%d.txt", g_nEdition);
        LoadLayout(name);
    }
    BASE_LoadSaleType();
    if (m_pFloatingTexts == nullptr) m_pFloatingTexts = new (std::nothrow) JFont3Manager;

    const field_ui::Screen screen = field_ui::CurrentScreen();
    const field_ui::Binder binder(m_pControlContainer);
    field_ui::CreateTooltipPanels(this, m_pControlContainer);
    field_ui::BuildHud(*this, binder, screen);
    field_ui::BuildDialogs(*this, binder, screen);
    field_ui::BuildScreenPanels(*this, binder, screen);
    InitUIAB();
    InitUIB();
    field_ui::BuildBattleAndWar(*this, binder, screen);
    field_ui::BuildLastWindows(*this, binder, screen);

    LoadDevirDesc();
    LayoutWindow8577();
    FillItemWindowSelectors();
    if (m_pAutoAttackButton != nullptr) SetAutoAttackButton(1);
    LoadBFCamPos();
    LoadWindowPositions();
    m_bInterfaceBuilt = 1;
}

// ---- small services of the head-up display ----

void JFieldSceneAB::SetTabButtonLook(SButton* pButton, int bSelected) {
    if (pButton == nullptr) return;
    if (bSelected) {
        pButton->SetTextColor(0xFFFFFFFF);
        pButton->SetColor(0xAAAAAAAA);
        pButton->SetSelected(bSelected);
    } else {
        pButton->SetTextColor(0xFF666666);
        pButton->SetColor(0xAA888888);
        pButton->SetSelected(0);
    }
}

bool JFieldSceneAB::ChannelButtonAllowed() {
    return !(g_nEdition == 7 && CurrentChannelIndex / 5 == 2);
}

void JFieldSceneAB::DisableChannelButton() {
    if (!ChannelButtonAllowed()) field_ui::Disable(m_pHudButton8243);
}
