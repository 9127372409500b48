// The character container: slots, look-ups, eviction, the per-frame update and drawing passes and
// the loading thread's step. The two-dimensional passes and the colour and damage operations are
// in jhuman_container_overlays.cpp.
#include "world/jhuman_container.h"

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "platform/gfx/d3d9_types.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

// The character the camera follows, or null.
JHuman* FollowedHuman() {
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    // The cast yields null when the camera follows an object that is not a character, so callers
    // treat that case like having no target.
    return camera != nullptr ? dynamic_cast<JHuman*>(camera->m_pTarget) : nullptr;
}

bool IsWorldScene(const WorldSceneBase* scene) {
    return scene != nullptr && scene->GetSceneId() == kSceneField;
}

}  // namespace

// m_pHumans is declared before m_nCapacity and so is initialised first, which is why the slot
// count is worked out twice instead of being read from the capacity. A zero or negative count
// gives an empty container, over which every loop here runs zero times.
JHumanContainer::JHumanContainer()
    : m_pHumans(new JHuman[static_cast<size_t>(g_nCharacterSlots > 0 ? g_nCharacterSlots : 0)]),
      m_nCapacity(g_nCharacterSlots > 0 ? g_nCharacterSlots : 0) {
    // Marks each record as free; FindFreeSlot also wants load state 0 before it hands one out.
    for (int i = 0; i < m_nCapacity; ++i) m_pHumans[static_cast<size_t>(i)].m_sSkinType = -1;
}

// Defined here because the header only forward-declares JHuman, and deleting the array needs the
// complete type.
JHumanContainer::~JHumanContainer() = default;

// The array is allocated once and not resized, so a returned pointer stays valid as long as the
// container. The occupant may change, however: a freed slot is reused for another character at the
// same address.
JHuman* JHumanContainer::GetHuman(int nIndex) {
    return nIndex >= 0 && nIndex < m_nCapacity ? &m_pHumans[static_cast<size_t>(nIndex)] : nullptr;
}

// Compares addresses and does not read through pObject. Null gives false, because an index inside
// the array never yields a null record.
bool JHumanContainer::Holds(const JObject* pObject) {
    for (int i = 0; i < m_nCapacity; ++i) {
        if (pObject == GetHuman(i)) return true;
    }
    return false;
}

// Does no range check, as with IsLive; callers must pass an index below m_nCapacity.
bool JHumanContainer::IsActive(int nIndex) const {
    return m_pHumans[static_cast<size_t>(nIndex)].m_sSkinType >= 0;
}

// Counts announced slots (-2) as well as active ones, so a character can be found and removed by
// id before its model is finished.
bool JHumanContainer::IsLive(int nIndex) const {
    return m_pHumans[static_cast<size_t>(nIndex)].m_sSkinType != -1;
}

// The common visibility test of the drawing passes, the overlays and the label click. A change
// here affects what can be clicked as well as what is seen.
bool JHumanContainer::IsDrawn(const JHuman& human) const {
    return human.m_sSkinType >= 0 && human.m_bVisible == 1 && human.m_bShown != 0;
}

// ---- look-ups ---------------------------------------------------------------------------------

int JHumanContainer::FindIndexById(int nId) {
    // The id first: it lies at the front of each character, the skin kind far behind, and most
    // slots are passed over by the id alone.
    for (int i = 0; i < m_nCapacity; ++i) {
        if (m_pHumans[static_cast<size_t>(i)].m_nId == nId && IsLive(i)) return i;
    }
    return -1;
}

// The key is cut to its low byte before comparing, so 257 looks for 1. The lowest matching slot
// wins.
int JHumanContainer::FindIndexByKey(int nKey) {
    for (int i = 0; i < m_nCapacity; ++i) {
        if (IsLive(i) && m_pHumans[static_cast<size_t>(i)].m_cKind == static_cast<uint8_t>(nKey)) return i;
    }
    return -1;
}

