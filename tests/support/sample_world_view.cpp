/*
 * Sets up a world session for a known view and gives tests handles into it. Options and a saved
 * position go into the session first; once a world exists, the camera can be aimed, a skinned
 * character put into the character array and placed objects looked up by type. Failure comes back
 * as false or null, except that aiming does nothing when there is no camera.
 */
#include "support/sample_world_view.h"

#include <cstdlib>
#include <string>

#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "render/render_device.h"
#include "support/gfx_devices.h"
#include "support/writers/skin_writers.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jobject_container.h"

namespace test_support {

bool PrepareSampleWorldView(WorldSession& session) {
    // The blur object made at start (the glow switched on later), water reflecting the sky, and
    // grass and plants, which are placed from object distance 1 on.
    if (!session.SetOption("BlurEffect", 1) || !session.SetOption("Reflection", 1) ||
        !session.SetOption("ObjectDistance", 1))
        return false;
    // Both constants are whole numbers well inside 16 bits, so the casts lose nothing: 2048 + 128
    // + 2 is stored as 2178, and 2048 + 128 - 26 as 2150.
    session.record.saved_x = static_cast<int16_t>(SampleWorldView::kOwnX);
    session.record.saved_z = static_cast<int16_t>(SampleWorldView::kOwnZ);
    return true;
}

void AimSampleWorldCamera() {
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera == nullptr) return;
    camera->m_fYaw = 0.8f;
    camera->m_fPitch = -0.3f;
    camera->m_fDistance = 10.0f;
}

JHuman* PlaceKnight(JFieldScene& world, int id, float x, float z) {
    JHumanContainer* characters = world.m_pHumanContainer;
    JHuman* knight = characters != nullptr ? characters->GetHuman(characters->FindFreeSlot(x, z)) : nullptr;
    if (knight == nullptr) return nullptr;
    knight->m_nId = id;
    knight->m_sSkinType = kSampleSkinType;
    knight->m_PartRecord.wMesh[0] = 1;
    knight->BuildModel();
    if (knight->m_pSkinModel == nullptr) return nullptr;
    knight->m_pSkinModel->m_bLoading.store(0);
    knight->m_bShown = 1;
    knight->SetPosition(x, world.GetHeight(x, z, nullptr, 1, id), z);
    return knight;
}

JObject* FindPlacedObject(JFieldScene& world, int type) {
    for (auto& row : world.m_pObjectContainer) {
        for (auto& slot : row) {
            // The slot is loaded once, so the null test and the walk over the lists work on the
            // same pointer even if the slot changes in between.
            JObjectContainer* block = slot.load();
            if (block == nullptr) continue;
            for (PlacedList& list : block->m_QuadObjects)
                for (JObject* object : list)
                    if (object->m_nType == type) return object;
        }
    }
    return nullptr;
}

}  // namespace test_support
