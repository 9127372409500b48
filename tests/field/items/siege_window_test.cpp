// The siege window's controls: a post put on a position with the other one unassigned, the
// chosen entries' bit set, the level limits before an upgrade, the production rows that exist and
// the material pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/battle_tables.h"
#include "data/strdef_table.h"
#include "item_fixture.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace item_test {
namespace {

class SiegeWindowTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        for (int k = 0; k < 4; ++k) List(15817 + k);
        for (int id : {15790, 15799, 15801, 15810, 15812, 15821}) Text(id);
        Window(15784, false);
        // Sent() hands over the waiting frames and empties the list; this call drops whatever the
        // setup itself caused.
        Sent();
    }
    void TearDown() override {
        // The siege tables are global, so rows filled by one test would otherwise still be there
        // in the next.
        std::memset(g_Siege01, 0, sizeof(g_Siege01));
        std::memset(g_Siege02, 0, sizeof(g_Siege02));
        ItemTest::TearDown();
    }
    // Gives the bytes after the 12-byte head, or nothing unless exactly one 0x3C2C frame was sent
    // since the last call. The frames are taken in either case, so two checks in a row don't see
    // each other's.
    std::vector<uint8_t> SettingBody() {
        const auto sent = Sent();
        if (sent.size() != 1 || sent[0].type != 0x3C2C) return {};
        return {sent[0].plain.begin() + 12, sent[0].plain.end()};
    }
};

TEST_F(SiegeWindowTest, APostGoesOnItsPositionAndTheOtherTravelsAsItStands) {
    s->m_SiegeRecord[68] = 0xFF;  // position 1 unassigned
    s->m_SiegeRecord[69] = 2;
    // Choice 7 stands for post 2. Button 15758 puts it on position 1 and 15759 on position 2;
    // bytes 4 and 5 of the body are the two positions, whichever one was changed.
    s->m_nColourChoices[0] = 7;
    s->SetSiegePostPosition(15758);
    EXPECT_EQ(SettingBody(), (std::vector<uint8_t>{1, 0, 0, 0, 2, 2, 0, 0}));
    s->m_SiegeRecord[68] = 9;  // no post of the five: none
    s->SetSiegePostPosition(15759);
    EXPECT_EQ(SettingBody(), (std::vector<uint8_t>{1, 0, 0, 0, 255, 2, 0, 0}));
    s->m_nColourChoices[0] = 3;
    s->SetSiegePostPosition(15758);
    EXPECT_TRUE(Sent().empty()) << "only a post slot goes on a position";
}

TEST_F(SiegeWindowTest, ChosenEntriesTravelAsABitSet) {
    // Bytes 70 to 72 name the chosen entries, with 255 for a free place. Entries 1 and 4 give 0x02
    // + 0x10 = 0x12, and adding entry 3 sets 0x08 for 0x1A. Taking out entry 3 first must leave
    // 0x12 as it is.
    s->m_SiegeRecord[70] = 1;
    s->m_SiegeRecord[71] = 255;
    s->m_SiegeRecord[72] = 4;
    s->m_nColourChoices[1] = 3;
    s->SetSiegeEntryChoice(15780);
    EXPECT_EQ(SettingBody(), (std::vector<uint8_t>{4, 0, 0, 0, 0x12, 0, 0, 0})) << "removing one not chosen";
    s->SetSiegeEntryChoice(15778);
    EXPECT_EQ(SettingBody(), (std::vector<uint8_t>{4, 0, 0, 0, 0x1A, 0, 0, 0}));
}

TEST_F(SiegeWindowTest, TheEntriesSecondAttributeStopsAtLevelFour) {
    g_Siege01[13].sField0 = 1;
    // Both attributes get values for levels 0 to 5, so the step from 4 to 5 finds its row and the
    // refusal below comes from the level limit.
    for (int l = 0; l < 6; ++l) g_Siege01[13].nFirst[l] = g_Siege01[13].nSecond[l] = 1000 * l;
    s->m_SiegeRecord[37] = 3;  // entry 0's unit is record 13
    // Byte 44 is entry 0's level in the first attribute and byte 51 in the second. Both stand at
    // 4, yet just the first may still rise.
    s->m_SiegeRecord[44] = 4;
    s->m_SiegeRecord[51] = 4;
    s->m_nColourChoices[1] = 0;
    box->Show(0);
    s->AskSiegeUpgrade(15782);
    EXPECT_EQ(Notice(), StrDef(326));
    EXPECT_FALSE(box->m_bVisible);
    s->AskSiegeUpgrade(15781);
    EXPECT_TRUE(box->m_bVisible) << "attribute A goes from 4 to 5";
    EXPECT_EQ(box->m_nPurpose, 15781);
    EXPECT_EQ(box->m_nValue, 5);
    // Read as a signed byte, 0xFE is -2.
    s->m_SiegeRecord[44] = 0xFE;
    box->Show(0);
    s->AskSiegeUpgrade(15781);
    EXPECT_FALSE(box->m_bVisible) << "a negative level is refused";
}

TEST_F(SiegeWindowTest, TheForwardStepSkipsNoRowAndMoreThanSixMaterialsMakeTwoPages) {
    g_Siege02[0].sField0 = 5;
    g_Siege02[1].sField0 = 0;
    // Seven materials, 100 to 106, two of each needed. Six fit on a page, so the seventh makes the
    // second page.
    for (int i = 0; i < 7; ++i) {
        g_Siege02[0].sItem[i] = static_cast<int16_t>(100 + i);
        g_Siege02[0].byItem[i] = 2;
    }
    g_Siege02[0].llField8 = 1234567;
    s->OpenSiegeProduction();
    EXPECT_EQ(s->m_nSiegeProductionRow, 0);
    const auto query = Sent();
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].type, 0x3C31);
    s->StepSiegeProductionRow(15792);
    EXPECT_EQ(s->m_nSiegeProductionRow, 0) << "row 1 has no unit";

    // The answer: material 100 at hand three times, the rest missing.
    std::memset(s->m_ColourRecord, 0, sizeof(s->m_ColourRecord));
    const int16_t id = 100, count = 3;
    // The answer holds 16-bit ids from byte 12 and their counts from byte 36, in the same order.
    std::memcpy(s->m_ColourRecord + 12, &id, 2);
    std::memcpy(s->m_ColourRecord + 36, &count, 2);
    s->RefreshSiegeProduction();
    EXPECT_EQ(std::string(dynamic_cast<SText*>(s->ControlById(15821))->GetText()), "1 / 2");
    EXPECT_EQ(std::string(dynamic_cast<SText*>(s->ControlById(15812))->GetText()), "1,234,567");
    EXPECT_EQ(dynamic_cast<SListBox*>(s->ControlById(15817))->m_sCount, 3);
    EXPECT_EQ(dynamic_cast<SListBox*>(s->ControlById(15819))->m_sCount, 1);
    // Three of material 100 cover the two needed, but 101 to 106 are missing, so confirming brings
    // a notice.
    EXPECT_EQ(s->m_bSiegeMaterialsLacking, 1);
    s->ConfirmSiegeProduction();
    EXPECT_EQ(Notice(), StrDef(824));
}

}  // namespace
}  // namespace item_test
