// "font.ini" as the text styles read it: any bytes, any length, at any screen size.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "render/text_styles.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::string plain = "2002L_joy.TTF\n";
    for (int style = 0; style < 6; ++style) plain += "Face\n500," + std::to_string(12 + style) + "\n";
    std::string crlf = "x.ttf\r\nA\r\n700,16\r\n\r\n300\r\nC\r\n,\r\n";
    std::string odd = std::string(300, 'L') + "\n" + std::string(1000, '9') + "\n-99999999999,2147483648\n";
    // Negative heights, which the screen steps must enlarge without reaching 0.
    std::string negative = "\x1c\x02x\n";  // 1600 x 1200 in edition 2
    for (int style = 0; style < 6; ++style) negative += "F\n500,-" + std::to_string(2 * style + 1) + "\n";
    return {{plain.begin(), plain.end()},
            {crlf.begin(), crlf.end()},
            {odd.begin(), odd.end()},
            {negative.begin(), negative.end()}};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::filesystem::path& folder = fuzz_support::ScratchFolder();
    if (std::FILE* f = std::fopen((folder / "font.ini").c_str(), "wb")) {
        std::fwrite(data + 2, 1, size - 2, f);
        std::fclose(f);
    }
    platform::fs::ClearCache();
    const int widths[] = {640, 800, 1024, 1280, 1600, 1920};
    const int heights[] = {480, 600, 768, 1024, 1200, 1080};
    ResetTextStyleTable();
    ApplyScreenSizeToTextStyles(widths[data[0] % 6], heights[data[0] % 6]);
    ReadFontIni(widths[data[0] % 6], heights[(data[0] / 6) % 6], data[1] % 12);
    for (int style = 0; style < kTextStyleCount; ++style) {
        if (strnlen(g_szFontFace[style], 256) == 256) __builtin_trap();
        // The file's heights are within 128 either side of 0 and the screen steps add at most 8 to
        // their size; 0 would be GDI's default size, which no rule asks for.
        if (g_nFontHeight[style] == 0 || g_nFontHeight[style] > 200 || g_nFontHeight[style] < -136)
            __builtin_trap();
        if (g_nFontWeight[style] < 0 || g_nFontWeight[style] > 1000) __builtin_trap();
    }
    if (strnlen(g_szFontFile, 256) == 256) __builtin_trap();
    RemovePrivateFontFile();
    return 0;
}
