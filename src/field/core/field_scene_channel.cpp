// The entry check of the two special channels (15 and 16): the group's current populations are
// asked for first, then the move is refused when the player is there already, the channel is
// closed or full, or the character has no nation.
#include "base/login_state.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "field/core/field_scene_ab.h"
#include "scene/login_scene.h"

namespace {

constexpr int kWarChannel = 15;
constexpr int kSecondChannel = 16;
constexpr int kWarChannelLimit = 1000;
constexpr int kSecondChannelLimit = 600;

}  // namespace

int JFieldSceneAB::CheckChannelEntry(int nChannel) {
    QueryChannelPopulations(g_nServerGroup);
    if (nChannel != kWarChannel && nChannel != kSecondChannel) return 1;
    if (CurrentChannelIndex == nChannel) {
        ShowNoticeText(1011);
        return 0;
    }
    const bool groupKnown = g_nServerGroup >= 0 && g_nServerGroup < kServerGroupCount;
    const int population = groupKnown ? g_ServerTable[g_nServerGroup][nChannel].nCurrent : 0;
    if (population == -1) {
        ShowNoticeText(nChannel == kWarChannel ? 1534 : 9);
        return 0;
    }
    if (population > (nChannel == kWarChannel ? kWarChannelLimit : kSecondChannelLimit)) {
        ShowNoticeText(43);
        return 0;
    }
    if (OwnRecord().cNation == 0) {
        ShowNoticeText(749);
        return 0;
    }
    return 1;
}
