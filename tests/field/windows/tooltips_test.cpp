// The tooltips of the in-game interface: placement at the cursor and the cheap repeat of the same
// source, the skill, hot-key, item (with its compare and set panels), reward, premium and title
// tooltips, each read back from the lines and colours of its panel set.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "data/battle_tables.h"
#include "data/item_record.h"
#include "data/object_manager_tables.h"
#include "data/premium_record.h"
#include "data/relic_records.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/social_records.h"
#include "data/special_items.h"
#include "data/text_tables.h"
#include "data/title_records.h"
#include "field/messages/spawn_fixture.h"
#include "field/ui/interface_steps.h"
#include "field/windows/tooltip_fill.h"
#include "frame/object_manager.h"
#include "platform/text/code_page.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/navigation_rows.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

namespace field_windows_test {
namespace {

using Line = std::pair<std::string, uint32_t>;

// Answers for one window-kept container: its slot 0 holds `item`.
class TooltipWorld : public field_messages_test::SpawnWorld {
public:
    // The override lets a test hover an item under a container code without filling the window
    // that really keeps it. Other codes and slots go to the real scene lookup.
    const ItemInstance* TooltipContainerItem(int nContainer, int nSlot, int bRow) override {
        if (nContainer == container && nSlot == 0) return &item;
        return JFieldScene::TooltipContainerItem(nContainer, nSlot, bRow);
    }
    // At -1 the override matches none of the codes used here, so the scene's own lookup answers.
    // BagTooltip sets it; tests of the real lookup put it to -1.
    int container = -1;
    ItemInstance item{};
};

// The item, skill, title and premium tables, the panels and the record of the last tooltip are
// globals that outlive a test. The fixture therefore resets them around each one, and a test that
// writes to another table has to clear that itself.
class TooltipTest : public field_messages_test::SpawnTest {
protected:
    // Replaces only the field scene; other states get the scene of the base fixture.
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SpawnTest::MakeScene(state);
        auto* scene = new TooltipWorld;
        // The container the new scene already has is deleted before its pointer is overwritten,
        // otherwise it would leak.
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new field_messages_test::SpawnHumans;
        return scene;
    }
    // The base set-up comes first because the panels are created for its `world` and Own() reads
    // its `app`.
    void SetUp() override {
        SpawnTest::SetUp();
        field_ui::CreateTooltipPanels(world, nullptr);
        // 208 is the width of a full bar, the value the title test measures against. The bars are
        // allocated here and deleted in TearDown.
        for (SPanel*& bar : g_pTooltipBars) bar = new SPanel(0, 15, 10, 208, 9, 0xFFFFFFFF, 6, 0, 0);
        g_bTooltipShown = 0;
        g_bTooltip2Shown = 0;
        // A repeated hover of the same source is skipped by these values. Left over from an
        // earlier test, they could keep the first fill of this one from happening.
        TooltipStale = 0;
        TooltipSource = nullptr;
        g_nTooltipLastSkillId = g_nTooltipLastItemId = g_nTooltipLastPremiumKey = -1;
        std::memset(&Own(), 0, sizeof(CharacterRecord));
    }
    // Undoes the set-up in reverse: panels and bars first, then the tables, and the base fixture
    // last because `world` is still needed for releasing the panels.
    void TearDown() override {
        field_ui::ReleaseTooltipPanels(world);
        for (SPanel*& bar : g_pTooltipBars) {
            delete bar;
            bar = nullptr;
        }
        // Only rows handed out by Item and Skill are cleared. A row written directly in g_ItemList
        // without a call to Item would carry over into the next test.
        for (int id : items) g_ItemList[id] = ItemRecord{};
        for (int id : skills) g_SkillData[id] = SkillRecord{};
        std::memset(g_SetItem, 0, sizeof(g_SetItem));
        std::memset(g_TitleLevel, 0, sizeof(g_TitleLevel));
        std::memset(g_szTitleLevelText, 0, sizeof(g_szTitleLevelText));
        std::memset(g_PremiumItem, 0, sizeof(g_PremiumItem));
        g_sFirstSpecialItemBase = g_sSecondSpecialItemBase = 0;
        std::memset(g_Siege02, 0, sizeof(g_Siege02));
        SpawnTest::TearDown();
    }

