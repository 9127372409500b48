#include "world/model_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/timer_manager.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_ab.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "render/render_fixture.h"
#include "support/gfx_devices.h"
#include "world/jhuman.h"

namespace world_test {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

namespace {

// The game clock at a time the test sets.
class SetClock : public TimerManager {
public:
    int GetTime() override { return now; }
    int now = 0;
};

// The in-game scene with flat ground at a height the test sets.
class GroundScene : public JFieldSceneAB {
public:
    int InitializeScene() override { return 1; }
    int OnControlEvent(int, int) override { return 0; }
    float GetHeight(float, float, JGround**, int, int) override { return ground; }
    float ground = 0.0f;
};

// A character that records its turns and, for each preview draw, the render target it drew into.
class RecordingHuman : public JHuman {
public:
    void SetAngle(float fYaw, float, float) override { angles.push_back(fYaw); }
    void RenderPreview() override {
        IDirect3DSurface9* target = nullptr;
        g_pRenderDevice->m_pd3dDevice->GetRenderTarget(0, &target);
        draw_targets.push_back(target);
        if (target != nullptr) target->Release();
    }
    std::vector<float> angles;
    std::vector<const void*> draw_targets;
};

class ModelPreviewTest : public render_test::RenderDeviceTest {
protected:
    void SetUp() override {
        RenderDeviceTest::SetUp();
        ASSERT_TRUE(Create());
        SetSceneFactory([this](int) -> JScene* {
            scene = new GroundScene;
            return scene;
        });
        manager = std::make_unique<ObjectManager>();
        ASSERT_NE(scene, nullptr);
        model.SetPositionRaw(10.0f, 0.0f, 20.0f);
        // The scene camera looks at the model from the south, from a fixed eye.
        Camera().m_bFreeMode = 1;
        Camera().m_vEye = {10.0f, 5.0f, 10.0f};
        Recorder()->ClearCalls();
    }
    void TearDown() override {
        list.reset();
        manager.reset();
        SetSceneFactory({});
        RenderDeviceTest::TearDown();
    }
    JCamera& Camera() { return *manager->GetCamera(); }
    ModelPreviewList& List() {
        if (!list) list = std::make_unique<ModelPreviewList>();
        return *list;
    }
    static D3DSURFACE_DESC LevelDesc(IDirect3DTexture9* texture) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        return desc;
    }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const ModelPreview* p : List().Previews()) ids.push_back(p->GetId());
        return ids;
    }

    SetClock clock;
    RecordingHuman model;
    GroundScene* scene = nullptr;
    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<ModelPreviewList> list;
};

