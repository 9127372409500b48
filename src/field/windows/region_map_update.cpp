// The minimap and the region window as the character moves: the cut of the zone picture the
// minimap shows, its pointers and coordinates, special areas, the region the window follows with
// the own marker on its picture and the opening animation, the nearby NPCs asked for, the
// zone-entry notices, and the rows of the region picker.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "field/windows/region_map.h"
#include "navigation/grid_map.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "ui/row_parts.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

using S = JFieldSceneAB;

// The cut's half-size in picture texels by zoom, over a picture of 1024 texels.
constexpr float kHalfCut[3] = {32, 64, 128};
// The cut's corners go to the device as fractions of this edge, so texel 256 becomes 0.25.
constexpr float kPictureEdge = 1024;
// World units along one side of a zone. One unit is one texel of the cut picture, and dividing a
// cell by it gives the zone: x 2100 lies in zone 8.
constexpr int kZoneUnits = 256;

constexpr int kCharacterPointer = 11782;
constexpr int kCameraPointer = 11791;
constexpr int kCoordinateText = 11787;
// The window's controls from 11794 on.
constexpr int kOwnMarker = 3;       // 11797
constexpr int kOpeningMarker = 12;  // 11806
constexpr int kRegionWindow = 11793;

// Results of BASE_GetRegionAt from here up count as special areas: the coordinates are no longer
// refreshed there and the region window is hidden.
constexpr int kFirstSpecialRegion = 100;
constexpr int kSpecialCaptionSwitch = 12;
constexpr int kTextSpecialArea = 1970;
struct Block {
    int x, z;
};
// Pairs of zone numbers; {8, 13} covers x 2048 to 2303 and z 3328 to 3583.
constexpr Block kCaptionBlocks[] = {{8, 13}, {11, 10}, {12, 10}, {12, 12}};

constexpr DWORD kNpcScanPeriod = 10000;
constexpr int kNpcScanReach = 15;
constexpr DWORD kOpeningTime = 1000;
constexpr float kOpeningStart = 496;

// Zone entry: the war zone and the regions that decide there.
constexpr int kWarZone = 15;
constexpr int kWarKind = 15;
constexpr int kSkillWindow = 10576;

constexpr uint32_t kRegionRowColour = 0xFFF0F0F0;

// False without an own character or when a coordinate gives no cell. *pX may already be written
// when the second conversion fails, so callers must use the outputs only after true.
bool OwnCell(const S& s, int* pX, int* pZ) {
    const JHuman* own = s.m_pMyHuman;
    return own != nullptr && TruncateToCell(own->m_fX, *pX) && TruncateToCell(own->m_fZ, *pZ);
}

void SetRotation(SControl* pControl, float fRotation) {
    // The cast gives null for a missing control as well as for one of another class, so callers
    // pass lookups straight in.
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->m_Sprite.fRotation = fRotation;
}

// Window 11793 hides in special areas; the server learns of it as the close of window kind 27.
void HideRegionWindow(S& s) {
    SControl* window = s.m_pMiniMapWnd != nullptr ? s.m_pMiniMapWnd : s.ControlById(kRegionWindow);
    // UpdateMinimap comes here on each update spent in a special area, and may come twice in one
    // update. Leaving when the window is already hidden keeps the close notice from being sent
    // again.
    if (!field_ui::Shown(window)) return;
    window->Show(0);
    region_map::SendWindowNotice(s, false);
}

void CutPicture(S& s, const JHuman& own) {
    const int zoom = s.m_nMinimapZoom;
    if (zoom < 0 || zoom > 2 || s.m_nZoneX < 0 || s.m_nZoneZ < 0) return;
    // The 3 x 3 zones round the centre zone, north row first.
    const float x = own.m_fX - static_cast<float>((s.m_nZoneX - 1) * kZoneUnits);
    // Measured down from the north edge of the 3 x 3 block, because world z grows northward while
    // the picture's rows run south. In centre zone (8, 8) the point (2100, 2100) gives x = 2100 -
    // 1792 = 308 and z = 2560 - 2100 = 460.
    const float z = static_cast<float>((s.m_nZoneZ + 2) * kZoneUnits) - own.m_fZ;
    // Leaving here keeps the last good view and corners instead of passing a broken position to
    // the device.
    if (!std::isfinite(x) || !std::isfinite(z)) return;
    s.m_fMinimapViewX = x;
    s.m_fMinimapViewZ = z;
    // At zoom 1 the point (308, 460) cuts texels 244 to 372 across and 396 to 524 down.
    const float half = kHalfCut[zoom];
    if (RenderDevice* device = g_pRenderDevice)
        device->SetMinimapCorners((x - half) / kPictureEdge, (z - half) / kPictureEdge,
                                  (x + half) / kPictureEdge, (z + half) / kPictureEdge);
}

