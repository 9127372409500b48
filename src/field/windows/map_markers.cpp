// The markers drawn over the region picture of window 11793 (NPCs by quest state, the located
// target, party members, pulsing event points, the memo labels with their hover list, the battle
// position) and over the zone map of window 15665 (the own arrow and the party members). They are
// sprite records handed to the frame device, not controls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/shared_rules.h"
#include "data/text_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/interface_binding.h"
#include "field/windows/region_map.h"
#include "platform/window/main_window.h"
#include "render/colours.h"
#include "render/render_device.h"
#include "render/text_measure.h"
#include "render/ui_sprite.h"
#include "scene/frame_device.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

using S = JFieldSceneAB;

constexpr uint32_t kMarkerKind = 14;
constexpr uint32_t kArrowKind = kSpriteFrame;  // 4
constexpr int kMarkerTexture = 187;
constexpr int kLabelTexture = 194;
constexpr int kArrowTexture = 65;
constexpr int kEventTexture = 41;
constexpr int kMarkerSize = 15;
// Half of 15 rounded down: a marker moved left by 7 has 7 pixels on either side of its point's
// column.
constexpr int kMarkerHalf = 7;

// The window's controls from 11794 on.
constexpr int kHoverLabel = 8;    // 11802
constexpr int kNpcToggle = 9;     // 11803
constexpr int kLabelToggle = 11;  // 11805

constexpr int kNpcFrame = 3;
constexpr DWORD kBlinkPeriod = 300;
constexpr uint32_t kLocatedNameColour = 0xFFFFFE8D;
constexpr uint32_t kNpcNameColour = 0xFFAAFFAA;
constexpr uint32_t kMemberNameColour = 0xFFAAAAFF;
constexpr uint32_t kOwnLeaderColour = 0xFF4DABE4;
// The top byte is the opacity, so 0xAA draws ordinary members about two thirds opaque while
// leaders are solid.
constexpr uint32_t kOwnMemberColour = 0xAA88AAFF;
constexpr uint32_t kShownLeaderColour = 0xFF46DC19;
constexpr uint32_t kOtherMemberColour = 0xAAAAFFAA;
constexpr int kDisplaySwitchA = 10;
constexpr int kDisplaySwitchB = 11;

constexpr int kHoverRows = 5;
constexpr int16_t kHoverRowHeight = 20;
constexpr int kHoverListOffset = 20;
constexpr float kPulsePeriod = 2000;
constexpr int kPositionFrame = 12;

constexpr int kZoneMapRegion = 2;
constexpr int kZoneMapEdge = 256;
constexpr int kZoneMapTop = 217;

// A world point inside the rectangle, on a picture of w x h pixels.
bool MapAt(const MapRect& r, int64_t x, int64_t z, int w, int h, int* pX, int* pY) {
    // Left and top are inside, right and bottom are not, so a point on an edge shared by two
    // rectangles belongs to one of them. The test runs in 64 bits, and only values that passed it
    // are narrowed.
    if (x < r.nLeft || x >= r.nRight || z < r.nTop || z >= r.nBottom) return false;
    return region_map::MapToPicture(r, MapPoint{static_cast<int32_t>(x), static_cast<int32_t>(z)}, w, h, pX,
                                    pY);
}

// A float position as whole cells; false for one no cell holds.
bool Cells(float x, float z, int64_t* pX, int64_t* pZ) {
    // Converting a float that is not finite or too large to an integer is undefined in C++, so
    // such positions are refused here and the outputs stay untouched. The limit of 1e9 also keeps
    // the result within 32 bits.
    if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > 1e9f || std::fabs(z) > 1e9f) return false;
    *pX = static_cast<int64_t>(x);
    *pZ = static_cast<int64_t>(z);
    return true;
}

void Draw(FrameDevice& device, uint32_t nKind, int nTexture, int nFrame, float x, float y, float size,
          uint32_t dwColor, float fRotation = 0) {
    UISprite sprite;
    sprite.Init(nKind, nTexture, x, y, size, size, dwColor);
    sprite.nFrame = nFrame;
    sprite.fRotation = fRotation;
    device.DrawSprite(sprite);
}

// A null control or one that is no SButton fails the cast and counts as switched off.
bool Checked(const SControl* pControl) {
    const auto* button = dynamic_cast<const SButton*>(pControl);
    return button != nullptr && button->m_bSelected != 0;
}

// The blink is on for 300 ms and off for 300 ms: 650 / 300 is 2, so on; 950 / 300 is 3, so off.
// The phase depends on the clock alone, so markers tested with the same time blink in step.
bool Even(DWORD now) {
    return (now / kBlinkPeriod) % 2 == 0;
}

