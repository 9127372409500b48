// The control container: the two-pass mouse dispatch, the key walks, focus with its input-method
// rules per edition, finding controls, passing events to the scene, the active window brought to
// the front, the layer lists and the tooltips drawn above the tree.
#include <gmock/gmock.h>

#include "frame/object_manager.h"
#include "support/frame_fakes.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for a small tree of probes. A probe writes the calls it gets into the shared trace, with
// the point as it was handed over, so one list shows which controls were reached, in what order,
// and in whose frame the point was given.
class Dispatch : public UiFixture {
protected:
    // a, then b at (100, 50) with its child b1 (the pre-order of the root's children).
    void Build() {
        // b goes in before a because Add puts a new control in front of its siblings. Adding them
        // the other way round would give the walk order b, b1, a and break the expected traces.
        b = Add(new Probe(trace, "b", 100, 50));
        b1 = new Probe(trace, "b1");
        b->AddChild(b1);
        a = Add(new Probe(trace, "a"));
        // The tests compare the whole trace, so whatever building the tree has left in it must go
        // first. A test that sets up more after Build clears it again.
        trace.clear();
    }
    // These stay null until the test calls Build; tests that make their own controls leave them
    // unused.
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* b1 = nullptr;
};

// With nobody taking the message, the same pre-order walk runs twice. A control gets the point in
// its parent's frame: b sees (105,56) unchanged, and b1 sees it less b's position (100,50), which
// is (5,6).
TEST_F(Dispatch, AnUntakenMessageReachesEveryVisibleControlInBothPasses) {
    Build();
    EXPECT_EQ(Mouse(kMouseMove, 105, 56), 0);
    EXPECT_THAT(trace, ElementsAre("a(105,56)", "b(105,56)", "b1(5,6)", "a(105,56)", "b(105,56)", "b1(5,6)"));

    // Hidden and invisible controls are passed over with their subtrees; visible 2 still takes the mouse.
    trace.clear();
    // Hiding b also silences b1, though b1's own flags are untouched, so a is the one probe left
    // in each pass.
    b->m_bHidden = 1;
    a->m_bVisible = 2;
    EXPECT_EQ(Mouse(kMouseMove, 1, 1), 0);
    EXPECT_THAT(trace, ElementsAre("a(1,1)", "a(1,1)"));
    trace.clear();
    b->m_bHidden = 0;
    b->m_bVisible = 0;
    Mouse(kMouseMove, 1, 1);
    EXPECT_THAT(trace, ElementsAre("a(1,1)", "a(1,1)"));
}

// kMouseTaken lets the first pass finish and cancels the second, so b and b1 still see the message
// after a has taken it. b1's point may be negative: (0,0) less (100,50) is (-100,-50).
TEST_F(Dispatch, ResultsOfOneEndTheDispatchAfterThePassAndTwoAtOnce) {
    Build();
    a->mouse_result = kMouseTaken;
    EXPECT_EQ(Mouse(kMouseMove, 0, 0), 1);
    EXPECT_THAT(trace, ElementsAre("a(0,0)", "b(0,0)", "b1(-100,-50)"))
        << "the first pass runs on; no second";

    trace.clear();
    // kMouseTakenFinal stops the walk at the control that returns it. Both results make the
    // dispatch return 1, so only the trace tells them apart.
    a->mouse_result = kMouseTakenFinal;
    EXPECT_EQ(Mouse(kMouseMove, 0, 0), 1);
    EXPECT_THAT(trace, ElementsAre("a(0,0)"));
}

