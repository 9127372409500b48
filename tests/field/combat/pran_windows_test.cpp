// The Pran window, the head-up display's Pran bars, the portrait images and the hair shop, filled
// from the Pran record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "combat_fixture.h"
#include "data/exp_tables.h"
#include "field/core/field_scene_globals.h"
#include "platform/text/code_page.h"
#include "render/texture_manager.h"
#include "ui/sgrid_box.h"
#include "ui/stext.h"

namespace field_combat_test {
namespace {

// Fills the Pran record and the equipped Pran item, calls the scene's refresh or panel methods,
// and reads the result back from controls registered under the ids the scene looks up. The
// equipped item id picks the form, its durability field carries the level, and the record supplies
// name, experience, points and gauge. Controls must be added before the call that fills them, and
// some tests leave one out or hide it to see the call refuse.
class PranWindowTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        std::snprintf(g_pObjectManager->m_PranRecord.szName, sizeof(PranRecord::szName), "Pip");
        Record().Equip[kEquipSlotPran].wItemId = 105;
    }
    // The experience table and the interaction mode are globals that outlive the scene, so they
    // are cleared here to keep one test's values out of the next.
    void TearDown() override {
        std::memset(g_PranExpTable, 0, sizeof(g_PranExpTable));
        g_nPranInteractionMode = 0;
        CombatTest::TearDown();
    }
    SText* Label(int id) { return AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), id); }
    SGridBox* Grid(int id, int columns = 3) { return AddControl(new SGridBox(columns, 1, 0, 0, 96, 32), id); }
    PranRecord& Pran() { return g_pObjectManager->m_PranRecord; }
    // Image sets of one frame whose texture the portrait code sets.
    void ImageSet(int set, int texture) {
        TextureSet& images = g_pTextureManager->m_TextureSets[set];
        // A set needs a frame before its texture can be set or read, so one is allocated here with
        // a starting number that shows whether it was replaced.
        images.nFrameCount = 1;
        images.pFrames = std::make_unique<TextureSetFrame[]>(1);
        images.pFrames[0].nTexture = texture;
    }
    int Texture(int set) { return g_pTextureManager->m_TextureSets[set].pFrames[0].nTexture; }
};

// Eleven bytes become the first eight plus two dots, while ten still fit uncut. In the double-byte
// case a cut after byte 8 would halve the character, so nine bytes stay.
TEST_F(PranWindowTest, ShortLabelsCutLongNamesWithoutSplittingACharacter) {
    const struct {
        int code_page;
        const char* name;
        const char* shown;
    } cases[] = {
        {1252, "Abcdefghijk", "Abcdefgh.."},
        {1252, "Abcdefghij", "Abcdefghij"},
        // A double-byte character on bytes 8 and 9 is kept whole.
        {949, "Abcdefg\xB0\xA1xyz", "Abcdefg\xB0\xA1.."},
    };
    for (const auto& c : cases) {
        platform::text::SetActiveCodePage(c.code_page);
        char cut[16];
        CutPranName(c.name, cut, sizeof(cut));
        EXPECT_STREQ(cut, c.shown) << c.name;
    }
    // The active code page is shared by the process. The loop uses EXPECT rather than ASSERT, so
    // this reset is reached even after a mismatch.
    platform::text::SetActiveCodePage(1252);
}

