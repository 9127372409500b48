// Interface sprite drawing on the recording device: what each sprite type sends (vertices,
// textures, states), captions, the quad family and the layer pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gfx/rec/recording_device.h"
#include "render/jfont3_manager.h"
#include "render/text_styles.h"
#include "scene/jscene.h"
#include "sprite_fixture.h"
#include "support/gfx_devices.h"
#include "ui/scontrol_container.h"
#include "world/jhuman_container.h"
#include "world/ui_layers.h"

namespace {

using platform::gfx::rec::Call;
using platform::gfx::rec::DrawnVertex;
using platform::gfx::rec::Op;
using platform::gfx::rec::RecordingDevice;
using sprite_test::Solid;

// Texture coordinates in these tests are source pixels divided by this size, so x = 8 becomes 8/64
// and y = 4 becomes 4/32.
constexpr int kSheet = 3;  // UI slot of a 64 x 32 sheet
// The image set most tests draw from. Frame 0 is the 16 x 8 piece at (8, 4) of the sheet, with a
// drawing offset of (2, 1); frame 1 is the whole sheet without an offset.
constexpr int kImage = 10;

struct Pt {
    float x, y;
};

// Each test starts with a visible sprite of type 4 at (20, 10), 32 x 16 in size, and an empty call
// record. Tests change single fields of the sprite, draw it through render_ and read back what
// reached the recording device.
class SpriteRecipe : public ::testing::Test, public sprite_test::SpriteDeviceFixture {
protected:
    void SetUp() override {
        rec_ = test_support::MakeRecordingDevice(64, 64);
        Build(rec_, 64, 64);
        AddTexture(kSheet, "sheet.jit", Solid(64, 32, 0xFFFFFFFF));
        AddTexture(4, "other.jit", Solid(16, 16, 0xFF808080));
        AddImage(kImage, {{kSheet, 8, 4, 16, 8, 2, 1}, {kSheet, 0, 0, 64, 32, 0, 0}});
        AddImage(11, {{4, 4, 4, 8, 8, 0, 0}});
        sprite_.Init(4, kImage, 20, 10, 32, 16, 0xFF102030);
        // Building the device and adding textures may leave calls behind, and the tests count from
        // zero.
        rec_->ClearCalls();
    }
    void TearDown() override { Teardown(); }

    // Expects exactly one draw since the last ClearCalls. With no draw it returns an empty list
    // instead of indexing into nothing, so callers check the size before they read a vertex.
    std::vector<DrawnVertex> OnlyDraw() {
        auto draws = rec_->Draws();
        EXPECT_EQ(draws.size(), 1u);
        return draws.empty() ? std::vector<DrawnVertex>{} : draws[0]->Vertices();
    }
    // Looks for an exact match, arguments included, anywhere since the last ClearCalls. It says
    // nothing about order, and a state the cache swallowed is not found.
    bool Has(const Call& call) {
        for (const Call& c : rec_->Calls())
            if (c == call) return true;
        return false;
    }
    IDirect3DTexture9* Slot(int i) { return store_->m_pUITexture[i]; }
    // The size assertion ends only this helper and not the test that called it. A test that goes
    // on to index the vertices has to assert the size itself.
    static void ExpectCorners(const std::vector<DrawnVertex>& v, const std::vector<Pt>& corners) {
        ASSERT_EQ(v.size(), corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(v[i].x, corners[i].x, 1e-3) << i;
            EXPECT_NEAR(v[i].y, corners[i].y, 1e-3) << i;
        }
    }

