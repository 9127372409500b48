// The scene base: what a new scene sets up, the input defaults with the paste command and the input
// method's auto-close, the messages common to every scene, and the interface pass.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "base/msg_header.h"
#include "environment/terrain_settings.h"
#include "platform/window/clipboard.h"
#include "render/render_device.h"
#include "scene/cmsgbox.h"
#include "scene_fixture.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"

namespace scene_test {
namespace {

using test_support::LayoutRect;
using test_support::LayoutWriter;
using ::testing::ElementsAre;

class Scenes : public SceneFixture {};

// The globals and the serial counter get wrong values first, so that each expectation below shows
// that making the scene wrote them, not that they were right already.
TEST_F(Scenes, ANewSceneSetsUpItsControlsAndTheSharedState) {
    g_fFarPlane = 1;
    g_fNearFactor = 1;
    g_bCinematic = g_bSpecialView = 1;
    ControlSerialCounter = 99;
    device->pixel_shader_11 = false;
    SwitchTo(kSceneField);
    EXPECT_FLOAT_EQ(g_fFarPlane, 540.0f);
    EXPECT_FLOAT_EQ(g_fNearFactor, 0.7f);
    EXPECT_EQ(g_dwTerrainFVF, kTerrainFvfTwoSets);
    EXPECT_EQ(g_bCinematic, 0);
    EXPECT_EQ(g_bSpecialView, 0);
    JScene& s = scene();
    ASSERT_NE(s.m_pMessageBox, nullptr);
    ASSERT_NE(s.m_pMessageBox2, nullptr);
    // The counter stood at 99 before the switch. The cursor has serial 0, so the count starts
    // again and the cursor is the first control to take a number.
    EXPECT_EQ(container().m_pCursor->m_nSerial, 0) << "each scene numbers its controls from 0";
    EXPECT_EQ(s.m_pMessageBox->m_byBoxType, kBoxYesNo);
    EXPECT_EQ(s.m_pMessageBox2->m_byBoxType, kBoxSingle);
    // The two boxes sit in fixed window slots, the yes/no box in slot 0 and the single-button one
    // in slot 6.
    EXPECT_EQ(container().m_pWindowSlots[0], s.m_pMessageBox);
    EXPECT_EQ(container().m_pWindowSlots[6], s.m_pMessageBox2);
    for (SMessageBox* box : {s.m_pMessageBox, s.m_pMessageBox2}) {
        EXPECT_EQ(box->m_bVisible, 0);
        EXPECT_EQ(box->m_bModal, 1);
        EXPECT_EQ(box->m_pListener, container().Listener());
        EXPECT_EQ(box->m_pParent, container().m_pRoot);
        // The box is centred on a screen 1024 wide: (1024 - 266) / 2 = 379.
        EXPECT_EQ(box->m_sX, (1024 - 266) / 2);
        EXPECT_EQ(box->m_sY, 160);
    }
    EXPECT_NE(s.m_pHumanContainer, nullptr);
    // The vertex format follows the device's pixel shader support at the time a scene is made: two
    // texture coordinate sets without it, four with it. A second scene is needed to see the other
    // choice.
    device->pixel_shader_11 = true;
    SwitchTo(kSceneSelChar);
    EXPECT_EQ(g_dwTerrainFVF, kTerrainFvfFourSets);
}

TEST_F(Scenes, ASceneThatIsNotCurrentIgnoresInputAndMessages) {
    SwitchTo(kSceneField);
    JScene& old_scene = scene();
    // Preloading makes a second scene while the field scene stays current, so two live scenes can
    // be given the same input.
    ASSERT_EQ(app.m_pObjectManager->PreloadScene(kSceneSelChar), 1);
    JScene* ahead = app.m_pObjectManager->m_pPreloadedScene;
    ASSERT_NE(ahead, nullptr);
    char msg[kMessageCopySize] = {};
    MSG_Header header{16, 0, 0, 0, kMsgLoginNotice, 0};
    std::memcpy(msg, &header, sizeof(header));
    // The calls name JScene:: to reach the base's own handlers, past an override in the scene's
    // class. An answer of 0 means that the base did not take the input.
    EXPECT_EQ(ahead->JScene::OnPacket(kMsgLoginNotice, msg), 0);
    EXPECT_EQ(g_nPendingLoginNotice, 0);
    EXPECT_EQ(ahead->JScene::OnKeyDown('A'), 0);
    EXPECT_EQ(ahead->JScene::OnChar('a', 0), 0);
    EXPECT_EQ(ahead->JScene::OnMouse(kLeftButtonDown, 1, 10, 10), 0);
    char composition[] = "x";
    EXPECT_EQ(ahead->OnImeComposition(composition), 0);
    // The same bytes given to the current scene are taken and set the pending notice to 4. This
    // shows that the refusal above came from the scene not being current and not from a bad
    // message.
    EXPECT_EQ(old_scene.JScene::OnPacket(kMsgLoginNotice, msg), 1);
    EXPECT_EQ(g_nPendingLoginNotice, 4);
    app.m_pObjectManager->DiscardPreloadedScene();
}

TEST_F(Scenes, MouseGoesToTheInterfaceThenToTheNameLabels) {
    SwitchTo(kSceneField);
    TraceCharacters& characters = RecordCharacters();
    // No control lies under the point, so the interface lets the click through and the label pick
    // gets it. With the recorder's first pick result the scene answers 0, and with a result of 1
    // it answers 1.
    EXPECT_EQ(scene().JScene::OnMouse(kLeftButtonDown, 1, 300, 400), 0);
    EXPECT_THAT(trace, ElementsAre("PickByLabel(513,300,400)"));
    characters.pick_result = 1;
    EXPECT_EQ(scene().JScene::OnMouse(kLeftButtonDown, 1, 300, 400), 1);
    // A modal message box takes every message first.
    trace.clear();
    scene().m_pMessageBox->SControl::Show(1);
    // The point (5, 5) lies outside the box, whose left edge is at 379 and top at 160. The modal
    // box takes the click all the same, and the empty trace shows that the label pick was not
    // reached.
    EXPECT_EQ(scene().JScene::OnMouse(kLeftButtonDown, 1, 5, 5), 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(Scenes, CompositionAndTheInputModeReachTheFocusedEditBox) {
    SwitchTo(kSceneField);
    auto* box = new SEditableText(-1, "", 20, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
    container().AddControl(box);
    char composition[] = "ka";
    EXPECT_EQ(scene().OnImeComposition(composition), 0) << "nothing has the focus";
    container().SetFocus(box);
    // Once the box has the focus, the same call leaves the text in the box's composition buffer,
    // apart from the text already entered.
    scene().OnImeComposition(composition);
    EXPECT_STREQ(box->m_szComposition, "ka");
}

// ---- paste ----

class Paste : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // SDL's clipboard belongs to its video subsystem, so that must be up before a test sets
        // clipboard text.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SwitchTo(kSceneField);
        box = new SEditableText(-1, "ab", 20, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
        box->SetId(500);
        container().AddControl(box);
        container().SetFocus(box);
        // The caret stands between "a" and "b", so a paste at the start or the end of the text
        // would give a different result from one at the caret.
        box->m_nCaret = 1;
    }
    void TearDown() override {
        // The clipboard is emptied while the video subsystem still runs, so that one test's text
        // does not reach the next.
        platform::SetClipboardText("");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SceneFixture::TearDown();
    }
    SEditableText* box = nullptr;
};

TEST_F(Paste, TheClipboardGoesInAtTheCaret) {
    g_nEdition = 1;
    ASSERT_TRUE(platform::SetClipboardText("xyz"));
    EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste), 1);
    // The caret at 1 splits "ab", the three characters go between, and the caret moves past them:
    // 1 + 3 = 4.
    EXPECT_STREQ(box->GetText(), "axyzb");
    EXPECT_EQ(box->m_nCaret, 4);

    ASSERT_TRUE(platform::SetClipboardText(std::string(2000, 'w')));
    box->SetText("ab");
    box->m_nCaret = 1;
    EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste), 1);
    // The box holds 20 characters. The "a" before the caret stays, 19 of the 2000 pasted
    // characters fill the rest, and the old "b" behind the caret is pushed out. The caret ends at
    // the limit, 20.
    EXPECT_EQ(std::string(box->GetText()), "a" + std::string(19, 'w')) << "cut at the box's limit";
    EXPECT_EQ(box->m_nCaret, 20);
    // The base does not take the neighbouring command number, so it answers 0.
    EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste + 1), 0);
}

