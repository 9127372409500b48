// JObject: the base of every object placed in the 3-D world (map objects, trees, grass, the sky,
// water surfaces, characters and swing trails). It holds the placement, the visibility and fade
// state, the terrain light at the object, an ambient sound channel and up to ten attached map
// effects, and implements what most map objects use unchanged: loading the mesh of the type id,
// placement, the visibility and frustum tests and the per-frame update of attached effects.
//
// The 22 virtual operations keep their order: subclasses append theirs from slot 22 on. Drawing
// and fading (slots 14 and 15) are in jobject_draw.cpp; the attached effects and the ambient sound
// in jobject_effects.cpp.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"

class JMesh;
class JTree;

// Object type id ranges the base class tests.
inline constexpr int kFarObjectFirst = 1001;
inline constexpr int kFarObjectLast = 1499;
inline constexpr int kWaterTypeFirst = 5200;
inline constexpr int kWaterTypeLast = 5208;
inline constexpr int kTreeTypeFirst = 7501;
inline constexpr int kTreeTypeLast = 7650;
inline constexpr int kGrassTypeFirst = 7651;
inline constexpr int kGrassTypeLast = 7700;
inline constexpr int kPlantTypeFirst = 7701;
inline constexpr int kPlantTypeLast = 7800;
inline constexpr int kEffectCarrierFirst = 8001;
// Characters carry this type; the visibility origin treats them like water.
inline constexpr int kCharacterType = 60000;

// One map effect attached to an object; free while sKind is -1.
struct MapEffectSlot {
    // 0 mesh, 1 skin, 2 light map, 3 composite, 4 particle, 5 billboard, 6 tail.
    int16_t sKind = -1;
    // Index of the definition within its kind's table.
    int16_t sEffect = -1;
    // Effect pool handle while the effect runs.
    int16_t sHandle = -1;
    uint8_t byVariant = 0;
    // 1 while the effect should be running.
    uint8_t bInRange = 0;
    // Squared visible range of the definition.
    float fRangeSq = 0;
};

inline constexpr int kMapEffectSlots = 10;

// Object types whose map effects are kept out of range (the scene manager's list; 0 empty).
inline constexpr int kSuppressedEffectTypes = 5;
extern int32_t g_nSuppressedEffectTypes[kSuppressedEffectTypes];

class JObject {
public:
    JObject() = default;
    JObject(const JObject&) = delete;
    JObject& operator=(const JObject&) = delete;

    // Input hooks (slots 0-5): nothing overrides 1-5 and nothing calls them; they keep their
    // places so the subclass slots keep theirs.
    virtual int MsgProc(int /*nType*/, char* /*pMsg*/) { return 0; }
    virtual int OnMouse(int, int, int, int) { return 0; }
    virtual int OnKeyDown(int) { return 0; }
    virtual int OnKeyUp(int) { return 0; }
    virtual int OnChar(int, int) { return 0; }
    virtual int OnImeMessage(int, int) { return 0; }
    virtual void ReloadMesh() {}
    virtual void ReleaseMesh() {}
    // Stops the ambient sound and releases the attached effects.
    virtual ~JObject();
    // Trees and grass return at once; everything else loads its mesh, fully opaque at once while
    // the scene is loading the zones around a warp. Returns 1.
    virtual int Init();
    // Samples the terrain light a little toward the light (or marks it pending while the zones
    // are loading), then stores the position.
    virtual void SetPosition(float x, float fHeight, float z);
    // Each angle wrapped once into 0..2 pi (13.0 stays above 2 pi).
    virtual void SetAngle(float a0, float a1, float a2);
    virtual void SetAngleNow(float a0, float a1, float a2);
    // Runs the attached effects when there are any. Returns 1.
    virtual int FrameMove();
    // The main pass draw: 1, or 0 when the type has no mesh.
    virtual int Render();
    // The water-reflection pass draw: 1 when something was drawn.
    virtual int RenderLarge();
    // The characters' near pass; nothing reaches the base version.
    virtual int RenderNear() { return 1; }
    virtual int ReservedQuery1() { return 1; }
    virtual int ReservedQuery2() { return 1; }
    // 1 when the object is to be drawn this frame; updates m_fDistSq, m_bVisible and
    // m_bVerticalInView.
    virtual int UpdateVisibility(int bReflectionPass);
    // 1 when the object's box may be on screen; clears m_bVerticalInView when the box lies wholly
    // above or below the screen.
    virtual int IsInFrustum(int bReflectionPass);
    virtual int IsPicked() { return 0; }

    // Fetches the mesh of m_nType (the low-detail one first at short object distances), touches
    // its textures and takes half its size.
    void LoadMesh();
    // Stores the position without any terrain lookup (trees and grass).
    void SetPositionRaw(float x, float fHeight, float z);
    void SetPriority(uint8_t byPriority) { m_byPriority = byPriority; }