    CharacterRecord& Own() { return app.m_pObjectManager->m_CharacterRecord; }
    // Sets the name and the kind and notes the id for TearDown. Calling it again for the same id
    // keeps the other fields, so a test that reuses a row must set each field it depends on.
    ItemRecord& Item(int id, const char* name, int kind = 0) {
        items.insert(id);
        ItemRecord& item = g_ItemList[id];
        std::snprintf(item.szName, sizeof(item.szName), "%s", name);
        item.sKind = static_cast<int16_t>(kind);
        return item;
    }
    // Works like Item: the name is replaced, the id is noted for TearDown and the rest of the row
    // is kept.
    SkillRecord& Skill(int id, const char* name) {
        skills.insert(id);
        SkillRecord& skill = g_SkillData[id];
        std::snprintf(skill.szName, sizeof(skill.szName), "%s", name);
        return skill;
    }
    // The shown lines of a panel, in line order.
    static std::vector<Line> Shown(const TooltipPanel& tooltip) {
        std::vector<Line> lines;
        for (SText* line : tooltip.pLines) {
            if (line != nullptr && line->m_bVisible == 1)
                lines.emplace_back(line->GetText(), line->m_TextSprite.dwColor);
        }
        return lines;
    }
    // Text and colour must match on the same line; a right text in the wrong colour does not
    // count.
    static bool Has(const std::vector<Line>& lines, const std::string& text, uint32_t colour) {
        for (const Line& line : lines) {
            if (line.first == text && line.second == colour) return true;
        }
        return false;
    }
    static bool HasText(const std::vector<Line>& lines, const std::string& text) {
        for (const Line& line : lines) {
            if (line.first == text) return true;
        }
        return false;
    }
    // The item tooltip of bag slot `slot` holding `item`, hovered in a list `owner`.
    std::vector<Line> BagTooltip(const ItemInstance& item, int owner = 29588, int container = kContainerBag) {
        // The item goes both into bag slot 0 and into the override, so the hover finds it for the
        // bag as well as for a container code whose own array is empty.
        Own().Bag[0] = item;
        auto* kept = dynamic_cast<TooltipWorld*>(world);
        kept->container = container;
        kept->item = item;
        SListBoxIconItem cell(Own().Bag, 0, container, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1);
        world->ShowControlTooltip(&cell, owner, 0, tooltip::kMainSet);
        return Shown(g_Tooltip);
    }
    // `base` becomes the maximum durability. The remaining fields are zero, so there are no
    // options and no refine level unless the test adds them.
    static ItemInstance Instance(uint16_t id, uint8_t durability = 10, uint8_t base = 10) {
        ItemInstance item{};
        item.wItemId = id;
        item.byDurability = durability;
        item.byMaxDurability = base;
        return item;
    }

    std::set<int> items;
    std::set<int> skills;
};

// Starts from a cursor near the lower right corner. At the usual offset of 24 and 10 the panel
// would stand at 924, 710; the edges pull it back to 818, 658.
TEST_F(TooltipTest, ThePanelMeetsTheScreenEdgesWithTheSetPanelCounted) {
    g_Tooltip.pPanel->SetSize(230, 100);
    g_Tooltip2.pPanel->SetSize(240, 50);
    g_pCursor->m_sX = 900;
    g_pCursor->m_sY = 700;
    // These two values are set so that the reset done by the placement can be seen below.
    g_Tooltip.nDecorationRow = 4;
    g_nTooltipLastSkillId = 77;
    PlaceTooltipAtCursor();
    EXPECT_EQ(g_Tooltip.pPanel->m_sX, 818);
    EXPECT_EQ(g_Tooltip.pPanel->m_sY, 658);
    EXPECT_EQ(g_bTooltipShown, 1);
    // Placing the tooltip marks it stale and forgets the last skill, so the next hover has to fill
    // it again.
    EXPECT_EQ(TooltipStale, 1);
    EXPECT_EQ(g_nTooltipLastSkillId, -1);
    EXPECT_EQ(g_Tooltip.nDecorationRow, -1);

    // With the set panel shown beside it, the main panel moves left by that panel's width as well:
    // 818 - 240 = 578.
    g_bTooltip2Shown = 1;
    g_CompareTooltip.pPanel->Show(0);
    PlaceTooltipAtCursor();
    EXPECT_EQ(g_Tooltip.pPanel->m_sX, 578);
    g_CompareTooltip.pPanel->Show(1);
    PlaceTooltipAtCursor();
    EXPECT_EQ(g_Tooltip.pPanel->m_sX, 818) << "beside a compare panel the set panel stands below";
}

// Covers the short cut for repeated hovers: a second request for the same skill leaves the lines
// alone until PlaceTooltipAtCursor clears the remembered id.
TEST_F(TooltipTest, TheSameSkillIsFilledOnceUntilTheTooltipIsPlacedAgain) {
    Skill(300, "Strike").nClass = 11;
    world->ShowSkillRecordTooltip(300);
    ASSERT_EQ(Shown(g_Tooltip).front(), (Line{"Strike", 0xFFDED9BE}));
    EXPECT_TRUE(HasText(Shown(g_Tooltip), "T273 : 0"));
    // A marker text: a rebuild would overwrite it with "Strike", so its survival proves that
    // nothing was filled.
    g_Tooltip.pLines[0]->SetText("stale");
    world->ShowSkillRecordTooltip(300);
    EXPECT_EQ(std::string(g_Tooltip.pLines[0]->GetText()), "stale") << "nothing rebuilt";
    PlaceTooltipAtCursor();
    world->ShowSkillRecordTooltip(300);
    EXPECT_EQ(std::string(g_Tooltip.pLines[0]->GetText()), "Strike");
    // An id outside the table returns without touching the lines, so the earlier tooltip's text is
    // still there.
    world->ShowSkillRecordTooltip(12000);
    EXPECT_EQ(std::string(g_Tooltip.pLines[0]->GetText()), "Strike") << "past the skill table nothing shows";
}

TEST_F(TooltipTest, ASkillWindowRowShowsTheNextLevelAndColoursThePrice) {
    SkillRecord& skill = Skill(400, "Cut");
    // Level 3 of 5 leaves a next level to show. Row 401 follows directly and carries the same
    // nField0 as row 400.
    skill.nLevel = 3;
    skill.nMaxLevel = 5;
    skill.nField0 = 9;
    skill.nReqValue64 = 5000;
    skill.nClass = 11;
    Skill(401, "Cut II").nField0 = 9;
    SListBoxSkillItem row(400, kSkillTrainerLine, -1, 200);
    struct Case {
        int64_t money;
        uint32_t price;
    } cases[] = {{5000, 0xFFFFEA00}, {4999, 0xFFFF0000}};
    // The two cases sit on both sides of the limit: 5000 for a price of 5000 is enough, 4999 turns
    // the price red. The row is the same in both, so the price must be coloured anew on each
    // hover.
    for (const Case& c : cases) {
        Own().llMoney = c.money;
        // 10515 is the list whose rows show the next level and its price; the same row under 9000
        // below shows neither.
        world->ShowControlTooltip(&row, 10515, 0, tooltip::kMainSet);
        const std::vector<Line> lines = Shown(g_Tooltip);
        EXPECT_TRUE(Has(lines, "T147", 0xFFFF0000));
        EXPECT_TRUE(Has(lines, "T274 : 5,000", c.price)) << c.money;
    }
    world->ShowControlTooltip(&row, 9000, 0, tooltip::kMainSet);
    EXPECT_FALSE(HasText(Shown(g_Tooltip), "T147")) << "other lists show no next level";
    EXPECT_FALSE(HasText(Shown(g_Tooltip), "T274 : 5,000"));
}

// A bag hot key can name a special item by number instead of a bag slot. 512 gives the item at the
// first base, 700, and 552 the one at the second base, 731, not 700 + 40.
TEST_F(TooltipTest, HotKeyCellsNameTheirItems) {
    Item(700, "First base");
    Item(731, "Second base");
    Item(4000, "By id");
    g_sFirstSpecialItemBase = 700;
    g_sSecondSpecialItemBase = 731;
    struct Case {
        uint32_t kind, value;
        const char* title;
    } cases[] = {{kHotKeyBagItem, 512, "First base"},
                 {kHotKeyBagItem, 552, "Second base"},
                 {kHotKeyItem, 4000, "By id"},
                 {kHotKeyBagItem, 100, nullptr}};
    for (const Case& c : cases) {
        SListBoxHotKeyItem cell(0, c.kind, c.value, 2);
        world->ShowControlTooltip(&cell, 0, 0, tooltip::kMainSet);
        const std::vector<Line> lines = Shown(g_Tooltip);
        // The three cases before this one filled the panel, so an empty result also shows that
        // their lines were hidden again.
        if (c.title == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.value;
        } else {
            ASSERT_FALSE(lines.empty()) << c.value;
            EXPECT_EQ(lines.front(), (Line{c.title, 0xFFFFAAFF})) << c.value;
        }
    }
}

// Each row of the table changes one thing about the title. Refine byte 0x30 shows as "+ 3", since
// 0x30 is 3 x 16, and the fixed flag drops that suffix. Three options colour an ungraded name
// green, but grade 5 has a colour of its own that wins. Container 31 greys the name and adds a
// caption.
TEST_F(TooltipTest, TheItemTitleByRefineFixedFlagGradeAndContainer) {
    struct Case {
        uint8_t refine, fixed, grade;
        bool options;
        int container;
        Line title;
    } cases[] = {
        {0x30, 0, 0, false, kContainerBag, {"Blade + 3", 0xFFFFFFFF}},
        {0x30, 1, 0, false, kContainerBag, {"Blade", 0xFFFFFFFF}},
        {0, 0, 0, true, kContainerBag, {"Blade", 0xFF44DB2B}},
        {0, 0, 5, true, kContainerBag, {"Blade", 0xFFCCAAFF}},
        {0, 0, 2, false, 31, {"BladeT1051", 0xFF999999}},
    };
    for (const Case& c : cases) {
        // All cases share row 50, so the flag and the grade are written every time, zeros
        // included.
        ItemRecord& item = Item(50, "Blade", 1001);
        item.byNoRefine = c.fixed;
        item.byGrade = c.grade;
        item.sBaseAbility2 = 10;
        ItemInstance inst = Instance(50);
        inst.byRefine = c.refine;
        // Fills all three option slots; the cases with options differ only in grade.
        if (c.options) inst.byOptionId[0] = inst.byOptionId[1] = inst.byOptionId[2] = 1;
        const std::vector<Line> lines = BagTooltip(inst, 29588, c.container);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.title) << c.title.first;
    }
}

