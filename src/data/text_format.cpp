#include "data/text_format.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace text_format {
namespace {

// Widths and precisions beyond this are no layout a window shows; they only make huge texts.
constexpr int kMaxFieldWidth = 1024;

// What the length letters asked for, used by Fits for matching. The printed length comes from the
// argument's kind, except that BuildSpec keeps kChar and kShort because they narrow the value: 300
// under "%hhd" prints 44.
enum class Length : uint8_t { kNone, kChar, kShort, kLong, kLongLong, kSize, kInt32, kLongDouble };

// One bit per flag, so a repeated flag such as "--" collapses into one and cannot lengthen the
// text BuildSpec writes.
enum Flag : uint8_t { kMinus = 1, kPlus = 2, kSpace = 4, kHash = 8, kZero = 16 };

// One parsed conversion. A star leaves `width` or `precision` at its default; the value then comes
// from the argument list.
struct Spec {
    uint8_t flags = 0;
    bool width_star = false;
    int width = -1;  // -1: none
    bool has_precision = false;
    bool precision_star = false;
    int precision = 0;
    Length length = Length::kNone;
    char conversion = 0;
};

// Stops at the first character that is not a digit. No digits give 0 and true, so "%.f" has
// precision 0. The limit is tested after each digit, so the value is at most 1024 before the next
// multiplication and cannot overflow.
bool ReadField(const char* format, size_t& at, int& value) {
    value = 0;
    while (format[at] >= '0' && format[at] <= '9') {
        value = value * 10 + (format[at] - '0');
        if (value > kMaxFieldWidth) return false;
        ++at;
    }
    return true;
}

// Reads the conversion after a '%' at `at` (just past the '%'). False for anything this formatter
// does not take: positional arguments, %n, wide texts, unknown letters, oversized fields.
bool ParseSpec(const char* format, size_t& at, Spec& spec) {
    spec = Spec{};
    // `continue` goes on to the next flag; any other character leaves the switch and meets the
    // break below it, with `at` still on that character.
    for (;; ++at) {
        switch (format[at]) {
            case '-':
                spec.flags |= kMinus;
                continue;
            case '+':
                spec.flags |= kPlus;
                continue;
            case ' ':
                spec.flags |= kSpace;
                continue;
            case '#':
                spec.flags |= kHash;
                continue;
            case '0':
                spec.flags |= kZero;
                continue;
            default:
                break;
        }
        break;
    }
    if (format[at] == '*') {
        spec.width_star = true;
        ++at;
    } else if (format[at] >= '1' && format[at] <= '9') {
        // Leading zeros were taken as flags above, so "%08d" arrives here with kZero set and reads
        // width 8.
        if (!ReadField(format, at, spec.width)) return false;
        // A number followed by '$' selects an argument by position, while arguments here are taken
        // strictly in order.
        if (format[at] == '$') return false;
    }
    if (format[at] == '.') {
        ++at;
        spec.has_precision = true;
        if (format[at] == '*') {
            spec.precision_star = true;
            ++at;
        } else if (!ReadField(format, at, spec.precision)) {
            return false;
        }
    }
    switch (format[at]) {
        case 'h':
            ++at;
            spec.length = format[at] == 'h' ? (++at, Length::kChar) : Length::kShort;
            break;
        case 'l':
            ++at;
            spec.length = format[at] == 'l' ? (++at, Length::kLongLong) : Length::kLong;
            break;
        case 'q':
        case 'j':
            ++at;
            spec.length = Length::kLongLong;
            break;
        case 'z':
        case 't':
            ++at;
            spec.length = Length::kSize;
            break;
        case 'L':
            ++at;
            spec.length = Length::kLongDouble;
            break;
        case 'I':
            ++at;
            // The second character is looked at only when the first one matched, so a format that
            // ends here is not read past its terminator.
            if (format[at] == '6' && format[at + 1] == '4') {
                at += 2;
                spec.length = Length::kLongLong;
            } else if (format[at] == '3' && format[at + 1] == '2') {
                at += 2;
                spec.length = Length::kInt32;
            } else {
                spec.length = Length::kSize;
            }
            break;
        default:
            break;
    }
    spec.conversion = format[at];
    // A format that ends inside a conversion, such as "50%", is refused before `at` could step
    // over the terminator.
    if (spec.conversion == '\0') return false;
    ++at;
    return true;
}

bool IsInteger(const Arg& arg) {
    return arg.kind == ArgKind::kInt32 || arg.kind == ArgKind::kInt64;
}

// The argument fits the conversion: its kind, and for integers its width as the length says it.
bool Fits(const Spec& spec, const Arg& arg) {
    // snprintf reads its argument by the letter alone, so a kind let through wrongly here would be
    // read as another type.
    switch (spec.conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            switch (spec.length) {
                case Length::kNone:
                case Length::kChar:
                case Length::kShort:
                case Length::kInt32:
                    return arg.kind == ArgKind::kInt32;
                case Length::kLongLong:
                    return arg.kind == ArgKind::kInt64;
                case Length::kLong:  // 32 bits where the tables were written, 64 here
                case Length::kSize:
                    return IsInteger(arg);
                case Length::kLongDouble:
                    return false;
            }
            return false;
        case 'c':
            return spec.length == Length::kNone && arg.kind == ArgKind::kInt32;
        case 's':
            // "%hs" is taken as a narrow text and BuildSpec drops the 'h'; "%ls" would read wide
            // characters and is refused.
            return (spec.length == Length::kNone || spec.length == Length::kShort) &&
                   arg.kind == ArgKind::kText;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return (spec.length == Length::kNone || spec.length == Length::kLong) &&
                   arg.kind == ArgKind::kDouble;
        case 'p':
            return spec.length == Length::kNone &&
                   (arg.kind == ArgKind::kPointer || arg.kind == ArgKind::kText);
        // 'n', unknown letters and a '%' after flags or a width pass ParseSpec and are turned down
        // here.
        default:
            return false;
    }
}

// The same limit as ReadField, in both directions: a negative width means left alignment and a
// negative precision means none. It also keeps the negation and the four-digit fields in BuildSpec
// within range.
bool StarFits(const Arg& arg) {
    return arg.kind == ArgKind::kInt32 && arg.i >= -kMaxFieldWidth && arg.i <= kMaxFieldWidth;
}

// Writes into the caller's buffer, counting the whole length as snprintf does.
class Output {
public:
    // A null buffer and a size of 0 become one state, size_ == 0, in which nothing is written and
    // only the length grows.
    Output(char* buffer, size_t size) : buffer_(size != 0 ? buffer : nullptr), size_(buffer_ ? size : 0) {}

