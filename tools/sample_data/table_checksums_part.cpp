// The sample's "ServerTableCheckSum.bin": what a game server holding the same tables as the folder
// tells after a server move, one record per table (its size, its modification time and the sum of
// its bytes). Written last, once the tables it lists are in place.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/world_message_writers.h"

namespace {

constexpr const char* kListedTables[] = {"SL.bin", "UI/BF.bin", "UI/Dungeon.bin", "UI/Navi.bin",
                                         "UI/MobPos.bin"};

bool WriteTableChecksums(const std::filesystem::path& folder) {
    std::vector<test_support::TableChecksum> records;
    for (const char* name : kListedTables) {
        const std::filesystem::path path = folder / name;
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return false;
        test_support::TableChecksum record;
        record.size = static_cast<uint32_t>(bytes.size());
        record.modified = static_cast<int64_t>(status.st_mtime);
        for (char c : bytes) record.sum += static_cast<uint8_t>(c);
        records.push_back(record);
    }
    return test_support::WriteFileBytes(
        folder, "ServerTableCheckSum.bin",
        test_support::TableChecksumFile(static_cast<int32_t>(records.size()), records));
}

VEYL_SAMPLE_DATA_PART("table checksums", 95, WriteTableChecksums);

}  // namespace