// The siblings end up as a, b, m, z, since later additions go in front. The first pass starts at m
// and runs on to z; the second covers m's subtree alone. So a and b, which stand before m, are not
// reached in either pass.
TEST_F(Dispatch, AModalWindowStartsTheFirstPassAndBoundsTheSecond) {
    Add(new Probe(trace, "z"));
    auto* m = Add(new Probe(trace, "m", 10, 20));
    m->AddChild(new Probe(trace, "m1"));
    Build();
    m->m_bModal = 1;
    // The modal window is found through the window slots, so setting m_bModal is paired with an
    // entry here.
    container().m_pWindowSlots[3] = m;
    container().m_pActiveWindow = a;
    trace.clear();
    EXPECT_EQ(Mouse(kMouseMove, 15, 25), 0);
    EXPECT_THAT(trace, ElementsAre("m(15,25)", "m1(5,5)", "z(15,25)", "m(15,25)", "m1(5,5)"));
    EXPECT_EQ(container().m_pActiveWindow, nullptr) << "a modal window takes the active window's place";

    // A hidden modal window does not count.
    trace.clear();
    // Four probes remain once m and m1 drop out: a, b, b1 and z. Two full passes over them give
    // the 8 entries.
    m->m_bVisible = 0;
    Mouse(kMouseMove, 0, 0);
    EXPECT_EQ(trace.size(), 8u);
}

// The active window b is offered the message before a, although a stands first in the tree.
// Because b takes it, the second pass, which would have reached a, does not run.
TEST_F(Dispatch, TheActiveWindowsSubtreeComesFirst) {
    Build();
    container().m_pActiveWindow = b;
    b->mouse_result = kMouseTaken;
    EXPECT_EQ(Mouse(kLeftButtonDown, 150, 60), 1);
    // The first pass starts at the window with no offset of its own.
    EXPECT_THAT(trace, ElementsAre("b(150,60)", "b1(50,10)"));

    // A window of id 11777 never ends the dispatch in the first pass.
    trace.clear();
    // b still returns kMouseTaken, but with this id the result does not cancel the second pass.
    // That pass starts again from the root's first child, so b and b1 get the message twice and a
    // once.
    b->SetId(11777);
    EXPECT_EQ(Mouse(kMouseMove, 150, 60), 1);
    EXPECT_THAT(trace, ElementsAre("b(150,60)", "b1(50,10)", "a(150,60)", "b(150,60)", "b1(50,10)"));
}

// The active window need not be a child of the root. Its ancestors' offsets must be taken off
// before the walk starts: (150,60) less b's (100,50) gives b1 (50,10), and less b1's (10,0) gives
// b2 (40,10). b2's own (5,5) is not taken off for its own call.
TEST_F(Dispatch, ANestedActiveWindowTakesThePointInItsParentsFrame) {
    Build();
    auto* b2 = new Probe(trace, "b2", 5, 5);
    b1->AddChild(b2);
    b1->SetPosition(10, 0);
    container().m_pActiveWindow = b1;
    b1->mouse_result = kMouseTaken;
    EXPECT_EQ(Mouse(kLeftButtonUp, 150, 60), 1);
    // As when the walk comes down from the root: b1 in b's frame, b2 in b1's.
    EXPECT_THAT(trace, ElementsAre("b1(50,10)", "b2(40,10)"));
}

TEST_F(Dispatch, AHandlerThatSwitchesTheSceneEndsTheDispatch) {
    Build();
    // The scene changes while the walk is still inside a's handler. The dispatch must notice this
    // on return and stop, so neither b nor b1 is called, and it reports 1 although a did not take
    // the message.
    a->on_mouse = [](Probe&, int) { g_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0); };
    SceneCallScope scope;  // as the scene manager hands the mouse to the scene
    EXPECT_EQ(Mouse(kLeftButtonDown, 0, 0), 1);
    EXPECT_THAT(trace, ElementsAre("a(0,0)"));
    EXPECT_EQ(g_pObjectManager->m_nState, kSceneSelChar);
}

// w2 was added last and so stands first among the siblings. The click on it makes it active, but
// no Draw runs before the second click deactivates it. Reordering happens in Draw, so the later
// Draw finds no active window and leaves w2 first.
TEST_F(Dispatch, AClickOnEmptySpaceDeactivatesTheWindowAndKeepsTheOrder) {
    auto* w1 = Add(new SPanel(-1, 0, 0, 50, 50, 0xFF000000, 6, 1, kPanelWindow));
    auto* w2 = Add(new SPanel(-1, 200, 0, 50, 50, 0xFF000000, 6, 1, kPanelWindow));
    Mouse(kLeftButtonDown, 210, 40, 1);
    EXPECT_EQ(container().m_pActiveWindow, w2) << "a click on a window outside its handle activates it";
    Mouse(kLeftButtonDown, 500, 500, 1);
    EXPECT_EQ(container().m_pActiveWindow, nullptr);
    container().Draw();
    EXPECT_EQ(container().m_pRoot->m_pFirstChild, w2);
    EXPECT_EQ(container().m_pRoot->m_pLastChild, w1);
}

