// Pi, for every layer: as a float (what the game's angles are) and as a double.
#pragma once

inline constexpr float kPi = 3.14159265358979f;
inline constexpr double kPiDouble = 3.14159265358979323846;
