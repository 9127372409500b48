// Drawing a placed object and its fades. Objects fade out over 300 ms when they leave the screen
// above or below and fade in over 400 ms when they come back; normal objects also fade by distance
// in bands just inside their fade distance, plants fade linearly with distance, and far objects
// fade in over about a second when first drawn. Trees, grass, sky, water and characters draw
// themselves.
#include <cmath>
#include <cstdlib>

#include "base/game_clock.h"
#include "data/map_tables.h"
#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "render/render_device.h"
#include "world/jmesh.h"
#include "world/jobject.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

// m_byFadeState moves from shown to fading out, hidden, fading in and back to shown. Render starts
// each fade by setting the state and m_dwFadeEnd, and DrawFading ends it. A new object turns shown
// the first time it is found visible, without a fade.
constexpr uint8_t kStateNew = 0;
constexpr uint8_t kStateFadingIn = 1;
constexpr uint8_t kStateHidden = 2;
constexpr uint8_t kStateFadingOut = 3;
constexpr uint8_t kStateShown = 4;
// Distance bands kept in m_byFadeBand by DrawWithDistanceFade. They are independent of the screen
// fade states, but both fades write the same m_fFadeAlpha and m_dwFadeEnd. The start value 255
// reads as -1 where the band is cast to int8_t.
constexpr uint8_t kBandNear = 0;
constexpr uint8_t kBandBorder = 1;
constexpr uint8_t kBandFading = 2;
constexpr uint8_t kBandStart = 255;

constexpr uint32_t kFadeOutMs = 300;
constexpr uint32_t kFadeInMs = 400;
constexpr uint32_t kBandFadeMs = 1000;
constexpr uint32_t kFarFadeStartMs = 1010;
constexpr uint32_t kOpaqueAfterRelocationMs = 3000;

bool In(int type, int first, int last) {
    return type >= first && type <= last;
}

bool IsWall(int type) {
    return In(type, 2001, 2500) || In(type, 3501, 5000);
}

bool IsTree(int type) {
    return In(type, kTreeTypeFirst, kTreeTypeLast);
}

bool IsPlant(int type) {
    return In(type, kPlantTypeFirst, kPlantTypeLast);
}

bool IsGrassOrPlant(int type) {
    return In(type, kGrassTypeFirst, kPlantTypeLast);
}

// The level-of-detail factor of a type's distances.
float LodFactor(int type) {
    // Tested before IsWall because these types also lie in the wall range. Type 4960 gives 3, type
    // 4000 gives 2 and type 100 gives 1.
    if (In(type, 4951, 5000)) return 3.0f;
    return IsWall(type) ? 2.0f : 1.0f;
}

// True while `end` lies after `now` (wrap-safe).
bool Later(uint32_t end, uint32_t now) {
    // The signed difference survives the wrap of the millisecond clock: end 0x10 and now
    // 0xFFFFFFF0 differ by 32, so end is still later. It holds while the two times are less than
    // 2^31 ms apart.
    return static_cast<int32_t>(end - now) > 0;
}

bool ThirtyTwoBits() {
    return g_pRenderDevice != nullptr && g_pRenderDevice->m_dwBitsPerPixel == 32;
}

// The fade limit that scales with the zone's view distance F (or twice the far distance where the
// zone has none), by the object distance: the half, two thirds or all of F squared.
float ZoneFadeLimit(float fView) {
    // The result is a squared distance, to be compared with m_fDistSq. With F = 100 it is 5000 at
    // object distance 20, about 6667 at 28 and 10000 from 32 up.
    const float f = fView != 0 ? fView : 2.0f * static_cast<float>(g_nFarDistance);
    if (g_nObjectDistance < 24) return f * f * 0.5f;
    if (g_nObjectDistance < 32) return f * f / 1.5f;
    return f * f;
}

float ZoneViewDistance(int x, int z) {
    // The table is a 16 by 16 grid with x as the major index, so zone (2, 3) is entry 35. A zone
    // off the grid gives 0, which callers read as a zone without a view distance of its own.
    if (x < 0 || x > 15 || z < 0 || z > 15) return 0;
    return g_MapAtt[x * 16 + z].fValue[2];
}

// Device states persist from one draw to the next, so each placed object starts from this base. It
// has to run before the type-specific states in DrawPlaced, which override some of them, such as
// the fog and the alpha reference.
void SetCommonStates(RenderDevice* rd) {
    rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHAREF, ThirtyTwoBits() ? 6 : 2);
}

