/*
 * Writes a small set of effect tables to disk in which some records refer to others by index.
 * Records start zero-filled, get just the fields the samples need, and are placed in a map by
 * record number; the map is then laid out as a flat array with zero records in the gaps. The
 * tables are written one after another, and the first failed write ends the run with false. An
 * index changed in one table has to be changed in the records that point to it too.
 */
#include "support/writers/effect_writers.h"

#include <fstream>
#include <string>

#include "effect/effect_manager.h"
#include "support/writers/tail_skin_writers.h"

namespace test_support {
namespace {

// The folder is made first, since opening the stream would not create it. A folder that cannot be
// made throws here, while a failed open or write returns false.
bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Short tables end after their last record unless `full`.
template <typename T>
bool WriteTable(const std::filesystem::path& path, const std::map<int, T>& records, size_t count, bool full) {
    // The map is sorted, so rbegin holds the highest index: keys 1 and 2 give 3 records, with
    // record 0 all zero. An empty map still gives one zero record.
    size_t used = count;
    if (!full) used = records.empty() ? 1 : static_cast<size_t>(records.rbegin()->first) + 1;
    return Write(path, EffectTableFile(records, used));
}

// Part i is made of letter i, index i and point i, so the three lists go in step: "BP" with two
// indices and two points makes two parts. None may be longer than kEffectParts.
EffectDefinition Definition(uint32_t life, const char* letters, std::initializer_list<int16_t> indices,
                            std::initializer_list<uint8_t> points) {
    EffectDefinition d = {};
    d.LifeTime = life;
    std::strncpy(d.cPartKind, letters, kEffectParts);
    int i = 0;
    for (int16_t index : indices) d.sPartIndex[i++] = index;
    // Points that are not given, and every second point, stay kAttachNone; the zero fill alone
    // would leave them at 0.
    for (int k = 0; k < kEffectParts; ++k) d.byAttachPoint[k] = d.bySecondAttachPoint[k] = kAttachNone;
    i = 0;
    for (uint8_t point : points) d.byAttachPoint[i++] = point;
    return d;
}

}  // namespace

bool WriteEffectTables(const std::filesystem::path& folder, bool full) {
    const std::filesystem::path effect = folder / "Effect";
    // Key 0 keeps time 0 from the zero fill, so the two keys lie at 0 and 1 with the same colour
    // and size.
    BillEffectRecord bill = {};
    bill.nFirstFrame = 0;
    bill.nFrameCount = 1;
    bill.nBillType = 1;
    bill.nKeyCount = 2;
    bill.dwLife = 2000;
    bill.dwCycle = 1000;
    bill.fKeyTime[1] = 1.0f;
    bill.dwKeyColour[0] = bill.dwKeyColour[1] = 0xFFFFFFFF;
    bill.fKeyWidth[0] = bill.fKeyWidth[1] = bill.fKeyHeight[0] = bill.fKeyHeight[1] = 1.0f;
    // Copied after the first billboard is complete, so the cycle, key count, key times and key
    // colours carry over and a change above reaches this record too.
    BillEffectRecord map_bill = bill;
    map_bill.nFirstFrame = kSampleMapBillTexture;
    map_bill.dwLife = 0;
    map_bill.fViewDistance = 60;
    map_bill.fKeyOffsetY[0] = map_bill.fKeyOffsetY[1] = 2.5f;
    map_bill.fKeyWidth[0] = map_bill.fKeyWidth[1] = map_bill.fKeyHeight[0] = map_bill.fKeyHeight[1] = 1.5f;
    // The sample mesh store's quad (mesh 2) in the first effect texture.
    MeshEffectRecord mesh = {};
    mesh.nMeshId = 2;
    mesh.nFrameCount = 1;
    mesh.dwCycle = 1000;
    mesh.dwFramePeriod = 100;
    mesh.nKeyCount = 2;
    mesh.fKeyTime[1] = 1.0f;
    mesh.dwKeyColour[0] = mesh.dwKeyColour[1] = 0xFFFFFFFF;
    mesh.fKeyScaleXZ[0] = mesh.fKeyScaleXZ[1] = mesh.fKeyScaleY[0] = mesh.fKeyScaleY[1] = 1.0f;
    // The two particle records differ only in nMeshOrQuad: -1 for plain quads, 2 for the mesh.
    const ParticleEffectRecord particle = SampleParticleRecord(-1);
    const ParticleEffectRecord mesh_particle = SampleParticleRecord(2);
    SkinEffectRecord skin = {};
    skin.dwCycle = 1000;
    TailEffectRecord tail = {};
    tail.nPointCount = 2;
    tail.dwCycle = 1000;
    // A warm patch of light on effect texture 5, fading in and out over its cycle.
    DecalEffectRecord decal = {};
    decal.nFirstFrame = 5;
    decal.nFrameCount = 1;
    decal.fSize = 1.0f;
    decal.dwCycle = 1000;
    decal.nKeyCount = 3;
    decal.fKeyTime[1] = 0.5f;
    decal.fKeyTime[2] = 1.0f;
    // The first and last keys share a colour, so a repeat has no jump; alpha goes 0x40, 0xC0, 0x40
    // at times 0, 0.5 and 1.
    decal.dwKeyColour[0] = decal.dwKeyColour[2] = 0x40FFE080;
    decal.dwKeyColour[1] = 0xC0FFE080;
    ContainEffectRecord contain = {};
    contain.dwPeriod = 1000;
    contain.cChildrenSwitch = 1;
    contain.cChildCount = 2;
    contain.byRepeatMode = 1;
    // The children name records in the billboard and mesh tables, so kSampleBillRecord and
    // kSampleMeshRecord have to be among the maps written below.
    contain.fChildStart[0] = 0.1f;
    contain.cChildKind[0] = 'B';
    contain.nChildIndex[0] = kSampleBillRecord;
    contain.fChildStart[1] = 0.2f;
    contain.cChildKind[1] = 'M';
    contain.nChildIndex[1] = kSampleMeshRecord;
    SwingClassRecord swing = {};
    swing.nHitEffect = 2;
    MobEffectRecord mob = {};
    mob.DieEffect = 1;
    mob.Vscale = 1.0f;
    PartColourRecord colour = {0xFF336699, 7, {}};
    SetItemEffectRecord set = {};
    set.sContain[0] = kSampleContainRecord;
    set.byContainPoint[0] = 23;

    const std::map<int, EffectDefinition> definitions = {
        {1, Definition(3000, "C", {kSampleContainRecord}, {23})},
        {2, Definition(1000, "BP", {kSampleBillRecord, 1}, {23, 23})},
        {3, Definition(1000, "XD", {0, 1}, {23, 23})},
    };
    // Each glow table has one record at index 0, so without `full` WeaponEff.bin is 4 bytes long
    // and WeaponEff2.bin 2 bytes.
    const int32_t glow_colours[1] = {static_cast<int32_t>(0xFF00FF00)};
    const int16_t glow_effects[1] = {1};
    // The && chain stops at the first failed write, so later tables keep whatever was on disk.
    // SkillEffect, ContainEffect and SetitemEffect do not go through WriteTable and are whole even
    // without `full`.
    bool ok =
        WriteTable(
            effect / "BillEffect.bin",
            std::map<int, BillEffectRecord>{{kSampleBillRecord, bill}, {kSampleMapBillRecord, map_bill}},
            kBillEffectCount, full) &&
        WriteTable(effect / "MeshEffects.bin", std::map<int, MeshEffectRecord>{{kSampleMeshRecord, mesh}},
                   kMeshEffectCount, full) &&
        WriteTable(
            effect / "SkinEffect.bin",
            std::map<int, SkinEffectRecord>{{1, skin}, {kSampleSkinEffectRecord, SampleSkinEffectRecord()}},
            kSkinEffectCount, full) &&
        WriteTable(effect / "TailEffect.bin",
                   std::map<int, TailEffectRecord>{{1, tail},
                                                   {kSampleTrailRecord, SampleTrailRecord()},
                                                   {kSampleBeamRecord, SampleBeamRecord()}},
                   kTailEffectCount, full) &&
        WriteTable(effect / "PartEffect.bin",
                   std::map<int, ParticleEffectRecord>{{1, particle}, {2, mesh_particle}}, kPartEffectCount,
                   full) &&
        WriteTable(effect / "DecalEffect.bin", std::map<int, DecalEffectRecord>{{1, decal}},
                   kDecalEffectCount, full) &&
        Write(effect / "SkillEffect.bin", EffectTableFile(definitions, kSkillEffectCount)) &&
        Write(effect / "ContainEffect.bin",
              EffectTableFile(std::map<int, ContainEffectRecord>{{kSampleContainRecord, contain}},
                              kContainEffectCount)) &&
        WriteTable(effect / "Effects.bin", std::map<int, int32_t>{{1, 1}}, kEffectValueCount, full) &&
        WriteTable(effect / "Swing.bin", std::map<int, SwingClassRecord>{{0, swing}}, kSwingClassCount,
                   full) &&
        WriteTable(effect / "MobEffect.bin", std::map<int, MobEffectRecord>{{1, mob}}, kMobEffectCount,
                   full) &&
        WriteTable(folder / "UI" / "SetColor.bin", std::map<int, PartColourRecord>{{2, colour}},
                   kPartColourCount, full) &&
        WriteTable(effect / "WeaponEff.bin", std::map<int, int32_t>{{0, glow_colours[0]}},
                   kWeaponGlowTypes * kWeaponGlowLevels * kWeaponGlowEntries, full) &&
        WriteTable(effect / "WeaponEff2.bin", std::map<int, int16_t>{{0, glow_effects[0]}},
                   kWeaponGlowVariants * kWeaponGlowTypes * kWeaponGlowLevels * kWeaponGlowEntries, full) &&
        Write(effect / "SetitemEffect.bin",
              EffectTableFile(std::map<int, SetItemEffectRecord>{{0, set}}, kSetItemEffectCount));
    return ok;
}

ParticleEffectRecord SampleParticleRecord(int32_t nMeshOrQuad) {
    ParticleEffectRecord r = {};
    r.nMeshOrQuad = nMeshOrQuad;
    r.nFirstFrame = 0;
    r.nFrameCount = 1;
    r.sBlend = 1;
    r.cMotionType = 2;
    r.nKeyCount = 2;
    r.nParticleCount = 4;
    r.dwCycle = 1000;
    r.byRandomRotation[0] = 1;
    r.byDriftMode = 1;
    r.byDriftRangeXZ = 5;
    // Starts are staggered by 0.05, so row 3 begins at 0.15 and row 14 at 0.7, while each row ends
    // at 1. Alpha falls from 0xFF to 0 and the height offset goes from 0 to 2. All 15 rows are
    // filled although nParticleCount is 4.
    for (int p = 0; p < 15; ++p) {
        r.fKeyTime[p][0] = 0.05f * static_cast<float>(p);
        r.fKeyTime[p][1] = 1.0f;
        r.dwKeyColour[p][0] = 0xFFFFC060;
        r.dwKeyColour[p][1] = 0x00FF4000;
        r.fOffsetY[p][1] = 2.0f;
        r.fWidth[p][0] = r.fHeight[p][0] = 0.3f;
        r.fWidth[p][1] = r.fHeight[p][1] = 0.8f;
    }
    return r;
}

}  // namespace test_support
