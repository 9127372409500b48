/*
 * Prepares draw records and links them, without copying, into singly linked layer lists, so a
 * record must outlive the pass that walks its layer.
 */
#include "render/ui_sprite.h"

// dwUserValue, byUserFlag and sOwnerId keep their old values when a record is reused.
void UISprite::Init(uint32_t type, int32_t imageSet, float x, float y, float width, float height,
                    uint32_t colour) {
    nType = type;
    nImageSet = imageSet;
    fX = x;
    fY = y;
    fWidth = width;
    fHeight = height;
    dwColor = colour;
    fScale = 1.0f;
    bVisible = 1;
    nFrame = 0;
    fRotation = 0;
    fSrcOffsetX = 0;
    fSrcOffsetY = 0;
    cCaptionOffsetX = 0;
    sTargetSlot = -1;
    bShowWhenHidden = 0;
    nMeshId = 0;
    nLayer = -1;
    szCaption[0] = '\0';
    pFont = nullptr;
    pNext = nullptr;
}

int AddSpriteToLayer(UISpriteLayer* pLayers, UISprite* pSprite, int nLayer) {
    if (pLayers == nullptr || pSprite == nullptr || nLayer < 0 || nLayer >= kUILayerCount) return 0;
    UISpriteLayer& layer = pLayers[nLayer];
    // Appending the tail again would link it to itself and the pass would never end.
    if (layer.pTail == pSprite) return 1;
    // A record may stand in one list only, and once: clearing its link cuts off whatever followed
    // it there.
    pSprite->pNext = nullptr;
    if (layer.pTail != nullptr)
        layer.pTail->pNext = pSprite;
    else
        layer.pHead = pSprite;
    layer.pTail = pSprite;
    pSprite->nLayer = nLayer;
    return 1;
}
