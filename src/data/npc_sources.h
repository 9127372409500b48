// The developer readers of the NPC and dialogue texts: the NPC text fills the NPC table
// (npc_table.h), the dialogue text becomes the dialogue file "UI\Dialog.bin". Nothing in the
// client calls them.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kDialogRecordCount = 10240;
inline constexpr int kDialogLineCount = 40;

struct DialogLine {
    uint8_t byFocus;
    uint8_t byEmoticon;
    uint8_t byAnimation;
    uint8_t Reserved3;
    char szText[128];
    uint8_t byAddString[4];  // added-string numbers, 0 = free
};
static_assert(sizeof(DialogLine) == 136);
static_assert(offsetof(DialogLine, szText) == 4);
static_assert(offsetof(DialogLine, byAddString) == 132);

struct DialogRecord {
    int32_t nNpcId;
    char szTitle[64];
    DialogLine Line[kDialogLineCount];
};
static_assert(sizeof(DialogRecord) == 5508);
static_assert(offsetof(DialogRecord, szTitle) == 4);
static_assert(offsetof(DialogRecord, Line) == 68);
static_assert(sizeof(DialogRecord) * kDialogRecordCount == 56401920);

// 1 when an NPC of the last NPC text reading has a nationtrans menu entry.
extern int g_nNationTransNpc;

// Fills the NPC table from the NPC text at `path` (a game path). The table is cleared first. 1 at
// the end of the file; 0 on the first error, after a box captioned "Error" for a bad section or
// line (a value out of range ends the reading without a box). What was read before stays.
int BASE_ReadNpcText(const char* path);

// Turns the dialogue text at `path` into the dialogue table and writes it, scrambled with
// `TableKey`, to `output_path` in one block. 1 when the file was written, else 0 (after a box
// captioned "Error" for an unreadable source or a bad section or line); no file is written then.
int BASE_ConvertDialogText(const char* path, const char* output_path);
