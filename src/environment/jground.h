// The terrain tile of one zone, as far as the scene's terrain pass draws it. The terrain subsystem
// builds the loading and drawing behind these.
#pragma once

#include <cstdint>

class JGround {
public:
    virtual ~JGround() = default;
    virtual int Render(int /*nPass*/) { return 1; }

    int32_t m_bValid = 0;
    int32_t m_bTexturesLoaded = 0;
    int32_t m_bNear = 0;
};