// Goes through the item's lines one group at a time, changing the instance or the character
// between hovers and checking text and colour together.
TEST_F(TooltipTest, TheItemLinesColourWhatTheCharacterDoesNotMeet) {
    ItemRecord& item = Item(60, "Mail", 3);
    item.sBaseAbility2 = item.sBaseAbility3 = item.sBaseAbility8 = item.sBaseAbility9 = 40;
    item.sDurability = 50;
    // Class 21 against the character's 11 is another class family, which is what turns the class
    // line red.
    item.sClass = 21;
    Own().cClass = 11;
    std::vector<Line> lines = BagTooltip(Instance(60, 0, 50));
    EXPECT_TRUE(Has(lines, "T365 : 0/50", 0xFFFF2222));
    for (int label : {130, 131, 134, 135})
        EXPECT_TRUE(HasText(lines, "T" + std::to_string(label) + " : 1")) << label;
    EXPECT_TRUE(Has(lines, "T129 : T66", 0xFFFF0000)) << "another family";

    // The same worn-out instance under container code 10: its durability of 0 is ignored and the
    // maximum is shown for both numbers.
    lines = BagTooltip(Instance(60, 0, 50), 0, 10);
    EXPECT_TRUE(Has(lines, "T365 : 50/50", 0xFFFFFFFF)) << "a listing shows full durability";

    ItemInstance open = Instance(60);
    // Option 7 with value 3 reads "Power +6", as the stored value is half of the shown one. Id 255
    // in the other two slots stands for slots that are still open.
    open.byOptionId[0] = 7;
    open.byOptionValue[0] = 3;
    open.byOptionId[1] = open.byOptionId[2] = 255;
    std::snprintf(g_szEffectDesc[7], sizeof(g_szEffectDesc[7]), "Power +%%d");
    lines = BagTooltip(open);
    EXPECT_TRUE(Has(lines, "Power +6", 0xFFBFFFBF)) << "option values are doubled";
    EXPECT_TRUE(Has(lines, "T200", 0xFFFF5555));
    // TearDown does not clear the effect texts, so the test removes its own.
    std::memset(g_szEffectDesc[7], 0, sizeof(g_szEffectDesc[7]));

    // Kind 9 is a mount. Its option bytes are read as 16-bit ids, so two bytes of 0xFF make one id
    // of -1.
    ItemRecord& mount = Item(61, "Steed", 9);
    (void)mount;
    ItemInstance ride = Instance(61);
    ride.byOptionId[0] = ride.byOptionId[1] = 0xFF;  // 16-bit option id -1 in slot 0
    lines = BagTooltip(ride);
    EXPECT_TRUE(Has(lines, "T1200 -T1209-", 0xFFFF5555)) << "a mount without a record has no open slots";

    ItemInstance sealed = Instance(60);
    // Option id 39 in the second slot is enough to bring up the red T439 line.
    sealed.byOptionId[1] = 39;
    lines = BagTooltip(sealed);
    EXPECT_TRUE(Has(lines, "T439", 0xFFFF0000));

    ItemRecord& goods = Item(62, "Goods", 30);
    // A price in points is coloured like one in money: 99 points for a price of 100 is red,
    // exactly 100 is green. Owner 29599 is the shop's grid, where this line is shown.
    goods.nPointPrice = 100;
    Own().nPoint1 = 99;
    lines = BagTooltip(Instance(62), 29599);
    EXPECT_TRUE(Has(lines, "[T783 100]", 0xFFFF0000));
    Own().nPoint1 = 100;
    lines = BagTooltip(Instance(62), 29599);
    EXPECT_TRUE(Has(lines, "[T783 100]", 0xFFAAFFAA));
}

