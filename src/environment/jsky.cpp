// The sky: its domes, the zone tracking with its two-set cross-fade, the blends into the render
// device, the sun and the moon, and the drawing of domes and layers.
#include "environment/jsky.h"

#include <cstring>

#include "base/game_clock.h"
#include "data/object_manager_state.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jhuman.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

constexpr float kSkyScale = 7.5f;
constexpr float kDomeDrop = 30.0f;
// The sky's vertex shader and declaration (effect shader number 7).
constexpr int kSkyShader = 7;
// Added to the sky's texture numbers while the full-screen glow runs with both flags: the
// second set of sky textures.
constexpr int kGlowTextureOffset = -27;
constexpr float kGlowLayerDim = 0.87f;
// In milliseconds. Divided by 2000000 it gives 6.28, about one full turn, so the angle wraps close
// to where it began. The layer factors are whole numbers for the same reason: 10 or 20 turns also
// end near the start.
constexpr DWORD kLayerTurnPeriod = 12560000;
constexpr float kLayerTurnDivisor = 2000000.0f;
// Band widths of the zone edges: a fade starts only past the outer 10 units of a band.
constexpr int kBandLow = 40;
constexpr int kBandHigh = 215;
// With these limits a fade can start at tile positions 11 to 40 and 215 to 244. A player stepping
// back and forth over a tile border stays in the outer strips and does not set off a fade each
// time.
constexpr int kBandDeadLow = 10;
constexpr int kBandDeadHigh = 245;
constexpr DWORD kDefaultFadeMs = 2500;
// Divided by the player's move speed to get milliseconds, so a faster player gets a shorter fade:
// speed 40 gives 2500 ms, the same as the default, and speed 50 gives 2000 ms.
constexpr DWORD kFadeSpeedFactor = 100000;
// How long past its planned end a fade may stay open before UpdateEnvironmentFade closes it by
// force.
constexpr DWORD kFadeOverrunMs = 100;
// A fade counts as finished once the leaving set is at or below this weight. For a 2500 ms fade
// that is the last 125 ms.
constexpr float kFadeDoneWeight = 0.05f;

// One mesh drawn over the domes: `type` is its number in the mesh store and `texture` goes into
// its first texture slot.
struct SkyLayer {
    int type;
    int texture;
    float turn;   // times the layer angle; 0 keeps the fixed angle
    float fixed;  // the angle when it does not turn
    float scale;
    int colour;  // index into the layer colours
    bool dims;   // dimmed while the glow's second texture set is used
    bool additive;
};
// Array order is drawing order. Depth writes are off, so later layers blend over earlier ones, and
// the additive one comes last. The colour indices are not in order: the first layer uses colour 1
// and the second colour 0.
constexpr SkyLayer kLayers[3] = {
    {5212, 18, 10.0f, 0, 0.9f, 1, true, false},
    {5210, 17, 20.0f, 0, 0.8f, 0, true, false},
    {5213, 19, 0, 0.3f, 0.95f, 2, false, true},
};

// The table is laid out by x first, so zone (5, 10) is record 5 * 16 + 10 = 90. Null means the
// zone is outside the table, and callers must test for it.
const ZoneLight* Record(int x, int z) {
    if (x < 0 || x >= 16 || z < 0 || z >= 16) return nullptr;
    return &g_ZoneLights[x * 16 + z];
}

// A set has a zone only when both coordinates are set; one marker is enough to make it invalid.
bool Valid(int8_t x, int8_t z) {
    return x != kSkyNoZone && z != kSkyNoZone;
}

int Byte(uint32_t colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

float Unit(int byte) {
    return static_cast<float>(byte) / 255.0f;
}

// The packed colour is alpha, red, green, blue from the top byte down, while the result is ordered
// red, green, blue, alpha. 0x80FF0000 becomes (1, 0, 0, 0.502).
D3DCOLORVALUE ColourValue(uint32_t colour) {
    return {Unit(Byte(colour, 16)), Unit(Byte(colour, 8)), Unit(Byte(colour, 0)), Unit(Byte(colour, 24))};
}

void SetConstant(IDirect3DDevice9* device, UINT reg, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    device->SetVertexShaderConstantF(reg, v, 1);
}

// The first three rows of the transposed world matrix, for the shader's c9..c11.
void SetWorldRows(IDirect3DDevice9* device, const D3DXMATRIX& world) {
    // Transposing moves the translation into the fourth component of each row, so three registers
    // carry the whole transform. The dropped fourth row is always 0, 0, 0, 1 for these matrices.
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &world);
    device->SetVertexShaderConstantF(9, &transposed._11, 3);
}