TEST_F(Paste, EditionsAndBoxesThatRefuse) {
    ASSERT_TRUE(platform::SetClipboardText("xyz"));
    // In editions 0 and 8 the paste command is not taken at all: the answer is 0, unlike the
    // refusals below, which answer 1 and leave the text alone.
    for (int edition : {0, 8}) {
        g_nEdition = edition;
        EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste), 0);
    }
    g_nEdition = 7;
    // The box with id 291 takes no paste, though the command counts as handled.
    box->SetId(291);
    EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste), 1);
    box->SetId(8324);
    // For id 8324 the refusal depends on what the amount dialog is open for. With purpose 12353
    // the paste is dropped; with purpose 1, further down, the same box accepts it.
    dynamic_cast<JFieldSceneAB&>(scene()).m_AmountDialog.nPurpose = 12353;
    EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste), 1);
    // One check covers all the refusals above, since a paste let through by any of them would have
    // changed "ab".
    EXPECT_STREQ(box->GetText(), "ab");
    dynamic_cast<JFieldSceneAB&>(scene()).m_AmountDialog.nPurpose = 1;
    EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste), 1);
    EXPECT_STREQ(box->GetText(), "axyzb");
    container().SetFocus(nullptr);
    // Without a focused box the command still answers 1, and the text stays as the last paste left
    // it.
    EXPECT_EQ(scene().JScene::OnCommand(kCommandPaste), 1) << "no edit box has the focus";
    EXPECT_STREQ(box->GetText(), "axyzb");
}

