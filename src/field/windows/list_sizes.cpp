// The chat and system lists at the bottom of the screen grow upward in size steps, and the windows
// that hang on them follow; the minimap window is laid out for the interface scale; the two zone
// notices go to the notice panel and the system list.
#include <algorithm>
#include <cstring>
#include <utility>

#include "base/options.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/interface_binding.h"
#include "render/text_boundary.h"
#include "ui/char_steps.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"

namespace {

constexpr int kRowHeight = 17;
constexpr int kChatList = 8224;
constexpr int kChatPanel = 8194;
constexpr int kChatEditLine = 8198;
constexpr int kChatChannelButton = 8196;
constexpr int kMenuBar = 8193;
constexpr int kSystemList = 8221;
constexpr int kSystemListBar = 8223;
constexpr int kSystemScrollUp = 8332;
constexpr int kSystemScrollDown = 8333;
constexpr int kPartyWindow = 12304;
constexpr int kPartyMemberList = 12305;
constexpr int kCountdownPanel = 18645;
// The extra hot-key bars, highest first.
constexpr int kExtraBars[] = {26452, 18789, 8335};
// Screens this wide or wider set the lists 10 pixels above the bottom instead of on the menu bar;
// below the second width the party window also clears the extra hot-key bars.
constexpr int kWideScreen = 1441;
constexpr int kPartyClearsBarsBelow = 1600;
constexpr int kExtraBarHeight = 48;

constexpr int kMinimapWindow = 11777;
constexpr int kMinimapPicture = 11778;
constexpr int kMinimapTexts[] = {11786, 11848, 11787};
constexpr int kScaleButtonMiddle = 11845;
constexpr int kScaleButtonLeft = 11844;
constexpr int kScaleButtonRight = 11846;
// The zoom buttons (id and unscaled place), drawn smoothly.
constexpr int kZoomButtons[2][3] = {{11780, 23, 120}, {11781, 103, 120}};
constexpr uint32_t kZoomButtonSpriteType = 14;
constexpr int kEdgeNear = 40;
constexpr int kLargeTextClass = 4;

constexpr int kZoneNoticeA = 2268;
constexpr int kZoneNoticeB = 2267;
constexpr int kZoneNoticeMs = 10000;
// Texts this long or longer take two rows of the system list.
constexpr int kZoneNoticeRowLimit = 50;

// The minimap's controls that stand by scale class: large (s >= 1.6), middle (1.1 <= s < 1.6) and
// small; at the small scale two of them stand elsewhere for a window near the screen's right edge.
struct ScaledPlace {
    int nId;
    int nPlaces[3][2];
};
constexpr ScaledPlace kScaledPlaces[] = {
    {11790, {{240, 220}, {180, 155}, {121, 94}}}, {17363, {{0, 36}, {0, 36}, {-4, 36}}},
    {11788, {{-7, 186}, {-15, 122}, {-19, 35}}},  {11789, {{20, 220}, {8, 155}, {-20, 68}}},
    {11841, {{275, 100}, {190, 40}, {105, -3}}},  {11842, {{278, 126}, {202, 65}, {118, 18}}},
    {11843, {{275, 152}, {210, 90}, {129, 39}}},  {22469, {{-8, 148}, {-10, 80}, {10, 0}}},
    {24640, {{-8, 172}, {-15, 105}, {-10, 18}}},  {29055, {{259, 185}, {197, 122}, {128, 57}}},
    {26433, {{-9, 142}, {-10, 75}, {10, -5}}},
};
// The small scale's places of 11790 and 17363 for a window near the right edge.
constexpr int kNearEdgePlaces[2][3] = {{11790, -18, 95}, {17363, 18, 36}};

int ScaleClass(float s) {
    if (s >= 1.6f) return 0;
    return s >= 1.1f ? 1 : 2;
}

// The list's page scrolled to its end, the scroll bar following.
void ScrollToEnd(SListBox* pList) {
    pList->SetTopIndex(pList->m_sCount - pList->m_nVisibleRows);
    pList->UpdateScrollRange();
    if (pList->m_pScrollBar != nullptr) pList->m_pScrollBar->SetPosition(pList->m_nTopIndex);
}

void ResizeList(SListBox* pList, int nRows) {
    if (pList == nullptr) return;
    field_ui::Resize(pList, pList->m_sW, static_cast<int64_t>(kRowHeight) * nRows);
    pList->m_nVisibleRows = nRows;
}

void ShowZoneNotice(JFieldSceneAB& w, int nText) {
    char text[kControlTextLimit + 1];
    const int length = CopyControlText(text, StrDef(nText), kControlTextLimit);
    if (w.m_pNoticePanel != nullptr) w.m_pNoticePanel->ShowNotice(text, 0, 0, kZoneNoticeMs);
    if (length < kZoneNoticeRowLimit) {
        w.AddSystemRow(text);
        return;
    }
    const int middle = length / 2 + 2;
    const int space = SpaceNearMiddle(text, middle, length / 4);
    int cut = std::min(space >= 0 ? space : middle, length);
    // Never half a double-byte character on the first row.
    if (cut > 0 && !IsSafeCutAt(text, cut - 1)) --cut;
    char first[kControlTextLimit + 1];
    std::memcpy(first, text, static_cast<size_t>(cut));
    first[cut] = '\0';
    w.AddSystemRow(first);
    w.AddSystemRow(text + cut);
}

}  // namespace