// Scale, optional turn about y, then the translation to the dome's centre below the eye.
D3DXMATRIX SkyWorld(float fTurn, float fScale, const D3DXVECTOR3& eye) {
    D3DXMATRIX turn;
    D3DXMATRIX scale;
    D3DXMATRIX place;
    D3DXMATRIX world;
    D3DXMatrixRotationY(&turn, fTurn);
    D3DXMatrixScaling(&scale, fScale, fScale, fScale);
    D3DXMatrixTranslation(&place, eye.x, eye.y - kDomeDrop, eye.z);
    // Direct3D multiplies row vectors, so the leftmost matrix acts first. The translation has to
    // come last, or the scale would also stretch the distance to the eye.
    D3DXMatrixMultiply(&world, &turn, &scale);
    D3DXMatrixMultiply(&world, &world, &place);
    return world;
}

// Shader numbers start at 1 and the arrays at 0, hence the subtraction. On false the caller must
// skip its draw, because the sky shader is not bound.
bool SelectSkyShader(RenderDevice* rd) {
    IDirect3DVertexShader9* shader = rd->m_pEffectShader[kSkyShader - 1];
    if (shader == nullptr) return false;
    rd->m_pd3dDevice->SetVertexDeclaration(rd->m_pEffectDecl[kSkyShader - 1]);
    return SUCCEEDED(rd->m_pd3dDevice->SetVertexShader(shader));
}

// The texture is argument 1 and the diffuse colour argument 2 for both operations, so
// D3DTOP_SELECTARG2 as the alpha operation ignores the texture's alpha.
void Stage0(RenderDevice* rd, DWORD colour_op, DWORD alpha_op) {
    rd->SetTextureStageState(0, D3DTSS_COLOROP, colour_op);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, alpha_op);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void LinearSampler0(RenderDevice* rd) {
    rd->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    rd->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    rd->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

// The dome model of the sky's type: a private copy whose texture names are effect textures.
std::unique_ptr<JMesh> LoadDome() {
    // Each call builds a separate mesh, because both sets can be drawn in one frame with different
    // textures in slot 0. Any failure gives null, which the users of the domes accept.
    MeshManager* store = g_pMeshManager;
    if (store == nullptr || store->m_MeshList.size() <= static_cast<size_t>(kSkyType)) return nullptr;
    const char* name = store->GetMeshInfo(kSkyType);
    if (name == nullptr) return nullptr;
    const char* dot = std::strchr(name, '.');
    // The length test guarantees that dot[3] exists. It is the last character of an extension such
    // as ".ms2" and picks the loader; any other character leaves `ok` at 0.
    if (dot == nullptr || std::strlen(dot) < 4) return nullptr;
    auto dome = std::make_unique<JMesh>();
    dome->m_nEffectMesh.store(1);
    int ok = 0;
    if (dot[3] == '2') ok = dome->LoadMS2(name, kSkyType);
    if (dot[3] == '3') ok = dome->LoadMS3(name, kSkyType);
    if (ok == 0) return nullptr;
    return dome;
}

// The login scene's fog stands in for every zone's while it is current.
bool ApplyLoginFog(RenderDevice* rd) {
    WorldSceneBase* scene = CurrentSceneBase();
    return scene != nullptr && scene->m_nSceneID == kSceneLogin &&
           scene->SceneFog(&rd->m_dwFogColor, &rd->m_fFogStart, &rd->m_fFogEnd);
}

// The first value is the vertical offset and the second the scale, the same order that BlendBody
// uses. A scene without the body is skipped.
void ApplyBody(JSkyBody* body, const uint32_t (&colours)[2], const float (&values)[2]) {
    if (body == nullptr) return;
    body->m_Quad[0].dwColor = colours[0];
    body->m_Quad[1].dwColor = colours[1];
    body->m_fOffsetY = values[0];
    body->m_fScale = values[1];
}

}  // namespace

JSky::JSky() : m_pDomeA(LoadDome()), m_pDomeB(LoadDome()) {
    m_nType = kSkyType;
    m_fScale = kSkyScale;
}

