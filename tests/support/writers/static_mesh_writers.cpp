/*
 * Serialises mesh descriptions into MS3 and MS2 file bytes, field by field in file order. In both
 * formats earlier fields decide which later ones exist, so a condition changed in one place shifts
 * everything after it. MS3 vertices are written straight from the spec, while MS2 takes a ready
 * vertex block, normally made by Ms2VertexData with the same format value. Ms2QuadSpec shows that
 * sequence on the smallest useful mesh.
 */
#include "support/writers/static_mesh_writers.h"

#include "support/writers.h"

namespace test_support {
namespace {

constexpr size_t kMs3NameBytes = 50;
constexpr size_t kMs2NameBytes = 14;
constexpr uint32_t kNormal = 0x10;
constexpr uint32_t kDiffuse = 0x40;

}  // namespace

std::vector<uint8_t> Ms3MeshFile(const Ms3MeshSpec& spec) {
    ByteWriter out;
    out.I32(spec.magic);
    out.I32(spec.two_sided);
    out.I32(spec.alpha_mode);
    out.U32(spec.second_sets);
    out.U32(static_cast<uint32_t>(spec.materials.size()));
    out.Zeros(4);
    out.U16(spec.normals);
    out.U16(spec.diffuse);
    // Normals together with a second set leave out the light map name, so each material block is
    // then 50 bytes shorter.
    const bool two_sets_with_normals = spec.normals == 1 && spec.second_sets != 0;
    for (const Ms3MaterialSpec& material : spec.materials) {
        out.U32(static_cast<uint32_t>(material.textures.size()));
        if (spec.second_sets != 0 && !two_sets_with_normals) out.FixedText(material.light_map, kMs3NameBytes);
        for (const std::string& name : material.textures) out.FixedText(name, kMs3NameBytes);
    }
    out.U16(spec.geometry_kind);
    // Any other geometry kind ends the file right after this field.
    if (spec.geometry_kind != 0) return out.Data();
    const bool normals = spec.normals == 1;
    out.U32(static_cast<uint32_t>(spec.positions.size()));
    out.U32(static_cast<uint32_t>(spec.vertices.size()));
    out.U32(static_cast<uint32_t>(spec.indices.size() / 3));
    out.I32(spec.no_vertex_data ? -1 : 0);
    for (float f : spec.centre) out.F32(f);
    out.Zeros(4);
    if (normals) {
        // With normals there is no index into a shared table: entry v of both tables belongs to
        // vertex v, interleaved as 24 bytes. A table shorter than the vertex list makes at() throw
        // std::out_of_range.
        for (size_t v = 0; v < spec.vertices.size(); ++v) {
            for (float f : spec.positions.at(v)) out.F32(f);
            for (float f : spec.normal_table.at(v)) out.F32(f);
        }
    } else {
        for (const auto& p : spec.positions) {
            for (float f : p) out.F32(f);
        }
    }
    if (!spec.no_vertex_data) {
        // A record is 8 bytes of texture coordinates, plus 4 for the position index without
        // normals, 8 for a second set and 4 for a colour. The plainest one without normals takes
        // 12 bytes.
        for (const Ms3VertexSpec& v : spec.vertices) {
            if (!normals) out.I32(v.position);
            out.F32(v.u1);
            out.F32(v.v1);
            if (spec.second_sets != 0) {
                out.F32(v.u2);
                out.F32(v.v2);
            }
            if (spec.diffuse == 1) out.U32(v.colour);
        }
    }
    for (uint16_t index : spec.indices) out.U16(index);
    // Only the last material's textures count here, and the empty check must come before back(). A
    // subset record takes 40 bytes; the alternative is a single 24-byte box.
    const bool subsets =
        !spec.no_vertex_data && !spec.materials.empty() && !spec.materials.back().textures.empty();
    if (subsets) {
        out.U16(static_cast<uint16_t>(spec.subsets.size()));
        for (const Ms3SubsetSpec& s : spec.subsets) {
            out.U16(s.attrib);
            out.U16(s.faces);
            out.U32(s.first_face);
            out.U32(s.vertex_count);
            out.U32(s.first_vertex);
            for (float f : s.box) out.F32(f);
        }
    } else {
        for (float f : spec.box) out.F32(f);
    }
    return out.Data();
}

std::vector<uint8_t> Ms2VertexData(uint32_t fvf, const std::vector<Ms2VertexSpec>& vertices) {
    ByteWriter out;
    // Bits 8 to 11 of a Direct3D vertex format hold the number of texture coordinate sets: 0x112
    // has one and gives 32-byte vertices, 0x212 has two and gives 40. Counts above two still write
    // two.
    const uint32_t sets = (fvf >> 8) & 0xF;
    for (const Ms2VertexSpec& v : vertices) {
        for (float f : v.position) out.F32(f);
        if (fvf & kNormal) {
            for (float f : v.normal) out.F32(f);
        }
        if (fvf & kDiffuse) out.U32(v.colour);
        if (sets >= 1) {
            out.F32(v.uv[0]);
            out.F32(v.uv[1]);
        }
        if (sets >= 2) {
            out.F32(v.uv2[0]);
            out.F32(v.uv2[1]);
        }
    }
    return out.Data();
}

std::vector<uint8_t> Ms2MeshFile(const Ms2MeshSpec& spec) {
    ByteWriter out;
    out.FixedText(spec.signature, 8);
    // A signature shorter than eight characters yields 0, which leaves out the flags and the light
    // maps.
    const char kind = spec.signature.size() > 7 ? spec.signature[7] : 0;
    if (kind == '3' || kind == '4') {
        out.I32(spec.two_sided);
        out.I32(spec.alpha_mode);
    }
    if (spec.signature.size() > 7 && spec.signature[6] == '.' && kind == '4') {
        out.U32(static_cast<uint32_t>(spec.light_maps.size()));
        for (const std::string& name : spec.light_maps) {
            out.I32(static_cast<int32_t>(name.size()));
            out.Bytes(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
        }
        // All 32 entries are written, however many textures or light maps there are.
        for (int32_t which : spec.light_map_of_texture) out.I32(which);
    }
    // Level count, format and stride are written as given, not derived from the levels or the
    // vertex data, so the caller must keep them consistent.
    out.U16(static_cast<uint16_t>(spec.level_count));
    out.U32(spec.fvf);
    out.U32(spec.stride);
    out.U32(static_cast<uint32_t>(spec.textures.size()));
    for (const std::string& name : spec.textures) out.FixedText(name, kMs2NameBytes);
    out.U32(static_cast<uint32_t>(spec.vertex_data.size()));
    out.Bytes(spec.vertex_data);
    for (const Ms2LevelSpec& level : spec.levels) {
        // No subset count is stored; by the one-per-texture rule a reader takes it from the
        // texture count. Each subset is 20 bytes.
        for (const auto& subset : level.subsets) {
            for (uint32_t value : subset) out.U32(value);
        }
        // The length is in bytes, not indices: the quad's six indices give 12.
        out.I32(static_cast<int32_t>(level.indices.size() * 2));
        for (uint16_t index : level.indices) out.U16(index);
    }
    return out.Data();
}

Ms2MeshSpec Ms2QuadSpec(float half) {
    Ms2MeshSpec spec;
    spec.textures = {"quad.tga"};
    const std::vector<Ms2VertexSpec> corners = {
        {{-half, -half, 0}, {0, 0, -1}, 0xFFFFFFFF, {0, 1}},
        {{-half, half, 0}, {0, 0, -1}, 0xFFFFFFFF, {0, 0}},
        {{half, half, 0}, {0, 0, -1}, 0xFFFFFFFF, {1, 0}},
        {{half, -half, 0}, {0, 0, -1}, 0xFFFFFFFF, {1, 1}},
    };
    // The default format 0x112 has no colour bit, so the corner colours are not written and the
    // block is 4 * 32 = 128 bytes.
    spec.vertex_data = Ms2VertexData(spec.fvf, corners);
    spec.levels = {{{{0, 0, 2, 0, 4}}, {0, 1, 2, 0, 2, 3}}};
    return spec;
}

}  // namespace test_support
