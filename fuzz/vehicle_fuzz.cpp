// A vehicle bound and moved by the values of the vehicle messages, over any vehicle records: Init,
// moves, trips, frames, deck heights and deck stamps must stay within the tables, the deck mesh and
// the attribute grid whatever the key, position, appearance and record hold.
//
// Input: a 96-byte vehicle record, a 20-byte type record, then the message values (int16 key,
// int32 x, int32 z, byte appearance) and a list of steps (byte kind, int32 value).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/map_attribute.h"
#include "data/mount_tables.h"
#include "fuzz_seeds.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"

namespace {

constexpr size_t kHead = sizeof(VehicleInfoRecord) + sizeof(MeshVehicleInfoRecord) + 11;

template <typename T>
T Take(const uint8_t*& p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    VehicleInfoRecord record{};
    record.sLegTime = 5;
    record.fNearBase = 500;
    record.fStartX = record.fStartZ = 100;
    for (int w = 0; w < 5; ++w) record.fWaypoint[w][0] = 120.0f + 20.0f * static_cast<float>(w);
    MeshVehicleInfoRecord type{};
    type.sSkinType = 120;
    std::vector<uint8_t> seed(kHead, 0);
    std::memcpy(seed.data(), &record, sizeof record);
    std::memcpy(seed.data() + sizeof record, &type, sizeof type);
    const int16_t key = 0;
    const int32_t x = 100, z = 100;
    uint8_t* p = seed.data() + sizeof record + sizeof type;
    std::memcpy(p, &key, 2);
    std::memcpy(p + 2, &x, 4);
    std::memcpy(p + 6, &z, 4);
    for (uint8_t kind : {0, 1, 2, 3, 4, 5}) {
        seed.push_back(kind);
        const int32_t value = 2500;
        seed.insert(seed.end(), reinterpret_cast<const uint8_t*>(&value),
                    reinterpret_cast<const uint8_t*>(&value) + 4);
    }
    return {seed};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHead) return 0;
    static MeshManager* meshes = [] {
        auto* store = new MeshManager(nullptr);
        VehicleNavi& deck = store->m_VehicleNavi[0];
        deck.nVertexCount = 4;
        deck.nTriangleCount = 2;
        deck.Vertices = {{-6, 3, -6, 0}, {-6, 3, 6, 0}, {6, 3, 6, 0}, {6, 3, -6, 0}};
        deck.Indices = {0, 1, 2, 0, 2, 3};
        const float bounds[6] = {6, -6, 3, 3, 6, -6};
        std::memcpy(deck.fBounds, bounds, sizeof bounds);
        return store;
    }();
    (void)meshes;
    const uint8_t* p = data;
    std::memset(g_VehicleInfo, 0, sizeof g_VehicleInfo);
    std::memset(g_MeshVehicleInfo, 0, sizeof g_MeshVehicleInfo);
    const auto record = Take<VehicleInfoRecord>(p);
    const auto type = Take<MeshVehicleInfoRecord>(p);
    const auto key = Take<int16_t>(p);
    const auto x = Take<int32_t>(p);
    const auto z = Take<int32_t>(p);
    const auto appearance = Take<uint8_t>(p);
    // Every key and type reads the same records.
    for (int k = 0; k < kVehicleKeys; ++k)
        std::memcpy(g_VehicleInfo + k * sizeof record, &record, sizeof record);
    for (int t = 0; t < kVehicleTypes; ++t)
        std::memcpy(g_MeshVehicleInfo + t * sizeof type, &type, sizeof type);
    g_nWindowOriginX = 0;
    g_nWindowOriginZ = 0;

    JVehicle vehicle;
    vehicle.Init(key, static_cast<float>(x), record.fStartHeight, static_cast<float>(z), appearance);
    DWORD now = 1000;
    while (static_cast<size_t>(data + size - p) >= 5) {
        const auto kind = Take<uint8_t>(p);
        const auto value = Take<int32_t>(p);
        switch (kind % 6) {
            case 0:
                now += static_cast<DWORD>(value);
                vehicle.FrameMove(now);
                break;
            case 1:
                vehicle.MoveTo(static_cast<float>(value), static_cast<float>(value / 3));
                break;
            case 2:
                vehicle.ResetRoute();
                break;
            case 3:
                vehicle.GetDeckHeight(static_cast<float>(value), static_cast<float>(value % 97), value & 1,
                                      1);
                break;
            case 4:
                vehicle.StampDeck(value & 1);
                break;
            default:
                vehicle.StartLeg(static_cast<float>(value), 0, static_cast<float>(value % 50));
                break;
        }
    }
    return 0;
}
