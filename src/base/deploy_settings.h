// Values the client shares with its servers and launcher that are not part of its data files (the
// message scramble table, key texts, launcher pass phrases, service endpoints). They live in one
// file of the program folder, "deploy.ini", read once at start; tests set their own values.
#pragma once

#include "platform/system/settings_file.h"

inline constexpr const char* kDeploySettingsFile = "deploy.ini";

// The process-wide settings; empty until LoadDeploySettings runs or a test fills it.
platform::SettingsFile& DeploySettings();
// Reads "deploy.ini" from the program folder; false, with a line in the log saying why, when it is
// missing, unreadable or too large.
bool LoadDeploySettings();
