#include "base/sound_manager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"

SoundManager* g_pSoundManager = nullptr;
LONG g_lMasterVolume = 0;

namespace {

// Buffer volumes are hundredths of a decibel from -10000 (silent) to 0; a volume option outside
// 0..100 would otherwise give a value the device refuses.
LONG ClampVolume(long volume) {
    return static_cast<LONG>(std::clamp<long>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
}

template <typename T>
void ReleaseAll(std::vector<T*>& objects) {
    for (T*& o : objects) {
        if (o) o->Release();
        o = nullptr;
    }
}

}  // namespace

CSound::CSound(std::vector<IDirectSoundBuffer8*> buffers, std::vector<IDirectSound3DBuffer8*> buffers3d,
               DWORD dwBufferSize, std::unique_ptr<WaveFile> wave, DWORD dwCreationFlags)
    : m_apBuffers(std::move(buffers)),
      m_ap3DBuffers(std::move(buffers3d)),
      m_dwBufferSize(dwBufferSize),
      m_pWaveFile(std::move(wave)),
      m_dwCreationFlags(dwCreationFlags) {
    m_ap3DBuffers.resize(m_apBuffers.size(), nullptr);
}

CSound::~CSound() {
    ReleaseAll(m_ap3DBuffers);
    ReleaseAll(m_apBuffers);
}

HRESULT CSound::FillBuffer(IDirectSoundBuffer8* buffer, BOOL bRepeat) {
    return FillFromWave(buffer, m_dwBufferSize, m_pWaveFile.get(), bRepeat);
}

HRESULT CSound::FillFromWave(IDirectSoundBuffer8* buffer, DWORD dwBufferSize, WaveFile* wave, BOOL bRepeat) {
    if (!buffer || !wave) return E_INVALIDARG;
    DWORD status = 0;
    if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST)) {
        HRESULT hr;
        while ((hr = buffer->Restore()) == DSERR_BUFFERLOST) platform::SleepMs(10);
        if (FAILED(hr)) return hr;
    }
    void* data = nullptr;
    DWORD size = 0;
    HRESULT hr = buffer->Lock(0, dwBufferSize, &data, &size, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    auto* bytes = static_cast<uint8_t*>(data);
    wave->ResetFile();
    DWORD read = 0;
    wave->Read(bytes, size, &read);
    if (read < size) {
        // Repeat the data to the end when asked (data that is empty cannot repeat), else silence.
        while (bRepeat && read > 0 && read < size) {
            wave->ResetFile();
            DWORD more = 0;
            wave->Read(bytes + read, size - read, &more);
            if (more == 0) break;
            read += more;
        }
        const WAVEFORMATEX* format = wave->GetFormat();
        uint8_t silence = format && format->wBitsPerSample == 8 ? 128 : 0;
        std::memset(bytes + read, silence, size - read);
    }
    return buffer->Unlock(data, size, nullptr, 0);
}

int CSound::GetFreeBuffer() {
    if (m_apBuffers.empty()) return -1;
    for (size_t i = 0; i < m_apBuffers.size(); ++i) {
        DWORD status = 0;
        if (m_apBuffers[i] && SUCCEEDED(m_apBuffers[i]->GetStatus(&status)) &&
            !(status & DSBSTATUS_PLAYING)) {
            return static_cast<int>(i);
        }
    }
    return platform::Rand() % static_cast<int>(m_apBuffers.size());
}

HRESULT CSound::Play(LONG lVolume, DWORD dwFlags) {
    int n = GetFreeBuffer();
    if (n < 0) return E_FAIL;
    IDirectSoundBuffer8* buffer = m_apBuffers[static_cast<size_t>(n)];
    DWORD status = 0;
    if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST)) {
        HRESULT hr = FillBuffer(buffer, FALSE);
        if (FAILED(hr)) return hr;
    }
    if (m_dwCreationFlags & DSBCAPS_CTRLVOLUME) buffer->SetVolume(lVolume);
    return buffer->Play(0, 0, dwFlags);
}