int JHumanContainer::FindIndexByNpcKey(int nNpc) {
    for (int i = 0; i < m_nCapacity; ++i) {
        const JHuman& human = m_pHumans[static_cast<size_t>(i)];
        // The test for a positive index means a key of 0 finds nothing, although 0 is what
        // ResetSlot stores and many records may hold it.
        if (IsLive(i) && human.m_nId >= kFirstMonsterId && human.m_sNpcIndex == nNpc && human.m_sNpcIndex > 0)
            return i;
    }
    return -1;
}

int JHumanContainer::FindIndexByPair(int nSkinType, int nKey) {
    for (int i = 0; i < m_nCapacity; ++i) {
        const JHuman& human = m_pHumans[static_cast<size_t>(i)];
        // There is no live test: ResetSlot leaves skin type -1 and item 0, so the pair (-1, 0)
        // matches a free slot.
        if (human.m_sSkinType == nSkinType && human.m_sEquip[6] == nKey) return i;
    }
    return -1;
}

// ---- slots ------------------------------------------------------------------------------------

int JHumanContainer::TakeSlot(int nIndex) {
    // A negative id means that no character is bound to the slot, so it is granted without any
    // removal. Id 0 and the own character are refused.
    const int32_t id = m_pHumans[static_cast<size_t>(nIndex)].m_nId;
    if (id < 0) return 1;
    if (id == 0 || id == OwnCharacterId) return 0;
    // The slot handed out is the one emptied, even when another slot holds the same id.
    Remove(nIndex, 1);
    return 1;
}

// Prefers a free slot, then evicts by rising priority and distance. Level n judges slots of
// priority n by distance, and the first slot of lower priority met ends that scan and becomes the
// candidate. Slots of priority 10 or more are passed over at every level. The position last
// remembered as fallback is tried only when all ten levels fail.
int JHumanContainer::FindFreeSlot(float x, float z) {
    for (int i = 0; i < m_nCapacity; ++i) {
        const JHuman& human = m_pHumans[static_cast<size_t>(i)];
        // Both conditions are needed: a slot with skin type -1 but another load state does not
        // count as free.
        if (human.m_sSkinType == -1 && human.m_cLoadState == 0) return i;
    }
    int candidate = -1;
    int fallback = -1;
    for (int level = 0; level < 10; ++level) {
        for (int i = 0; i < m_nCapacity; ++i) {
            const JHuman& human = m_pHumans[static_cast<size_t>(i)];
            const int priority = human.m_byPriority;
            if (priority > level) continue;
            if (priority < level) {
                // This slot was spared by distance or refused at an earlier level. Now its lower
                // priority outweighs its nearness, and it is tried after the scan without a
                // distance test.
                candidate = i;
                break;
            }
            const float dx = x - human.m_fX;
            const float dz = z - human.m_fZ;
            // Squared distance, so the limits below are squares too. A player 25 units away gives
            // 625: it is noted as fallback and spared, being under 900, while a monster at the
            // same distance passes the 400 limit and is evicted.
            const float d2 = dx * dx + dz * dz;
            if (d2 > 200) {
                // Overwritten by each later match, so the last such slot in scan order is kept,
                // whereas the nearer range below fills it only while it is still empty.
                fallback = i;
            } else if (d2 > 90 && candidate == -1 && fallback == -1) {
                fallback = i;
            }
            // Players within 30 units and anyone within 20 are spared at this level; the id is
            // compared unsigned, so a negative id is never a nearby player.
            if (d2 < 900 && static_cast<uint32_t>(human.m_nId) < kFirstMonsterId) continue;
            if (d2 < 400) continue;
            if (TakeSlot(i)) return i;
        }
        if (candidate >= 0 && TakeSlot(candidate)) return candidate;
    }
    if (fallback >= 0 && TakeSlot(fallback)) return fallback;
    return -1;
}

