#include "world/jtree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "render/texture_manager.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"
#include "world/screen_point.h"
#include "world/world_scene_base.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int kDefaultSkinType = 100;
// The mesh-table name's folder part ("Ani\Tree\" and the like) before the model key.
constexpr size_t kFolderLength = 9;
constexpr int kSwayWindowSeconds = 20;
constexpr float kSwayVolume = 0.7f;

// Two decimal digits of the key at `i`; 0 where the key is shorter or not a digit.
int TwoDigits(const std::string& key, size_t i) {
    if (key.size() < i + 2) return 0;
    // Each character counts on its own: "4x" gives 40 and "x4" gives 4. The cast is needed because
    // isdigit is undefined for negative char values.
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0' : 0; };
    return digit(key[i]) * 10 + digit(key[i + 1]);
}

// The first tree skin type 6..99 whose kind name starts with the key's first four characters.
int MatchKindName(const std::string& key) {
    if (key.size() < 4) return -1;
    for (int i = 6; i < 100; ++i) {
        if (std::strncmp(g_SkinKinds[i].szName, key.c_str(), 4) == 0) return i;
    }
    // The constructor takes -1 as "no match" and falls back to the default tree.
    return -1;
}

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// No square root is taken, so limits compared with the result are squared too: 6400 stands for 80
// units.
float SquaredDistance(float ax, float ay, float az, float bx, float by, float bz) {
    const float dx = ax - bx, dy = ay - by, dz = az - bz;
    return dx * dx + dy * dy + dz * dz;
}

// Frame time per tick of the tree skin types that animate slower than the rest.
uint16_t FrameTimeOf(int nSkinType) {
    // Used only when the skin kind has no frame time override. A larger value slows the motion and
    // lengthens what MotionFinished waits for.
    if (nSkinType == 107 || nSkinType == 108) return 16;
    if (nSkinType == 109 || nSkinType == 128 || (nSkinType >= 118 && nSkinType <= 123)) return 36;
    if (nSkinType == 124) return 48;
    if (nSkinType == 22) return 24;
    return 6;
}

uint32_t g_dwTreesMade = 0;

}  // namespace

JTree::JTree(const char* szMeshName, int16_t sFallbackMotion) {
    static constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The corner order is top left, top right, bottom left, bottom right and must match the signs
    // in DrawBillboard, which fills in the positions at draw time.
    for (int i = 0; i < 4; ++i) {
        m_Billboard[i] = TreeBillboardVertex{0, 0, 0, 0xFFFFFFFFu, kCorners[i][0], kCorners[i][1]};
    }
    for (auto& point : m_sEffectSlots) std::fill(std::begin(point), std::end(point), int16_t{-1});
    // Spreads the sways over the window, so neighbours made one after another move in different
    // seconds; the 21st tree shares second 0 with the first.
    m_dwSwaySecond = g_dwTreesMade++ % kSwayWindowSeconds;

    const std::string name = szMeshName != nullptr ? szMeshName : "";
    const std::string key = name.size() > kFolderLength ? name.substr(kFolderLength) : std::string();
    int skin_type = -1;
    if (key.rfind("TR", 0) == 0) {
        // "TR01" gives type 100 and "TR16" gives 115, the range that BillboardKind accepts in the
        // drawing code.
        skin_type = TwoDigits(key, 2) + 99;
    } else if (key.rfind("TW", 0) == 0) {
        skin_type = 22;
    } else if (key.rfind("MT", 0) == 0) {
        skin_type = MatchKindName(key);
    } else if (key.rfind('F', 0) == 0) {
        // The digits start at index 2, so the character after the F is skipped: digits 03 give
        // type 118 and 09 give 124.
        skin_type = TwoDigits(key, 2) + 115;
    }
    // An empty, unknown or unmatched key gets the plain default tree.
    if (skin_type < 0) {
        m_sSkinType = kDefaultSkinType;
        m_sModelNumber = 1;
        m_nTextureVariant = 1;
    } else {
        m_sSkinType = static_cast<int16_t>(skin_type);
        m_sModelNumber = static_cast<int16_t>(TwoDigits(key, 6));
        m_nTextureVariant = TwoDigits(key, 8);
    }

    m_sMotionSlot = sFallbackMotion;
    // An empty key would match the table's unused (nameless) records.
    m_sTreeScaleIndex = g_pMeshManager != nullptr && !key.empty()
                            ? static_cast<int16_t>(g_pMeshManager->FindTreeScale(key.c_str()))
                            : -1;
    if (m_sTreeScaleIndex >= 0 && m_sTreeScaleIndex < kTreeScaleCount) {
        const TreeScaleRecord& record = g_pMeshManager->m_TreeScale[m_sTreeScaleIndex];
        float values[3];
        int32_t motion_slot = 0;
        // The record is raw bytes, so memcpy reads the floats at offsets 8, 12 and 16 and the
        // integer at 20 without alignment or aliasing trouble. The first two are full sizes and
        // are halved below.
        std::memcpy(values, record.byData + 8, sizeof(values));
        std::memcpy(&motion_slot, record.byData + 20, sizeof(motion_slot));
        // A width of 0.1 or less keeps the default size, but the motion slot is still taken from
        // the record.
        if (values[0] > 0.1f) {
            m_fHalfWidth = values[0] * 0.5f;
            m_fHalfHeight = values[1] * 0.5f;
            m_fHeightOffset = values[2];
        }
        m_sMotionSlot = static_cast<int16_t>(motion_slot);
    }
    m_cSwayState = static_cast<int8_t>(m_sMotionSlot);

    if (g_pTextureManager != nullptr) {
        char texture_name[64];
        // Uses at most eight characters of the key, then the variant plus 50. Key "TR05000203" has
        // variant 3 and gives "texture\tr05000253.jit" once lowered.
        std::snprintf(texture_name, sizeof(texture_name), "Texture\\%.8s%02d.jit", key.c_str(),
                      m_nTextureVariant + 50);
        std::string lowered = texture_name;
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_sBillboardTexture = static_cast<int16_t>(g_pTextureManager->FindMeshTexture(lowered.c_str()));
    }

    // Visibility kind 0 keeps the header's other limits, so near, mid, fade and far lie at 48, 60,
    // 70 and 80 units before the detail factor. UpdateLight divides by mid minus near and by far
    // minus fade, so the limits of each pair must differ.
    m_fFadeDistSq = 4900.0f;
    if (m_sSkinType >= 0 && m_sSkinType < kSkinTypeCount) {
        const int kind = g_SkinKinds[m_sSkinType].nVisibilityKind;
        if (kind == 1) {
            m_fNearDistSq = 4900.0f;
            m_fMidDistSq = 6400.0f;
        } else if (kind != 0) {
            m_fFadeDistSq = 40000.0f;
            m_fNearDistSq = 40000.0f;
            m_fMidDistSq = 44000.0f;
            m_fFarDistSq = 44000.0f;
        }
    }
    m_bLightPending = 0;
}

