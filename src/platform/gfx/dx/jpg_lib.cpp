#include "platform/gfx/dx/jpg_lib.h"

#include <string>
#include <vector>

#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/dx/d3dx_image.h"
#include "platform/gfx/dx/d3dx_surface.h"

namespace {

// A screenshot is at most a screen; the limit keeps a stray file from being read whole.
constexpr size_t kMaxBmpBytes = 256u << 20;

}  // namespace

void BMP2JPG(char* szBmpPath) {
    if (szBmpPath == nullptr) return;
    std::string path = szBmpPath;
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    std::vector<uint8_t> file;
    if (!platform::fs::ReadFile(path, file, kMaxBmpBytes)) return;
    platform::gfx::dx::PreparedImage image;
    if (!platform::gfx::dx::PrepareTextureFromMemory(file, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1,
                                                     D3DFMT_A8R8G8B8, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                                     image) ||
        image.levels.empty()) {
        return;
    }
    const platform::gfx::dx::ImageLevel& level = image.levels.front();
    std::vector<uint8_t> jpeg;
    if (!platform::gfx::dx::EncodeJpeg(level.bytes.data(), level.width, level.height,
                                       static_cast<int>(level.width * 4), kD3DXJpegQuality, jpeg)) {
        return;
    }
    // A screenshot is the player's file: it is whole or not there.
    platform::fs::WriteFileReplacing(path.substr(0, dot) + ".jpg", jpeg);
}
