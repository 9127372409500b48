// Line by line reading of the comma-separated sources that the table tools turn into tables.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace csv_source {

class LineReader {
public:
    // Opens a game path for reading as text.
    explicit LineReader(std::string_view game_path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next line without its line end, its commas turned into blanks (byte by byte in edition
    // 6, only at character starts in the others); false at the end of the file. A line longer
    // than kMaxLine keeps its first kMaxLine bytes.
    bool Next(std::string& line);

    static constexpr size_t kMaxLine = 4096;

private:
    std::FILE* file_ = nullptr;
};

// True when the line holds nothing but white space.
bool IsBlankLine(std::string_view line);

}  // namespace csv_source
