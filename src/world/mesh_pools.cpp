// The shared resources of the mesh store: the shadow and decal pools, the swing-trail map, the
// spawn-record cache and the one vertex grid of the terrain patches.
#include <cstring>
#include <vector>

#include "base/app_state.h"
#include "base/loading_state.h"
#include "base/options.h"
#include "effect/effect_manager.h"
#include "environment/jdecal.h"
#include "platform/fs/path_resolver.h"
#include "world/jshadow.h"
#include "world/mesh_manager.h"

namespace {

constexpr uint32_t kSpawnRecordAgeMs = 60000;
constexpr int kLargeDecals = 20;
constexpr int kMediumShadows = 10;
constexpr int kLargeShadows = 3;

int MemoryClass() {
    int memory_class = g_pApp != nullptr ? g_pApp->m_byMemoryClass : 0;
    return memory_class < 0 ? 0 : memory_class;
}

struct Capacities {
    int small;
    int medium;
    int large;
};

Capacities ShadowCapacities(int memory_class) {
    if (memory_class == 0) return {600, 1000, 3000};
    if (memory_class == 1) return {800, 1500, 3500};
    return {800, 2000, 4000};
}

Capacities DecalCapacities(int memory_class) {
    if (memory_class == 0) return {800, 0, 3000};
    if (memory_class == 1) return {1000, 0, 3500};
    return {1500, 0, 4000};
}

bool IsSet(uint8_t value) {
    return value >= 1 && value <= 159;
}

}  // namespace

// ---- Shadows ------------------------------------------------------------------------------------

void MeshManager::CreateShadowPool() {
    const int memory_class = MemoryClass();
    int count = memory_class == 1 ? g_nCharacterSlots / 2 : g_nCharacterSlots - 100;
    if (count <= 0) return;
    m_nShadowCount = count;
    m_pShadows.reset(new JShadow[static_cast<size_t>(count)]);
    const Capacities capacity = ShadowCapacities(memory_class);
    for (int i = 0; i < count; ++i) {
        int size = capacity.small;
        if (i >= count - kLargeShadows) {
            size = capacity.large;
        } else if (i >= count - kMediumShadows) {
            size = capacity.medium;
        }
        m_pShadows[static_cast<size_t>(i)].Allocate(size);
    }
}

JShadow* MeshManager::AllocShadow(int nSizeClass, int16_t* pIndex, int16_t sOwner) {
    *pIndex = -1;
    if (g_bLoaderExitRequest.load() || m_pShadows == nullptr) return nullptr;
    const int count = m_nShadowCount;
    int first = 0;
    int end = 0;
    switch (nSizeClass) {
        case 0:
            first = 0;
            end = count - kMediumShadows;
            break;
        case 1:
            if (count - kMediumShadows < 0 || count - kLargeShadows < 0) return nullptr;
            first = count - kMediumShadows;
            end = count - kLargeShadows;
            break;
        case 2:
            if (count - kLargeShadows < 0) return nullptr;
            first = count - kLargeShadows;
            end = count;
            break;
        default:
            return nullptr;
    }
    for (int i = first; i < end; ++i) {
        JShadow& shadow = m_pShadows[static_cast<size_t>(i)];
        if (shadow.m_sOwner != -1) continue;
        shadow.m_sOwner = sOwner;
        *pIndex = static_cast<int16_t>(i);
        return &shadow;
    }
    return nullptr;
}

JShadow* MeshManager::GetShadow(int16_t sIndex) {
    if (sIndex < 0 || sIndex >= m_nShadowCount) return nullptr;
    return &m_pShadows[static_cast<size_t>(sIndex)];
}

int MeshManager::FreeShadow(int16_t sIndex) {
    JShadow* shadow = GetShadow(sIndex);
    if (shadow == nullptr) return 0;
    shadow->m_sOwner = -1;
    return 1;
}

// ---- Decals -------------------------------------------------------------------------------------

void MeshManager::CreateDecalPool() {
    EffectManager* effects = g_pApp != nullptr ? g_pApp->m_pEffectManager : nullptr;
    if (effects == nullptr) return;
    const int count = effects->m_nLightMapCount;
    m_pDecals.reset();
    m_nDecalCount = 0;
    if (count <= 0) return;
    m_pDecals.reset(new JDecal[static_cast<size_t>(count)]);
    m_nDecalCount = count;
    const Capacities capacity = DecalCapacities(MemoryClass());
    for (int i = 0; i < count; ++i) {
        JDecal& decal = m_pDecals[static_cast<size_t>(i)];
        decal.AllocateBuffers(i >= count - kLargeDecals ? capacity.large : capacity.small);
        decal.m_sPoolIndex = static_cast<int16_t>(i);
    }
}

