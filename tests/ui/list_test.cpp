// The scroll bar and the list box through the container: the bar's position within its range,
// its arrows and the thumb dragged while the bar holds the capture; the list's rows (at most 128,
// the oldest dropped), the page kept in step with the bar, row clicks and keys with their reports,
// the hover tooltip, the memo editor's line splits and joins, and the numbering sort.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "data/strdef_table.h"
#include "platform/win/virtual_keys.h"
#include "ui/scursor.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/sscroll_bar.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kBarId = 800;
constexpr int kListId = 900;

// The row is a bare heap object. Once a list accepts it the tests leave it alone, but a row that
// InsertItem refuses still belongs to the caller, who must delete it.
SListBoxItem* Row(const std::string& text, int kind = kControlKindListRow) {
    auto* row = new SListBoxItem(text.c_str(), 0xFFFFFFFF, 0, 0, 200, 20, 0, 0, 0, 0);
    row->m_nKind = kind;
    return row;
}

class ScrollBar : public UiFixture {
protected:
    // A vertical bar at (50, 50) with the standard thumb; its track is (height - 28) long.
    SScrollBar* Bar(int range, int16_t h = 142) {
        auto* bar = Add(new SScrollBar(-1, 0, range, 50, 50, 14, h, kScrollVertical, 0xFFFFFFFF, 0x88FFFFFF,
                                       kStandardThumbImage));
        // The id comes back as the first number of each event in the trace, which is what At()
        // matches on.
        bar->SetId(kBarId);
        bar->SetListener(container().Listener());
        container().Draw();
        ClearLayers();
        // Reports made during setup and the first draw are dropped, so a test compares only the
        // events it causes itself.
        trace.clear();
        return bar;
    }
    // The 800 is written out here and must stay equal to kBarId.
    static std::string At(int position) { return "event(800," + std::to_string(position) + ")"; }
};

TEST_F(ScrollBar, ThePositionStaysWithinTheRange) {
    SScrollBar* bar = Bar(10);
    // One scroll moves the position by two, so from 9 it would reach 11 and is cut to 10; likewise
    // 1 scrolls up to 0 instead of -1, while 6 has room and goes to 4.
    bar->SetPosition(9);
    bar->ScrollDown();
    EXPECT_EQ(bar->GetPosition(), 10) << "range - 1 moves to the range";
    bar->ScrollDown();
    EXPECT_EQ(bar->GetPosition(), 10);
    EXPECT_EQ(bar->m_pSecondArrow->m_Sprite.nFrame, 1) << "the arrow shows pressed";
    bar->SetPosition(1);
    bar->ScrollUp();
    EXPECT_EQ(bar->GetPosition(), 0);
    bar->SetPosition(6);
    bar->ScrollUp();
    EXPECT_EQ(bar->GetPosition(), 4);
    // The thumb's y counts from the bar's top. The first arrow takes 14 pixels and the thumb can
    // travel 114 - 14 = 100, so position 4 of 10 gives 14 + 40 = 54.
    EXPECT_EQ(bar->m_pThumb->m_sY, 14 + (114 - 14) * 4 / 10);
    trace.clear();
    // The position left over from the scrolls is 4, so a range of 3 has to move it, and that
    // change is reported once.
    bar->SetRange(3);
    EXPECT_EQ(bar->GetPosition(), 3);
    EXPECT_THAT(trace, ElementsAre(At(3))) << "a smaller range pulls the position down and reports it";

    // Range 0 is the edge case of the thumb formula, which divides by the range. The press at y =
    // 150 lands on the track, between the arrows, and still must not move anything.
    SScrollBar* empty = Bar(0);
    empty->SetPosition(5);
    EXPECT_EQ(empty->GetPosition(), 0);
    Mouse(kLeftButtonDown, 55, 150, 1);
    EXPECT_EQ(empty->GetPosition(), 0) << "with range 0 every position is 0";
    EXPECT_EQ(empty->m_pThumb->m_sY, 0) << "the thumb stays at the first arrow";
}

