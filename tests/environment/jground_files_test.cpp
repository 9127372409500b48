// The zone files of a terrain tile: the ".akm" map file with its checksum, the zone light table
// and the failure policy; the ".hgt" and ".att" grids; the derived texture paths, the three
// textures and the light map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/strdef_table.h"
#include "data/table_keys.h"
#include "platform/gfx/rec/recording_device.h"
#include "render/texture_manager.h"
#include "support/writers/texture_writers.h"
#include "terrain_fixture.h"

namespace terrain_test {
namespace {

using test_support::AkmFile;
using test_support::AkmSpec;
using test_support::GridFile;

// The digits after the Z are map 01, zone x 03 and zone z 04. The tests write the same file with a
// forward slash and a tile opens it with the backslash form.
constexpr const char* kAkm = "Env\\Z010304.akm";

// An ".akm" of zone (3, 4) whose cell (c, r) has tile c + 100 r and vertex (i, j) height i - j.
AkmSpec ZoneSpec() {
    AkmSpec spec;
    spec.zone_x = 3;
    spec.zone_z = 4;
    // The tile number tells cells apart: column 9 of row 2 gives 9 + 200 = 209, which a swap of
    // rows and columns would turn into 902.
    spec.cell = [](int c, int r) {
        return test_support::GroundCellSpec{.tile = static_cast<int16_t>(c + 100 * r),
                                            .tile_variant = 5,
                                            .blend = 7,
                                            .blend_variant = 6,
                                            .pattern = 3,
                                            .pattern_variant = 44};
    };
    // Heights differ along both axes as well: vertex (128, 3) holds 125, while the swapped index
    // would give -125.
    spec.height = [](int i, int j) { return static_cast<int16_t>(i - j); };
    spec.light.weather = 2;
    // Nine extra bytes follow the light block. A loader must put up with them, and a test that
    // cuts the light block has to remove them first.
    spec.trailing = 9;
    return spec;
}

// Fixture for the zone file tests. Each test starts with both window grids filled with a marker,
// so a value still reading 0x5555 shows that a load did not write there. The grids and the map
// attributes are globals that outlive the test, so they are zeroed again before the base fixture
// is torn down.
class ZoneFiles : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        std::memset(WindowHeightGrid, 0x55, sizeof WindowHeightGrid);
        std::memset(WindowAttributeGrid, 0x55, sizeof WindowAttributeGrid);
    }
    void TearDown() override {
        std::memset(WindowHeightGrid, 0, sizeof WindowHeightGrid);
        std::memset(WindowAttributeGrid, 0, sizeof WindowAttributeGrid);
        std::memset(g_MapAtt, 0, sizeof g_MapAtt);
        TerrainTest::TearDown();
    }
    // A tile of zone (3, 4) whose ".akm" path is stored.
    std::unique_ptr<JGround> Tile(const char* path = kAkm) {
        auto tile = std::make_unique<JGround>();
        tile->SetZone(3, 4);
        // The result is ignored on purpose: without a minimap file LoadMinimap returns 0, yet it
        // has stored the paths that Load needs. The tile counts as loading from here until a load
        // ends, whether that load succeeds or fails.
        tile->LoadMinimap(path);
        return tile;
    }
    // The row comes first and runs along z, the reverse of the (column, row) order in which the
    // grid loaders take their block.
    int16_t Height(int row, int column) const { return WindowHeightGrid[row * kWindowSize + column]; }
};

