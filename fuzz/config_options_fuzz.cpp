// "config.txt" as the options reader sees it: any bytes, any length.
#include <cstdio>
#include <string>

#include "base/options.h"
#include "fuzz_seeds.h"

namespace {

// The three seeds cover the keys the reader knows with their default values, values outside an
// option's likely range, and numbers at or past the integer limits.
std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::string defaults;
    const GameOptions options;
    for (const auto& option : kConfigOptionKeys) {
        defaults += "[" + std::string(option.key) + "] " + std::to_string(options.*option.member) + "\r\n";
    }
    std::string misnamed = "[Version] 1\n[Resolution] 255\n[Bright] -7\n[FullScreen] 1\n[Blur] 3\n";
    // Twenty nines do not fit even in 64 bits, while -2147483648 is the lowest 32-bit value.
    std::string overflow = "[Version] 99999999999999999999\n[Resolution] -2147483648\n";
    return {{defaults.begin(), defaults.end()},
            {misnamed.begin(), misnamed.end()},
            {overflow.begin(), overflow.end()}};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The options are global, so without this reset a value from the previous input could trip the
    // check below.
    g_Options = GameOptions{};
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    // Switching one stream from writing to reading needs a reposition, and the reader must start
    // at the first byte.
    std::rewind(file);
    ReadConfigOptions(file);
    std::fclose(file);
    // Whatever the file says, these two must end as 0 or 1.
    if (g_Options.Effect < 0 || g_Options.Effect > 1 || g_Options.MailNotice < 0 ||
        g_Options.MailNotice > 1) {
        __builtin_trap();
    }
    return 0;
}
