// Where the in-game windows stand from one run to the next: "UI\UIPos.bin" read when the scene
// starts (a missing file gives the default layout), written when it ends, and the default layout
// that button 11772 of the options window restores. A -1 in a position field stands for the
// window's default place, so a window left there follows later changes of the screen size.
#include <algorithm>
#include <cmath>
#include <span>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/options.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"
#include "platform/fs/file_replace.h"
#include "render/render_device.h"
#include "ui/sbutton.h"
#include "ui/sscroll_bar.h"

namespace {

constexpr int kSystemList = 8221;
constexpr int kMenuBar = 8193;
constexpr int kMinimapWindow = 11777;
constexpr int kMinimapSidePanel = 24576;
constexpr int kMinimapSidePanelOther = 19344;
constexpr int kBuffWindow = 8256;
constexpr int kSkillIconWindow = 10576;
// The y shared by windows 8256, 10576, 18304 and 25344, which line up leftwards from the right
// edge.
constexpr int kWindowsY = 187;
constexpr int kMinimapEdgeShift = 18;
constexpr int kSidePanelGap = 20;
constexpr int kSpellBarGap = 44;
constexpr int kNarrowScreen = 1024;
constexpr int kNarrowGap = 10;
constexpr int kOutOfSight = -9999;
constexpr int kMapCheck = 11803;
constexpr int kMapAlphaSlider = 11801;
constexpr int kDefaultMapSlider = 120;
// Button 11803 starts unpressed in this edition.
constexpr int kMapCheckOffEdition = 3;

// How a stored place is kept on the screen.
enum class Limit { kNone, kScreen, kRightEdge, kSpellBar, kCorner };

// A pair of position fields: the field index of its x, the window (and its id in the other
// layout), the limit applied when the file is read.
struct Slot {
    // A pointer to the member array, so one table row can reach the same pair in any record:
    // m_UIPos itself or a copy being built. Element 0 is x, element 1 is y.
    int32_t (UIPosRecord::*pPair)[2];
    // Also the key of the switch in Layout::Default and of the special case in Store. Changing a
    // number here without changing it there takes the window's default place away.
    int nField;
    int nId;
    // 0 means there is no second id. Otherwise it is looked up only when nId is not found.
    int nOtherId;
    Limit limit;
};

// Window 8545 has two rows. Both are written from the same window when saving, and on loading the
// nWnd8545Last row is applied later, so it decides where the window ends up.
constexpr Slot kSlots[] = {
    {&UIPosRecord::nWnd8498, 0, 8498, 0, Limit::kScreen},
    {&UIPosRecord::nWnd8513, 2, 8513, 0, Limit::kScreen},
    {&UIPosRecord::nWnd8517, 4, 8517, 0, Limit::kScreen},
    {&UIPosRecord::nWnd8545, 6, 8545, 0, Limit::kScreen},
    {&UIPosRecord::nWnd11777, 10, kMinimapWindow, 0, Limit::kScreen},
    {&UIPosRecord::nWnd11793, 13, 11793, 0, Limit::kNone},
    {&UIPosRecord::nWnd11921, 17, 11921, 0, Limit::kNone},
    {&UIPosRecord::nWnd12304, 19, 12304, 0, Limit::kNone},
    {&UIPosRecord::nWnd8577, 21, 8577, 0, Limit::kSpellBar},
    {&UIPosRecord::nWnd8545Last, 24, 8545, 0, Limit::kNone},
    {&UIPosRecord::nWnd8256, 26, kBuffWindow, 0, Limit::kRightEdge},
    {&UIPosRecord::nWnd10576, 28, kSkillIconWindow, 0, Limit::kNone},
    {&UIPosRecord::nWnd18304, 30, 18304, 0, Limit::kNone},
    {&UIPosRecord::nWnd18618, 32, 18618, 0, Limit::kNone},
    {&UIPosRecord::nWnd24624, 34, 24624, 0, Limit::kNone},
    {&UIPosRecord::nWnd8523, 36, 8523, 25360, Limit::kCorner},
    {&UIPosRecord::nWnd25344, 38, 25344, 0, Limit::kNone},
};
// Each name is the index of its row in kSlots, so the two lists must keep the same order. A row
// added to one needs its name at the same position in the other.
enum SlotIndex {
    k8498,
    k8513,
    k8517,
    k8545,
    k11777,
    k11793,
    k11921,
    k12304,
    k8577,
    k8545Last,
    k8256,
    k10576,
    k18304,
    k18618,
    k24624,
    k8523,
    k25344,
};

// The default place of a pair: which coordinates have one, and where.
struct DefaultPlace {
    // When false, the coordinate has no default, and a stored -1 is then taken as a plain
    // coordinate. Fields 0 and 2 have neither, field 6 only an x.
    bool bX = false;
    int x = 0;
    bool bY = false;
    int y = 0;
};

struct Extent {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Works out window places for one screen size. Apply goes from record to window, Store from window
// to record, and both ask Default, so a -1 written by one is resolved by the same formula in the
// other. The screen size is taken once at construction, while window places and sizes are read at
// each call.
class Layout {
public:
    explicit Layout(JFieldSceneAB& w) : w_(w), W(BackBufferWidth()), H(BackBufferHeight()) {}

