// The ".jit" container: how each body decodes for each texture table, and how broken files end.
#include "render/jit_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/texture_writers.h"

namespace {

using test_support::ArgbPixels;
using test_support::MakeJitDxt;
using test_support::MakeJitTga;
using test_support::SolidDxtBlocks;

// A 4 x 2 image: opaque black on the left column, a half-transparent colour elsewhere.
ArgbPixels Sample() {
    // Opaque black is the colour that decoding keys out, and the other keeps an alpha of 0x80, so
    // two neighbouring pixels show both effects. The rows are alike, which makes the result
    // independent of the order in which a format stores them.
    return test_support::MakePixels(4, 2,
                                    [](uint32_t x, uint32_t) { return x == 0 ? 0xFF000000u : 0x80FF8040u; });
}

// The defaults stand for "no texture": an unknown format and zero sizes, so that a failed decode
// does not match an expected format.
struct Made {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT width = 0, height = 0, levels = 0;
    uint32_t first_pixel = 0, second_pixel = 0;  // A8R8G8B8/X8R8G8B8 only
};

class JitReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The texture goes before the device that made it, and may be null after a failed decode.
        if (texture_ != nullptr) texture_->Release();
        device_->Release();
    }

    JitLoadResult Decode(const std::vector<uint8_t>& file, JitTable table, bool r5g6b5 = false,
                         const char* name = "UI\\x.jit") {
        // Drops the texture of the case before and clears the pointer. A null after the call
        // therefore shows that this decode made nothing, and loops over cases do not leak.
        if (texture_ != nullptr) texture_->Release();
        texture_ = nullptr;
        return DecodeJitFile(device_, file, name, table, templates_, r5g6b5, &texture_);
    }

    Made Describe() {
        Made made;
        if (texture_ == nullptr) return made;
        D3DSURFACE_DESC desc{};
        texture_->GetLevelDesc(0, &desc);
        made = {desc.Format, desc.Width, desc.Height, texture_->GetLevelCount(), 0, 0};
        // Pixels are read just for the two 32-bit formats, where four bytes make one pixel;
        // block-compressed or 16-bit data would give meaningless values.
        if (desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8) {
            D3DLOCKED_RECT locked{};
            if (SUCCEEDED(texture_->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
                std::memcpy(&made.first_pixel, locked.pBits, 4);
                // Reads the second pixel of the first row, which needs an image at least two
                // pixels wide.
                std::memcpy(&made.second_pixel, static_cast<uint8_t*>(locked.pBits) + 4, 4);
                texture_->UnlockRect(0);
            }
        }
        return made;
    }

    IDirect3DDevice9* device_ = test_support::MakeRecordingDevice();
    IDirect3DTexture9* texture_ = nullptr;
    // Shared by the decodes within one test and new for the next, as the fixture is built again
    // for each test.
    JitTemplates templates_;
};

TEST_F(JitReaderTest, TgaBodiesTakeTheirFormatFromThePixelDepthAndKeyOpaqueBlack) {
    struct Case {
        int depth;
        JitTable table;
        bool r5g6b5;
        D3DFORMAT format;
    } cases[] = {
        {32, JitTable::kUI, false, D3DFMT_A8R8G8B8},    {24, JitTable::kUI, false, D3DFMT_X8R8G8B8},
        {16, JitTable::kModel, false, D3DFMT_X8R8G8B8}, {32, JitTable::kTile, false, D3DFMT_A8R8G8B8},
        {32, JitTable::kEffect, true, D3DFMT_R5G6B5},   {32, JitTable::kBlank, false, D3DFMT_A8R8G8B8},
    };
    // Depth 32 gives a format with alpha, 24 and 16 one without. The r5g6b5 flag overrides this:
    // the effect case has 32-bit pixels and still ends as R5G6B5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " table " << static_cast<int>(c.table));
        ASSERT_EQ(Decode(MakeJitTga(Sample(), c.depth), c.table, c.r5g6b5), JitLoadResult::kDecoded);
        Made made = Describe();
        EXPECT_EQ(made.format, c.format);
        EXPECT_EQ(made.width, 4u);
        EXPECT_EQ(made.levels, 1u);
        // The exact values are checked only where the format has alpha, since keying shows in the
        // alpha byte.
        if (c.format == D3DFMT_A8R8G8B8) {
            EXPECT_EQ(made.first_pixel, 0x00000000u);  // opaque black became transparent
            EXPECT_EQ(made.second_pixel, 0x80FF8040u);
        }
    }
}

