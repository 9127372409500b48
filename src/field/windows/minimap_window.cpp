// The minimap window (11793): the picture of one map region with its name and description, the
// selected quest's target locations and the monster search with its suggestions; a press on the
// picture is offered to the route navigator, and with the pick box checked it picks a map goal.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/service_window_messages.h"
#include "field/social/quest_slots.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/region_map.h"
#include "navigation/grid_map.h"
#include "navigation/route_navigator.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

namespace {

using S = JFieldSceneAB;
using field_ui::Hide;
using field_ui::Place;
using field_ui::Resize;
using field_ui::SetText;

// The window's controls from 11794 on.
constexpr int kRegionName = 0;   // 11794
constexpr int kPicture = 2;      // 11796
constexpr int kSideList = 4;     // 11798
constexpr int kTitle = 6;        // 11800
constexpr int kPickBox = 11;     // 11805
constexpr int kOpenMarker = 12;  // 11806
// The quest information list's companions and the search row.
constexpr int kRegionTitle = 0;  // 19648
constexpr int kSearchLabel = 2;  // 19651
constexpr int kSearchFrame = 0;  // 19652
constexpr int kSearchBox = 1;    // 19653
constexpr int kSuggestions = 2;  // 19654
constexpr int kSuggestionList = 3;
constexpr int kSearchButton = 4;  // 19656

constexpr int kWindow = 11793;
constexpr int kWindowKind = 27;
// The least game time between two toggles of the window; ToggleMapWindow ignores a press that
// comes sooner.
constexpr DWORD kToggleGuard = 1000;
constexpr int kTextBusy = 1011;
constexpr int kTextQuestTitle = 1529;
constexpr int kTextRegionTitle = 1530;
constexpr int kTextNoLocation = 1535;
constexpr int kTextNoQuest = 1539;
constexpr int kLocationButtons = 5;
constexpr int kSuggestionRows = 7;
// Bound of the monster ids the window works with: ids run from 1 to 4095, and 0 stands for an
// empty suggestion row.
constexpr int kMonsterNames = 4096;
constexpr int kMobPoints = 50;
constexpr int kObjPosRecords = 512;
constexpr uint32_t kHighlight = 0xFFFFAA00;

// A cell of the world grid, 256 world units on a side; InHiddenZone divides the player's position
// by 256 to compare with it.
struct Zone {
    int x, z;
};
// While the window is hidden it stays so in these zones.
constexpr Zone kHiddenZones[] = {{1, 13}, {6, 12}, {3, 9}};

// The region index is not checked here, so callers must pass one below kMapRegionCount.
bool InRegionRect(int r, int x, int z) {
    return region_map::InRect(g_MapRegionRect[r], MapPoint{x, z});
}

// A region that does not count where a rectangle listed before it also holds the point.
bool Excluded(int r, int x, int z) {
    switch (r) {
        case 10:
            return InRegionRect(7, x, z);
        case 11:
            return InRegionRect(10, x, z);
        case 18:
            // Regions 19 to 22 come after 18 in the walk of RegionWithExclusions, so order alone
            // would let 18 win. A point in both 18 and 20 is refused for 18 here and the walk goes
            // on to 20.
            return InRegionRect(19, x, z) || InRegionRect(20, x, z) || InRegionRect(21, x, z) ||
                   InRegionRect(22, x, z);
        case 35:
            return InRegionRect(34, x, z);
        case 36:
            return InRegionRect(35, x, z);
        default:
            return false;
    }
}

}  // namespace

