// The cursor, the model view, the gauges and the icon grid: the cursor follows the mouse and draws
// a dragged icon above everything, gauges fill by value / max within their range, and the grid keeps
// its 128 cells, reports mouse actions with the cell index, shows its items' tooltips and shades
// cells by the cool-down state.
#include <gmock/gmock.h>

#include <cstring>

#include "data/item_record.h"
#include "data/skill_record.h"
#include "frame/object_manager.h"
#include "ui/s3d_obj.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box_item.h"
#include "ui/sprogress_bar.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The expected traces spell this number out, as in "event(700,1)", so changing it means changing
// those strings as well.
constexpr int kGridId = 700;

// Makes a cell that the caller owns until a grid accepts it; a refused cell has to be deleted by
// the caller.
SListBoxItem* Cell(const char* text = "cell") {
    return new SListBoxItem(text, 0xFFFFFFFF, 0, 0, 40, 40, 0, 0, 0, 0);
}

// Fixture for the cursor, gauge and grid tests, with helpers that place a grid and name points
// inside its cells.
class Controls : public UiFixture {
protected:
    void TearDown() override {
        ClearLayers();
        // The cursor is global, and a drag left running would change later tests: an empty grid
        // cell reports its index while something is dragged.
        if (g_pCursor != nullptr) g_pCursor->StopDragging();
        UiFixture::TearDown();
    }
    // The grid's size follows from 47 pixels per cell, so a grid of 4 by 2 covers 188 by 94 pixels
    // from (100, 100).
    SGridBox* Grid(int columns, int rows) {
        auto* grid = Add(new SGridBox(columns, rows, 100, 100, static_cast<int16_t>(columns * 47),
                                      static_cast<int16_t>(rows * 47)));
        grid->SetId(kGridId);
        grid->SetListener(container().Listener());
        return grid;
    }
    // A point inside cell (column, row) of a grid at (100, 100).
    static int X(int column) { return 100 + column * 47 + 10; }
    // The 10 extra pixels keep the point clear of the cell's edge: row 1 gives 100 + 47 + 10 =
    // 157, inside 147 to 193.
    static int Y(int row) { return 100 + row * 47 + 10; }
};

TEST_F(Controls, TheCursorFollowsTheMouseAndCarriesADraggedIcon) {
    SCursor* cursor = container().m_pCursor;
    EXPECT_EQ(g_pCursor, cursor);
    EXPECT_EQ(cursor->m_sX, 512) << "it starts at the back buffer's middle";
    Mouse(kMouseMove, 300, 200);
    EXPECT_EQ(cursor->m_sX, 300);
    EXPECT_EQ(cursor->m_sY, 200);

    UISprite icon;
    icon.Init(6, 5, 0, 0, 40, 30, 0xFFFFFFFF);
    // An unusual frame number, so the check on the drawn icon proves that the picture was taken
    // over from this sprite.
    icon.nFrame = 17;
    cursor->StartDrag(kDragGridCell, 9, &icon, "Potion");
    EXPECT_EQ(cursor->m_nMode, kCursorDragging);
    EXPECT_STREQ(cursor->m_DragText.GetText(), "Potion");
    container().Draw();
    const auto top = Layer(kTopLayer);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], &cursor->m_IconSprite) << "the icon first, above everything but the cursor";
    EXPECT_EQ(top[1], &cursor->m_Sprite);
    EXPECT_EQ(top[0]->nFrame, 17);
    // The icon is centred on the mouse, so half of its 40 by 30 pixels is taken off the position.
    EXPECT_EQ(top[0]->fX, 300 - 20);
    EXPECT_EQ(top[0]->fY, 200 - 15);
    EXPECT_EQ(cursor->m_Sprite.dwColor, 0u) << "the cursor's own picture is transparent";

    // A null icon ends the drag and resets the kind, the cell and the mode together, so nothing of
    // the earlier drag from cell 9 remains.
    EXPECT_EQ(cursor->SetDragIcon(nullptr), -1);
    EXPECT_EQ(cursor->m_nDragKind, kDragNothing);
    EXPECT_EQ(cursor->m_sDragCell, -1);
    EXPECT_EQ(cursor->m_nMode, kCursorNormal);
    // The layers still hold the records of the first Draw(), which would hide that the icon is no
    // longer drawn.
    ClearLayers();
    container().Draw();
    EXPECT_THAT(Layer(kTopLayer), ElementsAre(&cursor->m_Sprite));
}

