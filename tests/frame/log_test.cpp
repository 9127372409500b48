#include "frame/log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {

const std::string kBanner = std::string(74, '-') + "\r\n" + ">>> Logging System turn on.\r\n";

}  // namespace

TEST(Log, EachOpenAppendsTheBannerAndLinesGoStraightToDisk) {
    test_support::TempProgramFolder folder;
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    EXPECT_EQ(WriteLog("first %d\r\n", 1), 0);
    EXPECT_EQ(folder.ReadText("VeylClient.log"), kBanner + "first 1\r\n");
    CloseLog();
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    CloseLog();
    EXPECT_EQ(folder.ReadText("VeylClient.log"), kBanner + "first 1\r\n" + kBanner);
}

TEST(Log, LongLinesAreCutAndAClosedLogWritesNothing) {
    test_support::TempProgramFolder folder;
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    std::string line(2000, 'x');
    WriteLog("%s", line.c_str());
    CloseLog();
    EXPECT_EQ(WriteLog("after\r\n"), -1);
    EXPECT_EQ(folder.ReadText("VeylClient.log"), kBanner + std::string(1023, 'x'));
}

TEST(Log, AnUnopenableLogIsRefused) {
    test_support::TempProgramFolder folder;
    folder.WriteText("dir/x", "");
    EXPECT_FALSE(OpenLog("dir"));
    EXPECT_EQ(WriteLog("x"), -1);
    CloseLog();
}

// The steps before the log opens (the deployment settings) have their lines kept for it.
TEST(Log, LinesOfTheStartBeforeTheLogOpensFollowItsBanner) {
    test_support::TempProgramFolder folder;
    WriteLogWhenOpen("deploy.ini: %s\r\n", "missing");
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    WriteLogWhenOpen("now %d\r\n", 2);
    CloseLog();
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    CloseLog();
    EXPECT_EQ(folder.ReadText("VeylClient.log"), kBanner + "deploy.ini: missing\r\nnow 2\r\n" + kBanner);
}
