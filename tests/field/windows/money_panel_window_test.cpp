// The money panel of the world scene's layout on the client's real window (SDL offscreen) and render
// device (OpenGL on Mesa): a click opens it, the typed amount and a click on its button reach the
// scripted server peer on loopback as the hand-over request, and the panel closes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_window_fixture.h"
#include "support/packet_sink.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"

namespace control_events_test {
namespace {

using K = test_support::FieldControlKind;

constexpr uint32_t kPanelColour = 0xFF30A050;

class MoneyPanelWindow : public field_core_test::FieldWindowTest {
protected:
    void SetUp() override {
        FieldWindowTest::SetUp();
        std::vector<test_support::FieldLayoutEntry> layout = test_support::SampleHudManifest();
        // Clear of the head-up display and the chat panel in their default layout on this screen
        // (the panel opens over the button, away from its own controls).
        layout.push_back({10032, 0, K::kButton, {200, 150, 50, 20}, 0xFF2020C0, 5});
        layout.push_back({10641, 0, K::kPanel, {150, 175, 150, 50}, kPanelColour, 5});
        layout.push_back({10642, 10641, K::kEdit, {5, 5, 100, 16}});
        layout.push_back({10643, 10641, K::kButton, {5, 26, 50, 20}, 0xFFC0C020, 5});
        WriteBytes("UI/FieldScene0.bin", test_support::FieldLayoutFile(layout));
        WriteBytes("UI/FieldSceneB0.bin", {});
    }
    // A left click at the middle of a control, as the window's mouse messages bring it.
    void Click(int nId) {
        SControl* control = World().ControlById(nId);
        ASSERT_NE(control, nullptr) << nId;
        int x = 0;
        int y = 0;
        control->GetAbsolutePosition(&x, &y);
        x += control->m_sW / 2;
        y += control->m_sH / 2;
        g_pObjectManager->ForwardMouse(kLeftButtonDown, 1, x, y);
        g_pObjectManager->ForwardMouse(kLeftButtonUp, 0, x, y);
    }
};

TEST_F(MoneyPanelWindow, TheTypedAmountIsHandedOverByTheButton) {
    ASSERT_EQ(app.m_pObjectManager->PreloadScene(kSceneField), 1);
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 1);
    JFieldScene& world = World();
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    OwnCharacterId = 9;
    Record().llMoney = 5000;
    Frame(0);
    Frame(3100);

    SControl* panel = world.ControlById(10641);
    ASSERT_NE(panel, nullptr);
    panel->Show(0);
    Click(10032);
    Frame(16);
    EXPECT_EQ(panel->m_bVisible, 1);
    int x = 0;
    int y = 0;
    panel->GetAbsolutePosition(&x, &y);
    EXPECT_EQ(Pixel(x + 130, y + 10), kPanelColour) << "the panel is drawn";
    auto* input = dynamic_cast<SEditableText*>(world.ControlById(10642));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(world.m_pControlContainer->m_pFocus, input) << "the input waits for the amount";

    for (char c : std::string("1234")) g_pObjectManager->ForwardChar(c, 1);
    EXPECT_STREQ(input->GetText(), "1234");
    Click(10643);
    Frame(16);

    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x2461);
    EXPECT_EQ(sent[0].size, 24);
    EXPECT_EQ(sent[0].sender_id, 9);
    int64_t amount = 0;
    std::memcpy(&amount, sent[0].plain.data() + 16, sizeof(amount));
    EXPECT_EQ(amount, 1234);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
    EXPECT_EQ(panel->m_bVisible, 0);
    EXPECT_STREQ(input->GetText(), "");
    EXPECT_NE(Pixel(x + 130, y + 10), kPanelColour) << "the panel is gone from the frame";
}

}  // namespace
}  // namespace control_events_test
