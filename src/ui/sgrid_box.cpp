#include "ui/sgrid_box.h"

#include <algorithm>
#include <cstring>

#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/special_items.h"
#include "ui/control_host.h"
#include "ui/scursor.h"
#include "ui/slist_box_item.h"
#include "ui/sprogress_bar.h"
#include "ui/tooltip_panels.h"
#include "ui/world_controls.h"

namespace {

constexpr uint32_t kShadeColor = 0xAA000000;
// Cells smaller than this keep their shade further in.
constexpr int kSmallCellSize = 42;
constexpr int kSmallCellInset = 3;
constexpr int kCellInset = 1;
// Where a cell's row draws, from the cell's corner.
constexpr int kCellDrawX = -5;
constexpr int kCellDrawY = 7;
constexpr int kHighlightX = -2;
constexpr int kHighlightY = -3;
constexpr float kHighlightSize = 43;

// Cool-down entries that serve the potions, by item kind.
constexpr int kPotionEntryA = 39;
constexpr int kPotionEntryB = 40;
constexpr int kPotionEntryC = 41;
constexpr int kItemKindPotionA = 700;
constexpr int kItemKindPotionB = 701;
constexpr int kItemKindPotionC = 726;
constexpr int kItemKindEitherPotion = 29;
constexpr int kItemKindEitherPotion2 = 800;
// Hot-key slot kinds and the special entries of kind 1.
constexpr uint32_t kSlotBagItem = 1;
constexpr uint32_t kSlotSkill = 2;
constexpr uint32_t kSlotItem = 6;
constexpr int kSkillsPerFamily = 960;
constexpr int kSkillsPerGroup = 16;
constexpr int kHotKeyBarMode = 0;
constexpr int kPranQuickBarMode = 1;

// The entry's 16-byte text as the shade's caption; rendered again only when it changes.
void SetShadeText(SProgressBar2& shade, const char* entry_text) {
    // The entry's text may fill all its bytes with no terminator, so strnlen bounds the read and
    // the extra byte here holds the terminator.
    char text[sizeof(CooldownShadeEntry::szText) + 1];
    const size_t length = strnlen(entry_text, sizeof(CooldownShadeEntry::szText));
    std::memcpy(text, entry_text, length);
    text[length] = '\0';
    if (std::strcmp(shade.GetSprite()->szCaption, text) != 0) shade.SetText(text);
}

// The result points at the entry's own text, so it is good only as long as the cool-down state it
// came from.
CooldownShade FromEntry(const CooldownShadeEntry& entry) {
    return {true, entry.fFraction, entry.szText};
}

// The larger of the first two potion entries (the first when they are equal).
CooldownShade EitherPotionShade(const SkillCooldownDisplay& state) {
    const CooldownShadeEntry& a = state.Groups[kPotionEntryA];
    const CooldownShadeEntry& b = state.Groups[kPotionEntryB];
    return FromEntry(b.fFraction > a.fFraction ? b : a);
}

// An unknown item gives -1, which matches none of the potion kinds.
int ItemKind(int item_id) {
    const ItemRecord* item = game_tables::FindItem(item_id);
    return item != nullptr ? item->sKind : -1;
}

// The potion entries by the item's kind: one of three, or the larger of the first two.
CooldownShade PotionShade(int item_id, const SkillCooldownDisplay& state) {
    switch (ItemKind(item_id)) {
        case kItemKindPotionA:
            return FromEntry(state.Groups[kPotionEntryA]);
        case kItemKindPotionB:
            return FromEntry(state.Groups[kPotionEntryB]);
        case kItemKindPotionC:
            return FromEntry(state.Groups[kPotionEntryC]);
        case kItemKindEitherPotion:
        case kItemKindEitherPotion2:
            return EitherPotionShade(state);
        default:
            return {};
    }
}

CooldownShade HotKeyShade(const CellCooldownKey& key, int column, const SkillCooldownDisplay& state) {
    if (key.sMode == kPranQuickBarMode) {
        // Stays -1 when the skill is unknown or the column is off the bar, and the range check
        // below then gives an empty result. On the bar, a byte of 25 gives (25 - 1) / 10 = 2.
        int k = -1;
        if (key.sFromSet) {
            if (const SkillRecord* skill = game_tables::FindSkill(static_cast<int>(key.dwId)))
                k = skill->nField188 + 1;
        } else if (column >= 0 && column < kPranQuickBarSlots) {
            k = (static_cast<int>(state.byPranQuickBar[column]) - 1) / 10;
        }
        if (k < 0 || k >= kPranCooldownCount) return {};
        // These timers have no text, so the shade keeps the caption it has.
        return {true, state.fPranFractions[k], nullptr};
    }
    if (key.sMode != kHotKeyBarMode) return {};
    switch (key.dwSlotKind) {
        case kSlotSkill: {
            // Ids count from 1: 1 to 16 fall in group 0, 17 to 32 in group 1, and 961 starts again
            // at group 0.
            const int64_t group = ((static_cast<int64_t>(key.dwId) - 1) % kSkillsPerFamily) / kSkillsPerGroup;
            if (group < 0 || group >= kCooldownGroupCount) return {};
            return FromEntry(state.Groups[group]);
        }
        case kSlotBagItem: {
            // A special entry's item of the kind that shares both potion timers shows the longer.
            const int kind = ItemKind(SpecialEntryItem(key.dwId));
            // The two id ranges meet without overlapping: kSecondSpecialEntry itself already
            // belongs to the second one. Each range falls back to its own potion entry when the
            // item is of another kind or unknown.
            if (key.dwId >= kFirstSpecialEntry && key.dwId < kSecondSpecialEntry)
                return kind == kItemKindEitherPotion ? EitherPotionShade(state)
                                                     : FromEntry(state.Groups[kPotionEntryA]);
            if (key.dwId >= kSecondSpecialEntry && key.dwId < kSpecialEntryEnd)
                return kind == kItemKindEitherPotion2 ? EitherPotionShade(state)
                                                      : FromEntry(state.Groups[kPotionEntryB]);
            return {};
        }
        case kSlotItem:
            // The id is unsigned; capping it at INT32_MAX keeps a huge one from turning negative
            // in the cast.
            return PotionShade(static_cast<int>(std::min<uint32_t>(key.dwId, INT32_MAX)), state);
        default:
            return {};
    }
}

}  // namespace

