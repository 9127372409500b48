// What the terrain drawing's files share: the device class and texture-set mode of the frame, the
// stage set-ups and the texture-coordinate rules.
#pragma once

#include <cstdint>

#include "environment/jground.h"
#include "render/render_device.h"

namespace ground_draw {

// Four texture sets a detail quad (the device has pixel shaders), else two.
bool FourSetMode();
// A device that takes the standard stage set-ups: not of vendor class 2, on an operating system
// older than major version 6.
bool StandardDevice();
// The field of view is wider than the normal 0.28.
bool WideView();
// Raised to the next even number when odd, and lowered to the previous one.
int UpEven(int n);
int DownEven(int n);

// One stage's colour and alpha operations with their arguments.
void ColourStage(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2);
void AlphaStage(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2);
// The tile start set-up: stages 0 and 1, and with `bUpper` stages 2 and 3 as well.
void TileStartStages(RenderDevice* rd, bool bLower, bool bUpper);

// Corner texture coordinates: table A (tile and blend textures) of a variant, table B (pattern
// textures) of a variant; out-of-table variants count as 0.
void TableA(int nVariant, int nCorner, float* pUV);
void TableB(int nVariant, int nCorner, float* pUV);
// The base texture's coordinates of vertex (X, Z), and the shadow texture's.
void BaseUV(int X, int Z, float* pUV);
void ShadowUV(int X, int Z, bool bLarge, float* pUV);

// The texture store's textures, null without a store.
IDirect3DTexture9* TileTexture(int n);
IDirect3DTexture9* BlendTexture(int n);
IDirect3DTexture9* PatternTexture(int n);
IDirect3DTexture9* FallbackTexture();

}  // namespace ground_draw
