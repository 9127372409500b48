#include "base/fmod_manager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/log.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"

FModManager* g_pFModManager = nullptr;

namespace {

constexpr unsigned kSampleLoad3D = FSOUND_HW3D;
constexpr unsigned kSampleLoad2D = FSOUND_2D;
constexpr unsigned kVoiceMode = FSOUND_NONBLOCKING | FSOUND_HW3D;
constexpr unsigned kFlatMode = FSOUND_NONBLOCKING | FSOUND_2D;
constexpr unsigned kStreamOpenMode = 0x1002130;
constexpr DWORD kReuseDelayMs = 300;
constexpr DWORD kIdleRefreshMs = 10000;

// A channel handle from the sound library is valid unless it is -1.
bool ValidChannel(int channel) {
    return channel != -1;
}

// True when the time since `stamp` is above `ms` (the game clock is 32-bit and wraps).
bool Elapsed(DWORD now, DWORD stamp, DWORD ms) {
    return static_cast<DWORD>(now - stamp) > ms;
}

// Volumes are 0..255 in the sound library; a factor from a caller never makes it overflow.
int ToVolume(float volume) {
    if (!std::isfinite(volume) || volume <= 0) return 0;
    if (volume >= 255.0f) return 255;
    return static_cast<int>(volume);
}

// A name read from a list file counts only when it ends inside its field; an overlong one is
// treated as no sound rather than read past.
template <size_t N>
void KeepTerminated(char (&name)[N]) {
    if (std::memchr(name, 0, N) == nullptr) {
        DebugTrace("sound list name without terminator: %.32s\n", name);
        std::memset(name, 0, N);
    }
}

// (int)x for a coordinate that may be far outside the int range; such points lie in no rectangle.
bool ToInt(float v, int& out) {
    if (!std::isfinite(v) || v < -2147483520.0f || v > 2147483520.0f) return false;
    out = static_cast<int>(v);
    return true;
}

bool InSilentRectangle(float x, float z) {
    int ix = 0, iz = 0;
    if (!ToInt(x, ix) || !ToInt(z, iz)) return false;
    return ix >= 3385 && ix < 3415 && iz >= 570 && iz < 600;
}

D3DVECTOR Normalised(D3DVECTOR v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 1e-6f) || !std::isfinite(length)) return {0, 0, 0};
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

const char* FModErrorString(int error) {
    static const char* const kTexts[] = {
        "No errors",
        "Sound output is not initialised",
        "Sound output is already initialised",
        "The audio device could not be opened",
        "The mixer could not be set up",
        "An invalid parameter was passed",
        "The channel handle is invalid or no longer current",
        "The sample handle is invalid",
        "The stream handle is invalid",
        "File not found",
        "The file could not be read",
        "The file format is not supported",
        "Not enough memory",
        "No free channel",
        "Playing the sound failed",
        "The stream could not be opened",
        "The stream is still opening",
        "The operation is not supported by this output",
        "Required Mediaplayer codec is not installed",
    };
    if (error < 0 || error >= static_cast<int>(std::size(kTexts))) return "Unknown error";
    return kTexts[error];
}

FModManager::FModManager(HWND hWnd, FModLink link) : m_link(std::move(link)) {
    for (FModVoice& v : m_Voices) v = {-1, -1, 0, 0};
    for (FModEmitter& e : m_Emitters) {
        e = {-1, -1, kNoEmitterPosition, kNoEmitterPosition, kNoEmitterPosition, nullptr, 0};
    }
    for (FModFlatSlot& s : m_FlatSlots) s = {-1, -1, 0};
    InitFModSound(hWnd);
    g_pFModManager = this;
}

FModManager::~FModManager() {
    for (int i = 0; i < kSoundListCount; ++i) {
        if (m_pSamples[i]) {
            FSOUND_Sample_Free(m_pSamples[i]);
            m_pSamples[i] = nullptr;
        }
    }
    if (m_pStream) {
        FSOUND_Stream_Close(m_pStream);
        m_pStream = nullptr;
    }
    FSOUND_Close();
    // Callers test the global before every use, so it must not outlive the instance.
    if (g_pFModManager == this) g_pFModManager = nullptr;
}

