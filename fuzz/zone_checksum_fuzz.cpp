// The zone checksum table and the zone-file check: the first byte picks which, the rest is the
// table, or a zone file whose name is taken from its first bytes.
#include <string>
#include <vector>

#include "data/zone_checksum.h"
#include "fuzz_seeds.h"
#include "table_fuzz_support.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<uint8_t> sums(kZoneFileKindCount * kZoneCheckEntryCount, 3);
    std::string zone = "Env\\Z010203.akm";
    std::vector<uint8_t> zone_input(zone.begin(), zone.end());
    zone_input.push_back(0);
    zone_input.insert(zone_input.end(), {1, 2, 3, 4});
    return {
        fuzz_support::Seed(0, test_support::CheckSumTableFile(sums, test_support::SampleZoneCheckKey(1))),
        fuzz_support::Seed(1, zone_input),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_support::PrepareTableFolder();
    std::span<const uint8_t> content(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        fuzz_support::WriteInput("Env/CData.bin", content);
        BASE_ReadCheckSumTable();
    } else {
        // "name\0bytes": the name is any text, the bytes the file.
        size_t end = 0;
        while (end < content.size() && content[end] != 0) ++end;
        std::string name(content.begin(), content.begin() + static_cast<ptrdiff_t>(end));
        CheckZoneFile(name, content.subspan(std::min(end + 1, content.size())));
    }
    return 0;
}
