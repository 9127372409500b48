// Colours the interface and the world draw with, as ARGB values.
#pragma once

#include <cstdint>

inline constexpr uint32_t kWhite = 0xFFFFFFFF;
