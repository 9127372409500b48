// The arena battle as the scene keeps it while the own character takes part: the side marks and
// hidden spectators, the two team rosters with the observer lists, the scoreboard's scores, time
// and gauges, the gate area of the battle map, the distance marks of the party, the result pages
// and the local progress view.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/battle_tables.h"
#include "data/map_attribute.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/messages/arena_messages.h"
#include "field/messages/battle_room_messages.h"
#include "field/ui/interface_binding.h"
#include "ui/battle_rows.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

// Keeps two battle rosters in step with the characters in view and writes them, the scores, the
// clock and the gauges into window controls. Role marks hide spectators and take them off the
// rosters; loaded characters of factions 1 and 2 join, and those gone for a second drop out. The
// rosters feed the observer lists, the team sums, the gauges and the local progress view. A
// changed flag links the steps: roster edits set it and the observer refresh consumes it. Gate
// requests, party distance marks and result pages work from separate scene fields.
constexpr int kSpectatorRole = 2;
// Equals two lists of twelve rows, so a full roster just fits the observer panel of its side;
// raising it needs more rows there too.
constexpr int kRosterLimit = 24;
constexpr DWORD kRemovalDelay = 1000;
constexpr DWORD kPartyCheckInterval = 1000;
// Compared with a squared distance, so the threshold is 20 world units and no square root is
// needed.
constexpr float kPartyFarSquared = 400.0f;

// The scoreboard.
constexpr int kScoreTexts[2] = {17811, 17813};
constexpr int kVersusText = 17814;
constexpr int kTimeText = 17815;
constexpr int kSideValueTexts[2] = {17816, 17817};
constexpr int kTeamPanels[4] = {21765, 21766, 21767, 21768};
// The side texts of the team panels.
constexpr int kSideSumTexts[2] = {21771, 21772};
constexpr int kGauges[2] = {21776, 21777};

// The observer lists: a panel per side with two lists of twelve rows.
constexpr int kObserverPanels[2] = {21769, 21770};
constexpr int kFirstLists[2] = {21782, 21783};
constexpr int kSecondLists[2] = {21784, 21785};
constexpr int kRowWidth = 147;
constexpr int kRowHeight = 30;
constexpr int kRowsPerList = 12;
constexpr int kPanelRaise = 192;

// The result lists and their page texts.
constexpr int kResultLists[2] = {17793, 17794};
constexpr int kPageTexts[2] = {17797, 17800};
constexpr int kResultsPerPage = 12;
// The name fills bytes 0 to 17 of a result record and the signed 16-bit score follows directly at
// 18.
constexpr int kResultScoreByte = 18;
constexpr int kResultNameBytes = 18;
constexpr uint32_t kOwnSideColour = 0xFFF0F0F0;
constexpr uint32_t kOtherSideColour = 0xFFBBBBBB;

// The map list of a battle table row: six map ids from byte 36.
constexpr int kMapListLength = 6;
constexpr int kZoneCells = 256;

// A character whose model is loaded and in use: a skin of its own and nothing left to load or to
// take over from the loader (a free slot keeps the free skin, one still loading the pending skin).
bool Loaded(const JHuman* human) {
    // The null test comes first, so callers can pass the result of a lookup straight in.
    return human != nullptr && human->m_sSkinType >= 0 && human->m_cLoadState == kModelReady;
}

uint8_t StatusByte(const JHuman& human) {
    // Keeps the low eight bits of the member value: 258 would read as 2.
    return static_cast<uint8_t>(human.m_nBattleMemberValue);
}

// A format with one placeholder simply ignores b, so the same helper serves "%d" and "%d vs %d".
// Text longer than the buffer is cut, not overrun.
void SetNumberText(SControl* control, const char* szFormat, int a, int b = 0) {
    char text[48];
    std::snprintf(text, sizeof(text), szFormat, a, b);
    field_ui::SetText(control, text);
}

void SetTableText(SControl* control, int nText, int nValue) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), nValue);
    field_ui::SetText(control, text);
}

int16_t ResultScore(const uint8_t* record) {
    // The record is a plain byte array, so the score is copied out instead of read through a cast
    // pointer, which could be misaligned.
    int16_t score = 0;
    std::memcpy(&score, record + kResultScoreByte, sizeof(score));
    return score;
}

