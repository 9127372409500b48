// The scene's readers of its memo file and of the three description tables: a file longer than
// its record is read only up to it, texts end inside their fields, floats that are not finite read
// as 0, and a missing file leaves its table empty (the battlefield cameras keep their built-in
// area).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "field/core/field_core_fixture.h"
#include "field/windows/interface_files.h"

namespace field_windows_test {
namespace {

class InterfaceFiles : public field_core_test::FieldCoreTest {
protected:
    void SetUp() override {
        FieldCoreTest::SetUp();
        scene = std::make_unique<JFieldScene>();
    }
    void TearDown() override {
        scene.reset();
        FieldCoreTest::TearDown();
    }
    template <class T>
    static void Put(std::vector<uint8_t>& bytes, size_t offset, const T& value) {
        std::memcpy(bytes.data() + offset, &value, sizeof(value));
    }
    std::unique_ptr<JFieldScene> scene;
};

TEST_F(InterfaceFiles, MemosAreReadUpToTheirRecordsWithEveryLineEndingInItsField) {
    WriteBytes("UI/Memo.bin", std::vector<uint8_t>(100000, 'A'));
    scene->LoadMemo();
    const auto* last = reinterpret_cast<const uint8_t*>(&scene->m_Memos[kMemoRecordCount - 1]);
    EXPECT_EQ(last[0], 'A');
    EXPECT_EQ(last[kMemoRecordSize - 2], 'A');
    for (int line = 0; line < kMemoLineCount; ++line) {
        const auto* text = reinterpret_cast<const char*>(last + kMemoLineOffset + line * kMemoLineSize);
        EXPECT_EQ(std::strlen(text), 35u) << line;
    }

    // A missing file leaves the memos empty; a short one fills what it holds.
    std::filesystem::remove(folder.Path() / "UI" / "Memo.bin");
    scene->LoadMemo();
    EXPECT_EQ(scene->m_Memos[0].nType, 0);
    WriteBytes("UI/Memo.bin", std::vector<uint8_t>(kMemoRecordSize + 4, 7));
    scene->LoadMemo();
    EXPECT_EQ(scene->m_Memos[1].nType, 0x07070707);
    EXPECT_EQ(scene->m_Memos[1].nX, 0);
}

TEST_F(InterfaceFiles, BattlefieldCamerasKeepTheBuiltInAreaAndReadOnlyFiniteFloats) {
    EXPECT_EQ(scene->LoadBFCamPos(), 0);
    ASSERT_EQ(scene->m_AreaBoxes.count(40), 1u);
    const AreaBox& area = scene->m_AreaBoxes[40];
    EXPECT_EQ(std::vector<int>({area.nX1, area.nZ1, area.nX2, area.nZ2}),
              std::vector<int>({2110, 3619, 2112, 3676}));

    std::vector<uint8_t> file(sizeof(BFCamRecord) + 10, 0);
    file[0] = 9;
    Put(file, offsetof(BFCamRecord, Points), 12.5f);
    Put(file, offsetof(BFCamRecord, Points) + 4, std::numeric_limits<float>::infinity());
    Put(file, offsetof(BFCamRecord, fDefaultValues), std::numeric_limits<float>::quiet_NaN());
    Put(file, offsetof(BFCamRecord, nCameraValues) + 20, int32_t{-3});
    WriteBytes("UI/BFCamPos.bin", file);
    EXPECT_EQ(scene->LoadBFCamPos(), 1);
    const BFCamRecord& record = scene->m_BFCamRecords[0];
    EXPECT_EQ(record.byMapKey, 9);
    EXPECT_EQ(record.Points[0].fPosition[0], 12.5f);
    EXPECT_EQ(record.Points[0].fPosition[1], 0.0f);
    EXPECT_EQ(record.fDefaultValues[0], 0.0f);
    EXPECT_EQ(record.nCameraValues[5], -3);
    EXPECT_EQ(scene->m_BFCamRecords[1].byMapKey, 0);
}

TEST_F(InterfaceFiles, DevirDescriptionsFillTheSpotsAndClearTheirEffects) {
    scene->m_DevirSpotEffects[2][3] = 55;
    scene->m_nDevirSpotState[1] = 1;
    // Names, texts, places and values column by column; every byte of a text set.
    std::vector<uint8_t> file(5500, 'x');
    const size_t places = 5 * 64 + 5 * 1024;
    Put(file, places, 100.0f);
    Put(file, places + 4, std::numeric_limits<float>::quiet_NaN());
    Put(file, places + 40 + 16, int32_t{42});
    WriteBytes("UI/DevirDesc.bin", file);
    scene->LoadDevirDesc();
    EXPECT_EQ(std::strlen(scene->m_szDevirNames[4]), 63u);
    EXPECT_EQ(std::strlen(scene->m_szDevirTexts[0]), 1023u);
    EXPECT_EQ(scene->m_DevirSpotPos[0][0], 100.0f);
    EXPECT_EQ(scene->m_DevirSpotPos[0][1], 0.0f);
    EXPECT_EQ(scene->m_nDevirSpotEffectId[4], 42);
    EXPECT_EQ(scene->m_DevirSpotEffects[2][3], -1);
    EXPECT_EQ(scene->m_nDevirSpotState[1], 0);
}

TEST_F(InterfaceFiles, ADungeonTableShorterThanItsBlocksFillsWhatItHolds) {
    std::vector<uint8_t> file(56 * 64 + 10, 0);
    std::memcpy(file.data() + 64, "Second", 6);
    std::memcpy(file.data() + 56 * 64, "Text of one", 10);
    WriteBytes("UI/Dungeon.bin", file);
    scene->LoadDungeonTable();
    EXPECT_STREQ(scene->m_szDungeonNames[1], "Second");
    EXPECT_STREQ(scene->m_szDungeonTexts[0], "Text of on");
    EXPECT_STREQ(scene->m_szDungeonTexts[1], "");
}

}  // namespace
}  // namespace field_windows_test
