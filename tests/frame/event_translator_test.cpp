#include "frame/event_translator.h"

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "ui/scontrol.h"

namespace frame_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Translator : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartSceneManager();
        app.m_pEventTranslator = new EventTranslator;
    }
    EventTranslator& input() { return *app.m_pEventTranslator; }
};

TEST_F(Translator, AHeldKeyReachesTheSceneOnceDownAndOnceUp) {
    for (int repeat = 0; repeat < 3; ++repeat) input().OnKeyDown('A');
    EXPECT_EQ(input().OnKeyUp('A'), 1) << "the scene's key-up result";
    EXPECT_EQ(input().OnKeyUp('A'), 0) << "a key that is not held is not passed on";
    EXPECT_THAT(trace, ElementsAre("login1.OnKeyDown(65)", "login1.OnKeyUp(65)"));

    trace.clear();
    for (int key : {-1, 256, 100000}) {
        input().OnKeyDown(key);
        input().OnKeyUp(key);
    }
    EXPECT_THAT(trace, IsEmpty()) << "codes outside the key table are dropped";
}

TEST_F(Translator, MouseAndCharactersReachTheScene) {
    app.m_bFullScreen = 0;
    app.m_nDesktopHeight = app.m_nScreenHeight + 1;
    input().OnMouse(WM_MOUSEMOVE, 0, 10, 20);
    // A window as tall as the desktop loses its caption's height off the bottom: 8 pixels down.
    app.m_nDesktopHeight = app.m_nScreenHeight;
    input().OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
    input().m_bIgnoreMouse = 1;
    input().OnMouse(WM_MOUSEMOVE, 0, 30, 40);
    input().m_bIgnoreMouse = 0;
    input().OnChar('a', 7);
    EXPECT_THAT(trace, ElementsAre("login1.OnMouse(512,0,10,20)", "login1.OnMouse(513,1,10,28)",
                                   "login1.OnChar(97,7)"));
    ASSERT_NE(g_pCursor, nullptr);
    EXPECT_EQ(g_pCursor->m_sX, 10);
    EXPECT_EQ(g_pCursor->m_sY, 20);
}

TEST_F(Translator, SteeringDragParksTheCursor) {
    app.m_nDesktopHeight = app.m_nScreenHeight + 1;
    input().OnMouse(WM_MOUSEMOVE, 0, 100, 50);
    input().OnMouse(WM_MOUSEMOVE, MK_RBUTTON, 140, 90);
    input().OnMouse(WM_MOUSEMOVE, MK_RBUTTON, 180, 120);
    EXPECT_EQ(input().m_nParkX, 100);
    EXPECT_EQ(input().m_nParkY, 50);
    EXPECT_EQ(g_pCursor->m_sX, 180) << "later moves of the drag move it again";
}

}  // namespace
}  // namespace frame_test
