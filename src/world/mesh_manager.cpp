#include "world/mesh_manager.h"

#include <cctype>
#include <cstring>
#include <string>
#include <thread>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "environment/jdecal.h"
#include "platform/system/system.h"
#include "render/render_answers.h"
#include "render/texture_manager.h"
#include "world/jmesh.h"
#include "world/jshadow.h"

MeshManager* g_pMeshManager = nullptr;

namespace {

// The render device's mesh-store step and its mesh sprites, answered by the store.
class MeshRenderAnswers final : public IRenderMeshes {
public:
    int InitMeshStore(IDirect3DDevice9* pDevice, MeshManager** ppStore) override {
        const int result = InitMeshManager(pDevice);
        *ppStore = g_pMeshManager;
        return result;
    }
    void DrawUIMesh(int nMeshId, int x, int y, float fTurn, float fScale, uint32_t dwColor, int nGlow,
                    int nFrame) override {
        JMesh* mesh = g_pMeshManager != nullptr ? g_pMeshManager->GetMesh(nMeshId, 0) : nullptr;
        if (mesh != nullptr) mesh->DrawUIMesh(x, y, fTurn, fScale, dwColor, nGlow, nFrame, 0);
    }
};

MeshRenderAnswers g_MeshRenderAnswers;
[[maybe_unused]] const bool g_bMeshRenderAnswersSet = (g_pRenderMeshes = &g_MeshRenderAnswers, true);

constexpr uint32_t kMeshIdleMs = 180000;

bool IsServedId(int nId) {
    if (nId <= 0 || nId >= kMeshTableSize) return false;
    return nId < 600 || nId > 610;
}

enum class MeshReader { kNone, kMS2, kMS3 };

// The mesh table looks only at the third character after the first '.'.
MeshReader ReaderOfMeshTable(const char* szName) {
    const char* dot = std::strchr(szName, '.');
    if (dot == nullptr || std::strlen(dot) < 4) return MeshReader::kNone;
    if (dot[3] == '2') return MeshReader::kMS2;
    if (dot[3] == '3') return MeshReader::kMS3;
    return MeshReader::kNone;
}

// The low-detail table compares the whole extension, in upper case.
MeshReader ReaderOfLODTable(const char* szName) {
    const char* dot = std::strchr(szName, '.');
    if (dot == nullptr) return MeshReader::kNone;
    std::string extension(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == "MS2") return MeshReader::kMS2;
    if (extension == "MS3") return MeshReader::kMS3;
    return MeshReader::kNone;
}

}  // namespace

MeshManager::MeshManager(IDirect3DDevice9* pDevice)
    : m_NaviCells(kNaviCellCount),
      m_MeshList(kMeshTableSize),
      m_LODList(kMeshTableSize),
      m_SkinParts(kSkinPartCacheSize),
      m_AniTable(kAniTableEntries),
      m_AniFileNumber(kSkinKindCount),
      m_pDevice(pDevice),
      m_MeshSlots(new MeshSlot[kMeshTableSize]),
      m_LODSlots(new MeshSlot[kMeshTableSize]),
      m_SpawnRecords(kSpawnRecordCount) {
    for (auto& numbers : m_AniFileNumber) numbers.fill(0);
    for (int i = 0; i < kSkinKindCount; ++i) {
        std::memset(&g_SkinKinds[i], 0, sizeof(SkinKind));
        g_SkinKindData[i] = {};
    }
    // The value is not kept: reading it is when the texture store lets idle textures go.
    int total_kb = 0;
    GetTotalMemoryKB(&total_kb);
    CreateShadowPool();
    ReadSwingEffects();
    for (AniTableEntry& entry : m_AniTable) entry.sSound = -1;
    g_pMeshManager = this;
}

MeshManager::~MeshManager() {
    ReleaseTerrainGrid();
    m_pShadows.reset();
    m_nShadowCount = 0;
    m_pDecals.reset();
    m_nDecalCount = 0;
    m_SwingEffects.clear();
    DeleteMeshes(m_MeshSlots.get());
    DeleteMeshes(m_LODSlots.get());
    for (int i = 0; i < kSkinPartCacheSize; ++i) ReleaseSkinPart(i);
    m_NaviCells.clear();
    for (VehicleNavi& vehicle : m_VehicleNavi) vehicle = {};
    for (SkinKindData& data : g_SkinKindData) data = {};
    if (g_pMeshManager == this) g_pMeshManager = nullptr;
}

void MeshManager::DeleteMeshes(MeshSlot* slots) {
    for (int i = 0; i < kMeshTableSize; ++i) {
        delete slots[i].pMesh.exchange(nullptr);
        slots[i].byState.store(kSlotEmpty);
    }
}