TEST_F(Paste, ADoubleByteCharacterIsNeverCut) {
    g_nEdition = 1;
    // Under code page 949 the byte B0 leads a two-byte character. A plain cut at three bytes would
    // keep B0 A1 B0 and leave half a character at the end, so the paste must stop at two bytes.
    platform::text::SetActiveCodePage(949);
    // Two two-byte characters into a box of three bytes: the box keeps one, the caret stays by it.
    ASSERT_TRUE(platform::SetClipboardText("\xB0\xA1\xB0\xA1"));
    box->SetText("");
    box->m_sMaxLength = 3;
    box->m_nCaret = 0;
    scene().JScene::OnCommand(kCommandPaste);
    EXPECT_STREQ(box->GetText(), "\xB0\xA1");
    EXPECT_EQ(box->m_nCaret, 2);
}

// ---- input-method auto-close ----

TEST_F(Scenes, TheInputMethodClosesByItselfInTwoEditions) {
    // The translator records its calls in the same trace, which is how the test sees the input
    // method being closed. The test made it, so the test deletes it and clears the pointer at the
    // end.
    app.m_pEventTranslator = new test_support::RecordingTranslator(trace);
    SwitchTo(kSceneField);
    struct Case {
        int edition;
        DWORD wait;
        bool closes;
    };
    // The wait must be exceeded, not just reached: edition 2 closes at 501 but not at 500, edition
    // 3 at 51 but not at 50. Editions 0 and 1 do not close even after 5000.
    for (const Case& c : {Case{2, 500, false}, Case{2, 501, true}, Case{3, 50, false}, Case{3, 51, true},
                          Case{0, 5000, false}, Case{1, 5000, false}}) {
        SCOPED_TRACE(c.edition);
        g_nEdition = c.edition;
        trace.clear();
        // Setting the status time to now starts the wait; the frame then runs with the clock moved
        // on by the case's wait.
        scene().m_dwImeStatusTime = GameTime();
        scene().FrameMove(Tick(c.wait));
        // The trace is tested for being empty first, because front() on an empty vector is
        // undefined.
        EXPECT_EQ(!trace.empty() && trace.front() == "input.SetImeOpen(0)", c.closes);
        // A status time of 0 means that no wait is running. Closing resets it, and a frame that
        // does not close leaves it set.
        EXPECT_EQ(scene().m_dwImeStatusTime == 0, c.closes);
    }
    g_nEdition = 2;
    auto* box = new SEditableText(-1, "", 20, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
    container().AddControl(box);
    container().SetFocus(box);
    trace.clear();
    scene().m_dwImeStatusTime = GameTime();
    // 600 is past edition 2's limit of 500, so only the focused edit box can hold back the close.
    // The wait still ends: the status time goes to 0 without a close call.
    scene().FrameMove(Tick(600));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "input.SetImeOpen(0)"), 0)
        << "an edit box keeps it open";
    EXPECT_EQ(scene().m_dwImeStatusTime, 0u);
    delete app.m_pEventTranslator;
    app.m_pEventTranslator = nullptr;
}

