// The lucky-draw board (window 24673): a 5 x 5 grid of five picture kinds over which a highlight
// runs in a shuffled order once the player presses start. Stop sends the kind under the highlight
// and the server's answer (0x108F) shows the prize on that cell and a bonus on the marked cell,
// with a shrinking, turning flash over the bonus. A board closed while it runs keeps its cells; any
// other close lets the next use build a new one.
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <utility>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/tooltip_fill.h"
#include "field/windows/window_requests.h"
#include "platform/system/system.h"
#include "ui/quest_rows.h"
#include "ui/sbutton.h"
#include "ui/spanel.h"
#include "ui/tooltip_panels.h"

namespace {

using S = JFieldSceneAB;

constexpr int kCells = 25;
constexpr int kRows = 5;
constexpr int kCellStep = 42;
constexpr int kKinds = 5;
constexpr int kFirstKind = 491;
constexpr int kKindBase = 490;
constexpr int kSwaps = 200;
constexpr DWORD kBlinkPeriod = 400;
constexpr DWORD kStepPeriod = 40;
constexpr int kStepSound = 2460;
constexpr int kOpenTexts[2] = {1941, 1942};
constexpr int kResultTexts[2] = {1943, 1944};
constexpr int kEffectSize = 106;
constexpr int kEffectFullTurn = 1000;
constexpr int kResultHighlightSize = 48;

enum BoardState : uint8_t { kNewBoard = 0, kWaiting = 1, kRunning = 2, kStopAsked = 3, kResultShown = 4 };

// The window's controls in the order the interface build binds them.
enum Part {
    kStartPrompt = 0,   // 24676
    kMark = 1,          // 24707
    kFirstCell = 2,     // 24681-24705
    kPrize = 27,        // 24706
    kHighlight = 28,    // 24725
    kBonus = 29,        // 24729
    kEffect = 30,       // 24708
    kStartButton = 31,  // 24677
    kTexts = 32,        // 24726, 24727
};

struct Rect {
    int x, y, w, h;
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

int Column(int nCell) {
    return nCell / kRows;
}
int Row(int nCell) {
    return nCell % kRows;
}

int RandBelow(int n) {
    const int r = platform::Rand() % n;
    return r < 0 ? r + n : r;
}

SControl* Part(S& s, int nPart) {
    return s.m_pWnd24673Controls[nPart];
}
SControl* Cell(S& s, int nCell) {
    return nCell >= 0 && nCell < kCells ? s.m_pWnd24673Controls[kFirstCell + nCell] : nullptr;
}

// A cell of the visiting order; orders are only ever filled with cells, the clamp keeps it so.
int OrderCell(const S& s, int nStep) {
    const int cell = nStep >= 0 && nStep < kCells ? s.m_nPuzzleOrder[nStep] : 0;
    return cell >= 0 && cell < kCells ? cell : 0;
}

// The frame a picture shows, whatever its image holds (item icons and cell looks by number).
void SetPicture(SControl* pControl, int nFrame) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->m_Sprite.nFrame = nFrame;
}

void PlaceOnCell(SControl* pControl, int nCell, int nDx, int nDy) {
    field_ui::Place(pControl, kCellStep * Column(nCell) + nDx, kCellStep * Row(nCell) + nDy);
}

int ItemIcon(int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    return item != nullptr ? item->sIcon : 0;
}

// A random item of the board item table's list for a picture kind (its rows with an item), 0
// when the list is empty.
int BonusCandidate(const S& s, int nKind) {
    const int list = nKind - kFirstKind;
    if (list < 0 || list >= kKinds) return 0;
    int count = 0;
    for (const auto& row : s.m_BoardItemTable[list]) count += row[0] != 0 ? 1 : 0;
    if (count == 0) return 0;
    int pick = RandBelow(count);
    for (const auto& row : s.m_BoardItemTable[list]) {
        if (row[0] == 0) continue;
        if (pick-- == 0) return row[0];
    }
    return 0;
}

// One step of the running highlight: the cell at the step lights, then the step moves on, passing
// over the marked cell on every second pass.
void RunStep(S& s) {
    const int lit = OrderCell(s, s.m_cPuzzleStep);
    for (int c = 0; c < kCells; ++c) SetPicture(Cell(s, c), c == lit ? 1 : 0);
    PlaceOnCell(Part(s, kHighlight), lit, 14, 9);
    field_controls::PlayFlatSound(kStepSound);
    auto advance = [&s] {
        s.m_cPuzzleStep = static_cast<int8_t>(s.m_cPuzzleStep >= kCells - 1 ? 0 : s.m_cPuzzleStep + 1);
    };
    advance();
    const bool marked = OrderCell(s, s.m_cPuzzleStep) == s.m_byPuzzleMarkedCell;
    if (s.m_bPuzzleSkip != 0) {
        if (marked) s.m_bPuzzleSkip = 0;
    } else if (marked) {
        s.m_bPuzzleSkip = 1;
        advance();
    }
}

// The stop: the step goes back onto the cell it last left and its kind goes to the server.
void SendStop(S& s) {
    s.m_cPuzzleStep = static_cast<int8_t>(s.m_cPuzzleStep <= 0 ? kCells - 1 : s.m_cPuzzleStep - 1);
    s.m_dwWnd24673StepTime = 0;
    s.m_byWnd24673State = kNewBoard;
    const int cell = OrderCell(s, s.m_cPuzzleStep);
    SetPicture(Cell(s, cell), 0);
    window_requests::SendValue(kMsgPuzzleStop, s.m_sPuzzleCellKinds[cell] - kKindBase);
    s.m_dwPuzzleRequestTime = GameTime();
}

// The flash over the bonus: from twice its size down to nothing as it fades in and turns.
void AnimateEffect(S& s, DWORD t) {
    SControl* effect = Part(s, kEffect);
    const DWORD elapsed = t - s.m_dwWnd24673StepTime;
    const float x = static_cast<float>(elapsed) / static_cast<float>(kEffectFullTurn);
    if (effect != nullptr) {
        const int size = std::max(0, static_cast<int>(2.0f * kEffectSize * (1.0f - std::min(x, 1.0f))));
        const SControl* bonus = Part(s, kBonus);
        const int cx = bonus != nullptr ? bonus->m_sX + bonus->m_sW / 2 : 0;
        const int cy = bonus != nullptr ? bonus->m_sY + bonus->m_sH / 2 : 0;
        field_ui::Resize(effect, size, size);
        field_ui::Place(effect, cx - size / 2, cy - size / 2);
        if (auto* panel = dynamic_cast<SPanel*>(effect)) {
            const auto alpha = static_cast<uint32_t>(255.0f * std::min(x, 1.0f));
            panel->SetColor((alpha << 24) | (panel->m_Sprite.dwColor & 0x00FFFFFFu));
            panel->m_Sprite.fRotation = 1.5f * std::numbers::pi_v<float> * x;
        }
    }
    if (elapsed > static_cast<DWORD>(kEffectFullTurn)) {
        s.m_dwWnd24673StepTime = 0;
        field_ui::Hide(effect);
    }
}

bool ValidItem(int nItemId) {
    return nItemId >= 1 && nItemId <= kLastItemId;
}

}  // namespace

