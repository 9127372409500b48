#include "world/jobject_container.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "base/app_state.h"
#include "base/fmod_manager.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/zone_checksum.h"
#include "effect/effect_manager.h"
#include "environment/jcamera.h"
#include "environment/jgrass.h"
#include "environment/jwater.h"
#include "environment/terrain_settings.h"
#include "platform/fs/byte_reader.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jobject.h"
#include "world/jtree.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

constexpr size_t kRecordsAt = 2;
constexpr int kNoticeText = 910;
constexpr int kNoticeMs = 3000;
constexpr int kQuadSize = 64;
constexpr float kNearQuadSq = 16384.0f;
constexpr float kNearerQuadSq = 4096.0f;
constexpr uint32_t kAnimatedWaterColour = 0xFFFFFFFF;

// Map effect kinds of the carriers.
enum EffectKind {
    kMeshEffect = 0,
    kSkinEffect = 1,
    kLightMapEffect = 2,
    kCompositeEffect = 3,
    kParticleEffect = 4,
    kBillboardEffect = 5
};

bool In(int type, int first, int last) {
    return type >= first && type <= last;
}

// The quad coordinate of a position within the block: its integer part taken as an unsigned
// 16-bit value, in 64-unit steps, at most 3.
int QuadCoordinate(float v) {
    // Converting an out-of-range double to an integer is undefined, so the value is clamped first.
    // For example, 130.5 gives 130 / 64 = 2, while -1 wraps to 65535, gives 1023 and is held at 3,
    // not 0.
    double whole = std::trunc(static_cast<double>(v));
    if (!(whole >= -2147483648.0)) whole = 0;  // NaN and far below
    if (whole > 2147483647.0) whole = 2147483647.0;
    const auto unsigned16 = static_cast<uint16_t>(static_cast<int64_t>(whole));
    return std::min(3, unsigned16 / kQuadSize);
}

// The map effect kind and definition index of an effect carrier's type id; false for another id.
bool CarrierEffect(int type, int* pKind, int* pIndex) {
    // The ranges do not overlap, so their order does not matter. Type 9600 falls in 9501..11000
    // and gives a mesh effect with index 99.
    struct Range {
        int first, last, kind;
    };
    static constexpr Range kRanges[] = {{8001, 9500, kBillboardEffect},  {9501, 11000, kMeshEffect},
                                        {11001, 11050, kSkinEffect},     {11051, 11300, kLightMapEffect},
                                        {13501, 17000, kParticleEffect}, {11301, 13499, kCompositeEffect}};
    for (const Range& range : kRanges) {
        if (In(type, range.first, range.last)) {
            *pKind = range.kind;
            *pIndex = type - range.first;
            return true;
        }
    }
    return false;
}

bool EffectRecordUsed(int kind, int index) {
    return g_pEffectManager != nullptr && g_pEffectManager->IsEffectRecordUsed(kind, index) != 0;
}

bool ObjectDrawnLikeWall(int type) {
    return In(type, 2001, 2500) || In(type, 3501, 5000);
}

// A tree drawn like a wall: its skin type's visibility kind is nonzero.
bool TreeDrawnLikeWall(const JTree& tree) {
    // The skin type indexes g_SkinKinds, so a value outside the table has to be turned away first;
    // such a tree goes to a quad instead of the wall list.
    if (tree.m_sSkinType < 0 || tree.m_sSkinType >= kSkinKindCount) return false;
    return g_SkinKinds[tree.m_sSkinType].nVisibilityKind != 0;
}

// Grass and plants are left out on one-processor machines and at the shortest object distance.
bool GrassAllowed() {
    const int processors = g_pObjectManager != nullptr ? g_pObjectManager->m_nProcessorCount : 1;
    return g_Options.ObjectDistance != 0 && processors > 1;
}

const char* MeshInfo(int type) {
    const char* name = g_pMeshManager != nullptr ? g_pMeshManager->GetMeshInfo(type) : nullptr;
    return name != nullptr ? name : "";
}

// The heading octants that look away from a quad before, behind, left or right of the viewer.
bool OctantIn(int octant, std::initializer_list<int> octants) {
    return std::find(octants.begin(), octants.end(), octant) != octants.end();
}

