#include "navigation/auto_hunting.h"

#include <cstring>

#include "frame/msg_header.h"

namespace {

constexpr uint16_t kMsgObjectValue = 0x1014;
constexpr uint16_t kMsgHuntingState = 0x3097;

}  // namespace

int AutoHunting::OnPacket(int, char* pMsg) {
    if (pMsg == nullptr) return 0;
    uint16_t type = 0;
    std::memcpy(&type, pMsg + offsetof(MSG_Header, Type), sizeof(type));
    switch (type) {
        case kMsgHuntingState:
            OnStatePacket(pMsg);
            return 1;
        case kMsgObjectValue:
            // Stub until the hunting is built: the named character's stance and mode are not
            // applied yet; the message is taken all the same.
            return 1;
        default:
            return 0;
    }
}
