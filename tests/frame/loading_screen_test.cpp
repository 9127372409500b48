// The loading screen as the render device draws it on the recording backend, with the client's
// interface pictures: the logos of the editions that show them, then the background, the bar, the
// corner picture and the tip, and the frame that completes the loading.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "platform/gfx/rec/recording_device.h"
#include "render/jfont.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "render/texture_manager.h"
#include "scene/frame_device.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"

namespace {

// The UI slots of the client's pictures: the loading background and the sheet of the bar, the logo.
constexpr int kBackgroundSlot = 36;
constexpr int kSheetSlot = 1;
constexpr int kLogoSlot = 37;
constexpr int kTipTitle = 1076;

// One drawn quad: its rectangle, colour and texture.
struct Quad {
    float left, top, right, bottom;
    D3DCOLOR colour;
    const void* texture;
};

class LoadingScreenDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
        std::memset(g_szLoadTip, 0, sizeof(g_szLoadTip));
        std::snprintf(StrDefTable[kTipTitle], kStrDefLength, "Tip");
    }
    void TearDown() override {
        g_nEdition = 0;
        g_nLoadingProgress = 100;
        std::memset(g_szLoadTip, 0, sizeof(g_szLoadTip));
        StrDefTable[kTipTitle][0] = '\0';
        // The device's creation set the text styles from the screen; later tests start afresh.
        ResetTextStyleTable();
    }

    // The client's device for a screen of the given size and resolution index.
    void Open(int width, int height, int resolution) {
        app.m_nScreenWidth = width;
        app.m_nScreenHeight = height;
        app.m_cResolution = static_cast<int8_t>(resolution);
        app.m_pFrameDevice = CreateFrameDevice(width, height, 32, 0).release();
        ASSERT_EQ(app.m_pFrameDevice->Create(nullptr), 1);
        ASSERT_NE(g_pTextureManager, nullptr);
    }

    // The quads of one frame at the given progress; the frame must have been presented.
    std::vector<Quad> Frame(int progress) {
        g_nLoadingProgress = progress;
        auto* recorder = graphics.Device();
        recorder->ClearCalls();
        const int presented = recorder->PresentCount();
        EXPECT_EQ(app.RenderFrame(), 1);
        EXPECT_EQ(recorder->PresentCount(), presented + 1);
        std::vector<Quad> quads;
        for (const auto& draw : recorder->Draws()) {
            const auto v = draw->Vertices();
            if (v.size() != 4) {
                ADD_FAILURE() << "a draw of " << v.size() << " vertices";
                continue;
            }
            quads.push_back({v[0].x, v[0].y, v[2].x, v[2].y, v[0].diffuse, draw->textures[0]});
        }
        return quads;
    }

    const void* Slot(int i) { return g_pTextureManager->m_pUITexture[i]; }
    const void* Label() { return g_pRenderDevice->m_pLabelFont->pTexture; }

    static void ExpectQuad(const Quad& q, float left, float top, float right, float bottom, D3DCOLOR colour,
                           const void* texture) {
        EXPECT_FLOAT_EQ(q.left, left);
        EXPECT_FLOAT_EQ(q.top, top);
        EXPECT_FLOAT_EQ(q.right, right);
        EXPECT_FLOAT_EQ(q.bottom, bottom);
        EXPECT_EQ(q.colour, colour);
        EXPECT_EQ(q.texture, texture);
    }
    // The label quads of a frame: where each text starts and its colour.
    std::vector<std::string> Texts(const std::vector<Quad>& quads) {
        std::vector<std::string> out;
        for (const Quad& q : quads) {
            if (q.texture != Label()) continue;
            char text[64];
            std::snprintf(text, sizeof(text), "%g,%g %08X", q.left, q.top, q.colour);
            out.emplace_back(text);
        }
        return out;
    }

    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
    test_support::FakeClock clock{50000};
    test_support::RecordingGraphics graphics;
    VeylApp app;
};

