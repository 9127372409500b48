// "deploy.ini" as the start reads it, with every reader of its values: the message scramble table,
// the three key texts, the launcher's pass phrases and key length, and the service hosts. A value
// taken from it must have the length and form its reader promises, whatever the file holds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "base/crypt_helper.h"
#include "base/deploy_settings.h"
#include "data/crash_report.h"
#include "data/table_keys.h"
#include "data/web_requests.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "support/writers/table_writers.h"

namespace {

// Writes the input as the settings file, loads it and calls the readers of its values, aborting
// when a key, pass phrase or key length breaks its promised form. Input the loader refuses ends
// there. The seeds are one well-formed file, one of malformed and repeated lines, and an empty
// one.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Each byte becomes two digits, from (i * 37 + seed) modulo 256: seed 11 gives 0B, 30, 55. As 37
// is odd, all 256 values pass before one repeats.
std::string Hex(size_t bytes, int seed) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < bytes; ++i) {
        std::snprintf(digits, sizeof(digits), "%02X",
                      static_cast<unsigned>((i * 37 + static_cast<size_t>(seed)) & 0xFF));
        text += digits;
    }
    return text;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::string sample = "# Deployment settings\n" + std::string(kMessageScrambleTableKey) + " = " +
                         Hex(SCRAMBLE_TABLE_SIZE, 11) + "\n" + test_support::SampleKeySettings();
    for (int n = 1; n <= 3; ++n)
        sample += "launcher.pass_phrase." + std::to_string(n) + " = " + Hex(kPassPhraseLength, n) + "\n";
    sample +=
        "launcher.rc4_key_bits = 40\nweb.crash_host.3 = 127.0.0.1\nweb.maintenance_host.6 = host.example\n";
    // The extra F makes 1023 digits, leaving half a byte over. The 102-byte value starts with 00,
    // a byte the key check below forbids.
    const std::string odd = "\r\n  TableKey\t=  00 11 22\r\n=no key\nno equals sign\n# x = y\n" +
                            std::string(kMessageScrambleTableKey) + "=" + Hex(511, 3) + "F\n" +
                            "ItemTableKey = " + Hex(102, 0) + "\nItemTableKey = zz\n";
    return fuzz_support::SeedsFromTexts(std::vector<std::string>{sample, odd, ""});
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::ScratchFolder();
    platform::fs::WriteFile(kDeploySettingsFile, std::span(data, size));
    // Cleared after the write, so nothing cached during an earlier input stands in for the new
    // file.
    platform::fs::ClearCache();
    if (!LoadDeploySettings()) return 0;

    LoadMessageScrambleTable();
    for (const KeyText& key : {TableKey(), ItemTableKey()}) {
        // Length 0 stands for no key; both keys share this check, so either length passes for
        // either.
        Check(key.length == 0 || key.length == kTableKeyLength || key.length == kItemTableKeyLength);
        for (int i = 0; i < key.length; ++i) Check(key.bytes[i] != 0);
    }
    for (int edition = 0; edition <= 11; ++edition) {
        const KeyText zone = ZoneCheckKey(edition);
        Check(zone.length == 0 || zone.length == ZoneCheckKeyLength(ZoneCheckKeyNumber(edition)));
        CrashReportHost(edition);
        MaintenanceHost(edition);
    }
    // Runs one past each end: 0 and kPassPhraseCount + 1 must give no phrase.
    for (int n = 0; n <= kPassPhraseCount + 1; ++n) {
        std::optional<std::string> phrase = LauncherPassPhrase(n);
        Check(!phrase || (n >= 1 && n <= kPassPhraseCount && phrase->size() == kPassPhraseLength));
    }
    const int bits = LauncherKeyBits();
    Check(bits == 40 || bits == 128);
    return 0;
}
