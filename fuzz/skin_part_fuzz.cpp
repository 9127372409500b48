// The body-part reader over arbitrary bytes: the input is a companion model's first part file at
// level 1, loaded through the model's Load into the mesh store's part cache as the loading thread
// does, then drawn and its bone boxes measured as the in-game scene's companion view asks.
#include <cstring>
#include <span>
#include <vector>

#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "render/render_device.h"
#include "support/writers/skin_writers.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"

namespace {

constexpr int kSkin = 28;
constexpr int kBones = 4;
constexpr int kParts = 6;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    using namespace test_support;
    SkinPartSpec quad = SkinQuadSpec(1.0f, 0, 0, 1, kBones + 5);
    SkinPartSpec two = SkinQuadSpec(2.0f, 1, 1, 2, 0);
    two.offsets.push_back(IdentityRows());
    two.bone_indices.push_back(3);
    two.influences = 2;
    two.vertices[1].slots = {1, 0, 0, 0};
    two.blend_kind = 2;
    SkinPartSpec empty;
    empty.stride = -1;
    return {SkinPartFileBytes(quad), SkinPartFileBytes(two), SkinPartFileBytes(empty)};
}

void Prepare() {
    static const bool ready = [] {
        fuzz_support::MakeProgramFolder({"Mesh"});
        static RenderDevice render(64, 64, 32, 0);
        render.m_pd3dDevice = fuzz_support::RecordingDevice();
        static MeshManager store(render.m_pd3dDevice);
        return true;
    }();
    (void)ready;
}

void DescribeKind() {
    SkinKind& kind = g_SkinKinds[kSkin];
    std::memset(&kind, 0, sizeof(kind));
    std::strcpy(kind.szName, "fz");
    kind.nBoneCount = kBones;
    kind.nPartCount = kParts;
    std::vector<uint8_t> bones(kBones * 8, 0);
    for (int32_t i = 0; i < kBones; ++i) {
        const int32_t info[2] = {i - 1, i};
        std::memcpy(bones.data() + i * 8, info, sizeof(info));
    }
    g_SkinKindData[kSkin].Bones = bones;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Prepare();
    static_cast<platform::gfx::rec::RecordingDevice*>(fuzz_support::RecordingDevice())->ClearCalls();
    DescribeKind();
    platform::fs::WriteFile("Mesh/fz010001.msh", std::span(data, size));
    platform::fs::ClearCache();
    SkinAppearance appearance{};
    JSkinMesh model(&appearance, kSkin, 4, 0, 0, 0);
    model.Load(1);
    model.m_bAnimated = 1;
    g_PranInteraction.bActive = 1;
    g_bPranBoxesComputed = false;
    model.Render(4, 0, 1, nullptr, 0, 0, 0, 0, 0, 0);
    model.Render(2, 0, 1, nullptr, 0, 0, 0, 2, 0, 0);
    for (int slot = 0; slot < 4; ++slot) g_pMeshManager->ReleaseSkinPart(slot);
    return 0;
}
