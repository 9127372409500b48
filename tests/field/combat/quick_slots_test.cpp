// The quick-slot bars: the cells built from the slot words with their counts, the skill-set file
// written after a rebuild, and what using a slot sends (a bag item, a potion, a skill, an emotion,
// an item named by its id), with the potion timers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "combat_fixture.h"
#include "data/item_record.h"
#include "data/object_manager_tables.h"
#include "data/skill_record.h"
#include "field/core/field_scene_globals.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "ui/hotkey_rows.h"
#include "ui/sgrid_box.h"
#include "ui/stext.h"

namespace field_combat_test {
namespace {

// Puts packed slot words into the character's record and skill set, lets the scene build the bar
// cells from them, then uses slots and reads the requests sent. The 32 slots are spread over four
// grids of eight; the first 24 live in the record and the last eight in the translator's set for
// the character's name. Slot words must be stored before RefreshHotKeyBars, which turns them into
// cells. Sent hands over the requests gathered since it was last asked, so each check counts only
// new ones, and the test clock decides what the cooldowns let through.
constexpr uint16_t kUseItem = 0x301D;
constexpr uint16_t kMoveItem = 0x340F;
constexpr uint16_t kMotion = 0x3004;
constexpr uint16_t kSpellStart = 0x3020;
constexpr int kGrids[4] = {8334, 8335, 18789, 26452};

class QuickSlotTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        translator = std::make_unique<EventTranslator>();
        std::snprintf(Record().szName, sizeof(Record().szName), "Hero");
        // The set is found by the character's name, so the record must be named first with the
        // same text.
        set = FindOrAppendSet(translator->m_SkillSets, "Hero");
        for (int g = 0; g < 4; ++g) bars[g] = AddControl(new SGridBox(8, 1, 0, 0, 400, 50), kGrids[g]);
        std::memset(Record().SkillPreset, 0, sizeof(Record().SkillPreset));
        // Opens every page so that high bag slots used below, such as 40 and 60, can be found.
        for (ItemInstance& page : Record().BagPage) page.wItemId = 1;  // all four bag pages open
    }
    void TearDown() override {
        // The translator goes before the base fixture takes down the scene and its globals.
        translator.reset();
        CombatTest::TearDown();
    }
    // Slot 0..23 in the record, 24..31 in the character's set.
    void Put(int slot, int kind, int id) {
        const uint32_t word = PackHotKeySlot(kind, id);
        if (slot < 24)
            std::memcpy(reinterpret_cast<uint8_t*>(Record().SkillPreset) + 4 * slot, &word, 4);
        else
            translator->m_SkillSets[set].dwSlot[slot - 24] = word;
    }
    // Slot 9 is column 1 of the second bar. The result is null when the grid has no icon there,
    // which is how a slot without a cell shows up.
    SListBoxHotKeyItem* CellOf(int slot) {
        return dynamic_cast<SListBoxHotKeyItem*>(bars[slot / 8]->GetIconAt(slot % 8, 0));
    }
    std::string CountOf(int slot) {
        SListBoxHotKeyItem* cell = CellOf(slot);
        return cell != nullptr && cell->m_pCount != nullptr ? cell->m_pCount->GetText() : "(none)";
    }
    void Bag(int slot, int item, int count = 1) {
        Record().Bag[slot].wItemId = static_cast<uint16_t>(item);
        Record().Bag[slot].wCount = static_cast<uint16_t>(count);
    }

    std::unique_ptr<EventTranslator> translator;
    int set = 0;
    SGridBox* bars[4] = {};
};

