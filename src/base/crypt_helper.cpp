#include "base/crypt_helper.h"

#include <cstring>

#include "base/deploy_settings.h"
#include "base/log.h"
#include "platform/crypto/md5.h"
#include "platform/crypto/rc4.h"
#include "platform/system/system.h"

std::optional<std::string> LauncherPassPhrase(int number) {
    if (number < 1 || number > kPassPhraseCount) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!DeploySettings().GetHex("launcher.pass_phrase." + std::to_string(number), bytes,
                                 kPassPhraseLength)) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

int LauncherKeyBits() {
    return DeploySettings().GetText("launcher.rc4_key_bits") == "40" ? platform::crypto::kRc4KeyBitsBase
                                                                     : platform::crypto::kRc4KeyBitsDefault;
}

CryptHelper::CryptHelper() {
    static const uint8_t probe[1] = {0};
    m_bAvailable = platform::crypto::Md5(probe).has_value() ? 1 : 0;
}

CryptHelper::~CryptHelper() = default;

bool CryptHelper::HexToBytes(std::string_view hex, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (hex.size() % 2 != 0 || hex.size() / 2 > kHandOffMaxBytes) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bytes.reserve(hex.size() / 2);
    for (size_t n = 0; n < hex.size(); n += 2) {
        int high = digit(hex[n]);
        int low = digit(hex[n + 1]);
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

std::string CryptHelper::BytesToHex(std::span<const uint8_t> bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::optional<std::vector<uint8_t>> CryptHelper::Key(int phrase_number) const {
    if (!m_bAvailable) return std::nullopt;
    auto phrase = LauncherPassPhrase(phrase_number);
    if (!phrase) {
        DebugTrace("CryptHelper: pass phrase %d is not set", phrase_number);
        return std::nullopt;
    }
    auto key = platform::crypto::DeriveRc4KeyFromMd5(
        std::span(reinterpret_cast<const uint8_t*>(phrase->data()), phrase->size()), LauncherKeyBits());
    if (key.empty()) return std::nullopt;
    return key;
}

std::optional<std::string> CryptHelper::DecryptHex(const char* hex, int phrase_number) const {
    if (hex == nullptr) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!HexToBytes(hex, bytes)) return std::nullopt;
    auto key = Key(phrase_number);
    if (!key) return std::nullopt;
    platform::crypto::Rc4 cipher(*key);
    cipher.Apply(bytes);
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

std::optional<std::string> CryptHelper::EncryptHex(const char* plain, int* phrase_number) const {
    if (plain == nullptr) return std::nullopt;
    size_t length = std::strlen(plain);
    if (length > kHandOffMaxBytes) return std::nullopt;
    platform::SRand(static_cast<uint32_t>(platform::GetWallClockSeconds()));
    int number = platform::Rand() % kPassPhraseCount + 1;
    auto key = Key(number);
    if (!key) return std::nullopt;
    std::vector<uint8_t> bytes(plain, plain + length);
    platform::crypto::Rc4 cipher(*key);
    cipher.Apply(bytes);
    if (phrase_number != nullptr) *phrase_number = number;
    return BytesToHex(bytes);
}