TEST_F(Dispatch, AControlThatTakesTheFocusGetsItWhenItIsAnEditBoxOrOnASecondPassRelease) {
    Build();
    a->mouse_result = kMouseTaken;
    // The handler marks the probe as focused by itself, without SetFocus. The dispatch has to see
    // that flag and decide whether to make the probe the container's focus.
    a->on_mouse = [](Probe& p, int) { p.m_bFocused = 1; };
    // With an active window elsewhere, a is reached in the second pass only.
    struct Case {
        SControl* active;
        int kind;
        int message;
        bool focused;
    } cases[] = {
        {nullptr, kControlKindButton, kLeftButtonDown, false},
        {nullptr, kControlKindEditBox, kLeftButtonDown, true},
        {nullptr, kControlKindButton, kLeftButtonUp, false},
        {b, kControlKindEditBox, kLeftButtonDown, true},
        {b, kControlKindButton, kLeftButtonDown, false},
        {b, kControlKindButton, kLeftButtonUp, true},
    };
    for (const Case& c : cases) {
        // The focus is dropped before the active window is set, because SetFocus can change the
        // active window itself. m_bFocused is reset as well, since the handler sets it in every
        // case.
        container().SetFocus(nullptr);
        container().m_pActiveWindow = c.active;
        a->m_nKind = c.kind;
        a->m_bFocused = 0;
        Mouse(c.message, 0, 0, 1);
        EXPECT_EQ(container().m_pFocus, c.focused ? a : nullptr)
            << "active " << (c.active != nullptr) << " kind " << c.kind << " message " << c.message;
    }
}

// A container compares its own cursor with the process-wide one before it dispatches. An outdated
// container answers 1, as if the message were taken, but calls no control.
TEST_F(Dispatch, OnlyTheNewestContainerDispatches) {
    Build();
    SControlContainer other(nullptr);  // its cursor is now the process-wide one
    EXPECT_EQ(Mouse(kMouseMove, 0, 0), 1);
    EXPECT_THAT(trace, IsEmpty());
    // Creating the second container replaced the global cursor, so it is put back by hand for the
    // fixture's container.
    g_pCursor = container().m_pCursor;
}

// Unlike the mouse, a key makes one walk and stops at the first control that returns nonzero, so
// b1 is not asked after b.
TEST_F(Dispatch, KeysGoToTheVisibleControlsUntilOneTakesThem) {
    Build();
    b->key_result = 1;
    EXPECT_EQ(container().DispatchKeyDown('K'), 1);
    EXPECT_THAT(trace, ElementsAre("a.down(75)", "b.down(75)"));
    trace.clear();
    // The value 2 takes b out of the key walk together with its child b1. Only a is asked, and its
    // zero result becomes the return value.
    b->m_bVisible = 2;  // offered the mouse, not keys
    EXPECT_EQ(container().DispatchKeyUp('K'), 0);
    EXPECT_THAT(trace, ElementsAre("a.up(75)"));
}

TEST_F(Dispatch, CharactersAndCompositionsGoToTheFocusedControl) {
    Build();
    EXPECT_EQ(container().ForwardChar('x', 1), 0);
    EXPECT_EQ(container().OnImeComposition("ab"), 0);
    container().SetFocus(b1);
    // Giving b1 the focus leaves entries of its own in the trace, which would otherwise come
    // before the character.
    trace.clear();
    EXPECT_EQ(container().OnChar('x', 1), 1);
    EXPECT_EQ(container().OnImeComposition("ab"), 1);
    EXPECT_THAT(trace, ElementsAre("b1.char(120)", "b1.compose(ab)"));
}