JTree::~JTree() {
    StopFiled();
    delete m_pModel;
    m_pModel = nullptr;
}

// The JSkinMesh object itself stays, so m_pModel is still non-null afterwards.
void JTree::ReleaseMesh() {
    if (m_pModel != nullptr) m_pModel->ReleaseParts();
}

const AniTableEntry* JTree::MotionEntry(int nEntry) const {
    // The motion table has rows for the skin types below 100 only.
    if (g_pMeshManager == nullptr || m_sSkinType < 0 || m_sSkinType >= kMotionKinds || m_sMotionSlot < 0 ||
        m_sMotionSlot >= kMotionStances)
        return nullptr;
    // The cast turns a negative index into a huge one, so the single bounds test below rejects
    // both ends. Callers answer null with animation 0.
    const size_t index = static_cast<size_t>(AniTableIndex(m_sSkinType, m_sMotionSlot, nEntry));
    if (index >= g_pMeshManager->m_AniTable.size()) return nullptr;
    return &g_pMeshManager->m_AniTable[index];
}

int JTree::Init() {
    // The type is forced into range here because later code, UpdateLight and DrawModel included,
    // indexes g_SkinKinds with it unchecked.
    if (m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount) m_sSkinType = kDefaultSkinType;
    const SkinKind& kind = g_SkinKinds[m_sSkinType];

    SkinAppearance appearance{};
    const int parts = std::min(kind.nPartCount, 11);
    for (int p = 0; p < parts && p < kAppearanceEntries; ++p) {
        appearance.wMesh[p] = static_cast<uint16_t>(m_sModelNumber);
        appearance.wTexture[p] = static_cast<uint16_t>(m_nTextureVariant);
    }
    const int8_t ticks = m_sSkinType < 100 ? 8 : m_sSkinType == 124 ? 64 : 32;
    // Lets Init run again without leaking the earlier model.
    delete m_pModel;
    m_pModel = new JSkinMesh(&appearance, m_sSkinType, ticks, 0, 0, -1);
    m_pModel->Load(m_nType);
    m_pModel->m_sShineTexture = 4;

    // Replaces the size only when both halves are tiny, as with a record of 0.8 by 0.6, which
    // gives 0.4 and 0.3. The header's default of 1.0 is kept.
    if (m_fHalfWidth < 0.5f && m_fHalfHeight < 0.5f) {
        m_fHalfWidth = kind.fDefaultHalfWidth * 0.5f;
        m_fHalfHeight = kind.fDefaultHalfHeight * 0.5f;
    }
    m_fHalfSize = m_fHalfHeight * 0.5f;
    // The factor multiplies squared limits, so 5 stretches the range by about 2.24, not by 5. A
    // half height of exactly 19 falls into the next case, and 5 or less keeps factor 1.
    if (m_fHalfHeight > 19) {
        m_fLodFactor = 5;
    } else if (m_fHalfHeight > 8) {
        m_fLodFactor = 3;
    } else if (m_fHalfHeight > 5) {
        m_fLodFactor = 2;
    }

    D3DMATERIAL9& material = m_pModel->m_Material;
    material.Emissive = D3DCOLORVALUE{0.2f, 0.2f, 0.2f, 1.0f};
    material.Diffuse.a = 1.0f;
    m_pModel->m_wFrameTime = kind.nFrameTimeOverride != 0 ? static_cast<uint16_t>(kind.nFrameTimeOverride)
                                                          : FrameTimeOf(m_sSkinType);
    m_pModel->m_byPlayMode = 1;

    int motion = m_sMotionSlot;
    // Types below 100 look their idle up in the motion table, and state -1 makes the first visible
    // FrameMove restart it, except for type 22, which FrameMove leaves alone. Other types use the
    // motion slot itself as the animation number.
    if (m_sSkinType < 100) {
        m_cSwayState = -1;
        const AniTableEntry* idle = MotionEntry(0);
        motion = idle != nullptr ? idle->wAnimation : 0;
    }
    m_pModel->SetMotion(motion, 1, 1, m_pModel->m_wFrameTime);

    if (g_pTextureManager != nullptr && m_pModel->m_pParts[0][0] != nullptr)
        g_pTextureManager->GetMeshTexture(m_pModel->m_pParts[0][0]->sTexture);
    m_pModel->m_vScale = D3DXVECTOR3(m_fScale, m_fScale, m_fScale);
    // Must follow the height cases above, since it overrides their factor.
    if (m_sSkinType >= 118 && m_sSkinType <= 124) m_fLodFactor = 15;
    return 1;
}