DWORD FModManager::Now() const {
    return m_link.now ? m_link.now() : 0;
}

int FModManager::SoundVolumeOption() const {
    return m_link.sound_volume ? m_link.sound_volume() : 0;
}

bool FModManager::Camera(SoundCamera& out) const {
    return m_link.camera && m_link.camera(out);
}

void FModManager::InitFModSound(HWND hWnd) {
    float version = FSOUND_GetVersion();
    if (version < 3.75f) DebugTrace("sound library version %.2f is older than 3.75\n", version);
    FSOUND_SetHWND(hWnd);
    FSOUND_SetBufferSize(100);
    FSOUND_Close();
    if (!FSOUND_Init(44100, 64, 0)) {
        DebugTrace("sound start failed: %s\n", FModErrorString(FSOUND_GetError()));
        return;
    }
    SoundCamera camera;
    if (Camera(camera)) m_vLastListener = camera.vEye;
    FSOUND_3D_SetRolloffFactor(0.1f);
    FSOUND_3D_SetDistanceFactor(1.0f);
    FSOUND_3D_SetDopplerFactor(0.0f);
    m_bSoundOn = 1;
}

int FModManager::LoadSoundLists() {
    if (FILE* f = platform::fs::OpenFile("Sound/soundlist.bin", "rb")) {
        size_t read = std::fread(m_SoundList, 1, sizeof(m_SoundList), f);
        std::fclose(f);
        if (read < sizeof(m_SoundList)) {
            std::memset(reinterpret_cast<uint8_t*>(m_SoundList) + read, 0, sizeof(m_SoundList) - read);
        }
        for (int i = 0; i < kSoundListCount; ++i) {
            KeepTerminated(m_SoundList[i].szFileName);
            m_SoundList[i].nLoaded = m_pSamples[i] ? 1 : 0;
        }
    }
    FILE* f = platform::fs::OpenFile(kEnvSoundList, "rb");
    if (!f) return 0;
    size_t read = std::fread(m_EnvList, 1, sizeof(m_EnvList), f);
    std::fclose(f);
    if (read < sizeof(m_EnvList)) {
        std::memset(reinterpret_cast<uint8_t*>(m_EnvList) + read, 0, sizeof(m_EnvList) - read);
    }
    return 1;
}

void FModManager::LoadBGMList() {
    std::memset(m_BGMList, 0, sizeof(m_BGMList));
    FILE* f = platform::fs::OpenFile("bgm\\bgmlist.bin", "rb");
    if (!f) return;
    size_t read = std::fread(m_BGMList, 1, sizeof(m_BGMList), f);
    std::fclose(f);
    if (read < sizeof(m_BGMList)) {
        std::memset(reinterpret_cast<uint8_t*>(m_BGMList) + read, 0, sizeof(m_BGMList) - read);
    }
    for (BgmListEntry& e : m_BGMList) KeepTerminated(e.szFileName);
}

FSOUND_SAMPLE* FModManager::LoadSample(int nIndex, unsigned mode) {
    if (!m_pSamples[nIndex]) {
        m_pSamples[nIndex] = FSOUND_Sample_Load(FSOUND_FREE, m_SoundList[nIndex].szFileName, mode, 0, 0);
        if (!m_pSamples[nIndex]) {
            DebugTrace("sound %d (%s) failed to load: %s\n", nIndex, m_SoundList[nIndex].szFileName,
                       FModErrorString(FSOUND_GetError()));
            return nullptr;
        }
        m_SoundList[nIndex].nLoaded = 1;
    }
    return m_pSamples[nIndex];
}