TEST_F(PranWindowTest, TheWindowShowsNameLevelExperienceAndBars) {
    SText* hudName = Label(8521);
    SText* level = Label(15126);
    SText* exp = Label(15127);
    SText* expBar = Label(15135);
    SText* hpBar = Label(8514);
    SText* mpBar = Label(8515);
    SText* hp = Label(8519);
    SText* gauge = Label(15130);
    std::snprintf(Pran().szName, sizeof(PranRecord::szName), "Abcdefghijk");
    for (int n = 0; n < kExpLevelCount; ++n) g_PranExpTable[n] = static_cast<uint32_t>(1000 * n);
    Record().Equip[kEquipSlotPran].byDurability = 98;  // level 99
    // Level 99 starts at 98000 and the next step is at 99000, so 98500 is halfway and the bar gets
    // 115 of its 230 pixels. The text shows the level's own start, 98000, after the slash.
    Pran().nExp = 98500;
    Pran().nHP = 30;
    Pran().nMaxHP = 60;
    Pran().nMP = 5;
    Pran().nMaxMP = 0;  // an empty bar, not a division by zero
    // The gauge is not a percentage itself: 60 is shown as 50%.
    Pran().byGauge = 60;
    scene->RefreshPranWindow();
    EXPECT_STREQ(hudName->GetText(), "Abcdefgh..");
    EXPECT_STREQ(level->GetText(), "99");
    EXPECT_STREQ(exp->GetText(), "98500/98000");
    EXPECT_EQ(expBar->m_sW, 115);
    EXPECT_EQ(hpBar->m_sW, 41);
    EXPECT_EQ(mpBar->m_sW, 0);
    EXPECT_STREQ(hp->GetText(), "30/60");
    EXPECT_STREQ(gauge->GetText(), "50%");

    // At the table's top there is no next step: the bar is full.
    Record().Equip[kEquipSlotPran].byDurability = 250;
    scene->RefreshPranLevel();
    EXPECT_EQ(expBar->m_sW, 230);
}

TEST_F(PranWindowTest, PortraitImagesFollowTheFormAndItem103ChangesNothing) {
    // Texture 7 is a marker: a set that still holds it after the call was left alone.
    for (int set : {93, 96, 99, 482}) ImageSet(set, 7);
    Item(300, 1).sAppearanceA[0] = 2;
    g_ItemList[300].sAppearanceB[0] = 3;
    scene->SetPranPortraitImages(93, 103, 300);
    for (int set : {93, 96, 99, 482}) EXPECT_EQ(Texture(set), 7) << set;
    scene->SetPranPortraitImages(93, 104, 300);
    // Appearance values 2 and 3 give 3 * 3 + 2 + 48 = 59 for this form; the forms checked below
    // use other numbers for the same set.
    EXPECT_EQ(Texture(93), 3 * 3 + 2 + 48);
    scene->SetPranPortraitImages(93, 112, 300);
    EXPECT_EQ(Texture(93), 62);
    EXPECT_EQ(Texture(96), 2 + 1 * 4 + 71);
    EXPECT_EQ(Texture(482), 83);
    scene->SetPranPortraitImages(93, 90, 300);
    EXPECT_EQ(Texture(93), 51);
}

TEST_F(PranWindowTest, HairPagesStopAtTheLastRowWithAThirdItem) {
    Grid(14939);
    scene->m_PranHairTable[1][0] = 301;
    scene->m_PranHairTable[2][0] = 302;
    scene->m_nPranHairLastRow = 2;          // rows 1 and 2: two pages
    EXPECT_EQ(scene->ShowPranPanel(1), 0);  // no panel yet
    AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 14929);
    ASSERT_EQ(scene->ShowPranPanel(1), 1);
    EXPECT_EQ(scene->m_nPranHairPage, 0);
    // Three steps forward from page 0 must stop at page 1, the last one, and two steps back must
    // stop at 0.
    for (int i = 0; i < 3; ++i) scene->OnPranHairPage(14937);
    EXPECT_EQ(scene->m_nPranHairPage, 1);
    scene->OnPranHairPage(14936);
    scene->OnPranHairPage(14936);
    EXPECT_EQ(scene->m_nPranHairPage, 0);
}

TEST_F(PranWindowTest, APranItemOutsideTheFormsRefusesThePanel) {
    SText* panel = Label(14929);
    panel->Show(0);
    Record().Equip[kEquipSlotPran].wItemId = 103;
    // The call returns 1 although the panel stays hidden, so the visibility and the notice are
    // what show the refusal.
    EXPECT_EQ(scene->ShowPranPanel(1), 1);
    EXPECT_EQ(panel->m_bVisible, 0);
    EXPECT_EQ(Notice(), "T307");
    EXPECT_EQ(scene->ShowPranPanel(0), 0);  // not shown: nothing to hide
}

}  // namespace
}  // namespace field_combat_test
