// The ".jit" texture container over arbitrary bytes: the tag and body parse, then the decode of
// each texture table on a recording device.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_device.h"
#include "fuzz_seeds.h"
#include "render/jit_reader.h"
#include "support/writers/texture_writers.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const auto image = test_support::MakePixels(6, 5, [](uint32_t x, uint32_t y) -> uint32_t {
        return (x + y) % 4 == 0 ? 0xFF000000u : 0x80000000u | (x * 40u << 16) | (y * 50u << 8);
    });
    return {
        test_support::MakeJitTga(image, 32),
        test_support::MakeJitTga(image, 24, 0),
        test_support::MakeJitTga(image, 16),
        test_support::MakeJitDxt('3', '1', 8, 8, test_support::SolidDxtBlocks('1', 8, 8, 0xFF204080)),
        test_support::MakeJitDxt('3', '5', 6, 10, test_support::SolidDxtBlocks('5', 6, 10, 0x80FF0000)),
        test_support::MakeJitDxt('4', '5', 12, 4, test_support::SolidDxtBlocks('1', 12, 4, 0xFF00FF00)),
        test_support::MakeJitDxt('4', '3', 5, 3, test_support::SolidDxtBlocks('3', 5, 3, 0xFF0000FF)),
        test_support::MakeBmp(image, 24),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::RecordingRun recording_run;
    static const JitTemplates templates;
    std::span<const uint8_t> file(data, size);
    JitImage image;
    ParseJit(file, templates, image);

    static const JitTable kTables[] = {JitTable::kUI, JitTable::kEffect, JitTable::kModel, JitTable::kTile,
                                       JitTable::kBlank};
    const JitTable table = kTables[size % 5];
    IDirect3DTexture9* texture = nullptr;
    // The UI table's by-name path looks for a file of this name, which does not exist.
    DecodeJitFile(fuzz_support::RecordingDevice(), file, "fuzz-input-not-on-disk.jit", table, templates,
                  size % 7 == 0, &texture);
    if (texture != nullptr) texture->Release();
    return 0;
}
