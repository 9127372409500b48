// Trees (types 7501..7650) as the map object blocks make and list them. The tree code builds the
// skinned model, its sway, billboard and map effects; until then a tree behaves as a placed object
// without a model.
#pragma once

#include <cstdint>

#include "world/jobject.h"

class JSkinMesh;

class JTree : public JObject {
public:
    // Built from the mesh table's file name of its type and a fallback motion slot.
    JTree(const char* /*szMeshName*/, int16_t /*sFallbackMotion*/) {
        for (auto& point : m_sEffectSlots) {
            for (int16_t& handle : point) handle = -1;
        }
    }

    // The model's skin type 0..159; -1 until the model code reads it from the name.
    int16_t m_sSkinType = -1;
    // The skinned model, owned; null while the tree has none.
    JSkinMesh* m_pModel = nullptr;
    // Handles of the tree's running effects by attachment point (-1 none).
    int16_t m_sEffectSlots[24][60];
};