TEST_F(ZoneFiles, AMapFileListedInTheChecksumTableLoadsItsCellsHeightsAndZone) {
    AkmSpec spec = ZoneSpec();
    spec.zone_x = 5;  // the file's zone wins over SetZone's
    folder.Write("Env/Z010304.akm", AkmFile(spec));
    // Map attribute records are indexed x * 16 + z, so this is record 52, for the zone in the
    // path. The file's own zone 5 would pick record 84.
    g_MapAtt[3 * 16 + 4].sValue = 77;
    // The table takes the sums of the files as they are now, so this has to follow the writes. A
    // file changed afterwards no longer matches its entry.
    ListChecksums();

    auto tile = Tile();
    EXPECT_EQ(tile->m_bLoading.load(), 1);
    ASSERT_EQ(tile->Load(), 1);
    EXPECT_EQ(tile->m_bValid.load(), 1);
    EXPECT_EQ(tile->m_bMapLoaded.load(), 1);
    EXPECT_EQ(tile->m_bTexturesLoaded.load(), 1) << "missing textures are only traced";
    EXPECT_EQ(tile->m_bLoading.load(), 0);
    EXPECT_EQ(tile->m_nZoneX, 5);
    // A zone is 256 units wide, so the origin follows the zone read from the file: 5 * 256 = 1280,
    // where SetZone's 3 would have left 768.
    EXPECT_EQ(tile->m_fOriginX, 1280.0f);
    EXPECT_EQ(tile->m_fOriginZ, 1024.0f);
    // Cells are stored row by row, so this is column 9 of row 2, which the spec gave tile 9 + 100
    // * 2 = 209.
    const GroundCell& cell = tile->m_Cells[2 * kGroundCells + 9];
    EXPECT_EQ(cell.sTileTexture, 209);
    EXPECT_EQ(cell.byTileVariant, 5);
    EXPECT_EQ(cell.sBlendTexture, 7);
    EXPECT_EQ(cell.byPatternVariant, 44);
    // Vertex column 128 lies on the tile's far edge, one past the last cell. Row 3 there holds 128
    // - 3 = 125.
    EXPECT_EQ(tile->m_sHeights[3 * kGroundVertices + 128], 125);
    // The path's zone (3, 4), not the file's, picks the map attribute record.
    EXPECT_EQ(tile->m_sAmbientSound, 77);
    EXPECT_EQ(tile->m_byWeather, 2);
    EXPECT_TRUE(notices.Shown().empty());
    EXPECT_EQ(MapFileInvalid.load(), 0);

    // LoadMapFile leaves the textures to LoadTextures.
    auto later = Tile();
    // Loading in two steps ends the loading state after the map file, with the tile valid but its
    // textures still to come. Code that needs textures must look at the textures flag and not at
    // the loading flag.
    ASSERT_EQ(later->LoadMapFile(), 1);
    EXPECT_EQ(later->m_bValid.load(), 1);
    EXPECT_EQ(later->m_bTexturesLoaded.load(), 0);
    EXPECT_EQ(later->m_bLoading.load(), 0);
    EXPECT_EQ(later->LoadTextures(), 1);
    EXPECT_EQ(later->m_bTexturesLoaded.load(), 1);
}

