/*
 * Checks how ObjectManager makes, switches and destroys scenes by reading the trace that recording
 * scenes and the test device write. A scene's name is its kind and a running number, so login1,
 * select2 and world3 also tell the order of creation. A switch draws the fade panel, gets the new
 * scene, removes the old one and then initialises the new one. PreloadScene can build the scene
 * earlier, and the switch takes it if reuse is asked for and the state fits. Deletion has to wait
 * while a message handler or a loader thread still uses the old scene.
 */
#include "frame/object_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "frame/loading_state.h"
#include "frame_fixture.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"

namespace frame_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneManager : public AppFixture {};

TEST_F(SceneManager, ConstructionOpensTheLoginSceneBehindTheFadePanel) {
    // The manager is built directly because the trace of its construction is checked here;
    // StartSceneManager hands over an empty trace.
    app.m_pObjectManager = new ObjectManager;
    ObjectManager& manager = *app.m_pObjectManager;
    EXPECT_EQ(manager.m_nState, kSceneLogin);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->name, "login1");
    EXPECT_EQ(manager.m_cEventSequence, -1);
    // 9 times the screen, centred: the panel covers the screen however the scene moves it.
    const SPanel& panel = *manager.m_pFadePanel;
    EXPECT_EQ(panel.m_Sprite.dwColor, 0xFF000000u);
    EXPECT_EQ(panel.m_bVisible, 1);
    EXPECT_EQ(panel.m_sW, 9 * app.m_nScreenWidth);
    EXPECT_EQ(panel.m_sX, (app.m_nScreenWidth - 9 * app.m_nScreenWidth) / 2);
    EXPECT_EQ(panel.m_sY, (app.m_nScreenHeight - 9 * app.m_nScreenHeight) / 2);
    // The fade frame is drawn before the new scene exists; the old scene goes before the new one
    // is initialised.
    EXPECT_THAT(trace, ElementsAre("device.SetClearColor(FF000000)", "device.BeginScene(0)", "device.Clear",
                                   "device.DrawPanel(FF000000)", "device.EndScene(1)", "login1.new",
                                   "login1.InitializeScene"));
}

TEST_F(SceneManager, FadePanelCoversScreensTooWideForNineTimesTheirSize) {
    // Nine screens where the 16-bit fields hold that, else as much as they hold, still centred.
    struct Case {
        int width, height;
        // For 3640 nine screens are 32760, which still fits below the 16-bit limit of 32767. For
        // 3641 they would be 32769, so the width is cut to 32767 and x is (3641 - 32767) / 2 =
        // -14563. For 7680 the difference is -25087, and halving it rounds towards zero to -12543.
        int panel_width, panel_x;
    } cases[] = {
        {1024, 768, 9216, -4096},
        {3640, 2160, 32760, -14560},
        {3641, 2160, 32767, -14563},
        {7680, 4320, 32767, -12543},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The constructor sizes the panel from these fields, so they must be set before the new
        // manager is made.
        app.m_nScreenWidth = c.width;
        app.m_nScreenHeight = c.height;
        delete app.m_pObjectManager;
        app.m_pObjectManager = new ObjectManager;
        const SPanel& panel = *app.m_pObjectManager->m_pFadePanel;
        EXPECT_EQ(panel.m_sW, c.panel_width);
        EXPECT_EQ(panel.m_sX, c.panel_x);
        // For the height only the cover counts: the top edge at or above 0, the bottom edge at or
        // below the screen's. At 2160 the panel runs from -8640 to 10800.
        EXPECT_LE(panel.m_sY, 0);
        EXPECT_GE(panel.m_sY + panel.m_sH, c.height);
    }
}

TEST_F(SceneManager, SwitchesByState) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;

    manager.SetCurrentState(kSceneLogin, 0, 0);
    EXPECT_THAT(trace, IsEmpty()) << "the same state does nothing, not even the fade";

    manager.SetCurrentState(kSceneSelChar, 1, 0);
    EXPECT_THAT(trace, ElementsAre("device.SetClearColor(FF000000)", "device.BeginScene(0)", "device.Clear",
                                   "device.DrawPanel(FF000000)", "device.EndScene(1)", "select2.new",
                                   "login1.delete", "select2.InitializeScene"));
    EXPECT_EQ(manager.m_nState, kSceneSelChar);
    EXPECT_EQ(Current()->name, "select2");

    trace.clear();
    // The last argument asks for a scene built ahead. There is none, so the switch has to fall
    // back to making one.
    manager.SetCurrentState(kSceneField, 0, 1);
    EXPECT_THAT(trace, testing::Contains("world3.new")) << "reuse without a scene built ahead makes one";
    EXPECT_EQ(Current()->name, "world3");
}