JSky::~JSky() = default;

// The zones and textures of the sets are kept. With both sets off, the next TrackZone that finds a
// position on the tile applies set A afresh.
void JSky::StopTransition() {
    m_bSetA = 0;
    m_bSetB = 0;
    m_fWeightA = 0;
    m_fWeightB = 0;
    m_bFading = 0;
}

void JSky::SetEnvironmentA(int x, int z) {
    ApplySet(true, x, z);
}

void JSky::SetEnvironmentB(int x, int z) {
    ApplySet(false, x, z);
}

void JSky::ApplySet(bool first, int x, int z) {
    (first ? m_bSetA : m_bSetB) = 1;
    (first ? m_fWeightA : m_fWeightB) = 1.0f;
    (first ? m_bSetB : m_bSetA) = 0;
    (first ? m_fWeightB : m_fWeightA) = 0;
    m_bFading = 0;
    const ZoneLight* light = Record(x, z);
    // A zone outside the table shows nothing (the set keeps no zone).
    (first ? m_cZoneAX : m_cZoneBX) = light != nullptr ? static_cast<int8_t>(x) : kSkyNoZone;
    (first ? m_cZoneAZ : m_cZoneBZ) = light != nullptr ? static_cast<int8_t>(z) : kSkyNoZone;
    if (light == nullptr) return;
    (first ? m_nTextureA : m_nTextureB) = light->sSky;
    JMesh* dome = (first ? m_pDomeA : m_pDomeB).get();
    if (dome != nullptr) dome->m_nTexture[0] = light->sSky;

    ApplyBaseEnvironment(*light);
    if (WorldSceneBase* scene = CurrentSceneBase()) {
        ApplyBody(scene->m_pSun, light->dwSunColor, light->fSunValue);
        ApplyBody(scene->m_pMoon, light->dwMoonColor, light->fMoonValue);
    }
    for (int i = 0; i < 3; ++i) {
        const D3DCOLORVALUE c = ColourValue(light->dwSkyColor[i]);
        m_fLayerColour[i][0] = c.r;
        m_fLayerColour[i][1] = c.g;
        m_fLayerColour[i][2] = c.b;
        m_fLayerColour[i][3] = c.a;
    }
}

// Takes the record's values unblended. The login scene overrides only the fog; the two lights and
// the ambient colour come from the zone in either case.
void JSky::ApplyBaseEnvironment(const ZoneLight& light) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return;
    rd->m_Light[0].Diffuse = ColourValue(light.dwLight0Color);
    rd->m_Light[1].Diffuse = ColourValue(light.dwLight1Color);
    rd->m_ModelAmbient = {light.fZoneColor[0], light.fZoneColor[1], light.fZoneColor[2], light.fZoneColor[3]};
    if (ApplyLoginFog(rd)) return;
    rd->m_dwFogColor = light.dwFogColor;
    rd->m_fFogStart = light.fFogStart;
    rd->m_fFogEnd = light.fFogEnd;
}

int JSky::FrameMove() {
    WorldSceneBase* scene = CurrentSceneBase();
    JGround* tile = scene != nullptr ? scene->m_pCurrentGround : nullptr;
    if (tile == nullptr || tile->m_bMapLoaded.load(std::memory_order_acquire) == 0) return 0;
    if (m_nForcedZoneX >= 1) {
        SetEnvironmentA(m_nForcedZoneX, m_nForcedZoneZ);
    } else {
        TrackZone(tile);
    }
    if (g_bSpecialArea != 0) {
        if (scene->m_pSun != nullptr) scene->m_pSun->m_bHide = 1;
        if (scene->m_pMoon != nullptr) scene->m_pMoon->m_bHide = 1;
    } else {
        m_fLayerAngle = static_cast<float>(GameTime() % kLayerTurnPeriod) / kLayerTurnDivisor;
    }
    return 1;
}

