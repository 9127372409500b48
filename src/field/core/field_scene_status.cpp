// Small status displays of the in-game scene kept in step with the server's data: the equipment's
// durability warnings, the main-menu buttons with the rate text, page items about to expire, the
// nation standings notices and the five-nation race window.
#include <cstdio>
#include <cstring>

#include "base/login_state.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using namespace field_rules;

namespace {

constexpr int kDurabilityPanel = 25344;
constexpr int kDurabilityIcons = 25345;  // equipment slots 2..7
constexpr int kDaySeconds = 86400;
constexpr int kRaceNations = 5;
// In m_wRaceLeft this value is a marker rather than a time. It is matched by equality, so 1799 is
// already shown as an ordinary countdown.
constexpr int kRaceNotStarted = 1800;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWinnerColor = 0xFF77A6F6;
constexpr const char* kNoValue = "- -";
// Shown when a holder's time left is an hour or more; kept in the code page the race texts use.
constexpr const char* kTimeError = "\xBD\xC3\xB0\xA3 \xBF\xC0\xB7\xF9";

// The race window's controls: title, headers, the "off" text, and per nation prize, name, time,
// state and frame.
constexpr int kRaceTitle = 26580;
constexpr int kRaceHeaders[] = {26578, 26579, 26581};
constexpr int kRaceOff = 26602;
constexpr int kRacePrize = 26587;
constexpr int kRaceName = 26582;
constexpr int kRaceTime = 26592;
constexpr int kRaceStateText = 26597;
constexpr int kRaceFrame = 26604;

// dynamic_cast gives null both for a null pointer and for a control of another class, so callers
// can pass the result of ControlById straight in and an absent or non-text control is skipped.
void SetText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}
void SetTextColor(SControl* pControl, uint32_t dwColor) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetColor(dwColor);
}
void ShowControl(SControl* pControl, bool bShown) {
    if (pControl != nullptr) pControl->Show(bShown ? 1 : 0);
}

// A countdown as the race window writes it.
void FormatRaceTime(char* szOut, size_t nSize, int nSeconds) {
    // The marker is tested first because 1800 would otherwise fall into the minutes branch. For
    // the rest, 45 gives "45" and the seconds unit, 125 gives 2 minutes and 5 seconds, a negative
    // value gives "0", and 3600 or more gives kTimeError.
    if (nSeconds == kRaceNotStarted)
        std::snprintf(szOut, nSize, "%s", kNoValue);
    else if (nSeconds < 0)
        std::snprintf(szOut, nSize, "0");
    else if (nSeconds < 60)
        std::snprintf(szOut, nSize, "%d %s ", nSeconds, StrDef(78));
    else if (nSeconds < 3600)
        std::snprintf(szOut, nSize, "%d%s %d%s", nSeconds / 60, StrDef(79), nSeconds % 60, StrDef(78));
    else
        std::snprintf(szOut, nSize, "%s", kTimeError);
}

}  // namespace

void JFieldSceneB::UpdateDurabilityWarning() {
    SControl* panel = ControlById(kDurabilityPanel);
    ShowControl(panel, false);
    const CharacterRecord& record = OwnRecord();
    for (int slot = 2; slot <= 7; ++slot) {
        auto* icon = dynamic_cast<SPanel*>(ControlById(kDurabilityIcons + slot - 2));
        if (icon == nullptr) continue;
        icon->SetFrame(0);
        const ItemInstance& item = record.Equip[slot];
        const int current = item.byDurability;
        const int maximum = item.byMaxDurability;
        if (current != 0 && current <= maximum / 5) {
            icon->SetFrame(1);
            ShowControl(panel, true);
        } else if (current == 0 && maximum != 0 && item.wItemId != 0) {
            icon->SetFrame(2);
            ShowControl(panel, true);
        }
    }
}

