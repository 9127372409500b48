/*
 * Cuts blank-separated text into tokens, turns them into 32-bit numbers and fills an item instance
 * from those numbers. One position, held by the caller, is handed down through the token and
 * number readers, so the calls must follow the order of the fields in the text. The item's record,
 * read at raw byte offsets, decides which fields follow the id.
 */
#include "data/item_text.h"

#include <cctype>
#include <cstring>

#include "data/item_record.h"
#include "data/number_text.h"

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
        // Two blanks in a row give an empty token, which NextTokenNumber reads as 0.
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
        // Only the copy is cut to the buffer; *position has already moved past the whole token, so
        // the next call does not start in its tail.
        size_t n = static_cast<size_t>(end - (start - text));
        if (n > static_cast<size_t>(out_size - 1)) n = static_cast<size_t>(out_size - 1);
        std::memcpy(out, start, n);
        out[n] = 0;
    }
    return *position;
}

bool NextTokenNumber(int* position, const char* text, int32_t* value) {
    char token[64];
    BASE_NextToken(position, text, token, sizeof(token));
    const char* p = token;
    if (number_text::ReadInt(p, *value)) return true;
    *value = 0;
    // No digits where a number should start reads 0; digits that did not fit are refused.
    p = token;
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') ++p;
    return !std::isdigit(static_cast<unsigned char>(*p));
}

int BASE_ParseItemFields(ItemInstance* instance, const char* text) {
    if (instance == nullptr) return 0;
    std::memset(instance, 0, sizeof(ItemInstance));
    if (text == nullptr || text[0] == 0) return 0;
    int position = 0;
    bool fits = true;
    auto next = [&] {
        int32_t value = 0;
        // The call stands left of && so that its token is consumed even after an earlier number
        // failed.
        fits = NextTokenNumber(&position, text, &value) && fits;
        return value;
    };
    const int32_t item_id = next();
    if (!fits || item_id < 1 || item_id >= kItemRecordCount) return 0;
    const uint8_t* record = RecordBytes(item_id);
    int16_t stack_flag = 0;
    std::memcpy(&stack_flag, record + kStackFlagOffset, sizeof(stack_flag));
    const uint8_t fixed_flag = record[kFixedFlagOffset];
    // Filled aside and copied out only when every number fits, so a failure halfway leaves the
    // caller's instance clear.
    ItemInstance item{};
    item.wItemId = static_cast<uint16_t>(item_id);
    if (stack_flag != 0) {
        item.wAppearanceId = static_cast<uint16_t>(item_id);
        item.wCount = static_cast<uint16_t>(next());
    } else {
        item.wAppearanceId = static_cast<uint16_t>(next());
        // Both numbers are read even when the fixed flag discards them; otherwise the option pairs
        // would start two tokens early.
        const uint32_t refine = static_cast<uint32_t>(next());
        const uint32_t reduction = static_cast<uint32_t>(next());
        // For levels up to 15 the refine level takes the high four bits and the reduction the low
        // four: 5 and 3 give 5 * 16 + 3 = 83.
        if (fixed_flag == 0) item.byRefine = static_cast<uint8_t>(refine * 16u + reduction);
        for (int k = 0; k < 3; ++k) {
            item.byOptionId[k] = static_cast<uint8_t>(next());
            item.byOptionValue[k] = static_cast<uint8_t>(next());
        }
        if (fixed_flag == 0) {
            item.byDurability = record[kBaseDurabilityOffset];
            item.byMaxDurability = record[kBaseDurabilityOffset];
        }
    }
    if (!fits) return 0;
    std::memcpy(instance, &item, sizeof(ItemInstance));
    return 1;
}
