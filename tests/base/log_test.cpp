#include "base/log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window/message_box.h"
#include "support/fakes.h"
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

// A start that cannot go on says why on standard error and in the log, and its process then ends
// non-zero whatever code its main loop gave.
TEST(Log, AFatalLineGoesToStandardErrorAndTheLogAndTheExitCodeBecomesNonZero) {
    test_support::TempProgramFolder folder;
    ClearFatalReport();
    EXPECT_EQ(FailureExitCode(0), 0);
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    testing::internal::CaptureStderr();
    ReportFatal("%s: missing, the start ends", "SL.bin");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "VeylClient: SL.bin: missing, the start ends\n");
    CloseLog();
    EXPECT_EQ(folder.ReadText("VeylClient.log"), kBanner + "SL.bin: missing, the start ends\r\n");
    EXPECT_EQ(FailureExitCode(0), 1);
    EXPECT_EQ(FailureExitCode(3), 3);
    ClearFatalReport();
    EXPECT_EQ(FailureExitCode(0), 0);
}

// Whoever answers a box (here a recorder, as in every test), its caption and text are logged, one
// line each.
TEST(Log, EveryMessageBoxIsLogged) {
    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
    platform::SetMessageBoxLog(&LogMessageBox);
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    platform::MessageBoxA(nullptr, "connect error :10061 -1", "ERROR", MB_OK);
    platform::MessageBoxA(nullptr, "two\r\nlines", "Error", MB_YESNO);
    CloseLog();
    platform::SetMessageBoxLog(nullptr);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(
        folder.ReadText("VeylClient.log"),
        kBanner + "Message box \"ERROR\": connect error :10061 -1\r\nMessage box \"Error\": two  lines\r\n");
}
