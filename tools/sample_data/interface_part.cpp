// The world scene's interface layouts of the sample folder: the small head-up display's controls
// (menu bar with its fillers and quick-slot grids, chat window with its input bar, system list,
// status and target windows, the minimap window, the bag and the first dialogs) in the interface
// skin, with what makes them look like a game's: framed windows, the status window's name, gauges
// and their numbers, the minimap's picture in its ring, the bag's and the quick slots' cells, the
// character window with its equipment cells; and an empty second layout.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/interface_skin_writers.h"
#include "support/writers/layout_writers.h"

namespace {

using K = test_support::FieldControlKind;
using test_support::FieldLayoutEntry;
using test_support::LayoutRect;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kCaptionColour = 0xFFE8E0C8;
constexpr uint32_t kTitleColour = 0xFFF0D890;
constexpr uint32_t kButtonText = 0xFFF0E6C8;
constexpr int32_t kOutlined = 3;
// Ids of the controls only the look needs (frames, cells, titles): the client binds none of them.
constexpr int32_t kFirstDecoration = 0x2100000;

// The status window: the name, then the hit-point and mana gauges with their numbers.
constexpr int32_t kStatusWindow = 8498;
constexpr LayoutRect kStatusBox{0, 0, 208, 75};
constexpr LayoutRect kHpGaugeBox{14, 30, 127, 11};
constexpr LayoutRect kMpGaugeBox{14, 50, 135, 7};
// The minimap window's picture of the zone's map, where the client lays it out.
constexpr int32_t kMinimapPicture = 11778;
constexpr LayoutRect kMinimapPictureBox{0, 20, 145, 145};
// The character window's equipment cells: two columns of seven beside the figure's place.
constexpr int32_t kCharacterWindow = 8449;
constexpr int32_t kFirstEquipmentCell = 8708;
constexpr int32_t kEquipmentCells = 14;
constexpr int32_t kCell = 47;

// Captions of the buttons that have a word.
const std::map<int32_t, const char*>& Captions() {
    static const std::map<int32_t, const char*> captions = {{8325, "OK"}, {29592, "Deposit"}, {8268, "Lock"},
                                                            {14146, "1"}, {22469, "Go"},      {8451, "x"}};
    return captions;
}

class HudWriter {
public:
    // One control of the manifest in the skin's look.
    void Entry(const FieldLayoutEntry& e) {
        const bool top = e.parent == 0;
        switch (e.kind) {
            case K::kPanel:
            case K::kWindow:
                Panel(e, top);
                break;
            case K::kButton: {
                const auto caption = Captions().find(e.id);
                const bool small = e.rect.w <= 24 || e.rect.h <= 12;
                w_.Button(e.id, e.parent,
                          small ? test_support::kSkinSmallButtonImage : test_support::kSkinButtonImage,
                          e.rect, kWhite, caption != Captions().end() ? caption->second : "", 0, {}, 0,
                          kButtonText);
                break;
            }
            case K::kText:
                w_.Text(e.id, e.parent, e.rect, "", kCaptionColour, -1, 0, 0, kOutlined);
                break;
            case K::kList:
            case K::kMemoList:
                w_.ListBox(e.id, e.parent, -1, e.capacity > 0 ? e.capacity : 16, e.rows > 0 ? e.rows : 5,
                           e.rect, 0, 6, 1, 0, e.kind == K::kMemoList ? 1 : 0);
                break;
            case K::kGrid:
                w_.GridBox(e.id, e.parent, e.capacity > 0 ? e.capacity : 10, e.rows > 0 ? e.rows : 1, e.rect);
                break;
            case K::kEdit:
                w_.Edit(e.id, e.parent, e.rect, 100);
                break;
        }
    }

