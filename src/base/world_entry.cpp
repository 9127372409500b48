#include "base/world_entry.h"

#include <algorithm>

int32_t PingRoundTrip = 0;
int32_t LatencyAllowance = 0;
int32_t ServerClockOffset = 0;
int32_t g_nSessionNumber = 0;
int8_t g_cIntroFlag = 0;
uint32_t g_dwCharacterOptionValue = 0;
int32_t g_nSpeedCap = 0;
int SelectedCharacterSlot = -1;
int32_t g_bStoryRunning = 0;

namespace {
constexpr int64_t kAllowanceFloor = 150;
constexpr int64_t kAllowanceCeiling = 200;
}  // namespace

int32_t LatencyAllowanceFor(int64_t nRoundTrip) {
    if (nRoundTrip < 0) return 0;
    if (nRoundTrip >= kAllowanceCeiling) return static_cast<int32_t>(kAllowanceCeiling);
    return static_cast<int32_t>(std::clamp(2 * nRoundTrip + 10, kAllowanceFloor, kAllowanceCeiling));
}

void SetPingRoundTrip(int32_t nRoundTrip) {
    PingRoundTrip = nRoundTrip;
    LatencyAllowance = LatencyAllowanceFor(nRoundTrip);
}
