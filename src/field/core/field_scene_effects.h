// What the in-game scene's own effect starts share (the flights, the positioned effects, the Devir
// spots and the effects in front of the camera): an effect definition by id, the pool group of a
// part's letter, and one pool effect started by its kind's operation. Private to the scene's files.
#pragma once

#include "effect/effect_records.h"
#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"

class JCamera;
class JEffect;
class JFieldSceneAB;

namespace field_effects {

// The end of a close-up view (a staged scene's, an NPC talk's): the cinematic flags clear, the
// equipment effects show again, the Pran's highlight and the attached model's scale return, and
// the camera follows the own Pran again when `bOnPran`.
void EndCloseUpLooks(JFieldSceneAB& scene, JCamera* pCamera, bool bOnPran);

// World-placed attachment points; 24 stands for the second point of the part.
inline constexpr int kWorldPoint = 15;
inline constexpr int kGroundPoint = 19;
inline constexpr int kSecondPointPlaceholder = 24;
inline constexpr int kFirstEffectId = 1;

// The definition of an effect id 1..2559; null for any other id or without the effect store.
const EffectDefinition* Definition(int nEffectId);
// The pool group of a letter the scene places in the world (B, C, D, M, P, S); -1 for tails and
// unknown letters.
int PlacedGroup(char cLetter);

// Starts an effect just taken from the pool by its letter's operation (B, C, D, M, P, S, T) at
// `at` with life, period (0: the record's) and direction, scales 1 and no parent. 1 when it
// started; otherwise the entry is given back (and out of any character's handle table).
int StartPart(JEffect& effect, char cLetter, int nHandle, int nIndex, const D3DVECTOR& at, DWORD dwLife,
              DWORD dwPeriod, const D3DVECTOR& dir);

// |b - a| in three dimensions.
float Distance(const D3DVECTOR& a, const D3DVECTOR& b);
// The unit vector from a to b; zero when they coincide.
D3DVECTOR UnitVector(const D3DVECTOR& a, const D3DVECTOR& b);
// A time in ms from a float, truncated; 0 for a negative or undefined value and the largest time
// for one beyond it.
DWORD ToTime(double dValue);

}  // namespace field_effects
