// The client's options: the 38 integers of "config.txt", read at start, read by every subsystem and
// written back by the options window, plus what start-up derives from them.
#pragma once

#include <cstdint>
#include <cstdio>

// In file order; the initial values are the defaults a missing or short file leaves in place.
struct GameOptions {
    int Version = 0;
    int Resolution = 0;
    int Bright = 50;
    int FullScreen = 0;
    int BlurEffect = 0;
    int Reflection = 0;
    int MeshDetail = 0;
    int FieldDistance = 0;
    int ObjectDistance = 0;
    int Shadow = 0;
    int Music = 0;
    int Sound3D = 0;  // "[3DSound]"
    int SoundVolume = 100;
    int Mouse = 0;
    int MouseMove = 1;
    int MouseAutoRun = 1;
    int ChatBalloon = 0;
    int ChatType = 0;
    int PopupMsg = 0;
    int Antialias = 0;
    int HideHelp = 0;
    int KeyType = 1;
    int Effect = 1;
    int Tile = 1;
    int Camera = 1;
    int Guild = 1;
    int Friend = 1;
    int Nation = 1;
    int Devir = 1;
    int Pran = 1;
    int PranName = 1;
    int QuestLog = 1;
    int MailNotice = 1;
    int MaxHuman = -1;
    int Blood = 1;
    int SPellBarMove = 0;
    int DamageShowToSys = 0;
    int MegaPhone = 1;
};

inline constexpr int kConfigOptionCount = 38;
static_assert(sizeof(GameOptions) == kConfigOptionCount * sizeof(int));

inline constexpr const char* kConfigFileName = "config.txt";

// One line of "config.txt": "[<key>] <value>". The table is in file order; the options window
// writes the file back with it.
struct ConfigOptionKey {
    const char* key;
    int GameOptions::*member;
};
extern const ConfigOptionKey kConfigOptionKeys[kConfigOptionCount];

extern GameOptions g_Options;
// The interface scale factor (1.0, 1.5 or 2.0; 1.0 unless chosen otherwise), kept with the window
// positions: the minimap and window 8577 are laid out by it, the cinematic frames scale their
// parts by it on screens wider than 1024 pixels.
extern float g_fInterfaceScale;
// The frame-rate display, switched by the chat command "/fps"; the frame loop reads it.
extern int32_t g_bShowFrameRate;

// Character slots the scenes use, from [MaxHuman] and the memory class; 210 until start-up sets it.
extern int g_nCharacterSlots;
// [Shadow] and [BlurEffect] as they were at start (0 when "config.txt" could not be read).
extern int g_nShadowAtStart;
extern int g_nBlurEffectAtStart;

// The desktop's mode, measured at start only when [Resolution] asks for the desktop's size (zeros
// otherwise); the render device uses it for a full-screen device.
struct DesktopDisplay {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int refresh_rate = 0;
};
extern DesktopDisplay g_DesktopDisplay;

// Reads the lines in the fixed order into g_Options, each as the pattern "[<key>] %d\n" whose blank
// and line end match any run of white space. A line that does not match stops where it fails, so
// it and the lines after it keep their values; a number outside the int range keeps the option's
// value. [Effect] and [MailNotice] are clamped to 0..1, [Bright] to kBrightLowest..kBrightHighest.
// Returns the number of options read.
int ReadConfigOptions(std::FILE* file);

// The brightness scales the gamma ramp by Bright / 50: from half to twice the picture's own. Past
// these ends the window turns all black or all white.
inline constexpr int kBrightLowest = 25;
inline constexpr int kBrightHighest = 100;

// [MaxHuman] to a slot count: -1 -> 210, 0..5 -> 120..270 by 30, 6 or more -> 300; below -1 keeps
// `current`.
int CharacterSlotsForMaxHuman(int max_human, int current);
// Class 0 has room for 120 slots only; class 1 lowers 200 or more to 180.
int ApplyMemoryClassToSlots(int slots, int memory_class);
// 0 to 4 from the machine's total physical memory in KB.
int MemoryClassForKB(uint64_t total_kb);

struct ScreenSize {
    int width;
    int height;
};
// Entry (index modulo 13) of the resolution table; `index` must be 0 or more.
ScreenSize ResolutionTableEntry(int index);
inline constexpr int kResolutionTableSize = 13;
