// The sample-data maker's options: the edition and the server address it writes, and the
// arguments it refuses without writing anything.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/startup_records.h"
#include "data/startup_tables.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

TEST(SampleDataOptions, WritesTheChosenEditionAndServerAddress) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE,
                                       {"--edition", "6", "--server", "10.20.30.40", folder.Path().string()},
                                       folder.Path()),
              0);
    // The comparison covers the whole file, so the line ending counts too: a bare "\n" would fail
    // here.
    EXPECT_EQ(folder.ReadText("Nation.bin"), "00000416\r\n");
    EXPECT_TRUE(folder.Exists("UI/strdef6.bin"));
    EXPECT_TRUE(folder.Exists("UI/LoginScene6.bin"));

    // The reader fills the global g_ServerTable, which the checks below look into; a failed read
    // stops the test before they run on stale entries.
    ASSERT_EQ(BASE_ReadSL(), 1);
    const ServerEntry& channel = g_ServerTable[0][0];
    EXPECT_STREQ(channel.szAddress, "10.20.30.40");
    // Copying the four elements into a vector compares them by value, in order: 10 must come first
    // and 40 last.
    EXPECT_EQ(std::vector<int>(channel.IP, channel.IP + 4), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(channel.nCurrent, 0);  // open until a channel-list service says otherwise
    EXPECT_STREQ(g_ServerTable[0][30].szName, "10.20.30.40");
    EXPECT_STREQ(g_ServerTable[0][31].szAddress, "10.20.30.40");
    // The table outlives this test, so it is zeroed to keep these entries from later tests in the
    // same process.
    std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
}

TEST(SampleDataOptions, RefusesWhatItCannotWrite) {
    // The lone "--server" gets the output path, appended below, in the place of its address.
    const std::vector<std::vector<std::string>> cases = {
        {"--server", "example.org"}, {"--server", "10.0.0"}, {"--server", "1.2.3.4; rm -rf /"},
        {"--server", "300.1.1.1"},   {"--server"},           {"--edition", "12"},
        {"--edition", "-1"},         {"--edition", "6x"},    {"--colour", "red"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        // A new folder for each case keeps one case's output from failing the next.
        test_support::TempProgramFolder folder;
        std::vector<std::string> all = args;
        all.push_back((folder.Path() / "out").string());
        EXPECT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, all, folder.Path()), 2);
        EXPECT_FALSE(folder.Exists("out"));
    }
}

}  // namespace