TEST_F(ScrollBar, TheThumbFollowsTheMouseWhileTheBarHoldsTheCapture) {
    SScrollBar* bar = Bar(10);
    // The track is 114 long and the thumb 14: 10 pixels a step, from y = 50 + 14.
    Mouse(kLeftButtonDown, 55, 64 + 50, 1);
    EXPECT_EQ(container().m_pCapture, bar);
    EXPECT_EQ(bar->GetPosition(), 5);
    // x = 300 is far outside the 14 pixel wide bar, so the move reaches it only through the
    // capture. Only y counts: (134 - 64) / 10 = 7.
    Mouse(kMouseMove, 300, 64 + 70, 1);
    EXPECT_EQ(bar->GetPosition(), 7) << "the thumb follows wherever the mouse goes";
    Mouse(kMouseMove, 300, 700, 1);
    EXPECT_EQ(bar->GetPosition(), 10) << "below the track: the range";
    Mouse(kMouseMove, 300, 0, 1);
    EXPECT_EQ(bar->GetPosition(), 0) << "above it: 0";
    // The last argument is the button state. With 0 the move is ignored although the capture is
    // still held; otherwise the position would become 7.
    Mouse(kMouseMove, 300, 64 + 70, 0);
    EXPECT_EQ(bar->GetPosition(), 0) << "only with the button held";
    Mouse(kLeftButtonUp, 300, 64 + 70);
    EXPECT_EQ(container().m_pCapture, nullptr);
    // Four events for four changes: neither the move without the button nor the release adds one.
    EXPECT_THAT(trace, ElementsAre(At(5), At(7), At(10), At(0)));

    trace.clear();
    // The arrows never take the release, so both passes of the dispatch see it: two steps of two.
    Mouse(kLeftButtonUp, 55, 50 + 142 - 10);
    EXPECT_EQ(bar->GetPosition(), 4) << "a release on the second arrow scrolls down";
    // y = 55 lies on the first arrow (50 to 64), and the two passes take the position from 4 back
    // to 0 in steps of two.
    Mouse(kLeftButtonUp, 55, 55);
    EXPECT_EQ(bar->GetPosition(), 0);
}

// A height of 42 leaves a track of 42 - 28 = 14, exactly the thumb's length. The thumb then has no
// travel, so a mouse y cannot be turned into a position and the old one has to stay.
TEST_F(ScrollBar, ATrackNoLongerThanItsThumbKeepsThePosition) {
    SScrollBar* bar = Bar(10, 42);
    ASSERT_EQ(bar->m_sTrackLength, bar->m_sThumbLength);
    bar->SetPosition(3);
    Mouse(kLeftButtonDown, 55, 70, 1);
    Mouse(kMouseMove, 55, 80, 1);
    EXPECT_EQ(bar->GetPosition(), 3);
    // Called directly as well, so the case is covered without depending on how the container
    // routes the mouse.
    EXPECT_EQ(bar->DragThumb(kMouseMove, 1, 55, 80), 1);
    EXPECT_EQ(bar->GetPosition(), 3);
    Mouse(kLeftButtonUp, 55, 80);
}

class ListBox : public UiFixture {
protected:
    // String slot 972 and the cursor's drag state are globals that outlive a test. Both are reset
    // here, before the base fixture is torn down, so that a format or a drag does not leak into
    // the next test.
    void TearDown() override {
        ClearLayers();
        std::memset(StrDefTable[972], 0, kStrDefLength);
        if (g_pCursor != nullptr) g_pCursor->StopDragging();
        UiFixture::TearDown();
    }
    // A list at (100, 100), 200 x 100, five rows of 20 pixels.
    SListBox* List(int rows, uint8_t placement = kScrollBarInsideRight, int capacity = 128,
                   int interactive = 1, uint8_t memo = 0) {
        auto* list = Add(new SListBox(-1, capacity, 5, 100, 100, 200, 100, 0, 6, interactive, placement, memo,
                                      -1, kStandardThumbImage));
        list->SetId(kListId);
        list->SetListener(container().Listener());
        // Rows are appended one by one, so a list longer than its page starts out scrolled to its
        // end; tests that need the top move the bar or the top index first.
        for (int i = 0; i < rows; ++i) list->AddItem(Row("row" + std::to_string(i)));
        trace.clear();
        return list;
    }
    // The 900 must stay equal to kListId; a row of -1 stands for a press that hit no row.
    static std::string Picked(int row) { return "event(900," + std::to_string(row) + ")"; }
};

