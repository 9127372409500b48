// What the input translation asks of the current scene: whether it is the world or the
// character selection, its focused control, and the shared camera. Internal to the translator.
#pragma once

#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "scene/jscene.h"
#include "scene/sel_char_scene.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"

namespace event_input {

inline JFieldSceneAB* WorldScene() {
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr || scene->m_nSceneID != kSceneField) return nullptr;
    return dynamic_cast<JFieldSceneAB*>(scene);
}

inline JSelCharScene* SelCharScene() {
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr || scene->m_nSceneID != kSceneSelChar) return nullptr;
    return dynamic_cast<JSelCharScene*>(scene);
}

inline SControl* FocusedControl() {
    JScene* scene = g_pCurrentScene.load();
    SControlContainer* container = scene != nullptr ? scene->m_pControlContainer : nullptr;
    return container != nullptr ? container->m_pFocus : nullptr;
}

// The focused control when it is an edit field.
inline SEditableText* FocusedEditField() {
    SControl* focus = FocusedControl();
    return focus != nullptr && focus->m_nKind == kControlKindEditBox ? dynamic_cast<SEditableText*>(focus)
                                                                     : nullptr;
}

inline JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

}  // namespace event_input
