// The world scene whose control-event stages run for real while the handlers their rows name are
// recorded ("Name(a,b)", in order) and answer a chosen value; the stages themselves are recorded
// too as the chain passes them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_input_fixture.h"
#include "frame/event_translator.h"
#include "scene/cmsgbox.h"
#include "support/packet_sink.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace control_events_test {

using field_core_test::Call;

// A message body (the bytes after the 12-byte head) written field by field.
class Body {
public:
    explicit Body(size_t size) : bytes_(size - 12, 0) {}
    template <typename T>
    Body& At(size_t offset, T value) {
        std::memcpy(bytes_.data() + offset - 12, &value, sizeof(value));
        return *this;
    }
    Body& Bytes(size_t offset, const void* pBytes, size_t count) {
        std::memcpy(bytes_.data() + offset - 12, pBytes, count);
        return *this;
    }
    Body& Text(size_t offset, const char* szText) {
        std::memcpy(bytes_.data() + offset - 12, szText, std::strlen(szText));
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class RoutingScene : public JFieldScene {
public:
    std::vector<std::string> calls;
    // What every recorded handler answers.
    int answer = 7;

    template <typename... A>
    int Rec(const char* szName, A... args) {
        calls.push_back(Call(szName, {args...}));
        return answer;
    }
    bool Called(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) return true;
        }
        return false;
    }
    std::string Last() const { return calls.empty() ? std::string() : calls.back(); }

    // The stages, passed through.
    int DispatchEventMore(int a, int b) override {
        Rec("DispatchEventMore", a, b);
        return JFieldScene::DispatchEventMore(a, b);
    }
    int DispatchEvent2(int a, int b) override {
        Rec("DispatchEvent2", a, b);
        return JFieldScene::DispatchEvent2(a, b);
    }
    int DispatchEvent3(int a, int b) override {
        Rec("DispatchEvent3", a, b);
        return JFieldScene::DispatchEvent3(a, b);
    }
    int DispatchEvent4(int a, int b) override {
        Rec("DispatchEvent4", a, b);
        return JFieldScene::DispatchEvent4(a, b);
    }
    int DispatchEvent5(int a, int b) override {
        Rec("DispatchEvent5", a, b);
        return JFieldScene::DispatchEvent5(a, b);
    }

    // The road's own neighbours.
    void OnMessageBoxOk() override { Rec("OnMessageBoxOk"); }
    int OnMessageBoxCancel() override { return Rec("OnMessageBoxCancel"); }
    int OnMessageBoxThirdButton() override { return Rec("OnMessageBoxThirdButton"); }
    int OnChatChannelKey() override { return Rec("OnChatChannelKey"); }
    int OnMainMenu(int a, int b) override { return Rec("OnMainMenu", a, b); }

