// The base class of every scene. The application hands every window message, received message and
// frame to the current scene through these virtual operations, whose order is fixed: the derived
// scenes and their callers rely on it. The scene subsystem builds the layout readers, the common
// messages, the default input handling and the world's passes on these declarations.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"

class SControlContainer;
class SControl;
class SMessagePanel;
class SMessageBox;
class JFont3Manager;
class JVehicle;
class JHumanContainer;
class JHuman;
class JGround;
class JSky;
class JWater;
class JWaterRenderer;
class JSun;
class JMoon;
class JRain;
class JSnow;
class JSkinMesh;
class JObject;
class JObjectContainer;

// Scene ids (`SceneId`).
inline constexpr int kSceneNone = 30000;
inline constexpr int kSceneLogin = 30002;
inline constexpr int kSceneSelChar = 30003;
inline constexpr int kSceneField = 30005;
// Written by the in-game scene's layers while it is built; they count as the world.
inline constexpr int kSceneFieldBuildA = 30006;
inline constexpr int kSceneFieldBuildB = 30007;
inline constexpr int kSceneFieldBuildC = 30008;

inline constexpr int kWaterSlots = 24;

class JScene {
public:
    JScene();
    virtual ~JScene();
    JScene(const JScene&) = delete;
    JScene& operator=(const JScene&) = delete;

    virtual SControlContainer* GetControlContainer();
    virtual int LoadLayout(const char* szLayoutName);
    virtual int ReadLayoutSection(std::FILE* pFile, std::FILE* pOutput, const char* szSection);
    virtual int LoadLayoutBinary(const char* szFileName);
    virtual int ResolveResourceId(const char* szName);
    // 0 on failure: the scene manager then deletes the scene and closes the window.
    virtual int InitializeScene();
    // For a scene built ahead of time; 0 on failure.
    virtual int Preload();
    virtual int OnPacket(int nType, char* pMsg);
    virtual int OnKeyDown(int nKey);
    virtual int OnMouse(int nMessage, int nKeyState, int x, int y);
    virtual int OnKeyUp(int nKey);
    virtual int OnChar(int nChar, int nKeyData);
    virtual int OnImeComposition(char* szComposition);
    // Non-zero when an edit field has the focus.
    virtual int UpdateImeMode();
    virtual int OnCommand(int nCommand);
    virtual int OnWindowsKey();
    virtual int OnControlEvent(int nControlId, int nEventCode) = 0;
    virtual int FrameMove(DWORD dwTime);
    virtual int RebuildUI();
    virtual void OnCameraPathEnd(int nEndAction);
    // 1 when the scene used the wheel (the camera then does not zoom).
    virtual int OnMouseWheel(int nDelta);
    virtual void Spare();
    // The scene's world render.
    virtual int Render();
    // The per-frame camera update while the camera mode is -3.
    virtual void UpdateSpecialCamera();
    // Zone streaming on the object-load thread: 0 when no neighbouring zone still needs loading,
    // and the strip loads for the requests 9, 1, 5 and 13.
    virtual int CheckNeighbourZones();
    virtual void ThreadLoadZoneStripA();
    virtual void ThreadLoadZoneStripB();
    virtual void ThreadLoadZoneStripC();
    virtual void ThreadLoadZoneStripD();
    // The ground height at world (x, z); -1000 where no height is known. The terrain subsystem
    // answers it; the base knows no ground.
    virtual float GetHeight(float /*x*/, float /*z*/, JGround** /*ppTile*/, int /*bUseNaviMesh*/,
                            int /*nCharacterId*/) {
        return -1000.0f;
    }

    int GetSceneId() const { return m_nSceneID; }
    // Stores the cursor and shows it; returns the previous one.
    HCURSOR SetCursor(HCURSOR hCursor);
    // The interface layers, drawn by the frame's two-dimensional pass.
    void RenderInterface();
    // The terrain pass, drawn by the frame before Render.
    void RenderTerrainPass();
    // The object pass of the loaded blocks, drawn by the frame after Render and the effects.
    void RenderBlockObjectPass();
    // Advances the scene's camera path by one frame; run while the camera mode is 1 or more.
    void PlayCameraPath();