namespace region_map {

// The lowest region that holds the point and is not excluded for it wins, so the order of the
// region table matters where rectangles overlap. The result is -1 when no region qualifies, and
// callers must test for it before they index a table.
int RegionWithExclusions(int x, int z) {
    for (int r = 0; r < kMapRegionCount; ++r) {
        if (InRegionRect(r, x, z) && !Excluded(r, x, z)) return r;
    }
    return -1;
}

// Description rows by edition; a picture 768 wide takes the wide width.
int LineWidth() {
    switch (g_nEdition) {
        case 0:
            return 34;
        case 3:
        case 4:
        case 5:
            return 32;
        case 6:
            return 40;
        default:
            return 35;
    }
}

int WideLineWidth(bool bQuestView) {
    // The && binds first and the whole condition decides the choice: edition 4 gets 85 in both
    // views, edition 5 gets 85 in the quest view only, and the rest get 100.
    return g_nEdition == 4 || (bQuestView && g_nEdition == 5) ? 85 : 100;
}

// The selection is cleared along with the visibility, so a button shown again later does not come
// back selected.
void HideLocationButtons(JFieldSceneAB& s) {
    for (SControl* button : s.m_pQuestLocationButtons) {
        field_ui::SetSelected(button, 0);
        Hide(button);
    }
}

void SendWindowNotice(const JFieldSceneAB& s, bool bOpened) {
    if (s.m_bQuestInfoOpenedByClient == 0) return;
    CloseWindowNoticeMessage notice{};
    notice.nWindowKind = kWindowKind;
    SendTypedRecord(notice, bOpened ? kMsgOpenWindow : kMsgCloseWindow);
}

}  // namespace region_map

