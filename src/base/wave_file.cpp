#include "base/wave_file.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/path_resolver.h"

namespace {

// Larger files are not sound effects; refusing them keeps a bad list entry from exhausting memory.
constexpr size_t kMaxWaveFileBytes = 64u << 20;

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Chunk {
    size_t data;  // offset of the chunk's data
    size_t size;  // its size, cut to what the RIFF form holds
};

// Finds a chunk by id among the chunks of the RIFF form between `from` and `end`.
bool FindChunk(const std::vector<uint8_t>& file, size_t from, size_t end, const char* id, Chunk& out) {
    size_t pos = from;
    while (pos + 8 <= end) {
        uint64_t size = Le32(&file[pos + 4]);
        size_t data = pos + 8;
        if (std::memcmp(&file[pos], id, 4) == 0) {
            out = {data, static_cast<size_t>(std::min<uint64_t>(size, end - data))};
            return true;
        }
        uint64_t next = data + size + (size & 1);
        if (next > end) return false;
        pos = static_cast<size_t>(next);
    }
    return false;
}

}  // namespace

HRESULT WaveFile::Open(const char* name) {
    Close();
    if (!name || !*name) return E_FAIL;
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(name, bytes, kMaxWaveFileBytes)) return E_FAIL;
    return OpenFromMemory(bytes.data(), bytes.size());
}

HRESULT WaveFile::OpenFromMemory(const uint8_t* data, size_t size) {
    Close();
    if (!data || size < 12 || size > kMaxWaveFileBytes) return E_FAIL;
    m_File.assign(data, data + size);
    if (std::memcmp(&m_File[0], "RIFF", 4) != 0 || std::memcmp(&m_File[8], "WAVE", 4) != 0) {
        Close();
        return E_FAIL;
    }
    m_nRiffEnd = static_cast<size_t>(std::min<uint64_t>(8ull + Le32(&m_File[4]), m_File.size()));

    Chunk fmt{};
    if (!FindChunk(m_File, 12, m_nRiffEnd, "fmt ", fmt) || fmt.size < 16) {
        Close();
        return E_FAIL;
    }
    const uint8_t* f = &m_File[fmt.data];
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = Le16(f);
    wfx.nChannels = Le16(f + 2);
    wfx.nSamplesPerSec = Le32(f + 4);
    wfx.nAvgBytesPerSec = Le32(f + 8);
    wfx.nBlockAlign = Le16(f + 12);
    wfx.wBitsPerSample = Le16(f + 14);
    size_t extra = 0;
    if (wfx.wFormatTag != WAVE_FORMAT_PCM) {
        // Other formats carry their extra bytes; they must lie inside the chunk.
        if (fmt.size < 18) {
            Close();
            return E_FAIL;
        }
        wfx.cbSize = Le16(f + 16);
        extra = wfx.cbSize;
        if (18 + extra > fmt.size) {
            Close();
            return E_FAIL;
        }
    }
    m_Format.assign(sizeof(WAVEFORMATEX) + extra, 0);
    std::memcpy(m_Format.data(), &wfx, sizeof(wfx));
    if (extra) std::memcpy(m_Format.data() + sizeof(WAVEFORMATEX), f + 18, extra);
    m_pwfx = true;
    if (ResetFile() != S_OK) {
        Close();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT WaveFile::ResetFile() {
    if (!m_pwfx) return E_FAIL;
    Chunk data{};
    if (!FindChunk(m_File, 12, m_nRiffEnd, "data", data)) return E_FAIL;
    m_nDataStart = data.data;
    m_dwDataSize = static_cast<DWORD>(data.size);
    m_dwRemaining = m_dwDataSize;
    return S_OK;
}

HRESULT WaveFile::Read(uint8_t* buffer, DWORD size, DWORD* read) {
    if (read) *read = 0;
    if (!m_pwfx || !buffer) return E_FAIL;
    DWORD n = std::min(size, m_dwRemaining);
    if (n) std::memcpy(buffer, m_File.data() + m_nDataStart + (m_dwDataSize - m_dwRemaining), n);
    m_dwRemaining -= n;
    if (read) *read = n;
    return S_OK;
}

void WaveFile::Close() {
    m_File.clear();
    m_Format.clear();
    m_pwfx = false;
    m_nRiffEnd = m_nDataStart = 0;
    m_dwDataSize = m_dwRemaining = 0;
}
