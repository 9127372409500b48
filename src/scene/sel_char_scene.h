// The character-selection scene as the scene manager creates it (state 30003). The scene subsystem
// builds the character list, the preview and the enter-world request on this class.
#pragma once

#include "scene/jscene.h"

class JSelCharScene : public JScene {
public:
    JSelCharScene();

    int OnControlEvent(int nControlId, int nEventCode) override;
};
