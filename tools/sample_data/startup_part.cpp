// What the client reads before its tables: "config.txt" with every option at its default, and
// "Nation.bin" naming the chosen edition so the sample does not depend on the locale of the machine;
// and the empty "Screenshot" folder that a program folder comes with.
#include <filesystem>
#include <string>

#include "base/options.h"
#include "sample_data.h"
#include "support/writers.h"

namespace {

// The layout code of each edition as the edition's detection reads it (characters 5 to 8).
constexpr const char* kEditionCodes[] = {"0409", "0412", "0411", "0804", "0404", "0419",
                                         "0416", "041E", "0000", "1004", "0421", "041f"};

bool WriteStartupFiles(const std::filesystem::path& folder) {
    std::string config;
    const GameOptions defaults;
    for (const auto& option : kConfigOptionKeys) {
        config += "[" + std::string(option.key) + "] " + std::to_string(defaults.*option.member) + "\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder / "Screenshot", ec);
    return !ec && test_support::WriteFileText(folder, kConfigFileName, config) &&
           test_support::WriteFileText(
               folder, "Nation.bin",
               std::string("0000") + kEditionCodes[sample_data::Options().edition] + "\r\n");
}

VEYL_SAMPLE_DATA_PART("startup", 10, WriteStartupFiles);

}  // namespace