    // The fade of an object leaving or entering the screen vertically (states 3 and 1): 0 when
    // the type has no mesh or the object is beyond its fade limit, else 1.
    int DrawFading();
    // Draws with the fade by distance bands (or, for far objects, the fade in after the first
    // draw).
    void DrawWithDistanceFade(JMesh* pMesh, const D3DMATERIAL9& material, int bLowDetail, int bZoneTint);

    // Attached map effects and the ambient sound.
    void LinkMapEffects(int nEffectCount, JTree* pTree);
    void AttachEffect(int nKind, int nIndex, int nVariant);
    void UpdateAttachedEffects(JObject* pOwner);
    // Stops the running effects whose slot left range.
    void StopOutOfRangeEffects();
    void ReleaseEffects();
    void UpdateEffectRanges();
    void StartEffects(JObject* pOwner);
    void UpdateAmbientSound();
    int EffectFacingTest(int nKind, int nIndex);
    // The zone the visibility rules use: the current ground tile's, else the scene's; -1 without
    // a scene.
    static void ViewZone(int* pX, int* pZ);
    int BoxFacesCamera(int nMeshId);
    // The view distance of the zone whose fades apply (the current terrain tile's, or the scene's
    // while zones load); 0 when the zone has none or there is no scene.
    static float FadeZoneViewDistance();
    // True within 3000 ms of the scene's last relocation (a warp): fades then start opaque.
    static bool RecentlyRelocated(uint32_t dwNow);

    int32_t m_nId = -1;
    float m_fFadeAlpha = 0;
    // Squared distance at which a tree's billboard starts to fade (trees only).
    float m_fFadeDistSq = 0;
    int32_t m_nReserved1 = 0;
    // Game time at which the running fade ends.
    uint32_t m_dwFadeEnd = 0;
    int32_t m_nType = -1;
    float m_fX = 0;
    float m_fZ = 0;
    float m_fHeight = 0;
    // Radians, each kept in 0..2 pi.
    float m_vAngle[3] = {};
    float m_fScale = 1.0f;
    // Squared distance to the viewer at the last visibility test; a new object counts as near.
    float m_fDistSq = 1.0f;
    float m_fViewDistSq = 65536.0f;
    // Half the mesh size, refreshed whenever the mesh is fetched.
    float m_fHalfSize = 1.0f;
    // The two 16-bit values of the map object record (sub-kind 1000..1002 of special objects,
    // the texture numbers of animated water).
    int16_t m_sExtra1 = 0;
    int16_t m_sExtra2 = 0;
    int16_t m_sSoundId = 0;
    int16_t m_sSoundChannel = -1;
    // Distance fade band: 0 near, 1 border, 2 fading out, 255 start.
    uint8_t m_byFadeBand = 255;
    // 0 new, 1 fading in, 2 hidden, 3 fading out, 4 shown.
    uint8_t m_byFadeState = 0;
    uint8_t m_bVerticalInView = 1;
    // Zone of the terrain block the object belongs to.
    int8_t m_cBlockX = 0;
    int8_t m_cBlockZ = 0;
    // 1 while the terrain light is still to be sampled (the drawing samples it again).
    uint8_t m_bLightPending = 0;
    // Characters only: their ride state with vehicles.
    uint8_t m_byRideState = 0;
    // Terrain light at the object (r, g, b).
    float m_vLight[3] = {0.7f, 0.7f, 0.7f};
    MapEffectSlot m_Effects[kMapEffectSlots];
    // A tree's index in its block's wall list, and in its quad list.
    int16_t m_sWallIndex = -1;
    int16_t m_sTreeIndex = -1;
    uint8_t m_bVisible = 0;
    // Quad row and column (0..3) of a tree in its block.
    int8_t m_cQuadZ = -1;
    int8_t m_cQuadX = -1;
    // Handed to the effect pool with this object's effects; the character container's eviction
    // reads it too.
    uint8_t m_byPriority = 0;

private:
    // Samples the terrain light of the object's block a little toward the light; 1 when sampled,
    // 0 when it stays pending (no scene, zones loading, the block's tile not loaded).
    int SampleTerrainLight(float x, float z);
    // The mesh the distance asks for (the low-detail one far away); null when the type has none.
    JMesh* DistanceMesh(int* pLowDetail) const;
    // Render's steps from the material on, for the main pass (zone tint 0) and the reflection (1).
    void DrawPlaced(JMesh* pMesh, int bLowDetail, int bZoneTint);
    // One draw of the mesh at the object with the given material alpha.
    void DrawMesh(JMesh* pMesh, const D3DMATERIAL9& material, float fAlpha, int nIgnored, int bZoneTint);
    // The zone whose view distance limits fading: the current terrain tile's, or the scene's own
    // while zones load or the window shifts.
    static bool FadeZone(int* pX, int* pZ);
    // The zone walk that decides far objects: reachable from the origin's zone through linked
    // zones, at most two zones away.
    int FarObjectVisible(float fOriginX, float fOriginZ) const;
    // The squared distance beyond which the last result is kept.
    float FogLimitSq() const;
};
