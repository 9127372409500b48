// The login and game servers' side of signing in, selecting and entering the world, written byte by
// byte from the wire layouts (not from the client's records): readers of what the client sends to
// each server, builders of every answer with named fields and defaults that make a valid message,
// the record the world is entered with, and the channel-list service's reply. A builder returns the
// whole message, head first; Resized and Patched (message_writers.h) make it bad.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/writers/message_writers.h"

namespace test_support {

namespace login_type {
inline constexpr uint16_t kAccountLogin = 129;
inline constexpr uint16_t kAccountLoginResult = 130;
inline constexpr uint16_t kLoginQueue = 134;
inline constexpr uint16_t kGameLogin = 9409;
inline constexpr uint16_t kCharacterList = 6145;
inline constexpr uint16_t kAccountBlock = 6151;
inline constexpr uint16_t kGameLoginRefused = 6156;
inline constexpr uint16_t kSpeedCap = 4169;
inline constexpr uint16_t kReturnFlag = 4242;
inline constexpr uint16_t kRename = 15452;
inline constexpr uint16_t kDeleteCheck = 16179;
inline constexpr uint16_t kEnterWorld = 15362;
inline constexpr uint16_t kEnterWorldData = 6181;
}  // namespace login_type

// ---- What the client sends ----

// 129 to the login server (1116 bytes).
struct AccountLogin {
    uint16_t size = 0;
    std::string account;   // +12, 32 bytes
    std::string password;  // +44, 1024 bytes: the password, or the launcher's password or token
    int16_t server = 0;    // +1068
    int16_t mode = 0;      // +1070: 0 typed, 1 the launcher's hand-off
};
AccountLogin ReadAccountLogin(std::span<const uint8_t> message);
inline constexpr uint16_t kAccountLoginSize = 1116;
// 134 to the login server (16 bytes): the session.
inline constexpr uint16_t kLoginQueueRequestSize = 16;

// 9409 to the game server: 96 bytes, or 1120 with the launcher's password or token.
struct GameLogin {
    uint16_t size = 0;
    int32_t session = 0;                         // +12
    std::string account;                         // +16, 32 bytes
    uint32_t key = 0;                            // +48
    std::array<uint8_t, 8> mac{};                // +52
    int16_t force = 0;                           // +64
    int16_t version = 0;                         // +66
    std::array<uint8_t, 12> item_table_head{};   // +72
    std::array<uint8_t, 12> skill_table_head{};  // +84
    std::string token;                           // +96, 1024 bytes (1120-byte form only)
};
GameLogin ReadGameLogin(std::span<const uint8_t> message);

// 15362 to the game server (32 bytes).
struct EnterWorldRequest {
    uint16_t size = 0;
    int32_t slot = -1;        // +12
    int32_t pin_flag = 0;     // +16: 0 none, 1 verify, 2 change
    std::string pin;          // +20, 4 bytes
    std::string current_pin;  // +24, 4 bytes
};
EnterWorldRequest ReadEnterWorldRequest(std::span<const uint8_t> message);

// ---- What the login server answers ----

// 130: the sign-in's result (28 bytes).
struct AccountLoginResultFields {
    int32_t result = 5;         // +12: above 0 accepted (the session), else refused
    uint32_t key = 0x4B4B4B4B;  // +16
    int8_t status = 0;          // +24
    int8_t queue = 0;           // +25: non-zero asks before the channels are listed
};
std::vector<uint8_t> AccountLoginResultMessage(const AccountLoginResultFields& fields = {});
// 134 to the client: the queue is passed (the head alone).
std::vector<uint8_t> LoginQueueMessage();

// ---- What the game server answers ----

// One character entry of 6145 (104 bytes); an empty name is an empty slot.
struct CharacterEntryFields {
    std::string name;                            // +0, 16 bytes
    int16_t class_code = 0;                      // +18
    std::array<uint8_t, 3> shape{};              // +20
    int8_t intro = 0;                            // +23
    std::array<int16_t, 8> equipment{10, 7700};  // +24: face, hair, worn items
    std::array<uint8_t, 8> refine{};             // +44: a nibble each, even slot low
    std::array<int16_t, 5> attributes{};         // +52
    int16_t level = 1;                           // +64 holds level - 1
    int64_t experience = 500;                    // +72
    int64_t money = 0;                           // +80
    int32_t deletion_time = 0;                   // +92
    int8_t failed_pins = 0;                      // +96
    uint8_t pin_protected = 1;                   // +97
};
// 6145 (336 bytes): the header's sender is the own character id to use.
struct CharacterListFields {
    uint16_t own_id = 1234;
    uint32_t account_number = 4242;
    std::array<CharacterEntryFields, 3> slots{};
};
std::vector<uint8_t> CharacterListMessage(const CharacterListFields& fields);
inline constexpr uint16_t kCharacterListSize = 336;
// 6156 (16 bytes): the game login refused for `reason`.
std::vector<uint8_t> GameLoginRefusedMessage(int32_t reason);

// 6151 (1240 bytes): the account block.
struct AccountBlockFields {
    std::string text;                    // +12, at most 14 bytes
    std::array<uint8_t, 3> bytes28{};    // +28, +29, +30
    uint32_t value32 = 0;                // +32
    std::array<uint32_t, 4> values36{};  // +36
    uint32_t value52 = 0;                // +52
    std::array<uint16_t, 2> values56{};  // +56
    std::array<uint8_t, 8> bytes60{};    // +60
    uint32_t value68 = 0;                // +68
    uint8_t byte72 = 0;                  // +72
    std::vector<uint8_t> block76;        // +76, 320 bytes
    std::vector<uint8_t> block396;       // +396, 840 bytes
    uint8_t byte1239 = 0;                // +1239
};
std::vector<uint8_t> AccountBlockMessage(const AccountBlockFields& fields = {});
// 4169 (16 bytes): the speed cap. 4242: the return flag (the head alone).
std::vector<uint8_t> SpeedCapMessage(int32_t value);
std::vector<uint8_t> ReturnFlagMessage();
// 15452 (32 bytes): the rename's answer.
std::vector<uint8_t> RenameAnswerMessage(uint8_t status, uint8_t slot, const std::string& name);
// 16179 (24 bytes): what prevents the deletion (three bytes summed; 0 nothing).
std::vector<uint8_t> DeleteCheckAnswerMessage(std::array<uint8_t, 3> reasons = {});

// 15362 (32 bytes): the enter-world request's result.
std::vector<uint8_t> EnterWorldAnswerMessage(int32_t result = 1);

// One item instance (20 bytes).
struct ItemFields {
    uint16_t id = 0;
    uint16_t appearance = 0;
    uint32_t identifier = 0;
    std::array<uint8_t, 3> options{};
    std::array<uint8_t, 3> values{};
    uint8_t durability = 0;
    uint8_t max_durability = 0;
    uint8_t refine = 0;  // the high nibble of byte 16
};
// The 20 bytes of an item as records and messages hold it.
std::vector<uint8_t> ItemBytes(const ItemFields& item);

// The own character's record (4616 bytes) the world is entered with.
struct CharacterRecordFields {
    int32_t number = 77;                            // +0
    std::string name = "Hazel";                     // +4, 16 bytes
    int8_t nation = 1;                              // +20
    int8_t class_code = 0;                          // +21
    int16_t free_points = 0;                        // +22
    std::array<int16_t, 5> attributes{};            // +24
    int32_t max_hp = 100;                           // +40
    int32_t hp = 100;                               // +44
    int32_t max_mp = 100;                           // +48
    int32_t mp = 100;                               // +52
    int16_t band_count = 0;                         // +72
    int16_t skill_points = 0;                       // +74
    int32_t option = 0;                             // +76
    int64_t experience = 500;                       // +168
    int16_t level = 1;                              // +176
    int16_t guild_id = 0;                           // +178
    std::array<ItemFields, 16> equipment{};         // +332
    std::vector<std::pair<int, ItemFields>> bag;    // +656, slot 0..79
    std::array<uint16_t, 4> bag_pages{1, 0, 0, 0};  // +2256: item ids of the page items
    int64_t money = 0;                              // +2336
    int16_t saved_x = 2100;                         // +2920
    int16_t saved_z = 2100;                         // +2922
};
std::vector<uint8_t> CharacterRecordBytes(const CharacterRecordFields& fields);
inline constexpr size_t kCharacterRecordSize = 4616;

// 6181 (4696 bytes): the enter-world data.
struct EnterWorldDataFields {
    uint32_t time = 7'000'000;           // the head's time stamp: the server's clock
    int32_t session = 3;                 // +12
    uint16_t own_id = 99;                // +16
    std::vector<uint8_t> record;         // +24: 4616 bytes (CharacterRecordBytes); shorter is zero-padded
    int32_t wall_clock = 0;              // +4644
    std::array<uint8_t, 16> block_a{};   // +4660
    std::array<uint8_t, 16> block_b{};   // +4676
    std::array<uint8_t, 2> bytes4692{};  // +4692
};
std::vector<uint8_t> EnterWorldDataMessage(const EnterWorldDataFields& fields);
inline constexpr uint16_t kEnterWorldDataSize = 4696;

// ---- The channel-list service ----

// The reply to the population query: 25 channel populations, then 15 values of each of the two
// channel value arrays, one decimal number a line; channels left out are -1 (closed).
std::string ChannelListReply(const std::vector<int32_t>& populations,
                             const std::vector<int32_t>& values_a = {},
                             const std::vector<int32_t>& values_b = {});

}  // namespace test_support