TEST_F(ListBox, TheTopIndexStopsOneRowPastTheLastPage) {
    SListBox* list = List(10);
    // Ten rows on a page of five fill the last page from row 5, yet 6 is accepted (10 - 5 + 1).
    // Larger requests are cut to 6 and negative ones to 0.
    for (auto [asked, top] : {std::pair{7, 6}, {5, 5}, {0, 0}, {-3, 0}, {100, 6}}) {
        list->SetTopIndex(asked);
        EXPECT_EQ(list->m_nTopIndex, top) << asked;
    }
    // With fewer rows than the page holds there is nothing to scroll, so every request ends at 0.
    SListBox* few = List(3);
    for (int asked : {-1, 0, 2, 7}) {
        few->SetTopIndex(asked);
        EXPECT_EQ(few->m_nTopIndex, 0) << asked;
    }
}

TEST_F(ListBox, AppendingScrollsToTheEndAndAFullListDropsItsOldestRow) {
    SListBox* list = List(4);
    EXPECT_EQ(list->m_pScrollBar->m_bVisible, 0);
    EXPECT_EQ(list->m_nTopIndex, 0);
    list->AddItem(Row("row4"));
    list->AddItem(Row("row5"));
    EXPECT_EQ(list->m_pScrollBar->m_bVisible, 1) << "shown once there are more rows than the page";
    // Appending stops at the true last page, 6 - 5 = 1, and not at the extra row SetTopIndex would
    // allow.
    EXPECT_EQ(list->m_nTopIndex, 1);
    EXPECT_EQ(list->m_pScrollBar->GetRange(), 1);
    list->m_pScrollBar->SetPosition(0);
    EXPECT_EQ(list->m_nTopIndex, 0) << "the bar moves the page";

    SListBox* full = List(128);
    // The 129th row pushes out row0 and the others move down one index, so an index kept from
    // before the append now names the next row.
    full->AddItem(Row("row128"));
    EXPECT_EQ(full->m_sCount, 128);
    EXPECT_STREQ(full->GetItem(0)->GetText(), "row1");
    EXPECT_STREQ(full->GetItem(127)->GetText(), "row128");
    SListBoxItem* refused = Row("no room");
    EXPECT_EQ(full->InsertItem(refused, 3), 0) << "an insertion into a full list is refused";
    delete refused;
    // The count itself, 128, is already out of range, since the last row is 127.
    EXPECT_EQ(full->RemoveItem(128), 0);
    EXPECT_EQ(full->GetItem(-1), nullptr);
    EXPECT_EQ(full->RemoveItem(0), 1);
    EXPECT_STREQ(full->GetItem(0)->GetText(), "row2");
    full->Clear();
    EXPECT_EQ(full->m_sCount, 0);
    EXPECT_EQ(full->m_pScrollBar->m_bVisible, 0);
    EXPECT_EQ(full->m_nSelection, -1);

    SListBox* none = List(0, kScrollBarNone, 0);
    EXPECT_EQ(none->AddItem(Row("lost")), 0) << "a list that holds no row";
}

TEST_F(ListBox, AClickSelectsTheRowUnderItOnThePage) {
    SListBox* list = List(10);
    list->SetTopIndex(4);
    // Ten rows on a page of five: the rows are hit 5 pixels higher.
    Click(150, 100 + 20 + 5 + 5);
    // The click is 30 pixels below the list's top, in the second 20 pixel row of the page, so the
    // row is 4 + 1 = 5.
    EXPECT_EQ(list->m_nSelection, 5);
    // One Click yields the same event twice, while the bare presses further down yield one each.
    EXPECT_THAT(trace, ElementsAre(Picked(5), Picked(5)));
    // The list marks itself as focused while the container's focus pointer stays null, so the
    // pointer alone does not tell whether a list has the focus.
    EXPECT_EQ(container().m_pFocus, nullptr);
    EXPECT_EQ(list->m_bFocused, 1);

    trace.clear();
    EXPECT_EQ(Mouse(kLeftButtonDown, 100 + 200 - 2, 130, 1), 0) << "the bar's 18 pixels are no row";
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_EQ(list->m_nSelection, 5);

    SListBox* short_list = List(2, kScrollBarNone);
    short_list->SetPosition(100, 300);
    // Two rows cover 40 pixels, so an offset of 70 is inside the list but under its last row.
    Mouse(kLeftButtonDown, 150, 300 + 70, 1);
    EXPECT_EQ(short_list->m_nSelection, -1);
    EXPECT_THAT(trace, ElementsAre(Picked(-1))) << "below the rows";

    trace.clear();
    g_pCursor->StartDrag(kDragGridCell, 0, nullptr, "");
    // This press would hit row 0; the drag started above turns it into a report of no row.
    Mouse(kLeftButtonDown, 150, 300 + 5, 1);
    EXPECT_THAT(trace, ElementsAre(Picked(-1))) << "while an icon is dragged";
}