TEST_F(ZoneFiles, AMapFileFailingItsChecksumShowsTheNoticeAndTheClientRunsOn) {
    folder.Write("Env/Z010304.akm", AkmFile(ZoneSpec()));
    ListChecksums();
    auto tile = Tile();
    // The good load comes first so that the tile holds contents which the failing load could
    // damage.
    ASSERT_EQ(tile->Load(), 1);

    std::vector<uint8_t> flipped = AkmFile(ZoneSpec());
    // A single flipped bit is enough to fail the sum. The table keeps the entry of the intact file
    // because the checksums are not listed again.
    flipped[1000] ^= 0x01;
    folder.Write("Env/Z010304.akm", flipped);
    EXPECT_EQ(tile->Load(), -2);
    EXPECT_EQ(tile->m_bValid.load(), 0);
    EXPECT_EQ(tile->m_bLoading.load(), 0);
    EXPECT_EQ(MapFileInvalid.load(), 1);
    ASSERT_EQ(notices.Shown().size(), 1u);
    EXPECT_EQ(notices.Shown()[0].text, StrDef(910));
    EXPECT_EQ(notices.Shown()[0].duration, 3000);
    // The check comes before any cell is written, so a rejected file leaves the earlier cells in
    // place although the tile is no longer valid.
    EXPECT_EQ(tile->m_Cells[2 * kGroundCells + 9].sTileTexture, 209) << "the old contents stay";
    EXPECT_TRUE(boxes.shown.empty());
    // No message box and no quit message: a bad map file is reported by the notice alone, unlike a
    // bad grid file, which also ends the client.
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(ZoneFiles, MissingShortAndUnnamedMapFilesCountAsMissing) {
    EXPECT_EQ(Tile("")->Load(), -1);
    EXPECT_EQ(Tile()->Load(), -1) << "no file";
    // An empty file sums to 0 and passes the check of a 0 entry, but has no blocks.
    folder.Write("Env/Z010304.akm", {});
    // With each entry at 0 the empty file gets past the checksum, so the -1 below comes from the
    // missing blocks and not from a mismatch, which would be -2.
    std::memset(g_ZoneCheckSum, 0, sizeof g_ZoneCheckSum);
    EXPECT_EQ(Tile()->Load(), -1);
    EXPECT_EQ(MapFileInvalid.load(), 0);
    // Cut inside the light block.
    std::vector<uint8_t> cut = AkmFile(ZoneSpec());
    // Nine bytes are the trailing ones and the tenth is the last byte of the light block, so the
    // file is one byte short of complete.
    cut.resize(cut.size() - 9 - 1);
    folder.Write("Env/Z010304.akm", cut);
    // Listing after the cut makes the shortened file pass its checksum, which leaves its length as
    // the reason for the failure.
    ListChecksums();
    auto tile = Tile();
    EXPECT_EQ(tile->Load(), -1);
    EXPECT_EQ(tile->m_bValid.load(), 0);
    // A name naming no map of the table never matches.
    folder.Write("Env/Z260304.akm", AkmFile(ZoneSpec()));
    EXPECT_EQ(Tile("Env\\Z260304.akm")->Load(), -2);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ZoneFiles, ZoneBytesOutsideTheMapKeepTheZoneOfSetZone) {
    AkmSpec spec = ZoneSpec();
    // Zones run from 0 to 15 on each axis, so 16 is the first value outside. Used as an index it
    // would run into other zones' records.
    spec.zone_x = 16;
    folder.Write("Env/Z010304.akm", AkmFile(spec));
    ListChecksums();
    auto tile = Tile();
    ASSERT_EQ(tile->Load(), 1);
    EXPECT_EQ(tile->m_nZoneX, 3);
    EXPECT_EQ(tile->m_nZoneZ, 4);
}

TEST_F(ZoneFiles, TheFirstLightBlockOfAZoneDecidesItsRecordUnlessItWasUnset) {
    AkmSpec first = ZoneSpec();
    // Weather, sky and fog colour at these values make a record count as unset. The fog start is
    // not part of that test and serves as a mark of which file was stored last.
    first.light.weather = 0;
    first.light.sky = 0;
    first.light.fog_color = 0xFFFFFFFF;
    first.light.fog_start = 11.0f;
    folder.Write("Env/Z010304.akm", AkmFile(first));
    // The same zone of another map.
    AkmSpec second = ZoneSpec();
    second.light.fog_start = 22.0f;
    folder.Write("Env/Z020304.akm", AkmFile(second));
    AkmSpec third = ZoneSpec();
    third.light.fog_start = 33.0f;
    folder.Write("Env/Z030304.akm", AkmFile(third));
    ListChecksums();

    // All three files name zone (3, 4), so they share record 52 whatever their map number. The
    // reference follows the record through the three loads.
    const ZoneLight& light = g_ZoneLights[3 * 16 + 4];
    ASSERT_EQ(Tile()->Load(), 1);
    EXPECT_EQ(light.fFogStart, 11.0f);
    EXPECT_TRUE(IsZoneLightUnset(light)) << "fog colour, sky and weather as reset";
    ASSERT_EQ(Tile("Env\\Z020304.akm")->Load(), 1);
    // The first block was stored but still looked unset, so the second replaced it. The second has
    // weather 2, which closes the record to the third.
    EXPECT_EQ(light.fFogStart, 22.0f);
    ASSERT_EQ(Tile("Env\\Z030304.akm")->Load(), 1);
    EXPECT_EQ(light.fFogStart, 22.0f) << "set once, for the rest of the run";

    const test_support::ZoneLightSpec& l = second.light;
    EXPECT_EQ(light.dwFogColor, l.fog_color);
    EXPECT_EQ(light.sSky, l.sky);
    EXPECT_EQ(light.byWeather, l.weather);
    EXPECT_EQ(light.fFogEnd, l.fog_end);
    EXPECT_EQ(light.dwLight0Color, l.light0);
    EXPECT_EQ(light.dwLight1Color, l.light1);
    EXPECT_EQ(light.fZoneColor[2], l.zone_color[2]);
    EXPECT_EQ(light.fZoneColor[3], 1.0f) << "the alpha is not in the file";
    EXPECT_EQ(light.dwSkyColor[2], l.sky_colors[2]);
    EXPECT_EQ(light.dwSunColor[1], l.sun_colors[1]);
    EXPECT_EQ(light.dwMoonColor[0], l.moon_colors[0]);
    EXPECT_EQ(light.fSunValue[1], l.sun_values[1]);
    EXPECT_EQ(light.fMoonValue[1], l.moon_values[1]);
    // Zone (4, 3) is record 67 and still has its reset value of 60. An index with x and z swapped
    // would have written the light here.
    EXPECT_EQ(g_ZoneLights[4 * 16 + 3].fFogStart, 60.0f) << "x * 16 + z";
}

TEST_F(ZoneFiles, GridRowsLandInTheirBlockOfTheWindow) {
    folder.Write("Env/Z010304.hgt",
                 GridFile([](int m, int k) { return static_cast<uint16_t>(k * 1000 + m); }));
    folder.Write("Env/Z010304.att", GridFile([](int m, int k) { return static_cast<uint16_t>(m + k); }));
    ListChecksums();
    auto tile = Tile();
    // The block is given as column, then row: (2, 1) starts at window column 512 and row 256.
    ASSERT_EQ(tile->LoadHeightMap("Env\\Z010304.hgt", 2, 1), 1);
    ASSERT_EQ(tile->LoadAttributeMap("Env\\Z010304.att", 0, 2), 1);
    // Row k, value m at (r * 256 + k, c * 256 + m).
    EXPECT_EQ(Height(256 + 0, 512 + 0), 0);
    // Row 7 of the file holds 7 * 1000 + 255 in its last value. The rows compared here are low
    // enough for their values to fit the signed 16-bit height; from row 33 on they would read as
    // negative.
    EXPECT_EQ(Height(256 + 7, 512 + 255), 7255);
    EXPECT_EQ(Height(256 + 31, 512 + 3), 31003);
    EXPECT_EQ(Height(255, 512), 0x5555) << "the block above is untouched";
    EXPECT_EQ(Height(256 + 7, 511), 0x5555) << "so is the block to the left";
    // Block (0, 2) starts at row 512 and column 0, so this is value 100 of row 200, which holds
    // 100 + 200 = 300.
    EXPECT_EQ(WindowAttributeGrid[(512 + 200) * kWindowSize + 100], 300);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ZoneFiles, ShortAndLongGridFilesAreCutToTheirBlock) {
    // Two rows and a half: the rows held are copied, the rest of the block is zeroed.
    folder.Write("Env/Z010304.hgt", GridFile([](int, int) { return uint16_t{9}; }, 2 * 512 + 100));
    // A full block is 256 * 256 values of two bytes, 131072 bytes, so this file has 4000 bytes too
    // many.
    folder.Write("Env/Z010305.hgt", GridFile([](int, int) { return uint16_t{8}; }, 131072 + 4000));
    ListChecksums();
    auto tile = Tile();
    ASSERT_EQ(tile->LoadHeightMap("Env\\Z010304.hgt", 0, 0), 1);
    EXPECT_EQ(Height(1, 255), 9);
    // A row takes 512 bytes, so the 100 bytes after two whole rows are 50 values: columns 0 to 49
    // of row 2 come from the file and column 50 is the first zeroed one.
    EXPECT_EQ(Height(2, 49), 9);
    EXPECT_EQ(Height(2, 50), 0);
    EXPECT_EQ(Height(255, 255), 0);
    EXPECT_EQ(Height(0, 256), 0x5555);
    ASSERT_EQ(tile->LoadHeightMap("Env\\Z010305.hgt", 1, 0), 1) << "the checksum covers the whole file";
    EXPECT_EQ(Height(255, 511), 8);
    // Row 256 belongs to the block below, where the surplus bytes would land if the copy did not
    // stop at the block's end.
    EXPECT_EQ(Height(256, 256), 0x5555);
    // An empty file sums to 0 and clears its block.
    folder.Write("Env/Z010306.hgt", {});
    std::memset(g_ZoneCheckSum, 0, sizeof g_ZoneCheckSum);
    // This block held 8 from the file before, so the zero below shows that it was cleared and not
    // just left alone.
    ASSERT_EQ(tile->LoadHeightMap("Env\\Z010306.hgt", 1, 0), 1);
    EXPECT_EQ(Height(255, 511), 0);
}

TEST_F(ZoneFiles, AMissingGridFileClearsItsBlockAndEndsTheClientUnlessExempt) {
    auto tile = Tile();
    // The height file of zone (7, 0) and the attribute file of zone (14, 2) on map 1 may be
    // absent. The result is still -1 and the block is still cleared, but there is no box and no
    // quit.
    EXPECT_EQ(tile->LoadHeightMap("Env\\Z010700.hgt", 1, 1), -1);
    EXPECT_EQ(Height(256, 256), 0);
    EXPECT_EQ(Height(511, 511), 0);
    EXPECT_EQ(Height(512, 512), 0x5555);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(tile->LoadAttributeMap("Env\\Z011402.att", 0, 0), -1);
    EXPECT_TRUE(boxes.shown.empty());

    // Zone (7, 1) has no such exemption. Its block (2, 2) covers rows and columns 512 to 767, so
    // the cell checked next is its last one.
    EXPECT_EQ(tile->LoadAttributeMap("Env\\Z010701.att", 2, 2), -1);
    EXPECT_EQ(WindowAttributeGrid[767 * kWindowSize + 767], 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "att file is not found : Env\\Z010701.att");
    EXPECT_EQ(boxes.shown[0].caption, "File Loading Error");
    EXPECT_THAT(TakePosted(), ::testing::ElementsAre(WM_QUIT));
    // A missing file does not raise the invalid flag, which stands for a failed checksum.
    EXPECT_EQ(MapFileInvalid.load(), 0);
}

TEST_F(ZoneFiles, AGridFileFailingItsChecksumKeepsItsBlockAndEndsTheClient) {
    folder.Write("Env/Z010304.hgt", GridFile([](int, int) { return uint16_t{3}; }));
    ListChecksums();
    folder.Write("Env/Z010304.hgt",
                 GridFile([](int m, int k) { return uint16_t(m == 0 && k == 0 ? 4 : 3); }));
    auto tile = Tile();
    EXPECT_EQ(tile->LoadHeightMap("Env\\Z010304.hgt", 0, 0), -2);
    // A mismatch leaves the block as it was, whereas a missing file clears it: the data is checked
    // before the window is touched.
    EXPECT_EQ(Height(0, 0), 0x5555);
    EXPECT_EQ(MapFileInvalid.load(), 1);
    ASSERT_EQ(notices.Shown().size(), 1u);
    EXPECT_EQ(notices.Shown()[0].duration, 3000);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "hgt file is not valid : Env\\Z010304.hgt");
    EXPECT_THAT(TakePosted(), ::testing::ElementsAre(WM_QUIT));
}

