// The launcher's command line in every edition's form.
#include <cstdint>
#include <string>
#include <vector>

#include "base/crypt_helper.h"
#include "base/deploy_settings.h"
#include "base/edition.h"
#include "base/launcher.h"
#include "fuzz_seeds.h"

namespace {

// Takes the edition from the first byte and passes the other bytes to ParseLauncherArgs as the
// command line; no result is checked, so only a crash or a sanitizer report fails an input.
std::vector<std::vector<uint8_t>> Seeds() {
    auto seed = [](uint8_t edition, const std::string& line) {
        std::vector<uint8_t> bytes{edition};
        bytes.insert(bytes.end(), line.begin(), line.end());
        return bytes;
    };
    return {seed(1, " 0A1B2C/7"),   seed(2, "/00FF/50"),  seed(5, "acc pw extra mode"),
            seed(4, "x user pass"), seed(6, "user pass"), seed(9, " ABCDEF/51")};
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set once for the whole process; phrase 1 is 128 letters B, and phrase 6 wraps round to A.
    static const bool settings = [] {
        for (int n = 1; n <= kPassPhraseCount; ++n) {
            DeploySettings().Set("launcher.pass_phrase." + std::to_string(n), std::string(128, 'A' + n % 6));
        }
        return true;
    }();
    (void)settings;
    if (size == 0) return 0;
    g_nEdition = data[0] % 12;
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    // The parser sees the line only up to its first zero byte.
    ParseLauncherArgs(line.c_str());
    return 0;
}
