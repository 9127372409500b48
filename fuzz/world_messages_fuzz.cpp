// The game server's messages in the world, with the frames between them, are outside input: the
// world scene runs headless (the recording device, nine zones, the own character and three others
// in view) and the input is a run of records, each a 16-bit little-endian word: with its top bit
// set it is a frame step of the low 15 bits' milliseconds (the clock moves on, the scene updates
// and draws); otherwise that many bytes follow, one message from its head on, delivered through
// the road's zeroed copy. Delayed results, fades and walks thus fall due between the messages.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "support/writers/headless_world.h"
#include "support/writers/world_message_writers.h"

namespace {

namespace ts = test_support;
using World = ts::HeadlessWorld;

// Plays a run of records against a headless world: each record is either a message handed to the
// scene or a frame that moves its clock on. The entry point walks the input with one offset, reads
// a 16-bit word and lets this top bit choose between Step and Deliver. The seeds are written in
// the same form by PutWord and Seed, so a change to the record layout has to be made on both
// sides. The world is built on the first input and used again by the later ones, so what messages
// leave in the scene can still be there when the next input starts.
constexpr uint16_t kStep = 0x8000;

// Writes the low byte first, the order in which the entry point puts the word together again:
// 0x8190 becomes 0x90, 0x81. The casts keep only the low eight bits of each part.
void PutWord(std::vector<uint8_t>& out, uint16_t word) {
    out.push_back(static_cast<uint8_t>(word));
    out.push_back(static_cast<uint8_t>(word >> 8));
}

// One message, then two frames: one at once and one 400 ms on.
std::vector<uint8_t> Seed(const std::vector<uint8_t>& message) {
    std::vector<uint8_t> seed;
    // The length shares its word with the step bit, so a message must stay below 0x8000 bytes; a
    // longer one would have its length read as a frame step.
    PutWord(seed, static_cast<uint16_t>(message.size()));
    seed.insert(seed.end(), message.begin(), message.end());
    // 0x8010, a step of 16 ms: the scene updates and draws soon after the message, while what it
    // started is still under way.
    PutWord(seed, kStep | 16);
    // 0x8190, a step of 400 ms, which brings the clock to 416 ms after the message. Work that was
    // not yet due in the first frame can come due in this one.
    PutWord(seed, kStep | 400);
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    // Two units from the own character on both axes, so that what the messages place or move is
    // close to it.
    const float x = World::kOwnX + 2, z = World::kOwnZ + 2;
    // The delay of 300 lies between the two frames of a seed, at 16 and 416 ms, so if it counts
    // milliseconds the result is still pending in the first frame and due in the second.
    ts::ObjectActionFields action{.sender = World::kMonsterId, .skill = 1, .x = x, .z = z, .delay = 300};
    // The first entry names the sender itself and leaves its other values at their defaults; the
    // second carries the damage to another character. The same action then serves the full and the
    // short message, so both forms are seeded with equal values.
    action.entries[0] = {.id = World::kMonsterId};
    action.entries[1] = {.id = World::kPlayerId, .damage = 40, .hp_after = 60, .x = x, .z = z};
    // Each entry becomes a seed of its own. Plain messages come first, then ones whose numbers lie
    // at or past an edge: -1, 255, 65535, 0x7FFFFFFF. The smallest int is written as -2147483647 -
    // 1 because 2147483648 does not fit an int. Packed words are spelled by their parts: 3 << 8 |
    // 1 << 16 is 768 + 65536 = 66304. Names such as the 16-letter ones carry no terminator of
    // their own within those letters. New kinds of message belong here, as random bytes seldom
    // form a valid head and a fitting length together.
    const std::vector<std::vector<uint8_t>> messages = {
        ts::SpawnObjectMessage({.id = 40, .name = "Wren", .x = x, .z = z, .guild = "Elms"}),
        ts::SpawnObjectShortMessage({.id = 3001, .x = x, .z = z, .max_hp = 200, .hp = 200}, 12),
        ts::RemoveObjectMessage(World::kPlayerId, 1),
        ts::RelationFlagMessage(World::kPlayerId, 1),
        ts::ObjectValuesMessage(World::kPlayerId, 7, 3),
        ts::BandCountMessage(World::kOwnId, 4),
        ts::VehicleGoneMessage(1),
        ts::ObjectActionMessage(action),
        ts::ObjectActionShortMessage(action),
        ts::SpellStartMessage(
            {.caster = World::kOwnId, .skill = 1, .target = World::kMonsterId, .x = x, .z = z}),
        ts::SpellCancelMessage(World::kOwnId, 1),
        ts::SkillCooldownMessage(1, 10, 2000),
        ts::ObjectMoveMessage({.id = World::kPlayerId, .x = x + 10, .z = z}),
        ts::ObjectMoveMessage({.id = World::kOwnId, .x = x, .z = z, .flags = ts::kMovePlaced}),
        ts::ObjectStateMessage(World::kPlayerId, 1),
        ts::StanceMessage(World::kPlayerId, 2),
        ts::HpMpMessage({.id = World::kMonsterId, .max_hp = 200, .hp = 160, .display_mode = 1}),
        ts::ItemUseResultMessage(World::kPlayerId, 1),
        // Flag bits: attached models, display bytes, nation effects and the buff-ending request.
        ts::SpawnObjectMessage(
            {.id = 40, .name = "Wren", .x = x, .z = z, .appear_flags = 0xFC, .second_flags = 0x62}),
        ts::SpawnObjectShortMessage({.id = 3001, .x = x, .z = z, .appear_flags = 0x94, .second_flags = 0xFF},
                                    12),
        ts::ItemUseResultMessage(World::kOwnId, 0x1FF),
        ts::NationLabelMessage({.id = World::kPlayerId, .nation = 2, .guild = 9, .guild_name = "Elms"}),
        ts::SpecialCooldownMessage(1500, 0),
        ts::StateIconMessage(1),
        ts::PingMessage(),
        // Quests, results, prompts and small values, at the edges of their tables.
        ts::QuestUpdateMessage(
            {.quest_id = 6200, .objective_kinds = {44}, .objective_values = {30}, .state = 1}),
        ts::QuestUpdateMessage({.quest_id = 7168}),
        ts::QuestRemovedMessage(6200),
        ts::Int32Message(0x1C67, {6144}),
        ts::Int32Message(0x302E, {24, 1}),
        ts::Int32Message(0x302E, {27, 26000, 5, 3}),
        ts::Int32Message(0x302E, {10, 80}),
        ts::Int32Message(0x303C, {12000}, World::kPlayerId),
        ts::Int32Message(0x3015, {World::kPlayerId}),
        ts::Int32Message(0x3042, {World::kPlayerId, 5}),
        ts::Int32Message(0x3C7C, {5, 120, 340}),
        ts::Int32Message(0x10AF, {7}),
        ts::Int32Message(0x1015, {11, 2}),
        ts::Int32Message(0x3036, {World::kPlayerId, -2147483647 - 1, 11}),
        ts::HeaderOnly(0x303A),
        ts::Int32Message(0x3041, {1, 2, 3}),
        ts::ExchangeAnnouncementMessage("sixteen-letters!", 1, 2, 26000, 4),
        ts::PranNameMessage(1, "sixteen-letters!"),
        ts::VerificationPromptMessage(0, {4096, 1, -1, 2}),
        ts::Int32Message(0x1098, {100}),
        ts::Int32Message(0x1090, {4}),
        ts::MarkerMessage(3, 1, 1),
        ts::CooldownBlockMessage(1, {5}),
        ts::Int32Message(0x101B, {50, 0}),
        ts::Int32Message(0x3039, {0, 1}),
        ts::OpenWindowMessage(9),
        ts::OpenWindowMessage(0x7FFFFFFF),
        ts::CloseWindowMessage(14),
        ts::CloseWindowMessage(-1),
        ts::NpcTalkMessage(World::kMonsterId),
        ts::NpcTalkMessage(65535),
        ts::NpcMenuMessage(World::kMonsterId, 12, {1, 2, 0, 4}),
        ts::NpcMenuMessage(0, 15, {}),
        ts::DialogueOpenMessage(World::kMonsterId),
        ts::DialogueChoiceMessage(8, 1, std::string(64, 'x'), 0xFFFFFFFF),
        ts::HeaderOnly(ts::service_type::kDialogueCleared),
        ts::HeaderOnly(ts::service_type::kNpcTalkEnd),
        ts::TableCheckSumMessage({{.size = 10, .modified = 5, .sum = 7}}),
        // Sales, auctions, mails, item-work results and small stores, at the edges of their tables.
        ts::SalePageMessage({{1, 2, 500, std::string(16, 's'), 26000}, {3, 4, 5, "Bo", 30}}, 81, 0),
        ts::Resized(ts::SalePageMessage({}, 0, 0), 2583),
        ts::OwnSaleListMessage({{1, 2, 5, "", 0}, {3, 4, 5, "", 30}}),
        ts::SaleEntryGoneMessage(0x3F0C, 3, 4, 0, 1),
        ts::SaleEntryGoneMessage(0x3F10, 1, 2, 1, 0),
        ts::AuctionListMessage({.proceeds = -1,
                                .listed = {30},
                                .second = {31},
                                .third = {26000},
                                .named_slot = 0,
                                .name = std::string(20, 'n')}),
        ts::AuctionEntryMessage({1, 12, 0, 30}),
        ts::AuctionEntryMessage({1, -1, 0, 30}),
        ts::AuctionAreaMessage(7, {{1, 0, 1, 30}}),
        ts::Int32Message(0x3C44, {-1, 0x7FFFFFFF}),
        ts::MailListMessage({{1, 1, std::string(40, 'm'), 1}}, 1),
        ts::Int32Message(0x3F1B, {-2147483647 - 1}),
        ts::Int32Message(0x3F18, {0, 0, 0, 0, 3 << 8 | 1 << 16}),
        ts::MailsDeletedMessage({{{1, 1, 32, 1}, {1, 1, 0, 0}, {1, 1, 0, 1}}}),
        ts::AttachmentTakenMessage(1, 1, 255, 1),
        ts::Int32Message(0x3F16, {0, 0, 0, 0, 0}),
        ts::HeaderOnly(0x3F15),
        ts::OptionChangeResultMessage(17, 26000, {-3, -2147483647 - 1, 0}, {0, 2, 1}),
        ts::OptionChangeResultMessage(22, 0, {1, 1, 1}, {2, 2, 2}),
        ts::Int32Message(0x302E, {2, 2}),
        ts::RandomBoardMessage(2, 2, 0, 26000, 1),
        ts::Int32Message(0x108F, {0}),
        ts::Int32Message(0x108F, {30}),
        ts::Int32Message(0x303D, {5, -1}),
        ts::Int32Message(0x304A, {5, 1, 1}),
        ts::Int32Message(0x101F, {0x00090008}),
        ts::Int32Message(0x30A0, {1}),
        ts::Int32Message(0x30A4, {1}),
        // The guild, its members and storage, the special skills, the nations and the government.
        ts::GuildInfoMessage({.guild_id = 9, .name = std::string(20, 'n'), .notice = std::string(131, 'x')}),
        ts::GuildMemberBatchMessage({{.id = 0}, {.id = 7, .grade = 4}, {.id = -1}, {.id = 9, .grade = 255}}),
        ts::GuildMemberAddedMessage({.id = 11}),
        ts::GuildMemberPointsMessage(7, 100, 5, 2),
        ts::GuildMemberOnlineMessage(9, 1),
        ts::Int32Message(ts::community_type::kGuildMemberGrade, {7, 6}),
        ts::Int32Message(ts::community_type::kGuildMemberRemoved, {9}),
        ts::Int32Message(ts::community_type::kGuildLeft, {2}),
        ts::AllianceSummaryMessage(3, {{{1, 0, "Oaks"}, {2, 9, "Far"}, {}, {}}}),
        ts::AllDevirInfoMessage(6, {0, -1, 1, 0x7FFFFFFF, 100}),
        ts::Int32Message(ts::community_type::kExpGained, {100, 20, 30}),
        ts::Int32Message(ts::community_type::kQuestNotice, {7168}),
        ts::Int32Message(ts::community_type::kSpecialBuffApplied, {7300, 60}),
        ts::Int32Message(ts::community_type::kSpecialSkillLearned, {7551}),
        ts::SpecialTotalMessage(3, 7, -5),
        ts::EventScheduleMessage(1, {-1, 32767, 1798, 1800, 5}, 127, 1),
        ts::TerritoryOwnersMessage({0, 7, 2, 9, 4}),
        ts::OwnNationFiguresMessage({.sum = -1, .rank = -1}),
        ts::Int32Message(ts::community_type::kSiegeValue, {4, 80, 3, 1}),
        ts::Int32Message(ts::community_type::kWarCountdown, {0x7FFFFFFF}),
        ts::GovernmentMessage({.allied_nation = 127, .deadline = -1, .alliance_name = std::string(28, 'a')}),
        ts::AllianceMessage(0, 0, ""),
        ts::AllianceNameMessage(std::string(40, 'z')),
        // War, vehicles, timed panels, battle rooms and arenas, with odd grades, maxima, indexes,
        // kinds, slots and unterminated texts.
        ts::Int32Message(ts::war_type::kWarMode, {3599, 0}),
        ts::Int32Message(ts::war_type::kWarCountdowns, {60, 0, -1}),
        ts::WarNationBytesMessage(ts::war_type::kWarStanding, {4, 255, 3, 0, 2}),
        ts::Int32Message(ts::war_type::kWarGaugePairs, {5, 0, 7, -3, 2, 0, -1, 4, 2, 10}),
        ts::VehicleMessage({.index = 3, .state = 3, .kind = 1}),
        ts::VehicleMessage({.index = 3, .state = 2, .kind = 0}),
        ts::VehicleMessage({.index = 15, .kind = 1}),
        ts::VehicleMessage({.index = 2, .kind = 255}),
        ts::ZoneRecordsMessage({}, 30),
        ts::SecondBuffSetMessage({1, 0, 12000, 65535, 2, 3}, {5, 9, 9, 0, 0xFFFFFFFF, 1}),
        ts::Int32Message(ts::war_type::kEventPhase, {2, 10}),
        ts::Int32Message(ts::war_type::kEventPhase, {6, 10}),
        ts::Int32Message(ts::war_type::kSpeedLimit, {1}),
        ts::BattleRoomFullMessage({.name = std::string(48, 'r'), .mode = 2, .team_size = 255},
                                  {ts::BattleSlotRecord(std::string(16, 'n'), 5)}, 255),
        ts::BattleRoomCreatedMessage({.mode = 2}, {}, 47, 3),
        ts::BattleRoomJoinedMessage({}, ts::BattleSlotRecord("Ash", 255)),
        ts::BattleRoomInfoMessage(std::string(32, 'x'), {1, 2, 3, 4, 5}),
        ts::BattleRoomSlotMoveMessage(5, 48),
        ts::BattleRoomReadyMessage(63, 1),
        ts::BattleRoomChatMessage(5, std::string(16, 'n'), std::string(128, 't')),
        ts::Int32Message(ts::war_type::kBattleRoomSlotClear, {-1}),
        ts::Int32Message(ts::war_type::kBattleRoomOwnSlot, {255}),
        ts::BattleStartMessage(2),
        ts::BattleTeamsMessage({{0, World::kPlayerId}, {47, World::kOwnId}}),
        ts::BattleResultMessage({.rows = {{.slot = 3, .name = std::string(16, 'a'), .c = 255}}, .kind = 255}),
        ts::BattleMemberValueMessage(World::kOwnId, 0),
        ts::Int32Message(ts::war_type::kArenaCountdown, {120, 14}),
        ts::Int32Message(ts::war_type::kArenaCountdown, {-5, -1}),
        ts::BattleStatusMessage({1, 2, 3, 4}, 65535),
        ts::BattleMembersMessage({{World::kPlayerId, 2}, {65535, 1}}),
        ts::HeaderOnly(ts::war_type::kBattleRoomLeft),
    };
    std::vector<std::vector<uint8_t>> seeds;
    // One seed holds one message, so a message that needs an earlier one to take effect finds only
    // what the shared world already holds.
    for (const auto& m : messages) seeds.push_back(Seed(m));
    return seeds;
}

World& TheWorld() {
    // A pointer to a heap object that is not deleted, so the world is not torn down at exit along
    // with the process's globals. Only the first call runs the lambda.
    static World* world = [] {
        // The folder comes before the world, so that it is already there while the world is being
        // built.
        fuzz_support::MakeProgramFolder({"UI"});
        return new World(fuzz_support::RecordingDevice());
    }();
    return *world;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Declared before the world is fetched and alive until the return, so it spans the building of
    // the world on the first input as well as every step and message.
    fuzz_support::RecordingRun recording_run;
    World& world = TheWorld();
    const std::span<const uint8_t> input(data, size);
    size_t at = 0;
    // Both bytes of the word must be there: a single byte left at the end is ignored, and an empty
    // input does nothing beyond the setup.
    while (at + 2 <= input.size()) {
        // The bytes widen to int before the shift, so the high byte is not lost: 0x90 and 0x81
        // give 0x8190.
        const uint16_t word = static_cast<uint16_t>(input[at] | input[at + 1] << 8);
        // Moves past the word before the branch, so a frame step, which has no bytes after it,
        // goes straight on to the next record.
        at += 2;
        if ((word & kStep) != 0) {
            // Clearing the top bit leaves 0 to 32767 ms: 0x8190 steps 400 ms, and 0x8000 runs a
            // frame without moving the clock.
            world.Step(word & ~kStep);
            continue;
        }
        // A length beyond the input is cut to what is left, so a word of 900 with 10 bytes behind
        // it delivers those 10. A length of zero delivers an empty message.
        const size_t length = std::min<size_t>(word, input.size() - at);
        world.Deliver(input.subspan(at, length));
        // Adds the cut length, not the word, so the offset never passes the end; after a cut
        // message it stands exactly there and the loop finishes.
        at += length;
    }
    return 0;
}