// The compare panel needs three things: a slot mask on the hovered item, an item worn in that slot
// and the slot's equipment grid. The test provides all three for slot 5, then changes only the
// kind of the hovered item.
TEST_F(TooltipTest, ABagItemComparesWithTheWornItemOfItsSlot) {
    ItemRecord& hovered = Item(70, "New helm", 5);
    hovered.nSlotMask = 1 << 5;
    Item(71, "Old helm", 5);
    Own().Equip[5] = Instance(71);
    auto* grid = new SGridBox(1, 1, 0, 0, 47, 47);
    // 8711 is 8706 + 5, the grid of equipment slot 5.
    grid->m_nId = 8711;
    grid->AddIcon(
        new SListBoxIconItem(Own().Equip, 5, kContainerEquipment, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1));
    world->m_pControlContainer->AddControl(grid);
    BagTooltip(Instance(70));
    ASSERT_EQ(g_CompareTooltip.pPanel->m_bVisible, 1);
    const std::vector<Line> worn = Shown(g_CompareTooltip);
    // The first two lines are read by index below, so the count has to be checked first.
    ASSERT_GE(worn.size(), 2u);
    EXPECT_EQ(worn[0].first, "Old helm");
    EXPECT_EQ(worn[1], (Line{"T2032", 0xFFFFFF00}));

    // Reuses row 70 with the same slot mask, so kind 102 is the only reason the comparison is
    // dropped.
    Item(70, "Companion collar", 102).nSlotMask = 1 << 5;
    BagTooltip(Instance(70));
    EXPECT_EQ(g_CompareTooltip.pPanel->m_bVisible, 0) << "a companion item is not compared with a person's";
}

// Set 101 has pieces 80 to 84 and two tiers, at 2 and at 4 pieces. Two pieces are worn, so the
// first tier is lit and the second stays grey.
TEST_F(TooltipTest, TheSetPanelCountsWornPiecesAndLightsTheTiersReached) {
    SetItemRecord& set = g_SetItem[101];
    std::snprintf(set.szName, sizeof(set.szName), "Guard");
    set.sPieceCount = 5;
    for (int k = 0; k < 5; ++k) {
        set.sPiece[k] = static_cast<int16_t>(80 + k);
        // The kinds run from 3 to 7, so each piece belongs to a body slot of its own.
        Item(80 + k, ("Piece" + std::to_string(k)).c_str(), 3 + k).sClass = 11;
    }
    set.sTierPieces[0] = 2;
    set.sTierAbility[0] = 5;
    set.sTierValue[0] = 10;
    set.sTierPieces[1] = 4;
    set.sTierAbility[1] = 6;
    set.sTierValue[1] = 20;
    // The flag marks piece 80, the one hovered below, as belonging to a set.
    g_ItemList[80].nSetFlag = 1;
    // The pieces go into the slots that match their kinds: piece 80 has kind 3, piece 81 kind 4.
    Own().Equip[3] = Instance(80);
    Own().Equip[4] = Instance(81);
    BagTooltip(Instance(80));
    EXPECT_EQ(g_bTooltip2Shown, 1);
    const std::vector<Line> lines = Shown(g_Tooltip2);
    ASSERT_FALSE(lines.empty());
    // The hovered copy in the bag adds nothing; only the two worn pieces are counted.
    EXPECT_EQ(lines[0].first, "Guard (2/5)");
    EXPECT_TRUE(Has(lines, "Piece0", 0xFFFAFAFA));
    EXPECT_TRUE(Has(lines, "Piece2", 0xFF6A6969));
    // The tier line takes its text from the ability number: ability 5 gives T405, ability 6 gives
    // T406.
    EXPECT_TRUE(Has(lines, "T405", 0xFFFFDE28));
    EXPECT_TRUE(Has(lines, "T406", 0xFF6A6969));
}

