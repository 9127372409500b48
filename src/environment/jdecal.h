// The pooled projected decal as the mesh store's pool makes, hands out and takes back. The terrain
// subsystem builds the fitting and drawing behind these.
#pragma once

#include <cstdint>
#include <vector>

class JDecal {
public:
    JDecal() = default;
    virtual ~JDecal() = default;
    JDecal(const JDecal&) = delete;
    JDecal& operator=(const JDecal&) = delete;

    // Makes the decal's arrays hold `nCapacity` vertices.
    void AllocateBuffers(int nCapacity) {
        m_nCapacity = nCapacity;
        m_Vertices.assign(static_cast<size_t>(nCapacity) * 3, 0.0f);
    }

    int m_nCapacity = 0;
    std::vector<float> m_Vertices;
    // The effect holding the decal (-1 free) and its place in the pool.
    int16_t m_sOwner = -1;
    int16_t m_sPoolIndex = -1;
};
