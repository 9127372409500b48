// The key-binding pages of the hot-key settings window (their rows by page and edition, the row
// that waits for a key) and what the window leaves behind: the saved file, a failed save and the
// escape key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/edition.h"
#include "control_events_fixture.h"
#include "frame/event_translator.h"
#include "support/temp_folder.h"
#include "ui/hotkey_rows.h"
#include "ui/sbutton.h"

namespace control_events_test {
namespace {

class KeyBindingPageTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        world = nullptr;
        s = ReplaceScene(new JFieldScene);
        settings = Window(18048, false);
        // Room for the longest page (36 rows).
        s->m_pHotKeyPresetList =
            AddControl(new SListBox(-1, 64, 5, 0, 0, 400, 100, 0, 6, 1, 0, 0, -1, -1), 18060);
        for (int k = 0; k < 5; ++k) s->m_pHotKeyControls[k] = Button(18054 + k);
        g_pEventTranslator->SetDefaultHotKeys();
    }
    SListBox& Rows() { return *s->m_pHotKeyPresetList; }
    SListBoxUIHotKeyItem* Row(int n) { return dynamic_cast<SListBoxUIHotKeyItem*>(Rows().GetItem(n)); }
    std::string KeyText(int n) { return Row(n)->m_pKeyText->GetText(); }
    std::vector<uint8_t> TableBytes() const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(g_pEventTranslator->m_HotKey);
        return {bytes, bytes + sizeof(g_pEventTranslator->m_HotKey)};
    }

    JFieldScene* s = nullptr;
    SPanel* settings = nullptr;
};

TEST_F(KeyBindingPageTest, EachPageListsItsEntries) {
    const struct {
        int edition, page;
        std::vector<int> menuItems;
        int rows, first, last;
    } cases[] = {
        {0, 0, {}, 9, 0, 8},
        {5, 0, {}, 8, 0, 7},
        {0, 1, {}, 18, 9, 26},
        {0, 2, {}, 36, 27, 62},
        {0, 3, {}, 24, 63, 90},
        {0, 3, {4149}, 25, 63, 93},
        {0, 3, {4230, 4150}, 27, 63, 94},
        {0, 4, {}, 4, 85, 88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.edition << " page " << c.page);
        g_nEdition = c.edition;
        for (int id : c.menuItems) Button(id);
        s->OnControlEvent(18054 + c.page, 0);
        ASSERT_EQ(Rows().m_sCount, c.rows);
        EXPECT_EQ(Row(0)->m_sAction, c.first);
        EXPECT_EQ(Row(c.rows - 1)->m_sAction, c.last);
        EXPECT_EQ(s->m_RequestInputs.nKeyPage, c.page);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(dynamic_cast<SButton*>(s->m_pHotKeyControls[k])->m_bSelected, k == c.page ? 1 : 0);
    }
    // The menu items add up: with all three, 91, 93 and 94 follow 90 in that order.
    s->SelectHotKeyPreset(3);
    EXPECT_EQ(Row(24)->m_sAction, 91);
    EXPECT_EQ(Row(25)->m_sAction, 93);
    // Other pages are ignored.
    s->SelectHotKeyPreset(5);
    EXPECT_EQ(s->m_RequestInputs.nKeyPage, 3);
    s->SelectHotKeyPreset(4);
    EXPECT_EQ(s->m_RequestInputs.nKeyPage, 4);
}

TEST_F(KeyBindingPageTest, ASelectedRowWaitsAndTheOneBeforeGetsItsKeyBack) {
    s->SelectHotKeyPreset(0);
    const std::string key2 = KeyText(2);
    s->OnControlEvent(18060, 2);
    const std::string waiting = KeyText(2);
    EXPECT_NE(waiting, key2);
    EXPECT_EQ(s->m_sHotKeyCaptureMarks[0], 2);
    s->OnControlEvent(18060, 5);
    EXPECT_EQ(KeyText(2), key2);
    EXPECT_EQ(KeyText(5), waiting);
    EXPECT_EQ(s->m_sHotKeyCaptureMarks[0], 5);
    // A row outside the list changes nothing; a new page forgets the waiting row.
    s->OnControlEvent(18060, 9);
    EXPECT_EQ(s->m_sHotKeyCaptureMarks[0], 5);
    s->OnControlEvent(18055, 0);
    EXPECT_EQ(s->m_sHotKeyCaptureMarks[0], -1);
}

// What a confirmed key reassignment writes into the page: the row shows the key it now holds, a key
// that may not be bound is refused, and a row the page does not show leaves the rest to go on.
TEST_F(KeyBindingPageTest, ARowTakesTheKeyAReassignmentGivesIt) {
    s->SelectHotKeyPreset(0);
    EXPECT_EQ(s->SetKeyBindingRow(3, 4 << 8 | 65), 1);
    EXPECT_EQ(KeyText(3), "Shift+A");
    EXPECT_EQ(Row(3)->m_dwKeyCode, static_cast<uint32_t>(4 << 8 | 65));
    EXPECT_EQ(s->SetKeyBindingRow(3, 1 << 8 | 101), 0);
    EXPECT_EQ(s->SetKeyBindingRow(40, 66), 1);
}

TEST_F(KeyBindingPageTest, DefaultsThenSaveWriteTheDefaultsAndAFailedSaveKeepsTheEdits) {
    test_support::TempProgramFolder folder;
    std::filesystem::create_directory(folder.Path() / "UI");
    const std::vector<uint8_t> defaults = TableBytes();
    g_pEventTranslator->m_HotKey[5].byKey = 'Q';
    s->OnControlEvent(12809, 0);
    EXPECT_EQ(settings->m_bVisible, 1);
    s->OnControlEvent(18063, 0);
    EXPECT_EQ(settings->m_bVisible, 1);
    s->OnControlEvent(18062, 0);
    EXPECT_EQ(settings->m_bVisible, 0);
    std::ifstream file(folder.Path() / "UI/HotKey.bin", std::ios::binary);
    const std::vector<uint8_t> saved{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(saved, defaults);
    // The file cannot be written: the window closes with the edits in force and the file as it was.
    s->OnControlEvent(12809, 0);
    g_pEventTranslator->m_HotKey[5].byKey = 'Q';
    std::filesystem::create_directory(folder.Path() / "UI/HotKey.bin.tmp");
    s->OnControlEvent(18062, 0);
    EXPECT_EQ(settings->m_bVisible, 0);
    EXPECT_EQ(g_pEventTranslator->m_HotKey[5].byKey, 'Q');
    std::ifstream again(folder.Path() / "UI/HotKey.bin", std::ios::binary);
    EXPECT_EQ((std::vector<uint8_t>{std::istreambuf_iterator<char>(again), {}}), defaults);
}

TEST_F(KeyBindingPageTest, TheEscapeKeyDropsTheEdits) {
    const std::vector<uint8_t> before = TableBytes();
    s->OnControlEvent(12809, 0);
    s->OnControlEvent(18060, 3);
    g_pEventTranslator->m_HotKey[3].byKey = 'Z';
    s->CancelHotKeySettings();
    EXPECT_EQ(TableBytes(), before);
    EXPECT_EQ(settings->m_bVisible, 0);
    EXPECT_EQ(s->m_RequestInputs.nHotKeyTarget, 255);
}

}  // namespace
}  // namespace control_events_test
