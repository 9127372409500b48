#include "ui/world_controls.h"

#include "ui/control_host.h"
#include "ui/scene_ids.h"

namespace {

bool SceneAnswers(WorldSceneIds eIds) {
    const int id = ControlScene().SceneId();
    if (eIds == WorldSceneIds::kWorld) return IsWorldSceneId(id);
    if (eIds == WorldSceneIds::kFieldOnly) return id == kSceneField;
    return true;
}

}  // namespace

IWorldControls* CurrentWorldControls(WorldSceneIds eIds) {
    return SceneAnswers(eIds) ? ControlScene().WorldControls() : nullptr;
}

IWorldGuide* CurrentWorldGuide(WorldSceneIds eIds) {
    return SceneAnswers(eIds) ? ControlScene().WorldGuide() : nullptr;
}
