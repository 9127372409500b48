// The effect tables over arbitrary bytes: the input becomes one of the fifteen table files (chosen
// by its size), the store is built and reads it, and the records are looked up as the map objects,
// the skinned models and the pool do.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"

namespace {

constexpr const char* kFiles[] = {
    "Effect/BillEffect.bin", "Effect/MeshEffects.bin", "Effect/SkinEffect.bin",   "Effect/TailEffect.bin",
    "Effect/PartEffect.bin", "Effect/DecalEffect.bin", "Effect/SkillEffect.bin",  "Effect/ContainEffect.bin",
    "Effect/Effects.bin",    "Effect/Swing.bin",       "Effect/MobEffect.bin",    "UI/SetColor.bin",
    "Effect/WeaponEff.bin",  "Effect/WeaponEff2.bin",  "Effect/SetitemEffect.bin"};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (size_t i = 0; i < kFileCount; ++i) {
        std::vector<uint8_t> seed(i + 1, 0);
        while (seed.size() % kFileCount != i) seed.push_back(0);
        seeds.push_back(seed);
    }
    // A whole contain table and a whole definition table: the exact-size readers take them.
    seeds.push_back(std::vector<uint8_t>(sizeof(ContainEffectRecord) * kContainEffectCount, 1));
    seeds.push_back(std::vector<uint8_t>(sizeof(EffectDefinition) * kSkillEffectCount, 0x43));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz_support::MakeProgramFolder({"Effect", "UI"});
        return true;
    }();
    (void)ready;
    for (const char* file : kFiles) platform::fs::RemoveFile(file);
    const char* file = kFiles[size % kFileCount];
    platform::fs::WriteFile(file, std::span<const uint8_t>(data, size));
    platform::fs::ClearCache();

    // The store is large: one lives across inputs, made again only for the tables its constructor
    // reads (the last four files).
    static std::unique_ptr<EffectManager> effects;
    if (effects == nullptr || size % kFileCount >= kFileCount - 4)
        effects = std::make_unique<EffectManager>();
    effects->LoadSwing();
    effects->LoadBillEffect();
    effects->LoadPartEffect();
    effects->LoadMeshEffect();
    effects->LoadSkinEffect();
    effects->LoadTailEffect();
    effects->LoadDecalEffect();
    effects->LoadContainEffect();
    effects->LoadSkillEffect();
    effects->LoadMobEffect();
    effects->LoadEffects();
    for (int kind = -1; kind <= 7; ++kind) {
        for (int index : {-1, 0, 1, 249, 1499, 2199, 3499, 4000}) effects->IsEffectRecordUsed(kind, index);
    }
    uint32_t colour = 0;
    uint16_t value = 0;
    for (int code = -1; code <= 256; ++code) effects->GetPartColor(code, &colour, &value);
    // Every part of every definition picks its group by its letter.
    for (int d = 0; d < kSkillEffectCount; ++d) {
        const EffectDefinition* def = effects->GetDefinition(d);
        for (int p = 0; p < kEffectParts && def->cPartKind[p] != 0; ++p) {
            const int group = EffectManager::GroupOfLetter(def->cPartKind[p]);
            if (group < 0) continue;
            int32_t handle = -1;
            if (JEffect* effect = effects->AcquireEffect(group, &handle, static_cast<int8_t>(p))) {
                effect->m_nDefIndex = def->sPartIndex[p];
                effect->m_nPoolIndex = handle;
                effect->m_bFree = 0;
                effect->m_bTravelling = 1;
                effect->m_fCycle = static_cast<float>(p) / 8.0f;
            }
        }
    }
    effects->FrameMove(1000);
    effects->StopAll();
    return 0;
}
