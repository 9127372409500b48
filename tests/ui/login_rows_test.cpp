// The text, chat, count, image, tree and channel rows: the channel rows' load and load level from the
// population, the state and the channel limits, their marks and icons; the colour row's mark-up and
// highlight forms; the world row's fade-in; the tree node's toggle; the chat row's item link.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/text_rows.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;

// Sets up the tables and limits the row tests read. The server table is zeroed and its group set
// to 0, so that a row finds no marker flag unless a test puts one there. Rows are then built as
// locals on the stack, checked straight after construction or drawn into the container's layers,
// where the tests read back which sprites were added and in what order.
class LoginRows : public UiFixture {
protected:
    // The channel limits are set again for each test because the full-limit test overwrites them.
    // With these values a negative-state channel has two thresholds: 600 for state -3, and 1200 -
    // 600 = 600 for state -2.
    void SetUp() override {
        UiFixture::SetUp();
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        g_nServerGroup = 0;
        ChannelFullLimit = 600;
        ChannelFullLimitSpecial = 800;
        ChannelCapacity = 1200;
    }
    void TearDown() override {
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        UiFixture::TearDown();
    }
    // Reads the first m_sRunCount runs and no further, so text left in a later slot by an earlier,
    // longer string does not count.
    std::vector<std::string> RunTexts(const SListBoxColorItem& row) {
        std::vector<std::string> runs;
        for (int i = 0; i < row.m_Markup.m_sRunCount; ++i) runs.push_back(row.m_Markup.m_Runs[i].szCaption);
        return runs;
    }
};

// The load is worked out in the constructor from the population, the two extra values and the
// state. State -2 gives 30 + 40 = 70 and state -3 gives 500 - 30 - 40 = 430. The last case shows
// that a population below zero passes through unchanged: the cut at 1800 has no counterpart at the
// bottom.
TEST_F(LoginRows, AChannelRowsLoadFollowsItsState) {
    struct Case {
        int population, a, b, state;
        int load;
    } cases[] = {
        {2000, 5, 7, 0, 1800},   // a shown population stops at 1800
        {2000, 30, 40, -2, 70},  // -2: the two extra values, whatever the population
        {500, 30, 40, -3, 430},  // other negative states: population less both
        {-5, 0, 0, 1, -5},
    };
    for (const Case& c : cases) {
        SListBoxServerItem row("ch", c.population, c.a, c.b, 0, kChannelRow, c.state);
        EXPECT_EQ(row.m_sLoad, c.load) << c.population << " state " << c.state;
    }
}

// Full is a strict comparison: in state -2 a load of 300 + 301 = 601 is over 1200 - 600, while 600
// is not. That second case is normal and not busy although its load is above 200, because busy
// goes by the population, which is 0 there. With the marker set, the population alone is held
// against the special limit: 801 is over 800, and 300 is merely busy in spite of a load of 1800.
TEST_F(LoginRows, AChannelIsFullByItsLimitsTheEditionsAndTheMarkerFlag) {
    struct Case {
        const char* name;
        int full_limit, special, capacity, marker;
        int population, a, b, state;
        uint8_t level;
    } cases[] = {
        {"busy above 200", 600, 800, 1200, 0, 201, 0, 0, 0, kLoadBusy},
        {"200 is not busy", 600, 800, 1200, 0, 200, 0, 0, 0, kLoadNormal},
        {"-3 against the full limit", 600, 800, 1200, 0, 700, 0, 0, -3, kLoadFull},
        {"-2 against capacity less limit", 600, 800, 1200, 0, 0, 300, 301, -2, kLoadFull},
        {"-2 at the capacity less limit", 600, 800, 1200, 0, 0, 300, 300, -2, kLoadNormal},
        {"edition 6's limits", 700, 1200, 1400, 0, 650, 0, 0, -3, kLoadBusy},
        {"marked: the special limit", 600, 800, 1200, 1, 801, 0, 0, -3, kLoadFull},
        {"marked: load is not looked at", 600, 800, 1200, 1, 300, 900, 900, -2, kLoadBusy},
    };
    for (const Case& c : cases) {
        ChannelFullLimit = c.full_limit;
        ChannelFullLimitSpecial = c.special;
        ChannelCapacity = c.capacity;
        // The flag has to stand in entry 3 of group 0 before the row is built, since the row below
        // is given index 3 and works out its level while it is constructed.
        g_ServerTable[0][3].nChannel = c.marker;
        SListBoxServerItem row("ch", c.population, c.a, c.b, 3, kChannelRow, c.state);
        EXPECT_EQ(row.m_byLoadLevel, c.level) << c.name;
    }
}

