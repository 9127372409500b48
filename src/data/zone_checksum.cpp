#include "data/zone_checksum.h"

#include <cctype>
#include <cstring>
#include <numeric>

#include "base/edition.h"
#include "base/log.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"

uint8_t g_ZoneCheckSum[kZoneFileKindCount][kZoneCheckEntryCount];

int BASE_ReadCheckSumTable() {
    KeyText key = ZoneCheckKey(g_nEdition);
    std::memset(g_ZoneCheckSum, 0, sizeof(g_ZoneCheckSum));
    // Starting at 0 matters: a guard of 0 is refused below, so an all-zero array with a zero guard
    // does not pass as a match.
    int32_t guards[kZoneFileKindCount] = {};
    {
        table_io::TableFile file("Env\\CData.bin");
        if (!file.IsOpen()) {
            DebugTrace("Can't read Checksum table\r\n");
            // Without it the client closes once loading is done: the log says why.
            WriteLog("Env\\CData.bin: missing or unreadable\r\n");
            return 0;
        }
        // Each array is followed directly by its own guard, so the two reads must alternate.
        for (int k = 0; k < kZoneFileKindCount; ++k) {
            file.Read(g_ZoneCheckSum[k], sizeof(g_ZoneCheckSum[k]));
            file.Read(&guards[k], sizeof(guards[k]));
        }
    }
    if (!key.Valid()) return 0;  // the key's own line says which
    // The guards are sums over the still scrambled bytes, so this test has to come before the
    // unscrambling. All arrays must pass before the first one is changed.
    for (int k = 0; k < kZoneFileKindCount; ++k) {
        if (guards[k] == 0 || table_scramble::SignedByteSum(g_ZoneCheckSum[k]) != guards[k]) {
            WriteLog("Env\\CData.bin: checksum array %d does not match its guard\r\n", k);
            return 0;
        }
    }
    for (auto& array : g_ZoneCheckSum) table_scramble::UnscrambleKeyedProduct(array, key.Bytes());
    return 1;
}

// Adds the byte sum and, for each position k, key[k % L] * k cut to 8 bits; the low byte is the
// result. Bytes 5, 6, 7 with key bytes 1, 2 give 18 + (0 + 2 + 2) = 22. An invalid key leaves the
// plain byte sum.
uint8_t ZoneFileChecksum(std::span<const uint8_t> bytes, const KeyText& key) {
    size_t n = bytes.size();
    uint32_t sum = table_scramble::ByteSum(bytes);
    if (!key.Valid()) return static_cast<uint8_t>(sum);
    // The key terms depend only on the position and repeat every lcm(L, 256) bytes.
    size_t length = static_cast<size_t>(key.length);
    // With a key of 12 bytes the period is 768, so a file of 2000 bytes takes two whole periods
    // and 464 single terms. Wrap-around of the 32-bit sums does no harm, since only the low 8 bits
    // are kept.
    size_t period = std::lcm(length, size_t{256});
    auto term = [&](size_t k) { return static_cast<uint8_t>(key.bytes[k % length] * k); };
    if (n >= period) {
        uint32_t whole = 0;
        for (size_t k = 0; k < period; ++k) whole += term(k);
        sum += whole * static_cast<uint32_t>(n / period);
    }
    for (size_t k = 0; k < n % period; ++k) sum += term(k);
    return static_cast<uint8_t>(sum);
}

int ZoneFileKind(std::string_view file_name) {
    size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos) return -1;
    std::string_view ext = file_name.substr(dot + 1);
    // The position in this list is the row of g_ZoneCheckSum, so the order must follow the arrays
    // in the file. Letter case is ignored: "HGT" gives 2.
    static constexpr const char* kExtensions[kZoneFileKindCount] = {"akm", "dat", "hgt", "att"};
    for (int k = 0; k < kZoneFileKindCount; ++k) {
        // Must come before the comparison, which reads three characters of the extension.
        if (ext.size() != 3) break;
        bool same = true;
        for (int i = 0; i < 3; ++i)
            same = same && std::tolower(static_cast<unsigned char>(ext[i])) == kExtensions[k][i];
        if (same) return k;
    }
    return -1;
}

namespace {

// Two decimal digits at `at`, or -1.
int TwoDigits(std::string_view name, size_t at) {
    if (at + 2 > name.size()) return -1;
    unsigned char a = static_cast<unsigned char>(name[at]), b = static_cast<unsigned char>(name[at + 1]);
    if (!std::isdigit(a) || !std::isdigit(b)) return -1;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

bool ParseZoneFileName(std::string_view file_name, int* map, int* column, int* row) {
    // "Env\Z" is five characters: map, column and row follow at 5, 7 and 9.
    int m = TwoDigits(file_name, 5), c = TwoDigits(file_name, 7), r = TwoDigits(file_name, 9);
    // A missing or non-digit pair arrives as -1 and fails here too, leaving the outputs untouched.
    // "Env\Z120304.hgt" gives map 12, column 3, row 4.
    if (m < 1 || m > 25 || c < 0 || c > 15 || r < 0 || r > 15) return false;
    *map = m;
    *column = c;
    *row = r;
    return true;
}

bool CheckZoneFile(std::string_view file_name, std::span<const uint8_t> bytes) {
    int kind = ZoneFileKind(file_name);
    int map = 0, column = 0, row = 0;
    if (kind < 0 || !ParseZoneFileName(file_name, &map, &column, &row)) {
        DebugTrace("Zone file name out of the checksum table: %.*s\r\n", static_cast<int>(file_name.size()),
                   file_name.data());
        return false;
    }
    // Each map has 256 entries, 16 rows of 16 columns: map 2, column 3, row 1 is entry 256 + 16 +
    // 3 = 275. The ranges enforced by ParseZoneFileName keep the index within 0 to 6399.
    uint8_t expected = g_ZoneCheckSum[kind][(map - 1) * 256 + row * 16 + column];
    return ZoneFileChecksum(bytes, ZoneCheckKey(g_nEdition)) == expected;
}
