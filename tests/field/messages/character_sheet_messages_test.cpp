// The character information windows: the own sheet's level held below the cap, its class, rank and
// experience texts and equipment cells; the own bag window with its page items, the locked fourth
// page, counts and money; an inspected sheet and Pran kept for the tooltips and passed on down the
// chain.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/exp_tables.h"
#include "field/messages/character_sheet_messages.h"
#include "item_fixture.h"
#include "ui/item_rows.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;

// Fixture that saves the level cap and the experience table, both globals which the tests
// overwrite, and puts them back afterwards. The saved array has kExpLevelCount entries and is
// copied whole in both directions.
class SheetTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        saved_cap = MaxLevel;
        std::memcpy(saved_exp, g_ExpTable, sizeof(saved_exp));
    }
    void TearDown() override {
        MaxLevel = saved_cap;
        std::memcpy(g_ExpTable, saved_exp, sizeof(saved_exp));
        ItemTest::TearDown();
    }
    // What the sheets' own link answers: 0 passes the message on to the links after it.
    int OfferToSheetLink(const std::vector<uint8_t>& bytes) {
        // The rest of the buffer is zeroed so that nothing of an earlier message follows this one.
        // The type is read at offset 6, so the message must be at least 8 bytes long.
        buffer.fill(0);
        std::memcpy(buffer.data(), bytes.data(), std::min(bytes.size(), buffer.size()));
        uint16_t type = 0;
        std::memcpy(&type, bytes.data() + 6, sizeof(type));
        // The qualified name calls this class's own version and not an override, so the answer is
        // that of the one link and not of the whole chain.
        return world->JFieldSceneB::OnPacket(type, buffer.data());
    }
    int saved_cap = 0;
    int64_t saved_exp[kExpLevelCount] = {};
};

TEST_F(SheetTest, TheExperienceTextShowsTheShareOfTheWayToTheNextLevel) {
    g_ExpTable[4] = 1000;
    g_ExpTable[5] = 3000;
    g_ExpTable[6] = 3000;
    // The share is the experience past the level's own threshold, divided by the distance to the
    // next. For 1500 at level 4 that is (1500 - 1000) / (3000 - 1000) = 25%. At level 5 both
    // thresholds are 3000, so the divisor becomes 1 and 3007 gives 7 / 1 = 700%.
    const struct {
        int64_t exp;
        int level;
        const char* text;
    } cases[] = {
        {1000, 4, "1000/3000 (0.0%)"},
        {1500, 4, "1500/3000 (25.0%)"},
        {3000, 5, "3000/3000 (0.0%)"},  // equal thresholds divide by 1
        {3007, 5, "3007/3000 (700.0%)"},
    };
    for (const auto& c : cases) {
        char text[96];
        FormatSheetExperience(text, sizeof(text), c.exp, c.level);
        EXPECT_STREQ(text, c.text) << c.exp;
    }
    char text[96];
    // INT64_MIN less the threshold of 1000 does not fit in 64 bits, so the difference must not be
    // taken in that type. Just the start of the text is compared.
    FormatSheetExperience(text, sizeof(text), INT64_MIN, 4);
    EXPECT_THAT(text, testing::StartsWith("-9223372036854775808/3000 (-")) << "no overflow on the way";
}

TEST_F(SheetTest, TheOwnSheetShowsALevelIndexAtTheCapAsTheCapAndFillsItsTexts) {
    MaxLevel = 50;
    // With a cap of 50 the index 50 is held at 49. The level text shows 49 + 1 = 50, and the
    // experience runs from entry 49 to entry 50 of the table.
    g_ExpTable[49] = 1000;
    g_ExpTable[50] = 3000;
    for (int id : {24838, 24840, 24842, 24854}) AddText(id);
    SGridBox* weapon = AddGrid(24893 + 4, 1, 1);
    SPanel* window = AddControl(NewPanel(), 24832);
    window->Show(0);
    ts::SheetFields sheet{.exp = 1000, .level_index = 50, .cls = 35};
    sheet.equip[6].id = 9;
    Deliver(ts::CharacterInfoMessage(sheet));
    EXPECT_EQ(TextOf(24838), "50");
    EXPECT_EQ(TextOf(24840), "T1042");
    EXPECT_EQ(TextOf(24842), "T73") << "rank 59 + 3 x 3 + 5";
    EXPECT_EQ(TextOf(24854), "1000/3000 (0.0%)");
    EXPECT_EQ(Manager().m_SheetEquip[6].wItemId, 9);
    EXPECT_NE(weapon->GetIconAt(0, 0), nullptr) << "slot 6 in the fifth grid";
    EXPECT_EQ(window->m_bVisible, 1);

    // A marker text shows whether the second message writes to the control at all.
    dynamic_cast<SText*>(world->ControlById(24838))->SetText("kept");
    sheet.level_index = -1;
    Deliver(ts::CharacterInfoMessage(sheet));
    EXPECT_EQ(TextOf(24838), "kept") << "a negative level index shows nothing";
}

