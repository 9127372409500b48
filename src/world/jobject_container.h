// JObjectContainer: every placed object of one 256 x 256 terrain block. It reads the block's map
// object file ("Env\Z<map><x><z>.dat") and its optional water file, makes each record's object as
// the class its type id names (plain object, tree, grass, plant, animated or reflecting water,
// effect carrier, sound emitter), sorts the objects into lists by kind and by quad (4 x 4 quads of
// 64 x 64 units), updates the quads near the viewer each frame and draws them in several passes.
//
// Load runs on the object-load thread while the main thread updates and draws the other blocks;
// the main thread leaves a block alone while m_bLoading is 1.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class JGround;
class JObject;

// One 40-byte record of a map object file.
struct MapObjectRecord {
    int32_t nType;
    // Within the block, 0..256.
    float fX;
    float fZ;
    // World height, not relative.
    float fHeight;
    float fAngle[3];
    // The first and second texture of animated water; the sub-kind of special objects.
    int16_t sExtra1;
    int16_t sExtra2;
    // The scale; for water the size along x in quarter units.
    float fScale;
    // For water the size along z in quarter units.
    float fSizeZ;
};
static_assert(sizeof(MapObjectRecord) == 40);
static_assert(offsetof(MapObjectRecord, sExtra1) == 28);
static_assert(offsetof(MapObjectRecord, fScale) == 32);

inline constexpr int kBlockQuads = 16;

// A list of placed objects. The loader takes an object while the count is below the list's limit.
class PlacedList {
public:
    // The index the object got, or -1 when the list already holds `nLimit` objects.
    int Add(JObject* pObject, size_t nLimit);
    // Deletes every object listed.
    void DeleteAll();
    size_t Count() const { return items_.size(); }
    JObject* operator[](size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<JObject*> items_;
};

// The limits of the lists.
inline constexpr size_t kSpecialQuadLimit = 1000;
inline constexpr size_t kWallLimit = 999;
inline constexpr size_t kReflectingWaterWallLimit = 1000;
inline constexpr size_t kAnimatedWaterLimit = 99;
inline constexpr size_t kQuadObjectLimit = 999;
inline constexpr size_t kFarObjectLimit = 64;
inline constexpr size_t kEffectCarrierLimit = 5000;
inline constexpr size_t kQuadPlantLimit = 1999;
// The grass-and-water pass draws at most this many animated waters.
inline constexpr size_t kAnimatedWatersDrawn = 100;

class JObjectContainer {
public:
    // Empty, loading until Load ends; the tile of the block's cell is borrowed.
    explicit JObjectContainer(JGround* pGround);
    // Deletes every object of every list (reflecting waters clear their scene slots).
    virtual ~JObjectContainer();
    JObjectContainer(const JObjectContainer&) = delete;
    JObjectContainer& operator=(const JObjectContainer&) = delete;

    // The per-frame update of a loaded block: the objects of the quads near the viewer. Returns 1.
    virtual int FrameMove();
    // The main pass: far objects, walls, the quad objects and trees the update chose, effect
    // carriers.
    virtual int Render();
    // The water-reflection pass.
    virtual int RenderLargePass();
    // Walls, quad objects, grass and plants (nothing calls these two).
    virtual int RenderWallsObjectsGrass();
    virtual int RenderWallsObjectsGrass2();
    virtual void ReloadMeshes();
    virtual void ReleaseMeshes() {}
    // The special objects (7401..7500) of the object quads; the frame calls it after the effects.
    virtual void RenderSpecialObjects();

    // Reads the map object file named by `szPath` (and the block's water file) into the block. 1 on
    // success; -1 when the file is missing or empty, a load of this block runs or there is no
    // current scene; -2 when the checksum fails (the notice shows and the client closes). After a
    // passed check the path buffer holds the water file's name.
    int Load(char* szPath, size_t nPathSize);
    // The grass and plants of the grass quads, then the animated waters.
    void RenderGrassAndWater();
    // Gives the object the ambient sound the sound manager's environment list pairs with its type.
    void ApplyEnvironmentSound(JObject* pObject);

    int32_t m_nRecordCount = 0;
    // 1 after a checksum failure.
    int32_t m_bLoadError = 0;
    JGround* m_pGround;
    // The block's first quad in the world's quad grid (block x and z times 4).
    int16_t m_sQuadX0 = 0;
    int16_t m_sQuadZ0 = 0;
    int8_t m_cBlockX = 0;
    int8_t m_cBlockZ = 0;
    // 1 from construction until a load ends; the object-load thread writes it.
    std::atomic<uint8_t> m_bLoading{1};
    std::atomic<uint8_t> m_bLoaded{0};

    PlacedList m_SpecialObjects[kBlockQuads];
    // Walls, trees drawn like walls, reflecting waters.
    PlacedList m_Walls;
    PlacedList m_AnimatedWaters;
    PlacedList m_QuadObjects[kBlockQuads];
    PlacedList m_FarObjects;
    PlacedList m_EffectCarriers;
    PlacedList m_QuadTrees[kBlockQuads];
    PlacedList m_QuadGrass[kBlockQuads];
    PlacedList m_QuadPlants[kBlockQuads];

    // Which quads the last update chose for objects, grass and trees.
    uint8_t m_byObjectQuad[kBlockQuads] = {};
    uint8_t m_byGrassQuad[kBlockQuads] = {};
    uint8_t m_byTreeQuad[kBlockQuads] = {};
    uint8_t m_bRendering = 0;
    std::atomic<uint8_t> m_bBusy{0};

private:
    // Makes, sets up and lists the object of one record. `pWaterPairs` holds the water file's
    // pairs (two floats each), `nWaterPairs` of them.
    void PlaceRecord(const MapObjectRecord& record, int nZoneX, int nZoneZ, const float* pWaterPairs,
                     size_t nWaterPairs);
    // A reflecting water in a free scene water slot; none when every slot is taken.
    void PlaceReflectingWater(const MapObjectRecord& record, float x, float z);
    // The effect carriers placed so far, as the linked effects count them.
    int EffectCount() const { return static_cast<int>(m_EffectCarriers.Count()); }
};

// The quad (column + 4 x row, 0..15) of a position within a block.
int BlockQuadOf(float fX, float fZ);
