// Writers of the static mesh files: MS3 (a header, material blocks of 50-byte names, a position
// table, vertex records by format, indices and either subset records or a box) and MS2 (a
// signature, optional flags and light maps, 14-byte names, raw vertices and up to three index
// levels). Byte offsets come from the file formats.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// One MS3 vertex record; the fields the file's format has are written (position index and colour
// only without normals, the second set only with a second-set count).
struct Ms3VertexSpec {
    int32_t position = 0;
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    uint32_t colour = 0xFFFFFFFF;
};

struct Ms3MaterialSpec {
    // Written when the second-set count is nonzero and the format is not position, normal and two
    // sets.
    std::string light_map;
    std::vector<std::string> textures;
};

struct Ms3SubsetSpec {
    uint16_t attrib = 0;
    uint16_t faces = 0;
    uint32_t first_face = 0;
    uint32_t vertex_count = 0;
    uint32_t first_vertex = 0;
    // Max x, min x, max y, min y, max z, min z.
    std::array<float, 6> box{};
};

struct Ms3MeshSpec {
    int32_t magic = 2222;
    int32_t two_sided = 0;
    int32_t alpha_mode = 0;
    uint32_t second_sets = 0;
    uint16_t normals = 0;
    uint16_t diffuse = 0;
    std::vector<Ms3MaterialSpec> materials;
    uint16_t geometry_kind = 0;
    // Without normals: the shared position table. With normals: one position and one normal per
    // vertex, in vertex order.
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normal_table;
    std::vector<Ms3VertexSpec> vertices;
    std::vector<uint16_t> indices;
    // Marker -1: no vertex records and no subsets (the box follows the indices).
    bool no_vertex_data = false;
    std::array<float, 3> centre{};
    // Written when there is vertex data and the last material has textures; else the box.
    std::vector<Ms3SubsetSpec> subsets;
    std::array<float, 6> box{};
};
std::vector<uint8_t> Ms3MeshFile(const Ms3MeshSpec& spec);

// One MS2 vertex; the fields of the given format are written in format order.
struct Ms2VertexSpec {
    std::array<float, 3> position{};
    std::array<float, 3> normal{0, 1, 0};
    uint32_t colour = 0xFFFFFFFF;
    std::array<float, 2> uv{};
    std::array<float, 2> uv2{};
};
// The vertex block of an MS2 file in format `fvf` (position, normal, colour, up to two sets).
std::vector<uint8_t> Ms2VertexData(uint32_t fvf, const std::vector<Ms2VertexSpec>& vertices);

struct Ms2LevelSpec {
    // One per texture: attribute id, first face, face count, first vertex, vertex count.
    std::vector<std::array<uint32_t, 5>> subsets;
    std::vector<uint16_t> indices;
};

struct Ms2MeshSpec {
    // Byte 7 '3' or '4' adds the two-sided flag and alpha mode; bytes 6 and 7 ".4" the light maps.
    std::string signature = "MS2FILE3";
    int32_t two_sided = 0;
    int32_t alpha_mode = 0;
    std::vector<std::string> light_maps;
    std::array<int32_t, 32> light_map_of_texture{};
    int16_t level_count = 1;
    uint32_t fvf = 0x112;
    uint32_t stride = 32;
    // 14 bytes each (cut or zero-padded).
    std::vector<std::string> textures;
    std::vector<uint8_t> vertex_data;
    std::vector<Ms2LevelSpec> levels;
};
std::vector<uint8_t> Ms2MeshFile(const Ms2MeshSpec& spec);

// A textured quad of two triangles over (-half, -half)..(half, half) in the x-y plane facing -z,
// with texture "quad.tga", in format XYZ, NORMAL, TEX1.
Ms2MeshSpec Ms2QuadSpec(float half);

}  // namespace test_support