    RecordingDevice* rec_ = nullptr;
    UISprite sprite_;
};

TEST_F(SpriteRecipe, InvisibleNullAndUnknownSpritesDrawNothing) {
    sprite_test::RecordingLabels labels;
    sprite_test::ReadyLabel font(40);
    sprite_.pFont = &font;
    std::snprintf(sprite_.szCaption, sizeof sprite_.szCaption, "OK");
    // Visibility is an exact comparison with 1, so other non-zero values hide the sprite as well.
    for (uint8_t visible : {0, 2, 255}) {
        sprite_.bVisible = visible;
        render_->DrawSprite(&sprite_);
    }
    render_->DrawSprite(nullptr);
    // A hidden or null sprite is turned away before any state is set. For the unknown type below,
    // only draws and labels are checked, so state calls are allowed there.
    EXPECT_TRUE(rec_->Calls().empty());
    sprite_.bVisible = 1;
    sprite_.nType = 16;
    render_->DrawSprite(&sprite_);
    EXPECT_TRUE(rec_->Draws().empty());
    EXPECT_TRUE(labels.draws.empty());
}

TEST_F(SpriteRecipe, FrameTypesStretchTheirFrameOverTheRectangleWithHalfTexelInsets) {
    struct Case {
        uint32_t type;
        DWORD filter, mip;
    } cases[] = {{4, D3DTEXF_POINT, D3DTEXF_NONE},
                 {6, D3DTEXF_POINT, D3DTEXF_NONE},
                 {12, D3DTEXF_POINT, D3DTEXF_NONE},
                 {14, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
                 {15, D3DTEXF_LINEAR, D3DTEXF_LINEAR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The types share most of their states. Without an empty cache, the second type would send
        // nothing for them and the checks with Has would fail.
        render_->ResetStateCache();
        rec_->ClearCalls();
        sprite_.nType = c.type;
        sprite_.fSrcOffsetX = 1;
        render_->DrawSprite(&sprite_);
        auto v = OnlyDraw();
        // The frame's offset (2, 1) moves the sprite from (20, 10) to (22, 11), and the sprite's
        // own size of 32 x 16, not the frame's 16 x 8, gives the far corner (54, 27).
        ExpectCorners(v, {{22, 11}, {54, 11}, {54, 27}, {22, 27}});
        // The source offset of 1 shifts the frame's columns from 8..24 to 9..25. Each side is then
        // pulled in by half a texel, giving 9.5/64 to 24.5/64, so that filtering does not pick up
        // neighbouring texels of the sheet.
        const float left = 9.0f / 64 + 0.5f / 64, right = 25.0f / 64 - 0.5f / 64;
        const float top = 4.0f / 32 + 0.5f / 32, bottom = 12.0f / 32 - 0.5f / 32;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].tex[0][0], left);
        EXPECT_FLOAT_EQ(v[2].tex[0][0], right);
        EXPECT_FLOAT_EQ(v[0].tex[0][1], top);
        EXPECT_FLOAT_EQ(v[2].tex[0][1], bottom);
        EXPECT_EQ(v[3].diffuse, 0xFF102030u);
        EXPECT_EQ(rec_->Draws()[0]->textures[0], Slot(kSheet));
        EXPECT_EQ(rec_->Draws()[0]->fvf, static_cast<DWORD>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
        EXPECT_TRUE(Has(platform::gfx::rec::SamplerState(0, D3DSAMP_MAGFILTER, c.filter)));
        EXPECT_TRUE(Has(platform::gfx::rec::SamplerState(0, D3DSAMP_MIPFILTER, c.mip)));
        EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_ALPHAREF, 0xDD)));
        EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_ALPHABLENDENABLE, 1)));
        // With this comparison each pixel passes the alpha test, so the reference value of 0xDD
        // has no effect and blending alone decides how the sprite looks.
        EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS)));
        EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_ZWRITEENABLE, 0)));
    }
}

TEST_F(SpriteRecipe, SpritesWithoutAnImageArePlainRectanglesOrSweeps) {
    // Set 2 is drawn as a plain coloured rectangle: no texture, and no frame offset, so it starts
    // at (20, 10) itself. Set 500 further down has no frames either, yet draws nothing.
    sprite_.nImageSet = 2;
    render_->DrawSprite(&sprite_);
    auto v = OnlyDraw();
    ExpectCorners(v, {{20, 10}, {52, 10}, {52, 26}, {20, 26}});
    EXPECT_EQ(v[1].diffuse, 0xFF102030u);
    EXPECT_EQ(rec_->Draws()[0]->textures[0], nullptr);

    // A frame whose texture does not load, a missing frame, an empty image: nothing.
    for (int frame : {-1, 2, 99}) {
        rec_->ClearCalls();
        sprite_.nImageSet = kImage;
        // The set has frames 0 and 1, so 2 is the first number past the end, and -1 checks the
        // lower bound.
        sprite_.nFrame = frame;
        render_->DrawSprite(&sprite_);
        EXPECT_TRUE(rec_->Draws().empty()) << frame;
    }
    rec_->ClearCalls();
    sprite_.nImageSet = 500;
    sprite_.nFrame = 0;
    render_->DrawSprite(&sprite_);
    EXPECT_TRUE(rec_->Draws().empty());
}

