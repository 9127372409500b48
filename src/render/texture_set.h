// The interface image table: every picture of the interface is an image number 0..799 and a frame
// of it; a frame is a rectangle of one UI texture and a drawing offset. Read from
// "UI\TextureSet.bin" into the texture store, which hands entries out by image number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr int kTextureSetCount = 800;
inline constexpr const char* kTextureSetFile = "UI\\TextureSet.bin";

// One frame; also the file layout.
struct TextureSetFrame {
    int32_t nTexture;  // UI texture index
    int32_t nSrcX;
    int32_t nSrcY;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nOffsetX;
    int32_t nOffsetY;
};
static_assert(sizeof(TextureSetFrame) == 28);
static_assert(offsetof(TextureSetFrame, nWidth) == 12);
static_assert(offsetof(TextureSetFrame, nOffsetY) == 24);

// One image: its frame count (0 for an image the file does not define) and its frames (null when
// the count is below 1). Callers read and may change the frames in place.
struct TextureSet {
    int32_t nFrameCount = 0;
    std::unique_ptr<TextureSetFrame[]> pFrames;
};

// Reads the file into `sets` (records until the end of the file or 800 records): each record is
// the image number, the frame count and the frames. A later record of the same image replaces the
// earlier one; image numbers outside 0..799 are read past. A count that runs past the end of the
// file is cut to the frames the file still holds (the last one cleared where the file ends).
// Then, in edition 3, frame 0 of image 10 gets source y 0, and frame 1 of image 96 source y 6,
// where those frames exist. False only when the file cannot be opened.
bool LoadTextureSetFile(const char* path, TextureSet* sets, int edition);
