#include "field/items/item_use_messages.h"

#include "field/core/field_scene_rules.h"

void SendUseItem(int32_t nMode, int32_t nSlot, int32_t nValue) {
    MSG_UseItem msg{};
    msg.nFrom = nMode;
    msg.nSlot = nSlot;
    msg.nValue = nValue;
    SendTypedRecord(msg, kMsgUseItem);
}

void SendUseSkillItem(int32_t nBagSlot) {
    MSG_UseSkillItem msg{};
    msg.nBagSlot = nBagSlot;
    SendTypedRecord(msg, kMsgUseSkillItem);
}