    // A picture that takes no input, under the controls written before it.
    void Picture(int32_t parent, int32_t image, LayoutRect r, uint32_t colour = kWhite) {
        w_.Panel(next_++, parent, image, r, colour, 6, 0);
    }
    void Frame(int32_t parent, LayoutRect r) {
        w_.Panel3(next_++, parent, test_support::kSkinWindowImage, r, 0xF0FFFFFF, 6, 0);
    }
    void Title(int32_t parent, LayoutRect r, const char* text) {
        w_.Text(next_++, parent, r, text, kTitleColour, -1, 0, 0, kOutlined, 1);
    }
    // Cells behind a grid of columns x rows cells of `size` at (x, y).
    void Cells(int32_t parent, int32_t image, int x, int y, int columns, int rows, int size) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                Picture(parent, image, {x + size * c, y + size * r, size, size});
    }
    // The zone's map seen through the minimap's disc.
    void MapPicture(int32_t id, int32_t parent, LayoutRect r) {
        w_.Panel2(id, parent, test_support::kSkinMapMaskImage, -1, r, kWhite, 8, 0);
    }
    const std::vector<uint8_t>& Bytes() const { return w_.Bytes(); }

private:
    void Panel(const FieldLayoutEntry& e, bool top) {
        const int32_t interactive = e.id == 8192 ? 0 : 1;
        const int32_t flags = e.kind == K::kWindow ? 1 : 0;
        if (e.image < 0 || (e.colour >> 24) == 0) {
            w_.Panel(e.id, e.parent, -1, e.rect, e.colour, 6, interactive, flags);
        } else if (e.image >= test_support::kSkinWindowImage) {
            w_.Panel(e.id, e.parent, e.image, e.rect, kWhite, 6, interactive, flags);
        } else if (e.id == 8193 || e.id == 8208 || e.id == 8209) {
            // The menu bar and its fillers: the screen's bar.
            w_.Panel(e.id, e.parent, test_support::kSkinBarImage, e.rect, kWhite, 6, interactive, flags);
        } else if (e.id == 8547) {
            w_.Panel(e.id, e.parent, test_support::kSkinHpImage, e.rect, kWhite, 6, interactive, flags);
        } else if (e.id == 8196) {
            w_.Panel(e.id, e.parent, test_support::kSkinFieldImage, e.rect, kWhite, 6, interactive, flags);
        } else if (top) {
            // Windows: the skin's frame, a little see-through.
            w_.Panel3(e.id, e.parent, test_support::kSkinWindowImage, e.rect, 0xF0FFFFFF, 6, interactive,
                      flags);
        } else {
            // Inner panels: a dark well.
            w_.Panel(e.id, e.parent, test_support::kSkinListImage, e.rect, kWhite, 6, interactive, flags);
        }
    }

    test_support::LayoutWriter w_;
    int32_t next_ = kFirstDecoration;
};

// The sample HUD's manifest with the controls the look adds: the status window's (the name, the
// gauges, their numbers), the minimap window's size, and the character window.
std::vector<FieldLayoutEntry> Manifest() {
    std::vector<FieldLayoutEntry> hud = test_support::SampleHudManifest();
    if (FieldLayoutEntry* status = test_support::FindFieldEntry(hud, kStatusWindow))
        status->rect = kStatusBox;
    if (FieldLayoutEntry* minimap = test_support::FindFieldEntry(hud, 11777))
        minimap->rect = {0, 0, 145, 162};
    hud.push_back({8507, kStatusWindow, K::kText, {14, 8, 180, 16}});
    hud.push_back({8501, kStatusWindow, K::kPanel, kHpGaugeBox, kWhite, test_support::kSkinHpImage});
    hud.push_back({8511, kStatusWindow, K::kPanel, kHpGaugeBox, kWhite, test_support::kSkinHpImage});
    hud.push_back({8502, kStatusWindow, K::kPanel, kMpGaugeBox, kWhite, test_support::kSkinMpImage});
    hud.push_back({8505, kStatusWindow, K::kText, {146, 27, 60, 16}});
    hud.push_back({8506, kStatusWindow, K::kText, {154, 45, 52, 16}});
    hud.push_back({kCharacterWindow, 0, K::kPanel, {0, 0, 300, 400}, kWhite, 5});
    hud.push_back({8451, kCharacterWindow, K::kButton, {272, 8, 20, 20}, kWhite, 5});
    hud.push_back({8453, kCharacterWindow, K::kText, {20, 36, 260, 16}});
    hud.push_back({8459, kCharacterWindow, K::kText, {20, 56, 260, 16}});
    for (int32_t k = 0; k < kEquipmentCells; ++k) {
        const int32_t x = k < 7 ? 16 : 300 - 16 - kCell, y = 84 + (k % 7) * (kCell + 1);
        hud.push_back(
            {kFirstEquipmentCell + k, kCharacterWindow, K::kGrid, {x, y, kCell, kCell}, 0, -1, 1, 1});
    }
    return hud;
}

