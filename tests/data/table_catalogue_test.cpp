/*
 * Runs the catalogue's two table loads, LoadCreateTables and ReadObjectManagerTables, against a
 * full sample set and checks which rows run, what they return and what is logged or shown when a
 * file is absent or damaged. A callback given to the loads reports each row as it is read, and the
 * tests compare those reports with the catalogue's own lists. The sample files are shared by the
 * suite, so a test that moves or changes one has to put it back before it ends. The loaded tables
 * are globals that keep their content from one run to the next.
 */
#include "data/table_catalogue.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <span>

#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/map_tables.h"
#include "data/mount_tables.h"
#include "data/object_manager_tables.h"
#include "data/startup_tables.h"
#include "data/table_readers.h"
#include "data/text_loaders.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "platform/fs/path_resolver.h"
#include "support/log_capture.h"
#include "table_fixture.h"

namespace {

namespace fs = std::filesystem;

// One sample table set for the whole suite: writing it takes longer than reading it.
class TableCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new test_support::TempProgramFolder();
        ASSERT_TRUE(test_support::WriteTableSet(folder_->Path(), 0));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // The program folder, deploy settings, keys and edition are process-wide, so they are set
    // again for each test instead of once with the suite.
    TableCatalogueTest() {
        platform::fs::SetProgramFolder(folder_->Path());
        DeploySettings().Clear();
        test_support::UseSampleKeys();
        g_nEdition = 0;
    }
    // Frees what a full Create run may have loaded, so that the next test starts without it.
    ~TableCatalogueTest() override {
        DeploySettings().Clear();
        BASE_FreeNQT();
        BASE_FreeNM();
    }

    static fs::path PathOf(const char* pattern) { return *platform::fs::Resolve(TableRowFileName(pattern)); }

    // Moves a file out of the folder while alive.
    class Removed {
    public:
        // The path is resolved while the file is still in its place. Moving it aside in the same
        // folder keeps the restore a plain rename.
        explicit Removed(const char* pattern) : path_(PathOf(pattern)), aside_(path_.string() + ".aside") {
            fs::rename(path_, aside_);
        }
        // The test may have put a file or a directory at the old path, and a directory would block
        // the rename, so it is removed first. The error code keeps that removal from throwing in a
        // destructor.
        ~Removed() {
            std::error_code ec;
            fs::remove_all(path_, ec);
            fs::rename(aside_, path_);
        }

    private:
        // The order matters: aside_ is built from path_, and members are initialised in the order
        // they are declared.
        fs::path path_, aside_;
    };

    // Returns the numbers of the rows the load reported, in order, and stores its return value in
    // *result. A row that fails is reported too, so the last number shows where a stopped load
    // ended.
    static std::vector<int> RunCreate(int* result) {
        std::vector<int> rows;
        *result = LoadCreateTables(1, [&](const TableRow& row, int) { rows.push_back(row.nRow); });
        return rows;
    }

    static std::vector<int> RowNumbers(int first, int last) {
        std::vector<int> rows;
        for (int n = first; n <= last; ++n) rows.push_back(n);
        return rows;
    }

    // Records the message boxes of the running test, so that a test can check their texts or that
    // none appeared.
    test_support::RecordingMessageBox boxes;
    static test_support::TempProgramFolder* folder_;
};

test_support::TempProgramFolder* TableCatalogueTest::folder_ = nullptr;

