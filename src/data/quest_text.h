// The quest text reader: builds the quest table from the quest source text. A developer tool
// that the client carries but never calls.
#pragma once

// Replaces the quest table by the quests of the text at `path` (a game path). 1 at the end of the
// file; 0 on the first error, after a message box captioned "Error" (or "RECT Error", "Index
// Error" for a bad area rectangle or index) that names it. What was read before the error stays
// in the table. Starting a quest also adds it to its NPC's list in the NPC table.
int BASE_ReadQuestText(const char* path);
