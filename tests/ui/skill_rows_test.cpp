// The skill and relic rows: the level gauges and the pictures they are handed, the reset cards,
// the trainer and special-skill lines, the cool-down shade, the counter skill, and the relic and
// material gauges with their refusals of negative and zero values.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/item_record.h"
#include "data/relic_records.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/trade_entries.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "ui/list_rows.h"
#include "ui/skill_rows.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Stands for the layer number passed to each Draw and DrawCell here, and the one layer that
// WasDrawn searches.
constexpr int kLayer = 5;
constexpr int kFireball = 1000;  // level 3 of 5
constexpr int kCounter = 1002;   // the counter skill
constexpr int kRelic = 30;
constexpr int kMaterial = 31;

// The rows read global tables, so the fixture fills those tables before each test and blanks them
// again afterwards. A test that writes to a further global entry has to add it to TearDown, or the
// value reaches the next test.
class SkillRows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Every string names its own index, so an expected "T58" proves which table entry a row
        // used.
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        Skill(kFireball, "Fireball", 3, 5, 40);
        // The record after Fireball has the same name but picture 41 instead of 40. That
        // difference shows whether a row took its picture from its own id or from the next one.
        Skill(kFireball + 1, "Fireball", 4, 5, 41);
        Skill(kCounter, "Angling", 1, 1, 42).nBuffAbility[0] = 337;
        // This global outlives a test. INT32_MIN equals none of the list ids used here, so the
        // first row of a test counts as a new list and its gauge pictures start from the first.
        g_nSkillGaugeListId = INT32_MIN;
    }
    void TearDown() override {
        // The layers hold pointers to sprites inside rows that were destroyed when the test body
        // ended, so they are emptied before anything else runs.
        ClearLayers();
        for (int id = kFireball; id <= kCounter; ++id) g_SkillData[id] = SkillRecord{};
        // 5790 is the item that a relic row falls back to when its slot holds no relic.
        for (int id : {kRelic, kMaterial, 5790}) g_ItemList[id] = ItemRecord{};
        std::memset(g_RelicUpgrade, 0, sizeof(g_RelicUpgrade));
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        g_pObjectManager->m_SkillCooldowns = SkillCooldownDisplay{};
        UiFixture::TearDown();
    }
    // Writes only the fields below, so a second call for the same id changes the level and sets
    // the passive again while the other fields keep their values. The returned reference lets a
    // caller set one more field in the same statement.
    static SkillRecord& Skill(int id, const char* name, int level, int cap, int icon) {
        SkillRecord& skill = g_SkillData[id];
        std::snprintf(skill.szName, sizeof(skill.szName), "%s", name);
        skill.nLevel = level;
        skill.nMaxLevel = cap;
        skill.nField0 = icon;
        // Gives each skill a passive, because a special line without one makes a caption. The test
        // that wants the caption sets this back to 0.
        skill.nPassiveAbility[0] = 1;
        return skill;
    }
    // Compares addresses, not contents, so it finds this very sprite. A sprite appended by an
    // earlier Draw still counts until ClearLayers is called.
    bool WasDrawn(const UISprite* sprite) {
        for (UISprite* s : Layer(kLayer))
            if (s == sprite) return true;
        return false;
    }
    JFieldSceneAB& World() { return scene(); }
};