bool Under(int mx, int my, float x, float y, int size) {
    return mx >= x && mx < x + size && my >= y && my < y + size;
}

// Places a control at a screen point, whatever its parent.
void PlaceOnScreen(SControl* pControl, float x, float y) {
    // The parent's screen origin is the absolute position minus the relative one. A control at
    // absolute 300 with m_sX 40 has its parent at 260, so screen x 500 becomes 240. The clamp
    // keeps the cast to 16 bits from wrapping.
    int ax = 0, ay = 0;
    pControl->GetAbsolutePosition(&ax, &ay);
    const int parent_x = ax - pControl->m_sX, parent_y = ay - pControl->m_sY;
    pControl->SetPosition(static_cast<int16_t>(std::clamp<float>(x - parent_x, -32768, 32767)),
                          static_cast<int16_t>(std::clamp<float>(y - parent_y, -32768, 32767)));
}

void ShowHoverLabel(S& s, const char* szName, uint32_t dwColour, float x, float y) {
    // The NPC and the party passes share this one label, so a later call replaces the name, colour
    // and place of an earlier one.
    SControl* label = s.m_pMiniMapButtons[kHoverLabel];
    if (label == nullptr) return;
    field_ui::SetText(label, szName);
    field_ui::SetColour(label, dwColour);
    PlaceOnScreen(label, x, y);
    label->Show(1);
}

// The marker frame of an NPC by its quest state; kNpcFrame when it has none.
int NpcFrame(const S& s, int nNpc, bool* pQuest) {
    *pQuest = false;
    // Without this test an id of 0 would match a quest slot that holds 0.
    if (nNpc == 0) return kNpcFrame;
    for (int k = 0; k < static_cast<int>(std::size(s.m_sQuestNpcIds)); ++k) {
        const int state = s.m_byQuestNpcStates[k];
        // A slot with state 0 is passed over, so a later slot with the same id can still decide;
        // the first one with a non-zero state wins.
        if (s.m_sQuestNpcIds[k] != nNpc || state == 0) continue;
        *pQuest = true;
        const bool a = EditionSwitches[kDisplaySwitchA] != 0;
        const bool b = EditionSwitches[kDisplaySwitchB] != 0;
        // States 8, 9 and 11 must be tested before the general rule, which would give them the
        // plain frame. By that rule states 1 to 4 take frames 3 to 6 and the rest frame 3. State 1
        // thus looks like an ordinary NPC, but pQuest is set, so it still blinks.
        if (state == 8) return a || b ? 9 : 4;
        if (state == 9) return a ? 11 : 4;
        if (state == 11) return a ? 10 : 4;
        return state + 2 < 7 ? state + 2 : kNpcFrame;
    }
    return kNpcFrame;
}

uint32_t MemberColour(const S& s, int p, int nId) {
    const bool leader = s.m_PartyTable.Groups[p].sLeaderId == nId;
    if (p == 0) return leader ? kOwnLeaderColour : kOwnMemberColour;
    // In the other groups a leader stands out only while m_bPartyShown is set for the group;
    // otherwise it takes the member colour.
    return leader && s.m_bPartyShown[p] != 0 ? kShownLeaderColour : kOtherMemberColour;
}

// The party members other than the own character, at (px - 7, py) of the map `place` gives.
template <typename Place>
void DrawMembers(S& s, FrameDevice& device, int mx, int my, bool bHoverNames, Place place) {
    for (int p = 0; p < kPartyGroups; ++p) {
        for (int m = 0; m < kPartyGroupMembers; ++m) {
            const PartyValueEntry& entry = s.m_PartyValues[p][m];
            int64_t x = 0, z = 0;
            // Id 0 is an empty slot. The own character is left out here; the zone map draws it as
            // an arrow instead.
            if (entry.nId == 0 || entry.nId == OwnCharacterId || !Cells(entry.fX, entry.fZ, &x, &z)) continue;
            float sx = 0, sy = 0;
            // The callback holds all that differs between the two maps: it turns world cells into
            // a screen point, or returns false for a point off the map.
            if (!place(x, z, &sx, &sy)) continue;
            sx -= kMarkerHalf;
            Draw(device, kMarkerKind, kMarkerTexture, p == 0 ? 2 : 8, sx, sy, kMarkerSize,
                 MemberColour(s, p, entry.nId));
            if (bHoverNames && Under(mx, my, sx, sy, kMarkerSize)) {
                // The extra byte leaves room for the terminator when a name fills its whole field.
                // The name is read with the same p and m as the position, so both tables must keep
                // a member in the same slot.
                char name[sizeof(s.m_PartyTable.Groups[p].szNames[m]) + 1];
                CopyField(name, sizeof(name), s.m_PartyTable.Groups[p].szNames[m],
                          sizeof(s.m_PartyTable.Groups[p].szNames[m]));
                ShowHoverLabel(s, name, kMemberNameColour, sx, sy - 12);
            }
        }
    }
}