// Picks the source of the timer by the kind of row in the cell. Hot keys may need the column,
// mounts go by the cell number, and icon rows go by the item. An empty result means that no timer
// applies, which differs from a timer whose fraction is 0.
CooldownShade CellCooldown(const CellCooldownKey& key, int nCell, int nColumn,
                           const SkillCooldownDisplay& state) {
    switch (key.nKind) {
        case kControlKindHotKeyRow:
            return HotKeyShade(key, nColumn, state);
        case kControlKindMountHotKeyRow:
            if (nCell < 0 || nCell >= kMountCooldownCount) return {};
            return FromEntry(state.Mount[nCell]);
        case kControlKindIconRow: {
            const ItemRecord* item = game_tables::FindItem(key.nItemId);
            // Only items with a positive use value can show a potion timer here.
            if (item == nullptr || item->nUseValue <= 0) return {};
            return PotionShade(key.nItemId, state);
        }
        default:
            return {};
    }
}

SGridBox::SGridBox(int nColumns, int nRows, int16_t x, int16_t y, int16_t w, int16_t h)
    : SControl(x, y, w, h), m_nColumns(nColumns), m_nRows(nRows) {
    m_nKind = kControlKindGridBox;
    m_Highlight.Init(kPanelSpriteType, 0, 0, 0, kHighlightSize, kHighlightSize, 0xFFFFFFFF);
}

SGridBox::~SGridBox() {
    Clear();
    RemoveFromCurrentLayers(m_Highlight);
}

// Negative sizes count as 0 and the product is taken wide before it is capped, so the result can
// always bound a walk over the cell array.
int SGridBox::UsedCells() const {
    const int64_t cells = static_cast<int64_t>(std::max(m_nColumns, 0)) * std::max(m_nRows, 0);
    return static_cast<int>(std::min<int64_t>(cells, kGridCellLimit));
}

// With 5 columns, column 2 of row 3 is cell 2 + 3 * 5 = 17. Anything outside the grid or past the
// array gives -1, and callers must test for that before indexing.
int SGridBox::CellAt(int nColumn, int nRow) const {
    if (nColumn < 0 || nRow < 0 || nColumn >= m_nColumns || nRow >= m_nRows) return -1;
    const int64_t cell = nColumn + static_cast<int64_t>(nRow) * m_nColumns;
    return cell < kGridCellLimit ? static_cast<int>(cell) : -1;
}

