// Entering the world end to end: on the client's real window (SDL offscreen) and render device
// (OpenGL on Mesa), the selection scene sends the enter-world request over loopback, the scripted
// server answers with the enter-world data, the world scene 30005 is made and entered, and the
// application's frames show its fade-in: black on the first frame, gone after three seconds. When
// the server closes the connection the client returns to the login scene.
//
// The selection scene here is a stand-in for the character selection's own handler: it sends the
// request and, on the data, stores the record and the id and switches to the world as that handler
// does.
#include <gmock/gmock.h>
#include <utility>

#include <cstring>
#include <memory>
#include <vector>

#include "base/cpsock.h"
#include "base/msg_header.h"
#include "field_window_fixture.h"
#include "platform/gfx/d3d9.h"
#include "platform/net/winsock.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "scene/frame_device.h"
#include "support/gfx_devices.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"
#include "support/writers/field_scene_writers.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"

namespace field_core_test {
namespace {

constexpr uint16_t kEnterWorldRequest = 15362;
constexpr uint16_t kEnterWorldData = 6181;

class EnterWorld : public FieldWindowTest {
protected:
    void SetUp() override {
        FieldWindowTest::SetUp();
        open_before = platform::net::OpenSocketCount();
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        g_hSocketWindow = app.m_hWnd;
        peer.Redirect(kGameServerPort);
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
    }
    void TearDown() override {
        if (app.m_pSock != nullptr) app.m_pSock->CloseSocket();
        g_hSocketWindow = nullptr;
        EXPECT_EQ(platform::net::OpenSocketCount(), open_before) << "a socket was left open";
        FieldWindowTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneSelChar) return FieldCoreTest::MakeScene(state);
        auto* select = new test_support::RecordingScene(trace, state, "select");
        select->on_packet = [](test_support::RecordingScene&, int type, char* msg) {
            if (type != kEnterWorldData) return;
            std::memcpy(&OwnCharacterId, msg + 16, sizeof(OwnCharacterId));
            std::memcpy(&g_pObjectManager->m_CharacterRecord, msg + 24, sizeof(CharacterRecord));
            g_pObjectManager->SetCurrentState(kSceneField, 0, 0);
        };
        return select;
    }

    test_support::ScriptedPeer peer;
    int open_before = 0;
};

TEST_F(EnterWorld, TheWorldFadesInAfterTheServersAnswerAndTheConnectionsEndLeadsToLogin) {
    SwitchTo(kSceneSelChar);
    ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
    ASSERT_TRUE(peer.Accept()) << peer.last_error;
    ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;

    // The selection's request: slot 0, no PIN.
    struct {
        MSG_Header header;
        int32_t nSlot;
        int32_t nPinFlag;
        char szPin[4];
        char szCurrentPin[4];
        int32_t nZero;
    } request{};
    static_assert(sizeof(request) == 32);
    request.header.Size = sizeof(request);
    request.header.Type = kEnterWorldRequest;
    ASSERT_GT(app.SendPacket(reinterpret_cast<char*>(&request), sizeof(request)), 0);
    const std::optional<test_support::PeerFrame> sent = peer.ReadFrame();
    ASSERT_TRUE(sent.has_value()) << peer.last_error;
    EXPECT_EQ(sent->type, kEnterWorldRequest);
    EXPECT_EQ(sent->size, 32);

    CharacterRecord record{};
    std::strcpy(record.szName, "Wren");
    record.sSavedX = 2000;
    record.sSavedZ = 2000;
    record.nHP = record.nMaxHP = 300;
    ASSERT_TRUE(
        peer.SendFrame(kEnterWorldData, test_support::EnterWorldDataBody(7, 42, &record, sizeof(record))));
    ASSERT_TRUE(
        test_support::PumpMessagesUntil([&] { return app.m_pObjectManager->m_nState == kSceneField; }));

    JFieldScene& world = World();
    EXPECT_EQ(world.GetSceneId(), kSceneField);
    EXPECT_EQ(world.m_bInitialized, 1);
    EXPECT_EQ(OwnCharacterId, 42);
    EXPECT_EQ(Record().nHP, 1) << "until the server sends the real hit points";

    // The world's own drawing is not built yet: a red fog colour (the cleared background of the
    // world's frame) stands for its picture, which the fade panel covers.
    g_pRenderDevice->m_dwFogColor = 0xFFFF0000;

    Frame(0);
    EXPECT_EQ(Pixel(70, 50), 0xFF000000u) << "the first frame is black";
    Frame(1500);
    const D3DCOLOR half = Pixel(70, 50);
    EXPECT_GT((half >> 16) & 0xFF, 0x30u);
    EXPECT_LT((half >> 16) & 0xFF, 0xD0u) << "half way through the fade";
    Frame(1600);
    EXPECT_EQ(Pixel(70, 50), 0xFFFF0000u) << "the fade is gone after three seconds";
    EXPECT_EQ(Pixel(300, 220), 0xFFFF0000u);

    peer.Close();
    ASSERT_TRUE(
        test_support::PumpMessagesUntil([&] { return app.m_pObjectManager->m_nState == kSceneLogin; }));
    EXPECT_EQ(g_pCurrentScene.load()->GetSceneId(), kSceneLogin);
}

}  // namespace
}  // namespace field_core_test
