#include "data/mount_tables.h"

#include <cstring>

#include "base/log.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"

using table_io::Clear;
using table_io::ReadTable;

MountRecord g_Mount[kMountCount];
MountChangeEntry g_MountChange[kMountChangeGroups][kMountChangeEntries];
PranDrawEntry g_PranDraw[kPranDrawBlocks][kPranDrawEntries];
uint8_t g_VehicleInfo[1440];
uint8_t g_MeshVehicleInfo[100];

// `pOut` must not be null: it is zeroed before the key is checked, so a refused key leaves no
// stale values. Key 14 copies bytes 1344..1439, the last of the table.
bool GetVehicleInfo(int nKey, VehicleInfoRecord* pOut) {
    *pOut = VehicleInfoRecord{};
    if (nKey < 0 || nKey >= kVehicleKeys) return false;
    std::memcpy(pOut, g_VehicleInfo + nKey * sizeof(VehicleInfoRecord), sizeof(VehicleInfoRecord));
    return true;
}

// Works like GetVehicleInfo; type 4 copies bytes 80..99.
bool GetMeshVehicleInfo(int nType, MeshVehicleInfoRecord* pOut) {
    *pOut = MeshVehicleInfoRecord{};
    if (nType < 0 || nType >= kVehicleTypes) return false;
    std::memcpy(pOut, g_MeshVehicleInfo + nType * sizeof(MeshVehicleInfoRecord),
                sizeof(MeshVehicleInfoRecord));
    return true;
}
uint8_t g_AdultPranWing[30];

// Reports a failure only through its result, with no trace.
int BASE_LoadMount(const char* source_name, const char* table_name) {
    (void)source_name;
    return ReadTable(table_name, g_Mount, Clear::kYes);
}

int ReadMountChange() {
    // The one loader here that passes Clear::kNo.
    if (ReadTable("UI\\MountChange.bin", g_MountChange, Clear::kNo)) return 1;
    DebugTrace("ReadMountChange Fail\r\n");
    return 0;
}

int BASE_InitVehicleInfo() {
    if (ReadTable("UI\\VehicleInfo.bin", g_VehicleInfo, Clear::kYes)) return 1;
    DebugTrace("BASE_InitVehicleInfo Fail\r\n");
    return 0;
}

int BASE_InitMeshVehicle() {
    if (ReadTable("UI\\MeshVehicleInfo.bin", g_MeshVehicleInfo, Clear::kYes)) return 1;
    DebugTrace("BASE_InitMeshVehicle Fail\r\n");
    return 0;
}

int BASE_LoadPranRSP02() {
    return ReadTable("UI/pranRSP02.bin", g_PranDraw, Clear::kYes);
}

int BASE_LoadAdultPranWing() {
    if (ReadTable("UI\\AdultPranWing.bin", g_AdultPranWing, Clear::kYes)) return 1;
    // A failure here is shown in a message box instead of the trace.
    platform::MessageBoxA(nullptr, "Can't read UI\\AdultPranWing.bin", "Error", MB_OK);
    return 0;
}

namespace game_tables {

const MountRecord* FindMount(int index) {
    return table_io::RowAt(g_Mount, index);
}

const MountChangeEntry* FindMountChange(int group, int entry) {
    // Group 0 is a real row of the array but stays empty, so it is refused before the bounds check
    // would accept it.
    if (group < 1) return nullptr;
    auto* entries = table_io::RowAt(g_MountChange, group);
    return entries != nullptr ? table_io::RowAt(*entries, entry) : nullptr;
}

// Block 0 is valid here, unlike group 0 above. The block is looked up first, and the entry only
// within a block that exists.
const PranDrawEntry* FindPranDraw(int block, int entry) {
    auto* entries = table_io::RowAt(g_PranDraw, block);
    return entries != nullptr ? table_io::RowAt(*entries, entry) : nullptr;
}

}  // namespace game_tables
