/*
 * Fills the interface image table from a file of variable-length records, each an image number, a
 * frame count and that many frames. The file is read whole, then one cursor walks it, and every
 * size is checked against the bytes left, so a truncated file yields fewer frames instead of a
 * read past the end. Entries the file does not name keep their contents, and a few frame positions
 * are overridden last.
 */
#include "render/texture_set.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/fs/path_resolver.h"

namespace {

// 800 records of a few hundred frames each stay far below this.
constexpr size_t kMaxTextureSetFileBytes = 64u << 20;

int32_t ReadI32(const std::vector<uint8_t>& file, size_t at) {
    uint32_t v = static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
                 static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
    return static_cast<int32_t>(v);
}

void ApplyFixedFrames(TextureSet* sets, int edition) {
    if (edition == 3 && sets[10].nFrameCount >= 1 && sets[10].pFrames) sets[10].pFrames[0].nSrcY = 0;
    if (sets[96].nFrameCount >= 2 && sets[96].pFrames) sets[96].pFrames[1].nSrcY = 6;
}

}  // namespace

bool LoadTextureSetFile(const char* path, TextureSet* sets, int edition) {
    std::vector<uint8_t> file;
    if (!platform::fs::ReadFile(path, file, kMaxTextureSetFileBytes)) return false;

    size_t at = 0;
    for (int record = 0; record < kTextureSetCount; ++record) {
        // The cursor never passes the end, so this unsigned subtraction cannot wrap.
        if (file.size() - at < 4) break;
        const int32_t image = ReadI32(file, at);
        at += 4;
        int32_t count = 0;
        if (file.size() - at >= 4) {
            count = ReadI32(file, at);
            at += 4;
        } else {
            at = file.size();
        }
        // Never more frames than the rest of the file holds, counting a last partial one.
        const size_t remaining = file.size() - at;
        // Rounded up, so one and a half frames left count as 2; the memcpy then fills only the
        // first half of the second.
        const size_t available = (remaining + sizeof(TextureSetFrame) - 1) / sizeof(TextureSetFrame);
        const size_t frames = count < 1 ? 0 : std::min(static_cast<size_t>(count), available);
        const size_t frame_bytes = std::min(remaining, frames * sizeof(TextureSetFrame));

        // A record with an image number out of range is dropped, but the cursor still moves past
        // its frames. If a number repeats, the later record wins.
        if (image >= 0 && image < kTextureSetCount) {
            TextureSet& set = sets[image];
            set.pFrames.reset();
            set.nFrameCount = count < 1 ? count : static_cast<int32_t>(frames);
            if (frames > 0) {
                set.pFrames = std::make_unique<TextureSetFrame[]>(frames);
                std::memcpy(set.pFrames.get(), file.data() + at, frame_bytes);
            }
        }
        at += frame_bytes;
    }
    ApplyFixedFrames(sets, edition);
    return true;
}