    // Handlers of the rows under test.
    int SelectSpecialSkillPage(int a) override { return Rec("SelectSpecialSkillPage", a); }
    int OnControl17739(int a) override { return Rec("OnControl17739", a); }
    int OnRoomGridCell(int a, int b) override { return Rec("OnRoomGridCell", a, b); }
    int OnBattleHotKeyBarSlot(int a, int b) override { return Rec("OnBattleHotKeyBarSlot", a, b); }
    int OnHotKeyBarSlotClick(int a, int b) override { return Rec("OnHotKeyBarSlotClick", a, b); }
    int OnHotKeyBarSlot(int a, int b) override { return Rec("OnHotKeyBarSlot", a, b); }
    int OnSynthesisSlot(int a, int b) override { return Rec("OnSynthesisSlot", a, b); }
    int SelectTabOf6(int a) override { return Rec("SelectTabOf6", a); }
    int OnChatRowClick(int a) override { return Rec("OnChatRowClick", a); }
    int OnGroupMemberRow(int a, int b) override { return Rec("OnGroupMemberRow", a, b); }
    int OnPartyButton11287(int a) override { return Rec("OnPartyButton11287", a); }
    int SelectCraftEntry(int a, int b) override { return Rec("SelectCraftEntry", a, b); }
    int ChooseTypeChangeGroup(int a) override { return Rec("ChooseTypeChangeGroup", a); }
    int OnSocketSlotDrop(int a) override { return Rec("OnSocketSlotDrop", a); }
    int PlaceOptionTransferItem(int a) override { return Rec("PlaceOptionTransferItem", a); }
    int SelectTerritoryTab(int a) override { return Rec("SelectTerritoryTab", a); }
    int SendChoice(int a) override { return Rec("SendChoice", a); }
    int AskAuctionCollectMoney() override { return Rec("AskAuctionCollectMoney"); }
    int SendAuctionSearch() override { return Rec("SendAuctionSearch"); }
    int AskAuctionRegister() override { return Rec("AskAuctionRegister"); }
    int SelectKeyBindingRow(int a) override { return Rec("SelectKeyBindingRow", a); }
    int AddSkillPoint(int a) override { return Rec("AddSkillPoint", a); }
    int OnMapMonsterSearch() override { return Rec("OnMapMonsterSearch"); }
    int UpdateMapSearchSuggestions() override { return Rec("UpdateMapSearchSuggestions"); }
    int SendSaleSearch() override { return Rec("SendSaleSearch"); }
    int AskBuySaleEntry() override { return Rec("AskBuySaleEntry"); }
    int SendPendingConfirm() override { return Rec("SendPendingConfirm"); }
    int ConfirmStatPoints() override { return Rec("ConfirmStatPoints"); }
    int SelectHotKeyPreset(int a) override { return Rec("SelectHotKeyPreset", a); }
    void UpdateHotKeyCaption(int a) override { Rec("UpdateHotKeyCaption", a); }
    int OpenPuzzleCouponExchange(int a, int b) override { return Rec("OpenPuzzleCouponExchange", a, b); }
    int OnControl29529() override { return Rec("OnControl29529"); }
    int RefreshTitleList(int a, int b, int c) override { return Rec("RefreshTitleList", a, b, c); }
    int RefreshPremiumShopPage() override { return Rec("RefreshPremiumShopPage"); }
    int CheckEventTradeReward(int a, int b) override { return Rec("CheckEventTradeReward", a, b); }
    int SetPranInteractionMode(int a) override { return Rec("SetPranInteractionMode", a); }
};

// The actions fixture with the recording scene, a game connection to the scripted peer and the
// input translator the hot-key rows edit.
class ControlEventTest : public field_core_test::ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        world = ReplaceScene(new RoutingScene);
        if (g_pEventTranslator == nullptr) translator = std::make_unique<EventTranslator>();
        ForgetNotice();
        blank = Notice();
    }
    void TearDown() override {
        translator.reset();
        g_bMovingServer = 0;
        ActionsTest::TearDown();
    }

    // Whole-pair reports as the container hands them to the scene.
    int Report(int nId, int nCode) { return world->OnControlEvent(nId, nCode); }

    SPanel* Window(int nId, bool bShown = true) {
        auto* window = AddControl(new SPanel(0, 0, 0, 40, 40, 0xFFFFFFFF, 6, 0, 0), nId);
        window->Show(bShown ? 1 : 0);
        return window;
    }
    SEditableText* Edit(int nId, const char* szText = "") {
        auto* edit =
            AddControl(new SEditableText(-1, szText, 32, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), nId);
        return edit;
    }
    SText* Text(int nId, const char* szText = "") {
        return AddControl(new SText(-1, szText, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), nId);
    }
    SButton* Button(int nId) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), nId);
    }
    SListBox* List(int nId) {
        return AddControl(new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1), nId);
    }
    SGridBox* Grid(int nId) { return AddControl(new SGridBox(5, 2, 0, 0, 100, 40), nId); }
    // The request boxes of the layout, so that a request can open.
    CMSGBox& RequestBoxes() {
        for (int id : {18032, 18336, 18652}) Window(id, false);
        delete world->m_pMsgBox;
        world->m_pMsgBox = new CMSGBox(world);
        return *world->m_pMsgBox;
    }
    // The type of the request box that is open (-1 none).
    int OpenRequestType() const {
        const CMSGBox* boxes = world->m_pMsgBox;
        if (boxes == nullptr) return -1;
        for (int i = 0; i < kRequestBoxCount; ++i) {
            if (boxes->m_pBox[i] != nullptr && boxes->m_pBox[i]->m_bVisible != 0) return boxes->m_nType[i];
        }
        return -1;
    }

    RoutingScene* world = nullptr;
    std::unique_ptr<EventTranslator> translator;
};

}  // namespace control_events_test
