/*
 * Adds a set of sample objects to an existing client folder: meshes, textures, effect pictures and
 * the zone's object file that places them. The Add functions each read a fixed-record list from
 * the folder, change records in memory and write the whole list back, so the lists must already
 * exist with enough records. The file builders only return bytes. WriteSampleWorldObjects ties
 * them together: an object's type is the index of its mesh list record, and the textures its mesh
 * names must be both in a list and on disk. Failures come back as false, with files written
 * earlier left in place.
 */
#include "support/writers/map_object_writers.h"

#include <cstring>
#include <map>
#include <string>

#include "support/writers.h"
#include "support/writers/effect_writers.h"
#include "support/writers/image_writers.h"
#include "support/writers/skin_writers.h"
#include "support/writers/static_mesh_writers.h"
#include "support/writers/texture_writers.h"
#include "support/writers/zone_writers.h"

namespace test_support {
namespace {

constexpr size_t kMeshRecordBytes = 96;
constexpr size_t kMeshNameAt = 4;
constexpr size_t kMeshNameBytes = 64;
constexpr size_t kTextureRecordBytes = 260;
constexpr size_t kTextureNameBytes = 255;
// The object file holds positions 2048 less than the world coordinates that SampleZoneHeight
// takes, so the quad's place is needed in both forms.
constexpr float kLocalQuadX = kSampleQuadX - 2048.0f;
constexpr float kLocalQuadZ = kSampleQuadZ - 2048.0f;

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    return ReadFileBytes(path);
}

// A quad of `half` units in the x-y plane, coloured, facing -z (format XYZ, DIFFUSE, TEX1).
Ms2MeshSpec ColouredQuad(float half, uint32_t colour) {
    // Starts from the plain quad and replaces its vertex format. 0x142 is XYZ (0x002), DIFFUSE
    // (0x040) and TEX1 (0x100), so a vertex takes 12 + 4 + 8 = 24 bytes, the stride. The vertex
    // data has to be encoded again to match, and the empty second member is the normal, which this
    // format lacks.
    Ms2MeshSpec spec = Ms2QuadSpec(half);
    spec.fvf = 0x142;
    spec.stride = 24;
    spec.textures = {"samplequad.tga"};
    std::vector<Ms2VertexSpec> corners = {{{-half, -half, 0}, {}, colour, {0, 1}},
                                          {{-half, half, 0}, {}, colour, {0, 0}},
                                          {{half, half, 0}, {}, colour, {1, 0}},
                                          {{half, -half, 0}, {}, colour, {1, 1}}};
    spec.vertex_data = Ms2VertexData(spec.fvf, corners);
    return spec;
}

// A 6 x 4 wall in the x-y plane with a light map (format XYZ, DIFFUSE, TEX2 with 24-byte records).
Ms3MeshSpec LightMappedWall() {
    // A vertex here is a position index, two texture coordinate pairs and a colour. The material
    // names the light map first and then the wall's own texture. The subset covers two triangles
    // and four vertices, and its box lists the largest and then the smallest value of each axis: x
    // 3 and -3, y 4 and 0, z 0 and 0. The centre is that box's middle, hence y 2; keep both in
    // step with the positions.
    Ms3MeshSpec spec;
    spec.diffuse = 1;
    spec.second_sets = 1;
    spec.materials = {{"SampleWallLM.tga", {"SampleWall.tga"}}};
    spec.positions = {{-3, 0, 0}, {-3, 4, 0}, {3, 4, 0}, {3, 0, 0}};
    spec.vertices = {{0, 0, 1, 0, 1, 0xFFFFFFFF},
                     {1, 0, 0, 0, 0, 0xFFFFFFFF},
                     {2, 1, 0, 1, 0, 0xFFFFFFFF},
                     {3, 1, 1, 1, 1, 0xFFFFFFFF}};
    spec.indices = {0, 1, 2, 0, 2, 3};
    spec.centre = {0, 2, 0};
    spec.subsets = {{0, 2, 0, 4, 0, {3, -3, 4, 0, 0, 0}}};
    return spec;
}

// The reflecting water's mesh: a flat 24 x 24 square of the waters' translucent colour, its
// second coordinate set equal to the first.
Ms3MeshSpec WaterSquare() {
    // Built like the wall but lying in the x-z plane, with an empty light map name. The alpha of
    // 0x66 is 102 of 255, or 40 percent. The centre is left at its default because the square is
    // laid out around the origin.
    Ms3MeshSpec spec;
    spec.diffuse = 1;
    spec.second_sets = 1;
    spec.materials = {{"", {"SampleWater.tga"}}};
    spec.positions = {{-12, 0, -12}, {-12, 0, 12}, {12, 0, 12}, {12, 0, -12}};
    spec.vertices = {{0, 0, 1, 0, 1, 0x66FFFFFF},
                     {1, 0, 0, 0, 0, 0x66FFFFFF},
                     {2, 1, 0, 1, 0, 0x66FFFFFF},
                     {3, 1, 1, 1, 1, 0x66FFFFFF}};
    spec.indices = {0, 1, 2, 0, 2, 3};
    spec.subsets = {{0, 2, 0, 4, 0, {12, -12, 0, 0, 12, -12}}};
    return spec;
}

// A double-sided skinned quad of `size` standing on the ground (one bone, part slot 0).
std::vector<uint8_t> StandingPart(float size) {
    // The middle is raised by half the size so that the lower edge rests at height 0: a size of 3
    // puts it at 1.5.
    SkinPartSpec part = SkinQuadSpec(size, 0, size / 2, 0, 1);
    part.double_sided = 1;
    return SkinPartFileBytes(part);
}

// "Effect\ObjEffect.bin" with the sound object carrying the sample map billboard.
std::vector<uint8_t> ObjEffectFile() {
    // One filled record of three 32-bit values, then 1023 zeroed ones, which makes 1024 records of
    // 12 bytes. The first value ties the record to the sound object's type.
    ByteWriter out;
    out.I32(kSampleSoundType);
    out.I32(8001 + kSampleMapBillRecord);
    out.I32(0);
    out.Zeros(12 * 1023);
    return out.Data();
}

}  // namespace

