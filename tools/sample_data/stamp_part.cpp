// The folder's stamp: which maker version wrote it, for which edition and server, so that a script
// can tell whether the folder is still what the maker would write now. Written last.
#include <string>

#include "sample_data.h"
#include "support/writers.h"

namespace {

bool WriteStamp(const std::filesystem::path& folder) {
    const sample_data::SampleOptions& options = sample_data::Options();
    const std::string text = "version " + std::to_string(sample_data::kSampleFolderVersion) + "\nedition " +
                             std::to_string(options.edition) + "\nserver " + options.server + "\n";
    return test_support::WriteFileText(folder, "sample-stamp.txt", text);
}

VEYL_SAMPLE_DATA_PART("stamp", 1000, WriteStamp);

}  // namespace