// Covers tooltips opened by id instead of from a cell: a reward with a fixed help text, and
// premium entries, whose repeats are skipped by a key made of entry and mode.
TEST_F(TooltipTest, RewardItemsPremiumEntriesAndTheirRepeats) {
    world->ShowItemTooltipById(24, 24, 0);
    std::vector<Line> lines = Shown(g_Tooltip);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (Line{"T2178", 0xFFFF0000}));
    EXPECT_EQ(g_Tooltip.pPanel->m_sW, 265);
    EXPECT_EQ(g_Tooltip.pLines[0]->m_bVisible, 0) << "the help text starts at line 1";

    PremiumItemRecord& entry = g_PremiumItem[5];
    std::snprintf(entry.szName, sizeof(entry.szName), "Box");
    world->ShowPremiumItemTooltip(5, 1);
    EXPECT_EQ(Shown(g_Tooltip)[0], (Line{"Box", 0xFFFF009C}));
    // The marker shows whether the panel was filled again: it survives the same entry and mode and
    // is replaced when only the mode changes.
    g_Tooltip.pLines[0]->SetText("stale");
    world->ShowPremiumItemTooltip(5, 1);
    EXPECT_EQ(std::string(g_Tooltip.pLines[0]->GetText()), "stale");
    world->ShowPremiumItemTooltip(5, 2);
    EXPECT_EQ(std::string(g_Tooltip.pLines[0]->GetText()), "Box") << "another mode is another key";
    g_Tooltip.pLines[0]->SetText("stale");
    // 6000 is no premium entry; the call leaves the panel as it was, marker included.
    world->ShowPremiumItemTooltip(6000, 1);
    EXPECT_EQ(std::string(g_Tooltip.pLines[0]->GetText()), "stale");
}

TEST_F(TooltipTest, ARewardItemShowsItsBonusByModeAndColumn) {
    // "%%d" goes through snprintf and is stored as "%d", the place where the tooltip later prints
    // the value.
    std::snprintf(g_szEffectDesc[5], sizeof(g_szEffectDesc[5]), "Power %%d");
    // Three columns, first their kinds and then their amounts. Kind 1 adds the amount itself and
    // kind 2 adds it as a percentage of the item's value.
    g_SafetimeValue[5] = SafetimeValueRecord{{1, 2, 1}, 0, {10, 30, 40}};
    struct Case {
        int mode, column, flag;
        Line ability;
    } cases[] = {
        {2, 1, 0, {"Power 65", 0xFFBFFFBF}},  // kind 2: 50 + 30 x 50 / 100
        {2, 0, 0, {"Power 60", 0xFFBFFFBF}},  // kind 1: 50 + 10
        {2, 3, 0, {"Power 50", 0xFFC2DEFE}},  // no such column
        {2, 1, 1, {"Power 50", 0xFFC2DEFE}},  // the flag shows the plain value
        {1, 1, 0, {"Power 0", 0xFFFF0000}},   // not one of the listed rewards
        {0, 1, 0, {"Power 50", 0xFFC2DEFE}},
    };
    for (const Case& c : cases) {
        ItemRecord& item = Item(500, "Charm", 40);
        item.sEffectAbility[0] = 5;
        item.sEffectValue[0] = 50;
        // The reward's column is read from the item's sReqLevel.
        item.sReqLevel = static_cast<int16_t>(c.column);
        // Every case shows item 500 again. Without forgetting the last id, the later cases could
        // be skipped as repeats and would read the first one's lines.
        g_nTooltipLastItemId = -1;
        world->ShowItemTooltipById(500, c.mode, c.flag);
        const std::vector<Line> lines = Shown(g_Tooltip);
        EXPECT_EQ(lines.front(), (Line{"Charm", 0xFFE49335}));
        EXPECT_TRUE(Has(lines, c.ability.first, c.ability.second)) << c.mode << "/" << c.column;
    }
    // Neither table is cleared by TearDown, so both entries are reset here.
    std::memset(g_szEffectDesc[5], 0, sizeof(g_szEffectDesc[5]));
    g_SafetimeValue[5] = SafetimeValueRecord{};
}

TEST_F(TooltipTest, EmotionAndHelpTooltips) {
    EmotionRecord& emotion = app.m_pObjectManager->m_Emotion[2];
    // Fills the whole field without a terminator, so each text has to be cut by its size and not
    // by a closing zero.
    std::memset(emotion.szKeyword, 'w', sizeof(emotion.szKeyword));  // no end anywhere
    world->ShowEmotionTooltip(2);
    std::vector<Line> lines = Shown(g_Tooltip);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (Line{std::string(64, 'w'), 0xFFFFAAFF}));
    EXPECT_EQ(lines[1], (Line{std::string(30, 'w'), 0xFFFFFFAA}));
    // 256 = 8 x 30 + 16, which makes eight full pieces and a short ninth, after one title line.
    EXPECT_EQ(lines.size(), 1u + 9u) << "the other 256 bytes in pieces of 30";
    // An index outside the emotions leaves the lines of the one before.
    world->ShowEmotionTooltip(11);
    EXPECT_EQ(Shown(g_Tooltip).size(), lines.size()) << "no such emotion";
    std::memset(emotion.szKeyword, 0, sizeof(emotion.szKeyword));

    world->ShowHelpTooltip();
    lines = Shown(g_Tooltip);
    // The emotion left ten lines visible, so a count of six also proves that the help text hides
    // those it does not use.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (Line{"T1950", 0xFFFFFF55}));
    EXPECT_EQ(lines[5], (Line{"T1955", 0xFFFFFFFF}));
    EXPECT_EQ(g_Tooltip.pLines[2]->m_sX, 30);
    EXPECT_EQ(g_Tooltip.pPanel->m_sH, 113);
    EXPECT_EQ(g_bTooltipShown, 1) << "placed at the cursor";
}