HRESULT CSound::Play3D(const D3DVECTOR& vPosition, LONG lVolume, DWORD dwFlags) {
    int n = GetFreeBuffer();
    if (n < 0) return E_FAIL;
    if (IDirectSound3DBuffer8* b3d = m_ap3DBuffers[static_cast<size_t>(n)]) {
        b3d->SetPosition(vPosition.x, vPosition.y, vPosition.z, DS3D_IMMEDIATE);
    }
    IDirectSoundBuffer8* buffer = m_apBuffers[static_cast<size_t>(n)];
    if (m_dwCreationFlags & DSBCAPS_CTRLVOLUME) buffer->SetVolume(lVolume);
    return buffer->Play(0, 0, dwFlags);
}

HRESULT CSound::Stop() {
    for (IDirectSoundBuffer8* b : m_apBuffers) {
        if (b) b->Stop();
    }
    return S_OK;
}

HRESULT CSound::Reset() {
    for (IDirectSoundBuffer8* b : m_apBuffers) {
        if (b) b->SetCurrentPosition(0);
    }
    return S_OK;
}

BOOL CSound::IsSoundPlaying() {
    return PlayingBuffers() > 0;
}

int CSound::PlayingBuffers() {
    int playing = 0;
    for (IDirectSoundBuffer8* b : m_apBuffers) {
        DWORD status = 0;
        if (b && SUCCEEDED(b->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) ++playing;
    }
    return playing;
}

HRESULT CSound::SetVolume(LONG lVolume) {
    if (!(m_dwCreationFlags & DSBCAPS_CTRLVOLUME)) return E_FAIL;
    for (IDirectSoundBuffer8* b : m_apBuffers) {
        if (b) b->SetVolume(lVolume);
    }
    return S_OK;
}

HRESULT CSound::Set3DMode(DWORD dwMode) {
    for (IDirectSound3DBuffer8* b : m_ap3DBuffers) {
        if (b) b->SetMode(dwMode, DS3D_IMMEDIATE);
    }
    return S_OK;
}

SoundManager::SoundManager(int nSoundVolume) {
    g_lMasterVolume = ClampVolume(static_cast<long>(nSoundVolume) * 100 - 10000);
    g_pSoundManager = this;
}

SoundManager::~SoundManager() {
    for (CSound*& sound : m_apSounds) {
        delete sound;
        sound = nullptr;
    }
    if (m_pListener) m_pListener->Release();
    m_pListener = nullptr;
    if (m_pDS) m_pDS->Release();
    m_pDS = nullptr;
    if (g_pSoundManager == this) g_pSoundManager = nullptr;
}

HRESULT SoundManager::Initialize(HWND hWnd, DWORD dwCoopLevel) {
    if (m_pDS) return E_FAIL;
    HRESULT hr = DirectSoundCreate8(&m_pDS);
    if (FAILED(hr)) return hr;
    hr = m_pDS->SetCooperativeLevel(hWnd, dwCoopLevel);
    if (FAILED(hr)) return hr;

    FILE* list = platform::fs::OpenFile("Sound/soundlist.bin", "rb");
    if (!list) return E_FAIL;
    size_t read = std::fread(m_SoundList, 1, sizeof(m_SoundList), list);
    std::fclose(list);
    if (read < sizeof(m_SoundList)) {
        std::memset(reinterpret_cast<uint8_t*>(m_SoundList) + read, 0, sizeof(m_SoundList) - read);
    }
    for (int i = 0; i < kSoundListCount; ++i) {
        SoundListEntry& e = m_SoundList[i];
        if (!std::memchr(e.szFileName, 0, sizeof(e.szFileName)))
            std::memset(e.szFileName, 0, sizeof(e.szFileName));
        m_dwBufferCount[i] = 1;
        m_fMaxDistance[i] = std::isfinite(e.fRange) && e.fRange > 0 ? e.fRange : FLT_MAX;
    }
    FILE* env = platform::fs::OpenFile("Sound\\EnvIndex.bin", "rb");
    if (!env) return E_FAIL;
    std::fread(m_EnvList, 1, sizeof(m_EnvList), env);
    std::fclose(env);

    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    IDirectSoundBuffer8* primary = nullptr;
    if (SUCCEEDED(m_pDS->CreateSoundBuffer(&desc, &primary))) {
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 22050, 22050 * 4, 4, 16, 0};
        primary->SetFormat(&format);
        primary->Release();
    }
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    hr = m_pDS->CreateSoundBuffer(&desc, &primary);
    if (FAILED(hr)) return hr;
    hr = primary->GetListener(&m_pListener);
    primary->Release();
    if (FAILED(hr)) return hr;
    m_ListenerParams.dwSize = sizeof(DS3DLISTENER);
    m_pListener->GetAllParameters(&m_ListenerParams);
    m_ListenerParams.vOrientTop = {0, 1, 0};
    m_ListenerParams.flDopplerFactor = 0;
    m_ListenerParams.flRolloffFactor = 0;
    m_pListener->SetAllParameters(&m_ListenerParams, DS3D_IMMEDIATE);
    SetMode(m_n3DMode);
    return S_OK;
}

