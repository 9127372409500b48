// The root of one scene's control tree, as far as the application frame and the scene manager use
// it: the owner scene, the cursor, the focused control, the active window and the focus change.
#pragma once

#include "render/ui_sprite.h"
#include "ui/scontrol.h"

class JScene;

class SControlContainer : public TreeNode {
public:
    // Builds the cursor and makes it the process-wide one.
    explicit SControlContainer(JScene* pOwner);
    ~SControlContainer() override;

    // With no control, takes the focus away from the focused control.
    virtual void SetFocus(SControl* pControl);

    JScene* m_pOwner;
    SCursor* m_pCursor = nullptr;
    SControl* m_pActiveWindow = nullptr;
    SControl* m_pFocus = nullptr;
    // The sprites the controls drew this frame, by layer; emptied by the interface pass.
    UISpriteLayer m_Layers[kUILayerCount];
};
