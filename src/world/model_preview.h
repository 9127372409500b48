// Model previews: a character model turning in front of its own camera, rendered into a texture a
// window can show. The list renders every preview into one shared square render target and copies
// the middle of it into each preview's own texture.
#pragma once

#include <cstdint>
#include <vector>

#include "environment/jcamera.h"
#include "platform/gfx/d3d9.h"

class JHuman;

// The shared target's edge when the list is built.
inline constexpr int kModelPreviewTargetEdge = 512;
// The columns of the shared target copied into a preview's texture (all rows are taken).
inline constexpr int kModelPreviewCopyLeft = 105;
inline constexpr int kModelPreviewCopyRight = 400;
// The largest shared target a typed size may ask for.
inline constexpr int kModelPreviewMaxTargetEdge = 4096;

class ModelPreview {
public:
    ModelPreview();
    virtual ~ModelPreview();
    ModelPreview(const ModelPreview&) = delete;
    ModelPreview& operator=(const ModelPreview&) = delete;

    // Stores the fields and creates the texture (width x height, full mip chain, render target in
    // the default pool). Only when that succeeds does it take the scene camera and face the model
    // towards it. Returns whether the texture was made.
    bool Create(JHuman* pModel, int nId, int nWidth, int nHeight, int nPreset);
    // Adds to the target angle; returns whether the angle was positive (the new direction).
    bool Turn(float fAngle);
    void SetModel(JHuman* pModel) { m_pModel = pModel; }
    void Release();
    // Turns the model towards the target angle, draws it into `pSharedSurface` and copies the
    // middle into the own texture.
    void Render(IDirect3DSurface9* pSharedSurface);

    IDirect3DTexture9* GetTexture() const { return m_pTexture; }
    int GetId() const { return m_nId; }

    JCamera m_Camera;
    float m_fAngle = 0.0f;
    float m_fTargetAngle = 0.0f;
    uint8_t m_bPositive = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    uint32_t m_dwLastUpdate = 0;
    int32_t m_nPreset = 0;
    IDirect3DTexture9* m_pTexture = nullptr;
    IDirect3DSurface9* m_pSurface = nullptr;
    JHuman* m_pModel = nullptr;
    int32_t m_nId = 0;
};

class ModelPreviewList {
public:
    // Empty and enabled, with the shared 512 x 512 target (both pointers stay null when the device
    // cannot make it).
    ModelPreviewList();
    ~ModelPreviewList();
    ModelPreviewList(const ModelPreviewList&) = delete;
    ModelPreviewList& operator=(const ModelPreviewList&) = delete;

    // The first argument is not read. Returns the new preview's id (from 1 up).
    int Add(void* pContext, JHuman* pModel, int nWidth, int nHeight, int nPreset);
    // False when no preview has the id.
    bool Remove(int nId);
    void Clear();
    // Nothing when no preview has the id.
    void Rotate(int nId, float fAngle);
    // Clears the list and makes the shared target again, nSize x nSize with one level; no target
    // for a size of 0 or less or above kModelPreviewMaxTargetEdge.
    void Recreate(int nSize);
    void Enable() { m_bEnabled = 1; }
    // The filter flag; returns its new state.
    uint8_t ToggleFilter();
    // Every preview in order, then the view of the scene camera back.
    void Render();
    // Clears the list and releases the shared target.
    void Release();

    IDirect3DSurface9* GetSharedSurface() const { return m_pSharedSurface; }
    const std::vector<ModelPreview*>& Previews() const { return m_Previews; }

    std::vector<ModelPreview*> m_Previews;
    int32_t m_nIdCounter = 0;
    IDirect3DTexture9* m_pSharedTexture = nullptr;
    IDirect3DSurface9* m_pSharedSurface = nullptr;
    uint8_t m_bEnabled = 1;
    uint8_t m_bFilter = 0;

private:
    void CreateTarget(UINT nEdge, UINT nLevels);
    void ReleaseTarget();
};
