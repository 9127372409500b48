// The effect tables' records as they lie in their files (little-endian, no gaps): the effect
// definition that characters, map objects and the in-game scene start effects from, the records of
// the seven kind tables, and the monster, weapon-class, colour and set-item tables. The record
// classes read them in place by record number; nothing writes them after loading.
#pragma once

#include <cstddef>
#include <cstdint>

// Effect kind, carried by every effect object (rain and snow carry 0).
enum EffectKind : int16_t {
    // The kind tells which class and which table an effect belongs to: StopEffect casts by it and
    // TravelEase picks the record table by it.
    kEffectKindWeather = 0,
    kEffectKindBillboard = 1,
    kEffectKindMesh = 2,
    kEffectKindParticle = 3,
    kEffectKindSkin = 4,
    kEffectKindLightMap = 5,
    kEffectKindContain = 6,
    kEffectKindTail = 7,
};

// Pool group: the slice of the pool an effect is taken from (also the kind a map effect slot holds).
enum EffectGroup : int32_t {
    // These values index the count list in GroupCount and the list in KindOfLetter, and they fix
    // the order of the slices in the pool. Renumbering one means reordering both lists.
    kEffectGroupMesh = 0,
    kEffectGroupSkin = 1,
    kEffectGroupLightMap = 2,
    kEffectGroupContain = 3,
    kEffectGroupParticle = 4,
    kEffectGroupBillboard = 5,
    kEffectGroupTail = 6,
};
// One more than the highest group number, so arrays of this size can be indexed by group directly.
inline constexpr int kEffectGroupCount = 7;

// Record counts of the tables.
inline constexpr int kBillEffectCount = 1500;
// Each record count is both the array length in EffectTables and the limit the record getters
// check, so 1500 records means numbers 0 to 1499.
inline constexpr int kMeshEffectCount = 1500;
// Counts records, not live objects: m_nSkinCount is also 50 but sizes the pool slice, and several
// objects can run the same record.
inline constexpr int kSkinEffectCount = 50;
inline constexpr int kTailEffectCount = 100;
inline constexpr int kPartEffectCount = 3500;
inline constexpr int kDecalEffectCount = 250;
inline constexpr int kSkillEffectCount = 2560;
inline constexpr int kContainEffectCount = 2200;
inline constexpr int kEffectValueCount = 12000;
inline constexpr int kSwingClassCount = 6;
inline constexpr int kMobEffectCount = 4096;
// One record for each value a byte can take, 0 to 255, though GetPartColor refuses the first two.
inline constexpr int kPartColourCount = 256;
// The four glow dimensions multiply to 6 * 35 * 15 * 4 = 12600 effect numbers of two bytes, 25200
// bytes in all. The colour table has no variant dimension: 35 * 15 * 4 = 2100 values of four
// bytes, 8400 bytes.
inline constexpr int kWeaponGlowVariants = 6;
inline constexpr int kWeaponGlowTypes = 35;
inline constexpr int kWeaponGlowLevels = 15;
inline constexpr int kWeaponGlowEntries = 4;
inline constexpr int kSetItemEffectCount = 256;

// Attachment points: 0..23 on a character, 24 none.
inline constexpr int kAttachPointCount = 24;
// Equal to the number of points and so one past the last valid index; it has to be tested before a
// point indexes an array of 24.
inline constexpr uint8_t kAttachNone = 24;
inline constexpr int kEffectParts = 16;