TEST_F(SpriteRecipe, FramesTurnAboutTheirCentreOnlyBeyondATenthOfARadian) {
    for (float angle : {0.05f, 0.1f, -0.1f, 0.2f, -1.0f}) {
        SCOPED_TRACE(angle);
        rec_->ClearCalls();
        sprite_.fRotation = angle;
        render_->DrawSprite(&sprite_);
        auto v = OnlyDraw();
        // The limit itself does not turn the frame: 0.1 and -0.1 still give the upright rectangle,
        // and the sign plays no part in the comparison.
        if (std::fabs(angle) <= 0.1f) {
            ExpectCorners(v, {{22, 11}, {54, 11}, {54, 27}, {22, 27}});
            continue;
        }
        // The turn is about the centre of the shifted rectangle, (22 + 16, 11 + 8) = (38, 19).
        // With y pointing down, a positive angle turns clockwise on screen. At 0.2 the top-left
        // corner moves from (22, 11) to about (23.91, 7.98).
        const float c = std::cos(angle), s = std::sin(angle);
        std::vector<Pt> turned;
        for (Pt d : std::vector<Pt>{{-16, -8}, {16, -8}, {16, 8}, {-16, 8}})
            turned.push_back({38 + d.x * c - d.y * s, 19 + d.x * s + d.y * c});
        ExpectCorners(v, turned);
    }
}

TEST_F(SpriteRecipe, SweepsFillAClockwiseSectorFromTwelveOClock) {
    // For this type fRotation is not an angle but the filled fraction of the circle, and the fan
    // starts at the rectangle's centre, (40, 20).
    sprite_.Init(10, -1, 0, 0, 80, 40, 0x80FF0000);
    // Each eighth of the sweep ends on a corner or an edge midpoint, and between them the end
    // point moves evenly along the edge. For 0.3, two eighths reach (80, 20); the remaining 0.05
    // is 0.4 of an eighth, so 0.4 * 20 = 8 more pixels give (80, 28). For 0.6, four eighths reach
    // (40, 40) and 0.8 * 40 = 32 pixels to the left give (8, 40).
    struct Case {
        float fraction;
        std::vector<Pt> fan;
    } cases[] = {
        {0.0f, {}},
        {1.2f, {}},
        {0.125f, {{40, 20}, {40, 0}, {80, 0}}},
        {0.0625f, {{40, 20}, {40, 0}, {60, 0}}},
        {0.3f, {{40, 20}, {40, 0}, {80, 0}, {80, 20}, {80, 28}}},
        {0.6f, {{40, 20}, {40, 0}, {80, 0}, {80, 20}, {80, 40}, {40, 40}, {8, 40}}},
        {1.0f, {{40, 20}, {40, 0}, {80, 0}, {80, 20}, {80, 40}, {40, 40}, {0, 40}, {0, 20}, {0, 0}, {40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        rec_->ClearCalls();
        sprite_.fRotation = c.fraction;
        render_->DrawSprite(&sprite_);
        auto draws = rec_->Draws();
        // Without an image, a fraction of 0 and one above 1 both draw nothing. With an image, a
        // fraction above 1 fills the rectangle, as the last part of the test shows.
        if (c.fan.empty()) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->type, D3DPT_TRIANGLEFAN);
        // A fan of n points has n - 2 triangles: the full circle lists the top point twice to
        // close itself, so 10 points make 8.
        EXPECT_EQ(draws[0]->primitive_count, c.fan.size() - 2);
        ExpectCorners(draws[0]->Vertices(), c.fan);
        EXPECT_EQ(draws[0]->textures[0], nullptr);
        EXPECT_EQ(draws[0]->Vertices()[0].diffuse, 0x80FF0000u);
    }

    // With an image, a fraction above 1 fills the whole rectangle and each point samples the same
    // place of the frame.
    rec_->ClearCalls();
    sprite_.Init(10, kImage, 0, 0, 80, 40, 0xFFFFFFFF);
    sprite_.nFrame = 0;
    sprite_.fRotation = 1.2f;
    render_->DrawSprite(&sprite_);
    auto draws = rec_->Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto v = draws[0]->Vertices();
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(draws[0]->textures[0], Slot(kSheet));
    EXPECT_NEAR(v[0].x, 42, 1e-4);                  // the frame's offset (2, 1) moves the rectangle
    EXPECT_NEAR(v[0].tex[0][0], 16.0f / 64, 1e-6);  // source centre (16, 8)
    EXPECT_NEAR(v[0].tex[0][1], 8.0f / 32, 1e-6);
    // Sweeps sample the frame without the half-texel inset of the plain frame types: the corner is
    // 8 + 16 = 24, not 23.5.
    EXPECT_NEAR(v[2].tex[0][0], 24.0f / 64, 1e-6);  // top-right corner of the source
    EXPECT_NEAR(v[2].tex[0][1], 4.0f / 32, 1e-6);
    EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_ALPHABLENDENABLE, 0)));  // switched off after
}