// m and n are the quad's offset from the camera's cell, in quads. With heading octant 3 and n = 0,
// a quad at m = 2 is rejected when ahead is 1 but kept when it is 2. Offsets from -1 to ahead are
// kept whatever the heading.
bool BehindViewer(int m, int n, int octant, int ahead) {
    return (m < -1 && OctantIn(octant, {7, 0, 1})) || (m > ahead && OctantIn(octant, {3, 4})) ||
           (n < -1 && OctantIn(octant, {1, 2, 3})) || (n > ahead && OctantIn(octant, {5, 6, 7}));
}

// Notice 910 for 3000 ms on the current scene's notice panel, and the client closes.
void ReportDamagedBlock() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && scene->m_pNoticePanel != nullptr)
        scene->m_pNoticePanel->ShowNotice(StrDef(kNoticeText), 0, 0, kNoticeMs);
    platform::PostMessage(g_pApp != nullptr ? g_pApp->m_hWnd : nullptr, WM_CLOSE, 0, 0);
}

}  // namespace

int BlockQuadOf(float fX, float fZ) {
    // Column plus four times row, the numbering FrameMove uses too: x 130 and z 70 give 2 + 4 * 1
    // = 6.
    return QuadCoordinate(fX) + 4 * QuadCoordinate(fZ);
}

// Returns the new object's index, or -1 when the list is full; the caller then still owns the
// object and must delete it.
int PlacedList::Add(JObject* pObject, size_t nLimit) {
    if (items_.size() >= nLimit) return -1;
    items_.push_back(pObject);
    return static_cast<int>(items_.size() - 1);
}

void PlacedList::DeleteAll() {
    for (JObject* object : items_) delete object;
    items_.clear();
}

JObjectContainer::JObjectContainer(JGround* pGround) : m_pGround(pGround) {}

JObjectContainer::~JObjectContainer() {
    for (int q = 0; q < kBlockQuads; ++q) {
        m_SpecialObjects[q].DeleteAll();
        m_QuadObjects[q].DeleteAll();
        m_QuadTrees[q].DeleteAll();
        m_QuadGrass[q].DeleteAll();
        m_QuadPlants[q].DeleteAll();
    }
    m_Walls.DeleteAll();
    m_AnimatedWaters.DeleteAll();
    m_FarObjects.DeleteAll();
    m_EffectCarriers.DeleteAll();
}

// The first entry for the type wins. Without a match m_sSoundId keeps its value, so types
// 7801..7999 retain the id computed from their number.
void JObjectContainer::ApplyEnvironmentSound(JObject* pObject) {
    if (g_pFModManager == nullptr || pObject == nullptr) return;
    for (const EnvSoundEntry& entry : g_pFModManager->m_EnvList) {
        if (entry.sTypeId == pObject->m_nType) {
            pObject->m_sSoundId = entry.sSoundIndex;
            return;
        }
    }
}