// An effect definition of "Effect\SkillEffect.bin" (numbers 1..2559; record 0 is never used).
struct EffectDefinition {
    uint32_t LifeTime;
    int16_t NextIndex;
    // Entry i of this and the next three arrays describes one part. A kind of 'B' with part index
    // 88 means billboard record 88, taken from pool group 5. With all sixteen parts in use there
    // is no ending 0, so a loop must stop at kEffectParts too.
    char cPartKind[kEffectParts];  // 'B', 'M', 'P', 'S', 'D', 'C', 'T'; 0 ends the list
    int16_t sPartIndex[kEffectParts];
    uint8_t byAttachPoint[kEffectParts];        // on the own model, kAttachNone none
    uint8_t bySecondAttachPoint[kEffectParts];  // on the second (mount) model
    // The fields before this end at byte 86; two more bring the record to 88, a multiple of the
    // four-byte alignment LifeTime needs.
    uint8_t reserved[2];
};
// The records are used exactly as they lie in the file, so these checks make the build fail when a
// field is added, resized or moved, instead of letting every later field read the wrong bytes.
static_assert(sizeof(EffectDefinition) == 88);
static_assert(offsetof(EffectDefinition, NextIndex) == 4);
static_assert(offsetof(EffectDefinition, cPartKind) == 6);
static_assert(offsetof(EffectDefinition, sPartIndex) == 22);
static_assert(offsetof(EffectDefinition, byAttachPoint) == 54);
static_assert(offsetof(EffectDefinition, bySecondAttachPoint) == 70);

// "Effect\BillEffect.bin": a textured quad over a key cycle of 8 keys.
struct BillEffectRecord {
    int32_t nFirstFrame;
    int32_t nFrameCount;
    int16_t sBlend;
    uint8_t byZWrite;
    uint8_t byColourSource;
    int32_t nBillType;
    int16_t sColourMode;
    // Used by TravelEase when the billboard has no contain parent: above 0 eased, 0 linear, below
    // 0 held at the start.
    int16_t sTravelEase;
    int32_t nAttachMode;
    int16_t sBlinkPeriod;
    int16_t sBlinkAlpha;
    float fViewDistance;
    // FindKeyPair clamps such a count to the array length it is given, and it needs at least two
    // keys to find a pair.
    int32_t nKeyCount;
    uint32_t dwLife;
    // A value of 0 marks the record as unused for IsEffectRecordUsed. The mesh, skin, decal and
    // particle records follow the same rule.
    uint32_t dwCycle;
    uint32_t dwFramePeriod;
    // Index k in each of the key arrays belongs to one key. FindKeyPair expects the times in
    // rising order and finds no pair for a phase before the first or after the last used key.
    float fKeyTime[8];
    // One ARGB word per key: 0x80FF0000 is red 255 at alpha 128. LerpChannel blends one byte at a
    // time, because blending whole words would carry between channels.
    uint32_t dwKeyColour[8];
    float fKeyOffsetX[8];
    float fKeyOffsetY[8];
    float fKeyOffsetZ[8];
    float fKeyWidth[8];
    float fKeyHeight[8];
    float fKeyRotation[8];
    float fKeyBlinkDepth[8];
    float reserved[2];
    int16_t sTextureSpin;
    uint8_t byRandomYaw;
    uint8_t byRandomOffset;
    uint8_t byOffsetRangeXZ;
    uint8_t byOffsetRangeY;
    uint8_t reserved2[2];
};
// Nine key arrays of 32 bytes follow the 48-byte head and end at 336. Two reserved floats bring
// that to 344, and the last eight bytes to 352.
static_assert(sizeof(BillEffectRecord) == 352);
static_assert(offsetof(BillEffectRecord, byColourSource) == 11);
static_assert(offsetof(BillEffectRecord, sTravelEase) == 18);
static_assert(offsetof(BillEffectRecord, nAttachMode) == 20);
static_assert(offsetof(BillEffectRecord, fViewDistance) == 28);
static_assert(offsetof(BillEffectRecord, dwCycle) == 40);
static_assert(offsetof(BillEffectRecord, fKeyTime) == 48);
static_assert(offsetof(BillEffectRecord, fKeyBlinkDepth) == 304);
static_assert(offsetof(BillEffectRecord, sTextureSpin) == 344);

