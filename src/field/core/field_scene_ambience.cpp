// What follows the own position every frame besides the minimap: the rain, the snow and the
// looping ambient sound of the ground tile underfoot (the sound fades at the tile's edges), and
// the effects of the five Devir spots while the own character is near an active one, with the
// server's switch of a spot's state. Beside them the end of a server event scene's view.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/msg_header.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "effect/jeffect_contain.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jrain.h"
#include "environment/jsnow.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_effects.h"
#include "platform/sound/fsound.h"
#include "ui/scontrol.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"

namespace {
void StopDevirSpotEffects(JFieldSceneAB& scene, int nSpot);
}  // namespace

namespace {

// The zone load whose state keeps the weather and the sound as they are.
constexpr uint8_t kZoneLoadKeepsAmbience = 33;
constexpr int kZoneSize = 256;
// The band along a tile's edges over which the ambient sound fades out.
constexpr float kEdgeBand = 16.0f;
constexpr int kLastSoundIndex = kSoundListCount - 1;
constexpr float kFlat = kFlatSoundCoordinate;
// Kept squared so that UpdateDevirSpots can compare without taking a root.
constexpr float kDevirSpotRangeSq = 160.0f * 160.0f;
constexpr int8_t kDevirEffectPriority = 10;
// The camera path's end action after which the camera stays on the own Pran.
constexpr int kEndOnPran = 3;
constexpr int kHudRoot = 8192;
constexpr int kCinemaBottom = 12033;
constexpr int kCinemaTop = 12057;
constexpr int kHudButtonA = 12055;
constexpr int kHudButtonB = 12056;
constexpr int kWnd18833 = 18833;

// The server's switch of a Devir spot (0x1031).
struct MSG_AreaEffectSwitch {
    MSG_Header Header;
    int32_t nSpot;
    int32_t nState;
};
static_assert(sizeof(MSG_AreaEffectSwitch) == 20);
// The handler copies the message bytes straight over this struct, so the offsets must match what
// the server sends.
static_assert(offsetof(MSG_AreaEffectSwitch, nSpot) == 12);
static_assert(offsetof(MSG_AreaEffectSwitch, nState) == 16);

// Spot numbers come from the server or a caller and index the fixed spot arrays, so they are
// checked here first.
bool ValidSpot(int nSpot) {
    return nSpot >= 0 && nSpot < kDevirSpotCount;
}

// The ambient volume at distance d into the edge band: the effect volume scaled, within the
// backend's 0..255.
int EdgeVolume(float fEffectVolume, float d) {
    // The volume rises linearly across the 16-unit band: an effect volume of 200 gives 50 at
    // distance 4.
    const float volume = fEffectVolume * d / kEdgeBand;
    // Written as a negated test so that NaN also becomes silence, as does a negative distance from
    // a position past the edge.
    if (!(volume > 0)) return 0;
    return static_cast<int>(std::min(volume, 255.0f));
}

}  // namespace

void JFieldSceneB::UpdateZoneAmbience() {
    const JGround* tile = m_pCurrentGround;
    if (m_nLoadRequest.load() != 0 || m_pMyHuman == nullptr || m_bShiftingWindow == 1 ||
        m_byZoneLoadState.load() == kZoneLoadKeepsAmbience || tile == nullptr)
        return;

    const int level = tile->m_byWeather;
    if (m_pRain != nullptr) {
        if (m_pRain->m_bVisible && level != 1) {
            m_pRain->m_bVisible = 0;
        } else if (!m_pRain->m_bVisible && level == 1) {
            m_pRain->m_bVisible = 1;
        }
    }
    if (m_pSnow != nullptr) {
        if (m_pSnow->m_bVisible && level < 2) {
            m_pSnow->m_bVisible = 0;
        } else if (!m_pSnow->m_bVisible && level >= 2) {
            m_pSnow->m_bVisible = 1;
        }
        if (m_pSnow->m_bVisible && m_pSnow->m_nStormLevel != level - 2) m_pSnow->m_nStormLevel = level - 2;
    }

    FModManager* sound = g_pFModManager;
    const int ambient = tile->m_sAmbientSound;
    if (ambient != m_nAmbientSound) {
        if (m_nAmbientSound != 0 && sound != nullptr) sound->StopSound(m_nAmbientSound);
        m_nAmbientSound = ambient;
        // An index outside the sound list plays nothing.
        if (ambient >= 1 && ambient <= kLastSoundIndex && sound != nullptr)
            m_nAmbientChannel = sound->PlaySound(ambient, 1, kFlat, kFlat, kFlat, 1.0f, 0, -1, 0);
    }

    if (m_nAmbientChannel < 1 || sound == nullptr) return;
    const float x = m_pMyHuman->m_fX;
    const float z = m_pMyHuman->m_fZ;
    const float left = static_cast<float>(kZoneSize * tile->m_nZoneX);
    const float bottom = static_cast<float>(kZoneSize * tile->m_nZoneZ);
    const float distances[] = {x - left, z - bottom, left + kZoneSize - x, bottom + kZoneSize - z};
    for (float d : distances) {
        if (d < kEdgeBand) {
            FSOUND_SetVolume(m_nAmbientChannel, EdgeVolume(sound->m_fEffectVolume, d));
            return;
        }
    }
}

