// A vehicle of the sample folder: key 1, a walkable deck (type 0, the deck mesh of the mesh list's
// "Objects\Deck.ms3") carried by the sample skinned model, on a short trip across the sample zone.
#include <cstring>
#include <vector>

#include "data/mount_tables.h"
#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/skin_writers.h"
#include "support/writers/zone_writers.h"

namespace {

constexpr int kSampleVehicleKey = 1;
constexpr int16_t kDeckMeshId = 1;

bool WriteVehicles(const std::filesystem::path& folder) {
    using test_support::kSampleSpawnX;
    using test_support::kSampleSpawnZ;
    VehicleInfoRecord records[kVehicleKeys] = {};
    VehicleInfoRecord& boat = records[kSampleVehicleKey];
    boat.byType = 0;
    boat.sLegTime = 8;
    boat.fNearBase = 6400;
    boat.fStartX = static_cast<float>(kSampleSpawnX + 10);
    boat.fStartZ = static_cast<float>(kSampleSpawnZ);
    boat.fStartHeight = test_support::SampleZoneHeight(boat.fStartX, boat.fStartZ);
    boat.fHomeX = boat.fStartX;
    boat.fHomeZ = boat.fStartZ;
    for (int w = 0; w < 5; ++w) {
        boat.fWaypoint[w][0] = boat.fStartX + 12.0f * static_cast<float>(w + 1);
        boat.fWaypoint[w][2] = boat.fStartZ;
        boat.fWaypoint[w][1] = test_support::SampleZoneHeight(boat.fWaypoint[w][0], boat.fWaypoint[w][2]);
    }
    MeshVehicleInfoRecord types[kVehicleTypes] = {};
    for (MeshVehicleInfoRecord& type : types) type.sSkinType = -1;
    types[0].sSkinType = test_support::kSampleSkinType;
    // Bytes 6 and 8 of the first record name the decks the mesh store reads.
    types[0].sNavi[2] = kDeckMeshId;
    std::vector<uint8_t> info(sizeof records), meshes(sizeof types);
    std::memcpy(info.data(), records, sizeof records);
    std::memcpy(meshes.data(), types, sizeof types);
    return test_support::WriteFileBytes(folder, "UI/VehicleInfo.bin", info) &&
           test_support::WriteFileBytes(folder, "UI/MeshVehicleInfo.bin", meshes);
}

VEYL_SAMPLE_DATA_PART("vehicles", 86, WriteVehicles);

}  // namespace
