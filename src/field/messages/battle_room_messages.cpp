// The battle room the own character is in: the lobby's room list, joining, creating and the room's
// slots, settings, master and chat; then the battle: its start (sides, scoreboard, the team
// battle's actions), the team list that tells fighters from spectators, and the result. Every
// slot index from the server is checked against the 48 slots before it is used.
#include "field/messages/battle_room_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/messages/service_window_messages.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

namespace {

using namespace field_controls;
using field_messages::HoldsFields;

constexpr int kBattleRoomWindow = 17665;
// The position in this array is the tab number, so the order must match kRoomTab and kResultTab.
constexpr int kTabPanels[] = {17666, 17697, 17745, 17777};
constexpr int kRoomTab = 2;
constexpr int kResultTab = 3;
constexpr int kChatEdit = 17771;
// Each chat line is added to both lists, and both are cleared together when the room is left.
constexpr int kChatLists[] = {17770, 17738};
constexpr int kScoreboard = 17809;
constexpr int kSideValueTexts[] = {17816, 17817};
constexpr int kGoalText = 17814;
constexpr int kSideMarker = 17818;
constexpr int kTeamNameTexts[] = {17810, 17812};
constexpr int kTeamLines[] = {17779, 17780};
constexpr int kResultLine = 17801;
constexpr int kFigureTexts[] = {17802, 17803, 17804};
constexpr int kCentredControl = 8545;
constexpr int kCentredY = 73;
constexpr int kTeamNames[] = {1093, 1094};
constexpr int kMasterText = 1010;
constexpr int kStartAnswerText = 2122;
constexpr uint32_t kOwnChatColour = 0xFFFFAAFF;
constexpr uint32_t kChatColour = 0xFFF0F0F0;
constexpr uint32_t kDrawColour = 0xFFAAFFAA;
constexpr uint32_t kWonColour = 0xFFFFFFAA;
constexpr uint32_t kLostColour = 0xFFFF3333;
// This server group changes two things: the side sizes of the team battle and whether the battle
// start sends the action requests.
constexpr int kTeamBattleGroup = 6;
constexpr int kSpectatorRole = 2;
constexpr int kFighterRole = 1;
constexpr int kBattleActions = 20;
// Indexed by faction minus one, so faction 1 puts the marker at 8 and faction 2 at 189.
constexpr int kBattleValuePanelX[] = {8, 189};
constexpr int kBattleValuePanelY = 19;
// The goal values of a battle table row: five int32 from byte 60.
constexpr int kGoalValueFirst = 6;
constexpr int kGoalValues = 5;

// Guards the indexing of the slot array. Slot numbers arrive as a byte, six bits or an int32, and
// each of these can hold more than 47.
bool ValidSlot(int nSlot) {
    return nSlot >= 0 && nSlot < kBattleSlots;
}

// The slot number of a packed room-and-slot word.
int SlotOfWord(uint32_t dwWord) {
    // Room 5 with slot 10 is packed as 10 x 64 + 5 = 645, and 645 >> 6 gives 10 back. Six bits
    // reach 63, so a caller must still check the result before using it as an index.
    return static_cast<int>((dwWord >> 6) & 0x3F);
}

void SendPage(int nPage) {
    struct {
        MSG_Header Header;
        int32_t nPage;
    } request{};
    request.nPage = nPage;
    SendTypedRecord(request, kMsgBattleRoomPage);
}

// The room's goal: the value at the goal index of the battle table's row for the mode, 0 for a
// mode or an index outside the table.
int RoomGoal(const JFieldScene& scene) {
    const BattlefieldRecord* row = game_tables::FindBattlefield(scene.m_nBattleRoomKind);
    const int goal = scene.m_BattleRoom.Header[kRoomGoalByte];
    // The goal index is an unsigned byte, so only its upper end needs a check. Index 2 reads
    // nField36[8], the third goal value.
    if (row == nullptr || goal >= kGoalValues) return 0;
    return row->nField36[kGoalValueFirst + goal];
}

// Depends on the stored room kind and on the room header's team-size byte, so both must be up to
// date before a team list or a result is handled.
int SideSizeOf(const JFieldScene& scene) {
    return BattleSideSize(scene.m_nBattleRoomKind, scene.m_BattleRoom.Header[kRoomTeamSizeByte],
                          g_nServerGroup);
}

void AddChatLine(JFieldScene& scene, const char* szLine, uint32_t dwColour) {
    for (int id : kChatLists) {
        // Each list gets an item object of its own. A control that is absent or of another type is
        // skipped.
        if (auto* list = dynamic_cast<SListBox*>(Find(scene, id)))
            list->AddItem(new SListBoxItem(szLine, dwColour, 0, 0, 0, 0, 0, 0, 0, 0));
    }
}

void ClearChatLists(JFieldScene& scene) {
    for (int id : kChatLists) {
        if (auto* list = dynamic_cast<SListBox*>(Find(scene, id))) list->Clear();
    }
}

// The room tab with the room redrawn and the window active: joined and created rooms end so.
void OpenRoomView(JFieldScene& scene) {
    ShowBattleRoomTab(scene, kRoomTab);
    scene.RefreshBattleRoom();
    ActivateBattleRoomWindow(scene);
}

}  // namespace

