// The static mesh readers: MS3 formats and draw modes by id, light maps, geometry kinds and
// markers, material blocks; MS2 widening, light maps, boxes and 14-byte names; and the files that
// do not fit a mesh, which are refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "support/writers/static_mesh_writers.h"
#include "world_fixture.h"

namespace world_test {
namespace {

using test_support::Ms2MeshSpec;
using test_support::Ms3MeshSpec;

// A mesh read from the bytes as the mesh store reads it (a fresh mesh, effect flag first).
struct ReadResult {
    // 1 when the loader accepted the file and 0 when it refused it; the tests compare with these
    // two values.
    int ok = 0;
    // Set whether or not the load succeeded, so a refused file still leaves a mesh behind. The
    // result owns the mesh, and assigning a new result to the same variable frees the old one.
    std::unique_ptr<JMesh> mesh;
};

// Fixture for the reader tests. A test describes a file with a spec, a writer from test_support
// turns the spec into bytes, Read saves and loads them, and the test then checks the mesh's fields
// and a copy of its vertex buffer. Texture slots are compared through ModelIndex instead of fixed
// numbers, so the checks don't depend on the order of the list in SetUp.
class MeshReader : public ObjectTest {
protected:
    void SetUp() override {
        // The names end in .jit although the specs name .tga files, because the readers look a
        // texture up under its .jit name. lost_lm.jit is listed with 0, and the light-map test
        // counts on it failing to load.
        Start({{"texture\\wall.jit", 0xFF808080},
               {"texture\\wall_lm.jit", 0xFF404040},
               {"texture\\lost_lm.jit", 0},
               {"texture\\samplequad.jit", 0xFFFFFFFF},
               {"texture\\quad.jit", 0xFFFFFFFF}});
    }
    ReadResult Read(const std::vector<uint8_t>& bytes, bool ms3, int id, int effect = 0) {
        // The same path is overwritten on each call, so a case can't pick up the bytes of an
        // earlier one.
        folder.Write("Objects/Mesh.bin", bytes);
        ReadResult result;
        result.mesh = std::make_unique<JMesh>();
        result.mesh->m_nEffectMesh.store(effect);
        result.ok = ms3 ? result.mesh->LoadMS3("Objects\\Mesh.bin", id)
                        : result.mesh->LoadMS2("Objects\\Mesh.bin", id);
        return result;
    }
    // The bytes of the mesh's vertex buffer.
    static std::vector<uint8_t> VertexBytes(JMesh& mesh) {
        // The length of the copy comes from the buffer's own description, so callers can check the
        // size as well as the content. m_pVB is used unchecked: a mesh without vertices must not
        // be passed in.
        D3DVERTEXBUFFER_DESC desc{};
        mesh.m_pVB->GetDesc(&desc);
        void* data = nullptr;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a vector.
        EXPECT_EQ(mesh.m_pVB->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint8_t> out(static_cast<const uint8_t*>(data),
                                 static_cast<const uint8_t*>(data) + desc.Size);
        // The locked pointer holds only until Unlock, which is why the bytes are copied out first.
        mesh.m_pVB->Unlock();
        return out;
    }
    static float FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
        float value = 0;
        // memcpy reads the four bytes at an unaligned offset too. There is no range check: at + 4
        // must not pass the end of the bytes.
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }
    static uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }
    int ModelIndex(const char* name) { return textures->FindMeshTexture(name); }

