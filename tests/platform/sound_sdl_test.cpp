// The SDL2_mixer FSOUND backend, run on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include "platform/sound/fsound.h"
#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"

namespace {

using platform::sound::CreateSdlFSoundBackend;

TEST(SdlFSoundBackend, PlaysSamplesAndStreamsFromProgramFiles) {
    test_support::TempProgramFolder folder;
    // Long enough that nothing ends while the test looks at it.
    folder.Write("Sound/Tone.wav", test_support::WavFile({.frequency = 22050, .frames = 22050 * 20}));
    folder.Write("Sound/bad.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F', 1, 2, 3});
    folder.Write("bgm/Music.wav", test_support::WavFile({.channels = 2, .frequency = 44100, .frames = 44100 * 3}));

    auto backend = CreateSdlFSoundBackend();
    EXPECT_EQ(backend->SampleLoad(FSOUND_FREE, "Sound\\tone.wav", FSOUND_2D, 0, 0), nullptr);  // not started
    ASSERT_TRUE(backend->Init(44100, 64, 0));
    EXPECT_FALSE(backend->Init(44100, 64, 0));

    FSOUND_SAMPLE* sample = backend->SampleLoad(FSOUND_FREE, "sound\\TONE.wav", FSOUND_HW3D, 0, 0);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(backend->SampleLoad(FSOUND_FREE, "Sound\\bad.wav", FSOUND_2D, 0, 0), nullptr);
    EXPECT_EQ(backend->GetError(), FSOUND_ERR_FILE_FORMAT);
    EXPECT_EQ(backend->SampleLoad(FSOUND_FREE, "Sound\\missing.wav", FSOUND_2D, 0, 0), nullptr);
    EXPECT_EQ(backend->GetError(), FSOUND_ERR_FILE_NOTFOUND);
    EXPECT_EQ(backend->SampleLoad(FSOUND_FREE, "../outside.wav", FSOUND_2D, 0, 0), nullptr);

    EXPECT_TRUE(backend->SampleSetMinMaxDistance(sample, 1, 2000));
    EXPECT_TRUE(backend->SampleSetMode(sample, FSOUND_HW3D | FSOUND_LOOP_OFF));
    int a = backend->PlaySound(FSOUND_FREE, sample);
    int b = backend->PlaySound(FSOUND_FREE, sample);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a & platform::sound::kChannelIndexMask, b & platform::sound::kChannelIndexMask);
    EXPECT_TRUE(backend->IsPlaying(a));
    float position[3] = {10, 0, 0};
    EXPECT_TRUE(backend->Set3DAttributes(a, position, nullptr));
    EXPECT_TRUE(backend->SetVolume(a, 300));
    EXPECT_EQ(backend->GetVolume(a), 255);
    backend->ListenerSetAttributes(position, nullptr, 0, 0, 1, 0, 1, 0);
    backend->Update();

    // Playing on a channel by its old handle takes it over; the old handle no longer controls it.
    int c = backend->PlaySound(a, sample);
    ASSERT_GT(c, 0);
    EXPECT_EQ(c & platform::sound::kChannelIndexMask, a & platform::sound::kChannelIndexMask);
    EXPECT_FALSE(backend->IsPlaying(a));
    EXPECT_FALSE(backend->StopSound(a));
    EXPECT_TRUE(backend->StopSound(c));
    EXPECT_FALSE(backend->IsPlaying(c));
    EXPECT_TRUE(backend->IsPlaying(b));
    backend->SampleFree(sample);
    EXPECT_FALSE(backend->IsPlaying(b));
    EXPECT_EQ(backend->PlaySound(FSOUND_FREE, sample), -1);

    FSOUND_STREAM* stream = backend->StreamOpen("BGM\\music.wav", 0x1002130, 0, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(backend->StreamGetOpenState(stream), FSOUND_OPEN_READY);
    EXPECT_NEAR(backend->StreamGetLengthMs(stream), 3000, 50);
    EXPECT_TRUE(backend->StreamSetMode(stream, FSOUND_LOOP_NORMAL));
    int music = backend->StreamPlay(FSOUND_FREE, stream);
    ASSERT_GT(music, 0);
    EXPECT_TRUE(backend->IsPlaying(music));
    EXPECT_TRUE(backend->SetVolume(music, 100));
    EXPECT_EQ(backend->GetVolume(music), 100);
    EXPECT_TRUE(backend->StreamClose(stream));
    EXPECT_FALSE(backend->IsPlaying(music));
    EXPECT_EQ(backend->StreamOpen("bgm\\none.ogg", 0, 0, 0), nullptr);
    backend->Close();
    EXPECT_EQ(backend->PlaySound(FSOUND_FREE, sample), -1);
}

}  // namespace
