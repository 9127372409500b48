// The hot-key table: 99 game actions, each bound to a virtual-key code with a modifier, kept in
// "UI\HotKey.bin" beside the client as the 396 bytes of the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr int kHotKeyCount = 99;
inline constexpr const char* kHotKeyFile = "UI\\HotKey.bin";

// Entries that the input translation treats apart: while the right button steers, the keys of
// entries 4 and 5 act as those of 2 and 3; entry 64 acts on key up.
inline constexpr int kHotKeyStepLeft = 2;
inline constexpr int kHotKeyStepRight = 3;
inline constexpr int kHotKeyTurnLeft = 4;
inline constexpr int kHotKeyTurnRight = 5;
inline constexpr int kHotKeyOnRelease = 64;

struct HotKeyEntry {
    uint8_t byKey;       // virtual-key code
    uint8_t byModifier;  // 1 none, 2 Alt, 3 Ctrl, 4 Shift; 0 matches no key message
    uint8_t byReserved[2];
};
static_assert(sizeof(HotKeyEntry) == 4);
static_assert(offsetof(HotKeyEntry, byModifier) == 1);
inline constexpr size_t kHotKeyFileSize = sizeof(HotKeyEntry) * kHotKeyCount;
static_assert(kHotKeyFileSize == 396);

// Fills the table with the bindings a new player starts with (edition 2 puts the second row of
// slot keys on the numeric keypad).
void FillDefaultHotKeys(HotKeyEntry (&table)[kHotKeyCount], int nEdition);

// Reads a hot-key file into the table. A file shorter than the table is refused (0): a cut file
// would leave actions without keys. Bytes after the table are not read.
int ReadHotKeyFile(std::FILE* pFile, HotKeyEntry (&table)[kHotKeyCount]);

// Writes `bytes` to the game path through a temporary file beside it, so that a failed write
// leaves the previous file whole. 1 on success.
int ReplaceFileContents(const char* szFileName, const void* pBytes, size_t nSize);
