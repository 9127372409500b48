// The tooltips over what other players and the tables send: an item link of any id, options,
// times and refine, item, skill, set, title, premium and relic records of any value (texts without
// an end), and hot-key, title and premium rows with any index or level, each filled into its
// panel set; guild member rows and the shop and offer cells with the entries the server sent.
#include <cstdlib>
#include <cstring>

#include "base/edition.h"
#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/relic_records.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/social_records.h"
#include "data/text_tables.h"
#include "data/title_records.h"
#include "field/ui/interface_steps.h"
#include "field/windows/tooltip_fill.h"
#include "frame/object_manager.h"
#include "fuzz_input.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/navigation_rows.h"
#include "ui/shop_rows.h"
#include "ui/skill_rows.h"
#include "ui/social_rows.h"
#include "ui/stext.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

namespace {

constexpr uint16_t kOwnId = 5;

using Input = fuzz_support::FuzzInput;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<uint8_t> zeros(4000, 0);
    std::vector<uint8_t> ones(4000, 0xFF);
    std::vector<uint8_t> ramp(4000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 7 + 3);
    return {zeros, ones, ramp};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    if (g_Tooltip.pPanel == nullptr) field_ui::CreateTooltipPanels(&world, nullptr);
    g_nEdition = in.Take<uint8_t>() % 12;
    CharacterRecord& own = g_pObjectManager->m_CharacterRecord;
    in.Fill(own.Equip, sizeof(own.Equip));
    in.Fill(own.Bag, sizeof(ItemInstance) * 4);
    in.Fill(&own.cClass, 1);
    own.sLevel = in.Take<int16_t>();
    own.llMoney = in.Take<int64_t>();
    in.Fill(own.TitleBits, 8);
    in.Fill(own.InGameValues, sizeof(own.InGameValues));
    // Items 1 to 4 are whole records of the input, as a damaged table would hold them.
    for (int id = 1; id <= 4; ++id) in.Fill(&g_ItemList[id], sizeof(ItemRecord));
    for (int id = 1; id <= 2; ++id) in.Fill(&g_SkillData[id], sizeof(SkillRecord));
    const int set_row = in.Take<uint16_t>() % kSetItemCount;
    in.Fill(&g_SetItem[set_row], sizeof(SetItemRecord));
    in.Fill(g_TitleLevel[1], sizeof(g_TitleLevel[1]));
    in.Fill(g_szTitleLevelText[1], sizeof(g_szTitleLevelText[1]));
    in.Fill(g_szTitleText[1], sizeof(g_szTitleText[1]));
    in.Fill(&g_PremiumItem[1], sizeof(PremiumItemRecord));
    in.Fill(&g_RelicUpgrade[0], sizeof(RelicUpgradeRow) * 2);
    in.Fill(g_szEffectDesc[in.Take<uint8_t>()], sizeof(g_szEffectDesc[0]));
    in.Fill(&g_SafetimeValue[in.Take<uint8_t>()], sizeof(SafetimeValueRecord));

    ItemInstance linked;
    in.Fill(&linked, sizeof(linked));
    linked.wItemId = static_cast<uint16_t>(in.Take<uint8_t>() & 1 ? linked.wItemId : 1 + linked.wItemId % 4);
    SListBoxChatItem link(&linked, "bob", 0xFFFFFFFF, "look", 0xFFFFFFFF, 0, 0, 200, 14, 0, 0, 0, 0, 0);
    world.ShowControlTooltip(&link, 8224, 0, tooltip::kPinnedSet);

    ItemInstance slots[4];
    in.Fill(slots, sizeof(slots));
    SListBoxIconItem cell(slots, in.Take<uint8_t>() % 4, in.Take<uint8_t>() % 64, 0xFFFFFFFF, 0, 0, 0, 44, 44,
                          -1);
    cell.m_sSlotIndex = in.Take<int16_t>();
    world.ShowControlTooltip(&cell, in.Take<int32_t>(), in.Take<int32_t>(), in.Take<uint8_t>() % 4);

    SListBoxHotKeyItem hot_key(0, in.Take<uint32_t>() % 8, in.Take<uint32_t>(), 2);
    hot_key.m_dwId = in.Take<uint32_t>();
    world.ShowControlTooltip(&hot_key, 0, 0, 0);
    SListBoxSkillItem skill(in.Take<int16_t>(), in.Take<uint8_t>() % 7, -1, 200);
    world.ShowControlTooltip(&skill, 10515 + in.Take<uint8_t>() % 2, 0, 0);
    SListBoxTitleListItem title(1, in.Take<int8_t>() % 4, 0, 0, 289, 85, 0, 0, 1, 0);
    world.ShowControlTooltip(&title, 22440, 0, 0);
    tooltip::FillTitleTooltip(in.Take<int16_t>(), in.Take<int8_t>());

    g_nTooltipLastItemId = g_nTooltipLastPremiumKey = g_nTooltipLastSkillId = -1;
    world.ShowItemTooltipById(in.Take<int16_t>(), in.Take<int8_t>(), in.Take<uint8_t>() & 1);
    world.ShowPremiumItemTooltip(in.Take<int16_t>(), in.Take<int8_t>());
    world.ShowRelicTooltip(in.Take<int16_t>(), in.Take<int16_t>());
    world.ShowSkillRecordTooltip(in.Take<int16_t>());
    world.ShowEmotionTooltip(in.Take<int8_t>());
    world.ShowSetItemPanel(in.Take<int16_t>(), 0xFFFFFFFF, in.Take<uint8_t>(), in.Take<uint8_t>() % 3);

    // A guild member row of any record, a stored companion's name, and the own shop's and another
    // player's offer entries as the server sent them, under cells of those containers.
    in.Fill(world.m_GuildMembers, sizeof(GuildMemberEntry) * 2);
    SListBoxGuildItem member(world.m_GuildMembers, 0);
    member.m_sIndex = in.Take<int16_t>();
    world.ShowControlTooltip(&member, 10777, 0, 0);
    in.Fill(g_pObjectManager->m_szStoredPranNames, sizeof(g_pObjectManager->m_szStoredPranNames));
    in.Fill(world.m_Request3019, sizeof(world.m_Request3019));
    in.Fill(world.m_OfferItems, sizeof(world.m_OfferItems));
    in.Fill(world.m_llOfferPrices, sizeof(world.m_llOfferPrices));
    in.Fill(world.m_NpcItemList, sizeof(ItemInstance) * 2);
    static constexpr int kWindowContainers[] = {10, 13, 14};
    SListBoxIconItem window_cell(nullptr, 0, kWindowContainers[in.Take<uint8_t>() % 3], 0xFFFFFFFF, 0, 0, 0,
                                 44, 44, -1);
    window_cell.m_sSlotIndex = in.Take<int16_t>();
    world.ShowControlTooltip(&window_cell, in.Take<uint8_t>() & 1 ? 9812 : 29599, 0, 0);

    for (int id = 1; id <= 4; ++id) g_ItemList[id] = ItemRecord{};
    for (int id = 1; id <= 2; ++id) g_SkillData[id] = SkillRecord{};
    g_SetItem[set_row] = SetItemRecord{};
    g_nEdition = 0;
    return 0;
}
