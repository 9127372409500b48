// The character-selection scene as the scene manager creates it (state 30003). The scene subsystem
// builds the character list, the preview and the enter-world request on this class.
#pragma once

#include "scene/jscene.h"

class JSelCharScene : public JScene {
public:
    JSelCharScene();

    int OnControlEvent(int nControlId, int nEventCode) override;

    // The preview the mouse handles: turn it by an angle (radians), move it, and step its camera
    // in (+1) or out (-1).
    virtual void RotatePreview(float fAngle);
    virtual void MovePreview(float fAmount);
    virtual void StepPreviewCamera(int nDirection);
};
