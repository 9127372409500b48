// The zone files over arbitrary bytes: the input becomes one file of a zone (".akm", ".hgt", ".att",
// a texture or the light map), usually listed in the checksum table with its own checksum so the
// readers past the check run too, and goes through the terrain tile's loaders and queries.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "base/edition.h"
#include "data/map_attribute.h"
#include "data/table_keys.h"
#include "data/zone_checksum.h"
#include "environment/jground.h"
#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "support/writers/texture_writers.h"
#include "support/writers/zone_writers.h"

namespace {

// The file the input becomes, by the input's size.
enum ZoneFile { kAkm, kHgt, kAtt, kTextures, kLightMap, kFileKinds };
constexpr const char* kFiles[] = {"Env/Z010808.akm", "Env/Z010808.hgt", "Env/Z010808.att", "Env/Z010808.jit",
                                  "Env/SZ010808.clr"};
constexpr const char* kTextureCopies[] = {"Env/MMZ010808.jit", "Env/SZ010808.jit"};

// Zero bytes appended until the size picks `file`; every reader ignores or tolerates them.
std::vector<uint8_t> For(ZoneFile file, std::vector<uint8_t> bytes) {
    while (bytes.size() % kFileKinds != static_cast<size_t>(file)) bytes.push_back(0);
    return bytes;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    test_support::AkmSpec akm;
    akm.zone_x = 8;
    akm.zone_z = 8;
    akm.height = [](int i, int j) { return static_cast<int16_t>((i * 37 + j * 11) % 400 - 200); };
    akm.cell = [](int c, int r) {
        return test_support::GroundCellSpec{.tile = static_cast<int16_t>(c * r), .pattern = 200};
    };
    test_support::AkmSpec outside = akm;
    outside.zone_x = 200;
    const auto grid = [](int m, int k) { return static_cast<uint16_t>(m * 131 + k); };
    const auto blocks = test_support::SolidDxtBlocks('1', 16, 16, 0xFF00FF00);
    return {
        For(kAkm, test_support::AkmFile(akm)),
        For(kAkm, test_support::AkmFile(outside)),
        For(kHgt, test_support::GridFile(grid)),
        For(kAtt, test_support::GridFile(grid, 1000)),
        For(kTextures, test_support::MakeJitDxt('3', '1', 16, 16, blocks)),
        For(kLightMap, test_support::LightMapFile(grid)),
    };
}

void Prepare() {
    static const bool ready = [] {
        fuzz_support::MakeProgramFolder({"Env"});
        // Boxes are answered at once; the posted WM_QUIT is dropped each run.
        static struct : platform::MessageBoxHandler {
            int Show(HWND, std::string_view, std::string_view, UINT) override { return IDOK; }
        } silent;
        platform::SetMessageBoxHandler(&silent);
        static RenderDevice render(64, 64, 32, 0);
        render.m_pd3dDevice = fuzz_support::RecordingDevice();
        return true;
    }();
    (void)ready;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::RecordingRun recording_run;
    Prepare();
    const std::span<const uint8_t> bytes(data, size);
    for (const char* name : kFiles) platform::fs::RemoveFile(name);
    for (const char* name : kTextureCopies) platform::fs::RemoveFile(name);
    const int file = static_cast<int>(size % kFileKinds);
    platform::fs::WriteFile(kFiles[file], bytes);
    if (file == kTextures)
        for (const char* name : kTextureCopies) platform::fs::WriteFile(name, bytes);
    platform::fs::ClearCache();

    // Listed with its own checksum, except now and then, so both sides of the check run.
    std::memset(g_ZoneCheckSum, 0, sizeof g_ZoneCheckSum);
    const int kind = ZoneFileKind(kFiles[file]);
    if (kind >= 0) {
        uint8_t sum = ZoneFileChecksum(bytes, ZoneCheckKey(g_nEdition));
        if (size % 7 == 3) sum ^= 1;
        g_ZoneCheckSum[kind][8 * 16 + 8] = sum;
    }

    JGround tile;
    tile.SetZone(8, 8);
    tile.LoadMinimap("Env\\Z010808.akm");
    switch (file) {
        case kAkm:
            tile.Load();
            break;
        case kHgt:
            tile.LoadHeightMap("Env\\Z010808.hgt", static_cast<int>(size % 3), 1);
            break;
        case kAtt:
            tile.LoadAttributeMap("Env\\Z010808.att", 2, static_cast<int>(size % 3));
            break;
        case kTextures:
            tile.LoadTextures();
            tile.ReloadTextures();
            break;
        default:
            tile.LoadLightMap("Env\\SZ010808.clr");
            break;
    }
    platform::ResetMessageQueue();

    // The queries over whatever the tile now holds, at points taken from the input.
    float rgb[3];
    GroundCell cell{};
    for (size_t i = 0; i + 8 <= size && i < 64; i += 8) {
        float x = 0;
        float z = 0;
        std::memcpy(&x, data + i, 4);
        std::memcpy(&z, data + i + 4, 4);
        for (float dx : {0.0f, tile.m_fOriginX}) {
            tile.GetHeight(x + dx, z + tile.m_fOriginZ);
            tile.GetSurfaceHeight(x + dx, z + tile.m_fOriginZ, 1, 1, nullptr);
            tile.GetLightColor(rgb, x + dx, z + tile.m_fOriginZ);
            tile.GetCellInfo(x + dx, z + tile.m_fOriginZ, &cell);
        }
    }
    return 0;
}