// Puts each name into the next free record, one whose first byte is 0, and leaves taken records
// alone. With records 0 and 1 taken, two names land in 2 and 3. The search only moves forward, so
// the names keep their order. Copying stops at 254 bytes and the record is not cleared first, so a
// free record has to be zero throughout for the name to end properly. When no record is free the
// result is false and the list on disk stays unchanged.
bool AddModelTextureNames(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    std::vector<uint8_t> list = ReadAll(folder / "Texture/MeshTextureList.bin");
    size_t next = 0;
    for (const std::string& name : names) {
        while (next + kTextureRecordBytes <= list.size() && list[next] != 0) next += kTextureRecordBytes;
        if (next + kTextureRecordBytes > list.size()) return false;
        std::memcpy(&list[next], name.data(), std::min(name.size(), kTextureNameBytes - 1));
        next += kTextureRecordBytes;
    }
    return WriteFileBytes(folder, "Texture/MeshTextureList.bin", list);
}

// Unlike AddModelTextureNames, the caller picks the records here, and what they held is
// overwritten: index 4 is the record at byte 1040. Each index also gets an 8 x 8 picture in a
// single colour, whose file name is built from the index. Pictures are written inside the loop but
// the list only after it, so an index beyond the list returns false with the earlier pictures
// already on disk.
bool AddEffectTextures(const std::filesystem::path& folder, const std::map<int, uint32_t>& colours) {
    constexpr size_t kRecord = 260;
    std::vector<uint8_t> list = ReadAll(folder / "Effect/EffectTextureList.bin");
    for (const auto& [index, colour] : colours) {
        const uint32_t argb = colour;
        const std::string name = "effect\\water" + std::to_string(index) + ".jit";
        const size_t at = static_cast<size_t>(index) * kRecord;
        if (at + kRecord > list.size()) return false;
        std::memset(&list[at], 0, 255);
        std::memcpy(&list[at], name.data(), name.size());
        const auto pixels = MakePixels(8, 8, [argb](uint32_t, uint32_t) { return argb; });
        if (!WriteFileBytes(folder, "Effect/water" + std::to_string(index) + ".jit", MakeJitTga(pixels, 32)))
            return false;
    }
    return WriteFileBytes(folder, "Effect/EffectTextureList.bin", list);
}

// Replaces only the 64-byte name of each record and keeps its other fields: id 2 starts at 2 * 96
// + 4 = 196. At most 63 bytes are copied over the cleared field, so a terminator always remains.
bool AddMeshListNames(const std::filesystem::path& folder, const std::map<int, std::string>& names) {
    std::vector<uint8_t> list = ReadAll(folder / "Objects/MeshList.bin");
    for (const auto& [id, name] : names) {
        const size_t at = static_cast<size_t>(id) * kMeshRecordBytes + kMeshNameAt;
        if (at + kMeshNameBytes > list.size()) return false;
        std::memset(&list[at], 0, kMeshNameBytes);
        std::memcpy(&list[at], name.data(), std::min(name.size(), kMeshNameBytes - 1));
    }
    return WriteFileBytes(folder, "Objects/MeshList.bin", list);
}

