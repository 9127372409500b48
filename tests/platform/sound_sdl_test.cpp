// The SDL2_mixer backends of the sound layer, run on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include "platform/sound/dshow.h"
#include "platform/sound/dsound.h"
#include "platform/sound/fsound.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"
#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"

namespace {

using platform::sound::CreateSdlFSoundBackend;

TEST(SdlFSoundBackend, PlaysSamplesAndStreamsFromProgramFiles) {
    test_support::TempProgramFolder folder;
    // Long enough that nothing ends while the test looks at it.
    folder.Write("Sound/Tone.wav", test_support::WavFile({.frequency = 22050, .frames = 22050 * 20}));
    // Starts with a RIFF tag but breaks off inside the header, so it is found yet cannot be
    // decoded. That separates the format error from the not-found error below.
    folder.Write("Sound/bad.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F', 1, 2, 3});
    folder.Write("bgm/Music.wav",
                 test_support::WavFile({.channels = 2, .frequency = 44100, .frames = 44100 * 3}));

    auto backend = CreateSdlFSoundBackend();
    EXPECT_EQ(backend->SampleLoad(FSOUND_FREE, "Sound\\tone.wav", FSOUND_2D, 0, 0), nullptr);  // not started
    ASSERT_TRUE(backend->Init(44100, 64, 0));
    // A second Init is refused while the backend is running.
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
    // A handle carries its channel index in the masked bits. Two plays on FSOUND_FREE must land on
    // different channels, or the second would cut off the first.
    EXPECT_NE(a & platform::sound::kChannelIndexMask, b & platform::sound::kChannelIndexMask);
    EXPECT_TRUE(backend->IsPlaying(a));
    float position[3] = {10, 0, 0};
    EXPECT_TRUE(backend->Set3DAttributes(a, position, nullptr));
    EXPECT_TRUE(backend->SetVolume(a, 300));
    // 300 is held at the top volume of 255.
    EXPECT_EQ(backend->GetVolume(a), 255);
    // Puts the listener exactly where the source is, so the mix also has to cope with a distance
    // of zero.
    backend->ListenerSetAttributes(position, nullptr, 0, 0, 1, 0, 1, 0);
    backend->Update();

    // Playing on a channel by its old handle takes it over; the old handle no longer controls it.
    int c = backend->PlaySound(a, sample);
    ASSERT_GT(c, 0);
    // The channel index is the same but the old handle is dead, so the bits outside the mask must
    // differ between c and a.
    EXPECT_EQ(c & platform::sound::kChannelIndexMask, a & platform::sound::kChannelIndexMask);
    EXPECT_FALSE(backend->IsPlaying(a));
    EXPECT_FALSE(backend->StopSound(a));
    EXPECT_TRUE(backend->StopSound(c));
    EXPECT_FALSE(backend->IsPlaying(c));
    EXPECT_TRUE(backend->IsPlaying(b));
    // Freeing a sample stops the channels still playing it, here b, and the sample is refused
    // afterwards.
    backend->SampleFree(sample);
    EXPECT_FALSE(backend->IsPlaying(b));
    EXPECT_EQ(backend->PlaySound(FSOUND_FREE, sample), -1);

    FSOUND_STREAM* stream = backend->StreamOpen("BGM\\music.wav", 0x1002130, 0, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(backend->StreamGetOpenState(stream), FSOUND_OPEN_READY);
    // 44100 * 3 frames at 44100 per second make 3000 ms; the margin of 50 allows for an inexact
    // length.
    EXPECT_NEAR(backend->StreamGetLengthMs(stream), 3000, 50);
    EXPECT_TRUE(backend->StreamSetMode(stream, FSOUND_LOOP_NORMAL));
    int music = backend->StreamPlay(FSOUND_FREE, stream);
    ASSERT_GT(music, 0);
    EXPECT_TRUE(backend->IsPlaying(music));
    EXPECT_TRUE(backend->SetVolume(music, 100));
    EXPECT_EQ(backend->GetVolume(music), 100);
    // Closing the stream also ends the channel it was playing on.
    EXPECT_TRUE(backend->StreamClose(stream));
    EXPECT_FALSE(backend->IsPlaying(music));
    EXPECT_EQ(backend->StreamOpen("bgm\\none.ogg", 0, 0, 0), nullptr);
    backend->Close();
    EXPECT_EQ(backend->PlaySound(FSOUND_FREE, sample), -1);
}

}  // namespace

namespace {

// Does nothing on purpose: the test takes the graph's message from the queue with PeekMessage and
// never dispatches it.
LRESULT QuietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

TEST(SdlStandIns, DirectSoundBuffersAndFilterGraphsPlayThroughTheMixer) {
    test_support::TempProgramFolder folder;
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(&ds), DS_OK);
    // Mono, 22050 Hz, 16 bits: 2 bytes a frame, so 22050 * 2 = 44100 bytes a second.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    // Twenty seconds of sound, 882000 bytes, so the unlooped buffer cannot run out before its
    // status is read.
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, 22050 * 2 * 20, 0, &format};
    IDirectSoundBuffer8* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);
    // In hundredths of a decibel, so this is 10 dB down.
    EXPECT_EQ(buffer->SetVolume(-1000), DS_OK);
    buffer->Stop();
    buffer->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    buffer->Release();
    ds->Release();

    // A short file runs to its end and the graph says so through the window.
    folder.Write("bgm/blip.wav", test_support::WavFile({.frequency = 22050, .frames = 220}));
    HWND window = platform::CreateMessageWindow(&QuietProc);
    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(CreateFilterGraph(&graph), S_OK);
    IMediaEventEx* events = nullptr;
    IMediaControl* control = nullptr;
    ASSERT_EQ(graph->GetMediaEvent(&events), S_OK);
    ASSERT_EQ(graph->GetMediaControl(&control), S_OK);
    // Set before Run, because a file this short could end before a later call named the window.
    events->SetNotifyWindow(window, 0x465, 0);
    IBaseFilter* source = nullptr;
    ASSERT_EQ(graph->AddSourceFilter("bgm\\blip.wav", "blip", &source), S_OK);
    IPin* pin = nullptr;
    ASSERT_EQ(source->FindPin("Output", &pin), S_OK);
    ASSERT_EQ(graph->Render(pin), S_OK);
    ASSERT_EQ(control->Run(), S_OK);
    MSG msg{};
    bool ended = false;
    // Waits up to about 10 seconds (1000 rounds of 10 ms) but stops at the first message, so a
    // graph that never reports fails the test instead of hanging it.
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = platform::PeekMessage(&msg, window, 0, 0, PM_REMOVE);
        if (!ended) platform::SleepMs(10);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(msg.message, 0x465u);
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // The window message only says that an event is waiting; the code itself has to be fetched
    // from the graph.
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // Each interface was obtained through its own call and is released separately, with the graph
    // last.
    pin->Release();
    source->Release();
    control->Release();
    events->Release();
    graph->Release();
    platform::ResetMessageQueue();
}

}  // namespace
