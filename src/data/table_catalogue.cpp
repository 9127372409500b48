#include "data/table_catalogue.h"

#include <algorithm>

#include "base/edition.h"
#include "base/log.h"
#include "data/exp_tables.h"
#include "data/object_manager_tables.h"
#include "data/record_tables.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "data/text_loaders.h"
#include "data/text_tables.h"
#include "data/zone_checksum.h"
#include "platform/fs/path_resolver.h"

namespace {

constexpr TableFailure kFatal = TableFailure::kFatal;
constexpr TableFailure kIgnored = TableFailure::kIgnored;

// The reader is a template argument, so each instance is an ordinary function whose address can
// stand in a constexpr row. The tables pointer is ignored, and the reader's own result decides
// whether the row failed.
template <int (*Reader)()>
int Row(ObjectManagerTables*) {
    return Reader();
}

// These readers return nothing, so the row always reports 1: neither the loop nor an observer can
// learn from it that a file was absent.
template <void (*Reader)()>
int NoResultRow(ObjectManagerTables*) {
    Reader();
    return 1;
}

// Rows of the scene manager's own readers that give no result: they count as read.
template <void (ObjectManagerTables::*Reader)()>
int MemberRow(ObjectManagerTables* tables) {
    // A member reader needs an object to be called on; without one the row reports 0 instead of
    // calling through null.
    if (tables == nullptr) return 0;
    (tables->*Reader)();
    return 1;
}

// Unlike the other scene manager rows, this one passes on the reader's own result.
int EventOrderRow(ObjectManagerTables* tables) {
    return tables != nullptr ? tables->InitEventOrder() : 0;
}

// This reader and the next two take arguments, which Row cannot supply, so each has its own
// adapter with the paths fixed in it.
int LoadTextRow(ObjectManagerTables*) {
    return BASE_LoadLoadText(nullptr, "UI/loadtext.bin");
}
int MountRow(ObjectManagerTables*) {
    return BASE_LoadMount(nullptr, "UI/Mount.bin");
}
// The reader gets a text path as well as the binary one, but the row lists only the binary.
int NpcPosRow(ObjectManagerTables*) {
    return BASE_LoadNpcPos("UI/npc.txt", "UI/npcpos.bin");
}

// Rows run from top to bottom, and each number must equal the row's place counted from 1, because
// LoadCreateTables turns a starting number into an index. A row put in the middle means
// renumbering those after it. The file names serve the fatal log and callers that look at the
// rows; the readers are not handed them, so changing a name here does not change what is read.
// None of these rows uses the member adapters, so they can run with null tables.
constexpr TableRow kCreateRows[] = {
    {1, "BASE_LoadItemEffect", {"UI/ItemEffect.bin"}, kIgnored, Row<BASE_LoadItemEffect>},
    {2, "BASE_LoadLoadText", {"UI/loadtext.bin"}, kFatal, LoadTextRow},
    {3, "BASE_LoadMount", {"UI/Mount.bin"}, kFatal, MountRow},
    {4, "BASE_InitVehicleInfo", {"UI\\VehicleInfo.bin"}, kFatal, Row<BASE_InitVehicleInfo>},
    {5, "BASE_InitMeshVehicle", {"UI\\MeshVehicleInfo.bin"}, kFatal, Row<BASE_InitMeshVehicle>},
    {6, "BASE_LoadWoodenSign", {"UI\\woodensign.bin"}, kFatal, Row<BASE_LoadWoodenSign>},
    {7, "BASE_LoadDiceDun", {"UI\\dicestage.bin"}, kIgnored, NoResultRow<BASE_LoadDiceDun>},
    {8, "BASE_LoadBK", {"UI\\BK.bin", "UI\\BKT.bin"}, kIgnored, NoResultRow<BASE_LoadBK>},
    {9,
     "BASE_LoadRandomOption",
     {"UI/veyl_randomoption.bin", "UI/veyl_randomoption_str.bin"},
     kFatal,
     Row<BASE_LoadRandomOption>},
    {10, "BASE_InitFBName", {"UI\\EGBSchedule.bin"}, kIgnored, Row<BASE_InitFBName>},
    {11, "BASE_LoadNpcPos", {"UI/npcpos.bin"}, kIgnored, NpcPosRow},
    {12, "BASE_LoadART", {"UI\\ART.bin"}, kIgnored, Row<BASE_LoadART>},
    {13, "BASE_LoadCCEG", {"UI\\CCEG.bin"}, kIgnored, Row<BASE_LoadCCEG>},
    {14, "BASE_LoadMobPosInfo", {"UI\\MobPos.bin"}, kFatal, Row<BASE_LoadMobPosInfo>},
    {15, "BASE_LoadObjPosInfo", {"UI\\ObjPos.bin"}, kFatal, Row<BASE_LoadObjPosInfo>},
    {16,
     "BASE_LoadEFDesc",
     {"UI/EFDesc.bin", "UI/veyl_randomoption_str2.bin"},
     kIgnored,
     Row<BASE_LoadEFDesc>},
    {17, "BASE_LoadNavi", {"UI/Navi.bin"}, kIgnored, Row<BASE_LoadNavi>},
    {18, "BASE_LoadETSSCMsg", {"UI\\ETSSCMsg.bin"}, kIgnored, Row<BASE_LoadETSSCMsg>},
    {19, "BASE_LoadETSMsg", {"UI\\ETSMsg.bin"}, kIgnored, Row<BASE_LoadETSMsg>},
    {20, "BASE_LoadETSSetting", {"UI\\ETSSetting.bin"}, kIgnored, Row<BASE_LoadETSSetting>},
    {21, "BASE_LoadETSStage2Obj", {"UI\\ETSStage2Obj.bin"}, kIgnored, Row<BASE_LoadETSStage2Obj>},
    {22, "BASE_LoadEAMsg", {"UI\\EAMsg.bin"}, kIgnored, Row<BASE_LoadEAMsg>},
    {23, "BASE_LoadGCDesc", {"UI\\GCDesc.bin"}, kIgnored, Row<BASE_LoadGCDesc>},
    {24, "BASE_LoadConvertCoreDesc", {"UI\\ConvertCoreDesc.bin"}, kIgnored, Row<BASE_LoadConvertCoreDesc>},
    {25, "BASE_LoadOverCoreDesc", {"UI\\OverCoreDesc.bin"}, kIgnored, Row<BASE_LoadOverCoreDesc>},
    {26, "BASE_LoadEventTradeDesc", {"UI\\EventTradeDesc.bin"}, kIgnored, Row<BASE_LoadEventTradeDesc>},
    {27, "BASE_LoadPuzzleShopMenu", {"UI\\PuzzleShopMenu.bin"}, kIgnored, Row<BASE_LoadPuzzleShopMenu>},
    {28, "BASE_LoadPuzzleCoupon", {"UI\\PuzzleCoupon.bin"}, kIgnored, Row<BASE_LoadPuzzleCoupon>},
    {29, "BASE_LoadPuzzleShop", {"UI\\PuzzleShop.bin"}, kIgnored, Row<BASE_LoadPuzzleShop>},
    {30, "BASE_LoadMap", {"UI\\Map.bin"}, kIgnored, NoResultRow<BASE_LoadMap>},
    {31, "BASE_LoadEMD", {"UI\\EMD.bin"}, kIgnored, Row<BASE_LoadEMD>},
    {32, "BASE_LoadNQT", {"UI\\NQT.bin"}, kFatal, Row<BASE_LoadNQT>},
    {33, "BASE_LoadNM", {"UI\\NM.bin"}, kFatal, Row<BASE_LoadNM>},
    {34, "BASE_LoadMM", {"UI\\MM.bin"}, kFatal, Row<BASE_LoadMM>},
    {35, "BASE_LoadStatusPoint", {"UI\\StatusPoint.bin"}, kFatal, Row<BASE_LoadStatusPoint>},
    {36, "BASE_LoadStat", {"UI\\Stat.bin"}, kFatal, Row<BASE_LoadStat>},
    {37, "BASE_ReadItemList", {"ItemList%d.bin"}, kFatal, Row<BASE_ReadItemList>},
    {38, "BASE_ReadSkillData", {"SkillData%d.bin"}, kFatal, Row<BASE_ReadSkillData>},
    {39, "BASE_LoadPI", {"UI\\PI.bin"}, kFatal, Row<BASE_LoadPI>},
    {40, "BASE_LoadMN", {"UI/MN.bin"}, kFatal, Row<BASE_LoadMN>},
    {41, "BASE_LoadMakeItems", {"UI\\MakeItems.bin"}, kFatal, Row<BASE_LoadMakeItems>},
    {42, "BASE_LoadRecipe", {"UI\\Recipe.bin", "UI\\RecipeRate.bin"}, kFatal, Row<BASE_LoadRecipe>},
    {43,
     "BASE_LoadReinforceAW",
     {"UI\\ReinforceA01.bin", "UI\\ReinforceW01.bin"},
     kFatal,
     Row<BASE_LoadReinforceAW>},
    {44, "BASE_LoadReinforce2", {"UI\\Reinforce2.bin"}, kFatal, Row<BASE_LoadReinforce2>},
    {45, "BASE_LoadReinforce3", {"UI\\Reinforce3.bin"}, kFatal, Row<BASE_LoadReinforce3>},
    {46, "BASE_LoadEasing", {"UI\\Easing.bin"}, kFatal, Row<BASE_LoadEasing>},
    {47, "BASE_LoadSiege01", {"UI\\Siege01.bin"}, kFatal, Row<BASE_LoadSiege01>},
    {48, "BASE_LoadSiege02", {"UI\\Siege02.bin"}, kFatal, Row<BASE_LoadSiege02>},
    {49, "BASE_LoadCurse", {"UI/curse.bin"}, kFatal, Row<BASE_LoadCurse>},
    {50, "BASE_LoadBW", {"UI\\BW.bin"}, kFatal, Row<BASE_LoadBW>},
    {51, "BASE_LoadDU", {"UI\\DU.bin"}, kFatal, Row<BASE_LoadDU>},
    {52, "BASE_LoadGM", {"UI\\GM.bin"}, kFatal, Row<BASE_LoadGM>},
    {53, "BASE_LoadBF", {"UI\\BF.bin"}, kFatal, Row<BASE_LoadBF>},
    {54, "BASE_LoadSPosition", {"UI\\SPosition.bin"}, kFatal, Row<BASE_LoadSPosition>},
    {55, "BASE_LoadBPosition", {"UI\\BPosition.bin"}, kFatal, Row<BASE_LoadBPosition>},
    {56, "BASE_LoadRU", {"UI\\RU.bin"}, kFatal, Row<BASE_LoadRU>},
    {57, "BASE_LoadDun", {"UI\\Dun.bin"}, kFatal, Row<BASE_LoadDun>},
    {58, "BASE_LoadExtractEvent", {"UI\\ExtractEvent.bin"}, kFatal, Row<BASE_LoadExtractEvent>},
    {59, "BASE_LoadPRR", {"UI/PRR.bin"}, kFatal, Row<BASE_LoadPRR>},
    {60, "BASE_LoadReliqueIcon", {"UI/ReliqueIcon.bin"}, kFatal, Row<BASE_LoadReliqueIcon>},
    {61, "BASE_LoadRSV", {"UI/RSV.bin"}, kFatal, Row<BASE_LoadRSV>},
    {62, "ReadMountChange", {"UI\\MountChange.bin"}, kIgnored, Row<ReadMountChange>},
    {63, "BASE_LoadGearCore", {"UI\\GearCore.bin"}, kIgnored, Row<BASE_LoadGearCore>},
    {64, "BASE_LoadConvertCore", {"UI\\ConvertCore.bin"}, kFatal, Row<BASE_LoadConvertCore>},
    {65, "BASE_LoadOverCore", {"UI\\OverCore.bin"}, kFatal, Row<BASE_LoadOverCore>},
    {66,
     "BASE_LoadStoneTables",
     {"UI\\StoneReinforce.bin", "UI\\StoneSynthesize.bin"},
     kFatal,
     Row<BASE_LoadStoneTables>},
    {67,
     "BASE_LoadEventTrade",
     {"UI\\EventTradeReward.bin", "UI\\EventTrade.bin"},
     kFatal,
     Row<BASE_LoadEventTrade>},
    {68, "BASE_LoadTitle", {"UI/Title.bin"}, kFatal, Row<BASE_LoadTitle>},
    {69, "BASE_InitArenaCharInfo", {"UI\\ACInfo.bin"}, kFatal, Row<BASE_InitArenaCharInfo>},
};

// Every row here is marked ignored, so a failed reader never stops the ones after it.
constexpr TableRow kObjectManagerRows[] = {
    {1, "BASE_ReadExpList", {"UI\\ExpList.bin"}, kIgnored, Row<BASE_ReadExpList>},
    {2, "BASE_LoadPranExpList", {"UI\\PranExpList.bin"}, kIgnored, Row<BASE_LoadPranExpList>},
    {3, "BASE_LoadQuest", {"UI\\Quest.bin"}, kIgnored, Row<BASE_LoadQuest>},
    {4, "BASE_LoadNN", {"UI/NN.bin"}, kIgnored, Row<BASE_LoadNN>},
    {5, "BASE_LoadGuild", {"UI/Guild.bin"}, kIgnored, Row<BASE_LoadGuild>},
    {6, "BASE_ReadSetItem", {"UI\\SetItem.bin"}, kIgnored, Row<BASE_ReadSetItem>},
    {7, "BASE_LoadPranRSP02", {"UI/pranRSP02.bin"}, kIgnored, Row<BASE_LoadPranRSP02>},
    {8, "ObjectManager::LoadCG", {"UI\\CG.bin"}, kIgnored, MemberRow<&ObjectManagerTables::LoadCG>},
    {9,
     "ObjectManager::LoadScrambleTowerPos",
     {"UI\\ScrambleTowerPos.bin"},
     kIgnored,
     MemberRow<&ObjectManagerTables::LoadScrambleTowerPos>},
    {10, "BASE_ReadCheckSumTable", {"Env\\CData.bin"}, kIgnored, Row<BASE_ReadCheckSumTable>},
    {11, "BASE_LoadMapAtt", {"Env\\MapAtt01.bin"}, kIgnored, Row<BASE_LoadMapAtt>},
    {12, "ObjectManager::LoadRC", {"UI\\RC.bin"}, kIgnored, MemberRow<&ObjectManagerTables::LoadRC>},
    {13, "BASE_LoadAniSound", {"AniSound2.txt"}, kIgnored, NoResultRow<BASE_LoadAniSound>},
    {14,
     "ObjectManager::LoadObjEffect",
     {"Effect\\ObjEffect.bin"},
     kIgnored,
     MemberRow<&ObjectManagerTables::LoadObjEffect>},
    {15,
     "ObjectManager::LoadEmotion",
     {"UI\\emotion.bin"},
     kIgnored,
     MemberRow<&ObjectManagerTables::LoadEmotion>},
    {16, "BASE_LoadAdultPranWing", {"UI\\AdultPranWing.bin"}, kIgnored, Row<BASE_LoadAdultPranWing>},
    {17, "ObjectManager::InitEventOrder", {"UI\\EventOrder.bin"}, kIgnored, EventOrderRow},
};

// Must stay equal to the number of the BASE_ReadCheckSumTable row above; ReadObjectManagerTables
// uses it to pick out that row's result.
constexpr int kCheckSumTableRow = 10;

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it.
std::span<const TableRow> CreateTableRows() {
    return kCreateRows;
}

std::span<const TableRow> ObjectManagerTableRows() {
    return kObjectManagerRows;
}

namespace {

// A fatal table ends the start; most of their readers say nothing, so the log names the file.
void LogFatalRow(const TableRow& row) {
    std::string files;
    bool missing = false;
    for (const char* file : row.szFiles) {
        // A row with fewer files than the array has places leaves the rest null.
        if (file == nullptr) continue;
        // The edition must be filled in before the existence test, since a name such as
        // ItemList%d.bin is only a pattern.
        const std::string name = TableRowFileName(file);
        if (!files.empty()) files += ", ";
        files += name;
        // One absent file is enough to report the row as missing, though the message lists all of
        // its files. If all are present, the reader's failure is put down to the content.
        missing = missing || !platform::fs::Exists(name);
    }
    ReportFatal("%s: %s, %s failed and the start ends", files.c_str(),
                missing ? "missing" : "its content was refused", row.szReader);
}

}  // namespace

// Returns 0 at the first fatal row whose reader gives 0. Later rows are then not run, and what
// earlier rows loaded is not undone. A failure in an ignored row changes nothing but the result
// the observer sees.
int RunTableRows(std::span<const TableRow> rows, ObjectManagerTables* tables,
                 const TableRowObserver& observer) {
    for (const TableRow& row : rows) {
        int result = row.Read(tables);
        // The observer is called before the failure test, so it also hears of the row that ends
        // the run.
        if (observer) observer(row, result);
        if (!result && row.failure == TableFailure::kFatal) {
            LogFatalRow(row);
            return 0;
        }
    }
    return 1;
}

int LoadCreateTables(int first_row, const TableRowObserver& observer) {
    std::span<const TableRow> rows = kCreateRows;
    // The clamp keeps the offset inside the list. A first row of 1 or less runs everything, 38
    // skips 37 rows and begins with the skill data, and 70 or more leaves an empty span, for which
    // the run returns 1.
    size_t skip = static_cast<size_t>(std::clamp(first_row - 1, 0, static_cast<int>(rows.size())));
    return RunTableRows(rows.subspan(skip), nullptr, observer);
}

// Returns the checksum table's result alone. The loop's own result is dropped because no row in
// this list is fatal; other failures reach the caller only through the observer.
int ReadObjectManagerTables(ObjectManagerTables& tables, const TableRowObserver& observer) {
    int checksum_table = 0;
    // Only the first 16 rows run here. Row 17, the event order, is neither read nor reported by
    // this call, though ObjectManagerTableRows still lists it. A row added before it would shift
    // which rows this count covers.
    RunTableRows(std::span(kObjectManagerRows).first(16), &tables, [&](const TableRow& row, int result) {
        // The wrapper notes the checksum result and then forwards every row to the caller's
        // observer, if there is one.
        if (row.nRow == kCheckSumTableRow) checksum_table = result;
        if (observer) observer(row, result);
    });
    return checksum_table;
}

// Uses the edition current at the time of the call, so g_nEdition has to be set before names are
// asked for.
std::string TableRowFileName(const char* pattern) {
    return table_io::EditionFileName(pattern, g_nEdition);
}
