// The messages about the own items, money, trade, values, the Pran record and the character sheets
// are outside input: the first byte picks one of the forms and whether the header carries the
// form's exact size; the rest is the message from its header on, in a zeroed 20000-byte copy as
// the message road hands it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "field/messages/character_sheet_messages.h"
#include "field/messages/item_messages.h"
#include "field/messages/own_value_messages.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"

namespace {

// Each size is what the header carries when the first byte asks for the exact one, so an entry
// must pair a type with its own struct. kMsgTradeEnd has no body, hence the bare header.
constexpr fuzz_support::MessageForm kForms[] = {{kMsgItemSlot, sizeof(MSG_ItemSlot)},
                                                {kMsgStorageList, sizeof(MSG_StorageList)},
                                                {kMsgMoney, sizeof(MSG_Money)},
                                                {kMsgEquipDurability, sizeof(MSG_EquipDurability)},
                                                {kMsgRepairResult, sizeof(MSG_RepairResult)},
                                                {kMsgTradeContents, sizeof(MSG_TradeContents)},
                                                {kMsgTradeEnd, sizeof(MSG_Header)},
                                                {kMsgCharacterAttributes, sizeof(MSG_CharacterAttributes)},
                                                {kMsgLearnedSkills, sizeof(MSG_LearnedSkills)},
                                                {kMsgCharacterPoints, sizeof(MSG_CharacterPoints)},
                                                {kMsgExpLevel, sizeof(MSG_BaseStats)},
                                                {kMsgPranRecord, sizeof(MSG_PranRecord)},
                                                {kMsgCharacterInfo, sizeof(MSG_CharacterInfo)},
                                                {kMsgCharacterBag, sizeof(MSG_CharacterBag)},
                                                {kMsgInspectCharacter, sizeof(MSG_InspectCharacter)},
                                                {kMsgInspectedPran, sizeof(MSG_InspectedPran)}};
constexpr uint16_t kOwnId = 5;

// Seeds name their form by message type, so they follow the table when its entries move.
int FormOf(uint16_t type) {
    return fuzz_support::FormIndex(kForms, type);
}

// Fields not set here stay zero. The durability is the largest a byte holds.
MSG_ItemSlot Slot(uint8_t byContainer, int16_t sSlot, uint16_t wItemId) {
    MSG_ItemSlot msg{};
    msg.byNotice = 1;
    msg.byContainer = byContainer;
    msg.sSlot = sSlot;
    msg.Item.wItemId = wItemId;
    msg.Item.byDurability = 255;
    return msg;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    using fuzz_support::MessageSeed;
    std::vector<std::vector<uint8_t>> seeds;
    // Eleven containers by seven slots give 77 seeds, each with item id 26000.
    const int slot = FormOf(kMsgItemSlot);
    // The bounds the handlers keep: containers that hold nothing, slots just outside, ids past the
    // tables.
    for (uint8_t container : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 255})
        for (int16_t index :
             {int16_t{-1}, int16_t{9}, int16_t{10}, int16_t{15}, int16_t{84}, int16_t{100}, int16_t{32767}})
            seeds.push_back(MessageSeed(slot, Slot(container, index, 26000)));
    // A small id in an ordinary slot, so that not every slot seed is an extreme; the next one has
    // the largest 16-bit id.
    seeds.push_back(MessageSeed(slot, Slot(1, 5, 1)));
    seeds.push_back(MessageSeed(slot, Slot(0, 9, 65535)));
    MSG_Money money{};
    // Only the top bit of the second half is set: read as one little-endian signed 64-bit amount,
    // the pair is INT64_MIN. The trade seed below uses the same value.
    money.dwMoney[1] = 0x80000000u;
    seeds.push_back(MessageSeed(FormOf(kMsgMoney), money));
    MSG_EquipDurability durability{};
    std::memset(durability.byDurability, 255, sizeof(durability.byDurability));
    seeds.push_back(MessageSeed(FormOf(kMsgEquipDurability), durability));
    MSG_RepairResult repair{};
    repair.nMode = 2;
    // Slot 16 goes with container 0, left by the zeroed struct, and slot 84 with container 1 set
    // below.
    repair.bySlot[0] = 16;
    repair.bySlot[1] = 84;
    repair.byContainer[1] = 1;
    seeds.push_back(MessageSeed(FormOf(kMsgRepairResult), repair));
    MSG_TradeContents trade{};
    trade.Items[0].wItemId = 65535;
    trade.dwMoney[1] = 0x80000000u;
    trade.byLocked = 1;
    seeds.push_back(MessageSeed(FormOf(kMsgTradeContents), trade));
    MSG_CharacterAttributes attributes{};
    // A negative speed, and below it a negative level, try the signed fields under zero.
    attributes.sSpeed = -1;
    seeds.push_back(MessageSeed(FormOf(kMsgCharacterAttributes), attributes));
    MSG_CharacterPoints points{};
    points.sLevel = -1;
    seeds.push_back(MessageSeed(FormOf(kMsgCharacterPoints), points));
    MSG_PranRecord pran{};
    pran.Block.byValue28 = 255;
    // Fills the text to its last byte, so no terminating zero is left inside it.
    std::memset(pran.Block.szText, 'p', sizeof(pran.Block.szText));
    seeds.push_back(MessageSeed(FormOf(kMsgPranRecord), pran));
    MSG_CharacterInfo sheet{};
    // Level index and class are both one below zero, where a table lookup would land before its
    // first entry; the experience is the lowest 64-bit value.
    sheet.sLevelIndex = -1;
    sheet.cClass = -1;
    sheet.llExp = INT64_MIN;
    seeds.push_back(MessageSeed(FormOf(kMsgCharacterInfo), sheet));
    MSG_CharacterBag bag{};
    // Every bag place holds an item, so the whole bag is walked with a nonzero id in each place.
    for (ItemInstance& item : bag.Bag) item.wItemId = 1;
    bag.llMoney = INT64_MIN;
    seeds.push_back(MessageSeed(FormOf(kMsgCharacterBag), bag));
    MSG_InspectCharacter inspected{};
    // The other end from the sheet above: 127 and 32767 are the largest signed 8-bit and 16-bit
    // values, while the emblem is negative.
    inspected.cClass = 127;
    inspected.cEmblem = -1;
    inspected.sLevelIndex = 32767;
    seeds.push_back(MessageSeed(FormOf(kMsgInspectCharacter), inspected));
    // An all-zero record, the plain case beside the extremes.
    seeds.push_back(MessageSeed(FormOf(kMsgInspectedPran), MSG_InspectedPran{}));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The world is asked for before the input is looked at, so even an empty input reaches this
    // call.
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    // The size goes on unchecked, zero included, and OfferMessage works out the form from the
    // table. Both outcomes return 0, the value that lets libFuzzer keep an input in its corpus.
    if (!fuzz_support::OfferMessage(world, kForms, data, size)) return 0;
    return 0;
}
