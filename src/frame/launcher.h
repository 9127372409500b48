// The launcher's side of start-up: its waiting program updates and its account hand-off.
#pragma once

// Copies the waiting ".bin" copies of the launcher, the updater and their settings over the files
// they replace.
void ReplaceLauncherFiles();
// Turns the command line the launcher gave into the account hand-off fields of the edition.
void ParseLauncherArgs(const char* command_line);