TEST_F(SheetTest, AFullBagWithThreePagesLocksTheFourthAndCountsItsItems) {
    // Each page holds 5 x 4 = 20 slots, so four pages take slots 0 to 79 and the page items follow
    // from slot 80 in a grid of their own.
    for (int page = 0; page < 4; ++page) AddGrid(29611 + page, 5, 4);
    SGridBox* extra = AddGrid(29615, 4, 1);
    AddText(29616);
    AddText(29617);
    // The two counts lie on either side of the change in the fourth place: 45 items give container
    // 43 and mark 0, 44 give container 31 and mark 3. Going down also shows that the change is
    // undone.
    for (int filled : {45, 44}) {
        std::vector<ts::ItemFields> bag(84);
        for (int s = 0; s < filled; ++s) bag[static_cast<size_t>(s)].id = 5;
        // Three page items out of four make the capacity 3 x 20 = 60. They are not part of the
        // count, which stays at the number of filled slots.
        for (int s = 80; s < 83; ++s) bag[static_cast<size_t>(s)].id = 6;
        Deliver(ts::CharacterBagMessage(bag, 1'234'567));
        const auto* fourth = dynamic_cast<SListBoxIconItem*>(extra->GetIconAt(3, 0));
        ASSERT_NE(fourth, nullptr);
        EXPECT_EQ(fourth->m_sContainer, filled == 45 ? 43 : 31) << filled;
        EXPECT_EQ(fourth->m_byMark, filled == 45 ? 0 : 3) << filled;
        EXPECT_EQ(TextOf(29616), std::to_string(filled) + "/60");
    }
    EXPECT_EQ(TextOf(29617), "1,234,567");
    EXPECT_EQ(Manager().m_SheetBag[82].wItemId, 6);
    // The last pass filled slots 0 to 43, so this is the last item in the bag: 43 = 2 x 20 + 3,
    // and page 2 has the id 29611 + 2.
    auto* page2 = dynamic_cast<SGridBox*>(world->ControlById(29613));
    ASSERT_NE(page2, nullptr);
    EXPECT_NE(page2->GetIconAt(3, 0), nullptr) << "slot 43: page 2, column 3, row 0";
}

TEST_F(SheetTest, AnInspectedSheetIsKeptAndShownAndPassedOnDownTheChain) {
    ts::InspectFields sheet{.name = "Ash", .pran_name = "Twelve letter"};
    sheet.equip[15].id = 30;
    EXPECT_EQ(OfferToSheetLink(ts::InspectCharacterMessage(sheet)), 0)
        << "without its window nothing is kept";
    EXPECT_EQ(Manager().m_InspectedEquip[15].wItemId, 0);

    SPanel* window = AddControl(NewPanel(), 24752);
    window->Show(0);
    SGridBox* last = AddGrid(24755 + 13, 1, 1);
    EXPECT_EQ(OfferToSheetLink(ts::InspectCharacterMessage(sheet)), 0);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(Manager().m_InspectedEquip[15].wItemId, 30);
    EXPECT_STREQ(Manager().m_szInspectedPranName, "Twelve letter");
    const auto* cell = dynamic_cast<const SListBoxIconItem*>(last->GetIconAt(0, 0));
    ASSERT_NE(cell, nullptr);
    // The cell must point at the manager's stored copy. The message buffer is overwritten by the
    // next message, so a pointer into it would soon show other data.
    EXPECT_EQ(cell->m_pItem, &Manager().m_InspectedEquip[15]) << "the hover finds the inspected item";

    std::array<ts::ItemFields, 8> pran{};
    pran[7].id = 31;
    pran[1].id = 32;
    pran[5].id = 33;
    std::vector<SGridBox*> places;
    // The five grids show the places 1 to 5 of the Pran's equipment, so grid 0 takes place 1 and
    // grid 4 place 5. Place 7 is stored as well but appears in none of these grids.
    for (int id = 22993; id <= 22997; ++id) places.push_back(AddGrid(id, 1, 1));
    EXPECT_EQ(OfferToSheetLink(ts::InspectedPranMessage("Pip", pran)), 0);
    EXPECT_STREQ(Manager().m_szInspectedPranName, "Twelve letter") << "without its window nothing is kept";
    EXPECT_EQ(places[0]->GetIconAt(0, 0), nullptr);
    // The window's presence is what lets the message through: the same message that changed
    // nothing before is now stored and drawn. The answer is 0 both times, so later links receive
    // it either way.
    AddControl(NewPanel(), 22961);
    EXPECT_EQ(OfferToSheetLink(ts::InspectedPranMessage("Pip", pran)), 0);
    EXPECT_STREQ(Manager().m_szInspectedPranName, "Pip");
    EXPECT_EQ(Manager().m_InspectedPranEquip[7].wItemId, 31);
    const auto* first = dynamic_cast<const SListBoxIconItem*>(places[0]->GetIconAt(0, 0));
    const auto* fifth = dynamic_cast<const SListBoxIconItem*>(places[4]->GetIconAt(0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(first->m_pItem, &Manager().m_InspectedPranEquip[1]);
    EXPECT_EQ(fifth->m_pItem, &Manager().m_InspectedPranEquip[5]);
    EXPECT_EQ(first->m_sContainer, 45);
    EXPECT_EQ(places[1]->GetIconAt(0, 0), nullptr) << "an empty place draws nothing";
}

}  // namespace
}  // namespace field_messages_test