TEST_F(LoginRows, AChannelRowsIconsStatusAndMarkFollowItsKind) {
    std::snprintf(StrDefTable[40], kStrDefLength, "Normal");
    SListBoxServerItem channel("Channel", 10, 0, 0, 0, kChannelRow, -2);
    channel.m_sMarked = 1;
    // Drawn at (100, 50) on layer 5 as the selected row. The status text takes two sprites here,
    // its box and then its text, which is why the text is found at index 3 and the mark at 4.
    channel.Draw(container().m_Layers, 100, 50, 5, 1);
    std::vector<UISprite*> drawn = Layer(5);
    // Background, text, the status text (its box forced by the selected draw), the mark; no icons
    // for a negative state.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[3], &channel.m_pStatus->m_TextSprite);
    EXPECT_EQ(drawn[4], &channel.m_Mark);
    EXPECT_FLOAT_EQ(channel.m_Mark.fX, channel.m_TextSprite.fX + channel.GetTextWidth() + 4);
    EXPECT_FLOAT_EQ(channel.m_Mark.fY, 58);
    EXPECT_EQ(channel.m_Font.dwTextColor, 0xFF77FF77u);
    // The layers hold pointers to sprites inside the local rows. Emptying them here keeps the next
    // draw's count to its own sprites, and each test does it again before its rows go out of
    // scope.
    ClearLayers();

    // A group row differs from a channel row in two ways: its mark stands 20 to the left of the
    // text and not 4 past its end, and its state of 2 picks frame 2 of the state icon.
    SListBoxServerItem group("Group", 10, 0, 0, 2, kChannelGroupRow, 2);
    group.m_sMarked = 1;
    group.Draw(container().m_Layers, 100, 50, 5, 0);
    drawn = Layer(5);
    ASSERT_EQ(drawn.size(), 5u) << "background, text, mark, icon back, state icon; no status text";
    EXPECT_EQ(drawn[2], &group.m_Mark);
    EXPECT_FLOAT_EQ(group.m_Mark.fX, group.m_TextSprite.fX - 20);
    EXPECT_EQ(drawn[3], &group.m_IconBack);
    EXPECT_EQ(drawn[4], &group.m_StateIcon);
    EXPECT_EQ(group.m_StateIcon.nFrame, 2);
    EXPECT_EQ(group.m_StateIcon.dwColor, 0x66FFFFFFu);
    EXPECT_EQ(group.m_Font.dwTextColor, 0xFF88DD88u);
    ClearLayers();
    StrDefTable[40][0] = '\0';
}

// A new world row starts with alpha 0, so it stays unseen until SetColor gives it an alpha.
// SetColor must reach the count label as well, or the name would appear without its number. With a
// count of 0 there is no label at all, and m_pCount has to be tested for null.
TEST_F(LoginRows, AWorldRowIsInvisibleUntilItsOwnerColoursIt) {
    SListWorldItem plain("Server", 2, 0);
    EXPECT_EQ(plain.m_pCount, nullptr);
    EXPECT_EQ(plain.m_TextSprite.dwColor >> 24, 0u);
    SListWorldItem counted("Server", 2, 3);
    ASSERT_NE(counted.m_pCount, nullptr);
    EXPECT_STREQ(counted.m_pCount->GetText(), " [3]");
    counted.SetColor(0xFFFFFF66);
    EXPECT_EQ(counted.m_TextSprite.dwColor, 0xFFFFFF66u);
    EXPECT_EQ(counted.m_pCount->m_TextSprite.dwColor, 0xFFFFFF66u);
    EXPECT_EQ(counted.m_sServer, 2);
}