// The hovered row is level 1 of title 3, while the target is set on level 2 and the other levels
// have 0. The bar can only be right if it uses the largest target of the title and not that of the
// hovered level.
TEST_F(TooltipTest, TheTitleBarFollowsTheProgressTowardsTheLargestTarget) {
    auto title = [](int level, int type, int target) {
        TitleLevelRecord& record = g_TitleLevel[3][level];
        std::snprintf(record.szName, sizeof(record.szName), "Hunter%d", level);
        record.byQualifyType = static_cast<uint8_t>(type);
        record.sField2 = static_cast<int16_t>(target);
    };
    struct Case {
        int type, target, counter;
        int64_t money;
        int width;
    } cases[] = {{4, 0, 5, 0, 0}, {4, 100, 500, 0, 208}, {4, 100, 50, 0, 104}, {18, 0, 0, 20000000, 4}};
    // Widths are shares of 208: 50 of 100 gives 104, and 500 of 100 stops at the full 208. A
    // target of 0 gives an empty bar and no division by zero. Type 18 goes by the character's
    // money instead of a counter.
    for (const Case& c : cases) {
        for (int level = 0; level < 4; ++level) title(level, c.type, level == 2 ? c.target : 0);
        uint16_t counter = static_cast<uint16_t>(c.counter);
        // The counters are 16-bit values in a byte array; title 3 here reads the one at index 51,
        // which is byte offset 102.
        std::memcpy(Own().InGameValues + 2 * 51, &counter, sizeof(counter));
        Own().llMoney = c.money;
        SListBoxTitleListItem row(3, 1, 0, 0, 200, 20, 0, 0, 0, 0);
        world->ShowControlTooltip(&row, 22440, 0, tooltip::kMainSet);
        EXPECT_EQ(g_Tooltip.nDecorationRow, 1);
        ASSERT_NE(g_pTooltipBars[1], nullptr);
        EXPECT_EQ(g_pTooltipBars[1]->m_sW, c.width) << c.type << "/" << c.target;
        EXPECT_EQ(Shown(g_Tooltip)[0], (Line{"Hunter1", 0xFFBCBCBC}));
    }
    // Titles take four bits each, one per level: title 3, level 1 is bit 3 x 4 + 1 = 13, found at
    // index 1 as bit 5.
    Own().TitleBits[1] |= 1 << (1 + 4);
    SListBoxTitleListItem owned(3, 1, 0, 0, 200, 20, 0, 0, 0, 0);
    world->ShowControlTooltip(&owned, 22440, 0, tooltip::kMainSet);
    EXPECT_EQ(Shown(g_Tooltip)[0], (Line{"Hunter1", 0xFFE4A380}));
    // The character still has the 20000000 of the last case, which gave width 4, so the full width
    // comes from owning the title.
    EXPECT_EQ(g_pTooltipBars[1]->m_sW, 208) << "an owned money title is full";
}

TEST_F(TooltipTest, LongTableTextsAreCutWithoutSplittingACharacter) {
    g_nEdition = 1;
    // In code page 949 the bytes 0xB0 0xA1 form one character. The cut has to follow the active
    // code page, since in a single-byte page they would be two.
    platform::text::SetActiveCodePage(949);
    // 29 single bytes, then a double-byte character across the 30-byte cut; the field has no end.
    ItemRecord& item = Item(90, "Scroll", 30);
    // Fills the field to its last byte, so there is no terminator and the text must end with the
    // field.
    std::memset(item.szDescription, 'a', sizeof(item.szDescription));
    item.szDescription[29] = static_cast<char>(0xB0);
    item.szDescription[30] = static_cast<char>(0xA1);
    const std::vector<Line> lines = BagTooltip(Instance(90));
    std::vector<std::string> pieces;
    for (const Line& line : lines) {
        if (line.second == 0xFFFFFFAA) pieces.push_back(line.first);
    }
    ASSERT_FALSE(pieces.empty());
    // The plain cut after 30 bytes would fall between the two bytes at 29 and 30, so the first
    // piece takes both: 29 + 2 = 31.
    EXPECT_EQ(pieces[0].size(), 31u);
    size_t total = 0;
    for (const std::string& piece : pieces) total += piece.size();
    // The pieces together are as long as the field: no byte is lost at a cut, and nothing past the
    // end is read.
    EXPECT_EQ(total, sizeof(item.szDescription));
    // The code page is a setting shared by the whole process, so it goes back to 1252 for the
    // other tests.
    platform::text::SetActiveCodePage(1252);
}

// Edition 8 keeps its clock four hours behind UTC whatever the machine's zone: 1700000000 is
// 2023-11-14 18:13 there.
constexpr int kFixedZoneEdition = 8;
constexpr int32_t kSomeTime = 1700000000;

