// The item, ability, bag and crafting rules over a character and Pran record as the server sends
// them, with the item, skill, set, title and crafting records they name filled from the input.
// Layout: the 4616-byte character record, the 2028-byte Pran record, then a pool of bytes from
// which the records are filled and the rule arguments taken (both padded with zeros when short).
#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/refining_records.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/startup_records.h"
#include "data/title_records.h"
#include "fuzz_seeds.h"

namespace {

// Loads a raw character and Pran record, fills the global table rows their ids lead to, and calls
// the rule functions over them with drawn arguments. Pool is the one source of those bytes, so the
// order of the draws is the input format: a draw added in the middle shifts the meaning of all
// later ones. Touched remembers which rows were filled, both to fill each once and to zero them at
// the end. The tables must be filled before the rules run and cleared after the last of them.
class Pool {
public:
    explicit Pool(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Goes through Next byte by byte, so a record larger than the pool is filled by repeating the
    // pool.
    void Fill(void* dest, size_t size) {
        auto* out = static_cast<uint8_t*>(dest);
        for (size_t i = 0; i < size; ++i) out[i] = Next();
    }
    // Never runs dry: after the last byte it starts again at the first, so with three bytes the
    // fourth call returns the first one. An empty pool gives 0, and the test for it also keeps the
    // remainder from dividing by zero.
    uint8_t Next() { return bytes_.empty() ? 0 : bytes_[position_++ % bytes_.size()]; }
    // The result covers the full signed range. Callers that need an index cast it to uint16_t
    // before taking the remainder, because a negative value would give a negative index.
    int Int() {
        int32_t v;
        Fill(&v, sizeof(v));
        return v;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Records touched in one run, cleared afterwards so that runs stay independent.
struct Touched {
    // One set of row indices for each table. The result of insert doubles as the first-time test,
    // so an id named twice neither refills its row nor draws pool bytes again.
    std::set<int> items, skills, sets, titles, rows2, rows3;
};

void FillItem(Pool& pool, Touched& touched, int id) {
    // The range is tested before the insert, so that the set holds valid indices and ClearTouched
    // can use them unchecked.
    if (id < 0 || id >= kItemRecordCount || !touched.items.insert(id).second) return;
    pool.Fill(&g_ItemList[id], sizeof(ItemRecord));
}

// Buff lists hold signed 16-bit ids, so an entry of 0xFFFF arrives as -1 and is dropped here.
void FillSkill(Pool& pool, Touched& touched, int id) {
    if (id < 0 || id >= kSkillRecordCount || !touched.skills.insert(id).second) return;
    pool.Fill(&g_SkillData[id], sizeof(SkillRecord));
}

// Zeroes just the recorded rows instead of whole tables, which keeps a run short. A table filled
// without an entry in Touched has to be cleared or refilled separately.
void ClearTouched(const Touched& touched) {
    for (int id : touched.items) std::memset(&g_ItemList[id], 0, sizeof(ItemRecord));
    for (int id : touched.skills) std::memset(&g_SkillData[id], 0, sizeof(SkillRecord));
    for (int id : touched.sets) std::memset(&g_SetItem[id], 0, sizeof(SetItemRecord));
    for (int id : touched.titles) std::memset(&g_TitleLevel[id], 0, sizeof(g_TitleLevel[id]));
    for (int id : touched.rows2) std::memset(&g_Reinforce2[id], 0, sizeof(Reinforce2Row));
    for (int id : touched.rows3) std::memset(&g_Reinforce3[id], 0, sizeof(Reinforce3Row));
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> seed(sizeof(CharacterRecord) + sizeof(PranRecord) + 64, 0);
    auto* c = reinterpret_cast<CharacterRecord*>(seed.data());
    c->cClass = 23;
    c->sLevel = 40;
    c->Equip[6].wItemId = 1200;
    c->Equip[6].byRefine = 0x50;
    c->Equip[10].wItemId = 104;
    // Slots 0 and 3 hold the same item with a gap between them, one with count 7 and one with
    // count 0, which gives the counting and arranging rules something to join.
    c->Bag[0].wItemId = 4100;
    c->Bag[0].wCount = 7;
    c->Bag[3].wItemId = 4100;
    for (auto& page : c->BagPage) page.wItemId = 1;
    c->sBuff1[0] = 100;
    c->byActiveTitle = 3;
    c->TitleBits[1] = 0x30;
    // The factor 13 is odd, so the 64 pool bytes all differ. With records of 4616 and 2028 bytes
    // the first index is 6644 and the first byte 100, which makes the edition 100 % 12 = 4.
    for (size_t i = sizeof(CharacterRecord) + sizeof(PranRecord); i < seed.size(); ++i)
        seed[i] = static_cast<uint8_t>(i * 13);
    seeds.push_back(seed);
    // Ends ten bytes into the Pran record: the character is all 0xFF, the rest of the Pran is
    // zero, and the pool is empty, so each draw gives 0.
    seeds.push_back(std::vector<uint8_t>(sizeof(CharacterRecord) + 10, 0xFF));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Allocated once and kept, but both records are overwritten in full on each run, so nothing a
    // rule changed is carried over.
    static auto* character = new CharacterRecord;
    static auto* pran = new PranRecord;
    const size_t records = sizeof(CharacterRecord) + sizeof(PranRecord);
    std::vector<uint8_t> head(records, 0);
    std::memcpy(head.data(), data, std::min(size, records));
    std::memcpy(character, head.data(), sizeof(CharacterRecord));
    std::memcpy(pran, head.data() + sizeof(CharacterRecord), sizeof(PranRecord));
    Pool pool(size > records ? std::span(data + records, size - records) : std::span<const uint8_t>());

    g_nEdition = pool.Next() % 12;
    g_nServerGroup = static_cast<int8_t>(pool.Next());
    g_TCC.byTitlePointsPerSlot = pool.Next();

    Touched touched;
    std::vector<int> ids;
    for (const ItemInstance& item : character->Equip) ids.push_back(item.wItemId);
    for (const ItemInstance& item : character->Bag) ids.push_back(item.wItemId);
    for (const ItemInstance& item : pran->Equip) ids.push_back(item.wItemId);
    for (const ItemInstance& item : pran->Bag) ids.push_back(item.wItemId);
    // Items come first because the reinforcement rows further down are computed from the levels
    // filled in here.
    for (int id : ids) FillItem(pool, touched, id);
    for (const int16_t* list : {character->sBuff1, character->sBuff2, character->sBuff3})
        for (int i = 0; i < kBuffListLength; ++i) FillSkill(pool, touched, list[i]);
    for (int k = 0; k < 8; ++k)
        FillSkill(pool, touched, static_cast<uint16_t>(pool.Int()) % kSkillRecordCount);
    for (int k = 0; k < 4; ++k) {
        const int title = pool.Next();
        if (touched.titles.insert(title).second) pool.Fill(&g_TitleLevel[title], sizeof(g_TitleLevel[title]));
        const int set = static_cast<uint16_t>(pool.Int()) % kSetItemCount;
        if (touched.sets.insert(set).second) pool.Fill(&g_SetItem[set], sizeof(SetItemRecord));
    }
    for (int id : ids) {
        // The ids come from the input unfiltered, so the remainder keeps the table index in range.
        // The level is pool data and may be negative or large, which is why the sum is checked
        // before it is used as a row.
        const int row2 =
            BASE_GetReinforce2Row(id) + static_cast<int16_t>(g_ItemList[id % kItemRecordCount].nLevel);
        if (row2 >= 0 && row2 < kReinforce2RowCount && touched.rows2.insert(row2).second)
            pool.Fill(&g_Reinforce2[row2], sizeof(Reinforce2Row));
        const int row3 = BASE_GetReinforce3Row(id);
        if (touched.rows3.insert(row3).second) pool.Fill(&g_Reinforce3[row3], sizeof(Reinforce3Row));
    }
    const int product = static_cast<uint16_t>(pool.Int()) % kItemRecordCount;
    pool.Fill(&g_MakeItems[product], sizeof(MakeItemRecord));
    // Only row 0 is filled; the recipe rules are later called with the item id this row holds, so
    // that their lookup has a match.
    pool.Fill(&g_Recipe[0], sizeof(RecipeRecord));
    pool.Fill(&g_RecipeRate[0], sizeof(RecipeRateRecord));

    int sets[kSetListLength];
    // Has to run before the ability rules, which all take the finished list.
    BASE_CollectEquippedSets(character, sets, kSetListLength, pran);
    static constexpr int kFixedAbilities[3] = {2, 47, 125};
    for (int k = 0; k < 6; ++k) {
        // The first three rounds use fixed abilities, the others a signed remainder from -599 to
        // 599, so negative abilities are tried too.
        const int ability = k < 3 ? kFixedAbilities[k] : pool.Int() % 600;
        BASE_GetTotalAbility(character, pran, ability, sets);
        BASE_GetTitleListAbility(character, ability);
        BASE_FindBuffByAbility(character, ability, pool.Next() % 3);
        BASE_HasBuffValue(character, ability, pool.Int());
    }
    BASE_CalcDerived13(character, pran, sets);
    BASE_CalcDerived14(character, pran, sets);
    BASE_CalcDerived20(character, pran, sets);
    BASE_CalcDerived21(character, pran, sets);
    BASE_CalcDerived64(character, pran, sets);
    BASE_CalcDerived65(character, pran, sets);
    BASE_CountLearnedLowSkills(character);
    BASE_FindConflictBuff(character, character->sBuff1[0]);
    BASE_GetAttackRange(character, pran, pool.Int());

    char text[24];
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        // A copy, so that applying an option or consuming a unit does not alter the bag slot the
        // later slots and rules read.
        ItemInstance item = character->Bag[slot];
        BASE_GetItemAbility(&item, pool.Int() % 300, pool.Next() & 1, pool.Next() & 1, pool.Int());
        BASE_GetMaxDurability(&item);
        BASE_CalcRepairCost(&item);
        BASE_GetInvenSlotPrice(character, slot);
        BASE_CanEquipItem(character, &item, pool.Next() % 18);
        BASE_CanPranEquipItem(character, &item, pool.Next() % 18);
        BASE_IsPlainItem(&item);
        BASE_GetRepairNeed(&item);
        // The length is 1 to 24, never zero and never more than the buffer: a byte of 255 gives 1
        // + 15 = 16.
        GetItemDisplayName(item.wItemId, text, 1 + pool.Next() % sizeof(text));
        BASE_FormatItemLog(&item, text, 1 + pool.Next() % sizeof(text));
        BASE_FormatItemShort(&item, text, 1 + pool.Next() % sizeof(text));
        // The last slot takes its option item from slot 0.
        BASE_ApplyItemOption(&item, character->Bag[(slot + 1) % kBagSlotCount].wItemId);
        BASE_ConsumeOneUnit(&item);
        BASE_FindBestRefinedItem(character, item.wItemId, nullptr);
        BASE_CountInvenRoomFor(character, item.wItemId, pool.Int());
    }
    int missing = 0;
    BASE_CheckMakeItemMaterials(character, product, pool.Int(), &missing);
    BASE_GetMakeItemMaxCount(character, product);
    BASE_CheckRecipeMaterials(character, g_Recipe[0].nItemId, &missing);
    BASE_GetRecipeRate(character, g_RecipeRate[0].nItemId, &missing);
    BASE_CountInvenItemsOfKind(character, pool.Int());
    BASE_SumReinforce3Bonus(character);
    // Arranging comes last, so the rules above see the bag in the order the input gave it. The
    // final argument runs from -1 to 4 here and from -1 to 2 for the Pran's bag.
    BASE_ArrangeInven(character, pool.Next() & 1, pool.Next() % 3, pool.Next() % 6 - 1);
    BASE_ArrangePranBag(pran, pool.Next() & 1, pool.Next() % 3, pool.Next() % 4 - 1);

    ClearTouched(touched);
    // The crafting row is not recorded in Touched and needs its own clearing; recipe and rate row
    // 0 are simply filled anew by the next run.
    std::memset(&g_MakeItems[product], 0, sizeof(MakeItemRecord));
    return 0;
}
