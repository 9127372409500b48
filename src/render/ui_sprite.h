// UISprite: the 2-D draw record of the interface. Controls fill one in their draw operation and
// append it to a layer list of their scene's control container; the interface pass walks the 220
// layers in order and hands each record to RenderDevice::DrawSprite, which draws it by its type.
#pragma once

#include <cstdint>

class JFont;

inline constexpr int kUILayerCount = 220;
// Image numbers below this mean "no image": the sprite is drawn in its plain colour.
inline constexpr int kFirstImageSet = 3;

// Sprite types.
inline constexpr uint32_t kSpriteTextPlain = 0;
inline constexpr uint32_t kSpriteTextOutlineShadow = 3;
inline constexpr uint32_t kSpriteFrame = 4;
inline constexpr uint32_t kSpriteMesh = 7;
inline constexpr uint32_t kSpriteMaskedFrame = 8;
inline constexpr uint32_t kSpriteDualFrame = 9;
inline constexpr uint32_t kSpriteSweep = 10;
inline constexpr uint32_t kSpriteLastType = 15;

struct UISprite {
    UISprite() = default;
    // Sets the given fields and the defaults of a fresh record for the rest of what drawing reads.
    void Init(uint32_t type, int32_t imageSet, float x, float y, float width, float height, uint32_t colour);

    uint32_t nType = kSpriteFrame;
    float fX = 0;
    float fY = 0;
    float fWidth = 0;
    float fHeight = 0;
    uint32_t dwUserValue = 0;  // not read by drawing
    // Radians about the centre; the filled fraction of type 10; the mesh turn of type 7.
    float fRotation = 0;
    float fScale = 1.0f;
    float fSrcOffsetX = 0;
    float fSrcOffsetY = 0;
    uint32_t dwColor = 0xFFAAAAAA;
    uint8_t bVisible = 1;  // drawn only when exactly 1
    int8_t cCaptionOffsetX = 0;
    uint8_t byUserFlag = 0;  // not read by drawing
    uint8_t bShowWhenHidden = 0;
    int16_t sTargetSlot = -1;
    int16_t sOwnerId = 0;
    int32_t nMeshId = 0;
    int32_t nImageSet = -1;
    int32_t nFrame = 0;
    char szCaption[256] = {};
    int32_t nLayer = -1;
    JFont* pFont = nullptr;
    UISprite* pNext = nullptr;
};

// One layer: a list of records linked through pNext, for one frame.
struct UISpriteLayer {
    UISprite* pHead = nullptr;
    UISprite* pTail = nullptr;
};

// Appends the sprite at the tail of layer `nLayer` and records the layer in it; 1, or 0 for a
// layer outside 0..219.
int AddSpriteToLayer(UISpriteLayer* pLayers, UISprite* pSprite, int nLayer);
