// Panels and buttons through the container: clicks and their events, dragging windows by their
// handle within the screen, frames of nine slices, the button's looks, its click interval, its
// three-slice layout, its balloon and its click sound.
#include <gmock/gmock.h>

#include "base/fmod_manager.h"
#include "frame/object_manager.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "ui/sbutton.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Windows made here share one id and the container's listener, so what they report reaches the
// fixture's trace as event(500, code).
class Panels : public UiFixture {
protected:
    SPanel* Window(int16_t x, int16_t y, int16_t w, int16_t h, int flags = kPanelWindow) {
        auto* panel = Add(new SPanel(-1, x, y, w, h, 0xFF000000, kPanelSpriteType, 1, flags));
        panel->SetId(500);
        panel->SetListener(container().Listener());
        return panel;
    }
};

// A number below 0 becomes 0 and one past the end becomes the last frame: with three frames, -3
// gives 0 and both 3 and 99 give 2.
TEST_F(Panels, SetFrameStaysWithinTheImagesFrames) {
    AddImage(20, {4, 4, 4});
    SPanel panel(20, 0, 0, 10, 10, 0xFFFFFFFF, 6, 1, 0);
    for (auto [asked, frame] : {std::pair{-3, 0}, {1, 1}, {3, 2}, {99, 2}}) {
        panel.SetFrame(asked);
        EXPECT_EQ(panel.m_Sprite.nFrame, frame) << asked;
    }
    // Image 21 was not added, so there is no frame count to limit the number by and the frame
    // stays as it was.
    SPanel none(21, 0, 0, 10, 10, 0xFFFFFFFF, 6, 1, 0);
    none.SetFrame(2);
    EXPECT_EQ(none.m_Sprite.nFrame, 0) << "no image, no change";
}

TEST_F(Panels, ClicksReportTheirEvents) {
    SPanel* panel = Window(100, 100, 200, 150, 0);
    struct Case {
        int message;
        int result;
        const char* event;
    };
    // The second number of an event is its code: 0 for a left release, 1 for a right release, 4
    // for a left double click. Presses are taken as well but report nothing, hence the null
    // events.
    const Case cases[] = {{kLeftButtonUp, 1, "event(500,0)"},
                          {kRightButtonUp, 1, "event(500,1)"},
                          {kLeftButtonDoubleClick, 1, "event(500,4)"},
                          {kRightButtonDown, 1, nullptr},
                          {kLeftButtonDown, 1, nullptr}};
    for (const Case& c : cases) {
        trace.clear();
        EXPECT_EQ(Mouse(c.message, 150, 150), c.result) << c.message;
        if (c.event != nullptr)
            EXPECT_THAT(trace, ElementsAre(c.event));
        else
            EXPECT_THAT(trace, IsEmpty());
    }
    EXPECT_EQ(container().m_pActiveWindow, panel) << "a clicked panel is the active window";

    // One panel takes its release silently.
    panel->SetId(kSilentReleasePanelId);
    trace.clear();
    EXPECT_EQ(Mouse(kLeftButtonUp, 150, 150), 1);
    EXPECT_THAT(trace, IsEmpty());
    // Off the panel nothing is taken.
    EXPECT_EQ(Mouse(kLeftButtonUp, 10, 10), 0);
}

TEST_F(Panels, MovesAreReportedOnlyOverAPanelThatAsksForThem) {
    SPanel* panel = Window(0, 0, 50, 50, kPanelReportsMoves);
    panel->m_bInteractive = 0;  // still reports moves
    Mouse(kMouseMove, 10, 10);
    // At x 60 this is outside the 50 pixel wide panel and adds no event, so both recorded ones
    // come from the first move.
    Mouse(kMouseMove, 60, 10);
    EXPECT_THAT(trace, ElementsAre("event(500,2)", "event(500,2)")) << "one move, offered in both passes";
    EXPECT_EQ(MouseOverInterface, 0) << "a panel that takes no input is not interface under the cursor";
    panel->m_bInteractive = 1;
    Mouse(kMouseMove, 10, 10);
    EXPECT_EQ(MouseOverInterface, 1);
}