TEST_F(SceneManager, FadeInsideAFrameDrawsIntoThatFrame) {
    StartSceneManager();
    // Stands for a frame that is already open. The entries are checked by index, so a BeginScene
    // among them would shift the others and fail the test.
    device->in_scene = true;
    app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
    EXPECT_EQ(trace.front(), "device.SetClearColor(FF000000)");
    EXPECT_EQ(trace[1], "device.Clear");
    EXPECT_EQ(trace[2], "device.DrawPanel(FF000000)");
    EXPECT_EQ(trace[3], "select2.new") << "mode 0 inside a frame neither begins nor ends one";
}

TEST_F(SceneManager, SceneBuiltAheadIsTakenOrDropped) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;
    manager.SetCurrentState(kSceneSelChar, 0, 0);

    // The numbers run on through the test: world3 is built ahead here, then come select4, world5
    // built ahead, and login6.
    ASSERT_EQ(manager.PreloadScene(kSceneField), 1);
    EXPECT_EQ(g_bSceneSwitching, 1);
    EXPECT_EQ(manager.m_pFadePanel->m_bVisible, 1) << "the panel stays opaque until the next switch";
    // With the preload's lines gone, the absence of a .new line means that the switch took the
    // finished scene over.
    trace.clear();
    manager.SetCurrentState(kSceneField, 0, 1);
    EXPECT_THAT(trace, testing::Not(testing::Contains(testing::HasSubstr(".new"))));
    EXPECT_EQ(Current()->name, "world3");
    EXPECT_EQ(manager.m_pPreloadedScene, nullptr);
    EXPECT_EQ(g_bSceneSwitching, 0);

    // Built ahead, then a switch elsewhere without reuse: the unused scene goes once the new one is
    // current.
    manager.SetCurrentState(kSceneSelChar, 0, 0);
    ASSERT_EQ(manager.PreloadScene(kSceneField), 1);
    trace.clear();
    manager.SetCurrentState(kSceneLogin, 0, 0);
    EXPECT_THAT(trace, testing::IsSupersetOf({"login6.new", "world5.delete", "select4.delete"}));
    EXPECT_EQ(manager.m_pPreloadedScene, nullptr);
}

TEST_F(SceneManager, SceneBuiltForAnotherStateIsNotTaken) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;
    ASSERT_EQ(manager.PreloadScene(kSceneField), 1);
    trace.clear();
    // Reuse is asked for, but the scene built ahead belongs to kSceneField. Taking it would leave
    // m_nState and the current scene in disagreement, so it is dropped and a new one made.
    manager.SetCurrentState(kSceneSelChar, 0, 1);
    EXPECT_EQ(Current()->m_nSceneID, kSceneSelChar);
    EXPECT_THAT(trace, testing::Contains("world2.delete"));
}

TEST_F(SceneManager, DiscardingTheSceneBuiltAheadHidesThePanel) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;
    ASSERT_EQ(manager.PreloadScene(kSceneField), 1);
    manager.DiscardPreloadedScene();
    EXPECT_EQ(manager.m_pPreloadedScene, nullptr);
    EXPECT_EQ(manager.m_pFadePanel->m_bVisible, 0);
    EXPECT_EQ(g_bSceneSwitching, 0);
    // The discarded scene is deleted, so g_pCursor must belong to the current scene again; a
    // pointer to the discarded scene's cursor would dangle.
    EXPECT_EQ(g_pCursor, Current()->m_pControlContainer->m_pCursor);
    EXPECT_THAT(trace, testing::Contains("world2.delete"));
}

