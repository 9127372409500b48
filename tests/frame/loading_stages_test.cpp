// The loading stages: the loading thread's steps from 0 to 99, their failures, the blur, the second
// stage after them, and the loading screen's geometry and logos.
#include <gtest/gtest.h>

#include "base/options.h"
#include "frame_fixture.h"
#include "platform/system/system.h"
#include "support/writers/effect_writers.h"
#include "support/writers/mesh_writers.h"
#include "world/mesh_manager.h"

namespace frame_test {
namespace {

// Reports failure from Init, which must turn the blur step at 95 into -1.
class FailingBlur : public JBlur {
public:
    int Init() override { return 0; }
};

// Runs the staged load on a folder of freshly written mesh and effect files, either step by step
// on the test thread or on the real loading thread.
class LoadingStages : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(test_support::WriteMeshStoreFiles(folder.Path()));
        ASSERT_TRUE(test_support::WriteEffectTables(folder.Path(), false));
        g_Options.SoundVolume = 0;
        g_Options.Music = 0;
        // The blur step looks at both the option and its value at start; with both at 0 no blur is
        // created unless a test asks for one.
        g_Options.BlurEffect = 0;
        g_nBlurEffectAtStart = 0;
        app.m_bSecondStageDone = 0;
        g_nLoadingProgress = 0;
    }
    void TearDown() override {
        // The loading thread has to end before the factories, the options and the base fixture's
        // objects are changed under it.
        StopStagedLoad();
        SetEffectManagerFactory({});
        SetBlurFactory({});
        g_Options.BlurEffect = 0;
        g_nBlurEffectAtStart = 0;
        AppFixture::TearDown();
    }
    // Steps until the progress leaves 0..98; the progress after each step.
    std::vector<int> Steps() {
        std::vector<int> seen;
        // A full load takes 8 steps, so the limit of 20 only matters when the progress gets stuck;
        // the list then simply ends short of 99.
        for (int i = 0; i < 20; ++i) {
            StagedLoadStep();
            seen.push_back(g_nLoadingProgress.load());
            if (seen.back() < 0 || seen.back() >= 99) break;
        }
        return seen;
    }
    // Reads the progress once per turn, so both bounds are tested against the same value even
    // while the loading thread changes it. There is no time limit.
    void WaitForProgressOutside(int low, int high) {
        for (int p = g_nLoadingProgress.load(); p >= low && p <= high; p = g_nLoadingProgress.load()) {
            platform::SleepMs(1);
        }
    }
};

TEST_F(LoadingStages, StepsWalkFromTheMeshStoreToTheBlur) {
    EXPECT_EQ(Steps(), (std::vector<int>{0, 10, 40, 60, 70, 80, 95, 99}));
    ASSERT_NE(g_pMeshManager, nullptr) << "the first step creates the store";
    ASSERT_NE(app.m_pEffectManager, nullptr);
    EXPECT_EQ(g_pMeshManager->DecalCount(), 100) << "the decal pool comes with the effect manager";
    EXPECT_EQ(g_pBlur, nullptr) << "no blur without the option";
    // A further step at 99 changes nothing: the move to 100 belongs to the frame that draws the
    // loading screen.
    StagedLoadStep();
    EXPECT_EQ(g_nLoadingProgress.load(), 99) << "the main thread completes the loading";
}

TEST_F(LoadingStages, AFailedStepSetsMinusOne) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // The progress reached just before the failure. With the kind list missing, the first step
        // leaves 0 and the second fails, so the steps seen are 0 and -1.
        int last_good;
    } cases[] = {
        {"kind list missing", [this] { std::filesystem::remove(folder.Path() / "Ani/BoneAniList.bin"); }, 0},
        {"chunk missing", [this] { std::filesystem::remove(folder.Path() / "Ani/An2Chunk.bin"); }, 10},
        {"effect table", [this] { std::filesystem::remove(folder.Path() / "Effect/TailEffect.bin"); }, 80},
        {"no effect manager", [] { SetEffectManagerFactory([] { return nullptr; }); }, 80},
        {"blur",
         [] {
             g_Options.BlurEffect = 2;
             g_nBlurEffectAtStart = 2;
             SetBlurFactory([] { return new FailingBlur; });
         },
         95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes files or swaps a factory, so the files are written again and the
        // managers deleted before the next one; otherwise an earlier fault would fail the later
        // cases too.
        ASSERT_TRUE(test_support::WriteMeshStoreFiles(folder.Path()));
        ASSERT_TRUE(test_support::WriteEffectTables(folder.Path(), false));
        delete g_pMeshManager;
        delete app.m_pEffectManager;
        app.m_pEffectManager = nullptr;
        delete g_pBlur;
        g_pBlur = nullptr;
        g_nLoadingProgress = 0;
        c.arrange();
        std::vector<int> seen = Steps();
        // Guards the index two from the end below.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.back(), -1);
        EXPECT_EQ(seen[seen.size() - 2], c.last_good);
        SetEffectManagerFactory({});
        SetBlurFactory({});
        g_Options.BlurEffect = 0;
    }
    std::filesystem::remove(folder.Path() / "Effect/MobEffect.bin");
    std::filesystem::remove(folder.Path() / "Effect/Effects.bin");
    delete g_pMeshManager;
    delete app.m_pEffectManager;
    app.m_pEffectManager = nullptr;
    g_nLoadingProgress = 0;
    EXPECT_EQ(Steps().back(), 99) << "the last two effect tables' results are not looked at";
}

