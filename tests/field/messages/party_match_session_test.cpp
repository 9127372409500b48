// A timed party match as a player meets it in the sample client: the client's real start-up and
// main loop (SDL offscreen window, GL on Mesa) enter the world against the scripted servers. The
// game server starts the party match for 60 s: the match entry panel is drawn over the world and the
// announcement shows the first record of the match texts. The server then checks the zone the
// client stands in: the client answers that it is there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "play_world.h"
#include "support/screen_picture.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using test_support::WorldSession;

constexpr uint16_t kPartyMatchState = 0x1099;
constexpr uint16_t kZoneCheck = 0x082F;
constexpr uint16_t kZoneAnswer = 0x309C;
constexpr int kEntryPanel = 24737;
constexpr int kAnnouncePanel = 20774;
constexpr int kAnnounceLines[2] = {20775, 20776};
constexpr uint32_t kEntryColour = 0xFFC02040;
constexpr int kWhiteImage = 5;
constexpr const char* kFirstLine = "The match begins";
constexpr const char* kSecondLine = "Gather your party";

std::vector<ts::FieldLayoutEntry> MatchControls() {
    using K = ts::FieldControlKind;
    return {{kEntryPanel, 0, K::kPanel, {0, 0, 200, 60}, kEntryColour, kWhiteImage},
            {kAnnouncePanel, 0, K::kPanel, {0, 100, 300, 40}},
            {kAnnounceLines[0], kAnnouncePanel, K::kText, {4, 4, 280, 16}},
            {kAnnounceLines[1], kAnnouncePanel, K::kText, {4, 20, 280, 16}}};
}

// The match texts: record 0 in a colour with its two lines, the others empty.
std::vector<uint8_t> MatchTexts() {
    std::vector<uint8_t> file(1040, 0);
    const uint32_t colour = 0xFF40A0FF;
    std::memcpy(file.data(), &colour, sizeof(colour));
    std::memcpy(file.data() + 4, kFirstLine, std::strlen(kFirstLine));
    std::memcpy(file.data() + 132, kSecondLine, std::strlen(kSecondLine));
    return file;
}

TEST(PartyMatchSession, AStartedMatchShowsItsPanelAndTextsAndTheZoneCheckIsAnswered) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), MatchControls());
    session.Folder().Write("UI/EAMsg.bin", MatchTexts());
    ts::ScriptedGameServer& game = session.Game();

    enum { kEnter, kStarted, kChecked, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        bool shown = false;
        std::string lines[2];
        int probe_x = 0, probe_y = 0;
        ts::Rgb before, during;
        std::vector<uint8_t> answer;
    } s;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        if (static_cast<int32_t>(now - since) > 20000) {
            failure = "a phase waited too long in phase " + std::to_string(phase);
            return false;
        }
        switch (phase) {
            case kEnter: {
                if (!WorldEntered(world, game)) return true;
                const SControl* panel = world.ControlById(kEntryPanel);
                if (panel == nullptr) {
                    failure = "no match entry panel";
                    return false;
                }
                s.probe_x = panel->m_sX + 10;
                s.probe_y = panel->m_sY + 10;
                s.before = ts::MeanColourAt(ts::DrawInterfaceNow(world), s.probe_x, s.probe_y, 5);
                game.Send(ts::Patched(ts::Patched(ts::HeaderOnly(kPartyMatchState), 12, uint8_t{0}), 16,
                                      int32_t{60}));
                next(kStarted);
                return true;
            }
            case kStarted: {
                const SControl* panel = world.ControlById(kEntryPanel);
                if (game.Unsent() != 0 || world.m_cEventMode1099 != 0) return true;
                s.shown = panel != nullptr && panel->m_bVisible != 0;
                for (int k = 0; k < 2; ++k) {
                    if (auto* line = dynamic_cast<SText*>(world.ControlById(kAnnounceLines[k])))
                        s.lines[k] = line->GetText();
                }
                s.during = ts::MeanColourAt(ts::DrawInterfaceNow(world), s.probe_x, s.probe_y, 5);
                game.Send(ts::Int32Message(kZoneCheck, {CurrentChannelIndex}));
                next(kChecked);
                return true;
            }
            case kChecked:
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kZoneAnswer) s.answer = frame.plain;
                }
                if (s.answer.empty()) return true;
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    // The match: its entry panel over the world in its own colour, the first record's lines.
    EXPECT_TRUE(s.shown);
    const ts::Rgb entry{0xC0, 0x20, 0x40};
    EXPECT_LT(ts::Distance(s.during, entry), 40) << s.before << " -> " << s.during;
    EXPECT_GT(ts::Distance(s.before, s.during), 40) << s.before << " -> " << s.during;
    EXPECT_EQ(s.lines[0], kFirstLine);
    EXPECT_EQ(s.lines[1], kSecondLine);
    // The zone check of the current zone: the answer that the client is there.
    ASSERT_EQ(s.answer.size(), 16u);
    EXPECT_EQ(ts::ReadAt<int32_t>(s.answer, 12), 0);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