// The sampled terrain light goes in as emissive colour. The low-detail mesh gets plain white
// instead, as DrawPlaced turns lighting off for it.
D3DMATERIAL9 ObjectMaterial(const float* pLight, bool bLowDetail) {
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    material.Specular = {1, 1, 1, 1};
    material.Emissive =
        bLowDetail ? D3DCOLORVALUE{1, 1, 1, 1} : D3DCOLORVALUE{pLight[0], pLight[1], pLight[2], 1};
    material.Power = 128;
    return material;
}

}  // namespace

bool JObject::FadeZone(int* pX, int* pZ) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return false;
    *pX = scene->m_nZoneX;
    *pZ = scene->m_nZoneZ;
    const JGround* tile = scene->m_pCurrentGround;
    if ((scene->m_nSceneID == kSceneLogin || scene->m_nLoadRequest.load() == 0) &&
        !scene->m_bShiftingWindow && tile != nullptr) {
        *pX = tile->m_nZoneX;
        *pZ = tile->m_nZoneZ;
    }
    return true;
}

float JObject::FadeZoneViewDistance() {
    int x = 0;
    int z = 0;
    return FadeZone(&x, &z) ? ZoneViewDistance(x, z) : 0.0f;
}

bool JObject::RecentlyRelocated(uint32_t dwNow) {
    const WorldSceneBase* scene = CurrentSceneBase();
    return scene != nullptr && scene->m_dwLastRelocationTime != 0 &&
           dwNow - scene->m_dwLastRelocationTime < kOpaqueAfterRelocationMs;
}

JMesh* JObject::DistanceMesh(int* pLowDetail) const {
    *pLowDetail = 0;
    MeshManager* store = g_pMeshManager;
    if (store == nullptr) return nullptr;
    const float d = static_cast<float>(g_nObjectDistance);
    // Both sides are squared distances. At object distance 24 the switch comes beyond 2400, about
    // 49 units; walls use 4800 and types 4951 to 5000 use 7200. Without a low-detail mesh the full
    // one is used and the flag stays 0.
    if (m_fDistSq > d * 100.0f * LodFactor(m_nType)) {
        if (JMesh* low = store->GetLODMesh(m_nType, 0)) {
            *pLowDetail = 1;
            return low;
        }
    }
    return store->GetMesh(m_nType, 0);
}

void JObject::DrawMesh(JMesh* pMesh, const D3DMATERIAL9& material, float fAlpha, int nIgnored,
                       int bZoneTint) {
    // Works on a copy, so the fade alpha does not leak into the caller's material.
    D3DMATERIAL9 faded = material;
    faded.Diffuse.a = fAlpha;
    faded.Emissive.a = fAlpha;
    pMesh->Draw(m_nType, faded, 0, m_fX, m_fHeight, m_fZ, m_vAngle[0], m_vAngle[1], m_vAngle[2], 0, 0,
                nIgnored, nullptr, -1, 0, 0, bZoneTint);
}

int JObject::Render() {
    if (g_bWorldSuspended != 0 || m_nType == -1 || m_nType == 0) return 1;
    if (g_bSpecialArea != 0 && In(m_nType, 3501, 5000)) return 1;
    WorldSceneBase* scene = CurrentSceneBase();
    if (m_sSoundId >= 0 && scene != nullptr && scene->m_bWarping == 0) UpdateAmbientSound();
    if (m_bLightPending != 0 && scene != nullptr && scene->m_nLoadRequest.load() == 0 &&
        scene->m_nSceneID != kSceneLogin)
        SampleTerrainLight(m_fX, m_fZ);

    const uint32_t now = GameTime();
    const bool fades_by_state = !IsTree(m_nType) && !IsPlant(m_nType);
    const bool far_object = In(m_nType, kFarObjectFirst, kFarObjectLast);
    if (UpdateVisibility(0) == 0) {
        if (m_bVerticalInView == 0 && (m_byFadeState == kStateShown || m_byFadeState == kStateFadingOut) &&
            fades_by_state) {
            if (m_byFadeState == kStateShown) {
                m_byFadeState = kStateFadingOut;
                m_dwFadeEnd = now + kFadeOutMs;
            }
            DrawFading();
            return 1;
        }
        if (m_byFadeState == kStateFadingIn && DrawFading() == 0) return 1;
        if (!far_object) return 1;
    } else {
        if (m_bVerticalInView == 1 && (m_byFadeState == kStateFadingIn || m_byFadeState == kStateHidden) &&
            fades_by_state) {
            if (m_byFadeState == kStateHidden) {
                m_byFadeState = kStateFadingIn;
                m_dwFadeEnd = now + kFadeInMs;
            }
            DrawFading();
            return 1;
        }
        if (m_byFadeState == kStateNew) {
            m_byFadeState = kStateShown;
        } else if (m_byFadeState == kStateFadingOut) {
            DrawFading();
            return 1;
        }
    }

    const float d = static_cast<float>(g_nObjectDistance);
    if (m_fDistSq > d * 800.0f && !IsWall(m_nType) && !IsTree(m_nType) && !far_object) return 1;
    int low_detail = 0;
    JMesh* mesh = DistanceMesh(&low_detail);
    if (mesh == nullptr) return 0;
    DrawPlaced(mesh, low_detail, 0);
    return 1;
}

