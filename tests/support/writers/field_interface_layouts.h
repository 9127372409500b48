// The in-game interface's layouts for tests and the sample data: a manifest of the controls the
// world scene's interface construction binds (id, parent, kind and box), written as the layout files
// "UI\FieldScene<edition>.bin" and "UI\FieldSceneB<edition>.bin", full or empty, and the small
// head-up display of the sample folder.
#pragma once

#include <cstdint>
#include <vector>

#include "support/writers/layout_writers.h"

namespace test_support {

// kMemoList: a list with its attached edit line.
// kWindow: a panel that is a draggable window (its presses are offered to the world scene).
enum class FieldControlKind { kPanel, kButton, kText, kList, kGrid, kEdit, kMemoList, kWindow };

struct FieldLayoutEntry {
    int32_t id;
    int32_t parent;
    FieldControlKind kind;
    LayoutRect rect;
    uint32_t colour = 0xC0202830;
    // Panels and buttons: the interface image (-1 none: a plain colour).
    int32_t image = -1;
    // Lists: capacity and rows per page (0: 16 and 5); grids: columns and rows (0: 10 and 1).
    int32_t capacity = 0;
    int32_t rows = 0;
};

// Every window of the construction with its children, parents first, the AB layer's included.
// Windows stand at the top of the tree (menu pop-ups too: their boxes are relative to the menu
// bar); the head-up display's root 8192 is a transparent 1024 x 768 panel that takes no input.
std::vector<FieldLayoutEntry> FieldInterfaceManifest();
// The same with the B layer's windows and the B form's controls of the head-up display (the B
// status frame 8499 among them), which restyle the status, Pran and menu bar windows.
std::vector<FieldLayoutEntry> FieldInterfaceBManifest();

// The entry of an id in the manifest, to change its kind or box before writing; null when absent.
FieldLayoutEntry* FindFieldEntry(std::vector<FieldLayoutEntry>& manifest, int32_t id);

// The entries as one binary layout, in order; entries whose parent is absent are left out.
std::vector<uint8_t> FieldLayoutFile(const std::vector<FieldLayoutEntry>& entries);

// A small head-up display on the sample folder's white interface picture (image 5) tinted: root
// 8192, menu bar 8193 (300 x 40, kMenuBarColour) with its two fillers (kFillerColour), the chat
// window 8194 (180 x 120, kChatColour) with its list, input bar and edit box, the system list 8221
// (120 x 60), the status window 8498 (150 x 16 at the top left), two quick-slot grids, the target
// window 8545 (300 x 60, hidden by the construction) with its name 8546 and hit-point bar 8547, the
// bottom bar 11777 (100 x 6,
// kBottomBarColour, with its server name and coordinate texts), the mini-map 11793 (160 x 120,
// kMiniMapColour, hidden by the construction, with its picture 11796), the chat's seven filter
// toggles and the friend window 14081 with its first chat room's list and tab.
inline constexpr uint32_t kMenuBarColour = 0xFF2040C0;
inline constexpr uint32_t kChatColour = 0xFF20A040;
inline constexpr uint32_t kFillerColour = 0xFF802020;
inline constexpr uint32_t kBottomBarColour = 0xFFC0A020;
inline constexpr uint32_t kMiniMapColour = 0xFF20A0C0;
std::vector<FieldLayoutEntry> SampleHudManifest();

}  // namespace test_support
