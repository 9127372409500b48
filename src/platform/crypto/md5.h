// MD5 digests from the system's crypto library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::crypto {

using Md5Digest = std::array<uint8_t, 16>;

// The digest of `data`; none when the library refuses MD5 (a FIPS-only configuration).
std::optional<Md5Digest> Md5(std::span<const uint8_t> data);

}  // namespace platform::crypto
