// The script that brings run.sh's sample folder up to date: it writes the folder when it is missing
// or was made by another maker version or for another server, keeps config.txt, the files the
// client changed and the files the maker does not write, starts over with --fresh, and writes
// nothing while a client runs in the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The scripts live in the source tree, two folders above the build folder (build/<preset>).
std::string Script() {
    return test_support::BuiltProgram("../../scripts/sample-folder.sh");
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class SampleFolderScript : public ::testing::Test {
protected:
    int Run(const std::string& server, bool fresh = false) {
        std::vector<std::string> args = {Script(), VEYL_SAMPLE_DATA_EXE, run_.string(), server};
        if (fresh) args.push_back("--fresh");
        return test_support::RunProgram("/bin/bash", args, temp_.Path(), 120s);
    }
    test_support::TempProgramFolder temp_;
    fs::path run_ = temp_.Path() / "run";
};

TEST_F(SampleFolderScript, WritesAMissingFolderAndLeavesAnUpToDateOneAlone) {
    ASSERT_EQ(Run("127.0.0.1"), 0);
    ASSERT_TRUE(fs::exists(run_ / "SL.bin"));
    EXPECT_NE(Read(run_ / "sample-stamp.txt").find("edition 6\nserver 127.0.0.1\n"), std::string::npos);
    // Up to date: a removed file of the maker's stays removed, nothing is rewritten.
    fs::remove(run_ / "SL.bin");
    ASSERT_EQ(Run("127.0.0.1"), 0);
    EXPECT_FALSE(fs::exists(run_ / "SL.bin"));
}

TEST_F(SampleFolderScript, AnOlderFolderIsUpdatedAroundThePlayersFiles) {
    ASSERT_EQ(Run("127.0.0.1"), 0);
    const std::string maker_config = Read(run_ / "config.txt");
    // The player's settings, a file the client changed, a screenshot, a file of the maker's lost.
    Write(run_ / "config.txt", "[Resolution] 2\n");
    Write(run_ / "UserGroup.ini", "changed by the client\n");
    fs::create_directories(run_ / "Screenshot");
    Write(run_ / "Screenshot" / "shot1.jpg", "picture");
    const std::string list_before = Read(run_ / "SL.bin");
    fs::remove(run_ / "font.ini");

    // Another server: the stamp no longer fits, the folder is brought up to date.
    ASSERT_EQ(Run("127.0.0.9"), 0);
    EXPECT_EQ(Read(run_ / "config.txt"), "[Resolution] 2\n");
    EXPECT_EQ(Read(run_ / "UserGroup.ini"), "changed by the client\n");
    EXPECT_EQ(Read(run_ / "Screenshot" / "shot1.jpg"), "picture");
    EXPECT_TRUE(fs::exists(run_ / "font.ini"));
    EXPECT_NE(Read(run_ / "SL.bin"), list_before) << "the server list names the new server";
    EXPECT_NE(Read(run_ / "sample-stamp.txt").find("server 127.0.0.9\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(temp_.Path() / "run.new"));

    // An older maker's stamp counts the same; --fresh starts over.
    Write(run_ / "sample-stamp.txt", "version 0\nedition 6\nserver 127.0.0.9\n");
    ASSERT_EQ(Run("127.0.0.9"), 0);
    EXPECT_EQ(Read(run_ / "config.txt"), "[Resolution] 2\n");
    ASSERT_EQ(Run("127.0.0.9", true), 0);
    EXPECT_EQ(Read(run_ / "config.txt"), maker_config);
    EXPECT_FALSE(fs::exists(run_ / "Screenshot" / "shot1.jpg"));
}

TEST_F(SampleFolderScript, NothingIsWrittenWhileAClientRunsInTheFolder) {
    ASSERT_EQ(Run("127.0.0.1"), 0);
    Write(run_ / "sample-stamp.txt", "version 0\n");
    // A program named as the client, running in the folder.
    const fs::path client = temp_.Path() / "veyl-client";
    fs::copy_file("/bin/sleep", client);
    test_support::ChildProcess running(client.string(), {"60"}, run_);
    ASSERT_TRUE(running.Started());
    EXPECT_EQ(Run("127.0.0.1"), 1);
    EXPECT_EQ(Read(run_ / "sample-stamp.txt"), "version 0\n");
    EXPECT_EQ(Run("127.0.0.1", true), 1);
    EXPECT_TRUE(fs::exists(run_ / "SL.bin"));
    running.Kill();
    running.WaitFor(10s);
    EXPECT_EQ(Run("127.0.0.1"), 0);
    EXPECT_NE(Read(run_ / "sample-stamp.txt"), "version 0\n");
}

}  // namespace
