// Formatting with texts that come from data tables as printf formats. A table text is outside
// input: its conversions are checked against the arguments actually passed before anything is
// formatted, and a text that does not fit them is shown as it stands instead. The tables were
// written for a compiler where "%I64d" is the 64-bit conversion and "%ld" a 32-bit one; both are
// taken here and printed from the argument's own width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace text_format {

enum class ArgKind : uint8_t { kInt32, kInt64, kDouble, kText, kPointer };

// One argument as the checker sees it.
struct Arg {
    ArgKind kind = ArgKind::kInt32;
    bool is_unsigned = false;
    int64_t i = 0;
    double d = 0;
    const void* p = nullptr;
};

template <typename T>
Arg MakeArg(T value) {
    Arg arg;
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        arg.kind = ArgKind::kText;
        arg.p = value;
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        arg.kind = ArgKind::kPointer;
        arg.p = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = ArgKind::kDouble;
        arg.d = static_cast<double>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return MakeArg(static_cast<std::underlying_type_t<T>>(value));
    } else {
        static_assert(std::is_integral_v<T>, "table texts format numbers, texts and pointers only");
        arg.kind = sizeof(T) <= 4 ? ArgKind::kInt32 : ArgKind::kInt64;
        arg.is_unsigned = std::is_unsigned_v<T>;
        arg.i = static_cast<int64_t>(value);
    }
    return arg;
}

// Formats `format` with `args` into `buffer` (cut to size - 1 bytes and always terminated when size
// is not 0) when every conversion matches its argument; otherwise copies `format` unformatted.
// Returns the length of the whole result, as snprintf does. A null format gives an empty text.
int FormatChecked(char* buffer, size_t size, const char* format, std::span<const Arg> args);

// True when `format` may be used with arguments of these kinds.
bool FormatFits(const char* format, std::span<const Arg> args);

}  // namespace text_format

// The one way to use a table text as a format (see above).
template <typename... Args>
int FormatTableText(char* buffer, size_t size, const char* format, Args... args) {
    const text_format::Arg list[sizeof...(Args) + 1] = {text_format::MakeArg(args)..., text_format::Arg{}};
    return text_format::FormatChecked(buffer, size, format, std::span(list, sizeof...(Args)));
}

// A signed 64-bit number in decimal: what the tables and the original code wrote as "%I64d".
// Returns the length of the whole result, as snprintf does.
int FormatInt64(char* buffer, size_t size, int64_t value);

// Writes `digits` with a ',' before every third character from the right into `out` (zeroed
// first). 0 when a pointer is missing or the result and its terminator do not fit into out_size.
int FormatThousands(const char* digits, char* out, int out_size);
