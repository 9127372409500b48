// Party matching for a dungeon: the server opens the dungeon entry window (0x1019), announces the
// assembled group in window 17825 (0x1045), marks the members who accepted (0x3055) and advances or
// ends the matching (0x3034).
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "ui/battle_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"

namespace {

using namespace field_controls;
using field_messages::HoldsFields;
constexpr size_t kDungeonOfferSize = 24;
constexpr int kEntryWindow = 15361;
constexpr int kEntryWindowSmall = 15380;
constexpr int kGroupTitleText = 1001;
constexpr int kMatchingStateText = 352;
constexpr int kLastMatchingState = 4;
constexpr int kMatchCaption = 11787;
constexpr int kMatchPanel = 10641;
constexpr int kMatchPanelText = 10642;
// The areas named alone; the others are named with their sub-area.
constexpr int kSpecialArea = 10;
constexpr int kFirstLoneArea = 30;
constexpr uint32_t kWaitingColour = 0xFFBBBBBB;
constexpr uint32_t kAnsweredColour = 0xFFFF2222;

#pragma pack(push, 1)
// The arrays are parallel: place i of nIds and place i of byWaiting describe the same member. The
// asserted offsets give (112 - 16) / 4 = 24 places, and 112 + 24 = 136 bytes in all.
struct MSG_MatchingGroup {
    MSG_Header Header;
    int16_t sArea;
    int16_t sSubArea;
    int32_t nIds[kMatchingMembers];
    uint8_t byWaiting[kMatchingMembers];
};
struct MSG_HeaderOnly {
    MSG_Header Header;
};
struct MSG_MatchingValue {
    MSG_Header Header;
    int32_t nValue;
};
#pragma pack(pop)
static_assert(sizeof(MSG_MatchingGroup) == 136);
static_assert(offsetof(MSG_MatchingGroup, nIds) == 16);
static_assert(offsetof(MSG_MatchingGroup, byWaiting) == 112);
static_assert(sizeof(MSG_MatchingValue) == 16);

// A 64-byte name of a table, or an empty one for a number outside it.
template <size_t N, size_t Length>
void TableName(char (&szOut)[Length + 1], const char (&table)[N][Length], int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(N)) {
        szOut[0] = '\0';
        return;
    }
    // The precision stops the read after Length bytes, since a name may fill its table slot
    // without a terminator; the output has one byte more for it.
    std::snprintf(szOut, sizeof(szOut), "%.*s", static_cast<int>(Length), table[nIndex]);
}

void Focus(JFieldSceneAB& scene, SControl* pControl) {
    if (scene.m_pControlContainer != nullptr) scene.m_pControlContainer->SetFocus(pControl);
}

// A button is enabled through its own SetEnabled, so the cast is tried first; a null pointer fails
// the cast and then the test, and nothing happens.
void Enable(SControl* pControl) {
    if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetEnabled(1, 0);
    else if (pControl != nullptr)
        pControl->Enable(1);
}

}  // namespace

void JFieldScene::OnPacketMatchingWindow(char* pMsg) {
    // The offer's window reads up to its seconds at +20.
    if (!HoldsFields(pMsg, kDungeonOfferSize)) return;
    ShowDungeonEntry(pMsg);
    // A party member whom another leads waits in the small window.
    const bool led = m_wPartyLeader != 0 && m_wPartyLeader != OwnCharacterId;
    Focus(*this, Find(*this, led ? kEntryWindowSmall : kEntryWindow));
    Show(Find(*this, kEntryWindow), true);
}

