// The sample's launcher pass phrases and web service endpoints. The phrases are the sample's own
// (a real deployment uses the ones its launcher was built with); the endpoints point at the local
// machine so that a local run never reaches a real service.
#include <cstdint>
#include <string>

#include "sample_data.h"

namespace {

std::string SamplePhraseHex(int number) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    uint32_t state = 0x5EED0000u + static_cast<uint32_t>(number);
    for (int k = 0; k < 64; ++k) {
        state = state * 1103515245u + 12345u;
        auto c = static_cast<unsigned char>(0x21 + (state >> 16) % 94);  // printable, no blank
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

bool WriteWebSettings(const std::filesystem::path& folder) {
    std::string lines =
        "# Launcher hand-off: 50 pass phrases of 64 characters (as hex) and the RC4 key length.\n";
    for (int n = 1; n <= 50; ++n) {
        lines += "launcher.pass_phrase." + std::to_string(n) + " = " + SamplePhraseHex(n) + "\n";
    }
    lines += "launcher.rc4_key_bits = 128\n";
    lines += "# Maintenance query hosts of the editions that ask one.\n";
    for (int edition = 6; edition <= 10; ++edition) {
        lines += "web.maintenance_host." + std::to_string(edition) + " = 127.0.0.1\n";
    }
    lines += "# The premium shop's charge page of edition 1 and the query edition 4 appends to text 935.\n";
    lines += "web.charge_page.1 = http://127.0.0.1/charge\n";
    lines += "web.charge_query.4 = from=client\n";
    return sample_data::AppendDeploySettings(folder, lines);
}

VEYL_SAMPLE_DATA_PART("web", 10, WriteWebSettings);

}  // namespace