// Goes through the states of a member's row: offline with a known time, offline without one,
// online, and an index outside the list.
TEST_F(TooltipTest, AGuildMemberRowTellsWhenAnOfflineMemberLastLeft) {
    g_nEdition = kFixedZoneEdition;
    GuildMemberEntry* members = world->m_GuildMembers;
    members[3].nLogoutValue = kSomeTime;
    // The row refers to entry 3 of the array, so the changes made to members[3] below show up
    // without building a new row.
    SListBoxGuildItem row(members, 3);
    world->ShowControlTooltip(&row, 10777, 0, tooltip::kMainSet);
    EXPECT_EQ(Shown(g_Tooltip),
              (std::vector<Line>{
                  {"T1386", 0xFFDED9BE}, {"T1387 : 2023/11/14", 0x88FFFFFF}, {"T1388 : 18:13", 0x88FFFFFF}}));
    // The height is 71: four rows of 14 plus 15, one row more than the three lines shown.
    EXPECT_EQ(g_Tooltip.pPanel->m_sH, 4 * 14 + 15);

    // Zero and negative times both mean that the time is unknown; one line of text takes the place
    // of date and time.
    for (int32_t unknown : {0, -5}) {
        members[3].nLogoutValue = unknown;
        world->ShowControlTooltip(&row, 10777, 0, tooltip::kMainSet);
        EXPECT_EQ(Shown(g_Tooltip), (std::vector<Line>{{"T1386", 0xFFDED9BE}, {"T276", 0x88FFFFFF}}))
            << unknown;
    }

    members[3].cOnline = 1;
    // The panel is shown by hand first, so the check below sees it being hidden and not merely
    // never shown.
    g_Tooltip.pPanel->Show(1);
    world->ShowControlTooltip(&row, 10777, 0, tooltip::kMainSet);
    EXPECT_EQ(g_Tooltip.pPanel->m_bVisible, 0) << "an online member has no tooltip";

    SListBoxGuildItem outside(members, 0);
    // The row is built with a valid index and then moved to the first one past the end, which is
    // the boundary the tooltip has to reject.
    outside.m_sIndex = kGuildMemberCount;
    // Clears the lines of the earlier hovers, so anything visible afterwards would come from this
    // call.
    tooltip::HideLines(g_Tooltip);
    world->ShowControlTooltip(&outside, 10777, 0, tooltip::kMainSet);
    EXPECT_TRUE(Shown(g_Tooltip).empty());
    g_nEdition = 0;
}

// A stored companion's item uses its instance fields for other things: the maximum durability
// picks the entry in the stored names, and the durability holds the level less one, so 4 reads as
// 5.
TEST_F(TooltipTest, AStoredCompanionItemIsTitledWithTheCompanionsName) {
    g_nEdition = kFixedZoneEdition;
    Item(80, "Companion seal", 10);
    std::snprintf(g_pObjectManager->m_szStoredPranNames[1], 16, "Lumi");
    ItemInstance seal = Instance(80, 4, 1);
    // The four bytes from the first option id on hold a time, shown as the date line. The option
    // values that follow are set after this copy.
    std::memcpy(&seal.byOptionId[0], &kSomeTime, sizeof(kSomeTime));
    seal.byOptionValue[1] = 7;
    seal.byOptionValue[2] = 2;
    EXPECT_EQ(BagTooltip(seal), (std::vector<Line>{{"Lumi", 0xFFFFFFFF},
                                                   {"T58 : 5", 0xFFFFFFFF},
                                                   {"T228 : 7", 0xFFFFFFFF},
                                                   {"T230 : 2023/11/14", 0xFFFFFFFF},
                                                   {"T229 : T233", 0xFFFFFFFF}}));
    struct Case {
        uint8_t entry;
        const char* why;
    } plain[] = {{0, "an entry without a name"}, {2, "no third entry"}, {255, "no such entry"}};
    // If the entry has no name or does not exist, the item falls back to its ordinary title and
    // the companion lines are left out.
    for (const Case& c : plain) {
        seal.byMaxDurability = c.entry;
        const std::vector<Line> lines = BagTooltip(seal);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].first, "Companion seal") << c.why;
        EXPECT_FALSE(HasText(lines, "T58 : 5")) << c.why;
    }
    // The stored names are not covered by TearDown and would give a companion's title to items in
    // other tests.
    std::memset(g_pObjectManager->m_szStoredPranNames, 0, sizeof(g_pObjectManager->m_szStoredPranNames));
    g_nEdition = 0;
}

