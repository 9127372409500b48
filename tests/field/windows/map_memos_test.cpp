// Map memos and the minimap marker: placing a memo from a picture click, editing, deleting and
// storing it into UI\Memo.bin, and the marker a minimap click sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/options.h"
#include "data/map_tables.h"
#include "hud_fixture.h"
#include "platform/fs/path_resolver.h"
#include "platform/text/code_page.h"
#include "platform/window/main_window_state.h"
#include "ui/seditable_text.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"

namespace {

// Drives the world map's memo handlers and the minimap marker on a field scene whose controls are
// built by hand. SetUp stores the controls in the scene's own pointers and maps a region of 512 by
// 512 units onto a picture of 256 by 256 pixels. A test sets the pointer or the scene's fields,
// calls a handler directly and then reads the memo table, the controls, the stored file or the
// sent frames. A click or an edit leaves the entry and the point in m_nMemoEditEntry, m_nMapGoalX
// and m_nMapGoalZ, and SaveMemoEntry takes them from there.
class MapMemosTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        SControl** b = s->m_pMiniMapButtons;
        b[2] = picture = Panel(11796, 256, 256);
        picture->SetPosition(100, 50);
        b[11] = place = Button(11805);
        s->m_pMiniMapBox11825 = menu = Panel(11825);
        s->m_pMiniMapBox11809 = editor = Panel(11809);
        // Hidden from the start, so a visible editor later proves that a handler opened it.
        editor->Show(0);
        rows = new SListBox(-1, 16, 5, 0, 0, 300, 100, 0, 6, 1, 0, 1, -1, -1);
        s->m_pMiniMapBoxList = AddControl(rows, 11813);
        for (int i = 0; i < 7; ++i) s->m_pMiniMapBoxControls[i] = types[i] = Button(11816 + i);
        for (int i = 0; i < 3; ++i) kinds[i] = Button(11841 + i);
        minimap = Panel(11847, 115, 115);
        minimap->SetPosition(300, 200);
        // 512 units over 256 pixels make two units per picture pixel, the factor behind the
        // expected click points.
        g_MapRegionRect[0] = MapRect{0, 0, 512, 512};
        s->m_nTargetRegion = 0;
        s->m_nTargetPictureW = s->m_nTargetPictureH = 256;
        // The memo file is written inside this folder, so it has to exist before a test saves.
        ASSERT_TRUE(platform::fs::CreateDirectory("UI"));
    }
    void TearDown() override {
        // These are globals that outlive the scene; a region or scale left behind would shift the
        // results of later tests.
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        g_fInterfaceScale = 1.0f;
        g_nEdition = 0;
        platform::text::SetActiveCodePage(1252);
        HudTest::TearDown();
    }
    SButton* Button(int id) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), id);
    }
    void Row(const char* szText) {
        rows->AddItem(new SListBoxItem(szText, 0xFFFFFFFF, 0, 0, 300, 16, 0, 0, 0, 0));
    }
    void Input(const char* szText) { rows->m_pEditBox->SetText(szText); }
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < rows->m_sCount; ++i) texts.push_back(rows->GetItem(i)->GetText());
        return texts;
    }
    static std::string Line(const JFieldSceneAB::MapMemo& memo, int n) { return memo.szLines[n]; }
    // The result of ReadFile is ignored: a file that was never written gives an empty vector,
    // which tests take as "nothing stored".
    std::vector<uint8_t> MemoFile() {
        std::vector<uint8_t> file;
        platform::fs::ReadFile("UI\\Memo.bin", file);
        return file;
    }

    // Shortcuts to controls the scene also reaches; nothing in this class deletes them.
    SPanel* picture = nullptr;
    SButton* place = nullptr;
    SPanel* menu = nullptr;
    SPanel* editor = nullptr;
    SListBox* rows = nullptr;
    SButton* types[7] = {};
    SButton* kinds[3] = {};
    SPanel* minimap = nullptr;
};

