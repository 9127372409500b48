// What the composite list rows share: the class name of a class code, the level text with the
// edition's prefix, and placing an embedded sprite on a layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/ui_sprite.h"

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
