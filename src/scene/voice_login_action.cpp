#include "scene/voice_login_action.h"

#include <utility>

namespace {

std::function<void(JLoginScene&)>& StoredAction() {
    static std::function<void(JLoginScene&)> action;
    return action;
}

}  // namespace

void SetVoiceLoginSceneAction(std::function<void(JLoginScene&)> action) {
    StoredAction() = std::move(action);
}

const std::function<void(JLoginScene&)>& VoiceLoginSceneAction() {
    return StoredAction();
}
