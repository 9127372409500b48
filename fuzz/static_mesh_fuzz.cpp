// The static mesh readers over arbitrary bytes: the input becomes an MS3 or an MS2 file (by its
// size), read into a fresh mesh as the mesh store reads it, for a model mesh and an effect mesh,
// with a texture store whose lists name a few textures.
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "support/writers/static_mesh_writers.h"
#include "support/writers/texture_writers.h"
#include "world/jmesh.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    using namespace test_support;
    Ms3MeshSpec ms3;
    ms3.diffuse = 1;
    ms3.second_sets = 1;
    ms3.materials = {{"wall_lm.tga", {"wall.tga"}}};
    ms3.positions = {{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}};
    ms3.vertices = {{0}, {1}, {2}, {3}};
    ms3.indices = {0, 1, 2, 0, 2, 3};
    ms3.subsets = {{0, 2, 0, 4, 0, {3, 0, 2, 0, 0, 0}}};
    Ms3MeshSpec lit = ms3;
    lit.normals = 1;
    lit.diffuse = 0;
    lit.normal_table = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    Ms2MeshSpec ms2 = Ms2QuadSpec(1.0f);
    Ms2MeshSpec lit2 = Ms2QuadSpec(2.0f);
    lit2.signature = "MS2FIL.4";
    lit2.light_maps = {"wall_lm.tga"};
    lit2.level_count = 2;
    lit2.levels.push_back(lit2.levels[0]);
    // Even sizes are read as MS3, odd ones as MS2.
    auto odd = [](std::vector<uint8_t> bytes) {
        if (bytes.size() % 2 == 0) bytes.push_back(0);
        return bytes;
    };
    auto even = [](std::vector<uint8_t> bytes) {
        if (bytes.size() % 2 == 1) bytes.push_back(0);
        return bytes;
    };
    return {even(Ms3MeshFile(ms3)), even(Ms3MeshFile(lit)), odd(Ms2MeshFile(ms2)), odd(Ms2MeshFile(lit2))};
}

void Prepare() {
    static const bool ready = [] {
        fuzz_support::MakeProgramFolder({"Texture", "Effect"});
        const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
            platform::fs::WriteFile(name, std::span(bytes));
        };
        write("Texture/MeshTextureList.bin",
              test_support::TextureNameList({"texture\\wall.jit", "texture\\wall_lm.jit"}, 5800));
        write("Effect/EffectTextureList.bin", test_support::TextureNameList({"effect\\wall.jit"}, 2048));
        write("Effect/EffectSTextureList.bin", test_support::TextureNameList({}, 2048));
        static RenderDevice render(64, 64, 32, 0);
        render.m_pd3dDevice = fuzz_support::RecordingDevice();
        static TextureManager store(render.m_pd3dDevice);
        store.ReadMeshTextureList();
        store.ReadEffectTextureLists();
        return true;
    }();
    (void)ready;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Prepare();
    // The recording device keeps what it is asked; only this run's calls matter.
    static_cast<platform::gfx::rec::RecordingDevice*>(fuzz_support::RecordingDevice())->ClearCalls();
    platform::fs::WriteFile("Mesh.bin", std::span(data, size));
    platform::fs::ClearCache();
    const bool ms3 = size % 2 == 0;
    for (int effect : {0, 1}) {
        JMesh mesh;
        mesh.m_nEffectMesh.store(effect);
        const int ok =
            ms3 ? mesh.LoadMS3("Mesh.bin", size % 5 == 0 ? 5208 : 7305) : mesh.LoadMS2("Mesh.bin", 0);
        // What a read mesh holds is drawn as the subsets say, at every level.
        if (ok == 1) {
            for (int8_t level = 0; level < 4; ++level) mesh.DrawSubsets(level, 0, 0, 0, 0, 0, 0);
            mesh.DrawSecondTextureSubsets(0, 0, 0);
        }
    }
    return 0;
}