TEST_F(SceneManager, FailuresCloseTheWindow) {
    struct Case {
        const char* name;
        int state;
        bool initialize_fails;
    } cases[] = {
        {"a state that names no scene", 30004, false},
        {"the default id names no scene either", kSceneNone, false},
        {"a scene whose set-up fails", kSceneField, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSceneManager();
        // Boxes and posted messages from the start or the case before are thrown away, so the
        // checks see only this switch.
        boxes.shown.clear();
        TakePosted();
        fail_initialize = c.initialize_fails ? c.state : 0;
        ObjectManager& manager = *app.m_pObjectManager;
        // A switch to the state already held does nothing, so the held state must differ from
        // kSceneNone for this case to reach the creation.
        if (c.state == kSceneNone) manager.m_nState = kSceneLogin;
        manager.SetCurrentState(c.state, 0, 0);
        // The state takes the requested value even on failure and then no longer tells which scene
        // is current. If no scene could be made the login scene remains; if the set-up failed
        // there is none.
        EXPECT_EQ(manager.m_nState, c.state);
        EXPECT_TRUE(ClosePosted());
        if (!c.initialize_fails) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "Create Scene Fail.");
            EXPECT_EQ(boxes.shown[0].caption, "Error");
            EXPECT_EQ(boxes.shown[0].type, MB_SYSTEMMODAL);
            ASSERT_NE(Current(), nullptr);
            EXPECT_EQ(Current()->m_nSceneID, kSceneLogin) << "the login scene stays";
        } else {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(g_pCurrentScene.load(), nullptr);
            // Each pass makes new scenes, so the number comes from the counter; the last one made
            // is the scene that failed.
            std::string world = "world" + std::to_string(made);
            EXPECT_THAT(trace, testing::IsSupersetOf({world + ".InitializeScene", world + ".delete"}));
        }
        delete app.m_pObjectManager;
        app.m_pObjectManager = nullptr;
    }
}

TEST_F(SceneManager, FailedPreloadDropsBothScenesAndCloses) {
    StartSceneManager();
    TakePosted();
    fail_preload = kSceneField;
    ObjectManager& manager = *app.m_pObjectManager;
    // A failed preload goes further than a discarded one: the current scene is removed along with
    // the one built ahead, and the window closes.
    EXPECT_EQ(manager.PreloadScene(kSceneField), 0);
    EXPECT_EQ(manager.m_pPreloadedScene, nullptr);
    EXPECT_EQ(g_pCurrentScene.load(), nullptr);
    EXPECT_EQ(manager.m_pFadePanel->m_bVisible, 0);
    EXPECT_EQ(g_bSceneSwitching, 0);
    EXPECT_THAT(trace, testing::IsSupersetOf({"world2.Preload", "world2.delete", "login1.delete"}));
    EXPECT_TRUE(ClosePosted());
    EXPECT_EQ(manager.PreloadScene(12345), 1) << "a state that names no scene is no failure";
}

// The login scene accepts the login from inside its message handler; it must still exist until
// the handler returns.
TEST_F(SceneManager, SceneSwitchedFromItsOwnHandlerLivesUntilTheHandlerReturns) {
    StartSceneManager();
    bool destroyed = false;
    bool alive_after_switch = false;
    Current()->destroyed = &destroyed;
    Current()->on_packet = [&](test_support::RecordingScene& self, int, char*) {
        // The switch runs with the old scene's handler still on the stack. Deleting that scene at
        // once would turn the write to self below into a use of freed memory.
        g_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
        alive_after_switch = !destroyed;
        self.m_nTargetID = 7;  // still its own memory
    };
    char msg[12] = {};
    app.m_pObjectManager->DispatchPacket(100, msg);
    EXPECT_TRUE(alive_after_switch);
    EXPECT_TRUE(destroyed) << "deleted once the dispatch is over";
    EXPECT_EQ(Current()->name, "select2");
}

