// The edition code (0 to 11) and the settings that differ by edition: chosen at start and read
// wherever behaviour differs by edition.
#pragma once

#include <cstdint>

// 0 until start-up sets it from DetectEdition.
extern int g_nEdition;

// Population limits of the server channel list.
extern int ChannelFullLimit;
extern int ChannelFullLimitSpecial;
extern int ChannelCapacity;
// First of the five effect ids that stand for the current channel.
extern int ChannelEffectBase;
// Chooses between the two windows of service-window kind 7.
extern uint8_t ServiceWindowSwitch;
// Byte switches by number (3, 8 to 13, 15 to 18 are used); 0 unless InitEdition sets them.
inline constexpr int kEditionSwitchCount = 20;
extern uint8_t EditionSwitches[kEditionSwitchCount];

// The edition from "Nation.bin" (characters 5 to 8 of its first line) or, without that file,
// from the keyboard layout name.
int DetectEdition();
// The edition for the four characters of a layout name; 0 when they match no edition.
int EditionForLayoutCode(const char* four_characters);