// ---- common messages ----

class Notices : public SceneFixture {
protected:
    void Enter(int state) {
        // The switch comes first because scene() and container() below must mean the new scene,
        // which is the one that gets the panel.
        SwitchTo(state);
        panel = new SMessagePanel(312, 200, 400, 120);
        container().AddControl(panel);
        scene().m_pNoticePanel = panel;
    }
    // A system notice of `size` bytes with its text field filled from `text` (no terminator when
    // the text fills it), given to the scene base's own entry: its answer is what is tested (the
    // world's chain answers 1 for every message).
    int Send(uint8_t flags, const std::string& text, int16_t value = 0, uint16_t size = 144,
             int8_t colour = 0) {
        std::memset(msg, 0, sizeof(msg));
        // The size goes into the header only. The buffer is the same for every call, so a test can
        // claim a short message without handing over a short buffer.
        const MSG_Header header{size, 0, 0, 0, kMsgSystemNotice, 0};
        std::memcpy(msg, &header, sizeof(header));
        // The fields follow the 12-byte header: colour at byte 12, flags at 13, a two-byte value
        // at 14 and the text from 16 to 143, 128 bytes in all.
        msg[12] = static_cast<char>(colour);
        msg[13] = static_cast<char>(flags);
        std::memcpy(msg + 14, &value, 2);
        std::memcpy(msg + 16, text.data(), std::min<size_t>(text.size(), 144 - 16));
        return scene().JScene::OnPacket(kMsgSystemNotice, msg);
    }
    // Row 0 holds the newest line, so a text split over two rows reads as Row(1) + Row(0).
    std::string Row(int i) { return panel->m_pPlainRows[i]->GetText(); }
    SListBox* AddSystemList() {
        auto* list = new SListBox(-1, 20, 5, 0, 0, 300, 100, 0, 6, 1, 0, 0, 0, 0);
        container().AddControl(list);
        dynamic_cast<JFieldSceneAB&>(scene()).m_pSystemMessageList = list;
        return list;
    }

    SMessagePanel* panel = nullptr;
    char msg[kMessageCopySize] = {};
};

TEST_F(Notices, PanelAndBanner) {
    Enter(kSceneLogin);
    const std::string forty(40, 'b');
    // Flags 0x30 are 0x10, which puts the text on the panel, and 0x20, which puts it on the
    // banner. Forty characters fit both, so one message shows in two places.
    EXPECT_EQ(Send(0x30, forty), 1);
    EXPECT_EQ(Row(0), forty);
    EXPECT_EQ(g_pBannerText, g_szBannerText);
    EXPECT_EQ(std::string(g_szBannerText), forty);
    EXPECT_EQ(g_dwBannerTime, GameTime());

    // The pointer is cleared so that it can only be set again by the next message. It stays null,
    // which shows that the long text did not become a banner.
    g_pBannerText = nullptr;
    Tick(1000);
    // A text too long for the banner goes to the panel a second time (a split text shows twice).
    const std::string long_text = std::string(30, 'c') + " " + std::string(29, 'd');
    EXPECT_EQ(Send(0x30, long_text), 1);
    EXPECT_EQ(g_pBannerText, nullptr);
    // The text is 30 + 1 + 29 = 60 characters and takes two rows. Shown twice it fills four, so
    // rows 0 and 1 repeat in rows 2 and 3.
    EXPECT_EQ(Row(0), Row(2));
    EXPECT_EQ(Row(1), Row(3));
    EXPECT_EQ(Row(1) + Row(0), long_text);
}

TEST_F(Notices, OptionalNoticesFollowTheDevirOption) {
    Enter(kSceneLogin);
    g_Options.Devir = 0;
    // Value 1 marks a notice as optional. With the option off it is still answered with 1, so the
    // answer alone does not tell whether it was shown; the row does.
    EXPECT_EQ(Send(0x10, "optional", 1), 1);
    EXPECT_NE(Row(0), "optional");
    // With value 2 the notice ignores the option and appears while it is off.
    EXPECT_EQ(Send(0x10, "required", 2), 1);
    EXPECT_EQ(Row(0), "required");
    g_Options.Devir = 1;
    Tick(1000);
    EXPECT_EQ(Send(0x10, "optional", 1), 1);
    EXPECT_EQ(Row(0), "optional");
}