// The caller must pass a valid, empty cell, since the old pointer is overwritten without being
// deleted. The shade takes its size from m_nCellSize at this moment: 40 gives inset 3 and size 36,
// 42 gives inset 1 and size 38. Set the cell size before adding icons.
void SGridBox::Fill(int nCell, SListBoxItem* pItem) {
    m_pCells[nCell] = pItem;
    const int inset = m_nCellSize < kSmallCellSize ? kSmallCellInset : kCellInset;
    const int16_t size = ToControlCoord(m_nCellSize - 4);
    DeleteAndNull(&m_pShades[nCell]);
    m_pShades[nCell] =
        new SProgressBar2(static_cast<int16_t>(inset), static_cast<int16_t>(inset), size, size, kShadeColor);
    ++m_nIconCount;
}

// Takes the first empty cell in row order, so a gap left by RemoveIconAt is filled before later
// cells. On 0 the item was not taken and still belongs to the caller.
int SGridBox::AddIcon(SListBoxItem* pItem) {
    if (pItem == nullptr) return 0;
    const int used = UsedCells();
    for (int cell = 0; cell < used; ++cell) {
        if (m_pCells[cell] == nullptr) {
            Fill(cell, pItem);
            return 1;
        }
    }
    return 0;
}

// An occupied cell is refused, not replaced; on 0 the caller keeps the item.
int SGridBox::AddIconAt(SListBoxItem* pItem, int nColumn, int nRow) {
    const int cell = CellAt(nColumn, nRow);
    if (pItem == nullptr || cell < 0 || m_pCells[cell] != nullptr) return 0;
    Fill(cell, pItem);
    return 1;
}

SListBoxItem* SGridBox::GetIconAt(int nColumn, int nRow) {
    const int cell = CellAt(nColumn, nRow);
    return cell < 0 ? nullptr : m_pCells[cell];
}

// The item passes to the caller, who must now delete it or place it elsewhere. Only the shade is
// destroyed.
SListBoxItem* SGridBox::RemoveIconAt(int nColumn, int nRow) {
    const int cell = CellAt(nColumn, nRow);
    if (cell < 0) return nullptr;
    SListBoxItem* item = m_pCells[cell];
    m_pCells[cell] = nullptr;
    DeleteAndNull(&m_pShades[cell]);
    return item;
}

// Deletes the items as well as the shades. The walk covers the grid's present size, so clear it
// before making m_nColumns or m_nRows smaller.
void SGridBox::Clear() {
    const int used = UsedCells();
    for (int cell = 0; cell < used; ++cell) {
        DeleteAndNull(&m_pCells[cell]);
        DeleteAndNull(&m_pShades[cell]);
    }
    m_nIconCount = 0;
}

// ---- drawing ----

void SGridBox::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) {
    const float left = fParentX + static_cast<float>(m_sX);
    const float top = fParentY + static_cast<float>(m_sY);
    const SkillCooldownDisplay* cooldowns = ControlApplication().SkillCooldowns();
    for (int row = 0; row < m_nRows && CellAt(0, row) >= 0; ++row) {
        for (int column = 0; column < m_nColumns; ++column) {
            const int cell = CellAt(column, row);
            if (cell < 0) break;
            SListBoxItem* item = m_pCells[cell];
            if (item == nullptr) continue;
            const float cell_x = left + static_cast<float>(column * m_nCellSize);
            const float cell_y = top + static_cast<float>(row * m_nCellSize);
            const int state = m_bSelectionMode != 1 ? kCellPlain
                              : cell == m_nSelected ? kCellSelected
                                                    : kCellUnselected;
            item->DrawCell(pLayers, cell_x + kCellDrawX, cell_y + kCellDrawY, nLayer, state);

            SProgressBar2* shade = m_pShades[cell];
            CellCooldownKey key;
            const bool keyed = GetCellCooldownKey(item, &key);
            if (shade != nullptr && keyed && cooldowns != nullptr) {
                const CooldownShade cooldown = CellCooldown(key, cell, column, *cooldowns);
                if (cooldown.bFound) {
                    shade->m_fFraction = cooldown.fFraction;
                    if (cooldown.szText != nullptr) SetShadeText(*shade, cooldown.szText);
                }
            }
            if (shade != nullptr && shade->m_fFraction > 0) {
                float dx = 3, dy = 3;
                const bool small_hot_key = item->m_nKind == kControlKindHotKeyRow && keyed && key.sFromSet;
                if (item->m_nKind == kControlKindMountHotKeyRow || small_hot_key) {
                    dx = -3;
                    dy = -3;
                } else if (item->m_nKind == kControlKindIconRow) {
                    dx = -2;
                    dy = -3;
                }
                if (item->m_nKind == kControlKindHotKeyRow && keyed && key.sMode == kPranQuickBarMode) {
                    dx -= 10;
                    dy -= 10;
                }
                shade->Draw(pLayers, cell_x + dx, cell_y + dy, nLayer, nFlag);
            }
            if (m_Highlight.nImageSet > 0 && cell == m_nSelected) {
                m_Highlight.fX = cell_x + kHighlightX;
                m_Highlight.fY = cell_y + kHighlightY;
                AddSpriteToLayer(pLayers, &m_Highlight, nLayer);
            }
        }
    }
}

