// The deployment settings of the sample folder. Every value here is the sample's own, chosen for
// tests and local runs; a real deployment supplies the values its servers use.
#include "base/deploy_settings.h"
#include "sample_data.h"
#include "support/writers.h"

namespace {

bool WriteDeploySettings(const std::filesystem::path& folder) {
    std::string text = "# Deployment settings of the sample program folder.\n";
    return test_support::WriteFileText(folder, kDeploySettingsFile, text);
}

VEYL_SAMPLE_DATA_PART("deploy", 0, WriteDeploySettings);

}  // namespace
