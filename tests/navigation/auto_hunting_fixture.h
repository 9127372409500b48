// The combat scene (own character 5 with a weapon, 100 hit points and mana, the scripted peer
// reading what the client sends) with the auto-hunting window's controls the tests use and a
// fresh auto-hunting object bound to them: the window 24960 with its three pages, the start
// buttons, the check buttons, the threshold and area edits, the potion, skill, item and stop-item
// slots with their edits, the mode list, the search edit with its result list and the excluded
// names, the time texts.
#pragma once

#include <cstring>
#include <string>

#include "base/login_state.h"
#include "data/item_record.h"
#include "data/text_tables.h"
#include "field/combat/combat_fixture.h"
#include "field/core/field_scene.h"
#include "navigation/auto_hunting.h"
#include "platform/fs/path_resolver.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace navigation_test {

using field_core_test::HostileHuman;

class HuntingTest : public field_combat_test::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        platform::fs::CreateDirectory("UI");
        for (int id : {24960, 25456, 24966, 24967, 24968, 25023, 25083}) Panel(id);
        for (int id : {24963, 24964, 24965, 24970, 25461, 24973, 25002, 25379}) Button(id);
        for (int id : {25011, 25012, 25243, 25244, 25030, 25035}) Edit(id);
        for (int id = 25073; id <= 25082; ++id) Edit(id);
        for (int id = 25168; id <= 25172; ++id) Edit(id);
        for (int id : {25275, 25276, 25277, 25292, 25293, 25294}) Edit(id);
        for (int id = 25013; id <= 25018; ++id) Grid(id);
        for (int id : {25245, 25246, 24987}) Grid(id);
        for (int id = 25057; id <= 25066; ++id) Grid(id);
        for (int id = 25152; id <= 25156; ++id) Grid(id);
        for (int id : {25269, 25270, 25271, 25286, 25287, 25288}) Grid(id);
        for (int id : {25027, 25084, 25037, 8224}) List(id);
        for (int id : {24989, 24991, 25026}) Text(id);
        scene->m_pButton25379 = dynamic_cast<SButton*>(scene->ControlById(25379));
        Record().BagPage[0].wItemId = 1;
        delete scene->m_pAutoHunting;
        hunting = new AutoHunting(scene.get());
        scene->m_pAutoHunting = hunting;
    }
    void TearDown() override {
        for (int id : touched_names) g_szMonsterName[id][0] = '\0';
        g_nAccountNumber = 0;
        g_nSelectedSlot = 0;
        CombatTest::TearDown();
    }

    SPanel* Panel(int id) { return AddControl(new SPanel(-1, 0, 0, 100, 100, 0xFFFFFFFF, 0, 1, 0), id); }
    SButton* Button(int id) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), id);
    }
    SEditableText* Edit(int id) {
        return AddControl(new SEditableText(-1, "", 32, 0, 0xFFFFFFFF, 0, 0, 50, 14, 0, 0, 0, 0), id);
    }
    SText* Text(int id) { return AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 14, 0, 0, 0, 0), id); }
    SGridBox* Grid(int id) { return AddControl(new SGridBox(1, 1, 0, 0, 47, 47), id); }
    SListBox* List(int id) {
        return AddControl(new SListBox(-1, 64, 7, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1), id);
    }
    template <typename T>
    T* Control(int id) {
        return dynamic_cast<T*>(scene->ControlById(id));
    }
    void SetEdit(int id, const char* text) { Control<SText>(id)->SetText(text); }
    std::string EditText(int id) { return Control<SText>(id)->GetText(); }
    // Puts the item into a bag slot (page 0 is usable).
    void BagItem(int slot, int id, int kind) {
        Item(id, kind);
        Record().Bag[slot].wItemId = static_cast<uint16_t>(id);
    }
    void MonsterName(int index, const char* name) {
        std::snprintf(g_szMonsterName[index], sizeof(g_szMonsterName[0]), "%s", name);
        touched_names.push_back(index);
    }
    // Shows the item of a bag slot in an icon slot.
    void PutIcon(int id, int bagSlot) {
        auto* icon = new SListBoxIconItem(Record().Bag, bagSlot, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0,
                                          0, 0, -1);
        icon->m_sItemId = static_cast<int16_t>(Record().Bag[bagSlot].wItemId);
        Control<SGridBox>(id)->AddIconAt(icon, 0, 0);
    }
    // The grid's icon id, -1 when empty.
    int IconIn(int id) {
        SListBoxItem* icon = Control<SGridBox>(id)->GetIconAt(0, 0);
        if (auto* item = dynamic_cast<SListBoxIconItem*>(icon)) return item->m_sItemId;
        if (auto* skill = dynamic_cast<SListBoxSkillItem*>(icon)) return skill->m_sSkillId;
        return -1;
    }
    // Hunting as a start answer leaves it, around the own character at (100, 100).
    void StartHunting() {
        hunting->m_bRunning = 1;
        hunting->m_fAnchorX = hunting->m_fAnchorZ = 100;
        hunting->m_Settings.byHalfSize = 20;
        SetEdit(25030, "20");
    }

    AutoHunting* hunting = nullptr;
    std::vector<int> touched_names;
};

}  // namespace navigation_test
