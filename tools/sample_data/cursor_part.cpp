// The cursors of the sample folder: an arrow in a different colour per file, and two-frame
// animations for the animated ones, so every cursor the client loads exists and looks distinct.
#include <string>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/cursor_writer.h"

namespace {

constexpr int kSide = 32;

// A plain arrow: the left edge and the diagonal bound it, its tip (the hotspot) at 0, 0.
test_support::CursorBitmap Arrow(uint32_t colour) {
    test_support::CursorBitmap b;
    b.width = b.height = kSide;
    b.bits = 32;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            bool inside = y < 20 && x <= y / 2 + y / 4;
            bool edge = inside && (x == 0 || x == y / 2 + y / 4 || y == 19);
            b.pixels.push_back(!inside ? 0u : (edge ? 0xFF000000u : colour));
        }
    }
    return b;
}

bool WriteCursors(const std::filesystem::path& folder) {
    const char* plain[] = {"Default", "Identify", "No",      "attack01", "Repair",
                           "hand",    "tongs0",   "tongs1",  "perfume0", "perfume1",
                           "hammer0", "hammer1",  "gloves0", "gloves1",  "Fishing"};
    uint32_t colour = 0xFFFFFFFF;
    for (const char* name : plain) {
        if (!test_support::WriteFileBytes(folder, std::string("UI/") + name + ".cur",
                                          test_support::WriteCurFile(Arrow(colour))))
            return false;
        colour = 0xFF000000 | ((colour * 2654435761u) >> 8);
    }
    for (const char* name : {"Loading", "Talk", "butterfly"}) {
        test_support::AniSpec spec;
        spec.frames = {test_support::WriteCurFile(Arrow(0xFFFFFFFF)),
                       test_support::WriteCurFile(Arrow(0xFF40A0FF))};
        spec.display_rate = 15;
        if (!test_support::WriteFileBytes(folder, std::string("UI/") + name + ".ani",
                                          test_support::WriteAniFile(spec)))
            return false;
    }
    return true;
}

VEYL_SAMPLE_DATA_PART("cursors", 10, WriteCursors);

}  // namespace
