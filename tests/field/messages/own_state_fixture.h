// The update fixture's world (real characters' array, own character 5 at (300, 300), text n
// reading "T<n>", the scripted peer reading what the client sends), spawned own character and
// player 30, a system message list, a skill hot-key set for the own name and a world that records
// what the hot-key, party, Pran and title handlers ask of the windows they do not own.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "frame/event_translator.h"
#include "object_update_fixture.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace field_messages_test {

class OwnStateWorld : public UpdateWorld {
public:
    void RefreshHotKeyBars(int nIndex) override { bars.push_back(nIndex); }
    void RefreshPranQuickBar() override { ++pran_bar; }
    void RefreshPranSkillList() override { ++pran_skills; }
    void UpdatePartyMemberIcons(JHuman* pHuman) override { party_icons.push_back(pHuman); }
    int RefreshTitleList(int nTab, int nPage, int) override {
        title_lists.push_back({nTab, nPage});
        return 1;
    }

    std::vector<int> bars;
    int pran_bar = 0;
    int pran_skills = 0;
    std::vector<JHuman*> party_icons;
    std::vector<std::array<int, 2>> title_lists;
};

class OwnStateTest : public UpdateTest {
protected:
    static constexpr uint16_t kOther = 30;
    static constexpr const char* kOwnName = "Ash";

    void SetUp() override {
        UpdateTest::SetUp();
        state = dynamic_cast<OwnStateWorld*>(world);
        ASSERT_NE(state, nullptr);
        SpawnNear(kOwnId);
        other = SpawnNear(kOther);
        ASSERT_NE(other, nullptr);
        std::snprintf(Record().szName, sizeof(Record().szName), "%s", kOwnName);
        if (g_pEventTranslator == nullptr) translator = std::make_unique<EventTranslator>();
        set = g_pEventTranslator->FindSkillSet(kOwnName);
        system_list = new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 0, 0, 0, -1, -1);
        world->m_pControlContainer->AddControl(system_list);
        world->m_pSystemMessageList = system_list;
    }
    void TearDown() override {
        world->m_pSystemMessageList = nullptr;
        translator.reset();
        UpdateTest::TearDown();
    }
    JScene* MakeScene(int nState) override {
        if (nState != kSceneField) return UpdateTest::MakeScene(nState);
        auto* scene = new OwnStateWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }
    uint32_t* SetSlots() { return g_pEventTranslator->m_SkillSets[static_cast<size_t>(set)].dwSlot; }
    uint32_t RecordSlot(int slot) {
        uint32_t word = 0;
        std::memcpy(&word, reinterpret_cast<const uint8_t*>(Record().SkillPreset) + 4 * slot, sizeof(word));
        return word;
    }
    // The system list's rows as text.
    std::vector<std::string> SystemRows() {
        std::vector<std::string> rows;
        for (int i = 0; i < system_list->m_sCount; ++i) rows.push_back(system_list->GetItem(i)->GetText());
        return rows;
    }

    OwnStateWorld* state = nullptr;
    JHuman* other = nullptr;
    std::unique_ptr<EventTranslator> translator;
    int set = -1;
    SListBox* system_list = nullptr;
};

}  // namespace field_messages_test
