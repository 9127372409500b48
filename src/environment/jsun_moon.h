// JSun and JMoon: the sun and the moon, each a disc and a larger halo drawn as camera-facing squares
// at a fixed offset from the camera's eye, so they stay on the horizon however far the player
// walks. Their height, size and colours follow the zone the player is in: the sky writes them
// (and cross-fades them with the rest of the zone's environment). A scene creates each once and
// calls InitObject right after; they are never linked into a control tree.
#pragma once

#include <cstdint>

#include "environment/jsky_vertex.h"
#include "ui/tree_node.h"

// What the sun and the moon share; the two classes differ only in their values and in a few states
// of their passes.
class JSkyBody : public TreeNode {
public:
    // One of the two squares.
    struct Quad {
        // Effect texture number.
        int32_t nTexture = 0;
        uint32_t dwUnused = 0;
        float fSize = 0;
        uint32_t dwColor = 0;
    };

    // Slot 8: the normal pass, drawn right after the sky. Returns 1.
    int Render() override;
    // Slot 10: the pass of the water reflection, facing the mirrored camera. Returns 1.
    int RenderMirrored() override;
    // Slot 17: the quads, the scale and the shared square. Returns 1.
    virtual int InitObject() = 0;

    Quad m_Quad[2];  // 0 the disc (alpha-blended), 1 the halo (additive)
    // Relative to the camera's eye; y is the height above it.
    float m_fOffsetX = 0;
    float m_fOffsetY = 0;
    float m_fOffsetZ = 0;
    EffectQuadVertex m_Vertices[4] = {};
    // Set by the sky in a special area; nothing clears it again.
    int32_t m_bHide = 0;
    float m_fScale = 0;

protected:
    JSkyBody(bool bSun, float x, float y, float z);
    // InitObject's common part: the two quads, scale 1 and the unit square.
    void SetQuads(const Quad& disc, const Quad& halo);

private:
    // The two quads facing a camera of the given pitch sign; `mirrored` selects the reflection's
    // states.
    void DrawQuads(bool mirrored);

    // The sun differs in a few states of its passes.
    bool m_bSun;
};

class JSun : public JSkyBody {
public:
    JSun();
    // Slot 7, the per-frame hook: nothing to do.
    int Draw() override { return 1; }
    int InitObject() override;
};

class JMoon : public JSkyBody {
public:
    JMoon();
    int InitObject() override;
};