TEST_F(SceneManager, SceneALoaderWorksOnIsDeletedOnlyAfterIt) {
    StartSceneManager();
    bool destroyed = false;
    JScene* login = g_pCurrentScene.load();
    Current()->destroyed = &destroyed;

    // Puts the threads in order: 1 once the loader holds its claim, 2 when the switch is about to
    // start. The switch therefore always meets a claimed scene.
    std::atomic<int> step{0};
    std::thread loader([&] {
        ASSERT_EQ(ClaimCurrentScene(g_pObjectLoaderScene), login);
        step = 1;
        while (step != 2) std::this_thread::yield();
        // The check comes before the release, since the deletion may follow right after it and
        // destroyed is a plain bool without protection of its own.
        EXPECT_FALSE(destroyed) << "the loader's scene is still there while it works";
        ReleaseScene(g_pObjectLoaderScene);
    });
    while (step != 1) std::this_thread::yield();
    std::thread switcher([&] {
        step = 2;
        app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
    });
    switcher.join();
    loader.join();
    EXPECT_TRUE(destroyed);
    // After the switch a claim gives the new scene, so a loader cannot get hold of the deleted
    // one.
    EXPECT_EQ(ClaimCurrentScene(g_pObjectLoaderScene), g_pCurrentScene.load());
    ReleaseScene(g_pObjectLoaderScene);
}

TEST_F(SceneManager, SwitchClearsTheOldScenesZoneRequest) {
    StartSceneManager();
    JScene* login = g_pCurrentScene.load();
    login->m_nLoadRequest = 9;
    login->m_dwLoadRequestTime = 1234;
    // Starting at -1 makes the test fail if the handler never runs. A leftover request of 9 or
    // time of 1234 would keep the sum from being 0.
    int request_at_delete = -1;
    Current()->on_packet = [&](test_support::RecordingScene&, int, char*) {
        g_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
        // The old scene can still be read here because its deletion waits for the end of the
        // dispatch.
        request_at_delete = login->m_nLoadRequest + static_cast<int>(login->m_dwLoadRequestTime);
    };
    char msg[12] = {};
    app.m_pObjectManager->DispatchPacket(1, msg);
    EXPECT_EQ(request_at_delete, 0);
}

TEST_F(SceneManager, ForwardersReachOnlyTheCurrentScene) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;
    char msg[12] = {};
    EXPECT_EQ(manager.DispatchPacket(42, msg), 1);
    EXPECT_EQ(manager.ForwardKeyDown(65), 1);
    EXPECT_THAT(trace, ElementsAre("login1.OnPacket(42)", "login1.OnKeyDown(65)"));

    // Only the pointer is taken away. The scene itself lives on and is put back below.
    JScene* current = g_pCurrentScene.exchange(nullptr);
    EXPECT_EQ(manager.DispatchPacket(42, msg), 0);
    EXPECT_EQ(manager.ForwardKeyDown(65), 0);
    EXPECT_EQ(manager.ForwardKeyUp(65), 0);
    EXPECT_EQ(manager.ForwardChar(65, 0), 0);
    EXPECT_EQ(manager.ForwardMouse(WM_MOUSEMOVE, 0, 1, 1), 0);
    g_pCurrentScene.store(current);
}

TEST_F(SceneManager, NameSlots) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;
    EXPECT_EQ(manager.FindNameSlot(""), -1) << "a free slot holds no name";
    EXPECT_EQ(manager.AddNameSlot("Alice"), 0);
    // Of 19 characters 15 are kept, so the searches below find the cut name in slot 1 but not the
    // full one.
    EXPECT_EQ(manager.AddNameSlot("ABCDEFGHIJKLMNOPQRS"), 1);
    EXPECT_STREQ(manager.m_szNameSlot[1], "ABCDEFGHIJKLMNO") << "15 characters and the terminator";
    EXPECT_EQ(manager.m_nNameSlotTime[0], 1700000000) << "stamped with the wall clock";

    EXPECT_EQ(manager.FindNameSlot("Alice"), 0);
    EXPECT_EQ(manager.FindNameSlot("alice"), -1);
    EXPECT_EQ(manager.FindNameSlot("Alic"), -1);
    EXPECT_EQ(manager.FindNameSlot("ABCDEFGHIJKLMNO"), 1);
    EXPECT_EQ(manager.FindNameSlot("ABCDEFGHIJKLMNOPQRS"), -1) << "the stored name was cut";

    // Slots are handed out in order, and a name already stored gets a further slot, as the
    // repeated name shows. Once the last slot is taken, adding gives -1.
    for (int i = 2; i < kNameSlotCount; ++i) ASSERT_EQ(manager.AddNameSlot("x"), i);
    EXPECT_EQ(manager.AddNameSlot("one more"), -1);
}

}  // namespace
}  // namespace frame_test
