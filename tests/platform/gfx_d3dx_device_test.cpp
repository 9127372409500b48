// The D3DX pieces that work through a device: texture creation glue, surface saving, sprite, line,
// font and buffer (on the recording device).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/dx/d3dx_objects.h"
#include "platform/gfx/dx/d3dx_surface.h"
#include "platform/gfx/dx/d3dx_texture.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"

namespace {

using platform::gfx::dx::ImageLevel;
using platform::gfx::dx::PreparedImage;
using platform::gfx::rec::Op;
using platform::gfx::rec::RecordingDevice;

// Gives each test a fresh recording device. TearDown expects the final Release to bring the count
// to 0, so an object that holds a device reference must be released before its test ends.
class D3DXDevice : public ::testing::Test {
protected:
    void SetUp() override { device_ = test_support::MakeRecordingDevice(); }
    void TearDown() override { EXPECT_EQ(device_->Release(), 0u); }
    RecordingDevice* device_ = nullptr;
};

// Builds a tightly packed level of four bytes per pixel, each byte set to fill, so levels can be
// told apart by content.
ImageLevel Level(UINT w, UINT h, uint8_t fill) {
    return ImageLevel{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, fill)};
}

TEST_F(D3DXDevice, CorruptImageFailsCleanly) {
    const uint8_t garbage[] = {'J', 0, '9', 'x', 1, 2, 3, 4, 5, 6, 7, 8};
    // Starts as a non-null dummy that must not be dereferenced. The null check after the call then
    // proves that a failed creation clears the output.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(0x1);
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device_, garbage, sizeof garbage, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
        D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0xFF000000, nullptr, nullptr, &texture);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(texture, nullptr);
    // Zero size, a null device and null data are wrong arguments and give INVALIDCALL.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device_, garbage, 0, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, garbage, sizeof garbage, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device_, nullptr, 4, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(D3DXDevice, MissingFileReportsFileNotFound) {
    test_support::TempProgramFolder folder;
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileA(device_, "UI\\missing.tga", &texture),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // A Win32 error becomes an HRESULT by putting 0x8007 in the upper half; file not found is code
    // 2.
    EXPECT_EQ(static_cast<uint32_t>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), 0x80070002u);
    folder.WriteText("UI/empty.tga", "");
    // The file exists but has no bytes, so the error concerns its data, not its absence. It was
    // written with a forward slash and is opened with a backslash, so both must lead to the same
    // file.
    EXPECT_EQ(D3DXCreateTextureFromFileA(device_, "UI\\empty.tga", &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(D3DXDevice, PreparedLevelsBecomeTextureLevels) {
    PreparedImage image;
    image.format = D3DFMT_A8R8G8B8;
    // Each level halves both sides and stops at 1: 4x2, 2x1, 1x1.
    image.levels = {Level(4, 2, 0x11), Level(2, 1, 0x22), Level(1, 1, 0x33)};
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(platform::gfx::dx::CreateTextureFromPrepared(device_, image, 0, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(1, &desc);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Level 1 is 2x1 pixels of 4 bytes, so index 7 is its last byte and shows that the whole row
    // was copied.
    EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[7], 0x22);
    texture->UnlockRect(1);
    texture->Release();

    // Each entry breaks one rule. After 4x2 the next level must be 2x1, and a 4x2 level needs 4 *
    // 2 * 4 = 32 bytes, so 31 is one short.
    struct Bad {
        const char* name;
        std::vector<ImageLevel> levels;
    } bad[] = {
        {"no levels", {}},
        {"second level of the wrong size", {Level(4, 2, 0), Level(4, 2, 0)}},
        {"too few bytes", {ImageLevel{4, 2, std::vector<uint8_t>(31)}}},
        {"empty level", {ImageLevel{0, 2, {}}}},
    };
    for (Bad& b : bad) {
        image.levels = b.levels;
        texture = nullptr;
        EXPECT_EQ(platform::gfx::dx::CreateTextureFromPrepared(device_, image, 0, D3DPOOL_MANAGED, &texture),
                  D3DXERR_INVALIDDATA)
            << b.name;
        EXPECT_EQ(texture, nullptr) << b.name;
    }
}

TEST_F(D3DXDevice, CreateTextureDefaults) {
    IDirect3DTexture9* texture = nullptr;
    // A size of 0 or D3DX_DEFAULT becomes 256, an unknown format becomes A8R8G8B8, and 0 levels
    // asks for the full chain: 256 down to 1 is 9 levels.
    ASSERT_EQ(D3DXCreateTexture(device_, 0, D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(texture->GetLevelCount(), 9u);
    texture->Release();
    ASSERT_EQ(D3DXCreateTexture(device_, 1024, 1024, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    texture->Release();
}

TEST_F(D3DXDevice, SurfaceReadsBackForSaving) {
    // Paints the target blue, then the first two pixels of the top row red, so the offset of the
    // later read can be seen.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    D3DRECT corner{0, 0, 2, 1};
    device_->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<uint8_t> pixels;
    UINT w = 0, h = 0;
    // Right and bottom are exclusive, so this covers columns 1 to 3 and rows 0 to 1, a 3x2 block.
    // Its first pixel is surface pixel (1, 0), the second red one, and the next is already blue.
    RECT rect{1, 0, 4, 2};
    ASSERT_TRUE(platform::gfx::dx::ReadSurfaceArgb(back, &rect, pixels, w, h));
    ASSERT_EQ(w, 3u);
    ASSERT_EQ(h, 2u);
    // The block comes back tightly packed, w * 4 bytes per row. The copy through memcpy reads a
    // pixel without requiring the byte buffer to be aligned for it.
    auto at = [&](UINT x, UINT y) {
        uint32_t c;
        std::memcpy(&c, pixels.data() + (y * w + x) * 4, 4);
        return c;
    };
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(1, 0), 0xFF0000FFu);
    EXPECT_EQ(at(0, 1), 0xFF0000FFu);
    RECT outside{60, 60, 70, 70};
    EXPECT_FALSE(platform::gfx::dx::ReadSurfaceArgb(back, &outside, pixels, w, h));
    // TGA is refused as a format for saving, and a null file name is refused as well.
    EXPECT_EQ(D3DXSaveSurfaceToFileA("shot.tga", D3DXIFF_TGA, back, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA(nullptr, D3DXIFF_BMP, back, nullptr, nullptr), D3DERR_INVALIDCALL);
    back->Release();
}

TEST_F(D3DXDevice, SpriteDrawsTexelAlignedQuadsAndRestoresStates) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
    // Blending is set to the opposite of what Begin with D3DXSPRITE_ALPHABLEND needs, so the check
    // after End can tell a restored state from one left behind.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    device_->ClearCalls();
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    RECT source{2, 0, 4, 2};
    D3DVECTOR position{10, 20, 0};
    ASSERT_EQ(sprite->Draw(texture, &source, nullptr, &position, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(sprite->Draw(texture, &source, nullptr, &position, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(sprite->End(), D3D_OK);
    auto draws = device_->Draws();
    ASSERT_EQ(draws.size(), 1u) << "quads of one texture go in one draw";
    EXPECT_EQ(draws[0]->textures[0], texture);
    auto v = draws[0]->Vertices();
    // Two quads of two triangles each, six vertices per quad.
    ASSERT_EQ(v.size(), 12u);
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad is shifted by half a pixel
    // to line texels up: 10 - 0.5 = 9.5. The opposite corner is 10 + 2 - 0.5 = 11.5.
    EXPECT_EQ(v[0].x, 9.5f);
    EXPECT_EQ(v[0].y, 19.5f);
    EXPECT_EQ(v[2].x, 11.5f);
    EXPECT_EQ(v[2].y, 21.5f);
    // Source edges are divided by the texture size of 8: 2 / 8 = 0.25 and 4 / 8 = 0.5.
    EXPECT_EQ(v[0].tex[0][0], 0.25f);
    EXPECT_EQ(v[2].tex[0][0], 0.5f);
    EXPECT_EQ(v[2].tex[0][1], 0.25f);
    DWORD value = 0;
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    device_->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0), D3DERR_INVALIDCALL) << "outside Begin/End";
    sprite->Release();
    texture->Release();
}

TEST_F(D3DXDevice, LineDrawsWidePolylines) {
    ID3DXLine* line = nullptr;
    ASSERT_EQ(D3DXCreateLine(device_, &line), D3D_OK);
    ASSERT_EQ(line->SetWidth(2.0f), D3D_OK);
    EXPECT_EQ(line->SetWidth(0.0f), D3DERR_INVALIDCALL);
    // Three points as x, y pairs. The cast below relies on D3DXVECTOR2 being two floats without
    // padding.
    const float points[] = {10, 10, 20, 10, 20, 30};
    ASSERT_EQ(line->Draw(reinterpret_cast<const D3DXVECTOR2*>(points), 3, 0xFF00FF00), D3D_OK);
    auto draws = device_->Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto v = draws[0]->Vertices();
    ASSERT_EQ(v.size(), 12u);  // two segments
    // The first segment runs along y = 10, and half the width goes to each side: 11 and 9.
    EXPECT_EQ(v[0].y, 11.0f);
    EXPECT_EQ(v[2].y, 9.0f);
    EXPECT_EQ(v[0].diffuse, 0xFF00FF00u);
    line->Release();
}

TEST_F(D3DXDevice, FontAndBufferObjects) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device_, 14, 7, 500, 0, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                              ANTIALIASED_QUALITY, VARIABLE_PITCH, "2002L_joy", &font),
              D3D_OK);
    RECT rect{5, 500, 0, 0};
    EXPECT_EQ(font->DrawTextA(nullptr, "2026/12/17", -1, &rect, DT_NOCLIP, 0xFFFFFFFF), 0);
    EXPECT_EQ(font->OnLostDevice(), D3D_OK);
    EXPECT_EQ(font->OnResetDevice(), D3D_OK);
    font->Release();
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(12, &buffer), D3D_OK);
    EXPECT_EQ(buffer->GetBufferSize(), 12u);
    // Writes all 12 bytes, so the buffer must really own storage of the size it reports.
    std::memset(buffer->GetBufferPointer(), 7, 12);
    buffer->Release();
}

}  // namespace