TEST_F(Panels, WindowsAreDraggedByTheirHandleAndKeepTwentyPixelsOnScreen) {
    SPanel* panel = Window(100, 100, 200, 150);
    // The press lands 5 pixels in from the window's corner and that offset is kept for the whole
    // drag: moving to (135, 125) puts the corner at (130, 120).
    EXPECT_EQ(Mouse(kLeftButtonDown, 105, 105, 1), 1) << "the handle's 2 ends the dispatch as taken";
    EXPECT_EQ(panel->m_bDragging, 1);
    EXPECT_EQ(container().m_pActiveWindow, panel);
    Mouse(kMouseMove, 135, 125, 1);
    EXPECT_EQ(panel->m_sX, 130);
    EXPECT_EQ(panel->m_sY, 120);
    Mouse(kMouseMove, 5000, 5000, 1);
    // The limits differ by side: to the right and below, 20 pixels of the window stay on the
    // screen, while to the left and above the corner stops at 0.
    EXPECT_EQ(panel->m_sX, app.m_nScreenWidth - 20);
    EXPECT_EQ(panel->m_sY, app.m_nScreenHeight - 20);
    Mouse(kMouseMove, -9000, -9000, 1);
    EXPECT_EQ(panel->m_sX, 0);
    EXPECT_EQ(panel->m_sY, 0);
    // The drag goes on while the id changes, so the next move already follows this id's own left
    // limit of -80 instead of 0.
    panel->SetId(kFarLeftWindowId);
    Mouse(kMouseMove, -9100, 0, 1);
    EXPECT_EQ(panel->m_sX, -80);
    Mouse(kLeftButtonUp, 0, 0);
    EXPECT_EQ(panel->m_bDragging, 0);

    // The left button down in the handle is the last any control sees of it.
    auto* under = new Probe(trace, "under");
    // The probe would write to the trace if the press got to it, so an empty trace shows that the
    // handle ended the dispatch.
    container().m_pRoot->m_pLastChild->InsertAfter(under);
    // The drag left the window at the screen's edge; moving it back puts its handle under (105,
    // 105) again.
    panel->SetPosition(100, 100);
    container().m_pActiveWindow = nullptr;
    trace.clear();
    Mouse(kLeftButtonDown, 105, 105, 1);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Panels, InTheWorldAClickOutsideTheHandleStopsTheCastAndReachesTheMinimap) {
    g_pObjectManager->SetCurrentState(kSceneField, 0, 0);
    // Drops whatever the change of scene recorded, so the comparison below sees the click alone.
    trace.clear();
    SPanel* panel = Window(100, 100, 200, 150);
    panel->SetId(11793);
    // This point is 100 pixels below the window's top, well outside the handle, so no drag starts.
    // The cast is stopped before the minimap gets the click, and ElementsAre checks that order
    // too.
    Mouse(kLeftButtonDown, 150, 200, 1);
    EXPECT_THAT(trace, ElementsAre("StopSkillCast(1)", "OnMinimapClick(11793,150,200)"));
    trace.clear();
    Mouse(kLeftButtonDown, 105, 105, 1);
    EXPECT_THAT(trace, IsEmpty()) << "a drag does not stop the cast";
}

// The panel covers x 0 to 50. A move at 10 is swallowed although a plain panel has no use for it,
// and one at 60 passes by.
TEST_F(Panels, AModalPanelUnderTheCursorSwallowsTheMouse) {
    SPanel* panel = Window(0, 0, 50, 50, 0);
    panel->m_bModal = 1;
    EXPECT_EQ(Mouse(kMouseMove, 10, 10), 1);
    EXPECT_EQ(Mouse(kMouseMove, 60, 10), 0);
    EXPECT_EQ(Mouse(0x20A, 10, 10), 1) << "the wheel too";
}

// The second constructor argument, 1, ends up as the sprite's target slot. Dragging works as for a
// window, but the limit subtracts the full size of 200 by 150 where an ordinary window keeps 20
// pixels.
TEST_F(Panels, SecondTexturePanelsDrawAsTheirSlotAndStayWhollyOnScreen) {
    auto* picture = Add(new SPanel2(20, 1, 100, 100, 200, 150, 0xFFFFFFFF, 6, 1, 1));
    EXPECT_EQ(picture->m_Sprite.nType, kSpriteMaskedFrame);
    EXPECT_EQ(picture->m_Sprite.sTargetSlot, 1);
    EXPECT_EQ(Mouse(kLeftButtonDown, 105, 105, 1), 1);
    Mouse(kMouseMove, 5000, 5000, 1);
    EXPECT_EQ(picture->m_sX, app.m_nScreenWidth - 200);
    EXPECT_EQ(picture->m_sY, app.m_nScreenHeight - 150);
    Mouse(kLeftButtonUp, 0, 0);
    EXPECT_EQ(picture->m_sDragging, 0);
}

