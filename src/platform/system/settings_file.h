// A small "key = value" settings file: one entry a line, '#' starts a comment line, keys are
// case-sensitive, the last line with a key wins. Values are text; binary values are written as hex.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SettingsFile {
public:
    // A settings file larger than this is not read.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    // Reads a game path through the resolver. Lines longer than 64 KiB or without '=' are skipped.
    // Returns false when the file cannot be read or is larger than kMaxBytes (the entries are then
    // empty).
    bool Load(std::string_view game_path);
    void Parse(std::string_view text);

    const std::string* Get(std::string_view key) const;
    std::string GetText(std::string_view key, std::string_view fallback = {}) const;
    // Hex digits (blanks ignored) into bytes; false when absent, malformed or not `expected` bytes
    // long (expected 0 accepts any length).
    bool GetHex(std::string_view key, std::vector<uint8_t>& out, size_t expected = 0) const;
    void Set(std::string_view key, std::string_view value);
    void Clear() { entries_.clear(); }

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace platform
