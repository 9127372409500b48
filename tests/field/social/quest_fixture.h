// The item fixture's world (own character 5, text n reading "T<n>", the scripted peer reading what
// the client sends) with the quest window's controls: window 12289 with its lists 12294 and 12295
// (5 visible rows each), the description list 12296, the reward grid 12297 and the money and
// experience texts 12299 and 12301; the tracker panel 12304 with its list 12305 at the chat list's
// x; the chat list 8224 at (20, 400); the reward choice 12369 with its grid 12375; the quest
// preview 12401 with 12405, 12406, 12408 and 12410; window 13393; the scene message box. A quest
// table the tests fill, and an auto-hunting object whose quest monsters the tests read.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/quest_record.h"
#include "data/text_tables.h"
#include "field/messages/item_fixture.h"
#include "field/social/quest_slots.h"
#include "navigation/auto_hunting.h"
#include "platform/fs/path_resolver.h"
#include "ui/quest_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"

namespace field_social_test {

class QuestMonsters : public AutoHunting {
public:
    explicit QuestMonsters(JFieldSceneAB* pScene) : AutoHunting(pScene) {}
    // The quest monsters the hunting keeps, in list order.
    std::vector<int> Monsters() const {
        std::vector<int> kinds;
        for (int16_t kind : m_sQuestMonsters) {
            if (kind != -1) kinds.push_back(kind);
        }
        return kinds;
    }
};

class QuestTest : public field_messages_test::ItemTest {
protected:
    static constexpr int kChatX = 20;
    static constexpr int kChatY = 400;

    void SetUp() override {
        ItemTest::SetUp();
        g_pQuestTable = quests.data();
        window = AddControl(NewPanel(), 12289);
        for (int l = 0; l < 2; ++l) lists[l] = AddList(12294 + l, 5);
        description = AddList(12296, 10);
        grid = AddGrid(12297, 6, 1);
        AddText(12299);
        AddText(12301);
        tracker_panel = AddControl(NewPanel(), 12304);
        tracker_panel->SetPosition(kChatX, 0);
        tracker_panel->Show(0);
        tracker = AddList(12305, 20);
        chat = AddList(8224, 5);
        chat->SetPosition(kChatX, kChatY);
        AddControl(NewPanel(), 12369)->Show(0);
        choice = AddGrid(12375, 6, 1);
        AddControl(NewPanel(), 12401);
        AddList(12405, 10);
        preview = AddGrid(12406, 6, 1);
        AddText(12408);
        AddText(12410);
        AddControl(NewPanel(), 13393);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        box->Show(0);
        world->m_pMessageBox = box;
        platform::fs::CreateDirectory("UI");
        delete world->m_pAutoHunting;
        hunting = new QuestMonsters(world);
        world->m_pAutoHunting = hunting;
        Record().Equip[kEquipSlotPran].wItemId = 1;
        sink->Drain();
    }
    void TearDown() override {
        g_pQuestTable = nullptr;
        for (int id : touched_monsters) g_szMonsterName[id][0] = '\0';
        ItemTest::TearDown();
    }

    SListBox* AddList(int id, int visible) {
        return AddControl(new SListBox(-1, 128, visible, 0, 0, 300, 100, 0, 6, 1, 0, 0, -1, -1), id);
    }
    // Quest `id` of the table: its name, level and list byte (odd: the first list).
    QuestRecord& Quest(int id, const char* name, int level = 1, uint8_t list_byte = 1) {
        QuestRecord& quest = quests[id];
        std::snprintf(quest.szTitle, sizeof(quest.szTitle), "%s", name);
        quest.byLevel = static_cast<uint8_t>(level);
        quest.byImportant = list_byte;
        return quest;
    }
    void Monster(int id, const char* name) {
        touched_monsters.push_back(id);
        std::snprintf(g_szMonsterName[id], sizeof(g_szMonsterName[id]), "%s", name);
    }
    // Slot k holds the record; a confirmed slot is one the server reported.
    void Put(int k, const QuestProgress& record, bool confirmed = true) {
        quest_slots::Write(*world, k, record);
        world->m_QuestIds[k] = confirmed ? record.sQuestId : 0;
    }
    static QuestProgress Progress(int16_t id) {
        QuestProgress record{};
        record.sQuestId = id;
        return record;
    }
    static void Objective(QuestProgress& record, int m, int kind, int target, int count, int required) {
        record.byKind[m] = static_cast<uint8_t>(kind);
        record.sTarget[m] = static_cast<int16_t>(target);
        record.byCount[m] = static_cast<uint8_t>(count);
        record.byRequired[m] = static_cast<uint8_t>(required);
    }
    std::vector<int32_t> Tracked() const {
        std::vector<int32_t> ids;
        for (int i = 0; i < quest_slots::kTrackedCount; ++i) {
            if (quest_slots::Tracked(i) != 0) ids.push_back(quest_slots::Tracked(i));
        }
        return ids;
    }
    void Track(std::initializer_list<int32_t> ids) {
        std::memset(Manager().m_TrackedQuests, 0, sizeof(Manager().m_TrackedQuests));
        for (int32_t id : ids) quest_slots::Track(id);
    }
    static std::vector<std::string> Rows(SListBox* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->m_sCount; ++i) rows.push_back(list->GetItem(i)->GetText());
        return rows;
    }
    static std::vector<int> QuestIds(SListBox* list) {
        std::vector<int> ids;
        for (int i = 0; i < list->m_sCount; ++i)
            ids.push_back(dynamic_cast<SListBoxQuestItem*>(list->GetItem(i))->m_sQuestIndex);
        return ids;
    }
    static uint32_t Colour(SListBox* list, int row) { return list->GetItem(row)->m_Font.dwTextColor; }
    // A click on a row of a quest list as the list reports it: a left release, in the check-box
    // column or beside it.
    void ClickRow(int l, int row, bool check_box) {
        lists[l]->m_nButtonState = 2;
        lists[l]->m_nSelection = row;
        lists[l]->m_bClickedLeftEdge = check_box ? 1 : 0;
        world->OnQuestListClick(l, row, 1);
    }

    std::vector<QuestRecord> quests = std::vector<QuestRecord>(kQuestRecordCount);
    std::vector<int> touched_monsters;
    SPanel* window = nullptr;
    SListBox* lists[2] = {};
    SListBox* description = nullptr;
    SGridBox* grid = nullptr;
    SPanel* tracker_panel = nullptr;
    SListBox* tracker = nullptr;
    SListBox* chat = nullptr;
    SGridBox* choice = nullptr;
    SGridBox* preview = nullptr;
    SMessageBox* box = nullptr;
    QuestMonsters* hunting = nullptr;
};

}  // namespace field_social_test