bool InCaptionBlock(int x, int z) {
    for (const Block& b : kCaptionBlocks) {
        if (x / kZoneUnits == b.x && z / kZoneUnits == b.z) return true;
    }
    return false;
}

// The character's marker on the region picture, turned as its pointer.
void PlaceOwnMarker(S& s, int x, int z, float fRotation) {
    SControl* marker = s.m_pMiniMapButtons[kOwnMarker];
    const int r = s.m_nTargetRegion;
    if (marker == nullptr) return;
    int mx = 0, my = 0;
    // The range test must come first, since r indexes the rectangle table. A point outside the
    // shown region, or a rectangle of no size, hides the marker.
    if (r < 0 || r >= kMapRegionCount || !region_map::InRect(g_MapRegionRect[r], MapPoint{x, z}) ||
        !region_map::MapToPicture(g_MapRegionRect[r], MapPoint{x, z}, s.m_nTargetPictureW,
                                  s.m_nTargetPictureH, &mx, &my)) {
        marker->Show(0);
        return;
    }
    // Moves the top left corner back by 8 pixels, so the character's point is the middle of a
    // 16-pixel marker.
    marker->SetPosition(static_cast<int16_t>(mx - 8), static_cast<int16_t>(my - 8));
    SetRotation(marker, fRotation);
    marker->Show(1);
}

void AskForNearbyNpcs(S& s, int x, int z, DWORD now) {
    // The unsigned difference stays right when the tick counter wraps round.
    if (now - s.m_dwNpcScanTime <= kNpcScanPeriod) return;
    // Stamped before the search, so a scan that finds nobody also waits out the whole period.
    s.m_dwNpcScanTime = now;
    JHumanContainer* characters = s.m_pHumanContainer;
    // The loaded count is held to the table's capacity, so a bad count cannot index past g_NpcPos.
    const int count = std::clamp(g_nNpcPosCount, 0, kNpcPositionCount);
    for (int n = 0; n < count; ++n) {
        const NpcPosition& npc = g_NpcPos[n];
        // The reach is a square, not a circle: from x 2100, NPCs at 2085 to 2115 pass if z passes
        // too. Widening to 64 bits keeps the subtraction from overflowing.
        if (std::llabs(int64_t{npc.nX} - x) > kNpcScanReach ||
            std::llabs(int64_t{npc.nZ} - z) > kNpcScanReach)
            continue;
        // NPCs the container already holds are not asked for again. The table index n serves as
        // the NPC's key both here and in the request.
        if (characters != nullptr && characters->FindIndexByNpcKey(n) >= 0) continue;
        s.RequestEntityInfo(n, 1);
    }
}

// The opening marker shrinks from a 496-pixel square onto the own marker, fading in and turning.
void AnimateOpening(S& s, DWORD now) {
    // Zero means no animation is running; the branch below puts it back to zero once the time is
    // up.
    if (s.m_dwMapOpenTime == 0) return;
    auto* marker = dynamic_cast<SPanel*>(s.m_pMiniMapButtons[kOpeningMarker]);
    const DWORD elapsed = now - s.m_dwMapOpenTime;
    if (elapsed > kOpeningTime) {
        field_ui::Hide(marker);
        s.m_dwMapOpenTime = 0;
        return;
    }
    const SControl* own = s.m_pMiniMapButtons[kOwnMarker];
    if (marker == nullptr || own == nullptr) return;
    // q runs from 0 to 1. The corner moves from (0, 0) to 10 pixels inside the own marker, while
    // the far edge moves from 496 to 16 pixels past the own marker's corner, so the side shrinks
    // from 496 to 6. With the own marker at (200, 100) and q = 0.5, the corner is (105, 55) and
    // the side 251.
    const float q = static_cast<float>(elapsed) / kOpeningTime;
    const float ox = own->m_sX, oy = own->m_sY;
    const float x = (ox + 10) * q, y = (oy + 10) * q;
    const float w = (ox + 16) * q + kOpeningStart * (1 - q) - x;
    const float h = (oy + 16) * q + kOpeningStart * (1 - q) - y;
    marker->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
    marker->SetSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
    // Only the alpha byte is replaced, 127 at half time; the colour below it is kept.
    marker->m_Sprite.dwColor =
        (static_cast<uint32_t>(q * 255) << 24) | (marker->m_Sprite.dwColor & 0x00FFFFFF);
    marker->m_Sprite.fRotation = q * 3 * kPi / 2;
}

