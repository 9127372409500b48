// The world scene with a game connection to the scripted peer, for the event entry, war status and
// battle scoreboard tests: what the scene sends is read as the server reads it, in order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control_events_fixture.h"
#include "support/packet_sink.h"
#include "ui/smessage_box.h"

namespace control_events_test {

class EventPanelTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        world = nullptr;
        s = ReplaceScene(new JFieldScene);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        s->m_pMessageBox = box;
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
        Advance(10000);
    }
    void TearDown() override {
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        ControlEventTest::TearDown();
    }

    // Whole-pair reports as the container hands them to the scene.
    int Report(int nId, int nCode) { return s->OnControlEvent(nId, nCode); }
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }
    // The types sent, in order.
    std::vector<int> SentTypes() {
        std::vector<int> types;
        for (const test_support::PeerFrame& frame : Sent()) types.push_back(frame.type);
        return types;
    }
    void ExpectOne(uint16_t wType, const Body& body) {
        const std::vector<test_support::PeerFrame> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, wType);
        EXPECT_EQ(sent[0].Body(), body.Bytes());
    }
    std::string TextAt(int nId) {
        SControl* control = s->ControlById(nId);
        auto* text = dynamic_cast<SText*>(control);
        return text != nullptr ? text->GetText() : std::string("<none>");
    }

    JFieldScene* s = nullptr;
    SMessageBox* box = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
};

}  // namespace control_events_test