TEST_F(MapMemosTest, AClickOnThePictureOpensTheEditorAtItsPointOnlyWithThePlaceButtonChecked) {
    // Neither value is a default: 4 has to become -1 on the click, while 9 has to survive a click
    // that opens nothing.
    s->m_nHoveredMapLabel = 4;
    s->m_nMemoEditEntry = 9;
    // 128 pixels right and 64 down from the picture's corner. X is 128 * 2 = 256; Z grows upwards,
    // so it is 512 - 64 * 2 = 384.
    platform::window_state::SetPointer(100 + 128, 50 + 64);
    EXPECT_EQ(s->OnWorldMapClick(0), 1);
    EXPECT_EQ(menu->m_bVisible, 0) << "the memo menu closes";
    EXPECT_EQ(s->m_nHoveredMapLabel, -1);
    EXPECT_EQ(editor->m_bVisible, 0) << "without the place button nothing opens";
    EXPECT_EQ(s->m_nMemoEditEntry, 9);

    s->SetMemoPlaceMode();
    EXPECT_EQ(place->m_bSelected, 1);
    EXPECT_EQ(picture->m_bInteractive, 1);
    s->OnWorldMapClick(0);
    EXPECT_EQ(editor->m_bVisible, 1);
    EXPECT_EQ(s->m_nMemoEditEntry, -1) << "a new memo";
    EXPECT_EQ(s->m_nMapGoalX, 256);
    EXPECT_EQ(s->m_nMapGoalZ, 384);
}

TEST_F(MapMemosTest, FiveRowsAndAnInputKeepTheFirstFiveLinesWithTypeAndPointInTheFile) {
    // A nonzero nX marks an entry as taken, so the save has to skip entry 0 and use entry 1.
    s->m_Memos[0].nX = 7;  // in use
    for (const char* text : {"one", "two", "three", "four", "five"}) Row(text);
    // Rows are stored before the input, so with five rows the input would be a sixth line and is
    // dropped.
    Input("six");
    types[3]->SetSelected(1);
    types[5]->SetSelected(1);
    s->m_nMapGoalX = 300;
    s->m_nMapGoalZ = 120;
    editor->Show(1);
    EXPECT_EQ(s->SaveMemoEntry(), 1);
    const JFieldSceneAB::MapMemo& memo = s->m_Memos[1];
    EXPECT_EQ(memo.nType, 3) << "the first checked type";
    EXPECT_EQ(memo.nX, 300);
    EXPECT_EQ(memo.nZ, 120);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Line(memo, n), std::vector<std::string>({"one", "two", "three", "four", "five"})[n]);
    EXPECT_EQ(editor->m_bVisible, 0);
    EXPECT_TRUE(RowTexts().empty());
    EXPECT_STREQ(rows->m_pEditBox->GetText(), "");
    const std::vector<uint8_t> file = MemoFile();
    // The whole table is written, not just the used entries: 512 entries of 192 bytes are 98304.
    ASSERT_EQ(file.size(), 98304u);
    // Entry 1 starts at byte 192. Type and point fill its first 12 bytes, leaving 180 for five
    // lines of 36 bytes each: 35 of text and the terminator.
    EXPECT_EQ(file[192 + 0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[192 + 12])), "one");
}

TEST_F(MapMemosTest, LinesAreCutAt35BytesWhereACharacterStarts) {
    g_nEdition = 1;
    platform::text::SetActiveCodePage(949);  // double-byte
    // A plain cut after 35 bytes would keep the first half of the two-byte character, so the line
    // has to end after the 34 letters.
    std::string wide(34, 'a');
    wide += "\xB0\xA1\xB0\xA1";  // a two-byte character over bytes 34 and 35
    Input(wide.c_str());
    // With X at 0 the stored entry would still count as free, and the second save would land on it
    // instead of on entry 1.
    s->m_nMapGoalX = 1;
    s->SaveMemoEntry();
    EXPECT_EQ(Line(s->m_Memos[0], 0), std::string(34, 'a'));
    g_nEdition = 0;
    platform::text::SetActiveCodePage(1252);
    Input(std::string(50, 'b').c_str());
    s->m_nMapGoalX = 1;
    s->SaveMemoEntry();
    EXPECT_EQ(Line(s->m_Memos[1], 0), std::string(35, 'b'));
}

