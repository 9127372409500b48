// The hot-key settings window and the action buttons as a player meets them: the sample client
// enters the world against the scripted servers (SDL offscreen, GL on Mesa, loopback). Escape shows
// the system window, whose key-settings button opens the settings window with the first page of
// bindings; a clicked row waits for its key; defaults and save write "UI\HotKey.bin" into the
// program folder, which held none. The server then teaches a skill, and the first action button
// sends its use.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/message_types.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "play_world.h"
#include "support/peer_fields.h"
#include "support/sdl_input.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "ui/hotkey_rows.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace input = test_support::sdl_input;
using K = ts::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kSystemWindow = 12801;
constexpr int kKeySettingsButton = 12809;
constexpr int kSettingsWindow = 18048;
constexpr int kBindingList = 18060;
constexpr int kSaveButton = 18062;
constexpr int kDefaultsButton = 18063;
constexpr int kFirstActionButton = 26625;
constexpr int kClickedRow = 2;
// The key column's text of a row waiting for its key.
constexpr int kWaitingText = 1345;
// A skill of the first learned list: its run starts at bit 113.
constexpr int kLearnedSkill = 113;

// The system window with its key-settings button; the settings window with the five page buttons,
// the binding list and close, save, defaults and cancel; the skill window's five learned lists; the
// first action button.
std::vector<ts::FieldLayoutEntry> SettingsControls() {
    constexpr uint32_t kButton = 0xFF606060, kList = 0x80101010;
    constexpr int32_t kWhite = 5;
    std::vector<ts::FieldLayoutEntry> controls = {
        {kSystemWindow, 0, K::kPanel, {400, 300, 200, 100}},
        {kKeySettingsButton, kSystemWindow, K::kButton, {10, 10, 80, 20}, kButton, kWhite},
        {kSettingsWindow, 0, K::kPanel, {0, 0, 300, 380}},
        {kBindingList, kSettingsWindow, K::kList, {10, 40, 280, 280}, kList, -1, 40, 10},
        {18053, kSettingsWindow, K::kButton, {10, 340, 60, 20}, kButton, kWhite},
        {kSaveButton, kSettingsWindow, K::kButton, {80, 340, 60, 20}, kButton, kWhite},
        {kDefaultsButton, kSettingsWindow, K::kButton, {150, 340, 60, 20}, kButton, kWhite},
        {18064, kSettingsWindow, K::kButton, {220, 340, 60, 20}, kButton, kWhite},
        {9985, 0, K::kPanel, {0, 0, 300, 300}},
        {kFirstActionButton, 0, K::kButton, {700, 600, 40, 40}, kButton, kWhite},
    };
    for (int k = 0; k < 5; ++k) {
        controls.push_back(
            {18054 + k, kSettingsWindow, K::kButton, {10 + 56 * k, 10, 50, 20}, kButton, kWhite});
        controls.push_back({9988 + k, 9985, K::kButton, {10 + 56 * k, 10, 50, 20}, kButton, kWhite});
        controls.push_back({9993 + k, 9985, K::kList, {10, 40, 280, 250}, kList, -1, 20, 10});
    }
    return controls;
}

