// The quest text reader over arbitrary text, with a few item records of each sort.
#include <cstring>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/npc_table.h"
#include "data/quest_text.h"
#include "fuzz_seeds.h"
#include "table_fuzz_support.h"

namespace {

// Each input is written out as quest.txt and parsed by BASE_ReadQuestText against the global item
// and NPC tables. The item entries are prepared once per process, the NPC table is cleared on
// every run.
std::vector<uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    // Covers a key ahead of any section, a repeated section, a number past 32 bits (5000000000)
    // and a last line without a newline.
    return {
        Text(
            "[quest 12]\ntitle=A_b\nstart_npc=3\ncase_levels=1 9\nclear_item=1 1200 0 3 1 5 7 2 9 4 6\n"
            "clear_range=3 10,20 5,8\nclear_exp=5000000000\nreward_titlepoint=7 0\ndrop_item=1 2 3 4100 5\n"),
        Text("zone=1\n[quest 1]\n[quest 1]\n"),
        Text("[quest 2]\nreward_item=4100 2\nrecall_item=0 1300 1 2 3 4 5 6 7 8 9\ntrans_skill=5"),
        // Item fields past 32 bits: the line is refused, nothing overflows.
        Text("[quest 2]\nrecall_item=0 4198 0 9999999999 0\nclear_item=-4294967295 1200 -2147483648 1\n"),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::PrepareTableFolder();
    static bool items = [] {
        const int16_t stack = 1, durability = 40;
        // Items 4100, 1200 and 1300 are the ones the seeds name. Fields are written at raw byte
        // offsets, so a change to the item record's layout must be followed here.
        std::memcpy(reinterpret_cast<uint8_t*>(&g_ItemList[4100]) + 256, &stack, 2);
        std::memcpy(reinterpret_cast<uint8_t*>(&g_ItemList[1200]) + 406, &durability, 2);
        reinterpret_cast<uint8_t*>(&g_ItemList[1300])[328] = 1;
        return true;
    }();
    (void)items;
    std::memset(g_NpcTable, 0, sizeof(g_NpcTable));
    fuzz_support::WriteInput("quest.txt", std::span(data, size));
    BASE_ReadQuestText("quest.txt");
    return 0;
}