JDecal* MeshManager::AllocDecal(int nKind, uint8_t* pIndex, int16_t sOwner) {
    *pIndex = 255;
    if (g_bLoaderExitRequest.load() || m_pDecals == nullptr) return nullptr;
    const int count = m_nDecalCount;
    int first = 0;
    int end = 0;
    if (nKind == 0) {
        end = count - kLargeDecals;
    } else if (nKind == 1) {
        first = count - kLargeDecals < 0 ? 0 : count - kLargeDecals;
        end = count;
    } else {
        return nullptr;
    }
    for (int i = first; i < end; ++i) {
        if (nKind == 1 && i >= 128) return nullptr;
        JDecal& decal = m_pDecals[static_cast<size_t>(i)];
        if (decal.m_sOwner != -1) continue;
        decal.m_sOwner = sOwner;
        decal.m_sPoolIndex = static_cast<int16_t>(i);
        *pIndex = static_cast<uint8_t>(i);
        return &decal;
    }
    return nullptr;
}

JDecal* MeshManager::GetDecal(int8_t cIndex) {
    if (cIndex < 0 || cIndex >= m_nDecalCount) return nullptr;
    return &m_pDecals[static_cast<size_t>(cIndex)];
}

int MeshManager::FreeDecal(int8_t cIndex) {
    JDecal* decal = GetDecal(cIndex);
    if (decal == nullptr) return 0;
    decal->m_sOwner = -1;
    decal->m_sPoolIndex = -1;
    return 1;
}

// ---- Swing trails -------------------------------------------------------------------------------

void MeshManager::ReadSwingEffects() {
    m_SwingEffects.clear();
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile("Effect\\SwingEF.bin", bytes) || bytes.size() < 4) return;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    // A count past the records there are reads the records there are.
    const size_t present = (bytes.size() - 4) / sizeof(SwingEffectRecord);
    const size_t usable = count < present ? count : present;
    for (size_t i = 0; i < usable; ++i) {
        SwingEffectRecord record;
        std::memcpy(&record, bytes.data() + 4 + i * sizeof(SwingEffectRecord), sizeof(record));
        InsertSwingRecord(record);
    }
}

bool MeshManager::InsertSwingRecord(const SwingEffectRecord& record) {
    if (m_SwingEffects.count(record.qwKey) != 0) return false;
    m_SwingEffects.emplace(record.qwKey, std::make_unique<SwingEffectRecord>(record));
    return true;
}

void MeshManager::EraseSwingRecord(uint64_t qwKey) {
    m_SwingEffects.erase(qwKey);
}

const SwingEffectRecord* MeshManager::FindSwingRecord(uint64_t qwKey) const {
    auto found = m_SwingEffects.find(qwKey);
    return found == m_SwingEffects.end() ? nullptr : found->second.get();
}

const SwingEffectRecord* MeshManager::FindSwingEffect(uint64_t qwKey, int64_t nClassNumber,
                                                      int* pKind) const {
    const SwingEffectRecord* record = FindSwingRecord(qwKey);
    if (record == nullptr) return nullptr;
    if (static_cast<int64_t>(qwKey) / 100000000 != nClassNumber) return nullptr;
    const uint8_t p0 = record->byBone[0];
    const uint8_t p1 = record->byBone[1];
    const uint8_t p2 = record->byBone[2];
    if (p0 == 0 || p1 == 0 || p2 == 0) return nullptr;
    // Each byte is either set (1..159) or high (160..255); the pattern names the kind.
    static constexpr int kKinds[8] = {6, 1, 2, 0, 4, 3, 5, -1};
    const int pattern = (IsSet(p0) ? 0 : 4) | (IsSet(p1) ? 0 : 2) | (IsSet(p2) ? 0 : 1);
    if (kKinds[pattern] < 0) return nullptr;
    *pKind = kKinds[pattern];
    return record;
}

// ---- Spawn records ------------------------------------------------------------------------------

