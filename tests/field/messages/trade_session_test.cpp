// The sale list, the auction and the mailbox as a player meets them: the sample client enters the
// world against the scripted servers (SDL offscreen, GL on Mesa, loopback); the game server sends a
// sale page of 81 offers, whose rows and "1 / 3" the open sale window draws; the auction area with
// one expired listing, which the client claims with one 0x2449; and a mail count of 3, which the
// mailbox icon shows with the new-mail sound while the mail notice option is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/options.h"
#include "field/core/field_scene.h"
#include "play_world.h"
#include "support/recording_sound_backend.h"
#include "support/world_session.h"
#include "support/writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/sound_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using K = ts::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kShopWindow = 18945;
constexpr int kSaleList = 19017;
constexpr int kSalePageText = 19018;
constexpr int kMailIcon = 17363;
constexpr int kNewMailSound = 2152;

// The sale window with its page list and page text, and the mailbox icon.
std::vector<ts::FieldLayoutEntry> TradeControls() {
    return {{kShopWindow, 8192, K::kPanel, {300, 100, 460, 420}, 0xFF202020},
            {kSaleList, kShopWindow, K::kList, {4, 30, 450, 340}, 0x00000000, -1, 40, 16},
            {kSalePageText, kShopWindow, K::kText, {200, 390, 80, 16}},
            {kMailIcon, 8192, K::kText, {10, 300, 40, 16}}};
}

// The sample's sounds with the new-mail sound (the chime's file).
void WriteSounds(const ts::TempProgramFolder& folder) {
    folder.Write("Sound/soundlist.bin",
                 ts::SoundListFile({{1, "Sound\\Click.wav", 20.0f},
                                    {2, "Sound\\Chime.wav", 30.0f},
                                    {ts::kSampleAmbientSound, "Sound\\Stream.wav", 6.0f},
                                    {kNewMailSound, "Sound\\Chime.wav", 30.0f}}));
}

std::string TextOf(JFieldScene& world, int id) {
    auto* text = dynamic_cast<SText*>(world.ControlById(id));
    return text != nullptr ? text->GetText() : "(none)";
}

TEST(TradeSession, ASalePageTheAuctionsClaimAndTheMailCountReachThePlayer) {
    ts::RecordingSoundBackend backend;
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), TradeControls());
    WriteSounds(session.Folder());
    ts::ScriptedGameServer& game = session.Game();
    enum { kEnter, kSale, kAuction, kMail, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    ts::TargetImage before;
    int row_pixels = 0, chimes = 0;
    std::string page_text, icon_text;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (static_cast<int32_t>(now - since) > kPhaseLimitMs) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kEnter: {
                if (!WorldEntered(world, game)) return true;
                SControl* shop = world.ControlById(kShopWindow);
                if (shop == nullptr || world.ControlById(kSaleList) == nullptr) {
                    failure = "the layout lacks the sale window";
                    return false;
                }
                shop->Show(1);
                before = ts::DrawInterfaceNow(world);
                std::vector<ts::SaleEntryFields> offers;
                for (int i = 0; i < 40; ++i)
                    offers.push_back({i + 1, 7, 100 * (i + 1), "Seller", static_cast<uint16_t>(kBodyItem)});
                game.Send(ts::SalePageMessage(offers, 81, 0));
                next(kSale);
                return true;
            }
            case kSale: {
                if (game.Unsent() != 0 || world.m_nSaleTotal != 81) return true;
                page_text = TextOf(world, kSalePageText);
                row_pixels = ts::ChangedPixelsInside(before, ts::DrawInterfaceNow(world),
                                                     world.ControlById(kSaleList));
                game.Send(ts::AuctionAreaMessage(5, {{1, 0, 1, static_cast<uint16_t>(kBodyItem)}}));
                next(kAuction);
                return true;
            }
            case kAuction:
                if (game.CountReceived(0x2449) == 0) return true;
                g_Options.MailNotice = 1;
                chimes = PlayingSamples(backend, "Chime");
                game.Send(ts::Int32Message(0x3F1B, {3}));
                next(kMail);
                return true;
            case kMail:
                if (PlayingSamples(backend, "Chime") <= chimes) return true;
                icon_text = TextOf(world, kMailIcon);
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure;
    EXPECT_EQ(page_text, "1 / 3");
    EXPECT_GT(row_pixels, 0) << "the sale rows are drawn";
    EXPECT_EQ(game.CountReceived(0x2449), 1);
    EXPECT_EQ(icon_text, "3");
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
