// The three key texts of the table scrambling and the zone checksums: `TableKey` (107 bytes),
// `ItemTableKey` (102 bytes) and `ZoneCheckKey` (one of nine texts chosen by the edition). The
// readers here and the table tools that write the files must use the same texts, so they are
// deployment settings (hex bytes in deploy.ini) kept in this one place, never written in source.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// A key text as the readers use it: its bytes in a 256-byte buffer and its length, which excludes
// the terminating zero. Length 0 means the setting is missing or not a text of the right length.
struct KeyText {
    uint8_t bytes[256] = {};
    int length = 0;

    bool Valid() const { return length > 0; }
    std::span<const uint8_t> Bytes() const { return {bytes, static_cast<size_t>(length)}; }
};

inline constexpr int kTableKeyLength = 107;
inline constexpr int kItemTableKeyLength = 102;
inline constexpr int kZoneCheckKeyCount = 9;

// Setting names in deploy.ini. The zone keys are numbered 1 to 9 as the texts of the edition table.
inline constexpr const char* kTableKeySetting = "TableKey";
inline constexpr const char* kItemTableKeySetting = "ItemTableKey";
std::string ZoneCheckKeySetting(int number);

// The text number (1 to 9) that an edition uses; 9 is the default for 1, 3, 4 and any other code.
int ZoneCheckKeyNumber(int edition);
// The length in bytes of zone key text `number` (1 to 9); 0 for other numbers.
int ZoneCheckKeyLength(int number);

// The keys, read from the deployment settings on each call. A text must have exactly its length
// and contain no zero byte; anything else gives an invalid key and the tables it guards fail.
KeyText TableKey();
KeyText ItemTableKey();
KeyText ZoneCheckKey(int edition);