TEST_F(Panels, AFrameOfNineSlicesIsNeverSmallerThanItsCorners) {
    SPanel3 frame(30, 10, 20, 40, 40, 0xFFFFFFFF, 6, 1, 0);  // no such image: corners of 30
    EXPECT_EQ(frame.m_nCorner, 30);
    // Asked for 40 by 40, the frame grows to 64: two corners of 30 and 4 pixels between them.
    EXPECT_EQ(frame.m_sW, 64);
    EXPECT_EQ(frame.m_sH, 64);
    AddImage(31, {12, 12, 12, 12, 12, 12, 12, 12, 12});
    SPanel3 sized(31, 10, 20, 100, 80, 0xFFFFFFFF, 6, 1, 0);
    struct Expect {
        int x, y, w, h;
    };
    // The order is the centre, the four corners, then the left, right, top and bottom edges. With
    // corners of 12 in a frame of 100 by 80 at (10, 20), the centre starts at (22, 32) and
    // measures 100 - 24 = 76 by 80 - 24 = 56; the right side starts at 10 + 100 - 12 = 98 and the
    // bottom at 20 + 80 - 12 = 88.
    const Expect parts[kPanel3Parts] = {{22, 32, 76, 56}, {10, 20, 12, 12}, {98, 20, 12, 12},
                                        {10, 88, 12, 12}, {98, 88, 12, 12}, {10, 32, 12, 56},
                                        {98, 32, 12, 56}, {22, 20, 76, 12}, {22, 88, 76, 12}};
    for (int i = 0; i < kPanel3Parts; ++i) {
        const SPanel& part = *sized.m_pParts[i];
        EXPECT_EQ(part.m_Sprite.nFrame, i);
        EXPECT_EQ(part.m_sX, parts[i].x) << i;
        EXPECT_EQ(part.m_sY, parts[i].y) << i;
        EXPECT_EQ(part.m_sW, parts[i].w) << i;
        EXPECT_EQ(part.m_sH, parts[i].h) << i;
    }
    // Local layers start out empty, so the head and the tail are exactly the first and the last
    // sprite this frame linked.
    UISpriteLayer layers[kUILayerCount];
    sized.Draw(layers, 0, 0, 2, 0);
    EXPECT_EQ(layers[2].pHead, &sized.m_pParts[0]->m_Sprite)
        << "the centre first, the frame's own record never";
    EXPECT_EQ(layers[2].pTail, &sized.m_pParts[8]->m_Sprite);
}

class Buttons : public UiFixture {
protected:
    // Places a 20 pixel high button at the origin, with id 77 and the container's listener, so the
    // clicks at (10, 10) hit it and are traced as event(77, code).
    SButton* Button(int image = -1, int16_t w = 50, const char* caption = "OK", const char* hover = nullptr) {
        auto* button = Add(new SButton(1, image, 0, 0, w, 20, 0xFF336699, 0, caption, 0xFFFFFFFF, 0, hover));
        button->SetId(77);
        button->SetListener(container().Listener());
        return button;
    }
};

// A second click 400 after a reported one is dropped, one 700 after it is reported. The pauses of
// 1000 keep each part of the test clear of the interval left by the part before.
TEST_F(Buttons, ClicksWithinTheIntervalAreNotReported) {
    Button();
    Click(10, 10);
    Tick(400);
    Click(10, 10);
    EXPECT_THAT(trace, ElementsAre("event(77,0)"));
    trace.clear();
    Tick(1000);
    Click(10, 10);
    Tick(700);
    Click(10, 10);
    EXPECT_THAT(trace, ElementsAre("event(77,0)", "event(77,0)"));
    trace.clear();
    Tick(1000);
    Mouse(kRightButtonDown, 10, 10);
    Mouse(kRightButtonUp, 10, 10);
    EXPECT_THAT(trace, ElementsAre("event(77,1)"));
}