void JSky::TrackZone(JGround* pTile) {
    const int X = pTile->m_nZoneX;
    const int Z = pTile->m_nZoneZ;
    const ZoneLight* light = Record(X, Z);
    m_nZoneTexture = light != nullptr ? light->sSky : 0;

    WorldSceneBase* scene = CurrentSceneBase();
    float px = 0;
    float pz = 0;
    if (scene != nullptr && scene->m_pMyHuman != nullptr) {
        px = scene->m_pMyHuman->m_fX;
        pz = scene->m_pMyHuman->m_fZ;
    } else if (JCamera* camera = CurrentCamera()) {
        px = camera->m_vEye.x;
        pz = camera->m_vEye.z;
    } else {
        return;
    }
    const float fx = px - pTile->m_fOriginX;
    const float fz = pz - pTile->m_fOriginZ;
    // Checked as floats first: a far position must not overflow the conversion.
    if (!(fx > -1.0f && fx < 256.0f && fz > -1.0f && fz < 256.0f)) return;
    const int f = static_cast<int>(fx);
    const int g = static_cast<int>(fz);
    if (f < 0 || f > 255 || g < 0 || g > 255) return;

    // The neighbour links: +z, -z, -x, +x.
    int d = 0;
    bool high = false;
    int link = -1;
    if (f >= kBandHigh) {
        d = f, high = true, link = 3;
    } else if (f <= kBandLow) {
        d = f, link = 2;
    } else if (g >= kBandHigh) {
        d = g, high = true, link = 0;
    } else if (g <= kBandLow) {
        d = g, link = 1;
    }
    const DWORD now = GameTime();
    if (link >= 0 && pTile->m_pNeighbour[link] != nullptr) {
        if (m_bSetA == 0 && m_bSetB == 0) {
            SetEnvironmentA(X, Z);
        } else if ((high ? d < kBandDeadHigh : d > kBandDeadLow) && m_bFading == 0) {
            StartEnvironmentFade(now, X, Z);
        }
    } else if (link >= 0) {
        if (m_bSetA == 0 && m_bSetB == 0) SetEnvironmentA(X, Z);
    } else {
        if (m_bSetA != 0 && m_bFading == 0) SetEnvironmentA(X, Z);
        if (m_bSetB != 0 && m_bFading == 0) SetEnvironmentB(X, Z);
        if (m_bSetA == 0 && m_bSetB == 0) SetEnvironmentA(X, Z);
    }
    UpdateEnvironmentFade(now, X, Z);
}

void JSky::StartEnvironmentFade(DWORD dwNow, int x, int z) {
    if ((m_bSetA != 0) == (m_bSetB != 0)) return;
    const bool from_a = m_bSetA != 0;
    int8_t& from_x = from_a ? m_cZoneAX : m_cZoneBX;
    int8_t& from_z = from_a ? m_cZoneAZ : m_cZoneBZ;
    if (from_x == kSkyNoZone && from_z == kSkyNoZone) {
        ApplySet(from_a, x, z);
        return;
    }
    if (from_x == x && from_z == z) return;
    m_dwFadeStart = dwNow;
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* me = scene != nullptr ? scene->m_pMyHuman : nullptr;
    m_dwFadeDuration = me != nullptr && me->m_cMoveSpeed > 0
                           ? kFadeSpeedFactor / static_cast<DWORD>(me->m_cMoveSpeed)
                           : kDefaultFadeMs;
    m_dwFadeEnd = dwNow + m_dwFadeDuration;
    (from_a ? m_cZoneBX : m_cZoneAX) = static_cast<int8_t>(x);
    (from_a ? m_cZoneBZ : m_cZoneAZ) = static_cast<int8_t>(z);
    (from_a ? m_bSetB : m_bSetA) = 1;
    (from_a ? m_nTextureB : m_nTextureA) = m_nZoneTexture;
    JMesh* dome = (from_a ? m_pDomeB : m_pDomeA).get();
    if (dome != nullptr) dome->m_nTexture[0] = m_nZoneTexture;
    m_bFading = 1;
}