// Higher score first; equal scores by name, byte by byte within the name's bytes.
bool ResultBefore(const uint8_t* a, const uint8_t* b) {
    // Both tests are strict, so two identical records compare as neither before the other, which
    // the sort requires of its ordering.
    const int16_t sa = ResultScore(a), sb = ResultScore(b);
    if (sa != sb) return sa > sb;
    return std::memcmp(a, b, kResultNameBytes) < 0;
}

}  // namespace

// ---- side marks and spectators ----

void JFieldScene::ApplyBattleTeamsToCharacters() {
    for (const auto& [id, role] : m_BattleRoles) {
        JHuman* human = id == OwnCharacterId ? m_pMyHuman : FindHumanById(id);
        if (!Loaded(human)) continue;
        if (human == m_pMyHuman) {
            // The own character is not hidden by skin; its role is handed to the observer mode
            // instead, and only while that mode is still 0, so a mode already running is not
            // restarted by the next frame.
            if (g_bObserverMode == 0) {
                SetObserverMode(role);
                OnObserverKey(-1);
            }
            continue;
        }
        // Runs every frame: a spectator already hidden keeps what was saved from it. A slot that a
        // later character took over still holds the saved values of the one before, so it is the
        // skin itself that tells whether this character is hidden.
        if (role <= 1 || human->m_sSkinType == kPendingSkinType) continue;
        // The real skin must be saved before the pending one overwrites it, otherwise the
        // character's look could not be restored.
        human->m_sSavedSkinType = human->m_sSkinType;
        human->m_sSkinType = kPendingSkinType;
        // The slot may still own a model saved from an earlier character. It is freed first, then
        // the current model moves over and its old pointer is cleared, so one model never has two
        // owners.
        delete human->m_pSavedAttachedModel;
        human->m_pSavedAttachedModel = human->m_pAttachedModel;
        human->m_pAttachedModel = nullptr;
        human->ShowEquipmentEffects(0);
    }
    if (m_pHumanContainer != nullptr) {
        for (int i = 0; i < m_pHumanContainer->Capacity(); ++i) {
            JHuman* human = m_pHumanContainer->GetHuman(i);
            // Ids from 1 up to just below kFirstMonsterId are the characters; free slots and
            // monsters get no team colour.
            if (!Loaded(human) || human->m_nId <= 0 || human->m_nId >= kFirstMonsterId) continue;
            if (human->m_sFaction > 0) human->SetTeamColour();
        }
    }
    bool dropped = false;
    for (const auto& [id, role] : m_BattleRoles) {
        if (role < kSpectatorRole) continue;
        // The erase stands on the left of the "or" on purpose: with dropped first,
        // short-circuiting would skip the remaining erases after the first hit.
        for (auto& roster : m_BattleTeams) dropped = roster.erase(id) != 0 || dropped;
    }
    if (dropped) {
        // List rows are built from the address of a roster entry, so once entries are erased the
        // lists are emptied at once, and the flag asks for a rebuild from what is left.
        ClearObserverLists();
        m_bBattleRostersChanged = 1;
    }
}

// ---- the rosters ----

void JFieldScene::ClearObserverLists() {
    // The cast yields null for a missing control or one of another type, and that list is then
    // skipped.
    for (int side = 0; side < 2; ++side) {
        for (int id : {kFirstLists[side], kSecondLists[side]}) {
            if (auto* list = dynamic_cast<SListBox*>(ControlById(id))) list->Clear();
        }
    }
}