TEST_F(Controls, TheModelViewDrawsItsMeshUnturned) {
    auto* view = Add(new S3DObj(42, 10, 20, 64, 64));
    // The rotation is set by hand so that the 0 after Draw() shows that drawing resets it.
    view->m_Sprite.fRotation = 1.0f;
    container().Draw();
    EXPECT_THAT(Layer(1), ElementsAre(view->GetSprite()));
    EXPECT_EQ(view->m_Sprite.nType, kSpriteMesh);
    EXPECT_EQ(view->m_Sprite.nMeshId, 42);
    EXPECT_EQ(view->m_Sprite.fRotation, 0.0f);
    EXPECT_EQ(view->m_Sprite.fX, 10);
}

TEST_F(Controls, GaugesFillByValueOverMaxWithinTheirRange) {
    auto* gauge = Add(new SProgressBar(-1, 50, 100, 0, 0, 104, 12, 0xFF00FF00, 0xFF000000, 1));
    // The frame is 104 wide with 2 pixels on each side, which leaves 100 for the fill, so here one
    // percent is one pixel.
    EXPECT_EQ(gauge->m_sFillWidth, 50);
    // A value outside the range is moved to the nearer end: 150 becomes 100 and -5 becomes 0.
    gauge->SetValue(150);
    EXPECT_EQ(gauge->GetValue(), 100);
    EXPECT_EQ(gauge->m_sFillWidth, 100);
    gauge->SetValue(-5);
    EXPECT_EQ(gauge->GetValue(), 0);
    gauge->SetMax(0);
    EXPECT_EQ(gauge->GetMax(), 1) << "a max below 1 is raised before the division";
    // A span beyond 16 bits fills in proportion.
    gauge->SetMax(100000);
    // The maximum has to be raised first, since SetValue() limits the value to it. The fill is 100
    // * 25000 / 100000 = 25 pixels.
    gauge->SetValue(25000);
    EXPECT_EQ(gauge->GetMax(), 100000);
    EXPECT_EQ(gauge->m_sFillWidth, 25);
    gauge->SetMax(100);
    gauge->SetValue(25);
    container().Draw();
    EXPECT_THAT(Layer(1), ElementsAre(&gauge->m_Sprite, &gauge->m_FillSprite));
    EXPECT_EQ(gauge->m_FillSprite.fX, 2);
    EXPECT_EQ(gauge->m_FillSprite.fY, 2);
    EXPECT_EQ(gauge->m_FillSprite.fWidth, 25);
    // The height loses 2 pixels at the top and 2 at the bottom: 12 - 4 = 8.
    EXPECT_EQ(gauge->m_FillSprite.fHeight, 8);
}

TEST_F(Controls, AVerticalGaugeShowsTheBottomOfItsFrameAndGivesItBack) {
    AddImage(30, {10});
    // A start row other than 0 shows that the gauge adds its own offset to the frame's row and
    // does not replace it.
    store->m_TextureSets[30].pFrames[0].nSrcY = 4;
    {
        // The inner block ends the gauge's life before the last two checks, because its destructor
        // restores the shared frame.
        SProgressBar gauge(30, 25, 100, 0, 0, 10, 40, 0xFFFFFFFF, 0, 0);
        EXPECT_EQ(gauge.m_sFillHeight, 10);
        gauge.Draw(container().m_Layers, 5, 5, 3, 0);
        const TextureSetFrame& frame = store->m_TextureSets[30].pFrames[0];
        EXPECT_EQ(frame.nHeight, 10);
        // A quarter of 40 rows is 10, and the lowest ten start at row 30 of the picture. With the
        // frame's own 4 that gives 34.
        EXPECT_EQ(frame.nSrcY, 40 - 10 + 4);
        EXPECT_EQ(gauge.m_FillSprite.fY, 5 + 40 - 10);
        // The layers hold pointers to sprites inside the gauge, so they must be emptied before it
        // is destroyed.
        ClearLayers();
    }
    EXPECT_EQ(store->m_TextureSets[30].pFrames[0].nHeight, 10);
    EXPECT_EQ(store->m_TextureSets[30].pFrames[0].nSrcY, 4) << "the destructor gives the frame back";
}

