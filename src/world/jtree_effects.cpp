// A tree's map effects: attached to points of its skeleton, filed by point in the tree's own
// handle table and re-attached to the swaying model every drawn frame.
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "world/jskin_mesh.h"
#include "world/jtree.h"

void JTree::StopFiled() {
    for (auto& point : m_sEffectSlots) {
        for (int16_t& handle : point) {
            if (handle >= 0 && g_pEffectManager != nullptr) {
                if (JEffect* effect = g_pEffectManager->GetEffect(handle); effect != nullptr) effect->Stop();
            }
            handle = -1;
        }
    }
}

void JTree::LinkTreeEffects() {}

int JTree::StartTreeEffects() {
    return 0;
}

void JTree::RegisterEffect(int, int16_t, JEffect*) {}

void JTree::UpdateEffectAttachments() {}

bool JTree::PointMatrix(int, D3DXMATRIX*) const {
    return false;
}