// Brings the rosters up to date in a fixed order: drop those gone, add newcomers, copy the current
// values, then rebuild the lists. The rebuild comes last so that its rows start from final
// entries.
void JFieldScene::UpdateBattleRosters() {
    if (m_dwBattleEndTime == 0 || g_bBattle == 0) return;
    const DWORD now = GameTime();
    bool dropped = false;
    for (auto it = m_RecentlyGone.begin(); it != m_RecentlyGone.end();) {
        // Unsigned subtraction gives the elapsed time even when the clock wraps around between the
        // two readings.
        if (now - it->second < kRemovalDelay) {
            ++it;
            continue;
        }
        // Someone who came back into view within the delay keeps the roster entry; just the note
        // of the departure is discarded below.
        if (FindHumanById(it->first) == nullptr) {
            for (auto& roster : m_BattleTeams) dropped = roster.erase(it->first) != 0 || dropped;
            m_bBattleRostersChanged = 1;
        }
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns, while
        // the waiting branch above advances by itself.
        it = m_RecentlyGone.erase(it);
    }
    if (dropped) ClearObserverLists();

    // A character taken into view before its model was ready joins its roster once the model is.
    if (g_bModelsChanged[kModelsChangedBattleRosters].exchange(0) != 0) m_bBattleNewCharacters = 1;
    if (m_bBattleNewCharacters != 0 && m_pHumanContainer != nullptr) {
        // Cleared before the scan. A character whose model is not ready yet is passed over here
        // and picked up when the next model change raises the flag again.
        m_bBattleNewCharacters = 0;
        for (int i = 0; i < m_pHumanContainer->Capacity(); ++i) {
            JHuman* human = m_pHumanContainer->GetHuman(i);
            if (!Loaded(human) || human->m_nId <= 0 || human->m_nId >= kFirstMonsterId) continue;
            const int side = human->m_sFaction;
            // Faction 1 goes to roster 0 and faction 2 to roster 1; another value belongs to
            // neither side and must not reach the index below.
            if (side != 1 && side != 2) continue;
            auto& roster = m_BattleTeams[side - 1];
            if (roster.count(human->m_nId) != 0) continue;
            // A full roster takes nobody else, and a status byte of 2 or more keeps a character
            // out.
            if (static_cast<int>(roster.size()) >= kRosterLimit || StatusByte(*human) >= 2) continue;
            BattlePartyMember member = {};
            member.nId = human->m_nId;
            const char* name = human->m_NameLabel.GetText();
            std::snprintf(member.szName, sizeof(member.szName), "%s", name != nullptr ? name : "");
            member.byLevel = human->m_cLevel;
            // The room's slots are matched by name, since the character itself gives no slot
            // number here. Without a match byNumber stays 0 from the initialiser; if several slots
            // match, the last one wins.
            for (const uint8_t* slot : m_BattleRoom.Slots) {
                const auto* entry = reinterpret_cast<const BattleMemberEntry*>(slot);
                if (entry->szName[0] != '\0' &&
                    std::strncmp(entry->szName, member.szName, sizeof(entry->szName)) == 0)
                    member.byNumber = entry->bySlot;
            }
            roster[member.nId] = member;
            m_bBattleRostersChanged = 1;
        }
    }

    for (auto& roster : m_BattleTeams) {
        for (auto& [id, member] : roster) {
            const JHuman* human = FindHumanById(id);
            // An entry whose character is out of view keeps its last known values until the
            // removal delay takes it out.
            if (human == nullptr) continue;
            member.nHP = human->m_nHP;
            member.nHPMax = human->m_nHPMax;
            member.nMP = human->m_nMP;
            member.nMPMax = human->m_nMPMax;
            member.byStatus = StatusByte(*human);
        }
    }
    RefreshObserverLists();
}

void JFieldScene::RefreshObserverLists() {
    // Leaves before the changed flag is touched, so a roster change made outside observer mode
    // stays pending and the lists are built once the mode is on.
    if (g_bBattle == 0 || m_pHumanContainer == nullptr || m_pMyHuman == nullptr || g_bObserverMode == 0)
        return;
    if (m_bBattleRostersChanged == 0) return;
    m_bBattleRostersChanged = 0;
    const field_ui::Screen screen = field_ui::CurrentScreen();
    for (int side = 0; side < 2; ++side) {
        auto& roster = m_BattleTeams[side];
        const int n = static_cast<int>(roster.size());
        SControl* panel = ControlById(kObserverPanels[side]);
        field_ui::Show(panel, n > 0 ? 1 : 0);
        if (panel != nullptr) {
            // Side 0 keeps its own x; side 1 is set flush with the right edge. On a screen 768
            // high both panels sit at y = 384 - 192 = 192.
            const int x = side == 0 ? panel->m_sX : screen.W - panel->m_sW;
            field_ui::Place(panel, x, screen.H / 2 - kPanelRaise);
        }
        auto* first = dynamic_cast<SListBox*>(ControlById(kFirstLists[side]));
        auto* second = dynamic_cast<SListBox*>(ControlById(kSecondLists[side]));
        // With 15 members the first list is 30 * 12 = 360 high and the second 450 - 360 = 90. With
        // 5 the first is 150 and the second is held at 0 instead of going negative.
        field_ui::Resize(first, kRowWidth, kRowHeight * std::min(n, kRowsPerList));
        field_ui::Resize(second, kRowWidth, std::max(0, kRowHeight * n - kRowHeight * kRowsPerList));
        if (first != nullptr) first->Clear();
        if (second != nullptr) second->Clear();
        int k = 0;
        for (auto& [id, member] : roster) {
            // The counter advances even when the chosen list is missing, so members 13 and up
            // still belong to the second list and do not slide into the first.
            SListBox* list = k++ < kRowsPerList ? first : second;
            if (list == nullptr) continue;
            auto* row = new SListBoxBFPartyItem(&member, m_nBattleRoomKind, side, 0, 0, kRowWidth, kRowHeight,
                                                0, 0, 0, 0);
            list->AddItem(row);
        }
    }
}