HRESULT SoundManager::CreateSound(int nIndex, const char* szFileName, DWORD dwBufferCount,
                                  float fMaxDistance) {
    if (!m_pDS || nIndex < 0 || nIndex >= kSoundListCount || dwBufferCount < 1 || dwBufferCount > 64) {
        return E_INVALIDARG;
    }
    auto wave = std::make_unique<WaveFile>();
    if (FAILED(wave->Open(szFileName)) || wave->GetSize() == 0) return E_FAIL;
    DWORD flags = nIndex == kFlatOnlySound ? DSBCAPS_CTRLVOLUME : (DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D);
    DWORD size = wave->GetSize();
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, size, 0, wave->GetFormat()};
    std::vector<IDirectSoundBuffer8*> buffers(dwBufferCount, nullptr);
    std::vector<IDirectSound3DBuffer8*> buffers3d(dwBufferCount, nullptr);
    HRESULT hr = m_pDS->CreateSoundBuffer(&desc, &buffers[0]);
    // The first buffer is filled before it is duplicated: duplicates share its data.
    if (SUCCEEDED(hr)) hr = CSound::FillFromWave(buffers[0], size, wave.get(), FALSE);
    for (DWORD i = 1; SUCCEEDED(hr) && i < dwBufferCount; ++i)
        hr = m_pDS->DuplicateSoundBuffer(buffers[0], &buffers[i]);
    for (DWORD i = 0; SUCCEEDED(hr) && (flags & DSBCAPS_CTRL3D) && i < dwBufferCount; ++i) {
        hr = buffers[i]->Get3DBuffer(&buffers3d[i]);
    }
    if (FAILED(hr)) {
        ReleaseAll(buffers3d);
        ReleaseAll(buffers);
        return hr;
    }
    delete m_apSounds[nIndex];
    m_apSounds[nIndex] = new CSound(std::move(buffers), std::move(buffers3d), size, std::move(wave), flags);
    m_apSounds[nIndex]->Set3DMode(m_n3DMode == 1 ? DS3DMODE_DISABLE : DS3DMODE_NORMAL);
    m_fMaxDistance[nIndex] = fMaxDistance;
    return S_OK;
}

int SoundManager::PlayingBuffers() {
    int playing = 0;
    for (int i = 0; i < kSoundListCount; ++i) {
        if (m_nState[i] == 1 && m_apSounds[i]) playing += m_apSounds[i]->PlayingBuffers();
    }
    return playing;
}

