/*
 * Shows a mesh in the interface through one embedded sprite record, which each Draw places at the
 * parent's position plus the control's own offset and appends to a layer.
 */
#include "ui/s3d_obj.h"

S3DObj::S3DObj(int nMeshId, int16_t x, int16_t y, int16_t w, int16_t h) : SControl(x, y, w, h) {
    m_nKind = kControlKind3DObject;
    m_Sprite.Init(kSpriteMesh, 0, 0, 0, w, h, 0xFFFFFFFF);
    m_Sprite.nMeshId = nMeshId;
}

S3DObj::~S3DObj() {
    // The record lives inside this object, so it must leave its layer list before the memory goes.
    RemoveFromCurrentLayers(m_Sprite);
}

int S3DObj::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    if (m_bInteractive && nMessage != kMouseMove && m_bHover) SControl::OnMouse(nMessage, wParam, x, y);
    return kMouseNotTaken;
}

void S3DObj::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    // Nothing marks the view as hovered, so the turn it would make while hovered never starts.
    m_Sprite.fRotation = 0;
    m_Sprite.fX = fParentX + static_cast<float>(m_sX);
    m_Sprite.fY = fParentY + static_cast<float>(m_sY);
    m_Sprite.fWidth = m_sW;
    m_Sprite.fHeight = m_sH;
    AddSpriteToLayer(pLayers, &m_Sprite, nLayer);
}
