// The scene manager's records: the block-list names, and the globals every layer reads.
#include "data/object_manager_state.h"

#include <cstring>

#include "platform/system/system.h"

ObjectManagerState* g_pObjectManager = nullptr;
int g_bSceneSwitching = 0;

int ObjectManagerState::FindNameSlot(const char* szName) const {
    if (szName == nullptr) return -1;
    for (int i = 0; i < kNameSlotCount; ++i) {
        if (m_nNameSlotTime[i] == 0) continue;
        if (std::strncmp(m_szNameSlot[i], szName, kNameSlotLength) == 0) return i;
    }
    return -1;
}

int ObjectManagerState::FirstFreeNameSlot() const {
    for (int i = 0; i < kNameSlotCount; ++i) {
        if (m_nNameSlotTime[i] == 0) return i;
    }
    return -1;
}

int ObjectManagerState::AddNameSlot(const char* szName) {
    if (szName == nullptr) return -1;
    const int i = FirstFreeNameSlot();
    if (i < 0) return -1;
    std::memset(m_szNameSlot[i], 0, kNameSlotLength);
    std::strncpy(m_szNameSlot[i], szName, kNameSlotLength - 1);
    int32_t now = static_cast<int32_t>(platform::GetWallClockSeconds());
    // A clock at the epoch would leave the slot looking free.
    m_nNameSlotTime[i] = now != 0 ? now : 1;
    return i;
}
