#include "scene/login_scene.h"

JLoginScene::JLoginScene() {
    m_nSceneID = kSceneLogin;
}

int JLoginScene::OnControlEvent(int, int) {
    return 0;
}

int JLoginScene::OnLoginServerReply(int, char*) {
    return 0;
}