TEST_F(ZoneFiles, AGridFileIsCheckedAgainstItsOwnEntry) {
    // Map 2, zone (10, 3): entry (2 - 1) * 256 + 3 * 16 + 10 = 314 of the ".att" section.
    const std::vector<uint8_t> file = GridFile([](int m, int) { return static_cast<uint16_t>(m); });
    folder.Write("Env/Z021003.att", file);
    std::memset(g_ZoneCheckSum, 0, sizeof g_ZoneCheckSum);
    g_ZoneCheckSum[3][314] = ZoneFileChecksum(file, ZoneCheckKey(0));
    // A sum of 0 would equal the zeroed entries around it, and a loader reading the wrong entry
    // would then pass unnoticed.
    ASSERT_NE(g_ZoneCheckSum[3][314], 0);
    auto tile = Tile();
    EXPECT_EQ(tile->LoadAttributeMap("Env\\Z021003.att", 1, 1), 1);
    // One changed bit in the entry must reject a file that was accepted a moment ago, which shows
    // that this entry is the one compared.
    g_ZoneCheckSum[3][314] ^= 1;
    g_ZoneCheckSum[2][314] ^= 1;
    EXPECT_EQ(tile->LoadAttributeMap("Env\\Z021003.att", 1, 1), -2);
}