int BattleSideSize(int nMode, int nTeamSizeIndex, int nServerGroup) {
    if (nMode == kTeamBattleMode && nServerGroup == kTeamBattleGroup) {
        constexpr int kSizes[] = {3, 6, 8};
        // With 0 as the size no slot number lies below it, so an unknown index leaves both sides
        // without fighters.
        return nTeamSizeIndex >= 0 && nTeamSizeIndex < 3 ? kSizes[nTeamSizeIndex] : 0;
    }
    // Index 0 gives 6 and index 3 gives 24, which is a whole side.
    return (nTeamSizeIndex + 1) * 6;
}

void ShowBattleRoomTab(JFieldScene& scene, int nTab) {
    for (int id : kTabPanels) Show(Find(scene, id), false);
    // The tab number is stored even when it is outside 0 to 3. All four panels then stay hidden.
    scene.m_BattleRoom.nTab = nTab;
    if (nTab >= 0 && nTab < 4) Show(Find(scene, kTabPanels[nTab]), true);
}

void ActivateBattleRoomWindow(JFieldScene& scene) {
    SControl* window = Find(scene, kBattleRoomWindow);
    Show(window, true);
    if (window != nullptr && scene.m_pControlContainer != nullptr)
        scene.m_pControlContainer->m_pActiveWindow = window;
}

// Without a team battle nSecond is never read, so such a caller may pass the same array twice.
void SetBattleTeamLines(JFieldScene& scene, bool bTeamBattle, const int (&nFirst)[2],
                        const int (&nSecond)[2]) {
    for (int t = 0; t < 2; ++t) {
        char line[kStrDefLength * 2];
        if (bTeamBattle) {
            std::snprintf(line, sizeof line, "%s (%d/%d)", StrDef(kTeamNames[t]), nFirst[t], nSecond[t]);
        } else {
            std::snprintf(line, sizeof line, "%s (%d)", StrDef(kTeamNames[t]), nFirst[t]);
        }
        SetText(Find(scene, kTeamLines[t]), line);
    }
}

void LeaveBattlePranInteraction(JFieldScene& scene) {
    constexpr int kBattleInteraction = 6;
    // Only the battle's own interaction is ended. Any other mode keeps running.
    if (g_nPranInteractionMode == kBattleInteraction) scene.SetPranInteractionMode(0);
}

// ---- the lobby ----