TEST_F(Buttons, AHiddenButtonStillSwallowsClicks) {
    SButton* button = Button();
    // Both 0 and 2 count as hidden here. The button is called directly, so the results are its own
    // and not those of the container's dispatch. Presses and releases are taken without an event,
    // while moves are let through.
    for (uint8_t visible : {0, 2}) {
        button->m_bVisible = visible;
        for (int message : {kLeftButtonDown, kLeftButtonUp, kRightButtonDown})
            EXPECT_EQ(button->OnMouse(message, 0, 10, 10), 1) << message << " visible " << int(visible);
        EXPECT_EQ(button->OnMouse(kMouseMove, 0, 10, 10), 0);
    }
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Buttons, PressAndMoveEventsWhenAsked) {
    SButton* button = Button();
    button->m_bReportsPress = 1;
    button->m_bReportsMoves = 1;
    EXPECT_EQ(button->OnMouse(kLeftButtonDown, 1, 10, 10), 1);
    // The point is far outside the button, yet the move is reported as event 2; the result 0
    // leaves it free for other controls.
    EXPECT_EQ(button->OnMouse(kMouseMove, 0, 500, 500), 0);
    EXPECT_THAT(trace, ElementsAre("event(77,3)", "event(77,2)"));
}

// The frames are 0 at rest, 1 under the cursor, 2 pressed, 3 disabled and 4 selected. The steps
// build on each other: the button is still selected when it is disabled, and frame 3 shows that
// disabled wins.
TEST_F(Buttons, LooksFollowTheState) {
    SButton* button = Button();
    // With this set the caption is grey at rest and takes its own colour, white here, once the
    // cursor is over the button.
    button->m_bGreyCaption = 1;
    button->Refresh();
    EXPECT_EQ(button->m_Sprite.nFrame, 0);
    EXPECT_EQ(button->m_pFont->dwTextColor, 0xFF929292u);
    button->OnMouse(kMouseMove, 0, 10, 10);
    EXPECT_EQ(button->m_Sprite.nFrame, 1);
    EXPECT_EQ(button->m_pFont->dwTextColor, 0xFFFFFFFFu);
    button->OnMouse(kLeftButtonDown, 1, 10, 10);
    EXPECT_EQ(button->m_Sprite.nFrame, 2);
    button->SetSelected(1);
    button->Refresh();
    EXPECT_EQ(button->m_Sprite.nFrame, 4);
    button->SetEnabled(0, 0xFF00FF00);
    button->Refresh();
    EXPECT_EQ(button->m_Sprite.nFrame, 3);
    // Just the alpha changes, from FF to 55; the colour 336699 stays, and enabling the button
    // brings the full alpha back.
    EXPECT_EQ(button->m_Sprite.dwColor, 0x55336699u) << "a coloured button fades when disabled";
    EXPECT_EQ(button->m_pFont->dwTextColor, 0xFF00FF00u);
    button->SetEnabled(1, 0);
    button->SetSelected(0);
    // The cursor leaves the button and no Refresh follows, so the move itself must have updated
    // the look.
    button->OnMouse(kMouseMove, 0, 500, 10);
    EXPECT_EQ(button->m_Sprite.nFrame, 0);
    EXPECT_EQ(button->m_Sprite.dwColor, 0xFF336699u);
}

TEST_F(Buttons, CaptionsAndTheirRecords) {
    // A caption of a single underscore is stored as a space, which gives a button that looks empty
    // but still has a caption and a font.
    SButton* blank = Button(-1, 50, "_");
    EXPECT_STREQ(blank->m_Sprite.szCaption, " ");
    EXPECT_EQ(blank->m_Sprite.nType, 13u);
    EXPECT_EQ(blank->m_Sprite.pFont, blank->m_pFont);
    SButton* smooth = Button(450, 50, "Go");
    EXPECT_EQ(smooth->m_Sprite.nType, 14u);
    smooth->SetText("Stop");
    EXPECT_STREQ(smooth->m_Sprite.szCaption, "Stop");

    // A caption shown as a balloon leaves the record without a caption.
    SButton balloon(1, -1, 0, 0, 50, 20, 0xFF000000, 0, "tip", 0xFFFFFFFF, 1, nullptr);
    EXPECT_EQ(balloon.m_pFont, nullptr);
    ASSERT_NE(balloon.m_pBalloonText, nullptr);
    EXPECT_STREQ(balloon.m_pBalloonText->GetText(), "tip");
    EXPECT_EQ(balloon.m_pBalloonText->m_bVisible, 0);
    EXPECT_EQ(balloon.m_pBalloonText->m_bUserFlag, 1);
}

