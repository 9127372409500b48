// The sample's server list: one server whose login server, game server and channel-list service
// are all at the address the maker was given. Its one channel is listed as open and empty, so that
// a player whose server has no channel-list service still sees it; a service that answers replaces
// the population.
#include <arpa/inet.h>

#include <array>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/table_writers.h"

namespace {

bool WriteServerList(const std::filesystem::path& folder) {
    std::array<uint8_t, 4> address{};
    if (inet_pton(AF_INET, sample_data::Options().server.c_str(), address.data()) != 1) return false;
    return test_support::WriteFileBytes(
        folder, "SL.bin", test_support::ScrambledFive(test_support::SampleServerList(address, 0)));
}

// After the tables part, whose server list this one replaces.
VEYL_SAMPLE_DATA_PART("servers", 20, WriteServerList);

}  // namespace