void JFieldSceneAB::SetChatListSize(int nStep) {
    m_nChatListStep = std::clamp(nStep, 0, kListStepMax);
    const int rows = 6 * m_nChatListStep + 5;
    const int h = kRowHeight * rows;
    auto* list = dynamic_cast<SListBox*>(ControlById(kChatList));
    ResizeList(list, rows);
    SControl* panel = ControlById(kChatPanel);
    // The edit line and the channel button follow the list inside the panel; a layout that keeps
    // them elsewhere keeps their places.
    for (const auto& [id, y] : {std::pair{kChatEditLine, h}, std::pair{kChatChannelButton, h + 19}}) {
        SControl* part = ControlById(id);
        if (part != nullptr && panel != nullptr && part->m_pParent == panel) field_ui::Place(part, 0, y);
    }
    if (panel != nullptr) field_ui::Resize(panel, panel->m_sW, h + 34);
    if (list != nullptr) ScrollToEnd(list);
    if (panel != nullptr) {
        const int W = BackBufferWidth();
        const SControl* bar = ControlById(kMenuBar);
        if (W < kWideScreen)
            field_ui::Place(panel, 0, (bar != nullptr ? bar->m_sY : 0) - panel->m_sH);
        else
            field_ui::Place(panel, 0, BackBufferHeight() - panel->m_sH - 10);
    }
    // The party window hangs above the lists.
    RefreshPartyList();
}

void JFieldSceneAB::SetSystemListSize(int nStep) {
    m_nSystemListStep = std::clamp(nStep, 0, kListStepMax);
    const int rows = 4 * m_nSystemListStep + 4;
    const int h = kRowHeight * rows;
    auto* list = dynamic_cast<SListBox*>(ControlById(kSystemList));
    if (list == nullptr) return;
    ResizeList(list, rows);
    SControl* up = ControlById(kSystemScrollUp);
    SControl* down = ControlById(kSystemScrollDown);
    if (up != nullptr && down != nullptr && up->m_pParent == list && down->m_pParent == list) {
        field_ui::Place(up, -20, 0);
        field_ui::Place(down, -20, 11);
    }
    field_ui::Place(ControlById(kSystemListBar), 0, h);
    list->UpdateScrollRange();

    int extra_bars = 0;
    for (size_t k = 0; k < std::size(kExtraBars); ++k) {
        const SControl* bar = ControlById(kExtraBars[k]);
        if (bar != nullptr && bar->m_bVisible != 0) {
            extra_bars = static_cast<int>(std::size(kExtraBars) - k);
            break;
        }
    }
    const int W = BackBufferWidth();
    const SControl* menu = ControlById(kMenuBar);
    const int y = W < kWideScreen ? (menu != nullptr ? menu->m_sY : 0) - list->m_sH - 20
                                  : BackBufferHeight() - list->m_sH - 10;
    field_ui::Place(list, W - list->m_sW, y);

    SControl* party = ControlById(kPartyWindow);
    if (party != nullptr && party->m_sX == list->m_sX) {
        const auto* members = dynamic_cast<SListBox*>(ControlById(kPartyMemberList));
        int64_t party_y = list->m_sY - kRowHeight * (members != nullptr ? members->m_sCount : 0) - 30;
        if (W < kPartyClearsBarsBelow) party_y -= kExtraBarHeight * extra_bars;
        field_ui::Place(party, party->m_sX, party_y);
    }
    field_ui::Place(ControlById(kCountdownPanel), list->m_sX, list->m_sY - 35);
}