bool SkillWindowShown(const S& s) {
    return field_ui::Shown(s.m_pBuffWnd2);
}

void ShowSkillWindow(S& s, bool bShown) {
    if (s.m_pBuffWnd2 != nullptr) s.m_pBuffWnd2->Show(bShown ? 1 : 0);
}

// Outside the war zone's decided regions: the first state byte keeps flag B up; with both state
// bytes negative the flags fall and the window goes with notice B.
void OrdinaryZoneEntry(S& s) {
    if (s.m_cBattleMode >= 0) {
        // Flag A is left as it was here and in the last branch; it falls only when both state
        // bytes are negative.
        s.m_bZoneFlagB = 1;
    } else if (s.m_cBattleMode2 < 0) {
        s.m_bZoneFlagA = s.m_bZoneFlagB = 0;
        s.ShowZoneNoticeB();
        ShowSkillWindow(s, false);
    } else {
        s.m_bZoneFlagB = 1;
    }
}

}  // namespace

void JFieldSceneAB::UpdateMinimap(DWORD dwTime) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return;
    // Done before the cell is worked out, so the cut and the pointers are still updated when
    // OwnCell fails below.
    CutPicture(*this, *own);
    float facing = own->m_fFacing - kPi / 2;
    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera != nullptr) SetRotation(ControlById(kCameraPointer), kPi - camera->m_fYaw);
    SetRotation(ControlById(kCharacterPointer), facing);

    int x = 0, z = 0;
    if (!OwnCell(*this, &x, &z)) return;
    m_nOwnCellX = x;
    m_nOwnCellZ = z;
    const int r = BASE_GetRegionAt(x, z);
    // Clearing the flag on ordinary ground lets the caption be written again on the next visit to
    // a special area.
    if (r < kFirstSpecialRegion) {
        char text[32];
        std::snprintf(text, sizeof(text), "%4d %4d", x, z);
        field_ui::SetText(ControlById(kCoordinateText), text);
        m_bSpecialCaptionShown = 0;
    } else {
        // The caption is written once per stay. In a special area outside the caption blocks the
        // text keeps what it last showed.
        if (EditionSwitches[kSpecialCaptionSwitch] != 0 && m_bSpecialCaptionShown == 0 &&
            InCaptionBlock(x, z)) {
            field_ui::SetText(ControlById(kCoordinateText), StrDef(kTextSpecialArea));
            m_bSpecialCaptionShown = 1;
        }
        HideRegionWindow(*this);
    }
    // Two corners of the world hide the window whatever their region number: x 256 to 511 with z
    // below 256, and zone (15, 15).
    if ((x / kZoneUnits == 1 && z < kZoneUnits) || (x / kZoneUnits == 15 && z / kZoneUnits == 15))
        HideRegionWindow(*this);

    // The window follows the region the character stands in, unless a view holds the picture.
    const int region = region_map::RegionWithExclusions(x, z);
    if (region >= 0 && region != MapRegion() && MapPicture() != nullptr) {
        // The value follows the character even while one of the five flags below keeps the picture
        // on another region.
        m_nMapPictureValue = g_nMapRegionValue[region];
        if (m_bMapRegionFixed == 0 && m_bMapLocationShown == 0 && m_bMapQuestInfoShown == 0 &&
            m_bMapThirdViewShown == 0 && m_bMapSearchShown == 0) {
            // Leaves a further layout to CheckRegionChange, which clears the flag.
            m_bRegionChanged = 1;
            region_map::ShowRegion(*this, region, region_map::LineWidth(), region_map::WideLineWidth(false));
            LayoutMapWindow();
        }
    }

    // Must come after ShowRegion, since the marker is placed by the picture size kept there, and
    // before AnimateOpening, which reads the marker's position.
    PlaceOwnMarker(*this, x, z, facing);
    // Overrides the value taken from the region table above, so the order matters.
    if (r >= kFirstSpecialRegion && field_ui::Shown(m_pMiniMapButtons[kOwnMarker])) m_nMapPictureValue = 1;
    AskForNearbyNpcs(*this, x, z, dwTime);
    AnimateOpening(*this, dwTime);
}

