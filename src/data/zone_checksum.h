// The table of expected zone-file checksums ("Env\CData.bin") and the check of a zone file
// against it. Four arrays, one per zone file kind, indexed by (map - 1) * 256 + row * 16 + column.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct KeyText;

inline constexpr int kZoneFileKindCount = 4;  // .akm, .dat, .hgt, .att
inline constexpr int kZoneCheckEntryCount = 6400;

// Descrambled once loaded; while the table has not loaded they hold what was read.
extern uint8_t g_ZoneCheckSum[kZoneFileKindCount][kZoneCheckEntryCount];

// Reads the table with the edition's zone key. 0 for a missing file, a guard that is 0 or does not
// match its array, or a missing key; the scene manager keeps the result as its loaded flag.
int BASE_ReadCheckSumTable();

// The 8-bit checksum of a zone file's bytes: the sum of key[i mod L] * i + b[i], modulo 256.
uint8_t ZoneFileChecksum(std::span<const uint8_t> bytes, const KeyText& key);

// The array (0 to 3) of a zone file name by its extension, -1 for another extension.
int ZoneFileKind(std::string_view file_name);

// The map (1..25), zone column and zone row (0..15) that a zone file name ("Env\Z%02d%02d%02d.akm"
// and the like) carries as two digits each at characters 5, 7 and 9. False, with nothing written,
// when a number is missing or out of range.
bool ParseZoneFileName(std::string_view file_name, int* map, int* column, int* row);

// True when `bytes`, the content of the zone file `file_name` ("Env\Z%02d%02d%02d.akm" and the
// like), match their expected checksum. A name whose map, column or row is outside the table, or
// whose extension is not a zone file's, never matches.
bool CheckZoneFile(std::string_view file_name, std::span<const uint8_t> bytes);
