// What the world scene's hit queue, flights, positioned effects, paths and ambience read comes from
// outside: action results and object values from the server (damage, kinds, ids, positions,
// delays, whole delayed messages), the skill, effect and animation tables (travel speeds and kinds,
// shake digits, definition parts and points, hit counts and frames) and the zone files (weather and
// sound of a tile). The first byte picks one of six steps; the rest fills its values in order (a
// short input reads zeros). The world scene is the current scene of the real scene manager, with
// the real effect pool, the own character and two others in view.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "data/skill_record.h"
#include "effect/effect_manager.h"
#include "environment/jground.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"

namespace {

// Feeds input values to one of six parts of a world scene that is built once and kept for the
// whole process. The first byte selects the step; a Reader over the remaining bytes then fills
// characters, skill records, effect definitions and scene fields, and the step calls the scene
// methods that use them. The bytes carry no field markers, so the order of the reads alone decides
// which byte reaches which value. After each step the effect pool, projectile table and spot
// effects are cleared, because the next input runs on the same scene.
constexpr uint16_t kOwnId = 5;
constexpr int kSteps = 6;

// The input's values in order; zeros once it is used up.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    template <typename T>
    T Take() {
        // Zeroed first, so a value cut off by the end keeps zeros in its missing bytes: an int32_t
        // with only the byte 5 left reads as 5 on a little-endian machine.
        T value{};
        // at_ moves on by the full size of a value even when the input is short, so it can stand
        // past the end; without the clamp this subtraction would wrap to a huge count.
        const size_t left = size_ - std::min(at_, size_);
        const size_t n = std::min(sizeof(T), left);
        if (n > 0) std::memcpy(&value, data_ + at_, n);
        at_ += sizeof(T);
        return value;
    }
    // The rest of the input, at most `max` bytes.
    size_t Rest(const uint8_t** pData, size_t max) const {
        // Rest does not move at_, so a Take after it would read the same bytes again.
        const size_t from = std::min(at_, size_);
        *pData = data_ + from;
        return std::min(size_ - from, max);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// people[0] is the own character and the other two are strangers; the humans come from the scene's
// container, while the tile is made here and kept.
struct World {
    JFieldScene* scene = nullptr;
    JHuman* people[3] = {};
    JGround* tile = nullptr;
};

// The static makes the setup run on the first call only. The own id, the object manager and the
// effect manager are all in place before the field scene is entered.
World& TheWorld() {
    static World world = [] {
        World w;
        fuzz_support::MakeProgramFolder({"UI", "Effect", "Sound"});
        OwnCharacterId = kOwnId;
        auto* manager = new ObjectManager;
        // The loader threads end with the manager, before the process tears its globals down.
        std::atexit([] { delete g_pObjectManager; });
        new EffectManager;
        manager->SetCurrentState(kSceneField, 0, 0);
        w.scene = dynamic_cast<JFieldScene*>(g_pCurrentScene.load());
        // A setup without its scene or people stops the run at once, since the steps use these
        // pointers without checking them.
        if (w.scene == nullptr || w.scene->m_pHumanContainer == nullptr) std::abort();
        for (int i = 0; i < 3; ++i) {
            // The container is asked for numbers 1 to 3, and the three people get the ids 5, 101
            // and 102.
            JHuman* human = w.scene->m_pHumanContainer->GetHuman(i + 1);
            if (human == nullptr) std::abort();
            human->m_nId = i == 0 ? kOwnId : 100 + i;
            human->m_sSkinType = 0;
            w.people[i] = human;
        }
        w.scene->m_pMyHuman = w.people[0];
        w.tile = new JGround;
        return w;
    }();
    return world;
}

// A skill's travel, timing and shake fields.
void FillSkill(Reader& in, int nSkill) {
    // nSkill is used as an index as it stands, so callers pass a remainder of kSkillRecordCount or
    // the fixed 6166.
    SkillRecord& skill = g_SkillData[nSkill];
    skill.nField336 = in.Take<int8_t>();
    skill.nFireTime = in.Take<int32_t>();
    skill.nTargetType = in.Take<uint8_t>();
    skill.nField324 = in.Take<int32_t>();
    skill.nField420 = in.Take<int32_t>();
    skill.dwField424 = in.Take<uint32_t>();
    // The ability is fixed and only its value comes from the input, so no input bytes are spent on
    // finding this number.
    skill.nEffectAbility[0] = 81;
    skill.nEffectValue[0] = in.Take<int32_t>();
    skill.nField356 = in.Take<int16_t>();
}

// An effect definition of 16 parts.
void FillDefinition(Reader& in, int nEffect) {
    // The effect number often comes from a skill field just filled from the input, so it may be
    // negative or too large. A skipped definition takes no bytes, and the values after it then
    // start earlier in the input.
    if (g_pEffectManager == nullptr || nEffect < 1 || nEffect >= kSkillEffectCount) return;
    EffectDefinition& d = g_pEffectManager->m_pTables->SkillEffect[nEffect];
    static constexpr char kLetters[] = {0, 'B', 'C', 'D', 'M', 'P', 'S', 'T', 'X'};
    for (int p = 0; p < kEffectParts; ++p) {
        // The remainder keeps each part to the listed letters or zero: byte 13 gives 13 % 9 = 4,
        // the letter M.
        d.cPartKind[p] = kLetters[in.Take<uint8_t>() % sizeof(kLetters)];
        d.sPartIndex[p] = in.Take<int16_t>();
        d.byAttachPoint[p] = in.Take<uint8_t>();
        d.bySecondAttachPoint[p] = in.Take<uint8_t>();
    }
}

void Place(Reader& in, JHuman& human) {
    human.m_fX = in.Take<float>();
    human.m_fHeight = in.Take<float>();
    human.m_fZ = in.Take<float>();
}

void Hits(World& w, Reader& in) {
    // The attacker is one of the two strangers, but the target may be any of the three, the
    // attacker included.
    JHuman& attacker = *w.people[1 + in.Take<uint8_t>() % 2];
    JHuman& target = *w.people[in.Take<uint8_t>() % 3];
    Place(in, attacker);
    Place(in, target);
    const int skill = in.Take<uint16_t>() % kSkillRecordCount;
    FillSkill(in, skill);
    // The attacker's model and the hits its animation names.
    const int kind = in.Take<uint8_t>() % kSkinKindCount;
    auto* model = new JSkinMesh(nullptr, kind, 4, 0, 0, -1);
    model->m_bLoading.store(0);
    model->m_nMotion = in.Take<int16_t>();
    model->m_wFrameTime = in.Take<uint16_t>();
    model->m_cTicksPerKey = in.Take<int8_t>();
    model->m_dwStartTime = in.Take<uint32_t>();
    // The motion number stays in the model even when it is out of range; only the writes to the
    // shared tables are held to valid motions.
    if (model->m_nMotion >= 0 && model->m_nMotion < kMaxAnimations) {
        g_SkinKinds[kind].dwAniValue[model->m_nMotion] = in.Take<uint32_t>();
        for (AnimationEvent& event : g_SkinKinds[kind].Events[model->m_nMotion])
            event.dwValue = in.Take<uint32_t>();
    }
    // An odd byte gives the attacker skin type -1, which does not match its model's kind.
    attacker.m_sSkinType = static_cast<int16_t>(in.Take<uint8_t>() % 2 == 0 ? kind : -1);
    attacker.m_sAttackSpeed = in.Take<int16_t>();
    // The attacker is used again by later inputs, so its earlier model is freed before the new one
    // takes its place.
    delete attacker.m_pSkinModel;
    attacker.m_pSkinModel = model;
    w.scene->m_PartyTable.Groups[0].sIds[0] = in.Take<int16_t>();
    // Read into locals first: C++ leaves the order of evaluating call arguments open, so reads
    // inside the call could take their bytes in a different order.
    const int damage = in.Take<int32_t>();
    const int amount2 = in.Take<int32_t>();
    const int16_t bonus = in.Take<int16_t>();
    const uint8_t kind_byte = in.Take<uint8_t>();
    const uint8_t extra = in.Take<uint8_t>();
    w.scene->QueueHitDamage(&attacker, &target, skill, damage, amount2, bonus, kind_byte, 0, extra);
    w.scene->UpdateCameraShake(GameTime() + in.Take<uint16_t>());
    attacker.m_sSkinType = 0;
}

void DelayedResults(World& w, Reader& in) {
    // Refilled with zeros for each input, so a short message is followed by zeros and not by the
    // tail of an earlier one.
    static std::array<char, MAX_MESSAGE_SIZE> copy;
    copy.fill(0);
    const uint32_t later = in.Take<uint32_t>();
    const uint8_t* bytes = nullptr;
    const size_t length = in.Rest(&bytes, 400);
    if (length > 0) std::memcpy(copy.data(), bytes, length);
    w.scene->QueueActionResult(copy.data());
    w.scene->ApplyDueActionResults(GameTime() + later);
}

void Flights(World& w, Reader& in) {
    JHuman& attacker = *w.people[1 + in.Take<uint8_t>() % 2];
    JHuman& target = *w.people[in.Take<uint8_t>() % 3];
    Place(in, attacker);
    Place(in, target);
    target.m_sSecondSkinType = in.Take<int16_t>();
    attacker.m_byAttackFlags = in.Take<uint8_t>();
    const int skill = in.Take<uint16_t>() % kSkillRecordCount;
    FillSkill(in, skill);
    // Filled after the chosen skill, so if that is 6166 too, these later values are the ones that
    // stay.
    FillSkill(in, 6166);
    FillDefinition(in, g_SkillData[skill].nField356);
    FillDefinition(in, g_SkillData[6166].nField356);
    const int slot = in.Take<int8_t>();
    // The slot runs from -128 to 127. Only one inside the table gets an entry, yet the calls below
    // receive the number either way.
    if (slot >= 0 && slot < kProjectileCount) {
        ProjectileEntry& entry = w.scene->m_Projectiles[slot];
        entry = {};
        entry.pAttacker = &attacker;
        entry.pTarget = in.Take<uint8_t>() % 2 != 0 ? &target : nullptr;
        entry.fTargetX = in.Take<float>();
        entry.fTargetZ = in.Take<float>();
        entry.nSkill = skill;
    }
    w.scene->StartProjectileEffects(&target, slot, GameTime() + in.Take<uint16_t>());
    w.scene->StartPointProjectileEffects(slot, GameTime(), in.Take<int8_t>());
    w.scene->QueueDeathFlight(&attacker, in.Take<uint16_t>(), 0);
}

void PlacedEffects(World& w, Reader& in) {
    EffectPlacement placement{};
    // The remainder reaches seven past kSkillEffectCount, so numbers just beyond the table and
    // zero are played too; FillDefinition passes over those.
    placement.dwEffect = in.Take<uint32_t>() % (kSkillEffectCount + 8);
    FillDefinition(in, static_cast<int>(placement.dwEffect));
    placement.x = in.Take<float>();
    placement.fHeight = in.Take<float>();
    placement.z = in.Take<float>();
    placement.fYaw = in.Take<float>();
    placement.byVehicleKey = in.Take<uint8_t>();
    placement.cPriority = in.Take<int8_t>();
    placement.cOwnerTag = in.Take<int8_t>();
    placement.dwStartTime = in.Take<uint32_t>();
    w.scene->PlayEffectAt(placement);
    w.scene->m_fMoveGoalX = in.Take<float>();
    w.scene->m_fMoveGoalZ = in.Take<float>();
    w.scene->ShowMoveMarker();
}

void Paths(World& w, Reader& in) {
    w.scene->m_fServerPosX = in.Take<float>();
    w.scene->m_fServerPosZ = in.Take<float>();
    Place(in, *w.people[0]);
    const float x = in.Take<float>();
    const float z = in.Take<float>();
    const uint8_t flags = in.Take<uint8_t>();
    // Bits 0 and 1 of the flags are the two switches, so a flags byte of 2 sets only the last one.
    w.scene->PlanPath(x, z, (flags & 1) != 0, (flags & 2) != 0);
}

void Ambience(World& w, Reader& in) {
    JGround& tile = *w.tile;
    tile.m_byWeather = in.Take<uint8_t>();
    tile.m_sAmbientSound = in.Take<int16_t>();
    tile.m_nZoneX = in.Take<int32_t>();
    tile.m_nZoneZ = in.Take<int32_t>();
    w.scene->m_pCurrentGround = &tile;
    w.scene->m_nAmbientChannel = in.Take<int32_t>();
    Place(in, *w.people[0]);
    for (int i = 0; i < kDevirSpotCount; ++i) {
        w.scene->m_DevirSpotPos[i][0] = in.Take<float>();
        w.scene->m_DevirSpotPos[i][1] = in.Take<float>();
        w.scene->m_nDevirSpotState[i] = in.Take<int8_t>();
        w.scene->m_nDevirSpotEffectId[i] = in.Take<int16_t>();
        FillDefinition(in, w.scene->m_nDevirSpotEffectId[i]);
    }
    w.scene->UpdateZoneAmbience();
    w.scene->UpdateDevirSpots();
    w.scene->StartDevirSpotEffects(in.Take<int32_t>());
    w.scene->m_nCameraPathEndAction = in.Take<int8_t>();
    w.scene->EndEventSceneView();
    // The other steps run without a current tile, whichever step came before.
    w.scene->m_pCurrentGround = nullptr;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (int step = 0; step < kSteps; ++step) {
        // One selector byte and 600 value bytes. As 7 and 24 share no factor, any 24 value bytes
        // in a row hold each number from 0 to 23 once.
        std::vector<uint8_t> seed(1 + 600, 0);
        seed[0] = static_cast<uint8_t>(step);
        // Small values throughout: ids, points and positions that the steps can use.
        for (size_t i = 1; i < seed.size(); ++i) seed[i] = static_cast<uint8_t>((i * 7 + step) % 24);
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    World& w = TheWorld();
    Reader in(data + 1, size - 1);
    using Step = void (*)(World&, Reader&);
    static constexpr Step kStepTable[kSteps] = {Hits,          DelayedResults, Flights,
                                                PlacedEffects, Paths,          Ambience};
    // The remainder makes every first byte valid: 8 runs Flights, as 2 does. Reordering the table
    // would change what stored inputs do.
    kStepTable[data[0] % kSteps](w, in);
    // Every input starts from an idle pool, an empty table and idle Devir spots.
    if (g_pEffectManager != nullptr) g_pEffectManager->StopAll();
    std::memset(w.scene->m_Projectiles, 0, sizeof(w.scene->m_Projectiles));
    // Idle is -1 here, not zero, so these spots cannot be cleared with memset as the projectiles
    // are.
    for (auto& spot : w.scene->m_DevirSpotEffects) std::fill(std::begin(spot), std::end(spot), -1);
    return 0;
}
