#include "base/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/fakes.h"
#include "support/recording_voice_output.h"
#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"

namespace {

using test_support::WavFile;
using test_support::WavParams;
using test_support::WavSamples;

const WavParams kShort{.bits = 8, .frames = 400};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<test_support::SoundListItem> items = {{6, "Sound\\missing.wav"},
                                                          {7, "Sound\\corrupt.wav"},
                                                          {101, "Sound\\flat.wav"},
                                                          {1, "Sound\\s1.wav", 50.0f}};
        for (int i = 2; i <= 5; ++i) items.push_back({i, "Sound\\s" + std::to_string(i) + ".wav"});
        folder.Write("Sound/soundlist.bin", test_support::SoundListFile(items));
        std::vector<std::pair<int16_t, int16_t>> env;
        for (int16_t i = 0; i < 128; ++i) env.push_back({static_cast<int16_t>(1000 + i), i});
        folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile(env));
        for (int i = 1; i <= 5; ++i) folder.Write("Sound/s" + std::to_string(i) + ".wav", WavFile(kShort));
        folder.Write("Sound/flat.wav", WavFile(kShort));
        folder.Write("Sound/corrupt.wav", std::vector<uint8_t>(40, 'x'));
    }

    std::unique_ptr<SoundManager> Make(int sound_volume = 80) {
        auto m = std::make_unique<SoundManager>(sound_volume);
        EXPECT_EQ(m->Initialize(nullptr, DSSCL_PRIORITY), S_OK);
        return m;
    }

    test_support::TempProgramFolder folder;
    test_support::VoiceOutputGuard guard;
    test_support::RecordingVoiceOutput& out = *guard.output;
};

TEST_F(SoundManagerTest, InitializeNeedsBothListsAndSetsUpTheListener) {
    auto m = Make();
    EXPECT_EQ(g_pSoundManager, m.get());
    EXPECT_EQ(g_lMasterVolume, -2000);
    EXPECT_EQ(m->m_EnvList[4], 1001 & 0xFF);  // the second pair, of the first 200 bytes
    EXPECT_EQ(m->m_EnvList[199], 0);          // pair 49's sound index high byte
    DS3DLISTENER params{};
    m->m_pListener->GetAllParameters(&params);
    EXPECT_FLOAT_EQ(params.vOrientTop.y, 1);
    EXPECT_FLOAT_EQ(params.flRolloffFactor, 0);
    EXPECT_FLOAT_EQ(params.flDopplerFactor, 0);
    m.reset();
    EXPECT_EQ(g_pSoundManager, nullptr);

    for (const char* missing : {"Sound/soundlist.bin", "Sound/EnvIndex.bin"}) {
        test_support::TempProgramFolder other;
        other.Write(missing, std::vector<uint8_t>(16, 0));
        SoundManager manager(100);
        EXPECT_EQ(manager.Initialize(nullptr, DSSCL_PRIORITY), E_FAIL) << missing;
    }
}

TEST_F(SoundManagerTest, FirstPlayMakesTheBuffersFromTheWaveFile) {
    auto m = Make();
    ASSERT_EQ(m->PlaySound(2), S_OK);
    EXPECT_EQ(m->m_nState[2], 1);
    ASSERT_EQ(out.voices.size(), 1u);
    const auto& v = out.voices[0];
    EXPECT_EQ(v.pcm, WavSamples(kShort));
    EXPECT_EQ(v.format.bits, 8);
    EXPECT_EQ(v.format.frequency, 22050);
    EXPECT_NEAR(v.volume, 0.1f, 1e-6);  // -2000 hundredths of a decibel
    EXPECT_TRUE(m->IsPlaying(2));
    out.Finish(v.id);
    EXPECT_FALSE(m->IsPlaying(2));
}

TEST_F(SoundManagerTest, BadIndicesAndFilesAreRefusedAndNotRetried) {
    auto m = Make();
    for (int index : {0, -1, 3072}) EXPECT_EQ(m->PlaySound(index), E_INVALIDARG) << index;
    for (int index : {6, 7, 8}) {
        EXPECT_TRUE(FAILED(m->PlaySound(index)));
        EXPECT_EQ(m->m_nState[index], -1) << index;
    }
    folder.Write("Sound/missing.wav", WavFile(kShort));
    EXPECT_EQ(m->PlaySound(6), E_FAIL);
    EXPECT_TRUE(out.voices.empty());
}

TEST_F(SoundManagerTest, MoreThanThreePlayingBuffersRefuseUnlessExempt) {
    auto m = Make();
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(m->PlaySound(i), S_OK) << i;
    EXPECT_EQ(m->PlaySound(5), E_FAIL);
    m->m_bUnlimited[5] = 1;
    EXPECT_EQ(m->PlaySound(5), S_OK);
    EXPECT_EQ(out.Active().size(), 5u);
}

