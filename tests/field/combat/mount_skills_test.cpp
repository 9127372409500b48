// The ridden mount's two skills: when the request goes out and what holds it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "combat_fixture.h"
#include "data/mount_tables.h"
#include "field/core/field_scene.h"

namespace field_combat_test {
namespace {

constexpr uint16_t kMountSkill = 0x2018;
constexpr int kMount = 7;
constexpr int kMountItem = 3;

class MountSkillTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        g_Mount[kMount] = {};
        g_Mount[kMount].sSkill[0] = 601;
        Item(kMountItem, 1);
        Ready();
    }
    // Riding the mount with its skills on, alive, unlocked and not casting.
    void Ready() {
        Record().Equip[9].wItemId = kMountItem;
        own->m_sMountIndex = kMount;
        own->m_nHP = 100;
        scene->m_bMountSkillsOn = 1;
        scene->m_bActionLockBuff = 0;
        scene->m_dwCastStartTime = 0;
        scene->m_nSelectedMountSkill = -1;
    }
    void TearDown() override {
        g_Mount[kMount] = {};
        CombatTest::TearDown();
    }
};

TEST_F(MountSkillTest, TheSkillOfTheIndexGoesOutOnceItsTimersAreFree) {
    EXPECT_EQ(scene->UseMountSkill(0), 1);
    const auto sent = Sent(kMountSkill);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].plain.size(), 16u);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 0);
    EXPECT_EQ(scene->m_nSelectedMountSkill, 0);
    EXPECT_EQ(scene->m_wLastSentSkill, 601);
    EXPECT_EQ(scene->m_dwLastSpellTime, now);

    // A running cooldown or a cool-down value refuses with the cooldown notice in the system list.
    const std::function<void()> busy[] = {
        [&] { scene->m_dwMountSkillStart[0] = scene->m_dwMountSkillEnd[0] = now; },
        [&] { scene->m_nMountSkillCooldown[0] = 1; },
    };
    for (const auto& make_busy : busy) {
        make_busy();
        ForgetNotice();
        scene->UseMountSkill(0);
        EXPECT_EQ(Notice(), "T286");
        EXPECT_EQ(LastRow(), "T286");
        EXPECT_TRUE(Sent(kMountSkill).empty());
        scene->m_dwMountSkillStart[0] = scene->m_dwMountSkillEnd[0] = 0;
        scene->m_nMountSkillCooldown[0] = 0;
    }
    // Only one of the two timers set does not count as running.
    scene->m_dwMountSkillEnd[0] = now;
    scene->UseMountSkill(0);
    EXPECT_EQ(Sent(kMountSkill).size(), 1u);
}

TEST_F(MountSkillTest, NothingGoesOutWithoutAMountASkillOrUnderTheLock) {
    // Each case changes one thing of the ready state: the scene, the own character or its record.
    using Change = std::function<void(JFieldScene&, JHuman&, CharacterRecord&)>;
    const struct {
        const char* name;
        Change change;
        int index;
        const char* notice;
        int selected;
    } cases[] = {
        {"flag off", [](JFieldScene& w, JHuman&, CharacterRecord&) { w.m_bMountSkillsOn = 0; }, 0, "", -1},
        {"no mount item", [](JFieldScene&, JHuman&, CharacterRecord& r) { r.Equip[9].wItemId = 0; }, 0, "",
         -1},
        {"dead", [](JFieldScene&, JHuman& h, CharacterRecord&) { h.m_nHP = 0; }, 0, "", -1},
        {"not riding", [](JFieldScene&, JHuman& h, CharacterRecord&) { h.m_sMountIndex = -1; }, 0, "", -1},
        {"index 2", [](JFieldScene&, JHuman&, CharacterRecord&) {}, 2, "", -1},
        {"no second skill", [](JFieldScene&, JHuman&, CharacterRecord&) {}, 1, "", -1},
        {"locked", [](JFieldScene& w, JHuman&, CharacterRecord&) { w.m_bActionLockBuff = 1; }, 0, "T2130", 0},
        {"casting", [](JFieldScene& w, JHuman&, CharacterRecord&) { w.m_dwCastStartTime = 1; }, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ready();
        ForgetNotice();
        c.change(*scene, *own, Record());
        EXPECT_EQ(scene->UseMountSkill(c.index), 1);
        EXPECT_TRUE(Sent(kMountSkill).empty());
        EXPECT_EQ(Notice(), c.notice[0] != '\0' ? std::string(c.notice) : blank);
        EXPECT_EQ(scene->m_nSelectedMountSkill, c.selected);
    }
}

}  // namespace
}  // namespace field_combat_test