void JFieldSceneB::RefreshMenuButtons() {
    const CharacterRecord& record = OwnRecord();
    const JHuman* own = m_pMyHuman;
    auto hideIfShown = [this](int nId) {
        SControl* window = ControlById(nId);
        if (window != nullptr && window->m_bVisible != 0) window->Show(0);
    };
    const bool guild = record.sGuildId >= 1;
    ShowControl(ControlById(4179), guild);
    if (!guild) {
        for (int id : {10753, 10780, 10913}) hideIfShown(id);
    }
    const bool nation = record.cNation != 0;
    ShowControl(ControlById(4178), nation);
    if (!nation) hideIfShown(11009);
    const bool party = own == nullptr || own->m_bPartyMember != 0;
    ShowControl(ControlById(4180), party);
    if (!party) hideIfShown(16129);
    bool service = false;
    for (int32_t expiry : m_dwServiceExpiry) service = service || expiry > 0;
    ShowControl(ControlById(4181), service);
    if (SControl* menu = ControlById(4100)) {
        const bool enabled = party || record.sGuildId > 0 || nation || service;
        menu->Enable(enabled ? 1 : 0);
        if (!enabled) ShowControl(ControlById(4177), false);
    }

    const ObjectManagerState& manager = *g_pObjectManager;
    int label = 899;
    int rate = manager.m_byOwnRate;
    if (CurrentChannelIndex == 15) {
        rate = manager.m_byWarRate;
    } else if (CurrentChannelIndex != 16 && record.cNation != CurrentChannelNation()) {
        label = 900;
        rate = manager.m_byForeignRate;
    }
    char text[128];
    std::snprintf(text, sizeof(text), "%s: %d%%", StrDef(label), rate);
    SetText(ControlById(17252), text);
}

void JFieldSceneAB::WarnExpiringPageItems() {
    const CharacterRecord& record = OwnRecord();
    const ObjectManagerState& manager = *g_pObjectManager;
    const ItemInstance* pages[] = {&record.BagPage[0],
                                   &record.BagPage[1],
                                   &record.BagPage[2],
                                   &record.BagPage[3],
                                   &manager.m_Storage[80],
                                   &manager.m_Storage[81],
                                   &manager.m_Storage[82],
                                   &manager.m_Storage[83],
                                   &manager.m_PranRecord.BagPage[0],
                                   &manager.m_PranRecord.BagPage[1]};
    const int64_t now = platform::GetWallClockSeconds();
    for (const ItemInstance* page : pages) {
        const ItemRecord* item = game_tables::FindItem(page->wItemId);
        if (item == nullptr || item->byNoRefine == 0) continue;
        const int64_t left = static_cast<int64_t>(page->nValue) - now;
        if (left < 1 || left >= kDaySeconds) continue;
        char name[128];
        GetItemDisplayName(page->wItemId, name, sizeof(name));
        char text[256];
        const int hours = static_cast<int>(left / 3600);
        if (hours >= 1) {
            char count[64];
            std::snprintf(count, sizeof(count), "%d%s", hours, StrDef(80));
            FormatTableText(text, sizeof(text), StrDef(1186), static_cast<const char*>(name),
                            static_cast<const char*>(count));
        } else {
            FormatTableText(text, sizeof(text), StrDef(1461), static_cast<const char*>(name));
        }
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
        AddSystemRow(text);
    }
}

void JFieldSceneB::AnnounceStandingChanges(const char* pMsg) {
    if (pMsg == nullptr || m_bStandingsFirst != 0) return;
    const auto* incoming = reinterpret_cast<const uint8_t*>(pMsg);
    const uint8_t* stored = m_Standings;
    auto announce = [this](const char* szText) {
        char text[256];
        FormatTableText(text, sizeof(text), StrDef(337), szText);
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    };
    char inner[256];
    const int warSide = g_pObjectManager->m_byWarSide;
    for (int i = 0; i < 3; ++i) {
        const uint8_t now = incoming[12 + i];
        if ((now & 0x0F) == warSide && (now >> 4) != (stored[12 + i] >> 4)) {
            FormatTableText(inner, sizeof(inner), StrDef(311), i + 1);
            announce(inner);
        }
    }
    for (int i = 0; i < 5; ++i) {
        if ((incoming[15 + i] >> 4) == (stored[15 + i] >> 4)) continue;
        auto* name = dynamic_cast<SText*>(ControlById(15669 + i));
        announce(name != nullptr ? name->GetText() : "");
    }
    for (int i = 0; i < 5; ++i) {
        const uint8_t now = incoming[23 + i];
        const uint8_t before = stored[23 + i];
        if ((now >> 4) != (before >> 4)) {
            FormatTableText(inner, sizeof(inner), StrDef(309), i + 1);
            announce(inner);
        }
        if ((now & 0x0F) != (before & 0x0F)) {
            FormatTableText(inner, sizeof(inner), StrDef(310), i + 1);
            announce(inner);
        }
    }
}