TEST_F(LoadingStages, BlurSwitchesFollowTheOption) {
    struct Case {
        int option;
        int glow, simple_glow;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};
    // Option 1 creates a blur with both switches off, 2 turns on the glow, and 3 adds the simple
    // glow to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        delete g_pBlur;
        g_pBlur = nullptr;
        g_Options.BlurEffect = c.option;
        g_nBlurEffectAtStart = c.option;
        // Starting at 95 goes straight to the blur step, without loading the stores first.
        g_nLoadingProgress = 95;
        StagedLoadStep();
        ASSERT_NE(g_pBlur, nullptr);
        EXPECT_EQ(g_pBlur->m_bGlow, c.glow);
        EXPECT_EQ(g_pBlur->m_bSimpleGlow, c.simple_glow);
        EXPECT_EQ(g_nLoadingProgress.load(), 99);
    }
    delete g_pBlur;
    g_pBlur = nullptr;
    // The option is still 3 from the last case; only the value at start is cleared, and that alone
    // keeps the blur from being created.
    g_nBlurEffectAtStart = 0;
    g_nLoadingProgress = 95;
    StagedLoadStep();
    EXPECT_EQ(g_pBlur, nullptr) << "a blur switched on after start waits for the next start";
}

TEST_F(LoadingStages, TheThreadLoadsWhileFramesAreDrawnThenTheSecondStageLoadsTheNavigation) {
    device->filter = [](const std::string&) { return false; };
    StartStagedLoad();
    // Loading-screen frames until one of them finds 99 and completes the loading.
    while (static_cast<unsigned>(g_nLoadingProgress.load()) <= 99u) EXPECT_EQ(app.RenderFrame(), 1);
    // The loop above compares as unsigned, so a failed load at -1 becomes a huge number and ends
    // it too; this check tells the two endings apart.
    ASSERT_EQ(g_nLoadingProgress.load(), 100);
    EXPECT_EQ(app.m_bSecondStageDone, 0);
    StopStagedLoad();
    // The frame that completed the loading didn't run the second stage; the next frame does.
    app.RenderFrame();
    EXPECT_EQ(app.m_bSecondStageDone, 1);
    ASSERT_NE(g_pMeshManager, nullptr);
    EXPECT_EQ(g_pMeshManager->m_NaviCells[NaviCellIndex(1, 1, 0, 0)].nTriangleCount, 1);
    EXPECT_EQ(g_pMeshManager->m_nTerrainTriangleCount, 8192);
    EXPECT_NE(app.m_pObjectManager, nullptr);
    for (const auto& shown : boxes.shown) EXPECT_NE(shown.text, "Please Reinstall Client");
}

TEST_F(LoadingStages, AThreadThatFailsLeadsToTheReinstallMessage) {
    std::filesystem::remove(folder.Path() / "Objects/MeshList.bin");
    StartStagedLoad();
    // No frame is drawn here, so a load that succeeded would rest at 99 and this wait would never
    // end.
    WaitForProgressOutside(0, 99);
    StopStagedLoad();
    EXPECT_EQ(g_nLoadingProgress.load(), -1);
    // Kept aside because the next frame destroys the window.
    HWND window = app.m_hWnd;
    app.RenderFrame();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please Reinstall Client");
    EXPECT_EQ(boxes.shown[0].caption, "Data Crashed");
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(app.m_pObjectManager, nullptr);
}

