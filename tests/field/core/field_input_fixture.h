// The in-game scene whose hand-offs to the other in-game subsystems are recorded ("Name(a,b)", in
// order) and answer a chosen value, with the input translator's default hot keys, for the tests of
// keys, mouse, commands, control-event routing and keyboard steering.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "field_actions_fixture.h"
#include "frame/event_translator.h"
#include "navigation/auto_hunting.h"
#include "navigation/route_navigator.h"
#include "scene/cmsgbox.h"

namespace field_core_test {

// Replaces the in-game scene's handlers with recorders, so a test can see which one a key, click,
// command or control event reaches, and with what arguments. Each recorder adds a text made by
// Call to one list, in order, and those that return a value give back a number the test can
// choose. InputTest puts such a scene in place of the one its base made and pairs it with an event
// translator, whose key states Press and Release set before they call the scene. The list grows
// until a test clears it. The recorders for request boxes, hunting and routes work the same way
// with lists of their own.
inline std::string Call(const char* szName, std::initializer_list<int> args) {
    std::string text = std::string(szName) + "(";
    bool first = true;
    for (int a : args) {
        if (!first) text += ",";
        text += std::to_string(a);
        first = false;
    }
    return text + ")";
}

// The name is turned into text by the macro, so the record is spelled exactly like the method, and
// override makes the compiler reject a name or argument count the base does not have as a virtual.
// FIELD_RECORD2(OnMainMenu) called with 3 and 0 records "OnMainMenu(3,0)" and returns 7 unless
// answer was changed.
#define FIELD_RECORD0(Name)               \
    int Name() override {                 \
        calls.push_back(Call(#Name, {})); \
        return answer;                    \
    }
#define FIELD_RECORD1(Name)                \
    int Name(int a) override {             \
        calls.push_back(Call(#Name, {a})); \
        return answer;                     \
    }
#define FIELD_RECORD2(Name)                   \
    int Name(int a, int b) override {         \
        calls.push_back(Call(#Name, {a, b})); \
        return answer;                        \
    }
#define FIELD_RECORD3(Name)                      \
    int Name(int a, int b, int c) override {     \
        calls.push_back(Call(#Name, {a, b, c})); \
        return answer;                           \
    }

// A recorded handler does not run the base's version, so no window opens and no state changes
// behind it; only the routing that leads to it is real. Methods not overridden here behave as in
// JFieldScene.
class InputScene : public JFieldScene {
public:
    std::vector<std::string> calls;
    // What every recorded handler answers.
    int answer = 7;
    // What the early dispatcher answers.
    int early_answer = 0;

    // It has an answer of its own, so that a test can let the early dispatcher take or pass an
    // event without changing what the other handlers return.
    int DispatchEventEarly(int nId) override {
        calls.push_back(Call("DispatchEventEarly", {nId}));
        return early_answer;
    }
    int DispatchEventMore(int a, int b) override {
        calls.push_back(Call("DispatchEventMore", {a, b}));
        return answer;
    }
    // Handlers without a result cannot use the macros. Their texts carry the empty brackets by
    // hand, to match what Call gives for no arguments.
    void OnMessageBoxOk() override { calls.push_back("OnMessageBoxOk()"); }
    void ToggleHudButton8242() override { calls.push_back("ToggleHudButton8242()"); }
    void ShowLocalBattleProgress() override { calls.push_back("ShowLocalBattleProgress()"); }
    // The time is left out of the record, so a test can expect "UpdateMovement(0)" whatever the
    // clock says. The character is not moved; a derived scene can add that.
    void UpdateMovement(DWORD, int nFlag) override { calls.push_back(Call("UpdateMovement", {nFlag})); }
    void StopSkillCast(int bSend) override { calls.push_back(Call("StopSkillCast", {bSend})); }
    void CancelTimedAction() override { calls.push_back("CancelTimedAction()"); }

    FIELD_RECORD0(OnEnterKey)
    FIELD_RECORD0(OnChatChannelKey)
    FIELD_RECORD0(OnEscapeKey)
    // Recorded as 0 for the input's own line, 1 for a given text.
    int SendChat(const char* szText) override {
        calls.push_back(Call("SendChat", {szText == nullptr ? 0 : 1}));
        return answer;
    }
    FIELD_RECORD0(ParseChatPrefix)
    FIELD_RECORD0(ShowWindowA)
    FIELD_RECORD0(OnSellAmountEntered)
    FIELD_RECORD2(OnMainMenu)
    FIELD_RECORD0(OnMessageBoxCancel)
    FIELD_RECORD0(OnMessageBoxThirdButton)
    FIELD_RECORD0(OnAmountDialogOk)
    FIELD_RECORD0(ToggleInventoryWindow)
    FIELD_RECORD0(ToggleCharacterWindow)
    FIELD_RECORD0(ToggleSkillWindow)
    FIELD_RECORD0(TogglePranWindow)
    FIELD_RECORD1(ToggleChannelList)
    FIELD_RECORD2(OnInventorySlotClick)
    FIELD_RECORD1(SelectPageOf4B)
    FIELD_RECORD1(OnShopBuyButton)
    FIELD_RECORD1(OnShopSlotClick)
    FIELD_RECORD1(AskUseItemOnStoredPran)
    FIELD_RECORD1(AskPremiumStorageItem)
    FIELD_RECORD1(AskPremiumGift)
    FIELD_RECORD0(TogglePranPanel15185)
    FIELD_RECORD2(OnPranBagSlotClick)
    FIELD_RECORD1(SelectPageOf2)
    FIELD_RECORD2(OnPranSkillListClick)
    FIELD_RECORD1(OnTradeSlotClick)
    FIELD_RECORD1(OnStoredPranSlotClick)
    FIELD_RECORD1(AskRenameStoredPran)
    FIELD_RECORD1(ShowNotSupportedYet)
    FIELD_RECORD0(CloseItemPopup)
    FIELD_RECORD2(OnBankSlotClick)
    FIELD_RECORD1(SelectPageOf4A)
    FIELD_RECORD1(SelectTabOf9)
    FIELD_RECORD2(OnSkillListClick)
    FIELD_RECORD1(SelectTabOf8)
    FIELD_RECORD0(ShowMoneyConfirm)
    FIELD_RECORD1(StepMinimapZoom)
    FIELD_RECORD0(ToggleQuestInfoFromMap)
    FIELD_RECORD0(OnControl11789)
    FIELD_RECORD0(ToggleWindow11790)
    FIELD_RECORD1(SelectPageOf3)
    FIELD_RECORD1(SetMinimapScale)
    FIELD_RECORD1(UseActionButton)
    FIELD_RECORD1(ToggleChatFilter)
    FIELD_RECORD0(OpenChatModeMenu)
    FIELD_RECORD1(SetChatMode)
    FIELD_RECORD1(StepWindowSize)
    FIELD_RECORD1(StepChatLines)
    FIELD_RECORD1(StepPanelSize)
    FIELD_RECORD0(ShowCountText)
    FIELD_RECORD0(TalkToOwnPran)
    FIELD_RECORD1(OnQuickBarSlotClick)
    FIELD_RECORD1(MarkPartyTarget)
    FIELD_RECORD1(ActivateQuickSlot)
    FIELD_RECORD3(OnWorldClick)
    FIELD_RECORD3(OnLButtonUp)
    FIELD_RECORD3(OnRButtonDown)
    FIELD_RECORD3(OnRButtonUp)
    FIELD_RECORD3(OnMouseMoveHover)
    FIELD_RECORD0(ToggleHelpTopicsWindow)
    FIELD_RECORD1(ClickPranEquipmentPlace)
    FIELD_RECORD0(ToggleTerritoryWindow)
    FIELD_RECORD0(ToggleOptionsWindow)
    FIELD_RECORD0(ToggleFriendWindow)
    FIELD_RECORD0(ToggleGuildWindow)
    FIELD_RECORD0(ToggleQuestWindow)
    FIELD_RECORD0(ToggleMapWindow)
    FIELD_RECORD1(RunPlayerMenuOption)
    FIELD_RECORD0(CloseLeaveMenu)
    FIELD_RECORD0(AskBackToCharacterSelect)
    FIELD_RECORD0(AskBackToServerSelect)
    FIELD_RECORD0(AskQuitGame)
    FIELD_RECORD1(OnEquipmentSlot)
    FIELD_RECORD1(OnNpcChoice)
    FIELD_RECORD1(OnNpcTalkButton)
    FIELD_RECORD3(OnQuestListClick)
    FIELD_RECORD0(OnQuestAbandonButton)
    FIELD_RECORD0(ShowQuestRewardChoice)
    FIELD_RECORD1(SelectQuestTab)
    FIELD_RECORD1(OnRewardChoiceIcon)
    FIELD_RECORD2(ShowQuestOnMap)
    FIELD_RECORD1(OnNumberButton)
    FIELD_RECORD0(RefreshNumberDigits)
    FIELD_RECORD0(CloseNumberWindow)
    FIELD_RECORD2(RequestToggleCharacterState)
    FIELD_RECORD0(ToggleGuildInfoPage)
    FIELD_RECORD0(ToggleGuildRightsEditor)
    FIELD_RECORD1(OnGuildMemberRow)
    FIELD_RECORD2(OnAlliancePosition)
    FIELD_RECORD0(OpenAllianceAnswer)
    FIELD_RECORD0(ShowAllianceNotice)
    FIELD_RECORD0(TransferAllianceLead)
    FIELD_RECORD0(AskExpelAlly)
    FIELD_RECORD0(AskLeaveAlliance)
    FIELD_RECORD0(AskLeaveAllianceFromGuildPage)
    FIELD_RECORD0(AskAnswerGuildRequest)
    FIELD_RECORD0(WhisperGuildMember)
    FIELD_RECORD0(AskExpelGuildMember)
    FIELD_RECORD0(AskLeaveGuild)
    FIELD_RECORD0(ShowGuildRankChoices)
    FIELD_RECORD0(AskHandOverGuild)
    FIELD_RECORD0(OpenGuildHomepage)
    FIELD_RECORD0(EditGuildHomepage)
    FIELD_RECORD1(EditGuildNotice)
    FIELD_RECORD1(OnGuildStorageSlot)
    FIELD_RECORD1(AnswerAllianceRequest)
    FIELD_RECORD1(AskSetGuildRank)
    FIELD_RECORD1(SelectGuildRightsTab)
    FIELD_RECORD0(AskClearGuildRights)
    FIELD_RECORD1(ToggleGuildRight)
    FIELD_RECORD0(AskSaveGuildRights)
    FIELD_RECORD0(OnTypedConfirmationOk)

    int HandleWorldClick(int a, int b, int c, int d) override {
        // Written out because the macros stop at three arguments.
        calls.push_back(Call("HandleWorldClick", {a, b, c, d}));
        return answer;
    }

    // The last recorded call; empty when none.
    std::string Last() const { return calls.empty() ? std::string() : calls.back(); }
    // Compares the whole text, arguments included: "UpdateMovement(0)" is not found when only
    // "UpdateMovement(25)" was recorded. It covers everything since the list was last cleared.
    bool Called(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) return true;
        }
        return false;
    }
};

#undef FIELD_RECORD0
#undef FIELD_RECORD1
#undef FIELD_RECORD2
#undef FIELD_RECORD3

// Request boxes and auto-hunting that record what they are offered and take what they are told to.
class RecordingMsgBox : public CMSGBox {
public:
    // The offer is recorded before the decision, so refused events appear in the list too.
    int OnControlEvent(int nId, int nEvent) override {
        offered.push_back(Call("MsgBox", {nId, nEvent}));
        return nId == takes ? 1 : 0;
    }
    std::vector<std::string> offered;
    // The id that is answered with 1. The default of -1 leaves ordinary control ids untaken.
    int takes = -1;
};

class RecordingHunting : public AutoHunting {
public:
    explicit RecordingHunting(JFieldSceneAB* pScene) : AutoHunting(pScene) {}
    // Replaces the base's handling, so no hunting starts or stops whatever id is offered.
    int OnEvent(int nId, int nEvent) override {
        offered.push_back(Call("Hunting", {nId, nEvent}));
        return nId == takes ? 1 : 0;
    }
    std::vector<std::string> offered;
    int takes = -1;
};

class RecordingNavigator : public RouteNavigator {
public:
    // Keeps the five arguments as one row of floats: enabled, from x, from z, to x, to z. The base
    // is not called, so no route is begun.
    void StartRoute(int bEnabled, float fromX, float fromZ, float toX, float toZ) override {
        routes.push_back({static_cast<float>(bEnabled), fromX, fromZ, toX, toZ});
    }
    std::vector<std::vector<float>> routes;
};

// The actions fixture with the recording scene and the translator's default keys: W S Q E move,
// A D turn, Space is the action key, F11 the view key.
class InputTest : public ActionsTest {
protected:
    // The base's scene has to exist before it can be replaced. The strafe and turn key numbers are
    // set on the new scene only, so a test that replaces it again and wants to steer must set them
    // anew. The blank notice is read again because it belongs to the scene now in place.
    void SetUp() override {
        ActionsTest::SetUp();
        translator = std::make_unique<EventTranslator>();
        input = ReplaceScene(new InputScene);
        input->m_nTurnKey[0] = 4;
        input->m_nTurnKey[1] = 5;
        input->m_nStrafeKey[0] = 2;
        input->m_nStrafeKey[1] = 3;
        ForgetNotice();
        blank = Notice();
        now = Tick(1000);  // past the guards the new world's start sets
    }
    // These globals outlive the fixture; a g_bBattle or g_bObserverMode left at 1 would send the
    // next test's keys down another branch.
    void TearDown() override {
        translator.reset();
        g_bMovingServer = 0;
        g_bBattle = 0;
        g_nViewMode = 0;
        g_bObserverMode = 0;
        g_nBattleRoom = 0;
        g_bMoveDirty = 0;
        g_bBigTurn = 0;
        ActionsTest::TearDown();
    }
    // The key is held (or let go) as the translator sees it.
    void Hold(int nKey, bool bHeld = true) { translator->m_nKeyState[nKey] = bHeld ? 1 : 0; }
    // The key is marked as held before the scene hears of it, in case the handler looks at the key
    // states, and stays held until Release or Hold(nKey, false). The result is 1 for a key taken
    // and 0 for one passed on.
    int Press(int nKey) {
        Hold(nKey);
        return input->OnKeyDown(nKey);
    }
    // The key is already up when the scene is told, so the states show just the other keys still
    // held. With W and S down, releasing S leaves W alone.
    int Release(int nKey) {
        Hold(nKey, false);
        return input->OnKeyUp(nKey);
    }
    // Returns the control with its own type, so a caller can go on using the members of a panel or
    // text. Visibility is set either way and never left to the constructor.
    template <typename T>
    T* Window(T* control, int id, bool shown) {
        AddControl(control, id);
        control->Show(shown ? 1 : 0);
        return control;
    }
    SPanel* Panel(int id, bool shown = true, int16_t x = 0, int16_t y = 0, int16_t w = 10, int16_t h = 10) {
        return Window(new SPanel(-1, x, y, w, h, 0xFFFFFFFF, 0, 0, 0), id, shown);
    }

    std::unique_ptr<EventTranslator> translator;
    // The same scene that ReplaceScene installed, not owned here. A test that replaces the scene
    // has to store the new pointer, or it would go on using the old one.
    InputScene* input = nullptr;
};

}  // namespace field_core_test