TEST_F(JitReaderTest, TheUnexaminedTagByteMayHoldAnything) {
    // The byte after 'J' is the one varied here. Each value must lead to the same 32-bit result.
    for (uint8_t tag1 : {uint8_t{0}, uint8_t{'I'}, uint8_t{0xFF}}) {
        EXPECT_EQ(Decode(MakeJitTga(Sample(), 32, tag1), JitTable::kModel), JitLoadResult::kDecoded);
        EXPECT_EQ(Describe().format, D3DFMT_A8R8G8B8);
    }
}

TEST_F(JitReaderTest, DxtBodiesFollowEachTablesParameters) {
    // A 300 x 100 level: non-power-of-two sizes show which tables keep them.
    struct Case {
        char version;
        char fourcc;
        // Kept apart from the fourcc so that a case can store other blocks than its tag promises.
        char data_format;  // the blocks actually stored
        JitTable table;
        D3DFORMAT format;
        UINT width, height, levels;
    } cases[] = {
        {'3', '5', '5', JitTable::kUI, D3DFMT_DXT5, 512, 128, 10},
        {'3', '1', '1', JitTable::kUI, D3DFMT_DXT1, 512, 128, 10},
        {'3', '5', '5', JitTable::kModel, D3DFMT_DXT5, 512, 128, 10},
        {'3', '1', '1', JitTable::kEffect, D3DFMT_DXT1, 512, 128, 2},
        {'3', '3', '3', JitTable::kTile, D3DFMT_DXT3, 512, 128, 10},
        {'3', '1', '1', JitTable::kBlank, D3DFMT_DXT1, 256, 256, 1},
        {'4', '1', '1', JitTable::kUI, D3DFMT_DXT1, 300, 100, 1},
        // Any-size bodies are DXT1 textures whatever the tag; tagged '5' they may hold either.
        {'4', '5', '5', JitTable::kUI, D3DFMT_DXT1, 300, 100, 1},
        {'4', '5', '1', JitTable::kUI, D3DFMT_DXT1, 300, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " tagged " << c.fourcc << " holding " << c.data_format
                                        << " table " << static_cast<int>(c.table));
        // 300 x 100 pixels are 75 x 25 blocks: 15000 bytes of DXT1 at 8 bytes a block, or 30000 of
        // DXT5 at 16. The last case is tagged '5' but carries the smaller amount.
        auto file =
            MakeJitDxt(c.version, c.fourcc, 300, 100, SolidDxtBlocks(c.data_format, 300, 100, 0xFF20C040));
        ASSERT_EQ(Decode(file, c.table), JitLoadResult::kDecoded);
        Made made = Describe();
        EXPECT_EQ(made.format, c.format);
        EXPECT_EQ(made.width, c.width);
        EXPECT_EQ(made.height, c.height);
        // Version '3' sizes grow to powers of two, 300 to 512 and 100 to 128, with the blank table
        // fixed at 256 x 256. Ten levels are the full chain from 512 down to 1; the effect table
        // stops at two.
        EXPECT_EQ(made.levels, c.levels);
    }
}

TEST_F(JitReaderTest, UiTableReadsBmpFromItsFirstByteAndOtherImagesByName) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(Decode(test_support::MakeBmp(Sample(), 24), JitTable::kUI), JitLoadResult::kDecoded);
    Made bmp = Describe();
    EXPECT_EQ(bmp.format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(bmp.width, 4u);
    // The top byte is masked off because X8R8G8B8 leaves its value undefined.
    EXPECT_EQ(bmp.second_pixel & 0x00FFFFFF, 0x00FF8040u);

    // A plain TGA (no 'J' tag) is decoded by its name, opaque black keyed.
    auto tga = test_support::MakeTga(Sample(), 32);
    // The same bytes are passed to Decode and stored under the name, since this path opens the
    // image by name instead of using the buffer.
    folder.Write("UI/plain.tga", tga);
    ASSERT_EQ(Decode(tga, JitTable::kUI, false, "UI\\plain.tga"), JitLoadResult::kDecoded);
    Made named = Describe();
    EXPECT_EQ(named.width, 4u);
    EXPECT_EQ(named.levels, 1u);
    EXPECT_EQ(named.first_pixel, 0x00000000u);

    // Other tables know only their two bodies.
    EXPECT_EQ(Decode(test_support::MakeBmp(Sample(), 24), JitTable::kModel), JitLoadResult::kUndecided);
    // Decode released the texture of the named image first, so null means that the model table
    // made none.
    EXPECT_EQ(texture_, nullptr);
}