// "Effect\MeshEffects.bin": a static mesh over a key cycle of 10 keys.
struct MeshEffectRecord {
    int32_t nMeshId;
    int32_t nFirstFrame;
    int32_t nFrameCount;
    // One byte here but two in the billboard record, so the flags after it sit at different
    // offsets in the two layouts, and neither record can be read through the other.
    int8_t cBlend;
    uint8_t byZWrite;
    uint8_t byFog;
    uint8_t byColourSource;
    int32_t reserved;
    int16_t sColourMode;
    // Two bytes wide, as in the billboard, particle, skin and decal records; only the contain
    // record keeps its travel ease in a single byte.
    int16_t sTravelEase;
    int32_t nAttachMode;
    int16_t sBlinkPeriod;
    int16_t sBlinkAlpha;
    int8_t cScrollU;
    int8_t cScrollV;
    int16_t sTextureSpin;
    uint8_t byRandomYaw;
    uint8_t byRandomPitch;
    uint8_t byRandomRoll;
    uint8_t byRandomOffset;
    uint8_t byOffsetRangeXZ;
    uint8_t byOffsetRangeY;
    uint8_t reserved2[2];
    float fViewDistance;
    int32_t nKeyCount;
    uint32_t dwLife;
    uint32_t dwCycle;
    uint32_t dwFramePeriod;
    // Ten keys against the billboard's eight. The capacity given to FindKeyPair must match the
    // record, or keys are ignored or read from the next array.
    float fKeyTime[10];
    uint32_t dwKeyColour[10];
    float fKeyOffsetX[10];
    float fKeyOffsetY[10];
    float fKeyOffsetZ[10];
    float fKeyScaleXZ[10];
    float fKeyScaleY[10];
    float fKeyYaw[10];
    float fKeyPitch[10];
    float fKeyRoll[10];
    float fKeyBlinkDepth[10];
    float reserved3[30];
};
// Eleven key arrays of 40 bytes follow the 64-byte head and end at 504; the 30 reserved floats
// take up the remaining 120 bytes.
static_assert(sizeof(MeshEffectRecord) == 624);
static_assert(offsetof(MeshEffectRecord, byColourSource) == 15);
static_assert(offsetof(MeshEffectRecord, sTravelEase) == 22);
static_assert(offsetof(MeshEffectRecord, nAttachMode) == 24);
static_assert(offsetof(MeshEffectRecord, cScrollU) == 32);
static_assert(offsetof(MeshEffectRecord, fViewDistance) == 44);
static_assert(offsetof(MeshEffectRecord, dwCycle) == 56);
static_assert(offsetof(MeshEffectRecord, fKeyTime) == 64);
static_assert(offsetof(MeshEffectRecord, fKeyBlinkDepth) == 464);

