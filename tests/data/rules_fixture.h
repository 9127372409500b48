// The shared rules read the global tables and the own character's records. This fixture clears
// the tables they read before each test, gives a fresh character and Pran record, and helpers to
// put items, skills, sets and titles into the tables.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/exp_tables.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/refining_records.h"
#include "data/relic_records.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "data/title_records.h"

// Takes the table by reference so that sizeof covers the whole array. Given a pointer, it would
// zero only the pointer itself. The bytes are overwritten without running constructors, so it
// suits plain data only.
template <typename T>
void ClearTable(T& table) {
    std::memset(&table, 0, sizeof(table));
}

class RulesTest : public ::testing::Test {
protected:
    RulesTest() {
        ClearTable(g_ItemList);
        ClearTable(g_SkillData);
        ClearTable(g_SetItem);
        ClearTable(g_TitleLevel);
        ClearTable(g_Reinforce2);
        ClearTable(g_Reinforce3);
        ClearTable(g_MakeItems);
        ClearTable(g_Recipe);
        ClearTable(g_RecipeRate);
        ClearTable(g_ConvertCore);
        ClearTable(g_GearCore);
        ClearTable(g_OverCore);
        ClearTable(g_ExtractEvent);
        ClearTable(g_RelicUpgrade);
        ClearTable(g_StatusPoint);
        ClearTable(g_Stat);
        ClearTable(g_ClassLevel);
        ClearTable(g_TCC);
        ClearTable(g_szNationName);
        ClearTable(g_szMonsterName);
        ClearTable(g_Mount);
        ClearTable(g_ExpTable);
        ClearTable(StrDefTable);
        g_nEdition = 0;
        g_nServerGroup = 0;
        g_nExtractEvent = 0;
        // The two record members are built before this body runs, so both pointers are already
        // valid here.
        std::memset(character.get(), 0, sizeof(CharacterRecord));
        std::memset(pran.get(), 0, sizeof(PranRecord));
    }
    // Resets only the three numbers. Table contents stay behind until the next RulesTest is
    // constructed, so a test outside this fixture can still see them.
    ~RulesTest() override {
        g_nEdition = 0;
        g_nServerGroup = 0;
        g_nExtractEvent = 0;
    }

    // A fresh item record of kind `kind` (all other fields 0).
    static ItemRecord& Item(int id, int kind = 0) {
        // Returns the live table entry, so callers go on to fill its fields. Only sKind is written
        // here; the other fields are 0 thanks to the constructor, and a second call for the same
        // id keeps what was set before.
        ItemRecord& record = g_ItemList[id];
        record.sKind = static_cast<int16_t>(kind);
        return record;
    }
    static SkillRecord& Skill(int id) { return g_SkillData[id]; }
    // Slot k ties the two parallel arrays together: the ability and its value share one index.
    static void BuffPair(int skill, int k, int ability, int value) {
        g_SkillData[skill].nBuffAbility[k] = ability;
        g_SkillData[skill].nBuffValue[k] = value;
    }
    static void PassivePair(int skill, int k, int ability, int value) {
        g_SkillData[skill].nPassiveAbility[k] = ability;
        g_SkillData[skill].nPassiveValue[k] = value;
    }
    // The id is cut to 16 bits; count, refine and durability start at 0.
    static ItemInstance Instance(int id) {
        ItemInstance item{};
        item.wItemId = static_cast<uint16_t>(id);
        return item;
    }
    static ItemInstance Counted(int id, int count) {
        ItemInstance item = Instance(id);
        item.wCount = static_cast<uint16_t>(count);
        return item;
    }
    static ItemInstance Refined(int id, int refine, int durability = 100, int max_durability = 100) {
        ItemInstance item = Instance(id);
        // The refine level sits in the upper four bits: level 9 is stored as 0x90. A level above
        // 15 would lose its top bits in the cast.
        item.byRefine = static_cast<uint8_t>(refine << 4);
        item.byDurability = static_cast<uint8_t>(durability);
        item.byMaxDurability = static_cast<uint8_t>(max_durability);
        return item;
    }
    // Enables bag pages by their numbers.
    void EnablePages(std::initializer_list<int> pages) {
        // Any item id other than 0 would serve; item 1 is not added to g_ItemList.
        for (int page : pages) character->BagPage[page].wItemId = 1;
    }
    void EnablePranPages(std::initializer_list<int> pages) {
        for (int page : pages) pran->BagPage[page].wItemId = 1;
    }
    static void SetBit(uint8_t* bits, int n) {
        // Bit 9 goes to byte 1 as 0x02. The shift binds tighter than the OR, so the expression
        // needs no inner brackets. n must not be negative.
        bits[n / 8] = static_cast<uint8_t>(bits[n / 8] | 1 << (n % 8));
    }

    std::unique_ptr<CharacterRecord> character = std::make_unique<CharacterRecord>();
    std::unique_ptr<PranRecord> pran = std::make_unique<PranRecord>();
};