int JObjectContainer::Load(char* szPath, size_t nPathSize) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (szPath == nullptr || m_bBusy.load() != 0 || scene == nullptr) return -1;
    m_bBusy.store(1);
    m_bLoading.store(1);
    m_bLoadError = 0;
    auto end_load = [this](int result) {
        m_bBusy.store(0);
        m_bLoading.store(0, std::memory_order_release);
        return result;
    };

    std::vector<uint8_t> file;
    // The block's coordinates take two bytes: anything shorter holds nothing.
    if (!platform::fs::ReadFile(szPath, file) || file.size() < kRecordsAt) return end_load(-1);
    m_nRecordCount = static_cast<int32_t>((file.size() - kRecordsAt) / sizeof(MapObjectRecord));
    if (!CheckZoneFile(szPath, file)) {
        m_bLoadError = 1;
        ReportDamagedBlock();
        return end_load(-2);
    }

    m_cBlockX = static_cast<int8_t>(file[0]);
    m_cBlockZ = static_cast<int8_t>(file[1]);
    m_sQuadX0 = static_cast<int16_t>(m_cBlockX * 4);
    m_sQuadZ0 = static_cast<int16_t>(m_cBlockZ * 4);

    // The water file is named by the zone of the block's file name.
    int map = 0;
    int zone_x = 0;
    int zone_z = 0;
    ParseZoneFileName(szPath, &map, &zone_x, &zone_z);
    std::snprintf(szPath, nPathSize, "Env\\z01%02d%02d.scl", zone_x, zone_z);
    std::vector<float> pairs;
    std::vector<uint8_t> water_file;
    if (platform::fs::ReadFile(szPath, water_file)) {
        platform::fs::ByteReader in(water_file.data(), water_file.size());
        int32_t count = 0;
        if (in.Get(count) && count > 0) {
            // Pairs beyond the file are not read.
            const size_t present = std::min<size_t>(static_cast<uint32_t>(count), in.Left() / 8);
            pairs.resize(present * 2);
            in.Take(pairs.data(), present * 8);
        }
    }

    for (int32_t i = 0; i < m_nRecordCount; ++i) {
        MapObjectRecord record;
        std::memcpy(&record, file.data() + kRecordsAt + static_cast<size_t>(i) * sizeof record,
                    sizeof record);
        PlaceRecord(record, zone_x, zone_z, pairs.data(), pairs.size() / 2);
    }
    m_bLoaded.store(1, std::memory_order_release);
    return end_load(1);
}

void JObjectContainer::PlaceReflectingWater(const MapObjectRecord& record, float x, float z) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return;
    int slot = -1;
    for (int s = 0; s < kWaterSlots && slot < 0; ++s) {
        if (scene->m_pWaterList[s] == nullptr) slot = s;
    }
    // With every slot taken the new water is left out: the waters in the slots belong to their
    // blocks.
    if (slot < 0) return;
    auto* water = new JWater(x, record.fHeight, z, record.fScale * 4, record.fSizeZ * 4, slot,
                             scene->m_nSceneID, m_cBlockX, m_cBlockZ);
    scene->m_pWaterList[slot] = water;
    water->m_fRecordSizeX = record.fScale;
    water->m_fRecordSizeZ = record.fSizeZ;
    water->m_nType = record.nType;
    water->Init();
    water->CreateBumpTexture();
    if (g_Options.Reflection != 0 && scene->m_pWaterRenderer == nullptr) {
        scene->m_pWaterRenderer = new JWaterRenderer(record.fHeight);
        scene->m_pWaterRenderer->Init();
    }
    if (m_Walls.Add(water, kReflectingWaterWallLimit) < 0) delete water;
}

