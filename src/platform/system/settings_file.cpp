/*
 * Reads lines of keys and values into a sorted map and answers lookups from it. Load empties the
 * map, reads the whole file and hands its bytes to Parse, which cuts them into lines and passes
 * each accepted pair to Set. GetText and GetHex both look up through Get.
 */
#include "platform/system/settings_file.h"

#include "platform/fs/path_resolver.h"

namespace platform {
namespace {

// A carriage return is dropped only at the end, where a CRLF file leaves it once the line is cut
// at the newline.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool SettingsFile::Load(std::string_view game_path) {
    entries_.clear();
    std::vector<uint8_t> bytes;
    if (!fs::ReadFile(game_path, bytes, kMaxBytes)) return false;
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

// Adds to the entries already there; only Load and Clear empty them.
void SettingsFile::Parse(std::string_view text) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline the rest of the text is the last line, and the empty view ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.size() > 65536) continue;
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        Set(key, Trim(line.substr(eq + 1)));
    }
}

const std::string* SettingsFile::Get(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string SettingsFile::GetText(std::string_view key, std::string_view fallback) const {
    const std::string* value = Get(key);
    return value ? *value : std::string(fallback);
}

bool SettingsFile::GetHex(std::string_view key, std::vector<uint8_t>& out, size_t expected) const {
    out.clear();
    const std::string* value = Get(key);
    if (!value) return false;
    // The first digit of a pair waits here, -1 when none does: "4F" gives 4 * 16 + 15 = 79.
    int high = -1;
    for (char c : *value) {
        if (c == ' ' || c == '\t') continue;
        int digit = HexDigit(c);
        if (digit < 0) {
            out.clear();
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // A digit still waiting means an odd number of digits.
    if (high >= 0 || (expected != 0 && out.size() != expected)) {
        out.clear();
        return false;
    }
    return true;
}

void SettingsFile::Set(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace platform
