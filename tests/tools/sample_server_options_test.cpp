// The sample server's command line: it listens only on a loopback address, needs the sample
// folder's scramble table, and says so (with exit code 2 for what it does not take, 1 for what it
// cannot do) instead of listening anywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

std::string Server() {
    return test_support::BuiltProgram("tools/veyl-sample-server");
}

TEST(SampleServerOptions, ListensOnlyOnLoopbackAndOnlyWithTheFoldersTable) {
    test_support::TempProgramFolder folder;
    const std::string path = folder.Path().string();
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"--address", "10.0.0.1", path}, 2},
        {{"--address", "0.0.0.0", path}, 2},
        {{"--address", "127.0.0.1; true", path}, 2},
        {{"--address", "127.0.0.256", path}, 2},
        {{"--address"}, 2},
        {{"--port", "1", path}, 2},
        {{}, 2},
        {{"--help"}, 0},
        // A folder without deploy.ini, then one whose table is not 512 bytes.
        {{path}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args.front());
        EXPECT_EQ(test_support::RunProgram(Server(), c.args, folder.Path()), c.code);
    }
    folder.WriteText("deploy.ini", "message_scramble_table = 00112233\n");
    EXPECT_EQ(test_support::RunProgram(Server(), {path}, folder.Path()), 1);
}

}  // namespace