    SControl* Window(const Slot& slot) const {
        SControl* window = w_.ControlById(slot.nId);
        if (window == nullptr && slot.nOtherId != 0) window = w_.ControlById(slot.nOtherId);
        return window;
    }
    // A window's place and size; zeros for one the layout lacks.
    Extent Of(int nId) const {
        const SControl* c = w_.ControlById(nId);
        return c == nullptr ? Extent{} : Extent{c->m_sX, c->m_sY, c->m_sW, c->m_sH};
    }
    int CentredX(const SControl& c) const { return (W - c.m_sW) / 2; }
    int CentredY(const SControl& c) const { return (H - c.m_sH) / 2; }
    int RightEdge(const SControl& c) const { return W - c.m_sW; }

    // Several places are built on where another window stands at this moment, so the neighbours
    // must be placed first: 8256 before 10576, 10576 before 18304, and the system list before
    // 12304.
    DefaultPlace Default(const Slot& slot, const SControl& c) const {
        DefaultPlace p;
        auto x = [&p](int v) {
            p.bX = true;
            p.x = v;
        };
        auto y = [&p](int v) {
            p.bY = true;
            p.y = v;
        };
        switch (slot.nField) {
            case 4: {
                // At the bottom right; a narrow screen stacks it above the system list and the bar.
                x(RightEdge(c));
                // On an 800x600 screen with a list 150 high, a bar 40 high and a window 100 high,
                // above is 200 and y is 300. On a screen 1024 or wider, above is 0.
                const int above = W < kNarrowScreen ? Of(kSystemList).h + Of(kMenuBar).h + kNarrowGap : 0;
                y(H - c.m_sH - above);
                break;
            }
            case 6:
                x(CentredX(c));
                break;
            case 10:
                x(RightEdge(c) - kMinimapEdgeShift);
                y(4);
                break;
            case 13:
            case 17:
                x(CentredX(c));
                y(CentredY(c));
                break;
            case 19: {
                const Extent list = Of(kSystemList);
                x(list.x);
                // Half a screen above the system list, but not above the top edge: with H 768 a
                // list at y 600 gives 216, and one at y 300 gives 0.
                y(std::max(0, list.y - H / 2));
                break;
            }
            case 21:
                x(CentredX(c));
                y(H - kSpellBarGap - Of(kMinimapWindow).h);
                break;
            case 24:
                x(CentredX(c));
                y(20);
                break;
            case 26:
            case 38:
                x(RightEdge(c));
                y(kWindowsY);
                break;
            case 28:
                // Ends where the buff window begins. On a screen 1024 wide with a buff window 200
                // wide at x 824, a window 150 wide stands at 674, and field 30 continues leftwards
                // from there in the same way.
                x(Of(kBuffWindow).x - c.m_sW);
                y(kWindowsY);
                break;
            case 30:
                x(Of(kSkillIconWindow).x - c.m_sW);
                y(kWindowsY);
                break;
            case 32:
            case 34:
                x(CentredX(c));
                y(Of(kMenuBar).y - c.m_sH);
                break;
            case 36:
                x(50);
                y(77);
                break;
            default:
                break;
        }
        return p;
    }

