/*
 * Reads binary tables from game paths straight into the caller's memory. TableFile owns the open
 * handle for the length of one call, and ReadBlocks and ReadKeyedBlock build on it, sharing
 * ReadCleared for the part a short file leaves unfilled. The keyed variant then unscrambles the
 * block in place.
 */
#include "data/table_file.h"

#include <cstring>

#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "platform/fs/path_resolver.h"

namespace table_io {

TableFile::TableFile(std::string_view game_path) : file_(platform::fs::OpenFile(game_path, "rb")) {}

TableFile::~TableFile() {
    if (file_ != nullptr) std::fclose(file_);
}

size_t TableFile::Read(void* dest, size_t size) {
    if (file_ == nullptr || size == 0) return 0;
    return std::fread(dest, 1, size, file_);
}

bool TableFile::Skip(long bytes) {
    return file_ != nullptr && std::fseek(file_, bytes, SEEK_CUR) == 0;
}

// Puts the read position back afterwards, so it can be called between two reads.
int64_t TableFile::Size() {
    if (file_ == nullptr) return -1;
    long here = std::ftell(file_);
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file_);
    if (std::fseek(file_, here, SEEK_SET) != 0) return -1;
    return size;
}

namespace {

// Clearing first and then reading gives the same bytes as reading and clearing what the read left:
// the second touches every byte once.
void ReadCleared(TableFile& file, uint8_t* dest, size_t size, Clear clear) {
    size_t got = file.Read(dest, size);
    if (clear == Clear::kYes && got < size) std::memset(dest + got, 0, size - got);
}

}  // namespace

// The blocks must be listed in file order, since each read continues where the last one stopped.
int ReadBlocks(std::string_view game_path, std::initializer_list<Block> blocks, Clear clear) {
    TableFile file(game_path);
    if (!file.IsOpen()) {
        if (clear == Clear::kYes)
            for (const Block& block : blocks) std::memset(block.dest, 0, block.size);
        return 0;
    }
    for (const Block& block : blocks) ReadCleared(file, static_cast<uint8_t*>(block.dest), block.size, clear);
    return 1;
}

int ReadKeyedBlock(std::string_view game_path, std::span<uint8_t> block, const KeyText& key, Clear clear) {
    TableFile file(game_path);
    if (!key.Valid() || !file.IsOpen()) {
        if (clear == Clear::kYes) std::memset(block.data(), 0, block.size());
        return 0;
    }
    ReadCleared(file, block.data(), block.size(), clear);
    // Runs over the cleared tail of a short file too, so that tail need not end up as zero.
    table_scramble::UnscrambleKeyed(block, key.Bytes());
    return 1;
}

std::string EditionFileName(const char* pattern, int edition) {
    char name[260];
    std::snprintf(name, sizeof(name), pattern, edition);
    return name;
}

void TerminateTexts(std::span<uint8_t> table, size_t width) {
    if (width == 0) return;
    // With width 16 and 40 bytes, bytes 15 and 31 are set and the incomplete last slot is left
    // alone.
    for (size_t end = width; end <= table.size(); end += width) table[end - 1] = 0;
}

}  // namespace table_io
