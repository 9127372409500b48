// The buff records, hot-key slots, Pran skill ranks, party groups, members, target marks and
// invitations, titles, skill presets and character values are outside input: the first byte picks
// one of the forms (a spawn to bring a character in first) and whether the header carries the
// form's exact size; the rest is the message from its header on, in a zeroed 20000-byte copy as the
// message road hands it.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "field/messages/buff_messages.h"
#include "field/messages/hotkey_party_messages.h"
#include "field/messages/spawn_messages.h"
#include "field/messages/title_messages.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"

namespace {

// Runs the buff, hot-key, party, title and skill message handlers on one packet per input. The
// table pairs each message type with its exact size, and both sides use it: a seed stores the
// row's index in its leading byte, and the entry point hands the same table to OfferMessage. The
// order of the rows is therefore part of the input format, and moving one gives inputs already
// saved another meaning. Seeds are built from zeroed messages in which just a few fields are set,
// mostly to edge values.
constexpr fuzz_support::MessageForm kForms[] = {{kMsgSpawnObject, sizeof(MSG_SpawnObject)},
                                                {kMsgObjectBuffs, sizeof(MSG_BuffRecord)},
                                                {kMsgObjectBuffsShort, sizeof(MSG_BuffRecordShort)},
                                                {kMsgObjectBuffsMini, sizeof(MSG_BuffRecordMini)},
                                                {kMsgObjectBuffsSmall, sizeof(MSG_BuffRecordSmall)},
                                                {kMsgHotkeySlot, sizeof(MSG_HotKeySlot)},
                                                {kMsgPranSkillState, sizeof(MSG_PranSkillValues)},
                                                {kMsgPartyMemberState, sizeof(MSG_PartyMemberState)},
                                                {kMsgPartyMemberValue, sizeof(MSG_PartyMemberValue)},
                                                {kMsgPartyGroup, sizeof(MSG_PartyGroup)},
                                                {kMsgPartyInvite, sizeof(MSG_PartyInvite)},
                                                {kMsgPartyMarks, sizeof(MSG_PartyTargetMarks)},
                                                {kMsgTitleGained, sizeof(MSG_TitleGained)},
                                                {kMsgTitleFlags, sizeof(MSG_TitleFlags)},
                                                {kMsgObjectTitleText, sizeof(MSG_ObjectTitleText)},
                                                {kMsgSkillPresets, sizeof(MSG_SkillPresets)},
                                                {kMsgCharacterValue, sizeof(MSG_CharacterValue)}};
// The same id goes to FuzzWorld and into the seeds as a sender, so those seeds address the own
// character; the two uses must stay equal.
constexpr uint16_t kOwnId = 5;
// The id the spawn seed carries as its sender; later seeds reuse it as sender, party member,
// leader, inviter and marked target.
constexpr uint16_t kPlayer = 30;

// Looks the row up by type, so seeds need no index literals and follow the table when rows are
// moved.
int FormOf(uint16_t type) {
    return fuzz_support::FormIndex(kForms, type);
}

// Byte 0 of a seed is the form choice and the message header starts at byte 1, hence the 1 added
// to the field's offset. The sender is patched into the finished bytes because the message comes
// in as const.
template <typename T>
std::vector<uint8_t> Seed(uint16_t sender, const T& message) {
    std::vector<uint8_t> seed = fuzz_support::MessageSeed(FormOf(message.Header.Type), message);
    std::memcpy(seed.data() + 1 + offsetof(MSG_Header, SenderId), &sender, sizeof(sender));
    return seed;
}

// The type has to be set here, since Seed finds the form through it. All other fields, the
// header's size included, start at zero.
template <typename T>
T Message(uint16_t type) {
    T message{};
    message.Header.Type = type;
    return message;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    MSG_SpawnObject spawn = Message<MSG_SpawnObject>(kMsgSpawnObject);
    spawn.sEquip[0] = 11;
    spawn.fX = 300;
    spawn.fZ = 310;
    spawn.nMaxHP = spawn.nHP = spawn.nMaxMP = spawn.nMP = 100;
    seeds.push_back(Seed(kPlayer, spawn));
    // The sender names the character the buffs belong to: the own one, the spawned player, and
    // 9999, an id that no spawn seed brings in.
    for (uint16_t sender : {kOwnId, kPlayer, uint16_t{9999}}) {
        MSG_BuffRecord buffs = Message<MSG_BuffRecord>(kMsgObjectBuffs);
        const int16_t ids[] = {-5, 32767, 961, 12000};
        const uint32_t ends[] = {0, 0xFFFFFFFF, 1'700'000'000, 1};
        // The four entries are spread over the record at indices 0, 19, 38 and 57, with empty
        // entries between them, so a handler that stops at the first empty one is told apart from
        // one that walks the whole list.
        for (int i = 0; i < 4; ++i) {
            buffs.sId[i * 19] = ids[i];
            buffs.dwEnd[i * 19] = ends[i];
        }
        seeds.push_back(Seed(sender, buffs));
    }
    MSG_BuffRecordMini mini = Message<MSG_BuffRecordMini>(kMsgObjectBuffsMini);
    mini.sId[0] = 961;
    mini.dwEnd[0] = 0xFFFFFFFF;
    seeds.push_back(Seed(kOwnId, mini));
    std::vector<uint8_t> off_by_one = Seed(kOwnId, mini);
    // The mask clears bit 0x80 and keeps the low seven bits, so the form stays the mini buff
    // record while its size is no longer stated as exact.
    off_by_one[0] &= 0x7F;  // the length that arrived, one byte short
    off_by_one.pop_back();
    seeds.push_back(off_by_one);
    seeds.push_back(Seed(kPlayer, Message<MSG_BuffRecordSmall>(kMsgObjectBuffsSmall)));
    seeds.push_back(Seed(kPlayer, Message<MSG_BuffRecordShort>(kMsgObjectBuffsShort)));
    // Five slots, from below zero to the largest 32-bit value, times two kinds give ten seeds.
    for (int32_t slot : {-1, 3, 26, 32, 0x7FFFFFFF}) {
        for (int32_t kind : {2, 3}) {
            MSG_HotKeySlot hot_key = Message<MSG_HotKeySlot>(kMsgHotkeySlot);
            hot_key.nSlot = slot;
            hot_key.nKind = kind;
            // The id is 0x20001 and needs more than 16 bits; code that kept just the low half
            // would see 1.
            hot_key.nId = 131073;
            seeds.push_back(Seed(0, hot_key));
        }
    }
    seeds.push_back(Seed(0, Message<MSG_PranSkillValues>(kMsgPranSkillState)));
    MSG_PartyMemberState member = Message<MSG_PartyMemberState>(kMsgPartyMemberState);
    member.sId = kPlayer;
    seeds.push_back(Seed(0, member));
    MSG_PartyMemberValue place = Message<MSG_PartyMemberValue>(kMsgPartyMemberValue);
    place.nId = kPlayer;
    seeds.push_back(Seed(0, place));
    // The group index is a byte, so 255 is its upper end; 3 and 4 are neighbours, to hit both
    // sides of a limit between them.
    for (uint8_t group : {uint8_t{0}, uint8_t{3}, uint8_t{4}, uint8_t{255}}) {
        MSG_PartyGroup party = Message<MSG_PartyGroup>(kMsgPartyGroup);
        party.Group.sIds[0] = kOwnId;
        party.Group.sIds[1] = kPlayer;
        party.Group.sIds[2] = 2047;
        party.Group.sLeaderId = kPlayer;
        party.Group.byGroupIndex = group;
        party.Group.sFaction[1] = 1500;
        // The names are filled to the last byte with no terminator, so a reader has to stop at the
        // field's size.
        std::memset(party.Group.szNames, 'n', sizeof(party.Group.szNames));
        seeds.push_back(Seed(0, party));
    }
    MSG_PartyInvite invite = Message<MSG_PartyInvite>(kMsgPartyInvite);
    invite.nInviterId = kPlayer;
    std::memset(invite.szLabel, 'w', sizeof(invite.szLabel));
    seeds.push_back(Seed(0, invite));
    MSG_PartyTargetMarks marks = Message<MSG_PartyTargetMarks>(kMsgPartyMarks);
    // Slots 0, 3 and 6 get kind 0x80 and the others their own index: 0x80, 1, 2, 0x80, 4, 5, 0x80,
    // 7. The first four mark the player 30, the last four the negative ids -5 to -8.
    for (int i = 0; i < 8; ++i) {
        marks.byMarkKind[i] = static_cast<uint8_t>(i % 3 == 0 ? 0x80 : i);
        marks.sMarkedId[i] = static_cast<int16_t>(i < 4 ? kPlayer : -1 - i);
    }
    seeds.push_back(Seed(0, marks));
    // Title -1 and title 256 lie just outside the range of a byte, one on each side.
    for (auto [title, level] : {std::pair{5, 2}, std::pair{-1, 0}, std::pair{256, 0}, std::pair{3, 4}}) {
        MSG_TitleGained gained = Message<MSG_TitleGained>(kMsgTitleGained);
        gained.nTitle = title;
        gained.nLevel = level;
        seeds.push_back(Seed(0, gained));
    }
    seeds.push_back(Seed(0, Message<MSG_TitleFlags>(kMsgTitleFlags)));
    for (uint16_t sender : {kOwnId, kPlayer, uint16_t{2048}}) {
        MSG_ObjectTitleText title = Message<MSG_ObjectTitleText>(kMsgObjectTitleText);
        title.nTitle = 0x1FF;
        title.nLevel = 9;
        seeds.push_back(Seed(sender, title));
    }
    seeds.push_back(Seed(0, Message<MSG_SkillPresets>(kMsgSkillPresets)));
    // Kinds 8 and 16 come twice with different indices, so that one kind is tried at more than one
    // place; the value is -1 throughout.
    for (auto [kind, index] : {std::pair{8, -1}, std::pair{8, 96}, std::pair{14, 33}, std::pair{16, 30},
                               std::pair{16, 5}, std::pair{25, 0}}) {
        MSG_CharacterValue value = Message<MSG_CharacterValue>(kMsgCharacterValue);
        value.nKind = kind;
        value.nIndex = index;
        value.nValue = -1;
        seeds.push_back(Seed(0, value));
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length is not checked here because this function never reads the data itself; an empty
    // input goes on to OfferMessage.
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    // Both outcomes return 0, since libFuzzer takes 0 as a normally finished run, whether or not a
    // message was offered.
    if (!fuzz_support::OfferMessage(world, kForms, data, size)) return 0;
    return 0;
}
