#include "frame/edition_start.h"

#include "base/edition.h"
#include "data/exp_tables.h"
#include "data/web_requests.h"
#include "frame/startup.h"

int (*g_pfnCheckMaintenance)(const char* path, const char* host, int port) = &CheckMaintenance;

namespace {

struct EditionSettings {
    int max_level;  // -1 keeps the current cap
    int full_limit;
    int full_limit_special;
    int capacity;
    const int* switches;  // numbers of the switches set to 1, ended by -1
    const char* maintenance_path;
};

constexpr int kSwitchesBase[] = {10, 11, 13, 15, 16, -1};
constexpr int kSwitches1And3[] = {3, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, -1};
constexpr int kSwitches2[] = {9, 10, 11, 13, 15, 16, 17, 18, -1};
constexpr int kSwitches5[] = {10, 11, 13, 15, -1};
constexpr int kSwitches10[] = {10, 11, 15, -1};
constexpr int kSwitches11[] = {13, -1};
constexpr int kSwitchesNone[] = {-1};

constexpr EditionSettings kEditionSettings[12] = {
    {95, 800, 1200, 1200, kSwitchesBase, nullptr},
    {-1, 600, 800, 1200, kSwitches1And3, nullptr},
    {80, 600, 1200, 1200, kSwitches2, nullptr},
    {-1, 600, 800, 1200, kSwitches1And3, nullptr},
    {95, 600, 1200, 1200, kSwitchesBase, nullptr},
    {95, 600, 1200, 1200, kSwitches5, nullptr},
    {95, 700, 1200, 1400, kSwitchesBase, "manutencao/index.php"},
    {85, 700, 800, 1400, kSwitchesNone, "Veylmessage/Maintenance.aspx"},
    {95, 600, 800, 1200, kSwitchesNone, "notice/maintenance.aspx"},
    {85, 600, 800, 1200, kSwitchesBase, "Maintenance/default.asp"},
    {85, 900, 800, 1200, kSwitches10, "maintenance/maintenance.html"},
    {60, 600, 800, 1200, kSwitches11, nullptr},
};

}  // namespace

int InitEdition() {
    if (g_nEdition != 1 && g_nEdition != 2 && g_nEdition != 3) ChannelEffectBase = 1232;
    if (g_nEdition < 0 || g_nEdition > 11) return 1;
    const EditionSettings& settings = kEditionSettings[g_nEdition];
    if (settings.max_level >= 0) MaxLevel = settings.max_level;
    ChannelFullLimit = settings.full_limit;
    ChannelFullLimitSpecial = settings.full_limit_special;
    ChannelCapacity = settings.capacity;
    for (const int* s = settings.switches; *s >= 0; ++s) EditionSwitches[*s] = 1;
    if (g_nEdition == 6) ServiceWindowSwitch = 0;
    if (settings.maintenance_path == nullptr) return 1;

    int open = g_pfnCheckMaintenance
                   ? g_pfnCheckMaintenance(settings.maintenance_path, MaintenanceHost(g_nEdition), 80)
                   : 1;
    if (open == 0) return 0;
    if (g_nEdition == 10 && FindRunningClient()) return 0;
    return open;
}