    // A quad of four vertices in format (normals, colour, second sets) with one material.
    static Ms3MeshSpec Quad(uint16_t normals, uint16_t diffuse, uint32_t second_sets) {
        Ms3MeshSpec spec;
        spec.normals = normals;
        spec.diffuse = diffuse;
        spec.second_sets = second_sets;
        spec.materials = {{"wall_lm.tga", {"wall.tga"}}};
        spec.positions = {{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}};
        spec.normal_table = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        // A record holds a position index, two texture coordinate pairs and a colour. The indices
        // run 3, 2, 1, 0 against the order of the vertices, so a reader that ignored them would
        // put vertex 0 at the origin instead of at (3, 0, 0).
        spec.vertices = {{3, 0.1f, 0.2f, 0.3f, 0.4f, 0xFF112233},
                         {2, 0, 0, 0, 0, 0xFF445566},
                         {1, 1, 1, 1, 1, 0xFF778899},
                         {0, 1, 0, 1, 0, 0xFFAABBCC}};
        spec.indices = {0, 1, 2, 0, 2, 3};
        // Attribute id 7 with two faces; the inner list is the box, maximum before minimum for
        // each axis: x 3 and 0, y 2 and 0, z flat. Its diagonal is sqrt(9 + 4), the size expected
        // below.
        spec.subsets = {{7, 2, 0, 4, 0, {3, 0, 2, 0, 0, 0}}};
        return spec;
    }
};

TEST_F(MeshReader, Ms3FormatsDrawModesAndVertexLayouts) {
    struct Case {
        const char* what;
        uint16_t normals, diffuse;
        uint32_t sets;
        int32_t alpha;
        // The first four rows share one format and differ in id alone, which moves the draw mode
        // from 10 to 15 or 17 while fvf and stride stay the same. Id 5211 does the same to the
        // plain format, 6 instead of 12.
        int id;
        uint32_t fvf;
        int mode;
        // Bytes per vertex as the fvf implies: position 12, normal 12, colour 4 and 8 for a
        // texture coordinate set. 0x242 gives 12 + 4 + 16 = 32, and 0x152 gives 12 + 12 + 4 + 8 =
        // 36.
        uint32_t stride;
    } cases[] = {
        {"colour, two sets", 0, 1, 1, 0, 5000, 0x242, 10, 32},
        {"colour, two sets, 7305", 0, 1, 1, 0, 7305, 0x242, 15, 32},
        {"colour, two sets, 7350", 0, 1, 1, 0, 7350, 0x242, 17, 32},
        {"colour, two sets, 1950", 0, 1, 1, 0, 1950, 0x242, 17, 32},
        {"two sets", 0, 0, 1, 0, 1, 0x202, 10, 28},
        {"colour", 0, 1, 0, 0, 1, 0x142, 4, 24},
        {"colour, alpha 4", 0, 1, 0, 4, 1, 0x142, 6, 24},
        {"plain", 0, 0, 0, 0, 1, 0x102, 12, 20},
        {"plain 5211", 0, 0, 0, 0, 5211, 0x102, 6, 20},
        {"normals, colour, alpha", 1, 1, 0, 2, 1, 0x152, 13, 36},
        {"normals", 1, 0, 0, 0, 1, 0x112, 14, 32},
        {"normals, two sets", 1, 0, 1, 0, 1, 0x212, 16, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ms3MeshSpec spec = Quad(c.normals, c.diffuse, c.sets);
        spec.alpha_mode = c.alpha;
        ReadResult r = Read(test_support::Ms3MeshFile(spec), true, c.id);
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.mesh->m_dwFVF, c.fvf);
        EXPECT_EQ(r.mesh->m_nDrawMode, c.mode);
        EXPECT_EQ(r.mesh->m_bMS3, 1);
        // Ends the test here, since VertexBytes would otherwise go through a null buffer.
        ASSERT_NE(r.mesh->m_pVB, nullptr);
        EXPECT_EQ(VertexBytes(*r.mesh).size(), 4 * c.stride);
    }

    // Colour and two sets: 32-byte vertices built from 24-byte records by position index.
    ReadResult r = Read(test_support::Ms3MeshFile(Quad(0, 1, 1)), true, 5000);
    // Offsets in a vertex of this format: position at 0, colour at 12, first set at 16, second set
    // at 24. Offset 28 is therefore the second coordinate of the second set, 0.4 in the spec.
    const std::vector<uint8_t> v = VertexBytes(*r.mesh);
    EXPECT_EQ(FloatAt(v, 0), 3.0f) << "vertex 0 names position 3";
    EXPECT_EQ(WordAt(v, 12), 0xFF112233u);
    EXPECT_EQ(FloatAt(v, 16), 0.1f);
    EXPECT_EQ(FloatAt(v, 28), 0.4f);
    EXPECT_EQ(r.mesh->m_nTexture[0], ModelIndex("texture\\wall.jit"));
    EXPECT_EQ(r.mesh->m_nLightMap[0], ModelIndex("texture\\wall_lm.jit"));
    EXPECT_EQ(r.mesh->m_AttribTable[0][0].dwAttribId, 7u);
    EXPECT_EQ(r.mesh->m_AttribTable[0][0].dwFaceCount, 2u);
    EXPECT_FLOAT_EQ(r.mesh->m_fSize, std::sqrt(13.0f)) << "the diagonal of the subsets' box";

    // The reflecting waters' ids take one colour and their own draw mode.
    r = Read(test_support::Ms3MeshFile(Quad(0, 1, 1)), true, 5208);
    EXPECT_EQ(r.mesh->m_nDrawMode, 18);
    const std::vector<uint8_t> water = VertexBytes(*r.mesh);
    // The four colours in the file differ, and all four are replaced. The top byte 0x66 is an
    // alpha of 102 out of 255, or 0.4.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(WordAt(water, i * 32 + 12), 0x66FFFFFFu);

    // With normals, vertex i takes position and normal i.
    r = Read(test_support::Ms3MeshFile(Quad(1, 0, 1)), true, 1);
    // The stride is 40 here: position at 0, normal at 12, the two sets at 24 and 32. Offset 44 is
    // y of vertex 1, and offset 20 is the normal's z in vertex 0.
    const std::vector<uint8_t> lit = VertexBytes(*r.mesh);
    EXPECT_EQ(FloatAt(lit, 40 + 4), 2.0f) << "vertex 1's position y";
    EXPECT_EQ(FloatAt(lit, 20), -1.0f) << "its normal z";
}

TEST_F(MeshReader, Ms3LightMapMissingGeometryKindMarkerAndMaterialBlocks) {
    // Two sets without colour whose light map cannot be loaded: drawn with the first set only.
    Ms3MeshSpec lost = Quad(0, 0, 1);
    lost.materials[0].light_map = "lost_lm.tga";
    ReadResult r = Read(test_support::Ms3MeshFile(lost), true, 1);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.mesh->m_bLightMapFound, 0);
    // The reader drops the second set from the format as well as from the draw mode: 0x202 becomes
    // 0x102, and the stride goes from 28 to 20.
    EXPECT_EQ(r.mesh->m_dwFVF, 0x102u);
    EXPECT_EQ(r.mesh->m_nDrawMode, 12);
    EXPECT_EQ(VertexBytes(*r.mesh).size(), 4 * 20u);
    EXPECT_EQ(FloatAt(VertexBytes(*r.mesh), 12), 0.1f) << "the first set follows the position";