namespace {

using region_map::HideLocationButtons;
using region_map::LineWidth;
using region_map::RegionWithExclusions;
using region_map::SendWindowNotice;
using region_map::WideLineWidth;

// False when there is no player object or a coordinate cannot be truncated. X is handled before Z,
// so on false the outputs must not be used as a position.
bool OwnPosition(const S& s, int* pX, int* pZ) {
    const JHuman* own = s.m_pMyHuman;
    return own != nullptr && TruncateToCell(own->m_fX, *pX) && TruncateToCell(own->m_fZ, *pZ);
}

// An unknown position counts as not hidden. For example, x 300 and z 3400 give cell 1, 13, which
// is the first entry of the list.
bool InHiddenZone(const S& s) {
    int x = 0, z = 0;
    if (!OwnPosition(s, &x, &z)) return false;
    return std::any_of(std::begin(kHiddenZones), std::end(kHiddenZones),
                       [&](const Zone& zone) { return x / 256 == zone.x && z / 256 == zone.z; });
}

void ShowIt(SControl* pControl) {
    field_ui::Show(pControl, 1);
}

// Both marker sets are reset together: one holds a monster's spawn points, the other a location's
// points or its area. Resetting only one would leave marks of the previous target on the picture.
void ResetMarkers(S& s) {
    for (SControl* marker : s.m_pQuestInfoMarkers) region_map::ResetMarker(marker);
    for (SControl* marker : s.m_pQuestInfoPoints) region_map::ResetMarker(marker);
}

// An index outside the table gives an empty name, so callers may pass the -1 of a failed region
// lookup. Their buffers are one byte longer than the table's field, which leaves room for the
// terminator.
void RegionName(int r, char* szOut, size_t nSize) {
    szOut[0] = '\0';
    if (r >= 0 && r < kMapRegionCount)
        CopyField(szOut, nSize, g_szMapRegionName[r], sizeof(g_szMapRegionName[r]));
}

// The window goes to the front, or leaves it; hidden, the list box beside it goes too.
void UpdateActiveWindow(S& s, SControl* pWindow) {
    SControlContainer* container = s.m_pControlContainer;
    if (container == nullptr) return;
    if (pWindow->m_bVisible != 0) {
        container->m_pActiveWindow = pWindow;
        return;
    }
    // The active window is cleared only if it is this one; another window that has become active
    // since then keeps its place.
    if (container->m_pActiveWindow == pWindow) container->m_pActiveWindow = nullptr;
    if (field_ui::Shown(s.m_pMiniMapBox11825)) Hide(s.m_pMiniMapBox11825);
}

// Texts compared by the search: ASCII letters lower-cased at character starts (every byte in
// edition 6), none in edition 2.
void Lowered(const char* szIn, char* szOut, size_t nSize) {
    // The copy has the same length as the input unless nSize cuts it, and each letter is changed
    // in place. UpdateMapSearchSuggestions relies on this: an offset found in the lowered text is
    // used on the original name.
    std::snprintf(szOut, nSize, "%s", szIn);
    if (g_nEdition == 2) return;
    const int length = static_cast<int>(std::strlen(szOut));
    for (int i = 0; i < length; ++i) {
        // The second byte of a double-byte character can have the value of an ASCII letter;
        // lowering it would turn the character into another one.
        if (g_nEdition != 6 && !IsCharBoundary(szOut, i)) continue;
        const auto c = static_cast<unsigned char>(szOut[i]);
        if (c < 0x80) szOut[i] = static_cast<char>(std::tolower(c));
    }
}

// Where the typed text starts in the name: a byte search in edition 6, else only at character
// starts; -1 none, and none for a hit inside a double-byte character.
int FindInName(const char* szName, const char* szTyped) {
    const size_t typed = std::strlen(szTyped);
    const int length = static_cast<int>(std::strlen(szName));
    if (typed == 0) return -1;
    // The bound is signed, so a typed text longer than the name skips the loop and gives -1. With
    // the name "red wolf" and the text "wo" the result is 4.
    for (int at = 0; at + static_cast<int>(typed) <= length; ++at) {
        if (g_nEdition != 6 && !IsCharBoundary(szName, at)) continue;
        if (std::memcmp(szName + at, szTyped, typed) == 0) return IsCharBoundary(szName, at) ? at : -1;
    }
    return -1;
}

// Takes the first index that bears the name, not the monster's own id, so monsters that share a
// name are refused or offered together. Ids 126 to 129 are refused only as suggestions;
// RefusedSearch lets them pass when the name is typed in full.
bool RefusedSuggestion(int nFirst) {
    return (nFirst >= 126 && nFirst <= 129) || nFirst == 1000 || nFirst == 1006 ||
           (nFirst >= 2044 && nFirst <= 2046);
}

bool RefusedSearch(int nIndex) {
    return nIndex == 1000 || nIndex == 1006 || (nIndex >= 2044 && nIndex <= 2046);
}

bool Used(const MapPoint& p) {
    // A zero in either coordinate marks an unused entry, so a point that lies exactly on x 0 or z
    // 0 is skipped as well.
    return p.nX != 0 && p.nZ != 0;
}

// A monster is offered when the map can show it: a spawn point in regions 0..36, 55 or 58, or a
// place of an object record in regions 0..38.
bool Placeable(int nMonster) {
    const MobPosRecord& mob = g_MobPos[nMonster];
    // The record is looked up by monster id and counts only if it carries that same id; otherwise
    // only the object records can make the monster placeable.
    if (mob.nMonsterId == nMonster) {
        for (const MapPoint& p : mob.Pos) {
            if (!Used(p)) continue;
            const int r = BASE_GetRegionIndexAt(p.nX, p.nZ);
            if ((r >= 0 && r <= 36) || r == 55 || r == 58) return true;
        }
    }
    // Record 0 is left out of the walk. The region range is wider here than for spawn points: a
    // place in region 37 or 38 is enough for an object record but not for a monster's spawn point.
    for (int k = 1; k < kObjPosRecords; ++k) {
        if (!ObjPosIdTextIs(g_ObjPos[k], nMonster)) continue;
        for (int i = 0; i < kObjPosPoints; ++i) {
            const MapPoint& p = g_ObjPos[k].Pos[i];
            if (!Used(p)) continue;
            const int r = BASE_GetRegionIndexAt(p.nX, p.nZ);
            if (r >= 0 && r <= 38) return true;
        }
    }
    return false;
}

// A missing box, or a control that is not an SText, reads as empty text. Both callers copy the
// text into their own buffer before they do anything else with it.
const char* SearchText(const S& s) {
    auto* box = dynamic_cast<SText*>(s.m_pQuestSearchControls[kSearchBox]);
    return box != nullptr ? box->GetText() : "";
}

// A monster without a name gives an empty string, which FindInName can never match, so the
// suggestions pass over it.
void MobName(int nId, char* szOut, size_t nSize) {
    szOut[0] = '\0';
    if (const char* name = BASE_GetMobName(nId)) CopyField(szOut, nSize, name, sizeof(g_szMonsterName[0]));
}

}  // namespace

