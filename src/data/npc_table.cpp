/*
 * Defines the NPC table, which starts out all zero.
 */
#include "data/npc_table.h"

NpcRecord g_NpcTable[kNpcRecordCount];
