/*
 * Turns a .jit texture file into a Direct3D texture. LoadJitTexture reads the whole file into
 * memory and passes it to DecodeJitFile, where ParseJit rebuilds an ordinary TGA or DDS image from
 * it. The body kind found there, together with the asking table, picks the D3DX call and its
 * parameters. No state is kept between calls; the templates are only read, and the caller's
 * texture pointer is null unless D3DX fills it.
 */
#include "render/jit_reader.h"

#include <cstdio>
#include <cstring>

#include "platform/fs/path_resolver.h"
#include "platform/gfx/dx/d3dx_texture.h"

namespace {

// Texture files are read whole; anything larger is not a texture of this game.
constexpr long kMaxJitFileBytes = 256L << 20;

// D3DX turns pixels equal to the key into transparent black. The alpha byte takes part in the
// comparison, and a key of 0 switches keying off, as the tile and blank tables do.
constexpr D3DCOLOR kOpaqueBlackKey = 0xFF000000;

// Writes the low byte first, as DDS fields are stored, whatever the alignment of `at`.
void PutU32(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Bytes of one DXT level with the given FourCC character, 0 for a character that names none.
uint64_t DxtLevelBytes(uint8_t fourcc_last, uint32_t width, uint32_t height) {
    // DXT stores blocks of 4 x 4 pixels, and a partly covered block takes its full size: 5 x 4
    // pixels in DXT1 are 2 x 1 blocks, 16 bytes.
    uint64_t block_bytes = 0;
    if (fourcc_last == '1')
        block_bytes = 8;
    else if (fourcc_last >= '2' && fourcc_last <= '5')
        block_bytes = 16;
    // Widened to 64 bits before the 3 is added, so a width close to the 32-bit limit does not wrap
    // round to a tiny block count.
    uint64_t blocks_x = width == 0 ? 0 : (static_cast<uint64_t>(width) + 3) / 4;
    uint64_t blocks_y = height == 0 ? 0 : (static_cast<uint64_t>(height) + 3) / 4;
    return blocks_x * blocks_y * block_bytes;
}

// A '4' body holds DXT1 blocks whatever its tag says; files tagged with another format but
// holding only a DXT1 level are told to the decoder as DXT1 so they are not refused as short.
uint8_t DxtFourCcForAnySizeBody(uint8_t tag_last, uint32_t width, uint32_t height, size_t data_bytes) {
    // Example: 64 x 64 tagged '5' needs 16 * 16 * 16 = 4096 bytes. With only 2048 bytes of data
    // that does not fit, but DXT1 needs exactly 2048, so '1' is returned. When neither size fits,
    // the tag stays and the decoder judges the image.
    uint64_t tagged = DxtLevelBytes(tag_last, width, height);
    if (tagged != 0 && tagged <= data_bytes) return tag_last;
    uint64_t dxt1 = DxtLevelBytes('1', width, height);
    if (dxt1 != 0 && dxt1 <= data_bytes) return '1';
    return tag_last;
}

HRESULT FromMemoryEx(IDirect3DDevice9* device, const std::vector<uint8_t>& bytes, UINT width, UINT height,
                     UINT levels, D3DFORMAT format, DWORD filter, DWORD mip_filter, D3DCOLOR key,
                     IDirect3DTexture9** texture) {
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), width,
                                               height, levels, 0, format, D3DPOOL_MANAGED, filter, mip_filter,
                                               key, nullptr, nullptr, texture);
}

HRESULT FromMemory(IDirect3DDevice9* device, std::span<const uint8_t> bytes, IDirect3DTexture9** texture) {
    return D3DXCreateTextureFromFileInMemory(device, bytes.data(), static_cast<UINT>(bytes.size()), texture);
}

HRESULT DecodeTga(IDirect3DDevice9* device, const JitImage& image, bool force_r5g6b5,
                  IDirect3DTexture9** texture) {
    // The forced format wins over the one ParseJit took from the pixel depth.
    D3DFORMAT format = force_r5g6b5 ? D3DFMT_R5G6B5 : image.tga_format;
    return FromMemoryEx(device, image.bytes, D3DX_DEFAULT, D3DX_DEFAULT, 1, format, D3DX_FILTER_NONE,
                        D3DX_FILTER_NONE, kOpaqueBlackKey, texture);
}

