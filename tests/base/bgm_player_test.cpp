#include "base/bgm_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/window/message_queue.h"
#include "support/recording_voice_output.h"
#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"

namespace {

LRESULT QuietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

class BgmPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = platform::CreateMessageWindow(&QuietProc);
        auto wav = test_support::WavFile({.frames = 100});
        for (const char* name : {"bgm/C3M001.mp3", "bgm/town.wav", "bgm/field.wav", "Sound/hit.wav"}) {
            folder.Write(name, wav);
        }
        folder.Write("bgm/broken.ogg", std::vector<uint8_t>(32, 7));
    }
    void TearDown() override { platform::ResetMessageQueue(); }

    std::unique_ptr<BgmPlayer> Make(int slots) { return std::make_unique<BgmPlayer>(slots, -600, window); }

    test_support::TempProgramFolder folder;
    test_support::VoiceOutputGuard guard;
    test_support::RecordingVoiceOutput& out = *guard.output;
    HWND window = nullptr;
};

TEST_F(BgmPlayerTest, ListStartsWithTheDefaultEntryUntilRead) {
    auto player = Make(2);
    EXPECT_EQ(g_pBgmPlayer, player.get());
    EXPECT_EQ(g_lBgmVolume, -600);
    EXPECT_STREQ(player->m_szList[0], "bgm\\C3M001.mp3");
    EXPECT_EQ(player->LoadList(), 0);
    folder.Write("bgm/bgmlist.bin",
                 test_support::BgmListFile({"bgm\\town.wav", std::string(256, 'x'), "bgm\\field.wav"},
                                           kBgmPlayerListCount));
    EXPECT_EQ(player->LoadList(), 1);
    EXPECT_STREQ(player->m_szList[0], "bgm\\town.wav");
    EXPECT_STREQ(player->m_szList[1], "");  // no terminator in its field
    EXPECT_STREQ(player->m_szList[2], "bgm\\field.wav");
    player.reset();
    EXPECT_EQ(g_pBgmPlayer, nullptr);
}

TEST_F(BgmPlayerTest, OpenUsesGraphZeroForMusicAndTakesTheOthersInTurn) {
    auto player = Make(3);
    ASSERT_TRUE(player->m_bValid);
    EXPECT_EQ(player->Open("bgm\\town.wav", TRUE), 0);
    EXPECT_EQ(player->Open("Sound\\hit.wav", FALSE), 1);
    EXPECT_EQ(player->Open("Sound\\hit.wav", FALSE), 2);
    EXPECT_EQ(player->Open("Sound\\hit.wav", FALSE), 1);
    EXPECT_EQ(out.Active().size(), 3u);
    EXPECT_TRUE(player->HasFilter("bgm\\town.wav"));
    EXPECT_EQ(player->Open("bgm\\field.wav", TRUE), 0);  // replaces the music
    EXPECT_FALSE(player->HasFilter("bgm\\town.wav"));
    EXPECT_EQ(out.Active().size(), 3u);
    EXPECT_EQ(player->GetState(), State_Running);

    for (const char* bad : {"bgm\\none.wav", "bgm\\broken.ogg", "../outside.wav"}) {
        EXPECT_EQ(player->Open(bad, TRUE), -1) << bad;
    }
    auto single = Make(1);
    EXPECT_EQ(single->Open("Sound\\hit.wav", FALSE), -1);
    EXPECT_EQ(single->Open("bgm\\town.wav", TRUE), 0);
}

TEST_F(BgmPlayerTest, PlayOpensAListEntryAtTheMusicVolumeUnlessSilenced) {
    auto player = Make(2);
    player->Play(0);
    ASSERT_EQ(out.Active().size(), 1u);
    EXPECT_NEAR(out.Active()[0]->volume, std::pow(10.0f, -0.3f), 1e-6);  // -600
    EXPECT_EQ(player->GetVolume(0), -600);

    player->SetVolume(kBgmSilentVolume, 0);
    player->PlayAndRemember(0);
    EXPECT_EQ(player->GetVolume(0), kBgmSilentVolume);
    EXPECT_EQ(g_nBgmIndex, 0);
    EXPECT_EQ(out.Active().size(), 1u);

    size_t voices = out.voices.size();
    for (int bad : {-1, kBgmPlayerListCount}) player->PlayAndRemember(bad);
    player->Play(5);  // an empty entry: the music stops and nothing opens
    EXPECT_EQ(out.voices.size(), voices);
    EXPECT_EQ(g_nBgmIndex, 0);
    EXPECT_TRUE(out.Active().empty());
}

TEST_F(BgmPlayerTest, MusicLoopsWhenItsGraphReportsTheEnd) {
    auto player = Make(2);
    ASSERT_EQ(player->Open("bgm\\town.wav", TRUE), 0);
    int first = out.voices.back().id;
    player->OnGraphEvent();  // nothing has happened yet
    EXPECT_EQ(out.voices.size(), 1u);

    out.Finish(first);
    MSG msg{};
    ASSERT_TRUE(platform::PeekMessage(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kBgmGraphMessage);
    player->OnGraphEvent();
    ASSERT_EQ(out.voices.size(), 2u);
    EXPECT_TRUE(out.voices[1].active);
    EXPECT_EQ(out.voices[1].offset, 0u);

    // A stopped graph reports nothing.
    player->Stop();
    EXPECT_FALSE(platform::PeekMessage(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(player->GetState(), State_Stopped);
}

TEST_F(BgmPlayerTest, ControlsReachTheGraphsTheyName) {
    auto player = Make(3);
    player->Open("bgm\\town.wav", TRUE);
    player->Open("Sound\\hit.wav", FALSE);
    player->Open("Sound\\hit.wav", FALSE);
    const int music = out.voices[0].id, sound1 = out.voices[1].id, sound2 = out.voices[2].id;

    player->Pause(BGM_ALL_GRAPHS);
    EXPECT_TRUE(out.Find(music)->paused && out.Find(sound1)->paused && out.Find(sound2)->paused);
    EXPECT_EQ(player->GetState(), State_Paused);
    player->Run(BGM_MUSIC_GRAPH);
    EXPECT_FALSE(out.Find(music)->paused);
    EXPECT_TRUE(out.Find(sound1)->paused);
    player->Stop(BGM_SOUND_GRAPHS);
    EXPECT_TRUE(out.Find(music)->active);
    EXPECT_FALSE(out.Find(sound1)->active || out.Find(sound2)->active);

    player->SetBalance(10000);  // fully right
    EXPECT_FLOAT_EQ(out.Find(music)->left, 0);
    EXPECT_FLOAT_EQ(out.Find(music)->right, 1);
    player->SetVolume(-2000, 0);
    EXPECT_NEAR(out.Find(music)->volume, 0.1f, 1e-6);
    EXPECT_EQ(player->GetVolume(1), 0);
    player->SetVolume(5, 0);  // outside the scale: refused
    EXPECT_EQ(player->GetVolume(0), -2000);
}

}  // namespace
