// What a label needs of the render device and the frame: whether they are there, its texture
// (created from the blank image, locked, released) and the drawing of its quads.
#pragma once

#include <cstdint>

#include "render/jfont.h"

// The client is closing (the frame's exit request).
bool LabelClientClosing();
bool LabelDeviceReady();
// An empty A4R4G4B4 texture of width x height from the shared blank image; null on failure.
IDirect3DTexture9* CreateLabelTexture(int width, int height);
// Level 0 whole; false when the lock gives no memory.
bool LockLabelTexture(IDirect3DTexture9* texture, uint8_t** bits, int* pitch, int* width, int* height);
void UnlockLabelTexture(IDirect3DTexture9* texture);
void ReleaseLabelTexture(IDirect3DTexture9* texture);
// Applies the 2-D preset, then draws the quads of the texture in order.
void DrawLabelQuads(IDirect3DTexture9* texture, const LabelQuad* quads, int count);