TEST(LoadingScreen, BackgroundAndBarFollowTheScreen) {
    struct Case {
        int width, height, resolution;
        int frame, sprite_type;
        float scale;
    } cases[] = {
        {800, 600, 0, 0, 14, 1.0f},
        {1024, 600, 1, 0, 14, 600.0f / 768.0f},
        {1024, 768, 2, 0, 4, 1.0f},
        {1280, 768, 3, 2, 14, 768.0f / 1200.0f},
        {1280, 1024, 5, 1, 14, 1.0f},
        {1600, 1200, 8, 1, 4, 1.0f},
        {1920, 1200, 10, 2, 4, 1.0f},
        {1024, 768, 15, 0, 4, 1.0f},              // 15 is entry 2
        {1024, 600, -1, 0, 14, 600.0f / 768.0f},  // the desktop's size matches entry 1
        {1920, 1080, -1, 2, 14, 1.0f},
        {1366, 768, -1, 0, 14, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " #" << c.resolution);
        LoadingScreenLayout layout = ComputeLoadingScreen(c.width, c.height, c.resolution, 50);
        EXPECT_EQ(layout.background.nFrame, c.frame);
        EXPECT_EQ(layout.background.nSpriteType, c.sprite_type);
        EXPECT_FLOAT_EQ(layout.background.w, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(layout.fScale, c.scale);
    }
    // The scale is 600 / 768 = 0.78125, so the bar is 30 x 0.78125 = 23.4375 high and starts 14 x
    // 0.78125 = 10.9375 above the middle at 300. At 50 percent it is 1022 / 2 = 511 wide from x =
    // 1, which puts its end piece at 512.
    LoadingScreenLayout small = ComputeLoadingScreen(1024, 600, 1, 50);
    EXPECT_FLOAT_EQ(small.bar.h, 23.4375f);
    EXPECT_FLOAT_EQ(300.0f - small.bar.y, 10.9375f);
    EXPECT_FLOAT_EQ(small.bar.w, 511.0f);
    EXPECT_FLOAT_EQ(small.barEnd.x, 512.0f);
    EXPECT_FLOAT_EQ(small.barEnd.w, 98.0f);
    EXPECT_EQ(small.bar.nFrame, 4);
    EXPECT_EQ(small.barEnd.nFrame, 3);
    EXPECT_FLOAT_EQ(ComputeLoadingScreen(1024, 768, 2, 0).bar.w, 0.0f);

    // The picture keeps 2 pixels from the right edge and none from the bottom: 1024 - 200 - 2 =
    // 822 and 768 - 100 = 668. On a screen 100 wide the same sum gives -102, which is held at 0.
    LoadingSpriteRect corner = LoadingCornerPicture(1024, 768, 200, 100);
    EXPECT_FLOAT_EQ(corner.x, 822.0f);
    EXPECT_FLOAT_EQ(corner.y, 668.0f);
    EXPECT_FLOAT_EQ(LoadingCornerPicture(100, 768, 200, 100).x, 0.0f);
    EXPECT_EQ(LoadingTipX(1024, 20), 512 - 70);
}

TEST(LoadingScreen, LogosOfTheEditions) {
    struct Case {
        int edition;
        std::string sequence;  // logos shown, '-' for a black frame between them
    } cases[] = {{7, "0-1-2-3"}, {9, "1-2-3"}, {1, "0-1-2"}, {3, "1-2"}, {0, ""}, {2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // NextLogoStep keeps its place in these two variables between calls, so each edition
        // starts with both at 0.
        uint32_t start = 0;
        uint8_t index = 0;
        std::string shown;
        int frames_of_current = 0;
        uint32_t now = 5000;
        for (;; now += 100) {
            LogoStep step = NextLogoStep(start, index, c.edition, now);
            if (step.kind == LogoStep::kDone) break;
            if (step.kind == LogoStep::kBlack) {
                // At 100 ms a turn, 4000 ms make 40 frames, give or take the one on the boundary.
                // The last logo isn't counted, as the sequence ends without a black frame after
                // it.
                EXPECT_NEAR(frames_of_current, 40, 1) << "each logo shows for 4000 ms";
                shown += '-';
                frames_of_current = 0;
                continue;
            }
            if (frames_of_current++ == 0) shown += static_cast<char>('0' + step.nLogo);
            EXPECT_GE(step.nAlpha, 0);
        }
        EXPECT_EQ(shown, c.sequence);
    }
    uint32_t start = 0;
    uint8_t index = 0;
    // The first call starts the logo's time at 1000, with alpha 0. At 3000 it is 2000 ms in, half
    // of its 4000, where the fade peaks at 255.
    EXPECT_EQ(NextLogoStep(start, index, 7, 1000).nAlpha, 0);
    EXPECT_EQ(NextLogoStep(start, index, 7, 3000).nAlpha, 255);
}

}  // namespace
}  // namespace frame_test
