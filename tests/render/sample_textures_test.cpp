// The sample folder's textures: every list entry it names loads, and every interface image frame
// lies inside its texture.
#include <gtest/gtest.h>

#include "base/timer_manager.h"
#include "render/texture_manager.h"
#include "support/gfx_devices.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

// The sample program first writes its data into the temporary folder, and a texture manager then
// reads it back. The checks cover what a drawing routine relies on: a named slot yields a texture,
// and a frame's source rectangle stays inside it.
TEST(SampleTextures, EveryNamedTextureLoadsAndEveryFrameFitsItsTexture) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    TimerManager clock;
    // The device is released by hand at the end, after the inner block has destroyed the store
    // that uses it.
    IDirect3DDevice9* device = test_support::MakeRecordingDevice();
    {
        TextureManager store(device);
        ASSERT_TRUE(store.Init());
        EXPECT_NE(store.m_pBlankTexture, nullptr);
        for (int i = 0; i < kUITextureCount; ++i) {
            if (store.m_UITextureName[i].szName[0] == '\0') continue;
            EXPECT_NE(store.GetUITexture(i), nullptr) << store.m_UITextureName[i].szName;
        }
        EXPECT_NE(store.GetEffectTexture(0), nullptr);
        EXPECT_NE(store.GetMeshTexture(0), nullptr);

        // An image without frames passes the loop below unchecked, so these three sets must be
        // shown to have frames.
        EXPECT_EQ(store.GetTextureSet(181)->nFrameCount, 17);
        EXPECT_GE(store.GetTextureSet(4)->nFrameCount, 6);
        EXPECT_GE(store.GetTextureSet(411)->nFrameCount, 1);
        for (int image = 0; image < kTextureSetCount; ++image) {
            const TextureSet* set = store.GetTextureSet(image);
            for (int f = 0; f < set->nFrameCount; ++f) {
                SCOPED_TRACE(testing::Message() << "image " << image << " frame " << f);
                const TextureSetFrame& frame = set->pFrames[f];
                IDirect3DTexture9* texture = store.GetUITexture(frame.nTexture);
                ASSERT_NE(texture, nullptr);
                D3DSURFACE_DESC desc{};
                texture->GetLevelDesc(0, &desc);
                // A frame may end exactly on the texture's edge. A negative sum turns into a huge
                // unsigned number in the cast and fails the check too.
                EXPECT_LE(static_cast<UINT>(frame.nSrcX + frame.nWidth), desc.Width);
                EXPECT_LE(static_cast<UINT>(frame.nSrcY + frame.nHeight), desc.Height);
            }
        }
    }
    device->Release();
}

}  // namespace
