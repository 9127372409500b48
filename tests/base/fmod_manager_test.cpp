#include "base/fmod_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "support/recording_sound_backend.h"
#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"

namespace {

using test_support::RecordingSoundBackend;

constexpr float kFlat = kFlatSoundCoordinate;

class FModManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<test_support::SoundListItem> items;
        for (int i = 1; i <= 40; ++i) items.push_back({i, "Sound\\s" + std::to_string(i) + ".wav", 10.0f});
        items.push_back({0, "Sound\\zero.wav", 10.0f});
        items.push_back({3071, "Sound\\last.wav", 4.0f});
        folder.Write("Sound/soundlist.bin", test_support::SoundListFile(items));
        folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({{501, 7}, {502, -3}}));
        folder.Write("bgm/bgmlist.bin",
                     test_support::BgmListFile({"bgm\\a.wav", "bgm\\b.wav", "", "bgm\\d.wav"}));
    }
    void TearDown() override { g_nEdition = 0; }

    std::unique_ptr<FModManager> Make() {
        FModLink link;
        link.now = [this] { return now; };
        link.camera = [this](SoundCamera& c) {
            if (!has_camera) return false;
            c = camera;
            return true;
        };
        link.frame_rate = [this] { return frame_rate; };
        link.sound_volume = [this] { return sound_volume; };
        link.music = [this] { return music; };
        auto m = std::make_unique<FModManager>(nullptr, link);
        EXPECT_EQ(m->LoadSoundLists(), 1);
        m->LoadBGMList();
        return m;
    }

    int Positioned(FModManager& m, int index, int keep = 0, float x = 10, float z = 10) {
        return m.PlaySound(index, 0, x, 0, z, 1.0f, keep, -1, 0);
    }

    test_support::TempProgramFolder folder;
    RecordingSoundBackend backend;
    DWORD now = 5000;
    bool has_camera = true;
    SoundCamera camera{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    float frame_rate = 50;
    int sound_volume = 100;
    int music = 100;
};

TEST_F(FModManagerTest, StartsTheLibraryAndClearsItsTables) {
    camera.vEye = {3, 4, 5};
    auto m = Make();
    EXPECT_EQ(g_pFModManager, m.get());
    EXPECT_TRUE(backend.initialized);
    EXPECT_EQ(backend.init_rate, 44100);
    EXPECT_EQ(backend.init_channels, 64);
    EXPECT_EQ(backend.buffer_size_ms, 100);
    EXPECT_FLOAT_EQ(backend.rolloff, 0.1f);
    EXPECT_FLOAT_EQ(backend.distance_factor, 1.0f);
    EXPECT_FLOAT_EQ(backend.doppler, 0.0f);
    EXPECT_EQ(m->m_bSoundOn, 1);
    EXPECT_EQ(m->m_nCurrentBGM, -1);
    EXPECT_FLOAT_EQ(m->m_vLastListener.x, 3);
    for (const FModEmitter& e : m->m_Emitters) {
        EXPECT_EQ(e.nChannel, -1);
        EXPECT_EQ(e.x, kNoEmitterPosition);
    }
    EXPECT_EQ(m->m_EnvList[0].sTypeId, 501);
    EXPECT_EQ(m->m_EnvList[0].sSoundIndex, 7);
    m.reset();
    EXPECT_EQ(g_pFModManager, nullptr);
    EXPECT_FALSE(backend.initialized);
}

