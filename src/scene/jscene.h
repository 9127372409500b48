// The base class of every scene. The application hands every window message, received message and
// frame to the current scene through these virtual operations, whose order is fixed: the derived
// scenes and their callers rely on it. The base owns what all scenes share: the control tree with
// its two modal message boxes, the characters, the 3 x 3 window of terrain zones with their object
// blocks, the free-standing objects and vehicles, sky and weather, the camera path player and the
// layout readers; it gives keys, mouse, characters, the input method and the paste command their
// default handling, handles the messages common to all scenes, and runs the per-frame update and
// the world's and the interface's drawing passes.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "base/message_types.h"
#include "platform/gfx/d3d9_types.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/win/win_types.h"
#include "scene/camera_path.h"
#include "ui/control_host.h"
#include "ui/scene_ids.h"
#include "world/world_scene_base.h"

class SControlContainer;
class SControl;
class SMessagePanel;
class SMessageBox;
class SceneFieldState;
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
class JCamera;
class SListBox;
struct GroundCell;

inline constexpr int kObjectSlots = 50;

// The system notice's size: header, colour class, flags, value and a 126-byte text field.
inline constexpr int kSystemNoticeSize = 144;

class JScene : public WorldSceneBase, public IControlOwner {
public:
    // Resets the shared projection, control numbering, terrain vertex format, banner and view
    // flags, makes the control container with its two message boxes and the character container,
    // and stops every running effect.
    JScene();
    // Releases everything the scene owns (sky and weather, models, controls, tiles and blocks,
    // objects, characters, vehicles) in that order.
    virtual ~JScene();
    JScene(const JScene&) = delete;
    JScene& operator=(const JScene&) = delete;

    virtual SControlContainer* GetControlContainer();
    // The layout of that name (up to 127 characters), read from the binary file of the same name
    // ending in "bin"; 1 when the whole file was read.
    virtual int LoadLayout(const char* szLayoutName);
    // One section of a text layout, the file positioned after the tag line: makes its control and,
    // with an output file, writes the binary entry. 1, or 0 when a name or a control could not be
    // made; an unknown tag does nothing and gives 1.
    virtual int ReadLayoutSection(std::FILE* pFile, std::FILE* pOutput, const char* szSection);
    // Makes the controls of a binary layout file in order; 1 when the whole file was read, 0 at a
    // missing file, an unknown type, a record cut short or a control that could not be made (the
    // controls made before stay).
    virtual int LoadLayoutBinary(const char* szFileName);
    // The control id of a symbolic name of the control-name table; 0 for "NONE" and unknown names.
    virtual int ResolveResourceId(const char* szName);
    // 0 on failure: the scene manager then deletes the scene and closes the window.
    virtual int InitializeScene();
    // For a scene built ahead of time; 0 on failure.
    virtual int Preload();
    // The messages common to every scene (system notice, table notice, pending login notice); 0 for
    // the others and while this scene is not the current one.
    virtual int OnPacket(int nType, char* pMsg);
    virtual int OnKeyDown(int nKey);
    // The interface first, then the characters' name labels.
    virtual int OnMouse(int nMessage, int nKeyState, int x, int y);
    virtual int OnKeyUp(int nKey);
    virtual int OnChar(int nChar, int nKeyData);
    virtual int OnImeComposition(char* szComposition);
    // Non-zero when an edit field has the focus.
    virtual int UpdateImeMode();
    // Ctrl+V (32780) pastes the clipboard's text into the focused edit box; 1 when handled.
    virtual int OnCommand(int nCommand);
    virtual int OnWindowsKey();
    int OnControlEvent(int nControlId, int nEventCode) override = 0;
    virtual int FrameMove(DWORD dwTime);
    // Deletes the control container and builds the scene's interface again.
    virtual int RebuildUI();
    // The scene's reaction when a camera path has passed its last key; the base frees the camera.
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
    // The ground height at world (x, z): a vehicle deck the character stands on (nCharacterId 0 or
    // more), the navigation mesh (bUseNaviMesh 1 while m_bUseNaviMesh is 1), then the window's
    // tiles; -1000 where no height is known. The tile argument is not filled.
    float GetHeight(float x, float z, JGround** ppTile, int bUseNaviMesh, int nCharacterId) override;
    // What the world scene adds when the player enters a named zone: its zone-name label, the
    // special-zone state (-1 none), the zone-entry notice and the zone event of the lower-left
    // zones. Seams: the in-game scene gives them their effect.
    virtual void SetZoneNameLabel(const char* /*szText*/) {}
    virtual int GetSpecialZoneState() { return -1; }
    virtual void AdvanceZoneEntryNotice() {}
    virtual void UpdateZoneEvent() {}