    void Literal(const char* text, size_t n) {
        if (size_ != 0) {
            const size_t at = Position();
            // One byte stays reserved for the terminator, so a full buffer gives a `take` of 0.
            const size_t take = std::min(n, size_ - 1 - at);
            if (take != 0) std::memcpy(buffer_ + at, text, take);
            buffer_[at + take] = '\0';
        }
        total_ += n;
    }

    // T must be the type that `spec` names. With size 5 and "abc" already written, the number 1234
    // starts at 3 with 2 bytes left: the buffer ends as "abc1" and total_ becomes 7.
    template <typename T>
    void Convert(const char* spec, T value) {
        const size_t at = Position();
        const int n =
            std::snprintf(size_ != 0 ? buffer_ + at : nullptr, size_ != 0 ? size_ - at : 0, spec, value);
        // A negative result is an snprintf error and adds nothing to the length.
        if (n > 0) total_ += static_cast<size_t>(n);
    }

    int Total() const { return static_cast<int>(std::min<size_t>(total_, INT_MAX)); }

private:
    // Once the text has outgrown the buffer this stays on the last byte, so later writes only
    // renew the terminator. With size_ 0 the subtraction wraps to the largest size_t, and the
    // callers do not use the result as an address.
    size_t Position() const { return std::min(total_, size_ - 1); }

    char* buffer_;
    size_t size_;
    size_t total_ = 0;
};

// The conversion as this compiler's printf takes it, with the argument's own width.
void BuildSpec(const Spec& spec, const Arg* width_arg, const Arg* precision_arg, const Arg& arg, char* out) {
    // The longest text is '%', five flags, a four-digit width, '.' with four digits, two length
    // letters, the conversion and the final 0: 19 bytes, which `out` must hold.
    size_t n = 0;
    out[n++] = '%';
    uint8_t flags = spec.flags;
    int width = spec.width;
    if (width_arg != nullptr) {
        width = static_cast<int>(width_arg->i);
        // "%*d" with -8 becomes "%-8d".
        if (width < 0) {
            flags |= kMinus;
            width = -width;
        }
    }
    static constexpr struct {
        Flag flag;
        char c;
    } kFlags[] = {{kMinus, '-'}, {kPlus, '+'}, {kSpace, ' '}, {kHash, '#'}, {kZero, '0'}};
    for (const auto& f : kFlags)
        if (flags & f.flag) out[n++] = f.c;
    if (width >= 0) n += static_cast<size_t>(std::snprintf(out + n, 8, "%d", width));
    int precision = spec.precision;
    bool has_precision = spec.has_precision;
    if (precision_arg != nullptr) {
        precision = static_cast<int>(precision_arg->i);
        has_precision = precision >= 0;  // a negative precision counts as none
    }
    if (has_precision) n += static_cast<size_t>(std::snprintf(out + n, 9, ".%d", precision));
    // A 64-bit argument turns "%I64d" or "%ld" into "%lld"; a 32-bit one turns "%ld" into "%d".
    // 'c' takes a plain int and no length letters.
    if (IsInteger(arg) && spec.conversion != 'c') {
        if (arg.kind == ArgKind::kInt64) {
            out[n++] = 'l';
            out[n++] = 'l';
        } else if (spec.length == Length::kChar) {
            out[n++] = 'h';
            out[n++] = 'h';
        } else if (spec.length == Length::kShort) {
            out[n++] = 'h';
        }
    }
    out[n++] = spec.conversion;
    out[n] = '\0';
}

// The casts give snprintf the exact type that the length letters from BuildSpec announce; the two
// must be changed together.
void Convert(Output& out, const char* spec, char conversion, const Arg& arg) {
    switch (conversion) {
        case 'd':
        case 'i':
            if (arg.kind == ArgKind::kInt64)
                out.Convert(spec, static_cast<long long>(arg.i));
            else
                out.Convert(spec, static_cast<int>(arg.i));
            return;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            // A negative 32-bit argument is held sign-extended, so it goes through uint32_t to
            // keep its 32-bit pattern: -1 under "%u" prints 4294967295.
            if (arg.kind == ArgKind::kInt64)
                out.Convert(spec, static_cast<unsigned long long>(arg.i));
            else
                out.Convert(spec, static_cast<unsigned>(static_cast<uint32_t>(arg.i)));
            return;
        case 'c':
            out.Convert(spec, static_cast<int>(arg.i));
            return;
        case 's':
            out.Convert(spec, arg.p != nullptr ? static_cast<const char*>(arg.p) : "(null)");
            return;
        case 'p':
            out.Convert(spec, arg.p);
            return;
        // After Fits only the floating-point letters are left for this branch.
        default:
            out.Convert(spec, arg.d);
            return;
    }
}

}  // namespace