SControl* JFieldSceneAB::MapPicture() const {
    return m_pMiniMapButtons[kPicture];
}

int JFieldSceneAB::MapRegion() const {
    return m_nTargetRegion;
}

void JFieldSceneAB::OnMinimapClick(SPanel* pPanel, int x, int y) {
    if (m_pRouteNavigator != nullptr) m_pRouteNavigator->OnMinimapClick(pPanel, x, y);
}

int JFieldSceneAB::ToggleMapWindow() {
    SControl* window = m_pMiniMapWnd != nullptr ? m_pMiniMapWnd : ControlById(kWindow);
    if (window == nullptr) return 1;
    // Cleared before the checks below, so even a toggle that is then refused ends the search
    // state.
    m_bMapSearchShown = 0;
    if (m_cBattleMode >= 0) return 1;
    if (m_cBattleMode2 >= 0) {
        ShowNoticeText(kTextBusy);
        return 1;
    }
    // Only opening is refused in these zones; a window that is already open can still be closed
    // there.
    if (window->m_bVisible == 0 && InHiddenZone(*this)) return 1;
    const DWORD now = GameTime();
    // The subtraction is unsigned, so it stays right when the clock wraps round. A press at 5600
    // after a toggle at 5000 is ignored, one at 6000 is accepted. Refused presses do not move the
    // stored time and so do not lengthen the wait.
    if (now - m_dwMapToggleTime < kToggleGuard) return 1;
    m_dwMapToggleTime = now;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    // The state is read back from the window, so the notice, the active window and the steps below
    // follow what the window really shows.
    const bool visible = window->m_bVisible != 0;
    SendWindowNotice(*this, visible);
    SetText(m_pMiniMapButtons[kTitle], StrDef(kTextRegionTitle));
    UpdateActiveWindow(*this, window);
    if (!visible) {
        SControlContainer* container = m_pControlContainer;
        // A hidden search box must not keep the focus, or typed keys would still go to it. The
        // focus is left alone when another control has it.
        if (container != nullptr && container->m_pFocus != nullptr &&
            container->m_pFocus == m_pQuestSearchControls[kSearchBox])
            container->SetFocus(nullptr);
        return 1;
    }
    m_dwMapOpenTime = now;
    ShowIt(m_pMiniMapButtons[kOpenMarker]);
    int x = 0, z = 0;
    char name[sizeof(g_szMapRegionName[0]) + 1];
    // Without a known position the index is -1 and the title is simply empty.
    RegionName(OwnPosition(*this, &x, &z) ? BASE_GetRegionIndexAt(x, z) : -1, name, sizeof(name));
    SetText(m_pQuestInfoListControls[kRegionTitle], name);
    for (SControl* c : {m_pMiniMapButtons[kSideList], m_pMiniMapButtons[kTitle],
                        m_pQuestInfoListControls[kSearchLabel], m_pQuestInfoListControls[kRegionTitle],
                        m_pQuestSearchControls[kSearchFrame], m_pQuestSearchControls[kSearchBox]})
        ShowIt(c);
    // The region view and the quest view share the same space: this path shows the side list and
    // the search row and hides the quest lists, and ShowQuestOnMap does the reverse.
    Hide(m_pQuestInfoWnd);
    Hide(m_pQuestInfoList);
    // Opened again, the picture follows the player.
    m_bMapLocationShown = m_bMapQuestInfoShown = m_bMapThirdViewShown = 0;
    m_bMapRegionFixed = 0;
    ResetMarkers(*this);
    HideLocationButtons(*this);
    return 1;
}

