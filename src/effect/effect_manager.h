// EffectManager: the one owner of every effect table and of the fixed pool of 1950 effect
// objects. The start-up thread creates it and reads the tables at loading step 80; afterwards the
// tables are only read, by record number. Effects are started by taking an idle object of a group
// from the pool (AcquireEffect) and are held by their owners as 16-bit pool handles (-1 none).
// Once per frame the application moves travelling effects, updates every live one and draws them,
// together with the current scene's rain and snow.
#pragma once

#include <cstdint>
#include <memory>

#include "effect/effect_records.h"
#include "platform/win/win_types.h"

class JEffect;
class EffectManager;
// The one effect store while it exists (its constructor sets it, its destructor clears it).
extern EffectManager* g_pEffectManager;

// Size of the pool; every loop over the pool runs to it.
inline constexpr int kEffectPoolSize = 1950;
extern int32_t g_nEffectPoolTotal;

// The tables, in the order they lie in the store; each zero-filled before its file is read.
struct EffectTables {
    BillEffectRecord BillEffect[kBillEffectCount];
    MeshEffectRecord MeshEffect[kMeshEffectCount];
    SkinEffectRecord SkinEffect[kSkinEffectCount];
    TailEffectRecord TailEffect[kTailEffectCount];
    ParticleEffectRecord PartEffect[kPartEffectCount];
    DecalEffectRecord DecalEffect[kDecalEffectCount];
    EffectDefinition SkillEffect[kSkillEffectCount];
    ContainEffectRecord ContainEffect[kContainEffectCount];
    int32_t Effects[kEffectValueCount];
    SwingClassRecord Swing[kSwingClassCount];
    MobEffectRecord MobEffect[kMobEffectCount];
    PartColourRecord PartColour[kPartColourCount];
    int32_t WeaponGlowColour[kWeaponGlowTypes][kWeaponGlowLevels][kWeaponGlowEntries];
    int16_t WeaponGlowEffect[kWeaponGlowVariants][kWeaponGlowTypes][kWeaponGlowLevels][kWeaponGlowEntries];
    SetItemEffectRecord SetItemEffect[kSetItemEffectCount];
};
static_assert(sizeof(EffectTables::WeaponGlowColour) == 8400);
static_assert(sizeof(EffectTables::WeaponGlowEffect) == 25200);

class EffectManager {
public:
    // Builds the pool and reads the four tables that cannot fail (a missing file leaves its table
    // zero).
    EffectManager();
    // Slot 0: deletes every pool object.
    virtual ~EffectManager();
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;
    // Slot 1: draws every live effect the display rules allow, then the scene's rain and snow.
    virtual int Render();
    // Slot 2: moves travelling effects, updates every live one, then the scene's rain and snow.
    virtual int FrameMove(DWORD dwTime);

    // The table readers of loading step 80, in the order it calls them: 1 on success, 0 when the
    // file is missing (or, for the exact-size tables, of another length).
    int LoadSwing();
    int LoadBillEffect();
    int LoadPartEffect();
    int LoadMeshEffect();
    int LoadSkinEffect();
    int LoadTailEffect();
    int LoadDecalEffect();
    int LoadContainEffect();
    int LoadSkillEffect();
    // Read after those; their results are not looked at.
    int LoadMobEffect();
    int LoadEffects();

    // An idle, reset object of the group carrying the priority, its pool index written to
    // *pHandle (when given); when none is idle the first entry of the lowest priority below the
    // request that is not a world effect is stopped and handed out. Null for a group outside 0..6
    // or when nothing could be taken.
    JEffect* AcquireEffect(int nGroup, int32_t* pHandle, int8_t cPriority);
    // Stops every effect of the pool.
    void StopAll();
    // Stops every live character effect (world flag 0) whose owner tag is the tag.
    void StopByOwnerTag(int32_t nTag);
    // Stops one effect the way its owners do: a contain effect with its children.
    static void StopEffect(JEffect* pEffect);

    // The pool object of a handle; null outside 0..1949.
    JEffect* GetEffect(int nHandle) const;
    // The travel fraction of a travelling effect at progress p with ease d.
    static float TravelFraction(int nEase, float fProgress);

    // 1 when the definition `nIndex` of map effect kind `nKind` (0 mesh, 1 skin, 2 light map,
    // 3 composite, 4 particle, 5 billboard) is in use: its default cycle, for composites its
    // period, is not 0. The map object blocks make effect carriers only for such records.
    int IsEffectRecordUsed(int nKind, int nIndex) const;
    // The colour and second value of a model part's colour code; 0 ("no colour") for the codes 0
    // and 1 and outside the table.
    int GetPartColor(int nCode, uint32_t* pColour, uint16_t* pValue) const;

    // The records by number; null outside each table's bounds.
    const EffectDefinition* GetDefinition(int nIndex) const;
    const BillEffectRecord* GetBillRecord(int nIndex) const;
    const MeshEffectRecord* GetMeshRecord(int nIndex) const;
    const SkinEffectRecord* GetSkinRecord(int nIndex) const;
    const TailEffectRecord* GetTailRecord(int nIndex) const;
    const ParticleEffectRecord* GetParticleRecord(int nIndex) const;
    const DecalEffectRecord* GetDecalRecord(int nIndex) const;
    const ContainEffectRecord* GetContainRecord(int nIndex) const;
    const MobEffectRecord* GetMobEffect(int nIndex) const;
    const SetItemEffectRecord* GetSetItemEffect(int nIndex) const;

    // The pool group and kind of a definition part's letter; -1 for any other letter.
    static int GroupOfLetter(char cLetter);
    static int KindOfLetter(char cLetter);

    // The tables (one heap block: they are far too large for any stack).
    std::unique_ptr<EffectTables> m_pTables;
    // The group counts, in group order.
    int32_t m_nMeshCount = 300;
    int32_t m_nSkinCount = 50;
    // Light-map effects; sizes the decal pool of the mesh store.
    int32_t m_nLightMapCount = 100;
    int32_t m_nContainCount = 300;
    int32_t m_nParticleCount = 900;
    int32_t m_nBillboardCount = 200;
    int32_t m_nTailCount = 100;
    // The pool, filled in group order; each group one contiguous slice.
    JEffect* m_pEffects[kEffectPoolSize] = {};

    // First pool index and count of a group.
    int GroupBase(int nGroup) const;
    int GroupCount(int nGroup) const;

private:
    // The four tables the constructor reads.
    void LoadConstructorTables();
    // The travel ease of an effect by its own or its contain parent's record.
    int TravelEase(const JEffect& effect) const;
    // The display restrictions of the in-game scene; true when the effect is to be drawn.
    bool PassesSceneFilters(const JEffect& effect, int nSceneId) const;
};
