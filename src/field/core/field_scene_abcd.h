// The first layer over the scene base: it adds nothing but its destructor.
#pragma once

#include "field/core/field_scene_types.h"
#include "scene/jscene.h"

class JFieldSceneABCD : public JScene {
public:
    JFieldSceneABCD() = default;
    ~JFieldSceneABCD() override;
};
