/*
 * Finds out whether the local table checksum file agrees with the records a server message
 * carries. The file's bytes are read up to a fixed limit and parsed into records, which are the
 * local side of the comparison by index. The functions share no state, and both the file and the
 * message are bounded by the bytes really held, not by a count they claim.
 */
#include "field/messages/table_checksums.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/path_resolver.h"

std::vector<TableChecksumRecord> ParseTableChecksums(std::span<const uint8_t> file) {
    int32_t count = 0;
    if (file.size() < sizeof(count)) return {};
    std::memcpy(&count, file.data(), sizeof(count));
    if (count < 1) return {};
    const size_t held = (file.size() - sizeof(count)) / sizeof(TableChecksumRecord);
    // The count was found positive above, so the conversion is sound. With 5 counted but 60 bytes
    // after the count, only 2 whole records are taken.
    const size_t n = std::min(static_cast<size_t>(count), held);
    std::vector<TableChecksumRecord> records(n);
    if (n > 0) std::memcpy(records.data(), file.data() + sizeof(count), n * sizeof(TableChecksumRecord));
    return records;
}

std::optional<std::vector<TableChecksumRecord>> ReadTableChecksumFile() {
    std::FILE* file = platform::fs::OpenFile(kTableChecksumFile, "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<uint8_t> bytes(kMaxTableChecksumFileBytes);
    // The buffer shrinks to what was read. An empty file therefore gives an empty list, while
    // nullopt is kept for a file that did not open.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return ParseTableChecksums(bytes);
}

bool TablesDiffer(std::span<const TableChecksumRecord> local, const char* pMsg, size_t nSize) {
    // The size is compared first because the subtraction is unsigned and would wrap for a short
    // message.
    const size_t held = nSize > kTableChecksumMessageRecords
                            ? (nSize - kTableChecksumMessageRecords) / sizeof(TableChecksumRecord)
                            : 0;
    // Only missing records count as a difference: extra records in the message are ignored, and an
    // empty local list never differs.
    if (local.size() > held) return true;
    for (size_t i = 0; i < local.size(); ++i) {
        TableChecksumRecord theirs;
        std::memcpy(&theirs, pMsg + kTableChecksumMessageRecords + i * sizeof(theirs), sizeof(theirs));
        const TableChecksumRecord& mine = local[i];
        if (mine.dwFileSize != theirs.dwFileSize || mine.llModified != theirs.llModified ||
            mine.dwChecksum != theirs.dwChecksum)
            return true;
    }
    return false;
}
