// The world scene for the per-frame head-up display, the timed actions, the window timers and the
// crafting checks: an own character, the text table's "T<n>" texts, a game connection to the
// scripted peer that reads the requests, and a scene that records the timed actions it is asked
// to start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "field/core/field_actions_fixture.h"
#include "field/core/field_input_fixture.h"
#include "support/packet_sink.h"
#include "support/peer_fields.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace hud_test {

using field_core_test::Call;

class HudScene : public JFieldScene {
public:
    int StartTimedAction(int a, int b, int c, int d) override {
        calls.push_back(Call("StartTimedAction", {a, b, c, d}));
        return 1;
    }
    void OnBoardTryResult() override { calls.push_back("BoardTry()"); }
    void ResetServiceWindow() override { calls.push_back("ResetServiceWindow()"); }
    void RefreshGuildMemberList() override { calls.push_back("GuildList()"); }
    std::vector<std::string> calls;
};

class HudTest : public field_core_test::ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        s = ReplaceScene(new HudScene);
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
    }
    void TearDown() override {
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        ActionsTest::TearDown();
    }

    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }
    template <typename T>
    static T At(const test_support::PeerFrame& frame, size_t offset) {
        return test_support::FrameField<T>(frame, offset);
    }
    SText* Text(int id) { return AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id); }
    SPanel* Panel(int id, int16_t w = 40, int16_t h = 40) {
        return AddControl(new SPanel(0, 0, 0, w, h, 0xFFFFFFFF, 6, 0, 0), id);
    }
    SListBox* List(int id) {
        return AddControl(new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1), id);
    }
    static std::string TextOf(SControl* control) { return static_cast<SText*>(control)->GetText(); }

    HudScene* s = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
};

}  // namespace hud_test
