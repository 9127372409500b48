#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/fmod_manager.h"
#include "base/options.h"
#include "environment/jcamera.h"
#include "frame_fixture.h"
#include "render/d3d_device.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace frame_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// Flattens the parts in the order given, so an expected trace can mix literal lines with the
// result of World().
Lines Join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The entries of `trace` after the first `from` and before the first `to` after it.
Lines Between(const Trace& trace, const std::string& from, const std::string& to) {
    // Both ends are left out of the result. A missing `from` yields a marker line instead of an
    // empty list, so an expectation of IsEmpty cannot pass by accident; a missing `to` lets the
    // range run to the end of the trace.
    auto begin = std::find(trace.begin(), trace.end(), from);
    if (begin == trace.end()) return {"<no " + from + ">"};
    auto end = std::find(begin + 1, trace.end(), to);
    return Lines(begin + 1, end);
}

// A world scene with every part the frame draws, each recording into the trace.
class Frame : public AppFixture {
protected:
    // The base set-up must come first, as it installs the scene factory and the device. Opening
    // the scene manager then makes "login1" and the state change makes "world2", which is why the
    // expected lines carry that name.
    void SetUp() override {
        AppFixture::SetUp();
        StartSceneManager();
        app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
        world = Current();
        // Lets a test see the moment the scene is deleted even after the pointer `world` has
        // become useless.
        world->destroyed = &world_destroyed;
        world->m_pSky = new test_support::RecordingSky(trace);
        world->m_pSun = new test_support::RecordingSun(trace);
        world->m_pMoon = new test_support::RecordingMoon(trace);
        world->m_pFloatingTexts = &texts;
        auto* ground = new test_support::RecordingGround(trace);
        ground->m_bValid = 1;
        ground->m_bTexturesLoaded = 1;
        world->m_pGround[1][1] = ground;
        world->m_pObjectContainer[1][1] = new test_support::RecordingObjects(trace);
        // Zones that are not negative let the scene's own Render run; a test sets -1 to stop it.
        world->m_nZoneX = 3;
        world->m_nZoneZ = 4;
        app.m_pEffectManager = new test_support::RecordingEffects(trace);
        app.m_pEventTranslator = new test_support::RecordingTranslator(trace);
        // A free camera at (1, 2, 3) looking along +x.
        JCamera& camera = *app.m_pObjectManager->GetCamera();
        camera.m_bFreeMode = 1;
        camera.m_vEye = {1, 2, 3};
        // Hides the fade panel so that it adds no line; the test of the full order shows it again.
        app.m_pObjectManager->m_pFadePanel->Show(0);
        trace.clear();
    }

    // The lines of one complete world pass, from the sky to the special objects. `fog` adds the
    // state 28 line after the unlit preset, which is expected only when the blur captures the
    // scene.
    Lines World(bool fog) {
        Lines lines = {"sky.Render",
                       "sun.Render",
                       "moon.Render",
                       "device.SetRenderState(14,1)",
                       "device.SetRenderState(137,1)",
                       "ground.Render(0)",
                       "world2.Render",
                       "device.ApplyRenderPreset(0)"};
        if (fog) lines.push_back("device.SetRenderState(28,1)");
        return Join({lines,
                     {"device.ClearTexture(1)", "effects.FrameMove(100000)", "effects.Render",
                      "objects.RenderSpecialObjects"}});
    }

    // The in-game scene owns its pool of floating texts; this stands in for it.
    test_support::RecordingFloatingTexts texts{trace};
    // Not owned here: the manager replaces and deletes the scene, after which this pointer must
    // not be used.
    test_support::RecordingScene* world = nullptr;
    bool world_destroyed = false;
};

