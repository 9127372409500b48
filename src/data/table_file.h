// Reading table files from the program folder: each block with one read straight into its final
// storage. A file shorter than its blocks is not an error: the read stops and the rest of the
// block keeps what it held (zero where it was cleared first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct KeyText;

namespace table_io {

class TableFile {
public:
    // Opens a game path for reading ("rb").
    explicit TableFile(std::string_view game_path);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Reads up to `size` bytes; returns how many were read.
    size_t Read(void* dest, size_t size);
    bool Skip(long bytes);
    // Length of the file in bytes, -1 when it cannot be taken.
    int64_t Size();
    std::FILE* Handle() { return file_; }

private:
    std::FILE* file_ = nullptr;
};

struct Block {
    void* dest;
    size_t size;
};

enum class Clear : uint8_t { kNo, kYes };

// Clears the blocks first when asked (so a missing file leaves them zero), opens the file and reads
// the blocks in order. Returns 1 when the file opened, else 0.
int ReadBlocks(std::string_view game_path, std::initializer_list<Block> blocks, Clear clear);

template <typename T>
int ReadTable(std::string_view game_path, T& table, Clear clear) {
    return ReadBlocks(game_path, {{&table, sizeof(T)}}, clear);
}

// One block scrambled with `key` by keyed subtraction from position 0. The whole block is
// descrambled even when the file was short. 0 when the key is not set or the file does not open.
int ReadKeyedBlock(std::string_view game_path, std::span<uint8_t> block, const KeyText& key, Clear clear);

template <typename T>
int ReadKeyedTable(std::string_view game_path, T& table, const KeyText& key, Clear clear) {
    return ReadKeyedBlock(game_path, std::span(reinterpret_cast<uint8_t*>(&table), sizeof(T)), key, clear);
}

// A file name pattern with one %d filled with the edition code ("UI/strdef%d.bin").
std::string EditionFileName(const char* pattern, int edition);

// Sets the last byte of every `width`-byte text of a table to 0, so each text ends in its slot.
void TerminateTexts(std::span<uint8_t> table, size_t width);

// Row `index` of a table, null when the index lies outside it.
template <typename T, size_t N>
T* RowAt(T (&table)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? &table[index] : nullptr;
}

template <typename T>
std::span<uint8_t> BytesOf(T& object) {
    return std::span(reinterpret_cast<uint8_t*>(&object), sizeof(T));
}

}  // namespace table_io
