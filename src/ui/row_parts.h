// What the composite list rows share: the class name of a class code, the level text with the
// edition's prefix, and placing an embedded sprite on a layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/ui_sprite.h"

class SPanel;
class SText;

// Text 59 + 3 x family + stage of the text table ("" for a negative code).
const char* ClassNameText(int nClass);
// "<prefix><level>" with the row's own prefix format ("L%d", "LV%d", "%d"); edition 5 uses text
// 1704 and the number instead.
void FormatLevelText(char* szOut, size_t nSize, const char* szRowFormat, int nLevel);
// Places the record and appends it to the layer.
void PlaceSprite(UISpriteLayer* pLayers, UISprite& sprite, float x, float y, float w, float h, int nLayer);
// Draws a child text when the row made it.
void DrawChild(SText* pChild, UISpriteLayer* pLayers, float x, float y, int nLayer, int bSelected);
// A fixed-width name field as a terminated text.
void CopyField(char* szOut, size_t nOutSize, const char* szField, size_t nFieldSize);

// The stack count of an item cell: white on a clear box of height 15 whose right edge stays at x 40
// however many characters the text has.
SText* NewCountText(const char* szText, int16_t y);
// A picture panel of a row: sprite type 6, not interactive.
SPanel* NewPicture(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor = 0xFFFFFFFF);
// Shows frame n of the panel's image; a frame taken from a table below 0 shows frame 0.
void SetPictureFrame(SPanel* pPanel, int nFrame);
// Frame n, or the image's last frame when it has fewer (0 without frames).
int ImageFrameOrLast(int nImage, int nFrame);
// The pulsing white of a selected hot-key cell: alpha 127 to 254, one swell every 2 seconds of
// the game time.
uint32_t PulseColor();
// A 64-bit number in decimal with a comma before every third digit from the right.
void FormatGroupedNumber(char* szOut, size_t nSize, int64_t value);