    // Stores the cursor and shows it; returns the previous one.
    HCURSOR SetCursor(HCURSOR hCursor);
    // The interface layers, drawn by the frame's two-dimensional pass.
    void RenderInterface();
    // The terrain pass, drawn by the frame before Render.
    void RenderTerrainPass();
    // The object pass of the loaded blocks, drawn by the frame after Render and the effects.
    void RenderBlockObjectPass();
    // The scene's own object slots: each present object's per-frame update, then its drawing (the
    // main pass and the water reflection draw them alike).
    void UpdateObjectSlots() override;
    void RenderObjectSlots(int nPass) override;
    // The object blocks of the window's near tiles: the main pass (0) or the water-reflection pass.
    void RenderZoneContainers(int nPass) override;
    // Moves the own character, standing on a vehicle, toward a world point.
    void MovePlayerOnVehicle(float x, float y, float z);
    // The memory status, which also lets the texture store release textures idle for long.
    void QueryMemoryStatus();

    // Camera paths: the keys of "<szPath>.bin" (none when the file is missing); starting them now
    // with an end action; one frame of the camera by the game clock, telling the scene once when
    // the last key has passed; stopping at once without telling; two keys' contents exchanged,
    // each keeping its time.
    void LoadCameraPath(const char* szPath);
    void StartCameraPath(int nEndAction);
    void PlayCameraPath();
    void EndCameraPath();
    void SwapCameraKeys(int nKeyA, int nKeyB);

    // What the in-game scene holds and does for the scene layer (the request boxes' inputs and
    // answers, the interface parts the base reads); null in every other scene.
    virtual SceneFieldState* SceneField() { return nullptr; }

    // ---- The zone window: 3 x 3 zones around the player ----
    // Once per centre zone, on the main thread: fills whatever tiles, textures and object blocks
    // of the window are still missing. 1 after a check, 0 when skipped.
    int StreamZones();
    // Per frame: moves the window across a zone edge and reads the entering strip's map data,
    // names the zone and rebuilds the minimap. 1, or 0 when a strip load met a damaged file.
    int CheckZoneCrossing(float x, float z);
    // Discards the window and reads the zone of (x, z) with its linked neighbours: 1 loaded, 0
    // deferred (a strip request is pending) or nothing to do, -2 a damaged attribute file.
    int Warp(int nMap, int x, int z, int bForce);
    // The trees-and-grass pass of the visible tiles' object blocks.
    int RenderZoneObjects();
    // The special-area flag under the player (or the camera).
    void UpdateAreaFlags();
    // The window moved by one zone; the leaving strip is deleted, the entering one left empty.
    void ShiftWindowEast();
    void ShiftWindowWest();
    void ShiftWindowNorth();
    void ShiftWindowSouth();
    // The map data of the strip entering the window around centre zone (x, z), then the request
    // for the object-load thread: south (9), west (1), east (5), north (13). 1, 0 on a damaged file.
    int LoadZoneStripA(int x, int z);
    int LoadZoneStripB(int x, int z);
    int LoadZoneStripC(int x, int z);
    int LoadZoneStripD(int x, int z);
    // One tile (mode 1 map and textures, 0 textures only) and one object block of a window slot.
    int LoadGroundZone(int nRow, int nColumn, int nZoneX, int nZoneZ, int nCode, int nMode);
    int LoadObjectZone(int nRow, int nColumn, int nZoneX, int nZoneZ);
    // Joins the tiles' shared edges and sets m_pCurrentGround.
    void LinkGroundTiles();

    // Zone names ("UI\Mapname<edition><map+1>.bin"): 1 read, 0 missing (the names stay).
    int LoadMapNames(int nMap);
    // Zone links ("Env\ZoneConnect<map+1>.bin"); a missing or short file leaves zones unlinked.
    void LoadZoneConnections(int nMap);
    // Coloured rows ("RRGGBB text") of a text file into a list: 1 read, 0 missing file or list.
    int LoadTextList(SListBox* pList, const char* szFileName, int bTallRows);
    // The far-object list "Env\z01.far": the records before the end mark, at most 50. Nothing in
    // the client calls it.
    int LoadFarObjectList(const char* szFileName);

    // Heights and picking over the window.
    float GetCellHeight(float x, float z) override;
    D3DXVECTOR3* PickGroundPoint(D3DXVECTOR3* pOut, int nRange, int nInner);
    D3DXVECTOR3* PickGroundPointAt(D3DXVECTOR3* pOut, int nRange, int nInner);
    D3DXVECTOR3* PickNaviPos(D3DXVECTOR3* pOut);
    D3DXVECTOR3* IntersectTerrainRay(D3DXVECTOR3* pOut, int wx, int wz, int nRange, int nInner);
    D3DXVECTOR3* IntersectTerrainSegment(D3DXVECTOR3* pOut, int wx, int wz, int nRange, int nInner);
    int IntersectObjectMeshes(JVehicle* pVehicle, const D3DXMATRIX* pMatrix, const D3DXVECTOR3* pTarget,
                              int bSkip) override;
    // The zone's 16-byte light and fog entry; the terrain light colour; the terrain cell record.
    void GetZoneLight(float* pOut, float x, float z) override;
    float* GetGroundLight(float* pOut, float x, float z) override;
    void GetGroundCell(float x, float z, GroundCell* pOut) override;