void JFieldSceneB::CheckRegionChange() {
    int x = 0, z = 0;
    if (m_bRegionChanged == 0 || !OwnCell(*this, &x, &z)) return;
    for (int r = 0; r < kMapRegionCount; ++r) {
        if (!region_map::InRect(g_MapRegionRect[r], MapPoint{x, z})) continue;
        m_bRegionChanged = 0;
        LayoutMapWindow();
        return;
    }
}

void JFieldSceneAB::CheckZoneEntry() {
    // During a server move the request stays pending and is handled by a call after it.
    if (m_nZoneChangePending != 1 || g_bMovingServer != 0) return;
    const int p = m_nZoneChangeKind;
    const int zone = CurrentChannelIndex;
    const bool ordinary_kind = (p >= 0 && p <= 4) || p == 16 || p == -1;
    if (ordinary_kind && zone == kWarZone) {
        OrdinaryZoneEntry(*this);
    } else if (p == kWarKind && zone == kWarZone) {
        int x = 0, z = 0;
        // Without a cell the region is -1, which falls through to the last case and acts only if
        // the window is up.
        const int region = OwnCell(*this, &x, &z) ? BASE_GetRegionIndexAt(x, z) : -1;
        if (region == 32) {
            m_bZoneFlagA = 1;
            m_bZoneFlagB = 0;
            // With the window already up, notice A is not repeated.
            if (!SkillWindowShown(*this)) {
                ShowZoneNoticeA();
                ShowSkillWindow(*this, true);
            }
        } else if (region == 51 || region == 52 || region == 56) {
            m_bZoneFlagA = m_bZoneFlagB = 0;
            ShowSkillWindow(*this, true);
        } else if (SkillWindowShown(*this)) {
            OrdinaryZoneEntry(*this);
        }
    } else if (p == kWarKind) {
        // Kind 15 outside the war zone: with both flags down notice A is shown, with flag B up
        // that flag falls, and with flag A alone nothing happens.
        if (m_bZoneFlagA == 0 && m_bZoneFlagB == 0) {
            ShowZoneNoticeA();
        } else if (m_bZoneFlagB == 1) {
            m_bZoneFlagB = 0;
        }
    }
    // Cleared whichever case ran, and for kinds with no case too, so one request is handled once.
    m_nZoneChangePending = -1;
}

int JFieldSceneAB::FillRegionList() {
    auto* list = dynamic_cast<SListBox*>(m_pQuestInfoList);
    if (list == nullptr) return 0;
    const int visible = list->m_nVisibleRows;
    // The rows share the list's height evenly, 20 each for 10 rows in 200 pixels; a list with no
    // visible rows gives 0 instead of a division by zero.
    const int16_t row_height = static_cast<int16_t>(visible > 0 ? list->m_sH / visible : 0);
    int rows = 0;
    for (int n = 0; n < kMapRegionCount; ++n) {
        // What remains is 0, 1, 3 to 11, 13 to 15, 17 to 24, 30, 32 to 36, 55 and 58.
        const bool excluded = n == 2 || n == 12 || n == 16 || (n >= 25 && n <= 29) || n == 31 ||
                              (n >= 37 && n <= 54) || n == 56 || n == 57 || n >= 59;
        if (excluded || g_szMapRegionName[n][0] == '\0') continue;
        // One byte longer than the table's field, leaving room for a terminator after a name that
        // fills it.
        char name[sizeof(g_szMapRegionName[0]) + 1];
        CopyField(name, sizeof(name), g_szMapRegionName[n], sizeof(g_szMapRegionName[n]));
        auto* row = new SListBoxItem(name, kRegionRowColour, 0, 0, list->m_sW, row_height, 0, 0, 0, 0);
        // Skipped regions make row numbers and region numbers drift apart (region 3 can be the
        // third row), so the row carries its region.
        row->m_nValue = n;
        if (list->AddItem(row) != 0) ++rows;
    }
    return rows;
}
