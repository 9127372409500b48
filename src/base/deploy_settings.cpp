#include "base/deploy_settings.h"

#include <cstdint>

#include "base/log.h"
#include "platform/fs/path_resolver.h"

platform::SettingsFile& DeploySettings() {
    static platform::SettingsFile settings;
    return settings;
}

bool LoadDeploySettings() {
    if (DeploySettings().Load(kDeploySettingsFile)) return true;
    // Without its settings the client cannot speak to its servers: the log says why.
    const int64_t size = platform::fs::FileSize(kDeploySettingsFile);
    if (!platform::fs::Exists(kDeploySettingsFile)) {
        WriteLogWhenOpen("%s: missing\r\n", kDeploySettingsFile);
    } else if (size > 0 && static_cast<uint64_t>(size) > platform::SettingsFile::kMaxBytes) {
        WriteLogWhenOpen("%s: %lld bytes, more than the %zu a settings file may have\r\n",
                         kDeploySettingsFile, static_cast<long long>(size),
                         platform::SettingsFile::kMaxBytes);
    } else {
        WriteLogWhenOpen("%s: unreadable\r\n", kDeploySettingsFile);
    }
    return false;
}