TEST_F(Dispatch, FindControlWalksTheWholeTreeButHiddenSubtrees) {
    Build();
    // a gets the root's id on purpose: a search that skipped the root would return a here.
    a->SetId(0);
    b1->SetId(42);
    b->m_bVisible = 0;
    EXPECT_EQ(container().FindControl(0), container().m_pRoot) << "the root has id 0 and comes first";
    EXPECT_EQ(container().FindControl(42), b1) << "visibility does not matter";
    b->m_bHidden = 1;
    EXPECT_EQ(container().FindControl(42), nullptr);
}

// Serials depend on the order of construction, so adding a control to the container or scene
// constructors shifts all the later numbers, and the sums below must change with it.
TEST_F(Dispatch, EachSceneNumbersItsControlsFromZero) {
    Build();
    g_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
    // The container's cursor (with the text it keeps for a drag) and root control come first.
    EXPECT_EQ(container().m_pCursor->GetSerial(), 0);
    EXPECT_EQ(container().m_pCursor->m_DragText.GetSerial(), 1);
    EXPECT_EQ(container().m_pRoot->GetSerial(), 2);
    // Then the labels of the characters' slots (five to a character), the scene's two message boxes,
    // and the scene's own controls after them.
    EXPECT_EQ(scene().m_pMessageBox->GetSerial(), 3 + 5 * scene().m_pHumanContainer->Capacity());
    // The counter is read before Add, because constructing the probe takes this number and moves
    // the counter on.
    const int next = ControlSerialCounter;
    EXPECT_GT(next, scene().m_pMessageBox2->GetSerial());
    EXPECT_EQ(Add(new Probe(trace, "c"))->GetSerial(), next);
}

TEST_F(Dispatch, ControlEventsReachTheScene) {
    scene().on_event = [](int, int) { return 7; };
    EXPECT_EQ(container().OnEvent(5, 3), 7);
    EXPECT_THAT(trace, ElementsAre("event(5,3)"));
    // Without an owner there is nobody to pass the event to, so OnEvent returns 0 and must not
    // follow the null pointer.
    container().m_pOwner = nullptr;
    EXPECT_EQ(container().OnEvent(5, 3), 0);
}

// The container keeps plain pointers to its controls. Deleting one must clear all three kinds of
// reference, or the next dispatch or key would use freed memory.
TEST_F(Dispatch, DeletingAControlLetsGoOfTheContainersReferences) {
    Build();
    container().SetFocus(a);
    container().m_pActiveWindow = a;
    container().m_pWindowSlots[0] = a;
    delete a;
    EXPECT_EQ(container().m_pFocus, nullptr);
    EXPECT_EQ(container().m_pActiveWindow, nullptr);
    EXPECT_EQ(container().m_pWindowSlots[0], nullptr);
}

// SetFocus also updates the active window, but only for a window such as the panel. The control
// that loses the focus has its m_bFocused cleared in the same call.
TEST_F(Dispatch, FocusMakesWindowsActiveButNotOtherControls) {
    auto* panel = Add(new SPanel(-1, 0, 0, 10, 10, 0, 6, 1, 0));
    auto* button = Add(new SButton(1, -1, 0, 0, 10, 10, 0xFF000000, 0, "", 0, 0, nullptr));
    container().SetFocus(button);
    EXPECT_EQ(container().m_pActiveWindow, nullptr);
    EXPECT_EQ(button->m_bFocused, 1);
    container().SetFocus(panel);
    EXPECT_EQ(container().m_pActiveWindow, panel);
    EXPECT_EQ(button->m_bFocused, 0);
    EXPECT_EQ(container().m_pFocus, panel);
}

