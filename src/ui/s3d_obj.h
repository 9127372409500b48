// A view that shows a mesh of the mesh store inside the interface.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"
#include "ui/scontrol.h"

class S3DObj : public SControl {
public:
    S3DObj(int nMeshId, int16_t x, int16_t y, int16_t w, int16_t h);
    ~S3DObj() override;

    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    // The mesh is drawn facing the viewer.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    virtual void SetMesh(int nMeshId) { m_Sprite.nMeshId = nMeshId; }
    virtual UISprite* GetSprite() { return &m_Sprite; }

    UISprite m_Sprite;
};