// "Effect\SkinEffect.bin": up to five skinned models over key tracks of 24 keys, model-major.
struct SkinEffectRecord {
    uint32_t dwSkinType;
    int32_t nPartId;
    int32_t nPartVariant;
    int16_t sBlend;
    int8_t cZWrite;
    int8_t cAlphaTest;
    float fScale;
    // Reserved fields with a number carry their byte offset in the name, here byte 20, which makes
    // the layout easy to check by hand.
    int16_t reserved20;
    int16_t sTravelEase;
    int32_t nCameraFollow;
    int16_t reserved28;
    int16_t reserved30;
    float fViewDistance;
    // Selects how many of the five rows in each track are in use, so it must not go above 5.
    int32_t nModelCount;
    // A single key count for all models, though every model has its own row of key times.
    int32_t nKeyCount;
    uint32_t dwLife;
    uint32_t dwCycle;
    // The first index is the model and the second the key, so a row is 24 consecutive floats that
    // can go to FindKeyPair as they are. Model 2, key 3 is element 2 * 24 + 3 = 51, at byte 52 +
    // 204 = 256 of the record.
    float fKeyTime[5][24];
    uint32_t dwKeyColour[5][24];
    int32_t nKeyMotion[5][24];
    float fKeyOffsetX[5][24];
    float fKeyOffsetY[5][24];
    float fKeyOffsetZ[5][24];
    float fKeyAngle1[5][24];
    float fKeyAngle2[5][24];
    float fKeyAngle3[5][24];
    uint32_t dwKeyFrameTime[5][24];
};
// Ten tracks of 5 * 24 * 4 = 480 bytes follow the 52-byte head: 52 + 4800 = 4852.
static_assert(sizeof(SkinEffectRecord) == 4852);
static_assert(offsetof(SkinEffectRecord, nPartId) == 4);
static_assert(offsetof(SkinEffectRecord, nPartVariant) == 8);
static_assert(offsetof(SkinEffectRecord, sBlend) == 12);
static_assert(offsetof(SkinEffectRecord, cZWrite) == 14);
static_assert(offsetof(SkinEffectRecord, cAlphaTest) == 15);
static_assert(offsetof(SkinEffectRecord, fScale) == 16);
static_assert(offsetof(SkinEffectRecord, sTravelEase) == 22);
static_assert(offsetof(SkinEffectRecord, nCameraFollow) == 24);
static_assert(offsetof(SkinEffectRecord, fViewDistance) == 32);
static_assert(offsetof(SkinEffectRecord, nModelCount) == 36);
static_assert(offsetof(SkinEffectRecord, nKeyCount) == 40);
static_assert(offsetof(SkinEffectRecord, dwLife) == 44);
static_assert(offsetof(SkinEffectRecord, dwCycle) == 48);
static_assert(offsetof(SkinEffectRecord, fKeyTime) == 52);
static_assert(offsetof(SkinEffectRecord, dwKeyColour) == 532);
static_assert(offsetof(SkinEffectRecord, nKeyMotion) == 1012);
static_assert(offsetof(SkinEffectRecord, fKeyOffsetX) == 1492);
static_assert(offsetof(SkinEffectRecord, fKeyOffsetY) == 1972);
static_assert(offsetof(SkinEffectRecord, fKeyOffsetZ) == 2452);
static_assert(offsetof(SkinEffectRecord, fKeyAngle1) == 2932);
static_assert(offsetof(SkinEffectRecord, fKeyAngle2) == 3412);
static_assert(offsetof(SkinEffectRecord, fKeyAngle3) == 3892);
static_assert(offsetof(SkinEffectRecord, dwKeyFrameTime) == 4372);

