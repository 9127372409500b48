#include "scene/sel_char_scene.h"

JSelCharScene::JSelCharScene() {
    m_nSceneID = kSceneSelChar;
}

int JSelCharScene::OnControlEvent(int, int) {
    return 0;
}