HRESULT SoundManager::Prepare(int nIndex) {
    // Indices run 1 to 3071: the list has no entry 3072.
    if (!m_pDS || nIndex < 1 || nIndex >= kSoundListCount) return E_INVALIDARG;
    if (m_nState[nIndex] == -1) return E_FAIL;
    if (m_nState[nIndex] == 0) {
        HRESULT hr = CreateSound(nIndex, m_SoundList[nIndex].szFileName, m_dwBufferCount[nIndex],
                                 m_fMaxDistance[nIndex]);
        if (FAILED(hr)) {
            DebugTrace("Sound Loading is Failed. FileName : %s(%d), error code : %x\n",
                       m_SoundList[nIndex].szFileName, nIndex, static_cast<unsigned>(hr));
            m_nState[nIndex] = -1;
            return hr;
        }
        m_nState[nIndex] = 1;
    }
    Rewind(nIndex);
    if (!m_bUnlimited[nIndex] && PlayingBuffers() > kMaxPlayingBuffers) return E_FAIL;
    return S_OK;
}

HRESULT SoundManager::PlaySound(int nIndex) {
    HRESULT hr = Prepare(nIndex);
    if (FAILED(hr)) return hr;
    return m_apSounds[nIndex]->Play(g_lMasterVolume);
}

HRESULT SoundManager::PlaySound3D(int nIndex, const D3DVECTOR& vPosition) {
    if (nIndex < 1 || nIndex >= kSoundListCount) return E_INVALIDARG;
    float dx = vPosition.x - m_vListenerPos.x, dy = vPosition.y - m_vListenerPos.y,
          dz = vPosition.z - m_vListenerPos.z;
    float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(distance <= m_fMaxDistance[nIndex])) return E_FAIL;
    HRESULT hr = Prepare(nIndex);
    if (FAILED(hr)) return hr;
    return m_apSounds[nIndex]->Play3D(vPosition, g_lMasterVolume);
}

void SoundManager::SetMode(int nMode) {
    if (nMode != 1 && nMode != 2) return;
    m_n3DMode = nMode;
    DWORD mode = nMode == 1 ? DS3DMODE_DISABLE : DS3DMODE_NORMAL;
    for (int i = 0; i < kSoundListCount; ++i) {
        if (m_apSounds[i] && i != kFlatOnlySound) m_apSounds[i]->Set3DMode(mode);
    }
}

void SoundManager::SetVolume(int nVolume) {
    g_lMasterVolume = ClampVolume(static_cast<long>(nVolume) * 30 - 3000);
    for (CSound* sound : m_apSounds) {
        if (sound) sound->SetVolume(g_lMasterVolume);
    }
}

void SoundManager::SetListener(DWORD dwFlags, const D3DVECTOR* pvPosition, const D3DVECTOR* pvFront,
                               float fRolloff, float fDoppler) {
    if (!m_pListener) return;
    if ((dwFlags & 1) && pvPosition) {
        m_ListenerParams.vPosition = *pvPosition;
        m_vListenerPos = *pvPosition;
        m_pListener->SetPosition(pvPosition->x, pvPosition->y, pvPosition->z, DS3D_IMMEDIATE);
    }
    if ((dwFlags & 2) && pvFront) {
        m_ListenerParams.vOrientFront = *pvFront;
        m_ListenerParams.vOrientTop = {0, 1, 0};
        m_pListener->SetOrientation(pvFront->x, pvFront->y, pvFront->z, 0, 1, 0, DS3D_IMMEDIATE);
    }
    if (dwFlags & 4) {
        m_ListenerParams.flRolloffFactor = fRolloff;
        m_pListener->SetRolloffFactor(fRolloff, DS3D_IMMEDIATE);
    }
    if (dwFlags & 8) {
        m_ListenerParams.flDopplerFactor = fDoppler;
        m_pListener->SetDopplerFactor(fDoppler, DS3D_IMMEDIATE);
    }
}

HRESULT SoundManager::Rewind(int nIndex) {
    if (nIndex < 0 || nIndex >= kSoundListCount || !m_apSounds[nIndex]) return E_FAIL;
    return m_apSounds[nIndex]->Reset();
}

BOOL SoundManager::IsPlaying(int nIndex) {
    if (nIndex < 0 || nIndex >= kSoundListCount || !m_apSounds[nIndex]) return FALSE;
    return m_apSounds[nIndex]->IsSoundPlaying();
}
