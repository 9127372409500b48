// The window positions of "UI\UIPos.bin" over the full interface: a missing file gives the default
// layout, a window at its default place is saved as -1, a file saved on a larger screen is pulled
// inside, a short file keeps the rest of the record, a whole record comes back as it was, and bad
// values (a scale not finite, steps out of range, places beyond the 16-bit fields) stay sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "base/options.h"
#include "field/core/interface_build_fixture.h"
#include "field/windows/interface_files.h"
#include "platform/fs/path_resolver.h"

namespace field_windows_test {
namespace {

class WindowPositions : public field_core_test::InterfaceBuildTest {
protected:
    void TearDown() override {
        g_fInterfaceScale = 1.0f;
        InterfaceBuildTest::TearDown();
    }
    void WriteRecord(const UIPosRecord& record, size_t size = sizeof(UIPosRecord)) {
        const auto* p = reinterpret_cast<const uint8_t*>(&record);
        WriteBytes("UI/UIPos.bin", std::vector<uint8_t>(p, p + size));
    }
    // The record on disk as its forty fields (empty when there is none).
    std::vector<int32_t> SavedFields() {
        std::vector<uint8_t> bytes;
        if (!platform::fs::ReadFile(kWindowPositionFile, bytes) || bytes.size() != sizeof(UIPosRecord))
            return {};
        std::vector<int32_t> fields(40);
        std::memcpy(fields.data(), bytes.data(), bytes.size());
        return fields;
    }
    static std::vector<int32_t> Fields(const UIPosRecord& record) {
        std::vector<int32_t> fields(40);
        std::memcpy(fields.data(), &record, sizeof(record));
        return fields;
    }
    std::pair<int, int> At(int id) {
        SControl* c = Find(id);
        return c == nullptr ? std::pair{-12345, -12345} : std::pair<int, int>{c->m_sX, c->m_sY};
    }
};

// The scene's state byte that keeps the minimap window in sight is clear.
class HiddenMinimapWorld : public JFieldScene {
public:
    HiddenMinimapWorld() { m_bMinimapShown = 0; }
};

TEST_F(WindowPositions, WithoutAFileTheWindowsTakeTheDefaultLayout) {
    Build();
    EXPECT_EQ(At(8498), (std::pair{1, 7}));
    EXPECT_EQ(At(8517), (std::pair{158, 76}));
    EXPECT_EQ(At(11777), (std::pair{1024 - Find(11777)->m_sW, 4}));
    EXPECT_EQ(At(8545), (std::pair{(1024 - 300) / 2, 20}));
    EXPECT_EQ(world->m_UIPos.nSlider11801, 120);
    EXPECT_EQ(world->m_nChatListStep, 0);

    // The scene saved its positions when it went; without them again:
    world.reset();
    std::filesystem::remove(folder.Path() / "UI" / "UIPos.bin");
    Build<HiddenMinimapWorld>();
    EXPECT_EQ(At(11777), (std::pair{-9999, -9999}));
}

TEST_F(WindowPositions, AWindowAtItsDefaultPlaceIsSavedAsMinusOne) {
    Build();
    SControl* bag = Find(8517);
    SControl* minimap = Find(11777);
    // 8517's default place is the bottom right, 11777's the right edge less 18 pixels at y 4.
    bag->SetPosition(1024 - bag->m_sW, 768 - bag->m_sH);
    minimap->SetPosition(1024 - minimap->m_sW - 18, 4);
    Find(8498)->SetPosition(300, 200);
    world->SaveWindowPositions();
    const std::vector<int32_t> fields = SavedFields();
    ASSERT_EQ(fields.size(), 40u);
    EXPECT_EQ(fields[0], 300);
    EXPECT_EQ(fields[1], 200);
    EXPECT_EQ(fields[4], -1);
    EXPECT_EQ(fields[5], -1);
    EXPECT_EQ(fields[10], -1);
    EXPECT_EQ(fields[11], -1);
    EXPECT_FALSE(folder.Exists("UI/UIPos.bin.replacing"));
}

TEST_F(WindowPositions, PlacesSavedOnALargerScreenArePulledInside) {
    UIPosRecord record = SceneStartWindowPositions();
    record.nWnd8498[0] = 1900;
    record.nWnd8498[1] = 1070;
    record.nWnd8517[0] = 1800;
    record.nWnd8517[1] = 1000;
    record.nWnd8577[0] = 1700;
    record.nWnd8577[1] = 1050;
    record.nWnd8523[0] = 1500;
    record.nWnd8523[1] = 900;
    WriteRecord(record);
    Build();
    EXPECT_EQ(At(8498), (std::pair{1024 - 250, 768 - 90}));
    EXPECT_EQ(At(8517), (std::pair{1024 - 200, 768 - 100}));
    EXPECT_EQ(At(8577), (std::pair{1024 - 44, 768 - 44}));
    if (Find(8523) != nullptr) {
        EXPECT_EQ(At(8523), (std::pair{50, 77}));
    }
}

TEST_F(WindowPositions, AShortFileKeepsTheRestOfTheRecord) {
    UIPosRecord record = SceneStartWindowPositions();
    record.nWnd8498[0] = 10;
    record.nWnd8498[1] = 20;
    record.nChatListStep = 3;
    record.fScale = 2.0f;  // beyond the 40 bytes: not read
    WriteRecord(record, 40);
    Build();
    EXPECT_EQ(At(8498), (std::pair{10, 20}));
    EXPECT_EQ(world->m_nChatListStep, 3);
    EXPECT_EQ(world->m_UIPos.fScale, 1.0f);
    EXPECT_EQ(At(11777), (std::pair{1024 - 145 - 18, 4}));
}

TEST_F(WindowPositions, AWholeRecordComesBackAsItWasRead) {
    UIPosRecord record = SceneStartWindowPositions();
    auto set = [](int32_t* pair, int x, int y) {
        pair[0] = x;
        pair[1] = y;
    };
    set(record.nWnd8498, 10, 20);
    set(record.nWnd8513, 30, 40);
    set(record.nWnd8517, 300, 200);
    set(record.nWnd8545, 120, 130);
    set(record.nWnd8545Last, 120, 130);
    record.nChatListStep = 3;
    record.nSystemListStep = 5;
    set(record.nWnd11777, 600, 50);
    record.fScale = 1.5f;
    set(record.nWnd11793, 110, 115);
    record.nSlider11801 = 77;
    record.nButton11803 = 0;
    set(record.nWnd11921, 5, 9);
    set(record.nWnd12304, 14, 222);
    set(record.nWnd8577, 400, 700);
    set(record.nWnd8256, 500, 190);
    set(record.nWnd10576, 301, 300);
    set(record.nWnd18304, 201, 310);
    set(record.nWnd18618, 101, 320);
    set(record.nWnd8523, 60, 80);
    set(record.nWnd25344, 90, 95);
    WriteRecord(record);
    Build();
    // Window 11921 takes its x from field 17 and its y from field 18.
    EXPECT_EQ(At(11921), (std::pair{5, 9}));
    EXPECT_EQ(At(8545), (std::pair{120, 130}));
    EXPECT_EQ(g_fInterfaceScale, 1.5f);
    world.reset();
    EXPECT_EQ(SavedFields(), Fields(record));
}

TEST_F(WindowPositions, BadStoredValuesStaySound) {
    UIPosRecord record = SceneStartWindowPositions();
    record.fScale = std::numeric_limits<float>::quiet_NaN();
    record.nChatListStep = 99;
    record.nSystemListStep = -5;
    record.nWnd11921[0] = 100000;
    record.nWnd11921[1] = -100000;
    WriteRecord(record);
    Build();
    EXPECT_EQ(g_fInterfaceScale, 1.0f);
    EXPECT_EQ(world->m_UIPos.fScale, 1.0f);
    EXPECT_EQ(Find(11777)->m_sW, 145);
    EXPECT_EQ(world->m_nChatListStep, 12);
    EXPECT_EQ(world->m_nSystemListStep, 0);
    EXPECT_EQ(At(11921), (std::pair{32767, -32768}));

    // 1.0 to 2.0 only (the scene going first saves its own positions).
    world.reset();
    record.fScale = 3.0f;
    WriteRecord(record);
    Build();
    EXPECT_EQ(g_fInterfaceScale, 1.0f);
}

}  // namespace
}  // namespace field_windows_test
