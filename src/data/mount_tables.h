// Mounts, mount changes, vehicles and the Pran's draw board and wing table.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kMountCount = 400;
inline constexpr int kMountChangeGroups = 3;
inline constexpr int kMountChangeEntries = 10;
inline constexpr int kMountChangeItems = 10;
inline constexpr int kPranDrawBlocks = 6;
inline constexpr int kPranDrawEntries = 100;

// UI/Mount.bin: 80 bytes as the character's mount and motion code read them.
struct MountRecord {
    int32_t nItemId;            // the mount item, the key of the search
    int16_t sSkill[2];          // the mount's first and second skill
    uint8_t byOptionSlots;      // option slots of the mount item
    uint8_t byNoFootstep;       // no footstep effects
    uint8_t byRiderColumn;      // the rider's animation column
    uint8_t byMountColumn;      // the mount's animation column
    float fRiderScale[6];       // by class 0 to 5
    int16_t sSound[2];          //
    int16_t sField40;           //
    int16_t sMountEffect;       // shown when mounting
    int16_t sTimedEffect[4];    //
    int16_t sRunEffect;         // while running
    int16_t sRunItemEffect;     // item effect while running
    int16_t sGivenItemEffect;   // for an explicitly given mount item
    int16_t sGroundEffect[11];  // footstep effects and sounds by ground kind
};
static_assert(sizeof(MountRecord) == 80);
static_assert(offsetof(MountRecord, sSkill) == 4);
static_assert(offsetof(MountRecord, byOptionSlots) == 8);
static_assert(offsetof(MountRecord, byNoFootstep) == 9);
static_assert(offsetof(MountRecord, byRiderColumn) == 10);
static_assert(offsetof(MountRecord, byMountColumn) == 11);
static_assert(offsetof(MountRecord, fRiderScale) == 12);
static_assert(offsetof(MountRecord, sSound) == 36);
static_assert(offsetof(MountRecord, sField40) == 40);
static_assert(offsetof(MountRecord, sMountEffect) == 42);
static_assert(offsetof(MountRecord, sTimedEffect) == 44);
static_assert(offsetof(MountRecord, sRunEffect) == 52);
static_assert(offsetof(MountRecord, sRunItemEffect) == 54);
static_assert(offsetof(MountRecord, sGivenItemEffect) == 56);
static_assert(offsetof(MountRecord, sGroundEffect) == 58);

// One item of a mount change; its two bytes are stored only with a valid id.
struct MountChangeItem {
    int16_t sItemId;  // 1 to 25999, else 0
    uint8_t byFirst;
    uint8_t bySecond;
};
static_assert(sizeof(MountChangeItem) == 4);

// UI\MountChange.bin: group g (1 or 2) holds ten entries in source order.
struct MountChangeEntry {
    char szName[64];
    MountChangeItem Item[kMountChangeItems];
    uint8_t byField104;
    uint8_t Unnamed105[3];
};
static_assert(sizeof(MountChangeEntry) == 108);
static_assert(offsetof(MountChangeEntry, Item) == 64);
static_assert(offsetof(MountChangeEntry, byField104) == 104);

// UI/pranRSP02.bin: entry n of block b.
struct PranDrawEntry {
    int16_t sFirst;
    int16_t sSecond;
    int32_t nWeight;  // the weights of a block add up to 1000
};
static_assert(sizeof(PranDrawEntry) == 8);
static_assert(offsetof(PranDrawEntry, nWeight) == 4);

extern MountRecord g_Mount[kMountCount];
extern MountChangeEntry g_MountChange[kMountChangeGroups][kMountChangeEntries];
extern PranDrawEntry g_PranDraw[kPranDrawBlocks][kPranDrawEntries];
extern uint8_t g_VehicleInfo[1440];
extern uint8_t g_MeshVehicleInfo[100];

// UI/VehicleInfo.bin: one 96-byte record per vehicle key 0..14.
inline constexpr int kVehicleKeys = 15;
struct VehicleInfoRecord {
    uint8_t byType;         // record of UI/MeshVehicleInfo.bin, 0..4; 0..2 have a deck
    uint8_t byUnused1;      //
    int16_t sLegTime;       // seconds every leg of a move takes, whatever its length
    float fYaw;             // initial yaw, radians
    float fNearBase;        // squared near distance base; for type 0 also the fade distance
    uint8_t byUnused12[4];  //
    float fHomeX;           // the home point
    float fHomeZ;           //
    float fStartX;          // the start point
    float fStartHeight;     //
    float fStartZ;          //
    float fWaypoint[5][3];  // x, height, z
};
static_assert(sizeof(VehicleInfoRecord) == 96);
static_assert(offsetof(VehicleInfoRecord, sLegTime) == 2);
static_assert(offsetof(VehicleInfoRecord, fNearBase) == 8);
static_assert(offsetof(VehicleInfoRecord, fHomeX) == 16);
static_assert(offsetof(VehicleInfoRecord, fStartX) == 24);
static_assert(offsetof(VehicleInfoRecord, fWaypoint) == 36);

// UI/MeshVehicleInfo.bin: one 20-byte record per vehicle type 0..4.
inline constexpr int kVehicleTypes = 5;
struct MeshVehicleInfoRecord {
    int16_t sSkinType;     // of the vehicle's skinned model; negative: the type cannot be used
    int16_t sNavi[5];      // deck navigation values of the mesh store (bytes 6 and 8 of record 0)
    int16_t sMeshType[4];  // object type ids of the static meshes, which also select the effects
};
static_assert(sizeof(MeshVehicleInfoRecord) == 20);
static_assert(offsetof(MeshVehicleInfoRecord, sMeshType) == 12);

// Copies of a key's and a type's record; false (a zeroed record) outside the tables.
bool GetVehicleInfo(int nKey, VehicleInfoRecord* pOut);
bool GetMeshVehicleInfo(int nType, MeshVehicleInfoRecord* pOut);
static_assert(sizeof g_VehicleInfo == kVehicleKeys * sizeof(VehicleInfoRecord));
static_assert(sizeof g_MeshVehicleInfo == kVehicleTypes * sizeof(MeshVehicleInfoRecord));
extern uint8_t g_AdultPranWing[30];

namespace game_tables {

// Records by their index; null outside the table.
const MountRecord* FindMount(int index);                        // 0 to 399
const MountChangeEntry* FindMountChange(int group, int entry);  // 1 or 2 (group 0 stays empty), 0 to 9
const PranDrawEntry* FindPranDraw(int block, int entry);        // 0 to 5, 0 to 99

}  // namespace game_tables
