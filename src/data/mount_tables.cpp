#include "data/mount_tables.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "frame/log.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"

using table_io::Clear;
using table_io::ReadTable;

MountRecord g_Mount[400];
MountChangeEntry g_MountChange[3][10];
PranDrawEntry g_PranDraw[6][100];
uint8_t g_VehicleInfo[1440];
uint8_t g_MeshVehicleInfo[100];
uint8_t g_AdultPranWing[30];

int BASE_LoadMount(const char* source_name, const char* table_name) {
    (void)source_name;
    return ReadTable(table_name, g_Mount, Clear::kYes);
}

int ReadMountChange() {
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
    platform::MessageBoxA(nullptr, "Can't read UI\\AdultPranWing.bin", "Error", MB_OK);
    return 0;
}