// Each texture of the tile on the recording device: the creation each kind asks for.
class ZoneTextures : public ZoneFiles {
protected:
    platform::gfx::rec::RecordingDevice* Recorder() {
        return static_cast<platform::gfx::rec::RecordingDevice*>(render->m_pd3dDevice);
    }
    static std::vector<uint8_t> Dxt(uint32_t edge, char fourcc = '1') {
        return test_support::MakeJitDxt('3', fourcc, edge, edge,
                                        test_support::SolidDxtBlocks(fourcc, edge, edge, 0xFF336699));
    }
    static D3DSURFACE_DESC Desc(IDirect3DTexture9* texture) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        return desc;
    }
};

TEST_F(ZoneTextures, TheMinimapPathDerivesTheOtherPaths) {
    folder.Write("Env/MMZ010700.jit", Dxt(64));
    JGround tile;
    EXPECT_EQ(tile.LoadMinimap("Env\\Z010700.akm"), 1);
    EXPECT_STREQ(tile.m_szMapFile, "Env\\Z010700.akm");
    // The other names come from the map file's name: the extension becomes .jit, and the minimap
    // and shadow files get MM or S in front of the name, after the folder.
    EXPECT_STREQ(tile.m_szTextureFile, "Env\\Z010700.jit");
    EXPECT_STREQ(tile.m_szMinimapFile, "Env\\MMZ010700.jit");
    EXPECT_STREQ(tile.m_szShadowFile, "Env\\SZ010700.jit");
    ASSERT_NE(tile.m_pMinimapTexture, nullptr);
    // DXT1 with its whole mip chain.
    EXPECT_EQ(Desc(tile.m_pMinimapTexture).Format, D3DFMT_DXT1);
    // Halving 64 down to 1 gives 64, 32, 16, 8, 4, 2 and 1, which makes seven levels.
    EXPECT_EQ(tile.m_pMinimapTexture->GetLevelCount(), 7u);
    EXPECT_EQ(JGround().LoadMinimap("Env\\Z019999.akm"), 0) << "no minimap file";

    // The light map comes with the shadow texture, from the ".clr" beside it.
    folder.Write("Env/SZ010700.jit", Dxt(64, '5'));
    folder.Write("Env/SZ010700.clr", test_support::LightMapFile([](int u, int v) {
                     return static_cast<uint16_t>(u == 3 && v == 2 ? 0xF800 : 0x001F);
                 }));
    ASSERT_EQ(tile.LoadTextures(), 1);
    ASSERT_NE(tile.m_pShadowTexture, nullptr);
    EXPECT_EQ(tile.m_pShadowTexture->GetLevelCount(), 1u);
    EXPECT_EQ(Desc(tile.m_pShadowTexture).Format, D3DFMT_DXT5) << "the file's own format";
    // Light map texels are stored row by row, 256 to a row, so u = 3, v = 2 is index 515.
    EXPECT_EQ(tile.m_wLightMap[2 * 256 + 3], 0xF800);
    EXPECT_EQ(tile.m_wLightMap[2 * 256 + 4], 0x001F);
    EXPECT_EQ(tile.m_pTexture, nullptr) << "no base texture file";
    // The loaded flag means that the attempt is over, not that each texture exists. Callers still
    // have to check the pointers for null.
    EXPECT_EQ(tile.m_bTexturesLoaded.load(), 1);
}