// Chooses the state, updates the rows' status texts and the holder, and last writes times and
// prizes. States 2, 4 and 5 return before that last part, so they leave the prize texts as an
// earlier call wrote them.
void JFieldSceneAB::UpdateNationRaceWindow(DWORD dwNow) {
    // The race's end times are kept in whole seconds of this same clock, so dwNow must come from
    // the same source on every call.
    const int s = static_cast<int>(dwNow / 1000);
    SControl* title = ControlById(kRaceTitle);
    SetText(title, StrDef(2183));
    for (int k = 0; k < kRaceNations; ++k) {
        // The name table is flat with five names per group: group 2, row 3 reads entry 13. A group
        // outside 0 to 6 falls back to group 0, which keeps the index within the seven groups.
        const int group = g_nServerGroup >= 0 && g_nServerGroup < 7 ? g_nServerGroup : 0;
        SetText(ControlById(kRaceName + k), g_szNationName[group * kRaceNations + k]);
    }
    auto showRace = [&](bool bShown) {
        ShowControl(title, bShown);
        for (int id : kRaceHeaders) ShowControl(ControlById(id), bShown);
        for (int k = 0; k < kRaceNations; ++k) {
            for (int base : {kRacePrize, kRaceName, kRaceTime, kRaceStateText, kRaceFrame})
                ShowControl(ControlById(base + k), bShown);
        }
        // The "off" text is the exact opposite of the rest, so the window never shows both.
        ShowControl(ControlById(kRaceOff), !bShown);
    };
    if (m_wRaceShown == 0 && m_wRaceState == 6) {
        showRace(false);
        return;
    }
    showRace(true);

    auto rowText = [&](int nBase, int k, const char* szText, uint32_t dwColor) {
        SControl* control = ControlById(nBase + k);
        SetText(control, szText);
        SetTextColor(control, dwColor);
    };
    auto rowColor = [&](int k, uint32_t dwColor) {
        for (int base : {kRacePrize, kRaceName, kRaceTime, kRaceStateText})
            SetTextColor(ControlById(base + k), dwColor);
    };
    auto validRow = [](int k) { return k >= 0 && k < kRaceNations; };
    // Nations count from 1 and rows from 0, so a character without a nation gets -1, which
    // validRow rejects.
    const int ownRow = OwnRecord().cNation - 1;
    // A 1 or 2 in m_wRaceShown overrides m_wRaceState. The branches for states 1 and 2 write their
    // own number back there, so later calls stay in the same branch until other code changes the
    // field.
    const int state = m_wRaceShown == 1 || m_wRaceShown == 2 ? m_wRaceShown : m_wRaceState;
    char text[128];

    // State 2 takes the own nation as the winner, state 4 the recorded m_wRaceWinner. If that is
    // -1, no row matches and all five are cleared.
    if (state == 2 || state == 4) {
        m_wRaceShown = state == 2 ? 2 : 0;
        const int winner = state == 2 ? ownRow : m_wRaceWinner;
        for (int k = 0; k < kRaceNations; ++k) {
            if (k == winner) {
                rowText(kRaceStateText, k, StrDef(2185), kWinnerColor);
                SetText(title, StrDef(2187));
                const int64_t winTime = m_dwRaceWinTime;
                const std::tm when = EditionLocalTime(&winTime);
                // tm_year counts from 1900 and tm_mon from 0, hence the additions: 109 and 4 print
                // as 2009/05.
                std::snprintf(text, sizeof(text), "%d/%02d/%d %02d:%02d", when.tm_year + 1900,
                              when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
                rowText(kRaceTime, k, text, kWinnerColor);
                m_wRaceLeft[k] = 0;
                rowColor(k, kWinnerColor);
            } else {
                rowText(kRaceTime, k, kNoValue, kWhite);
                rowText(kRaceStateText, k, kNoValue, kWhite);
                m_dwRaceEnd[k] = 0;
                m_wRaceLeft[k] = 0;
                rowColor(k, kWhite);
            }
        }
        return;
    }
    // Times are not touched in this state, so the countdowns stand still. Row 3 is left out of the
    // red text; on the other rows the red text replaces the "no value" just written.
    if (state == 5) {
        for (int k = 0; k < kRaceNations; ++k) {
            if (m_wRaceLeft[k] == kRaceNotStarted) rowText(kRaceStateText, k, kNoValue, kWhite);
            if (k != 3) rowText(kRaceStateText, k, StrDef(2186), kRed);
        }
        return;
    }
    if (state == 1) {
        m_wRaceWinner = static_cast<int16_t>(validRow(ownRow) ? ownRow : -1);
        if (validRow(ownRow)) {
            // The time left is taken from the end time stored by the previous call, which makes
            // the row count down between messages. With 300 left at second 1000 the end is 1300,
            // so at second 1010 this gives 290 and the end stays 1300.
            m_wRaceLeft[ownRow] = static_cast<int16_t>(m_dwRaceEnd[ownRow] - s);
            rowText(kRaceStateText, ownRow, StrDef(2184), kWhite);
            rowColor(ownRow, kWhite);
        }
        m_wRaceShown = 1;
    } else if (state == 3) {
        const int holder = m_wRaceWinner;
        if (validRow(holder)) m_wRaceLeft[holder] = static_cast<int16_t>(m_dwRaceEnd[holder] - s);
        for (int k = 0; k < kRaceNations; ++k) {
            // The running text is set only if the time has dropped since the last call; otherwise
            // the row keeps its present text at this step.
            if (k == holder && m_wRaceLeft[k] < m_wRaceLeftPrev[k]) {
                rowText(kRaceStateText, k, StrDef(2184), kWhite);
            } else if (k != holder) {
                if (m_wRaceLeft[k] == kRaceNotStarted)
                    rowText(kRaceStateText, k, kNoValue, kWhite);
                else if (holder != 3)
                    rowText(kRaceStateText, k, StrDef(2186), kRed);
            }
        }
    } else {
        for (int k = 0; k < kRaceNations; ++k) {
            // In the remaining states the holder is found from the data: it is the row whose time
            // left is lower than at the last call. If several have dropped, the last one wins; if
            // none has, the earlier holder stays.
            if (m_wRaceLeft[k] < m_wRaceLeftPrev[k]) {
                rowText(kRaceStateText, k, StrDef(2184), kWhite);
                m_wRaceWinner = static_cast<int16_t>(k);
            }
        }
    }
    // This pass runs after every state that gets here and has the last word: the marker replaces
    // even the holder's running text. Holder 3 keeps the other rows from turning red, while holder
    // -1 turns every row with a time red.
    const int holder = m_wRaceWinner;
    for (int k = 0; k < kRaceNations; ++k) {
        if (m_wRaceLeft[k] == kRaceNotStarted)
            rowText(kRaceStateText, k, kNoValue, kWhite);
        else if (k != holder && holder != 3)
            rowText(kRaceStateText, k, StrDef(2186), kRed);
    }
    for (int k = 0; k < kRaceNations; ++k) {
        // Must come after the comparisons above, which need the values of the previous call.
        m_wRaceLeftPrev[k] = m_wRaceLeft[k];
        // For a row that is not counting, the end moves along with the clock: 600 left gives 1600
        // at second 1000 and 1601 at second 1001, so the time shown stands still.
        m_dwRaceEnd[k] = s + m_wRaceLeft[k];
        FormatRaceTime(text, sizeof(text), m_dwRaceEnd[k] - s);
        SetText(ControlById(kRaceTime + k), text);
        const bool noPrize = m_wRacePrize == 0 || m_wRaceLeft[k] == kRaceNotStarted || m_dwRaceWinTime > 0;
        char prize[128];
        if (noPrize)
            std::snprintf(prize, sizeof(prize), "%s", kNoValue);
        else
            GetItemDisplayName(m_wRacePrize, prize, sizeof(prize));
        SetText(ControlById(kRacePrize + k), prize);
    }
    // Once a win time is set, the loop above has blanked the prize in every row; this puts it back
    // for the holder alone.
    if (m_wRacePrize != 0 && m_dwRaceWinTime > 0 && validRow(holder)) {
        char prize[128];
        GetItemDisplayName(m_wRacePrize, prize, sizeof(prize));
        SetText(ControlById(kRacePrize + holder), prize);
    }
}
