/*
 * Checks MD5 digests, RC4 output and RC4 keys derived from an MD5 digest against fixed values,
 * with text turned into bytes on the way in and into lowercase hex for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/md5.h"
#include "platform/crypto/rc4.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string Hex(std::span<const uint8_t> bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // High half first: 0xd4 gives 'd' (13), then '4'.
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace

TEST(CryptoMd5, RfcVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& [text, digest] : cases) {
        auto d = platform::crypto::Md5(Bytes(text));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(Hex(*d), digest) << text;
    }
}

TEST(CryptoRc4, KnownVectorsAndAContinuingKeyStream) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const auto& c : cases) {
        auto bytes = Bytes(c.plain);
        platform::crypto::Rc4 whole(Bytes(c.key));
        // Apply works in place, so each cipher object gets its own copy of the plain text.
        whole.Apply(bytes);
        EXPECT_EQ(Hex(bytes), c.cipher) << c.key;

        auto split = Bytes(c.plain);
        platform::crypto::Rc4 parts(Bytes(c.key));
        // Two bytes and then the rest must equal the single pass, which holds only if the object
        // keeps its key stream position between calls.
        parts.Apply(std::span(split).first(2));
        parts.Apply(std::span(split).subspan(2));
        EXPECT_EQ(split, bytes) << c.key;
    }
    std::vector<uint8_t> unchanged = Bytes("abc");
    // An empty key leaves the object unusable. Apply then changes nothing and reports nothing, so
    // Usable() is the way to tell.
    platform::crypto::Rc4 unusable(std::span<const uint8_t>{});
    unusable.Apply(unchanged);
    EXPECT_FALSE(unusable.Usable());
    EXPECT_EQ(unchanged, Bytes("abc"));
}

TEST(CryptoRc4, KeyDerivedFromTheMd5OfThePhrase) {
    auto phrase = Bytes("phrase");
    auto digest = *platform::crypto::Md5(phrase);
    auto full = platform::crypto::DeriveRc4KeyFromMd5(phrase, 128);
    EXPECT_EQ(full, std::vector<uint8_t>(digest.begin(), digest.end()));

    // 40 bits keep the first 5 digest bytes, and 11 zero bytes fill the key up to 16. The 128-bit
    // key above is the whole digest.
    std::vector<uint8_t> salted(digest.begin(), digest.begin() + 5);
    salted.resize(16, 0);
    EXPECT_EQ(platform::crypto::DeriveRc4KeyFromMd5(phrase, 40), salted);

    // An unsupported length gives an empty key, even when it is a whole number of bytes such as 56
    // or 64.
    for (int bits : {0, 56, 64, 129, 256}) {
        EXPECT_TRUE(platform::crypto::DeriveRc4KeyFromMd5(phrase, bits).empty()) << bits;
    }
}