// Compares the whole trace, so an added, missing or moved call fails here. The fade panel and the
// banner are switched on to give their places in the order too: the panel comes before the scene's
// interface pass, the banner after it.
TEST_F(Frame, RunsInItsFixedOrder) {
    app.m_pObjectManager->m_pFadePanel->Show(1);
    g_pBannerText = "banner";
    g_dwBannerTime = 96000;
    EXPECT_EQ(app.RenderFrame(), 1);
    const Lines expected = Join({
        {"device.BeginScene(1)", "device.SetBackBufferTarget", "device.SetViewport(0,0,800,600)",
         "input.UpdateMouse(100000)", "world2.FrameMove(100000)", "sun.Draw", "moon.Draw",
         "sky.FrameMove(100000)", "device.SetViewLookAt(1,2,3)(2,2,3)", "device.UpdatePickRay",
         "device.Clear"},
        World(false),
        {"device.SetRenderState(195,0)", "device.SetTextureStageState(1,2,2)",
         "device.SetTextureStageState(1,3,1)", "device.SetTextureStageState(1,6,1)",
         "device.ApplyRenderPreset(1)", "device.SetUIViewProjection", "device.SetTextureStageState(0,1,4)",
         "device.ClearTexture(0)", "device.ClearTexture(1)", "device.ClearTexture(2)",
         "device.SetRenderState(28,0)", "device.SetRenderState(7,0)", "texts.UpdateAll", "texts.DrawAll",
         "device.DrawPanel(FF000000)",
         // the scene's interface pass
         "device.SetUIViewProjection", "device.SetTextureStageState(0,1,4)", "device.ClearTexture(0)",
         "device.ClearTexture(1)", "device.ClearTexture(2)",
         // the banner, 4000 of its 8000 ms in: full strength
         "device.DrawBannerLabel(350,160,FFDDFFEE)", "device.SetRenderState(7,1)", "device.EndScene(1)"},
    });
    EXPECT_THAT(trace, ElementsAreArray(expected));
}