// No object count is written: after the two block bytes the number of records follows from the
// file's length alone. `trailing` adds zero bytes at the end, which can leave an incomplete record
// there.
std::vector<uint8_t> MapObjectFile(uint8_t block_x, uint8_t block_z,
                                   const std::vector<MapObjectSpec>& objects, size_t trailing) {
    ByteWriter out;
    out.U8(block_x);
    out.U8(block_z);
    for (const MapObjectSpec& o : objects) {
        out.I32(o.type);
        out.F32(o.x);
        out.F32(o.z);
        out.F32(o.height);
        for (float a : o.angle) out.F32(a);
        out.U16(static_cast<uint16_t>(o.extra1));
        out.U16(static_cast<uint16_t>(o.extra2));
        out.F32(o.scale);
        out.F32(o.size_z);
    }
    out.Zeros(trailing);
    return out.Data();
}

std::vector<uint8_t> WaterScaleFile(const std::vector<std::pair<float, float>>& pairs, int32_t count) {
    ByteWriter out;
    // A negative count means the real number of pairs. Any other value is written as it is, even
    // when it disagrees: a count of 5 with one pair gives a 12-byte file that announces five.
    out.I32(count >= 0 ? count : static_cast<int32_t>(pairs.size()));
    for (const auto& [u, v] : pairs) {
        out.F32(u);
        out.F32(v);
    }
    return out.Data();
}

float SampleWaterHeight() {
    // Above the ground under its middle, so the terrain shows around it and not through it.
    return SampleZoneHeight(kSampleQuadX + kSampleWaterOffsetX, kSampleQuadZ + kSampleWaterOffsetZ) + 0.3f;
}

// The quad reaches 2 units from its middle, so 3 above the ground leaves its lower edge 1 unit
// clear.
float SampleQuadHeight() {
    return SampleZoneHeight(kSampleQuadX, kSampleQuadZ) + 3.0f;
}