TEST_F(ModelPreviewTest, TheListAndEachPreviewOwnARenderTargetTexture) {
    ModelPreviewList& previews = List();
    ASSERT_NE(previews.m_pSharedTexture, nullptr);
    ASSERT_NE(previews.GetSharedSurface(), nullptr);
    D3DSURFACE_DESC shared = LevelDesc(previews.m_pSharedTexture);
    EXPECT_EQ(shared.Width, 512u);
    EXPECT_EQ(shared.Height, 512u);
    EXPECT_EQ(shared.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(shared.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(shared.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(previews.m_pSharedTexture->GetLevelCount(), 10u);
    EXPECT_EQ(previews.m_bEnabled, 1);

    previews.Add(nullptr, &model, 181, 256, 2);
    IDirect3DTexture9* own = previews.Previews()[0]->GetTexture();
    ASSERT_NE(own, nullptr);
    D3DSURFACE_DESC desc = LevelDesc(own);
    EXPECT_EQ(desc.Width, 181u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(own->GetLevelCount(), 9u);

    previews.Recreate(256);
    EXPECT_TRUE(previews.Previews().empty());
    ASSERT_NE(previews.GetSharedSurface(), nullptr);
    EXPECT_EQ(LevelDesc(previews.m_pSharedTexture).Width, 256u);
    EXPECT_EQ(previews.m_pSharedTexture->GetLevelCount(), 1u);

    // A typed size of zero or less makes no target instead of a huge one.
    previews.Recreate(-5);
    EXPECT_EQ(previews.m_pSharedTexture, nullptr);
    EXPECT_EQ(previews.GetSharedSurface(), nullptr);
}

TEST_F(ModelPreviewTest, IdsCountUpAndRemovalKeepsTheOthersInOrder) {
    ModelPreviewList& previews = List();
    EXPECT_EQ(previews.Add(nullptr, &model, 181, 256, 0), 1);
    EXPECT_EQ(previews.Add(nullptr, &model, 181, 256, 0), 2);
    EXPECT_EQ(previews.Add(nullptr, &model, 181, 256, 0), 3);
    EXPECT_TRUE(previews.Remove(1));
    EXPECT_FALSE(previews.Remove(1));
    EXPECT_FALSE(previews.Remove(99));
    EXPECT_EQ(previews.Add(nullptr, &model, 181, 256, 0), 4);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4}));
    previews.Clear();
    EXPECT_TRUE(previews.Previews().empty());
    EXPECT_EQ(previews.Add(nullptr, &model, 181, 256, 0), 5);
}

TEST_F(ModelPreviewTest, ANewPreviewFacesTheSceneCamera) {
    Camera().m_fYaw = 1.0f;
    clock.now = 5000;
    List().Add(nullptr, &model, 181, 256, 1);
    const ModelPreview& preview = *List().Previews()[0];
    EXPECT_FLOAT_EQ(preview.m_fAngle, 4.712389f - 1.0f);
    EXPECT_FLOAT_EQ(preview.m_fTargetAngle, 4.712389f - 1.0f);
    EXPECT_EQ(preview.m_dwLastUpdate, 5000u);
    EXPECT_FLOAT_EQ(preview.m_Camera.m_fYaw, 1.0f);
    EXPECT_EQ(preview.m_nPreset, 1);
}

TEST_F(ModelPreviewTest, TurningMovesHalfATurnPerSecondAndStopsOnTheTarget) {
    for (float quarter : {kPi / 2, -kPi / 2}) {
        SCOPED_TRACE(quarter);
        clock.now = 1000;
        ModelPreview preview;
        ASSERT_TRUE(preview.Create(&model, 1, 181, 256, 0));
        const float start = preview.m_fAngle;
        EXPECT_EQ(preview.Turn(quarter), quarter > 0);
        EXPECT_EQ(preview.m_bPositive, quarter > 0 ? 1 : 0);
        for (int step = 1; step <= 4; ++step) {
            clock.now += 100;
            preview.Render(List().GetSharedSurface());
            EXPECT_NEAR(preview.m_fAngle, start + step * quarter / 5, 1e-4f);
        }
        for (int step = 0; step < 2; ++step) {
            clock.now += 100;
            preview.Render(List().GetSharedSurface());
        }
        EXPECT_EQ(preview.m_fAngle, preview.m_fTargetAngle);
        EXPECT_FLOAT_EQ(preview.m_fTargetAngle, start + quarter);
        EXPECT_EQ(model.angles.back(), preview.m_fAngle);
    }
}

TEST_F(ModelPreviewTest, RotateReachesOnlyThePreviewWithTheId) {
    List().Add(nullptr, &model, 181, 256, 0);
    List().Add(nullptr, &model, 181, 256, 0);
    const float before = List().Previews()[0]->m_fTargetAngle;
    List().Rotate(7, kPi / 4);
    EXPECT_EQ(List().Previews()[0]->m_fTargetAngle, before);
    EXPECT_EQ(List().Previews()[1]->m_fTargetAngle, before);
    List().Rotate(2, -kPi / 4);
    EXPECT_EQ(List().Previews()[0]->m_fTargetAngle, before);
    EXPECT_FLOAT_EQ(List().Previews()[1]->m_fTargetAngle, before - kPi / 4);
    EXPECT_EQ(List().Previews()[1]->m_bPositive, 0);
}

TEST_F(ModelPreviewTest, PresetsFrameTheModelFromBehindItsOwnCameraEye) {
    struct Case {
        int preset;
        float lift;
        float distance;
    };
    const Case cases[] = {{0, 0.55f, 1.0f}, {1, 0.55f, 1.55f}, {2, 0.65f, 1.7f},
                          {3, 1.1f, 1.3f},  {4, 0.55f, 1.0f},  {-1, 0.55f, 1.0f}};
    scene->ground = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        ModelPreview preview;
        ASSERT_TRUE(preview.Create(&model, 1, 181, 256, c.preset));
        preview.Render(List().GetSharedSurface());
        const float y = 2.0f + c.lift;
        EXPECT_FLOAT_EQ(device->m_vLookAt.x, 10.0f);
        EXPECT_FLOAT_EQ(device->m_vLookAt.y, y);
        EXPECT_FLOAT_EQ(device->m_vLookAt.z, 20.0f);
        // Horizontal: the camera eye's height does not tilt the view.
        EXPECT_FLOAT_EQ(device->m_vEye.x, 10.0f);
        EXPECT_FLOAT_EQ(device->m_vEye.y, y);
        EXPECT_FLOAT_EQ(device->m_vEye.z, 20.0f - c.distance);
    }
}

