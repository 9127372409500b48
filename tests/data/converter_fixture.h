// Source rows and file contents for the tests of the table tools and converters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/path_resolver.h"

namespace converter_fixture {

using Cells = std::vector<std::pair<int, std::string>>;  // (1-based column, text)

inline std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The file's bytes; empty when it does not exist.
inline std::vector<uint8_t> FileBytes(std::string_view path) {
    std::vector<uint8_t> bytes;
    platform::fs::ReadFile(path, bytes);
    return bytes;
}

// The cells joined by commas, ending with a line end.
inline std::string CsvLine(std::vector<std::string> cells, const Cells& values) {
    for (const auto& [column, text] : values) cells[column - 1] = text;
    std::string line;
    for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + cell;
    return line + "\n";
}

// A row of zeros with the given columns replaced.
inline std::string ZeroRow(int columns, const Cells& values) {
    return CsvLine(std::vector<std::string>(columns, "0"), values);
}

// A row whose column c holds c * 10 + row, with the given columns replaced.
inline std::string NumberedRow(int columns, int row, const Cells& values) {
    std::vector<std::string> cells;
    for (int c = 1; c <= columns; ++c) cells.push_back(std::to_string(c * 10 + row));
    return CsvLine(std::move(cells), values);
}

}  // namespace converter_fixture