int JFieldSceneB::ShowQuestOnMap(int x, int z) {
    SetText(m_pMiniMapButtons[kTitle], StrDef(kTextQuestTitle));
    for (SControl* c : {m_pMiniMapButtons[kSideList], m_pQuestInfoListControls[kSearchLabel],
                        m_pQuestInfoListControls[kRegionTitle], m_pQuestSearchControls[kSearchFrame],
                        m_pQuestSearchControls[kSearchBox]})
        Hide(c);
    if (auto* list = dynamic_cast<SListBox*>(m_pQuestInfoWndList)) list->Clear();
    ShowIt(m_pQuestInfoWnd);
    ResetMarkers(*this);
    bool live = false;
    for (int k = 0; k < quest_slots::kSlots && !live; ++k) {
        const QuestProgress entry = quest_slots::Read(*this, k);
        live = entry.sQuestId != 0 && entry.sQuestId == m_nSelectedQuestId;
    }
    if (!live) {
        control_events::OpenMessageBox(*this, 0, StrDef(kTextNoQuest));
        return 0;
    }
    HideLocationButtons(*this);
    if (BuildQuestInfoList(LineWidth()) == 0) return 0;
    SControl* window = m_pMiniMapWnd != nullptr ? m_pMiniMapWnd : ControlById(kWindow);
    const bool hidden = window == nullptr || window->m_bVisible == 0;
    if (hidden && InHiddenZone(*this)) return 1;

    int px = x, pz = z;
    if (x == 0 && z == 0 && !OwnPosition(*this, &px, &pz)) px = pz = -1;
    const int region = RegionWithExclusions(px, pz);
    if (region >= 0) {
        m_nMapPictureValue = g_nMapRegionValue[region];
        if (m_bMapRegionFixed == 0) {
            region_map::ShowRegion(*this, region, LineWidth(), WideLineWidth(true));
            LayoutMapWindow();
        }
        m_bMapRegionFixed = 1;
    }
    if (x == 0 && z == 0 && window != nullptr) {
        window->Show(window->m_bVisible != 0 ? 0 : 1);
        const bool visible = window->m_bVisible != 0;
        SendWindowNotice(*this, visible);
        for (SControl* marker : m_pQuestInfoMarkers) Hide(marker);
        UpdateActiveWindow(*this, window);
        if (visible) {
            m_dwMapOpenTime = GameTime();
            ShowIt(m_pMiniMapButtons[kOpenMarker]);
            m_bMapQuestInfoShown = 1;
        }
    }
    BuildQuestInfoList(LineWidth());
    return 1;
}