    // Moves the pair's window to its stored place (-1: the default place) within the slot's limit.
    void Apply(const UIPosRecord& record, const Slot& slot) const {
        // A window the current layout lacks is skipped and its stored pair stays as it was.
        SControl* c = Window(slot);
        if (c == nullptr) return;
        const int32_t* stored = record.*slot.pPair;
        const DefaultPlace d = Default(slot, *c);
        // Held in 64 bits, so adding a window's width to a large number read from the file can't
        // overflow. The -1 is resolved before the limits below, which therefore see real
        // coordinates.
        int64_t x = d.bX && stored[0] == kDefaultPlace ? d.x : stored[0];
        int64_t y = d.bY && stored[1] == kDefaultPlace ? d.y : stored[1];
        switch (slot.limit) {
            // Acts only when the top left corner is past the right or bottom edge. On a screen
            // 1024 wide, a window 200 wide stored at 1500 moves to 824, while one stored at 900
            // stays there.
            case Limit::kScreen:
                if (x > W) x = W - c->m_sW;
                if (y > H) y = H - c->m_sH;
                break;
            // Here the whole width has to fit: the same window stored at 900 would end at 1100, so
            // it moves to 824. Its y is left alone.
            case Limit::kRightEdge:
                if (x + c->m_sW > W) x = W - c->m_sW;
                break;
            // Keeps at least 22 pixels across and 24 down between the corner and the far edges. A
            // place outside that range goes 44 pixels in from the edge, so on a screen 1024 wide x
            // becomes 980.
            case Limit::kSpellBar:
                if (x < 0 || x > W - 22) x = W - kSpellBarGap;
                if (y < 0 || y > H - 24) y = H - kSpellBarGap;
                break;
            case Limit::kCorner:
                if (x < 0 || x > W) x = 50;
                if (y < 0 || y > H) y = 77;
                break;
            case Limit::kNone:
                break;
        }
        field_ui::Place(c, x, y);
    }

    // The pair's window at its default place (its stored coordinate where it has none).
    void PlaceAtDefault(const UIPosRecord& record, const Slot& slot) const {
        SControl* c = Window(slot);
        if (c == nullptr) return;
        const DefaultPlace d = Default(slot, *c);
        const int32_t* stored = record.*slot.pPair;
        field_ui::Place(c, d.bX ? d.x : stored[0], d.bY ? d.y : stored[1]);
    }

    // The window's place into the pair, each coordinate at its default place written as -1.
    void Store(UIPosRecord& record, const Slot& slot) const {
        // With the window missing, the pair keeps its earlier value, so saving under another
        // layout doesn't lose it.
        const SControl* c = Window(slot);
        if (c == nullptr) return;
        const DefaultPlace d = Default(slot, *c);
        int32_t* pair = record.*slot.pPair;
        // The comparison is with the place as computed now. On a screen 1024 wide, window 8256
        // with a width of 200 is written as -1 when it stands at 824 and as 800 when it stands at
        // 800.
        pair[0] = d.bX && c->m_sX == d.x ? kDefaultPlace : c->m_sX;
        pair[1] = d.bY && c->m_sY == d.y ? kDefaultPlace : c->m_sY;
        // A party window at the top is kept as the default place too.
        if (slot.nField == 19 && pair[1] == 0) pair[1] = kDefaultPlace;
    }

