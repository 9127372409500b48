// Stubs of the in-game message handling until its handlers are built: each layer passes the
// messages down to the scene base, and no motion message is played.
#include "field/core/field_scene.h"

int JFieldSceneAB::OnPacket(int nType, char* pMsg) {
    return JScene::OnPacket(nType, pMsg);
}

int JFieldSceneB::OnPacket(int nType, char* pMsg) {
    return JFieldSceneAB::OnPacket(nType, pMsg);
}

int JFieldScene::OnPacket(int nType, char* pMsg) {
    return JFieldSceneB::OnPacket(nType, pMsg);
}

void JFieldScene::OnPacketMotion(char*) {}
