// Mounts, mount changes, vehicles and the Pran's draw board and wing table.
#pragma once

#include <cstdint>

struct MountRecord {
    uint8_t Data[80];
};
static_assert(sizeof(MountRecord) == 80);

struct MountChangeEntry {
    uint8_t Data[108];
};
static_assert(sizeof(MountChangeEntry) == 108);

struct PranDrawEntry {
    uint8_t Data[8];
};
static_assert(sizeof(PranDrawEntry) == 8);

extern MountRecord g_Mount[400];
extern MountChangeEntry g_MountChange[3][10];
extern PranDrawEntry g_PranDraw[6][100];
extern uint8_t g_VehicleInfo[1440];
extern uint8_t g_MeshVehicleInfo[100];
extern uint8_t g_AdultPranWing[30];
