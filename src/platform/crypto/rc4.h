// RC4 and the key derivation of the launcher hand-off. The launcher derives its RC4 key from an MD5
// hash the way the Windows crypto functions do when asked for an RC4 key of the provider's default
// length; these functions derive the same key bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::crypto {

class Rc4 {
public:
    // Keys of 1 to 256 bytes; any other length leaves the cipher unusable (Apply does nothing).
    explicit Rc4(std::span<const uint8_t> key);
    bool Usable() const { return usable_; }
    // Encrypts or decrypts in place, continuing the key stream.
    void Apply(std::span<uint8_t> bytes);

private:
    uint8_t s_[256]{};
    uint8_t i_ = 0;
    uint8_t j_ = 0;
    bool usable_ = false;
};

// Default RC4 key length of the full RSA provider that Windows picks when none is named (128
// bits), and of the older base provider (40 bits).
inline constexpr int kRc4KeyBitsDefault = 128;
inline constexpr int kRc4KeyBitsBase = 40;

// The RC4 key that an MD5 hash of `data` derives: a 128-bit key is the whole digest; a 40-bit key
// is the first 5 digest bytes followed by the 11 zero salt bytes the base provider adds. Empty for
// any other length or when MD5 is unavailable.
std::vector<uint8_t> DeriveRc4KeyFromMd5(std::span<const uint8_t> data, int key_bits);

}  // namespace platform::crypto
