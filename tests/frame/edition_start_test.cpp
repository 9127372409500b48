#include "frame/edition_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "data/exp_tables.h"
#include "data/web_requests.h"
#include "platform/system/single_instance.h"
#include "support/temp_folder.h"

namespace {

struct MaintenanceCall {
    std::string path;
    std::optional<std::string> host;
    int port;
};
std::vector<MaintenanceCall> g_calls;
int g_maintenance_answer = 1;

int RecordMaintenance(const char* path, const char* host, int port) {
    g_calls.push_back({path, host ? std::optional<std::string>(host) : std::nullopt, port});
    return g_maintenance_answer;
}

class InitEditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nEdition = 0;
        MaxLevel = 70;
        ChannelFullLimit = 600;
        ChannelFullLimitSpecial = 800;
        ChannelCapacity = 1200;
        ChannelEffectBase = 139;
        ServiceWindowSwitch = 1;
        for (auto& s : EditionSwitches) s = 0;
        g_calls.clear();
        g_maintenance_answer = 1;
        g_pfnCheckMaintenance = &RecordMaintenance;
        platform::SetInstanceLockFolder(folder_.Path());
        DeploySettings().Clear();
    }
    void TearDown() override {
        g_nEdition = 0;
        g_pfnCheckMaintenance = &CheckMaintenance;
        platform::ReleaseSingleInstance();
        platform::SetInstanceLockFolder({});
        DeploySettings().Clear();
    }
    test_support::TempProgramFolder folder_;
};

}  // namespace

TEST_F(InitEditionTest, AppliesEachEditionsSettings) {
    const struct {
        int edition;
        int max_level, full, special, capacity, effect_base, service_switch;
        std::vector<int> switches;
        const char* maintenance_path;
    } cases[] = {
        {0, 95, 800, 1200, 1200, 1232, 1, {10, 11, 13, 15, 16}, nullptr},
        {1, 70, 600, 800, 1200, 139, 1, {3, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18}, nullptr},
        {2, 80, 600, 1200, 1200, 139, 1, {9, 10, 11, 13, 15, 16, 17, 18}, nullptr},
        {3, 70, 600, 800, 1200, 139, 1, {3, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18}, nullptr},
        {4, 95, 600, 1200, 1200, 1232, 1, {10, 11, 13, 15, 16}, nullptr},
        {5, 95, 600, 1200, 1200, 1232, 1, {10, 11, 13, 15}, nullptr},
        {6, 95, 700, 1200, 1400, 1232, 0, {10, 11, 13, 15, 16}, "manutencao/index.php"},
        {7, 85, 700, 800, 1400, 1232, 1, {}, "Veylmessage/Maintenance.aspx"},
        {8, 95, 600, 800, 1200, 1232, 1, {}, "notice/maintenance.aspx"},
        {9, 85, 600, 800, 1200, 1232, 1, {10, 11, 13, 15, 16}, "Maintenance/default.asp"},
        {10, 85, 900, 800, 1200, 1232, 1, {10, 11, 15}, "maintenance/maintenance.html"},
        {11, 60, 600, 800, 1200, 1232, 1, {13}, nullptr},
    };
    DeploySettings().Set("web.maintenance_host.7", "maintenance.example.test");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        SetUp();
        DeploySettings().Set("web.maintenance_host.7", "maintenance.example.test");
        g_nEdition = c.edition;
        EXPECT_EQ(InitEdition(), 1);
        EXPECT_EQ(MaxLevel, c.max_level);
        EXPECT_EQ(ChannelFullLimit, c.full);
        EXPECT_EQ(ChannelFullLimitSpecial, c.special);
        EXPECT_EQ(ChannelCapacity, c.capacity);
        EXPECT_EQ(ChannelEffectBase, c.effect_base);
        EXPECT_EQ(ServiceWindowSwitch, c.service_switch);
        std::vector<int> set;
        for (int i = 0; i < kEditionSwitchCount; ++i) {
            if (EditionSwitches[i]) set.push_back(i);
        }
        EXPECT_EQ(set, c.switches);
        if (c.maintenance_path == nullptr) {
            EXPECT_TRUE(g_calls.empty());
        } else {
            ASSERT_EQ(g_calls.size(), 1u);
            EXPECT_EQ(g_calls[0].path, c.maintenance_path);
            EXPECT_EQ(g_calls[0].port, 80);
            if (c.edition == 7) {
                EXPECT_EQ(g_calls[0].host, "maintenance.example.test");
            } else {
                EXPECT_EQ(g_calls[0].host, std::nullopt);
            }
        }
        platform::ReleaseSingleInstance();
    }
}

TEST_F(InitEditionTest, MaintenanceOrASecondClientInEditionTenStopsTheStart) {
    g_nEdition = 8;
    g_maintenance_answer = 0;
    EXPECT_EQ(InitEdition(), 0);

    g_nEdition = 10;
    platform::InstanceLock other_client;
    ASSERT_TRUE(other_client.Acquire("VeylClient"));
    EXPECT_EQ(InitEdition(), 0);  // closed: the instance test is not reached
    g_maintenance_answer = 1;
    EXPECT_EQ(InitEdition(), 0);
    other_client.Release();
    EXPECT_EQ(InitEdition(), 1);
    EXPECT_EQ(InitEdition(), 1);  // the lock this client took is its own
}

// A client that runs elsewhere on the machine holds the shared lock in /tmp (where the lock goes
// without a runtime folder); every test process has a runtime folder of its own, so that client
// is never taken for a second instance of the one under test.
TEST_F(InitEditionTest, AClientElsewhereOnTheMachineIsNotASecondInstance) {
    platform::SetInstanceLockFolder({});
    const std::string shared = "/tmp/VeylClient-" + std::to_string(getuid()) + ".lock";
    EXPECT_NE(platform::InstanceLockPath("VeylClient"), shared);
    int fd = open(shared.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    flock(fd, LOCK_EX | LOCK_NB);  // a client that really runs may hold it already
    g_nEdition = 10;
    EXPECT_EQ(InitEdition(), 1);
    close(fd);
}
