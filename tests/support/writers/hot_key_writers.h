// Writers of the per-player key files: the hot-key table and the two skill-set files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct HotKeyBinding {
    int entry;
    uint8_t key;
    uint8_t modifier;
};

// "UI\HotKey.bin": 99 entries of 4 bytes (key, modifier, 2 zero bytes); entries not given are
// zero. `size` cuts the file or pads it with zeros (396 is the table's size).
std::vector<uint8_t> HotKeyFile(const std::vector<HotKeyBinding>& bindings, size_t size = 396);

struct SkillSetRecord {
    std::string name;  // written into the 128-byte field; 128 or more bytes leave no terminator
    std::vector<std::pair<int32_t, int32_t>> slots;  // (kind, id) from slot 0; the rest are zero
};

// "UI\HKSkill.bin" (8 slots a record) or "UI\BAHKSkill.bin" (32 slots): a signed 32-bit count
// (the number of records unless given), then the records. `cut` drops that many bytes off the end.
std::vector<uint8_t> SkillSetFile(const std::vector<SkillSetRecord>& records, int slots_per_record,
                                  std::optional<int32_t> count = {}, size_t cut = 0);

}  // namespace test_support
