/*
 * Writes the files a sample sky needs: tile textures, two box meshes, and the textures for sky,
 * sun, moon and weather. WriteSampleSky first writes the tiles, then enters names in the effect
 * texture list and the mesh list, and last writes the files those names refer to. The lists are
 * edited in place, so they must exist beforehand. The first failed step ends the run with false,
 * and files already written stay on disk.
 */
#include "support/writers/sky_writers.h"

#include <cstring>
#include <map>
#include <string>

#include "support/writers.h"
#include "support/writers/image_writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/static_mesh_writers.h"
#include "support/writers/texture_writers.h"

namespace test_support {
namespace {

constexpr size_t kTextureRecordBytes = 260;
// The name fills the first 255 bytes of a record; the five bytes after it are left as they were.
constexpr size_t kTextureNameBytes = 255;

// Names records of the folder's effect-texture list by index.
bool SetEffectTextureNames(const std::filesystem::path& folder, const std::map<int, std::string>& names) {
    std::vector<uint8_t> list = ReadFileBytes(folder / "Effect/EffectTextureList.bin");
    for (const auto& [index, name] : names) {
        const size_t at = static_cast<size_t>(index) * kTextureRecordBytes;
        // The list must reach past the highest index named: record 1511 starts at byte 392860 and
        // needs a file of at least 393120 bytes. Failing here leaves the file on disk unchanged,
        // because it is written only after the whole loop.
        if (at + kTextureRecordBytes > list.size()) return false;
        std::memset(&list[at], 0, kTextureNameBytes);
        // Copying at most 254 bytes keeps the last cleared byte as a terminator, so a longer name
        // is cut.
        std::memcpy(&list[at], name.data(), std::min(name.size(), kTextureNameBytes - 1));
    }
    return WriteFileBytes(folder, "Effect/EffectTextureList.bin", list);
}

std::vector<uint8_t> Solid(uint32_t argb) {
    return MakeJitTga(MakePixels(8, 8, [argb](uint32_t, uint32_t) { return argb; }), 32);
}

}  // namespace

std::vector<uint8_t> SkyBoxMesh(float half) {
    Ms2MeshSpec spec;
    spec.textures = {"sky.tga"};
    std::vector<Ms2VertexSpec> vertices;
    std::vector<uint16_t> indices;
    // Each face: its axis, its sign; the two other axes span it.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // Faces share no vertices, since each needs its own normal and texture coordinates.
            // That makes 24 vertices, and this is the number of the face's first one.
            const auto first = static_cast<uint16_t>(vertices.size());
            // The other two axes follow in cyclic order: for axis 1 (y), a is 2 (z) and b is 0
            // (x).
            const int a = (axis + 1) % 3;
            const int b = (axis + 2) % 3;
            for (int corner = 0; corner < 4; ++corner) {
                Ms2VertexSpec v;
                v.position[axis] = sign * half;
                // Bit 0 of the corner number picks the side along a and bit 1 the side along b, so
                // corners 0 to 3 run (-,-), (+,-), (-,+), (+,+). The texture coordinates below use
                // the same bits.
                v.position[a] = (corner & 1) != 0 ? half : -half;
                v.position[b] = (corner & 2) != 0 ? half : -half;
                v.normal = {0, 0, 0};
                // The normal points inward, towards a viewer inside the box.
                v.normal[axis] = -sign;
                v.uv = {(corner & 1) != 0 ? 1.0f : 0.0f, (corner & 2) != 0 ? 1.0f : 0.0f};
                vertices.push_back(v);
            }
            // The first two triangles cover the face and the last two repeat them with reversed
            // winding, so back-face culling cannot hide it from either side. Six faces of 12
            // indices give 72 indices, or 24 triangles.
            for (uint16_t i : {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1})
                indices.push_back(static_cast<uint16_t>(first + i));
        }
    }
    spec.vertex_data = Ms2VertexData(spec.fvf, vertices);
    const auto faces = static_cast<uint32_t>(indices.size() / 3);
    // One level with a single subset for the single texture: attribute 0, 24 faces from face 0, 24
    // vertices from vertex 0.
    spec.levels = {{{{0, 0, faces, 0, static_cast<uint32_t>(vertices.size())}}, indices}};
    return Ms2MeshFile(spec);
}

bool WriteSampleSky(const std::filesystem::path& folder) {
    // Each name here needs a matching file in the return expression below, where the path has
    // forward slashes. Mesh types 5210, 5212 and 5213 share one layer mesh, whose half size of 28
    // fits inside the dome's 30.
    const std::map<int, std::string> effects = {{kSampleDomeTexture, "Effect\\SkyDome.jit"},
                                                {12, "Effect\\RainDrop.jit"},
                                                {13, "Effect\\RainSplash.jit"},
                                                {17, "Effect\\SkyLayer1.jit"},
                                                {18, "Effect\\SkyLayer2.jit"},
                                                {19, "Effect\\SkyLayer3.jit"},
                                                {20, "Effect\\SunDisc.jit"},
                                                {21, "Effect\\SunHalo.jit"},
                                                {22, "Effect\\MoonDisc.jit"},
                                                {25, "Effect\\MoonHalo.jit"},
                                                {1511, "Effect\\Flake.jit"}};
    // The zone's two tiles in each of the [Tile] option's folders (small, medium, large), so that
    // the near ground draws whatever the option.
    for (const char* size : {"S", "M", "L"}) {
        for (const char* tile : {"Tile00000", "Tile00001"}) {
            if (!WriteFileBytes(folder, std::string("Env/") + size + "Tile/" + tile + ".jit",
                                Solid(kSampleTileColour)))
                return false;
        }
    }
    // Layers 1 and 2 are thin clouds; layer 3 adds nothing (black).
    return SetEffectTextureNames(folder, effects) &&
           AddMeshListNames(folder, {{5210, "Objects\\SkyLayer.ms2"},
                                     {5211, "Objects\\SkyDome.ms2"},
                                     {5212, "Objects\\SkyLayer.ms2"},
                                     {5213, "Objects\\SkyLayer.ms2"}}) &&
           WriteFileBytes(folder, "Objects/SkyDome.ms2", SkyBoxMesh(30.0f)) &&
           WriteFileBytes(folder, "Objects/SkyLayer.ms2", SkyBoxMesh(28.0f)) &&
           WriteFileBytes(folder, "Effect/SkyDome.jit", Solid(kSampleDomeColour)) &&
           WriteFileBytes(folder, "Effect/SkyLayer1.jit", Solid(0x20FFFFFF)) &&
           WriteFileBytes(folder, "Effect/SkyLayer2.jit", Solid(0x10FFFFFF)) &&
           WriteFileBytes(folder, "Effect/SkyLayer3.jit", Solid(0xFF000000)) &&
           WriteFileBytes(folder, "Effect/SunDisc.jit", Solid(kSampleSunDiscColour)) &&
           WriteFileBytes(folder, "Effect/SunHalo.jit", Solid(0xFF000000)) &&
           WriteFileBytes(folder, "Effect/MoonDisc.jit", Solid(0xFFE0E0F0)) &&
           WriteFileBytes(folder, "Effect/MoonHalo.jit", Solid(0xFF000000)) &&
           WriteFileBytes(folder, "Effect/RainDrop.jit", Solid(0xC0C0D0E0)) &&
           WriteFileBytes(folder, "Effect/RainSplash.jit", Solid(0xA0FFFFFF)) &&
           WriteFileBytes(folder, "Effect/Flake.jit", Solid(0xFFFFFFFF));
}

}  // namespace test_support