void JFieldScene::OnPacketBattleRoomList(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomList>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    m_BattleRoom.nPage = msg.nPage;
    static_assert(sizeof(m_BattleRoom.Rooms) == sizeof(msg.Rooms));
    std::memcpy(m_BattleRoom.Rooms, msg.Rooms, sizeof(msg.Rooms));
    // The slot and result records belong to a room, so the arrival of the lobby list drops them
    // before the page is redrawn.
    std::memset(m_BattleRoom.Slots, 0, sizeof(m_BattleRoom.Slots));
    std::memset(m_BattleRoom.Results, 0, sizeof(m_BattleRoom.Results));
    RefreshBattleRoomPage();
}

void JFieldScene::OnPacketBattleRoomJoined(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomJoined>(pMsg);
    // The own slot's record starts at byte 64 and its number is at byte 16 of it, so 81 of the 84
    // bytes are enough to pass.
    if (!HoldsFields(pMsg, offsetof(MSG_BattleRoomJoined, OwnSlot) + kSlotNumberByte + 1)) return;
    std::memcpy(m_BattleRoom.Header, msg.Room, sizeof(msg.Room));
    m_BattleRoom.nRoomValue = msg.nRoomValue;
    const int own = msg.OwnSlot[kSlotNumberByte];
    // The room header and value are already stored at this point. A slot number past the 48 stops
    // only the slot record and the opening of the room view.
    if (!ValidSlot(own)) return;
    m_BattleRoom.nOwnSlot = own;
    std::memcpy(m_BattleRoom.Slots[own], msg.OwnSlot, kBattleSlotSize);
    m_BattleRoom.nInRoomValue = 0;
    OpenRoomView(*this);
}

// Unlike the join, this message brings all 48 slot records, and it names the own slot in a
// separate byte after them.
void JFieldScene::OnPacketBattleRoomCreated(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomCreated>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    std::memcpy(m_BattleRoom.Header, msg.Room, sizeof(msg.Room));
    m_BattleRoom.nRoomValue = msg.nRoomValue;
    // The room kind follows the mode byte of the new header. Later handlers choose the battle's
    // rules and message forms by it.
    m_nBattleRoomKind = m_BattleRoom.Header[kRoomModeByte];
    if (!ValidSlot(msg.byOwnSlot)) return;
    RefreshBattleRoomList(-1);
    m_BattleRoom.nOwnSlot = msg.byOwnSlot;
    // The created room keeps the state value the server gave it.
    m_BattleRoom.nInRoomValue = msg.byInRoomValue;
    std::memcpy(m_BattleRoom.Slots, msg.Slots, sizeof(msg.Slots));
    OpenRoomView(*this);
}

void JFieldScene::OnPacketBattleRoomSlot(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomSlot>(pMsg);
    // The record must reach its own slot number: 12 + 16 + 1 = 29 of the 32 bytes.
    if (!HoldsFields(pMsg, offsetof(MSG_BattleRoomSlot, Slot) + kSlotNumberByte + 1)) return;
    const int slot = msg.Slot[kSlotNumberByte];
    if (!ValidSlot(slot)) return;
    std::memcpy(m_BattleRoom.Slots[slot], msg.Slot, kBattleSlotSize);
    RefreshBattleRoom();
}

void JFieldScene::OnPacketBattleRoomSlotClear(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomValue>(pMsg);
    // Here the plain value is a slot index. It is signed, so the check also refuses negative
    // numbers before the record is cleared.
    if (!HoldsFields(pMsg, sizeof(msg)) || !ValidSlot(msg.nValue)) return;
    std::memset(m_BattleRoom.Slots[msg.nValue], 0, kBattleSlotSize);
    RefreshBattleRoom();
}

