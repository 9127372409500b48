// Writers of the effect tables: a table file of records of one kind (record n at n times the
// record's size), and the whole set the effect store reads, with a few records that start
// something, for tests and the sample program folder.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "effect/effect_records.h"

namespace test_support {

// `count` records of T, zero but for the given ones.
template <typename T>
std::vector<uint8_t> EffectTableFile(const std::map<int, T>& records, size_t count) {
    std::vector<uint8_t> bytes(count * sizeof(T));
    for (const auto& [index, record] : records) {
        if (index >= 0 && static_cast<size_t>(index) < count)
            std::memcpy(bytes.data() + static_cast<size_t>(index) * sizeof(T), &record, sizeof(T));
    }
    return bytes;
}

// The sample definitions: 1 a composite effect at the character's position (point 23) that starts
// a billboard and a mesh effect each second, 2 a billboard and a particle part, 3 a skipped letter
// before a light map.
inline constexpr int kSampleContainRecord = 1;
inline constexpr int kSampleBillRecord = 1;
inline constexpr int kSampleMeshRecord = 1;
// The billboard a map object of the sample zone carries: endless, within 60 units of the eye, a
// yellow 1.5 x 1.5 quad on effect texture 40 floating 2.5 above the object.
inline constexpr int kSampleMapBillRecord = 2;
inline constexpr int kSampleMapBillTexture = 40;
inline constexpr uint32_t kSampleMapBillColour = 0xFFF0E040;

// Writes the 15 effect tables into the folder's Effect and UI folders. `full` writes every table
// at its whole size; otherwise the tables that may be short hold only their records up to the last
// one used (the three exact-size tables are always whole).
bool WriteEffectTables(const std::filesystem::path& folder, bool full);

// The sample particle records in the first effect texture: 1 four additive quads rising and fading
// over a second, 2 the same as meshes of the sample mesh store's quad (mesh 2).
ParticleEffectRecord SampleParticleRecord(int32_t nMeshOrQuad);

}  // namespace test_support