// Moves both weights by the clock and blends everything that depends on them. The target is
// whichever set holds the player's current zone (x, z), so it is worked out on each call and not
// stored.
void JSky::UpdateEnvironmentFade(DWORD dwNow, int x, int z) {
    const bool a_valid = Valid(m_cZoneAX, m_cZoneAZ);
    const bool b_valid = Valid(m_cZoneBX, m_cZoneBZ);
    const bool is_a = m_cZoneAX == x && m_cZoneAZ == z;
    const bool is_b = m_cZoneBX == x && m_cZoneBZ == z;
    // Closes a fade that ran out without finishing, for instance after a long frame. The unsigned
    // difference stays right when the clock wraps. The set of the player's zone is preferred, B
    // before A; failing that, a set that has a zone.
    if (m_bFading != 0 && dwNow - m_dwFadeStart > m_dwFadeDuration + kFadeOverrunMs) {
        m_bFading = 0;
        if (b_valid && is_b) {
            SetEnvironmentB(x, z);
        } else if (a_valid && is_a) {
            SetEnvironmentA(x, z);
        } else if (b_valid) {
            SetEnvironmentB(x, z);
        } else if (a_valid) {
            SetEnvironmentA(x, z);
        }
        return;
    }
    if (m_bSetA == 0 || m_bSetB == 0 || m_bFading == 0) return;
    // Between the planned end and the overrun limit the weights are left alone. The zero test
    // protects the division below.
    if (static_cast<int32_t>(m_dwFadeEnd - dwNow) < 0 || m_dwFadeDuration == 0) return;
    // Runs from 1 to 0: 500 ms into a 2500 ms fade it is 2000 / 2500 = 0.8, so the leaving set
    // weighs 0.8 and the coming one 0.2.
    const float remaining = static_cast<float>(m_dwFadeEnd - dwNow) / static_cast<float>(m_dwFadeDuration);
    // Towards B: A's weight runs out; towards A the mirror image.
    bool towards_b = false;
    if (is_b && m_fWeightA >= 0) {
        towards_b = true;
    } else if (!(is_a && m_fWeightB >= 0)) {
        return;
    }
    float& leaving = towards_b ? m_fWeightA : m_fWeightB;
    float& coming = towards_b ? m_fWeightB : m_fWeightA;
    leaving = remaining;
    coming = 1.0f - remaining;
    // The blends read the weights from the object, so they must follow the two assignments above.
    BlendLights();
    BlendFog();
    BlendLayerColours();
    BlendLayerColour3();
    BlendSunSettings();
    BlendMoonSettings();
    if (leaving > kFadeDoneWeight) return;
    leaving = 0;
    coming = 1.0f;
    (towards_b ? m_bSetA : m_bSetB) = 0;
    m_bFading = 0;
    // The fade is done, so the lights, ambient and fog take the record's exact values in place of
    // the last blend.
    const ZoneLight* light = towards_b ? Record(m_cZoneBX, m_cZoneBZ) : Record(m_cZoneAX, m_cZoneAZ);
    if (light != nullptr) ApplyBaseEnvironment(*light);
}

namespace {

// One set's record and weight in a blend; an invalid set adds nothing.
struct BlendSide {
    // Null when the set has no zone or its zone is outside the table.
    const ZoneLight* light;
    float weight;
};
struct BlendSides {
    BlendSide a;
    BlendSide b;
    // Must hold before BlendValue is called, since that follows both pointers.
    bool Both() const { return a.light != nullptr && b.light != nullptr; }
};

// Copies the weights as they are now, so the result is only good until they change.
BlendSides Sides(const JSky& sky) {
    const auto side = [](int8_t x, int8_t z, float weight) {
        return BlendSide{Valid(x, z) ? Record(x, z) : nullptr, weight};
    };
    return {side(sky.m_cZoneAX, sky.m_cZoneAZ, sky.m_fWeightA),
            side(sky.m_cZoneBX, sky.m_cZoneBZ, sky.m_fWeightB)};
}

// Each byte of a colour of both records, weighted and truncated.
template <typename Pick>
uint32_t BlendColour(const BlendSides& sides, Pick pick) {
    // The weights add up to 1 during a fade, so a byte cannot exceed 255 and spill into its
    // neighbour. Bytes 200 at 0.75 and 100 at 0.25 give 175. With one record missing, the other is
    // simply scaled down by its weight.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float sum = 0;
        for (const BlendSide* side : {&sides.a, &sides.b}) {
            if (side->light != nullptr)
                sum += static_cast<float>(Byte(pick(*side->light), shift)) * side->weight;
        }
        out |= static_cast<uint32_t>(static_cast<int>(sum)) << shift;
    }
    return out;
}

// A value of both records, weighted; only called when both sets are valid.
template <typename Pick>
float BlendValue(const BlendSides& sides, Pick pick) {
    return pick(*sides.a.light) * sides.a.weight + pick(*sides.b.light) * sides.b.weight;
}