void JFieldScene::OnPacketBattleRoomInfo(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomInfo>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    uint8_t* header = m_BattleRoom.Header;
    std::memcpy(header, msg.szName, sizeof(msg.szName));
    // A name may fill all 32 bytes, and the zero at byte 32 ends it.
    header[sizeof(msg.szName)] = 0;
    // Byte 48 is the first of the room value after the header.
    constexpr int kSettingBytes[] = {36, 39, 37, 47};
    // Setting 2 lands on byte 37, the goal index that RoomGoal reads. The stored header ends at
    // byte 47, which is why the fifth setting is handled apart.
    for (int i = 0; i < 4; ++i) header[kSettingBytes[i]] = msg.bySetting[i];
    // Replaces only the lowest byte of the room value: 0x12345678 with a setting of 9 becomes
    // 0x12345609. The unsigned arithmetic keeps the other 24 bits as they were.
    m_BattleRoom.nRoomValue =
        static_cast<int32_t>((static_cast<uint32_t>(m_BattleRoom.nRoomValue) & ~0xFFu) | msg.bySetting[4]);
    // The name and the settings leave byte 35 alone, so this takes the mode that the header
    // already held.
    m_nBattleRoomKind = header[kRoomModeByte];
    RefreshBattleRoomList(-1);
    ShowBattleRoomTab(*this, kRoomTab);
    RefreshBattleRoom();
    ActivateBattleRoomWindow(*this);
    ShowNoticeText(kMasterText);
}

void JFieldScene::OnPacketBattleRoomOwnSlot(char* pMsg) {
    if (!HoldsFields(pMsg, sizeof(MSG_Header) + 1)) return;
    // The ready flag is cleared in the old slot, so this has to come before the own slot number
    // changes.
    if (ValidSlot(m_BattleRoom.nOwnSlot)) m_BattleRoom.Slots[m_BattleRoom.nOwnSlot][kSlotReadyByte] = 0;
    // The cast keeps bytes from 128 up from turning negative where char is signed: 0xFF becomes
    // 255 and then fails the slot check.
    const int own = static_cast<uint8_t>(pMsg[sizeof(MSG_Header)]);
    // A slot past the 48 leaves the own character without one.
    m_BattleRoom.nOwnSlot = ValidSlot(own) ? own : -1;
    RefreshBattleRoom();
}

void JFieldScene::OnPacketBattleTimer(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomValue>(pMsg);
    if (msg.Header.Size != sizeof(msg)) return;
    // The message gives the time left in seconds, and the stored value is the moment of the end on
    // the GameTime clock. A value of 90 lies 90000 ahead of now.
    m_dwBattleEndTime = GameTime() + static_cast<DWORD>(msg.nValue) * 1000u;
}

// The two 16-bit fields have two readings. In the team battle they are a character id and its
// value, in other modes simply two signed numbers that are stored as they come.
void JFieldScene::OnPacketBattleMemberValue(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleMemberValue>(pMsg);
    if (m_nBattleRoomKind != kTeamBattleMode) {
        if (!HoldsFields(pMsg, sizeof(msg))) return;
        m_nBattleMemberValues[0] = static_cast<int16_t>(msg.wId);
        m_nBattleMemberValues[1] = static_cast<int16_t>(msg.wValue);
        return;
    }
    // The team battle uses only the low byte of the value, so 12 + 2 + 1 = 15 bytes are enough.
    if (!HoldsFields(pMsg, offsetof(MSG_BattleMemberValue, wValue) + 1)) return;
    const auto value = static_cast<uint8_t>(msg.wValue & 0xFF);
    // A zero for the own character is compared with the value recorded before it. If the map holds
    // 1, this zero is only recorded, and a second zero then runs the box's OK path directly. The
    // comparison must therefore come before the map is updated below.
    if (msg.wId == OwnCharacterId && m_pMyHuman != nullptr && value == 0) {
        const auto known = m_BattleMemberMap.find(msg.wId);
        // Only the first zero, or one after a zero, answers the box: the member has left.
        if (known == m_BattleMemberMap.end() || known->second == 0) {
            SetMessageBoxPurpose(6);
            OnMessageBoxOk();
        }
    }
    // Values are recorded only for characters in view. Both the map and the character object get
    // the value, so they agree.
    JHuman* human = InView(*this, msg.wId);
    if (human == nullptr) return;
    m_BattleMemberMap[msg.wId] = value;
    human->m_nBattleMemberValue = value;
}

