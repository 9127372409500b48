/*
 * Builds the bytes of the key files in memory. One writer pokes bindings into a zeroed table, the
 * other streams a count and its records in order. Both change the length last, so a test can get a
 * damaged file out of valid content.
 */
#include "support/writers/hot_key_writers.h"

#include <algorithm>

#include "support/writers.h"

namespace test_support {

std::vector<uint8_t> HotKeyFile(const std::vector<HotKeyBinding>& bindings, size_t size) {
    std::vector<uint8_t> table(396, 0);
    for (const HotKeyBinding& b : bindings) {
        // Entry 98 lands at bytes 392 and 393; an entry outside the table makes at() throw.
        table.at(static_cast<size_t>(b.entry) * 4) = b.key;
        table.at(static_cast<size_t>(b.entry) * 4 + 1) = b.modifier;
    }
    table.resize(size, 0);
    return table;
}

std::vector<uint8_t> SkillSetFile(const std::vector<SkillSetRecord>& records, int slots_per_record,
                                  std::optional<int32_t> count, size_t cut) {
    ByteWriter w;
    w.I32(count.value_or(static_cast<int32_t>(records.size())));
    for (const SkillSetRecord& record : records) {
        w.FixedText(record.name, 128);
        for (int slot = 0; slot < slots_per_record; ++slot) {
            auto pair = static_cast<size_t>(slot) < record.slots.size() ? record.slots[slot]
                                                                        : std::pair<int32_t, int32_t>{0, 0};
            w.I32(pair.first);
            w.I32(pair.second);
        }
    }
    std::vector<uint8_t> bytes = w.Data();
    // A cut larger than the file leaves it empty instead of wrapping the size.
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    return bytes;
}

}  // namespace test_support
