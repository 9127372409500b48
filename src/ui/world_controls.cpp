/*
 * Gives controls access to the current scene through two interfaces, after an optional check of
 * its scene id.
 */
#include "ui/world_controls.h"

#include "frame/object_manager.h"
#include "scene/jscene.h"

namespace {

JScene* AnsweringScene(WorldSceneIds eIds) {
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr) return nullptr;
    if (eIds == WorldSceneIds::kWorld && !IsWorldSceneId(scene->GetSceneId())) return nullptr;
    if (eIds == WorldSceneIds::kFieldOnly && scene->GetSceneId() != kSceneField) return nullptr;
    return scene;
}

}  // namespace

IWorldControls* CurrentWorldControls(WorldSceneIds eIds) {
    // A null scene, or one that does not implement the interface, gives null, so callers must test
    // the result.
    return dynamic_cast<IWorldControls*>(AnsweringScene(eIds));
}

IWorldGuide* CurrentWorldGuide(WorldSceneIds eIds) {
    return dynamic_cast<IWorldGuide*>(AnsweringScene(eIds));
}
