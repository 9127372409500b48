// The sample folder's interface skin: one painted sheet ("UI\Skin.jit", interface texture 3) cut
// into the images the layouts and the controls use: a nine-part window frame, buttons with their
// five states, edit fields, bars, gauges and their fills, item cells and quick slots, the message
// box with its buttons, the tooltip frame and the hover text's backing. The records are added to
// the folder's "UI\TextureSet.bin" after the texture part's own.
#pragma once

#include <cstdint>
#include <filesystem>

namespace test_support {

// Images of the skin (TextureSet record numbers). The window frame has the nine frames of a frame
// panel (centre, corners, edges); buttons their five states (normal, hover, pressed, disabled,
// selected); a gauge frame 0 its fill and frame 1 its backing.
inline constexpr int kSkinWindowImage = 700;
inline constexpr int kSkinButtonImage = 701;
inline constexpr int kSkinFieldImage = 702;
inline constexpr int kSkinBarImage = 703;
inline constexpr int kSkinHpImage = 704;
inline constexpr int kSkinMpImage = 705;
inline constexpr int kSkinExpImage = 706;
inline constexpr int kSkinCellImage = 707;
inline constexpr int kSkinSlotImage = 708;
inline constexpr int kSkinListImage = 709;
inline constexpr int kSkinPlateImage = 710;
inline constexpr int kSkinSmallButtonImage = 711;
inline constexpr int kSkinMapFrameImage = 712;
// The minimap's mask (a disc the zone's map shows through) and a gauge's sunk trough.
inline constexpr int kSkinMapMaskImage = 713;
inline constexpr int kSkinTroughImage = 714;
// Images the controls themselves name: the message box (286 x 180) and its buttons, the tooltip
// frame, the hover text's backing, the scroll bar's thumb and the hot-key slot frame.
inline constexpr int kMessageBoxImage = 174;
inline constexpr int kMessageBoxButtonImage = 9;
inline constexpr int kTooltipImage = 108;
inline constexpr int kHoverTextImage = 209;
inline constexpr int kScrollThumbImage = 153;
inline constexpr int kHotKeySlotImage = 544;
// Colours a picture check can look for: the message box's gold frame line and the hit-point
// gauge's red fill (its middle row).
inline constexpr uint32_t kSkinFrameColour = 0xFFC8A860;
inline constexpr uint32_t kSkinHpColour = 0xFFC82828;
inline constexpr int kSkinTexture = 3;

// Writes "UI\Skin.jit", names it in the interface texture list and adds the records.
bool WriteInterfaceSkin(const std::filesystem::path& folder);

}  // namespace test_support
