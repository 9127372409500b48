#include "frame/deploy_settings.h"

platform::SettingsFile& DeploySettings() {
    static platform::SettingsFile settings;
    return settings;
}

bool LoadDeploySettings() {
    return DeploySettings().Load(kDeploySettingsFile);
}
