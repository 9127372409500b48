/*
 * Reads and edits sectioned key=value text, either in memory or in a file. Both lookup and change
 * split the text into lines and let FindSection locate the header, the key and the place for a new
 * entry. A change copies the untouched text byte for byte around the new entry, so comments, blank
 * lines and order survive. The two profile calls at the end add file access, argument checks and
 * the cut to the caller's buffer.
 */
#include "platform/system/private_profile.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"

namespace platform {
namespace {

constexpr std::string_view kNewLine = "\r\n";

// The carriage return is dropped only at the end, where CRLF text leaves it once the line feed is
// split off.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Folds only ASCII letters, independent of the locale; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// One line of the text: where it starts and its bytes without the line feed.
struct Line {
    // The offset in the whole text, which SetProfileValue needs for cutting. The text is a view
    // that keeps a trailing carriage return, so the source must outlive the lines.
    size_t start;
    std::string_view text;
};

// "a\nb" gives lines starting at 0 and 2. A final line feed adds no empty line after it, and empty
// text gives no lines.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.push_back({at, text.substr(at, stop - at)});
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// The section a header line opens; none for another line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // Anything after the first ']' is ignored; without one the line is no header and does not end
    // the current section.
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// The key and value of a "key=value" line; false for a comment or a line without '='.
bool KeyValue(std::string_view line, std::string_view* pKey, std::string_view* pValue) {
    line = Trim(line);
    if (line.empty() || line.front() == ';') return false;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    *pKey = Trim(line.substr(0, eq));
    // The split is at the first '=', so a value may contain more of them. One outer pair of quotes
    // is removed after trimming, which keeps blanks inside the quotes; a lone quote stays.
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    *pValue = value;
    return true;
}

// Where the section's lines are: the header's index, the key's line (or -1) and the last line of
// the section that is not blank.
struct SectionSpan {
    int header = -1;
    int key = -1;
    int last = -1;
};

SectionSpan FindSection(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    SectionSpan span;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (std::optional<std::string_view> name = SectionName(lines[i].text)) {
            // Any header after the matching one ends the search, so a second section of the same
            // name is not looked at.
            if (span.header >= 0) break;
            // last starts at the header, so a section without lines gets its new entry directly
            // below it.
            if (SameName(*name, section)) span.header = span.last = i;
            continue;
        }
        if (span.header < 0) continue;
        if (!Trim(lines[i].text).empty()) span.last = i;
        std::string_view k, v;
        // Only the first line with the key counts; later duplicates are neither read nor replaced.
        if (span.key < 0 && KeyValue(lines[i].text, &k, &v) && SameName(k, key)) span.key = i;
    }
    return span;
}

bool ReadProfile(const char* szFileName, std::string* pText) {
    std::vector<uint8_t> bytes;
    if (szFileName == nullptr || !fs::ReadFile(szFileName, bytes, kMaxProfileBytes)) return false;
    pText->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const SectionSpan span = FindSection(lines, section, key);
    if (span.key < 0) return std::nullopt;
    std::string_view k, v;
    // The result needs no check: FindSection chose this line because KeyValue accepted it. The
    // value is copied since v only points into the text.
    KeyValue(lines[span.key].text, &k, &v);
    return std::string(v);
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    const std::vector<Line> lines = SplitLines(text);
    const SectionSpan span = FindSection(lines, section, key);
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::string out;
    if (span.key >= 0) {
        const Line& line = lines[span.key];
        // The carriage return is part of line.text and would be lost with the old entry, so it is
        // put back; the line feed comes with the rest of the text.
        const bool cr = !line.text.empty() && line.text.back() == '\r';
        out.append(text.substr(0, line.start));
        out.append(entry);
        if (cr) out.push_back('\r');
        out.append(text.substr(line.start + line.text.size()));
        return out;
    }
    if (span.header >= 0) {
        const Line& last = lines[span.last];
        // This is the offset of the last line's line feed, or the end of the text if it has none.
        // Adding y=2 to "[a]\nx=1\n\n[b]" puts it right after x=1, and the blank line stays before
        // [b].
        const size_t after = last.start + last.text.size();
        out.append(text.substr(0, after));
        if (after >= text.size())
            out.append(kNewLine);
        else
            out.push_back(text[after]);
        out.append(entry);
        out.append(kNewLine);
        if (after + 1 < text.size()) out.append(text.substr(after + 1));
        return out;
    }
    out.append(text);
    // An unfinished last line is closed first, or the header would be joined to it; empty text
    // starts directly with the header.
    if (!out.empty() && out.back() != '\n') out.append(kNewLine);
    out.append("[").append(section).append("]").append(kNewLine);
    out.append(entry).append(kNewLine);
    return out;
}

DWORD GetPrivateProfileStringA(const char* szSection, const char* szKey, const char* szDefault, char* szOut,
                               DWORD nSize, const char* szFileName) {
    // Rejecting size 0 here also keeps nSize - 1 below from wrapping.
    if (szOut == nullptr || nSize == 0) return 0;
    std::string text;
    std::optional<std::string> value;
    // A null section or key, or a file that cannot be read, leaves value empty, so the default is
    // returned.
    if (szSection != nullptr && szKey != nullptr && ReadProfile(szFileName, &text))
        value = FindProfileValue(text, szSection, szKey);
    const std::string_view shown =
        value ? std::string_view(*value) : std::string_view(szDefault != nullptr ? szDefault : "");
    // With a buffer of 4 bytes, "1024" is returned as "102" and the length is 3, without the
    // terminator.
    const size_t length = std::min<size_t>(shown.size(), nSize - 1);
    std::memcpy(szOut, shown.data(), length);
    szOut[length] = '\0';
    return static_cast<DWORD>(length);
}

BOOL WritePrivateProfileStringA(const char* szSection, const char* szKey, const char* szValue,
                                const char* szFileName) {
    // A null key or value is refused here; this call does not delete entries.
    if (szSection == nullptr || szKey == nullptr || szValue == nullptr || szFileName == nullptr) return 0;
    // A line break would write a second entry of the caller's choosing.
    for (const char* part : {szSection, szKey, szValue})
        if (std::strpbrk(part, "\r\n") != nullptr) return 0;
    // Stays empty when the size query below reports no file, so the write then creates one holding
    // just this section and entry.
    std::string text;
    // A file too large to read is not rewritten: its other entries would be lost.
    if (fs::FileSize(szFileName) >= 0 && !ReadProfile(szFileName, &text)) return 0;
    const std::string out = SetProfileValue(text, szSection, szKey, szValue);
    const std::span bytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
    return fs::WriteFileReplacing(szFileName, bytes) ? 1 : 0;
}

}  // namespace platform