TEST_F(ModelPreviewTest, RenderDrawsIntoTheSharedTargetCopiesTheMiddleAndPutsTheViewBack) {
    Camera().m_fYaw = 0.5f;
    List().Add(nullptr, &model, 181, 256, 0);
    List().Add(nullptr, &model, 100, 128, 0);
    IDirect3DSurface9* back = nullptr;
    Recorder()->GetRenderTarget(0, &back);
    back->Release();
    Recorder()->ClearCalls();

    List().Render();

    IDirect3DSurface9* shared = List().GetSharedSurface();
    EXPECT_EQ(model.draw_targets, (std::vector<const void*>{shared, shared}));
    std::vector<Call> calls =
        Calls({Op::kSetRenderTarget, Op::kBeginScene, Op::kClear, Op::kStretchRect, Op::kEndScene});
    ASSERT_EQ(calls.size(), 12u);
    const int edges[2][2] = {{181, 256}, {100, 128}};
    for (int i = 0; i < 2; ++i) {
        const Call* c = &calls[static_cast<size_t>(i) * 6];
        EXPECT_EQ(c[0].op, Op::kSetRenderTarget);
        EXPECT_EQ(c[0].object, shared);
        EXPECT_EQ(c[1].op, Op::kBeginScene);
        EXPECT_EQ(c[2].op, Op::kClear);
        EXPECT_EQ(c[2].args, (std::vector<uint32_t>{0, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0}));
        EXPECT_EQ(c[2].floats, (std::vector<float>{1.0f}));
        EXPECT_EQ(c[3].op, Op::kSetRenderTarget);
        EXPECT_EQ(c[3].object, back);
        EXPECT_EQ(c[4].op, Op::kStretchRect);
        EXPECT_EQ(c[4].args,
                  (std::vector<uint32_t>{105, 0, 400, 512, 0, 0, static_cast<uint32_t>(edges[i][0]),
                                         static_cast<uint32_t>(edges[i][1]), D3DTEXF_LINEAR}));
        EXPECT_EQ(c[5].op, Op::kEndScene);
    }
    // The scene's view is put back: from the eye along the camera's direction.
    EXPECT_EQ(device->m_vEye, D3DXVECTOR3(10.0f, 5.0f, 10.0f));
    EXPECT_FLOAT_EQ(device->m_vLookAt.x, 10.0f + std::cos(0.5f));
    EXPECT_FLOAT_EQ(device->m_vLookAt.y, 5.0f);
    EXPECT_FLOAT_EQ(device->m_vLookAt.z, 10.0f + std::sin(0.5f));
}

TEST_F(ModelPreviewTest, TheViewPutBackFollowsAnEyeThatEasedBackThisFrame) {
    Camera().m_bFreeMode = 0;
    Camera().m_fDistance = 2;
    Camera().m_fSavedDistance = 10;
    List().Add(nullptr, &model, 181, 256, 0);
    List().Render();
    EXPECT_FLOAT_EQ(Camera().m_fDistance, 6);
    EXPECT_FLOAT_EQ(device->m_vEye.x, Camera().m_vEye.x);
    EXPECT_FLOAT_EQ(device->m_vLookAt.x, Camera().m_vEye.x + 1.0f) << "one unit ahead of the new eye";
    EXPECT_FLOAT_EQ(device->m_vLookAt.y, Camera().m_vEye.y);
}

TEST_F(ModelPreviewTest, NothingIsDrawnWhenDisabledEmptyOrWithoutAModel) {
    List().m_bEnabled = 0;
    List().Add(nullptr, &model, 181, 256, 0);
    List().Render();
    EXPECT_TRUE(Recorder()->Calls().empty());
    List().Enable();
    List().Clear();
    List().Render();
    EXPECT_TRUE(Recorder()->Calls().empty());

    List().Add(nullptr, nullptr, 181, 256, 0);
    List().Render();
    EXPECT_TRUE(Calls({Op::kBeginScene, Op::kStretchRect}).empty());
    EXPECT_TRUE(model.angles.empty());
}

