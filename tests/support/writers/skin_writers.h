// Writers for skinned-model files: the body-part file ".msh" with 40-byte skinned vertices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

// One skinned vertex: position, one blend weight, four bone-slot bytes, normal, texture coordinates.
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
    int32_t stride = 40;
    int32_t influences = 1;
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

}  // namespace test_support