TEST_F(SoundManagerTest, ABusySoundPlaysAgainOnAFreeOrRandomBuffer) {
    auto m = Make();
    ASSERT_EQ(m->CreateSound(3, "Sound\\s3.wav", 3, 100.0f), S_OK);
    CSound* sound = m->m_apSounds[3];
    EXPECT_EQ(sound->GetBufferCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sound->GetFreeBuffer(), i);
        sound->GetBuffer(i)->Play(0, 0, 0);
    }
    test_support::ScriptedRand rand({7});
    EXPECT_EQ(sound->GetFreeBuffer(), 1);  // 7 mod 3
    // Duplicates share the first buffer's data.
    EXPECT_EQ(out.voices[2].pcm, WavSamples(kShort));
}

TEST_F(SoundManagerTest, PositionedSoundsRespectTheirDistanceAndTheThreeDMode) {
    auto m = Make(100);
    D3DVECTOR origin{0, 0, 0}, front{0, 0, 1};
    m->SetListener(1 | 2, &origin, &front, 0, 0);
    EXPECT_EQ(m->PlaySound3D(1, {60, 0, 0}), E_FAIL);  // range 50
    ASSERT_EQ(m->PlaySound3D(1, {30, 0, 0}), S_OK);
    ASSERT_EQ(m->PlaySound3D(101, {30, 0, 0}), S_OK);
    auto& positioned = out.voices[0];
    auto& flat = out.voices[1];
    // The manager starts with 3-D processing off.
    EXPECT_FLOAT_EQ(positioned.left, 1);
    m->SetMode(2);
    EXPECT_FLOAT_EQ(positioned.left, 0);  // straight to the right
    EXPECT_FLOAT_EQ(positioned.right, 1);
    EXPECT_FLOAT_EQ(positioned.volume, 1);  // rolloff 0: no loss with distance
    EXPECT_FLOAT_EQ(flat.left, 1);          // sound 101 stays flat
    m->SetListener(4, nullptr, nullptr, 1.0f, 0);
    EXPECT_NEAR(positioned.volume, 1.0f / 30.0f, 1e-6);
    m->SetMode(1);
    EXPECT_FLOAT_EQ(positioned.left, 1);
    EXPECT_FLOAT_EQ(positioned.volume, 1);
}

TEST_F(SoundManagerTest, VolumeReachesEveryBuffer) {
    auto m = Make(100);
    ASSERT_EQ(m->PlaySound(1), S_OK);
    ASSERT_EQ(m->PlaySound(101), S_OK);
    m->SetVolume(50);
    EXPECT_EQ(g_lMasterVolume, -1500);
    for (const auto* v : out.Active()) EXPECT_NEAR(v->volume, std::pow(10.0f, -0.75f), 1e-6);
    m->SetVolume(1000);  // far above the scale: full volume, not a refused value
    EXPECT_EQ(g_lMasterVolume, 0);
    for (const auto* v : out.Active()) EXPECT_FLOAT_EQ(v->volume, 1);
}

TEST_F(SoundManagerTest, ShortDataIsRepeatedOrFollowedBySilence) {
    auto m = Make();
    struct Case {
        int bits;
        BOOL repeat;
    };
    for (Case c : {Case{8, FALSE}, Case{16, FALSE}, Case{8, TRUE}}) {
        WavParams p{.bits = c.bits, .frames = 10, .tone_hz = 3000};
        auto file = WavFile(p);
        auto wave = std::make_unique<WaveFile>();
        ASSERT_EQ(wave->OpenFromMemory(file.data(), file.size()), S_OK);
        DWORD size = wave->GetSize() * 2 + 3;
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, size, 0, wave->GetFormat()};
        IDirectSoundBuffer8* buffer = nullptr;
        ASSERT_EQ(m->m_pDS->CreateSoundBuffer(&desc, &buffer), DS_OK);
        CSound sound({buffer}, {}, size, std::move(wave), DSBCAPS_CTRLVOLUME);
        ASSERT_EQ(sound.FillBuffer(buffer, c.repeat), DS_OK);
        void* data = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::vector<uint8_t> filled(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bytes);
        buffer->Unlock(data, bytes, nullptr, 0);
        auto samples = WavSamples(p);
        std::vector<uint8_t> expected = samples;
        if (c.repeat) {
            expected.insert(expected.end(), samples.begin(), samples.end());
            expected.insert(expected.end(), samples.begin(), samples.begin() + 3);
        } else {
            expected.resize(size, c.bits == 8 ? 128 : 0);
        }
        EXPECT_EQ(filled, expected) << c.bits << " " << c.repeat;
    }
}

}  // namespace