// "Effect\TailEffect.bin": two ribbons over key tracks of 12 keys.
struct TailEffectRecord {
    int32_t nTexture;
    int32_t reserved4;
    int32_t nPointCount;
    int16_t sMode;
    int8_t cAlphaMode;
    int8_t cBlend;
    int16_t sPulsePeriod;
    int16_t sPulseAlpha;
    float fViewDistance;
    uint8_t reserved24[4];
    int32_t nKeyCount;
    uint32_t dwLife;
    // IsEffectRecordUsed has no case for tails, so this value is not tested there as it is for the
    // other kinds.
    uint32_t dwCycle;
    uint32_t reserved40;
    // Twelve keys per track, and one index k runs through all the arrays below, including the two
    // made of single bytes.
    float fKeyTime[12];
    uint32_t dwKeyColour[12];
    int32_t nStartBone[12];
    int32_t nEndBone[12];
    float fStartOffsetX[12];
    float fStartOffsetY[12];
    float fStartOffsetZ[12];
    float fEndOffsetX[12];
    float fEndOffsetY[12];
    float fEndOffsetZ[12];
    // Twelve single bytes are a multiple of four, so the float array after them starts aligned at
    // 536 with no hidden padding. The same holds for cStep, which runs from 680 to 692. A key
    // count that is not a multiple of four would break this.
    int8_t cShape[12];
    float fAmplitudeX[12];
    float fAmplitudeY[12];
    float fAmplitudeZ[12];
    int8_t cStep[12];
    float fWidth[12];
    int32_t nSamplePeriod[12];
    uint32_t dwRate[12];
    int32_t nFadeTime[12];
    float reserved884[12];
};
// The 44-byte head, eighteen arrays of 48 bytes and two byte arrays of 12 add up to 44 + 864 + 24
// = 932.
static_assert(sizeof(TailEffectRecord) == 932);
static_assert(offsetof(TailEffectRecord, nPointCount) == 8);
static_assert(offsetof(TailEffectRecord, sMode) == 12);
static_assert(offsetof(TailEffectRecord, cAlphaMode) == 14);
static_assert(offsetof(TailEffectRecord, cBlend) == 15);
static_assert(offsetof(TailEffectRecord, sPulsePeriod) == 16);
static_assert(offsetof(TailEffectRecord, sPulseAlpha) == 18);
static_assert(offsetof(TailEffectRecord, fViewDistance) == 20);
static_assert(offsetof(TailEffectRecord, nKeyCount) == 28);
static_assert(offsetof(TailEffectRecord, dwLife) == 32);
static_assert(offsetof(TailEffectRecord, dwCycle) == 36);
static_assert(offsetof(TailEffectRecord, fKeyTime) == 44);
static_assert(offsetof(TailEffectRecord, dwKeyColour) == 92);
static_assert(offsetof(TailEffectRecord, nStartBone) == 140);
static_assert(offsetof(TailEffectRecord, nEndBone) == 188);
static_assert(offsetof(TailEffectRecord, fStartOffsetX) == 236);
static_assert(offsetof(TailEffectRecord, fStartOffsetY) == 284);
static_assert(offsetof(TailEffectRecord, fStartOffsetZ) == 332);
static_assert(offsetof(TailEffectRecord, fEndOffsetX) == 380);
static_assert(offsetof(TailEffectRecord, fEndOffsetY) == 428);
static_assert(offsetof(TailEffectRecord, fEndOffsetZ) == 476);
static_assert(offsetof(TailEffectRecord, cShape) == 524);
static_assert(offsetof(TailEffectRecord, fAmplitudeX) == 536);
static_assert(offsetof(TailEffectRecord, fAmplitudeY) == 584);
static_assert(offsetof(TailEffectRecord, fAmplitudeZ) == 632);
static_assert(offsetof(TailEffectRecord, cStep) == 680);
static_assert(offsetof(TailEffectRecord, fWidth) == 692);
static_assert(offsetof(TailEffectRecord, nSamplePeriod) == 740);
static_assert(offsetof(TailEffectRecord, dwRate) == 788);
static_assert(offsetof(TailEffectRecord, nFadeTime) == 836);
static_assert(offsetof(TailEffectRecord, reserved884) == 884);