void JFieldSceneB::ShowItemIdTooltipAtCursor(int nItemId) {
    if (!ValidItem(nItemId)) return;
    // The tooltip reads the item through a row that holds only its id.
    SListBoxPuzzleItem row(nItemId, -1, 0);
    ShowControlTooltip(&row, 0, 0, tooltip::kMainSet);
    PlaceTooltipAtCursor();
}

void JFieldScene::OpenPuzzleBoard(int nBagSlot, int nFlag) {
    SControl* window = m_pWnd24673;
    if (window == nullptr || window->m_bVisible != 0) return;
    m_byPuzzleItemFlag = static_cast<uint8_t>(nFlag);
    m_byPuzzleBagSlot = static_cast<uint8_t>(nBagSlot);
    if (m_byWnd24673State == kNewBoard) {
        m_byWnd24673State = kWaiting;
        m_byPuzzleMarkedCell = static_cast<uint8_t>(RandBelow(kCells));
        PlaceOnCell(Part(*this, kMark), m_byPuzzleMarkedCell, 14, 9);
        for (int c = 0; c < kCells; ++c)
            m_sPuzzleCellKinds[c] = static_cast<int16_t>(kFirstKind + c / kKinds);
        for (int k = 0; k < kSwaps; ++k) {
            const int a = RandBelow(kCells);
            const int b = RandBelow(kCells);
            std::swap(m_sPuzzleCellKinds[a], m_sPuzzleCellKinds[b]);
        }
        for (int c = 0; c < kCells; ++c) field_ui::SetImage(Cell(*this, c), m_sPuzzleCellKinds[c]);
    }
    field_ui::Hide(Part(*this, kPrize));
    field_ui::Hide(Part(*this, kBonus));
    ShufflePuzzle();
    window->Show(1);
    field_ui::Show(Part(*this, kStartPrompt), 1);
    m_dwWnd24673StepTime = GameTime();
    field_ui::Hide(Part(*this, kEffect));
    for (int k = 0; k < 2; ++k) field_ui::SetText(Part(*this, kTexts + k), StrDef(kOpenTexts[k]));
    control_events::Focus(*this, window);
}