TEST_F(SpriteRecipe, CaptionsAreCentredOnTheFirstLineOrPlacedByTheirOffset) {
    sprite_test::RecordingLabels labels;
    sprite_test::ReadyLabel font(40);
    // Taken from the font table at run time, so the expected rows follow the table instead of a
    // fixed number.
    const int height = g_nFontHeight[0];
    // The label is 40 wide and the sprite 32, so centring gives x = (32 - 40) * 0.5 + 20 = 16,
    // with 4 pixels hanging over on each side. A non-zero offset replaces the horizontal centring:
    // 20 + 6 = 26. Type 10 centres with a fixed height of 12 and then adds (4, 2), which gives
    // (20, 14).
    struct Case {
        uint32_t type;
        int8_t offset;
        int x, y;
        size_t quads;  // 1 plain, 2 shadow, 5 outline, 6 outline and shadow
    } cases[] = {
        {5, 0, static_cast<int>((32 - 40) * 0.5f + 20), static_cast<int>((16 - height) * 0.5f + 10), 1},
        {5, 6, 26, static_cast<int>((16 - height) * 0.5f + 10), 1},
        {11, 0, static_cast<int>((32 - 40) * 0.5f + 20), static_cast<int>((16 - height) * 0.5f + 10), 2},
        {13, 0, static_cast<int>((32 - 40) * 0.5f + 20), static_cast<int>((16 - height) * 0.5f + 10), 6},
        {10, 0, static_cast<int>((32 - 40) * 0.5f + 20) + 4, static_cast<int>((16 - 12) * 0.5f + 10) + 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " offset " << int{c.offset});
        labels.draws.clear();
        sprite_.nType = c.type;
        sprite_.cCaptionOffsetX = c.offset;
        sprite_.pFont = &font;
        std::snprintf(sprite_.szCaption, sizeof sprite_.szCaption, "OK");
        render_->DrawSprite(&sprite_);
        ASSERT_EQ(labels.draws.size(), 1u);
        // The caption's own quad comes last, on top of its shadow and outline, so its position is
        // read from the back of the list.
        const LabelQuad& text = labels.draws[0].back();
        EXPECT_EQ(labels.draws[0].size(), c.quads);
        EXPECT_EQ(text.x, c.x);
        EXPECT_EQ(text.y, c.y - 1);  // edition 0 draws labels a pixel higher
    }
    // No caption text, or no font: no label.
    labels.draws.clear();
    sprite_.szCaption[0] = '\0';
    render_->DrawSprite(&sprite_);
    sprite_.pFont = nullptr;
    std::snprintf(sprite_.szCaption, sizeof sprite_.szCaption, "OK");
    render_->DrawSprite(&sprite_);
    EXPECT_TRUE(labels.draws.empty());
    // Text types draw the font at the sprite's place with their own style.
    sprite_.Init(3, -1, 7.9f, 5.2f, 0, 0, 0xFFFFFFFF);
    sprite_.pFont = &font;
    rec_->ClearCalls();
    render_->DrawSprite(&sprite_);
    ASSERT_EQ(labels.draws.size(), 1u);
    // The position is cut down to whole pixels and not rounded: 7.9 becomes 7.
    EXPECT_EQ(labels.draws[0].back().x, 7);
    // Six quads mean that this type gives its text an outline and a shadow. The sprite has no
    // frame, so nothing but the label is drawn.
    EXPECT_EQ(labels.draws[0].size(), 6u);
    EXPECT_TRUE(rec_->Draws().empty());
}