// Returns the record to the free state and wipes what the next occupant must not inherit. It does
// no outside bookkeeping beyond the event indices, so effects, footprint and shadow have to be
// dealt with before the call.
void JHumanContainer::ResetSlot(int nIndex) {
    JHuman& human = m_pHumans[static_cast<size_t>(nIndex)];
    human.m_nId = -1;
    human.m_sSkinType = -1;
    human.m_cLoadState = 0;
    human.m_dwDeathTime = 0;
    human.m_RadarMark.nFrame = 1;
    human.SetPriority(0);
    human.m_cVehicleKey = 0;
    human.m_byRideState = 0;
    human.m_cKind = 0;
    human.m_sTeam = 0;
    human.m_cNation = 0;
    human.m_sGuildMark = 0;
    human.m_cLevel = 0;
    human.m_nMotion = 0;
    human.m_cRedMarkFlag = 0;
    human.m_cEventMarkFlag = 0;
    human.m_sNpcIndex = 0;
    human.m_bPartyMember = 0;
    human.m_bForceHpBar = 0;
    human.m_byNameState = 0;
    for (int16_t& item : human.m_sEquip) item = 0;
    // The object manager refers to event characters by slot number. Without this, Render would
    // draw the slot's next occupant as the event's actor.
    if (g_pObjectManager != nullptr) {
        if (g_pObjectManager->m_sEventActorIndex == nIndex) g_pObjectManager->m_sEventActorIndex = -1;
        if (g_pObjectManager->m_sEventSecondIndex == nIndex) g_pObjectManager->m_sEventSecondIndex = -1;
    }
}

void JHumanContainer::Remove(int nIndex, int bKeepSpawn) {
    if (nIndex < 0 || nIndex >= m_nCapacity || !IsLive(nIndex)) return;
    JHuman& human = m_pHumans[static_cast<size_t>(nIndex)];
    WorldSceneBase* scene = CurrentSceneBase();
    auto* world = IsWorldScene(scene) ? scene->WorldField() : nullptr;
    if (world != nullptr && scene->m_pSelectedTarget == &human) scene->m_pSelectedTarget = nullptr;
    human.ResetEffects();
    if (human.m_byBlocking != 0) {
        human.StampFootprint(0);
        human.m_byBlocking = 0;
    }
    if (g_pMeshManager != nullptr && g_pMeshManager->FreeShadow(human.m_sShadowIndex) == 1)
        human.m_sShadowIndex = -1;
    if (world != nullptr) {
        world->ForgetEntity(&human);
        if (g_pMeshManager != nullptr && CurrentChannelIndex == 16 && world->m_sLandNumber < 100 &&
            human.m_nId >= 0) {
            if (SpawnRecordEntry* record =
                    g_pMeshManager->FindSpawnRecord(static_cast<uint16_t>(human.m_nId))) {
                record->dwHold = 0;
                if (!bKeepSpawn) {
                    record->dwStoredTime = 0;
                    for (uint8_t& b : record->byMessage) b = 0;
                }
            }
        }
    }
    ResetSlot(nIndex);
}

void JHumanContainer::RemoveById(int nId, int bKeepSpawn) {
    const int index = FindIndexById(nId);
    if (index >= 0) Remove(index, bKeepSpawn);
}

void JHumanContainer::Clear() {
    for (int i = 0; i < m_nCapacity; ++i) {
        if (!IsLive(i)) continue;
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        // With the skin type at -1 the slot no longer meets LoadHalf's test, even before the rest
        // of the record is reset.
        human.m_sSkinType = -1;
        human.ResetEffects();
        if (human.m_byBlocking != 0) {
            human.StampFootprint(0);
            human.m_byBlocking = 0;
        }
        ResetSlot(i);
    }
}

// ---- loading ----------------------------------------------------------------------------------

void JHumanContainer::LoadHalf(int nHalf) {
    // Half 0 visits slots 0, 2, 4 and so on, half 1 visits 1, 3, 5, so the two halves never share
    // a record.
    for (int i = nHalf; i < m_nCapacity; i += 2) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (human.m_sSkinType == -2 && human.m_cLoadState == 2) human.FinishModelLoad();
    }
}

void JHumanContainer::LoadPendingHalf() {
    // The half is flipped before use: from its initial 0 the first step visits the odd slots, and
    // a given slot is reached on every second step.
    m_byLoadHalf = m_byLoadHalf == 0 ? 1 : 0;
    LoadHalf(m_byLoadHalf);
}

