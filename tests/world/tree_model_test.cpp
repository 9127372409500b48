// Trees: the skin type, model and billboard from the mesh-table name, the tree scale table and the
// level-of-detail factor, and the main pass's cross-fade of model and billboard by distance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tree_fixture.h"

namespace world_test {
namespace {

TEST_F(TreeTest, TheNameGivesSkinTypeModelAndVariant) {
    struct Case {
        const char* name;
        int skin_type, model, variant;
    } cases[] = {
        {"Ani\\Tree\\TR05ab0201", 104, 2, 1}, {"Ani\\Tree\\Fx03ab0402", 118, 4, 2},
        {"Ani\\Tree\\TWab..0101", 22, 1, 1},  {"", 100, 1, 1},
        {"Ani\\Tree\\ZZ01ab0303", 100, 1, 1}, {"Ani\\Tree\\MTqq..0101", 100, 1, 1},
    };
    for (const Case& c : cases) {
        JTree tree(c.name, 0);
        EXPECT_EQ(tree.m_sSkinType, c.skin_type) << c.name;
        EXPECT_EQ(tree.m_sModelNumber, c.model) << c.name;
        EXPECT_EQ(tree.m_nTextureVariant, c.variant) << c.name;
    }
    // Variant 1 looks for the billboard image ending in 51.
    JTree listed("Ani\\Tree\\TR05ab0201", 0);
    EXPECT_GE(listed.m_sBillboardTexture, 0);
    JTree unlisted("Ani\\Tree\\TR05ab0202", 0);
    EXPECT_EQ(unlisted.m_sBillboardTexture, -1);
}

TEST_F(TreeTest, TheScaleTableSetsHalfSizesAndSlotAndHeightSetsTheDetailFactor) {
    ScaleRecord(0, "TR05ab02", 12, 12, 0.5f, 3);
    ScaleRecord(1, "TR05ab03", 12, 18, 0, 0);
    ScaleRecord(2, "TR05ab04", 12, 40, 0, 0);
    ScaleRecord(3, "TR05ab05", 0.1f, 40, 0, 7);
    struct Case {
        const char* name;
        float half_height, lod;
        int slot;
    } cases[] = {{"Ani\\Tree\\TR05ab0201", 6, 2, 3},
                 {"Ani\\Tree\\TR05ab0301", 9, 3, 0},
                 {"Ani\\Tree\\TR05ab0401", 20, 5, 0},
                 {"Ani\\Tree\\TR05ab0501", 1, 1, 7},
                 {"Ani\\Tree\\Fx03ab0401", 1, 15, 0}};
    for (const Case& c : cases) {
        JTree tree(c.name, 0);
        tree.Init();
        EXPECT_FLOAT_EQ(tree.m_fHalfHeight, c.half_height) << c.name;
        EXPECT_FLOAT_EQ(tree.m_fLodFactor, c.lod) << c.name;
        EXPECT_EQ(tree.m_sMotionSlot, c.slot) << c.name;
    }
}

TEST_F(TreeTest, ModelAndBillboardCrossFadeByDistance) {
    auto tree = Tree();
    ASSERT_NE(tree->m_pModel, nullptr);
    uint32_t colour = 0;
    // The near half of the band: the model, then the billboard over it.
    EXPECT_EQ(Frame(*tree, 2500, &colour), "MB");
    EXPECT_EQ(colour >> 24, 57u);
    EXPECT_NEAR(tree->m_pModel->m_Material.Diffuse.a, 1100.0f / 1296.0f, 1e-4);
    // The far half: the billboard first.
    EXPECT_EQ(Frame(*tree, 3000), "BM");
    EXPECT_EQ(Frame(*tree, 4000, &colour), "B");
    EXPECT_EQ(colour >> 24, 255u);
    EXPECT_EQ(Frame(*tree, 5650, &colour), "B");
    EXPECT_EQ(colour >> 24, 127u);
    EXPECT_EQ(Frame(*tree, 6400), "");
    EXPECT_EQ(Frame(*tree, 1000), "M");
    // The eye inside the trunk draws nothing.
    EXPECT_EQ(Frame(*tree, 3), "");
}

TEST_F(TreeTest, TheLargePassDrawsTheBillboardWithinItsLimit) {
    auto tree = Tree();
    tree->m_fLodFactor = 2;
    for (float d2 : {1000.0f, 7900.0f}) {
        LookFrom({0, 0, -std::sqrt(d2)}, {0, 0, 0});
        tree->FrameMove();
        recorder->ClearCalls();
        EXPECT_EQ(tree->RenderLarge(), 1);
        EXPECT_EQ(Calls({Op::kDraw}).size(), 1u) << d2;
    }
    LookFrom({0, 0, -std::sqrt(8100.0f)}, {0, 0, 0});
    tree->FrameMove();
    recorder->ClearCalls();
    tree->RenderLarge();
    EXPECT_TRUE(Calls({Op::kDraw}).empty());
}

}  // namespace
}  // namespace world_test
