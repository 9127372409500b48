#include "support/writers/skin_writers.h"

#include "support/writers.h"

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
    out.I32(spec.stride);
    if (spec.stride != -1) {
        out.I32(spec.influences);
        out.U32(static_cast<uint32_t>(spec.offsets.size()));
        out.U32(static_cast<uint32_t>(spec.vertices.size()));
        out.U32(static_cast<uint32_t>(spec.indices.size()));
        for (const auto& rows : spec.offsets) {
            for (float f : rows) out.F32(f);
        }
        for (size_t i = 0; i < spec.offsets.size(); ++i)
            out.I32(i < spec.bone_indices.size() ? spec.bone_indices[i] : 0);
        for (const SkinVertexSpec& v : spec.vertices) {
            const size_t start = out.Size();
            out.F32(v.x);
            out.F32(v.y);
            out.F32(v.z);
            out.F32(v.weight);
            for (uint8_t s : v.slots) out.U8(s);
            out.F32(v.nx);
            out.F32(v.ny);
            out.F32(v.nz);
            out.F32(v.u);
            out.F32(v.v);
            // Strides other than 40 pad or cut the vertex.
            const size_t stride = static_cast<size_t>(spec.stride > 0 ? spec.stride : 40);
            out.Data().resize(start + stride);
        }
        for (uint16_t i : spec.indices) out.U16(i);
        out.U8(spec.double_sided);
        out.U8(spec.blend_kind);
    }
    std::vector<uint8_t> bytes = out.Data();
    bytes.resize(bytes.size() > spec.cut ? bytes.size() - spec.cut : 0);
    return bytes;
}

}  // namespace test_support