TEST_F(SpriteRecipe, MaskedFramesShowTheMinimapOrATargetThroughTheFrame) {
    // UI slot 0 holds the minimap picture, which a masked frame shows when its target slot is -1.
    AddTexture(0, "map.jit", Solid(256, 256, 0xFF0000FF));
    ASSERT_TRUE(store_->CreateRenderTargets());
    sprite_.Init(8, kImage, 20, 10, 32, 16, 0xFFFFFFFF);
    struct Case {
        int16_t slot;
        IDirect3DBaseTexture9* shown;
    } cases[] = {{-1, nullptr}, {1, store_->m_pUITargetTexture[1]}, {2, store_->m_pUITargetTexture[2]}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.slot);
        rec_->ClearCalls();
        sprite_.sTargetSlot = c.slot;
        sprite_.fSrcOffsetX = 5;  // not applied to masked frames
        render_->DrawSprite(&sprite_);
        // The table holds null for the minimap case; its expected texture is filled in here from
        // UI slot 0.
        if (c.slot < 0) c.shown = Slot(0);
        auto draws = rec_->Draws();
        ASSERT_EQ(draws.size(), 1u);
        // Stage 0 carries the picture that is shown and stage 1 the interface frame that masks it,
        // so each vertex needs two coordinate pairs.
        EXPECT_EQ(draws[0]->textures[0], c.shown);
        EXPECT_EQ(draws[0]->textures[1], Slot(kSheet));
        EXPECT_EQ(draws[0]->fvf, static_cast<DWORD>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2));
        auto v = draws[0]->Vertices();
        ExpectCorners(v, {{22, 11}, {54, 11}, {54, 27}, {22, 27}});
        // The picture is sampled from 0.01 to 0.99, a little inside its borders, whatever the size
        // of the texture.
        EXPECT_FLOAT_EQ(v[0].tex[0][0], 0.01f);  // the shown texture whole
        EXPECT_FLOAT_EQ(v[2].tex[0][1], 0.99f);
        EXPECT_FLOAT_EQ(v[0].tex[1][0], 8.0f / 64);
        // The far corner of the mask is half a texel further out and rounded: 24.5 / 64 =
        // 0.3828125 becomes 0.3828. The tolerance of 1e-6 is smaller than that difference, so an
        // unrounded value would fail.
        EXPECT_NEAR(v[2].tex[1][0], 0.3828f, 1e-6);  // (8 + 16 + 0.5) / 64 to four decimals
        EXPECT_NEAR(v[2].tex[1][1], 0.3906f, 1e-6);  // (4 + 8 + 0.5) / 32
        // Afterwards the 2-D preset, stage 1 off and unbound.
        auto calls = rec_->Calls();
        auto draw_at =
            std::find_if(calls.begin(), calls.end(), [](const Call& k) { return k.op == Op::kDraw; });
        // Only calls after the draw count here. If stage 1 stayed on, the next sprite with a
        // single texture would still be combined with this mask.
        std::vector<Call> after(draw_at + 1, calls.end());
        EXPECT_NE(std::find(after.begin(), after.end(),
                            platform::gfx::rec::StageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE)),
                  after.end());
        EXPECT_NE(std::find(after.begin(), after.end(), platform::gfx::rec::TextureCall(1, nullptr)),
                  after.end());
    }
    // A slot outside the three targets shows nothing.
    rec_->ClearCalls();
    sprite_.sTargetSlot = 3;
    render_->DrawSprite(&sprite_);
    EXPECT_TRUE(rec_->Draws().empty());
}

