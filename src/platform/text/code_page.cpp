/*
 * Maps editions to code pages, tells lead bytes and converts between a code page and Unicode
 * through iconv. ToUtf8, FromUtf8 and ToCodePoints all run through Convert, which takes its
 * converter from a cache of the calling thread and so needs no lock. The active code page is one
 * atomic number for the whole process; the functions here that need a code page take it as an
 * argument.
 */
#include "platform/text/code_page.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace platform::text {
namespace {

std::atomic<int> g_active_code_page{1252};

const char* IconvName(int code_page) {
    switch (code_page) {
        case 949:
            return "CP949";
        case 932:
            return "CP932";
        case 936:
            return "CP936";
        case 950:
            return "CP950";
        case 1251:
            return "CP1251";
        case 874:
            return "CP874";
        case 1254:
            return "CP1254";
        default:
            return "CP1252";
    }
}

// Opening a converter costs far more than a short conversion, and text is converted for every
// label drawn: each thread keeps the converters it opened, handed out in their initial state.
class ConverterCache {
public:
    ConverterCache() = default;
    // A copy would close the same converters a second time.
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;
    ~ConverterCache() {
        for (const Entry& entry : entries_) iconv_close(entry.cd);
    }

    // The converter between the two encodings; (iconv_t)-1 when iconv has none.
    iconv_t Get(const char* to, const char* from) {
        for (const Entry& entry : entries_) {
            if (entry.to == to && entry.from == from) {
                // The last conversion may have stopped in the middle of a sequence; this call with
                // null pointers puts the converter back to its initial state.
                iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
                return entry.cd;
            }
        }
        iconv_t cd = iconv_open(to, from);
        // A failed opening is not kept, so the next call for that pair tries again.
        if (cd != reinterpret_cast<iconv_t>(-1)) entries_.push_back({to, from, cd});
        return cd;
    }

private:
    struct Entry {
        std::string to, from;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

// A converter carries state between calls and must not serve two threads at once. The cache closes
// its converters when the thread ends.
thread_local ConverterCache t_converters;

// Converts with iconv, replacing what cannot be converted by `replacement` and going on.
std::string Convert(std::string_view input, const char* to, const char* from, std::string_view replacement,
                    size_t unit) {
    std::string out;
    iconv_t cd = t_converters.Get(to, from);
    // Without a converter the bytes are returned as they came.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
    const char* in_ptr = input.data();
    size_t in_left = input.size();
    char buffer[4096];
    while (in_left > 0) {
        char* out_ptr = buffer;
        size_t out_left = sizeof(buffer);
        size_t r = iconv(cd, const_cast<char**>(&in_ptr), &in_left, &out_ptr, &out_left);
        // Output produced before an error is valid and must be kept, so it is appended before the
        // result is examined.
        out.append(buffer, out_ptr - buffer);
        if (r == static_cast<size_t>(-1)) {
            // The buffer is full but the input is sound: iconv has moved in_ptr on, and the next
            // round continues from there.
            if (errno == E2BIG) continue;
            // Invalid or incomplete sequence: replace one input unit and go on.
            out.append(replacement);
            // One invalid byte between "A" and "B" gives "A?B". The minimum keeps the skip inside
            // the input.
            size_t skip = std::min(in_left, unit);
            in_ptr += skip;
            in_left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

}  // namespace

int CodePageForEdition(int edition) {
    switch (edition) {
        case 1:
            return 949;
        case 2:
            return 932;
        case 3:
            return 936;
        case 4:
            return 950;
        case 5:
            return 1251;
        case 7:
            return 874;
        case 9:
            return 936;
        case 11:
            return 1254;
        default:
            return 1252;  // 0, 6, 8, 10 and anything unknown
    }
}

int ActiveCodePage() {
    // Relaxed order is enough because the number stands alone and announces no other data.
    return g_active_code_page.load(std::memory_order_relaxed);
}
void SetActiveCodePage(int code_page) {
    g_active_code_page.store(code_page, std::memory_order_relaxed);
}

bool IsDoubleByteCodePage(int code_page) {
    return code_page == 949 || code_page == 932 || code_page == 936 || code_page == 950;
}

// Second bytes can fall in the same ranges, so the answer holds only for a byte at a character
// boundary.
bool IsLeadByte(int code_page, uint8_t byte) {
    switch (code_page) {
        case 932:
            // The gap between the ranges holds the single-byte half-width katakana.
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case 936:
        case 949:
        case 950:
            return byte >= 0x81 && byte <= 0xFE;
        default:
            return false;
    }
}

std::string ToUtf8(std::string_view bytes, int code_page) {
    return Convert(bytes, "UTF-8", IconvName(code_page), "?", 1);
}

std::string FromUtf8(std::string_view utf8, int code_page) {
    // The suffix asks iconv to approximate characters the code page lacks. It is part of the cache
    // key too.
    std::string to = std::string(IconvName(code_page)) + "//TRANSLIT";
    return Convert(utf8, to.c_str(), "UTF-8", "?", 1);
}

std::u32string ToCodePoints(std::string_view bytes, int code_page) {
    // The length of 4 is needed because the literal holds zero bytes. A full UTF-32 unit as
    // replacement keeps the output aligned for the loop below.
    std::string utf32 = Convert(bytes, "UTF-32LE", IconvName(code_page), std::string("?\0\0\0", 4), 1);
    std::u32string out(utf32.size() / 4, U'\0');
    for (size_t i = 0; i < out.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(utf32.data() + i * 4);
        // Puts the value together from the lowest byte up, whatever the machine's byte order: AC
        // 20 00 00 becomes 0x20AC. The top byte is made unsigned before the shift so that it
        // cannot overflow an int.
        out[i] =
            static_cast<char32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
    return out;
}

}  // namespace platform::text
