#include "scene/scene_control_answers.h"

#include "scene/jscene.h"
#include "ui/control_host.h"
#include "ui/world_controls.h"

namespace {

class SceneControlAnswers final : public IControlScene {
public:
    SControlContainer* ControlContainer() const override {
        JScene* scene = g_pCurrentScene.load();
        return scene != nullptr ? scene->m_pControlContainer : nullptr;
    }
    SControl* ImeIndicator() const override {
        JScene* scene = g_pCurrentScene.load();
        return scene != nullptr ? scene->m_pImeIndicator : nullptr;
    }
    int SceneId() const override {
        JScene* scene = g_pCurrentScene.load();
        return scene != nullptr ? scene->GetSceneId() : kSceneNone;
    }
    bool HasOwnCharacter() const override {
        JScene* scene = g_pCurrentScene.load();
        return scene != nullptr && scene->m_pMyHuman != nullptr;
    }
    IWorldControls* WorldControls() const override {
        return dynamic_cast<IWorldControls*>(g_pCurrentScene.load());
    }
    IWorldGuide* WorldGuide() const override { return dynamic_cast<IWorldGuide*>(g_pCurrentScene.load()); }
};

SceneControlAnswers g_SceneControlAnswers;

}  // namespace

void AnswerControlsFromScenes() {
    SetControlScene(&g_SceneControlAnswers);
}