    Ms3MeshSpec empty = Quad(0, 0, 0);
    // The load still reports success, so code that uses a mesh must test its buffers and not just
    // the return value.
    empty.geometry_kind = 1;
    r = Read(test_support::Ms3MeshFile(empty), true, 1);
    EXPECT_EQ(r.ok, 1) << "another geometry kind is a mesh without vertices";
    EXPECT_EQ(r.mesh->m_pVB, nullptr);
    EXPECT_EQ(r.mesh->m_pIB[0], nullptr);

    Ms3MeshSpec marker = Quad(0, 0, 0);
    marker.no_vertex_data = true;
    // Maximum and minimum per axis again. With no subsets the mesh's size comes from this box:
    // extents 8, 10 and 12, so the square root of 64 + 100 + 144.
    marker.box = {4, -4, 5, -5, 6, -6};
    r = Read(test_support::Ms3MeshFile(marker), true, 1);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.mesh->m_pVB, nullptr);
    EXPECT_NE(r.mesh->m_pIB[0], nullptr);
    EXPECT_EQ(r.mesh->m_AttribTable[0][0].dwFaceCount, 0u) << "no subsets";
    EXPECT_EQ(r.mesh->m_vMinZ, -6.0f);
    EXPECT_FLOAT_EQ(r.mesh->m_fSize, std::sqrt(64.0f + 100.0f + 144.0f));

    Ms3MeshSpec two = Quad(0, 0, 0);
    // The first block has two textures and the second has one. A count of 1 with quad in slot 0
    // shows that the later block replaces the earlier one instead of adding to it.
    two.materials = {{"", {"wall.tga", "wall.tga"}}, {"", {"quad.tga"}}};
    r = Read(test_support::Ms3MeshFile(two), true, 1);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.mesh->m_dwAttCount, 1u);
    EXPECT_EQ(r.mesh->m_nTexture[0], ModelIndex("texture\\quad.jit")) << "the last block's textures";
}