// Works in two steps: the type id picks what to build or drops the record, then the finished
// object goes to the list that fits it. Reflecting waters and types 7401..7500 are handled wholly
// in the first step. Records hold positions relative to the block, so x 10 in block 2 lies at 2 *
// 256 + 10 = 522.
void JObjectContainer::PlaceRecord(const MapObjectRecord& record, int nZoneX, int nZoneZ,
                                   const float* pWaterPairs, size_t nWaterPairs) {
    const int type = record.nType;
    const float x = static_cast<float>(m_cBlockX) * 256.0f + record.fX;
    const float z = static_cast<float>(m_cBlockZ) * 256.0f + record.fZ;
    const int quad = BlockQuadOf(record.fX, record.fZ);

    // Tested first because 4901..5000 also lies in the wall range 3501..5000 and would otherwise
    // be built and placed as walls.
    if (In(type, 5210, 5213) || In(type, 4901, 5000)) return;
    JObject* object = nullptr;
    JTree* tree = nullptr;
    bool carrier = false;
    int effect_kind = 0;
    int effect_index = 0;
    if (In(type, 5200, 5207)) {
        if (type != 5202 && type != 5203) return;
        object = new JWater2(type == 5202 ? 1 : 2, x, record.fHeight, z, record.fScale * 4, record.fSizeZ * 4,
                             kAnimatedWaterColour, nZoneX, nZoneZ);
    } else if (In(type, 5208, 5209)) {
        if (g_pRenderDevice != nullptr && g_pRenderDevice->m_bPixelShader11 != 0)
            PlaceReflectingWater(record, x, z);
        return;
    } else if (In(type, kTreeTypeFirst, kTreeTypeLast)) {
        tree = new JTree(MeshInfo(type), 0);
        object = tree;
    } else if (In(type, 7401, 7500)) {
        // The sub-kind follows the same bounds as the mesh variant: 7450 gets 1001 here and
        // variant 1 in LoadMesh. The type has to be set before Init, which loads the mesh by it.
        auto* special = new JObject;
        special->m_nType = type;
        special->m_sExtra1 = static_cast<int16_t>(type <= 7440 ? 1000 : type <= 7480 ? 1001 : 1002);
        special->m_fScale = record.fScale;
        special->Init();
        special->SetAngleNow(record.fAngle[0], record.fAngle[1], record.fAngle[2]);
        special->SetPosition(x, record.fHeight, z);
        if (m_SpecialObjects[quad].Add(special, kSpecialQuadLimit) < 0) {
            delete special;
            return;
        }
        special->LinkMapEffects(EffectCount(), nullptr);
        return;
    } else if (In(type, kGrassTypeFirst, kGrassTypeLast)) {
        if (!GrassAllowed()) return;
        object = new JGrass(MeshInfo(type));
    } else if (In(type, kPlantTypeFirst, kPlantTypeLast)) {
        if (!GrassAllowed()) return;
        object = new JObject;
    } else if (CarrierEffect(type, &effect_kind, &effect_index)) {
        if (!EffectRecordUsed(effect_kind, effect_index)) return;
        object = new JObject;
        object->AttachEffect(effect_kind, effect_index, 0);
        carrier = true;
    } else if (In(type, 7801, 7999)) {
        object = new JObject;
        // The sound id comes from the type, so 7801 gives 1501; ApplyEnvironmentSound below may
        // still replace it. These objects end up in the quad's ordinary list.
        object->m_sSoundId = static_cast<int16_t>(type - 6300);
    } else if (type < kTreeTypeFirst) {
        object = new JObject;
    } else {
        return;  // 8000, 13500, 17001 and above
    }

    // Init loads the mesh by type and SetPosition finds the ground tile by block, so these fields
    // have to be filled before either call.
    object->m_cBlockX = m_cBlockX;
    object->m_cBlockZ = m_cBlockZ;
    object->m_nType = type;
    ApplyEnvironmentSound(object);
    object->m_sExtra1 = record.sExtra1;
    object->m_sExtra2 = record.sExtra2;
    object->m_fScale = record.fScale;
    object->Init();
    object->SetAngleNow(record.fAngle[0], record.fAngle[1], record.fAngle[2]);
    object->SetPosition(x, record.fHeight, z);

    JTree* linked_tree = tree != nullptr && tree->m_pModel != nullptr ? tree : nullptr;
    int index = -1;
    // Wall-like trees are caught here, ahead of the tree case, and join the wall list, which
    // FrameMove runs through without regard to quads. The index doubles as m_nId. Effects are
    // linked only once the object has a place, as one that finds the list full is deleted below.
    if (ObjectDrawnLikeWall(type) || (tree != nullptr && TreeDrawnLikeWall(*tree))) {
        object->m_fViewDistSq = 65536.0f;
        index = m_Walls.Add(object, kWallLimit);
        if (index >= 0) {
            object->m_nId = index;
            if (tree != nullptr) tree->m_sWallIndex = static_cast<int16_t>(index);
            object->LinkMapEffects(EffectCount(), linked_tree);
        }
    } else if (carrier) {
        index = m_EffectCarriers.Add(object, kEffectCarrierLimit);
    } else if (In(type, kFarObjectFirst, kFarObjectLast)) {
        index = m_FarObjects.Add(object, kFarObjectLimit);
        if (index >= 0) object->LinkMapEffects(EffectCount(), nullptr);
    } else if (tree != nullptr) {
        tree->m_fViewDistSq = 65536.0f;
        index = m_QuadTrees[quad].Add(tree, kQuadPlantLimit);
        if (index >= 0) {
            tree->m_cQuadX = static_cast<int8_t>(quad % 4);
            tree->m_cQuadZ = static_cast<int8_t>(quad / 4);
            tree->m_sTreeIndex = static_cast<int16_t>(index);
            tree->LinkMapEffects(EffectCount(), linked_tree);
        }
    } else if (In(type, kGrassTypeFirst, kPlantTypeLast)) {
        // Grass and plants share this branch: the object distance, squared, becomes their view
        // distance, so 24 gives 576. From 7701 on the object goes to the plant list.
        const float d = static_cast<float>(g_nObjectDistance);
        object->m_fViewDistSq = d * d;
        PlacedList& list = type >= kPlantTypeFirst ? m_QuadPlants[quad] : m_QuadGrass[quad];
        index = list.Add(object, kQuadPlantLimit);
    } else if (In(type, 5202, 5203)) {
        index = m_AnimatedWaters.Add(object, kAnimatedWaterLimit);
        // The pair is chosen by place in the list: the third animated water, index 2, takes floats
        // 4 and 5. With too few pairs the scales stay as constructed.
        if (index >= 0 && static_cast<size_t>(index) < nWaterPairs) {
            auto* water = static_cast<JWater2*>(object);
            water->m_fTexScaleU = pWaterPairs[2 * index];
            water->m_fTexScaleV = pWaterPairs[2 * index + 1];
        }
    } else {
        index = m_QuadObjects[quad].Add(object, kQuadObjectLimit);
        if (index >= 0) object->LinkMapEffects(EffectCount(), nullptr);
    }
    // A full list drops the object; loading goes on.
    if (index < 0) delete object;
}

