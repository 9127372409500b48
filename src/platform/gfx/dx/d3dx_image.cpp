// Placeholder definitions until the image codecs land; every call reports failure.
#include "platform/gfx/dx/d3dx_image.h"

namespace platform::gfx::dx {

bool GetImageInfoFromMemory(std::span<const uint8_t>, D3DXIMAGE_INFO&) {
    return false;
}

bool PrepareTextureFromMemory(std::span<const uint8_t>, UINT, UINT, UINT, D3DFORMAT, DWORD, DWORD, D3DCOLOR,
                              PreparedImage&, std::string* error) {
    if (error) *error = "image decoding is not available";
    return false;
}

bool DecodeDxt(D3DFORMAT, const uint8_t*, size_t, UINT, UINT, uint8_t*, int) {
    return false;
}
bool EncodeBmp(const uint8_t*, UINT, UINT, int, std::vector<uint8_t>&) {
    return false;
}
bool EncodeJpeg(const uint8_t*, UINT, UINT, int, int, std::vector<uint8_t>&) {
    return false;
}

}  // namespace platform::gfx::dx