uint32_t TypeColour(const S& s, int nType) {
    // A memo's type picks a control of the box, and its label borrows that panel's sprite colour.
    // A type out of range, or a control that is no panel, gives white.
    if (nType < 0 || nType >= static_cast<int>(std::size(s.m_pMiniMapBoxControls))) return kWhite;
    const auto* panel = dynamic_cast<const SPanel*>(s.m_pMiniMapBoxControls[nType]);
    return panel != nullptr ? panel->m_Sprite.dwColor : kWhite;
}

// The hover list takes the memo's written lines, white, 20 pixels a row, as wide as the widest.
void FillHoverList(S& s, const S::MapMemo& memo) {
    auto* list = dynamic_cast<SListBox*>(s.m_pControl11823);
    if (list == nullptr) return;
    list->Clear();
    int widest = 0, rows = 0;
    for (int line = 0; line < kHoverRows; ++line) {
        char text[sizeof(memo.szLines[0]) + 1];
        CopyField(text, sizeof(text), memo.szLines[line], sizeof(memo.szLines[line]));
        // Blank lines take no row, so rows counts written lines only: three of them with a widest
        // text of 90 pixels make a list of 106 by 60.
        if (text[0] == '\0') continue;
        const int width = GetTextWidth(text, 0);
        widest = std::max(widest, width);
        list->AddItem(new SListBoxItem(text, kWhite, 0, 0, static_cast<int16_t>(std::min(width + 16, 32767)),
                                       kHoverRowHeight, 0, 0, 0, 0));
        ++rows;
    }
    list->m_nVisibleRows = rows;
    field_ui::Resize(list, widest + 16, rows * kHoverRowHeight);
}

}  // namespace

namespace region_map {

void CursorPosition(int* pX, int* pY) {
    POINT cursor{0, 0};
    platform::GetCursorPos(&cursor);
    const RenderDevice* device = g_pRenderDevice;
    // Without a device window the position stays in screen coordinates; otherwise it becomes
    // client coordinates, which the hover tests compare with control positions.
    if (device != nullptr && device->m_hDeviceWindow != nullptr)
        platform::ScreenToClient(device->m_hDeviceWindow, &cursor);
    *pX = cursor.x;
    *pY = cursor.y;
}

}  // namespace region_map

