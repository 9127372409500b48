// The small-message world for the item-work results, the small stores, the sale list, the auction
// and the mail: the option-change results run for real, and the seams of the windows these
// handlers refresh (auction list and page button, relic and slot lists, combination windows,
// roulette board, mail reading view and compose send, the mailbox tab) are recorded as
// "Name(arguments)" lines. The sounds these handlers play are in the sound list.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "base/options.h"
#include "base/world_entry.h"
#include "data/text_tables.h"
#include "platform/system/system.h"
#include "small_message_fixture.h"

namespace field_messages_test {

class TradeWorld : public SmallWorld {
public:
    void OnOptionChangeResultA(char* p) override { JFieldSceneB::OnOptionChangeResultA(p); }
    void OnOptionChangeResultD(char* p) override { JFieldSceneB::OnOptionChangeResultD(p); }
    void OnItemRequestResult(char* p) override { JFieldSceneAB::OnItemRequestResult(p); }
    int RefreshAuctionList(int n) override { return Line("RefreshAuctionList", n); }
    int SelectAuctionWindowTab(int n) override { return Line("SelectAuctionWindowTab", n); }
    void ResetOverCoreWindow(int n) override { Line("ResetOverCoreWindow", n); }
    void ShowRouletteBoard(int n) override { Line("ShowRouletteBoard", n); }
    void RefreshSlotList25(int n) override { Line("RefreshSlotList25", n); }
    void RefreshRelicList() override { calls.push_back("RefreshRelicList()"); }
    void SendTextPost() override { calls.push_back("SendTextPost()"); }
    int OptionChangeSelection(int nPanel) override {
        Line("OptionChangeSelection", nPanel);
        return picked_option;
    }
    int OnControlEvent(int nId, int nCode) override {
        if (nId == 17299) Line("OnControlEvent17299", nCode);
        return JFieldScene::OnControlEvent(nId, nCode);
    }

    int picked_option = 0;

private:
    int Line(const char* szName, int n) {
        calls.push_back(std::string(szName) + "(" + std::to_string(n) + ")");
        return 1;
    }
};

class TradeMessageTest : public SmallMessageTest {
protected:
    void SetUp() override {
        SmallMessageTest::SetUp();
        trade = dynamic_cast<TradeWorld*>(world);
        ASSERT_NE(trade, nullptr);
        // The sound list again with the sounds of these handlers.
        sound.reset();
        std::vector<test_support::SoundListItem> sounds;
        for (int id : kTradeSounds) sounds.push_back({id, "Sound\\s" + std::to_string(id) + ".wav", 10.0f});
        Write("Sound/soundlist.bin", test_support::SoundListFile(sounds));
        FModLink link;
        link.now = [] { return GameTime(); };
        link.sound_volume = [] { return 100; };
        sound = std::make_unique<FModManager>(nullptr, link);
        ASSERT_EQ(sound->LoadSoundLists(), 1);
        trade->TakeCalls();
        ServerClockOffset = 0;
    }
    void TearDown() override {
        platform::SetRandSource({});
        std::memset(g_szEffectDesc, 0, sizeof(g_szEffectDesc));
        g_Options.MailNotice = 1;
        ServerClockOffset = 0;
        SmallMessageTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SmallMessageTest::MakeScene(state);
        auto* scene = new TradeWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }

    static constexpr int kTradeSounds[] = {53, 55, 57, 2152, 2240};
    TradeWorld* trade = nullptr;
};

}  // namespace field_messages_test
