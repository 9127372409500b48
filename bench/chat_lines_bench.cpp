// A burst of fifty chat lines of 90 bytes, half of them from a player of another nation (their text
// garbled), each decided on, wrapped into rows of the chat list and its labels rendered into their
// textures, on the real render device (OpenGL on Mesa, offscreen) with the client's fonts; next to
// it the same burst without the label device. The list is full, as in play: every new row pushes
// the oldest out. Counters: the time per line and the burst's share of a 16.7 ms frame (aim: below
// 25 percent).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/login_state.h"
#include "bench_world.h"
#include "environment/jground.h"
#include "field/messages/chat_messages.h"
#include "field/messages/spawn_messages.h"
#include "render/label_device.h"
#include "ui/slist_box.h"
#include "world/jhuman.h"

namespace {

constexpr int kLines = 50;
constexpr uint16_t kOwnId = 5;
constexpr uint16_t kNeighbour = 7;
constexpr uint16_t kForeigner = 8;

using Message = std::array<char, MAX_MESSAGE_SIZE>;

// A player of that nation beside the own character.
void SpawnPlayer(JFieldScene& scene, uint16_t id, const char* szName, int nation) {
    MSG_SpawnObject spawn{};
    spawn.Header.Size = sizeof(spawn);
    spawn.Header.SenderId = id;
    spawn.Header.Type = kMsgSpawnObject;
    std::strncpy(spawn.szName, szName, sizeof(spawn.szName) - 2);
    spawn.sEquip[0] = 11;
    spawn.fX = 300.0f + id;
    spawn.fZ = 310.0f;
    spawn.nMaxHP = spawn.nHP = spawn.nMaxMP = spawn.nMP = 100;
    spawn.wNationTitle = static_cast<uint16_t>(nation << 12);
    Message message{};
    std::memcpy(message.data(), &spawn, sizeof(spawn));
    scene.OnPacket(kMsgSpawnObject, message.data());
}

struct ChatBurstWorld {
    ChatBurstWorld() {
        if (!world.ready) return;
        JFieldScene& scene = world.Scene();
        OwnCharacterId = kOwnId;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (scene.m_pGround[r][c] == nullptr) scene.m_pGround[r][c] = new JGround;
                scene.m_pGround[r][c]->m_nZoneX = c;
                scene.m_pGround[r][c]->m_nZoneZ = r;
            }
        }
        if (scene.m_pMyHuman == nullptr) return;
        scene.m_pMyHuman->m_nId = kOwnId;
        scene.m_pMyHuman->SetPosition(300, 0, 300);
        world.manager->m_CharacterRecord.cNation = 1;
        SpawnPlayer(scene, kNeighbour, "Neighbour", 1);
        SpawnPlayer(scene, kForeigner, "Stranger", 2);
        list = new SListBox(-1, 128, 8, 0, 0, 330, 128, 0, 6, 0, 0, 0, -1, -1);
        list->m_nId = kChatList;
        world.Container().AddControl(list);
        const char* words =
            "the caravan leaves the northern gate at dusk, bring water, rope and two torches each ";
        for (int i = 0; i < kLines; ++i) {
            MSG_ChatMessage line{};
            line.Header.Size = sizeof(line);
            line.Header.Type = kMsgChatMessage;
            line.Header.SenderId = i % 2 == 0 ? kNeighbour : kForeigner;
            std::strncpy(line.szName, i % 2 == 0 ? "Neighbour" : "Stranger", kChatNameLimit);
            line.dwColor = ChatModeColour(0);
            for (int b = 0; b < kChatTextLimit; ++b) line.szText[b] = words[(b + i) % std::strlen(words)];
            std::memcpy(lines[i].data(), &line, sizeof(line));
        }
        ready = true;
    }

    bench_support::WorldOnDevice world;
    SListBox* list = nullptr;
    std::vector<Message> lines = std::vector<Message>(kLines);
    bool ready = false;
};

// range(0): 0 with the labels rendered, 1 without the label device (the handler's own work:
// deciding, garbling, measuring, splitting and making the rows).
void ChatBurst(benchmark::State& state) {
    static ChatBurstWorld burst;
    if (!burst.ready) {
        state.SkipWithError("no world scene on a GL device");
        return;
    }
    JFieldScene& scene = burst.world.Scene();
    // Rows made with one device are deleted with it: a row releases its labels where it got them.
    LabelDevice* labels = g_pLabelDevice;
    burst.list->Clear();
    if (state.range(0) == 1) g_pLabelDevice = nullptr;
    for (auto _ : state) {
        for (Message& line : burst.lines) scene.OnPacket(kMsgChatMessage, line.data());
    }
    burst.list->Clear();
    g_pLabelDevice = labels;
    state.counters["seconds_per_line"] =
        benchmark::Counter(static_cast<double>(kLines),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["percent_of_16.7ms"] =
        benchmark::Counter(bench_support::kFrameSecondsPerPercent,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ChatBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
