// The rows built from what servers and tables send: item slots, auction and shop entries, hot-key
// words and key codes, skill, relic, navigation and title records of any value, each built and
// drawn as a list row and a grid cell. Key names always fit their buffer.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/quest_record.h"
#include "data/skill_record.h"
#include "data/text_tables.h"
#include "data/title_records.h"
#include "data/trade_entries.h"
#include "field/core/field_scene.h"
#include "fuzz_input.h"
#include "fuzz_seeds.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/navigation_rows.h"
#include "ui/shop_rows.h"
#include "ui/skill_rows.h"

namespace {

// Spends one input on two things: first the shared tables that rows can look up, then the
// constructor arguments of each row. The tables and global pointers are therefore set before the
// first row is built. Each row is drawn into the same local layers, which are emptied before the
// next one. The order of the Take and Fill calls decides which bytes reach which field, so moving
// a call changes what existing inputs mean.
void Check(bool condition) {
    if (!condition) std::abort();
}

using Input = fuzz_support::FuzzInput;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<uint8_t> zeros(600, 0);
    std::vector<uint8_t> ones(600, 0xFF);
    std::vector<uint8_t> ramp(600);
    // The byte wraps: i = 36 gives 255 and i = 37 gives 6. As 7 is odd, all 256 values appear
    // before the pattern repeats.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 7 + 3);
    return {zeros, ones, ramp};
}

CharacterRecord g_Own{};
QuestRecord g_Quests[kQuestRecordCount];