// Replaces the kept group, fills a row for each member it can name, then titles and opens the
// window. Place i means the same member in m_nMatchingIds, m_MatchingRows, m_byMatchingLevels and
// m_bMatchingAccepted, and the accepted message relies on that.
void JFieldScene::OnPacketMatchingGroup(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchingGroup>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // Cleared first because places that get no row below are skipped, and would otherwise keep the
    // former group's name, level or acceptance.
    std::memset(m_MatchingRows, 0, sizeof(m_MatchingRows));
    std::memset(m_byMatchingLevels, 0, sizeof(m_byMatchingLevels));
    std::memset(m_bMatchingAccepted, 0, sizeof(m_bMatchingAccepted));
    // The ids are kept as sent, even those that get no row, so OnPacketMatchingAccepted can still
    // find them.
    std::memcpy(m_nMatchingIds, msg.nIds, sizeof(m_nMatchingIds));
    m_sMatchingArea = msg.sArea;
    m_sMatchingSubArea = msg.sSubArea;
    SListBox* lists[4] = {};
    for (int k = 0; k < 4; ++k) {
        lists[k] = dynamic_cast<SListBox*>(m_pSlotSelectSlots[k]);
        if (lists[k] != nullptr) lists[k]->Clear();
    }

    const CharacterRecord& own = OwnRecord();
    for (int i = 0; i < kMatchingMembers; ++i) {
        const int id = msg.nIds[i];
        if (id <= 0) continue;
        BattleMemberEntry& row = m_MatchingRows[i];
        bool found = false;
        for (const PartyGroupRecord& group : m_PartyTable.Groups) {
            // The !found test ends this loop on a match, and the break after it ends the outer
            // one, so the first group holding the id supplies the row.
            for (int m = 0; m < kPartyGroupMembers && !found; ++m) {
                if (group.sIds[m] != id) continue;
                std::memcpy(row.szName, group.szNames[m], sizeof(group.szNames[m]));
                row.cClass = group.cClass[m];
                m_byMatchingLevels[i] = group.byLevel[m];
                found = true;
            }
            if (found) break;
        }
        // Covers the own character when the party table does not hold it. The level is narrowed to
        // the byte that m_byMatchingLevels stores.
        if (!found && id == OwnCharacterId) {
            std::memcpy(row.szName, own.szName, sizeof(own.szName));
            row.cClass = own.cClass;
            m_byMatchingLevels[i] = static_cast<uint8_t>(own.sLevel);
            found = true;
        }
        if (!found) continue;
        row.szName[sizeof(row.szName) - 1] = '\0';
        row.bySlot = static_cast<uint8_t>(i);
        // Whole groups go to one list each: places 0 to kPartyGroupMembers - 1 to list 0, the next
        // ones to list 1. The quotient has to stay below 4, so kMatchingMembers must not exceed
        // four groups.
        if (SListBox* list = lists[i / kPartyGroupMembers])
            list->AddItem(new SListBoxBFMemberItem(
                m_MatchingRows, i, msg.byWaiting[i] != 0 ? kWaitingColour : kAnsweredColour, 0));
    }

    char area[kInterfaceNameSize + 1];
    TableName(area, m_szDungeonNames, msg.sArea);
    char place[2 * kInterfaceNameSize + 2];
    // Area 30 or area 10 gives just the area's name, while area 12 gives area and sub-area joined
    // by a dash.
    if (msg.sArea >= kFirstLoneArea || msg.sArea == kSpecialArea) {
        std::snprintf(place, sizeof(place), "%s", area);
    } else {
        char subArea[kZoneNameLength + 1];
        TableName(subArea, ZoneNameTable, msg.sSubArea);
        std::snprintf(place, sizeof(place), "%s-%s", area, subArea);
    }
    char title[kStrDefLength + sizeof(place)];
    FormatTableText(title, sizeof(title), StrDef(kGroupTitleText), static_cast<const char*>(place));
    SetText(m_pSlotSelectControls[0], title);  // 17826

    Show(m_pSlotSelectWnd, true);
    Enable(m_pSlotSelectControls[1]);  // 17833
    CloseTeleportWindow();
    Focus(*this, m_pSlotSelectWnd);
    m_dwSlotWindowOpenTime = GameTime();
    SelectTarget(nullptr);
}

void JFieldScene::OnPacketMatchingAccepted(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchingValue>(pMsg);
    // Empty places hold 0 in m_nMatchingIds, so an id of 0 must not get as far as the search.
    if (!HoldsFields(pMsg, sizeof(msg)) || msg.nValue <= 0) return;
    for (int i = 0; i < kMatchingMembers; ++i) {
        if (m_nMatchingIds[i] != msg.nValue) continue;
        m_bMatchingAccepted[i] = 1;
        return;
    }
}

void JFieldScene::OnPacketMatchingState(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchingValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    const int state = msg.nValue;
    if (state < -1) {
        m_dwLetterboxStart = 0;
        m_fSlotSelectValue = 0;
        if (g_pObjectManager != nullptr && g_pObjectManager->m_cEventSequence >= 0) {
            if (g_pObjectManager->m_bEventObject != 0) {
                MSG_HeaderOnly stop{};
                SendTypedRecord(stop, kMsgStopEventScene);
                g_pObjectManager->ClearEventFlag();
            }
            g_pObjectManager->StopEventScene(1);
        }
        m_bRegionEventFlag = 0;
    } else if (state >= 0) {
        m_nMatchingState = state > kLastMatchingState ? kLastMatchingState : state;
        char area[kInterfaceNameSize + 1];
        TableName(area, m_szDungeonNames, m_sMatchingArea);
        SetText(Find(*this, kMatchCaption),
                m_sMatchingArea == kSpecialArea ? area : StrDef(kMatchingStateText + m_nMatchingState));
        SControl* panel = Find(*this, kMatchPanel);
        if (Shown(panel)) {
            Show(panel, false);
            SetText(Find(*this, kMatchPanelText), "");
            Focus(*this, nullptr);
        }
    }
    UpdateHotKeySkillStates();
    Show(Find(*this, kEntryWindowSmall), false);
    m_nDungeonState = 0;
    m_llDungeonOfferEnd = 0;
    CloseTeleportWindow();
    Show(m_pSlotSelectWnd, false);
    m_fSlotSelectValue = 0;
    Focus(*this, nullptr);
    m_dwSlotWindowOpenTime = 0;
}