// ---- the scoreboard ----

void JFieldScene::UpdateBattleScoreboard() {
    if (m_dwBattleEndTime == 0) return;
    for (int t = 0; t < 2; ++t) SetNumberText(ControlById(kScoreTexts[t]), "%d", m_sBattleScores[t]);
    const DWORD now = GameTime();
    // The signed view of the difference turns an end time already passed into a negative number,
    // which then shows as 0 seconds instead of a huge count.
    const auto left = static_cast<int32_t>(m_dwBattleEndTime - now);
    const int s = left > 0 ? left / 1000 : 0;
    SControl* time = ControlById(kTimeText);
    // In this state the side values are masked and the minutes rounded up: 125 seconds left gives
    // 125 / 60 + 1 = 3, where the other branch gives 2. Exactly 60 seconds still uses the seconds
    // text in both.
    if (m_byBattleDisplayState == 2) {
        for (int id : kSideValueTexts) field_ui::SetText(ControlById(id), "?");
        if (s > 60)
            SetTableText(time, 1223, s / 60 + 1);
        else
            SetTableText(time, 1224, s);
    } else {
        for (int t = 0; t < 2; ++t) {
            // A negative side value leaves the text as it was.
            if (m_nBattleSideValues[t] >= 0)
                SetTableText(ControlById(kSideValueTexts[t]), 1222, m_nBattleSideValues[t]);
        }
        if (s > 60)
            SetTableText(time, 984, s / 60);
        else
            SetTableText(time, 169, s);
    }
    if (m_nBattleRoomKind != kTeamBattleMode) return;

    auto* gauges0 = dynamic_cast<SPanel*>(ControlById(kGauges[0]));
    auto* gauges1 = dynamic_cast<SPanel*>(ControlById(kGauges[1]));
    SPanel* gauges[2] = {gauges0, gauges1};
    // The original geometry is taken once, before the first resize below. All later sizes derive
    // from it; measuring the panels again would shrink an already shortened gauge further on each
    // call.
    if (m_bBattleGaugesTaken == 0 && gauges0 != nullptr && gauges1 != nullptr) {
        m_bBattleGaugesTaken = 1;
        for (int t = 0; t < 2; ++t) {
            m_BattleGauges[t].sX = gauges[t]->m_sX;
            m_BattleGauges[t].sW = gauges[t]->m_sW;
            m_BattleGauges[t].fLeft = gauges[t]->m_Sprite.fSrcOffsetX;
            m_BattleGauges[t].fRight = gauges[t]->m_Sprite.fWidth;
        }
    }
    for (int t = 0; t < 2; ++t) {
        // Summed in 64 bits so that a full team's hit points cannot overflow.
        int64_t status = 0, hp = 0, hpMax = 0;
        for (const auto& [id, member] : m_BattleTeams[t]) {
            status += member.byStatus;
            hp += member.nHP;
            hpMax += member.nHPMax;
        }
        SetNumberText(ControlById(kSideSumTexts[t]), "%d", static_cast<int>(status));
        // An empty team has a maximum of 0 and gets an empty gauge instead of a division by zero;
        // the clamp holds back current values above the maximum or below zero.
        float ratio = hpMax > 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0.0f;
        ratio = std::clamp(ratio, 0.0f, 1.0f);
        SPanel* gauge = gauges[t];
        if (gauge == nullptr || m_bBattleGaugesTaken == 0) continue;
        const GaugeGeometry& first = m_BattleGauges[t];
        const float width = static_cast<float>(first.sW);
        if (t == 0) {
            // The left gauge drains towards its right edge. With width 200 and ratio 0.25 the cut
            // is 150: the panel moves 150 to the right and becomes 50 wide, and the image offset
            // moves by the same share so the picture stays in place.
            const float cut = (1.0f - ratio) * width;
            field_ui::Place(gauge, first.sX + static_cast<int>(cut), gauge->m_sY);
            gauge->m_Sprite.fSrcOffsetX = first.fLeft + (1.0f - ratio) * first.fRight;
        } else {
            // The right gauge keeps its left edge, so shortening the width below is enough to
            // drain it.
            field_ui::Place(gauge, first.sX, gauge->m_sY);
        }
        field_ui::Resize(gauge, static_cast<int>(ratio * width), gauge->m_sH);
        gauge->m_Sprite.fWidth = ratio * first.fRight;
    }
    SetNumberText(ControlById(kVersusText), "%d vs %d", static_cast<int>(m_BattleTeams[0].size()),
                  static_cast<int>(m_BattleTeams[1].size()));
}