TEST_F(Controls, AShadeCarriesItsFractionAndIsNotDrawnWithoutOne) {
    SProgressBar2 shade(1, 1, 43, 43, 0xAA000000);
    // The fraction travels in the sprite's rotation field, where the sweep type reads it as a part
    // of a full turn.
    shade.m_fFraction = 0.25f;
    shade.SetText("3s");
    shade.Draw(container().m_Layers, 10, 10, 2, 0);
    ASSERT_THAT(Layer(2), ElementsAre(shade.GetSprite()));
    EXPECT_EQ(shade.m_Sprite.nType, kSpriteSweep);
    EXPECT_EQ(shade.m_Sprite.fRotation, 0.25f) << "a quarter, from 12 to 3 o'clock";
    EXPECT_STREQ(shade.m_Sprite.szCaption, "3s");
    ClearLayers();

    SGridBox* grid = Grid(2, 1);
    grid->AddIcon(Cell());
    container().Draw();
    // Looks through all the layers, since a shade that ended up on another layer would be missed
    // by a check of one.
    for (int layer = 0; layer < kUILayerCount; ++layer) {
        for (UISprite* s : Layer(layer)) EXPECT_NE(s->nType, kSpriteSweep) << "a fraction of 0 is not drawn";
    }
    ClearLayers();
    // With a fraction above 0 the shade follows its cell in the layer, so it covers the cell's
    // picture.
    grid->m_pShades[0]->m_fFraction = 0.5f;
    container().Draw();
    const auto layer = Layer(1);
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[0], &grid->m_pCells[0]->m_TextSprite);
    EXPECT_EQ(layer[1], grid->m_pShades[0]->GetSprite());
    EXPECT_EQ(layer[1]->fX, 100 + 3 + 1) << "a plain cell's shade 3 pixels in, plus its inset";
}

TEST_F(Controls, TheGridKeepsItsCellsBelow128) {
    // 12 by 12 would be 144 cells, more than the 128 that the grid stores, so the last 16
    // positions have no cell behind them.
    SGridBox* grid = Grid(12, 12);
    int added = 0;
    for (int i = 0; i < 130; ++i) {
        SListBoxItem* cell = Cell();
        if (grid->AddIcon(cell))
            ++added;
        else
            delete cell;
    }
    EXPECT_EQ(added, 128);
    EXPECT_EQ(grid->m_nIconCount, 128);
    // An index is row * columns + column, here 10 * 12 + 8 = 128, the first one past the end.
    EXPECT_EQ(grid->GetIconAt(8, 10), nullptr) << "cell 128";
    EXPECT_EQ(grid->RemoveIconAt(11, 11), nullptr);
    // The grid refuses this cell four times, so one object serves for all the tries and still
    // belongs to the test until the fifth call takes it.
    SListBoxItem* spare = Cell();
    EXPECT_EQ(grid->AddIconAt(spare, 9, 10), 0);
    EXPECT_EQ(grid->AddIconAt(spare, -1, 0), 0);
    EXPECT_EQ(grid->AddIconAt(spare, 12, 0), 0);
    EXPECT_EQ(grid->AddIconAt(spare, 0, 0), 0) << "an occupied cell";
    SListBoxItem* taken = grid->RemoveIconAt(3, 1);
    ASSERT_NE(taken, nullptr);
    // Cell (3, 1) has the index 1 * 12 + 3 = 15. Its shade goes with it, so a shade does not
    // outlive its cell.
    EXPECT_EQ(grid->m_pShades[15], nullptr);
    EXPECT_EQ(grid->m_nIconCount, 128) << "removing leaves the count";
    EXPECT_EQ(grid->AddIconAt(spare, 3, 1), 1);
    // RemoveIconAt() hands the cell over to the caller, who has to delete it; the spare now
    // belongs to the grid.
    delete taken;

    // Inside the grid's rectangle but at 10 * 12 + 10 = 130, where no cell can exist: no report,
    // no stored action and the message is not taken.
    Click(100 + 10 * 47 + 5, 100 + 10 * 47 + 5);  // cell 130
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_EQ(grid->m_nLastAction, 0);
    EXPECT_EQ(grid->OnMouse(kLeftButtonDown, 0, 100 + 10 * 47 + 5, 100 + 10 * 47 + 5), 0);
    grid->Clear();
    EXPECT_EQ(grid->m_nIconCount, 0);
    EXPECT_EQ(grid->m_pCells[127], nullptr);
}