JMesh* MeshManager::FetchMesh(std::vector<MeshListRecord>& table, MeshSlot* slots, int nId, int nEffectMesh,
                              bool bLowDetail) {
    MeshSlot& slot = slots[nId];
    uint8_t state = slot.byState.load(std::memory_order_acquire);
    if (state == kSlotReady) return slot.pMesh.load(std::memory_order_acquire);
    if (state == kSlotFailed) return nullptr;
    const char* name = table[static_cast<size_t>(nId)].szFileName;
    if (name[0] == '\0') return nullptr;

    uint8_t expected = kSlotEmpty;
    if (!slot.byState.compare_exchange_strong(expected, kSlotLoading, std::memory_order_acq_rel)) {
        // Another thread loads this record: take its result rather than loading it twice.
        while ((state = slot.byState.load(std::memory_order_acquire)) == kSlotLoading)
            std::this_thread::yield();
        return state == kSlotReady ? slot.pMesh.load(std::memory_order_acquire) : nullptr;
    }

    auto* mesh = new JMesh;
    if (nEffectMesh == 1) mesh->m_nEffectMesh.store(1);
    MeshReader reader = bLowDetail ? ReaderOfLODTable(name) : ReaderOfMeshTable(name);
    int ok = 0;
    if (reader == MeshReader::kMS2) ok = mesh->LoadMS2(name, nId);
    if (reader == MeshReader::kMS3) ok = mesh->LoadMS3(name, nId);
    if (!ok) {
        delete mesh;
        slot.byState.store(kSlotFailed, std::memory_order_release);
        return nullptr;
    }
    slot.pMesh.store(mesh, std::memory_order_release);
    slot.byState.store(kSlotReady, std::memory_order_release);
    return mesh;
}

JMesh* MeshManager::GetMesh(int nId, int nEffectMesh) {
    if (!IsServedId(nId)) return nullptr;
    JMesh* mesh = FetchMesh(m_MeshList, m_MeshSlots.get(), nId, nEffectMesh, false);
    if (mesh == nullptr) return nullptr;
    mesh->m_nEffectMesh.store(nEffectMesh);
    mesh->m_dwLastUse.store(GameTime());
    return mesh;
}

JMesh* MeshManager::GetLODMesh(int nId, int nEffectMesh) {
    if (!IsServedId(nId)) return nullptr;
    JMesh* mesh = FetchMesh(m_LODList, m_LODSlots.get(), nId, nEffectMesh, true);
    if (mesh == nullptr) return nullptr;
    mesh->m_dwLastUse.store(GameTime());
    return mesh;
}

const char* MeshManager::GetMeshInfo(int nId) {
    if (nId < 0 || nId >= kMeshTableSize) return nullptr;
    return m_MeshList[static_cast<size_t>(nId)].szFileName;
}

const char* MeshManager::GetLODMeshInfo(int nId) {
    if (nId < 0 || nId >= kMeshTableSize) return nullptr;
    return m_LODList[static_cast<size_t>(nId)].szFileName;
}

int MeshManager::FindTreeScale(const char* szName) const {
    if (szName == nullptr) return -1;
    for (int i = 0; i < kTreeScaleCount; ++i) {
        if (std::strncmp(m_TreeScale[i].szName, szName, sizeof(m_TreeScale[i].szName)) == 0) return i;
    }
    return -1;
}

void MeshManager::EvictIdleMeshes() {
    const uint32_t now = GameTime();
    for (MeshSlot* slots : {m_MeshSlots.get(), m_LODSlots.get()}) {
        for (int i = 0; i < kMeshTableSize; ++i) {
            MeshSlot& slot = slots[i];
            uint8_t expected = kSlotReady;
            JMesh* mesh = slot.pMesh.load(std::memory_order_acquire);
            if (mesh == nullptr || now - mesh->m_dwLastUse.load() <= kMeshIdleMs) continue;
            if (!slot.byState.compare_exchange_strong(expected, kSlotLoading)) continue;
            delete slot.pMesh.exchange(nullptr);
            slot.byState.store(kSlotEmpty, std::memory_order_release);
        }
    }
}

bool MeshManager::FindSkinPartSlot(int nPartId, int* pSlot) const {
    int free_slot = -1;
    for (int i = 0; i < kSkinPartCacheSize; ++i) {
        const SkinPartLevel& first = m_SkinParts[static_cast<size_t>(i)].Level[0];
        if (first.pPart == nullptr) {
            if (free_slot < 0) free_slot = i;
            continue;
        }
        if (first.nPartId == nPartId) {
            *pSlot = i;
            return true;
        }
    }
    if (free_slot >= 0) *pSlot = free_slot;
    return false;
}

void MeshManager::ReleaseSkinPart(int nSlot) {
    if (nSlot < 0 || nSlot >= kSkinPartCacheSize) return;
    for (SkinPartLevel& level : m_SkinParts[static_cast<size_t>(nSlot)].Level) {
        delete level.pPart;
        level = SkinPartLevel{};
    }
}

int InitMeshManager(IDirect3DDevice9* pDevice) {
    if (g_pMeshManager == nullptr) {
        new MeshManager(pDevice);
        return 1;
    }
    if (!g_pMeshManager->InitAnimationTable()) {
        DebugTrace("Initialize Mesh Manager Failed\r\n");
        return 0;
    }
    return 1;
}