void JHumanContainer::LoadPendingOtherHalf() {
    m_bySecondLoadBusy = 1;
    // The initial 0xFF counts as non-zero, so the first step here takes the even half.
    m_bySecondLoadHalf = m_bySecondLoadHalf == 0 ? 1 : 0;
    LoadHalf(m_bySecondLoadHalf);
    m_bySecondLoadBusy = 0;
}

// ---- the frame --------------------------------------------------------------------------------

int JHumanContainer::FrameMove() {
    const DWORD now = GameTime();
    m_nMovingCount = 0;
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* own = scene != nullptr ? scene->m_pMyHuman : nullptr;
    float farthest = -1.0f;
    for (int i = 0; i < m_nCapacity; ++i) {
        if (!IsActive(i)) continue;
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        human.Update(now);
        if (human.m_fDistSq > farthest) {
            farthest = human.m_fDistSq;
            m_nFarthestIndex = i;
        }
        if (&human != own && human.m_fDistSq < m_fNearestDistSq) {
            m_fNearestDistSq = human.m_fDistSq;
            m_nNearestIndex = i;
        }
        if (human.m_bVisible == 1 && (human.m_nMotion == 3 || human.m_nMotion == 4)) ++m_nMovingCount;
    }
    return 1;
}

int JHumanContainer::Render() {
    if (g_pRenderDevice != nullptr) g_pRenderDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    ObjectManagerState* manager = g_pObjectManager;
    if (manager != nullptr && manager->m_cEventSequence >= 0) {
        if (JHuman* followed = FollowedHuman()) followed->Render();
        JHuman* actor = GetHuman(manager->m_sEventActorIndex);
        if (actor != nullptr && IsDrawn(*actor)) actor->Render();
        return 1;
    }
    if (g_bNpcTalkView || g_nPranInteractionMode) {
        if (JHuman* followed = FollowedHuman()) followed->Render();
        return 1;
    }
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsDrawn(human)) human.Render();
    }
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsDrawn(human)) human.RenderSwingTrails();
    }
    return 1;
}

int JHumanContainer::RenderNear() {
    WorldSceneBase* scene = CurrentSceneBase();
    JHuman* followed = FollowedHuman();
    if (IsWorldScene(scene) && followed != nullptr && followed != scene->m_pMyHuman) {
        followed->Render();
        return 1;
    }
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsDrawn(human)) human.RenderNear();
    }
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsDrawn(human)) human.RenderSwingTrails();
    }
    return 1;
}

int JHumanContainer::RenderLarge() {
    WorldSceneBase* scene = CurrentSceneBase();
    JHuman* followed = FollowedHuman();
    if (IsWorldScene(scene) && followed != scene->m_pMyHuman) {
        if (followed == nullptr) return 0;
        followed->RenderLarge();
        return 1;
    }
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsDrawn(human)) human.RenderLarge();
    }
    return 1;
}

int JHumanContainer::MsgProc(int nType, char* pMsg) {
    for (int i = 0; i < m_nCapacity; ++i) {
        // The first active slot that returns 1 ends the search, so lower slots take precedence.
        if (IsActive(i) && m_pHumans[static_cast<size_t>(i)].MsgProc(nType, pMsg) == 1) return 1;
    }
    return 0;
}

void JHumanContainer::ReloadMeshes() {
    for (int i = 0; i < m_nCapacity; ++i) {
        // Announced slots are skipped, as their models are still with the loading step.
        if (IsActive(i)) m_pHumans[static_cast<size_t>(i)].ReloadMesh();
    }
}

void JHumanContainer::ReleaseMeshes() {
    for (int i = 0; i < m_nCapacity; ++i) {
        if (IsActive(i)) m_pHumans[static_cast<size_t>(i)].ReleaseMesh();
    }
}

void JHumanContainer::SetRideStateForKey(int nKey, int nState) {
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsActive(i) &&
            static_cast<int16_t>(static_cast<uint8_t>(human.m_cVehicleKey)) == static_cast<int16_t>(nKey))
            human.m_byRideState = static_cast<uint8_t>(nState);
    }
}

void JHumanContainer::ShowEquipmentEffectsAll(int bShow) {
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsActive(i) && human.m_bShown) human.ShowEquipmentEffects(bShow);
    }
}