    // True while this scene is the current one.
    bool IsCurrent() const;
    // Refills the minimap picture from the window's terrain tiles; run after every device restore.
    // Nothing happens without a current terrain tile or outside zones 0..15.
    void UpdateMinimap();

    uint8_t m_bWarping = 0;
    uint8_t m_byZoneLoadState = 0;
    int m_bUseNaviMesh = 1;
    int m_nLoadedZoneX = -1;
    int m_nLoadedZoneZ = -1;
    int m_nZoneX = -1;
    int m_nZoneZ = -1;
    int m_nWindowZoneX = -1;
    int m_nWindowZoneZ = -1;
    HCURSOR m_hCursor = nullptr;
    int m_bInitialized = 0;
    int m_nSceneID = kSceneNone;
    int m_bRenderEnabled = 1;
    // The zone-load request for the object-load thread (0 none, 1, 5, 9 or 13) and its game time.
    std::atomic<uint32_t> m_dwLoadRequestTime{0};
    std::atomic<int> m_nLoadRequest{0};
    int m_bWarpPending = 0;
    int m_nWarpArgs[3] = {};
    SControlContainer* m_pControlContainer = nullptr;
    JFont3Manager* m_pFloatingTexts = nullptr;
    JVehicle* m_pVehicles[10] = {};
    int m_nTargetID = 0;
    JHumanContainer* m_pHumanContainer = nullptr;
    JGround* m_pCurrentGround = nullptr;
    JSky* m_pSky = nullptr;
    JWater* m_pWater = nullptr;
    JWater* m_pWaterList[kWaterSlots] = {};
    JHuman* m_pMyHuman = nullptr;
    JHuman* m_pPickedHuman = nullptr;
    void* m_pPickedItem = nullptr;
    JSun* m_pSun = nullptr;
    JMoon* m_pMoon = nullptr;
    JRain* m_pRain = nullptr;
    JSnow* m_pSnow = nullptr;
    int m_bZoneWindowReloaded = 0;
    JSkinMesh* m_pExtraMeshes[3] = {};
    SControl* m_pImeIndicator = nullptr;
    float m_fWindowPosX = 0;
    float m_fWindowPosZ = 0;
    int m_nNamedZoneX = 0;
    int m_nNamedZoneZ = 0;
    JGround* m_pGround[3][3] = {};
    int m_nZoneMissing[3][3] = {};
    JObjectContainer* m_pObjectContainer[3][3] = {};
    JObject* m_pObjectSlots[50] = {};
    // -1 free camera; 0 or more a camera path plays; -3 the scene's special camera.
    int16_t m_nCameraMode = -1;
    uint8_t m_bShiftingWindow = 0;
    SMessagePanel* m_pNoticePanel = nullptr;
    SMessageBox* m_pMessageBox = nullptr;
    SMessageBox* m_pMessageBox2 = nullptr;
    DWORD m_dwFadeStartTime = 0;
    // Game time of the last input-method open or close.
    DWORD m_dwImeStatusTime = 0;
    D3DVECTOR m_vVehicleMoveTarget = {};
    int32_t m_nVehicleState[2] = {};
    int m_bHideInterface = 0;
    int m_nHideInterfaceStage = 0;
    int m_nEnterWorldState = 0;
    int m_nStreamedZoneX = -1;
    int m_nStreamedZoneZ = -1;
    int m_bStreamChecked = 0;
    int m_nMoveServerState[2] = {};

    // Set by the scene manager just before it deletes the scene.
    uint8_t m_bBeingDestroyed = 0;
    // Cleared by the object-load thread when it cancels a request.
    std::atomic<uint8_t> m_bStreaming{0};
    JWaterRenderer* m_pWaterRenderer = nullptr;
};

// The current scene (null while none is current). The loader threads read it.
extern std::atomic<JScene*> g_pCurrentScene;

// The names of the 16 x 16 zones of the current map, 64 bytes each, zone (x, z) at z * 16 + x;
// zero-terminated texts in the edition's code page.
inline constexpr int kZoneNameCount = 256;
inline constexpr int kZoneNameLength = 64;
extern char ZoneNameTable[kZoneNameCount][kZoneNameLength];