TEST_F(ZoneTextures, TheShadowFilesSizeTellsItsWidth) {
    JGround tile;
    // The two sizes sit on either side of the limit: exactly 520000 bytes is still small and one
    // byte more is large.
    for (size_t bytes : {size_t{520000}, size_t{520001}}) {
        std::vector<uint8_t> file = Dxt(128);
        // The image itself is far smaller, so this pads it with zeros. Both files have the same
        // header, so the total file size alone makes the difference.
        file.resize(bytes, 0);
        folder.Write("Env/S.jit", file);
        tile.LoadTextureFile("Env\\S.jit", kGroundTextureShadow);
        EXPECT_EQ(tile.m_bShadowLarge, bytes > 520000 ? 1 : 0) << bytes;
    }
}

TEST_F(ZoneTextures, BadTextureFilesMakeNoTexture) {
    folder.Write("Env/good.jit", Dxt(16));
    folder.Write("Env/tga.jit", test_support::MakeJitTga(test_support::MakePixels(
                                    4, 4, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; })));
    folder.Write("Env/short.jit", std::vector<uint8_t>{'J', 'T', '3', '1', 16, 0, 0});
    folder.Write("Env/tiny.jit", std::vector<uint8_t>{'J', 'T'});
    struct Case {
        const char* path;
        int result;
        bool kept;  // the earlier texture stays
    };
    const Case cases[] = {
        {"Env\\tga.jit", 1, true},     // not a DXT body: left alone
        {"Env\\tiny.jit", 1, true},    // not even a tag
        {"Env\\short.jit", 0, false},  // no width and height
        {"Env\\none.jit", 0, false},   // missing
    };
    for (int kind : {kGroundTextureBase, kGroundTextureShadow, kGroundTextureMinimap}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << c.path);
            JGround tile;
            ASSERT_EQ(tile.LoadTextureFile("Env\\good.jit", kind), 1);
            EXPECT_EQ(tile.LoadTextureFile(c.path, kind), c.result);
            // The kind is used as the index below, so the order here has to match the values of
            // the kind constants: base, minimap, shadow.
            IDirect3DTexture9* slots[] = {tile.m_pTexture, tile.m_pMinimapTexture, tile.m_pShadowTexture};
            // The minimap slot is emptied before anything else.
            EXPECT_EQ(slots[kind] != nullptr, c.kept && kind != kGroundTextureMinimap);
        }
    }
    JGround tile;
    // The kinds index three slots, so 3 is the first number past them and is refused even with a
    // good file.
    EXPECT_EQ(tile.LoadTextureFile("Env\\good.jit", 3), 0);
}

