// The party-match window of the B layer: its three pages (the search, the registration and the own
// registration), the three drop-downs of purpose, detail and level band filled from the
// party-matching categories ("UI\PM.bin") and the dungeon levels, and the requests of its buttons.
//
// The window's layout: texts 22289-22291 label the search page, which also holds the page buttons
// 22278-22281 and the result list 22423; texts 22292-22296 label the registration pages, whose own
// form also holds the cancel 22402 and update 22403 buttons; 22288 and 22297 are its two headers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/battle_tables.h"
#include "data/party_match_records.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"
#include "ui/stext.h"

namespace {

using S = JFieldSceneB;
constexpr int kGroupSize = 17;
// A dungeon row holds the levels of four bands.
constexpr int kMaxBands = kDungeonLevels;
constexpr int kLastPage = 99;
constexpr uint32_t kGreyCaption = 0xFF555555;
constexpr uint32_t kWhiteCaption = 0xFFFFFFFF;
constexpr uint32_t kRowColour = 0xFFFFFFFF;
constexpr int kTextAny = 708;
constexpr int kTextBand = 352;
constexpr int kTextPurpose = 674;
constexpr int kCloseFrameInRoom = 137;
constexpr int kCloseFrame = 23;

void SetShown(SControl* pControl, bool bShown) {
    if (pControl != nullptr) pControl->Show(bShown ? 1 : 0);
}

// Switches the button and its caption colour together, so a disabled button also looks grey. A
// null button is skipped, which lets callers pass array elements unchecked.
void EnableLook(SButton* pButton, bool bEnabled) {
    if (pButton != nullptr) pButton->SetEnabled(bEnabled ? 1 : 0, bEnabled ? kWhiteCaption : kGreyCaption);
}

// The details of a purpose (0 or 1) are the second and third blocks of the categories.
const PartyMatchEntry* DetailEntry(const S& s, int nPurpose, int nDetail) {
    // A choice of -1 (nothing picked yet) ends here as null. BandCount and EntryName accept that
    // null, so their callers need no test of their own.
    if (nPurpose < 0 || nPurpose > 1 || nDetail < 0 || nDetail >= kGroupSize) return nullptr;
    // The first block is stepped over: purpose 1 with detail 5 reads entry (1 + 1) * 17 + 5 = 39.
    return &s.m_PartyMatchTable[(nPurpose + 1) * kGroupSize + nDetail];
}

// The file's band count is bounded by the levels a dungeon row holds.
int BandCount(const PartyMatchEntry* pEntry) {
    return pEntry != nullptr ? std::clamp<int>(pEntry->sSubEntries, 0, kMaxBands) : 0;
}

// The level that band `nBand` (from 1) of a dungeon row asks for; 0 for none.
int BandLevel(int nDungeonRow, int nBand) {
    // Bands count from 1 but the lookup counts from 0, so band 1 asks for index 0.
    const DungeonRecord* record = game_tables::FindDungeon(nDungeonRow, nBand - 1);
    return record != nullptr ? record->byField21 : 0;
}

void EntryName(const PartyMatchEntry* pEntry, char (&szOut)[sizeof(PartyMatchEntry::szName) + 1]) {
    // The precision stops the read at the field's size, so a name that fills the whole field
    // without a terminator is still copied correctly.
    std::snprintf(szOut, sizeof(szOut), "%.*s", static_cast<int>(sizeof(PartyMatchEntry::szName)),
                  pEntry != nullptr ? pEntry->szName : "");
}

void AddRow(SListBox* pList, const char* szText, int nValue) {
    if (pList == nullptr) return;
    auto* row = new SListBoxItem(szText, kRowColour, 0, 0, 100, 20, 0, 0, 1, 0);
    // The value keeps the entry's own number. It can differ from the row's position, because the
    // fill loops leave out entries above the own level.
    row->m_nValue = nValue;
    pList->AddItem(row);
}

}  // namespace

int JFieldSceneB::OwnPartyMatchLevel() {
    return OwnRecord().sLevel;
}

