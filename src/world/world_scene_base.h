// The part of a scene the world's objects, effects and terrain read: the characters, the terrain
// window, the sky and weather, the vehicles and the interface pieces they write into, with the
// world queries of the scene. Every scene derives from it (through JScene, which defines the
// queries), and the current scene is kept as it, so that the world reaches the current scene without
// knowing the scenes above it. What the in-game scene adds for the world is WorldFieldState.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/gfx/dx/d3dx_math.h"
#include "platform/win/win_types.h"
#include "ui/scene_ids.h"

class JFont3Manager;
class JGround;
class JHuman;
class JHumanContainer;
class JMoon;
class JObjectContainer;
class JRain;
class JScene;
class JSky;
class JSnow;
class JSun;
class JVehicle;
class JWater;
class JWaterRenderer;
class SControlContainer;
class SMessageBox;
class SMessagePanel;
class WorldFieldState;
struct GroundCell;

inline constexpr int kWaterSlots = 24;
inline constexpr int kVehicleSlots = 10;

class WorldSceneBase {
public:
    WorldSceneBase() = default;
    virtual ~WorldSceneBase() = default;
    WorldSceneBase(const WorldSceneBase&) = delete;
    WorldSceneBase& operator=(const WorldSceneBase&) = delete;

    // The ground height at world (x, z); -1000 where no height is known (JScene::GetHeight).
    virtual float GetHeight(float x, float z, JGround** ppTile, int bUseNaviMesh, int nCharacterId) = 0;
    // Heights, lights and object hits over the terrain window (JScene defines them).
    virtual float GetCellHeight(float x, float z) = 0;
    virtual int IntersectObjectMeshes(JVehicle* pVehicle, const D3DXMATRIX* pMatrix,
                                      const D3DXVECTOR3* pTarget, int bSkip) = 0;
    virtual void GetZoneLight(float* pOut, float x, float z) = 0;
    virtual float* GetGroundLight(float* pOut, float x, float z) = 0;
    virtual void GetGroundCell(float x, float z, GroundCell* pOut) = 0;
    // The scene's own object slots and the object blocks of the window's near tiles, as the water
    // reflection draws them too.
    virtual void UpdateObjectSlots() = 0;
    virtual void RenderObjectSlots(int nPass) = 0;
    virtual void RenderZoneContainers(int nPass) = 0;
    // The fog this scene sets for the whole sky instead of the zones' fog; false for a scene that
    // leaves the zones' fog in place.
    virtual bool SceneFog(uint32_t* /*pColor*/, float* /*pStart*/, float* /*pEnd*/) const { return false; }
    // What the in-game scene adds for the world; null for every other scene.
    virtual WorldFieldState* WorldField() { return nullptr; }

    int GetSceneId() const { return m_nSceneID; }

    uint8_t m_bWarping = 0;
    int m_bUseNaviMesh = 1;
    int m_nZoneX = -1;
    int m_nZoneZ = -1;
    int m_nSceneID = kSceneNone;
    // The zone-load request for the object-load thread (0 none, 1, 5, 9 or 13).
    std::atomic<int> m_nLoadRequest{0};
    SControlContainer* m_pControlContainer = nullptr;
    JFont3Manager* m_pFloatingTexts = nullptr;
    JVehicle* m_pVehicles[kVehicleSlots] = {};
    // Read by the character-load threads once the scene is current: a scene fills it before the
    // scene manager publishes it, never while it is current.
    JHumanContainer* m_pHumanContainer = nullptr;
    JGround* m_pCurrentGround = nullptr;
    JSky* m_pSky = nullptr;
    JWater* m_pWaterList[kWaterSlots] = {};
    JHuman* m_pMyHuman = nullptr;
    JHuman* m_pPickedHuman = nullptr;
    JSun* m_pSun = nullptr;
    JMoon* m_pMoon = nullptr;
    JRain* m_pRain = nullptr;
    JSnow* m_pSnow = nullptr;
    int m_bZoneWindowReloaded = 0;
    JGround* m_pGround[3][3] = {};
    // Written by the object-load thread while it completes a strip.
    std::atomic<JObjectContainer*> m_pObjectContainer[3][3] = {};
    // -1 free camera; 0 or more a camera path plays; -3 the scene's special camera.
    int16_t m_nCameraMode = -1;
    uint8_t m_bShiftingWindow = 0;
    SMessagePanel* m_pNoticePanel = nullptr;
    SMessageBox* m_pMessageBox = nullptr;
    // The selected target; null when none.
    JHuman* m_pSelectedTarget = nullptr;
    JWaterRenderer* m_pWaterRenderer = nullptr;
    // Game time at which the own character was last placed anew; objects show fully opaque for a
    // while after it.
    DWORD m_dwLastRelocationTime = 0;
    // Set: the top-down projection of static meshes takes m_nZoneX and m_nZoneZ instead of the
    // current terrain tile's zone.
    uint8_t m_bZoneOverride = 0;
};

// The current scene's pointer. It holds the scene as its world part; the code that knows the scenes
// takes and gives it as a JScene (the default), the world's code as a WorldSceneBase.
class CurrentScenePointer {
public:
    template <class Scene = JScene>
    Scene* load(std::memory_order order = std::memory_order_seq_cst) const {
        return static_cast<Scene*>(m_pScene.load(order));
    }
    template <class Scene>
    void store(Scene* pScene) {
        m_pScene.store(pScene);
    }
    void store(std::nullptr_t) { m_pScene.store(nullptr); }
    template <class Result = JScene, class Scene>
    Result* exchange(Scene* pScene) {
        return static_cast<Result*>(m_pScene.exchange(pScene));
    }
    template <class Result = JScene>
    Result* exchange(std::nullptr_t) {
        return static_cast<Result*>(m_pScene.exchange(nullptr));
    }
    template <class Scene>
    CurrentScenePointer& operator=(Scene* pScene) {
        store(pScene);
        return *this;
    }

private:
    std::atomic<WorldSceneBase*> m_pScene{nullptr};
};

// The current scene (null while none is current). The loader threads read it.
extern CurrentScenePointer g_pCurrentScene;

// The current scene as the world sees it; null while none is current.
inline WorldSceneBase* CurrentSceneBase() {
    return g_pCurrentScene.load<WorldSceneBase>();
}

// The zones of a map: 16 x 16, zone (x, z) at z * 16 + x.
inline constexpr int kZoneNameCount = 256;
// The links of the current map's zones: the link values toward west (-x), east (+x), north (+z) and
// south (-z); 0 not linked.
extern uint8_t ZoneLinkTable[kZoneNameCount][4];

// Set while a cinematic runs (a camera path with end action 3 and the world's cinematic steps);
// every new scene clears it.
extern int32_t g_bCinematic;
// Set while the own character stands in a special area (and no rain or snow falls): terrain, sky,
// water and some map objects are not drawn then.
extern int32_t g_bSpecialArea;
// Set by the login scene while the world behind it is not drawn: the map object blocks skip their
// update and drawing, and placed objects draw nothing.
extern int32_t g_bWorldSuspended;
