// The game tables of the sample folder: every table the client reads at start, for the chosen
// edition, with the sample's own key texts in the deployment settings.
#include "sample_data.h"
#include "support/writers/table_writers.h"

namespace {

bool WriteTables(const std::filesystem::path& folder) {
    return sample_data::AppendDeploySettings(folder, test_support::SampleKeySettings()) &&
           test_support::WriteTableSet(folder, sample_data::Options().edition);
}

VEYL_SAMPLE_DATA_PART("tables", 10, WriteTables);

}  // namespace