// Runs whenever a choice changes, so that rows found for the old choice disappear and the next
// search starts at page 0 again.
void JFieldSceneB::ResetPartyMatchResults() {
    if (m_pPmResultList != nullptr) {
        m_pPmResultList->Clear();
        m_pPmResultList->m_nSelection = -1;
    }
    m_cPmPage = 0;
}

// As the window opens: a registered party sees its own registration, anyone else a fresh search.
void JFieldSceneB::ResetPartyMatchWindow() {
    ResetPartyMatchResults();
    const bool inRoom = m_bPmRegistered != 0;
    if (!inRoom) {
        for (SControl* selector : m_pPmSelectors) field_ui::SetText(selector, "");
        for (int& choice : m_nPmChoice) choice = -1;
    }
    // Starts grey because no complete choice exists yet; PickPartyMatchOption enables it once the
    // choice can be registered.
    EnableLook(m_pPmButtons[0], false);
    field_ui::SetText(m_pPmPageControls[2], "");
    field_ui::SetFrame(m_pPmPageControls[4], inRoom ? kCloseFrameInRoom : kCloseFrame);
    // Comes after the choices were cleared, since SetPartyMatchTab reads them to decide which
    // drop-down buttons to grey.
    SetPartyMatchTab(inRoom ? 2 : 0);
}

void JFieldSceneB::SetPartyMatchTab(int nTab) {
    if (nTab < 0 || nTab > 2) return;
    // Two tab buttons serve three pages. Tab 1 leads to page 2 when a registration exists, and
    // pages 1 and 2 both light tab button 1.
    const int page = nTab == 2 || (nTab == 1 && m_bPmRegistered != 0) ? 2 : nTab;
    SButton* pageTab = m_pPmTabs[page == 0 ? 0 : 1];
    // Taken before the loop below resets the tab looks, so that the test sees the state from
    // before this call.
    const bool already = page == m_wPmTab && pageTab != nullptr && pageTab->m_bSelected != 0;
    SetShown(m_pPmPopupControls[0], false);
    for (SButton* tab : m_pPmTabs) SetTabButtonLook(tab, 0);
    if (nTab == 0 && m_nPmChoice[0] < 0) EnableLook(m_pPmDropButtons[0], false);
    if (m_nPmChoice[2] < 0 || BandCount(DetailEntry(*this, m_nPmChoice[0], m_nPmChoice[1])) == 0)
        EnableLook(m_pPmDropButtons[2], false);
    // The page is already up: its texts and choices stay as they are, and just the selected look
    // that the loop took away is put back.
    if (already) {
        SetTabButtonLook(pageTab, 1);
        return;
    }
    m_wPmTab = static_cast<int16_t>(page);
    for (int k = 0; k < 3; ++k) SetShown(m_pPmTexts[k], page == 0);
    // Control 4 of this array is left out: its frame is set by ResetPartyMatchWindow and its
    // visibility does not depend on the page.
    for (int k = 0; k < 4; ++k) SetShown(m_pPmPageControls[k], page == 0);
    SetShown(m_pPmResultList, page == 0);
    for (int k = 3; k < 8; ++k) SetShown(m_pPmTexts[k], page != 0);
    SetShown(m_pPmButtons[2], page == 2);
    SetShown(m_pPmButtons[3], page == 2);
    // One row per page: the window header, then the caption of text 8. Page 2 takes strings 1839
    // and 1856.
    static constexpr int kHeaders[3][2] = {{1837, 1836}, {1838, 1855}, {1839, 1856}};
    field_ui::SetText(m_pPmHeader, StrDef(kHeaders[page][0]));
    field_ui::SetText(m_pPmTexts[8], StrDef(kHeaders[page][1]));
    if (page == 0) {
        // A registered party's choice starts from its registration, so the comparison in
        // PickPartyMatchOption finds no change until a different option is picked.
        if (m_bPmRegistered != 0) std::memcpy(m_nPmChoice, m_nPmRegChoice, sizeof(m_nPmChoice));
    } else if (page == 1) {
        field_ui::SetText(m_pPmTabs[1], StrDef(1838));
    } else {
        field_ui::SetText(m_pPmTabs[1], StrDef(1839));
        // The own registration as texts: purpose, detail and band.
        const int purpose = m_nPmRegChoice[0];
        const PartyMatchEntry* entry = DetailEntry(*this, purpose, m_nPmRegChoice[1]);
        field_ui::SetText(m_pPmSelectors[0],
                          purpose == 0 || purpose == 1 ? StrDef(kTextPurpose + purpose) : "");
        char name[sizeof(PartyMatchEntry::szName) + 1];
        EntryName(entry, name);
        field_ui::SetText(m_pPmSelectors[1], name);
        const int band = m_nPmRegChoice[2];
        // Band 0 passes as well, so the strings used run from 352 to 356. Purpose 1 and entries
        // without bands leave the text empty.
        const bool banded = purpose != 1 && BandCount(entry) > 0 && band >= 0 && band <= kMaxBands;
        field_ui::SetText(m_pPmSelectors[2], banded ? StrDef(kTextBand + band) : "");
    }
    SetTabButtonLook(pageTab, 1);
}

