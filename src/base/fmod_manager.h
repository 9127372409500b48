// The one sound manager: sound effects by their index in the sound list, flat or at a world
// position; looping ambient sounds of world objects on a few positioned emitters; one background
// music stream from the music list; the listener moved to the camera once per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/gfx/d3d9_types.h"
#include "platform/sound/fsound.h"
#include "platform/win/win_types.h"

inline constexpr int kSoundListCount = 3072;
inline constexpr int kEnvSoundCount = 128;
inline constexpr int kBgmListCount = 100;
inline constexpr int kSoundVoiceCount = 30;
inline constexpr int kSoundEmitterCount = 15;
inline constexpr int kFlatSoundSlotCount = 15;
// A coordinate of this value asks for a flat (2-D) sound.
inline constexpr float kFlatSoundCoordinate = -100000.0f;
// The position of an emitter that plays nothing.
inline constexpr float kNoEmitterPosition = -1000.0f;

// One entry of "Sound/soundlist.bin".
struct SoundListEntry {
    char szFileName[260];  // NUL-terminated; empty = no sound
    int32_t nLoaded;       // 0 in the file; set once the sample is loaded
    float fRange;          // an emitter's maximum distance is its square
    uint8_t reserved[12];
};
static_assert(sizeof(SoundListEntry) == 280);
static_assert(offsetof(SoundListEntry, nLoaded) == 260);
static_assert(offsetof(SoundListEntry, fRange) == 264);

inline constexpr const char* kEnvSoundList = "Sound\\EnvIndex.bin";

// One pair of "Sound\EnvIndex.bin": a placed object's type id and its ambient sound.
struct EnvSoundEntry {
    int16_t sTypeId;
    int16_t sSoundIndex;
};
static_assert(sizeof(EnvSoundEntry) == 4);

// One entry of "bgm\bgmlist.bin".
struct BgmListEntry {
    char szFileName[256];
};
static_assert(sizeof(BgmListEntry) == 256);

struct FModVoice {
    int nChannel;       // -1 none
    int nSoundIndex;    // -1 none
    uint8_t bKeep;      // never taken over while another voice can be
    DWORD dwIdleStamp;  // game time it was seen idle, 0 = not idle
};

struct FModEmitter {
    int nChannel;
    int nSoundIndex;
    float x, y, z;  // kNoEmitterPosition when none
    void* pOwner;   // the world object that asked, null = none
    DWORD dwIdleStamp;
};

struct FModFlatSlot {
    int nChannel;
    int nSoundIndex;
    DWORD dwIdleStamp;
};

// The camera as the listener sees it.
struct SoundCamera {
    D3DVECTOR vEye;
    D3DVECTOR vDirection;  // view direction
    D3DVECTOR vTop;        // the camera's up vector (JCamera::GetUpVector)
};

// What the manager reads of the rest of the client; the application fills it when it creates the
// manager. An empty function reads as 0 / no camera, so nothing plays until it is wired.
struct FModLink {
    std::function<DWORD()> now;                // the game clock's time of this frame (0 = not running)
    std::function<bool(SoundCamera&)> camera;  // false without a scene manager or camera
    std::function<float()> frame_rate;         // the render device's frames per second
    std::function<int()> sound_volume;         // option SoundVolume, percent
    std::function<int()> music;                // option Music, percent
};

class FModManager {
public:
    explicit FModManager(HWND hWnd, FModLink link = {});
    virtual ~FModManager();
    FModManager(const FModManager&) = delete;
    FModManager& operator=(const FModManager&) = delete;

    void InitFModSound(HWND hWnd);
    int LoadSoundLists();
    void LoadBGMList();

    // Returns the channel playing the sound, 0 when nothing plays. The last two arguments are
    // passed by the callers and not used.
    int PlaySound(int nIndex, int bLoop, float x, float y, float z, float fVolume = 1.0f, int bKeep = 0,
                  int nUnused1 = -1, int nUnused2 = 0);
    void PlaySound3D(int nIndex, int* pEmitter, float x, float y, float z, void* pOwner);
    void StopEmitter(int nIndex, int nEmitter);
    void StopSound(int nIndex);
    void StopAllVoices();
    void StopAll();
    void StopAllEmitters();

    void PlayBGM(int nIndex, int bLoop);
    void StopBGM();
    int GetBGMLengthMs();
    void SetBGMVolume();
    void SetEffectVolume();

    void UpdateListener();

    // Fields, in the order of the original record.
    float m_fEffectVolume = 0;  // 0..255
    float m_fMusicVolume = 0;   // 0..255
    int m_nCurrentBGM = -1;
    int m_bSoundOn = 0;
    int m_bMusicOn = 0;
    EnvSoundEntry m_EnvList[kEnvSoundCount] = {};
    SoundListEntry m_SoundList[kSoundListCount] = {};
    D3DVECTOR m_vLastListener = {};
    FSOUND_SAMPLE* m_pSamples[kSoundListCount] = {};
    FModVoice m_Voices[kSoundVoiceCount] = {};
    FModEmitter m_Emitters[kSoundEmitterCount] = {};
    FModFlatSlot m_FlatSlots[kFlatSoundSlotCount] = {};
    FSOUND_STREAM* m_pStream = nullptr;
    int m_nMusicChannel = -1;
    BgmListEntry m_BGMList[kBgmListCount] = {};

private:
    DWORD Now() const;
    int SoundVolumeOption() const;
    bool Camera(SoundCamera& out) const;
    FSOUND_SAMPLE* LoadSample(int nIndex, unsigned mode);
    void StartEmitter(int nEmitter, int nIndex, FSOUND_SAMPLE* sample, float x, float y, float z,
                      void* pOwner, int* pEmitter);

    FModLink m_link;
};

// The one instance (null while none exists).
extern FModManager* g_pFModManager;

// The text of a sound-library error code, for traces.
const char* FModErrorString(int error);
