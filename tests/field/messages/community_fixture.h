// The small-message fixture's world (own character 5, text n reading "T<n>", the system list, the
// scripted peer reading what the client sends) for the guild, notice, special skill, nation and
// government handlers: the wall clock stands at kNow, the server clock offset at 0, and the views
// of the windows these handlers do not own are recorded as "Name(arguments)" lines; the guild log
// rows are kept as they come.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "base/world_entry.h"
#include "data/startup_records.h"
#include "platform/system/system.h"
#include "platform/text/code_page.h"
#include "small_message_fixture.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"

namespace field_messages_test {

class CommunityWorld : public SmallWorld {
public:
    void RefreshSpecialSkillWindow() override { calls.push_back("RefreshSpecialSkillWindow()"); }
    void RefreshSpecialBuffSlots() override { calls.push_back("RefreshSpecialBuffSlots()"); }
    void SortSpecialSlots() override { calls.push_back("SortSpecialSlots()"); }
    void RefreshGuildMemberCount() override { calls.push_back("RefreshGuildMemberCount()"); }
    void RefreshTerritoryWindow() override { calls.push_back("RefreshTerritoryWindow()"); }
    void SetGuildNoticeText(const char* szText) override {
        calls.push_back(std::string("SetGuildNoticeText(") + szText + ")");
    }
    void RefreshGuildFunds() override { calls.push_back("RefreshGuildFunds()"); }
    void UpdateSummaryTexts() override { calls.push_back("UpdateSummaryTexts()"); }
    void LayoutBuffIcons() override { calls.push_back("LayoutBuffIcons()"); }
    void RefreshRelicMaterials() override { calls.push_back("RefreshRelicMaterials()"); }
    void UpdateNationInfoText() override { calls.push_back("UpdateNationInfoText()"); }
    void RefreshTerritoryUpgradeTable() override { calls.push_back("RefreshTerritoryUpgradeTable()"); }
    void RefreshSiegeWindow() override { calls.push_back("RefreshSiegeWindow()"); }
    void RefreshNationRankTitle() override { calls.push_back("RefreshNationRankTitle()"); }
    void RefreshDevirStatus() override { calls.push_back("RefreshDevirStatus()"); }
    void AddGuildLogRow(const char* szRow) override { log_rows.emplace_back(szRow); }

    std::vector<std::string> log_rows;
};

class CommunityTest : public SmallMessageTest {
protected:
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override {
        SmallMessageTest::SetUp();
        community = dynamic_cast<CommunityWorld*>(world);
        ASSERT_NE(community, nullptr);
        platform::SetWallClockSource([] { return kNow; });
        ServerClockOffset = 0;
        g_nServerGroup = 0;
        items->TakeCalls();
    }
    void TearDown() override {
        platform::SetWallClockSource({});
        platform::text::SetActiveCodePage(1252);
        ServerClockOffset = 0;
        g_sAlliedNation = 0;
        g_cNationRank = 0;
        g_nServerGroup = 0;
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        SmallMessageTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SmallMessageTest::MakeScene(state);
        auto* scene = new CommunityWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }

    // The notice rows shown, newest first; ClearNotices empties them.
    std::vector<std::string> Notices() const {
        std::vector<std::string> rows;
        for (SText* row : world->m_pNoticePanel->m_pPlainRows) {
            const char* text = row != nullptr ? row->GetText() : nullptr;
            // An empty row reads "" or, as the panel starts, " ".
            if (text != nullptr && std::strcmp(text, "") != 0 && std::strcmp(text, " ") != 0)
                rows.emplace_back(text);
        }
        return rows;
    }
    void ClearNotices() {
        for (SText* row : world->m_pNoticePanel->m_pPlainRows) {
            if (row != nullptr) row->SetText("");
        }
        SetGameTime(g_pTimerManager->m_nCurrentTime + 1000);
    }
    SListBox* AddList(int id) {
        return AddControl(new SListBox(-1, 700, 5, 0, 0, 300, 100, 0, 6, 0, 0, 0, -1, -1), id);
    }
    // The member ids the rows of a list show, in row order.
    static std::vector<int32_t> RowIds(SListBox* list) {
        std::vector<int32_t> ids;
        for (int i = 0; i < list->m_sCount; ++i) {
            auto* row = dynamic_cast<SListBoxGuildItem*>(list->GetItem(i));
            ids.push_back(row != nullptr ? row->m_pEntries[row->m_sIndex].nId : -1);
        }
        return ids;
    }
    std::vector<int32_t> PlaceIds(int count) const {
        std::vector<int32_t> ids;
        for (int i = 0; i < count; ++i) ids.push_back(+world->m_GuildMembers[i].nId);
        return ids;
    }

    CommunityWorld* community = nullptr;
};

}  // namespace field_messages_test
