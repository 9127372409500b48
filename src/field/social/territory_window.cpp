// The guild territory window: the owner's controls, the selected facility's level, values, cost
// and last upgrade time from the upgrade cells and the upgrade table ("UI\DU.bin"), the upgrade
// plan request, the page tabs and the rate editor.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/crafting_records.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_sending.h"
#include "field/social/social_requests.h"
#include "field/social/territory_costs.h"
#include "field/windows/control_events.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kTerritoryWindow = 11009;
constexpr int kPlanPanel = 11121;
constexpr int kCurrentPanel = 11117;
constexpr int kLevelText = 11110;
// The ids are not in sequence. The order here pairs them with the four values of an upgrade
// record.
constexpr int kValueTexts[] = {11114, 11115, 11088, 11116};
constexpr int kCostText = 11120;
constexpr int kTimeText = 11124;
constexpr int kColumns = 6;
constexpr int kLevels = 4;
// Page p has its tab at control 11012 + p and its panel at 11017 + p.
constexpr int kPages = 5;

void SetShown(S& s, int nId, bool bShown) {
    if (SControl* control = s.ControlById(nId)) control->Show(bShown ? 1 : 0);
}

void SetColouredText(S& s, int nId, const char* szText, uint32_t dwColour) {
    SetTextOf(s, nId, szText);
    SControl* control = s.ControlById(nId);
    // The kind is tested because the static cast does not check it. A control of another kind gets
    // no colour.
    if (control != nullptr && control->m_nKind == kControlKindText)
        static_cast<SText*>(control)->SetColor(dwColour);
}

// A page tab in its enabled (white) or disabled (grey) caption colour.
void SetTabLook(S& s, int nId, bool bEnabled) {
    SControl* control = s.ControlById(nId);
    const uint32_t colour = bEnabled ? 0xFFFFFFFF : 0xFF888888;
    if (control == nullptr) return;
    // A tab may be a text or a button, and each has its own call for the colour. Other kinds are
    // left alone.
    if (control->m_nKind == kControlKindText) static_cast<SText*>(control)->SetColor(colour);
    if (control->m_nKind == kControlKindButton) static_cast<SButton*>(control)->SetTextColor(colour);
}

}  // namespace

UpgradeValues TerritoryUpgradeRecord(int nRow, int nColumn, int nLevel) {
    UpgradeValues values{};
    // The table runs by row, then column, then level. Row 1, column 2, level 3 is (1 * 6 + 2) * 4
    // + 3 = 35, and 5 rows of 6 columns of 4 levels make the 120 cells.
    const int index = (nRow * kColumns + nColumn) * kLevels + nLevel;
    if (index < 0 || index >= 120) return values;
    const uint8_t* data = g_DevirGuardUpgrade[index].Data;
    // A record is raw bytes: the 64-bit cost first, then the four 32-bit values from byte 8.
    // Copying avoids relying on the alignment of the data.
    std::memcpy(&values.llCost, data, sizeof(values.llCost));
    std::memcpy(values.nValues, data + 8, sizeof(values.nValues));
    return values;
}

int JFieldSceneAB::ToggleTerritoryWindow() {
    if (m_bActionLockBuff == 1) {
        ShowNoticeText(2130);
        return 1;
    }
    // A character without a nation gets no window and no notice.
    if (OwnRecord().cNation == 0) return 1;
    SControl* window = ControlById(kTerritoryWindow);
    if (window == nullptr) return 1;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    // Visibility is read again after the toggle. An opened window becomes the active one, while a
    // closed one gives that place up only if it still holds it, so another window that has become
    // active since keeps it.
    if (m_pControlContainer != nullptr) {
        if (window->m_bVisible != 0)
            m_pControlContainer->m_pActiveWindow = window;
        else if (m_pControlContainer->m_pActiveWindow == window)
            m_pControlContainer->m_pActiveWindow = nullptr;
    }
    return 1;
}

void JFieldSceneAB::RefreshTerritoryWindow() {
    S& s = *this;
    const bool master = m_pMyHuman != nullptr && m_pMyHuman->m_bGuildMaster != 0;
    const int owner = m_sTerritoryOwnerGuild;
    // The master of the owning guild gets the full set of controls. The test for an owner above 0
    // keeps a guild id of 0 from matching an unowned territory.
    const bool owns = master && owner > 0 && m_GuildBlock.wGuildId == owner;
    // The second case compares the owner with the first guild value instead of the guild's own id.
    // The cast gives that value the sign an owner id can have.
    const bool leads = master && owner > 0 && static_cast<int16_t>(m_GuildBlock.wValues[0]) == owner;
    // Everything is hidden first, so controls from an earlier state do not stay when the ownership
    // or the master has changed.
    for (int id : {11043, 11052, 11049, 11050, 11070, 11051, 11145, 11053, 11164}) SetShown(s, id, false);
    m_nTerritoryFlags[0] = m_nTerritoryFlags[1] = 0;
    if (owns) {
        for (int id : {11043, 11052, 11049, 11050, 11070, 11053, 11164}) SetShown(s, id, true);
        SetShown(s, 11051, m_bTerritoryGiveUpShown != 0);
        SetTextOf(s, 11145, StrDef(m_sAlliedWarSide < 1 ? 1095 : 1096));
        SetShown(s, 11145, true);
        // SelectTerritoryPage reads this flag to decide whether page 2 may open, so this method
        // has to run again when the ownership changes.
        m_nTerritoryFlags[0] = 1;
    } else if (leads) {
        for (int id : {11052, 11049, 11050}) SetShown(s, id, true);
        m_nTerritoryFlags[1] = 1;
    }
}

