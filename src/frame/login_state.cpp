#include "frame/login_state.h"

#include <algorithm>

int g_nServerGroup = 0;
uint16_t OwnCharacterId = 0;
int CurrentChannelIndex = 0;
int32_t LoginSessionId = 0;
uint32_t LoginKey = 0;
char LoginAccountName[kLoginAccountNameSize] = {};
uint8_t CharacterListRecord[kCharacterListRecordSize] = {};
char LoginPinPrefix[4] = {};
int ServerSortMode = 0;
int32_t ChannelValuesA[kChannelValueCount] = {};
int32_t ChannelValuesB[kChannelValueCount] = {};
int32_t g_nAccountNumber = 0;
uint8_t g_nSelectedSlot = 0;
int PingRoundTrip = 0;
int LatencyAllowance = 0;

int LatencyAllowanceFor(int nRoundTrip) {
    if (nRoundTrip < 0) return 0;
    const int64_t allowance = 2 * static_cast<int64_t>(nRoundTrip) + 10;
    return static_cast<int>(std::clamp<int64_t>(allowance, 150, 200));
}

void SetPingRoundTrip(int nRoundTrip) {
    PingRoundTrip = nRoundTrip;
    LatencyAllowance = LatencyAllowanceFor(nRoundTrip);
}
