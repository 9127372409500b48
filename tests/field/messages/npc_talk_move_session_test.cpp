// A talk with an NPC and a move to another server as a player meets them in the sample client: the
// client's real start-up and main loop (SDL offscreen window, GL on Mesa) enter the world against
// the scripted servers. The game server opens a talk with a character in view and sends three
// choices: the letterbox bars slide in over the world and the choice buttons show their texts; the
// talk's end brings the head-up display back. The server then orders a move to another channel:
// the client leaves the connection, connects to a second scripted server and logs in there with the
// move key; that server confirms the login and sends the checksums of the tables the sample folder
// holds, and the client measures its latency with a ping and tells that the tables are the same.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"
#include "frame/veyl_app.h"
#include "play_world.h"
#include "support/screen_picture.h"
#include "support/scripted_peer.h"
#include "support/scripted_servers.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace st = test_support::service_type;
using test_support::WorldSession;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kHudRoot = 8192;
constexpr int kBottomBar = 12033;
constexpr int kTopBar = 12057;
constexpr int kFirstChoiceButton = 12049;
constexpr int kChoiceButtons = 6;
constexpr int kWhiteImage = 5;
constexpr uint32_t kBottomColour = 0xFF2060A0;
constexpr uint32_t kTopColour = 0xFFA06020;
constexpr int32_t kMoveKey = 0x5A5A1234;
// A channel of the sample's server list other than the one the player entered on.
constexpr int32_t kTargetChannel = 31;
constexpr uint16_t kMoveLogin = 0x3C06;
constexpr const char* kTablesSame = "All that Tables are Same";
const std::array<std::string, 3> kChoiceTexts = {"Tell me of the camp", "Show me your wares", "Farewell"};

std::vector<ts::FieldLayoutEntry> CinemaControls() {
    using K = ts::FieldControlKind;
    std::vector<ts::FieldLayoutEntry> controls = {
        {kBottomBar, 0, K::kPanel, {0, 0, 1024, 210}, kBottomColour, kWhiteImage},
        {kTopBar, 0, K::kPanel, {0, 0, 1024, 50}, kTopColour, kWhiteImage}};
    for (int i = 0; i < kChoiceButtons; ++i)
        controls.push_back({kFirstChoiceButton + i, kBottomBar, K::kText, {20 + 160 * i, 120, 150, 24}});
    return controls;
}

bool Shown(const SControl* control) {
    return control != nullptr && control->m_bVisible != 0;
}

