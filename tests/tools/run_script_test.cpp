// scripts/run.sh checks its arguments, and the terminal where it must ask, before it installs or
// builds anything: a copy of it runs beside stand-ins for the install and build steps that leave a
// mark and stop, so a check that came after them would show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(RunScript, ChecksItsArgumentsBeforeInstallingOrBuilding) {
    test_support::TempProgramFolder folder;
    fs::create_directories(folder.Path() / "scripts");
    fs::copy_file(test_support::BuiltProgram("../../scripts/run.sh"), folder.Path() / "scripts" / "run.sh");
    folder.WriteText("scripts/setup-deps.sh", "touch \"$(dirname \"$0\")/../installed\"\nexit 3\n");
    const struct {
        std::vector<std::string> args;
        int code;
        bool installs;
    } cases[] = {
        {{"--help"}, 0, false},
        {{"-h"}, 0, false},
        {{"--colour"}, 2, false},
        {{"--server"}, 2, false},
        {{"--server", "example.org", "me", "pw"}, 2, false},
        {{"--server", "10.0.0.256", "me", "pw"}, 2, false},
        {{"--server", "10.0.0.1; true", "me", "pw"}, 2, false},
        {{"one", "two", "three"}, 2, false},
        {{"my name", "pw"}, 2, false},
        // No terminal to ask on (the test's standard input is not one).
        {{"--server", "10.0.0.1"}, 2, false},
        {{"--server", "10.0.0.1", "me"}, 2, false},
        // Good words go on to the install step.
        {{"--server", "10.0.0.1", "me", "pw"}, 3, true},
        {{}, 3, true},
        {{"--fresh", "me"}, 3, true},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += " [" + a + "]";
        SCOPED_TRACE(line);
        fs::remove(folder.Path() / "installed");
        std::vector<std::string> args = {(folder.Path() / "scripts" / "run.sh").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(test_support::RunProgram("/bin/bash", args, folder.Path()), c.code);
        EXPECT_EQ(fs::exists(folder.Path() / "installed"), c.installs);
    }
}

}  // namespace
