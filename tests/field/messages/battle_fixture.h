// The small-message fixture's world (own character 5 "Ash" at (300, 300), text n reading "T<n>",
// the scripted peer reading what the client sends) for the war, vehicle, battle-room and arena
// handlers: the refreshes of the windows they do not own recorded as "Name(arguments)" lines, and
// the globals they write put back afterwards.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/mount_tables.h"
#include "data/ui_tables.h"
#include "small_message_fixture.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace field_messages_test {

// Runs the battle and war message handlers in a field world whose window refreshes only append a
// line to the inherited calls list, so a test can compare which ones ran, with what arguments and
// in what order. BattleTest has its own scene factory build that world, then keeps a second
// pointer to it through which tests read the recorded lines. Set-up drains what entering the world
// recorded and sent, and tear-down zeroes the globals the handlers write, because those outlive
// the scene.
class BattleWorld : public SmallWorld {
public:
    void RefreshBattleRoom() override { calls.push_back("RefreshBattleRoom()"); }
    void RefreshBattleRoomPage() override { calls.push_back("RefreshBattleRoomPage()"); }
    void SetBattleLayout(int n) override { calls.push_back("SetBattleLayout(" + std::to_string(n) + ")"); }
    void FillBattleResultList(int p, int t) override {
        calls.push_back("FillBattleResultList(" + std::to_string(p) + ", " + std::to_string(t) + ")");
    }
    void ShowStatusPanel() override { calls.push_back("ShowStatusPanel()"); }
    int ShowQuestRewardChoice() override {
        calls.push_back("ShowQuestRewardChoice()");
        return 1;
    }
    // The text is concatenated as it comes, so the handler has to pass a terminated string, not
    // null.
    void FinishAnswerPanel(const char* szText) override {
        calls.push_back(std::string("FinishAnswerPanel(") + szText + ")");
    }
    void StopSkillCast(int b) override { calls.push_back("StopSkillCast(" + std::to_string(b) + ")"); }
    int RefreshPremiumShopPage() override {
        calls.push_back("RefreshPremiumShopPage()");
        return 1;
    }
    void UpdateHotKeySkillStates() override { calls.push_back("UpdateHotKeySkillStates()"); }
    void RefreshSlotList25(int n) override {
        calls.push_back("RefreshSlotList25(" + std::to_string(n) + ")");
    }
    void LayoutBuffIcons() override { calls.push_back("LayoutBuffIcons()"); }
    // The purpose is read at the moment of the call, so the line tells which question was being
    // answered.
    void OnMessageBoxOk() override {
        calls.push_back("OnMessageBoxOk(" + std::to_string(MessageBoxPurpose()) + ")");
    }
};

class BattleTest : public SmallMessageTest {
protected:
    void SetUp() override {
        SmallMessageTest::SetUp();
        // The cast succeeds only because MakeScene below builds a BattleWorld for the field state.
        battle = dynamic_cast<BattleWorld*>(world);
        ASSERT_NE(battle, nullptr);
        std::snprintf(Record().szName, sizeof(Record().szName), "Ash");
        // Both calls empty their logs, and the results are dropped so that a test sees only what
        // it causes itself.
        items->TakeCalls();
        Sent();
    }
    void TearDown() override {
        g_bBattle = g_bBattleRunning = 0;
        g_sOwnBattleTeam = 0;
        g_bFactionZone = 0;
        g_nServerGroup = 0;
        g_sAlliedNation = 0;
        g_Options.Version = 0;
        std::memset(g_BK, 0, sizeof(g_BK));
        std::memset(g_EGBSchedule, 0, sizeof(g_EGBSchedule));
        std::memset(g_VehicleInfo, 0, sizeof(g_VehicleInfo));
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
        SmallMessageTest::TearDown();
    }
    // Only the field scene is replaced; other states get the base fixture's scene.
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SmallMessageTest::MakeScene(state);
        auto* scene = new BattleWorld;
        // The pointer is overwritten on the next line, so the container the scene came with has to
        // be freed first.
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }
    // The client's messages of a type since the last call, as their bytes.
    std::vector<std::vector<uint8_t>> SentOf(uint16_t type) {
        // Sent() hands over everything since its last call, so frames of other types are lost here
        // too. To check two types over the same stretch, call Sent() once and filter it twice.
        std::vector<std::vector<uint8_t>> of;
        for (const test_support::PeerFrame& frame : Sent()) {
            if (frame.type == type) of.push_back(frame.plain);
        }
        return of;
    }
    SListBox* AddList(int id) {
        return AddControl(new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 0, 0, 0, -1, -1), id);
    }
    static std::vector<std::string> Rows(SListBox* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->m_sCount; ++i) rows.push_back(list->GetItem(i)->GetText());
        return rows;
    }
    static void Show(SControl* control, bool shown) { control->Show(shown ? 1 : 0); }
    JFieldScene::BattleRoomState& Room() { return world->m_BattleRoom; }
    // An id without a control counts as hidden, so a false result does not prove that the control
    // exists. Only the control's own flag is read, not its parent's.
    bool IsShown(int id) {
        const SControl* control = world->ControlById(id);
        return control != nullptr && control->m_bVisible != 0;
    }

    // The same object as world, not owned through this pointer.
    BattleWorld* battle = nullptr;
};

}  // namespace field_messages_test