TEST_F(MapMemosTest, NothingIsStoredWithoutTextOrWithoutAFreeEntry) {
    // The point is valid, so the missing text alone stops this save.
    s->m_nMapGoalX = 5;
    editor->Show(1);
    s->SaveMemoEntry();
    EXPECT_EQ(s->m_Memos[0].nX, 0) << "no row and an empty input";
    EXPECT_TRUE(MemoFile().empty());

    for (auto& memo : s->m_Memos) memo.nX = 1;
    Input("full");
    s->SaveMemoEntry();
    EXPECT_TRUE(MemoFile().empty()) << "all 512 in use";
    // A save that finds no free entry leaves the editor open with its text, so the player loses
    // nothing typed.
    EXPECT_EQ(editor->m_bVisible, 1);
    EXPECT_STREQ(rows->m_pEditBox->GetText(), "full");
}

TEST_F(MapMemosTest, EditingRefillsRowsAndInputAndStoresIntoTheSameEntry) {
    JFieldSceneAB::MapMemo& memo = s->m_Memos[42];
    memo = JFieldSceneAB::MapMemo{2, 640, 480, {"alpha", "beta", "", "delta", ""}};
    // Leftovers of an earlier edit; they must be gone once the memo's lines are loaded.
    Row("stale");
    Input("stale");
    s->m_nHoveredMapLabel = 42;
    EXPECT_EQ(s->EditMemo(), 1);
    EXPECT_EQ(menu->m_bVisible, 0);
    EXPECT_EQ(editor->m_bVisible, 1);
    EXPECT_EQ(types[2]->m_bSelected, 1);
    EXPECT_EQ(types[0]->m_bSelected, 0);
    EXPECT_EQ(s->m_nMemoEditEntry, 42);
    EXPECT_EQ(s->m_nMapGoalX, 640);
    EXPECT_EQ(s->m_nMapGoalZ, 480);
    // A line becomes a row when the next one is written; the last written line is the input.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"alpha", ""}));
    EXPECT_STREQ(rows->m_pEditBox->GetText(), "delta");

    Input("gamma");
    s->SaveMemoEntry();
    EXPECT_EQ(Line(memo, 0), "alpha");
    EXPECT_EQ(Line(memo, 1), "");
    EXPECT_EQ(Line(memo, 2), "gamma");
    // This line held "delta" before, so saving also blanks the lines beyond the new text.
    EXPECT_EQ(Line(memo, 3), "");
    // m_nMemoEditEntry is 42 here, which sends the save back to that entry instead of to the first
    // free one.
    EXPECT_EQ(s->m_Memos[0].nX, 0) << "no new entry";

    // Entries run from 0 to 511, so 512 is the first index past the table.
    s->m_nHoveredMapLabel = 512;
    editor->Show(0);
    s->EditMemo();
    EXPECT_EQ(editor->m_bVisible, 0) << "no memo 512";
}

