// The tooltip line builders: cutting a text into 30-byte lines (never inside a double-byte
// character), the plain text tooltip's size, the skill lines' whole and fractional seconds, the
// set pieces worn, the grade colours and the rectangle test.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "field/ui/tooltip_text_builders.h"
#include "platform/text/code_page.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Gives the line builders a real panel and real text controls to write into. The fixture owns
// them, while g_Tooltip holds plain pointers to them.
class TooltipText : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Each string names its own number, so an expected line such as "T145 : 2 T78" shows which
        // entries the builder picked.
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        panel = std::make_unique<SPanel>(-1, 0, 0, 10, 10, 0xFF000000, 6, 0, 0);
        g_Tooltip.pPanel = panel.get();
        for (int i = 0; i < kTooltipLineCount; ++i) {
            lines.push_back(std::make_unique<SText>(0, "", 0xFFFFFFFF, 5, 5 + 14 * i, 200, 12, 0, 0, 0, 0));
            g_Tooltip.pLines[i] = lines.back().get();
        }
    }
    void TearDown() override {
        // The controls die with the fixture object, after this method, so the global panel must
        // let go of them here. The data tables are cleared too, because the base fixture does not
        // reset them.
        g_Tooltip = TooltipPanel{};
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        std::memset(g_ItemList, 0, sizeof(g_ItemList));
        std::memset(g_SetItem, 0, sizeof(g_SetItem));
        UiFixture::TearDown();
    }
    std::string Line(int i) { return g_Tooltip.pLines[i]->GetText(); }

    std::unique_ptr<SPanel> panel;
    std::vector<std::unique_ptr<SText>> lines;
};

TEST_F(TooltipText, TextsAreCutInThirtyByteLines) {
    const std::string thirty(30, 'a');
    EXPECT_EQ(ShowTextTooltip(thirty.c_str(), 0xFFFFFFFF), 1);
    EXPECT_EQ(panel->m_sW, 230) << "a short text keeps the least width";
    // The height is 15 plus 14 for each line: 29 for one line and 43 for two.
    EXPECT_EQ(panel->m_sH, 29);
    EXPECT_EQ(ShowTextTooltip((thirty + "b").c_str(), 0xFFFFFFFF), 2);
    EXPECT_EQ(Line(0), thirty);
    EXPECT_EQ(Line(1), "b");
    EXPECT_EQ(panel->m_sH, 43);

    // Byte 30 is the second byte of a double-byte character: the first line takes 31 bytes.
    g_nEdition = 1;
    platform::text::SetActiveCodePage(949);
    std::string wide(29, 'a');
    wide += "\xB0\xA1";
    wide += std::string(29, 'c');
    EXPECT_EQ(ShowTextTooltip(wide.c_str(), 0xFFFFFFFF), 2);
    EXPECT_EQ(Line(0).size(), 31u);
    EXPECT_EQ(Line(1), std::string(29, 'c'));
    platform::text::SetActiveCodePage(1252);

    EXPECT_EQ(ShowTextTooltip("", 0xFFFFFFFF), 0);
    // Without a panel the builder reports no lines, just as it does for an empty text.
    g_Tooltip.pPanel = nullptr;
    EXPECT_EQ(ShowTextTooltip("x", 0xFFFFFFFF), 0);
}

TEST_F(TooltipText, CoolDownsPrintWholeSecondsWithoutAFraction) {
    struct Case {
        int cooldown, cast;
        std::string cooldown_line, cast_line;
    } cases[] = {
        {1500, 2000, "T145 : 1.5 T78", "T146 : 2 T78"},
        {2000, 1500, "T145 : 2 T78", "T146 : 1.5 T78"},
    };
    for (const Case& c : cases) {
        SkillRecord& skill = g_SkillData[300];
        skill = SkillRecord{};
        skill.nCooldown = c.cooldown;
        skill.nCastTime = c.cast;
        skill.nClass = 0;
        EXPECT_EQ(AddSkillTooltipLines(300, 3, 0), 5);
        EXPECT_EQ(Line(3), c.cooldown_line);
        EXPECT_EQ(Line(4), c.cast_line);
    }
    // Lines past the last text are counted but not written.
    EXPECT_EQ(AddSkillTooltipLines(300, 47, 0), 49);
}

TEST_F(TooltipText, SetPiecesGradeColoursAndRectangles) {
    g_SetItem[3].sPieceCount = 2;
    g_SetItem[3].sPiece[0] = 101;
    g_SetItem[3].sPiece[1] = 102;
    ItemInstance equip[16] = {};
    equip[2].wItemId = 101;
    equip[5].wItemId = 101;
    equip[10].wItemId = 102;  // slot 10 never counts
    uint8_t marks[12] = {};
    // Item 101 in slots 2 and 5 gives 2; counting slot 10 would make it 3. The marks follow the
    // order of sPiece, so only the first is set and the one for item 102 stays 0.
    EXPECT_EQ(CountEquippedSetPieces(equip, 3, marks), 2) << "a piece worn twice counts twice";
    EXPECT_EQ(marks[0], 1);
    EXPECT_EQ(marks[1], 0);

    g_ItemList[500].byGrade = 2;
    EXPECT_EQ(GetItemGradeColor(500), 0xFF44DB2Bu);
    // Ids that lead to no graded item, including a negative one, give opaque white.
    EXPECT_EQ(GetItemGradeColor(26000), 0xFFFFFFFFu);
    EXPECT_EQ(GetItemGradeColor(-4), 0xFFFFFFFFu);

    // The point comes first, then the rectangle's corner and size. The left and top edges belong
    // to the rectangle, but the right edge at 10 + 5 = 15 does not.
    EXPECT_EQ(PointInRectF(10, 10, 10, 10, 5, 5), 1);
    EXPECT_EQ(PointInRectF(15, 12, 10, 10, 5, 5), 0);
    // Editions 1, 4 and 6 show the second name, while edition 0 does not.
    for (int edition : {1, 4, 6}) {
        g_nEdition = edition;
        EXPECT_EQ(EditionShowsItemSecondName(), 1);
    }
    g_nEdition = 0;
    EXPECT_EQ(EditionShowsItemSecondName(), 0);
}

}  // namespace
}  // namespace ui_test