HRESULT DecodeDxt(IDirect3DDevice9* device, const JitImage& image, JitTable table,
                  IDirect3DTexture9** texture) {
    // The UI and model tables leave everything to the D3DX defaults. Effects get two levels and
    // the black key, tiles a full mip chain made with the box filter, and the blank image is
    // always 256 x 256 with one level.
    switch (table) {
        case JitTable::kUI:
        case JitTable::kModel:
            return FromMemory(device, image.bytes, texture);
        case JitTable::kEffect:
            return FromMemoryEx(device, image.bytes, D3DX_DEFAULT, D3DX_DEFAULT, 2, D3DFMT_UNKNOWN,
                                D3DX_FILTER_LINEAR, D3DX_FILTER_NONE, kOpaqueBlackKey, texture);
        case JitTable::kTile:
            return FromMemoryEx(device, image.bytes, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                                D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, D3DX_FILTER_BOX, 0, texture);
        case JitTable::kBlank:
            return FromMemoryEx(device, image.bytes, 256, 256, 1, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                                D3DX_FILTER_NONE, 0, texture);
    }
    // Reached only with a value outside the enum; the caller reports it as kFailed.
    return D3DERR_INVALIDCALL;
}

// The UI table's paths for files that are not one of its bodies.
JitLoadResult DecodeOtherUiFile(IDirect3DDevice9* device, std::span<const uint8_t> file, const char* name,
                                IDirect3DTexture9** texture) {
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
        return SUCCEEDED(FromMemory(device, file, texture)) ? JitLoadResult::kDecoded
                                                            : JitLoadResult::kFailed;
    }
    // An empty file fails here, before the attempt by name.
    if (file.empty()) return JitLoadResult::kFailed;
    // This call opens the file again through `name` and ignores the bytes already read, so `name`
    // must still lead to the same image.
    HRESULT hr = D3DXCreateTextureFromFileExA(device, name, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                              D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                              kOpaqueBlackKey, nullptr, nullptr, texture);
    return SUCCEEDED(hr) ? JitLoadResult::kDecoded : JitLoadResult::kFailed;
}

}  // namespace

JitTemplates::JitTemplates() {
    // Fields not written below stay zero. Among them are the height at 12 and the width at 16,
    // which ParseJit fills in for each file. The offsets count from the 4-byte magic: 4 + 124
    // gives the 128 bytes of the array.
    std::memset(DdsHeader, 0, sizeof DdsHeader);
    std::memcpy(DdsHeader, "DDS ", 4);
    PutU32(DdsHeader + 4, 124);
    PutU32(DdsHeader + 8, 0x1007);
    PutU32(DdsHeader + 76, 32);
    PutU32(DdsHeader + 80, 4);
    std::memcpy(DdsHeader + 84, "DXT1", 4);
    PutU32(DdsHeader + 108, 0x1000);
    // 17 characters and the closing zero make up the 18 bytes cut from the footer.
    std::memcpy(TgaSignature, "TRUEVISION-XFILE.", 17);
    TgaSignature[17] = 0;
}