void JFieldSceneB::TogglePartyMatchDropDown(int nList) {
    if (nList < 0 || nList > 2) return;
    if (field_ui::Shown(m_pPmLists[nList])) {
        ClosePartyMatchDropDown(nList);
        return;
    }
    // The lists depend on each other from left to right. The band list needs purpose 0 and a
    // specific detail: detail 0 means any and has no bands to offer, so purpose 0 with detail 0
    // gets message 1535.
    const bool allowed = nList == 0 || (nList == 1 && m_nPmChoice[0] >= 0) ||
                         (nList == 2 && m_nPmChoice[0] == 0 && m_nPmChoice[1] >= 1);
    if (!allowed) {
        control_events::ShowSecondMessageBox(*this, 1535, 0);
        return;
    }
    SetShown(m_pPmLists[nList], true);
    SetShown(m_pPmDropPanels[nList], true);
    for (int k = 0; k < 3; ++k) {
        // While a list is open, the drop-down buttons and the result list take no clicks.
        // ClosePartyMatchDropDown undoes this, so a list that is merely hidden would leave them
        // dead.
        if (m_pPmDropButtons[k] != nullptr) m_pPmDropButtons[k]->m_bInteractive = 0;
        if (k != nList) EnableLook(m_pPmDropButtons[k], false);
    }
    if (m_pPmResultList != nullptr) m_pPmResultList->m_bInteractive = 0;
}

// A drop-down closes: the selectors take clicks again, as far as the choices so far allow.
void JFieldSceneB::ClosePartyMatchDropDown(int nList) {
    SetShown(m_pPmLists[nList], false);
    SetShown(m_pPmDropPanels[nList], false);
    for (SButton* button : m_pPmDropButtons) {
        if (button != nullptr) button->m_bInteractive = 1;
    }
    if (m_pPmResultList != nullptr) m_pPmResultList->m_bInteractive = 1;
    EnableLook(m_pPmDropButtons[0], true);
    if (m_nPmChoice[0] >= 0) EnableLook(m_pPmDropButtons[1], true);
    if (m_nPmChoice[0] != 1 && m_nPmChoice[1] >= 1) EnableLook(m_pPmDropButtons[2], true);
}