TEST_F(MeshReader, Ms2WideningBoxAndNames) {
    Ms2MeshSpec quad = test_support::Ms2QuadSpec(1.0f);
    quad.textures = {"samplequad.tga"};
    ReadResult r = Read(test_support::Ms2MeshFile(quad), false, 0);
    ASSERT_EQ(r.ok, 1);
    // The quad's 32-byte vertices, format 0x112, are widened by one more coordinate set of 8
    // bytes, which gives 0x212 and a stride of 40.
    EXPECT_EQ(r.mesh->m_dwFVF, 0x212u);
    EXPECT_EQ(r.mesh->m_dwStride, 40u);
    EXPECT_EQ(r.mesh->m_nDrawMode, 1);
    EXPECT_EQ(r.mesh->m_bMS3, 0);
    const std::vector<uint8_t> v = VertexBytes(*r.mesh);
    ASSERT_EQ(v.size(), 160u);
    for (size_t i = 0; i < 4; ++i) {
        // In the widened vertex the first set lies at 24 and the second at 32.
        EXPECT_EQ(FloatAt(v, i * 40 + 32), FloatAt(v, i * 40 + 24)) << "second set = first set, " << i;
        EXPECT_EQ(FloatAt(v, i * 40 + 36), FloatAt(v, i * 40 + 28)) << i;
    }
    EXPECT_EQ(r.mesh->m_nTexture[0], ModelIndex("texture\\samplequad.jit")) << "jit over the extension";
    EXPECT_EQ(r.mesh->m_fSize, 1.0f);

    // A tiny mesh left of the origin: its box, its centre and a size of at least 1.
    Ms2MeshSpec left = test_support::Ms2QuadSpec(0.1f);
    // Format, stride and vertex data are changed together, since they describe the same bytes: 12
    // for the position, 4 for the colour and 8 for one set make 24.
    left.fvf = 0x142;
    left.stride = 24;
    left.vertex_data = test_support::Ms2VertexData(
        0x142, {{{-0.5f, 0, 0}}, {{-0.3f, 0.1f, 0}}, {{-0.2f, 0.1f, 0.1f}}, {{-0.4f, 0, 0.1f}}});
    r = Read(test_support::Ms2MeshFile(left), false, 0);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.mesh->m_nDrawMode, 4) << "coloured vertices are kept as they are";
    EXPECT_EQ(r.mesh->m_dwStride, 24u);
    // With all x values below zero, a maximum that started from 0 would stay at 0 and miss -0.2.
    // The centre is halfway between -0.5 and -0.2, which is -0.35.
    EXPECT_FLOAT_EQ(r.mesh->m_vMaxX, -0.2f);
    EXPECT_FLOAT_EQ(r.mesh->m_vCenter.x, -0.35f);
    EXPECT_EQ(r.mesh->m_fSize, 1.0f);
    EXPECT_EQ(r.mesh->m_nTexture[0], ModelIndex("texture\\quad.jit")) << "a short name loses its extension";

    // Another widened format gets a zero second set.
    Ms2MeshSpec plain = test_support::Ms2QuadSpec(1.0f);
    plain.fvf = 0x102;
    plain.stride = 20;
    // The first set is 0.5, 0.5, so a copied second set would show 0.5 at offset 20 of the 28-byte
    // result instead of 0.
    plain.vertex_data = test_support::Ms2VertexData(0x102, {{{1, 1, 1}, {}, 0, {0.5f, 0.5f}}});
    r = Read(test_support::Ms2MeshFile(plain), false, 0);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.mesh->m_dwFVF, 0x202u);
    EXPECT_EQ(FloatAt(VertexBytes(*r.mesh), 20), 0.0f);

    // Light maps keep the file's vertices and pick mode 10.
    Ms2MeshSpec lit = test_support::Ms2QuadSpec(1.0f);
    lit.signature = "MS2FIL.4";
    lit.light_maps = {"wall_lm.tga"};
    r = Read(test_support::Ms2MeshFile(lit), false, 0);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.mesh->m_dwNumUV2, 1u);
    EXPECT_EQ(r.mesh->m_nDrawMode, 10);
    // Not widened: the format is still 0x112 with a single set, unlike the quad without light maps
    // above.
    EXPECT_EQ(r.mesh->m_dwFVF, 0x112u);
    EXPECT_EQ(r.mesh->m_nLightMap[0], ModelIndex("texture\\wall_lm.jit"));
}