bool JTree::SampleLight(float x, float z) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return false;
    bool matched = false;
    for (auto& row : scene->m_pGround) {
        for (JGround* tile : row) {
            if (tile == nullptr || tile->m_nZoneX != m_cBlockX || tile->m_nZoneZ != m_cBlockZ) continue;
            if (!tile->m_bValid.load(std::memory_order_acquire)) continue;
            tile->GetLightColor(m_vLight, x + 0.7f, z - 1.0f);
            matched = true;
        }
    }
    return matched;
}

void JTree::SetPosition(float x, float fHeight, float z) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && scene->m_nLoadRequest.load() != 0) {
        m_bLightPending = 1;
    } else {
        SampleLight(x, z);
    }
    SetPositionRaw(x, fHeight, z);
    if (m_pModel != nullptr) m_pModel->SetPosition(x, fHeight, z);
}

void JTree::SetAngle(float a0, float a1, float a2) {
    // One wrap is enough for inputs from -3 pi to 3 pi: 4 becomes 7.14 and then 0.86. The stored
    // yaw is already turned, so passing it back in would turn the tree again.
    float yaw = a0 + kPi;
    if (yaw > kTwoPi) yaw -= kTwoPi;
    if (yaw < 0) yaw += kTwoPi;
    m_vAngle[0] = yaw;
    if (m_pModel != nullptr) m_pModel->SetAngle(yaw, a1, a2);
}

void JTree::SetAngleNow(float a0, float a1, float a2) {
    SetAngle(a0, a1, a2);
}

bool JTree::MotionFinished(uint32_t dwNow) const {
    // Counts the gaps between keys, hence frames minus one: frame time 6, 8 ticks and 11 frames
    // give 480 ms. The 64-bit product avoids overflow. The model must exist.
    const int64_t length = static_cast<int64_t>(m_pModel->m_wFrameTime) * m_pModel->m_cTicksPerKey *
                           (static_cast<int64_t>(m_pModel->m_wMotionFrames) - 1);
    return length + m_pModel->m_dwStartTime < dwNow;
}

