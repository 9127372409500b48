// The MD5 message digest (RFC 1321) written as 32 lower-case hexadecimal characters.
#pragma once

#include <cstddef>
#include <cstdint>

class CMD5Checksum {
public:
    CMD5Checksum();
    virtual ~CMD5Checksum();

    void Update(const uint8_t* data, size_t length);
    // Completes the digest and appends its 32 characters to the text in `output` (a buffer of
    // output_size bytes holding a terminated text). False, with nothing appended, when they do not
    // fit.
    bool Final(char* output, size_t output_size);

    static bool GetMD5(const uint8_t* data, size_t length, char* output, size_t output_size);

protected:
    void Transform(const uint8_t block[64]);

private:
    uint8_t m_lpszBuffer[64];
    uint32_t m_nCount[2];  // message length in bits: low word, high word
    uint32_t m_lMD5[4];
};
