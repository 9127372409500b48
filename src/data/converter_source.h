// What the table converters share: reading a source line by line with a line bound, splitting
// rows into blank-separated columns, reading numbers as the sources write them and storing fields
// at their byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace converter_source {

void Box(const std::string& text, const std::string& caption);
// A text formatted with two numbers ("IDX %d Desc : %d").
std::string Format(const char* format, int a, int b);

// Lines of a source, read with the converter's line bound: a longer line comes in pieces, each
// taken as a line of its own, as the converters have always read them. Line ends are dropped.
class SourceLines {
public:
    SourceLines(const char* game_path, const char* mode, size_t bound);

    bool IsOpen() const { return file_ != nullptr; }
    bool Next(std::string& line);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::vector<char> buffer_;
};

// The blank-separated columns of a row.
std::vector<std::string> Columns(const std::string& line);

// A number as "%d" (or "%x" when `hex`, "%u") reads it; the caller keeps its low bytes. A token
// that holds no number, or one that fits neither a signed nor an unsigned 32-bit value, is refused.
bool ParseNumber(const std::string& token, bool hex, int64_t& value);

// The low `width` bytes of `value` at `offset`, little-endian (8 bytes widen with the sign).
void Put(uint8_t* record, size_t offset, int width, int64_t value);

// One numeric field of a record: its byte offset and width and its 1-based source column.
struct Field {
    uint16_t offset;
    uint8_t width;
    uint8_t column;
    bool hex = false;
};

// Stores every field; false when a column is missing or holds no number.
bool StoreFields(uint8_t* record, std::span<const Field> fields, const std::vector<std::string>& columns);

// The ability id of the last (or, with `first`, the first) non-empty item-effect entry named
// `name`; `found` false when none.
uint32_t FindEffect(const std::string& name, bool& found, bool first = false);

// `text` in a field of `capacity` bytes, cut to capacity - 1 and terminated.
void CopyText(char* dest, size_t capacity, const std::string& text);

// The highest column a field table reads.
int LastColumn(std::span<const Field> fields);

}  // namespace converter_source