TEST_F(Buttons, FifteenFramesDrawThreeSlices) {
    // Fifteen frames are five looks for each of three slices: 0 to 4 the middle, 5 to 9 the left
    // cap, 10 to 14 the right cap. The caps get different widths, 6 and 4, so that swapping them
    // would show.
    std::vector<int> widths(15, 10);
    for (int i = 5; i < 10; ++i) widths[i] = 6;
    for (int i = 10; i < 15; ++i) widths[i] = 4;
    AddImage(40, widths);
    SButton* button = Button(40, 20);
    button->SetPosition(100, 50);
    // The button asks for a width of 20, but the middle is counted from 30: less the caps it comes
    // to 20. The slices then run from 100 to 106, to 126 and to 130.
    EXPECT_EQ(button->m_sMiddleWidth, 30 - 6 - 4);
    container().Draw();
    const auto layer = Layer(1);
    ASSERT_EQ(layer.size(), 3u);
    // Both caps are linked before the middle, which is the button's own sprite and comes last.
    EXPECT_EQ(layer[0], &button->m_pLeftCap->m_Sprite);
    EXPECT_EQ(layer[0]->fX, 100);
    EXPECT_EQ(layer[1], &button->m_pRightCap->m_Sprite);
    EXPECT_EQ(layer[1]->fX, 100 + 6 + 20);
    EXPECT_EQ(layer[2], &button->m_Sprite);
    EXPECT_EQ(layer[2]->fX, 106);
    EXPECT_EQ(layer[2]->fWidth, 20);
    EXPECT_EQ(button->m_pRightCap->m_Sprite.nFrame, 10);
    ClearLayers();
}

TEST_F(Buttons, AHoverTextShowsOverTheButtonAboveTheWindows) {
    SButton* button = Button(-1, 50, "OK", "hint");
    button->SetPosition(1000, 0);
    ASSERT_NE(button->m_pBalloonText, nullptr);
    EXPECT_EQ(button->m_bFixedLook, 1);
    Mouse(kMouseMove, 1010, 10);
    ASSERT_EQ(button->m_pBalloonText->m_bVisible, 1);
    container().Draw();
    // The balloon goes to its own layer instead of the button's, which is what lifts it above the
    // windows.
    EXPECT_EQ(button->m_pBalloonText->m_BackgroundSprite.nLayer, kBalloonLayer);
    ClearLayers();
    // The balloon is visible at this point. The new text takes effect with the next move, which
    // hides it although the cursor is still over the button.
    button->SetBalloonText(" ");
    Mouse(kMouseMove, 1010, 10);
    EXPECT_EQ(button->m_pBalloonText->m_bVisible, 0) << "a blank text is never shown";
    Mouse(kMouseMove, 0, 500);
    EXPECT_EQ(button->m_pBalloonText->m_bVisible, 0);
}

TEST_F(Buttons, AClickPlaysItsSoundFlat) {
    // The manager reads both lists in LoadSoundLists, so the files have to be in place before that
    // call. Index 7 in the list is the number the button refers to below.
    folder.Write("Sound/soundlist.bin", test_support::SoundListFile({{7, "Sound\\click.wav", 10.0f}}));
    folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({}));
    // Declared before the manager, so it is destroyed after it and stays usable for as long as the
    // manager lives.
    test_support::RecordingSoundBackend backend;
    FModLink link;
    link.now = [] { return GameTime(); };
    link.sound_volume = [] { return 100; };
    FModManager sound(nullptr, link);
    ASSERT_EQ(sound.LoadSoundLists(), 1);
    SButton* button = Button();
    button->m_nClickSound = 7;
    Click(10, 10);
    EXPECT_EQ(sound.m_FlatSlots[0].nSoundIndex, 7);
}

}  // namespace
}  // namespace ui_test
