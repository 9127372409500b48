#include "base/login_state.h"

#include <algorithm>

int g_nServerGroup = 0;
uint16_t OwnCharacterId = 0;
int CurrentChannelIndex = 0;
int32_t g_nMoveKey = 0;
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
