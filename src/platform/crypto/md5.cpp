/*
 * Computes an MD5 digest in one call to OpenSSL's EVP interface.
 */
#include "platform/crypto/md5.h"

#include <openssl/evp.h>

namespace platform::crypto {

std::optional<Md5Digest> Md5(std::span<const uint8_t> data) {
    Md5Digest digest{};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; the length must also fill all 16 bytes of the digest.
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        return std::nullopt;
    }
    return digest;
}

}  // namespace platform::crypto