    // True while this scene is the current one.
    bool IsCurrent() const;
    // Refills the minimap picture from the window's terrain tiles; run after every device restore.
    // Nothing happens without a current terrain tile or outside zones 0..15.
    void UpdateMinimap();

    // 0 idle; the request code while the object-load thread completes a strip; 100 after a shift.
    std::atomic<uint8_t> m_byZoneLoadState{0};
    int m_nLoadedZoneX = -1;
    int m_nLoadedZoneZ = -1;
    int m_nWindowZoneX = -1;
    int m_nWindowZoneZ = -1;
    HCURSOR m_hCursor = nullptr;
    int m_bInitialized = 0;
    int m_bRenderEnabled = 1;
    // The game time of the zone-load request (m_nLoadRequest).
    std::atomic<uint32_t> m_dwLoadRequestTime{0};
    int m_bWarpPending = 0;
    int m_nWarpArgs[3] = {};
    int m_nTargetID = 0;
    JWater* m_pWater = nullptr;
    void* m_pPickedItem = nullptr;
    JSkinMesh* m_pExtraMeshes[3] = {};
    SControl* m_pImeIndicator = nullptr;
    float m_fWindowPosX = 0;
    float m_fWindowPosZ = 0;
    int m_nNamedZoneX = 0;
    int m_nNamedZoneZ = 0;
    int m_nZoneMissing[3][3] = {};
    JObject* m_pObjectSlots[kObjectSlots] = {};
    SMessageBox* m_pMessageBox2 = nullptr;
    // The camera path: 1 once its end was reached (or it was stopped), the end action handed to
    // OnCameraPathEnd, the game time it started at (0 none) and its keys.
    int m_bCameraPathDone = 0;
    int m_nCameraPathEndAction = 0;
    DWORD m_dwCameraPathStart = 0;
    CameraPath m_CameraPath;
    // The scene's start time: the world's first frame sets it and its fade-in counts from it.
    DWORD m_dwFadeStartTime = 0;
    // The white screen flash: its start (0 none) and kind (1 growing, 2 fading).
    DWORD m_dwFlashStartTime = 0;
    int32_t m_nFlashKind = 0;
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
    // Set while the zone-object pass runs.
    uint8_t m_bRenderingTerrain = 0;

    // The far-object list read by LoadFarObjectList.
    struct FarObject {
        uint8_t byZoneX;
        uint8_t byZoneZ;
        int32_t nType;
        float fX, fZ, fHeight;
        float fAngle[3];
        int16_t sValue[2];
    };
    static constexpr int kFarObjectCount = 50;
    FarObject m_FarObjects[kFarObjectCount] = {};
    int m_nFarObjectCount = 0;

private:
    // The zone's name on the world scene's label and as the banner, once the player enters it.
    void ShowZoneName(int nZoneX, int nZoneZ);
    // Makes the control of one layout record and links it into the tree; 0 when it could not be
    // made.
    int AddLayoutControl(int nType, const void* pRecord);
    // The input method closes by itself a moment after it opened, in the editions that ask for it.
    void UpdateImeAutoClose(DWORD dwNow);
    // The vehicles' and the window's per-frame update.
    void UpdateVehicles(DWORD dwNow);
    void UpdateGroundTiles();
    // The tile of a window slot is near enough to be updated and drawn; its near flag follows.
    int UpdateTileVisibility(int nRow, int nColumn);
    // The point the world is seen around: the own character, or the camera's target.
    void ViewerPosition(float* pX, float* pZ) const;
    // The character the camera paths follow: the camera's followed object or the own character.
    JObject* CameraPathSubject() const;
    int OnSystemNotice(char* pMsg);
    int OnTableNotice(const char* pMsg);
    // Rows of the world scene's system-message list for a notice text.
    void AddSystemMessageRows(const char* szText, uint32_t dwColor);
    int PasteClipboard();
};

// The special view of the world scene's cinematic is on (g_bCinematic: one runs); every new scene
// clears both.
extern int32_t g_bSpecialView;
// A notice of the text table the login scene shows on its next frame (0 none).
extern int32_t g_nPendingLoginNotice;
// The scenes' banner text (the frame shows it through g_pBannerText).
inline constexpr int kBannerTextSize = 256;
extern char g_szBannerText[kBannerTextSize];

// printf-style formatting into a 6-byte text field (the selection scene's code fields): at most 5
// characters, always terminated. Returns the length written.
int FormatShortText(char* szField, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

// The names of the 16 x 16 zones of the current map, 64 bytes each, zone (x, z) at z * 16 + x;
// zero-terminated texts in the edition's code page.
inline constexpr int kZoneNameLength = 64;
extern char ZoneNameTable[kZoneNameCount][kZoneNameLength];

// While set, entering a zone shows no banner.
extern int32_t g_bSuppressZoneBanner;
// The map whose zones the window holds (0-based); -1 before the first warp.
extern int g_nCurrentMap;
// Processors of the machine, read once at start; the loader's priority follows it.
extern int g_nProcessorCount;
