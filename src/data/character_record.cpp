/*
 * Defines the shared record pointers; both start null, so readers must check.
 */
#include "data/character_record.h"

CharacterRecord* g_pCharacterRecord = nullptr;
PranRecord* g_pPranRecord = nullptr;
