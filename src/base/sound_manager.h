// The DirectSound sound manager: the second, complete sound manager beside FModManager. It reads the
// same sound list, makes a set of sound buffers per sound on first use and plays sounds flat or at
// a position heard by one 3-D listener. The client does not create one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/fmod_manager.h"
#include "base/wave_file.h"
#include "platform/sound/dsound.h"

// The sound that is always flat and never counted as 3-D.
inline constexpr int kFlatOnlySound = 101;
// Playing refuses new sounds while more buffers than this play.
inline constexpr int kMaxPlayingBuffers = 3;

// One sound: its buffers (the first one filled, the others duplicates sharing its data), their 3-D
// interfaces (null for a flat sound) and the wave file.
class CSound {
public:
    CSound(std::vector<IDirectSoundBuffer8*> buffers, std::vector<IDirectSound3DBuffer8*> buffers3d,
           DWORD dwBufferSize, std::unique_ptr<WaveFile> wave, DWORD dwCreationFlags);
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    HRESULT FillBuffer(IDirectSoundBuffer8* buffer, BOOL bRepeat);
    // Restores a lost buffer, locks it whole and writes the wave data from its start; shorter data
    // is repeated to the end when asked, else followed by silence (128 for 8-bit data, else 0).
    static HRESULT FillFromWave(IDirectSoundBuffer8* buffer, DWORD dwBufferSize, WaveFile* wave,
                                BOOL bRepeat);
    // A buffer that is not playing, else a random one.
    int GetFreeBuffer();
    HRESULT Play(LONG lVolume, DWORD dwFlags = 0);
    HRESULT Play3D(const D3DVECTOR& vPosition, LONG lVolume, DWORD dwFlags = 0);
    HRESULT Stop();
    HRESULT Reset();
    BOOL IsSoundPlaying();
    int PlayingBuffers();
    HRESULT SetVolume(LONG lVolume);
    HRESULT Set3DMode(DWORD dwMode);

    IDirectSoundBuffer8* GetBuffer(int n) const { return m_apBuffers[static_cast<size_t>(n)]; }
    IDirectSound3DBuffer8* Get3DBuffer(int n) const { return m_ap3DBuffers[static_cast<size_t>(n)]; }
    DWORD GetBufferCount() const { return static_cast<DWORD>(m_apBuffers.size()); }

private:
    std::vector<IDirectSoundBuffer8*> m_apBuffers;
    std::vector<IDirectSound3DBuffer8*> m_ap3DBuffers;
    DWORD m_dwBufferSize;
    std::unique_ptr<WaveFile> m_pWaveFile;
    DWORD m_dwCreationFlags;
};

class SoundManager {
public:
    // `nSoundVolume` is the SoundVolume option (percent): the master volume starts at its level.
    explicit SoundManager(int nSoundVolume);
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    HRESULT Initialize(HWND hWnd, DWORD dwCoopLevel);
    HRESULT CreateSound(int nIndex, const char* szFileName, DWORD dwBufferCount, float fMaxDistance);
    HRESULT PlaySound(int nIndex);
    HRESULT PlaySound3D(int nIndex, const D3DVECTOR& vPosition);
    void SetMode(int nMode);
    void SetVolume(int nVolume);
    void SetListener(DWORD dwFlags, const D3DVECTOR* pvPosition, const D3DVECTOR* pvFront, float fRolloff,
                     float fDoppler);
    HRESULT Rewind(int nIndex);
    BOOL IsPlaying(int nIndex);

    IDirectSound8* m_pDS = nullptr;
    IDirectSound3DListener8* m_pListener = nullptr;
    DS3DLISTENER m_ListenerParams = {};
    D3DVECTOR m_vListenerPos = {};
    CSound* m_apSounds[kSoundListCount] = {};
    SoundListEntry m_SoundList[kSoundListCount] = {};
    int m_nState[kSoundListCount] = {};           // 0 not tried, 1 created, -1 failed
    DWORD m_dwBufferCount[kSoundListCount] = {};  // buffers made on first use
    uint8_t m_bUnlimited[kSoundListCount] = {};   // exempt from the playing limit
    float m_fMaxDistance[kSoundListCount] = {};
    uint8_t m_EnvList[200] = {};
    int m_n3DMode = 1;

private:
    HRESULT Prepare(int nIndex);
    int PlayingBuffers();
};

// The one DirectSound manager (null while none exists) and the master volume in hundredths of a
// decibel.
extern SoundManager* g_pSoundManager;
extern LONG g_lMasterVolume;