// The two forms treat text outside the tags differently. The highlight form keeps it in white and
// uses the given colour between <C> and </C>; the mark-up form set by SetText drops it, so "ab"
// and "ef" vanish.
TEST_F(LoginRows, AColourRowsHighlightFormAndItsMarkUpForm) {
    SListBoxColorItem row("ab<C>cd</C>ef", 0xFFFF0000, 0, 0, 200, 20, 0, 0, 1, 0, 1);
    EXPECT_THAT(RunTexts(row), ElementsAre("ab", "cd", "ef"));
    EXPECT_EQ(row.m_Markup.m_Runs[0].dwColor, 0xFFFFFFFFu);
    EXPECT_EQ(row.m_Markup.m_Runs[1].dwColor, 0xFFFF0000u);
    EXPECT_EQ(row.m_Markup.m_Runs[2].dwColor, 0xFFFFFFFFu);

    row.SetText("ab<C>cd</C>ef");
    EXPECT_THAT(RunTexts(row), ElementsAre("cd"));
    EXPECT_EQ(row.m_Markup.m_Runs[0].dwColor, 0xFFAAFFFFu);

    // Empty text still makes one run, an empty one. A closing tag that nothing opened is kept as
    // plain text in white.
    row.SetTextWithHighlight("", 0xFFFF0000);
    EXPECT_THAT(RunTexts(row), ElementsAre(""));
    row.SetTextWithHighlight("</C>tail", 0xFFFF0000);
    EXPECT_THAT(RunTexts(row), ElementsAre("</C>tail"));
    EXPECT_EQ(row.m_Markup.m_Runs[0].dwColor, 0xFFFFFFFFu);
}

TEST_F(LoginRows, AColourRowDrawsOnlyItsRunsAndStyleNineKeepsFontZero) {
    SListBoxColorItem row("<G>go</G>", 0xFFFFFFFF, 0, 0, 200, 20, 1, 0, 9, 0, 0);
    // Walks the whole label array and not just the one label this text needs, because a later text
    // with more runs would use the others.
    for (const JFont& label : row.m_Markup.m_Labels) EXPECT_EQ(label.nTextStyle, 0);
    row.Draw(container().m_Layers, 0, 0, 4, 1);
    EXPECT_THAT(Layer(4), ElementsAre(&row.m_Markup.m_Runs[0])) << "no background, even selected";
    ClearLayers();
}

TEST_F(LoginRows, ATreeNodeTogglesOnReleaseAndALeafIgnoresClicks) {
    AddImage(458, {15, 15});
    SListBoxTreeItem node("Node", 1, kTreeNode, 20, 0, 100, 16);
    node.OnMouse(kLeftButtonDown, 1, 30, 5);
    EXPECT_EQ(node.m_bExpanded, 0);
    // The release does the toggling, so a press followed by a release opens the node once. No
    // earlier press is needed: the second release below closes it by itself. The toggle's frame
    // follows m_bExpanded.
    node.OnMouse(kLeftButtonUp, 0, 30, 5);
    EXPECT_EQ(node.m_bExpanded, 1);
    EXPECT_EQ(node.m_pToggle->m_Sprite.nFrame, 1);
    node.OnMouse(kLeftButtonUp, 0, 30, 5);
    EXPECT_EQ(node.m_bExpanded, 0);
    EXPECT_EQ(node.m_pToggle->m_Sprite.nFrame, 0);

    // A leaf has no toggle control, so its mouse and draw paths must work with m_pToggle null.
    SListBoxTreeItem leaf("Leaf", 2, kTreeLeaf, 20, 0, 100, 16);
    leaf.OnMouse(kLeftButtonUp, 0, 30, 5);
    EXPECT_EQ(leaf.m_bExpanded, 0);
    EXPECT_EQ(leaf.m_pToggle, nullptr);
    leaf.m_bMarked = 1;
    leaf.Draw(container().m_Layers, 0, 0, 3, 0);
    EXPECT_EQ(leaf.m_Font.dwTextColor, 0xFFF1B695u);
    ClearLayers();
}