int JObjectContainer::FrameMove() {
    if (m_bLoading.load(std::memory_order_acquire) != 0 || m_bLoaded.load() == 0 || g_bWorldSuspended != 0)
        return 1;
    for (JObject* object : m_FarObjects) object->FrameMove();
    for (JObject* object : m_Walls) object->FrameMove();
    for (JObject* object : m_EffectCarriers) object->FrameMove();

    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera == nullptr) return 1;
    WorldSceneBase* scene = CurrentSceneBase();
    float viewer_x = camera->m_vEye.x;
    float viewer_z = camera->m_vEye.z;
    if (scene != nullptr && scene->m_pMyHuman != nullptr) {
        viewer_x = scene->m_pMyHuman->m_fX;
        viewer_z = scene->m_pMyHuman->m_fZ;
    }
    const int octant = camera->m_nHeading;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int q = column + 4 * row;
            const int quad_x = m_sQuadX0 + column;
            const int quad_z = m_sQuadZ0 + row;
            const float dx = static_cast<float>(quad_x * kQuadSize + kQuadSize / 2) - viewer_x;
            const float dz = static_cast<float>(quad_z * kQuadSize + kQuadSize / 2) - viewer_z;
            const float distance_sq = dx * dx + dz * dz;
            const int m = static_cast<int16_t>(quad_x - camera->m_sCellX);
            const int n = static_cast<int16_t>(quad_z - camera->m_sCellZ);

            const bool tree_quad = !BehindViewer(m, n, octant, 2);
            bool near_quad = distance_sq <= kNearQuadSq;
            bool nearer_quad = distance_sq <= kNearerQuadSq;
            if (near_quad && BehindViewer(m, n, octant, 1)) near_quad = nearer_quad = false;
            if (nearer_quad && (m < -1 || m > 1 || n < -1 || n > 1)) nearer_quad = false;

            if (tree_quad) {
                for (JObject* object : m_QuadTrees[q]) object->FrameMove();
            }
            m_byTreeQuad[q] = tree_quad ? 1 : 0;
            if (near_quad) {
                for (JObject* object : m_QuadObjects[q]) object->FrameMove();
                m_byObjectQuad[q] = 1;
                for (JObject* object : m_SpecialObjects[q]) object->FrameMove();
            } else {
                // Far quads keep only their effects running.
                for (JObject* object : m_QuadObjects[q]) {
                    if (object->m_Effects[0].sKind >= 0) object->FrameMove();
                }
                m_byObjectQuad[q] = m_QuadObjects[q].Count() > 0 ? 1 : 0;
            }
            if (nearer_quad) {
                for (JObject* object : m_QuadPlants[q]) object->FrameMove();
                for (JObject* object : m_QuadGrass[q]) object->FrameMove();
            }
            m_byGrassQuad[q] = nearer_quad ? 1 : 0;
        }
    }
    for (JObject* object : m_AnimatedWaters) object->FrameMove();
    return 1;
}

