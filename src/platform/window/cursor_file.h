// Readers of the cursor files: ".cur" (an icon directory whose first image is a bitmap with colour
// and mask, or a PNG) and ".ani" (a RIFF "ACON" file of such images with a step sequence and
// per-step display times). Files come from the program folder: anything malformed is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct CursorFrame {
    int width = 0;
    int height = 0;
    int hotspot_x = 0;
    int hotspot_y = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first, width * height
};

struct CursorImage {
    std::vector<CursorFrame> frames;
    // One entry per animation step: the frame shown and for how many jiffies (1/60 s). A plain
    // cursor has one step of 0 jiffies.
    std::vector<uint32_t> step_frames;
    std::vector<uint32_t> step_jiffies;
};

inline constexpr int kMaxCursorSide = 256;
inline constexpr uint32_t kMaxCursorFrames = 256;
inline constexpr uint32_t kMaxCursorSteps = 4096;
inline constexpr size_t kMaxCursorFileBytes = 8u << 20;

// The first image of a ".cur" (or ".ico") file.
std::optional<CursorFrame> ReadCurFile(std::span<const uint8_t> bytes);
std::optional<CursorImage> ReadAniFile(std::span<const uint8_t> bytes);
// Either kind, told by its first bytes.
std::optional<CursorImage> ReadCursorFile(std::span<const uint8_t> bytes);

}  // namespace platform