TEST_F(QuickSlotTest, CellsShowTheirCountsAndAnEmptyBagSlotGetsNoCell) {
    Item(4368, 700);
    Bag(3, 4368);
    Bag(9, 4368);
    Bag(12, 4368);
    // Three bag slots hold item 4368, so the cell must count 3 copies.
    Put(0, 1, 530);  // item 4350 + 18
    Put(1, 1, 7);    // bag slot 7 is empty
    Put(2, 2, 1921);
    Put(3, 9, 5);  // no such kind: an empty cell
    Record().cClass = 20;
    Item(60, 102);  // arrows
    Record().Equip[15] = {};
    Record().Equip[15].wItemId = 60;
    Record().Equip[15].wCount = 250;
    scene->RefreshHotKeyBars(-1);
    EXPECT_EQ(CountOf(0), "3");
    EXPECT_EQ(CellOf(1), nullptr);
    // The count of this skill cell stays blank although 250 arrows are worn; the flagged item
    // below gives it a number.
    EXPECT_EQ(CountOf(2), " ");
    ASSERT_NE(CellOf(3), nullptr);
    // Both calls return 1 without sending anything, so the return value does not tell whether an
    // item was used.
    EXPECT_EQ(scene->ActivateQuickSlot(1), 1);
    EXPECT_EQ(scene->ActivateQuickSlot(3), 1);
    EXPECT_TRUE(Sent(kUseItem).empty());

    // A flagged item in the ammunition slot counts as a thousand.
    Item(61, 50).byNoRefine = 1;
    Record().Equip[15].wItemId = 61;
    scene->RefreshHotKeyBars(2);
    EXPECT_EQ(CountOf(2), "1000");
    // A slot past the bars rebuilds nothing.
    scene->RefreshHotKeyBars(32);
    EXPECT_EQ(CountOf(2), "1000");

    // The special entry uses the last copy in the bag through the first potion routine.
    ASSERT_EQ(scene->ActivateQuickSlot(0), 1);
    const auto used = Sent(kUseItem);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(At<int32_t>(used[0], 12), 1);
    // The copies lie in bag slots 3, 9 and 12, and the request names 12.
    EXPECT_EQ(At<int32_t>(used[0], 16), 12);
}

