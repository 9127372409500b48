// Trailing-ribbon and skinned-model effect records from their files: the input is the bytes of a
// "TailEffect.bin" record, of a "SkinEffect.bin" record and a few start settings. Both files are
// read by the effect store's loaders, then a ribbon (with a bone model when the settings ask) and a
// skinned-model effect start from record 1 and run through several frames, drawing on a recording
// device. Any bytes must give a drawable or a refused effect, never a read outside the record, the
// ribbons, the index list or the model's bones.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "effect/effect_manager.h"
#include "effect/jeffect_skin.h"
#include "effect/jeffect_tail.h"
#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "render/render_device.h"
#include "support/writers/tail_skin_writers.h"
#include "world/jskin_mesh.h"

namespace {

constexpr size_t kSettings = 8;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    const SkinEffectRecord skin = test_support::SampleSkinEffectRecord();
    for (const TailEffectRecord& tail : {test_support::SampleTrailRecord(), test_support::SampleBeamRecord(),
                                         test_support::TwoKeyTail(3, 8), test_support::TwoKeyTail(2, 4)}) {
        std::vector<uint8_t> seed(sizeof tail + sizeof skin + kSettings, 0);
        std::memcpy(seed.data(), &tail, sizeof tail);
        std::memcpy(seed.data() + sizeof tail, &skin, sizeof skin);
        seed[sizeof tail + sizeof skin] = 1;  // with a bone model
        seeds.push_back(seed);
    }
    seeds.push_back(std::vector<uint8_t>(200, 0xFF));
    return seeds;
}

void WriteRecordFile(const std::filesystem::path& path, const uint8_t* record, size_t size) {
    // Record 0 empty, record 1 the input.
    std::vector<uint8_t> bytes(2 * size, 0);
    std::memcpy(bytes.data() + size, record, size);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::RecordingRun recording_run;
    static const std::filesystem::path folder = fuzz_support::MakeProgramFolder({"Effect"});
    static std::unique_ptr<EffectManager> effects = std::make_unique<EffectManager>();
    static std::unique_ptr<RenderDevice> render = [] {
        auto device = std::make_unique<RenderDevice>(64, 64, 32, 0);
        device->m_pd3dDevice = fuzz_support::RecordingDevice();
        device->m_BackBufferDesc.Width = 64;
        device->m_BackBufferDesc.Height = 64;
        return device;
    }();

    std::vector<uint8_t> input(sizeof(TailEffectRecord) + sizeof(SkinEffectRecord) + kSettings, 0);
    std::memcpy(input.data(), data, std::min(size, input.size()));
    WriteRecordFile(folder / "Effect" / "TailEffect.bin", input.data(), sizeof(TailEffectRecord));
    WriteRecordFile(folder / "Effect" / "SkinEffect.bin", input.data() + sizeof(TailEffectRecord),
                    sizeof(SkinEffectRecord));
    effects->LoadTailEffect();
    effects->LoadSkinEffect();
    const uint8_t* settings = input.data() + sizeof(TailEffectRecord) + sizeof(SkinEffectRecord);

    // A bone model of a few bones somewhere in front.
    std::unique_ptr<JSkinMesh> bones;
    if (settings[0] & 1) {
        bones = std::make_unique<JSkinMesh>(nullptr, settings[1] % 170, 4, 0, 0, -1);
        bones->m_Bones.resize(settings[2] % 8);
        for (size_t i = 0; i < bones->m_Bones.size(); ++i)
            D3DXMatrixTranslation(&bones->m_Bones[i].matComposed[0], static_cast<float>(i), 1, 5);
        bones->m_cLevel = static_cast<int8_t>(settings[3] % 4);
        bones->m_bLoading.store(0);
    }

    effects->StopAll();
    int32_t handle = 0;
    auto* tail = static_cast<JEffectTail*>(effects->AcquireEffect(kEffectGroupTail, &handle, 0));
    if (tail != nullptr) {
        tail->Start(handle, 1, 0, 0, 5, settings[4] * 10u, 0, nullptr, bones.get(), settings[5]);
    }
    int32_t skin_handle = 0;
    auto* skin = static_cast<JEffectSkin*>(effects->AcquireEffect(kEffectGroupSkin, &skin_handle, 0));
    if (skin != nullptr) skin->Start(skin_handle, 1, 0, 0, 5, 1.0f, 1.0f, settings[6]);
    for (DWORD t = 20; t < 1600; t += 53) {
        for (JEffect* e : {static_cast<JEffect*>(tail), static_cast<JEffect*>(skin)}) {
            if (e == nullptr || e->m_bFree) continue;
            e->FrameMove(t);
            if (!e->m_bFree) e->Render();
        }
    }
    effects->StopAll();
    return 0;
}
