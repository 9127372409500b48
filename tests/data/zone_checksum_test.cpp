/*
 * Covers the table of zone file checksums, from reading and descrambling it to comparing a zone
 * file with its entry. The file stores one array per kind of zone file, each followed by a 4-byte
 * guard, and the table is descrambled only once the guards hold. The key depends on the current
 * edition, so a test has to set the edition before it builds or reads a table. Refusals are
 * reported through the log and the return value, without a message box.
 */
#include "data/zone_checksum.h"

#include <cstring>
#include <functional>

#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "support/log_capture.h"
#include "table_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes PlainSums() {
    Bytes sums(kZoneFileKindCount * kZoneCheckEntryCount);
    // Neighbouring bytes differ, so a shift by a few places within an array would show.
    for (size_t i = 0; i < sums.size(); ++i) sums[i] = static_cast<uint8_t>(i * 7 + 3);
    return sums;
}

class ZoneChecksumTest : public TableTest {
protected:
    // Looks up the edition at the time of the call, so changing g_nEdition between building and
    // reading gives a key mismatch.
    Bytes Key() const { return test_support::SampleZoneCheckKey(ZoneCheckKeyNumber(g_nEdition)); }
};

TEST_F(ZoneChecksumTest, LoadsAndDescramblesAValidTable) {
    Bytes plain = PlainSums();
    Write("Env/CData.bin", test_support::CheckSumTableFile(plain, Key()));
    ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
    EXPECT_EQ(std::memcmp(g_ZoneCheckSum, plain.data(), plain.size()), 0);
}

// Each edition reads the table with its own key text; the sample's all-zero table passes for each.
TEST_F(ZoneChecksumTest, EveryEditionUsesItsKey) {
    Bytes zero(kZoneFileKindCount * kZoneCheckEntryCount, 0);
    for (int edition = 0; edition <= 11; ++edition) {
        SCOPED_TRACE(edition);
        g_nEdition = edition;
        Write("Env/CData.bin", test_support::CheckSumTableFile(zero, Key()));
        EXPECT_EQ(BASE_ReadCheckSumTable(), 1);
        g_nEdition = edition == 0 ? 2 : 0;  // another key text
        // The guards cover the scrambled bytes, so reading with another key still succeeds and
        // only the descrambled sums come out wrong.
        EXPECT_EQ(BASE_ReadCheckSumTable(), 1);
        EXPECT_NE(std::memcmp(g_ZoneCheckSum, zero.data(), zero.size()), 0);
    }
}

TEST_F(ZoneChecksumTest, GuardFailures) {
    Bytes good = test_support::CheckSumTableFile(PlainSums(), Key());
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // An array and its guard take 6400 + 4 = 6404 bytes. Offset 12808 is thus the start of the
    // third array, 6400 the first guard and 25612 the fourth. Cutting at 20000 ends the file
    // inside the fourth array.
    const Case cases[] = {
        {"one array byte edited, guards right", [](Bytes& f) { f[12808 + 17] ^= 0x40; }},
        {"a guard of 0", [](Bytes& f) { std::memset(f.data() + 25612, 0, 4); }},
        {"a guard off by one", [](Bytes& f) { f[6400] += 1; }},
        {"short file", [](Bytes& f) { f.resize(20000); }},
        {"all zero, guards 0", [](Bytes& f) { std::fill(f.begin(), f.end(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an undamaged copy, so the damages do not add up.
        Bytes file = good;
        c.damage(file);
        Write("Env/CData.bin", file);
        test_support::LogCapture log;
        EXPECT_EQ(BASE_ReadCheckSumTable(), 0);
        // Without the table the client closes once loaded: the log says why.
        EXPECT_TRUE(log.Lines().starts_with("Env\\CData.bin: checksum array ")) << log.Lines();
        // The arrays keep what was read, still scrambled.
        EXPECT_EQ(std::memcmp(g_ZoneCheckSum[0], file.data(), 6400), 0);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ZoneChecksumTest, MissingFileOrKeyFails) {
    {
        test_support::LogCapture log;
        EXPECT_EQ(BASE_ReadCheckSumTable(), 0);
        EXPECT_EQ(log.Lines(), "Env\\CData.bin: missing or unreadable\r\n");
    }
    Write("Env/CData.bin", test_support::CheckSumTableFile(PlainSums(), Key()));
    // The table on disk is valid by now, which leaves the missing key as the only reason to fail.
    DeploySettings().Clear();
    EXPECT_EQ(BASE_ReadCheckSumTable(), 0);
}

TEST_F(ZoneChecksumTest, ChecksumMatchesFormula) {
    KeyText key = ZoneCheckKey(0);
    EXPECT_EQ(ZoneFileChecksum({}, key), 0);
    // The sizes are 1, 256, 17152 and 51461 bytes; the last one is no multiple of 256, so a
    // partial block at the end is covered too.
    for (size_t n : {size_t{1}, size_t{256}, size_t{67 * 256}, size_t{67 * 256 * 3 + 5}}) {
        Bytes bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + n);
        EXPECT_EQ(ZoneFileChecksum(bytes, key), test_support::ZoneChecksumOf(bytes, Key())) << n;
    }
}

TEST_F(ZoneChecksumTest, ZoneFileAgainstItsEntry) {
    Bytes zone = {1, 2, 3, 200, 100};
    Bytes plain(kZoneFileKindCount * kZoneCheckEntryCount, 0);
    // Map 3, column 4, row 5 of the height files.
    plain[2 * kZoneCheckEntryCount + (3 - 1) * 256 + 5 * 16 + 4] = test_support::ZoneChecksumOf(zone, Key());
    plain[0] = 1;  // keeps every guard away from 0
    Write("Env/CData.bin", test_support::CheckSumTableFile(plain, Key()));
    ASSERT_EQ(BASE_ReadCheckSumTable(), 1);

    struct Case {
        const char* name;
        bool matches;
    };
    // Either slash and either letter case will do. Map 26 would start at 25 * 256 = 6400, just
    // past the array, and column 16 of row 5 would fall on column 0 of row 6, so out-of-range
    // numbers have to be refused before the index is formed.
    const Case cases[] = {
        {"Env\\Z030405.hgt", true},  {"Env/z030405.HGT", true},   {"Env\\Z030405.akm", false},
        {"Env\\Z030504.hgt", false}, {"Env\\Z000405.hgt", false}, {"Env\\Z260405.hgt", false},
        {"Env\\Z031605.hgt", false}, {"Env\\Z030416.hgt", false}, {"Env\\Z0304.hgt", false},
        {"Env\\Z03a405.hgt", false}, {"Env\\Z030405.xyz", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckZoneFile(c.name, zone), c.matches) << c.name;
    // One flipped bit in the contents is enough to break the match.
    zone[0] ^= 1;
    EXPECT_FALSE(CheckZoneFile("Env\\Z030405.hgt", zone));
}

}  // namespace