TEST_F(QuickSlotTest, ALocalSlotChangeRewritesTheSkillSetFile) {
    WriteBytes("UI/keep.txt", {});
    // Slot 26 is kept in the character's set as entry 26 - 24 = 2, the entry read back from the
    // file below.
    Put(26, 2, 17);
    scene->RefreshHotKeyBars(26);
    ASSERT_TRUE(folder.Exists("UI/HKSkill.bin"));
    std::vector<SkillHotKeySet> read;
    std::FILE* file = std::fopen((folder.Path() / "UI" / "HKSkill.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ReadSkillSetFile(file, read);
    std::fclose(file);
    // Guards the index: without it a file with too few sets would be read past its end.
    ASSERT_GT(read.size(), static_cast<size_t>(set));
    EXPECT_STREQ(read[set].szName, "Hero");
    EXPECT_EQ(read[set].dwSlot[2], PackHotKeySlot(2, 17));
}

TEST_F(QuickSlotTest, UsingASkillSlotCastsAndMarksTheRepeatCellASecondWithinHalfASecondOnlyArms) {
    Skill(1000).nTargetType = 1;
    Put(0, 2, 1000);
    Put(9, 2, 1000);
    scene->RefreshHotKeyBars(-1);
    // A stale mark on the second bar, which the first use must clear so that one cell in all is
    // marked.
    bars[1]->m_nSelected = 4;
    ASSERT_EQ(scene->ActivateQuickSlot(-1), 1);
    EXPECT_EQ(bars[0]->m_nSelected, 0);
    EXPECT_EQ(bars[1]->m_nSelected, -1);
    EXPECT_EQ(Sent(kSpellStart).size(), 1u);

    // 200 ms is inside the half second, so slot 9 sends no cast and only sets the auto mode to 2.
    // The mark still moves to its cell, column 1 of the second bar.
    Advance(200);
    scene->m_cAutoMode = 0;
    scene->m_bAutoAttackOn = 0;
    ASSERT_EQ(scene->ActivateQuickSlot(9), 1);
    EXPECT_TRUE(Sent(kSpellStart).empty());
    EXPECT_EQ(scene->m_cAutoMode, 2);
    EXPECT_EQ(bars[1]->m_nSelected, 1);
    EXPECT_EQ(bars[0]->m_nSelected, -1);
}

TEST_F(QuickSlotTest, AnEmotionPlaysItsMotionUnlessARodIsHeld) {
    g_pObjectManager->m_Emotion[3].nMotion = 65;
    Put(5, 4, 3);
    Put(6, 4, 11);  // past the emotion table
    scene->RefreshHotKeyBars(-1);
    scene->ActivateQuickSlot(6);
    EXPECT_TRUE(Sent(kMotion).empty());
    scene->ActivateQuickSlot(5);
    auto sent = Sent(kMotion);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 65);
    EXPECT_EQ(At<int32_t>(sent[0], 16), 1);

    // The same emotion that just played is now refused because of the kind of weapon worn; the
    // notice is the only result.
    Item(70, 1019);
    Record().Equip[kEquipSlotWeapon].wItemId = 70;
    scene->ActivateQuickSlot(5);
    EXPECT_TRUE(Sent(kMotion).empty());
    EXPECT_EQ(Notice(), "T1359");
}

TEST_F(QuickSlotTest, AnItemByIdEquipsTheLastCopyUnderTheWeaponRules) {
    Item(200, 1001);  // a sword
    Item(201, 1019);  // a bow
    Item(202, 102);   // arrows
    Item(203, 7);     // a shield
    Bag(5, 200);
    Bag(40, 200);
    Put(0, 6, 200);
    scene->RefreshHotKeyBars(-1);
    scene->ActivateQuickSlot(0);
    auto moves = Sent(kMoveItem);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(At<uint16_t>(moves[0], 12), 0);
    EXPECT_EQ(At<uint16_t>(moves[0], 14), 6);
    EXPECT_EQ(At<uint16_t>(moves[0], 16), 1);
    // Copies lie in bag slots 5 and 40, and the move request takes the one in 40.
    EXPECT_EQ(At<uint16_t>(moves[0], 18), 40);

    const struct {
        const char* name;
        // The item to equip, then the weapon and shield already worn; a shield of 0 means none.
        int item, weapon, shield;
        const char* notice;
    } refusals[] = {
        {"a bow beside a shield", 201, 200, 203, "T1811"},
        {"arrows without a bow", 202, 200, 0, "T1812"},
    };
    for (const auto& c : refusals) {
        Advance(1000);
        ForgetNotice();
        Bag(10, c.item);
        Record().Equip[kEquipSlotWeapon].wItemId = static_cast<uint16_t>(c.weapon);
        Record().Equip[7].wItemId = static_cast<uint16_t>(c.shield);
        // A refusal also returns 1, so the missing move request and the notice text tell it from a
        // success.
        EXPECT_EQ(scene->UseQuickSlotItem(c.item), 1) << c.name;
        EXPECT_TRUE(Sent(kMoveItem).empty()) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
    }

    // A potion named by id goes to its routine without a bag search of its own.
    Advance(1000);
    Item(300, 700);
    Bag(60, 300);
    scene->UseQuickSlotItem(300);
    const auto used = Sent(kUseItem);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(At<int32_t>(used[0], 16), 60);
}

TEST_F(QuickSlotTest, PotionTimersSpaceTheRequestsAndTheSharedKindsHoldBothRoutines) {
    Item(300, 700).nUseValue = 15;
    Item(301, 701);
    Item(302, 29);
    Bag(1, 300);
    Bag(2, 301);
    Bag(3, 302);
    scene->UsePotionA(300);
    // Counted from the first use, the presses come at 999 ms, 14999 ms and 15000 ms. The first
    // falls within the one-second spacing, the second is one millisecond short of the 15 s
    // cooldown, and the third goes through.
    Advance(999);
    scene->UsePotionA(300);
    EXPECT_EQ(Sent(kUseItem).size(), 1u) << "two presses within a second";
    Advance(14000);
    scene->UsePotionA(300);
    EXPECT_TRUE(Sent(kUseItem).empty()) << "the 15 s cooldown still runs";
    Advance(1);
    scene->UsePotionA(300);
    EXPECT_EQ(Sent(kUseItem).size(), 1u);

    // The other routine has a timer of its own.
    scene->UsePotionB(301);
    EXPECT_EQ(Sent(kUseItem).size(), 1u);
    // Twenty seconds outlast the first routine's 15 s cooldown, so kind 29 starts with no timer in
    // its way.
    Advance(20000);
    Item(302, 29).nUseValue = 5;
    scene->UsePotionA(302);
    EXPECT_EQ(Sent(kUseItem).size(), 1u);
    // Two seconds are past the one-second spacing but short of the 5 s cooldown, so only the
    // cooldown taken over from kind 29 can stop the second routine here.
    Advance(2000);
    scene->UsePotionB(301);
    EXPECT_TRUE(Sent(kUseItem).empty()) << "kind 29 holds the second routine too";
    EXPECT_EQ(scene->m_PotionTimers[1].dwLength, 5000u);
}

}  // namespace
}  // namespace field_combat_test
