// The launcher's account hand-off on the command line, and the launcher's and updater's waiting
// copies that replace their programs at start.
#pragma once

inline constexpr int kLauncherAccountIdSize = 32;
inline constexpr int kLauncherPasswordSize = 1024;
inline constexpr int kLauncherExtraSize = 20;
inline constexpr int kLauncherModeSize = 256;
inline constexpr int kLauncherUserIdSize = 32;

// The hand-off fields: NUL-terminated, cleared at the start of ParseLauncherArgs.
extern char LauncherAccountId[kLauncherAccountIdSize];
extern char LauncherPassword[kLauncherPasswordSize];
extern char LauncherExtra[kLauncherExtraSize];
extern char LauncherMode[kLauncherModeSize];
extern char LauncherUserId[kLauncherUserIdSize];
// The secondary account of editions 7 and 10: no command line fills it, and the login scene clears
// it when it opens.
extern char LauncherSecondaryId[kLauncherUserIdSize];

// "VEYLLauncher.bin" over "VEYLLauncher.exe", "VeylUpdater.bin" over "VeylUpdater.exe",
// "Setting.bin" over "Setting.txt"; a copied .bin is removed, a failed pair stays for next time.
void ReplaceLauncherFiles();

// Fills the hand-off fields from the command line in the form of the running edition; any failure
// leaves them empty.
void ParseLauncherArgs(const char* command_line);