// The glow capture needs a blur object, its glow switch, pixel shaders and a BeginCapture that
// succeeds. Without the switch or the shaders, the frame falls back to the simple blur, which
// begins before the clear and renders after the world. A refused capture drops the clear and the
// world but still composites.
TEST_F(Frame, BlurBracketsTheWorld) {
    struct Case {
        const char* name;
        bool blur;
        int glow;
        bool pixel_shader;
        int capture;
        Lines world_pass;
    } cases[] = {
        {"no blur: the fog state is left alone", false, 0, true, 1, Join({{"device.Clear"}, World(false)})},
        {"blur without capture", true, 0, true, 1,
         Join({{"blur.BeginCapture2", "device.Clear"}, World(false), {"blur.Render"}})},
        {"capture", true, 1, true, 1,
         Join({{"blur.BeginCapture", "device.Clear"},
               World(true),
               {"blur.EndCapture", "blur.BeginCapture2", "blur.Composite", "blur.Render"}})},
        {"capture refused: no world this frame",
         true,
         1,
         true,
         0,
         {"blur.BeginCapture", "blur.BeginCapture2", "blur.Composite", "blur.Render"}},
        {"capture without pixel shaders", true, 1, false, 1,
         Join({{"blur.BeginCapture2", "device.Clear"}, World(false), {"blur.Render"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the former blur object, so the case without blur finds a null
        // pointer. The last object is left to TearDown.
        delete g_pBlur;
        g_pBlur = nullptr;
        if (c.blur) {
            auto* blur = new test_support::RecordingBlur(trace);
            blur->m_bGlow = c.glow;
            blur->capture_result = c.capture;
            g_pBlur = blur;
        }
        device->pixel_shader_11 = c.pixel_shader;
        trace.clear();
        ASSERT_EQ(app.RenderFrame(), 1);
        // The render state 195 line is the first one after the world and blur calls, so this range
        // holds just the part that varies between the cases.
        EXPECT_THAT(Between(trace, "device.UpdatePickRay", "device.SetRenderState(195,0)"),
                    ElementsAreArray(c.world_pass));
    }
}

// Two separate conditions: a negative zone leaves out only the scene's own Render while the ground
// is still drawn, and a cleared render switch leaves out the whole pass, the device clear
// included. The scene update runs in spite of the switch, so game logic goes on while nothing is
// shown.
TEST_F(Frame, WorldIsDrawnOnlyWhenTheSceneIsReady) {
    world->m_nZoneX = -1;
    app.RenderFrame();
    EXPECT_THAT(trace, testing::Not(testing::Contains("world2.Render"))) << "outside the zones";
    EXPECT_THAT(trace, testing::Contains("ground.Render(0)"));

    world->m_bRenderEnabled = 0;
    trace.clear();
    app.RenderFrame();
    EXPECT_THAT(Between(trace, "device.UpdatePickRay", "device.SetRenderState(195,0)"), IsEmpty());
    EXPECT_THAT(trace, testing::Contains("world2.FrameMove(100000)"));
}

// A device that is not ready stops the frame before any device call is traced. A failing
// BeginScene leaves only its own line: no scene was begun, so no EndScene follows.
TEST_F(Frame, SkippedWhileTheDeviceIsNotReadyOrLost) {
    device->ready = false;
    EXPECT_EQ(app.RenderFrame(), 0);
    EXPECT_THAT(trace, IsEmpty());
    device->ready = true;
    device->begin_result = 0;
    EXPECT_EQ(app.RenderFrame(), 0);
    EXPECT_THAT(trace, ElementsAre("device.BeginScene(1)"));
}

TEST_F(Frame, CutSceneCameraPathTakesTheView) {
    ObjectManager& manager = *app.m_pObjectManager;
    float keys[6] = {};
    JHuman actor;
    // The running flag, the keys and the actor are set together to put the manager on a camera
    // path. The six zero keys give a path with no turn, and the mouse update is left out while it
    // runs.
    manager.m_byEventPathRunning = 1;
    manager.m_pEventKeys = keys;
    manager.m_pEventActor = &actor;
    app.RenderFrame();
    // The keys and the actor live on this test's stack, so the manager must let go of them before
    // the test returns.
    manager.m_byEventPathRunning = 0;
    manager.m_pEventKeys = nullptr;
    manager.m_pEventActor = nullptr;
    // Looking from the path's eye along the camera's direction (yaw 0, pitch 0: +x).
    EXPECT_THAT(trace, testing::Contains("device.SetViewLookAt(1,2,3)(2,2,3)"));
    EXPECT_THAT(trace, testing::Not(testing::Contains(testing::HasSubstr("input.UpdateMouse"))));
}

// The distance closes half of its gap to the saved one in a frame: 2 + (10 - 2) / 2 = 6. The view
// must be built after that step, since an eye moved without its target would tilt the view.
TEST_F(Frame, AnOrbitCameraEasingBackLooksFromItsNewEyeAlongItsDirection) {
    JCamera& camera = *app.m_pObjectManager->GetCamera();
    camera.m_bFreeMode = 0;
    camera.m_fYaw = 0;
    camera.m_fPitch = 0;
    camera.m_fDistance = 2;
    camera.m_fSavedDistance = 10;  // pushed in earlier; the ground has fallen away since
    JHuman me;
    world->m_pMyHuman = &me;
    app.RenderFrame();
    // `me` is a local object, so the scene must not keep its address beyond the test.
    world->m_pMyHuman = nullptr;
    EXPECT_FLOAT_EQ(camera.m_fDistance, 6) << "half the gap back";
    // The eye 6 * 1.2 behind the character, looking one unit ahead of itself along +x, not at the
    // point ahead of the eye it had before the ease.
    EXPECT_THAT(trace, testing::Contains("device.SetViewLookAt(-7.2,1.31,0)(-6.2,1.31,0)"));
}

// The scene asks for its own replacement from inside its FrameMove, so deleting it at once would
// destroy an object whose method is still running. The deletion therefore waits until after
// EndScene, while the rest of the frame already draws the new login scene, which has no sky.
TEST_F(Frame, SceneSwitchedByItsFrameUpdateDrawsTheNewScene) {
    world->on_frame = [&](test_support::RecordingScene&) {
        g_pObjectManager->SetCurrentState(kSceneLogin, 0, 0);
        EXPECT_FALSE(world_destroyed);
    };
    EXPECT_EQ(app.RenderFrame(), 1);
    EXPECT_TRUE(world_destroyed);
    EXPECT_THAT(trace, testing::Not(testing::Contains("sky.Render")));
    // After this frame `world` points to a deleted scene; only the flag in the fixture may still
    // be read.
    EXPECT_THAT(Lines(trace.end() - 2, trace.end()), ElementsAre("device.EndScene(1)", "world2.delete"))
        << "the old scene goes once the frame is over";
}

// The listener is placed after the mouse update and before the scene update, so sounds started by
// the scene are heard from this frame's listener position.
TEST_F(Frame, SoundListenerFollowsTheCameraBeforeTheSceneUpdate) {
    FModLink link;
    // Stands in for the sound library's camera call and leaves a line in the trace, which makes
    // the call's place in the frame visible.
    link.camera = [this](SoundCamera&) {
        trace.push_back("sound.listener");
        return false;
    };
    app.m_pFModManager = new FModManager(app.m_hWnd, link);
    app.m_pFModManager->m_bSoundOn = 1;
    app.RenderFrame();
    EXPECT_THAT(Between(trace, "input.UpdateMouse(100000)", "sun.Draw"),
                ElementsAre("sound.listener", "world2.FrameMove(100000)"));
}

TEST_F(Frame, LoadingPhases) {
    // Brings the application back to the state before the second loading stage. The pointers are
    // set to null after the deletes because the frame must create both objects anew, and the test
    // checks for that.
    delete app.m_pObjectManager;
    app.m_pObjectManager = nullptr;
    delete app.m_pEventTranslator;
    app.m_pEventTranslator = nullptr;
    g_Options.SoundVolume = 0;
    g_Options.Music = 0;
    app.m_bSecondStageDone = 0;

    // Three frames follow the loading. At 50 the progress is left alone; at 99 the frame itself
    // moves it to 100; only the next frame, which starts at 100, runs the second stage and creates
    // the translator and the manager.
    g_nLoadingProgress = 50;
    trace.clear();
    EXPECT_EQ(app.RenderFrame(), 1);
    EXPECT_EQ(g_nLoadingProgress.load(), 50);
    EXPECT_EQ(app.m_bSecondStageDone, 0) << "the loading screen only";

    g_nLoadingProgress = 99;
    EXPECT_EQ(app.RenderFrame(), 1);
    EXPECT_EQ(g_nLoadingProgress.load(), 100) << "a frame drawn at 99 completes the loading";
    EXPECT_EQ(app.m_bSecondStageDone, 0);
    EXPECT_EQ(app.m_pObjectManager, nullptr);

    trace.clear();
    EXPECT_EQ(app.RenderFrame(), 1);
    EXPECT_EQ(app.m_bSecondStageDone, 1);
    EXPECT_NE(app.m_pEventTranslator, nullptr);
    ASSERT_NE(app.m_pObjectManager, nullptr);
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneLogin);
    // The transition frame opens the login scene and draws it, but skips the mouse update.
    EXPECT_THAT(trace, testing::Contains("input.UpdateMouse(100000)").Times(0));
    EXPECT_THAT(trace, testing::Contains(testing::HasSubstr("login")));
    EXPECT_EQ(trace.back(), "device.EndScene(1)") << "the transition frame is drawn in full";
}

TEST_F(Frame, FailedLoadingEndsTheProgram) {
    delete app.m_pObjectManager;
    app.m_pObjectManager = nullptr;
    app.m_bSecondStageDone = 0;
    // A negative progress is the failure signal. The second stage must be marked as not done, or
    // the frame would not look at the loading state.
    g_nLoadingProgress = -1;
    // Kept aside because the failing frame sets the application's handle to null, and the test
    // still has to ask whether the window is gone.
    HWND window = app.m_hWnd;
    EXPECT_EQ(app.RenderFrame(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please Reinstall Client");
    EXPECT_EQ(boxes.shown[0].caption, "Data Crashed");
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(app.m_hWnd, nullptr);
    bool quit = false;
    // The quit message carries exit code 0 even though loading failed. Taking the messages also
    // empties the queue.
    for (const Posted& p : TakePosted()) quit = quit || (p.message == WM_QUIT && p.wParam == 0);
    EXPECT_TRUE(quit);
    EXPECT_EQ(trace.back(), "device.EndScene(0)") << "the begun frame is ended without presenting";
}

// The recording waters sit in the scene's water list, and TearDown deletes them and clears the
// slots before the base fixture is torn down, so the scene finds no dangling entries.
class Water : public Frame {
protected:
    // A water at (x, height, z) whose last squared eye distance is `dist_sq`.
    test_support::RecordingWater* AddWater(int slot, const char* name, D3DVECTOR position, float height,
                                           float dist_sq = 1e6f) {
        // The height replaces position.y, which is not used. The stored distance matters only
        // without an own character; its large default suits tests that set one.
        auto* water = new test_support::RecordingWater(trace, name);
        water->SetPositionRaw(position.x, height, position.z);
        water->m_fDistSq = dist_sq;
        water->m_bVisible = 1;  // as the block's update left it
        world->m_pWaterList[slot] = water;
        return water;
    }
    void TearDown() override {
        for (JWater*& water : world->m_pWaterList) {
            delete water;
            water = nullptr;
        }
        Frame::TearDown();
    }
    // Keeps only the lines that begin with "water" or "reflection", so these tests do not depend
    // on the rest of the frame's order.
    Lines WaterTrace() {
        Lines out;
        for (const std::string& line : trace) {
            if (line.rfind("water", 0) == 0 || line.rfind("reflection", 0) == 0) out.push_back(line);
        }
        return out;
    }
};

TEST_F(Water, NearestVisibleWaterReflectsAndEachPlaceIsDrawnOnce) {
    auto* renderer = new test_support::RecordingWaterRenderer(trace);
    // A pending mark means that an earlier frame asked for a reflection, so this frame renders
    // one. The 0.5 is an arbitrary matrix entry by which the copy in each water can be recognised.
    renderer->m_bPending = 1;
    renderer->m_matView.m[2][1] = 0.5f;
    world->m_pWaterRenderer = renderer;
    JHuman me;
    world->m_pMyHuman = &me;
    AddWater(0, "waterA", {10, 0, 0}, 1);
    AddWater(1, "waterB", {3, 0, 0}, 3)->visible = false;
    AddWater(2, "waterC", {0, 0, 8}, 2);
    AddWater(3, "waterD", {11, 0, 1}, 0);  // within 4 units of A: the same water, lower but later
    auto* done = AddWater(4, "waterE", {50, 0, 50}, 5);

    // The per-frame update clears the drawn marks; E was offered already this frame.
    for (JWater* water : world->m_pWaterList) {
        if (water != nullptr) water->m_bDrawn = 0;
    }
    // Must come after the loop, which would clear this mark as well.
    done->m_bDrawn = 1;
    app.RenderFrame();
    world->m_pMyHuman = nullptr;
    // B is nearest at 3 but not visible, so C at 8 wins over A at 10, and the reflection is
    // rendered at C's height of 2. Only C is drawn with 1, the reflection; the others get 0. D
    // lies about 1.4 from A and counts as the same place, and E is already marked, so neither is
    // drawn.
    EXPECT_THAT(WaterTrace(), ElementsAre("reflection.Render(2)", "waterA.DrawSurface(0)",
                                          "waterB.DrawSurface(0)", "waterC.DrawSurface(1)"));
    EXPECT_EQ(renderer->m_fHeight, 2) << "the nearest by its distance to the own character";
    EXPECT_EQ(renderer->m_bPending, 1) << "a visible water asks for the next frame's reflection";
    // The view matrix goes to all waters in the list, including D and E, which were not drawn.
    for (JWater* water : world->m_pWaterList) {
        if (water != nullptr) {
            EXPECT_EQ(water->m_matReflectView.m[2][1], 0.5f);
        }
    }
    // The world pass draws the water after the scene and before the unlit preset.
    EXPECT_THAT(Between(trace, "world2.Render", "device.ApplyRenderPreset(0)"),
                testing::Contains("waterA.DrawSurface(0)"));
}

TEST_F(Water, TheFirstFrameDrawsTheFixedTextureAndTheNextTheReflection) {
    auto* renderer = new test_support::RecordingWaterRenderer(trace);
    world->m_pWaterRenderer = renderer;
    // Without an own character the viewer distances decide: A is measured by its corner, B by its
    // centre.
    AddWater(0, "waterA", {0, 0, 0}, 1, 900);
    AddWater(1, "waterB", {100, 0, 0}, 4, 400);
    // No reflection is pending yet, so both waters are drawn with 0, but the visible water asks
    // for one. The second frame then renders it at height 4, that of B, whose 400 is less than A's
    // 900.
    app.RenderFrame();
    EXPECT_THAT(WaterTrace(), ElementsAre("waterA.DrawSurface(0)", "waterB.DrawSurface(0)"));
    EXPECT_EQ(renderer->m_bPending, 1);

    trace.clear();
    // The recording scene's update does not reset these marks, so without this loop the second
    // frame would take both waters as drawn.
    for (JWater* water : world->m_pWaterList) {
        if (water != nullptr) water->m_bDrawn = 0;
    }
    app.RenderFrame();
    EXPECT_THAT(WaterTrace(),
                ElementsAre("reflection.Render(4)", "waterA.DrawSurface(0)", "waterB.DrawSurface(1)"));
}

// The request left from an earlier frame is still honoured, at the stored height 7 because no
// water replaces it. No water asks again, so the pending mark drops to 0.
TEST_F(Water, WithoutPixelShadersNoWaterIsDrawn) {
    auto* renderer = new test_support::RecordingWaterRenderer(trace);
    renderer->m_bPending = 1;
    renderer->m_fHeight = 7;
    world->m_pWaterRenderer = renderer;
    AddWater(0, "waterA", {10, 0, 0}, 1, 70000);  // farther than any water counts
    device->pixel_shader_11 = false;
    app.RenderFrame();
    EXPECT_THAT(WaterTrace(), ElementsAre("reflection.Render(7)")) << "rendered at the last height";
    EXPECT_EQ(renderer->m_bPending, 0);
}

// Needs no scene manager, as its tests call DrawBanner and InitBlurEffect directly.
class Banner : public AppFixture {};

// The alpha follows half a sine wave over 8000 ms: after 2000 ms it is 255 * sin(pi / 4) = 180, or
// B4, after 4000 ms FF, and after 8000 ms 00. A start equal to or later than now draws nothing and
// keeps the start, which matters because 5000 - 6000 wraps to a huge DWORD.
TEST_F(Banner, FadesInAndOutOverEightSeconds) {
    struct Case {
        const char* name;
        DWORD start;
        DWORD now;
        bool text;
        int shown;
        const char* drawn;  // null: nothing drawn
        // Zero means no banner. Only running past 8000 ms clears a start time; a missing text or a
        // hidden interface leaves it, so the time goes on unseen.
        DWORD start_after;
    } cases[] = {
        {"no banner", 0, 5000, true, 1, nullptr, 0},
        {"starting now", 5000, 5000, true, 1, nullptr, 5000},
        {"starting later", 6000, 5000, true, 1, nullptr, 6000},
        {"a quarter in", 5000, 7000, true, 1, "(350,204,B4DDFFEE)", 5000},
        {"half-way", 5000, 9000, true, 1, "(350,204,FFDDFFEE)", 5000},
        {"exactly 8000 ms: alpha 0", 5000, 13000, true, 1, "(350,204,00DDFFEE)", 5000},
        {"8001 ms: over", 5000, 13001, true, 1, nullptr, 0},
        {"no text", 5000, 9000, false, 1, nullptr, 5000},
        {"interface hidden", 5000, 9000, true, 0, nullptr, 5000},
    };
    // The position follows from these: (800 - 100) / 2 = 350 across, and 160 * 1.28 = 204.8, cut
    // to 204, down.
    device->banner_width = 100;
    device->ui_scale_y = 1.28f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        g_dwBannerTime = c.start;
        g_pBannerText = c.text ? "text" : nullptr;
        g_bInterfaceShown = c.shown;
        app.DrawBanner(c.now);
        if (c.drawn != nullptr) {
            EXPECT_THAT(trace, ElementsAre(std::string("device.DrawBannerLabel") + c.drawn));
        } else {
            EXPECT_THAT(trace, IsEmpty());
        }
        EXPECT_EQ(g_dwBannerTime, c.start_after);
    }
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

// Option 0 must turn both switches from 1 to 0. For option 2 the glow starts at 0, so the expected
// 1 can come only from the call. Options 1 and 4 show that the starting values are kept.
TEST_F(Banner, BlurSwitchesFollowTheOption) {
    struct Case {
        int option;
        int glow;
        int simple;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        delete g_pBlur;
        g_pBlur = new JBlur;
        // 2 sets only the capture switch; values other than 0, 2 and 3 touch neither.
        g_pBlur->m_bGlow = c.option == 2 ? 0 : 1;
        g_pBlur->m_bSimpleGlow = 1;
        g_Options.BlurEffect = c.option;
        app.InitBlurEffect();
        EXPECT_EQ(g_pBlur->m_bGlow, c.glow);
        EXPECT_EQ(g_pBlur->m_bSimpleGlow, c.simple);
    }
    // The options are global and outlive the test.
    g_Options.BlurEffect = 0;
}

// The device's pause requests keep the application from drawing: it is active only while none
// stands.
TEST_F(AppFixture, TheApplicationIsActiveOnlyWhileNoDevicePauseStands) {
    D3DDevice device;  // a new device pauses once
    EXPECT_EQ(app.m_bActive, 0);
    const int standing = D3DDevice::PauseCount();
    for (int i = 0; i < standing; ++i) device.Pause(false);
    EXPECT_EQ(app.m_bActive, 1);
    device.Pause(true);
    EXPECT_EQ(app.m_bActive, 0);
    for (int i = 1; i < standing; ++i) device.Pause(true);
    EXPECT_EQ(D3DDevice::PauseCount(), standing);
}

}  // namespace
}  // namespace frame_test
