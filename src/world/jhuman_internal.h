// What the character's files share.
#pragma once

#include "platform/gfx/dx/d3dx_math.h"

class JHuman;

// The character the camera follows: its followed object when that is a character, else the own
// one; null without either.
JHuman* CameraTargetHuman();
// The camera's eye; the render device's without a camera, the origin without either.
D3DXVECTOR3 CameraEye();

// value in first..last, both included.
inline bool Between(int value, int first, int last) {
    return value >= first && value <= last;
}
