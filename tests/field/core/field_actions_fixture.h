// The in-game scene with an own character, characters found by id, a system list and a text table
// whose text n reads "T<n>", for the tests of the scene's checks, requests and services.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/world_entry.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "field_core_fixture.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace field_core_test {

class HostileHuman : public JHuman {
public:
    int IsHostile() override { return hostile; }
    int hostile = 1;
};

// Characters found by id.
class IdHumans : public JHumanContainer {
public:
    int FindIndexById(int nId) override {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->m_nId == nId) return static_cast<int>(i);
        }
        return -1;
    }
    JHuman* GetHuman(int nIndex) override {
        return nIndex >= 0 && nIndex < static_cast<int>(list.size()) ? list[nIndex] : nullptr;
    }
    std::vector<JHuman*> list;
};

// A scene with an own character (id 5, class 10, nation 1) and a text table whose text n reads
// "T<n>"; the skill and item tables are cleared after each test.
class ActionsTest : public FieldCoreTest {
protected:
    void SetUp() override {
        FieldCoreTest::SetUp();
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        std::snprintf(StrDefTable[1436], kStrDefLength, "wait %%d");
        scene = std::make_unique<JFieldScene>();
        delete scene->m_pHumanContainer;
        humans = new IdHumans;
        scene->m_pHumanContainer = humans;
        own = Human(5);
        scene->m_pMyHuman = own;
        OwnCharacterId = 5;
        Record().cClass = 10;
        Record().cNation = 1;
        system_list = new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 0, 0, 0, -1, -1);
        scene->m_pControlContainer->AddControl(system_list);
        scene->m_pSystemMessageList = system_list;
        ForgetNotice();
        blank = Notice();
        // Past the guards the world's start sets (an attack, a skill or an approach waits a moment).
        now = Tick(1000);
    }
    void TearDown() override {
        scene.reset();
        people.clear();
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        std::memset(g_ItemList, 0, sizeof(g_ItemList));
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        PingRoundTrip = LatencyAllowance = 0;
        g_bBattleRunning = 0;
        g_nEdition = 0;
        FieldCoreTest::TearDown();
    }

    // A scene of a test's own class takes over the characters, the own character and a new system
    // list from the base fixture's scene, which it replaces.
    template <class Scene>
    Scene* ReplaceScene(Scene* pReplacement) {
        delete pReplacement->m_pHumanContainer;
        pReplacement->m_pHumanContainer = humans;
        pReplacement->m_pMyHuman = own;
        pReplacement->m_pControlContainer->AddControl(
            system_list = new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 0, 0, 0, -1, -1));
        pReplacement->m_pSystemMessageList = system_list;
        scene->m_pHumanContainer = nullptr;
        scene->m_pMyHuman = nullptr;
        scene.reset(pReplacement);
        return pReplacement;
    }
    HostileHuman* Human(int id) {
        people.push_back(std::make_unique<HostileHuman>());
        HostileHuman* human = people.back().get();
        human->m_nId = id;
        human->m_fX = human->m_fZ = 100;
        humans->list.push_back(human);
        return human;
    }
    SkillRecord& Skill(int id) { return g_SkillData[id]; }
    ItemRecord& Item(int id, int kind) {
        g_ItemList[id].sKind = static_cast<int16_t>(kind);
        return g_ItemList[id];
    }
    std::string Notice() { return scene->m_pNoticePanel->m_pPlainRows[0]->GetText(); }
    // Forgets the last notice, so the same one shows again.
    void ForgetNotice() {
        scene->m_pNoticePanel->m_pPlainRows[0]->SetText("");
        scene->m_pNoticePanel->m_dwRowTimes[0] = 0;
    }
    std::string LastRow() {
        if (system_list->m_sCount == 0) return "";
        return system_list->GetItem(system_list->m_sCount - 1)->GetText();
    }
    // Moves the clock on and returns the new game time.
    DWORD Advance(uint32_t ms) { return now = Tick(ms); }
    template <typename T>
    T* AddControl(T* control, int id) {
        control->m_nId = id;
        scene->m_pControlContainer->AddControl(control);
        return control;
    }

    std::unique_ptr<JFieldScene> scene;
    IdHumans* humans = nullptr;
    std::vector<std::unique_ptr<HostileHuman>> people;
    HostileHuman* own = nullptr;
    SListBox* system_list = nullptr;
    DWORD now = 0;
    // The notice row's text while no notice has been shown.
    std::string blank;
};

}  // namespace field_core_test