TEST_F(ListBox, ListsWithoutRowsToHitReportNothingDivided) {
    // A page of 0 rows, and below it a list 4 pixels high for 5 rows, whose row height comes to 0
    // in whole pixels. Hit testing and drawing must both cope with these.
    auto* list = Add(new SListBox(-1, 8, 0, 100, 100, 200, 100, 0, 6, 1, kScrollBarNone, 0, -1, 153));
    list->SetListener(container().Listener());
    list->AddItem(Row("a"));
    auto* low = Add(new SListBox(-1, 8, 5, 100, 300, 200, 4, 0, 6, 1, kScrollBarNone, 0, -1, 153));
    low->SetListener(container().Listener());
    low->AddItem(Row("b"));
    trace.clear();
    Mouse(kLeftButtonDown, 150, 110, 1);
    Mouse(kLeftButtonDown, 150, 301, 1);
    EXPECT_EQ(list->m_nSelection, -1);
    EXPECT_EQ(low->m_nSelection, -1);
    container().Draw();
}

TEST_F(ListBox, QuietListsReportOnlyRightClicksOnChatRowsText) {
    SListBox* list = List(0, kScrollBarNone, 128, 2);
    list->AddItem(Row("chat", kControlKindChatRow));
    list->AddItem(Row("plain"));
    // Interactive mode 2 leaves a left press unhandled even on the chat row.
    EXPECT_EQ(Mouse(kLeftButtonDown, 110, 105, 1), 0);
    // y = 125 falls on the second row, the plain one; y = 105 below falls on the chat row, where a
    // press and release together give one event.
    Mouse(kRightButtonDown, 110, 125, 1);
    Mouse(kRightButtonUp, 110, 125);
    EXPECT_THAT(trace, IsEmpty()) << "not a chat row";
    Mouse(kRightButtonDown, 110, 105, 1);
    Mouse(kRightButtonUp, 110, 105);
    EXPECT_THAT(trace, ElementsAre(Picked(0)));
    EXPECT_EQ(list->m_nSelection, 0);
}

TEST_F(ListBox, KeysMoveTheSelectionAndKeepItOnThePage) {
    SListBox* list = List(10);
    list->m_pScrollBar->SetPosition(0);
    Click(150, 100 + 5 + 5);
    trace.clear();
    for (int i = 0; i < 5; ++i) container().OnKeyDown(VK_DOWN);
    EXPECT_EQ(list->m_nSelection, 5);
    // Row 5 is kept visible by the smallest scroll: 5 - 5 + 1 = 1.
    EXPECT_EQ(list->m_nTopIndex, 1) << "the selection is the last row of the page";
    container().OnKeyDown(VK_END);
    EXPECT_EQ(list->m_nSelection, 9);
    EXPECT_EQ(list->m_nTopIndex, 5);
    container().OnKeyDown(VK_HOME);
    EXPECT_EQ(list->m_nSelection, 0);
    container().OnKeyDown(VK_UP);
    EXPECT_EQ(list->m_nSelection, 0);
    // Five downs, End, Home and Up make eight: Up on row 0 changes nothing but is still reported.
    EXPECT_EQ(trace.size(), 8u);
    EXPECT_EQ(trace.back(), Picked(0));
}

TEST_F(ListBox, RowsAreDrawnOnTheirPageWithTheSelection) {
    SListBox* list = List(7);
    list->m_pScrollBar->SetPosition(1);
    list->SetSelection(3);
    container().Draw();
    std::vector<std::string> drawn;
    for (int i = 0; i < list->m_sCount; ++i) {
        SListBoxItem* row = list->GetItem(i);
        // A layer of 0 or more is taken as the sign that the row was drawn; with the top at 1 that
        // holds for rows 1 to 5 of the seven.
        if (row->m_TextSprite.nLayer >= 0) drawn.push_back(row->GetText());
    }
    EXPECT_THAT(drawn, ElementsAre("row1", "row2", "row3", "row4", "row5"));
    EXPECT_EQ(list->GetItem(1)->m_TextSprite.fY, 100 + 10 + 0 + 2 + 2);
    EXPECT_EQ(list->GetItem(2)->m_TextSprite.fY, 100 + 10 + 20 + 2 + 2);
    EXPECT_EQ(list->GetItem(3)->m_byStyle, 7) << "the selected row is lit";
    EXPECT_EQ(list->GetItem(2)->m_byStyle, 1);
}