TEST_F(SpriteRecipe, DualFramesMultiplyTwoImagesInOneQuad) {
    sprite_.Init(9, kImage, 20, 10, 32, 16, 0xFFFFFFFF);
    // For this type nMeshId does not name a mesh but the second image set: 11 is the 8 x 8 piece
    // at (4, 4) of the other texture.
    sprite_.nMeshId = 11;
    render_->DrawSprite(&sprite_);
    auto draws = rec_->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->textures[0], Slot(kSheet));
    EXPECT_EQ(draws[0]->textures[1], Slot(4));
    auto v = draws[0]->Vertices();
    EXPECT_FLOAT_EQ(v[0].tex[0][0], 8.0f / 64);
    EXPECT_FLOAT_EQ(v[0].tex[1][0], 4.0f / 16);
    // 12.5 / 16 is 0.78125, and the halfway case ends at 0.7812, not 0.7813.
    EXPECT_NEAR(v[2].tex[1][1], 0.7812f, 1e-6);  // (4 + 8 + 0.5) / 16 to four decimals
    rec_->ClearCalls();
    sprite_.nMeshId = 12;  // the second image has no frames
    render_->DrawSprite(&sprite_);
    EXPECT_TRUE(rec_->Draws().empty());
}

TEST_F(SpriteRecipe, CentredAndTextSurfaceQuadsPlaceTheirCorners) {
    IDirect3DTexture9* sheet = store_->GetUITexture(kSheet);
    // The position is the quad's centre, and the last argument scales its size: 16 x 8 at 0.5 is 8
    // x 4 around (30, 20), hence (26, 18) to (34, 22).
    render_->DrawCentredQuad(8, 4, 16, 8, 30, 20, 16, 8, sheet, 0xFFFFFFFF, 1, 0, 0.5f);
    auto v = OnlyDraw();
    ExpectCorners(v, {{26, 18}, {34, 18}, {34, 22}, {26, 22}});
    EXPECT_FLOAT_EQ(v[1].tex[0][0], 24.0f / 64);
    EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_ALPHAREF, 0xAA)));
    rec_->ClearCalls();
    // Only the last argument but one differs from the first call. At 0.5 each vertex samples the
    // midpoint of an edge instead of a corner: the first reads the middle of the top edge, (8 + 8,
    // 4), and the second the middle of the right edge, row 4 + 4.
    render_->DrawCentredQuad(8, 4, 16, 8, 30, 20, 16, 8, sheet, 0xFFFFFFFF, 1, 0.5f, 0.5f);
    v = OnlyDraw();
    EXPECT_FLOAT_EQ(v[0].tex[0][0], 16.0f / 64);  // the diamond samples the edge midpoints
    EXPECT_FLOAT_EQ(v[0].tex[0][1], 4.0f / 32);
    EXPECT_FLOAT_EQ(v[1].tex[0][1], 8.0f / 32);

    // DrawQuad divides source pixels by the size of the text surface, not of the texture it is
    // given, so the 64 x 32 sheet plays no part in these coordinates.
    const float w = static_cast<float>(g_nTextSurfaceWidth), h = static_cast<float>(g_nTextSurfaceHeight);
    rec_->ClearCalls();
    // Here (10, 20) is the top-left corner. The horizontal scale of 1.5 widens 40 pixels to 60 and
    // the height stays at 14. Half a texel is added to both ends of the source: 0 + 40 + 0.5 =
    // 40.5 across and 15 + 14 + 0.5 = 29.5 down.
    render_->DrawQuad(0, 15, 40, 14, 10, 20, sheet, 0xFFFFFFFF, 1.5f, 1.0f, 0, 0);
    v = OnlyDraw();
    ExpectCorners(v, {{10, 20}, {70, 20}, {70, 34}, {10, 34}});
    EXPECT_FLOAT_EQ(v[1].tex[0][0], 40.5f / w);
    EXPECT_FLOAT_EQ(v[1].tex[0][1], 15.5f / h);
    EXPECT_FLOAT_EQ(v[3].tex[0][1], 29.5f / h);
    // Effects double the scale, colour and shift the corners.
    rec_->ClearCalls();
    // The doubled 40 x 14 source covers (10, 20) to (90, 48). The effect then pushes the two top
    // corners outwards by 8, to 2 and 98, and replaces their colours, while the bottom corners
    // keep their place and the caller's colour.
    render_->DrawQuad(0, 15, 40, 14, 10, 20, sheet, 0xFF808080, 1.0f, 1.0f, 1, 0);
    v = OnlyDraw();
    ExpectCorners(v, {{2, 20}, {98, 20}, {90, 48}, {10, 48}});
    EXPECT_EQ(v[0].diffuse, 0xFFFF0000u);
    EXPECT_EQ(v[1].diffuse, 0xFF0000FFu);
    EXPECT_EQ(v[2].diffuse, 0xFF808080u);
    EXPECT_FLOAT_EQ(v[0].tex[0][0], 0.5f / w);
    EXPECT_TRUE(Has(platform::gfx::rec::SamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR)));
}

class LayerScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
};

// Records the overlay and radar-mark calls among the draws.
class MarkingCharacters : public JHumanContainer {
public:
    explicit MarkingCharacters(RecordingDevice* device) : device_(device) {}
    // Storing the number of draws made so far fixes the place of this call among them, which a
    // plain call counter could not show.
    void RenderOverlays() override {
        events.push_back("overlays after " + std::to_string(device_->Draws().size()));
    }
    void RenderRadarMarks() override {
        events.push_back("marks after " + std::to_string(device_->Draws().size()));
    }
    std::vector<std::string> events;

private:
    RecordingDevice* device_;
};

TEST_F(SpriteRecipe, TheLayerPassDrawsLayersInOrderAndEmptiesEveryList) {
    LayerScene scene;
    MarkingCharacters characters(rec_);
    // The scene comes with a container of its own. It is deleted here so that replacing the
    // pointer does not leak it.
    delete scene.m_pHumanContainer;
    scene.m_pHumanContainer = &characters;
    // DrawUILayers takes no arguments and finds the layers through this global, so it must be set
    // before the pass and cleared before the scene goes away.
    g_pCurrentScene.store(&scene);
    AddTexture(0, "map.jit", Solid(16, 16, 0xFF00FF00));
    UISprite sprites[6];
    // Sprite 0 is added first but sits in the highest layer, so it must come out last. Sprites 1
    // and 2 share layer 0, as 4 and 5 share layer 7, to check that a layer keeps the order of
    // adding.
    const int layers[6] = {219, 0, 0, 5, 7, 7};
    // The low byte of each colour is the sprite's index, which is later read back from the
    // vertices to recover the drawing order.
    for (int i = 0; i < 4; ++i) sprites[i].Init(4, -1, 0, 0, 4, 4, 0xFF000000u | static_cast<uint32_t>(i));
    sprites[4].Init(8, kImage, 0, 0, 4, 4, 0xFF000004);  // the minimap: radar marks follow it
    sprites[5].Init(8, kImage, 0, 0, 4, 4, 0xFF000005);  // a render-target slot: no marks
    sprites[5].sTargetSlot = 1;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(AddSpriteToLayer(scene.m_pControlContainer->m_Layers, &sprites[i], layers[i]), 1);
        EXPECT_EQ(sprites[i].nLayer, layers[i]);
    }
    // Layers run from 0 to 219. A number outside them is refused with 0, and the sprite must not
    // be linked anywhere.
    EXPECT_EQ(AddSpriteToLayer(scene.m_pControlContainer->m_Layers, &sprites[0], 220), 0);
    EXPECT_EQ(AddSpriteToLayer(scene.m_pControlContainer->m_Layers, &sprites[0], -1), 0);
    DrawUILayers();
    std::vector<DWORD> order;
    for (const auto& draw : rec_->Draws()) order.push_back(draw->Vertices()[0].diffuse & 0xFF);
    EXPECT_EQ(order, (std::vector<DWORD>{1, 2, 3, 4, 0}));  // no render targets: sprite 5 shows nothing
    // Overlays come before the first sprite. The marks follow the fourth draw, the minimap sprite,
    // and precede layer 219, so higher layers can cover them. Sprite 5 uses a target slot and adds
    // no second entry.
    EXPECT_EQ(characters.events, (std::vector<std::string>{"overlays after 0", "marks after 4"}));
    // The lists last for one pass, so sprites have to be added again for the next. The links
    // inside the sprites are cleared as well, or a sprite added later would drag its old followers
    // along.
    for (const UISpriteLayer& layer : scene.m_pControlContainer->m_Layers) {
        EXPECT_EQ(layer.pHead, nullptr);
        EXPECT_EQ(layer.pTail, nullptr);
    }
    for (const UISprite& s : sprites) EXPECT_EQ(s.pNext, nullptr);
    EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_FOGENABLE, 0)));
    // The replacement container lives on the stack and is destroyed before the scene, so the scene
    // must not keep a pointer to it that its destructor could use.
    scene.m_pHumanContainer = nullptr;
    g_pCurrentScene.store(nullptr);
}

