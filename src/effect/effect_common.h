// What the keyed effect classes share: the owner lookup, the camera distance, the key-pair search,
// the vertical-axis turn, matrix translations and the texture spin.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/system/math_constants.h"
#include "platform/win/win_types.h"

class JEffect;
class JHuman;

namespace effect_common {

using ::kPi;
inline constexpr float kTwoPi = 6.2831853f;
// Map objects report this facing when the effect has none.
inline constexpr float kNoMapAngle = -1000.0f;

// The owner character of an owner index. `missing` is set when the index asks for a character that
// is not there (no scene or container, or an empty slot within the container): the caller's update
// then ends without change. An index outside the container names nobody and is not missing.
struct Owner {
    JHuman* pHuman = nullptr;
    bool bMissing = false;
};
Owner LookupOwner(int nOwnerIndex);

// The game clock.
DWORD Now();
// Squared distance from the camera eye to the point; 0 without a camera.
float EyeDistanceSq(const D3DVECTOR& p);
// The camera's yaw and pitch (0 without a camera).
void CameraAngles(float* pYaw, float* pPitch);

// The first key pair k (0 .. keys - 2) whose times hold the phase, and the fraction t within it.
// The key count is clamped to the record's arrays. False when there is none.
bool FindKeyPair(const float* pTimes, int32_t nKeyCount, int nCapacity, float fPhase, int* pK, float* pT);
inline float Lerp(const float* a, int k, float t) {
    return a[k] * (1 - t) + a[k + 1] * t;
}
// Channel `shift` (0 blue, 8 green, 16 red, 24 alpha) of two ARGB words, interpolated.
float LerpChannel(const uint32_t* c, int k, float t, int shift);

// (x, y, z) turned by a about the vertical axis: (x cos a + z sin a, y, -x sin a + z cos a).
D3DVECTOR TurnY(const D3DVECTOR& v, float a);
D3DVECTOR Add(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR Scale(const D3DVECTOR& a, float s);
D3DVECTOR Translation(const D3DXMATRIX& m);
void SetTranslation(D3DXMATRIX* m, const D3DVECTOR& p);
D3DXMATRIX TranslationMatrix(const D3DVECTOR& p);
// The point transformed by the matrix (row vector, w = 1).
D3DVECTOR TransformPoint(const D3DVECTOR& p, const D3DXMATRIX& m);

// The facing an owner gives: the character's, else the effect's map object's, else `fallback`
// (also when the map object reports none).
float OwnerFacing(const JEffect& effect, const JHuman* pOwner, float fallback);

// The texture spin angle at `now` of an effect started at `start`, in thousandths of a turn per
// second, turning backwards and brought once into 0..2 pi.
float SpinAngle(DWORD dwNow, DWORD dwStart, int nSpin);
// The texture matrix that turns coordinates about (0.5, 0.5) by the angle.
D3DXMATRIX SpinMatrix(float fAngle);

}  // namespace effect_common