void JFieldSceneAB::LayoutMinimapWindow() {
    SControl* window = ControlById(kMinimapWindow);
    if (window == nullptr) return;
    const float s = g_fInterfaceScale;
    auto T = [s](int v) { return field_ui::Scaled(v, s); };
    auto set = [this](int nId, int x, int y, int w, int h) {
        SControl* c = ControlById(nId);
        field_ui::Place(c, x, y);
        field_ui::Resize(c, w, h);
    };
    auto size = [this](int nId, int w, int h) { field_ui::Resize(ControlById(nId), w, h); };

    field_ui::Resize(window, T(145), T(162));
    // Its frame metrics: the drag strip's top inset, right margin and height.
    if (auto* panel = dynamic_cast<SPanel*>(window)) panel->m_sHandleTop = ToControlCoord(T(30));
    field_ui::SetDragStrip(window, T(30), T(140));
    set(11782, T(55), T(55), T(16), T(16));
    size(11791, T(128), T(128));
    set(kMinimapPicture, 0, T(20), T(145), T(145));
    set(11847, T(10), T(29), T(115), T(115));
    set(11779, T(10), T(29), T(128), T(128));
    for (const auto& zoom : kZoomButtons) {
        set(zoom[0], T(zoom[1]), T(zoom[2]), T(19), T(19));
        if (auto* panel = dynamic_cast<SPanel*>(ControlById(zoom[0])))
            panel->m_Sprite.nType = kZoomButtonSpriteType;
    }
    set(11786, 0, T(2) - 6, T(145), std::max(T(14), 20));
    set(11848, 0, T(5) + 7, T(145), T(14));
    set(11787, 0, T(126), T(145), T(14));

    const int scale_class = ScaleClass(s);
    const int W = BackBufferWidth();
    const int H = BackBufferHeight();
    const bool near_edge = W - (window->m_sX + window->m_sW) <= kEdgeNear;
    for (const ScaledPlace& place : kScaledPlaces) {
        field_ui::Place(ControlById(place.nId), place.nPlaces[scale_class][0], place.nPlaces[scale_class][1]);
    }
    if (scale_class == 2 && near_edge) {
        for (const auto& place : kNearEdgePlaces) field_ui::Place(ControlById(place[0]), place[1], place[2]);
    }
    if (window->m_sY - 14 + window->m_sH > H) field_ui::Place(window, window->m_sX, H - window->m_sH - 11);
    for (int id : kMinimapTexts) {
        SControl* text = ControlById(id);
        field_ui::SetFontClass(text, scale_class == 0 ? kLargeTextClass : 0);
        field_ui::RenderTextAgain(text);
    }

    SControl* middle = ControlById(kScaleButtonMiddle);
    const SControl* picture = ControlById(kMinimapPicture);
    if (middle == nullptr || picture == nullptr) return;
    field_ui::Place(middle, picture->m_sX + (picture->m_sW - middle->m_sW) / 2, picture->m_sH - 5);
    const int y = middle->m_sY - T(2);
    if (SControl* left = ControlById(kScaleButtonLeft))
        field_ui::Place(left, middle->m_sX - left->m_sW + 2, y);
    field_ui::Place(ControlById(kScaleButtonRight), middle->m_sX + middle->m_sW - 2, y);
}

void JFieldSceneAB::ShowZoneNoticeA() {
    ShowZoneNotice(*this, kZoneNoticeA);
}

void JFieldSceneAB::ShowZoneNoticeB() {
    ShowZoneNotice(*this, kZoneNoticeB);
}