    JFieldSceneAB& w_;
    const int W;
    const int H;
};

float SaneScale(float fScale) {
    return std::isfinite(fScale) && fScale >= 1.0f && fScale <= 2.0f ? fScale : 1.0f;
}

}  // namespace

// Pairs not set here stay 0 from the value initialisation, as does the y of nWnd8545, which has no
// default to fall back on. The result is the starting value of m_UIPos, so it also fills whatever
// a short file leaves out.
UIPosRecord SceneStartWindowPositions() {
    UIPosRecord r{};
    r.nWnd8498[1] = 4;
    r.fScale = 1.0f;
    r.nWnd8517[0] = r.nWnd8517[1] = kDefaultPlace;
    r.nWnd8545[0] = kDefaultPlace;
    r.nWnd11777[0] = r.nWnd11777[1] = kDefaultPlace;
    r.nWnd11793[0] = r.nWnd11793[1] = kDefaultPlace;
    r.nButton11803 = g_nEdition == kMapCheckOffEdition ? 0 : 1;
    for (int32_t* pair : {r.nWnd11921, r.nWnd12304, r.nWnd8577, r.nWnd8545Last, r.nWnd8256, r.nWnd10576,
                          r.nWnd18304, r.nWnd18618, r.nWnd24624, r.nWnd8523, r.nWnd25344})
        pair[0] = pair[1] = kDefaultPlace;
    return r;
}

// Writes the accepted value to both the global and the record before the two windows are laid out
// again. SaveWindowPositions later takes the scale from the global.
void JFieldSceneAB::ApplyInterfaceScale(float fScale) {
    g_fInterfaceScale = m_UIPos.fScale = SaneScale(fScale);
    LayoutWindow8577();
    LayoutMinimapWindow();
}

// Applies the record in a fixed order: list sizes and scale come before the places that depend on
// them, and a window comes before those whose default is measured from it.
void JFieldScene::LoadWindowPositions() {
    // A short file leaves the rest of the record as the scene started it.
    if (ReadFileStart(kWindowPositionFile, &m_UIPos, sizeof(m_UIPos)) < 0) {
        SetDefaultWindowPositions();
        return;
    }
    const Layout layout(*this);
    UIPosRecord& r = m_UIPos;
    layout.Apply(r, kSlots[k8498]);
    layout.Apply(r, kSlots[k8513]);
    layout.Apply(r, kSlots[k8517]);
    SetChatListSize(r.nChatListStep);
    // Has to come before 12304 is applied, since that default place is measured from the system
    // list.
    SetSystemListSize(r.nSystemListStep);
    layout.Apply(r, kSlots[k8545]);
    ApplyInterfaceScale(r.fScale);
    // Follows ApplyInterfaceScale, which lays the minimap window out again. The side panel and
    // window 8577 are then worked out from the result.
    layout.Apply(r, kSlots[k11777]);
    if (SControl* minimap = ControlById(kMinimapWindow)) {
        SControl* side = ControlById(kMinimapSidePanel);
        if (side == nullptr) side = ControlById(kMinimapSidePanelOther);
        if (side != nullptr) {
            // The panel stands 20 pixels to the left of the minimap: with the minimap at 800 and a
            // panel 150 wide, x is 630. If less than 20 pixels would remain on its left, it goes
            // to 0.
            const int x = minimap->m_sX - side->m_sW - kSidePanelGap;
            field_ui::Place(side, x < kSidePanelGap ? 0 : x, std::max<int>(minimap->m_sY, 0));
        }
    }
    layout.Apply(r, kSlots[k11793]);
    field_ui::SetSelected(ControlById(kMapCheck), r.nButton11803);
    if (auto* slider = dynamic_cast<SScrollBar*>(ControlById(kMapAlphaSlider)))
        slider->SetPosition(r.nSlider11801);
    OnWindow8577Button11801(r.nSlider11801);
    layout.Apply(r, kSlots[k11921]);
    layout.Apply(r, kSlots[k12304]);
    layout.Apply(r, kSlots[k8577]);
    layout.Apply(r, kSlots[k8545Last]);
    // This window, then 10576, then 18304: the default x of each later one is read from the one
    // before it.
    layout.Apply(r, kSlots[k8256]);
    layout.Apply(r, kSlots[k10576]);
    layout.Apply(r, kSlots[k18304]);
    layout.Apply(r, kSlots[k18618]);
    // Both coordinates of this pair have a default, so what the file holds for it has no effect
    // here.
    layout.PlaceAtDefault(r, kSlots[k24624]);
    layout.Apply(r, kSlots[k25344]);
    layout.Apply(r, kSlots[k8523]);
}

void JFieldSceneB::SaveWindowPositions() {
    const Layout layout(*this);
    layout.Store(m_UIPos, kSlots[k8498]);
    layout.Store(m_UIPos, kSlots[k8513]);
    if (g_pApp == nullptr || g_pRenderDevice == nullptr) return;
    for (const Slot& slot : kSlots) {
        if (slot.nId != 8498 && slot.nId != 8513) layout.Store(m_UIPos, slot);
    }
    m_UIPos.nChatListStep = m_nChatListStep;
    m_UIPos.nSystemListStep = m_nSystemListStep;
    m_UIPos.fScale = g_fInterfaceScale;
    // Written beside the old file and moved over it: a failed write keeps the old positions.
    platform::fs::WriteFileReplacing(
        kWindowPositionFile,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&m_UIPos), sizeof(m_UIPos)));
}

