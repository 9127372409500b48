// The tables and records the item-use and item-work windows read are outside input: the first byte
// picks what the rest overlays (its low two bits) and a row or slot (the next byte):
// 0 the battle-position table, whose regions are listed and whose chosen destination is used;
// 1 an NPC text entry, whose dialogue is cut into rows; 2 the kept slot message of a processed item
// with the processing mode and result, which the processing result writes back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/battle_tables.h"
#include "data/map_tables.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace {

constexpr uint16_t kOwnId = 5;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> table(2 + sizeof(PositionRecord) * 3, 0);
    table[0] = 0;
    table[1] = 2;
    for (int k = 0; k < 3; ++k) {
        PositionRecord record{};
        record.sHigh = static_cast<int16_t>(1 + k % 2);
        record.sLow = static_cast<int16_t>(1 + k);
        std::memset(record.szFirstName, 'r', sizeof(record.szFirstName));
        std::memcpy(table.data() + 2 + k * sizeof(record), &record, sizeof(record));
    }
    seeds.push_back(table);
    std::vector<uint8_t> text(2 + sizeof(WoodenSignRecord), 0xB0);
    text[0] = 1;
    text[1] = 127;
    seeds.push_back(text);
    std::vector<uint8_t> result(2 + 36 + 8, 0);
    result[0] = 2;
    result[1] = 79;
    result[2] = 36;
    result[2 + 36] = 3;
    seeds.push_back(result);
    return seeds;
}

// The windows' lists, added where the world's layout has none.
SListBox* ListOf(JFieldScene& world, int nId) {
    if (auto* list = dynamic_cast<SListBox*>(world.ControlById(nId))) return list;
    auto* list = new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1);
    list->m_nId = nId;
    world.m_pControlContainer->AddControl(list);
    return list;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    const uint8_t pick = data[1];
    const uint8_t* rest = data + 2;
    const size_t length = size - 2;
    switch (data[0] & 3) {
        case 0: {
            std::memset(g_BattlePosition, 0, sizeof(g_BattlePosition));
            std::memcpy(g_BattlePosition, rest, std::min(length, sizeof(g_BattlePosition)));
            SListBox* regions = ListOf(world, 28861);
            SListBox* destinations = ListOf(world, 28866);
            world.FillBattlePositionList(pick % 4);
            regions->m_nSelection = pick % 8;
            world.OnBattlePositionList(28861, 0);
            destinations->Clear();
            for (int k = 0; k < pick % 6; ++k)
                destinations->AddItem(new SListBoxItem("d", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0));
            destinations->m_nSelection = pick % 7;
            world.UseBattlePosition();
            break;
        }
        case 1: {
            ListOf(world, 20995);
            const int index = pick % 130 - 1;
            if (index >= 0 && index < 128) {
                std::memset(&g_WoodenSign[index], 0, sizeof(g_WoodenSign[index]));
                std::memcpy(&g_WoodenSign[index], rest, std::min(length, sizeof(g_WoodenSign[index])));
            }
            world.ShowNpcDialogueText(index);
            break;
        }
        default: {
            const size_t kept = sizeof(world.m_ProcessedItemMessage);
            std::memset(world.m_ProcessedItemMessage, 0, kept);
            std::memcpy(world.m_ProcessedItemMessage, rest, std::min(length, kept));
            int32_t values[2] = {};
            if (length > kept) std::memcpy(values, rest + kept, std::min(length - kept, sizeof(values)));
            world.m_nProcessedBagSlot = pick % 90 - 5;
            world.m_nProcessMode = values[0];
            world.m_nProcessResult = values[1];
            world.m_nProcessPane = pick;
            world.ResetServiceWindow();
            break;
        }
    }
    return 0;
}
