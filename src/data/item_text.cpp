#include "data/item_text.h"

#include <cstdlib>
#include <cstring>

#include "data/item_record.h"

namespace {

// Fields of the item record read here, by their offsets in the record.
constexpr size_t kStackFlagOffset = 256;       // 16-bit, non-zero: a counted item
constexpr size_t kFixedFlagOffset = 328;       // 8-bit
constexpr size_t kBaseDurabilityOffset = 406;  // read as 8 bits

const uint8_t* RecordBytes(int item_id) {
    return reinterpret_cast<const uint8_t*>(&g_ItemList[item_id]);
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

int BASE_NextToken(int* position, const char* text, char* out, int out_size) {
    if (position == nullptr || text == nullptr) return 0;
    const int length = static_cast<int>(std::strlen(text));
    if (out != nullptr && out_size > 0) out[0] = 0;
    if (*position < 0) *position = 0;
    if (*position >= length) {
        *position = length;
        return length;
    }
    const char* start = text + *position;
    const char* blank = std::strchr(start, ' ');
    int end = 0;
    if (blank != nullptr) {
        end = static_cast<int>(blank - text);
        *position = end + 1;
    } else {
        // The token runs to the end: it leaves out the line break that ends a line read from a
        // file (only that; a last line without one keeps its last character).
        end = length;
        while (end > *position && IsLineEnd(text[end - 1])) --end;
        *position = length;
    }
    if (out != nullptr && out_size > 0) {
        size_t n = static_cast<size_t>(end - (start - text));
        if (n > static_cast<size_t>(out_size - 1)) n = static_cast<size_t>(out_size - 1);
        std::memcpy(out, start, n);
        out[n] = 0;
    }
    return *position;
}

int BASE_ParseItemFields(ItemInstance* instance, const char* text) {
    if (instance == nullptr) return 0;
    std::memset(instance, 0, sizeof(ItemInstance));
    if (text == nullptr || text[0] == 0) return 0;
    int position = 0;
    auto next = [&] {
        char token[64];
        BASE_NextToken(&position, text, token, sizeof(token));
        return std::atoi(token);
    };
    const int item_id = next();
    if (item_id < 1 || item_id >= kItemRecordCount) return 0;
    const uint8_t* record = RecordBytes(item_id);
    int16_t stack_flag = 0;
    std::memcpy(&stack_flag, record + kStackFlagOffset, sizeof(stack_flag));
    const uint8_t fixed_flag = record[kFixedFlagOffset];
    instance->wItemId = static_cast<uint16_t>(item_id);
    if (stack_flag != 0) {
        instance->wAppearanceId = static_cast<uint16_t>(item_id);
        instance->wCount = static_cast<uint16_t>(next());
        return 1;
    }
    instance->wAppearanceId = static_cast<uint16_t>(next());
    const int refine = next();
    const int reduction = next();
    if (fixed_flag == 0) instance->byRefine = static_cast<uint8_t>(refine * 16 + reduction);
    for (int k = 0; k < 3; ++k) {
        instance->byOptionId[k] = static_cast<uint8_t>(next());
        instance->byOptionValue[k] = static_cast<uint8_t>(next());
    }
    if (fixed_flag == 0) {
        instance->byDurability = record[kBaseDurabilityOffset];
        instance->byMaxDurability = record[kBaseDurabilityOffset];
    }
    return 1;
}
