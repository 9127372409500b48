// The render device and its texture store: made by Create, its targets released and made again
// with the device's resources, and label text drawn through the text-surface quad.
#include <gtest/gtest.h>

#include <filesystem>

#include "render/jfont.h"
#include "render/render_fixture.h"
#include "render/texture_manager.h"

namespace {

using render_test::RenderDeviceTest;

// The store outlives a release of the device's resources; just its targets go and come back. The
// same store pointer is therefore used on both sides of the release.
TEST_F(RenderDeviceTest, CreateMakesTheTextureStoreAndTheDeviceResourcesCarryItsTargets) {
    ASSERT_TRUE(Create());
    TextureManager* store = device->m_pTextureManager;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(g_pTextureManager, store);
    ASSERT_NE(store->m_pShadowSurface[0], nullptr);
    D3DSURFACE_DESC desc{};
    store->m_pShadowSurface[0]->GetDesc(&desc);
    EXPECT_EQ(desc.Width, static_cast<UINT>(device->m_nTargetEdge));
    EXPECT_NE(store->GetTextureSet(181), nullptr);

    device->ReleaseDeviceResources();
    EXPECT_EQ(store->m_pShadowSurface[0], nullptr);
    EXPECT_EQ(store->m_pUITargetTexture[2], nullptr);
    EXPECT_EQ(device->RestoreDeviceResources(), S_OK);
    EXPECT_NE(store->m_pShadowSurface[0], nullptr);
    EXPECT_NE(store->m_pUITargetTexture[2], nullptr);

    // Destroying the device clears the global store pointer too. The local pointer is not read
    // after this point.
    device.reset();
    EXPECT_EQ(g_pTextureManager, nullptr);
}

TEST_F(RenderDeviceTest, AMissingTextureListEndsCreate) {
    // The list is removed before Create reads it, and its absence is enough to make the creation
    // fail.
    std::filesystem::remove(folder.Path() / "Texture/MeshTextureList.bin");
    EXPECT_FALSE(Create());
}

TEST_F(RenderDeviceTest, LabelsDrawTheirLinesAsTextSurfaceQuads) {
    ASSERT_TRUE(Create());
    JFont label;
    ASSERT_EQ(label.SetText("Veyl", 0xFFFFFFFF), 1);
    // Clears what was recorded earlier, so the single draw counted below belongs to the label's
    // one line.
    Recorder()->ClearCalls();
    ASSERT_EQ(label.Draw(10, 20, 0), 1);
    auto draws = Recorder()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto v = draws[0]->Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, static_cast<float>(label.nLineWidth[0]));
    EXPECT_FLOAT_EQ(v[1].tex[0][0], (label.nLineWidth[0] + 0.5f) / static_cast<float>(g_nTextSurfaceWidth));
    EXPECT_EQ(draws[0]->textures[0], label.pTexture);
}

}  // namespace
