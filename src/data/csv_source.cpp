/*
 * Hands out a text file one line per call, joining 512-byte reads until the newline turns up; a
 * caller loops on Next until it returns false.
 */
#include "data/csv_source.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/text_rules.h"
#include "platform/fs/path_resolver.h"

namespace csv_source {

LineReader::LineReader(std::string_view game_path) : file_(platform::fs::OpenFile(game_path, "r")) {}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Next(std::string& line) {
    line.clear();
    if (file_ == nullptr) return false;
    char chunk[512];
    bool any = false;
    while (std::fgets(chunk, sizeof(chunk), file_) != nullptr) {
        any = true;
        const size_t length = std::strlen(chunk);
        const bool ended = length > 0 && chunk[length - 1] == '\n';
        // Bytes past the cap are dropped, but reading goes on to the newline so that the next call
        // does not begin inside this line.
        if (line.size() < kMaxLine) line.append(chunk, std::min(length, kMaxLine - line.size()));
        if (ended) break;
    }
    // An empty line has still delivered its newline, so it returns true with an empty string.
    if (!any) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    BASE_CommasToSpaces(line.data(), 0);
    return true;
}

bool IsBlankLine(std::string_view line) {
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace csv_source