TEST_F(SkillRows, AListLineShowsTheLevelAgainstTheCapInItsGauges) {
    // The third argument is the list id and the last one the width from which the side text is
    // placed.
    SListBoxSkillItem line(kFireball, kSkillListLine, 2, 236);
    EXPECT_EQ(line.m_nKind, kControlKindSkillRow);
    EXPECT_STREQ(line.GetText(), "Fireball");
    ASSERT_NE(line.m_pSideText, nullptr);
    EXPECT_STREQ(line.m_pSideText->GetText(), "T58 : 3");
    EXPECT_EQ(line.m_pSideText->m_sX, 236 - 26);
    EXPECT_EQ(line.m_pIcon->GetSprite()->nFrame, 40);
    line.Draw(container().m_Layers, 10, 20, kLayer, 0);
    // Each level is 13 wide: the cap of 5 gives 5 * 13 = 65 and level 3 gives 3 * 13 = 39.
    EXPECT_EQ(line.m_pGaugeCap->m_sW, 65);
    EXPECT_EQ(line.m_pGaugeLevel->m_sW, 39);
    EXPECT_EQ(line.m_pGaugeCap->m_sH, 9);
    EXPECT_TRUE(WasDrawn(line.m_pGaugeFrame->GetSprite()));
    // Positions are the draw origin plus a fixed offset, so the level gauge stands at 10 + 55 =
    // 65.
    EXPECT_EQ(line.m_pGaugeLevel->GetSprite()->fX, 10 + 55);
    EXPECT_EQ(line.m_TextSprite.fX, 10 + 47 + 8);
    ClearLayers();

    // With list id -1 the row still makes its three gauge panels, but Draw leaves them out.
    SListBoxSkillItem no_gauges(kFireball, kSkillListLine, -1, 145);
    ASSERT_NE(no_gauges.m_pGaugeCap, nullptr) << "made, never drawn";
    EXPECT_EQ(no_gauges.m_pSideText->m_sX, 145 - 66);
    EXPECT_EQ(no_gauges.m_pSideText->m_sY, 20);
    no_gauges.Draw(container().m_Layers, 10, 20, kLayer, 0);
    for (SPanel* gauge : {no_gauges.m_pGaugeFrame, no_gauges.m_pGaugeCap, no_gauges.m_pGaugeLevel})
        EXPECT_FALSE(WasDrawn(gauge->GetSprite()));
}

TEST_F(SkillRows, LinesOfOneListTakeTheirOwnGaugePicturesUpToTheSeventh) {
    std::vector<std::unique_ptr<SListBoxSkillItem>> lines;
    // The picture is chosen while the row is constructed, from how many rows of the same list came
    // before it, so the order of construction matters here.
    for (int i = 0; i < 10; ++i)
        lines.push_back(std::make_unique<SListBoxSkillItem>(kFireball, kSkillListLine, 0, 236));
    for (int i = 0; i < 10; ++i) {
        const int cap = lines[i]->m_pGaugeCap->GetSprite()->nImageSet;
        const int level = lines[i]->m_pGaugeLevel->GetSprite()->nImageSet;
        // Row 0 gets 319 and 325, row 6 gets 325 and 331, and rows 7 to 9 repeat the pair of row
        // 6.
        EXPECT_EQ(cap, 319 + std::min(i, 6)) << i;
        EXPECT_EQ(level, 325 + std::min(i, 6)) << i;
        EXPECT_LE(level, 331) << "never another interface image";
    }
    // The two ranges share one image: the seventh cap, 319 + 6 = 325, is also the first level
    // picture.
    EXPECT_EQ(lines[6]->m_pGaugeCap->GetSprite()->nImageSet, lines[0]->m_pGaugeLevel->GetSprite()->nImageSet);
    SListBoxSkillItem other_list(kFireball, kSkillListLine, 1, 236);
    EXPECT_EQ(other_list.m_pGaugeCap->GetSprite()->nImageSet, 319) << "a new list starts again";
    EXPECT_EQ(other_list.m_pGaugeLevel->GetSprite()->nImageSet, 325);
}