// Shows the region of one target location and marks its points. The index is that of the button
// and of the entry in m_TargetLocations; a location that cannot be shown brings up a message box
// and leaves the picture as it was.
int JFieldSceneAB::OnMapLocationButton(int nIndex) {
    if (nIndex < 0 || nIndex >= kLocationButtons) return 0;
    ResetMarkers(*this);
    const TargetLocation& entry = m_TargetLocations[nIndex];
    const int r = entry.nRegion;
    if (r < 0 || r >= kMapRegionCount) {
        control_events::ShowSecondMessageBox(*this, kTextNoLocation, 0);
        return 1;
    }
    const MapRect& rect = g_MapRegionRect[r];
    const bool monsters = m_bTargetFromMonsters != 0;
    // Only a location's first point must lie in the region. A monster's spawn points can be spread
    // over several regions, so they are tested one by one when the markers are placed.
    if (!monsters && !region_map::InRect(rect, entry.Points[0])) {
        control_events::ShowSecondMessageBox(*this, kTextNoLocation, 0);
        BuildQuestInfoList(LineWidth());
        return 1;
    }
    // Each button with a valid region is named, shown and deselected first; the pressed one is
    // selected after the loop, which leaves exactly that one marked.
    for (int i = 0; i < kLocationButtons; ++i) {
        const int region = m_TargetLocations[i].nRegion;
        SControl* button = m_pQuestLocationButtons[i];
        if (region < 0 || region >= kMapRegionCount || button == nullptr) continue;
        char name[sizeof(g_szMapRegionName[0]) + 1];
        RegionName(region, name, sizeof(name));
        SetText(button, name);
        ShowIt(button);
        field_ui::SetSelected(button, 0);
    }
    field_ui::SetSelected(m_pQuestLocationButtons[nIndex], 1);
    m_bMapRegionFixed = 1;
    region_map::ShowRegion(*this, r, LineWidth(), WideLineWidth(false));
    // Read after ShowRegion, so that the markers are scaled to the picture of the region now shown
    // and not to the one before it.
    const int w = m_nTargetPictureW, h = m_nTargetPictureH;
    if (!monsters) {
        m_bMapLocationShown = 1;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Two points are opposite corners of an area. On the picture the second is its upper left
        // and the first its lower right: corners at 300, 200 and 250, 160 give a box of 50 by 40
        // placed at 250, 160.
        if (entry.nCount == 2) {
            SControl* area = m_pQuestInfoPoints[0];
            if (area != nullptr && region_map::MapToPicture(rect, entry.Points[0], w, h, &x0, &y0) &&
                region_map::MapToPicture(rect, entry.Points[1], w, h, &x1, &y1)) {
                area->SetPosition(static_cast<int16_t>(x1), static_cast<int16_t>(y1));
                area->SetSize(static_cast<int16_t>(x0 - x1), static_cast<int16_t>(y0 - y1));
                area->Show(1);
            }
        } else {
            // A count of 0 or 1 still marks the first point, which was checked against the region
            // above; larger counts are capped at the number of points an entry holds.
            const int points = entry.nCount <= 1 ? 1 : std::min(entry.nCount, kObjPosPoints);
            for (int i = 0; i < points; ++i) {
                if (region_map::MapToPicture(rect, entry.Points[i], w, h, &x0, &y0))
                    region_map::PlaceMarker(m_pQuestInfoPoints[i], x0, y0, 0);
            }
        }
    } else if (m_bMapSearchShown == 0 && entry.nIndex >= 0 && entry.nIndex < kMonsterNames) {
        const MobPosRecord& mob = g_MobPos[entry.nIndex];
        for (int i = 0; i < kMobPoints; ++i) {
            int px = 0, py = 0;
            // Spawn points in other regions are skipped, since they have no place on this picture.
            // The marker keeps the index of its spawn point, so gaps between used markers are
            // normal.
            if (Used(mob.Pos[i]) && region_map::InRect(rect, mob.Pos[i]) &&
                region_map::MapToPicture(rect, mob.Pos[i], w, h, &px, &py))
                region_map::PlaceMarker(m_pQuestInfoMarkers[i], px, py, 0);
        }
    }
    BuildQuestInfoList(LineWidth());
    return 1;
}

int JFieldSceneAB::OnMapMonsterSearch() {
    m_bTargetFromMonsters = 0;
    m_bMapSearchShown = 0;
    char name[sizeof(g_szMonsterName[0]) + 1];
    std::snprintf(name, sizeof(name), "%s", SearchText(*this));
    m_nMapSearchIndex = BASE_FindMobNameIndex(name);
    Hide(m_pQuestSearchControls[kSuggestions]);
    // This return comes before the old result is cleared, so a refused name leaves the locations
    // and markers of the last search in place.
    if (RefusedSearch(m_nMapSearchIndex)) {
        control_events::ShowSecondMessageBox(*this, kTextNoLocation, 0);
        return 0;
    }
    // The old locations, markers and buttons go first, because the new search may fill fewer
    // entries than the last one did.
    for (TargetLocation& entry : m_TargetLocations) entry = TargetLocation{0, -1, 0, {}};
    m_nTargetLocationCount = 0;
    ResetMarkers(*this);
    HideLocationButtons(*this);
    const int first = m_nMapSearchIndex;
    // Index 0 means that no monster has the name. After the first match is shown, at most one more
    // monster of the same name is added, with 1 as its second argument; index 2301 counts as no
    // further match.
    if (first != 0 && ShowTargetLocation(first, 0) != 0) {
        const int next = BASE_FindNextMobName(first, name);
        if (next > 0 && next != 2301) {
            if (ShowTargetLocation(next, 1) == 0)
                control_events::ShowSecondMessageBox(*this, kTextNoLocation, 0);
        } else {
            m_nMapSearchIndex = first;
        }
    }
    LayoutMapWindow();
    return 1;
}