// Arguments left over at the end are no mismatch: a text may use fewer values than it is given,
// but not more.
bool FormatFits(const char* format, std::span<const Arg> args) {
    if (format == nullptr) return false;
    size_t next = 0;
    auto take = [&]() -> const Arg* { return next < args.size() ? &args[next++] : nullptr; };
    for (size_t at = 0; format[at] != '\0';) {
        if (format[at++] != '%') continue;
        if (format[at] == '%') {
            ++at;
            continue;
        }
        Spec spec;
        if (!ParseSpec(format, at, spec)) return false;
        if (spec.width_star) {
            const Arg* arg = take();
            if (arg == nullptr || !StarFits(*arg)) return false;
        }
        if (spec.precision_star) {
            const Arg* arg = take();
            if (arg == nullptr || !StarFits(*arg)) return false;
        }
        const Arg* arg = take();
        if (arg == nullptr || !Fits(spec, *arg)) return false;
    }
    return true;
}

int FormatChecked(char* buffer, size_t size, const char* format, std::span<const Arg> args) {
    Output out(buffer, size);
    if (format == nullptr) {
        out.Literal("", 0);
        return 0;
    }
    // The whole format is checked before the first byte is written, so a late mismatch cannot
    // leave a half-formatted text. "100% sure" without arguments parses as a space flag and 's',
    // finds no argument and is copied unchanged.
    if (!FormatFits(format, args)) {
        out.Literal(format, std::strlen(format));
        return out.Total();
    }
    // Terminates the buffer for an empty format, for which the loop below does not run.
    out.Literal("", 0);
    size_t next = 0;
    size_t at = 0;
    while (format[at] != '\0') {
        const char* percent = std::strchr(format + at, '%');
        const size_t end = percent != nullptr ? static_cast<size_t>(percent - format) : std::strlen(format);
        out.Literal(format + at, end - at);
        if (percent == nullptr) break;
        at = end + 1;
        if (format[at] == '%') {
            out.Literal("%", 1);
            ++at;
            continue;
        }
        Spec spec;
        ParseSpec(format, at, spec);  // checked above
        // The same order as in FormatFits, whose success guarantees that these indexes exist.
        const Arg* width_arg = spec.width_star ? &args[next++] : nullptr;
        const Arg* precision_arg = spec.precision_star ? &args[next++] : nullptr;
        const Arg& arg = args[next++];
        char text[40];
        BuildSpec(spec, width_arg, precision_arg, arg, text);
        Convert(out, text, spec.conversion, arg);
    }
    return out.Total();
}

}  // namespace text_format

int FormatInt64(char* buffer, size_t size, int64_t value) {
    // With size 0 the buffer may be null, and the returned length still counts every digit.
    return std::snprintf(size != 0 ? buffer : nullptr, size, "%lld", static_cast<long long>(value));
}

int FormatThousands(const char* digits, char* out, int out_size) {
    if (digits == nullptr || out == nullptr || out_size < 1) return 0;
    std::memset(out, 0, static_cast<size_t>(out_size));
    size_t n = std::strlen(digits);
    size_t total = n == 0 ? 0 : n + (n - 1) / 3;
    if (total + 1 > static_cast<size_t>(out_size)) return 0;
    size_t write = total;
    for (size_t k = 0; k < n; ++k) {
        if (k > 0 && k % 3 == 0) out[--write] = ',';
        out[--write] = digits[n - 1 - k];
    }
    return 1;
}
