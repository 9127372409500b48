#include "base/shared_operations.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/http/http_client.h"
#include "platform/text/code_page.h"

float SinF(float radians) {
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}

float CosF(float radians) {
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}

int SprintfS16(char* buffer, const char* format, ...) {
    if (buffer == nullptr || format == nullptr) return -1;
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, 16, format, args);
    va_end(args);
    if (written < 0) buffer[0] = '\0';
    return written;
}

namespace {

enum class Letter { None, R, M, T };

bool IsAsciiLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The trade letter at `p` and its width in bytes (1, or 2 for a full-width form).
Letter LetterAt(const uint8_t* p, int& width) {
    width = 1;
    switch (p[0]) {
        case 'R':
        case 'r':
            return Letter::R;
        case 'M':
        case 'm':
            return Letter::M;
        case 'T':
        case 't':
            return Letter::T;
        case 0x82:
            width = 2;
            switch (p[1]) {
                case 0x71:
                case 0x92:
                    return Letter::R;
                case 0x6C:
                case 0x8D:
                    return Letter::M;
                case 0x73:
                case 0x94:
                    return Letter::T;
                default:
                    break;
            }
            width = 1;
            return Letter::None;
        default:
            return Letter::None;
    }
}

}  // namespace

void MaskTradeWords(char* text) {
    if (text == nullptr) return;
    auto* s = reinterpret_cast<uint8_t*>(text);
    const int code_page = platform::text::ActiveCodePage();
    Letter wanted = Letter::R;
    size_t found_at[3] = {};
    int found_width[3] = {};
    size_t pos = 0;
    // Stepping a whole character at a time keeps `pos` on character boundaries.
    while (s[pos] != 0) {
        int width = 1;
        Letter letter = LetterAt(s + pos, width);
        int step = (platform::text::IsLeadByte(code_page, s[pos]) && s[pos + 1] != 0) ? 2 : 1;
        if (letter != Letter::None) step = width;
        if (wanted == Letter::R) {
            if (letter == Letter::R) {
                found_at[0] = pos;
                found_width[0] = width;
                wanted = Letter::M;
            }
        } else if (letter == (wanted == Letter::M ? Letter::M : Letter::T)) {
            int slot = wanted == Letter::M ? 1 : 2;
            found_at[slot] = pos;
            found_width[slot] = width;
            if (wanted == Letter::M) {
                wanted = Letter::T;
            } else {
                for (int k = 0; k < 3; ++k)
                    std::memset(s + found_at[k], '*', static_cast<size_t>(found_width[k]));
                wanted = Letter::R;
            }
        } else if (width == 1 && IsAsciiLetter(s[pos])) {
            // Another letter ends the candidate; it may itself start the next one.
            wanted = Letter::R;
            continue;
        }
        pos += static_cast<size_t>(step);
    }
}

float SquaredDistance2D(const Point2D& a, const Point2D& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

int WebGetToBuffer(const char* address, char* buffer, int size) {
    if (address == nullptr || buffer == nullptr || size < 1) return 0;
    buffer[0] = '\0';
    platform::http::Reply reply = platform::http::Get(address, "MS", static_cast<size_t>(size - 1));
    if (!reply.sent) return 0;
    std::memcpy(buffer, reply.body.data(), reply.body.size());
    buffer[reply.body.size()] = '\0';
    return 1;
}