int JFieldSceneAB::UpdateMapSearchSuggestions() {
    SControl* panel = m_pQuestSearchControls[kSuggestions];
    auto* list = dynamic_cast<SListBox*>(m_pQuestSearchControls[kSuggestionList]);
    char typed[sizeof(g_szMonsterName[0]) + 1];
    Lowered(SearchText(*this), typed, sizeof(typed));
    // The length is in bytes, so one double-byte character is already enough to start the
    // suggestions, while a single ASCII letter is not.
    if (std::strlen(typed) < 2) {
        Hide(panel);
        return 1;
    }
    int rows = 0;
    // The walk goes by rising id and stops at seven rows, so the lowest matching ids are offered
    // and later ones are left out.
    for (int i = 1; i < kMonsterNames && rows < kSuggestionRows; ++i) {
        char name[sizeof(g_szMonsterName[0]) + 1];
        MobName(i, name, sizeof(name));
        char lowered[sizeof(name)];
        Lowered(name, lowered, sizeof(lowered));
        const int at = FindInName(lowered, typed);
        // The cheap text test comes first; Placeable may walk all the object records and runs only
        // for names that match and are not refused.
        if (at < 0 || RefusedSuggestion(BASE_FindMobNameIndex(name)) || !Placeable(i)) continue;
        const int matched = static_cast<int>(std::strlen(typed));
        char row[3 * sizeof(name) + 16];
        // The row is cut from the original name, which keeps its capitals: with "Red Wolf" and the
        // typed text "wo" it becomes "Red <C>Wo</C>lf".
        std::snprintf(row, sizeof(row), "%.*s<C>%.*s</C>%s", at, name, matched, name + at,
                      name + at + matched);
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(rows)) : nullptr)
            item->SetTextWithHighlight(row, kHighlight);
        m_sMapSuggestionIds[rows++] = static_cast<int16_t>(i);
    }
    // Rows left over are blanked and their ids set to 0; otherwise a click on a blank row would
    // pick a monster of the previous list.
    for (; rows < kSuggestionRows; ++rows) {
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(rows)) : nullptr)
            item->SetTextWithHighlight(" ", kHighlight);
        m_sMapSuggestionIds[rows] = 0;
    }
    ShowIt(panel);
    return 1;
}

int JFieldSceneAB::OnMapSearchSuggestion(int nRow) {
    if (nRow < 0 || nRow >= kSuggestionRows) return 1;
    const int id = m_sMapSuggestionIds[nRow];
    // An id of 0 is a blank row, so a click on it changes nothing.
    if (id < 1 || id >= kMonsterNames) return 1;
    char name[sizeof(g_szMonsterName[0]) + 1];
    MobName(id, name, sizeof(name));
    // The name is only written into the search box; this method does not itself call
    // OnMapMonsterSearch.
    SetText(m_pQuestSearchControls[kSearchBox], name);
    Hide(m_pQuestSearchControls[kSuggestions]);
    return 1;
}