TEST_F(Notices, ShortOrUnterminatedNotices) {
    Enter(kSceneLogin);
    // A notice whose header claims 143 bytes, one less than the full 144, is refused with 0 and
    // shows nothing.
    EXPECT_EQ(Send(0x10, "short", 0, 143), 0);
    EXPECT_NE(Row(0), "short");
    const std::string full(128, 'z');
    EXPECT_EQ(Send(0x10, full), 1);
    // All 128 text bytes are filled without a terminator. The text starts at byte 16 and is ended
    // at byte 142, so 142 - 16 = 126 characters remain.
    EXPECT_EQ(Row(1) + Row(0), std::string(126, 'z')) << "the text ends at byte 142 (and shows on two rows)";
    // A scene without a notice panel must still take the message, not fail on the null pointer.
    scene().m_pNoticePanel = nullptr;
    EXPECT_EQ(Send(0x10, "nowhere"), 1);
}

TEST_F(Notices, TheWorldListsNoticesInRows) {
    Enter(kSceneField);
    SListBox* list = AddSystemList();
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    };
    const std::string head55(55, 'a');
    // Rows break at 56 bytes. 55 bytes stay on one row, exactly 56 add an empty second row, and 60
    // split into 56 + 4. In the last case byte 55 begins a two-byte character, so the break moves
    // back to 55 to keep its halves together.
    const Case cases[] = {
        {std::string(55, 'a'), {std::string(55, 'a')}},
        {std::string(56, 'a'), {std::string(56, 'a'), ""}},
        {std::string(60, 'a'), {std::string(56, 'a'), "aaaa"}},
        {head55 + "\xC1\xC1xyz", {head55, "\xC1\xC1xyz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        list->Clear();
        Tick(1000);
        Send(0x10, c.text, 0, 144, 16);
        ASSERT_EQ(list->m_sCount, static_cast<int>(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(std::string(list->GetItem(static_cast<int>(i))->GetText()), c.rows[i]);
            // Colour 16 in the message gives 0xFFFFFFAA on each row made from it, while 15, sent
            // below, gives 0xFFAAAAAA.
            EXPECT_EQ(list->GetItem(static_cast<int>(i))->m_TextSprite.dwColor, 0xFFFFFFAAu);
        }
    }
    list->Clear();
    Send(0x10, "plain", 0, 144, 15);
    EXPECT_EQ(list->GetItem(0)->m_TextSprite.dwColor, 0xFFAAAAAAu);
}

TEST_F(Notices, TheInformationBoxNeedsTheRequestBoxes) {
    Enter(kSceneField);
    auto& world = dynamic_cast<JFieldSceneAB&>(scene());
    CMSGBox* own = world.m_pMsgBox;
    // Flag 4 asks for the information box, which is shown through the scene's request boxes.
    // Without them the message is answered with 0.
    world.m_pMsgBox = nullptr;
    EXPECT_EQ(Send(4, "info"), 0) << "without request boxes";
    CMSGBox boxes;
    world.m_pMsgBox = &boxes;
    EXPECT_EQ(Send(4, "info"), 1);
    // The scene's own pointer goes back before `boxes` leaves its scope, or the scene would be
    // torn down holding the address of a dead local.
    world.m_pMsgBox = own;
}

TEST_F(Notices, TheSelectionSceneEnablesItsCreateButton) {
    Enter(kSceneSelChar);
    auto* create = new SPanel(-1, 0, 0, 10, 10, 0, 6, 1, 0);
    create->SetId(292);
    create->Enable(0);
    container().AddControl(create);
    // With value 0 the disabled button, found by its id 292, stays as it is. Value 1 enables it.
    // Neither message sets a flag, so the effect does not depend on showing text.
    Send(0x00, "", 0);
    EXPECT_EQ(create->m_bEnabled, 0);
    Send(0x00, "", 1);
    EXPECT_EQ(create->m_bEnabled, 1);
}

TEST_F(Notices, TableNoticesInTheWorld) {
    Enter(kSceneField);
    SListBox* list = AddSystemList();
    auto* event_panel = new SPanel(-1, 0, 0, 10, 10, 0, 6, 1, 0);
    auto* line1 = new SText(-1, "", 0, 0, 0, 10, 10, 0, 0, 0, 0);
    auto* line2 = new SText(-1, "", 0, 0, 0, 10, 10, 0, 0, 0, 0);
    event_panel->AddChild(line1);
    event_panel->AddChild(line2);
    container().AddControl(event_panel);
    auto& world = dynamic_cast<JFieldSceneAB&>(scene());
    world.m_pEventNoticePanel = event_panel;
    world.m_pEventNoticeLines[0] = line1;
    world.m_pEventNoticeLines[1] = line2;

    // The record's first field chooses where it shows: 0 sends its lines to the system list, 1 to
    // the event panel. The record's colour goes with them.
    g_MM[3] = MMRecord{0, {}, static_cast<int32_t>(0xFF112233), {}};
    std::strcpy(g_MM[3].szText[0], "first");
    // The second line fills its field with no terminator, to show that reading it is bounded: it
    // must come out as 255 characters.
    std::memset(g_MM[3].szText[1], 'x', sizeof(g_MM[3].szText[1]));
    g_MM[4] = MMRecord{1, {}, static_cast<int32_t>(0xFF445566), {}};
    std::strcpy(g_MM[4].szText[0], "top");
    std::strcpy(g_MM[4].szText[1], "bottom");
    auto send = [&](int16_t index) {
        std::memset(msg, 0, sizeof(msg));
        const MSG_Header header{16, 0, 0, 0, kMsgWorldTableNotice, 0};
        std::memcpy(msg, &header, sizeof(header));
        // The message carries just the record's index, two bytes behind the header. The texts come
        // from the client's own table.
        std::memcpy(msg + 12, &index, 2);
        return scene().JScene::OnPacket(kMsgWorldTableNotice, msg);
    };
    // The base answers 0 even for a table notice it has shown, so the list and the panel are what
    // prove the effect.
    EXPECT_EQ(send(3), 0);
    ASSERT_EQ(list->m_sCount, 2);
    EXPECT_STREQ(list->GetItem(0)->GetText(), "first");
    EXPECT_EQ(std::strlen(list->GetItem(1)->GetText()), 255u);
    EXPECT_EQ(list->GetItem(0)->m_TextSprite.dwColor, 0xFF112233u);
    EXPECT_EQ(send(4), 0);
    EXPECT_STREQ(line1->GetText(), "top");
    EXPECT_STREQ(line2->GetText(), "bottom");
    EXPECT_EQ(world.m_dwEventNoticeTime, GameTime());
    EXPECT_EQ(world.m_dwEventNoticeColor, 0xFF445566u);
    // The index comes from the message and must be checked against the table. Both -1 and 1024 add
    // nothing: the list keeps its two rows.
    for (int16_t index : {-1, 1024}) EXPECT_EQ(send(index), 0);
    EXPECT_EQ(list->m_sCount, 2);
    // The table is global, so the two records are emptied for the tests that follow.
    g_MM[3] = g_MM[4] = MMRecord{};
}

// ---- the interface pass ----

class InterfacePass : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SwitchTo(kSceneField);
        RecordCharacters();
        // Only sprite draws and the fog switch, render state 28 set to 0, are kept from the
        // device. The frames can then be compared entry by entry. Marks such as "overlays" do not
        // come from the device.
        device->filter = [](const std::string& entry) {
            return entry.rfind("device.DrawSprite", 0) == 0 || entry == "device.SetRenderState(28,0)";
        };
    }
    // Lays the interface out and draws it, keeping the sprites' colours in draw order.
    std::vector<std::string> Frame() {
        trace.clear();
        // Draw fills the container's sprite layers and RenderInterface draws them, so the order
        // matters. Clearing the trace first keeps one frame's entries apart from those of the
        // last.
        container().Draw();
        scene().RenderInterface();
        return trace;
    }
    int Load(LayoutWriter& w) {
        EXPECT_TRUE(Write("UI/Pass.bin", w.Bytes()));
        return scene().LoadLayoutBinary("UI/Pass.bin");
    }
};

