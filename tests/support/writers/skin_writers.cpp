/*
 * Describes skinned body parts in memory, turns them into file bytes and writes a small sample
 * model under a folder. A part starts as a SkinPartSpec, SkinPartFileBytes serialises it, and
 * WriteSampleSkinPart saves the result for three levels beside a one-colour texture. The two
 * texture lists are read, changed in one record and written back, so they must already hold enough
 * records. The remaining sample functions return matching data and touch no files.
 */
#include "support/writers/skin_writers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/writers.h"
#include "support/writers/image_writers.h"
#include "support/writers/texture_writers.h"

namespace test_support {

std::array<float, 16> IdentityRows() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

SkinPartSpec SkinQuadSpec(float size, float cx, float cy, int32_t bone, int32_t node) {
    SkinPartSpec spec;
    spec.node = node;
    spec.offsets = {IdentityRows()};
    spec.bone_indices = {bone};
    const float h = size / 2;
    // v is 1 at the lower edge and 0 at the upper one, so the texture stands upright. Weight and
    // slots keep their defaults, which binds each corner fully to slot 0.
    spec.vertices = {{.x = cx - h, .y = cy - h, .u = 0, .v = 1},
                     {.x = cx - h, .y = cy + h, .u = 0, .v = 0},
                     {.x = cx + h, .y = cy + h, .u = 1, .v = 0},
                     {.x = cx + h, .y = cy - h, .u = 1, .v = 1}};
    spec.indices = {0, 1, 2, 0, 2, 3};
    return spec;
}

std::vector<uint8_t> SkinPartFileBytes(const SkinPartSpec& spec) {
    ByteWriter out;
    out.I32(spec.version);
    out.I32(0);
    out.I32(spec.node);
    out.U32(spec.fvf);
    // The fixed fields take 36 bytes: position 12, slots 4, normal 12, texture coordinates 8. Two
    // influences store one weight, giving 40; zero or one influence stores none. Only this derived
    // count is clamped, the influence count itself is written as given.
    const int32_t weights = std::clamp(spec.influences - 1, 0, 3);
    const int32_t stride = spec.stride != 0 ? spec.stride : 36 + 4 * weights;
    out.I32(stride);
    // A stride of -1 ends the file after the stride field, with no counts or geometry.
    if (stride != -1) {
        out.I32(spec.influences);
        out.U32(static_cast<uint32_t>(spec.offsets.size()));
        out.U32(static_cast<uint32_t>(spec.vertices.size()));
        out.U32(static_cast<uint32_t>(spec.indices.size()));
        for (const auto& rows : spec.offsets) {
            for (float f : rows) out.F32(f);
        }
        // The offset count governs this table too: missing bone indices become 0 and surplus ones
        // are dropped.
        for (size_t i = 0; i < spec.offsets.size(); ++i)
            out.I32(i < spec.bone_indices.size() ? spec.bone_indices[i] : 0);
        for (const SkinVertexSpec& v : spec.vertices) {
            // The start lets the resize below force each record to the stated stride. With two
            // influences, a stride of 32 loses the texture coordinates and 44 adds four zero
            // bytes.
            const size_t start = out.Size();
            out.F32(v.x);
            out.F32(v.y);
            out.F32(v.z);
            for (int32_t w = 0; w < weights; ++w) out.F32(w == 0 ? v.weight : 0.0f);
            for (uint8_t s : v.slots) out.U8(s);
            out.F32(v.nx);
            out.F32(v.ny);
            out.F32(v.nz);
            out.F32(v.u);
            out.F32(v.v);
            // Other strides pad or cut the vertex.
            if (stride > 0) out.Data().resize(start + static_cast<size_t>(stride));
        }
        for (uint16_t i : spec.indices) out.U16(i);
        out.U8(spec.double_sided);
        out.U8(spec.blend_kind);
    }
    std::vector<uint8_t> bytes = out.Data();
    // The comparison keeps the unsigned subtraction from wrapping; a cut as long as the file or
    // longer leaves it empty.
    bytes.resize(bytes.size() > spec.cut ? bytes.size() - spec.cut : 0);
    return bytes;
}

SkinKindSpec SampleSkinKindSpec() {
    return {.index = kSampleSkinType,
            .name = "Knight",
            .animations = 2,
            .parts = 1,
            .weapon_bones = {1, 0, 0, 0}};
}

SkinKindSpec SamplePranKindSpec() {
    return {.index = kSamplePranSkinType, .name = "Pran", .animations = 2, .parts = 6};
}

ChunkKind SampleSkinChunk() {
    ChunkKind kind;
    kind.animation_bones = 2;
    kind.frames = {4, 2};
    kind.values = {0, 0};
    // The six passes cover both motions in sequence (4 + 2 frames), each adding a position and an
    // identity quaternion for two bones. The root does not restart between motions: the second one
    // begins at height 0.4.
    for (int f = 0; f < 6; ++f) {
        kind.position.insert(kind.position.end(), {0, 0.1f * static_cast<float>(f), 0, 0, 1, 0});
        kind.rotation.insert(kind.rotation.end(), {0, 0, 0, 1, 0, 0, 0, 1});
    }
    return kind;
}

std::vector<uint8_t> SampleSkinBones() {
    ByteWriter out;
    out.I32(-1);
    out.I32(0);
    out.I32(0);
    out.I32(1);
    return out.Data();
}

SwingSpec SampleSkinSwing() {
    // The key holds the skin type above eight decimal digits of mesh number: type 9 and mesh 2
    // give 900000002. The product is formed in 64 bits because larger types would overflow an int.
    return {uint64_t{kSampleSkinType} * 100000000 + kSampleWeaponMesh, 1, 200, 200};
}

namespace {

// Names record `index` of a texture list file in the folder (the first unnamed one when negative).
bool NameListRecord(const std::filesystem::path& folder, const char* list_name, int index,
                    const std::string& name) {
    constexpr size_t kRecord = 260;
    std::vector<uint8_t> list = ReadFileBytes(folder / list_name);
    size_t at = 0;
    if (index >= 0) {
        at = static_cast<size_t>(index) * kRecord;
    } else {
        while (at + kRecord <= list.size() && list[at] != 0) at += kRecord;
    }
    // Also catches a full list: with ten used records the search stops at byte 2600, where no
    // whole record is left. Nothing is written then.
    if (at + kRecord > list.size()) return false;
    std::memset(&list[at], 0, 255);
    std::memcpy(&list[at], name.data(), name.size());
    return WriteFileBytes(folder, list_name, list);
}

std::vector<uint8_t> SolidTexture(uint32_t argb) {
    return MakeJitTga(MakePixels(4, 4, [argb](uint32_t, uint32_t) { return argb; }), 32);
}

}  // namespace

bool WriteSampleSkinPart(const std::filesystem::path& folder, int mesh, int texture, uint32_t argb) {
    // Node 2 = bone count + 0: part slot 0.
    SkinPartSpec part = SkinQuadSpec(1.0f, 0, 0, 0, 2);
    part.double_sided = 1;
    char stem[32];
    // Mesh 1 gives the stem "Knight0101" and the files "Knight010101.msh" to "Knight010103.msh",
    // all with the same bytes. Since the texture takes the first free list record, the order of
    // calls decides its list number, and repeating a call adds a second record.
    std::snprintf(stem, sizeof(stem), "Knight01%02d", mesh);
    for (int level = 1; level <= 3; ++level) {
        const std::string name = std::string("Mesh/") + stem + "0" + std::to_string(level) + ".msh";
        if (!WriteFileBytes(folder, name, SkinPartFileBytes(part))) return false;
    }
    char texture_name[32];
    std::snprintf(texture_name, sizeof(texture_name), "knight01%02d%02d.jit", mesh, texture);
    return NameListRecord(folder, "Texture/MeshTextureList.bin", -1,
                          std::string("texture\\") + texture_name) &&
           WriteFileBytes(folder, std::string("Texture/") + texture_name, SolidTexture(argb));
}

bool WriteSampleSkinnedModel(const std::filesystem::path& folder) {
    // The body, and the reflection texture opaque parts and weapons are drawn with (effect texture
    // 35), nearly black so that it adds next to nothing. Not quite black: the texture loader keys
    // opaque black out to transparent, and a fading body takes its alpha from this texture, so a
    // black one would make every body vanish as soon as it starts to fade (a dead monster at once).
    return WriteSampleSkinPart(folder, 1, 0, kSampleSkinColour) &&
           NameListRecord(folder, "Effect/EffectTextureList.bin", 35, "effect\\shine.jit") &&
           WriteFileBytes(folder, "Effect/shine.jit", SolidTexture(0xFF010101));
}

}  // namespace test_support