void JFieldSceneAB::DrawWorldMapMarkers() {
    SPanel* picture = m_pWorldMapPicture;
    FrameDevice* device = g_pFrameDevice;
    // The label is hidden before the early returns, so a name from the last call does not linger
    // when there is nothing to draw. The passes below show it again where needed.
    field_ui::Hide(m_pMiniMapButtons[kHoverLabel]);
    if (picture == nullptr || device == nullptr) return;
    // The picture's frame number doubles as the region index, so it is range-checked before it
    // selects the rectangle.
    const int r = picture->m_Sprite.nFrame;
    if (r < 0 || r >= kMapRegionCount) return;
    const MapRect& rect = g_MapRegionRect[r];
    const int w = m_nTargetPictureW, h = m_nTargetPictureH;
    int ox = 0, oy = 0, mx = 0, my = 0;
    picture->GetAbsolutePosition(&ox, &oy);
    region_map::CursorPosition(&mx, &my);
    const DWORD now = GameTime();
    auto place = [&](int64_t x, int64_t z, float* pX, float* pY) {
        int px = 0, py = 0;
        if (!MapAt(rect, x, z, w, h, &px, &py)) return false;
        *pX = static_cast<float>(ox + px);
        *pY = static_cast<float>(oy + py);
        return true;
    };

    // NPCs: the others only while the NPC toggle is on; quest NPCs and the located one blink.
    const bool all_npcs = Checked(m_pMiniMapButtons[kNpcToggle]);
    // The count is held to the table's size, so a wrong one cannot run the loop past g_NpcPos.
    const int npcs = std::clamp(g_nNpcPosCount, 0, kNpcPositionCount);
    bool located_named = false;
    for (int n = 0; n < npcs; ++n) {
        const NpcPosition& npc = g_NpcPos[n];
        float sx = 0, sy = 0;
        if (!place(npc.nX, npc.nZ, &sx, &sy)) continue;
        bool quest = false;
        const int frame = NpcFrame(*this, npc.nNpc, &quest);
        const bool located = m_nTargetNpc != 0 && npc.nNpc == m_nTargetNpc;
        if (!quest && !located && !all_npcs) continue;
        sx -= kMarkerHalf;
        // In the dark half of the blink the name is skipped along with the marker, so the located
        // NPC's label blinks too.
        if ((quest || located) && !Even(now)) continue;
        Draw(*device, kMarkerKind, kMarkerTexture, frame, sx, sy, kMarkerSize, kWhite);
        char name[sizeof(g_szMonsterName[0]) + 1] = {};
        if (const char* mob = BASE_GetMobName(npc.nNpc))
            CopyField(name, sizeof(name), mob, sizeof(g_szMonsterName[0]));
        // The located NPC gets its name without the cursor, once per call, and replaces a hover
        // name set earlier in the loop. Other NPCs take the label only while it is still free.
        if (located && !located_named) {
            located_named = true;
            ShowHoverLabel(*this, name, kLocatedNameColour, sx, sy - 12);
        } else if (!located && Under(mx, my, sx, sy, kMarkerSize) &&
                   !field_ui::Shown(m_pMiniMapButtons[kHoverLabel])) {
            ShowHoverLabel(*this, name, kNpcNameColour, sx, sy - 12);
        }
    }

    // The located target's markers blink every 300 ms.
    const bool target_on = m_nTargetLocationCount > 0 && Even(now);
    for (SControl* marker : m_pQuestInfoMarkers) {
        if (marker == nullptr) continue;
        // Position 0, 0 stands for a marker without a place. Show is called with 0 as well, so the
        // markers disappear once the target count drops to 0.
        const bool placed = marker->m_sX != 0 || marker->m_sY != 0;
        marker->Show(target_on && placed ? 1 : 0);
    }
    for (SControl* marker : m_pQuestInfoPoints) {
        if (marker == nullptr) continue;
        const bool placed = marker->m_sX != 0 || marker->m_sY != 0;
        marker->Show(target_on && placed ? 1 : 0);
    }

    DrawMembers(*this, *device, mx, my, true, place);

    // Event points pulse from nothing to 30 pixels and back every 2000 ms.
    for (int k = 0; k < static_cast<int>(std::size(m_RadarPings)); ++k) {
        const RadarPing& ping = m_RadarPings[k];
        int64_t x = 0, z = 0;
        float sx = 0, sy = 0;
        // A start time of 0 marks an unused slot.
        if (ping.dwStartTime == 0 || !Cells(ping.fX, ping.fZ, &x, &z) || !place(x, z, &sx, &sy)) continue;
        // The unsigned difference stays right when the clock wraps. After 500 ms the angle is a
        // quarter of pi and v about 0.71, giving 21 pixels at alpha 180; at 1000 ms it peaks at 30
        // pixels and 255. Taking off 15 * v keeps the centre still while the size changes.
        const float a = static_cast<float>(now - ping.dwStartTime) * 3.1415927f / kPulsePeriod;
        const float v = std::fabs(std::sin(a));
        const auto alpha = static_cast<uint32_t>(v * 255);
        Draw(*device, kMarkerKind, kEventTexture + k, 4, sx - 15 * v, sy - 15 * v, 30 * v,
             (alpha << 24) | (kWhite & 0x00FFFFFF));
    }

    // Memo labels; the one under the cursor lights and lists its lines.
    int hovered = -1;
    float hover_x = 0, hover_y = 0;
    for (int i = 0; i < static_cast<int>(std::size(m_Memos)); ++i) {
        const MapMemo& memo = m_Memos[i];
        float sx = 0, sy = 0;
        if (memo.nX <= 0 || !place(memo.nX, memo.nZ, &sx, &sy)) continue;
        sx -= kMarkerHalf;
        sy -= kMarkerHalf;
        // Only the first memo under the cursor counts, so overlapping labels never light together.
        const bool over = hovered < 0 && Under(mx, my, sx, sy, kMarkerSize);
        if (over) {
            hovered = i;
            // Adding the half back gives the memo's own point, from which the list is offset: a
            // point at x 200 has its marker at 193 and the list at 220.
            hover_x = sx + kMarkerHalf;
            hover_y = sy + kMarkerHalf;
        }
        Draw(*device, kMarkerKind, kLabelTexture, over ? 4 : 0, sx, sy, kMarkerSize,
             TypeColour(*this, memo.nType));
    }
    SControl* list = m_pControl11823;
    if (hovered >= 0) {
        // The list is rebuilt only when another memo comes under the cursor. Leaving all memos
        // resets the index to -1, so the next hover reads the lines afresh.
        if (hovered != m_nHoverListMemo) FillHoverList(*this, m_Memos[hovered]);
        m_nHoverListMemo = hovered;
        if (list != nullptr) {
            PlaceOnScreen(list, hover_x + kHoverListOffset, hover_y + kHoverListOffset);
            list->Show(1);
        }
    } else {
        m_nHoverListMemo = -1;
        field_ui::Hide(list);
    }
    // With the label toggle off the picture is interactive only over a memo; with it on, the flag
    // is left as it stands.
    if (!Checked(m_pMiniMapButtons[kLabelToggle])) picture->m_bInteractive = hovered >= 0 ? 1 : 0;

    // The battle position, in battle modes 2 and 3.
    const JHuman* own = m_pMyHuman;
    int64_t ownX = 0, ownZ = 0;
    // The own position serves only as a condition, that it lies in some region; the point drawn is
    // m_nMapPositionMarker, with m_byMapPositionAlpha as its opacity.
    if (own != nullptr && (m_cBattleMode == 2 || m_cBattleMode == 3) &&
        Cells(own->m_fX, own->m_fZ, &ownX, &ownZ) &&
        BASE_GetRegionIndexAt(static_cast<int>(std::clamp<int64_t>(ownX, INT32_MIN, INT32_MAX)),
                              static_cast<int>(std::clamp<int64_t>(ownZ, INT32_MIN, INT32_MAX))) >= 0) {
        float sx = 0, sy = 0;
        if (place(m_nMapPositionMarker[0], m_nMapPositionMarker[1], &sx, &sy))
            Draw(*device, kMarkerKind, kMarkerTexture, kPositionFrame, sx - kMarkerHalf, sy, kMarkerSize,
                 (static_cast<uint32_t>(m_byMapPositionAlpha) << 24) | (kWhite & 0x00FFFFFF));
    }
}