TEST_F(Dispatch, FocusSetsTheInputMethodByEdition) {
    // The recorder writes to the same trace as the probes, so the order between input-method calls
    // and SetFocused calls is checked too.
    test_support::RecordingTranslator ime(trace);
    // The two boxes differ only in the fourth argument, which makes the first a password box. It
    // ignores the input mode and gets neither the font nor the window position call.
    auto* password = Add(new SEditableText(-1, nullptr, 16, 1, 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0));
    auto* box = Add(new SEditableText(-1, nullptr, 16, 0, 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0));
    auto* other = Add(new Probe(trace, "p"));
    struct Case {
        int edition;
        SControl* focus;
        int ime_mode;
        std::vector<std::string> expected;
    };
    // Order counts: with input mode 1, edition 2 opens the input method before switching it to
    // native, while edition 3 does it after. Edition 8 stays alphanumeric even with input mode 1.
    // A control that is no edit box is told of its focus both before and after the input-method
    // calls.
    const Case cases[] = {
        {2, password, 0, {"input.SetImeOpen(0)"}},
        {3, password, 0, {"input.SetImeOpen(0)", "input.SetImeAlphanumeric"}},
        {0, password, 0, {"input.SetImeAlphanumeric"}},
        {0, box, 1, {"input.SetImeNative", "input.SetImeFont", "input.SetImeWindowPos"}},
        {0, box, 0, {"input.SetImeAlphanumeric", "input.SetImeFont", "input.SetImeWindowPos"}},
        {2,
         box,
         1,
         {"input.SetImeOpen(1)", "input.SetImeNative", "input.SetImeFont", "input.SetImeWindowPos"}},
        {2, box, 0, {"input.SetImeOpen(0)", "input.SetImeFont", "input.SetImeWindowPos"}},
        {3,
         box,
         1,
         {"input.SetImeNative", "input.SetImeOpen(1)", "input.SetImeFont", "input.SetImeWindowPos"}},
        {8, box, 1, {"input.SetImeAlphanumeric", "input.SetImeFont", "input.SetImeWindowPos"}},
        {3,
         other,
         0,
         {"p.SetFocused(1)", "input.SetImeOpen(0)", "input.SetImeAlphanumeric", "p.SetFocused(1)"}},
        {2, nullptr, 0, {"input.SetImeOpen(0)"}},
        {0, nullptr, 0, {"input.SetImeAlphanumeric"}},
    };
    for (const Case& c : cases) {
        g_nEdition = c.edition;
        box->m_bImeMode = static_cast<uint8_t>(c.ime_mode);
        // The field is cleared directly, since SetFocus(nullptr) makes input-method calls of its
        // own, as the last two cases show.
        container().m_pFocus = nullptr;
        trace.clear();
        container().SetFocus(c.focus);
        EXPECT_EQ(trace, c.expected) << "edition " << c.edition << " focus "
                                     << (c.focus ? c.focus->m_nKind : 0) << " mode " << c.ime_mode;
    }
    container().m_pFocus = nullptr;
}

// ---- drawing ----

TEST_F(Dispatch, AClickedWindowIsDrawnLastAndAboveTheOthers) {
    auto* first = Add(new SPanel(-1, 0, 0, 50, 50, 0xFF000000, 6, 1, kPanelWindow));
    auto* second = Add(new SPanel(-1, 100, 0, 50, 50, 0xFF000000, 6, 1, kPanelWindow));
    // A visible parent opens a new layer, so a child in each window keeps the two windows on
    // different layers for the strict comparisons below.
    for (SPanel* window : {first, second}) window->AddChild(new Probe(trace, "child"));
    container().Draw();
    EXPECT_LT(second->m_Sprite.nLayer, first->m_Sprite.nLayer);
    // Draw links the controls' own sprite records into the layer lists. They are emptied before
    // the next Draw so that no record is linked twice.
    ClearLayers();

    // The point lies in second, which covers x 100 to 150. The click only makes it active; the
    // following Draw moves it to the end of the sibling list, and the checks cover both ends of
    // that list and the back links.
    Click(110, 40);
    EXPECT_EQ(container().m_pActiveWindow, second);
    container().Draw();
    EXPECT_EQ(container().m_pRoot->m_pLastChild, second);
    EXPECT_EQ(container().m_pRoot->m_pFirstChild, first);
    EXPECT_EQ(first->m_pPrev, nullptr);
    EXPECT_EQ(second->m_pPrev, first);
    EXPECT_GT(second->m_Sprite.nLayer, first->m_Sprite.nLayer);
    ClearLayers();
}

