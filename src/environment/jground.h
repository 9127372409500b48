// JGround: the terrain tile of one 256 x 256 zone. The scene keeps one per zone of its 3 x 3
// window, has it read the zone's files (".akm" cells, vertex heights and light block, ".hgt" and
// ".att" into the two window grids, the three ".jit" textures and the ".clr" light map) and asks
// it about its ground: heights, the light colour and the cell under a point, and its neighbours.
//
// The loaders may run on the object-load thread while the main thread draws other tiles. Nothing
// is locked: the flags below are written last, after the data they guard, and the main thread
// leaves a tile alone until they say it is ready.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "environment/jsky_vertex.h"
#include "platform/gfx/d3d9.h"

// One 2 x 2-unit quad of a zone; also the record of the ".akm" file.
struct GroundCell {
    int16_t sTileTexture;   // the texture store's tile textures, 0..4099
    uint8_t byTileVariant;  // UV variant of the tile texture, 0..23
    uint8_t byReserved3;
    int16_t sBlendTexture;     // the blend tile textures, 0..4099
    uint8_t byBlendVariant;    // UV variant of the blend texture
    uint8_t byPatternTexture;  // 0..39; larger values count as 0
    uint8_t byPatternVariant;  // 0..97; larger values count as 0
    uint8_t byReserved9;
};
static_assert(sizeof(GroundCell) == 10);
static_assert(offsetof(GroundCell, sBlendTexture) == 4);
static_assert(offsetof(GroundCell, byPatternTexture) == 7);
static_assert(offsetof(GroundCell, byPatternVariant) == 8);

inline constexpr int kGroundCells = 128;     // cells per zone edge
inline constexpr int kGroundVertices = 129;  // vertices per zone edge
inline constexpr int kGroundLightMap = 256;  // light-map texels per zone edge
inline constexpr int kGroundPathLength = 128;
inline constexpr int kGroundNeighbours = 8;

// The texture slots of LoadTextureFile.
inline constexpr int kGroundTextureBase = 0;
inline constexpr int kGroundTextureMinimap = 1;
inline constexpr int kGroundTextureShadow = 2;

// Heights and light map of a tile that was never loaded.
inline constexpr uint16_t kGroundDefaultLight = 0xA514;
// What the height queries answer outside the tile, and where no triangle is hit.
inline constexpr float kGroundOutside = -10000.0f;
inline constexpr float kGroundNoHit = -1000.0f;

// The scratch vertices of a detail quad: position, colour and two or four coordinate pairs.
struct GroundQuadVertex2 {
    float x, y, z;
    uint32_t dwColor;
    float uv[2][2];
};
static_assert(sizeof(GroundQuadVertex2) == 32);
struct GroundQuadVertex4 {
    float x, y, z;
    uint32_t dwColor;
    float uv[4][2];
};
static_assert(sizeof(GroundQuadVertex4) == 48);

class JGround {
public:
    // An empty tile: no zone, no paths, zero cells and heights, the light map all 0xA514.
    JGround();
    // Clears the flags and releases the three textures.
    virtual ~JGround();
    // LoadTextureFile for the base, minimap and shadow textures from the stored paths.
    virtual void ReloadTextures();
    // Releases the base and minimap textures; the shadow texture stays.
    virtual void ReleaseTextures();
    // Draws the tile: 0 the scene's terrain pass, 1 the reflection form. Returns 1.
    virtual int Render(int nReflection);
    // Stamps the frame time and, in the world scene, makes this the scene's current ground tile
    // when the player's zone is this tile's. Returns 1.
    virtual int FrameMove();

    JGround(const JGround&) = delete;
    JGround& operator=(const JGround&) = delete;

    void SetZone(int x, int z);
    // Stores the ".akm" path, derives the texture, minimap, shadow and light-map paths from it and
    // loads the minimap. LoadTextureFile's result.
    int LoadMinimap(const char* szPath);
    // Reads, checks and applies the ".akm" file, then loads the base and shadow textures: 1, -1 (no
    // path, file missing or shorter than its blocks) or -2 (checksum mismatch: notice 910,
    // MapFileInvalid set, the tile keeps what it had).
    int Load();
    // Load without the textures (LoadTextures follows on the object-load thread).
    int LoadMapFile();
    // The base and shadow textures, and every cell's textures while the scene warps. Returns 1.
    int LoadTextures();
    // The zone's ".hgt" / ".att" file into its 256 x 256 block of the window grid at grid column
    // and row 0..2: 1, -1 (missing: the block is cleared; a box and WM_QUIT unless the zone is
    // exempt) or -2 (checksum mismatch: notice 910, a box and WM_QUIT; the block stays).
    int LoadHeightMap(const char* szPath, int nColumn, int nRow);
    int LoadAttributeMap(const char* szPath, int nColumn, int nRow);
    // One ".jit" texture into slot kind (base, minimap, shadow): 1, or 0 when the file is missing or
    // no texture could be made. A file without the 'J' ... '3' tag makes nothing and gives 1.
    int LoadTextureFile(const char* szPath, int nKind);
    // 131072 bytes of RGB565 into the light map; 0 when the file cannot be opened (the light map
    // keeps what it has).
    int LoadLightMap(const char* szPath);
    // Called for each loaded tile when the scene clears the height grid; the tile keeps nothing of
    // the grid, so there is nothing to do.
    void ClearGridBlock(int /*nColumn*/, int /*nRow*/) {}