// "Effect\PartEffect.bin": a particle emitter of up to 15 particles with 8-key curves each.
struct ParticleEffectRecord {
    int32_t nMeshOrQuad;
    int32_t nFirstFrame;
    int32_t nFrameCount;
    int8_t cScrollU;
    int8_t cScrollV;
    int16_t sTextureSpin;
    uint8_t byRandomRotation[3];
    uint8_t byDriftMode;
    uint8_t byDriftRangeXZ;
    uint8_t byDriftRangeY;
    int16_t sBlend;
    int8_t cZWrite;
    int8_t cFog;
    uint8_t byColourSource;
    int8_t cPulseMode;
    int8_t cMotionType;
    int8_t cStretch;
    int8_t cStretchFactor;
    // Fills the byte at offset 31 so that fMotion starts on a four-byte boundary at 32.
    uint8_t reserved31;
    float fMotion[8];
    int16_t sFadeMode;
    int16_t sTravelEase;
    int32_t nAttachMode;
    int16_t sFadePeriod;
    int16_t sFadeAlpha;
    // Keys used in each particle's row, at most 8; nParticleCount below gives the rows used, at
    // most 15. The two limits must not be swapped when walking the tracks.
    int32_t nKeyCount;
    int32_t nParticleCount;
    float fViewDistance;
    uint32_t dwLife;
    uint32_t dwCycle;
    uint32_t dwFramePeriod;
    // The first index is the particle and the second the key. Particle 3, key 2 is element 3 * 8 +
    // 2 = 26, at byte 100 + 104 = 204 of the record.
    float fKeyTime[15][8];
    uint32_t dwKeyColour[15][8];
    float fOffsetX[15][8];
    float fOffsetY[15][8];
    float fOffsetZ[15][8];
    float fWidth[15][8];
    float fHeight[15][8];
    float fRotationA[15][8];
    float fRotationB[15][8];
    float fRotationC[15][8];
    float fSpiralX[15][8];
    // The Z track comes before the Y track here, unlike the offsets above. The order is that of
    // the file and must stay.
    float fSpiralZ[15][8];
    float fSpiralY[15][8];
    float fFadeWeight[15][8];
};
// Fourteen tracks of 15 * 8 * 4 = 480 bytes follow the 100-byte head: 100 + 6720 = 6820. With 3500
// records this table alone takes 23870000 bytes, the largest share of the block EffectTables
// occupies.
static_assert(sizeof(ParticleEffectRecord) == 6820);
static_assert(offsetof(ParticleEffectRecord, cScrollU) == 12);
static_assert(offsetof(ParticleEffectRecord, sTextureSpin) == 14);
static_assert(offsetof(ParticleEffectRecord, byRandomRotation) == 16);
static_assert(offsetof(ParticleEffectRecord, byDriftMode) == 19);
static_assert(offsetof(ParticleEffectRecord, sBlend) == 22);
static_assert(offsetof(ParticleEffectRecord, cZWrite) == 24);
static_assert(offsetof(ParticleEffectRecord, byColourSource) == 26);
static_assert(offsetof(ParticleEffectRecord, cMotionType) == 28);
static_assert(offsetof(ParticleEffectRecord, cStretchFactor) == 30);
static_assert(offsetof(ParticleEffectRecord, fMotion) == 32);
static_assert(offsetof(ParticleEffectRecord, sFadeMode) == 64);
static_assert(offsetof(ParticleEffectRecord, sTravelEase) == 66);
static_assert(offsetof(ParticleEffectRecord, nAttachMode) == 68);
static_assert(offsetof(ParticleEffectRecord, sFadePeriod) == 72);
static_assert(offsetof(ParticleEffectRecord, sFadeAlpha) == 74);
static_assert(offsetof(ParticleEffectRecord, nKeyCount) == 76);
static_assert(offsetof(ParticleEffectRecord, nParticleCount) == 80);
static_assert(offsetof(ParticleEffectRecord, fViewDistance) == 84);
static_assert(offsetof(ParticleEffectRecord, dwLife) == 88);
static_assert(offsetof(ParticleEffectRecord, dwCycle) == 92);
static_assert(offsetof(ParticleEffectRecord, dwFramePeriod) == 96);
static_assert(offsetof(ParticleEffectRecord, fKeyTime) == 100);
static_assert(offsetof(ParticleEffectRecord, dwKeyColour) == 580);
static_assert(offsetof(ParticleEffectRecord, fWidth) == 2500);
static_assert(offsetof(ParticleEffectRecord, fRotationA) == 3460);
static_assert(offsetof(ParticleEffectRecord, fSpiralX) == 4900);
static_assert(offsetof(ParticleEffectRecord, fFadeWeight) == 6340);