// A child is drawn with its parent's position as origin: w1 reports (10,20), without its own
// (5,5). The window itself is still on the root's layer 1, as is a.
TEST_F(Dispatch, EveryVisibleParentOpensALayerForWhatFollows) {
    auto* w = Add(new SPanel(-1, 10, 20, 50, 50, 0xFF000000, 6, 1, 0));
    w->AddChild(new Probe(trace, "w2"));
    w->AddChild(new Probe(trace, "w1", 5, 5));
    Add(new Probe(trace, "a"));
    trace.clear();
    container().Draw();
    // The root opens layer 1, the window layer 2 for its children; the origin follows the parents.
    EXPECT_THAT(trace, ElementsAre("a.draw(0,0)@1", "w1.draw(10,20)@2", "w2.draw(10,20)@2"));
    EXPECT_EQ(w->m_Sprite.nLayer, 1);
    EXPECT_EQ(w->m_Sprite.fX, 10);
    ClearLayers();
}

TEST_F(Dispatch, RecordsLeaveTheirLayerWhereverTheyStand) {
    UISprite s[3];
    UISpriteLayer* layers = container().m_Layers;
    for (UISprite& r : s) ASSERT_EQ(AddSpriteToLayer(layers, &r, 7), 1);
    // Layer numbers outside the array are refused with 0 on adding and ignored on removal. Without
    // the check, these calls would write outside m_Layers.
    EXPECT_EQ(AddSpriteToLayer(layers, &s[0], 220), 0);
    EXPECT_EQ(AddSpriteToLayer(layers, &s[0], -1), 0);
    UISprite stranger;
    // Removing a record that was not linked must leave the list as it is, so all three records are
    // still there afterwards.
    RemoveSpriteFromLayer(layers, &stranger, 7);
    RemoveSpriteFromLayer(layers, &s[1], 300);
    EXPECT_EQ(Layer(7).size(), 3u);
    // The removals take the middle record, then the tail, then the only one left. Each needs
    // different relinking: pTail must step back to s[0], and in the end both pHead and pTail must
    // be null.
    RemoveSpriteFromLayer(layers, &s[1], 7);
    EXPECT_THAT(Layer(7), ElementsAre(&s[0], &s[2]));
    RemoveSpriteFromLayer(layers, &s[2], 7);
    EXPECT_THAT(Layer(7), ElementsAre(&s[0]));
    EXPECT_EQ(layers[7].pTail, &s[0]);
    RemoveSpriteFromLayer(layers, &s[0], 7);
    EXPECT_EQ(layers[7].pHead, nullptr);
    EXPECT_EQ(layers[7].pTail, nullptr);

    // A control destroyed between its draw and the interface pass takes its record out.
    auto* panel = Add(new SPanel(-1, 0, 0, 5, 5, 0xFF000000, 6, 1, 0));
    container().Draw();
    ASSERT_EQ(Layer(1).size(), 1u);
    delete panel;
    EXPECT_THAT(Layer(1), IsEmpty());
}

// Fixture for the tooltip, whose parts are not in the control tree but are reached through
// g_Tooltip. The fixture owns them, and the global holds plain pointers.
class Tooltip : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = std::make_unique<SPanel>(-1, 0, 0, 200, 100, 0xFF000000, 6, 0, 0);
        g_Tooltip.pPanel = panel.get();
        for (int i = 0; i < 3; ++i) {
            lines.push_back(std::make_unique<SText>(-1, "", 0xFFFFFFFF, 0, 14 * i, 190, 14, 0, 0, 0, 0));
            // Lines start hidden, because the panel is drawn only if at least one line shows.
            lines.back()->Show(0);
            g_Tooltip.pLines[i] = lines.back().get();
        }
        for (int i = 0; i < 2; ++i) {
            decorations.push_back(std::make_unique<SPanel>(-1, 4, 0, 8, 8, 0xFFFF0000, 6, 0, 0));
            g_Tooltip.pDecorations[i] = decorations.back().get();
        }
        g_Tooltip.nDecorationRow = 0;
        g_bTooltipShown = 1;
        container().m_pCursor->SetPosition(1000, 700);
    }
    void TearDown() override {
        // The layer lists point at records inside the panel, lines and decorations, so they are
        // emptied while those objects and the container still exist.
        ClearLayers();
        UiFixture::TearDown();
    }
    std::unique_ptr<SPanel> panel;
    std::vector<std::unique_ptr<SText>> lines;
    std::vector<std::unique_ptr<SPanel>> decorations;
};