TEST_F(Controls, GridClicksReportTheCellAndTheLastAction) {
    SGridBox* grid = Grid(4, 2);
    grid->AddIconAt(Cell(), 1, 0);
    // Press, release and double click each send the same report with the cell index. The listener
    // tells them apart by m_nLastAction, which is already set when the report has been sent.
    Mouse(kLeftButtonDown, X(1), Y(0), 1);
    EXPECT_EQ(grid->m_nLastAction, kGridLeftDown);
    Mouse(kLeftButtonUp, X(1), Y(0));
    EXPECT_EQ(grid->m_nLastAction, kGridLeftUp);
    Mouse(kLeftButtonDoubleClick, X(1), Y(0));
    EXPECT_THAT(trace, ElementsAre("event(700,1)", "event(700,1)", "event(700,1)"));
    trace.clear();

    // An empty cell: -1 unless something is dragged or the grid keeps the index.
    Mouse(kLeftButtonDown, X(2), Y(1), 1);
    // The cell at (2, 1) is empty and has the index 1 * 4 + 2 = 6. A drag needs no icon to make
    // the grid report it, as this could be a drop target.
    g_pCursor->StartDrag(kDragGridCell, 1, nullptr, "");
    Mouse(kLeftButtonDown, X(2), Y(1), 1);
    // The drag is ended before the flag is set, so the third report depends on m_bKeepIndex alone.
    g_pCursor->StopDragging();
    grid->m_bKeepIndex = 1;
    Mouse(kLeftButtonDown, X(2), Y(1), 1);
    EXPECT_THAT(trace, ElementsAre("event(700,-1)", "event(700,6)", "event(700,6)"));
    trace.clear();

    // A right release counts only after a right press inside.
    Mouse(kRightButtonUp, X(1), Y(0));
    EXPECT_THAT(trace, IsEmpty());
    // The same release as above now counts because the grid has remembered the press.
    Mouse(kRightButtonDown, X(1), Y(0));
    Mouse(kRightButtonUp, X(1), Y(0));
    EXPECT_THAT(trace, ElementsAre("event(700,1)", "event(700,1)"));
    EXPECT_EQ(grid->m_nPrevAction, kGridRightDown);
    EXPECT_EQ(grid->m_nLastAction, kGridRightUp);
    EXPECT_EQ(Mouse(kMouseMove, X(1), Y(0)), 1) << "every message inside is taken";
    // One pixel outside the corner at (100, 100), so the grid leaves the message to others.
    EXPECT_EQ(grid->OnMouse(kMouseMove, 0, 99, 99), 0);
}