int JTree::FrameMove() {
    m_bVisible = static_cast<uint8_t>(UpdateVisible());
    if (m_bVisible == 0) {
        bool left = false;
        // Clearing bInRange means StopOutOfRangeEffects runs on the frame the tree drops out of
        // view, not on every hidden frame.
        for (MapEffectSlot& slot : m_Effects) {
            if (slot.sKind >= 0 && slot.bInRange == 1) {
                slot.bInRange = 0;
                left = true;
            }
        }
        if (left) StopOutOfRangeEffects();
        return 0;
    }
    if (m_pModel == nullptr) return 1;
    const uint32_t now = GameTime();

    if (m_sSkinType < 100 && m_sSkinType != 22) {
        const bool finished = MotionFinished(now);
        // A sway starts only from a finished idle and within the tree's own second: with
        // m_dwSwaySecond 7, a clock of 27400 ms fits, as 27 % 20 is 7.
        if ((now / 1000) % kSwayWindowSeconds == m_dwSwaySecond && finished && m_cSwayState == 0) {
            m_cSwayState = 1;
            const AniTableEntry* sway = MotionEntry(1);
            m_pModel->SetMotion(sway != nullptr ? sway->wAnimation : 0, 1, 1, m_pModel->m_wFrameTime);
            if (sway != nullptr && g_pFModManager != nullptr)
                g_pFModManager->PlaySound(sway->sSound, 0, m_fX, m_fHeight, m_fZ, kSwayVolume);
        } else if ((finished && m_cSwayState == 1) || m_cSwayState == -1) {
            if (m_cSwayState == -1) m_pModel->m_dwStartTime = now;
            m_cSwayState = 0;
            const AniTableEntry* idle = MotionEntry(0);
            m_pModel->SetMotion(idle != nullptr ? idle->wAnimation : 0, 1, 0, m_pModel->m_wFrameTime);
        }
    }

    // The steps lie at about 17, 50 and 100 units. From 100 units on the previous level stays, and
    // the shadow level caps the result in every case.
    if (m_fDistSq < 300) {
        m_pModel->m_cLevel = 0;
    } else if (m_fDistSq < 2500) {
        m_pModel->m_cLevel = 1;
    } else if (m_fDistSq < 10000) {
        m_pModel->m_cLevel = 2;
    }
    m_pModel->m_cLevel = std::min(m_pModel->m_cLevel, m_pModel->m_cShadowLevel);

    if (m_Effects[0].sKind >= 0) {
        const uint32_t period = static_cast<uint32_t>(m_pModel->m_wFrameTime) *
                                static_cast<uint32_t>(std::max<int>(m_pModel->m_cTicksPerKey, 0)) *
                                m_pModel->m_wMotionFrames;
        // A period of 0 means the model has no frames, ticks or frame time to place the effects
        // by.
        if (period != 0) UpdateAttachedEffects(this);
    }
    return 1;
}

int JTree::UpdateVisible() {
    JCamera* camera = Camera();
    if (camera == nullptr) return 0;
    const D3DVECTOR eye = camera->m_vEye;
    m_fDistSq = SquaredDistance(eye.x, eye.y, eye.z, m_fX, m_fHeight, m_fZ);
    int visible = m_fDistSq < m_fFarDistSq * m_fLodFactor ? IsOnScreen() : 0;
    // A big tree close to the eye can have all its test points off screen while it still fills the
    // view. Within 20 units it therefore counts as visible if its foot, or a point a half width
    // away, is within about 11 units of the eye.
    if (visible == 0 && m_fDistSq <= 400 && m_fHalfSize >= 10) {
        const float w = m_fHalfWidth;
        const float sides[6][2] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {w, w}, {-w, -w}};
        for (const auto& side : sides) {
            if (SquaredDistance(m_fX + side[0], m_fHeight, m_fZ + side[1], eye.x, eye.y, eye.z) < 120) {
                visible = 1;
                break;
            }
        }
    }
    return visible;
}

int JTree::IsOnScreen() {
    if (m_sSkinType >= 0 && m_sSkinType < kSkinTypeCount && g_SkinKinds[m_sSkinType].nVisibilityKind != 0)
        return 1;
    RenderDevice* rd = g_pRenderDevice;
    JCamera* camera = Camera();
    if (rd == nullptr) return 0;
    const float r = m_fHalfSize * m_fScale;
    const float m = camera != nullptr && camera->m_fPitch > 0.5f ? 3.0f : 2.0f;
    // The margin is 400 pixels at UI scale 1, or 600 when the camera pitch is above 0.5. It keeps
    // trees whose test points fall just outside the viewport, and one point inside is enough.
    const float slack = 200.0f * m * g_fUIScaleX;
    const float width = static_cast<float>(rd->m_Viewport.Width);
    const float height = static_cast<float>(rd->m_Viewport.Height);
    const float x = m_fX, y = m_fHeight, z = m_fZ;
    const D3DXVECTOR3 points[9] = {{x, y, z},
                                   {x + r, y, z},
                                   {x - r, y, z},
                                   {x, y, z + r},
                                   {x, y, z - r},
                                   {x - r, y - r, z - r},
                                   {x - r, y + r, z + r},
                                   {x + r, y - r, z - r},
                                   {x + r, y + r, z + r}};
    for (const D3DXVECTOR3& point : points) {
        float sx = 0, sy = 0;
        if (!ScreenPixel(*rd, point, &sx, &sy)) continue;
        if (sx > -slack && sx < width + slack && sy > -slack && sy < height + slack) return 1;
    }
    return 0;
}