// "Effect\DecalEffect.bin": a patch of light on the ground over a key cycle of 8 keys.
struct DecalEffectRecord {
    // These records serve the light-map group and kind, letter 'D'; TravelEase and
    // IsEffectRecordUsed both look here for them.
    int32_t nFirstFrame;
    int32_t nFrameCount;
    int32_t nDecalKind;
    float fSize;
    int16_t sColourMode;
    int16_t sTravelEase;
    int32_t nAttachMode;
    int16_t sBlinkPeriod;
    int16_t sBlinkAlpha;
    float fViewDistance;
    float reserved[2];
    // A float, unlike the 16-bit sTextureSpin of the billboard, mesh and particle records, so the
    // two cannot be exchanged without a conversion.
    float fSpinSpeed;
    int32_t nKeyCount;
    uint32_t dwLife;
    uint32_t dwCycle;
    uint32_t dwFramePeriod;
    float fKeyTime[8];
    uint32_t dwKeyColour[8];
    float fKeyOffsetX[8];
    float fKeyOffsetY[8];
    float fKeyOffsetZ[8];
    float fKeyExtra[8];
    // Three single bytes end at 255, and the reserved byte after them rounds the record up to 256.
    uint8_t byRandomAngle[3];
    uint8_t reserved2;
};
// Six key arrays of 32 bytes follow the 60-byte head and end at 252, with four single bytes after
// them.
static_assert(sizeof(DecalEffectRecord) == 256);
static_assert(offsetof(DecalEffectRecord, sTravelEase) == 18);
static_assert(offsetof(DecalEffectRecord, nAttachMode) == 20);
static_assert(offsetof(DecalEffectRecord, fViewDistance) == 28);
static_assert(offsetof(DecalEffectRecord, fSpinSpeed) == 40);
static_assert(offsetof(DecalEffectRecord, dwCycle) == 52);
static_assert(offsetof(DecalEffectRecord, fKeyTime) == 60);
static_assert(offsetof(DecalEffectRecord, byRandomAngle) == 252);

// "Effect\ContainEffect.bin": a timeline that starts up to 16 children each cycle.
struct ContainEffectRecord {
    uint32_t dwLife;
    // IsEffectRecordUsed tests this field for contain records, not dwCycle: a record with a cycle
    // but a period of 0 counts as unused.
    uint32_t dwPeriod;
    uint32_t dwCycle;
    int8_t cChildrenSwitch;
    // Limits the child arrays below, which hold 16 entries each.
    int8_t cChildCount;
    uint8_t byRandomRangeXZ;
    uint8_t byRandomRangeY;
    uint8_t byPathEase;
    int8_t cFollowMode;
    uint8_t byRepeatMode;
    // TravelEase reads this field, not byPathEase, both for the contain effect itself and for its
    // children. Being signed, it can be negative, which keeps them at the start position.
    int8_t cTravelEase;
    int8_t cMotionType;
    int8_t cOrientationMode;
    uint8_t byRandomMode;
    int8_t cRandomMotion;
    float fMotion[6];
    float fFall;
    float fDrag;
    uint8_t reserved[4];
    float fViewDistance;
    // Two values per axis, stored axis by axis: both X values, then both Y, then both Z. Index i
    // therefore picks one point out of three separate arrays.
    float fOffsetX[2];
    float fOffsetY[2];
    float fOffsetZ[2];
    float fOrbitRadiusX;
    float fOrbitRadiusZ;
    float fOrbitHeight;
    // Entry i of this and the following child arrays describes one child. Each array has room for
    // 16, with no terminator of its own.
    float fChildStart[16];
    char cChildKind[16];
    int8_t cChildByte[16];
    int32_t nChildIndex[16];
    float fChildOffsetX[16];
    float fChildOffsetY[16];
    float fChildOffsetZ[16];
    uint32_t dwChildColour[16];
};
// The head ends at 100. The start times take 64 bytes, the two byte arrays 32, and the five arrays
// of four-byte values 320, which makes 516.
static_assert(sizeof(ContainEffectRecord) == 516);
static_assert(offsetof(ContainEffectRecord, cChildrenSwitch) == 12);
static_assert(offsetof(ContainEffectRecord, cTravelEase) == 19);
static_assert(offsetof(ContainEffectRecord, fMotion) == 24);
static_assert(offsetof(ContainEffectRecord, fViewDistance) == 60);
static_assert(offsetof(ContainEffectRecord, fOffsetX) == 64);
static_assert(offsetof(ContainEffectRecord, fOrbitRadiusX) == 88);
static_assert(offsetof(ContainEffectRecord, fChildStart) == 100);
static_assert(offsetof(ContainEffectRecord, cChildKind) == 164);
static_assert(offsetof(ContainEffectRecord, cChildByte) == 180);
static_assert(offsetof(ContainEffectRecord, nChildIndex) == 196);
static_assert(offsetof(ContainEffectRecord, fChildOffsetX) == 260);
static_assert(offsetof(ContainEffectRecord, dwChildColour) == 452);