TEST_F(MeshReader, FilesBeyondTheMeshAreRefused) {
    struct Case {
        const char* what;
        // Builds the bytes only when the loop reaches the case, so a writer's failure falls under
        // that case's trace. The lambdas capture nothing, which works because Quad is static.
        std::function<std::vector<uint8_t>()> file;
        bool ms3;
    } cases[] = {
        {"magic 2223",
         [] {
             Ms3MeshSpec s = Quad(0, 0, 0);
             s.magic = 2223;
             return test_support::Ms3MeshFile(s);
         },
         true},
        {"33 textures",
         [] {
             Ms3MeshSpec s = Quad(0, 0, 0);
             s.materials[0].textures.assign(33, "wall.tga");
             return test_support::Ms3MeshFile(s);
         },
         true},
        {"33 subsets",
         [] {
             Ms3MeshSpec s = Quad(0, 0, 0);
             s.subsets.assign(33, s.subsets[0]);
             return test_support::Ms3MeshFile(s);
         },
         true},
        {"position index past the table",
         [] {
             Ms3MeshSpec s = Quad(0, 0, 0);
             // The table holds four positions, 0 to 3, so 4 is the first index outside it.
             s.vertices[2].position = 4;
             return test_support::Ms3MeshFile(s);
         },
         true},
        {"unterminated name",
         [] {
             Ms3MeshSpec s = Quad(0, 0, 0);
             s.materials[0].textures[0] = std::string(50, 'w');
             return test_support::Ms3MeshFile(s);
         },
         true},
        {"four levels",
         [] {
             Ms2MeshSpec s = test_support::Ms2QuadSpec(1);
             s.level_count = 4;
             return test_support::Ms2MeshFile(s);
         },
         false},
        {"stride 0",
         [] {
             Ms2MeshSpec s = test_support::Ms2QuadSpec(1);
             s.stride = 0;
             return test_support::Ms2MeshFile(s);
         },
         false},
        {"33 light maps",
         [] {
             Ms2MeshSpec s = test_support::Ms2QuadSpec(1);
             s.signature = "MS2FIL.4";
             s.light_maps.assign(33, "wall_lm.tga");
             return test_support::Ms2MeshFile(s);
         },
         false},
        {"light-map name of 32 bytes",
         [] {
             Ms2MeshSpec s = test_support::Ms2QuadSpec(1);
             s.signature = "MS2FIL.4";
             // With its terminating zero this name would need 33 bytes.
             s.light_maps = {std::string(32, 'l')};
             return test_support::Ms2MeshFile(s);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.file(), c.ms3, 1).ok, 0);
    }
    // Cut short anywhere, either file is refused without reading past its end.
    for (const bool ms3 : {true, false}) {
        const std::vector<uint8_t> whole = ms3 ? test_support::Ms3MeshFile(Quad(0, 1, 1))
                                               : test_support::Ms2MeshFile(test_support::Ms2QuadSpec(1));
        // The uncut file must load first; if it did not, the refusals below would prove nothing
        // about the cut.
        ASSERT_EQ(Read(whole, ms3, 1).ok, 1);
        // Tries the lengths from 0 up to two bytes short of the whole. Writing the test as size +
        // 1 avoids a subtraction that would wrap around on an empty file.
        for (size_t size = 0; size + 1 < whole.size(); ++size) {
            EXPECT_EQ(Read(std::vector<uint8_t>(whole.begin(), whole.begin() + size), ms3, 1).ok, 0)
                << (ms3 ? "MS3 " : "MS2 ") << size;
        }
    }
    JMesh mesh;
    EXPECT_EQ(mesh.LoadMS2("", 0), 0) << "an empty path";
    EXPECT_EQ(mesh.LoadMS3("Objects\\None.ms3", 0), 0);
}

TEST_F(MeshReader, EffectMeshesLookUpTheEffectListsByMemoryClass) {
    Ms2MeshSpec quad = test_support::Ms2QuadSpec(1.0f);
    quad.textures = {"e7.tga"};
    // The last argument sets the effect flag before the load. The name e7 then resolves to the
    // number in it, 7, although SetUp lists no such texture.
    ReadResult r = Read(test_support::Ms2MeshFile(quad), false, 0, 1);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.mesh->m_nTexture[0], 7) << "no small texture: the effect list";
    Ms2MeshSpec empty = test_support::Ms2QuadSpec(1.0f);
    empty.textures = {""};
    r = Read(test_support::Ms2MeshFile(empty), false, 0);
    EXPECT_EQ(r.mesh->m_nTexture[0], -1) << "an empty name has no texture";
}

}  // namespace
}  // namespace world_test