TEST_F(Tooltip, StaysOnTheScreenBesideTheCursor) {
    container().Draw();
    // Near the corner the place comes from the screen size instead of the cursor: 1024 - 200 + 24
    // = 848 across and 768 - 100 - 10 = 658 down.
    EXPECT_EQ(panel->m_sX, 848);
    EXPECT_EQ(panel->m_sY, 658);
    // No line shows: the panel is not drawn, its decorations are; the cursor comes last.
    EXPECT_THAT(Layer(kTopLayer), ElementsAre(&decorations[0]->m_Sprite, &decorations[1]->m_Sprite,
                                              &container().m_pCursor->m_Sprite));
    EXPECT_EQ(decorations[0]->m_Sprite.fX, 852);
    ClearLayers();

    lines[1]->Show(1);
    g_Tooltip.nDecorationRow = 2;
    // Away from the edges the panel stands at the cursor plus (24,10), giving (124,110).
    container().m_pCursor->SetPosition(100, 100);
    container().Draw();
    EXPECT_EQ(panel->m_sX, 124);
    EXPECT_EQ(panel->m_sY, 110);
    const auto top = Layer(kTopLayer);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], &panel->m_Sprite);
    EXPECT_EQ(top[1], &lines[1]->m_TextSprite);
    // The integer division gives -1, so the text lies at 110 + 14 - 1 + 2 = 125.
    EXPECT_EQ(top[1]->fY, 110 + 14 + (14 - 16) / 2 + 2);
    EXPECT_EQ(top[2]->fY, 110 + 28) << "decorations step 14 pixels a row";
}

// The second panel's 50 pixels move the main one left from 848 to 798, and the second follows 201
// to its right. With a comparison panel the two are stacked instead, both at x 302.
TEST_F(Tooltip, ASecondPanelStandsBesideAndTheComparisonPanelsKeepEverythingOnScreen) {
    SPanel second(-1, 0, 0, 50, 40, 0xFF000000, 6, 0, 0);
    g_Tooltip2.pPanel = &second;
    g_bTooltip2Shown = 1;
    container().Draw();
    EXPECT_EQ(panel->m_sX, 1024 - 200 - 50 + 24) << "room is kept for the second panel";
    EXPECT_EQ(second.m_sX, panel->m_sX + 201);
    EXPECT_EQ(second.m_sY, panel->m_sY);
    ClearLayers();

    SPanel compare(-1, 0, 0, 300, 200, 0xFF000000, 6, 0, 0);
    g_CompareTooltip.pPanel = &compare;
    container().m_pCursor->SetPosition(100, 700);
    container().Draw();
    EXPECT_EQ(panel->m_sX, 302) << "right of the comparison panel";
    // The taller column (the comparison panel's 200) ends 40 pixels above the bottom.
    EXPECT_EQ(panel->m_sY, 768 - 40 - 200);
    EXPECT_EQ(second.m_sX, 302);
    EXPECT_EQ(second.m_sY, panel->m_sY + 102) << "below the main panel while comparing";
    EXPECT_EQ(compare.m_sX, 302 - 300 - 10);
    ClearLayers();

    // Without a tooltip this frame, the comparison panels are put away.
    SPanel compare2(-1, 0, 0, 300, 100, 0xFF000000, 6, 0, 0);
    g_CompareTooltip2.pPanel = &compare2;
    g_bTooltipShown = 0;
    container().Draw();
    EXPECT_EQ(compare.m_bVisible, 0);
    EXPECT_EQ(compare2.m_bVisible, 0);
}

// The tests above draw twice without setting the flag again, so Draw leaves it alone; it is the
// mouse dispatch that clears it.
TEST_F(Tooltip, EveryMouseDispatchClearsTheShownFlag) {
    Mouse(kMouseMove, 1, 1);
    EXPECT_EQ(g_bTooltipShown, 0);
}

}  // namespace
}  // namespace ui_test