// Moves the windows first, then replaces the record, then places the remaining windows. The
// numbers here are its own and partly differ from Layout::Default; a later save measures the
// windows again and writes such a place as plain coordinates.
void JFieldSceneAB::SetDefaultWindowPositions() {
    const Layout layout(*this);
    auto place = [this](int nId, int64_t x, int64_t y) { field_ui::Place(ControlById(nId), x, y); };
    auto right_edge = [&](int nId, int y) {
        if (SControl* c = ControlById(nId)) field_ui::Place(c, layout.RightEdge(*c), y);
    };
    auto centred_at = [&](int nId, int y) {
        if (SControl* c = ControlById(nId)) field_ui::Place(c, layout.CentredX(*c), y);
    };
    place(8498, 1, 7);
    field_ui::Place(layout.Window(kSlots[k8523]), 50, 77);
    place(8517, 158, 76);
    right_edge(25344, kWindowsY);
    centred_at(8545, 20);
    SetChatListSize(0);
    SetSystemListSize(0);
    ApplyInterfaceScale(1.0f);
    right_edge(kMinimapWindow, 4);

    UIPosRecord record = SceneStartWindowPositions();
    // These three pairs keep what the record held; the rest goes back to the scene's starting
    // values, including the list steps and the scale, which matches the sizes set above.
    for (int32_t(UIPosRecord::*pair)[2] :
         {&UIPosRecord::nWnd24624, &UIPosRecord::nWnd8523, &UIPosRecord::nWnd25344}) {
        (record.*pair)[0] = (m_UIPos.*pair)[0];
        (record.*pair)[1] = (m_UIPos.*pair)[1];
    }
    // The y of this pair has no default, so the place just given to the window is recorded in
    // place of the starting 0.
    record.nWnd8545[1] = layout.Of(8545).y;
    record.nSlider11801 = kDefaultMapSlider;
    m_UIPos = record;

    for (int nId : {11793, 11921}) {
        if (SControl* c = ControlById(nId)) field_ui::Place(c, layout.CentredX(*c), layout.CentredY(*c));
    }
    const Extent list = layout.Of(kSystemList);
    place(12304, list.x, list.y - layout.H / 2);
    centred_at(8577, layout.H - kSpellBarGap - layout.Of(kMinimapWindow).h);
    centred_at(8545, 20);
    right_edge(kBuffWindow, kWindowsY);
    // Reads the buff window's x after the line above has moved it; 18304 then does the same with
    // this window.
    place(kSkillIconWindow, layout.Of(kBuffWindow).x - layout.Of(kSkillIconWindow).w, kWindowsY);
    place(18304, layout.Of(kSkillIconWindow).x - layout.Of(18304).w, kWindowsY);
    // Comes after the minimap's normal placing, which would otherwise bring it back into sight.
    if (m_bMinimapShown == 0) place(kMinimapWindow, kOutOfSight, kOutOfSight);
}