void JFieldSceneAB::RefreshTerritoryUpgradeTable() {
    S& s = *this;
    const int row = m_nTerritoryRow;
    const int column = m_nTerritoryColumn;
    if (row < 0 || row > 4 || column < 0 || column >= kColumns) return;
    // A cell takes 8 bytes, with the level in byte 0 and the time of the last upgrade from byte 4.
    // Row 2, column 3 is cell 15 and starts at byte 120.
    const uint8_t* cell = m_TerritoryUpgrades + 8 * (row * kColumns + column);
    // Read as signed, so a byte of 0xFF becomes -1 and is turned away by the next test.
    const int level = static_cast<int8_t>(cell[0]);
    if (level < 0 || level > 3) return;
    const char* facility = StrDef(column <= 2 ? 370 : 371);
    char text[2 * kStrDefLength + 16];
    char number[32];
    const bool plan = IsControlShown(kPlanPanel);
    // With the plan panel open, the texts describe the level the upgrade would reach, capped at
    // the last one. A stored level of 1 shows the values of level 2, printed as 3 because the text
    // counts from 1. A stored 3 stays 3.
    const int shown = plan ? std::min(level + 1, 3) : level;
    std::snprintf(text, sizeof(text), "%s %s%d", facility, StrDef(58), shown + 1);
    SetColouredText(s, kLevelText, text, plan ? 0xFFFFFFCC : 0xFFF0F0F0);
    const UpgradeValues values = TerritoryUpgradeRecord(row, column, shown);
    for (int i = 0; i < 4; ++i) {
        std::snprintf(number, sizeof(number), "%d", values.nValues[i]);
        SetColouredText(s, kValueTexts[i], number, plan ? 0xFFB0FFB0 : 0xFFB0B0B0);
    }
    // The cost is written only for a plan. Otherwise the cost text is left as it was.
    if (plan) {
        FormatGroupedNumber(number, sizeof(number), values.llCost);
        SetTextOf(s, kCostText, number);
    }
    int32_t stamp = 0;
    std::memcpy(&stamp, cell + 4, sizeof(stamp));
    // A stamp of 0 means there is no upgrade time to show, and the blank replaces the time of a
    // facility selected before.
    if (stamp == 0) {
        SetTextOf(s, kTimeText, " ");
        return;
    }
    // The stored stamp has 32 bits and the conversion takes the address of a 64-bit value, hence
    // the copy.
    const int64_t seconds = stamp;
    const std::tm local = EditionLocalTime(&seconds);
    // std::tm counts years from 1900 and months from 0, so both are corrected for display.
    std::snprintf(text, sizeof(text), "%d/%02d/%d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    SetTextOf(s, kTimeText, text);
}

void JFieldSceneAB::SendTerritoryUpgradePlan() {
    uint8_t toggles = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (m_bTerritoryPlan[c] != 0) toggles = static_cast<uint8_t>(toggles | (1u << c));
    }
    MSG_UpgradePlan msg{};
    msg.byRow = static_cast<uint8_t>(m_nTerritoryRow);
    msg.byColumns = toggles;
    SendTypedRecord(msg, kMsgUpgradePlan);
    Show(*this, kCurrentPanel);
    Hide(*this, kPlanPanel);
    std::memset(m_bTerritoryPlan, 0, sizeof(m_bTerritoryPlan));
    m_nTerritoryColumn = 0;
    RefreshTerritoryUpgradeTable();
}

int JFieldSceneAB::OpenTerritoryTaxWindow() {
    Show(*this, 15728);
    Hide(*this, kTerritoryWindow);
    return 1;
}

int JFieldSceneAB::AskGiveUpTerritory() {
    // Nothing is sent from here; this opens the confirmation that has to be typed.
    OpenTypedConfirmation(3, 0);
    return 1;
}

int JFieldSceneAB::EditTerritoryRates() {
    // Both fields get the current rates before the editor is shown, so editing starts from what is
    // in force and not from text left by an earlier visit.
    char text[8];
    std::snprintf(text, sizeof(text), "%d", m_byTerritoryRates[0]);
    SetTextOf(*this, 11080, text);
    std::snprintf(text, sizeof(text), "%d", m_byTerritoryRates[1]);
    SetTextOf(*this, 11081, text);
    Show(*this, 11073);
    FocusId(*this, 11080);
    return 1;
}

int JFieldSceneAB::SelectTerritoryPage(int nPage) {
    if (nPage < 0 || nPage >= kPages) return 1;
    // The refusals all come before the loop that hides the panels, so a refused page leaves the
    // present one open. Page 4 is refused every time.
    if (nPage == 4) {
        ShowNoticeText(364);
        return 1;
    }
    if (nPage == 2 && m_nTerritoryFlags[0] == 0) {
        ShowNoticeText(869);
        return 1;
    }
    if (nPage == 3 && g_nEdition == 8) {
        ShowNoticeText(1359);
        return 1;
    }
    // All tabs and panels are reset and then one is turned on, so the method need not know which
    // page was open.
    for (int p = 0; p < kPages; ++p) {
        SetTabLook(*this, 11012 + p, false);
        Hide(*this, 11017 + p);
    }
    SetTabLook(*this, 11012 + nPage, true);
    Show(*this, 11017 + nPage);
    return 1;
}