TEST_F(ModelPreviewTest, APreviewWithoutTextureOrTargetTurnsButDrawsNothing) {
    // A size the device cannot make still gives a preview; drawing it must not reach the missing
    // texture.
    List().Add(nullptr, &model, 0, 256, 0);
    ASSERT_EQ(List().Previews()[0]->GetTexture(), nullptr);
    List().Render();
    EXPECT_EQ(model.angles.size(), 1u);
    EXPECT_TRUE(Calls({Op::kBeginScene, Op::kStretchRect}).empty());

    List().Recreate(0);
    List().Add(nullptr, &model, 181, 256, 0);
    List().Render();
    EXPECT_EQ(model.angles.size(), 2u);
    EXPECT_TRUE(Calls({Op::kBeginScene, Op::kStretchRect}).empty());
}

TEST_F(ModelPreviewTest, TheInGameSceneReachesThePreviewsOnlyThroughASetField) {
    GroundScene field;
    EXPECT_EQ(field.m_pModelPreviews, nullptr);
    EXPECT_EQ(field.AddModelPreview(&model, 181, 256, 0), 0);
    field.RotateModelPreview(1, kPi / 4);
    EXPECT_FALSE(field.RemoveModelPreview(1));

    // The scene releases and deletes a list it holds (a leak would fail under the sanitizer).
    field.m_pModelPreviews = new ModelPreviewList;
    EXPECT_EQ(field.AddModelPreview(&model, 181, 256, 0), 1);
    EXPECT_EQ(field.AddModelPreview(&model, 181, 256, 0), 2);
    field.RotateModelPreview(2, kPi / 4);
    EXPECT_EQ(field.m_pModelPreviews->Previews()[1]->m_bPositive, 1);
    EXPECT_TRUE(field.RemoveModelPreview(1));
    EXPECT_EQ(field.m_pModelPreviews->Previews().size(), 1u);
}

// On the OpenGL device: what the model draws into the shared target arrives, middle columns only,
// in the preview's own texture.
class ModelPreviewGl : public test_support::GlDeviceTest {
protected:
    // Draws green left of the copied columns, red up to column 250 and blue beyond.
    class BandedHuman : public JHuman {
    public:
        explicit BandedHuman(ModelPreviewGl* test) : test_(test) {}
        void RenderPreview() override {
            test_->DrawQuad(test_support::ScreenQuad(0, 0, 105, 512, 0xFF00FF00));
            test_->DrawQuad(test_support::ScreenQuad(105, 0, 250, 512, 0xFFFF0000));
            test_->DrawQuad(test_support::ScreenQuad(250, 0, 512, 512, 0xFF0000FF));
        }

    private:
        ModelPreviewGl* test_;
    };

    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        render_ = std::make_unique<RenderDevice>(static_cast<int>(kWidth), static_cast<int>(kHeight), 32, 0);
        device_->AddRef();
        render_->m_pd3dDevice = device_;
        g_pCurrentScene.store(&scene_);
    }
    void TearDown() override {
        g_pCurrentScene.store(nullptr);
        if (render_) {
            render_->m_pd3dDevice->Release();
            render_->m_pd3dDevice = nullptr;
            render_.reset();
        }
        GlDeviceTest::TearDown();
    }

    GroundScene scene_;
    std::unique_ptr<RenderDevice> render_;
};

TEST_F(ModelPreviewGl, ThePreviewTextureShowsTheMiddleOfTheSharedTarget) {
    BandedHuman model(this);
    // The game's depth buffer is the screen's, at least as large as the shared target.
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->CreateDepthStencilSurface(512, 512, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE, &depth,
                                                 nullptr),
              D3D_OK);
    device_->SetDepthStencilSurface(depth);
    depth->Release();
    ModelPreviewList previews;
    ASSERT_NE(previews.GetSharedSurface(), nullptr);
    ModelPreview preview;
    ASSERT_TRUE(preview.Create(&model, 1, 181, 256, 0));
    preview.Render(previews.GetSharedSurface());

    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(preview.GetTexture()->GetSurfaceLevel(0, &surface), D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadBack(surface);
    surface->Release();
    ASSERT_EQ(pixels.size(), 181u * 256u);
    auto at = [&](UINT x, UINT y) { return pixels[y * 181 + x]; };
    // Column 250 of the target lands near column (250 - 105) * 181 / 295 = 89.
    for (UINT y : {0u, 128u, 255u}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(test_support::ColorNear(at(0, y), 0xFFFF0000, 8));
        EXPECT_TRUE(test_support::ColorNear(at(85, y), 0xFFFF0000, 8));
        EXPECT_TRUE(test_support::ColorNear(at(93, y), 0xFF0000FF, 8));
        EXPECT_TRUE(test_support::ColorNear(at(180, y), 0xFF0000FF, 8));
    }
}

}  // namespace
}  // namespace world_test