TEST_F(InterfacePass, FogOffBeforeEverySpriteAndRadarMarksAfterTheMinimap) {
    LayoutWriter w;
    w.Panel(200, 0, -1, LayoutRect{0, 0, 10, 10}, 0xFF0000FF)
        .Panel2(201, 0, -1, -1, LayoutRect{0, 0, 64, 64}, 0xFFFFFFFF);
    ASSERT_EQ(Load(w), 1);
    // The eight entries are the overlays, a fog switch and a sprite for each of three pictures,
    // and the radar marks. The minimap is second in the layout but is drawn first.
    const std::vector<std::string> frame = Frame();
    // The cursor's record comes last.
    ASSERT_EQ(frame.size(), 8u) << ::testing::PrintToString(frame);
    EXPECT_EQ(frame[0], "overlays");
    for (int i : {1, 4}) EXPECT_EQ(frame[i], "device.SetRenderState(28,0)");
    EXPECT_EQ(frame[2].rfind("device.DrawSprite(8,", 0), 0u) << frame[2];
    EXPECT_EQ(frame[3], "radar marks");
    EXPECT_EQ(frame[5].rfind("device.DrawSprite(6,", 0), 0u) << frame[5];
    // The pass leaves every layer empty, so the next frame starts from empty lists and does not
    // draw old records again.
    for (const UISpriteLayer& layer : container().m_Layers) EXPECT_EQ(layer.pHead, nullptr);
}

