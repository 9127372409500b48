#include "base/md5_checksum.h"

#include <cstring>

namespace {

constexpr uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

inline void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a = RotateLeft(a + ((b & c) | (~b & d)) + x + t, s) + b;
}
inline void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a = RotateLeft(a + ((b & d) | (c & ~d)) + x + t, s) + b;
}
inline void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a = RotateLeft(a + (b ^ c ^ d) + x + t, s) + b;
}
inline void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a = RotateLeft(a + (c ^ (b | ~d)) + x + t, s) + b;
}

}  // namespace

CMD5Checksum::CMD5Checksum() {
    std::memset(m_lpszBuffer, 0, sizeof(m_lpszBuffer));
    m_nCount[0] = m_nCount[1] = 0;
    m_lMD5[0] = 0x67452301;
    m_lMD5[1] = 0xEFCDAB89;
    m_lMD5[2] = 0x98BADCFE;
    m_lMD5[3] = 0x10325476;
}

CMD5Checksum::~CMD5Checksum() = default;

void CMD5Checksum::Transform(const uint8_t block[64]) {
    uint32_t x[16];
    std::memcpy(x, block, sizeof(x));  // the words are little-endian, as on this machine
    uint32_t a = m_lMD5[0], b = m_lMD5[1], c = m_lMD5[2], d = m_lMD5[3];

    FF(a, b, c, d, x[0], 7, 0xD76AA478);
    FF(d, a, b, c, x[1], 12, 0xE8C7B756);
    FF(c, d, a, b, x[2], 17, 0x242070DB);
    FF(b, c, d, a, x[3], 22, 0xC1BDCEEE);
    FF(a, b, c, d, x[4], 7, 0xF57C0FAF);
    FF(d, a, b, c, x[5], 12, 0x4787C62A);
    FF(c, d, a, b, x[6], 17, 0xA8304613);
    FF(b, c, d, a, x[7], 22, 0xFD469501);
    FF(a, b, c, d, x[8], 7, 0x698098D8);
    FF(d, a, b, c, x[9], 12, 0x8B44F7AF);
    FF(c, d, a, b, x[10], 17, 0xFFFF5BB1);
    FF(b, c, d, a, x[11], 22, 0x895CD7BE);
    FF(a, b, c, d, x[12], 7, 0x6B901122);
    FF(d, a, b, c, x[13], 12, 0xFD987193);
    FF(c, d, a, b, x[14], 17, 0xA679438E);
    FF(b, c, d, a, x[15], 22, 0x49B40821);

    GG(a, b, c, d, x[1], 5, 0xF61E2562);
    GG(d, a, b, c, x[6], 9, 0xC040B340);
    GG(c, d, a, b, x[11], 14, 0x265E5A51);
    GG(b, c, d, a, x[0], 20, 0xE9B6C7AA);
    GG(a, b, c, d, x[5], 5, 0xD62F105D);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xD8A1E681);
    GG(b, c, d, a, x[4], 20, 0xE7D3FBC8);
    GG(a, b, c, d, x[9], 5, 0x21E1CDE6);
    GG(d, a, b, c, x[14], 9, 0xC33707D6);
    GG(c, d, a, b, x[3], 14, 0xF4D50D87);
    GG(b, c, d, a, x[8], 20, 0x455A14ED);
    GG(a, b, c, d, x[13], 5, 0xA9E3E905);
    GG(d, a, b, c, x[2], 9, 0xFCEFA3F8);
    GG(c, d, a, b, x[7], 14, 0x676F02D9);
    GG(b, c, d, a, x[12], 20, 0x8D2A4C8A);

    HH(a, b, c, d, x[5], 4, 0xFFFA3942);
    HH(d, a, b, c, x[8], 11, 0x8771F681);
    HH(c, d, a, b, x[11], 16, 0x6D9D6122);
    HH(b, c, d, a, x[14], 23, 0xFDE5380C);
    HH(a, b, c, d, x[1], 4, 0xA4BEEA44);
    HH(d, a, b, c, x[4], 11, 0x4BDECFA9);
    HH(c, d, a, b, x[7], 16, 0xF6BB4B60);
    HH(b, c, d, a, x[10], 23, 0xBEBFBC70);
    HH(a, b, c, d, x[13], 4, 0x289B7EC6);
    HH(d, a, b, c, x[0], 11, 0xEAA127FA);
    HH(c, d, a, b, x[3], 16, 0xD4EF3085);
    HH(b, c, d, a, x[6], 23, 0x04881D05);
    HH(a, b, c, d, x[9], 4, 0xD9D4D039);
    HH(d, a, b, c, x[12], 11, 0xE6DB99E5);
    HH(c, d, a, b, x[15], 16, 0x1FA27CF8);
    HH(b, c, d, a, x[2], 23, 0xC4AC5665);

    II(a, b, c, d, x[0], 6, 0xF4292244);
    II(d, a, b, c, x[7], 10, 0x432AFF97);
    II(c, d, a, b, x[14], 15, 0xAB9423A7);
    II(b, c, d, a, x[5], 21, 0xFC93A039);
    II(a, b, c, d, x[12], 6, 0x655B59C3);
    II(d, a, b, c, x[3], 10, 0x8F0CCC92);
    II(c, d, a, b, x[10], 15, 0xFFEFF47D);
    II(b, c, d, a, x[1], 21, 0x85845DD1);
    II(a, b, c, d, x[8], 6, 0x6FA87E4F);
    II(d, a, b, c, x[15], 10, 0xFE2CE6E0);
    II(c, d, a, b, x[6], 15, 0xA3014314);
    II(b, c, d, a, x[13], 21, 0x4E0811A1);
    II(a, b, c, d, x[4], 6, 0xF7537E82);
    II(d, a, b, c, x[11], 10, 0xBD3AF235);
    II(c, d, a, b, x[2], 15, 0x2AD7D2BB);
    II(b, c, d, a, x[9], 21, 0xEB86D391);

    m_lMD5[0] += a;
    m_lMD5[1] += b;
    m_lMD5[2] += c;
    m_lMD5[3] += d;
}