TEST_F(SkillRows, ResetCardsShowTheLevelTheyLeadTo) {
    struct Case {
        uint8_t mode;
        // From level 3, the lower card reads 3 - 1 = 2 and the higher one 3 + 1 = 4. The next card
        // keeps the 3 but takes its picture, 41, from the record after Fireball.
        const char* text;
        int icon;
    } cases[] = {{kSkillResetLower, "2", 40}, {kSkillResetHigher, "4", 40}, {kSkillResetNext, "3", 41}};
    for (const Case& c : cases) {
        SListBoxSkillItem card(kFireball, c.mode, -1, 55);
        EXPECT_STREQ(card.GetText(), c.text);
        EXPECT_EQ(card.m_pIcon->GetSprite()->nFrame, c.icon);
        EXPECT_EQ(card.m_sX, 16);
        EXPECT_EQ(card.m_sY, 50);
        EXPECT_EQ(card.m_Card.nImageSet, 331);
    }
    // Replaces level 3 by 1, so the lower card has to show 1 - 1 = 0.
    Skill(kFireball, "Fireball", 1, 5, 40);
    SListBoxSkillItem first(kFireball, kSkillResetLower, -1, 55);
    EXPECT_STREQ(first.GetText(), "0") << "a level-1 skill resets to 0";
    first.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_TRUE(WasDrawn(&first.m_Card));
    // The card is drawn up and to the left of the given point: 10 - 2 = 8 and 20 - 10 = 10.
    EXPECT_EQ(first.m_Card.fX, 8);
    EXPECT_EQ(first.m_Card.fY, 10);
    ClearLayers();

    SListBoxSkillItem empty(-1, kSkillResetNext, -1, 55);
    ASSERT_NE(empty.m_pEmptyCard, nullptr);
    EXPECT_EQ(empty.m_pIcon, nullptr);
    // By the group rule (id - 1) mod 960 / 16, C++ division turns id -1 into -2 / 16 = 0. Group 0
    // is therefore given a running cool-down, which the empty card must still not show.
    g_pObjectManager->m_SkillCooldowns.Groups[0].fFraction = 0.5f;
    empty.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_TRUE(WasDrawn(empty.m_pEmptyCard->GetSprite()));
    EXPECT_FALSE(WasDrawn(&empty.m_Card));
    EXPECT_FALSE(WasDrawn(empty.m_pShade->GetSprite())) << "an empty card has no cool-down";
    // There is no expectation on this call: it has to return although the row has no icon.
    empty.DrawCell(container().m_Layers, 0, 0, kLayer, 1);
}

TEST_F(SkillRows, TrainerAndSpecialLinesAndTheCooldownShade) {
    SListBoxSkillItem learn_more(kFireball, kSkillTrainerLine, 3, 236);
    EXPECT_STREQ(learn_more.m_pSideText->GetText(), "T141");
    // Level 1 selects T140 where level 3 above selected T141.
    Skill(kFireball + 1, "Fireball", 1, 5, 41);
    SListBoxSkillItem learn(kFireball + 1, kSkillTrainerLine, 3, 236);
    EXPECT_STREQ(learn.m_pSideText->GetText(), "T140");
    EXPECT_EQ(learn.m_pSideText->m_BackgroundSprite.nImageSet, 130);
    // A trainer line does not even make the gauge, unlike a list line with id -1, which makes it
    // and skips it when drawing.
    EXPECT_EQ(learn.m_pGaugeCap, nullptr);

    g_SkillData[kFireball].nPassiveAbility[0] = 0;
    SListBoxSkillItem special(kFireball, kSkillSpecialLine, 3, 236);
    EXPECT_EQ(special.m_pSideText->m_sX, 47);
    EXPECT_EQ(special.m_pSidePicture->GetSprite()->nImageSet, 308);
    ASSERT_NE(special.m_pCaption, nullptr) << "no passive: the caption";
    EXPECT_STREQ(special.m_pCaption->GetText(), "T1395");

    // Skill 1000 is in group (999 mod 960) / 16 = 2.
    CooldownShadeEntry& group = g_pObjectManager->m_SkillCooldowns.Groups[2];
    // Set after the row was constructed, so the shade can only get these values if Draw reads the
    // group each time.
    group.fFraction = 0.25f;
    std::snprintf(group.szText, sizeof(group.szText), "12s");
    special.Draw(container().m_Layers, 10, 20, kLayer, 1);
    EXPECT_TRUE(WasDrawn(special.m_pShade->GetSprite()));
    EXPECT_FLOAT_EQ(special.m_pShade->m_fFraction, 0.25f);
    EXPECT_STREQ(special.m_pShade->GetSprite()->szCaption, "12s");
    EXPECT_EQ(special.m_pCaption->m_BackgroundSprite.dwColor, 0xFFFFFFFFu) << "selected";
    // Without this the shade appended by the previous Draw would still be found below.
    ClearLayers();
    group.fFraction = 0;
    special.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_FALSE(WasDrawn(special.m_pShade->GetSprite()));
    EXPECT_EQ(special.m_pCaption->m_BackgroundSprite.dwColor, 0xAA888888u);

    ClearLayers();
    special.DrawCell(container().m_Layers, 0, 0, kLayer, kCellUnselected);
    // A cell draws the icon alone, without text, gauges or caption, and tints it grey when
    // unselected.
    EXPECT_THAT(Layer(kLayer), ::testing::ElementsAre(special.m_pIcon->GetSprite()));
    EXPECT_EQ(special.m_pIcon->GetSprite()->dwColor, 0xFFAAAAAAu);
    RowDragSource source;
    ASSERT_TRUE(GetRowDragSource(&special, &source));
    // The drag source carries the skill id itself as its slot.
    EXPECT_EQ(source.nSlot, kFireball);
}

