// The spawn fixture's world (real characters' array, own character 5 at (300, 300), text n reading
// "T<n>", the scripted peer reading what the client sends) with a world that records what the
// item, value and sheet handlers ask of the windows, Pran code and skill code they do not own, as
// "Name(arguments)" lines; and the item and skill records a test sets, put back afterwards.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/game_clock.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "spawn_fixture.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"
#include "ui/stext.h"

namespace field_messages_test {

// Replaces the field world with one that writes down what the message handlers ask of it, so a
// test can check requests without building the windows. Each override appends its name and integer
// arguments to one list instead of running the base method, and a test reads the list with
// TakeCalls after delivering a message. ItemTest gets this world into the app through MakeScene,
// spawns the own character and discards the lines that spawning caused. Its Item and Skill helpers
// write into global tables that outlive a test, so they note every id they hand out and TearDown
// clears those records.
class ItemWorld : public SpawnWorld {
public:
    void RefreshAllHotKeys(int n) override { Call("RefreshAllHotKeys", {n}); }
    void RefreshHotKeyBars(int n) override { Call("RefreshHotKeyBars", {n}); }
    void RefreshBattleHotKeyBars(int n) override { Call("RefreshBattleHotKeyBars", {n}); }
    void UpdateInventoryCounts(int nSlot, int nState) override {
        Call("UpdateInventoryCounts", {nSlot, nState});
    }
    // The second argument is a pointer and is left out of the line, so a test can check the mode
    // but not what it points at. The fixed 1 stands in for the base method's result.
    int HighlightInventoryItems(int nMode, const uint8_t*) override {
        Call("HighlightInventoryItems", {nMode});
        return 1;
    }
    void RefreshStorageGrids() override { Call("RefreshStorageGrids", {}); }
    void RefreshWindow9217Money() override { Call("RefreshWindow9217Money", {}); }
    void ShowDevirDescPage(int nPage, int nText) override { Call("ShowDevirDescPage", {nPage, nText}); }
    void RefreshCharacterStats() override { Call("RefreshCharacterStats", {}); }
    void OfferItemToPrompt(int nItemId, int bPlaced) override {
        Call("OfferItemToPrompt", {nItemId, bPlaced});
    }
    void RefreshEquipmentSlots() override { Call("RefreshEquipmentSlots", {}); }
    void ResetInventoryIconStates() override { Call("ResetInventoryIconStates", {}); }
    void RefreshItemWindowCounters() override { Call("RefreshItemWindowCounters", {}); }
    void RefreshItemWindow13201() override { Call("RefreshItemWindow13201", {}); }
    void RefreshPremiumStorage(int n) override { Call("RefreshPremiumStorage", {n}); }
    void RefreshPranWindow() override { Call("RefreshPranWindow", {}); }
    void RefreshPranEquipment() override { Call("RefreshPranEquipment", {}); }
    void RefreshPranBag() override { Call("RefreshPranBag", {}); }
    void RefreshPranQuickBar() override { Call("RefreshPranQuickBar", {}); }
    void RefreshPranSkillList() override { Call("RefreshPranSkillList", {}); }
    void RefreshPranSlotsWindow() override { Call("RefreshPranSlotsWindow", {}); }
    void RefreshSkillList(int n) override { Call("RefreshSkillList", {n}); }
    void RefreshSkillTrainerList() override { Call("RefreshSkillTrainerList", {}); }
    int FormatExpText() override {
        Call("FormatExpText", {});
        return 1;
    }
    void RefreshGuildStorageSlot(int n) override { Call("RefreshGuildStorageSlot", {n}); }
    void ShowMountInfo(int n) override { Call("ShowMountInfo", {n}); }
    void UpdateStatDetailText() override { Call("UpdateStatDetailText", {}); }
    int SetPranInteractionMode(int n) override {
        Call("SetPranInteractionMode", {n});
        return 1;
    }
    void OnPacketNpcTalkEnd(char*) override { Call("OnPacketNpcTalkEnd", {}); }