// Each part hovers a cell whose container keeps its items in a different place, and checks that
// the title and price come from there. The titles differ where a lookup in the wrong array would
// find something.
TEST_F(TooltipTest, ShopAndOfferCellsShowTheirOwnItemsAndPrices) {
    ItemRecord& cloak = Item(90, "Cloak", 3);
    cloak.sDurability = 30;
    Item(91, "Worn boots", 3);
    // Turns the override off, so the scene's own lookup is what gets tested.
    dynamic_cast<TooltipWorld*>(world)->container = -1;

    // The own shop's cells name bag slots; its third entry offers bag slot 4.
    Own().Bag[4] = Instance(90, 5, 30);
    const int64_t asked = 1234567;
    const int16_t slot = 4;
    // The request holds entries of 32 bytes, with the price at 48 and the bag slot at 56. For the
    // third entry that is 112 and 120. memcpy is used because these are places in a raw byte
    // buffer.
    std::memcpy(world->m_Request3019 + 48 + 2 * 32, &asked, sizeof(asked));
    std::memcpy(world->m_Request3019 + 56 + 2 * 32, &slot, sizeof(slot));
    // The cell carries bag slot 4, not entry 2, so the price has to be found by searching the
    // entries for that slot.
    SListBoxIconItem own_cell(Own().Bag, 4, 13, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1);
    world->ShowControlTooltip(&own_cell, 9812, 0, tooltip::kMainSet);
    std::vector<Line> lines = Shown(g_Tooltip);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, "Cloak");
    EXPECT_TRUE(Has(lines, "T37 : 1,234,567", 0xFFAAFFAA));
    // Holds the same cloak as slot 4, but no entry names slot 5, so only the price line may
    // differ.
    Own().Bag[5] = Instance(90, 5, 30);
    SListBoxIconItem unoffered(Own().Bag, 5, 13, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1);
    world->ShowControlTooltip(&unoffered, 9812, 0, tooltip::kMainSet);
    EXPECT_FALSE(HasText(Shown(g_Tooltip), "T37 : 0")) << "a slot the shop does not offer has no price";

    // Another player's offer keeps its items and 64-bit prices by entry.
    world->m_OfferItems[2] = Instance(90, 5, 30);
    // More than 32 bits can hold: cut to 32 bits it would show as 705,032,704.
    world->m_llOfferPrices[2] = 5000000000;
    SListBoxIconItem offer_cell(world->m_OfferItems, 2, 14, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1);
    world->ShowControlTooltip(&offer_cell, 9828, 0, tooltip::kMainSet);
    lines = Shown(g_Tooltip);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, "Cloak");
    EXPECT_TRUE(Has(lines, "T37 : 5,000,000,000", 0xFFAAFFAA));
    // Index 10 is past the last offer; the hover must leave the panel empty and not read behind
    // the array.
    SListBoxIconItem past(world->m_OfferItems, 10, 14, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1);
    world->ShowControlTooltip(&past, 9828, 0, tooltip::kMainSet);
    EXPECT_TRUE(Shown(g_Tooltip).empty());

    // An NPC shop cell shows the shop's item at full durability, not the worn item of that slot.
    Own().Equip[1] = Instance(91);
    // Only the id is set, so the instance has no durability; the 30/30 checked below comes from
    // the item record.
    world->m_NpcItemList[1].wItemId = 90;
    SListBoxIconItem shop_cell(world->m_NpcItemList, 1, kContainerShopList, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32,
                               32, -1);
    world->ShowControlTooltip(&shop_cell, 29599, 0, tooltip::kMainSet);
    lines = Shown(g_Tooltip);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, "Cloak");
    EXPECT_TRUE(Has(lines, "T365 : 30/30", 0xFFFFFFFF));
}

// Siege materials, the relic store and the storage's page locks share their container codes with
// other windows' arrays: their cells keep the item they show, and the tooltip reads it from there.
TEST_F(TooltipTest, CellsOfSharedContainerCodesShowTheItemTheyWereMadeFrom) {
    // With the override off, an item can only come from the cell itself or from the scene's own
    // lookup.
    dynamic_cast<TooltipWorld*>(world)->container = -1;
    // A lambda that returns a value cannot use ASSERT, so a missing cell is reported by EXPECT and
    // the hover is skipped to avoid a null pointer.
    auto hover = [&](SListBoxItem* cell, int owner) {
        EXPECT_NE(cell, nullptr);
        if (cell != nullptr) world->ShowControlTooltip(cell, owner, 0, tooltip::kMainSet);
        return Shown(g_Tooltip);
    };
    // The siege window's materials, filled from the production record and the material answer.
    Item(100, "Timber");
    Item(101, "Iron bar");
    g_Siege02[0].sField0 = 5;
    g_Siege02[0].sItem[0] = 100;
    g_Siege02[0].sItem[1] = 101;
    g_Siege02[0].byItem[0] = g_Siege02[0].byItem[1] = 2;
    // The list must be registered under its id before the refresh, which fills it with one cell
    // for each material.
    auto* materials = AddControl(new SListBox(-1, 16, 3, 0, 0, 134, 132, 0, 6, 0, 0, 0, -1, -1), 15817);
    world->RefreshSiegeProduction();
    ASSERT_EQ(materials->m_sCount, 2);
    std::vector<Line> lines = hover(materials->GetItem(1), 15817);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, "Iron bar");

    // A cell without its item still finds nothing by the code and the slot alone.
    SListBoxIconItem bare(world->m_SiegeMaterialSlots, 1, 20, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1);
    // Built by hand from the same array and code, but without the item the refresh attaches. The
    // empty tooltip shows that container code and slot do not lead to it.
    EXPECT_TRUE(hover(&bare, 15817).empty());

    // The relic store's grid.
    Item(102, "Relic ore");
    g_pObjectManager->m_RelicStore[12].wItemId = 102;
    auto* store = AddControl(new SGridBox(10, 5, 0, 0, 470, 235), 18031);
    world->RefreshRelicMaterials();
    // Store index 12 in a grid ten cells wide is column 2 of row 1.
    lines = hover(store->GetIconAt(2, 1), 18031);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, "Relic ore");
    // The store belongs to the object manager and is not among the tables TearDown clears.
    g_pObjectManager->m_RelicStore[12] = {};

    // A locked storage page shows the lock in grey with its caption and nothing more.
    Item(5790, "Lock");
    // The four page grids and the row of page buttons have to exist before the refresh below,
    // which fills them.
    for (int page = 0; page < 4; ++page) AddControl(new SGridBox(5, 4, 0, 0, 235, 188), 9220 + page);
    auto* pages = AddControl(new SGridBox(4, 1, 0, 0, 188, 47), 9225);
    world->RefreshStorageGrids();
    lines = hover(pages->GetIconAt(1, 0), 9225);
    // An ordinary item in bag or shop has more lines; the exact count makes sure the lock shows
    // none of them.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (Line{"LockT1051", 0xFF999999}));
}

}  // namespace
}  // namespace field_windows_test
