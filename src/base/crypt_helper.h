// The launcher's cipher: hexadecimal text of RC4 cipher text whose key is the MD5-derived RC4 key
// of one of 50 pass phrases shared with the launcher (deployment settings).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kPassPhraseCount = 50;
inline constexpr int kPassPhraseLength = 64;
inline constexpr int kHandOffMaxBytes = 2047;

// Deployment settings: "launcher.pass_phrase.N" (N = 1..50) holds the 64 bytes of phrase N as
// hexadecimal digits; "launcher.rc4_key_bits" the RC4 key length (128 unless it says 40).
std::optional<std::string> LauncherPassPhrase(int number);
int LauncherKeyBits();

class CryptHelper {
public:
    CryptHelper();
    virtual ~CryptHelper();

    int IsAvailable() const { return m_bAvailable; }
    // The plain text up to its first zero byte; none for bad hexadecimal text, a number outside
    // 1..50, a missing pass phrase or an unavailable cipher.
    std::optional<std::string> DecryptHex(const char* hex, int phrase_number) const;
    // The launcher's direction: upper-case hexadecimal cipher text and the phrase number used,
    // picked by the program's generator seeded from the date and time.
    std::optional<std::string> EncryptHex(const char* plain, int* phrase_number) const;

    // Two upper-case digits a byte, high digit first; odd lengths, other digits and more than 2047
    // bytes are refused.
    static bool HexToBytes(std::string_view hex, std::vector<uint8_t>& bytes);
    static std::string BytesToHex(std::span<const uint8_t> bytes);

private:
    std::optional<std::vector<uint8_t>> Key(int phrase_number) const;

    int m_bAvailable = 0;
};
