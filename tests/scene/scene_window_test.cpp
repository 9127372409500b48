// A scene on the client's real window (SDL offscreen) and render device (OpenGL on Mesa): the world
// scene builds its interface from a layout file of the program folder, a system notice sent by the
// scripted server over loopback reaches its notice panel through the connection and the scene
// manager, and the interface pass draws both, seen through pixel probes.
#include <gmock/gmock.h>
#include <utility>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "platform/gfx/d3d9.h"
#include "platform/net/winsock.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "scene/frame_device.h"
#include "scene_fixture.h"
#include "support/gfx_devices.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace scene_test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr int kPanelId = 700;
const char kNotice[] = "The gates open at dawn";

// The world scene as its interface set-up builds it: the layout of the edition, then its notice
// panel.
class LayoutScene : public TestScene {
public:
    LayoutScene(Trace& trace, int state) : TestScene(trace, state) {}
    int InitializeScene() override {
        if (!LoadLayout("UI\\WindowScene0.txt")) return 0;
        m_pNoticePanel = new SMessagePanel(20, 120, 280, 100);
        m_pControlContainer->AddControl(m_pNoticePanel);
        return JScene::InitializeScene();
    }
};

class SceneWindow : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        store.reset();  // the render device brings its own texture store
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
        test_support::LayoutWriter layout;
        layout.Panel(kPanelId, 0, -1, test_support::LayoutRect{20, 20, 100, 60}, kRed, 6, 1, 0x01);
        ASSERT_TRUE(Write("UI/WindowScene0.bin", layout.Bytes()));

        platform::MainWindowDesc desc;
        desc.title = "VeylClient";
        desc.client_width = kWidth;
        desc.client_height = kHeight;
        window = platform::CreateMainWindow(desc);
        ASSERT_NE(window, nullptr);
        std::unique_ptr<FrameDevice> real = CreateFrameDevice(kWidth, kHeight, 32, 0);
        ASSERT_NE(real, nullptr);
        ASSERT_EQ(real->Create(window), 1);
        delete app.m_pFrameDevice;
        device = nullptr;
        app.m_pFrameDevice = real.release();
        g_pFrameDevice = app.m_pFrameDevice;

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
        // The controls go before the device their labels live on.
        delete app.m_pObjectManager;
        app.m_pObjectManager = nullptr;
        g_pFrameDevice = nullptr;
        delete app.m_pFrameDevice;
        app.m_pFrameDevice = nullptr;
        if (window != nullptr) platform::DestroyWindow(window);
        SceneFixture::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state == kSceneField) return new LayoutScene(trace, state);
        return SceneFixture::MakeScene(state);
    }

    // One frame of the scene: its update lays the interface out, the interface pass draws it.
    void Frame() {
        FrameDevice* frame = app.m_pFrameDevice;
        ASSERT_EQ(frame->BeginScene(1), 1);
        frame->ApplyRenderPreset(1);
        frame->SetRenderState(D3DRS_ZENABLE, 0);
        scene().FrameMove(GameTime());
        scene().RenderInterface();
        ASSERT_EQ(frame->EndScene(0), 1);
        ReadBack();
    }
    void ReadBack() {
        test_support::TargetImage image = test_support::ReadRenderTarget(g_pRenderDevice->m_pd3dDevice);
        pixels = std::move(image.pixels);
        width = image.width;
    }
    D3DCOLOR Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] | 0xFF000000; }
    int LitPixels(int left, int top, int right, int bottom) const {
        int lit = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const D3DCOLOR c = Pixel(x, y);
                if (((c >> 16) & 0xFF) > 128 && ((c >> 8) & 0xFF) > 128 && (c & 0xFF) > 128) ++lit;
            }
        }
        return lit;
    }

    HWND window = nullptr;
    test_support::ScriptedPeer peer;
    int open_before = 0;
    std::vector<D3DCOLOR> pixels;
    int width = 0;
};

TEST_F(SceneWindow, ALayoutSceneShowsTheServersNoticeOnItsPanel) {
    SwitchTo(kSceneField);
    ASSERT_NE(container().FindControl(kPanelId), nullptr);
    Frame();
    EXPECT_EQ(Pixel(70, 50), kRed);
    EXPECT_EQ(LitPixels(20, 120, 300, 220), 0);

    ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
    ASSERT_TRUE(peer.Accept()) << peer.last_error;
    ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
    std::vector<uint8_t> body(kSystemNoticeSize - sizeof(MSG_Header), 0);
    body[1] = 0x10;  // on the notice panel
    std::memcpy(body.data() + 4, kNotice, sizeof(kNotice));
    ASSERT_TRUE(peer.SendFrame(kMsgSystemNotice, body));
    SMessagePanel* panel = scene().m_pNoticePanel;
    ASSERT_TRUE(test_support::PumpMessagesUntil(
        [&] { return std::string(panel->m_pPlainRows[0]->GetText()) == kNotice; }));

    Frame();
    EXPECT_EQ(Pixel(70, 50), kRed);
    EXPECT_GT(LitPixels(20, 120, 300, 220), 20) << "the notice's text is drawn";
}

}  // namespace
}  // namespace scene_test
