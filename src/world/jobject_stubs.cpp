// Stand-ins for the world object's attached map effects and ambient sound until the effect pool
// exists: no effect runs and no ambient sound plays. The code that builds them replaces these
// definitions and deletes this file.
#include "world/jobject.h"

void JObject::LinkMapEffects(int, JTree*) {}

void JObject::AttachEffect(int, int, int) {}

void JObject::UpdateAttachedEffects(JObject*) {}

void JObject::StopOutOfRangeEffects() {}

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
