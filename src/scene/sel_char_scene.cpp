#include "scene/sel_char_scene.h"

JSelCharScene::JSelCharScene() {
    m_nSceneID = kSceneSelChar;
}

int JSelCharScene::OnControlEvent(int, int) {
    return 0;
}

// The preview model and its camera are built by the character-selection files.
void JSelCharScene::RotatePreview(float) {}
void JSelCharScene::MovePreview(float) {}
void JSelCharScene::StepPreviewCamera(int) {}