// Turns a clicked row into a choice: the selector takes the row's text, the later choices are
// reset where they depend on it, the drop-down closes, and then the search is sent or the buttons
// are updated.
void JFieldSceneB::PickPartyMatchOption(int nList, int nRow) {
    if (nList < 0 || nList > 2) return;
    SListBox* list = m_pPmLists[nList];
    if (!field_ui::Shown(list)) return;
    SListBoxItem* row = list->GetItem(nRow);
    if (row == nullptr) return;
    SetShown(list, false);
    field_ui::SetText(m_pPmSelectors[nList], row->GetText());
    // References into m_nPmChoice, so the assignments below change the scene's state directly.
    int& purpose = m_nPmChoice[0];
    int& detail = m_nPmChoice[1];
    int& band = m_nPmChoice[2];
    bool greyBand = false;
    if (nList == 0) {
        // The comparison needs the old purpose, so it stands before the assignment. Picking the
        // same purpose again keeps the detail list.
        if (nRow != purpose && (nRow == 0 || nRow == 1)) FillPartyMatchDetails(nRow);
        ResetPartyMatchResults();
        purpose = nRow;
        // Zero means any, unlike -1, which means not chosen yet.
        detail = 0;
        band = 0;
        field_ui::SetText(m_pPmSelectors[1], StrDef(kTextAny));
        field_ui::SetText(m_pPmSelectors[2], purpose == 0 ? StrDef(kTextAny) : "");
        greyBand = true;
    } else if (nList == 1) {
        const int chosen = row->m_nValue;
        if (chosen != detail) {
            ResetPartyMatchResults();
            if (m_pPmLists[2] != nullptr) m_pPmLists[2]->Clear();
            // Purpose 1 has no band to pick and carries band 1 throughout.
            band = purpose == 0 ? 0 : 1;
            detail = chosen;
            const PartyMatchEntry* entry = DetailEntry(*this, purpose, detail);
            const int bands = BandCount(entry);
            if (detail == 0) {
                field_ui::SetText(m_pPmSelectors[2], purpose == 0 ? StrDef(kTextAny) : "");
            } else if (bands == 0) {
                // An entry without bands takes band 1, which satisfies the test for a complete
                // choice further down although the player cannot pick a band.
                band = 1;
            } else {
                AddRow(m_pPmLists[2], StrDef(kTextAny), 0);
                for (int i = 1; i <= bands; ++i) {
                    // Bands up to one level above the own value are offered: at own level 50 a
                    // band of level 51 is listed and one of level 52 is left out.
                    if (BandLevel(entry->sRequirement, i) > OwnPartyMatchLevel() + 1) continue;
                    AddRow(m_pPmLists[2], StrDef(kTextBand + i), i);
                }
            }
            greyBand = purpose == 1 || bands == 0;
        }
    } else if (row->m_nValue != band) {
        ResetPartyMatchResults();
        band = row->m_nValue;
    }
    ClosePartyMatchDropDown(nList);
    // Must follow the close, which can enable the band button again from the purpose and detail
    // alone.
    if (greyBand) EnableLook(m_pPmDropButtons[2], false);

    // On the search tab a pick sends the search at once, even when the same row was picked again.
    if (m_pPmTabs[0] != nullptr && m_pPmTabs[0]->m_bSelected != 0) SendSelection();
    if (m_bPmRegistered == 0) {
        // Any is good enough for a search but not for a registration under purpose 0: detail 3
        // with band 0 stays grey, detail 3 with band 2 enables the button. Purpose 1 needs just
        // the detail.
        EnableLook(m_pPmButtons[0],
                   (purpose == 0 && detail >= 1 && band >= 1) || (purpose == 1 && detail >= 1));
    } else if (m_wPmTab == 2) {
        // An update makes sense only when at least one of the three choices differs from the
        // registered ones.
        const bool changed = std::memcmp(m_nPmChoice, m_nPmRegChoice, sizeof(m_nPmChoice)) != 0;
        EnableLook(m_pPmButtons[3], changed && band >= 1);
    }
}

// The detail list of a purpose; purpose 0 leaves out the entries above the own level.
void JFieldSceneB::FillPartyMatchDetails(int nPurpose) {
    SListBox* list = m_pPmLists[1];
    if (list == nullptr) return;
    list->Clear();
    for (int i = 0; i < kGroupSize; ++i) {
        // Used without a null test, so the purpose must be 0 or 1; PickPartyMatchOption checks
        // that before it calls.
        const PartyMatchEntry* entry = DetailEntry(*this, nPurpose, i);
        // The first empty name ends the block, so entries behind a gap are not listed.
        if (entry->szName[0] == '\0') break;
        // The same margin as for the bands: an entry whose first band has level 30 is listed from
        // own level 29 on. A requirement of 0 skips the level test.
        if (nPurpose == 0 && entry->sRequirement != 0 &&
            OwnPartyMatchLevel() < BandLevel(entry->sRequirement, 1) - 1)
            continue;
        char name[sizeof(PartyMatchEntry::szName) + 1];
        EntryName(entry, name);
        AddRow(list, name, i);
    }
}

