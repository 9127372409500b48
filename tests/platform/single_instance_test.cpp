/*
 * Checks that one title can be held by a single lock at a time, and where the lock file is placed.
 * InstanceLock objects and the process-wide HoldSingleInstance compete for the same title.
 */
#include "platform/system/single_instance.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.h"

TEST(SingleInstance, OneHolderAtATimeUntilItLetsGo) {
    test_support::TempProgramFolder folder;
    platform::SetInstanceLockFolder(folder.Path());
    platform::InstanceLock first;
    platform::InstanceLock second;
    EXPECT_TRUE(first.Acquire("VeylClient"));
    EXPECT_TRUE(first.Acquire("VeylClient"));
    // A second object is refused even within the same process, while the holder may ask again.
    EXPECT_FALSE(second.Acquire("VeylClient"));
    EXPECT_TRUE(second.Acquire("OtherTitle"));
    first.Release();
    EXPECT_TRUE(platform::HoldSingleInstance("VeylClient"));
    EXPECT_TRUE(platform::HoldSingleInstance("VeylClient"));
    platform::InstanceLock third;
    EXPECT_FALSE(third.Acquire("VeylClient"));
    platform::ReleaseSingleInstance();
    EXPECT_TRUE(third.Acquire("VeylClient"));
    EXPECT_TRUE(folder.Exists("VeylClient.lock"));
    // Undoes the folder override, which is global and would otherwise reach later tests.
    platform::SetInstanceLockFolder({});
}

TEST(SingleInstance, LockFileLivesInTheUsersRuntimeFolder) {
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    std::string old = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(platform::InstanceLockPath("VeylClient"), "/run/user/4242/VeylClient.lock");
    unsetenv("XDG_RUNTIME_DIR");
    // The shared folder needs the user id in the name to keep users apart.
    EXPECT_EQ(platform::InstanceLockPath("VeylClient"),
              "/tmp/VeylClient-" + std::to_string(getuid()) + ".lock");
    if (!old.empty()) setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
}