void JObject::DrawPlaced(JMesh* pMesh, int bLowDetail, int bZoneTint) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return;
    // The scale is held by the mesh, which comes from the store by type, so it is written anew
    // before each draw.
    pMesh->m_fScaleXZ = m_fScale;
    pMesh->m_fScaleY = m_fScale;
    m_fHalfSize = pMesh->m_fSize * 0.5f;
    const D3DMATERIAL9 material = ObjectMaterial(m_vLight, bLowDetail != 0);
    rd->SetRenderState(D3DRS_LIGHTING, bLowDetail != 0 ? 0 : 1);
    SetCommonStates(rd);

    if (IsPlant(m_nType)) {
        const float d = static_cast<float>(g_nObjectDistance);
        // At object distance 24 the limit is 480: a plant is opaque up to 50, half faded at 265
        // and gone beyond 480. With a limit below 50 the early return leaves no distance that
        // reaches the division.
        const float limit = d * d / 1.2f;
        if (m_fDistSq > limit) return;
        const float alpha = m_fDistSq > 50.0f ? (limit - m_fDistSq) / (limit - 50.0f) : 1.0f;
        rd->SetRenderState(D3DRS_FOGENABLE, 1);
        rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
        rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
        rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        rd->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        for (DWORD stage = 1; stage <= 3; ++stage)
            rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetRenderState(D3DRS_ALPHAREF, 51);
        DrawMesh(pMesh, material, alpha, 0, 0);
        return;
    }
    if (IsTree(m_nType)) {
        rd->SetRenderState(D3DRS_ALPHAREF, 153);
        rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    } else {
        // The cull mode persists on the device, so other types have to restore it after a tree has
        // switched it off.
        rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    // Ambient and emissive come from the vertex colour while D3DRS_COLORVERTEX is on. It is
    // switched off again after the draw so that later draws do not inherit it.
    rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_COLORVERTEX, 1);
    DrawWithDistanceFade(pMesh, material, bLowDetail, bZoneTint);
    rd->SetRenderState(D3DRS_COLORVERTEX, 0);
}