TEST_F(FModManagerTest, RefusedRequestsPlayNothing) {
    struct Case {
        const char* what;
        int index;
        float x, z;
        int edition;
        int volume;
        DWORD clock;
        bool expect_play;
    };
    const Case cases[] = {
        {"a listed sound plays", 5, 10, 10, 0, 100, 5000, true},
        {"index 0", 0, 10, 10, 0, 100, 5000, false},
        {"index 3072", 3072, 10, 10, 0, 100, 5000, false},
        {"negative index", -1, 10, 10, 0, 100, 5000, false},
        {"last index plays", 3071, 10, 10, 0, 100, 5000, true},
        {"empty name", 41, 10, 10, 0, 100, 5000, false},
        {"volume option 0", 5, 10, 10, 0, 0, 5000, false},
        {"clock not running", 5, 10, 10, 0, 100, 0, false},
        {"edition 3 silent corner", 5, 3385, 570, 3, 100, 5000, false},
        {"edition 3 far edge inside", 5, 3414.9f, 599.9f, 3, 100, 5000, false},
        {"edition 3 right edge outside", 5, 3415, 580, 3, 100, 5000, true},
        {"edition 3 bottom edge outside", 5, 3400, 600, 3, 100, 5000, true},
        {"same corner in edition 0", 5, 3400, 580, 0, 100, 5000, true},
        {"coordinates beyond int", 5, 1e30f, 1e30f, 3, 100, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_nEdition = c.edition;
        sound_volume = c.volume;
        now = c.clock;
        auto m = Make();
        int channel = m->PlaySound(c.index, 0, c.x, 0, c.z, 1.0f, 0, -1, 0);
        EXPECT_EQ(channel != 0, c.expect_play);
        EXPECT_EQ(backend.PlayingCount(), c.expect_play ? 1 : 0);
        m.reset();
        backend.FinishAll();
    }
}

TEST_F(FModManagerTest, WithoutTheLibraryNothingPlays) {
    backend.fail_init = true;
    auto m = Make();
    EXPECT_EQ(m->m_bSoundOn, 0);
    EXPECT_EQ(Positioned(*m, 5), 0);
    m->PlayBGM(0, 1);
    EXPECT_TRUE(backend.streams.empty());
}

TEST_F(FModManagerTest, PositionDecidesBetweenFlatAndPositionedSounds) {
    struct Case {
        float x, y, z;
        int loop;
        bool positioned;
        unsigned mode;
    };
    const Case cases[] = {
        {kFlat, 0, 0, 0, false, 0x1002001}, {0, kFlat, 0, 1, false, 0x1002002},
        {0, 0, kFlat, 0, false, 0x1002001}, {kFlat, kFlat, kFlat, 0, false, 0x1002001},
        {1, 2, 3, 0, true, 0x1001001},      {1, 2, 3, 1, true, 0x1001002},
    };
    for (const Case& c : cases) {
        auto m = Make();
        sound_volume = 80;
        int channel = m->PlaySound(9, c.loop, c.x, c.y, c.z, 0.7f, 0, -1, 0);
        ASSERT_NE(channel, 0);
        const auto* ch = backend.ChannelOf(channel);
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(ch->sample->name, "Sound\\s9.wav");
        EXPECT_EQ(ch->sample->load_mode, c.positioned ? 0x1000u : 0x2000u);
        EXPECT_EQ(ch->mode, c.mode);
        EXPECT_EQ(ch->volume, 142);  // 80% of 255 = 204, x 0.7 = 142.8
        EXPECT_FLOAT_EQ(m->m_fEffectVolume, 204.0f);
        if (c.positioned) {
            EXPECT_FLOAT_EQ(ch->min_distance, 1.0f);
            EXPECT_FLOAT_EQ(ch->max_distance, 2000.0f);
            EXPECT_FLOAT_EQ(ch->position[2], 3.0f);
            EXPECT_EQ(m->m_Voices[0].nSoundIndex, 9);
        } else {
            EXPECT_EQ(m->m_FlatSlots[0].nSoundIndex, 9);
            EXPECT_EQ(m->m_Voices[0].nSoundIndex, -1);
        }
        m.reset();
    }
}

TEST_F(FModManagerTest, SamplesLoadOnceAndAFailedLoadPlaysNothing) {
    backend.failing_samples = {"Sound\\s6.wav"};
    auto m = Make();
    EXPECT_NE(Positioned(*m, 5), 0);
    EXPECT_NE(m->PlaySound(5, 0, kFlat, 0, 0, 1.0f, 0), 0);
    EXPECT_EQ(backend.sample_loads, 1);
    EXPECT_EQ(m->m_SoundList[5].nLoaded, 1);
    EXPECT_EQ(Positioned(*m, 6), 0);
    EXPECT_EQ(m->m_SoundList[6].nLoaded, 0);
    EXPECT_EQ(backend.PlayingCount(), 2);
    m.reset();
    for (const auto& s : backend.samples) EXPECT_TRUE(s->freed);
}

TEST_F(FModManagerTest, ABusyVoiceTableStealsTheHighestVoiceNotKept) {
    struct Case {
        std::vector<int> kept;  // voices started with the keep flag
        int victim;
    };
    const Case cases[] = {{{}, 29}, {{29}, 28}, {{28, 29}, 27}, {{29, 27}, 28}};
    for (const Case& c : cases) {
        auto m = Make();
        std::vector<int> channels;
        for (int v = 0; v < kSoundVoiceCount; ++v) {
            bool keep = std::find(c.kept.begin(), c.kept.end(), v) != c.kept.end();
            channels.push_back(Positioned(*m, v + 1, keep ? 1 : 0));
        }
        int stolen = Positioned(*m, 35, 1);
        ASSERT_NE(stolen, 0);
        EXPECT_EQ(m->m_Voices[c.victim].nSoundIndex, 35);
        EXPECT_EQ(m->m_Voices[c.victim].bKeep, 0);  // a taken-over voice never becomes kept
        for (int v = 0; v < kSoundVoiceCount; ++v) {
            EXPECT_EQ(backend.IsPlaying(channels[static_cast<size_t>(v)]), v != c.victim) << v;
        }
        m.reset();
    }
    // With every voice kept, voice 0 goes.
    auto m = Make();
    for (int v = 0; v < kSoundVoiceCount; ++v) Positioned(*m, v + 1, 1);
    Positioned(*m, 35);
    EXPECT_EQ(m->m_Voices[0].nSoundIndex, 35);
}

TEST_F(FModManagerTest, AnIdleChannelIsReusedOnlyAfter300Ms) {
    for (DWORD wait : {300u, 301u}) {
        auto m = Make();
        now = 1000;
        m->UpdateListener();  // every channel has been idle since 1000
        now = 5000;
        int first = Positioned(*m, 1);
        int flat = m->PlaySound(2, 0, kFlat, 0, 0, 1.0f, 0);
        backend.Finish(first);
        backend.Finish(flat);
        now = 10000;
        m->UpdateListener();
        EXPECT_EQ(m->m_Voices[0].dwIdleStamp, 10000u);
        EXPECT_EQ(m->m_FlatSlots[0].dwIdleStamp, 10000u);
        now = 10000 + wait;
        Positioned(*m, 3);
        m->PlaySound(4, 0, kFlat, 0, 0, 1.0f, 0);
        bool reused = wait == 301;
        EXPECT_EQ(m->m_Voices[0].nSoundIndex, reused ? 3 : 1) << wait;
        EXPECT_EQ(m->m_Voices[1].nSoundIndex, reused ? -1 : 3) << wait;
        EXPECT_EQ(m->m_FlatSlots[0].nSoundIndex, reused ? 4 : 2) << wait;
        m.reset();
        now = 5000;
    }
}

TEST_F(FModManagerTest, ListenerUpdateStampsIdleChannels) {
    auto m = Make();
    Positioned(*m, 1);
    now = 20000;
    m->UpdateListener();
    EXPECT_EQ(m->m_Voices[0].dwIdleStamp, 0u);  // still playing
    EXPECT_EQ(m->m_Voices[1].dwIdleStamp, 20000u);
    EXPECT_EQ(m->m_Emitters[0].dwIdleStamp, 20000u);
    now = 30000;  // exactly 10000 ms later: kept
    m->UpdateListener();
    EXPECT_EQ(m->m_Voices[1].dwIdleStamp, 20000u);
    now = 30001;  // older than 10000 ms: renewed for voices and slots, never for emitters
    m->UpdateListener();
    EXPECT_EQ(m->m_Voices[1].dwIdleStamp, 30001u);
    EXPECT_EQ(m->m_FlatSlots[3].dwIdleStamp, 30001u);
    EXPECT_EQ(m->m_Emitters[0].dwIdleStamp, 20000u);
    now = 0;  // a stopped clock stamps nothing
    backend.FinishAll();
    m->UpdateListener();
    EXPECT_EQ(m->m_Voices[0].dwIdleStamp, 0u);
}

TEST_F(FModManagerTest, TheListenerFollowsTheCameraWithItsUpDirection) {
    camera = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    auto m = Make();
    camera = {{2, 0, 1}, {0, 0, 4}, {0, 3, 0}};
    frame_rate = 50;
    m->UpdateListener();
    const auto& l = backend.listener;
    EXPECT_FLOAT_EQ(l.position[0], 2);
    EXPECT_FLOAT_EQ(l.velocity[0], 100);  // moved 2 units in one frame at 50 frames per second
    EXPECT_FLOAT_EQ(l.velocity[2], 50);
    EXPECT_FLOAT_EQ(l.forward[2], 1);
    EXPECT_FLOAT_EQ(l.top[0], 0);
    EXPECT_FLOAT_EQ(l.top[1], 1);
    EXPECT_FLOAT_EQ(l.top[2], 0);
    EXPECT_EQ(backend.updates, 1);
    EXPECT_FLOAT_EQ(m->m_vLastListener.x, 2);
    // A camera that looks down at 45 degrees has its top tilted forward.
    camera = {{2, 0, 1}, {0, -1, 1}, {0, 1, 1}};
    m->UpdateListener();
    EXPECT_NEAR(l.top[1], std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(l.top[2], std::sqrt(0.5f), 1e-6);
    EXPECT_FLOAT_EQ(l.velocity[0], 0);
}

TEST_F(FModManagerTest, FlatSlotsReuseSlotZeroWhenAllAreBusy) {
    auto m = Make();
    std::vector<int> channels;
    for (int i = 0; i < kFlatSoundSlotCount; ++i)
        channels.push_back(m->PlaySound(i + 1, 0, kFlat, 0, 0, 1.0f, 0));
    int last = m->PlaySound(20, 0, kFlat, 0, 0, 1.0f, 0);
    ASSERT_NE(last, 0);
    EXPECT_FALSE(backend.IsPlaying(channels[0]));
    EXPECT_EQ(m->m_FlatSlots[0].nSoundIndex, 20);
    EXPECT_EQ(last & platform::sound::kChannelIndexMask, channels[0] & platform::sound::kChannelIndexMask);
    EXPECT_TRUE(backend.IsPlaying(channels[1]));
}

TEST_F(FModManagerTest, AmbientEmittersReplaceTheFarthestAndNeverDoubleASound) {
    auto m = Make();
    int owners[kSoundEmitterCount + 2] = {};
    for (int i = 0; i < kSoundEmitterCount; ++i) {
        int out = -1;
        float distance = i == 6 ? 500.0f : 10.0f + static_cast<float>(i);
        m->PlaySound3D(i + 1, &out, distance, 0, 0, &owners[i]);
        EXPECT_EQ(out, i);
    }
    const auto* ch = backend.ChannelOf(m->m_Emitters[0].nChannel);
    ASSERT_NE(ch, nullptr);
    EXPECT_FLOAT_EQ(ch->min_distance, 2.5f);
    EXPECT_FLOAT_EQ(ch->max_distance, 100.0f);  // range 10, squared
    EXPECT_EQ(ch->mode, FSOUND_LOOP_NORMAL);

    int out = -1;
    m->PlaySound3D(3, &out, 1, 0, 0, &owners[15]);  // sound 3 already plays
    EXPECT_EQ(out, -1);
    int far_channel = m->m_Emitters[6].nChannel;
    m->PlaySound3D(33, &out, 1, 0, 0, &owners[16]);
    EXPECT_EQ(out, 6);
    EXPECT_FALSE(backend.IsPlaying(far_channel));
    EXPECT_EQ(m->m_Emitters[6].nSoundIndex, 33);
    EXPECT_EQ(m->m_Emitters[6].pOwner, &owners[16]);
    EXPECT_FLOAT_EQ(m->m_Emitters[6].x, 1);

    m->StopEmitter(33, 5);  // emitter 5 plays another sound
    EXPECT_TRUE(backend.IsPlaying(m->m_Emitters[5].nChannel));
    m->StopEmitter(33, 6);
    EXPECT_FALSE(backend.IsPlaying(m->m_Emitters[6].nChannel));
    EXPECT_EQ(m->m_Emitters[6].x, kNoEmitterPosition);
    for (int bad : {-1, 15}) m->StopEmitter(1, bad);
    EXPECT_TRUE(backend.IsPlaying(m->m_Emitters[0].nChannel));
}

TEST_F(FModManagerTest, AmbientRequestsWithoutOwnerCameraOrValidIndexAreIgnored) {
    auto m = Make();
    int owner = 0;
    int out = -1;
    m->PlaySound3D(5, &out, 1, 0, 0, nullptr);
    m->PlaySound3D(3072, &out, 1, 0, 0, &owner);
    m->PlaySound3D(-3, &out, 1, 0, 0, &owner);  // as read from the environment list
    m->PlaySound3D(41, &out, 1, 0, 0, &owner);  // empty name
    has_camera = false;
    m->PlaySound3D(5, &out, 1, 0, 0, &owner);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(backend.PlayingCount(), 0);
    has_camera = true;
    m->PlaySound3D(0, &out, 1, 0, 0, &owner);  // entry 0 has a name and may run as ambience
    EXPECT_EQ(out, 0);
}

TEST_F(FModManagerTest, StoppingSoundsFreesTheirSlots) {
    auto m = Make();
    int flat = m->PlaySound(7, 1, kFlat, 0, 0, 1.0f, 0);
    int voice_a = Positioned(*m, 7);
    int voice_b = Positioned(*m, 8);
    int emitter = -1;
    int owner = 0;
    m->PlaySound3D(9, &emitter, 1, 0, 0, &owner);

    m->StopSound(7);  // the flat slot first, the voice keeps playing
    EXPECT_FALSE(backend.IsPlaying(flat));
    EXPECT_EQ(m->m_FlatSlots[0].nSoundIndex, -1);
    EXPECT_TRUE(backend.IsPlaying(voice_a));
    m->StopSound(7);
    EXPECT_FALSE(backend.IsPlaying(voice_a));
    m->StopSound(3072);

    m->StopAllVoices();
    EXPECT_FALSE(backend.IsPlaying(voice_b));
    EXPECT_TRUE(backend.IsPlaying(m->m_Emitters[0].nChannel));
    m->StopAllEmitters();
    EXPECT_EQ(backend.PlayingCount(), 0);
    EXPECT_EQ(m->m_Emitters[0].x, kNoEmitterPosition);
}

TEST_F(FModManagerTest, EffectVolumeAppliesToEveryChannel) {
    auto m = Make();
    int a = Positioned(*m, 1);
    int b = m->PlaySound(2, 0, kFlat, 0, 0, 0.5f, 0);
    int emitter = -1, owner = 0;
    m->PlaySound3D(3, &emitter, 1, 0, 0, &owner);
    m->m_fEffectVolume = 51.9f;
    m->SetEffectVolume();
    for (int ch : {a, b, m->m_Emitters[0].nChannel}) EXPECT_EQ(backend.GetVolume(ch), 51);
}

TEST_F(FModManagerTest, ListsLoadWithoutOptionalFilesButNeedTheEnvironmentList) {
    folder.Write("Sound/EnvIndex.bin", std::vector<uint8_t>(4, 0));
    {
        auto m = Make();  // a short environment list is read as far as it goes
        EXPECT_EQ(m->m_EnvList[1].sTypeId, 0);
    }
    std::filesystem::remove(folder.Path() / "Sound/EnvIndex.bin");
    std::filesystem::remove(folder.Path() / "Sound/soundlist.bin");
    std::filesystem::remove(folder.Path() / "bgm/bgmlist.bin");
    FModManager m(nullptr, {});
    EXPECT_EQ(m.LoadSoundLists(), 0);
    m.LoadBGMList();
    EXPECT_EQ(m.m_SoundList[5].szFileName[0], '\0');
    EXPECT_EQ(m.m_BGMList[0].szFileName[0], '\0');
}

TEST_F(FModManagerTest, OverlongOrTruncatedListEntriesAreNoSound) {
    std::vector<test_support::SoundListItem> items = {{1, std::string(260, 'a')}, {2, "Sound\\ok.wav"}};
    auto list = test_support::SoundListFile(items);
    list.resize(280 * 2 + 100);  // the file ends inside entry 2, after its name
    folder.Write("Sound/soundlist.bin", list);
    auto bgm = test_support::BgmListFile({std::string(256, 'b'), "bgm\\a.wav"});
    folder.Write("bgm/bgmlist.bin", bgm);
    auto m = Make();
    EXPECT_EQ(m->m_SoundList[1].szFileName[0], '\0');
    EXPECT_EQ(Positioned(*m, 1), 0);
    EXPECT_NE(Positioned(*m, 2), 0);
    EXPECT_EQ(m->m_SoundList[3].szFileName[0], '\0');
    m->PlayBGM(0, 1);
    EXPECT_TRUE(backend.streams.empty());
    m->PlayBGM(1, 1);
    EXPECT_EQ(backend.streams.size(), 1u);
}

TEST_F(FModManagerTest, MusicSwitchesStreamsWithTheLoopFlag) {
    music = 60;
    backend.stream_length_ms = 123456;
    backend.pending_open_reports = 1;
    auto m = Make();
    m->PlayBGM(0, 1);
    ASSERT_EQ(backend.streams.size(), 1u);
    const auto& first = *backend.streams[0];
    EXPECT_EQ(first.name, "bgm\\a.wav");
    EXPECT_EQ(first.open_mode, 0x1002130u);
    EXPECT_EQ(first.mode, FSOUND_LOOP_NORMAL);
    EXPECT_TRUE(first.playing);
    EXPECT_EQ(backend.stream_buffer_size_ms, 1000);
    EXPECT_EQ(backend.music_volume, 153);  // 60% of 255
    EXPECT_EQ(m->m_nCurrentBGM, 0);
    EXPECT_EQ(m->GetBGMLengthMs(), 123456);

    m->PlayBGM(1, 0);
    ASSERT_EQ(backend.streams.size(), 2u);
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(backend.streams[1]->mode, FSOUND_LOOP_OFF);
    EXPECT_EQ(m->m_nCurrentBGM, 1);

    for (int bad : {2, -1, 100}) m->PlayBGM(bad, 1);  // empty entry, outside the list
    EXPECT_EQ(backend.streams.size(), 2u);
    EXPECT_EQ(m->m_nCurrentBGM, 1);

    m->m_fMusicVolume = 10.5f;
    m->SetBGMVolume();
    EXPECT_EQ(backend.music_volume, 10);

    m->StopBGM();
    EXPECT_TRUE(backend.streams[1]->closed);
    EXPECT_EQ(m->GetBGMLengthMs(), 0);
}

TEST_F(FModManagerTest, MusicThatCannotBeClosedOrOpenedStaysAsItIs) {
    backend.failing_streams = {"bgm\\d.wav"};
    auto m = Make();
    m->PlayBGM(3, 1);
    EXPECT_EQ(m->m_pStream, nullptr);
    EXPECT_EQ(m->m_nCurrentBGM, -1);
    m->PlayBGM(0, 1);
    backend.fail_stream_close = true;
    m->PlayBGM(1, 1);  // the old stream cannot be closed: give up
    EXPECT_EQ(backend.streams.size(), 1u);
    EXPECT_EQ(m->m_nCurrentBGM, 0);
    m->StopBGM();
    EXPECT_NE(m->m_pStream, nullptr);
    backend.fail_stream_close = false;
}

TEST(FModErrorStringTest, NamesKnownCodes) {
    EXPECT_STREQ(FModErrorString(0), "No errors");
    EXPECT_STREQ(FModErrorString(18), "Required Mediaplayer codec is not installed");
    EXPECT_STREQ(FModErrorString(19), "Unknown error");
    EXPECT_STREQ(FModErrorString(-1), "Unknown error");
}

}  // namespace
