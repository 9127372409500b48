// Stand-ins for the world object's drawing and attached effects until the static-mesh drawing and
// the effect pool exist: nothing is drawn and no effect runs. The code that builds them replaces
// these definitions and deletes this file.
#include "world/jobject.h"

int JObject::Render() {
    return 0;
}

int JObject::RenderLarge() {
    return 0;
}

void JObject::LinkMapEffects(int, JTree*) {}

void JObject::AttachEffect(int, int, int) {}

void JObject::UpdateAttachedEffects(JObject*) {}

// No effect can run yet, so freeing the records is all there is to do.
void JObject::ReleaseEffects() {
    for (MapEffectSlot& slot : m_Effects) slot = MapEffectSlot{};
}

void JObject::UpdateAmbientSound() {}

int JObject::EffectFacingTest(int, int) {
    return 0;
}

int JObject::BoxFacesCamera(int) {
    return 0;
}
