// The static mesh of the world as the mesh store creates, keeps and deletes it. The world subsystem
// builds the geometry, the textures and the drawing behind these; until then the readers only
// check that the file is one of the two mesh formats.
#pragma once

#include <atomic>
#include <cstdint>

// Textures (and so subsets per level) a mesh can have.
inline constexpr uint32_t kMeshTextureSlots = 32;

class JMesh {
public:
    JMesh() = default;
    virtual ~JMesh() = default;
    JMesh(const JMesh&) = delete;
    JMesh& operator=(const JMesh&) = delete;

    // Reads an MS2 mesh file; 0 on any failure.
    int LoadMS2(const char* szFileName, int nId);
    // Reads an MS3 mesh file; nLowDetail is 1 for the low-detail table. 0 on any failure.
    int LoadMS3(const char* szFileName, int nId, int nLowDetail);
    // Draws the mesh as an interface picture with its corner at screen point (x, y): turned by
    // fTurn, scaled by fScale, in dwColor, with the frame and image of the sprite that shows it.
    virtual void DrawAtScreen(int x, int y, float fTurn, float fScale, uint32_t dwColor, int nFrame,
                              int nImageSet, int nFlag) {}

    // 1 makes the mesh take its textures from the effect texture lists. The mesh store writes it
    // (and the last use) on every fetch, from the main thread and the object-load thread alike.
    std::atomic<int32_t> m_nEffectMesh{0};
    // Game milliseconds of the last fetch.
    std::atomic<uint32_t> m_dwLastUse{0};
    int32_t m_bMS3 = 0;
    // Number of textures, at most kMeshTextureSlots, and the model-texture list index of each
    // (effect-texture list for an effect mesh).
    uint32_t m_dwAttCount = 0;
    int32_t m_nTexture[kMeshTextureSlots] = {};
    // Size measure (the box diagonal of MS3 meshes, the largest box coordinate of MS2 ones).
    float m_fSize = 1.0f;
    // Sub-kind 0..2 set by the owning object for the special objects' draw mode; 255 none.
    uint8_t m_nVariant = 255;
};
