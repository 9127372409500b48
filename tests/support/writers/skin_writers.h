// Writers for skinned-model files: the body-part file ".msh" with 40-byte skinned vertices, and the
// sample folder's skinned model "Knight".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/writers/mesh_writers.h"

namespace test_support {

// One skinned vertex: position, influences - 1 blend weights (the first is `weight`, the others 0),
// four bone-slot bytes, normal, texture coordinates. Two influences give the 40-byte layout.
struct SkinVertexSpec {
    float x = 0, y = 0, z = 0;
    float weight = 1.0f;
    std::array<uint8_t, 4> slots{};
    float nx = 0, ny = 0, nz = -1;
    float u = 0, v = 0;
};

struct SkinPartSpec {
    int32_t version = 2;
    int32_t node = 0;
    uint32_t fvf = 0x1118;
    // 0: the layout's own (36 + 4 per blend weight past the first).
    int32_t stride = 0;
    int32_t influences = 2;
    // Row by row; one per bone.
    std::vector<std::array<float, 16>> offsets;
    std::vector<int32_t> bone_indices;
    std::vector<SkinVertexSpec> vertices;
    std::vector<uint16_t> indices;
    uint8_t double_sided = 0;
    uint8_t blend_kind = 0;
    // Bytes cut from the end.
    size_t cut = 0;
};

// The identity as offset-matrix rows.
std::array<float, 16> IdentityRows();
// A one-bone quad in the x-y plane, `size` wide, centred on (cx, cy), facing -z; bound wholly to
// bone slot 0 (bone index `bone`); node number `node`.
SkinPartSpec SkinQuadSpec(float size, float cx = 0, float cy = 0, int32_t bone = 0, int32_t node = 0);
// The ".msh" file bytes.
std::vector<uint8_t> SkinPartFileBytes(const SkinPartSpec& spec);

// The sample skinned model: skin type 9, "Knight", two bones (the root and bone 1 one unit above
// it, the weapon bone), two motions (four and two frames; the root rises 0.1 a frame), one body
// part in three levels (a quad of 1 on the root, texture "texture\knight010100.jit" in red) and
// the sample crate (mesh 2) as its weapon with a swing record for trail A on bone 1.
inline constexpr int kSampleSkinType = 9;
inline constexpr int kSampleWeaponMesh = 2;
inline constexpr uint32_t kSampleSkinColour = 0xFFE02020;
// What the mesh store's files hold of it.
SkinKindSpec SampleSkinKindSpec();
ChunkKind SampleSkinChunk();
std::vector<uint8_t> SampleSkinBones();
SwingSpec SampleSkinSwing();
// The Pran's model kind: skin type 28, "Pran", the sample model's two bones and motions, six
// parts (none written: a test writes the parts it shows).
inline constexpr int kSamplePranSkinType = 28;
SkinKindSpec SamplePranKindSpec();
// Its body-part files and texture (the mesh store's files and the texture lists come first).
bool WriteSampleSkinnedModel(const std::filesystem::path& folder);
// Body part 1 of the sample model as mesh `mesh` with texture `texture`, a solid `argb` (its three
// levels and the texture, added to the mesh texture list). A character of the model without body
// items of its own draws part 1 as mesh 0 with texture 0.
bool WriteSampleSkinPart(const std::filesystem::path& folder, int mesh, int texture, uint32_t argb);

}  // namespace test_support
