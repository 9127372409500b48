// The real scene manager of the targets whose readers belong to one scene before the world: made
// once in the scratch program folder, with a factory that makes that scene for its state and a
// plain scene for every other.
#pragma once

#include <cstdlib>

#include "frame/object_manager.h"
#include "scene/jscene.h"

namespace fuzz_support {

class PlainScene : public JScene {
public:
    explicit PlainScene(int nState) { m_nSceneID = nState; }
    int OnControlEvent(int, int) override { return 0; }
};

// `make` is a plain function: (int state) -> JScene* for the target's own state, null for others.
inline ObjectManager& SceneManager(JScene* (*make)(int)) {
    static JScene* (*maker)(int) = make;
    static ObjectManager* manager = [] {
        SetSceneFactory([](int state) -> JScene* {
            if (JScene* scene = maker(state)) return scene;
            return new PlainScene(state);
        });
        auto* made = new ObjectManager;
        // The loader threads end with the manager, before the process tears its globals down.
        std::atexit([] { delete g_pObjectManager; });
        return made;
    }();
    return *manager;
}

}  // namespace fuzz_support