TEST_F(ListBox, HoveringARowFillsTheSharedTooltip) {
    SPanel tooltip(-1, 0, 0, 100, 50, 0xFF000000, 6, 0, 0);
    g_Tooltip.pPanel = &tooltip;
    SListBox* list = List(3, kScrollBarNone);
    list->m_bTooltips = 1;
    list->m_bMarkMode = 1;
    Mouse(kMouseMove, 150, 125);
    Mouse(kMouseMove, 151, 125);
    // Two moves over the same row leave a single tooltip entry.
    EXPECT_THAT(trace, ElementsAre("tooltip(row1,900)"));
    EXPECT_EQ(tooltip.m_bVisible, 1);
    EXPECT_EQ(list->m_cMarkedRow, 1);
    Mouse(kMouseMove, 150, 500);
    EXPECT_EQ(list->m_cMarkedRow, -1);
    // The panel lives on this test's stack, so the global pointer must be cleared before it goes
    // out of scope.
    g_Tooltip.pPanel = nullptr;
}

TEST_F(ListBox, TheMemoEditorSplitsAndJoinsLines) {
    SListBox* list = List(0, kScrollBarNone, 10, 0, 1);
    SEditableText* edit = list->m_pEditBox;
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_sMaxLength, 40);
    container().SetFocus(edit);
    for (char c : std::string("hello world")) container().OnChar(c, 1);
    // With the caret after "hello", Enter stores the text before it as a row and keeps the rest in
    // the edit box. The line being edited is not counted among the rows, hence a count of 1 with
    // edit row 1.
    edit->m_nCaret = 5;
    container().OnChar('\r', 1);
    EXPECT_EQ(list->m_sCount, 1);
    EXPECT_STREQ(list->GetItem(0)->GetText(), "hello");
    EXPECT_STREQ(edit->GetText(), " world");
    EXPECT_EQ(edit->m_nCaret, 0);
    EXPECT_EQ(list->m_cEditRow, 1);

    // Backspace at the start joins the line to the one above when the two fit in 40 bytes.
    container().OnChar('\b', 1);
    EXPECT_EQ(list->m_cEditRow, 0);
    EXPECT_STREQ(edit->GetText(), "hello world");
    EXPECT_EQ(edit->m_nCaret, 5);
    // The joined line moved back into the edit box, so its row is gone, and the caret sits at the
    // seam, after the 5 bytes of "hello".
    EXPECT_EQ(list->m_sCount, 0);

    list->AddTextRow();
    // A row of 30 bytes and the 12 typed below make 42, two over the limit of 40, so Backspace
    // must leave both lines as they are.
    list->InsertItem(Row(std::string(30, 'x')), 0);
    list->m_cEditRow = 1;
    edit->SetText("0123456789ab");
    edit->m_nCaret = 0;
    container().OnChar('\b', 1);
    EXPECT_EQ(list->m_cEditRow, 1) << "42 bytes do not fit";
    EXPECT_STREQ(edit->GetText(), "0123456789ab");
}

TEST_F(ListBox, SortingBattleResultsNumbersTheRows) {
    // The doubled percent sign stores "%d." in the slot, the format the sort numbers rows with,
    // counting from 1.
    std::snprintf(StrDefTable[972], kStrDefLength, "%%d.");
    SListBox* list = List(3, kScrollBarNone);
    list->m_bySortMode = kSortBattleResults;
    list->Sort(1);
    EXPECT_STREQ(list->GetItem(0)->GetText(), "1.");
    EXPECT_STREQ(list->GetItem(1)->GetText(), "2.");
    EXPECT_STREQ(list->GetItem(2)->GetText(), "3.");
    // "%s" expects a string pointer, so formatting a row number with it would read the number as
    // an address. The text is copied literally instead.
    std::snprintf(StrDefTable[972], kStrDefLength, "%%s");
    list->Sort(1);
    EXPECT_STREQ(list->GetItem(0)->GetText(), "%s") << "a format that does not fit is shown as it stands";
    // A mode the sort does not number by leaves the row texts from the previous sort untouched.
    list->m_bySortMode = 9;
    list->Sort(1);
    EXPECT_STREQ(list->GetItem(0)->GetText(), "%s");
}

}  // namespace
}  // namespace ui_test