bool ParseJit(std::span<const uint8_t> file, const JitTemplates& templates, JitImage& out) {
    // Starting from a fresh image leaves `body` at kNotJit when the next line rejects the file.
    out = JitImage{};
    if (file.size() < kJitTagBytes || file[0] != 'J') return false;
    const uint8_t version = file[2];
    const uint8_t fourcc_last = file[3];
    if (version == '2') {
        out.body = JitBody::kTga;
        std::span<const uint8_t> body = file.subspan(kJitTagBytes);
        // Byte 16 of a TGA header is its pixel depth.
        out.tga_format = body.size() > 16 && body[16] == 32 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        // Room for both parts at once, so appending the signature does not reallocate.
        out.bytes.reserve(body.size() + sizeof templates.TgaSignature);
        out.bytes.assign(body.begin(), body.end());
        out.bytes.insert(out.bytes.end(), std::begin(templates.TgaSignature),
                         std::end(templates.TgaSignature));
        return true;
    }
    if (version != '3' && version != '4') {
        out.body = JitBody::kUnknown;
        return false;
    }
    // Set before the length check, so that DecodeJitFile can tell a DXT file that is too short
    // from a file of an unknown kind.
    out.body = version == '3' ? JitBody::kDxt : JitBody::kDxt1;
    if (file.size() < kJitDxtPrefixBytes) return false;
    out.width = GetU32(file.data() + 4);
    out.height = GetU32(file.data() + 8);
    std::span<const uint8_t> data = file.subspan(kJitDxtPrefixBytes);
    // The header takes the place of the 12-byte prefix: a 64 x 64 DXT1 file of 12 + 2048 bytes
    // becomes an image of 128 + 2048.
    out.bytes.resize(sizeof templates.DdsHeader + data.size());
    std::memcpy(out.bytes.data(), templates.DdsHeader, sizeof templates.DdsHeader);
    if (!data.empty()) std::memcpy(out.bytes.data() + sizeof templates.DdsHeader, data.data(), data.size());
    // Byte 87 is the last character of the "DXT1" at 84, so '5' makes it "DXT5". A '3' body keeps
    // its tag unchecked.
    out.bytes[87] = version == '4' ? DxtFourCcForAnySizeBody(fourcc_last, out.width, out.height, data.size())
                                   : fourcc_last;
    PutU32(out.bytes.data() + 12, out.height);
    PutU32(out.bytes.data() + 16, out.width);
    return true;
}

JitLoadResult DecodeJitFile(IDirect3DDevice9* device, std::span<const uint8_t> file, const char* name,
                            JitTable table, const JitTemplates& templates, bool force_r5g6b5,
                            IDirect3DTexture9** texture) {
    *texture = nullptr;
    JitImage image;
    const bool parsed = ParseJit(file, templates, image);
    HRESULT hr = E_FAIL;
    // The switch goes by the body and not by `parsed`; a DXT body that did not parse keeps E_FAIL
    // and ends in the result of its own case.
    switch (image.body) {
        case JitBody::kTga:
            hr = DecodeTga(device, image, force_r5g6b5, texture);
            return SUCCEEDED(hr) ? JitLoadResult::kDecoded : JitLoadResult::kUndecided;
        case JitBody::kDxt:
            if (parsed) hr = DecodeDxt(device, image, table, texture);
            return SUCCEEDED(hr) ? JitLoadResult::kDecoded : JitLoadResult::kFailed;
        case JitBody::kDxt1:
            // Other tables do not decode '4' bodies at all.
            if (table != JitTable::kUI) return JitLoadResult::kUndecided;
            if (parsed) {
                // The stored size is passed explicitly because D3DX_DEFAULT would round it up to
                // powers of two.
                hr = FromMemoryEx(device, image.bytes, image.width, image.height, 1, D3DFMT_DXT1,
                                  D3DX_FILTER_NONE, D3DX_FILTER_NONE, kOpaqueBlackKey, texture);
            }
            return SUCCEEDED(hr) ? JitLoadResult::kDecoded : JitLoadResult::kUndecided;
        case JitBody::kNotJit:
        case JitBody::kUnknown:
            if (table == JitTable::kUI) return DecodeOtherUiFile(device, file, name, texture);
            return JitLoadResult::kUndecided;
    }
    return JitLoadResult::kUndecided;
}

JitLoadResult LoadJitTexture(IDirect3DDevice9* device, const char* name, JitTable table,
                             const JitTemplates& templates, bool force_r5g6b5, IDirect3DTexture9** texture) {
    *texture = nullptr;
    if (name == nullptr || name[0] == '\0') return JitLoadResult::kNotOpened;
    std::FILE* f = platform::fs::OpenFile(name, "rb");
    if (f == nullptr) return JitLoadResult::kNotOpened;
    std::vector<uint8_t> file;
    bool read = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        // A failed ftell gives -1 and is refused here along with files over the limit.
        if (size >= 0 && size <= kMaxJitFileBytes && std::fseek(f, 0, SEEK_SET) == 0) {
            file.resize(static_cast<size_t>(size));
            // An empty file counts as read and goes on to the decoder step, while a short read is
            // a failure.
            read = file.empty() || std::fread(file.data(), 1, file.size(), f) == file.size();
        }
    }
    std::fclose(f);
    if (!read) return JitLoadResult::kFailed;
    return DecodeJitFile(device, file, name, table, templates, force_r5g6b5, texture);
}