std::vector<uint8_t> HudLayout() {
    HudWriter hud;
    const std::vector<FieldLayoutEntry> entries = Manifest();
    std::set<int32_t> written;
    // A control earlier in the file draws over the later ones: each window's own controls are
    // written first, its frames, cells and wells after them.
    for (const FieldLayoutEntry& e : entries) {
        // The gauges and their numbers are set by the client; the status window gets its own.
        if (e.parent == kStatusWindow) continue;
        if (e.parent != 0 && written.count(e.parent) == 0) continue;
        written.insert(e.id);
        hud.Entry(e);
        if (e.id != kStatusWindow) continue;
        for (const FieldLayoutEntry& c : entries) {
            if (c.parent != kStatusWindow) continue;
            written.insert(c.id);
            hud.Entry(c);
        }
        hud.Picture(kStatusWindow, test_support::kSkinTroughImage, {12, 28, 131, 15});
        hud.Picture(kStatusWindow, test_support::kSkinTroughImage, {12, 48, 139, 11});
    }
    // Behind the controls of their windows (their parents all written above): the quick slots
    // under the two grids the client lays out below the menu bar (eight cells of 47 each, at x -32
    // and 344, y 41) on a strip of the screen's bar; the target's gauge trough.
    hud.Cells(8193, test_support::kSkinSlotImage, -32, 41, 8, 1, kCell);
    hud.Cells(8193, test_support::kSkinSlotImage, 344, 41, 8, 1, kCell);
    hud.Picture(8193, test_support::kSkinBarImage, {-44, 35, 779, 60});
    hud.Picture(8545, test_support::kSkinTroughImage, {48, 28, 204, 14});
    // The minimap: its ring over the zone's map (the client lays both out, the map at 145 x 145).
    hud.Picture(11777, test_support::kSkinMapFrameImage, kMinimapPictureBox);
    hud.MapPicture(kMinimapPicture, 11777, kMinimapPictureBox);
    hud.Cells(29585, test_support::kSkinCellImage, 10, 40, 5, 4, kCell);
    hud.Title(29585, {0, 10, 260, 18}, "Bag");
    hud.Title(kCharacterWindow, {0, 10, 300, 18}, "Character");
    for (int32_t k = 0; k < kEquipmentCells; ++k) {
        const int32_t x = k < 7 ? 16 : 300 - 16 - kCell, y = 84 + (k % 7) * (kCell + 1);
        hud.Picture(kCharacterWindow, test_support::kSkinCellImage, {x, y, kCell, kCell});
    }
    // The figure's place between the columns.
    hud.Picture(kCharacterWindow, test_support::kSkinListImage,
                {16 + kCell + 8, 84, 300 - 2 * (16 + kCell + 8), 7 * (kCell + 1)});
    return hud.Bytes();
}

bool WriteInterfaceLayouts(const std::filesystem::path& folder) {
    const std::string edition = std::to_string(sample_data::Options().edition);
    return test_support::WriteFileBytes(folder, "UI/FieldScene" + edition + ".bin", HudLayout()) &&
           test_support::WriteFileBytes(folder, "UI/FieldSceneB" + edition + ".bin", {});
}

VEYL_SAMPLE_DATA_PART("interface layouts", 20, WriteInterfaceLayouts);

}  // namespace