TEST_F(ZoneTextures, ReleaseKeepsTheShadowAndReloadBringsTheRestBack) {
    for (const char* name : {"Env/Z010304.jit", "Env/MMZ010304.jit", "Env/SZ010304.jit"})
        folder.Write(name, Dxt(32));
    auto tile = Tile();
    tile->LoadTextures();
    ASSERT_NE(tile->m_pTexture, nullptr);
    ASSERT_NE(tile->m_pMinimapTexture, nullptr);
    // The shadow texture survives a release, so ReloadTextures has just the base and minimap
    // textures to bring back. Both are made again from the paths the tile has stored.
    tile->ReleaseTextures();
    EXPECT_EQ(tile->m_pTexture, nullptr);
    EXPECT_EQ(tile->m_pMinimapTexture, nullptr);
    EXPECT_NE(tile->m_pShadowTexture, nullptr);
    tile->ReloadTextures();
    EXPECT_NE(tile->m_pTexture, nullptr);
    EXPECT_NE(tile->m_pMinimapTexture, nullptr);
}

TEST_F(ZoneTextures, AWarpFetchesEveryCellsTexturesFromTheStore) {
    folder.Write("Env/Z010304.akm", AkmFile(ZoneSpec()));
    ListChecksums();
    ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
    TextureManager store(render->m_pd3dDevice);
    ASSERT_TRUE(store.Init());
    for (int fvf : {kTerrainFvfTwoSets, kTerrainFvfFourSets}) {
        SCOPED_TRACE(fvf);
        g_dwTerrainFVF = fvf;
        render->m_bPixelShader11 = 1;
        for (int warp : {0, 1}) {
            // A fetch stamps a record whether or not its file loads.
            for (TextureNameRecord* record : {&store.m_TileTextureName[209], &store.m_MTileTextureName[7]})
                *record = TextureNameRecord{};
            scene.m_bZoneWindowReloaded = warp;
            auto tile = Tile();
            ASSERT_EQ(tile->Load(), 1);
            EXPECT_EQ(store.m_TileTextureName[209].dwLastUse, warp ? 1000u : 0u);
            // Blend texture 7 is fetched on a warp when the vertex format has four sets; with two
            // sets the tile texture is fetched alone. The pixel shader flag is on in both passes,
            // so the format makes the difference.
            EXPECT_EQ(store.m_MTileTextureName[7].dwLastUse, warp && fvf == kTerrainFvfFourSets ? 1000u : 0u);
        }
    }
    g_dwTerrainFVF = kTerrainFvfTwoSets;
    render->m_bPixelShader11 = 0;
    scene.m_bZoneWindowReloaded = 0;
}

