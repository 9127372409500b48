// The writing side of several game tables, the cut-scene path converter and four readers of
// developer or server files. Nothing in the client calls them; they produce the data files the
// readers load, and every file written here reads back through its reader byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "data/npc_sources.h"

struct CharacterRecord;

// Table writers: 1, or 0 when the file does not open (or cannot be written whole, or the key of a
// scrambled table is not set). The table in memory stays plain and unchanged in every case. Each
// file is written beside the old one and renamed over it, so a failed write keeps the old file.
int BASE_WriteExpList();  // "UI\ExpList.bin", the layout with the level cap
int BASE_WriteGM();       // "UI\GM.bin"
int BASE_WriteGuild();    // "UI/Guild.bin"
int BASE_WriteLoadText(const char* table_name);
int BASE_WriteMount(const char* table_name);
int BASE_WriteNN();           // "UI/NN.bin"
int BASE_WritePranExpList();  // "UI\PranExpList.bin"
int BASE_WritePranRSP02();    // "UI/pranRSP02.bin"
// The quest table scrambled with `TableKey`; 0 as well when the table has not been read.
int BASE_WriteQuest(const char* table_name);
int BASE_WriteSL();  // "SL.bin"
// "UI\SetItem.bin": the set table scrambled with `ItemTableKey`, then the record checksum.
int BASE_WriteSetItem();
int BASE_WriteStrDef(const char* table_name);

// Converts the path texts "UI\Event01.txt" .. "UI\Event05.txt" into "UI\Event01.bin" .. ; a
// missing text, one with fewer than one key or more than a 16-bit count can hold is skipped.
void BASE_ConvertEventPaths();

// The whole dialogue file "UI\Dialog.bin", descrambled with `TableKey`, in g_pDialogTable
// (10,240 records of 5508 bytes). 0 when the file does not open or the key is not set.
inline constexpr size_t kDialogRecordSize = sizeof(DialogRecord);
extern uint8_t* g_pDialogTable;
int BASE_LoadDialog();
void BASE_ReleaseDialog();

// Reads "./<folder>/<name>.npc" over the whole record, the name being the record's own (kept).
// 0 when the file does not open or the name begins with 'm', else 1.
int BASE_ReadNpcFile(CharacterRecord* record, const char* folder);

// The signed 32-bit value of "ss.dat" when it is 0 or more; -1 otherwise or without the file.
int BASE_LoadSS();

namespace table_tools {

// A file written as "<name>.tmp" and renamed over <name> only when all of it was written.
class AtomicFile {
public:
    explicit AtomicFile(std::string_view game_path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::span<const uint8_t> bytes);
    // Closes and renames; false (and the old file kept) when any write or the rename failed.
    bool Commit();

private:
    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temp_;
    bool ok_ = true;
};

// Writes `bytes` to `game_path` through an AtomicFile; false when it did not open or fail.
bool WriteWhole(std::string_view game_path, std::span<const uint8_t> bytes);

}  // namespace table_tools
