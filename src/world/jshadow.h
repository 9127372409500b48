// The pooled character shadow as the mesh store's pool makes, hands out and takes back. The world
// subsystem builds the fitting and drawing behind these.
#pragma once

#include <cstdint>
#include <vector>

class JShadow {
public:
    JShadow() = default;
    virtual ~JShadow() = default;
    JShadow(const JShadow&) = delete;
    JShadow& operator=(const JShadow&) = delete;

    // Makes the shadow's arrays hold `nCapacity` vertices.
    void Allocate(int nCapacity) {
        m_sCapacity = static_cast<int16_t>(nCapacity);
        m_GridVertices.assign(static_cast<size_t>(nCapacity) * 3, 0.0f);
    }

    int16_t m_sCapacity = 0;
    std::vector<float> m_GridVertices;
    // The character holding the shadow; -1 free.
    int16_t m_sOwner = -1;
};