void JFieldSceneAB::DrawZoneMapMarkers() {
    FrameDevice* device = g_pFrameDevice;
    SPanel* map = m_pZoneMapPicture;
    // The sprites are not children of window 15665 and would not vanish with it, so its visibility
    // is tested here.
    if (device == nullptr || map == nullptr || !field_ui::Shown(m_pWnd15665)) return;
    const MapRect& rect = g_MapRegionRect[kZoneMapRegion];
    // Widening before the subtraction keeps the extent of a very large rectangle from overflowing
    // 32 bits.
    const int64_t w = int64_t{rect.nRight} - rect.nLeft, h = int64_t{rect.nBottom} - rect.nTop;
    const int64_t half_w = w / 2, half_h = h / 2;
    // An empty or inverted rectangle stops here, which also keeps the divisions in place from
    // dividing by zero.
    if (half_w <= 0 || half_h <= 0) return;
    // The shown area: a quarter of region 2 from a quarter of its width and 140/512 of its height.
    const int64_t x0 = rect.nLeft + w / 4, z0 = rect.nTop + 140 * h / 512;
    int ox = 0, oy = 0;
    map->GetAbsolutePosition(&ox, &oy);
    auto place = [&](int64_t x, int64_t z, float* pX, float* pY) {
        // In a region 4096 cells wide and high the area starts 1024 in and 1120 down and spans
        // 2048, so a cell 1024 past x0 lands at 1024 * 256 / 2048 = 128 pixels. Screen y falls as
        // z grows: z0 stands at 217 and the middle at 217 - 128 = 89.
        if (x < x0 || x >= x0 + half_w || z < z0 || z >= z0 + half_h) return false;
        *pX = static_cast<float>(ox + (x - x0) * kZoneMapEdge / half_w);
        *pY = static_cast<float>(oy + (z0 - z) * kZoneMapEdge / half_h + kZoneMapTop);
        return true;
    };
    const JHuman* own = m_pMyHuman;
    int64_t x = 0, z = 0;
    float sx = 0, sy = 0;
    // The arrow is 18 pixels wide, so 9 off x centres it on the column. The quarter turn taken off
    // the facing means that a facing of pi / 2 draws the picture unrotated.
    if (own != nullptr && Cells(own->m_fX, own->m_fZ, &x, &z) && place(x, z, &sx, &sy))
        Draw(*device, kArrowKind, kArrowTexture, 0, sx - 9, sy, 18, kWhite, own->m_fFacing - 1.5707964f);
    // Hover names are off here, so the cursor position is never read and zeros will do.
    DrawMembers(*this, *device, 0, 0, false, place);
}