// ---- the room ----

void JFieldScene::OnPacketBattleRoomFull(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomFull>(pMsg);
    // The size must match exactly, because the whole message is used down to the master slot in
    // its last four bytes.
    if (msg.Header.Size != sizeof(msg)) return;
    std::memcpy(m_BattleRoom.Header, msg.Room, sizeof(msg.Room));
    m_BattleRoom.nRoomValue = msg.nRoomValue;
    std::memcpy(m_BattleRoom.Slots, msg.Slots, sizeof(msg.Slots));
    // Kept as sent: the room view checks the master slot before it marks one.
    m_BattleRoom.nMasterSlot = msg.nMasterSlot;
    ShowBattleRoomTab(*this, kRoomTab);
    RefreshBattleRoom();
    ActivateBattleRoomWindow(*this);
    Show(Find(*this, kScoreboard), false);
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(Find(*this, kChatEdit));
    // A full room also ends a battle on the client. The flags, faction and team are reset before
    // the nation views are refreshed, and the scoreboard is already hidden by then.
    g_bBattle = g_bBattleRunning = 0;
    g_sOwnFaction = 0;
    g_sOwnBattleTeam = 0;
    RefreshNationViews(*this);
    LeaveBattlePranInteraction(*this);
    if (g_bObserverMode != 0) SetObserverMode(0);
    // Lifted before the hot keys are updated, so that the update runs without the restriction.
    m_bSkillRestriction = 0;
    UpdateHotKeySkillStates();
}

// Moves a slot record and lets the own slot number follow if it was the own character that moved.
// Both ends are checked before either is used as an index.
void JFieldScene::OnPacketBattleRoomSlotMove(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomSlotMove>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg)) || !ValidSlot(msg.byFrom) || !ValidSlot(msg.byTo)) return;
    if (msg.byFrom == m_BattleRoom.nOwnSlot) m_BattleRoom.nOwnSlot = msg.byTo;
    // The record goes through a copy, and the target is written after the source is cleared. A
    // move from a slot to itself therefore keeps its record.
    uint8_t moved[kBattleSlotSize];
    std::memcpy(moved, m_BattleRoom.Slots[msg.byFrom], kBattleSlotSize);
    std::memset(m_BattleRoom.Slots[msg.byFrom], 0, kBattleSlotSize);
    // The record carries its own index, which must match its new place: moving 5 to 30 writes 30
    // here. The chat handler compares against this byte to recognise the own lines.
    moved[kSlotNumberByte] = msg.byTo;
    std::memcpy(m_BattleRoom.Slots[msg.byTo], moved, kBattleSlotSize);
    RefreshBattleRoom();
}

void JFieldScene::OnPacketBattleRoomReady(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomReady>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // The slot comes from bits 6 to 11 of the word, so it can be as high as 63 and is checked
    // before the ready byte is written.
    const int slot = SlotOfWord(msg.dwRoomSlot);
    if (!ValidSlot(slot)) return;
    m_BattleRoom.Slots[slot][kSlotReadyByte] = msg.byReady;
}

void JFieldScene::OnPacketBattleRoomMaster(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleRoomValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    m_BattleRoom.nMasterSlot = msg.nValue;
    // The room view marks the master of the header's master byte; a slot past the 48 marks none.
    constexpr int kRoomMasterByte = 40;
    // The check comes before the narrowing to a byte. Without it 300 would become 44, a real slot,
    // and mark the wrong master.
    m_BattleRoom.Header[kRoomMasterByte] = static_cast<uint8_t>(ValidSlot(msg.nValue) ? msg.nValue : 0xFF);
    RefreshBattleRoom();
    ShowNoticeText(kMasterText);
}