// Colours can be blended with one record missing, but offset and scale need both; otherwise the
// body keeps its earlier place and size.
void BlendBody(const BlendSides& sides, JSkyBody* body, bool sun) {
    if (body == nullptr) return;
    for (int q = 0; q < 2; ++q) {
        body->m_Quad[q].dwColor = BlendColour(
            sides, [sun, q](const ZoneLight& l) { return sun ? l.dwSunColor[q] : l.dwMoonColor[q]; });
    }
    if (!sides.Both()) return;
    body->m_fOffsetY =
        BlendValue(sides, [sun](const ZoneLight& l) { return sun ? l.fSunValue[0] : l.fMoonValue[0]; });
    body->m_fScale =
        BlendValue(sides, [sun](const ZoneLight& l) { return sun ? l.fSunValue[1] : l.fMoonValue[1]; });
}

}  // namespace

void JSky::BlendLights() {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return;
    const BlendSides sides = Sides(*this);
    rd->m_Light[0].Diffuse =
        ColourValue(BlendColour(sides, [](const ZoneLight& l) { return l.dwLight0Color; }));
    rd->m_Light[1].Diffuse =
        ColourValue(BlendColour(sides, [](const ZoneLight& l) { return l.dwLight1Color; }));
    if (!sides.Both()) return;
    // Walks the four colour components as an array, which relies on D3DCOLORVALUE being r, g, b, a
    // in a row, the order of fZoneColor.
    float* ambient = &rd->m_ModelAmbient.r;
    for (int i = 0; i < 4; ++i)
        ambient[i] = BlendValue(sides, [i](const ZoneLight& l) { return l.fZoneColor[i]; });
}

void JSky::BlendFog() {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || ApplyLoginFog(rd)) return;
    const BlendSides sides = Sides(*this);
    // The blended alpha byte is masked off; the fog distances follow only when both records exist.
    rd->m_dwFogColor = BlendColour(sides, [](const ZoneLight& l) { return l.dwFogColor; }) & 0x00FFFFFFu;
    if (!sides.Both()) return;
    rd->m_fFogStart = BlendValue(sides, [](const ZoneLight& l) { return l.fFogStart; });
    rd->m_fFogEnd = BlendValue(sides, [](const ZoneLight& l) { return l.fFogEnd; });
}

void JSky::BlendLayerColours() {
    const BlendSides sides = Sides(*this);
    for (int i = 0; i < 2; ++i) {
        const D3DCOLORVALUE c =
            ColourValue(BlendColour(sides, [i](const ZoneLight& l) { return l.dwSkyColor[i]; }));
        m_fLayerColour[i][0] = c.r;
        m_fLayerColour[i][1] = c.g;
        m_fLayerColour[i][2] = c.b;
        m_fLayerColour[i][3] = c.a;
    }
}

// The third colour belongs to the additive layer; the first two are blended in BlendLayerColours.
void JSky::BlendLayerColour3() {
    const D3DCOLORVALUE c =
        ColourValue(BlendColour(Sides(*this), [](const ZoneLight& l) { return l.dwSkyColor[2]; }));
    m_fLayerColour[2][0] = c.r;
    m_fLayerColour[2][1] = c.g;
    m_fLayerColour[2][2] = c.b;
    m_fLayerColour[2][3] = c.a;
}

void JSky::BlendSunSettings() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr) BlendBody(Sides(*this), scene->m_pSun, true);
}

void JSky::BlendMoonSettings() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr) BlendBody(Sides(*this), scene->m_pMoon, false);
}

int JSky::Render() {
    return DrawSky(false);
}

// Differs from Render in two ways: it can go on without a camera, and some zones use a brighter
// shade.
int JSky::RenderReflection() {
    return DrawSky(true);
}

// The shade goes into the colour part of c12 and the set's weight into its alpha. When the texture
// is not available all four are zero, so the mesh is still drawn but without colour or weight.
void JSky::DrawDome(JMesh* pDome, int nTexture, float fWeight, float fShade, int nOffset) {
    RenderDevice* rd = g_pRenderDevice;
    if (pDome == nullptr) return;
    const bool available =
        g_pTextureManager != nullptr && g_pTextureManager->GetEffectTexture(nTexture + nOffset) != nullptr;
    if (available) {
        SetConstant(rd->m_pd3dDevice, 12, fShade, fShade, fShade, fWeight);
    } else {
        SetConstant(rd->m_pd3dDevice, 12, 0, 0, 0, 0);
    }
    if (!SelectSkyShader(rd)) return;
    pDome->DrawSubsets(0, 0, nOffset, 0, 0, 0, 0);
}

