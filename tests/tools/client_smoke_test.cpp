// The real client in the sample program folder: it starts, and closing its window ends it cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/process.h"
#include "support/temp_folder.h"

using namespace std::chrono_literals;

TEST(ClientSmoke, StartsInTheSampleFolderAndClosesCleanly) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);

    // Its own runtime folder, so a client started by another test run does not count as a second
    // instance of this one.
    test_support::ChildProcess client(VEYL_CLIENT_EXE, {}, folder.Path(),
                                      {"XDG_RUNTIME_DIR=" + folder.Path().string()});
    ASSERT_TRUE(client.Started());
    // A client that is still running after a moment is asked to close, as a player closing the
    // window would; it must then end with exit code 0.
    auto early = client.WaitFor(2s);
    if (!early) {
        client.Terminate();
        early = client.WaitFor(60s);
    }
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ(*early, 0);
    EXPECT_TRUE(folder.Exists("VeylClient.log"));
}