TEST_F(TableCatalogueTest, SampleSetPassesEveryLoadingPlace) {
    EXPECT_EQ(BASE_LoadStrDef(), 1);
    EXPECT_EQ(BASE_ReadSL(), 1);
    EXPECT_EQ(BASE_LoadTCC(), 1);

    std::vector<int> failed;
    int rows = 0;
    EXPECT_EQ(LoadCreateTables(1,
                               [&](const TableRow& row, int result) {
                                   ++rows;
                                   if (!result) failed.push_back(row.nRow);
                               }),
              1);
    // The count is checked beside the failures, since a load that stopped early or reported
    // nothing would leave the failure list just as empty.
    EXPECT_EQ(rows, 69);
    EXPECT_TRUE(failed.empty()) << failed.size();

    auto tables = std::make_unique<ObjectManagerTables>();
    rows = 0;
    EXPECT_EQ(ReadObjectManagerTables(*tables,
                                      [&](const TableRow& row, int result) {
                                          ++rows;
                                          if (!result) failed.push_back(row.nRow);
                                      }),
              1);
    // The catalogue lists 17 rows for this part but this call reads 16. The event order is loaded
    // by a call of its own below.
    EXPECT_EQ(rows, 16);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(tables->InitEventOrder(), 1);
    EXPECT_EQ(BASE_LoadSaleType(), 1);
    EXPECT_STREQ(g_szSaleTypeName[0], "Sample sale");
    BASE_LoadUserGroup();
    EXPECT_STREQ(g_szUserGroup[0][2], "Sample");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TableCatalogueTest, RowsAreInTheirOrder) {
    auto create = CreateTableRows();
    ASSERT_EQ(create.size(), 69u);
    // Row numbers start at 1 and follow the list without gaps, so create[36] is row 37 and
    // scene[9] is row 10. The tests below pick rows by these numbers.
    for (size_t i = 0; i < create.size(); ++i) EXPECT_EQ(create[i].nRow, static_cast<int>(i + 1));
    EXPECT_STREQ(create[36].szReader, "BASE_ReadItemList");
    auto scene = ObjectManagerTableRows();
    ASSERT_EQ(scene.size(), 17u);
    EXPECT_STREQ(scene[9].szReader, "BASE_ReadCheckSumTable");
}

// Removing any file of a fatal row stops Create at that row: nothing after it is read.
TEST_F(TableCatalogueTest, MissingFileOfAFatalRowStopsCreate) {
    for (const TableRow& row : CreateTableRows()) {
        if (row.failure != TableFailure::kFatal) continue;
        for (const char* file : row.szFiles) {
            if (file == nullptr) continue;
            SCOPED_TRACE(file);
            Removed removed(file);
            // A directory under the file's name keeps the reader from making a new table there, so
            // the row fails like the others. Removed deletes it again.
            if (row.nRow == 40) fs::create_directory(PathOf(file));  // the name table is created when missing
            boxes.shown.clear();
            int result = -1;
            // The failing row is itself reported: with a file of row 40 gone, the numbers are 1 to
            // 40 and 41 is not reached.
            EXPECT_EQ(RunCreate(&result), RowNumbers(1, row.nRow));
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(boxes.shown.empty());
        }
    }
}

// A fatal row that fails names its files in the log, and whether one was missing: most of their
// readers say nothing themselves.
TEST_F(TableCatalogueTest, AFatalRowThatFailsIsNamedInTheLog) {
    int result = -1;
    {
        Removed removed("UI\\NM.bin");
        test_support::LogCapture log;
        RunCreate(&result);
        EXPECT_EQ(log.Lines(), "UI\\NM.bin: missing, BASE_LoadNM failed and the start ends\r\n");
    }
    {
        Removed removed("UI\\NQT.bin");
        // The file is present but holds four bytes the reader refuses, so the log must speak of
        // its content and not of a missing file.
        platform::fs::WriteFile("UI\\NQT.bin", std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F});
        test_support::LogCapture log;
        RunCreate(&result);
        EXPECT_EQ(log.Lines(),
                  "UI\\NQT.bin: its content was refused, BASE_LoadNQT failed and the start ends\r\n");
    }
    {
        // One of the row's two files is gone, yet the line names both: the log describes the row,
        // not the single file.
        Removed removed("UI\\RecipeRate.bin");
        test_support::LogCapture log;
        RunCreate(&result);
        EXPECT_EQ(
            log.Lines(),
            "UI\\Recipe.bin, UI\\RecipeRate.bin: missing, BASE_LoadRecipe failed and the start ends\r\n");
    }
    EXPECT_EQ(result, 0);
    // With the files back in place a full load succeeds and writes no log line, so the lines above
    // come from failures alone.
    test_support::LogCapture log;
    EXPECT_EQ(LoadCreateTables(), 1);
    EXPECT_EQ(log.Lines(), "");
}