    // The ground height at world (x, z); kGroundOutside outside the tile and its 2-unit far band.
    float GetHeight(float x, float z) const;
    // The height of the higher triangle hit (kGroundNoHit when none is); kGroundOutside outside.
    // Column and row are the tile's place in the window; `pFlag`, when given, is set to 0.
    float GetSurfaceHeight(float x, float z, int nColumn, int nRow, int* pFlag) const;
    // The light map colour (r, g, b) at world (x, z); points outside take the nearest edge texel.
    float* GetLightColor(float* pOut, float x, float z) const;
    // Copies the cell under world (x, z) into `pOut` (reserved bytes untouched); on the far edge
    // the fields are cleared, beyond it `pOut` is left as it was.
    void GetCellInfo(float x, float z, GroundCell* pOut) const;
    // Links this tile and `pOther` when their zones touch; 1 when linked.
    int LinkNeighbour(JGround* pOther);

    // Drawing (jground_draw*.cpp). Ranges are in vertex units (0..129) around the camera's vertex
    // column and row (cx, cz); headings are the camera's eighths of the circle (-1: the whole range
    // without seams).
    //
    // The normal drawing; with full 0 (the water reflection) the detail distance counts as 0 and
    // the far distance as 40 for this call. Returns 1.
    int RenderTile(int nFull);
    // The far region from the shared coarse grid with the base texture, faded towards the far
    // distance.
    void RenderBase(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading);
    void RenderBaseDiagonal(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading);
    // The near region, quad by quad with the cells' textures, joined to the base region at its
    // seams.
    void RenderDetail(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading);
    void RenderDetailDiagonal(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading);
    // The base texture faded in over the seam quad (x, z) of the detail range (xs, zs)-(xe, ze).
    void RenderSeamOverlay(int x, int z, int xs, int zs, int xe, int ze);
    // 1 when the seam point (px, pz) may not be joined: its cells' tile textures are missing.
    int CheckSeamNeighbour(int px, int pz, int x, int z, int xs, int zs, int xe, int ze);
    // The reflection form's quads with four texture sets.
    void RenderReflectionQuads();
    // The whole tile for the water reflection (behind Render (1)).
    int RenderReflection();
    // The shadow texture, or the texture store's fallback.
    IDirect3DTexture9* GetShadowTexture() const;

    GroundQuadVertex2 m_DetailQuad2[4] = {};
    GroundQuadVertex4 m_DetailQuad4[4] = {};
    EffectQuadVertex m_OverlayQuad[4] = {};

    // 1: the shadow texture is 1024 texels wide, 0: 512.
    uint8_t m_bShadowLarge = 1;
    // 1 once the ".akm" file has been read and checked.
    std::atomic<uint8_t> m_bValid{0};
    // Written by the scene: 1 while the player is within 500 units of the tile's centre.
    uint8_t m_bNear = 0;
    // 1 until Load or LoadMapFile has ended; the reflection pass leaves the tile out meanwhile.
    std::atomic<uint8_t> m_bLoading{1};
    // RGB565 per world unit, row-major by z then x.
    uint16_t m_wLightMap[kGroundLightMap * kGroundLightMap];
    int16_t m_sAmbientSound = 0;
    // 0 none, 1 rain, 2 or more snow.
    uint8_t m_byWeather = 0;
    std::atomic<uint8_t> m_bMapLoaded{0};
    // The scene draws the tile only once this is 1.
    std::atomic<uint8_t> m_bTexturesLoaded{0};
    char m_szMapFile[kGroundPathLength] = {};
    char m_szTextureFile[kGroundPathLength] = {};
    char m_szMinimapFile[kGroundPathLength] = {};
    char m_szShadowFile[kGroundPathLength] = {};
    uint32_t m_dwLastFrameTime = 0;
    // The tiles at (x, z+1), (x, z-1), (x-1, z), (x+1, z), (x+1, z+1), (x-1, z+1), (x+1, z-1),
    // (x-1, z-1); not owned.
    JGround* m_pNeighbour[kGroundNeighbours] = {};
    int32_t m_bDrawable = 1;
    int32_t m_bWireframe = 0;
    // Set by the scene's streaming once the zone's grids and objects are in place.
    std::atomic<int32_t> m_bReady{0};
    int32_t m_nPatchExtent = 4;
    // Row-major by z then x.
    GroundCell m_Cells[kGroundCells * kGroundCells] = {};
    // Tenths of a unit; vertex (i, j) at world (origin x + 2i, height / 10, origin z + 2j).
    int16_t m_sHeights[kGroundVertices * kGroundVertices] = {};
    IDirect3DTexture9* m_pTexture = nullptr;
    IDirect3DTexture9* m_pMinimapTexture = nullptr;
    IDirect3DTexture9* m_pShadowTexture = nullptr;
    int32_t m_nZoneX = 0;
    int32_t m_nZoneZ = 0;
    float m_fOriginX = 0;
    float m_fOriginZ = 0;

private:
    // The ".akm" reading shared by Load and LoadMapFile: 1, -1 or -2.
    int ReadMapFile();
    // Asks the texture store for every cell's textures so they are loaded before the first draw.
    void FetchCellTextures();
    // The quad (i, j) of a point: each of i and j its offset from the origin in 2-unit steps,
    // truncated toward zero; false outside 0..128.
    bool QuadOf(float x, float z, int* pI, int* pJ) const;
    // The stored height of vertex (i, j) in units.
    float VertexHeight(int i, int j) const;
    // The four corners (x, height, z) of the quad (i, j), i and j 0..128 but not both 128.
    void QuadCorners(int i, int j, float pCorners[4][3]) const;
};

// 1 while the login scene shows its backdrop without the 3-D world: the tiles draw nothing.
extern int32_t g_bLoginBackdrop;
// 0 at start, 1 once any tile has been drawn (the login scene reads it).
extern int32_t g_bTerrainDrawn;

// Set by any zone file that fails its checksum; the in-game scene then ignores clicks into the
// world. Nothing clears it.
extern std::atomic<int32_t> MapFileInvalid;
