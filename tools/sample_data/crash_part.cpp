// The sample's crash-report hosts: the local machine, so that a crash in a local run never reports
// to a real service.
#include <string>

#include "sample_data.h"

namespace {

bool WriteCrashSettings(const std::filesystem::path& folder) {
    std::string lines = "# Crash-report hosts of the editions that send their reports.\n";
    for (int edition : {3, 5, 7, 9, 10, 11}) {
        lines += "web.crash_host." + std::to_string(edition) + " = 127.0.0.1\n";
    }
    return sample_data::AppendDeploySettings(folder, lines);
}

VEYL_SAMPLE_DATA_PART("crash", 11, WriteCrashSettings);

}  // namespace