bool WriteSampleWorldObjects(const std::filesystem::path& folder) {
    Ms2MeshSpec plant = Ms2QuadSpec(1.0f);
    plant.textures = {"plant.tga"};
    const auto solid = [](uint32_t argb) {
        return MakePixels(16, 16, [argb](uint32_t, uint32_t) { return argb; });
    };
    // Every offset appears twice, once on the local position and once in the world position the
    // height is sampled at; change both together or the object floats or sinks. The plant's extra
    // 1 is half its quad's height, which sets its lower edge on the ground. The sound object and
    // the animated water get no mesh name below: the first is tied to ObjEffect.bin, the second to
    // the effect pictures from 408 on.
    const std::vector<MapObjectSpec> objects = {
        {.type = kSampleQuadType, .x = kLocalQuadX, .z = kLocalQuadZ, .height = SampleQuadHeight()},
        {.type = kSampleWallType,
         .x = kLocalQuadX + 12,
         .z = kLocalQuadZ + 6,
         .height = SampleZoneHeight(kSampleQuadX + 12, kSampleQuadZ + 6)},
        {.type = kSamplePlantType,
         .x = kLocalQuadX - 8,
         .z = kLocalQuadZ + 4,
         .height = SampleZoneHeight(kSampleQuadX - 8, kSampleQuadZ + 4) + 1},
        {.type = kSampleReflectingWaterType,
         .x = kLocalQuadX + kSampleWaterOffsetX,
         .z = kLocalQuadZ + kSampleWaterOffsetZ,
         .height = SampleWaterHeight(),
         .scale = 3,
         .size_z = 3},
        {.type = kSampleTreeType,
         .x = kLocalQuadX + kSampleTreeOffsetX,
         .z = kLocalQuadZ + kSampleTreeOffsetZ,
         .height = SampleZoneHeight(kSampleQuadX + kSampleTreeOffsetX, kSampleQuadZ + kSampleTreeOffsetZ)},
        {.type = kSampleGrassType,
         .x = kLocalQuadX + kSampleGrassOffsetX,
         .z = kLocalQuadZ + kSampleGrassOffsetZ,
         .height = SampleZoneHeight(kSampleQuadX + kSampleGrassOffsetX, kSampleQuadZ + kSampleGrassOffsetZ)},
        {.type = kSampleSoundType,
         .x = kLocalQuadX + kSampleSoundOffsetX,
         .z = kLocalQuadZ + kSampleSoundOffsetZ,
         .height = SampleZoneHeight(kSampleQuadX + kSampleSoundOffsetX, kSampleQuadZ + kSampleSoundOffsetZ)},
        {.type = kSampleAnimatedWaterType,
         .x = kLocalQuadX - 24,
         .z = kLocalQuadZ + 24,
         .height = SampleZoneHeight(kSampleQuadX - 24, kSampleQuadZ + 24) + 0.5f,
         .extra1 = 408,
         .extra2 = 3,
         .scale = 2,
         .size_z = 2},
    };
    // Runs left to right and stops at the first failure, so a false result can leave the folder
    // partly filled. The second AddEffectTextures call reads back the list the first one wrote, so
    // both sets of records survive. Meshes name their textures as .tga while the list and the
    // files use .jit with the same stem, so renaming a texture means changing all three. The scale
    // file takes the zone's stem with the character at index 4 replaced by z; the object file uses
    // the stem unchanged.
    return AddMeshListNames(folder, {{kSampleQuadType, "Objects\\SampleQuad.ms2"},
                                     {kSampleWallType, "Objects\\SampleWall.ms3"},
                                     {kSamplePlantType, "Objects\\SamplePlant.ms2"},
                                     {kSampleReflectingWaterType, "Objects\\SampleWater.ms3"},
                                     {kSampleTreeType, "Ani\\Tree\\TR01aa0101"},
                                     {kSampleGrassType, "Ani\\Grass\\G01..0101"}}) &&
           WriteFileBytes(folder, "Mesh/tr01010101.msh", StandingPart(3.0f)) &&
           WriteFileBytes(folder, "Mesh/gr01010101.msh", StandingPart(0.8f)) &&
           WriteFileBytes(folder, "Texture/tr01010101.jit", MakeJitTga(solid(kSampleTreeColour), 32)) &&
           WriteFileBytes(folder, "Texture/tr01aa0151.jit", MakeJitTga(solid(kSampleTreeColour), 32)) &&
           WriteFileBytes(folder, "Texture/gr01010101.jit", MakeJitTga(solid(kSampleGrassColour), 32)) &&
           WriteFileBytes(folder, "Effect/ObjEffect.bin", ObjEffectFile()) &&
           // The map billboard's picture, and the shine trees are drawn with (effect texture 4),
           // black so that it adds nothing.
           AddEffectTextures(folder, {{4, 0xFF000000}, {kSampleMapBillTexture, kSampleMapBillColour}}) &&
           WriteFileBytes(folder, "Objects/SampleWater.ms3", Ms3MeshFile(WaterSquare())) &&
           AddEffectTextures(folder,
                             {{3, 0xFF3060A0}, {23, 0xFF406080}, {408, 0xFF2080C0}, {409, 0xFF60A0E0}}) &&
           WriteFileBytes(folder, ZoneStem(0, kSampleZoneX, kSampleZoneZ).replace(4, 1, "z") + ".scl",
                          WaterScaleFile({{1.0f, 1.0f}})) &&
           AddModelTextureNames(
               folder, {"texture\\samplequad.jit", "texture\\samplewall.jit", "texture\\samplewalllm.jit",
                        "texture\\plant.jit", "texture\\tr01010101.jit", "texture\\tr01aa0151.jit",
                        "texture\\gr01010101.jit"}) &&
           WriteFileBytes(folder, "Objects/SampleQuad.ms2",
                          Ms2MeshFile(ColouredQuad(2.0f, kSampleQuadColour))) &&
           WriteFileBytes(folder, "Objects/SampleWall.ms3", Ms3MeshFile(LightMappedWall())) &&
           WriteFileBytes(folder, "Objects/SamplePlant.ms2", Ms2MeshFile(plant)) &&
           WriteFileBytes(folder, "Texture/SampleQuad.jit", MakeJitTga(solid(0xFFFFFFFF), 32)) &&
           WriteFileBytes(folder, "Texture/SampleWall.jit", MakeJitTga(solid(0xFFB09070), 32)) &&
           WriteFileBytes(folder, "Texture/SampleWallLM.jit", MakeJitTga(solid(0xFF808080), 32)) &&
           WriteFileBytes(folder, "Texture/Plant.jit", MakeJitTga(solid(0xC040A040), 32)) &&
           WriteFileBytes(folder, ZoneStem(0, kSampleZoneX, kSampleZoneZ) + ".dat",
                          MapObjectFile(kSampleZoneX, kSampleZoneZ, objects));
}

}  // namespace test_support
