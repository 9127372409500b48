// Reader of RIFF "WAVE" sound files for the DirectSound sound manager: the format block and the
// "data" chunk, read a part at a time and rewound to its start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/dsound.h"

class WaveFile {
public:
    WaveFile() = default;
    ~WaveFile() = default;
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // A file of the program folder; when there is none, a built-in resource of that name would be
    // read, and this program has none. S_OK or E_FAIL.
    HRESULT Open(const char* name);
    // The same checks on a whole file held in memory.
    HRESULT OpenFromMemory(const uint8_t* data, size_t size);
    // Copies up to `size` bytes of the data chunk from where the last read ended.
    HRESULT Read(uint8_t* buffer, DWORD size, DWORD* read);
    HRESULT ResetFile();
    void Close();

    const WAVEFORMATEX* GetFormat() const {
        return m_pwfx ? reinterpret_cast<const WAVEFORMATEX*>(m_Format.data()) : nullptr;
    }
    // Extra format bytes after the WAVEFORMATEX (cbSize of them).
    const uint8_t* GetFormatExtra() const { return m_Format.data() + sizeof(WAVEFORMATEX); }
    DWORD GetSize() const { return m_dwDataSize; }

private:
    std::vector<uint8_t> m_File;    // the whole file
    std::vector<uint8_t> m_Format;  // WAVEFORMATEX followed by its extra bytes
    bool m_pwfx = false;
    size_t m_nRiffEnd = 0;
    size_t m_nDataStart = 0;
    DWORD m_dwDataSize = 0;
    DWORD m_dwRemaining = 0;
};
