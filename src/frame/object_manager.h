// The scene manager: exactly one current scene, switched by scene id behind an opaque black fade
// panel, a scene built ahead of time, the orbit camera shared by all scenes, the tables it reads at
// construction (data/object_manager_tables.h), and the forwarders that hand input and received
// messages to the current scene. Its records and the operations the scenes call are declared by
// its base, data/object_manager_state.h.
#pragma once

#include <functional>

#include "data/object_manager_state.h"
#include "platform/win/win_types.h"
#include "ui/control_host.h"
#include "ui/scene_ids.h"

class JScene;

class ObjectManager : public ObjectManagerState {
public:
    // Reads the scene manager's tables, creates the camera and the fade panel, opens the login scene
    // and starts the loader threads.
    ObjectManager();
    ~ObjectManager() override;
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // The operations of the scene manager (data/object_manager_state.h).
    JCamera* GetCamera() override;
    void SetCurrentState(int nState, int nDrawMode, int bReuse) override;
    int PreloadScene(int nState) override;
    void SetCurrentScene(JScene* pScene) override;
    void DiscardPreloadedScene() override;
    void ShowFadePanel() override;
    int DispatchPacket(int nType, char* pMsg) override;
    int ForwardKeyDown(int nKey) override;
    int ForwardMouse(int nMessage, int nKeyState, int x, int y) override;
    int ForwardKeyUp(int nKey) override;
    int ForwardChar(int nChar, int nKeyData) override;
    int ForwardImeString(char* szText) override;
    void OnImeNotify() override;
    void StartEventStepActors(JHuman* pActor) override;
    int UpdateEventCamera(DWORD dwNow) override;
    bool EventBlocksInput() const override;
    void StopEventScene(int bRestore) override;
    int PlayEventScene(int nValue) override;
    int AdvanceEventScene() override;
    void UpdateEventEffects() override;
    void UpdateEventScale(DWORD dwNow) override;
    int IsEventSceneFinished() override;
    int LoadEventPath(int nPath, float x, float y, float z, float fHeading) override;

private:
    JScene* TakePreloaded(int nState);
    void PostClose();
};

// Builds the scene of a state (null for a state that names no scene). Tests install their own;
// an empty function restores the client's scenes.
using SceneFactory = std::function<JScene*(int nState)>;
void SetSceneFactory(SceneFactory factory);

// A scene is never deleted while one of its operations is on the stack, or while a loader thread
// works on it. Code that calls into scenes opens a scope; scenes the manager drops meanwhile are
// deleted when the outermost scope closes.
class SceneCallScope {
public:
    SceneCallScope();
    ~SceneCallScope();
    SceneCallScope(const SceneCallScope&) = delete;
    SceneCallScope& operator=(const SceneCallScope&) = delete;
};

// Deletes the scene now when that is safe, else once it is.
void RetireScene(JScene* pScene);
