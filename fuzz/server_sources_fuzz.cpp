// The NPC text reader and the readers of the server-side tables over arbitrary text. The first
// byte picks the source; the rest is the file.
#include <cstring>
#include <string>
#include <vector>

#include "data/npc_sources.h"
#include "data/npc_table.h"
#include "data/server_tables.h"
#include "fuzz_seeds.h"
#include "table_fuzz_support.h"

namespace {

// Source::read takes no arguments, so a reader that needs a file name or other values gets a small
// wrapper like this one. The name given here must equal the path of its row in kSources, or the
// reader would miss the input just written.
int ReadNpc() {
    return BASE_ReadNpcText("NPC.txt");
}
int ReadTax() {
    return BASE_LoadTaxNationMoneyRate("Tax.csv");
}
int ReadRelique() {
    return BASE_LoadReliqueList("ReliqueList.csv");
}
int ReadCMConfig() {
    return BASE_LoadCMConfig("CMConfig.txt");
}
// No file name is passed here, so only the row's path ties the input to this reader.
int ReadCheckList() {
    return BASE_LoadCheckTableList(".", 0);
}
int ReadUniqueId() {
    return BASE_LoadUniqueID(1, 2);
}

// One selectable source: the path the input is written to, and the call that then reads it back.
struct Source {
    const char* path;
    int (*read)();
};

// A row's position is its selector, which the seeds and the coupon check in the entry point repeat
// as plain numbers. Inserting or moving a row shifts them: 17 must stay CouponList.csv. Append new
// rows at the end.
constexpr Source kSources[] = {
    {"NPC.txt", ReadNpc},
    {"AltarBalance.csv", BASE_LoadAltarBalance},
    {"Tax.csv", ReadTax},
    {"StatusPointUp.csv", BASE_LoadStatusPointUp},
    {"EventMonsterSummon.csv", BASE_LoadEventMonsterSummon},
    {"DungeonLevel.csv", BASE_LoadDungeonLevel},
    {"UI/ExpTable.csv", BASE_LoadExpTable},
    {"UI/PranExpTable.csv", BASE_LoadPranExpTable},
    {"UI/GuildLevel.csv", BASE_LoadGuildLevel},
    {"RewardTouch.csv", BASE_LoadRewardTouch},
    {"SkillDamage.csv", BASE_LoadSkillDamage},
    {"ReliqueList.csv", ReadRelique},
    {"RareMaterialRate.csv", BASE_LoadRareMaterialRate},
    {"UI/GateMobGrid.csv", BASE_LoadGateMobGrid},
    {"PackItem.csv", BASE_LoadPackItem},
    {"RandItem.csv", BASE_LoadRandItem},
    {"PremiumEvent.csv", BASE_LoadPremiumEvent},
    {"CouponList.csv", BASE_LoadCouponShop},
    {"Fishing.csv", BASE_LoadFishing},
    {"ItemIndex.csv", BASE_LoadItemIndex},
    {"LevelTermTable.csv", BASE_LoadLevelTermTable},
    {"CMConfig.txt", ReadCMConfig},
    {"serverlistL.txt", BASE_LoadServerListText},
    {"localserver.txt", BASE_LoadLocalServer},
    {"CheckTableList.txt", ReadCheckList},
    {"UniqueID.txt", ReadUniqueId},
};
constexpr size_t kSourceCount = sizeof(kSources) / sizeof(kSources[0]);

std::vector<uint8_t> Text(uint8_t selector, const std::string& text) {
    return fuzz_support::Seed(selector,
                              std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Each first argument is a row index in kSources, so 13 pairs its text with UI/GateMobGrid.csv and
// 24 with CheckTableList.txt.
std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {
        Text(0,
             "[npc 7]\nnpcid=20\nposition=1 2 360\ntitle=A_b\nmenu=talk Hi_there\nmenu=rebirth X\nlevel=3\n"),
        Text(2, "/c\n0,1,2,3\n"),
        Text(4, "h\n1,2,3,4,Big_Boss\n"),
        Text(6, "h\n0,1,0,0\n1,1,100,7\n"),
        Text(13, "#3\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n"),
        Text(17, "1 Alpha\n2 Beta\n"),
        Text(18, "h\n1,0,1000,50,0,0,50,1000,0,Fish,-99\n"),
        Text(21, "[CastleWarStart] 6 4 1 2 3\n[AltarStealTime] 1 2 3\n"),
        Text(22, "0 1 2 3 127.0.0.1 Name\n9 0 0 0 1.2.3.4 Far\n"),
        Text(24, "NPC.txt\nVeylDB.exe\n../x\n"),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::PrepareTableFolder();
    if (size == 0) return 0;
    // The remainder keeps every byte value in range: with 26 rows, byte 43 picks row 17.
    const Source& source = kSources[data[0] % kSourceCount];
    // The file must be in place before read() runs. A one-byte input gives empty content.
    fuzz_support::WriteInput(source.path, std::span(data + 1, size - 1));
    // The puzzle shop is read after the coupon list; give it the same text.
    if (data[0] % kSourceCount == 17)
        fuzz_support::WriteInput("PuzzleShop.csv", std::span(data + 1, size - 1));
    // The result is ignored, since a reader may refuse arbitrary text.
    source.read();
    return 0;
}