// Advances a screen fade by one frame and draws the result. A return of 0 leaves the state as it
// was, but the end time keeps running, so a fade can be over by the next call that gets through.
int JObject::DrawFading() {
    int low_detail = 0;
    JMesh* mesh = DistanceMesh(&low_detail);
    if (mesh == nullptr) return 0;

    // These limits are squared distances: 9000 is about 95 units, 14000 about 118 and 1600 is 40.
    // The grass and tree tests come last and replace whatever was chosen before.
    float limit = 0;
    if (In(m_nType, 3501, 4900)) {
        limit = ZoneFadeLimit(FadeZoneViewDistance());
    } else if (In(m_nType, kFarObjectFirst, kFarObjectLast)) {
        limit = 235000.0f;
    } else {
        limit = low_detail != 0 ? 14000.0f : 9000.0f;
    }
    if (IsGrassOrPlant(m_nType)) limit = 1600.0f;
    if (IsTree(m_nType)) limit = 75000.0f;
    if (m_fDistSq >= limit) return 0;

    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return 0;
    m_fHalfSize = mesh->m_fSize * 0.5f;
    mesh->m_fScaleXZ = m_fScale;
    mesh->m_fScaleY = m_fScale;
    const D3DMATERIAL9 material = ObjectMaterial(m_vLight, false);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHAREF, ThirtyTwoBits() ? 6 : 2);

    const uint32_t now = GameTime();
    const int band = static_cast<int8_t>(m_byFadeBand);
    if (m_byFadeState == kStateFadingOut) {
        float alpha = 0;
        // With 150 ms left alpha is 0.5. An object whose alpha is already 0, for example from the
        // distance fade, turns hidden at once.
        if (m_fFadeAlpha > 0 && Later(m_dwFadeEnd, now))
            alpha = static_cast<float>(m_dwFadeEnd - now) / static_cast<float>(kFadeOutMs);
        if (!(alpha > 0)) {
            m_byFadeState = kStateHidden;
            alpha = 0;
        }
        m_fFadeAlpha = alpha;
        if (alpha > 0.001f) DrawMesh(mesh, material, alpha, band, 0);
    } else if (m_byFadeState == kStateFadingIn) {
        float alpha = 1;
        // With 100 ms left alpha is 0.75. The first frame gives 0 and draws nothing. An alpha
        // already at 1 ends the fade immediately.
        if (m_fFadeAlpha < 1 && Later(m_dwFadeEnd, now))
            alpha = 1.0f - static_cast<float>(m_dwFadeEnd - now) / static_cast<float>(kFadeInMs);
        if (alpha >= 1) {
            m_byFadeState = kStateShown;
            alpha = 1;
        }
        m_fFadeAlpha = alpha;
        if (alpha > 0) DrawMesh(mesh, material, alpha, band, 0);
    }
    return 1;
}

void JObject::DrawWithDistanceFade(JMesh* pMesh, const D3DMATERIAL9& material, int bLowDetail,
                                   int bZoneTint) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || pMesh == nullptr) return;
    const uint32_t now = GameTime();

    if (In(m_nType, kFarObjectFirst, kFarObjectLast)) {
        if (m_fFadeAlpha == 0) m_dwFadeEnd = now + kFarFadeStartMs;
        if (m_fFadeAlpha < 1) {
            // With 700 ms left alpha is 0.3. Once the end has passed, the unsigned difference
            // wraps to a huge number and fmin caps alpha at 1, where it stays.
            const float left = static_cast<float>(static_cast<uint32_t>(m_dwFadeEnd - now));
            m_fFadeAlpha = std::fmin(1.0f, std::fabs(left / 1000.0f - 1.0f));
        }
        if (m_fFadeAlpha > 0.001f) DrawMesh(pMesh, material, m_fFadeAlpha, 0, bZoneTint);
        return;
    }

    float limit = bLowDetail != 0 ? 14000.0f : 9000.0f;
    int zone_x = 0;
    int zone_z = 0;
    const bool has_zone = FadeZone(&zone_x, &zone_z);
    const float view = has_zone ? ZoneViewDistance(zone_x, zone_z) : 0.0f;
    // Tested before the 3501 to 4900 range that contains these types, since they keep a longer
    // limit: F squared over 1.1, F squared, or 1.1 times F squared.
    if (In(m_nType, 3725, 3728)) {
        limit = 9000.0f;
        if (has_zone && zone_x >= 0 && zone_x <= 15 && zone_z >= 0 && zone_z <= 15) {
            const float f = view != 0 ? view : 2.0f * static_cast<float>(g_nFarDistance);
            if (g_nObjectDistance < 24) {
                limit = f * f / 1.1f;
            } else if (g_nObjectDistance < 32) {
                limit = f * f;
            } else {
                limit = f * f * 1.1f;
            }
        }
    } else if (In(m_nType, 3501, 4900) || In(m_nType, 7401, 7500)) {
        limit = ZoneFadeLimit(view);
    } else if (In(m_nType, 2001, 2501)) {
        // Unlike the branch above, a zone without a view distance keeps 9000 here and does not
        // fall back on the far distance.
        limit = view > 0 ? ZoneFadeLimit(view) : 9000.0f;
    }
    if (IsGrassOrPlant(m_nType)) limit = 1600.0f;
    if (IsTree(m_nType)) limit = 75000.0f;

    // With a limit of 9000 the near band ends at 8100 and the border at 8550, all squared.
    const float near_limit = 0.9f * limit;
    const float border = (near_limit + limit) / 2.0f;
    const bool relocated = RecentlyRelocated(now);

    if (m_fDistSq <= near_limit) {
        if (m_byFadeBand != kBandNear) {
            m_byFadeBand = kBandNear;
            m_dwFadeEnd = now + kBandFadeMs;
        }
        // Coming near starts a one-second rise, so 400 ms left gives 0.6. An object that is
        // already opaque stays so, whatever the timer says.
        if (m_fFadeAlpha < 1 && Later(m_dwFadeEnd, now)) {
            m_fFadeAlpha = 1.0f - static_cast<float>(m_dwFadeEnd - now) / static_cast<float>(kBandFadeMs);
        } else {
            m_fFadeAlpha = 1;
        }
        // For three seconds after a relocation objects are drawn opaque, so the new surroundings
        // do not fade in. Far objects have returned above and still fade.
        if (relocated) m_fFadeAlpha = 1;
        rd->SetRenderState(D3DRS_ZENABLE, 1);
        if (m_fFadeAlpha > 0.999f) {
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            rd->SetRenderState(D3DRS_ALPHAREF, 102);
            rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        } else {
            // The fade multiplies the texture's alpha, so at 0.3 even an opaque texel falls to
            // about 77, below the reference of 102. The test is therefore off until the fade is
            // done.
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        }
        if (m_fFadeAlpha > 0.001f) DrawMesh(pMesh, material, m_fFadeAlpha, 0, bZoneTint);
    } else if (m_fDistSq <= limit) {
        if (m_fDistSq <= border) {
            // Between the near limit and the border alpha is left as it is, so an object moving
            // around the edge does not flicker between the two fades.
            m_byFadeBand = kBandBorder;
        } else {
            // The fade-out timer starts once on entry to the outer half. An object still in the
            // start band gets no timer, so its alpha drops to 0 unless an earlier end time is
            // still ahead.
            if (m_byFadeBand != kBandFading && m_byFadeBand != kBandStart) {
                m_byFadeBand = kBandFading;
                m_dwFadeEnd = now + kBandFadeMs;
            }
            if (m_fFadeAlpha > 0 && Later(m_dwFadeEnd, now)) {
                m_fFadeAlpha = static_cast<float>(m_dwFadeEnd - now) / static_cast<float>(kBandFadeMs);
            } else {
                m_fFadeAlpha = 0;
            }
        }
        if (relocated) m_fFadeAlpha = 1;
        if (m_fFadeAlpha > 0.999f) {
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            rd->SetRenderState(D3DRS_ALPHAREF, ThirtyTwoBits() ? 170 : 175);
            rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        } else {
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        }
        if (m_fFadeAlpha > 0.001f)
            DrawMesh(pMesh, material, m_fFadeAlpha, static_cast<int8_t>(m_byFadeBand), 0);
    } else {
        // Beyond the limit alpha is cleared, so an object that comes near again rises from 0.
        m_fFadeAlpha = 0;
    }
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