// "Effect\Swing.bin": per weapon class, eleven effect definition numbers (0 none).
struct SwingClassRecord {
    // Four attack numbers, four hit-point numbers and three single ones are eleven four-byte
    // values, 44 bytes with no gaps.
    int32_t nAttackEffect[4];
    int32_t nHitPointEffect[4];
    int32_t nHitEffect;
    int32_t nHitEffect4;
    int32_t nResultHitEffect;
};
static_assert(sizeof(SwingClassRecord) == 44);

// "Effect\MobEffect.bin": a monster's effects by its monster effect number 1..4095.
struct MobEffectRecord {
    int16_t Ani1Effect1;
    int16_t Ani1Effect2;
    int16_t Ani2Effect1;
    int16_t Ani2Effect2;
    int16_t Ani3Effect1;
    int16_t Ani3Effect2;
    int16_t Ani4Effect1;
    int16_t Ani4Effect2;
    int16_t IdleTime[4];
    int16_t Veffect1;
    int16_t Veffect2;
    int16_t Blade;
    int16_t DieEffect;
    uint8_t ScaleType;
    // Sixteen 16-bit values end at 32 and ScaleType takes one byte more; these three bring the
    // next float to a four-byte boundary at 36.
    uint8_t reserved[3];
    float Vscale;
    float OffsetScale;
    float PFScale;
    float DamScale;
};
// The 36 bytes up to there and four floats of 16 bytes in all make 52.
static_assert(sizeof(MobEffectRecord) == 52);
static_assert(offsetof(MobEffectRecord, Veffect1) == 24);
static_assert(offsetof(MobEffectRecord, DieEffect) == 30);
static_assert(offsetof(MobEffectRecord, ScaleType) == 32);
static_assert(offsetof(MobEffectRecord, Vscale) == 36);
static_assert(offsetof(MobEffectRecord, DamScale) == 48);

// "UI\SetColor.bin": the colour of a model part's colour code 2..255 (0 and 1 mean none).
struct PartColourRecord {
    // GetPartColor hands this out together with wValue, for codes from 2 upwards.
    uint32_t dwColour;
    uint16_t wValue;
    // Rounds six bytes up to eight, the step the alignment of dwColour demands between records, so
    // code 10 starts at byte 80 of the table.
    uint8_t reserved[2];
};
static_assert(sizeof(PartColourRecord) == 8);

// "Effect/SetitemEffect.bin": the glows of a completed set, by set-effect number 0..255.
struct SetItemEffectRecord {
    // Slot i of a mesh glow is spread over sMesh[i], nMeshValue[i] and byMeshPoint[i]; particles
    // and contain effects are split up in the same way. Grouping by field size keeps the record
    // free of gaps.
    int16_t sMesh[4];  // 0 or less none
    int16_t sParticle[4];
    int16_t sContain[4];
    int32_t nMeshValue[4];
    int32_t nParticleValue[4];
    int32_t nContainValue[4];
    uint8_t byMeshPoint[4];
    uint8_t byParticlePoint[4];
    uint8_t byContainPoint[4];
};
// Twelve 16-bit numbers take 24 bytes, twelve 32-bit values 48 and twelve single bytes 12:
// together 84, already a multiple of four, so no reserved bytes are needed at the end.
static_assert(sizeof(SetItemEffectRecord) == 84);
static_assert(offsetof(SetItemEffectRecord, nMeshValue) == 24);
static_assert(offsetof(SetItemEffectRecord, byMeshPoint) == 72);
static_assert(offsetof(SetItemEffectRecord, byContainPoint) == 80);