TEST_F(Controls, HoveringACellFillsTheTooltipOncePerItem) {
    SPanel tooltip(-1, 0, 0, 100, 50, 0xFF000000, 6, 0, 0);
    // The global tooltip now points at a local panel. The pointer is taken out again at the end,
    // before the panel is gone.
    g_Tooltip.pPanel = &tooltip;
    SGridBox* grid = Grid(2, 1);
    grid->AddIcon(Cell("Sword"));
    grid->AddIcon(Cell("Shield"));
    // Any value other than -1 would do: hovering an item must clear the skill that the tooltip
    // showed last.
    g_nTooltipLastSkillId = 5;
    Mouse(kMouseMove, X(0), Y(0));
    // A second move inside the same cell leaves the text alone but still moves the panel, to 110 +
    // 1 + 24 = 135.
    Mouse(kMouseMove, X(0) + 1, Y(0));
    EXPECT_THAT(trace, ElementsAre("tooltip(Sword,700)")) << "the same item is not filled again";
    EXPECT_EQ(g_nTooltipLastSkillId, -1);
    EXPECT_EQ(TooltipSource, grid->m_pCells[0]);
    EXPECT_EQ(tooltip.m_sX, X(0) + 1 + 24) << "beside the cursor";
    container().Draw();
    EXPECT_EQ(g_bTooltipShown, 1);
    Mouse(kMouseMove, X(1), Y(0));
    // The stale flag makes the next move fill the tooltip again although the item is the same,
    // hence the second "Shield" line.
    TooltipStale = 1;
    Mouse(kMouseMove, X(1) + 1, Y(0));
    EXPECT_THAT(trace, ElementsAre("tooltip(Sword,700)", "tooltip(Shield,700)", "tooltip(Shield,700)"));
    g_Tooltip.pPanel = nullptr;
    TooltipSource = nullptr;
    TooltipStale = 0;
}