TEST_F(InterfacePass, AHiddenInterfaceDrawsOnlyItsAlwaysDrawnRecords) {
    LayoutWriter w;
    // Id 8208 is the panel that stays visible while the interface is hidden. The minimap, its
    // radar marks, the overlays and the cursor all drop out of the frame.
    w.Panel(8208, 0, -1, LayoutRect{0, 0, 10, 10}, 0xFF00FF00)
        .Panel2(201, 0, -1, -1, LayoutRect{0, 0, 64, 64}, 0xFFFFFFFF);
    ASSERT_EQ(Load(w), 1);
    scene().m_bHideInterface = 1;
    EXPECT_THAT(Frame(),
                ElementsAre("device.SetRenderState(28,0)", "device.DrawSprite(6,-1,0,0,0,10,10,FF00FF00)"));
    scene().m_nHideInterfaceStage = 2;
    EXPECT_EQ(Frame().size(), 8u) << "stage 2 shows everything";
}

TEST_F(InterfacePass, TheWorldMapsDrawTheirMarkersRightAfterTheirPictures) {
    // Each picture has a colour of its own, which serves as a tag for finding its sprite in the
    // trace.
    auto* world_map = new SPanel(-1, 0, 0, 10, 10, 0xFF000001, 6, 1, 0);
    auto* region_map = new SPanel(-1, 0, 0, 10, 10, 0xFF000002, 6, 1, 0);
    container().AddControl(world_map);
    container().AddControl(region_map);
    auto& world = dynamic_cast<JFieldSceneAB&>(scene());
    world.m_pWorldMapPicture = world_map;
    world.m_pZoneMapPicture = region_map;
    const std::vector<std::string> frame = Frame();
    // A missing entry gives frame.size(). If a marker and its picture were both missing, the check
    // would compare the size with the size plus one and still fail.
    auto at = [&](const std::string& entry) {
        return std::find(frame.begin(), frame.end(), entry) - frame.begin();
    };
    const auto world_sprite =
        std::find_if(frame.begin(), frame.end(),
                     [](const std::string& s) { return s.find("FF000001") != std::string::npos; }) -
        frame.begin();
    const auto region_sprite =
        std::find_if(frame.begin(), frame.end(),
                     [](const std::string& s) { return s.find("FF000002") != std::string::npos; }) -
        frame.begin();
    EXPECT_EQ(at("world map markers"), world_sprite + 1);
    EXPECT_EQ(at("region map target"), region_sprite + 1);
}

TEST_F(InterfacePass, NothingWhileASceneIsBeingMade) {
    // The flag is raised after the fixture has made its scene, so a complete interface is present
    // and still nothing is drawn. It is global and is lowered again at the end.
    g_bSceneSwitching = 1;
    EXPECT_TRUE(Frame().empty());
    g_bSceneSwitching = 0;
}

}  // namespace
}  // namespace scene_test