// Draws far objects first, then walls, quad objects, trees and effect carriers. Special objects,
// grass and animated water are left to RenderSpecialObjects and RenderGrassAndWater.
int JObjectContainer::Render() {
    if (m_bLoading.load(std::memory_order_acquire) != 0 || m_bLoaded.load() == 0 || g_bWorldSuspended != 0)
        return 1;
    m_bRendering = 1;
    for (JObject* object : m_FarObjects) object->Render();
    for (JObject* object : m_Walls) object->Render();
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byObjectQuad[q] == 0) continue;
        for (JObject* object : m_QuadObjects[q]) object->Render();
    }
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byTreeQuad[q] == 0) continue;
        for (JObject* object : m_QuadTrees[q]) object->Render();
    }
    for (JObject* object : m_EffectCarriers) object->Render();
    m_bRendering = 0;
    return 1;
}

int JObjectContainer::RenderLargePass() {
    if (m_bLoading.load(std::memory_order_acquire) != 0 || g_bWorldSuspended != 0) return 1;
    m_bRendering = 1;
    for (JObject* object : m_Walls) object->RenderLarge();
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byObjectQuad[q] == 0) continue;
        for (JObject* object : m_QuadObjects[q]) object->RenderLarge();
    }
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byTreeQuad[q] == 0) continue;
        for (JObject* object : m_QuadTrees[q]) object->Render();
    }
    m_bRendering = 0;
    return 1;
}

int JObjectContainer::RenderWallsObjectsGrass() {
    if (g_bWorldSuspended != 0) return 1;
    for (JObject* object : m_Walls) object->Render();
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byObjectQuad[q] != 0) {
            for (JObject* object : m_QuadObjects[q]) object->Render();
        }
    }
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byGrassQuad[q] == 0) continue;
        for (JObject* object : m_QuadGrass[q]) object->Render();
        for (JObject* object : m_QuadPlants[q]) object->Render();
    }
    return 1;
}

int JObjectContainer::RenderWallsObjectsGrass2() {
    return RenderWallsObjectsGrass();
}

// Walls and effect carriers are visited whatever the quad flags say, objects and trees only in
// flagged quads. JObject's own ReloadMesh is empty, so the call matters only for types that
// override it.
void JObjectContainer::ReloadMeshes() {
    for (JObject* object : m_Walls) object->ReloadMesh();
    for (JObject* object : m_EffectCarriers) object->ReloadMesh();
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byObjectQuad[q] != 0) {
            for (JObject* object : m_QuadObjects[q]) object->ReloadMesh();
        }
        if (m_byTreeQuad[q] != 0) {
            for (JObject* object : m_QuadTrees[q]) object->ReloadMesh();
        }
        if (m_byGrassQuad[q] != 0) {
            for (JObject* object : m_QuadPlants[q]) object->FrameMove();
            for (JObject* object : m_QuadGrass[q]) object->FrameMove();
        }
    }
    for (JObject* object : m_AnimatedWaters) object->FrameMove();
}

void JObjectContainer::RenderSpecialObjects() {
    if (m_bLoading.load(std::memory_order_acquire) != 0) return;
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byObjectQuad[q] == 0) continue;
        for (JObject* object : m_SpecialObjects[q]) object->Render();
    }
}

void JObjectContainer::RenderGrassAndWater() {
    if (m_bLoading.load(std::memory_order_acquire) != 0 || g_bWorldSuspended != 0) return;
    for (int q = 0; q < kBlockQuads; ++q) {
        if (m_byGrassQuad[q] == 0) continue;
        for (JObject* object : m_QuadGrass[q]) object->Render();
        for (JObject* object : m_QuadPlants[q]) object->Render();
    }
    // Waters past the limit are still moved each frame but not drawn here; the list follows record
    // order, so the earliest records are the ones shown.
    const size_t waters = std::min(m_AnimatedWaters.Count(), kAnimatedWatersDrawn);
    for (size_t i = 0; i < waters; ++i) m_AnimatedWaters[i]->Render();
}