SpawnRecordEntry* MeshManager::AllocSpawnRecord(uint32_t dwNow) {
    for (SpawnRecordEntry& entry : m_SpawnRecords) {
        if (entry.dwStoredTime == 0 && entry.dwHold == 0) return &entry;
    }
    for (SpawnRecordEntry& entry : m_SpawnRecords) {
        if (entry.dwHold == 0 && dwNow - entry.dwStoredTime > kSpawnRecordAgeMs) return &entry;
    }
    return nullptr;
}

SpawnRecordEntry* MeshManager::FindSpawnRecord(uint16_t wId) {
    for (SpawnRecordEntry& entry : m_SpawnRecords) {
        if (entry.dwStoredTime == 0) continue;
        uint16_t sender = 0;
        std::memcpy(&sender, entry.byMessage + 4, 2);
        if (sender == wId) return &entry;
    }
    return nullptr;
}

int MeshManager::ClearSpawnRecords() {
    std::memset(m_SpawnRecords.data(), 0, m_SpawnRecords.size() * sizeof(SpawnRecordEntry));
    return 1;
}

// ---- Terrain patch grid -------------------------------------------------------------------------

void MeshManager::ReleaseTerrainGrid() {
    if (m_pTerrainVB != nullptr) m_pTerrainVB->Release();
    if (m_pTerrainIB != nullptr) m_pTerrainIB->Release();
    m_pTerrainVB = nullptr;
    m_pTerrainIB = nullptr;
    m_TerrainIndices.clear();
    m_dwTerrainVBSize = 0;
    m_nTerrainVertexCount = 0;
    m_nTerrainTriangleCount = 0;
}

bool MeshManager::CreateTerrainGridBuffers() {
    ReleaseTerrainGrid();
    constexpr int kPatch = 128;
    constexpr int kStep = 2;
    constexpr int kSide = kPatch / kStep + 1;
    // Every grid point in the order the cells first emit it; the indices refer to that order.
    std::vector<int> first_use(static_cast<size_t>(kSide * kSide), -1);
    std::vector<TerrainGridVertex> vertices;
    vertices.reserve(static_cast<size_t>(kSide * kSide));
    m_TerrainIndices.reserve(kTerrainGridIndices);
    auto emit = [&](int x, int z) {
        int& index = first_use[static_cast<size_t>((z / kStep) * kSide + x / kStep)];
        if (index < 0) {
            index = static_cast<int>(vertices.size());
            TerrainGridVertex v{};
            v.x = static_cast<float>(x);
            v.z = static_cast<float>(z);
            v.dwDiffuse = 0xFFFFFFFF;
            v.u = (1.0f + static_cast<float>(x) * 510.0f / 128.0f) / 512.0f;
            v.v = -(1.0f + static_cast<float>(z) * 510.0f / 128.0f) / 512.0f;
            vertices.push_back(v);
        }
        m_TerrainIndices.push_back(static_cast<uint16_t>(index));
    };
    for (int z = 0; z < kPatch; z += kStep) {
        for (int x = 0; x < kPatch; x += kStep) {
            emit(x, z);
            emit(x, z + kStep);
            emit(x + kStep, z);
            emit(x, z + kStep);
            emit(x + kStep, z + kStep);
            emit(x + kStep, z);
        }
    }
    m_nTerrainTriangleCount = kTerrainGridTriangles;
    m_nTerrainVertexCount = static_cast<int>(vertices.size());
    m_dwTerrainVBSize = static_cast<uint32_t>(vertices.size() * sizeof(TerrainGridVertex));

    if (m_pDevice == nullptr) return false;
    if (FAILED(m_pDevice->CreateVertexBuffer(m_dwTerrainVBSize, D3DUSAGE_WRITEONLY, kTerrainGridFvf,
                                             D3DPOOL_MANAGED, &m_pTerrainVB, nullptr))) {
        m_pTerrainVB = nullptr;
        return false;
    }
    void* data = nullptr;
    if (FAILED(m_pTerrainVB->Lock(0, m_dwTerrainVBSize, &data, 0)) || data == nullptr) return false;
    std::memcpy(data, vertices.data(), m_dwTerrainVBSize);
    m_pTerrainVB->Unlock();
    if (FAILED(m_pDevice->CreateIndexBuffer(kTerrainGridTriangles * 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                            &m_pTerrainIB, nullptr))) {
        m_pTerrainIB = nullptr;
        return false;
    }
    return true;
}