TEST_F(JitReaderTest, BrokenFilesFailWithoutReadingPastTheirData) {
    // 8 x 8 pixels are four DXT1 blocks of 8 bytes, 32 in all, which the cases below pair with
    // sizes that need more.
    const auto blocks = SolidDxtBlocks('1', 8, 8, 0xFFFFFFFF);
    auto short_data = MakeJitDxt('3', '1', 64, 64, blocks);  // 64 x 64 needs 2048 bytes, has 32
    // At this size 32-bit arithmetic would wrap: 0xFFFFFFFF + 3 is 2, and a block count of 2 / 4 =
    // 0 would seem to fit the data.
    auto huge = MakeJitDxt('3', '5', 0xFFFFFFFF, 0xFFFFFFFF, blocks);
    auto broken_tga = MakeJitTga(Sample(), 32);
    // Ten bytes are fewer than a TGA header alone, which takes 18.
    broken_tga.resize(10);
    // The result depends on the table as well as on the damage: an empty file is kUndecided for
    // the model table but kFailed for the UI table, which still tries the file by its name.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        JitTable table;
        JitLoadResult result;
    } cases[] = {
        {"empty", {}, JitTable::kModel, JitLoadResult::kUndecided},
        {"empty, UI", {}, JitTable::kUI, JitLoadResult::kFailed},
        {"tag only", {'J', 0, '3', '1'}, JitTable::kEffect, JitLoadResult::kFailed},
        {"under 12 bytes", {'J', 0, '3', '1', 8, 0, 0, 0, 8}, JitTable::kTile, JitLoadResult::kFailed},
        {"any-size body under 12 bytes", {'J', 0, '4', '1', 8}, JitTable::kUI, JitLoadResult::kUndecided},
        {"size past the data", short_data, JitTable::kUI, JitLoadResult::kFailed},
        {"size past the data, any size", MakeJitDxt('4', '1', 64, 64, blocks), JitTable::kUI,
         JitLoadResult::kUndecided},
        {"largest size", huge, JitTable::kModel, JitLoadResult::kFailed},
        {"cut TGA", broken_tga, JitTable::kUI, JitLoadResult::kUndecided},
        {"any-size body outside the UI table", MakeJitDxt('4', '1', 8, 8, blocks), JitTable::kModel,
         JitLoadResult::kUndecided},
        {"unknown version",
         {'J', 0, '7', '1', 0, 0, 0, 0, 0, 0, 0, 0},
         JitTable::kEffect,
         JitLoadResult::kUndecided},
        {"unknown version, UI (named file is no image)",
         {'J', 0, '7', '1', 0, 0, 0, 0},
         JitTable::kUI,
         JitLoadResult::kFailed},
    };
    test_support::TempProgramFolder folder;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten for each case under the default name of Decode, so that the UI table's attempt
        // by name meets the same broken bytes and not those of the case before.
        folder.Write("UI/x.jit", c.file);
        EXPECT_EQ(Decode(c.file, c.table), c.result);
        // Both kinds of failure must leave the output pointer null, so a caller has nothing to
        // release.
        EXPECT_EQ(texture_, nullptr);
    }
}

TEST_F(JitReaderTest, LoadingByNameTellsAMissingFileApart) {
    test_support::TempProgramFolder folder;
    folder.Write("Effect/e.jit", MakeJitTga(Sample(), 24));
    // Written as "Effect/e.jit" and asked for with a backslash and capitals: the lookup accepts
    // either separator and ignores case.
    EXPECT_EQ(LoadJitTexture(device_, "Effect\\E.JIT", JitTable::kEffect, templates_, false, &texture_),
              JitLoadResult::kDecoded);
    ASSERT_NE(texture_, nullptr);
    // A separate pointer keeps texture_ untouched for TearDown to release, and shows that a file
    // that was not opened leaves the output null.
    IDirect3DTexture9* other = nullptr;
    EXPECT_EQ(LoadJitTexture(device_, "Effect\\missing.jit", JitTable::kEffect, templates_, false, &other),
              JitLoadResult::kNotOpened);
    EXPECT_EQ(LoadJitTexture(device_, "", JitTable::kUI, templates_, false, &other),
              JitLoadResult::kNotOpened);
    EXPECT_EQ(other, nullptr);
}

}  // namespace