TEST_F(MapMemosTest, DeletingAsksWithTheMenusMemoAndTheAnswerClearsIt) {
    s->m_Memos[7].nX = 10;
    s->m_nHoveredMapLabel = 7;
    EXPECT_EQ(s->AskDeleteMemo(), 1);
    EXPECT_EQ(menu->m_bVisible, 0);
    ASSERT_EQ(s->m_pMessageBox->m_bVisible, 1);
    EXPECT_EQ(s->m_pMessageBox->m_nPurpose, 11827);
    // The box carries the memo's index along with the purpose, and OnMessageBoxOk clears that
    // entry.
    EXPECT_EQ(s->m_pMessageBox->m_nValue, 7);
    EXPECT_STREQ(s->m_pMessageBox->m_pLines[0]->GetText(), "T284");
    s->OnMessageBoxOk();
    EXPECT_EQ(s->m_Memos[7].nX, 0);
    // No save ran in this test, so the deletion itself wrote the file.
    EXPECT_EQ(MemoFile().size(), 98304u);

    s->m_pMessageBox->Show(0);
    s->m_nHoveredMapLabel = -1;
    s->AskDeleteMemo();
    EXPECT_EQ(s->m_pMessageBox->m_bVisible, 0) << "no memo under the menu";
}

TEST_F(MapMemosTest, AMinimapClickWithinTheCircleSendsTheMarkerAndTheKindIsClearedEitherWay) {
    // The fractions show that the sent point is cut to whole units: 1000.5 + 16 is sent as 1016.
    own->m_fX = 1000.5f;
    own->m_fZ = 2000.25f;
    struct Case {
        int nZoom;
        float fScale;
        int dx, dy;  // cursor offset from the map's corner in screen pixels
        bool bSent;
        int x, z;
    };
    // The centre lies 64 unscaled pixels from the corner on both axes. In the last case (128 + 40)
    // / 2 = 84 is 20 past it, so X is 1020.5, sent as 1020, and Z is 1980.25, sent as 1980.
    const Case cases[] = {
        {0, 1.0f, 64 + 32, 64, true, 1016, 2000},         // 32 px right at half a unit per pixel
        {1, 1.0f, 64 + 64, 64, true, 1064, 2000},         // exactly on the circle
        {1, 1.0f, 64 + 65, 64, false, 0, 0},              // one pixel beyond it
        {2, 1.0f, 64, 64 - 10, true, 1000, 2020},         // up is +z, two units per pixel
        {1, 2.0f, 128 + 40, 128 + 40, true, 1020, 1980},  // the scale divides the pixels
    };
    for (const Case& c : cases) {
        s->m_nMinimapZoom = c.nZoom;
        g_fInterfaceScale = c.fScale;
        // Chosen anew in each round, because every click resets it, sent or not.
        s->m_nMinimapMarkerKind = 1;
        kinds[1]->SetSelected(1);
        platform::window_state::SetPointer(300 + c.dx, 200 + c.dy);
        EXPECT_EQ(s->SendMinimapMarker(0), 1);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), c.bSent ? 1u : 0u) << c.dx << "," << c.dy;
        if (c.bSent) {
            EXPECT_EQ(sent[0].type, 0x303B);
            EXPECT_EQ(sent[0].size, 20);
            EXPECT_EQ(At<int32_t>(sent[0], 12), 1);
            EXPECT_EQ(At<int16_t>(sent[0], 16), c.x);
            EXPECT_EQ(At<int16_t>(sent[0], 18), c.z);
        }
        EXPECT_EQ(s->m_nMinimapMarkerKind, -1);
        EXPECT_EQ(kinds[1]->m_bSelected, 0);
    }

    // The scale is still 2 from the last case, so the cursor is 32 pixels off the centre on both
    // axes, about 45 away and inside the circle. Only the missing kind stops the marker.
    platform::window_state::SetPointer(300 + 64, 200 + 64);
    s->SendMinimapMarker(0);
    EXPECT_TRUE(Sent().empty()) << "no kind chosen";
    // Kind 0 is a valid choice, so the NaN position alone has to stop this one; converting NaN to
    // an integer is undefined in C++.
    s->m_nMinimapMarkerKind = 0;
    own->m_fX = std::nanf("");
    s->SendMinimapMarker(0);
    EXPECT_TRUE(Sent().empty()) << "a lost own position places nothing";
}

}  // namespace
