// What the client reads before its tables: "config.txt" with every option at its default, and
// "Nation.bin" naming edition 0 so the sample does not depend on the locale of the machine.
#include <string>

#include "frame/options.h"
#include "sample_data.h"
#include "support/writers.h"

namespace {

bool WriteStartupFiles(const std::filesystem::path& folder) {
    std::string config;
    const GameOptions defaults;
    for (const auto& option : kConfigOptionKeys) {
        config += "[" + std::string(option.key) + "] " + std::to_string(defaults.*option.member) + "\n";
    }
    return test_support::WriteFileText(folder, kConfigFileName, config) &&
           test_support::WriteFileText(folder, "Nation.bin", "00000409\r\n");
}

VEYL_SAMPLE_DATA_PART("startup", 10, WriteStartupFiles);

}  // namespace
