// Writers of the map object files: the block's ".dat" file (two block bytes and 40-byte records),
// the water file ".scl" (a count and pairs of texture scales), and the sample zone's placed objects
// with their meshes and textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct MapObjectSpec {
    int32_t type = 0;
    // Within the block.
    float x = 0;
    float z = 0;
    float height = 0;
    float angle[3] = {0, 0, 0};
    int16_t extra1 = 0;
    int16_t extra2 = 0;
    // The scale; for water the size along x.
    float scale = 1.0f;
    // For water the size along z.
    float size_z = 0;
};
// Names records of the folder's effect-texture list ("effect\waterN.jit") and writes each as an
// 8 x 8 picture of its one colour.
bool AddEffectTextures(const std::filesystem::path& folder, const std::map<int, uint32_t>& colours);
// Puts the names into the first unnamed records of the folder's model-texture list.
bool AddModelTextureNames(const std::filesystem::path& folder, const std::vector<std::string>& names);
// Names the mesh-table records of the given ids in the folder's "Objects/MeshList.bin".
bool AddMeshListNames(const std::filesystem::path& folder, const std::map<int, std::string>& names);

// "Env\Z<map><x><z>.dat": the block's zone x and z, then one record per object; `trailing` bytes
// after the records.
std::vector<uint8_t> MapObjectFile(uint8_t block_x, uint8_t block_z,
                                   const std::vector<MapObjectSpec>& objects, size_t trailing = 0);

// "Env\z01<x><z>.scl": the count (the number of pairs unless given), then the pairs (u, v).
std::vector<uint8_t> WaterScaleFile(const std::vector<std::pair<float, float>>& pairs, int32_t count = -1);

// The sample zone's placed objects: an MS2 coloured quad (type 30), an MS3 light-mapped wall
// (type 2010) and a plant (type 7710), with their mesh-table entries, model textures and list
// names, placed by "Env/Z010808.dat" near the zone's middle. Run after the mesh store's and the
// texture store's files are written, and before the zone checksums are listed.
inline constexpr int kSampleQuadType = 30;
inline constexpr int kSampleWallType = 2010;
inline constexpr int kSamplePlantType = 7710;
// The quad's place in world units and its colour.
inline constexpr float kSampleQuadX = 2048.0f + 128.0f;
inline constexpr float kSampleQuadZ = 2048.0f + 128.0f;
inline constexpr uint32_t kSampleQuadColour = 0xFFFF00FF;
float SampleQuadHeight();
// A reflecting water (type 5208, a 24 x 24 mesh) beside the quad and an animated water (type 5202,
// textures 408 and 3) with the zone's water file; effect textures 3, 23, 408 and 409.
inline constexpr int kSampleReflectingWaterType = 5208;
inline constexpr int kSampleAnimatedWaterType = 5202;
inline constexpr float kSampleWaterOffsetX = 24.0f;
inline constexpr float kSampleWaterOffsetZ = -20.0f;
float SampleWaterHeight();
// A billboard tree (type 7501, "TR01": skin type 100) three units tall, a grass tuft (type 7651,
// skin type 130) and a sound object (type 7801: sound 1501) south of the quad, the sound object
// carrying the map billboard of "Effect\ObjEffect.bin"; the models' colours.
inline constexpr int kSampleTreeType = 7501;
inline constexpr int kSampleGrassType = 7651;
inline constexpr int kSampleSoundType = 7801;
inline constexpr int kSampleAmbientSound = kSampleSoundType - 6300;
inline constexpr float kSampleTreeOffsetX = 11.0f;
inline constexpr float kSampleTreeOffsetZ = -22.0f;
inline constexpr float kSampleGrassOffsetX = -1.0f;
inline constexpr float kSampleGrassOffsetZ = -20.0f;
inline constexpr float kSampleSoundOffsetX = 2.0f;
inline constexpr float kSampleSoundOffsetZ = -22.0f;
inline constexpr uint32_t kSampleTreeColour = 0xFF0A3C14;
inline constexpr uint32_t kSampleGrassColour = 0xFFD2B450;
bool WriteSampleWorldObjects(const std::filesystem::path& folder);

}  // namespace test_support
