#include "base/md5_checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/crypto/md5.h"

namespace {

std::string Digest(std::string_view text) {
    char out[33] = "";
    EXPECT_TRUE(
        CMD5Checksum::GetMD5(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, sizeof(out)));
    return out;
}

}  // namespace

TEST(CMD5Checksum, Rfc1321Vectors) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Digest(text), digest) << text;
}

TEST(CMD5Checksum, PiecewiseUpdatesMatchTheLibraryAcrossBlockEdges) {
    std::vector<uint8_t> data(300);
    for (size_t n = 0; n < data.size(); ++n) data[n] = static_cast<uint8_t>(n * 7 + 3);
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
        for (size_t cut : {size_t{0}, size_t{1}, length / 2, length}) {
            CMD5Checksum checksum;
            checksum.Update(data.data(), cut);
            checksum.Update(data.data() + cut, length - cut);
            char out[33] = "";
            ASSERT_TRUE(checksum.Final(out, sizeof(out)));
            auto expected = platform::crypto::Md5(std::span(data).first(length));
            ASSERT_TRUE(expected.has_value());
            char hex[33];
            for (int k = 0; k < 16; ++k) std::snprintf(hex + 2 * k, 3, "%02x", (*expected)[k]);
            EXPECT_STREQ(out, hex) << length << " cut " << cut;
        }
    }
}

TEST(CMD5Checksum, AppendsToTheOutputWhenThereIsRoom) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    char out[40] = "md5:";
    EXPECT_TRUE(CMD5Checksum::GetMD5(abc, sizeof(abc), out, sizeof(out)));
    EXPECT_STREQ(out, "md5:900150983cd24fb0d6963f7d28e17f72");

    char tight[36] = "md5:";
    EXPECT_FALSE(CMD5Checksum::GetMD5(abc, sizeof(abc), tight, sizeof(tight)));
    EXPECT_STREQ(tight, "md5:");
    char unterminated[33];
    std::memset(unterminated, 'x', sizeof(unterminated));
    EXPECT_FALSE(CMD5Checksum::GetMD5(abc, sizeof(abc), unterminated, sizeof(unterminated)));
}
