/*
 * Runs the RC4 stream cipher and derives its key from an MD5 digest. The constructor shuffles the
 * table s_, and Apply keeps changing it, so both ends must process the same bytes in the same
 * order from a fresh object.
 */
#include "platform/crypto/rc4.h"

#include <utility>

#include "platform/crypto/md5.h"

namespace platform::crypto {

Rc4::Rc4(std::span<const uint8_t> key) {
    // An empty key would also make the modulo below divide by zero.
    if (key.empty() || key.size() > 256) return;
    for (int n = 0; n < 256; ++n) s_[n] = static_cast<uint8_t>(n);
    uint8_t j = 0;
    for (size_t n = 0; n < 256; ++n) {
        // The sum wraps at 256. With key {1, 2}, j becomes 1 and then 1 + 0 + 2 = 3.
        j = static_cast<uint8_t>(j + s_[n] + key[n % key.size()]);
        std::swap(s_[n], s_[j]);
    }
    usable_ = true;
}

void Rc4::Apply(std::span<uint8_t> bytes) {
    if (!usable_) return;
    for (uint8_t& b : bytes) {
        i_ = static_cast<uint8_t>(i_ + 1);
        j_ = static_cast<uint8_t>(j_ + s_[i_]);
        std::swap(s_[i_], s_[j_]);
        b ^= s_[static_cast<uint8_t>(s_[i_] + s_[j_])];
    }
}

std::vector<uint8_t> DeriveRc4KeyFromMd5(std::span<const uint8_t> data, int key_bits) {
    if (key_bits != kRc4KeyBitsDefault && key_bits != kRc4KeyBitsBase) return {};
    auto digest = Md5(data);
    if (!digest) return {};
    std::vector<uint8_t> key(digest->begin(), digest->end());
    if (key_bits == kRc4KeyBitsBase) {
        // The key stays 16 bytes long because the zeros take part in the key schedule; 5 bytes
        // alone would give another stream.
        for (size_t n = 5; n < key.size(); ++n) key[n] = 0;
    }
    return key;
}

}  // namespace platform::crypto
