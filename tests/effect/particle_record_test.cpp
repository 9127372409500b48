// The particle record as "Effect\PartEffect.bin" holds it: every header field at its offset, the
// fourteen curve blocks indexed by particle and key, and a short file.
#include <cstring>
#include <vector>

#include "effect/jeffect_particle.h"
#include "effect_fixture.h"
#include "support/writers/effect_writers.h"

namespace effect_test {
namespace {

// Copies the value's bytes, so the offset need not be aligned for T. Callers name T explicitly
// because it sets how many bytes are written. Nothing checks the range: offset + sizeof(T) must
// stay inside the buffer.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

using FloatCurve = float (ParticleEffectRecord::*)[kMaxParticles][kParticleKeys];

// Builds the file byte by byte from literal offsets, loads it through the effect store and reads
// it back by field name. A field that is moved, resized or changed in signedness therefore shows
// up as a wrong value.
TEST_F(EffectStore, ParticleRecordFieldsReadBackAtTheirOffsets) {
    constexpr size_t kSize = sizeof(ParticleEffectRecord);
    // Record 1 whole, record 2 only its first 100 bytes: a short file.
    std::vector<uint8_t> file(2 * kSize + 100, 0);
    // Record 0 stays all zero in front, so the test also covers the step from one record to the
    // next.
    const size_t base = kSize;
    // Negative values go into signed fields of each width, 32, 8 and 16 bits, so a field read as
    // unsigned would not compare equal.
    Put<int32_t>(file, base + 0, -3);
    Put<int32_t>(file, base + 4, 1234);
    Put<int32_t>(file, base + 8, 6);
    Put<int8_t>(file, base + 12, -5);
    Put<int8_t>(file, base + 13, 7);
    Put<int16_t>(file, base + 14, -300);
    // The pattern 1, 0, 1 tells the middle element of the three from its neighbours.
    Put<uint8_t>(file, base + 16, 1);
    Put<uint8_t>(file, base + 17, 0);
    Put<uint8_t>(file, base + 18, 1);
    Put<uint8_t>(file, base + 19, 2);
    Put<uint8_t>(file, base + 20, 30);
    Put<uint8_t>(file, base + 21, 40);
    Put<int16_t>(file, base + 22, 2);
    Put<int8_t>(file, base + 24, 1);
    Put<int8_t>(file, base + 25, 9);
    Put<uint8_t>(file, base + 26, 3);
    Put<int8_t>(file, base + 27, 4);
    Put<int8_t>(file, base + 28, 5);
    Put<int8_t>(file, base + 29, 1);
    Put<int8_t>(file, base + 30, 100);
    // Byte 31 is left unwritten, since the floats start at the next multiple of four. The halves
    // 0.5 to 7.5 are exact in binary, which allows an exact comparison later.
    for (int k = 0; k < 8; ++k) Put<float>(file, base + 32 + 4 * k, 0.5f + static_cast<float>(k));
    Put<int16_t>(file, base + 64, 3);
    Put<int16_t>(file, base + 66, 11);
    Put<int32_t>(file, base + 68, 2);
    Put<int16_t>(file, base + 72, 250);
    Put<int16_t>(file, base + 74, 128);
    Put<int32_t>(file, base + 76, 8);
    Put<int32_t>(file, base + 80, 15);
    Put<float>(file, base + 84, 120.5f);
    Put<uint32_t>(file, base + 88, 5000);
    Put<uint32_t>(file, base + 92, 1500);
    Put<uint32_t>(file, base + 96, 80);
    // Curve block k, particle p, key i at +100 + 480k + 32p + 4i.
    const auto value = [](int k, int p, int i) { return static_cast<float>(k * 1000 + p * 10 + i); };
    // The value encodes its own place: block 13, particle 14, key 7 gives 13147. As p * 10 + i
    // stays below 1000, no two places share a value, and a swapped block or index cannot pass
    // unnoticed.
    for (int k = 0; k < 14; ++k) {
        // First, middle and last particle, and below the first, a middle and the last key, are
        // enough to pin both strides and both ends. The last write ends at 100 + 480 * 13 + 32 *
        // 14 + 4 * 7 + 4 = 6820 bytes into the record.
        for (int p : {0, 7, 14}) {
            for (int i : {0, 3, 7}) {
                const size_t at = base + 100 + 480 * k + 32 * p + 4 * i;
                // Block 1 holds colours, so its numbers are stored as integers; the same number as
                // a float would have other bytes.
                if (k == 1) {
                    Put<uint32_t>(file, at, static_cast<uint32_t>(value(k, p, i)));
                } else {
                    Put<float>(file, at, value(k, p, i));
                }
            }
        }
    }
    // The first field of the cut record, which is the only one set in its 100 bytes.
    Put<int32_t>(file, 2 * kSize, -1);
    folder.Write("Effect/PartEffect.bin", file);
    // A file that ends inside a record still counts as loaded.
    ASSERT_EQ(effects->LoadPartEffect(), 1);

    const ParticleEffectRecord& r = *effects->GetParticleRecord(1);
    EXPECT_EQ(r.nMeshOrQuad, -3);
    EXPECT_EQ(r.nFirstFrame, 1234);
    EXPECT_EQ(r.nFrameCount, 6);
    EXPECT_EQ(r.cScrollU, -5);
    EXPECT_EQ(r.cScrollV, 7);
    EXPECT_EQ(r.sTextureSpin, -300);
    EXPECT_EQ(r.byRandomRotation[0], 1);
    EXPECT_EQ(r.byRandomRotation[1], 0);
    EXPECT_EQ(r.byRandomRotation[2], 1);
    EXPECT_EQ(r.byDriftMode, 2);
    EXPECT_EQ(r.byDriftRangeXZ, 30);
    EXPECT_EQ(r.byDriftRangeY, 40);
    EXPECT_EQ(r.sBlend, 2);
    EXPECT_EQ(r.cZWrite, 1);
    EXPECT_EQ(r.cFog, 9);
    EXPECT_EQ(r.byColourSource, 3);
    EXPECT_EQ(r.cPulseMode, 4);
    EXPECT_EQ(r.cMotionType, 5);
    EXPECT_EQ(r.cStretch, 1);
    EXPECT_EQ(r.cStretchFactor, 100);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(r.fMotion[k], 0.5f + static_cast<float>(k)) << k;
    EXPECT_EQ(r.sFadeMode, 3);
    EXPECT_EQ(r.sTravelEase, 11);
    EXPECT_EQ(r.nAttachMode, 2);
    EXPECT_EQ(r.sFadePeriod, 250);
    EXPECT_EQ(r.sFadeAlpha, 128);
    EXPECT_EQ(r.nKeyCount, 8);
    EXPECT_EQ(r.nParticleCount, 15);
    EXPECT_EQ(r.fViewDistance, 120.5f);
    EXPECT_EQ(r.dwLife, 5000u);
    EXPECT_EQ(r.dwCycle, 1500u);
    EXPECT_EQ(r.dwFramePeriod, 80u);

    // The null entry keeps the array index equal to the block number. It is never used, because
    // the loop below takes the colour branch for block 1. The spiral curves lie in the order X, Z,
    // Y.
    const FloatCurve curves[] = {&ParticleEffectRecord::fKeyTime,   nullptr,
                                 &ParticleEffectRecord::fOffsetX,   &ParticleEffectRecord::fOffsetY,
                                 &ParticleEffectRecord::fOffsetZ,   &ParticleEffectRecord::fWidth,
                                 &ParticleEffectRecord::fHeight,    &ParticleEffectRecord::fRotationA,
                                 &ParticleEffectRecord::fRotationB, &ParticleEffectRecord::fRotationC,
                                 &ParticleEffectRecord::fSpiralX,   &ParticleEffectRecord::fSpiralZ,
                                 &ParticleEffectRecord::fSpiralY,   &ParticleEffectRecord::fFadeWeight};
    for (int k = 0; k < 14; ++k) {
        for (int p : {0, 7, 14}) {
            for (int i : {0, 3, 7}) {
                if (k == 1) {
                    EXPECT_EQ(r.dwKeyColour[p][i], static_cast<uint32_t>(value(k, p, i)));
                } else {
                    EXPECT_EQ((r.*curves[k])[p][i], value(k, p, i)) << k << " " << p << " " << i;
                }
            }
        }
    }

    const ParticleEffectRecord& cut = *effects->GetParticleRecord(2);
    EXPECT_EQ(cut.nMeshOrQuad, -1) << "the bytes the file has";
    // The 100 bytes present are exactly the header, so the first curve value is the first one past
    // the end of the file.
    EXPECT_EQ(cut.fKeyTime[0][0], 0) << "and zero past its end";
    // This record lies wholly past the end of the file. Comparing raw bytes covers every field and
    // any padding at once.
    const ParticleEffectRecord& after = *effects->GetParticleRecord(3);
    const std::vector<uint8_t> zero(kSize, 0);
    EXPECT_EQ(std::memcmp(&after, zero.data(), kSize), 0);
    // The count itself is the first index out of range and gives null.
    EXPECT_EQ(effects->GetParticleRecord(kPartEffectCount), nullptr);
}

}  // namespace
}  // namespace effect_test