// Checks a function that reads a cell's key, the cool-down state and the global item and skill
// tables, so no scene or grid is needed.
TEST(CellCooldown, TheShadeComesFromTheCellsCooldownEntry) {
    SkillCooldownDisplay state{};
    // Each group gets a fraction and a text of its own, so a result shows which group was read:
    // 0.39 and "g39" come from group 39.
    for (int g = 0; g < kCooldownGroupCount; ++g) {
        state.Groups[g].fFraction = static_cast<float>(g) / 100.0f;
        std::snprintf(state.Groups[g].szText, sizeof(state.Groups[g].szText), "g%d", g);
    }
    // The same idea for the Pran's entries, starting at 0.5: entry 5 reads 0.55 and entry 3 reads
    // 0.53.
    for (int k = 0; k < kPranCooldownCount; ++k) state.fPranFractions[k] = 0.5f + static_cast<float>(k) / 100;
    state.Mount[1] = {0.75f, "m1"};
    // The bar stores a number that leads to an entry: (31 - 1) / 10 = 3, so column 2 shows 0.53.
    state.byPranQuickBar[2] = 31;
    const int potion_b = 17, either = 18;
    g_ItemList[potion_b].sKind = 701;
    g_ItemList[either].sKind = 800;
    // The icon rows ask for this value: the same kind of row finds a timer for this item and none
    // for the other potion, which has 0 here.
    g_ItemList[either].nUseValue = 1;
    // A skill of a set uses this field plus one as its entry, so 4 leads to entry 5.
    g_SkillData[900].nField188 = 4;
    // Special entries 521 and 561 stand for items 4359 and 4399, which share both potion timers.
    g_ItemList[4359].sKind = 29;
    g_ItemList[4399].sKind = 800;
    state.Groups[40].fFraction = 0.45f;

    struct Case {
        const char* name;
        CellCooldownKey key;
        int cell, column;
        bool found;
        float fraction;
        const char* text;
    };
    // A null text in a found row means that the shade must carry a null pointer: the Pran's
    // entries have a fraction but no text. In rows that are not found, the last two values are not
    // compared.
    const Case cases[] = {
        {"skill 1: group 0", {kControlKindHotKeyRow, 2, 1, 0, 0, 0}, 0, 0, true, 0.0f, "g0"},
        {"skill 977: group 1", {kControlKindHotKeyRow, 2, 977, 0, 0, 0}, 0, 0, true, 0.01f, "g1"},
        {"skill 960: group 59, none", {kControlKindHotKeyRow, 2, 960, 0, 0, 0}, 0, 0, false, 0, nullptr},
        {"special entry 520: 39", {kControlKindHotKeyRow, 1, 520, 0, 0, 0}, 0, 0, true, 0.39f, "g39"},
        {"special entry 560: 40", {kControlKindHotKeyRow, 1, 560, 0, 0, 0}, 0, 0, true, 0.45f, "g40"},
        {"special entry 521 of kind 29: the larger",
         {kControlKindHotKeyRow, 1, 521, 0, 0, 0},
         0,
         0,
         true,
         0.45f,
         "g40"},
        {"special entry 561 of kind 800: the larger",
         {kControlKindHotKeyRow, 1, 561, 0, 0, 0},
         0,
         0,
         true,
         0.45f,
         "g40"},
        {"bag slot 3: none", {kControlKindHotKeyRow, 1, 3, 0, 0, 0}, 0, 0, false, 0, nullptr},
        {"item of kind 701: 40", {kControlKindHotKeyRow, 6, potion_b, 0, 0, 0}, 0, 0, true, 0.45f, "g40"},
        {"item of kind 800: the larger",
         {kControlKindHotKeyRow, 6, either, 0, 0, 0},
         0,
         0,
         true,
         0.45f,
         "g40"},
        {"Pran skill of a set: its slot + 1",
         {kControlKindHotKeyRow, 2, 900, 1, 1, 0},
         0,
         0,
         true,
         0.55f,
         nullptr},
        {"Pran bar column: (31 - 1) / 10",
         {kControlKindHotKeyRow, 2, 5, 1, 0, 0},
         0,
         2,
         true,
         0.53f,
         nullptr},
        {"Pran bar column outside the bar", {kControlKindHotKeyRow, 2, 5, 1, 0, 0}, 0, 7, false, 0, nullptr},
        {"mount cell 1", {kControlKindMountHotKeyRow, 0, 0, 0, 0, 0}, 1, 1, true, 0.75f, "m1"},
        {"mount cell 2: none", {kControlKindMountHotKeyRow, 0, 0, 0, 0, 0}, 2, 2, false, 0, nullptr},
        {"icon row of a usable potion", {kControlKindIconRow, 0, 0, 0, 0, either}, 0, 0, true, 0.45f, "g40"},
        {"icon row of an item not used",
         {kControlKindIconRow, 0, 0, 0, 0, potion_b},
         0,
         0,
         false,
         0,
         nullptr},
        {"other rows", {kControlKindListRow, 2, 1, 0, 0, 0}, 0, 0, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CooldownShade shade = CellCooldown(c.key, c.cell, c.column, state);
        EXPECT_EQ(shade.bFound, c.found);
        if (!c.found) continue;
        EXPECT_FLOAT_EQ(shade.fFraction, c.fraction);
        // Split into two checks because a null pointer must not reach the string comparison.
        if (c.text == nullptr)
            EXPECT_EQ(shade.szText, nullptr);
        else
            EXPECT_STREQ(shade.szText, c.text);
    }
    g_ItemList[potion_b] = ItemRecord{};
    g_ItemList[either] = ItemRecord{};
    // Turns the order of the two timers round: group 39 is now 0.6 against 0.45. Entry 561 has to
    // switch to it, while 560 stays with its own group.
    state.Groups[39].fFraction = 0.6f;
    const CooldownShade plain = CellCooldown({kControlKindHotKeyRow, 1, 560, 0, 0, 0}, 0, 0, state);
    const CooldownShade shared = CellCooldown({kControlKindHotKeyRow, 1, 561, 0, 0, 0}, 0, 0, state);
    EXPECT_FLOAT_EQ(plain.fFraction, 0.45f) << "the second list's own timer";
    EXPECT_STREQ(shared.szText, "g39") << "the longer of both timers";
    // The tables are global and this test has no fixture, so it must clear the records it filled.
    g_SkillData[900] = SkillRecord{};
    g_ItemList[4359] = ItemRecord{};
    g_ItemList[4399] = ItemRecord{};
}

}  // namespace
}  // namespace ui_test