// ---- the gate area and the party ----

void JFieldScene::UpdateBattleGatesAndParty() {
    if (g_bBattle == 0) return;
    if (m_nBattleRoomKind == kTeamBattleMode && m_nBattleGateRequest != 0) {
        const BattlefieldRecord* row = game_tables::FindBattlefield(kTeamBattleMode);
        const int goal = m_BattleRoom.Header[kRoomGoalByte];
        // The map list holds six ids; a goal index past it names no map.
        const int map = row != nullptr && goal < kMapListLength ? row->nField36[goal] : -1;
        // The area boxes are keyed by one byte, so a map id outside 0 to 255 is rejected before
        // the cast could fold it onto another map.
        const auto box =
            map >= 0 && map <= 255 ? m_AreaBoxes.find(static_cast<uint8_t>(map)) : m_AreaBoxes.end();
        if (box != m_AreaBoxes.end()) {
            const AreaBox& r = box->second;
            // The corners may be stored in either order, so they are sorted, then shifted from
            // world cells to cells of the loaded window.
            const int x0 = std::min(r.nX1, r.nX2) - g_nWindowOriginX,
                      x1 = std::max(r.nX1, r.nX2) - g_nWindowOriginX;
            const int z0 = std::min(r.nZ1, r.nZ2) - g_nWindowOriginZ,
                      z1 = std::max(r.nZ1, r.nZ2) - g_nWindowOriginZ;
            const int limit = 3 * kZoneCells;
            // The window spans 3 * 256 = 768 cells a side. Unless the whole box lies inside,
            // nothing is written and the request stays set, to be tried again on the next call.
            if (x0 >= 0 && z0 >= 0 && x1 < limit && z1 < limit) {
                for (int z = z0; z <= z1; ++z) {
                    for (int x = x0; x <= x1; ++x) {
                        uint16_t& cell = WindowAttributeGrid[z * kWindowSize + x];
                        // The attribute grid marks blocked cells; an open gate clears the mark.
                        if (m_nBattleGateRequest == 1)
                            cell = static_cast<uint16_t>(cell & ~kAttrBlocked);
                        else
                            cell = static_cast<uint16_t>(cell | kAttrBlocked);
                    }
                }
                // Consumed only after the cells were written, so a gate change is not lost while
                // its map is outside the window.
                m_nBattleGateRequest = 0;
            }
        }
    }

    const DWORD now = GameTime();
    // The party check runs at most once a second; the gate part above is not held back by this.
    if (m_pMyHuman == nullptr || now - m_dwBattlePartyCheck < kPartyCheckInterval) return;
    m_dwBattlePartyCheck = now;
    const JHuman* own = m_pMyHuman;
    for (int g = 0; g < kPartyGroups; ++g) {
        for (int k = 0; k < kPartyGroupMembers; ++k) {
            const int id = m_PartyTable.Groups[g].sIds[k];
            if (id == 0 || id == own->m_nId) continue;
            const JHuman* member = FindHumanById(id);
            if (member == nullptr) continue;
            const float dx = member->m_fX - own->m_fX, dz = member->m_fZ - own->m_fZ;
            // Height is left out of the distance. Offsets of 12 and 16 give 144 + 256 = 400, which
            // already counts as far. This loop sets marks but does not clear them.
            if (dx * dx + dz * dz >= kPartyFarSquared) m_PartyTable.sOutOfView[g][k] = 1;
        }
    }
    RefreshPartyList();
}