// ---- the mouse ----

void SGridBox::ShowCellTooltip(SListBoxItem* pItem) {
    // The panel follows the cursor on every call, but its contents are requested again only for
    // another item, after a stale mark, or while the comparison panel exists and is hidden.
    if (g_Tooltip.pPanel != nullptr) {
        PositionTooltipAtCursor();
        const bool comparison_hidden =
            g_CompareTooltip.pPanel != nullptr && !g_CompareTooltip.pPanel->m_bVisible;
        if (pItem != TooltipSource || TooltipStale == 1 || comparison_hidden) {
            TooltipStale = 0;
            g_nTooltipLastSkillId = -1;
            g_nTooltipLastItemId = -1;
            TooltipSource = pItem;
            if (IWorldControls* world = CurrentWorldControls()) world->ShowItemTooltip(pItem, m_nId, 0, 0);
        }
    }
    g_bTooltipShown = 1;
}

int SGridBox::OnMouse(int32_t nMessage, int32_t, int32_t x, int32_t y) {
    // The size test also guards the divisions below against zero.
    if (!Contains(x, y) || m_nCellSize < 1) return kMouseNotTaken;
    const int column = (x - m_sX) / m_nCellSize;
    const int row = (y - m_sY) / m_nCellSize;
    const int64_t number = column + static_cast<int64_t>(row) * m_nColumns;
    if (number >= kGridCellLimit) return kMouseNotTaken;
    int cell = static_cast<int>(number);
    // Reported before the item lookup, so a release over an empty cell still gives that cell's
    // number and not -1. The switch below has no case for this message, so it is not recorded
    // twice.
    if (nMessage == kLeftButtonUp) {
        m_nPrevAction = m_nLastAction;
        m_nLastAction = kGridLeftUp;
        Report(cell);
    }

    // Over an empty cell the number becomes -1, unless m_bKeepIndex is set or the cursor is
    // dragging something, when the listener still learns which cell was meant. The stale mark
    // makes the tooltip refresh even if the mouse returns to the same item.
    const int inside = CellAt(column, row);
    SListBoxItem* item = inside >= 0 ? m_pCells[inside] : nullptr;
    if (item != nullptr) {
        ShowCellTooltip(item);
    } else {
        const bool dragging = g_pCursor != nullptr && g_pCursor->m_nDragKind != kDragNothing;
        if (!m_bKeepIndex && !dragging) cell = -1;
        TooltipStale = 1;
    }

    int action = 0;
    switch (nMessage) {
        case kLeftButtonDoubleClick:
            action = kGridDoubleClick;
            break;
        case kLeftButtonDown:
            action = kGridLeftDown;
            break;
        case kRightButtonDown:
            action = kGridRightDown;
            break;
        case kRightButtonUp:
            action = kGridRightUp;
            break;
        default:
            // Other messages, such as moves, leave the action history alone, so a right press is
            // still remembered when the mouse moves before the release.
            return kMouseTaken;
    }
    // The history is one step deep: right press, left release, right release leaves kGridLeftUp as
    // the previous action, so that right release is not reported.
    m_nPrevAction = m_nLastAction;
    m_nLastAction = action;
    // A right release counts only after a right press inside the grid.
    if (action != kGridRightUp || m_nPrevAction == kGridRightDown) Report(cell);
    return kMouseTaken;
}