TEST_F(ZoneTextures, FrameMoveMakesThePlayersTileCurrentOnlyInTheWorld) {
    JGround tile;
    tile.SetZone(3, 4);
    // The scene's zone already matches the tile's, so in the loop below the scene id alone keeps
    // the tile from becoming current.
    scene.m_nZoneX = 3;
    scene.m_nZoneZ = 4;
    tick.SetTick(7000);
    clock.Update();
    for (int id : {kSceneLogin, kSceneSelChar}) {
        scene.m_nSceneID = id;
        EXPECT_EQ(tile.FrameMove(), 1);
        EXPECT_EQ(scene.m_pCurrentGround, nullptr) << id;
    }
    // The frame time is recorded even in scenes where the tile cannot become current.
    EXPECT_EQ(tile.m_dwLastFrameTime, clock.GetTime());
    scene.m_nSceneID = kSceneField;
    // Now the scene is right and the zone is wrong: z is 5 against the tile's 4, so the tile is
    // still not taken.
    scene.m_nZoneZ = 5;
    tile.FrameMove();
    EXPECT_EQ(scene.m_pCurrentGround, nullptr);
    scene.m_nZoneZ = 4;
    tile.FrameMove();
    EXPECT_EQ(scene.m_pCurrentGround, &tile);
    // The tile is a local of this test, so the scene must not keep its address after the test
    // ends.
    scene.m_pCurrentGround = nullptr;
}

}  // namespace
}  // namespace terrain_test