// Returns 1 only when the object was passed to DrawPlaced; unlike in Render, every skip returns 0.
int JObject::RenderLarge() {
    if (m_nType == -1 || m_nType == 0) return 0;
    // Normally types from 2501 up take this pass. In the special area 2501 to 5000 are left out
    // and the types below and above them take it.
    if (g_bSpecialArea != 0 ? In(m_nType, 2501, 5000) : m_nType < 2501) return 0;
    if (In(m_nType, kWaterTypeFirst, kWaterTypeLast)) return 0;
    if (UpdateVisibility(1) == 0) return 0;
    MeshManager* store = g_pMeshManager;
    if (store == nullptr) return 0;
    int low_detail = 1;
    // Prefers the low-detail mesh at every distance, and the full mesh is only the fallback.
    JMesh* mesh = store->GetLODMesh(m_nType, 0);
    if (mesh == nullptr) {
        low_detail = 0;
        mesh = store->GetMesh(m_nType, 0);
    }
    if (mesh == nullptr) return 0;

    const float d = static_cast<float>(g_nObjectDistance);
    const bool wall = IsWall(m_nType);
    if (m_fDistSq > d * 800.0f && !wall && !IsTree(m_nType)) return 0;
    const float detail = static_cast<float>(g_nDetailDistance);
    // A detail distance of 10 allows 450000 squared for walls and 3000 for others. A detail
    // distance of 0 turns the pass off, even for an object at distance 0.
    if (m_fDistSq > detail * (wall ? 45000.0f : 300.0f) || g_nDetailDistance == 0) return 0;
    DrawPlaced(mesh, low_detail, 1);
    return 1;
}