int FModManager::PlaySound(int nIndex, int bLoop, float x, float y, float z, float fVolume, int bKeep, int,
                           int) {
    if (g_nEdition == 3 && InSilentRectangle(x, z)) return 0;
    int sound_volume = SoundVolumeOption();
    if (sound_volume < 1 || !m_bSoundOn) return 0;
    if (nIndex < 1 || nIndex >= kSoundListCount) return 0;
    if (m_SoundList[nIndex].szFileName[0] == '\0') return 0;
    DWORD now = Now();
    if (now == 0) return 0;

    bool positioned = x != kFlatSoundCoordinate && y != kFlatSoundCoordinate && z != kFlatSoundCoordinate;
    int channel = -1;
    if (positioned) {
        FSOUND_SAMPLE* sample = LoadSample(nIndex, kSampleLoad3D);
        if (!sample) return 0;
        unsigned mode = kVoiceMode | (bLoop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
        float position[3] = {x, y, z};
        auto start = [&](FModVoice& voice) {
            voice = {-1, -1, 0, 0};
            FSOUND_Sample_SetMinMaxDistance(sample, 1.0f, 2000.0f);
            FSOUND_Sample_SetMode(sample, mode);
            channel = FSOUND_PlaySound(FSOUND_FREE, sample);
            FSOUND_3D_SetAttributes(channel, position, nullptr);
            if (ValidChannel(channel)) {
                voice.nChannel = channel;
                voice.nSoundIndex = nIndex;
            }
        };
        FModVoice* free_voice = nullptr;
        for (FModVoice& v : m_Voices) {
            if (!FSOUND_IsPlaying(v.nChannel) && Elapsed(now, v.dwIdleStamp, kReuseDelayMs)) {
                free_voice = &v;
                break;
            }
        }
        if (free_voice) {
            start(*free_voice);
            if (ValidChannel(channel) && bKeep == 1) free_voice->bKeep = 1;
        } else {
            FModVoice* victim = &m_Voices[0];
            for (int i = kSoundVoiceCount - 1; i >= 0; --i) {
                if (!m_Voices[i].bKeep) {
                    victim = &m_Voices[i];
                    break;
                }
            }
            FSOUND_StopSound(victim->nChannel);
            start(*victim);
        }
    } else {
        FSOUND_SAMPLE* sample = LoadSample(nIndex, kSampleLoad2D);
        if (!sample) return 0;
        unsigned mode = kFlatMode | (bLoop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
        FModFlatSlot* slot = nullptr;
        for (FModFlatSlot& s : m_FlatSlots) {
            if (!FSOUND_IsPlaying(s.nChannel) && Elapsed(now, s.dwIdleStamp, kReuseDelayMs)) {
                slot = &s;
                break;
            }
        }
        if (!slot) {
            slot = &m_FlatSlots[0];
            FSOUND_StopSound(slot->nChannel);
        }
        slot->dwIdleStamp = 0;
        slot->nSoundIndex = -1;
        FSOUND_Sample_SetMode(sample, mode);
        channel = FSOUND_PlaySound(slot->nChannel, sample);
        if (ValidChannel(channel)) {
            slot->nChannel = channel;
            slot->nSoundIndex = nIndex;
        }
    }

    if (!ValidChannel(channel)) return 0;
    m_fEffectVolume = static_cast<float>(sound_volume * 0.01 * 255.0);
    FSOUND_SetVolume(channel, ToVolume(m_fEffectVolume * fVolume));
    return channel;
}

void FModManager::StartEmitter(int nEmitter, int nIndex, FSOUND_SAMPLE* sample, float x, float y, float z,
                               void* pOwner, int* pEmitter) {
    FModEmitter& e = m_Emitters[nEmitter];
    e.dwIdleStamp = 0;
    e.x = e.y = e.z = kNoEmitterPosition;
    e.nChannel = -1;
    float range = m_SoundList[nIndex].fRange;
    FSOUND_Sample_SetMinMaxDistance(sample, 2.5f, range * range);
    FSOUND_Sample_SetMode(sample, FSOUND_LOOP_NORMAL);
    int channel = FSOUND_PlaySound(FSOUND_FREE, sample);
    float position[3] = {x, y, z};
    FSOUND_3D_SetAttributes(channel, position, nullptr);
    if (!ValidChannel(channel)) return;
    e.nChannel = channel;
    e.nSoundIndex = nIndex;
    e.pOwner = pOwner;
    e.x = x;
    e.y = y;
    e.z = z;
    FSOUND_SetVolume(channel, ToVolume(m_fEffectVolume));
    if (pEmitter) *pEmitter = nEmitter;
}

void FModManager::PlaySound3D(int nIndex, int* pEmitter, float x, float y, float z, void* pOwner) {
    if (SoundVolumeOption() <= 0 || !m_bSoundOn || !pOwner) return;
    // Indices come from the environment list file, so a negative one is refused as well.
    if (nIndex < 0 || nIndex >= kSoundListCount) return;
    SoundCamera camera;
    if (!Camera(camera)) return;
    if (m_SoundList[nIndex].szFileName[0] == '\0') return;
    FSOUND_SAMPLE* sample = LoadSample(nIndex, kSampleLoad3D);
    if (!sample) return;

    DWORD now = Now();
    for (int i = 0; i < kSoundEmitterCount; ++i) {
        FModEmitter& e = m_Emitters[i];
        if (!FSOUND_IsPlaying(e.nChannel) && Elapsed(now, e.dwIdleStamp, kReuseDelayMs)) {
            StartEmitter(i, nIndex, sample, x, y, z, pOwner, pEmitter);
            return;
        }
    }
    for (const FModEmitter& e : m_Emitters) {
        if (e.nSoundIndex == nIndex && FSOUND_IsPlaying(e.nChannel)) return;
    }
    int farthest = -1;
    float farthest_distance = -1.0f;
    for (int i = 0; i < kSoundEmitterCount; ++i) {
        const FModEmitter& e = m_Emitters[i];
        if (!e.pOwner || e.x == kNoEmitterPosition || !FSOUND_IsPlaying(e.nChannel)) continue;
        float dx = e.x - camera.vEye.x, dy = e.y - camera.vEye.y, dz = e.z - camera.vEye.z;
        float d = dx * dx + dy * dy + dz * dz;
        if (d > farthest_distance) {
            farthest_distance = d;
            farthest = i;
        }
    }
    if (farthest < 0) return;
    FSOUND_StopSound(m_Emitters[farthest].nChannel);
    StartEmitter(farthest, nIndex, sample, x, y, z, pOwner, pEmitter);
}

void FModManager::StopEmitter(int nIndex, int nEmitter) {
    if (nIndex < 1 || nIndex >= kSoundListCount || nEmitter < 0 || nEmitter >= kSoundEmitterCount) return;
    if (!m_pSamples[nIndex]) return;
    FModEmitter& e = m_Emitters[nEmitter];
    if (e.nSoundIndex != nIndex) return;
    FSOUND_StopSound(e.nChannel);
    e.x = e.y = e.z = kNoEmitterPosition;
}

void FModManager::StopSound(int nIndex) {
    if (nIndex < 1 || nIndex >= kSoundListCount || !m_pSamples[nIndex]) return;
    for (FModFlatSlot& s : m_FlatSlots) {
        if (s.nSoundIndex == nIndex) {
            FSOUND_StopSound(s.nChannel);
            s = {-1, -1, 0};
            return;
        }
    }
    for (FModVoice& v : m_Voices) {
        if (v.nSoundIndex == nIndex) {
            FSOUND_StopSound(v.nChannel);
            v = {-1, -1, 0, 0};
            return;
        }
    }
}

void FModManager::StopAllVoices() {
    for (FModFlatSlot& s : m_FlatSlots) {
        if (s.nSoundIndex >= 1 && s.nSoundIndex < kSoundListCount && m_pSamples[s.nSoundIndex] &&
            FSOUND_IsPlaying(s.nChannel)) {
            FSOUND_StopSound(s.nChannel);
            s = {-1, -1, 0};
        }
    }
    for (FModVoice& v : m_Voices) {
        if (FSOUND_IsPlaying(v.nChannel)) {
            FSOUND_StopSound(v.nChannel);
            v = {-1, -1, 0, 0};
        }
    }
}

void FModManager::StopAll() {
    StopAllVoices();
}

void FModManager::StopAllEmitters() {
    for (FModEmitter& e : m_Emitters) {
        if (FSOUND_IsPlaying(e.nChannel)) {
            FSOUND_StopSound(e.nChannel);
            e.x = e.y = e.z = kNoEmitterPosition;
        }
    }
}

void FModManager::PlayBGM(int nIndex, int bLoop) {
    if (!m_bSoundOn) return;
    // The index can come from a server message.
    if (nIndex < 0 || nIndex >= kBgmListCount || m_BGMList[nIndex].szFileName[0] == '\0') return;
    if (m_pStream) {
        FSOUND_Stream_Stop(m_pStream);
        if (!FSOUND_Stream_Close(m_pStream)) {
            DebugTrace("music stream could not be closed\n");
            return;
        }
        m_pStream = nullptr;
        m_nMusicChannel = -1;
    }
    FSOUND_Stream_SetBufferSize(1000);
    m_pStream = FSOUND_Stream_Open(m_BGMList[nIndex].szFileName, kStreamOpenMode, 0, 0);
    if (!m_pStream) {
        DebugTrace("music %s could not be opened: %s\n", m_BGMList[nIndex].szFileName,
                   FModErrorString(FSOUND_GetError()));
        return;
    }
    while (FSOUND_Stream_GetOpenState(m_pStream) == FSOUND_OPEN_PENDING) platform::SleepMs(100);
    if (!FSOUND_Stream_SetMode(m_pStream, bLoop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF)) {
        DebugTrace("music mode failed: %s\n", FModErrorString(FSOUND_GetError()));
        return;
    }
    m_nMusicChannel = FSOUND_Stream_Play(m_nMusicChannel, m_pStream);
    if (!ValidChannel(m_nMusicChannel))
        DebugTrace("music play failed: %s\n", FModErrorString(FSOUND_GetError()));
    int music = m_link.music ? m_link.music() : 0;
    m_fMusicVolume = static_cast<float>(music * 0.01 * 255.0);
    FSOUND_SetVolume(m_nMusicChannel, ToVolume(m_fMusicVolume));
    m_nCurrentBGM = nIndex;
}

void FModManager::StopBGM() {
    if (!m_pStream) return;
    FSOUND_Stream_Stop(m_pStream);
    if (FSOUND_Stream_Close(m_pStream)) m_pStream = nullptr;
}

int FModManager::GetBGMLengthMs() {
    return m_pStream ? FSOUND_Stream_GetLengthMs(m_pStream) : 0;
}

void FModManager::SetBGMVolume() {
    FSOUND_SetVolume(m_nMusicChannel, ToVolume(m_fMusicVolume));
}

void FModManager::SetEffectVolume() {
    int volume = ToVolume(m_fEffectVolume);
    for (const FModVoice& v : m_Voices) FSOUND_SetVolume(v.nChannel, volume);
    for (const FModEmitter& e : m_Emitters) FSOUND_SetVolume(e.nChannel, volume);
    for (const FModFlatSlot& s : m_FlatSlots) FSOUND_SetVolume(s.nChannel, volume);
}

void FModManager::UpdateListener() {
    SoundCamera camera;
    if (Camera(camera)) {
        float rate = m_link.frame_rate ? m_link.frame_rate() : 0.0f;
        float position[3] = {camera.vEye.x, camera.vEye.y, camera.vEye.z};
        float velocity[3] = {(camera.vEye.x - m_vLastListener.x) * rate,
                             (camera.vEye.y - m_vLastListener.y) * rate,
                             (camera.vEye.z - m_vLastListener.z) * rate};
        D3DVECTOR forward = Normalised(camera.vDirection);
        D3DVECTOR top = Normalised(camera.vTop);
        if (top.x == 0 && top.y == 0 && top.z == 0) top = {0, 1, 0};
        FSOUND_3D_Listener_SetAttributes(position, velocity, forward.x, forward.y, forward.z, top.x, top.y,
                                         top.z);
        FSOUND_Update();
        m_vLastListener = camera.vEye;
    }

    DWORD now = Now();
    if (now == 0) return;
    for (FModVoice& v : m_Voices) {
        if (!FSOUND_IsPlaying(v.nChannel) &&
            (v.dwIdleStamp == 0 || Elapsed(now, v.dwIdleStamp, kIdleRefreshMs))) {
            v.dwIdleStamp = now;
        }
    }
    for (FModFlatSlot& s : m_FlatSlots) {
        if (!FSOUND_IsPlaying(s.nChannel) &&
            (s.dwIdleStamp == 0 || Elapsed(now, s.dwIdleStamp, kIdleRefreshMs))) {
            s.dwIdleStamp = now;
        }
    }
    for (FModEmitter& e : m_Emitters) {
        if (!FSOUND_IsPlaying(e.nChannel) && e.dwIdleStamp == 0) e.dwIdleStamp = now;
    }
}
