// The sample folder's sky, sun, moon, weather and terrain tile textures: the dome and layer meshes
// of types 5210..5213, the effect textures they and the sun, moon, rain and snow draw with, and the
// tile textures of the sample zone's cells. Run after the texture store's and the mesh store's
// files are written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// Effect texture numbers and colours of the sample folder.
inline constexpr int kSampleDomeTexture = 1;  // the sample zone's sky number
inline constexpr uint32_t kSampleDomeColour = 0xFF6090D0;
inline constexpr uint32_t kSampleSunDiscColour = 0xFFFFFFFF;
// The sample zone's cells use tile textures 0 and 1; both are this grey, which the detail quads
// double.
inline constexpr uint32_t kSampleTileColour = 0xFF808080;

// An MS2 box of half size `half` around the origin, every face drawn from both sides (format XYZ,
// NORMAL, TEX1).
std::vector<uint8_t> SkyBoxMesh(float half);

bool WriteSampleSky(const std::filesystem::path& folder);

}  // namespace test_support
