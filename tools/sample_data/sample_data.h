// The sample program folder is written by parts, one per area of the client; each part registers
// itself with VEYL_SAMPLE_DATA_PART and writes its files below the folder it is given.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace sample_data {

using PartWriter = std::function<bool(const std::filesystem::path& folder)>;

// What the maker's command line chose; every part reads it.
struct SampleOptions {
    int edition = 0;
    // Dotted IPv4 address of the login, game and channel-list servers the server list names.
    std::string server = "127.0.0.1";
};
const SampleOptions& Options();

// The version of what the maker writes: raise it whenever the folder's content changes, so that a
// folder made by an older maker is written anew (the "stamp" part records it in the folder).
inline constexpr int kSampleFolderVersion = 2;

// Appends lines to the folder's deployment settings file (the "deploy" part creates it first).
bool AppendDeploySettings(const std::filesystem::path& folder, const std::string& lines);

struct PartRegistration {
    PartRegistration(const char* name, int order, PartWriter writer);
};

}  // namespace sample_data

#define VEYL_SAMPLE_DATA_CONCAT2(a, b) a##b
#define VEYL_SAMPLE_DATA_CONCAT(a, b) VEYL_SAMPLE_DATA_CONCAT2(a, b)
// Registers a writer; parts run in ascending `order`, then by name.
#define VEYL_SAMPLE_DATA_PART(name, order, writer)                                                      \
    static ::sample_data::PartRegistration VEYL_SAMPLE_DATA_CONCAT(sample_part_, __LINE__)(name, order, \
                                                                                           writer)
