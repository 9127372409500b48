// The appearance steps on the own model, the previewed character's tint, the stored Prans' buttons,
// the Devir description pages and the mount window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/edition.h"
#include "data/mount_tables.h"
#include "field/windows/control_events.h"
#include "field/windows/preview_window.h"
#include "item_grids_fixture.h"

namespace control_events_test {
namespace {

using control_events::kListDoubleClick;
using control_events::kListLeftUp;
using control_events::kListRightUp;

// Adds the appearance captions to the item grid fixture and clears what its tests leave in
// globals. The tests call the scene's handlers directly and read the result from the model, the
// controls, the message box or the amount dialog.
class AppearanceTest : public ItemGridTest {
protected:
    void SetUp() override {
        ItemGridTest::SetUp();
        // The ids are not evenly spaced: k = 0 gives 18353, while 1, 2 and 3 give 18365, 18367 and
        // 18369.
        for (int k = 0; k < 4; ++k) s->m_pWnd18350Controls[k] = Text(18353 + 2 * k + (k > 0 ? 10 : 0));
    }
    void TearDown() override {
        // The test that needs a preview window creates it with new, so it is freed here; for the
        // others the pointer is null and delete does nothing. It is cleared before the base
        // teardown so that no dangling pointer remains.
        delete s->m_pPreviewWindow;
        s->m_pPreviewWindow = nullptr;
        std::memset(g_Mount, 0, sizeof(g_Mount));
        g_nEdition = 0;
        ItemGridTest::TearDown();
    }
    // Caption 1 shows the hair style, 2 the hair colour and 3 the face.
    std::string Caption(int k) { return dynamic_cast<SText*>(s->m_pWnd18350Controls[k])->GetText(); }
};

TEST_F(AppearanceTest, FaceAndHairStepsWrapWithinTheirBlocks) {
    std::snprintf(StrDefTable[126], kStrDefLength, "no. %%d");
    Record().cClass = 10;  // faces 20..24
    own->m_sEquip[0] = 20;
    s->StepFace(-1);
    EXPECT_EQ(own->m_sEquip[0], 24);
    // The caption counts from one within the block: 24 - 20 + 1 = 5.
    EXPECT_EQ(Caption(3), "no. 5");
    s->StepFace(1);
    EXPECT_EQ(own->m_sEquip[0], 20);

    // 7725 lies outside the hair block, so neither step may move it.
    own->m_sEquip[1] = 7725;
    s->StepHairColour(1);
    s->StepHairStyle(1);
    EXPECT_EQ(own->m_sEquip[1], 7725);

    own->m_sEquip[1] = 7700;
    s->StepHairStyle(-1);
    // Hair ids come in groups of four colours per style. Stepping back from the first style, 7700,
    // wraps to the sixth at 7700 + 5 * 4 = 7720.
    EXPECT_EQ(own->m_sEquip[1], 7720);
    EXPECT_EQ(Caption(1), "no. 6");
    g_ItemList[7723].sAppearanceB[0] = 9;
    s->StepHairColour(-1);
    // The colour wraps inside its own style, from 7720 to 7723, instead of falling into the style
    // before. Its caption is taken from the item record, not from the position.
    EXPECT_EQ(own->m_sEquip[1], 7723);
    EXPECT_EQ(Caption(2), "no. 9");
}

TEST_F(AppearanceTest, TheTintIsClampedIntoItsNibble) {
    // Without a previewed character nothing happens.
    EXPECT_EQ(s->SetPreviewTint(18739, 5), 1);
    s->m_pPreviewWindow = new PreviewWindow;
    JHuman* previewed = Human(60);
    previewed->m_byTint = 0x77;
    s->m_pPreviewWindow->m_pCharacter = previewed;
    s->SetPreviewTint(18739, 0);
    // One control sets the low nibble and the other the high one. 0 is raised to 1, giving 0x71,
    // and 20 is lowered to 15, giving 0xF1; the other nibble stays as it was.
    EXPECT_EQ(previewed->m_byTint, 0x71);
    s->SetPreviewTint(18741, 20);
    EXPECT_EQ(previewed->m_byTint, 0xF1);
}

TEST_F(AppearanceTest, TheStoredPransButtons) {
    SEditableText* input = Edit(8324);
    ItemInstance& stored = g_pObjectManager->m_Storage[84];
    stored.wItemId = 105;
    // Byte 15 of the stored item holds the Pran's entry index, which the dialog receives as its
    // first argument.
    reinterpret_cast<uint8_t*>(&stored)[15] = 1;
    s->AskRenameStoredPran(14858);
    EXPECT_EQ(s->m_AmountDialog.nPurpose, 14858);
    EXPECT_EQ(s->m_AmountDialog.nArg1, 1);
    EXPECT_EQ(input->m_sW, 100);
    // An entry index past the two entries does nothing.
    s->m_AmountDialog.nPurpose = 0;
    reinterpret_cast<uint8_t*>(&stored)[15] = 7;
    s->AskRenameStoredPran(14858);
    EXPECT_EQ(s->m_AmountDialog.nPurpose, 0);

    reinterpret_cast<uint8_t*>(&stored)[15] = 0;
    s->AskUseItemOnStoredPran(29639);
    EXPECT_EQ(Notice(), "T2350");
    Item(300, 24);
    Bag(6, 300);
    s->AskUseItemOnStoredPran(29639);
    EXPECT_EQ(box->m_nPurpose, 29639);
    // The box keeps the bag slot of the item found, 6, and the second value keeps the Pran's entry
    // index.
    EXPECT_EQ(box->m_nValue, 6);
    EXPECT_EQ(s->m_nMessageBoxValue2, 0);
}

TEST_F(AppearanceTest, DevirPagesWrapTheirTextAndPageFiveOpensBesideTheInventory) {
    SListBox* list = List(11958);
    Text(11957);
    Grid(11960);
    SPanel* window = Window(11953, false);
    SPanel* inventory = Window(29585, false);
    // 320 letters need 9 rows at 36 letters or 8 at the 40 of edition 11. Both are more than the 7
    // rows expected, so the end of the text is left out. The second pass also counts 7, so the
    // list is emptied before it is filled.
    std::memset(s->m_szDevirTexts[1], 'a', 8 * 40);
    s->m_szDevirTexts[1][8 * 40] = '\0';
    std::snprintf(s->m_szDevirNames[1], sizeof(s->m_szDevirNames[1]), "Second");
    for (int edition : {0, 11}) {
        g_nEdition = edition;
        s->ShowDevirDescPage(1, -1);
        ASSERT_EQ(list->m_sCount, 7);
        EXPECT_EQ(std::string(list->GetItem(0)->GetText()).size(), edition == 11 ? 40u : 36u);
    }
    EXPECT_STREQ(control_events::TextOf(*s, 11957), "Second");
    s->ShowDevirDescPage(6, -1);
    // A page out of range leaves the current page in place.
    EXPECT_EQ(s->m_nDevirPage, 1);
    s->m_pSelectedTarget = Human(70);
    s->ShowDevirDescPage(5, 5);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(inventory->m_bVisible, 1);
    // The inventory is placed against the window's right edge.
    EXPECT_EQ(inventory->m_sX, window->m_sX + window->m_sW);
    EXPECT_EQ(s->m_pSelectedTarget, nullptr);
    EXPECT_EQ(g_pObjectManager->m_nShownDevirList, 5);
}

TEST_F(AppearanceTest, TheMountWindowLocksTheSlotsPastItsCount) {
    Window(18620);
    Button(18640);
    for (int k = 0; k < 3; ++k) {
        s->m_pItemInfoPages[k] = Text(18632 + k);
        s->m_pItemInfoTabs[k] = Button(18628 + k);
    }
    s->m_pItemInfoControls[0] = Grid(18624);
    s->m_pItemInfoControls[1] = Text(18625);
    s->m_pItemInfoControls[2] = Text(18626);
    auto text = [&](int k) { return std::string(dynamic_cast<SText*>(s->m_pItemInfoPages[k])->GetText()); };

    // No mount: blanks and disabled buttons.
    s->ShowMountInfo(-1);
    EXPECT_STREQ(control_events::TextOf(*s, 18625), " ");
    EXPECT_EQ(s->ControlById(18640)->m_bEnabled, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s->m_pItemInfoTabs[k]->m_bEnabled, 0);

    std::snprintf(StrDefTable[1200], kStrDefLength, "slot %%d");
    Item(900, 1);
    // The mount's table row is matched by item id, and its slot count of 1 decides which tabs are
    // open.
    g_Mount[0].nItemId = 900;
    g_Mount[0].byOptionSlots = 1;
    ItemInstance& mount = Record().Equip[9];
    mount = {};
    mount.wItemId = 900;
    mount.byOptionId[0] = 3;
    // The second option is set on purpose: its tab must stay disabled all the same, because the
    // mount has just one slot.
    mount.byOptionId[1] = 4;
    mount.byOptionValue[0] = 5;
    s->ShowMountInfo(-1);
    EXPECT_EQ(s->ControlById(18640)->m_bEnabled, 1);
    EXPECT_EQ(text(1), "slot 1 -T1209-");
    EXPECT_EQ(text(2), "slot 2 -T1209-");
    EXPECT_EQ(s->m_pItemInfoTabs[1]->m_bEnabled, 0);
    EXPECT_EQ(s->m_pItemInfoTabs[0]->m_bEnabled, 1);
    EXPECT_STREQ(control_events::TextOf(*s, 18626), "T1208");
}

}  // namespace
}  // namespace control_events_test
