// The sample server's world: the own character, another player walking a loop, monsters that
// wander, fight back, fall and come back, an NPC with a shop, and chat that is answered. It reads
// what the client sends in the world and answers as a small authoritative server would; the
// places, ids and numbers of the sample program folder's data are here, in one place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/scripted_peer.h"
#include "support/writers/login_message_writers.h"
#include "support/writers/sample_world.h"

namespace sample_server {

// The characters of the account's list, in slot order: a name, a class family (0..5, the sample's
// six class figures), a hair item and a level.
struct ListedCharacter {
    const char* name;
    int8_t family;
    int16_t hair;
    int16_t level;
};
inline constexpr ListedCharacter kListedCharacters[] = {
    {"Hazel", 0, 7700, 12},
    {"Lark", 4, 7705, 9},
    {"Moss", 2, 7710, 4},
};

// Where the own character enters, and the places of the others relative to it.
inline constexpr float kEntryX = 2100.0f;
inline constexpr float kEntryZ = 2100.0f;

inline constexpr uint16_t kOwnId = 99;
inline constexpr uint16_t kWalkerId = 7;
inline constexpr const char* kWalkerName = "Ash";
inline constexpr int8_t kWalkerFamily = 3;
inline constexpr uint16_t kNpcId = 2200;
inline constexpr int16_t kNpcNumber = test_support::kSampleNpcNameRow;
inline constexpr uint16_t kFirstMonsterId = 3001;
inline constexpr int kMonsterCount = 3;
inline constexpr int16_t kMonsterNumber = 12;
inline constexpr int32_t kMonsterHp = 120;
inline constexpr int32_t kOwnMaxHp = 200;

// What the world needs of the program that runs it.
struct WorldOptions {
    // The monsters and the walker hold their places (for pictures that compare frames).
    bool still = false;
    uint32_t seed = 1;
};

class SampleWorld {
public:
    // `send` queues a whole message (head first) to the client; `log` writes one line of what
    // happened.
    SampleWorld(WorldOptions options, std::function<void(std::vector<uint8_t>)> send,
                std::function<void(const std::string&)> log);

    // The list of the account's characters and the record of the one entered.
    static test_support::CharacterListFields CharacterList();
    static test_support::CharacterRecordFields Record(int slot);

    // The client entered the world with the character of `slot`: everything in view comes.
    void Enter(int slot, uint32_t now_ms);
    // A message the client sent in the world.
    void Take(const test_support::PeerFrame& frame, uint32_t now_ms);
    // Time goes on: the walker walks, the monsters wander, fight and come back.
    void Tick(uint32_t now_ms);

    struct Monster {
        uint16_t id = 0;
        float home_x = 0, home_z = 0;
        float x = 0, z = 0;
        int32_t hp = kMonsterHp;
        bool fighting = false;
        uint32_t next_move = 0;
        uint32_t next_strike = 0;
        uint32_t dead_since = 0;
        bool removed = false;
    };
    const std::vector<Monster>& Monsters() const { return monsters_; }
    int32_t OwnHp() const { return own_hp_; }

private:
    void SpawnMonster(Monster& monster);
    void StrikeMonster(Monster& monster, uint32_t now_ms);
    void MonsterStrikes(Monster& monster, uint32_t now_ms);
    void SendOwnHp();
    void Chat(const test_support::PeerFrame& frame, uint32_t now_ms);
    void OpenShop(uint16_t npc);
    void Buy(const test_support::PeerFrame& frame);
    Monster* FindMonster(uint16_t id);
    float Random(float from, float to);

    WorldOptions options_;
    std::function<void(std::vector<uint8_t>)> send_;
    std::function<void(const std::string&)> log_;
    uint32_t rng_;
    bool entered_ = false;
    int slot_ = 0;
    float own_x_ = kEntryX, own_z_ = kEntryZ;
    int32_t own_hp_ = kOwnMaxHp;
    int64_t money_ = 0;
    uint32_t next_regen_ = 0;
    uint32_t next_move_log_ = 0;
    int walker_corner_ = 0;
    uint32_t walker_next_ = 0;
    std::vector<Monster> monsters_;
    std::vector<int> free_bag_slots_;
    uint32_t next_item_identifier_ = 5000;
    std::string pending_reply_;
    uint32_t reply_at_ = 0;
};

}  // namespace sample_server