void ClickCentre(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

SListBoxUIHotKeyItem* BindingRow(JFieldScene& world, int nRow) {
    auto* list = dynamic_cast<SListBox*>(world.ControlById(kBindingList));
    if (list == nullptr || nRow >= list->m_sCount) return nullptr;
    return dynamic_cast<SListBoxUIHotKeyItem*>(list->GetItem(nRow));
}

// The key column of a binding row: the bound key's name, or the marker of a row waiting for a key.
std::string KeyText(JFieldScene& world, int nRow) {
    SListBoxUIHotKeyItem* row = BindingRow(world, nRow);
    return row != nullptr && row->m_pKeyText != nullptr ? row->m_pKeyText->GetText() : "";
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(HotKeySettingsSession, TheSettingsWindowSavesTheDefaultsAndAnActionButtonUsesALearnedSkill) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), SettingsControls());
    const std::filesystem::path saved = session.Folder().Path() / "UI" / "HotKey.bin";
    ASSERT_FALSE(std::filesystem::exists(saved));
    ts::ScriptedGameServer& game = session.Game();

    enum { kEnter, kSystem, kOpened, kWaiting, kDefaults, kSaved, kTaught, kUsed, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        bool opened = false;
        int rows = 0;
        std::string waiting_text;
        std::string text_after_defaults;
        std::vector<uint8_t> table;
        bool closed = false;
        int32_t action = -1;
    } s;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        if (elapsed > kPhaseLimitMs) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                if (world.ControlById(kSettingsWindow) == nullptr || g_pEventTranslator == nullptr) {
                    failure = "no settings window";
                    return false;
                }
                input::Press(SDL_SCANCODE_ESCAPE);
                next(kSystem);
                return true;
            case kSystem:
                if (!world.IsControlShown(kSystemWindow)) return true;
                ClickCentre(world.ControlById(kKeySettingsButton));
                next(kOpened);
                return true;
            case kOpened: {
                if (!world.IsControlShown(kSettingsWindow) || BindingRow(world, kClickedRow) == nullptr)
                    return true;
                s.opened = !world.IsControlShown(kSystemWindow);
                auto* list = dynamic_cast<SListBox*>(world.ControlById(kBindingList));
                s.rows = list->m_sCount;
                int x = 0, y = 0;
                list->GetAbsolutePosition(&x, &y);
                const int row = list->m_sH / list->m_nVisibleRows;
                input::Click(x + 40, y + row * kClickedRow + row / 2);
                next(kWaiting);
                return true;
            }
            case kWaiting:
                if (KeyText(world, kClickedRow) != StrDef(kWaitingText)) return true;
                s.waiting_text = KeyText(world, kClickedRow);
                ClickCentre(world.ControlById(kDefaultsButton));
                next(kDefaults);
                return true;
            case kDefaults: {
                // The page is shown again: the row shows its key rather than the marker.
                if (BindingRow(world, kClickedRow) == nullptr ||
                    KeyText(world, kClickedRow) == StrDef(kWaitingText))
                    return true;
                s.text_after_defaults = KeyText(world, kClickedRow);
                const auto* table = reinterpret_cast<const uint8_t*>(g_pEventTranslator->m_HotKey);
                s.table.assign(table, table + sizeof(g_pEventTranslator->m_HotKey));
                ClickCentre(world.ControlById(kSaveButton));
                next(kSaved);
                return true;
            }
            case kSaved: {
                if (world.IsControlShown(kSettingsWindow)) return true;
                s.closed = true;
                std::array<uint8_t, 120> bits{};
                bits[kLearnedSkill / 8] |= static_cast<uint8_t>(1 << (kLearnedSkill % 8));
                game.Send(ts::LearnedSkillsMessage(bits, 0));
                next(kTaught);
                return true;
            }
            case kTaught: {
                auto* learned = dynamic_cast<SListBox*>(world.ControlById(9993));
                if (learned == nullptr || learned->m_sCount == 0) return true;
                // Nothing of the interface built so far shows the action buttons; the first one is
                // shown here as its bar would show it.
                SControl* button = world.ControlById(kFirstActionButton);
                button->Show(1);
                ClickCentre(button);
                next(kUsed);
                return true;
            }
            case kUsed:
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgAction) s.action = ts::FrameField<int32_t>(frame, 12);
                }
                if (s.action < 0) return true;
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    // The window took the system window's place with the first page of bindings.
    EXPECT_TRUE(s.opened);
    EXPECT_GT(s.rows, kClickedRow);
    EXPECT_EQ(s.waiting_text, StrDef(kWaitingText));
    EXPECT_NE(s.text_after_defaults, StrDef(kWaitingText));
    EXPECT_NE(s.text_after_defaults, "");
    // Save wrote the table, 396 raw bytes, and closed the window.
    EXPECT_TRUE(s.closed);
    ASSERT_EQ(s.table.size(), 396u);
    EXPECT_EQ(FileBytes(saved), s.table);
    // The action button used the learned skill.
    EXPECT_EQ(s.action, kLearnedSkill);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