TEST_F(LoginRows, OnlyALinkedChatRowOpensItsItemsTooltipAndTakesThePress) {
    SListBoxChatItem plain("Ann: ", 0xFFFFFFFF, "hello", 0xFFAAAAAA, 0, 0, 200, 16, 1, 0, 0, 1, 0);
    EXPECT_EQ(plain.m_nKind, kControlKindChatRow);
    EXPECT_NE(plain.m_pIcon, nullptr);
    EXPECT_EQ(plain.OnMouse(kLeftButtonDown, 1, 5, 5), kMouseNotTaken);

    ItemInstance item = {};
    item.wItemId = 1234;
    SListBoxChatItem linked(&item, "Bob: ", 0xFFFFFFFF, "look", 0xFFAAAAAA, 0, 0, 200, 16, 0, 0, 0, 1, 0);
    // The id is what the tooltip call in the trace carries next to the sender's text, so it must
    // be set before the press.
    linked.SetId(77);
    EXPECT_EQ(linked.m_nKind, kControlKindLinkedChatRow);
    ASSERT_NE(linked.m_pLinkedItem, nullptr);
    EXPECT_EQ(linked.m_pLinkedItem->wItemId, 1234);
    // A linked row acts on the press, the reverse of a tree node: the release is passed on
    // untaken. A plain row leaves the press to others as well.
    EXPECT_EQ(linked.OnMouse(kLeftButtonUp, 0, 5, 5), kMouseNotTaken);
    trace.clear();
    EXPECT_EQ(linked.OnMouse(kLeftButtonDown, 1, 5, 5), kMouseTaken);
    EXPECT_THAT(trace, ElementsAre("tooltip(Bob: ,77)"));
}

TEST_F(LoginRows, AnImageCellsHighlightModes) {
    SListBoxImageItem cell(-1, nullptr, 0xFFFFFFFF, 8, -3, 42, 42, 0, 0xAAFFFFFF, 83, 4);
    EXPECT_EQ(cell.m_BackgroundSprite.nFrame, 575);
    EXPECT_EQ(cell.m_BackgroundSprite.nImageSet, 5);
    EXPECT_EQ(cell.m_BackgroundSprite.dwColor, 0xAAFFFFFFu);
    cell.SetHighlightMode(1);
    EXPECT_EQ(cell.m_Overlay.dwColor, 0xFFFFFFFFu);
    cell.SetHighlightMode(7);
    EXPECT_EQ(cell.m_Overlay.dwColor, 0xFFFFFFFFu);
    // Mode 2 hides the overlay through its alpha and leaves the white in place. The overlay is
    // therefore still added to the layer after the background when the cell is drawn.
    cell.SetHighlightMode(2);
    EXPECT_EQ(cell.m_Overlay.dwColor, 0x00FFFFFFu);
    cell.DrawCell(container().m_Layers, 100, 100, 2, 0);
    EXPECT_THAT(Layer(2), ElementsAre(&cell.m_BackgroundSprite, &cell.m_Overlay));
    // The cell's vertical offset of -3 is added to the drawing position: 100 - 3 = 97.
    EXPECT_FLOAT_EQ(cell.m_Overlay.fY, 97);
    ClearLayers();
}

}  // namespace
}  // namespace ui_test
