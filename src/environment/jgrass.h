// Grass (types 7651..7700) as the map object blocks make it. The terrain subsystem builds its
// model, sway and drawing; until then it behaves as a placed object.
#pragma once

#include "world/jobject.h"

class JGrass : public JObject {
public:
    // Built from the mesh table's file name of its type.
    explicit JGrass(const char* /*szMeshName*/) {}
};
