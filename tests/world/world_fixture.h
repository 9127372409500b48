// What the static-mesh and map-object tests stand on: the terrain tests' world (program folder,
// clock, notices, a current scene) plus the scene manager's camera, a render device with the
// client's shaders and declarations, a texture store whose model and effect lists a test names,
// and the mesh store over the mesh list a test writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/options.h"
#include "environment/jcamera.h"
#include "environment/jwater.h"
#include "environment/terrain_fixture.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "render/texture_manager.h"
#include "scene/loader_threads.h"
#include "support/gfx_devices.h"
#include "support/writers/image_writers.h"
#include "support/writers/mesh_writers.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"
#include "world/jmesh.h"
#include "world/jobject_container.h"
#include "world/mesh_manager.h"

namespace world_test {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

// Effect textures 0..99 are listed as "effect\e<n>.jit" and exist unless a test names them missing.
inline constexpr int kListedEffectTextures = 100;

class ObjectWorld : public terrain_test::TerrainWorld {
protected:
    // Takes one reference of `device`. Model textures: name -> colour (0 leaves the file out).
    // With `write_lists` false the folder's own texture lists are read as they are.
    void StartObjects(IDirect3DDevice9* device, UINT width, UINT height,
                      const std::map<std::string, uint32_t>& model_textures,
                      const std::vector<int>& missing_effects = {}, bool write_lists = true) {
        g_Options = GameOptions{};
        EnableLoaderThreads(false);
        // The test's scene is the current one; the manager makes none of its own.
        SetSceneFactory([](int) -> JScene* { return nullptr; });
        manager = std::make_unique<ObjectManager>();
        StartWorld(device, width, height);
        D3DXMatrixIdentity(&render->m_matWorld);
        render->m_BackBufferDesc.Width = width;
        render->m_BackBufferDesc.Height = height;
        render->m_dwWidth = width;
        render->m_dwHeight = height;
        render->m_bPixelShader11 = 1;
        render->ResetStateCache();
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_EQ(render->LoadVertexShaders(), 1);

        if (write_lists) WriteTextureLists(model_textures, missing_effects);
        textures = std::make_unique<TextureManager>(device);
        ASSERT_TRUE(textures->ReadMeshTextureList());
        ASSERT_TRUE(textures->ReadEffectTextureLists());
    }
    void WriteTextureLists(const std::map<std::string, uint32_t>& model_textures,
                           const std::vector<int>& missing_effects) {
        std::vector<std::string> models;
        for (const auto& [name, colour] : model_textures) {
            models.push_back(name);
            if (colour != 0) folder.Write(Slashed(name), SolidJit(colour));
        }
        std::vector<std::string> effects;
        for (int i = 0; i < kListedEffectTextures; ++i) {
            const std::string name = "effect\\e" + std::to_string(i) + ".jit";
            effects.push_back(name);
            if (std::find(missing_effects.begin(), missing_effects.end(), i) == missing_effects.end())
                folder.Write(Slashed(name), SolidJit(0xFF000000u | static_cast<uint32_t>(i)));
        }
        folder.Write("Texture/MeshTextureList.bin", test_support::TextureNameList(models, 5800));
        folder.Write("Effect/EffectTextureList.bin", test_support::TextureNameList(effects, 2048));
        folder.Write("Effect/EffectSTextureList.bin", test_support::TextureNameList({}, 2048));
    }
    // The mesh store over a mesh list of the given names (files the test writes).
    // An empty list keeps the folder's own.
    void StartMeshes(const std::map<int, std::string>& names) {
        if (!names.empty()) {
            ASSERT_TRUE(test_support::WriteMeshStoreFiles(folder.Path()));
            folder.Write("Objects/MeshList.bin", test_support::MeshListFile(names));
        }
        g_nLoadingProgress = 0;
        meshes = std::make_unique<MeshManager>(render->m_pd3dDevice);
        while (g_nLoadingProgress.load() < 60) ASSERT_TRUE(meshes->InitAnimationTable());
        g_nLoadingProgress = 100;
    }
    void StopObjects() {
        for (auto& row : scene.m_pObjectContainer) {
            for (std::atomic<JObjectContainer*>& block : row) delete block.exchange(nullptr);
        }
        delete scene.m_pWaterRenderer;
        scene.m_pWaterRenderer = nullptr;
        meshes.reset();
        textures.reset();
        StopWorld();
        manager.reset();
        SetSceneFactory({});
        EnableLoaderThreads(true);
        g_Options = GameOptions{};
    }

    static std::string Slashed(std::string name) {
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }
    static std::vector<uint8_t> SolidJit(uint32_t argb) {
        return test_support::MakeJitTga(
            test_support::MakePixels(4, 4, [argb](uint32_t, uint32_t) { return argb; }), 32);
    }
    JCamera& Camera() { return *manager->GetCamera(); }
    // The camera eye and the render device's view from it.
    void LookFrom(D3DVECTOR eye, D3DVECTOR at) {
        Camera().m_vEye = eye;
        render->SetViewLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z);
        render->UpdateProjection();
    }

    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<MeshManager> meshes;
};

// On the recording device.
class ObjectTest : public ::testing::Test, protected ObjectWorld {
protected:
    void TearDown() override { StopObjects(); }
    void Start(const std::map<std::string, uint32_t>& model_textures,
               const std::vector<int>& missing_effects = {}) {
        recorder = test_support::MakeRecordingDevice(640, 480);
        StartObjects(recorder, 640, 480, model_textures, missing_effects);
        recorder->ClearCalls();
    }
    std::vector<Call> Calls(std::initializer_list<Op> ops) { return recorder->Calls(ops); }

    platform::gfx::rec::RecordingDevice* recorder = nullptr;
};

// On the OpenGL device of a small hidden window (Mesa); frames are cleared to the given colour.
class ObjectGlTest : public test_support::GlDeviceTest, protected ObjectWorld {
protected:
    explicit ObjectGlTest(D3DCOLOR clear) : clear_(clear) {}
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        device_->AddRef();
    }
    void TearDown() override {
        StopObjects();
        GlDeviceTest::TearDown();
    }
    // One frame on the clear colour; `draw` draws the world.
    template <typename Draw>
    void Frame(Draw draw) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear_, 1.0f, 0);
        render->ResetStateCache();
        draw();
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

private:
    D3DCOLOR clear_;
};

}  // namespace world_test
