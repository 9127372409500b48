// The sound manager on the real SDL2_mixer backend (SDL's dummy driver in tests).
#include <gtest/gtest.h>

#include "base/fmod_manager.h"
#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"

namespace {

TEST(FModManagerSdl, PlaysEffectsAndMusicFromTheProgramFolder) {
    test_support::TempProgramFolder folder;
    folder.Write("Sound/soundlist.bin", test_support::SoundListFile({{1, "Sound\\click.wav", 20},
                                                                     {2, "Sound\\corrupt.wav", 20},
                                                                     {3, "Sound\\missing.wav", 20}}));
    folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({}));
    folder.Write("bgm/bgmlist.bin", test_support::BgmListFile({"bgm\\theme.wav"}));
    folder.Write("Sound/click.wav", test_support::WavFile({.frames = 22050 * 20}));
    folder.Write("Sound/corrupt.wav", std::vector<uint8_t>(64, 0x5A));
    folder.Write("bgm/theme.wav", test_support::WavFile({.frequency = 44100, .frames = 44100 * 2}));

    FModLink link;
    link.now = [] { return DWORD{5000}; };
    link.camera = [](SoundCamera& c) {
        c = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        return true;
    };
    link.sound_volume = [] { return 100; };
    link.music = [] { return 50; };
    FModManager manager(nullptr, link);
    ASSERT_EQ(manager.m_bSoundOn, 1);
    ASSERT_EQ(manager.LoadSoundLists(), 1);
    manager.LoadBGMList();

    int flat = manager.PlaySound(1, 0, kFlatSoundCoordinate, 0, 0, 1.0f, 0);
    int positioned = manager.PlaySound(1, 1, 5, 0, 5, 0.7f, 1);
    EXPECT_NE(flat, 0);
    EXPECT_NE(positioned, 0);
    EXPECT_TRUE(FSOUND_IsPlaying(positioned));
    EXPECT_EQ(manager.PlaySound(2, 0, 5, 0, 5, 1.0f, 0), 0);
    EXPECT_EQ(manager.PlaySound(3, 0, kFlatSoundCoordinate, 0, 0, 1.0f, 0), 0);
    manager.UpdateListener();

    manager.PlayBGM(0, 1);
    EXPECT_EQ(manager.m_nCurrentBGM, 0);
    EXPECT_TRUE(FSOUND_IsPlaying(manager.m_nMusicChannel));
    EXPECT_NEAR(manager.GetBGMLengthMs(), 2000, 50);
    manager.StopAllVoices();
    EXPECT_FALSE(FSOUND_IsPlaying(positioned));
    manager.StopBGM();
    EXPECT_FALSE(FSOUND_IsPlaying(manager.m_nMusicChannel));
}

}  // namespace
