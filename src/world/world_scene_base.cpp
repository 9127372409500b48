#include "world/world_scene_base.h"

CurrentScenePointer g_pCurrentScene;

uint8_t ZoneLinkTable[kZoneNameCount][4] = {};
int32_t g_bCinematic = 0;
int32_t g_bSpecialArea = 0;
int32_t g_bWorldSuspended = 0;
