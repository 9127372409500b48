// A request box of the world scene's layout on the client's real window (SDL offscreen) and render
// device (OpenGL on Mesa): it opens centred, is drawn, and a click on its accept button sends the
// reply through the game connection to the scripted server peer.
#include <gmock/gmock.h>

#include <vector>

#include "field_window_fixture.h"
#include "scene/cmsgbox.h"
#include "support/packet_sink.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"

namespace field_core_test {
namespace {

using K = test_support::FieldControlKind;

constexpr uint32_t kBoxColour = 0xFF3050A0;

class RequestBoxWindow : public FieldWindowTest {
protected:
    void SetUp() override {
        FieldWindowTest::SetUp();
        std::vector<test_support::FieldLayoutEntry> layout = test_support::SampleHudManifest();
        layout.push_back({18032, 0, K::kPanel, {0, 0, 300, 135}, kBoxColour, 5});
        layout.push_back({18033, 18032, K::kText, {10, 5, 280, 16}});
        layout.push_back({18041, 18032, K::kButton, {0, 0, 80, 20}, 0xFF20C020, 5});
        layout.push_back({18042, 18032, K::kButton, {0, 0, 80, 20}, 0xFFC02020, 5});
        WriteBytes("UI/FieldScene0.bin", test_support::FieldLayoutFile(layout));
        WriteBytes("UI/FieldSceneB0.bin", {});
    }
};

TEST_F(RequestBoxWindow, AClickOnAcceptSendsTheReply) {
    // Built ahead of time, as before the enter-world request: the boxes bind the loaded layout.
    ASSERT_EQ(app.m_pObjectManager->PreloadScene(kSceneField), 1);
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 1);
    JFieldScene& world = World();
    ASSERT_NE(world.m_pMsgBox, nullptr);
    CMSGBox& boxes = *world.m_pMsgBox;
    ASSERT_NE(boxes.m_pBox[0], nullptr);
    ASSERT_NE(boxes.m_pAccept[0], nullptr);
    EXPECT_EQ(boxes.m_pBox[0]->m_bVisible, 0);
    EXPECT_EQ(world.m_pControlContainer->m_pWindowSlots[23], boxes.m_pBox[0]);

    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    OwnCharacterId = 9;
    Frame(0);
    Frame(3100);
    ASSERT_EQ(boxes.ShowRequest(0, 4, 0, kLayoutTwoButtons), 0);
    Frame(16);
    int x = 0;
    int y = 0;
    boxes.m_pBox[0]->GetAbsolutePosition(&x, &y);
    EXPECT_EQ(x, (kWidth - 300) / 2);
    EXPECT_EQ(Pixel(x + 10, y + 60), kBoxColour) << "the box is drawn";

    boxes.m_pAccept[0]->GetAbsolutePosition(&x, &y);
    x += boxes.m_pAccept[0]->m_sW / 2;
    y += boxes.m_pAccept[0]->m_sH / 2;
    g_pObjectManager->ForwardMouse(kLeftButtonDown, 1, x, y);
    g_pObjectManager->ForwardMouse(kLeftButtonUp, 0, x, y);
    Frame(16);
    EXPECT_EQ(boxes.m_pBox[0]->m_bVisible, 0);
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 9276);
    EXPECT_EQ(sent[0].sender_id, 9);
    EXPECT_EQ(sent[0].Body(), std::vector<uint8_t>({1, 0, 0, 0}));
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

}  // namespace
}  // namespace field_core_test