// ---- the local progress view, the result pages, the layout ----

void JFieldScene::ShowLocalBattleProgress() {
    MSG_BattleProgress msg{};
    msg.Header.Size = sizeof(msg);
    msg.Header.SenderId = static_cast<uint16_t>(OwnCharacterId);
    msg.Header.Type = 0x3053;
    for (int t = 0; t < 2; ++t) {
        int k = 0;
        for (const auto& [id, member] : m_BattleTeams[t]) {
            // Team 1's records start right after team 0's block, so a roster longer than the block
            // is cut off here instead of running into the other team or past the message.
            if (k >= kBattleTeamSlots) break;
            uint8_t* record = msg.Members[t * kBattleTeamSlots + k++];
            std::memcpy(record, member.szName, 16);
            record[kProgressValueByte] = member.byStatus;
            // The message carries 16-bit values. 40000 hit points are sent as 32767, where a bare
            // cast would turn them into -25536.
            const auto hp = static_cast<int16_t>(std::clamp(member.nHP, -32768, 32767));
            const auto hpMax = static_cast<int16_t>(std::clamp(member.nHPMax, -32768, 32767));
            std::memcpy(record + 18, &hp, sizeof(hp));
            std::memcpy(record + 20, &hpMax, sizeof(hpMax));
        }
    }
    OnPacketBattleProgress(reinterpret_cast<char*>(&msg));
}

void JFieldScene::FillBattleResultList(int nPage, int nSide) {
    if (nSide < 0 || nSide > 1 || nPage < 0) return;
    uint8_t(*records)[kBattleResultSize] = &m_BattleRoom.Results[nSide * kBattleTeamSlots];
    uint8_t* order[kBattleTeamSlots];
    for (int i = 0; i < kBattleTeamSlots; ++i) order[i] = records[i];
    // The sort moves pointers into the records, not the records themselves. The result is
    // therefore gathered in a separate buffer and copied back afterwards; writing in place would
    // overwrite records still to be read.
    std::stable_sort(order, order + kBattleTeamSlots, ResultBefore);
    uint8_t sorted[kBattleTeamSlots][kBattleResultSize];
    for (int i = 0; i < kBattleTeamSlots; ++i) std::memcpy(sorted[i], order[i], kBattleResultSize);
    std::memcpy(records, sorted, sizeof(sorted));

    BattleResultEntry entries[kBattleTeamSlots];
    std::memcpy(entries, sorted, sizeof(entries));
    // Slots are numbered side after side, so the division yields the side. Without an own slot the
    // -1 matches neither, and both lists get the other side's colour.
    const int ownSide = m_BattleRoom.nOwnSlot >= 0 ? m_BattleRoom.nOwnSlot / kBattleTeamSlots : -1;
    const uint32_t colour = nSide == ownSide ? kOwnSideColour : kOtherSideColour;
    if (auto* list = dynamic_cast<SListBox*>(ControlById(kResultLists[nSide]))) {
        list->Clear();
        int occupied = 0;
        for (int i = 0; i < kBattleTeamSlots; ++i) {
            if (entries[i].szName[0] == '\0') continue;
            ++occupied;
            // Pages count occupied records, not array positions: page 1 shows numbers 13 to 24. A
            // page past the end leaves an empty list.
            if (occupied <= kResultsPerPage * nPage || occupied > kResultsPerPage * (nPage + 1)) continue;
            auto* row = new SListBoxBFResultItem(entries, i, occupied, colour, m_nBattleRoomKind);
            list->AddItem(row);
        }
    }
    // Pages are stored from 0 and shown from 1, and both are updated even if the list control is
    // missing.
    m_nBattleResultPages[nSide] = nPage;
    SetNumberText(ControlById(kPageTexts[nSide]), "%d", nPage + 1);
}

void JFieldScene::SetBattleLayout(int nMode) {
    // The plain scores and the team panels exclude each other: team battle mode shows the panels
    // with their sums, other modes show the scores.
    for (int id : kScoreTexts) field_ui::Show(ControlById(id), nMode != kTeamBattleMode ? 1 : 0);
    for (int id : kTeamPanels) field_ui::Show(ControlById(id), nMode == kTeamBattleMode ? 1 : 0);
    for (int id : kSideSumTexts) field_ui::Show(ControlById(id), nMode == kTeamBattleMode ? 1 : 0);
}