void CMD5Checksum::Update(const uint8_t* data, size_t length) {
    if (data == nullptr || length == 0) return;
    size_t index = (m_nCount[0] >> 3) & 0x3F;
    uint64_t bits =
        (static_cast<uint64_t>(m_nCount[1]) << 32 | m_nCount[0]) + static_cast<uint64_t>(length) * 8;
    m_nCount[0] = static_cast<uint32_t>(bits);
    m_nCount[1] = static_cast<uint32_t>(bits >> 32);
    size_t room = 64 - index;
    size_t n = 0;
    if (length >= room) {
        std::memcpy(m_lpszBuffer + index, data, room);
        Transform(m_lpszBuffer);
        for (n = room; n + 63 < length; n += 64) Transform(data + n);
        index = 0;
    }
    std::memcpy(m_lpszBuffer + index, data + n, length - n);
}

bool CMD5Checksum::Final(char* output, size_t output_size) {
    if (output == nullptr) return false;
    size_t used = strnlen(output, output_size);
    if (used + 32 + 1 > output_size) return false;
    uint8_t bits[8];
    std::memcpy(bits, m_nCount, sizeof(bits));  // low word first, little-endian
    size_t index = (m_nCount[0] >> 3) & 0x3F;
    size_t pad = index < 56 ? 56 - index : 120 - index;
    static const uint8_t kPadding[64] = {0x80};
    Update(kPadding, pad);
    Update(bits, sizeof(bits));
    static const char kDigits[] = "0123456789abcdef";
    const auto* digest = reinterpret_cast<const uint8_t*>(m_lMD5);
    for (int k = 0; k < 16; ++k) {
        output[used + 2 * k] = kDigits[digest[k] >> 4];
        output[used + 2 * k + 1] = kDigits[digest[k] & 15];
    }
    output[used + 32] = '\0';
    return true;
}

bool CMD5Checksum::GetMD5(const uint8_t* data, size_t length, char* output, size_t output_size) {
    CMD5Checksum checksum;
    checksum.Update(data, length);
    return checksum.Final(output, output_size);
}
