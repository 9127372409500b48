// The experience text and bar: against the level's table step, against the last step past the
// table, and for the growth classes against the cycle, where a cycle of 0 measures nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "combat_fixture.h"
#include "data/exp_tables.h"
#include "data/startup_records.h"
#include "field/core/field_scene_globals.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_combat_test {
namespace {

// FormatExpText reads the own record and the globals and writes its result into controls 8504
// (text) and 8503 (bar). The text shows totals, while the percentage and the bar measure the
// progress inside one step. The full bar is 753 wide and fractions are cut off: 25% of it is
// 188.25, shown as 188, and 50% is 376.5, shown as 376.
TEST_F(CombatTest, TheExperienceTextMeasuresTheLevelsStepAndAGrowthClassItsCycle) {
    auto* bar = AddControl(new SPanel(0, 0, 0, 753, 5, 0xFFFFFFFF, 6, 0, 0), 8503);
    auto* text = AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 400, 16, 0, 0, 0, 0), 8504);
    const int saved_cap = MaxLevel;
    MaxLevel = 100;
    // Steps of 1000 per level make the total 99500 lie halfway between 99000 and 100000, hence
    // 50.0%.
    for (int i = 0; i < kExpLevelCount; ++i) g_ExpTable[i] = 1000LL * i;
    const struct {
        const char* name;
        int klass, level;
        int64_t exp, growth, cycle;
        uint8_t mark;
        const char* shown;
        int width;
    } cases[] = {
        {"a quarter of level 1", 10, 0, 250, 0, 0, 0, "250 / 1000 (25.0%)", 188},
        {"past the table: its last step", 10, 300, 99500, 0, 0, 0, "99500 / 100000 (50.0%)", 376},
        {"growth class, a whole cycle with its mark", 13, 5, 0, 3000, 1000, 7, "1000 / 1000 (100.0%)", 753},
        {"growth class without a cycle", 13, 5, 0, 3000, 0, 7, "0 / 0 (0.0%)", 0},
    };
    for (const auto& c : cases) {
        Record().cClass = static_cast<int8_t>(c.klass);
        Record().sLevel = static_cast<int16_t>(c.level);
        Record().llExp = c.exp;
        // The 64-bit growth value is stored as raw bytes in nCurrentValue, so it is copied and not
        // assigned.
        std::memcpy(Record().nCurrentValue, &c.growth, sizeof(c.growth));
        Record().sTitleListValue = 7;
        g_TCC.llTier3ExpStep = c.cycle;
        g_TCC.byTier3Mark = c.mark;
        EXPECT_EQ(scene->FormatExpText(), 1);
        EXPECT_EQ(std::string(text->GetText()), c.shown) << c.name;
        EXPECT_EQ(bar->m_sW, c.width) << c.name;
    }
    // These are globals that outlive the test, so later tests must not see its values.
    g_TCC = TCCSettings{};
    std::memset(g_ExpTable, 0, sizeof(g_ExpTable));
    MaxLevel = saved_cap;
}

}  // namespace
}  // namespace field_combat_test