// Removing the files of an ignored row leaves its table zero (or as it was, for the rows that do
// not clear theirs) and Create goes on.
TEST_F(TableCatalogueTest, MissingFilesOfAnIgnoredRowLeaveItsTable) {
    // The global memory one row fills, and whether its reader zeroes that memory before it tries
    // the file.
    struct Storage {
        std::vector<std::span<uint8_t>> blocks;
        bool cleared;
    };
    auto bytes = [](auto& table) { return std::span(reinterpret_cast<uint8_t*>(&table), sizeof(table)); };
    // Keyed by row number. An ignored row added to the catalogue needs an entry here, or the
    // lookup check in the loop fails.
    const std::map<int, Storage> storage = {
        {1, {{bytes(g_ItemEffect)}, true}},
        {7, {{bytes(g_DiceStage)}, true}},
        {8, {{bytes(g_BK), bytes(g_BKT)}, true}},
        {10, {{bytes(g_EGBSchedule)}, true}},
        {11, {{bytes(g_nNpcPosCount), bytes(g_NpcPos)}, true}},
        {12, {{bytes(g_ARTHead), bytes(g_ART)}, true}},
        {13, {{bytes(g_CCEG)}, false}},
        {16, {{bytes(g_szEffectDesc), bytes(g_RandomOptionStr2)}, true}},
        {17, {{bytes(g_Navi)}, true}},
        {18, {{bytes(g_ETSSCMsg)}, true}},
        {19, {{bytes(g_ETSMsg)}, true}},
        {20, {{bytes(g_ETSSetting)}, true}},
        {21, {{bytes(g_ETSStage2Obj)}, true}},
        {22, {{bytes(g_EAMsg)}, true}},
        {23, {{bytes(g_GCDesc)}, true}},
        {24, {{bytes(g_ConvertCoreDesc)}, true}},
        {25, {{bytes(g_OverCoreDesc)}, true}},
        {26, {{bytes(g_EventTradeDesc)}, true}},
        {27, {{bytes(g_PuzzleShopMenu)}, false}},
        {28, {{bytes(g_PuzzleCoupon)}, false}},
        {29, {{bytes(g_PuzzleShop)}, false}},
        {30,
         {{bytes(g_MapRegionRect), bytes(g_szMapRegionName), bytes(g_szMapRegionDesc),
           bytes(g_nMapRegionValue), bytes(g_nMapAreaKind)},
          true}},
        {31, {{bytes(g_EMD)}, true}},
        {62, {{bytes(g_MountChange)}, false}},
        {63, {{bytes(g_GearCore)}, false}},
    };
    for (const TableRow& row : CreateTableRows()) {
        if (row.failure != TableFailure::kIgnored) continue;
        SCOPED_TRACE(row.szReader);
        ASSERT_TRUE(storage.count(row.nRow));
        const Storage& table = storage.at(row.nRow);
        // Holds all files of the row away at once until the end of this pass. Pointers are used
        // because a copied Removed would try to move the file back twice.
        std::vector<std::unique_ptr<Removed>> removed;
        for (const char* file : row.szFiles)
            if (file != nullptr) removed.push_back(std::make_unique<Removed>(file));
        // 0xAB differs from both outcomes to be told apart: a reader that clears leaves 0, and one
        // that returns early leaves 0xAB.
        for (auto block : table.blocks) std::memset(block.data(), 0xAB, block.size());
        int result = -1;
        EXPECT_EQ(RunCreate(&result), RowNumbers(1, 69));
        EXPECT_EQ(result, 1);
        for (auto block : table.blocks)
            for (uint8_t b : block) ASSERT_EQ(b, table.cleared ? 0 : 0xAB);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TableCatalogueTest, SecondBlockTableOnlyAfterTheFirst) {
    fs::path second = PathOf("UI\\BKT.bin");
    // The second file now holds 0x11, so a read of it can be told from a cleared table. While the
    // first file is away g_BKT must become 0, not 0x11 and not the old 0xAB.
    test_support::WriteFileBytes(second.parent_path(), second.filename().string(),
                                 std::vector<uint8_t>(512, 0x11));
    std::memset(g_BKT, 0xAB, sizeof(g_BKT));
    {
        Removed removed("UI\\BK.bin");
        BASE_LoadBK();
        EXPECT_EQ(g_BKT[0], 0);
        EXPECT_EQ(g_BK[0], 0);
    }
    BASE_LoadBK();
    EXPECT_EQ(g_BKT[511], 0x11);
    // Puts zeros back into the shared sample file for the tests that follow.
    test_support::WriteFileBytes(second.parent_path(), second.filename().string(),
                                 std::vector<uint8_t>(512, 0));
}

TEST_F(TableCatalogueTest, BuiltInSlotValuesStayWithoutTheirFile) {
    std::memset(g_CCEG, 7, sizeof(g_CCEG));
    Removed removed("UI\\CCEG.bin");
    EXPECT_EQ(BASE_LoadCCEG(), 0);
    for (uint8_t b : g_CCEG) EXPECT_EQ(b, 7);
}

// No scene-manager row stops the constructor; only the zone checksum table sets the result.
TEST_F(TableCatalogueTest, SceneManagerRowsAllRun) {
    auto tables = std::make_unique<ObjectManagerTables>();
    // The seventeenth row is left out because ReadObjectManagerTables does not read it. For the
    // others the first file alone is moved away.
    for (const TableRow& row : ObjectManagerTableRows().first(16)) {
        SCOPED_TRACE(row.szReader);
        Removed removed(row.szFiles[0]);
        boxes.shown.clear();
        int rows = 0;
        int result = ReadObjectManagerTables(*tables, [&](const TableRow&, int) { ++rows; });
        EXPECT_EQ(rows, 16);
        // Losing the file of row 10 turns the result to 0, though the six rows after it still run.
        // The count of 16 above shows that.
        EXPECT_EQ(result, row.nRow == 10 ? 0 : 1);
        std::vector<std::string> expected;
        // Row 16 is the one whose reader shows a box for its missing file. The other fifteen stay
        // silent.
        if (row.nRow == 16) expected.push_back("Can't read UI\\AdultPranWing.bin");
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown) texts.push_back(box.text);
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(TableCatalogueTest, DamagedSetTableShowsOneBoxAndGoesOn) {
    fs::path path = PathOf("UI\\SetItem.bin");
    // The size and a good copy are taken before the damage, so that the restored file can be
    // checked at the end.
    auto original = fs::file_size(path);
    fs::copy_file(path, path.string() + ".good");
    {
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        // Overwrites one byte at offset 216 * 3 + 100 = 748. The mode r+b keeps the length, so the
        // reader has to notice the changed content and not a short file.
        std::fseek(f, 216 * 3 + 100, SEEK_SET);
        std::fputc(0x5A, f);
        std::fclose(f);
    }
    auto tables = std::make_unique<ObjectManagerTables>();
    int rows = 0;
    // A damaged table still gives the result 1 and all 16 rows: the box is the sole sign of it
    // here.
    EXPECT_EQ(ReadObjectManagerTables(*tables, [&](const TableRow&, int) { ++rows; }), 1);
    EXPECT_EQ(rows, 16);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "SetItem is crashed");
    // The rename replaces the damaged file with the good copy, which the shared sample set needs.
    fs::rename(path.string() + ".good", path);
    EXPECT_EQ(fs::file_size(path), original);
}

TEST_F(TableCatalogueTest, EventOrderMissing) {
    auto tables = std::make_unique<ObjectManagerTables>();
    // A value left from before must not survive a failed read: the 9 has to become 0 although
    // there is no file.
    tables->m_EventOrder[3].sSound = 9;
    Removed removed("UI\\EventOrder.bin");
    EXPECT_EQ(tables->InitEventOrder(), 0);
    EXPECT_EQ(tables->m_EventOrder[3].sSound, 0);
}

}  // namespace