TEST_F(SkillRows, TheCounterSkillShowsTheScenesCountAgainst800) {
    // Set before the row is made, because the side text is checked before any Draw.
    scene().m_nCounterSkillCount = 400;
    SListBoxSkillItem line(kCounter, kSkillListLine, 0, 236);
    EXPECT_STREQ(line.m_pSideText->GetText(), "T1828 : 400/800");
    line.Draw(container().m_Layers, 0, 0, kLayer, 0);
    // The cap gauge is 16 steps of 13, which is 208, although the record's own cap is 1.
    EXPECT_EQ(line.m_pGaugeCap->m_sW, 208);
    // Integer division comes first: (6000 + 800) / 800 = 8, then 8 * 13 = 104. A count of 0 would
    // still give one step of 13.
    EXPECT_EQ(line.m_pGaugeLevel->m_sW, (400 * 15 + 800) / 800 * 13);
    // The formula alone would give a negative step count, so the width has to be held at 0. The
    // row is not rebuilt; Draw reads the scene's count again.
    scene().m_nCounterSkillCount = -100000;
    line.Draw(container().m_Layers, 0, 0, kLayer, 0);
    EXPECT_EQ(line.m_pGaugeLevel->m_sW, 0) << "a negative count is an empty gauge";
}

// ---- relics ----

