// The table check after a server move: the server's checksums of its game tables (0x10A4) against
// the local "ServerTableCheckSum.bin", a count and one 24-byte record per table in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/message_types.h"
inline constexpr const char* kTableChecksumFile = "ServerTableCheckSum.bin";
// Where the records of 0x10A4 begin.
inline constexpr size_t kTableChecksumMessageRecords = 16;

#pragma pack(push, 1)
struct TableChecksumRecord {
    uint32_t dwFileSize;
    uint8_t byUnread4[4];
    int64_t llModified;  // seconds since 1970
    uint32_t dwChecksum;
    uint8_t byUnread20[4];
};
#pragma pack(pop)
static_assert(sizeof(TableChecksumRecord) == 24);
static_assert(offsetof(TableChecksumRecord, llModified) == 8);
static_assert(offsetof(TableChecksumRecord, dwChecksum) == 16);

// No message can carry more records than this (its size is 16 bits); a file is never read past one
// record more, which already makes the tables differ.
inline constexpr size_t kMaxComparedTables =
    (UINT16_MAX - kTableChecksumMessageRecords) / sizeof(TableChecksumRecord);
inline constexpr size_t kMaxTableChecksumFileBytes =
    4 + (kMaxComparedTables + 1) * sizeof(TableChecksumRecord);

// The local records of the file's bytes: none for a count below 1, else as many whole records as
// the count names and the bytes hold (bytes past them are ignored).
std::vector<TableChecksumRecord> ParseTableChecksums(std::span<const uint8_t> file);

// The file's records read from the program folder; nothing when it cannot be opened.
std::optional<std::vector<TableChecksumRecord>> ReadTableChecksumFile();

// Whether any local record differs from the message's record of the same index in its file size,
// time or checksum; a local record the message (of `nSize` bytes) does not hold whole differs.
bool TablesDiffer(std::span<const TableChecksumRecord> local, const char* pMsg, size_t nSize);
