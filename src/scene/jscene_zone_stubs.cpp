// Stubs of the zone window until it is built: the per-frame streaming and crossing steps and the
// warp do nothing, and the window has no trees, grass or map effects to draw. The object-load
// thread's zone operations are seams with do-nothing defaults.
#include "scene/jscene.h"

int JScene::StreamZones() {
    return 0;
}

int JScene::CheckZoneCrossing(float, float) {
    return 1;
}

int JScene::Warp(int, int, int, int) {
    return 0;
}

int JScene::RenderZoneObjects() {
    return 1;
}

int JScene::CheckNeighbourZones() {
    return 0;
}

void JScene::ThreadLoadZoneStripA() {}
void JScene::ThreadLoadZoneStripB() {}
void JScene::ThreadLoadZoneStripC() {}
void JScene::ThreadLoadZoneStripD() {}

void JScene::UpdateAreaFlags() {}

int JScene::LoadMapNames(int, int) {
    return 1;
}

int JScene::LoadZoneConnections(int, int) {
    return 1;
}