TEST_F(SkillRows, ARelicShowsItsPointsAndStoredValueAgainstItsUpgrade) {
    std::snprintf(g_ItemList[kRelic].szName, sizeof(g_ItemList[kRelic].szName), "Idol");
    g_ItemList[kRelic].sIcon = 77;
    // The row finds its upgrade by searching for this item id, so entry 3 must come back as
    // m_sUpgradeIndex.
    g_RelicUpgrade[3].sRelicId = kRelic;
    g_RelicUpgrade[3].nRequirement = 200;
    for (int k = 0; k < kRelicMaterialCount; ++k) g_RelicUpgrade[3].sCount[k] = 10;

    RelicSlotEntry record{kRelic, 1, 1, 50};
    // The third argument offers 250 points against 100 required, so only 100 are shown.
    SListBoxReliqueItem relic(&record, 0, 250, 0, 0);
    EXPECT_EQ(relic.m_nKind, kControlKindRelicRow);
    EXPECT_EQ(relic.m_sUpgradeIndex, 3);
    EXPECT_EQ(relic.m_nPointsRequired, 100);
    EXPECT_EQ(relic.m_nPointsShown, 100) << "no more than required";
    EXPECT_STREQ(relic.m_pPoints->GetText(), "100 / 100");
    EXPECT_STREQ(relic.m_pValue->GetText(), "50 / 200");
    EXPECT_STREQ(relic.m_pName->GetText(), "Idol");
    relic.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_EQ(relic.m_GaugeFill[0].fWidth, 110);
    // Integer arithmetic: 50 * 110 / 200 = 27, where 110 is the full gauge.
    EXPECT_EQ(relic.m_GaugeFill[1].fWidth, 50 * 110 / 200);
    EXPECT_EQ(relic.m_GaugeFill[1].fX, 10 + 81);
    EXPECT_EQ(relic.m_Icon.fX, 10 + 13);
    // The row keeps a pointer to this record, so Draw sees the change and can write to it. The
    // record therefore has to outlive the row.
    record.nStoredValue = -5;
    relic.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_EQ(record.nStoredValue, 0) << "a negative value is written back as 0";
    EXPECT_EQ(relic.m_GaugeFill[1].fWidth, 0);

    // The third field, 0, marks the slot inactive. The stored 70 is cleared by the constructor,
    // before any Draw, and the 40 points offered count as 0.
    RelicSlotEntry inactive{kRelic, 1, 0, 70};
    SListBoxReliqueItem idle(&inactive, 0, 40, 0, 0);
    EXPECT_STREQ(idle.m_pPoints->GetText(), "0 / 100");
    EXPECT_EQ(inactive.nStoredValue, 0) << "an inactive relic clears the window's value";

    // A 0 in the second field means no relic, so the row shows item 5790 even though the first
    // field names one.
    RelicSlotEntry none{kRelic, 0, 1, 70};
    g_ItemList[5790].sIcon = 12;
    SListBoxReliqueItem empty(&none, 0, 40, 0, 0);
    EXPECT_EQ(empty.m_sItemId, 5790);
    EXPECT_EQ(empty.m_pPoints, nullptr);
    ClearLayers();
    empty.Draw(container().m_Layers, 10, 20, kLayer, 0);
    // ElementsAre fixes the order as well as the number: background, frame, then icon on top.
    EXPECT_THAT(Layer(kLayer),
                ::testing::ElementsAre(&empty.m_BackgroundSprite, &empty.m_Frame, &empty.m_Icon))
        << "no gauges without a relic";

    // No upgrade has the id -4, so the row falls back to entry 0, which is blank here and requires
    // nothing.
    RelicSlotEntry unknown{-4, 1, 1, 0};
    SListBoxReliqueItem first_row(&unknown, 0, 1, 0, 0);
    EXPECT_EQ(first_row.m_sUpgradeIndex, 0) << "a relic not in the first 128 upgrades uses the first";
    first_row.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_EQ(first_row.m_GaugeFill[0].fWidth, 0) << "nothing required: the divisor is 1";
}

TEST_F(SkillRows, AMaterialGaugeTakesARequirementOfAtLeastOne) {
    std::snprintf(g_ItemList[kMaterial].szName, sizeof(g_ItemList[kMaterial].szName), "Ore");
    struct Case {
        uint32_t required;
        int held;
        float width;
        // The full width is 170, and 5 of 10 gives 85. A requirement of 0 divides by 1, so holding
        // 1 fills the gauge and holding 0 leaves it empty.
        const char* text;
    } cases[] = {
        {10, 5, 85, "5 / 10"}, {10, 50, 170, "50 / 10"},     {0, 1, 170, "1 / 0"},
        {0, 0, 0, "0 / 0"},    {65535, -3, 0, "-3 / 65535"},
    };
    for (const Case& c : cases) {
        // The first argument packs two values: the requirement in the upper 16 bits and the item
        // id in the lower 16. 65535 is thus the largest requirement that fits.
        SListBoxReliqueMaterialItem line(c.required << 16 | kMaterial, c.held, 0, 0);
        EXPECT_EQ(line.m_nKind, kControlKindListRow);
        EXPECT_STREQ(line.m_pName->GetText(), "Ore");
        // The text keeps the count as given, even -3, while m_sHeld is no longer negative after
        // the Draw.
        EXPECT_STREQ(line.m_pCount->GetText(), c.text);
        line.Draw(container().m_Layers, 10, 20, kLayer, 0);
        EXPECT_EQ(line.m_GaugeFill.fWidth, c.width) << c.text;
        EXPECT_EQ(line.m_GaugeFill.fY, 20 - 10 + 30);
        EXPECT_GE(line.m_sHeld, 0);
        // The row is destroyed at the end of this pass, so its sprites must leave the layers
        // first.
        ClearLayers();
    }
}

}  // namespace
}  // namespace ui_test