// Sizes the window from the picture: the first matching case wins, and heights are tested before
// widths. A picture of 256 by 512 gives a window of 504 by 550 with the lists at x 268. A picture
// of 256 by 256 stops at the first case and keeps the width of 760.
void JFieldSceneAB::LayoutMapWindow() {
    const int w = m_nTargetPictureW, h = m_nTargetPictureH;
    int width = 760, height = h + 38, side = 524;
    bool wide = false;
    if (h == 256 && w < 768) {
        height = 344;
    } else if (h == 341) {
        height = 379;
    } else if (w == 256) {
        width = 504;
        side = 268;
    } else if (w == 341) {
        width = 590;
        side = 354;
    } else if (w >= 768) {
        wide = true;
        width = 778;
        height = h + 166;
    }
    Resize(m_pMiniMapWnd, width, height);
    // The three lists get the same rectangle, since the side list and the quest list take turns in
    // the two views.
    SControl* lists[] = {m_pMiniMapButtons[kSideList], m_pQuestInfoWnd, m_pQuestInfoWndList};
    if (wide) {
        constexpr int kRowX[] = {10, 110, 210, 330, 480};
        SControl* row[] = {m_pQuestInfoListControls[kSearchLabel], m_pQuestInfoListControls[kRegionTitle],
                           m_pQuestSearchControls[kSearchFrame], m_pQuestSearchControls[kSearchBox],
                           m_pQuestSearchControls[kSearchButton]};
        for (int i = 0; i < 5; ++i) Place(row[i], kRowX[i], h + 30);
        for (SControl* list : lists) {
            Place(list, 10, h + 54);
            Resize(list, 560, 100);
        }
    } else {
        for (SControl* list : lists) {
            Place(list, side, 50);
            Resize(list, 225, std::max(0, h - 110));
        }
    }
    // Rows are 16 high: the wide layout shows 100 / 16 = 6 of them, a picture 512 high shows 402 /
    // 16 = 25, and one lower than 110 shows none.
    if (auto* list = dynamic_cast<SListBox*>(m_pQuestInfoWndList))
        list->m_nVisibleRows = std::max(0, (wide ? 100 : h - 110) / 16);
}

int JFieldSceneAB::PickMapPoint(int px, int py) {
    // A pick is good for one press: the box is unchecked and the picture stops taking input even
    // when the point is refused below.
    field_ui::SetSelected(m_pMiniMapButtons[kPickBox], 0);
    if (SControl* picture = MapPicture()) picture->m_bInteractive = 0;
    const int w = m_nTargetPictureW, h = m_nTargetPictureH;
    const int region = MapRegion();
    // A point that passes has 0 <= px < w and 0 <= py < h, so neither divisor below can be zero.
    if (px < 0 || py < 0 || px >= w || py >= h || region < 0 || region >= kMapRegionCount) return 0;
    const MapRect& r = g_MapRegionRect[region];
    // Computed in 64 bits, since the product can exceed 32. With a region from 1000 to 2000 and a
    // picture 512 wide, px 256 gives 1500.
    const int64_t x = r.nLeft + (static_cast<int64_t>(r.nRight) - r.nLeft) * px / w;
    // Picture rows count downward while z grows upward, hence h - py: with a region from 1000 to
    // 2000 and a height of 512, py 0 gives 2000 and py 128 gives 1750.
    const int64_t z = r.nTop + static_cast<int64_t>(h - py) * (static_cast<int64_t>(r.nBottom) - r.nTop) / h;
    m_nMapGoalX = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    m_nMapGoalZ = static_cast<int32_t>(std::clamp<int64_t>(z, INT32_MIN, INT32_MAX));
    SControl* panel = m_pMiniMapBox11809;
    if (panel != nullptr) {
        // The options act as a group: all are cleared, then the first is selected, so the panel
        // opens with one choice made.
        for (SControl* option : m_pMiniMapBoxControls) field_ui::SetSelected(option, 0);
        field_ui::SetSelected(m_pMiniMapBoxControls[0], 1);
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(panel);
    }
    ShowIt(panel);
    return 1;
}
