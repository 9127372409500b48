// The line builders of the in-game tooltips and small interface questions: a plain text tooltip
// cut into lines, an item's description lines, a skill's requirement, cost, cool-down, cast-time
// and description lines, the pieces of an item set worn, the item-grade name colour, whether the
// edition shows an item's second name, and a point-in-rectangle test. The builders write the main
// tooltip panel's line texts (tooltip_panels.h).
#pragma once

#include <cstdint>

#include "data/item_instance.h"

// Cuts at 30 bytes a line (31 when byte 30 is not a character start).
inline constexpr int kTooltipLineBytes = 30;

// Shows the main tooltip with the text cut into lines of one colour; the number of lines (0, and
// nothing changed, for an empty text or without a panel).
int ShowTextTooltip(const char* szText, uint32_t dwColor);
// The item's description cut into lines from `nFirstLine`; the next free line index.
int AddItemDescriptionLines(int16_t sItemId, int nFirstLine);
// The skill's lines from `nFirstLine`; with bCheck 1 the requirements the own character (or, for a
// Pran skill, the Pran) does not meet are red. The next free line index.
int AddSkillTooltipLines(int16_t sSkillId, int nFirstLine, uint8_t bCheck);
// Equipment slots 2 to 14 but 10 holding a piece of the set; marks[i] = 1 for each piece found.
int CountEquippedSetPieces(const ItemInstance* pEquip, int nSetIndex, uint8_t* pMarks);
uint32_t GetItemGradeColor(int nItemId);
int EditionShowsItemSecondName();
int PointInRectF(int x, int y, float fLeft, float fTop, float fWidth, float fHeight);

// The Pran's level and requirement bytes, which the Pran code keeps from its messages.
extern uint8_t g_byPranLevel;
extern uint8_t g_byPranRequirement;