int JSky::DrawSky(bool bReflection) {
    if (g_bSpecialArea != 0) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    JCamera* camera = CurrentCamera();
    if (camera == nullptr && !bReflection) return 1;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const D3DXVECTOR3 eye =
        camera != nullptr ? D3DXVECTOR3(camera->m_vEye.x, camera->m_vEye.y, camera->m_vEye.z) : rd->m_vEye;

    D3DXMATRIX view_projection;
    D3DXMATRIX transposed;
    D3DXMatrixMultiply(&view_projection, &rd->m_matView, &rd->m_matProj);
    D3DXMatrixTranspose(&transposed, &view_projection);
    device->SetVertexShaderConstantF(2, &transposed._11, 4);
    SetWorldRows(device, SkyWorld(0, kSkyScale, eye));
    SetConstant(device, 0, 1.0f, 0.0f, 0.0f, 765.01f);
    SetConstant(device, 30, 1, 0, 0, 0);
    SetConstant(device, 31, 0, 1, 0, 0);
    SetConstant(device, 32, 0, 0, 1, 0);

    rd->SetRenderState(D3DRS_LIGHTING, 0);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    // The domes cross-fade through their colour's alpha, over whatever the frame was cleared to.
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    Stage0(rd, D3DTOP_ADDSIGNED, D3DTOP_SELECTARG2);
    for (DWORD stage = 1; stage < 4; ++stage) rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.7f, 0.7f, 0.7f, 0.7f};
    material.Specular = {0.7f, 0.7f, 0.7f, 0.7f};
    material.Emissive = {0.3f, 0.3f, 0.3f, 0.3f};
    device->SetMaterial(&material);

    const JBlur* blur = g_pBlur;
    const bool second_set = blur != nullptr && blur->m_bGlow != 0 && blur->m_bSimpleGlow != 0;
    const int offset = second_set ? kGlowTextureOffset : 0;
    float shade = 0.5f;
    if (bReflection) {
        WorldSceneBase* scene = CurrentSceneBase();
        const JGround* tile = scene != nullptr ? scene->m_pCurrentGround : nullptr;
        if (tile != nullptr && (tile->m_nZoneX == 4 || tile->m_nZoneX == 5) &&
            (tile->m_nZoneZ == 10 || tile->m_nZoneZ == 11))
            shade = 1.0f;
    }
    if (m_bSetA != 0) DrawDome(m_pDomeA.get(), m_nTextureA, m_fWeightA, shade, offset);
    if (m_bSetB != 0) DrawDome(m_pDomeB.get(), m_nTextureB, m_fWeightB, shade, offset);

    const float dim = second_set ? kGlowLayerDim : 1.0f;
    for (const SkyLayer& layer : kLayers) {
        JMesh* mesh = g_pMeshManager != nullptr ? g_pMeshManager->GetMesh(layer.type, 1) : nullptr;
        if (mesh == nullptr) return 0;
        mesh->m_nTexture[0] = layer.texture;
        const float turn = layer.turn != 0 ? m_fLayerAngle * layer.turn : layer.fixed;
        SetWorldRows(device, SkyWorld(turn, kSkyScale * layer.scale, eye));
        const float* c = m_fLayerColour[layer.colour];
        const float k = layer.dims ? dim : 1.0f;
        SetConstant(device, 12, c[0] * k, c[1] * k, c[2] * k, c[3] * k);
        rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        rd->SetRenderState(D3DRS_DESTBLEND, layer.additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        Stage0(rd, D3DTOP_MODULATE, layer.additive ? D3DTOP_SELECTARG2 : D3DTOP_MODULATE);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
        rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        LinearSampler0(rd);
        if (!SelectSkyShader(rd)) continue;
        mesh->DrawSubsets(0, 0, 0, 0, 0, 0, 0);
    }

    device->SetVertexShader(nullptr);
    rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    rd->SetRenderState(D3DRS_LIGHTING, 1);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    LinearSampler0(rd);
    return 1;
}