void JFieldScene::UpdatePuzzleBoard(DWORD t) {
    switch (m_byWnd24673State) {
        case kWaiting:
            if (t - m_dwWnd24673StepTime > kBlinkPeriod) {
                m_dwWnd24673StepTime = t;
                if (auto* start = dynamic_cast<SButton*>(Part(*this, kStartButton)))
                    start->SetSelected(start->m_bHover != 0 ? 0 : start->m_bSelected == 0);
            }
            break;
        case kRunning:
            if (t - m_dwWnd24673StepTime > kStepPeriod) {
                m_dwWnd24673StepTime = t;
                RunStep(*this);
            }
            break;
        case kStopAsked:
            SendStop(*this);
            break;
        default:
            break;
    }
    if (m_byWnd24673State != kRunning && m_dwWnd24673StepTime != 0) AnimateEffect(*this, t);
}

void JFieldSceneB::ShowRouletteBoard(int bShown) {
    SControl* window = m_pWnd24673;
    if (bShown == 0) {
        field_ui::Hide(window);
        return;
    }
    for (int k = 0; k < 2; ++k) field_ui::SetText(m_pWnd24673Controls[kTexts + k], StrDef(kResultTexts[k]));
    field_ui::Show(window, 1);
    field_ui::Show(m_pWnd24673Controls[kEffect], 1);
    const int target = m_cPuzzleStep >= 0 && m_cPuzzleStep < kCells ? m_nPuzzleOrder[m_cPuzzleStep] : 0;
    const int cell = target >= 0 && target < kCells ? target : 0;
    SControl* prize = m_pWnd24673Controls[kPrize];
    SetPicture(prize, ItemIcon(m_sPuzzlePrize));
    field_ui::Place(prize, kCellStep * Column(cell) + 14, kCellStep * Row(cell) + 8);
    field_ui::Show(prize, 1);
    SControl* highlight = m_pWnd24673Controls[kHighlight];
    field_ui::Place(highlight, kCellStep * Column(cell) + 12, kCellStep * Row(cell) + 6);
    field_ui::Resize(highlight, kResultHighlightSize, kResultHighlightSize);
    m_sPuzzleBonus = 0;
    const int marked = m_byPuzzleMarkedCell < kCells ? m_byPuzzleMarkedCell : 0;
    if (marked == cell) return;
    m_sPuzzleBonus = static_cast<int16_t>(BonusCandidate(*this, m_sPuzzleCellKinds[marked]));
    if (!ValidItem(m_sPuzzleBonus)) return;
    SControl* bonus = m_pWnd24673Controls[kBonus];
    SetPicture(bonus, ItemIcon(m_sPuzzleBonus));
    field_ui::Place(bonus, kCellStep * Column(marked) + 16, kCellStep * Row(marked) + 10);
    field_ui::Show(bonus, 1);
}

int JFieldScene::HitTestWindow24673(int x, int y) {
    SControl* window = m_pWnd24673;
    if (window == nullptr || window->m_bVisible == 0) return 0;
    int wx = 0;
    int wy = 0;
    window->GetAbsolutePosition(&wx, &wy);
    const int lx = x - wx;
    const int ly = y - wy;
    if (m_byWnd24673State == kRunning) {
        if (!Rect{91, 300, 64, 66}.Holds(lx, ly)) return 0;
        ShowHelpTooltip();
        PlaceTooltipAtCursor();
        return 1;
    }
    if (m_byWnd24673State != kResultShown || !Rect{3, 33, 246, 242}.Holds(lx, ly)) return 0;
    const int marked = m_byPuzzleMarkedCell < kCells ? m_byPuzzleMarkedCell : 0;
    const int result = OrderCell(*this, m_cPuzzleStep);
    int item = 0;
    if (Rect{16 + kCellStep * Column(marked), 10 + kCellStep * Row(marked), 42, 42}.Holds(lx, ly))
        item = m_sPuzzleBonus;
    else if (Rect{14 + kCellStep * Column(result), 8 + kCellStep * Row(result), 46, 46}.Holds(lx, ly))
        item = m_sPuzzlePrize;
    if (!ValidItem(item)) return 0;
    ShowItemIdTooltipAtCursor(item);
    return 1;
}

int JFieldScene::ClosePuzzleBoard() {
    field_ui::Hide(m_pWnd24673);
    m_byWnd24673State = m_byWnd24673State == kRunning ? kWaiting : kNewBoard;
    return 1;
}