// Draws the row three times, selected only in the second pass, and the cell once in each of states
// 0, 1 and 2.
void Draw(SListBoxItem& row, UISpriteLayer* layers) {
    for (int state = 0; state < 3; ++state) {
        row.Draw(layers, 10, 20, 5, state == 1);
        row.DrawCell(layers, 10, 20, 5, state);
    }
    for (int l = 0; l < kUILayerCount; ++l) layers[l] = UISpriteLayer{};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    g_pCharacterRecord = &g_Own;
    g_pQuestTable = g_Quests;
    // Only the first four bag slots take input bytes.
    in.Fill(&g_Own.Bag[0], sizeof(ItemInstance) * 4);
    g_Own.sLevel = in.Take<int16_t>();
    g_Own.llMoney = in.Take<int64_t>();
    in.Fill(g_Own.SkillPreset, 16);
    in.Fill(g_Own.TitleBits, 8);
    g_Own.byActiveTitle = in.Take<uint8_t>();
    // Records of a few items, skills, a title, a premium entry and a navigation entry.
    for (int id = 1; id <= 4; ++id) {
        ItemRecord& item = g_ItemList[id];
        item.sStackKind = in.Take<int16_t>();
        item.sKind = in.Take<int16_t>();
        item.sIcon = in.Take<int16_t>();
        item.byNoRefine = in.Take<uint8_t>();
        item.nCountWidth = in.Take<uint8_t>() & 1;
        item.byField460 = in.Take<uint8_t>();
        item.sReqLevel = in.Take<int16_t>();
        item.nMaxUseLevel = in.Take<int32_t>();
        // Fills the whole name array, so the name may have no terminating zero.
        in.Fill(item.szName, sizeof(item.szName));
        g_SkillData[id].nField0 = in.Take<int32_t>();
        g_SkillData[id].nLevel = in.Take<int32_t>();
        g_SkillData[id].nMaxLevel = in.Take<int32_t>();
        g_SkillData[id].nBuffAbility[0] = in.Take<int32_t>();
    }
    in.Fill(&g_TitleLevel[1][1], sizeof(TitleLevelRecord));
    in.Fill(&g_PremiumItem[1], 16);
    in.Fill(&g_PremiumItem[1].nPrice, 8);
    in.Fill(g_Navi, 76);
    // The right side of an assignment is evaluated first, so the level byte is taken before the
    // two index bytes. The remainder keeps the index inside the table.
    g_Quests[in.Take<uint16_t>() % kQuestRecordCount].byLevel = in.Take<uint8_t>();

    UISpriteLayer layers[kUILayerCount] = {};
    ItemInstance slots[4];
    in.Fill(slots, sizeof(slots));
    const int container = in.Take<uint8_t>() % 40;
    // The slot index is 0 to 3, matching the four entries of slots.
    SListBoxIconItem icon(slots, in.Take<uint8_t>() % 4, container, 0xFFFF0000, 0xFFFFFFFF, 0, 0, 44, 44,
                          in.Take<int16_t>());
    icon.SetCount(in.Take<int32_t>());
    icon.UpdateUsable(nullptr);
    Draw(icon, layers);
    SListBoxIconItem own(nullptr, in.Take<int16_t>(), in.Take<uint8_t>() % 8, 0xFFFFFFFF, 0, 0, 0, 44, 44,
                         -1);
    Draw(own, layers);

    AuctionEntry auctions[2];
    in.Fill(auctions, sizeof(auctions));
    SListBoxAuctionItem auction(auctions, in.Take<uint8_t>() & 1 ? "seller" : nullptr,
                                in.Take<uint8_t>() & 1);
    auction.UpdateTimeLeft();
    Draw(auction, layers);
    SaleEntry sales[kSaleEntryCount] = {};
    in.Fill(sales, sizeof(SaleEntry) * 2);
    // The remainder keeps the sign, so the index runs from -2 to 2: byte 0xFB is -5 and gives -2.
    SListBoxSaleItem sale(sales, "seller", static_cast<int8_t>(in.Take<uint8_t>()) % 3);
    Draw(sale, layers);
    SListBoxPremiumItem premium(in.Take<int16_t>() % 3, 0);
    // Built from the premium row above, so that row has to exist first.
    SListBoxPremiumItem preview(&premium, 30, 30, 0xAAFFFFFF);
    Draw(premium, layers);
    Draw(preview, layers);

    const uint32_t key = in.Take<uint32_t>();
    char name[16];
    GetKeyName(key, name, in.Take<uint8_t>() & 1, sizeof(name));
    // strnlen returns the full 16 when it finds no zero, so this fails exactly when the name is
    // unterminated.
    Check(strnlen(name, sizeof(name)) < sizeof(name));
    SListBoxUIHotKeyItem binding(in.Take<int16_t>(), key, 400, 20);
    Draw(binding, layers);
    SListBoxHotKeyItem bar(in.Take<int8_t>(), in.Take<uint8_t>() % 3);
    SListBoxHotKeyItem cell(0, in.Take<uint32_t>(), in.Take<uint32_t>(), in.Take<uint8_t>() % 3);
    SListBoxMountHotKeyItem mount(in.Take<int32_t>(), in.Take<int16_t>());
    Draw(bar, layers);
    Draw(cell, layers);
    Draw(mount, layers);

    // The first argument can be negative, from -5 to 5, while the second stays within 0 to 6.
    SListBoxSkillItem skill(in.Take<int8_t>() % 6, in.Take<uint8_t>() % 7, in.Take<int8_t>(),
                            in.Take<int16_t>());
    Draw(skill, layers);
    RelicSlotEntry relic;
    in.Fill(&relic, sizeof(relic));
    SListBoxReliqueItem relic_row(&relic, 0, in.Take<int32_t>(), 0, 0);
    SListBoxReliqueMaterialItem material(in.Take<uint32_t>(), in.Take<int16_t>(), 0, 0);
    Draw(relic_row, layers);
    Draw(material, layers);

    SListBoxNaviListItem navi(in.Take<int8_t>() % 2, 0, 0, 238, 56, 0, 0, 1, 0);
    // Signed remainders again: the first argument is -2 to 2 and the second -4 to 4.
    SListBoxTitleListItem title(in.Take<int8_t>() % 3, in.Take<int8_t>() % 5, 0, 0, 289, 85, 0, 0, 1, 0);
    Draw(navi, layers);
    Draw(title, layers);

    // Clears the rows filled above, so item and skill values do not carry over into the next
    // input.
    for (int id = 1; id <= 4; ++id) {
        g_ItemList[id] = ItemRecord{};
        g_SkillData[id] = SkillRecord{};
    }
    g_pCharacterRecord = nullptr;
    g_pQuestTable = nullptr;
    return 0;
}
