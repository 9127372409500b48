// The sample folder's message scramble table: its own 512 bytes, for local runs against a test
// server that uses the same file. A real deployment puts the table its servers share here.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/cpsock.h"
#include "sample_data.h"

namespace {

bool WriteScrambleTable(const std::filesystem::path& folder) {
    std::string line = std::string(kMessageScrambleTableKey) + " = ";
    uint32_t x = 0x5EED1234u;
    for (int i = 0; i < SCRAMBLE_TABLE_SIZE; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02X", static_cast<unsigned>(x & 0xFF));
        line += hex;
    }
    line += "\n";
    return sample_data::AppendDeploySettings(folder, line);
}

VEYL_SAMPLE_DATA_PART("net", 10, WriteScrambleTable);

}  // namespace