void JFieldSceneB::RegisterPartyMatch() {
    if (m_pPmTabs[1] != nullptr && m_pPmTabs[1]->m_bSelected != 0) {
        // A purpose without bands registers its one band.
        if (m_nPmChoice[0] == 1) m_nPmChoice[2] = 1;
        MSG_PartyMatchRegister msg{};
        msg.byPurpose = static_cast<uint8_t>(m_nPmChoice[0] + 1);
        msg.byDetail = static_cast<uint8_t>(m_nPmChoice[1]);
        msg.byBand = static_cast<uint8_t>(m_nPmChoice[2]);
        SendTypedRecord(msg, kMsgPartyMatchEntry);
        return;
    }
    if (m_wPartyLeader != 0 && m_wPartyLeader != OwnCharacterId) {
        ShowNoticeText(1876);
        return;
    }
    SetPartyMatchTab(1);
}

void JFieldSceneB::CancelPartyMatchRegistration() {
    for (int& choice : m_nPmRegChoice) choice = -1;
    m_bPmRegistered = 0;
    SetShown(m_pPartyMatchWnd, false);
    SendHeaderOnly(kMsgCancel);
}

void JFieldSceneB::WhisperPartyMatchMember() {
    if (m_cEventMode1099 == 0) return;
    auto* members = dynamic_cast<SListBox*>(m_pPmPopupControls[2]);  // 22795
    SListBoxItem* row = members != nullptr ? members->GetItem(m_nPmRow) : nullptr;
    if (row == nullptr) return;
    // A member row keeps the member's 16-byte name; any other row shows its own text.
    char name[sizeof(PartyMatchMember::szName) + 1] = {};
    // The buffer is zeroed and one byte longer than the name, so a name of full length still ends
    // in a terminator.
    if (auto* member = dynamic_cast<SListBoxPMATCHItem*>(row))
        std::memcpy(name, member->m_Record, sizeof(PartyMatchMember::szName));
    else
        std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(name) - 1),
                      row->GetText() != nullptr ? row->GetText() : "");
    OnControlEvent(8296, 0);
    char line[sizeof(name) + 4];
    std::snprintf(line, sizeof(line), "/%s ", name);
    field_ui::SetText(m_pChatInput, line);
    SetShown(m_pChatInputBar, true);
    if (m_pChatInput != nullptr) control_events::Focus(*this, m_pChatInput);
}

void JFieldSceneB::JoinPartyMatchParty() {
    if (m_pPmResultList != nullptr) {
        for (int i = 0; i < m_pPmResultList->m_sCount; ++i) {
            auto* room = dynamic_cast<SListBoxPMATCHItem*>(m_pPmResultList->GetItem(i));
            if (room == nullptr || room->m_sRoom != m_wPmParty) continue;
            const PartyMatchEntry* entry = DetailEntry(*this, room->m_byCategory, room->m_byEntry);
            if (entry != nullptr && room->m_byLevelBand >= 1 &&
                BandLevel(entry->sRequirement, room->m_byLevelBand) > OwnPartyMatchLevel() + 1) {
                ShowNoticeText(1900);
                return;
            }
            break;
        }
    }
    MSG_PartyMatchJoin msg{};
    msg.sParty = m_wPmParty;
    SendTypedRecord(msg, kMsgJoin);
}

// Minimised, the window leaves its indicator, the party list panel.
void JFieldSceneB::MinimisePartyMatch() {
    SetShown(m_pPartyListPanel, true);
    TogglePartyMatchWindow();
    control_events::ClearFocus(*this);
}

int JFieldSceneB::StepPartyMatchPage(int nStep) {
    // Worked out as an int so that a step back from page 0 gives -1 and is refused; stored in the
    // byte directly it would wrap to 255.
    const int page = m_cPmPage + nStep;
    if (page < 0 || page > kLastPage) return 0;
    m_cPmPage = static_cast<uint8_t>(page);
    SendSelection();
    return 1;
}