void JFieldSceneB::UpdateDevirSpots() {
    if (m_pMyHuman == nullptr) return;
    for (int i = 0; i < kDevirSpotCount; ++i) {
        if (m_nDevirSpotState[i] != 1) continue;
        const float dx = m_DevirSpotPos[i][0] - m_pMyHuman->m_fX;
        const float dz = m_DevirSpotPos[i][1] - m_pMyHuman->m_fZ;
        const float d = dx * dx + dz * dz;
        if (d < kDevirSpotRangeSq && m_DevirSpotEffects[i][0] == -1) {
            StartDevirSpotEffects(i);
        } else if (!(d < kDevirSpotRangeSq) && m_DevirSpotEffects[i][0] >= 0) {
            StopDevirSpotEffects(*this, i);
        }
    }
}

// Starts each placeable part of the spot's effect at ground height. Handles are packed from the
// front, because n advances only after a part has started; so the first handle is set whenever at
// least one part runs, which UpdateDevirSpots relies on.
void JFieldSceneAB::StartDevirSpotEffects(int nSpot) {
    if (!ValidSpot(nSpot)) return;
    const EffectDefinition* definition = field_effects::Definition(m_nDevirSpotEffectId[nSpot]);
    if (definition == nullptr) return;
    const float x = m_DevirSpotPos[nSpot][0];
    const float z = m_DevirSpotPos[nSpot][1];
    const D3DVECTOR at = {x, GetHeight(x, z, nullptr, 1, -1), z};
    const DWORD now = GameTime();
    int32_t* handles = m_DevirSpotEffects[nSpot];
    int n = 0;
    for (int p = 0; p < kEffectParts && definition->cPartKind[p] != 0; ++p) {
        const char letter = definition->cPartKind[p];
        const int group = field_effects::PlacedGroup(letter);
        if (group < 0) continue;
        JEffect* effect = g_pEffectManager->AcquireEffect(group, &handles[n], kDevirEffectPriority);
        if (effect == nullptr) continue;
        const int point = definition->byAttachPoint[p];
        if (letter == 'C') effect->m_nAttachPoint = point;
        if (!field_effects::StartPart(*effect, letter, handles[n], definition->sPartIndex[p], at, 0, 0,
                                      {0, 0, 0})) {
            // The slot is marked free again, and the next part reuses it.
            handles[n] = -1;
            continue;
        }
        effect->m_vEndPos = at;
        effect->m_bTravelling = point == field_effects::kGroundPoint ? 0 : 1;
        effect->m_dwStartTime = now;
        if (letter == 'S' || letter == 'M' || letter == 'P' || letter == 'C') effect->m_fYaw = 0;
        ++n;
    }
}

namespace {

void StopDevirSpotEffects(JFieldSceneAB& scene, int nSpot) {
    if (!ValidSpot(nSpot)) return;
    for (int32_t& handle : scene.m_DevirSpotEffects[nSpot]) {
        if (handle < 0) continue;
        if (g_pEffectManager != nullptr) EffectManager::StopEffect(g_pEffectManager->GetEffect(handle));
        handle = -1;
    }
}

}  // namespace

void JFieldScene::OnPacketAreaEffectSwitch(char* pMsg) {
    MSG_AreaEffectSwitch msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (msg.Header.Size < sizeof(msg)) {
        DebugTrace("Devir spot switch of %d bytes ignored\r\n", static_cast<int>(msg.Header.Size));
        return;
    }
    if (!ValidSpot(msg.nSpot)) return;
    m_nDevirSpotState[msg.nSpot] = msg.nState;
    if (msg.nState != 1 && m_DevirSpotEffects[msg.nSpot][0] >= 0) StopDevirSpotEffects(*this, msg.nSpot);
}

void field_effects::EndCloseUpLooks(JFieldSceneAB& scene, JCamera* pCamera, bool bOnPran) {
    g_bCinematic = 0;
    g_bCameraCloseUp = 0;
    if (scene.m_pHumanContainer != nullptr) scene.m_pHumanContainer->ShowEquipmentEffectsAll(1);
    if (scene.m_pOwnPran != nullptr && scene.m_pOwnPran->m_pSkinModel != nullptr)
        scene.m_pOwnPran->m_pSkinModel->m_fHighlight = 0;
    if (scene.m_pMyHuman != nullptr && scene.m_pMyHuman->m_pAttachedModel != nullptr)
        scene.m_pMyHuman->m_pAttachedModel->m_vScale = D3DXVECTOR3(1, 1, 1);
    if (bOnPran) {
        if (pCamera != nullptr) pCamera->m_pTarget = scene.m_pOwnPran;
        g_nCameraCompanionMode = 1;
    }
}

// Brings back the HUD and hides the cinema bars, returns the camera to the own character, then
// clears the close-up looks. Missing controls are passed over by the helper.
int JFieldSceneAB::EndEventSceneView() {
    const auto show = [this](int nId, uint8_t bVisible) {
        if (SControl* control = ControlById(nId)) control->Show(bVisible);
    };
    show(kHudRoot, 1);
    show(kCinemaBottom, 0);
    show(kHudButtonB, 1);
    show(kHudButtonA, 1);
    show(kCinemaTop, 0);
    JCamera* camera = CurrentCamera();
    if (m_pMyHuman != nullptr) {
        if (camera != nullptr) camera->m_pTarget = m_pMyHuman;
        g_nCameraCompanionMode = 0;
        if (camera != nullptr) {
            camera->m_fHeightOffset = 0;
            camera->RestoreState();
        }
    }
    m_bBgmHold = 0;
    // This must follow the camera's return to the own character: with end action 3 it replaces
    // that target with the own Pran and sets the companion mode from 0 to 1.
    field_effects::EndCloseUpLooks(*this, camera, m_nCameraPathEndAction == kEndOnPran);
    show(kWnd18833, 0);
    return 1;
}
