/*
 * Builds effect-table records in memory from two zeroed templates, one for tails and one for
 * skins. Each sample builder calls its template first and then overrides single fields, so
 * whatever it leaves out keeps the template's value, or zero where the template sets none.
 */
#include "support/writers/tail_skin_writers.h"

#include "support/writers/skin_writers.h"

namespace test_support {

TailEffectRecord TwoKeyTail(int16_t mode, int32_t points, uint32_t cycle) {
    TailEffectRecord r = {};
    r.nTexture = 1;
    r.nPointCount = points;
    r.sMode = mode;
    r.nKeyCount = 2;
    r.dwCycle = cycle;
    // Key 0's time stays 0 from the zeroed record, so the two keys span 0 to 1.
    r.fKeyTime[1] = 1.0f;
    for (int k = 0; k < 2; ++k) {
        r.dwKeyColour[k] = 0xFFFFFFFF;
        r.fWidth[k] = 1.0f;
        r.nSamplePeriod[k] = 100;
        r.nFadeTime[k] = 400;
        r.dwRate[k] = 1;
        r.nEndBone[k] = 1;
    }
    return r;
}

SkinEffectRecord TwoKeySkin(uint32_t skin_type, int32_t models, uint32_t cycle) {
    SkinEffectRecord r = {};
    r.dwSkinType = skin_type;
    r.fScale = 1.0f;
    r.nModelCount = models;
    r.nKeyCount = 2;
    r.dwCycle = cycle;
    // Rows for five models are filled whatever `models` says, so a test can raise nModelCount as
    // far as 5 without setting up more keys.
    for (int m = 0; m < 5; ++m) {
        r.fKeyTime[m][1] = 1.0f;
        for (int k = 0; k < 2; ++k) {
            r.dwKeyColour[m][k] = 0xFFFFFFFF;
            // Has to be written out, since the zeroed record would name motion 0 here.
            r.nKeyMotion[m][k] = -1;
            r.dwKeyFrameTime[m][k] = 50;
        }
    }
    return r;
}

TailEffectRecord SampleTrailRecord() {
    TailEffectRecord r = TwoKeyTail(0, 16);
    r.cBlend = 1;
    r.dwKeyColour[0] = 0xC060C0FF;
    r.dwKeyColour[1] = 0xC0FFFFFF;
    for (int k = 0; k < 2; ++k) {
        r.fWidth[k] = 0.8f;
        r.fStartOffsetY[k] = 0.5f;
        r.dwRate[k] = 600;
        r.cStep[k] = 1;
        r.fAmplitudeY[k] = 0.05f;
    }
    return r;
}

TailEffectRecord SampleBeamRecord() {
    TailEffectRecord r = TwoKeyTail(1, 12, 500);
    r.cBlend = 1;
    r.dwLife = 1500;
    for (int k = 0; k < 2; ++k) {
        r.cShape[k] = 3;
        r.dwRate[k] = 2;
        r.fWidth[k] = 0.4f;
        r.fAmplitudeX[k] = r.fAmplitudeY[k] = r.fAmplitudeZ[k] = 0.3f;
        r.fStartOffsetY[k] = r.fEndOffsetY[k] = 1.0f;
    }
    return r;
}

SkinEffectRecord SampleSkinEffectRecord() {
    SkinEffectRecord r = TwoKeySkin(kSampleSkinType, 1, 2000);
    r.nPartId = 1;
    r.sBlend = 1;
    r.cZWrite = 1;
    r.dwKeyColour[0][0] = 0x80FFFFFF;
    // Key 0 keeps angle 0, so the two keys lie pi apart.
    r.fKeyAngle1[0][1] = 3.14159265f;
    return r;
}

}  // namespace test_support