TEST_F(LoadingScreenDrawing, BackgroundBarCornerPictureAndTip) {
    Open(1024, 600, 1);
    std::snprintf(g_szLoadTip[2][1], 128, "twenty characters!!!");
    std::snprintf(g_szLoadTip[2][3], 128, "short");
    app.m_nLoadingTip = 2;

    std::vector<Quad> quads = Frame(50);
    ASSERT_GE(quads.size(), 4u);
    // The whole screen; the bar 30 x 600 / 768 high with its top 14 x 600 / 768 above the middle,
    // filled half way across, and its end after the fill; the 128 x 128 corner picture 2 pixels
    // from the right edge.
    ExpectQuad(quads[0], 0, 0, 1024, 600, 0xFFFFFFFF, Slot(kBackgroundSlot));
    ExpectQuad(quads[1], 1, 289.0625f, 512, 312.5f, 0xFFFFFFFF, Slot(kSheetSlot));
    ExpectQuad(quads[2], 512, 289.0625f, 610, 312.5f, 0xFFFFFFFF, Slot(kSheetSlot));
    ExpectQuad(quads[3], 894, 472, 1022, 600, 0xFFFFFFFF, Slot(kLogoSlot));
    // The title and the two lines, 70 pixels left of the centre (a label sits a pixel up in this
    // edition); the empty lines keep their places.
    EXPECT_EQ(Texts(quads),
              (std::vector<std::string>{"442,359 FFFFFFFF", "442,409 FFB7B7B7", "442,459 FFB7B7B7"}));
    EXPECT_EQ(quads.size(), 7u);
    EXPECT_EQ(g_nLoadingProgress.load(), 50);

    // A line the label refuses (over 119 bytes) is left out, not drawn with the text before it;
    // it still counts for the longest line.
    std::memset(g_szLoadTip[2][1], 'x', 125);
    quads = Frame(99);
    EXPECT_FLOAT_EQ(quads[1].right, 1 + 1022 * 0.99f);
    EXPECT_EQ(Texts(quads), (std::vector<std::string>{"75,359 FFFFFFFF", "75,459 FFB7B7B7"}));
    EXPECT_EQ(g_nLoadingProgress.load(), 100) << "a frame drawn at 99 completes the loading";

    app.m_nLoadingTip = kLoadTipCount;
    EXPECT_TRUE(Texts(Frame(50)).empty()) << "a tip index outside the table shows no tip";
}

TEST_F(LoadingScreenDrawing, EditionLogosComeFirstAndHoldTheLoadingBack) {
    g_nEdition = 7;
    Open(1280, 960, 4);
    // Black over the screen, then the logo scaled by 1.25 and centred, fading in and out over
    // 4000 ms.
    struct Step {
        uint32_t advance;
        D3DCOLOR logo_colour;
    } steps[] = {{0, 0x00FFFFFF}, {2000, 0xFFFFFFFF}, {1000, 0xB4FFFFFF}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.advance);
        clock.Advance(step.advance);
        std::vector<Quad> quads = Frame(99);
        ASSERT_EQ(quads.size(), 2u);
        ExpectQuad(quads[0], 0, 0, 1280, 960, 0xFF000000, nullptr);
        ExpectQuad(quads[1], 560, 400, 720, 560, step.logo_colour, Slot(kLogoSlot));
        EXPECT_EQ(g_nLoadingProgress.load(), 99) << "loading waits for the logos";
    }
    clock.Advance(1000);
    EXPECT_EQ(Frame(99).size(), 1u) << "a black frame between logos";

    // Logos 1 to 3 follow, each with a black frame after it, then the loading screen.
    int black_frames = 0;
    std::vector<Quad> quads;
    for (int frame = 0; frame < 40; ++frame) {
        clock.Advance(500);
        quads = Frame(99);
        if (quads.size() == 1) ++black_frames;
        if (quads.size() > 2) break;
    }
    EXPECT_EQ(black_frames, 2);
    ASSERT_GT(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, Slot(kBackgroundSlot));
    EXPECT_EQ(g_nLoadingProgress.load(), 100);
}

}  // namespace