    // The lines since the last call.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
    // Kept in the order the requests came, which lets a test check their sequence and not just
    // their presence.
    std::vector<std::string> calls;

private:
    // The comma is skipped while the line still ends in the opening bracket, that is before the
    // first argument: {5, -1} gives "(5, -1)" and an empty list gives "()".
    void Call(const char* szName, std::initializer_list<int> args) {
        std::string line = std::string(szName) + "(";
        for (int a : args) line += (line.back() == '(' ? "" : ", ") + std::to_string(a);
        calls.push_back(line + ")");
    }
};

class ItemTest : public SpawnTest {
protected:
    // The base SetUp must run first because it provides the world that is cast here. The cast
    // fails when the scene did not come from MakeScene below, and the assertion then stops before
    // anything uses the null pointer.
    void SetUp() override {
        SpawnTest::SetUp();
        items = dynamic_cast<ItemWorld*>(world);
        ASSERT_NE(items, nullptr);
        SpawnOwn();
        items->TakeCalls();
    }
    // Records go back to a default-constructed state, not to what they held before the test. An
    // entry written directly is cleared only if Item or Skill was also called for its id.
    void TearDown() override {
        for (int id : touched_items) g_ItemList[id] = ItemRecord{};
        for (int id : touched_skills) g_SkillData[id] = SkillRecord{};
        SpawnTest::TearDown();
    }
    // The container the scene made for itself is deleted before its pointer is overwritten, since
    // nothing else here would free it.
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SpawnTest::MakeScene(state);
        auto* scene = new ItemWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }

    // The spawn is stamped with the current game time rather than the time Own() supplies.
    void SpawnOwn() {
        test_support::SpawnFields fields = Own();
        fields.time = GameTime();
        Spawn(fields);
    }
    // The item record of an id, put back after the test.
    ItemRecord& Item(int id, int kind = 0) {
        touched_items.insert(id);
        // The kind is written on every call, so a second Item(id) without a kind sets it back to
        // 0.
        g_ItemList[id].sKind = static_cast<int16_t>(kind);
        return g_ItemList[id];
    }
    // Changes nothing in the record itself; the caller sets fields through the reference.
    SkillRecord& Skill(int id) {
        touched_skills.insert(id);
        return g_SkillData[id];
    }
    // Fields not named here are zero, so a test sees just the values it passes.
    static ItemInstance Instance(uint16_t id, uint8_t durability = 0, uint8_t max_durability = 0) {
        ItemInstance item{};
        item.wItemId = id;
        item.byDurability = durability;
        item.byMaxDurability = max_durability;
        return item;
    }
    ObjectManager& Manager() { return *app.m_pObjectManager; }
    CharacterRecord& Record() { return Manager().m_CharacterRecord; }
    PranRecord& Pran() { return Manager().m_PranRecord; }

    // The size follows from 47 units a cell: 5 columns by 4 rows make a grid of 235 by 188.
    SGridBox* AddGrid(int id, int columns, int rows) {
        return AddControl(new SGridBox(columns, rows, 0, 0, static_cast<int16_t>(47 * columns),
                                       static_cast<int16_t>(47 * rows)),
                          id);
    }
    SButton* AddToggle(int id, int selected) {
        auto* button = AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "", 0, 0, nullptr), id);
        button->SetSelected(selected);
        return button;
    }
    SText* AddText(int id) { return AddControl(NewText(), id); }
    // A missing control, or one that is no text, gives "(none)", which keeps it apart from a text
    // that is empty.
    std::string TextOf(int id) {
        auto* text = dynamic_cast<SText*>(world->ControlById(id));
        return text != nullptr ? text->GetText() : "(none)";
    }
    std::string Notice() { return world->m_pNoticePanel->m_pPlainRows[0]->GetText(); }

    // The same object as world, typed to reach TakeCalls.
    ItemWorld* items = nullptr;
    std::set<int> touched_items;
    std::set<int> touched_skills;
};

}  // namespace field_messages_test