bool SystemListHolds(const JFieldScene& world, const std::string& text) {
    const SListBox* list = world.m_pSystemMessageList;
    if (list == nullptr) return false;
    for (int i = 0; i < list->m_sCount; ++i) {
        if (list->m_pRows[i] != nullptr && list->m_pRows[i]->GetText() == text) return true;
    }
    return false;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the sample folder's checksum file lists, as the second server tells it.
std::vector<ts::TableChecksum> SampleChecksums(const std::vector<uint8_t>& file) {
    std::vector<ts::TableChecksum> records;
    if (file.size() < 4) return records;
    const int32_t count = ts::ReadAt<int32_t>(file, 0);
    for (int32_t i = 0; i < count && 4 + 24 * static_cast<size_t>(i + 1) <= file.size(); ++i) {
        const size_t at = 4 + 24 * static_cast<size_t>(i);
        records.push_back({.size = ts::ReadAt<uint32_t>(file, at),
                           .modified = ts::ReadAt<int64_t>(file, at + 8),
                           .sum = ts::ReadAt<uint32_t>(file, at + 16)});
    }
    return records;
}

// The second game server: it takes the client's connection after the move, reads the move login,
// confirms it with the own id, sends the tables' checksums and waits for the ping.
struct SecondServer {
    explicit SecondServer(const ts::ScrambleTable& table) : peer(table) { peer.CheckAgainstCatalogue(); }

    void Start(std::vector<ts::TableChecksum> checksums, uint32_t clock) {
        peer.Redirect(kGameServerPort);
        peer.Run([this, checksums, clock](ts::ScriptedPeer& p) {
            bool accepted = false;
            // The client connects once the move's five-second countdown has run out.
            for (int i = 0; i < 3 && !accepted; ++i) accepted = p.Accept();
            if (!accepted || !p.ExpectGreeting()) {
                error = "no connection after the move: " + p.last_error;
            } else if (std::optional<ts::PeerFrame> frame = p.ReadFrame(); !frame) {
                error = "no move login: " + p.last_error;
            } else {
                login = frame->plain;
                ts::MoveServerLoginFields answer;
                answer.time = clock;
                answer.own_id = WorldSession::kOwnId;
                answer.wall_clock = static_cast<int32_t>(std::time(nullptr));
                p.SendMessage(ts::MoveServerLoginMessage(answer));
                p.SendMessage(ts::TableCheckSumMessage(checksums));
                for (int i = 0; i < 16 && !pinged; ++i) {
                    std::optional<ts::PeerFrame> next = p.ReadFrame();
                    if (!next) break;
                    pinged = next->type == ts::kPingType;
                }
                if (!pinged) error = "no ping after the move login";
            }
            done.store(true, std::memory_order_release);
            if (accepted) p.WaitForClientClose();
        });
    }

    ts::ScriptedPeer peer;
    // Written by the peer's thread before `done`.
    std::vector<uint8_t> login;
    bool pinged = false;
    std::string error;
    std::atomic<bool> done{false};
};

TEST(NpcTalkMoveSession, ATalkSlidesItsBarsInAndAServerMoveLogsInAndChecksTheTables) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), CinemaControls());
    ts::ScriptedGameServer& game = session.Game();
    const std::vector<ts::TableChecksum> checksums =
        SampleChecksums(FileBytes(session.Folder().Path() / "ServerTableCheckSum.bin"));
    ASSERT_FALSE(checksums.empty()) << "the sample folder lists no tables";
    SecondServer second(ts::ClientScrambleTable());
    const int channel_before = CurrentChannelIndex;

    enum { kEnter, kSpawned, kTalk, kTalkEnd, kMoving, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        ts::TargetImage before, talking;
        bool hud_hidden = false, bars_in = false;
        std::string bar_places;
        int bottom_pixels = 0, top_pixels = 0;
        std::array<std::string, kChoiceButtons> texts;
        std::array<bool, kChoiceButtons> shown{};
        int button_pixels = 0;
        bool hud_back = false, bars_hidden = false;
        bool tables_same = false;
        int channel_after = -1;
    } s;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        if (static_cast<int32_t>(now - since) > kPhaseLimitMs) {
            failure = "a phase waited too long in phase " + std::to_string(phase);
            if (phase == kMoving) {
                failure += second.done.load() ? " (served: " + second.error + ")" : " (not served)";
                failure += " move phase " + std::to_string(world.m_cServerMovePhase) + " start " +
                           std::to_string(world.m_dwServerMoveStart) + " now " + std::to_string(now);
                if (const SListBox* list = world.m_pSystemMessageList; list != nullptr && list->m_sCount > 0)
                    failure += " last row: " + std::string(list->m_pRows[list->m_sCount - 1]->GetText());
            }
            return false;
        }
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                game.Send(MonsterSpawn(InView(*world.m_pMyHuman, 6, 0)));
                next(kSpawned);
                return true;
            case kSpawned: {
                if (!FadedIn(world.FindHumanById(kMonster), now)) return true;
                s.before = ts::DrawInterfaceNow(world);
                game.Send(ts::NpcTalkMessage(kMonster));
                game.Send(ts::DialogueOpenMessage(kMonster));
                for (size_t i = 0; i < kChoiceTexts.size(); ++i)
                    game.Send(
                        ts::DialogueChoiceMessage(1, static_cast<int32_t>(i), kChoiceTexts[i], 0xFFFFFFFF));
                next(kTalk);
                return true;
            }
            case kTalk: {
                // The bars take a second to slide in once the talk began.
                if (game.Unsent() != 0 || static_cast<int32_t>(now - since) < 1500) return true;
                const SControl* bottom = world.ControlById(kBottomBar);
                const SControl* top = world.ControlById(kTopBar);
                s.hud_hidden = !Shown(world.ControlById(kHudRoot));
                s.bars_in = Shown(bottom) && Shown(top) && top->m_sY == 0 &&
                            bottom->m_sY + bottom->m_sH == field_ui::CurrentScreen().H;
                if (bottom != nullptr && top != nullptr)
                    s.bar_places = std::to_string(top->m_sY) + "/" + std::to_string(top->m_sH) + " " +
                                   std::to_string(bottom->m_sY) + "/" + std::to_string(bottom->m_sH);
                s.talking = ts::DrawInterfaceNow(world);
                s.bottom_pixels = ts::ChangedPixelsInside(s.before, s.talking, world.ControlById(kBottomBar));
                s.top_pixels = ts::ChangedPixelsInside(s.before, s.talking, world.ControlById(kTopBar));
                for (int i = 0; i < kChoiceButtons; ++i) {
                    SControl* button = world.ControlById(kFirstChoiceButton + i);
                    s.shown[i] = Shown(button);
                    if (auto* text = dynamic_cast<SText*>(button)) s.texts[i] = text->GetText();
                }
                game.Send(ts::HeaderOnly(st::kNpcTalkEnd));
                next(kTalkEnd);
                return true;
            }
            case kTalkEnd:
                if (!Shown(world.ControlById(kHudRoot))) return true;
                s.hud_back = true;
                s.bars_hidden = !Shown(world.ControlById(kBottomBar)) && !Shown(world.ControlById(kTopBar));
                // The second server's clock runs on from the move's countdown.
                second.Start(checksums, now + 5000);
                game.Send(ts::GiveMoveServerMessage(kMoveKey, kTargetChannel));
                next(kMoving);
                return true;
            case kMoving:
                if (!second.done.load(std::memory_order_acquire)) return true;
                if (!second.error.empty()) {
                    failure = second.error;
                    return false;
                }
                if (!SystemListHolds(world, kTablesSame)) return true;
                s.tables_same = true;
                s.channel_after = CurrentChannelIndex;
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    second.peer.Join();
    CurrentChannelIndex = channel_before;
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    // The talk: the head-up display gives way to the two bars, slid in to the screen's edges and
    // drawn over the world, and the three choices stand on the first three buttons.
    EXPECT_TRUE(s.hud_hidden);
    EXPECT_TRUE(s.bars_in) << s.bar_places;
    EXPECT_GT(s.bottom_pixels, 1024 * 210 / 2);
    EXPECT_GT(s.top_pixels, 1024 * 50 / 3);
    for (int i = 0; i < kChoiceButtons; ++i) {
        if (i < static_cast<int>(kChoiceTexts.size())) {
            EXPECT_TRUE(s.shown[i]) << "button " << i;
            EXPECT_EQ(s.texts[i], kChoiceTexts[i]);
        }
    }
    // The talk's end: the head-up display back, the bars gone.
    EXPECT_TRUE(s.hud_back);
    EXPECT_TRUE(s.bars_hidden);

    // The move: the login on the second server carries the move key;
    // the server's answer makes the target channel current, the ping follows and the tables match.
    ASSERT_EQ(second.login.size(), 60u);
    EXPECT_EQ(ts::ReadAt<uint16_t>(second.login, 6), kMoveLogin);
    EXPECT_EQ(ts::ReadAt<int32_t>(second.login, 12), kMoveKey);
    EXPECT_TRUE(second.pinged);
    EXPECT_TRUE(s.tables_same);
    EXPECT_EQ(s.channel_after, kTargetChannel);
    EXPECT_TRUE(second.peer.catalogue_flags.empty()) << second.peer.catalogue_flags.front();
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