void JFieldScene::OnPacketBattleRoomChat(char* pMsg) {
    auto msg = ReadMessage<MSG_BattleRoomChat>(pMsg);
    // The fixed fields up to the text, 32 bytes, must be there. The text itself may be shorter
    // than its 128 bytes.
    if (!HoldsFields(pMsg, offsetof(MSG_BattleRoomChat, szText))) return;
    // Both texts may fill their fields: their last two bytes end them.
    msg.szName[14] = msg.szName[15] = '\0';
    msg.szText[126] = msg.szText[127] = '\0';
    // Runs after the terminators are set and works on the local copy, so the received buffer keeps
    // the original words.
    ReplaceCurseWords(msg.szText, static_cast<int>(sizeof(msg.szText)));
    // At most 14 characters of name, two of separator and 126 of text are left, with the
    // terminator 143 bytes, so the 146 are enough and no line is cut.
    char line[sizeof(msg.szName) + 2 + sizeof(msg.szText)];
    std::snprintf(line, sizeof line, "%s> %s", msg.szName, msg.szText);
    const int own = m_BattleRoom.nOwnSlot;
    // A line is the own one if its packed slot equals the number in the own slot's record. Without
    // a valid own slot it takes the other colour, and the check also keeps the index in range.
    const bool mine =
        ValidSlot(own) && SlotOfWord(msg.dwRoomSlot) == m_BattleRoom.Slots[own][kSlotNumberByte];
    AddChatLine(*this, line, mine ? kOwnChatColour : kChatColour);
}

void JFieldScene::OnPacketBattleRoomLeft(char*) {
    // Without an own slot there is no room to leave, so a repeated message changes nothing and
    // sends no page request.
    if (m_BattleRoom.nOwnSlot < 0) return;
    std::memset(m_BattleRoom.Header, 0, sizeof(m_BattleRoom.Header));
    if (ValidSlot(m_BattleRoom.nOwnSlot))
        std::memset(m_BattleRoom.Slots[m_BattleRoom.nOwnSlot], 0, kBattleSlotSize);
    m_BattleRoom.nOwnSlot = -1;
    ShowBattleRoomTab(*this, 0);
    m_BattleRoom.nInRoomValue = 0;
    ClearChatLists(*this);
    std::memset(m_BattleRoom.Slots, 0, sizeof(m_BattleRoom.Slots));
    std::memset(m_BattleRoom.Results, 0, sizeof(m_BattleRoom.Results));
    // The room state is cleared and the lobby tab is already up. The request for page 0 goes out
    // last, so its answer fills a clean lobby.
    SendPage(0);
}

// ---- the battle ----

void JFieldScene::OnPacketBattleStart(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleStart>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    FinishAnswerPanel(StrDef(kStartAnswerText));
    if (Shown(Find(*this, kBattleRoomWindow))) OpenBattleRoomWindow();
    Show(Find(*this, kScoreboard), true);
    for (int id : kSideValueTexts) Show(Find(*this, id), false);
    char goal[16];
    std::snprintf(goal, sizeof goal, "%d", RoomGoal(*this));
    SetText(Find(*this, kGoalText), goal);
    g_bBattle = g_bBattleRunning = 1;
    g_sOwnFaction = msg.sFaction;
    g_sOwnBattleTeam = msg.sFaction;
    if (m_pMyHuman != nullptr) m_pMyHuman->m_sFaction = msg.sFaction;
    if (msg.sFaction == 1 || msg.sFaction == 2) {
        if (SControl* marker = Find(*this, kSideMarker))
            marker->SetPosition(static_cast<int16_t>(kBattleValuePanelX[msg.sFaction - 1]),
                                kBattleValuePanelY);
    }
    m_sBattleScores[0] = m_sBattleScores[1] = 0;
    m_nBattleSideValues[0] = m_nBattleSideValues[1] = -1;
    for (int t = 0; t < 2; ++t) SetText(Find(*this, kTeamNameTexts[t]), StrDef(kTeamNames[t]));
    SetBattleLayout(m_nBattleRoomKind);
    m_RecentlyGone.clear();
    m_BattleRoomSeen.clear();
    m_BattleRoomChanged.clear();
    ClearObserverLists();
    m_BattleTeams[0].clear();
    m_BattleTeams[1].clear();
    if (m_nBattleRoomKind != kTeamBattleMode) return;
    if (SControl* centred = Find(*this, kCentredControl)) {
        const int width = g_pApp != nullptr ? g_pApp->m_nScreenWidth : 1024;
        centred->SetPosition(static_cast<int16_t>((width - centred->m_sW) / 2), kCentredY);
    }
    if (g_nServerGroup != kTeamBattleGroup || g_pObjectManager == nullptr) return;
    for (int i = 0; i < kBattleActions; ++i) {
        struct {
            MSG_Header Header;
            int32_t nId;
        } action{};
        action.nId = g_pObjectManager->m_nBattleActionIds[i];
        SendTypedRecord(action, kMsgAction);
    }
}