TEST_F(SpriteRecipe, InterfaceMeshesDrawInTheWorldPresetWithoutFog) {
    render_->m_bFogEnable = 1;
    sprite_.Init(7, -1, 5, 5, 10, 10, 0xFFFFFFFF);
    render_->DrawSprite(&sprite_);
    EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_LIGHTING, 1)));  // the world preset
    auto fog = rec_->Calls({Op::kSetRenderState});
    std::vector<DWORD> fog_values;
    for (const Call& c : fog)
        if (c.args[0] == D3DRS_FOGENABLE) fog_values.push_back(c.args[1]);
    // The fog goes off for the mesh and then back on, because m_bFogEnable is 1. The last value
    // sent must be 1, and the next check requires a 0 somewhere before it.
    EXPECT_EQ(fog_values.back(), 1u);
    EXPECT_NE(std::find(fog_values.begin(), fog_values.end(), 0u), fog_values.end());
    EXPECT_TRUE(rec_->Draws().empty());  // no mesh store: no mesh
}

TEST_F(SpriteRecipe, FloatingTextsDrawTheirGlyphsAsCentredQuads) {
    AddImage(kJFont3GlyphSet,
             {{kSheet, 0, 0, 10, 12, 0, 0}, {kSheet, 10, 0, 6, 12, 0, 0}, {kSheet, 20, 0, 10, 12, 0, 0}});
    JFont3Manager pool;
    JFont3* text = pool.Alloc();
    text->Start("12", 100, 300, 0xFF5555FF, 1.0f, 0, 0, 800, 0, kJFont3KindNumber);
    // The text is already in the pool but draws nothing at its start. After the clock has moved on
    // and UpdateAll has run, the same DrawAll gives one quad for each of the two glyphs.
    pool.DrawAll();  // t = 0: not shown yet
    EXPECT_TRUE(rec_->Draws().empty());
    clock_.SetServerTime(1000 + 800);
    pool.UpdateAll();
    pool.DrawAll();
    auto draws = rec_->Draws();
    ASSERT_EQ(draws.size(), 2u);
    JFont3Quad quads[kJFont3MaxGlyphs];
    // The expected quads come from the text's own layout at the same interface scale, so the loop
    // checks how DrawAll turns them into vertices and not the layout itself.
    ASSERT_EQ(text->BuildGlyphQuads(g_fUIScaleX, quads), 2);
    for (int i = 0; i < 2; ++i) {
        auto v = draws[i]->Vertices();
        // The quad is placed by its centre, and fw scales the width against the glyph's size, so
        // the left edge lies half of size * fw to the left of cx.
        const float half_w = quads[i].size / 2 * quads[i].fw;
        EXPECT_NEAR(v[0].x, quads[i].cx - half_w, 1e-3);
        EXPECT_EQ(v[0].diffuse, 0xFF5555FFu);
    }
    EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_ZENABLE, 0)));
    EXPECT_TRUE(Has(platform::gfx::rec::RenderState(D3DRS_FOGENABLE, 0)));
}

}  // namespace