void JFieldScene::OnPacketBattleTeams(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleTeams>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // The roles are rebuilt from nothing, so a character missing from the new list loses its old
    // role.
    m_BattleRoles.clear();
    const int size = SideSizeOf(*this);
    for (int i = 0; i < kBattleSlots; ++i) {
        const MSG_BattleTeams::Entry& entry = msg.Entries[i];
        if (entry.bOccupied == 0) continue;
        // The role follows from the position in the list, not from a field of the entry. With a
        // side size of 6, slots 0 to 5 and 24 to 29 fight, and occupied slots 6 to 23 and 30 to 47
        // are spectators.
        m_BattleRoles[entry.sId] = i % kBattleTeamSlots < size ? kFighterRole : kSpectatorRole;
    }
    // Runs once the map is complete, so that the characters get their roles from the whole list.
    ApplyBattleTeamsToCharacters();
    RaiseRefreshFlags();
}

void JFieldScene::OnPacketBattleResult(char* pMsg) {
    // Comes before the size check, so the interaction ends even when the message itself is
    // refused.
    LeaveBattlePranInteraction(*this);
    const bool team = m_nBattleRoomKind == kTeamBattleMode;
    const auto header = ReadMessage<MSG_Header>(pMsg);
    // The team form ends at 1168 bytes, just before the two 16-bit figures. That is why the team
    // branch below never reads them.
    if (header.Size != (team ? kBattleResultSizeTeam : kBattleResultSizeOther)) return;
    const auto msg = ReadMessage<MSG_BattleResult>(pMsg);
    int fighters[2] = {}, sumC[2] = {}, sumA[2] = {};
    if (team) {
        const int size = SideSizeOf(*this);
        const char* ownName = g_pObjectManager != nullptr ? g_pObjectManager->m_CharacterRecord.szName : "";
        std::memset(m_BattleRoom.Results, 0, sizeof(m_BattleRoom.Results));
        for (int i = 0; i < kBattleSlots; ++i) {
            const uint8_t* entry = msg.Entries[i];
            // Spectator slots and entries whose name is empty count neither for the list nor for
            // the sums. Their result records stay cleared.
            if (i % kBattleTeamSlots >= size || entry[0] == 0) continue;
            // Name and the three values a, b, c.
            std::memcpy(m_BattleRoom.Results[i], entry, 19);
            const int t = i / kBattleTeamSlots;
            // Counts the entries of the side whose value at byte 17 is not zero.
            fighters[t] += entry[17] != 0 ? 1 : 0;
            sumC[t] += entry[18];
            // Each entry adds one more than its byte 16, so two entries with 0 and 2 give 1 + 3 =
            // 4.
            sumA[t] += entry[16] + 1;
            // The extra byte stays zero and ends a name that fills all 16 characters.
            char name[17] = {};
            std::memcpy(name, entry, 16);
            // The own entry is found by name, and the four bytes at 20 become the own value shown
            // in the third figure text.
            if (std::strncmp(name, ownName, 16) == 0) std::memcpy(&m_nBattleOwnValue, entry + 20, 4);
        }
    } else {
        // Other modes take over all 48 records as sent, without sums.
        std::memcpy(m_BattleRoom.Results, msg.Entries, sizeof(m_BattleRoom.Results));
    }
    g_sOwnFaction = 0;
    // Zero clears the end time that the battle timer message had set.
    m_dwBattleEndTime = 0;
    RefreshNationViews(*this);
    ActivateBattleRoomWindow(*this);
    ShowBattleRoomTab(*this, kResultTab);
    StopSkillCast(0);

    char line[kStrDefLength * 3];
    if (team) {
        SetBattleTeamLines(*this, true, fighters, sumC);
        uint32_t colour = kDrawColour;
        if (msg.byTeamKind <= 1) {
            // Kinds 0 and 1 are the winning side and select text 1788 or 1789.
            const char* winner = StrDef(1788 + msg.byTeamKind);
            // The form decides which pair of totals is printed after the winner: the counted
            // entries, the sums of byte 18 or the sums of byte 16. Any other form shows the winner
            // alone.
            if (msg.byTeamForm == 1) {
                FormatTableText(line, sizeof line, StrDef(1790), winner, fighters[0], fighters[1]);
            } else if (msg.byTeamForm == 2) {
                FormatTableText(line, sizeof line, StrDef(1791), winner, sumC[0], sumC[1]);
            } else if (msg.byTeamForm == 3) {
                FormatTableText(line, sizeof line, StrDef(1792), winner, sumA[0], sumA[1]);
            } else {
                std::snprintf(line, sizeof line, "%s", winner);
            }
        } else if (msg.byTeamKind == 2 || msg.byTeamKind == 3) {
            std::snprintf(line, sizeof line, "%s", StrDef(msg.byTeamKind == 2 ? 1796 : 1797));
        } else {
            // An unknown kind gives an empty line, so the text of an earlier result does not stay
            // on screen.
            line[0] = '\0';
        }
        SetText(Find(*this, kResultLine), line);
        SetTextColour(Find(*this, kResultLine), colour);
        SetText(Find(*this, kFigureTexts[0]), "");
        SetText(Find(*this, kFigureTexts[1]), "");
        FormatTableText(line, sizeof line, StrDef(971), m_nBattleOwnValue);
        SetText(Find(*this, kFigureTexts[2]), line);
    } else {
        // These figures are the scores kept during the battle, not values from the message. They
        // are widened to int to match the parameter type.
        const int scores[2] = {m_sBattleScores[0], m_sBattleScores[1]};
        SetBattleTeamLines(*this, false, scores, scores);
        // Without a slot of its own no result is the own team's.
        const int ownTeam = m_BattleRoom.nOwnSlot >= 0 ? m_BattleRoom.nOwnSlot / kBattleTeamSlots : -1;
        // Lost is the starting choice, and a draw or a win replaces it. The own team is the own
        // slot divided by 24, so slot 30 belongs to team 1 and wins when the kind is 1. A team of
        // -1 never equals the unsigned kind.
        int text = 970;
        uint32_t colour = kLostColour;
        if (msg.byKind == 2) {
            text = 990;
            colour = kDrawColour;
        } else if (msg.byKind == ownTeam) {
            text = 969;
            colour = kWonColour;
        }
        SetText(Find(*this, kResultLine), StrDef(text));
        SetTextColour(Find(*this, kResultLine), colour);
        // In the message the first figure comes after the second, at byte 1170 against 1168, so
        // the order here differs from the layout.
        FormatTableText(line, sizeof line, StrDef(971), static_cast<int>(msg.sFirstFigure));
        SetText(Find(*this, kFigureTexts[0]), line);
        FormatTableText(line, sizeof line, StrDef(1008), static_cast<int>(msg.sSecondFigure));
        SetText(Find(*this, kFigureTexts[1]), line);
        SetText(Find(*this, kFigureTexts[2]), "");
    }
    // The lists are filled last, after the result records and the tab are in place.
    FillBattleResultList(0, 0);
    FillBattleResultList(0, 1);
}
