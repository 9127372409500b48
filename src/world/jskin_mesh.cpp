#include "world/jskin_mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "effect/effect_manager.h"
#include "platform/fs/byte_reader.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jeffect_swing.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"

PranBoneBox g_PranBoneBoxes[3];
bool g_bPranBoxesComputed = false;
PranInteraction g_PranInteraction;

namespace {

constexpr int kMshVersion = 2;
// Parts whose node number names no slot take slots 0 to 9 in turn; LoadPart makes that choice.
constexpr int kFallbackSlots = 10;
constexpr int kMeshTextureLast = kMeshTextureCount - 1;

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A negative `c` means the format has only two numbers after the name, so the format string has to
// match the arguments given. The result is cut at 511 characters.
std::string Printf(const char* format, const char* name, int a, int b, int c = -1) {
    char buffer[512];
    if (c < 0) {
        std::snprintf(buffer, sizeof(buffer), format, name, a, b);
    } else {
        std::snprintf(buffer, sizeof(buffer), format, name, a, b, c);
    }
    return buffer;
}

// `name` with its last four characters replaced by `tail`; empty for a name shorter than that.
std::string ReplaceTail(const std::string& name, const std::string& tail) {
    if (name.size() < 4) return {};
    // With names ending in a four-character extension this inserts text before it: "ab01.jit" with
    // the tail "ef.jit" gives "ab01ef.jit".
    return name.substr(0, name.size() - 4) + tail;
}

IDirect3DDevice9* Device() {
    return g_pRenderDevice != nullptr ? g_pRenderDevice->m_pd3dDevice : nullptr;
}

template <typename Buffer>
bool FillBuffer(Buffer* buffer, const uint8_t* bytes, size_t size) {
    void* data = nullptr;
    // Offset 0 and size 0 lock the whole buffer, so the caller must have created it with at least
    // `size` bytes.
    if (FAILED(buffer->Lock(0, 0, &data, 0)) || data == nullptr) return false;
    std::memcpy(data, bytes, size);
    return SUCCEEDED(buffer->Unlock());
}

// The box of a new part mesh over its vertex positions, the extents scaled by the first offset
// matrix's diagonal.
void ComputePartBox(JMesh& mesh, const SkinPartFile& file) {
    for (uint32_t v = 0; v < file.dwVertexCount; ++v) {
        float p[3];
        // The position is the first 12 bytes of each vertex, which ReadSkinPartFile ensures by
        // refusing smaller strides. It is copied out because the file bytes need not be aligned
        // for floats.
        std::memcpy(p, file.pVertices + static_cast<size_t>(v) * static_cast<uint32_t>(file.nStride),
                    sizeof(p));
        mesh.m_vMaxX = std::max(mesh.m_vMaxX, p[0]);
        mesh.m_vMinX = std::min(mesh.m_vMinX, p[0]);
        mesh.m_vMaxY = std::max(mesh.m_vMaxY, p[1]);
        mesh.m_vMinY = std::min(mesh.m_vMinY, p[1]);
        mesh.m_vMaxZ = std::max(mesh.m_vMaxZ, p[2]);
        mesh.m_vMinZ = std::min(mesh.m_vMinZ, p[2]);
    }
    // The radius is the largest absolute extent, taken before scaling and then scaled itself. If
    // the furthest extent is a minimum y of -2 the radius is 2, and a matrix diagonal of 0.5 turns
    // it into 1.
    float radius = 0;
    for (float extent : {mesh.m_vMaxX, mesh.m_vMinX, mesh.m_vMaxY, mesh.m_vMinY, mesh.m_vMaxZ, mesh.m_vMinZ})
        radius = std::max(radius, std::fabs(extent));
    if (!file.OffsetMatrices.empty()) {
        const D3DXMATRIX& first = file.OffsetMatrices[0];
        mesh.m_vMaxX *= first._11;
        mesh.m_vMinX *= first._11;
        radius *= first._11;
        mesh.m_vMaxY *= first._22;
        mesh.m_vMinY *= first._22;
        mesh.m_vMaxZ *= first._33;
        mesh.m_vMinZ *= first._33;
    }
    mesh.m_fSize = radius;
    mesh.m_vCenter = D3DXVECTOR3((mesh.m_vMaxX + mesh.m_vMinX) * 0.5f, (mesh.m_vMaxY + mesh.m_vMinY) * 0.5f,
                                 (mesh.m_vMaxZ + mesh.m_vMinZ) * 0.5f);
}

}  // namespace

bool PartColour(int nCode, uint32_t* pColour, uint32_t* pPeriod) {
    *pColour = 0;
    *pPeriod = 0;
    if (nCode < 2 || nCode > 255 || g_pEffectManager == nullptr) return false;
    uint16_t period = 0;
    // Success is a nonzero result. On failure the colour is cleared again, so the caller gets
    // zeros whatever the call wrote.
    if (g_pEffectManager->GetPartColor(nCode, pColour, &period) == 0) {
        *pColour = 0;
        return false;
    }
    *pPeriod = period;
    return true;
}

// Part palettes point straight at these composed matrices, so they start as identity to be usable
// before the first composition.
SkinBone::SkinBone() {
    D3DXMatrixIdentity(&matLocal);
    for (D3DXMATRIX& m : matComposed) D3DXMatrixIdentity(&m);
}

// ---- The body-part file -------------------------------------------------------------------------

SkinPartRead ReadSkinPartFile(const uint8_t* pData, size_t nSize, SkinPartFile* pOut) {
    // The fields have no tags and must be read in file order. The node is the third 32-bit value,
    // at byte 8, where LoadPart also reads it before the full parse.
    platform::fs::ByteReader in(pData, nSize);
    SkinPartFile& f = *pOut;
    int32_t reserved = 0;
    if (!in.Get(f.nVersion) || !in.Get(reserved) || !in.Get(f.nNode) || !in.Get(f.dwFvf) ||
        !in.Get(f.nStride))
        return SkinPartRead::kBad;
    // Tested before the counts are read, since the file of an empty part may end here.
    if (f.nStride == -1) return SkinPartRead::kEmpty;
    if (!in.Get(f.nInfluences) || !in.Get(f.dwBoneCount) || !in.Get(f.dwVertexCount) ||
        !in.Get(f.dwIndexCount))
        return SkinPartRead::kBad;
    // The drawing reads a position from every vertex and binds at most 40 bones per part.
    if (f.nStride < 12 || f.dwBoneCount > static_cast<uint32_t>(kSkinPartMaxBones)) return SkinPartRead::kBad;
    f.OffsetMatrices.resize(f.dwBoneCount);
    if (!in.Take(f.OffsetMatrices.data(), f.dwBoneCount * sizeof(D3DXMATRIX))) return SkinPartRead::kBad;
    // The list has 40 entries whatever the bone count, with the unused ones 0. The limit check
    // above must stay ahead of this, because a count of 41 would make the next read overrun the
    // array.
    f.BoneIndices.assign(kSkinPartMaxBones, 0);
    if (!in.Take(f.BoneIndices.data(), f.dwBoneCount * sizeof(int32_t))) return SkinPartRead::kBad;
    // The product is taken in 64 bits: 65536 vertices of stride 65536 would wrap to 0 in 32 bits
    // and pass the length check.
    const uint64_t vertex_bytes = static_cast<uint64_t>(f.dwVertexCount) * static_cast<uint32_t>(f.nStride);
    // These point into the caller's bytes and are not copies, so `pData` has to stay alive until
    // the buffers have been filled from them.
    f.pVertices = in.View(vertex_bytes);
    f.pIndices = in.View(static_cast<uint64_t>(f.dwIndexCount) * 2);
    if (f.pVertices == nullptr || f.pIndices == nullptr) return SkinPartRead::kBad;
    if (!in.Get(f.bDoubleSided) || !in.Get(f.byBlendKind)) return SkinPartRead::kBad;
    // An index past the vertices would make the device read outside the buffer.
    for (uint32_t i = 0; i < f.dwIndexCount; ++i) {
        uint16_t index = 0;
        std::memcpy(&index, f.pIndices + i * 2, 2);
        if (index >= f.dwVertexCount) return SkinPartRead::kBad;
    }
    return SkinPartRead::kOk;
}

// ---- Construction ---------------------------------------------------------------------------------

JSkinMesh::JSkinMesh(const SkinAppearance* pAppearance, int nSkinType, int8_t cTicksPerKey, int8_t cWeapon10,
                     int8_t cWeapon9, int16_t sFallbackKey)
    : m_sSkinType(static_cast<int16_t>(nSkinType)), m_cTicksPerKey(cTicksPerKey) {
    D3DXMatrixIdentity(&m_matAttach);
    D3DXMatrixIdentity(&m_matAttachPoint);
    D3DXMatrixIdentity(&m_matWeapon[0]);
    D3DXMatrixIdentity(&m_matWeapon[1]);
    // Without an appearance the entries stay zero, so Load would ask for mesh 0 and texture 0 of
    // each part. Nothing is loaded here; the loading flag starts at 1 and keeps the model from
    // being drawn until Load has finished.
    if (pAppearance != nullptr) m_Appearance = *pAppearance;
    SetMaterialDefaults();
    DrawPhaseOffset();
    if (m_sSkinType >= 0 && m_sSkinType < 100) CreateSwingTrails(cWeapon10, cWeapon9, sFallbackKey);
}

JSkinMesh::~JSkinMesh() {
    // The model owns its trails through raw pointers. Entries that were never created are null,
    // which delete accepts.
    for (JEffectSwing*& trail : m_pTrails) {
        delete trail;
        trail = nullptr;
    }
    ReleaseParts();
}

// The index is not checked here, so callers must have passed ValidSkinType first, as Load and
// LoadPart do.
const SkinKind& JSkinMesh::Kind() const {
    return g_SkinKinds[m_sSkinType];
}

void JSkinMesh::SetMaterialDefaults() {
    m_Material = D3DMATERIAL9{};
    m_Material.Diffuse = {0.85f, 0.85f, 0.85f, 1.0f};
    m_Material.Ambient = {0.6f, 0.6f, 0.6f, 0};
    m_Material.Specular = {0.8f, 0.8f, 0.8f, 0};
    m_Material.Emissive = {0, 0, 0, 1.0f};
    m_Material.Power = 256.0f;
}

void JSkinMesh::DrawPhaseOffset() {
    // Gives one of 0, 100, up to 900: a random 37 leaves 7 and becomes 700. Construction and each
    // Reset pick a new one.
    m_nPhaseOffset = platform::Rand() % 10 * 100;
}

void JSkinMesh::Reset(int nOwnerId) {
    m_wMotionFrames = 0;
    for (int16_t& glow : m_sWeaponGlowTexture) glow = 0;
    m_bAttached = 0;
    m_cLevel = 0;
    m_cShadowLevel = 0;
    m_bAnimated = 0;
    m_nMotion = 0;
    m_nStartFrame = 0;
    m_dwStartTime = 0;
    m_nFrame = 0;
    m_dwChangeTime = 0;
    m_nBlendMotion = -1;
    m_bFinished = 0;
    m_bHoldFrame = 0;
    m_bShaping = 0;
    m_bHoldRelease = 1;
    m_bAttachmentPending = 0;
    m_sShineTexture = 35;
    m_sAdditiveParts = 0;
    m_cBlendSteps = 10;
    m_vLightPosition = D3DXVECTOR4(0, 0, 0, 2.0f);
    m_vPosition = D3DXVECTOR3(0, 0, 0);
    m_vAngles = D3DXVECTOR3(0, 0, 0);
    m_vScale = D3DXVECTOR3(1, 1, 1);
    m_dwAlphaRef = 102;
    m_fLookPitch = m_fLookYaw = m_fSegmentYaw = m_fSegmentPitch = 0;
    m_fShapeScale1 = m_fShapeScale2 = m_fShapeScale3 = m_fShapeScale4 = 1.0f;
    m_fPranHeadWidth = 1.0f;
    m_fPranHeadTilt = 0;
    D3DXMatrixIdentity(&m_matWeapon[0]);
    D3DXMatrixIdentity(&m_matWeapon[1]);
    DrawPhaseOffset();
    SetMaterialDefaults();
    for (auto& levels : m_pParts) {
        for (std::unique_ptr<SkinPart>& part : levels) {
            // A negative owner frees the records. Otherwise they are kept but marked unused, and
            // LoadPart fills them again; a slot that no part claims in the new load stays marked
            // unused.
            if (nOwnerId < 0) {
                part.reset();
            } else if (part != nullptr) {
                part->bInUse = 0;
            }
        }
    }
}

// ---- Loading --------------------------------------------------------------------------------------

int JSkinMesh::Load(int nOwnerId) {
    if (g_pMeshManager == nullptr) return static_cast<int>(E_FAIL);
    // Raised before the bones and parts change and lowered only at the end. The return for a bad
    // skin type leaves it at 1, so such a model remains undrawn.
    m_bLoading.store(1);
    if (!ValidSkinType()) return -1;
    m_bAnimated = 0;
    m_wCacheSlot = 0;

    const SkinKind& kind = Kind();
    const SkinKindData& data = g_SkinKindData[m_sSkinType];
    // Each bone takes 8 bytes of data, a parent index and an id. The count is the smaller of what
    // the kind declares and what the data holds: 30 declared bones with 200 bytes give 25.
    const size_t bone_count =
        std::min<size_t>(static_cast<size_t>(std::max(kind.nBoneCount, 0)), data.Bones.size() / 8);
    // Reallocating moves the matrices that existing part palettes point at. BindBoneMatrices at
    // the end of the load points them at the new ones.
    if (bone_count != m_Bones.size()) {
        m_Bones.assign(bone_count, SkinBone{});
        m_byCachedBoneCount = static_cast<uint8_t>(bone_count);
    }
    Reset(nOwnerId);
    for (size_t i = 0; i < bone_count; ++i) {
        int32_t info[2];
        std::memcpy(info, data.Bones.data() + i * 8, sizeof(info));
        // A parent outside the skeleton would compose from a bone that is not there.
        const bool parent_ok = info[0] >= 0 && static_cast<size_t>(info[0]) < bone_count;
        m_Bones[i].nParent = parent_ok ? info[0] : 0;
        m_Bones[i].nId = info[1];
    }

    // The length is bounded because a name that fills its array has no terminating zero.
    const std::string name(kind.szName, strnlen(kind.szName, sizeof(kind.szName)));
    // Limited to the ten part slots, which also keeps `p - 1` inside the appearance arrays.
    const int part_count = std::clamp(kind.nPartCount, 0, kSkinPartSlots);
    int fallback_counter = 0;
    for (int p = 1; p <= part_count; ++p) {
        const int mesh_number = m_Appearance.wMesh[p - 1];
        const int texture_number = m_Appearance.wTexture[p - 1];
        const uint8_t colour_code = m_Appearance.byColourCode[p - 1];
        // Parts count from 1 in file names and from 0 in the appearance. For the name "ab", part
        // 3, mesh 7 and texture 2, the mesh path is "Mesh\ab0307.msh", the first level's file
        // "Mesh\ab030701.msh" and the texture "texture\ab030702.jit".
        const std::string mesh_path = Printf("Mesh\\%s%02d%02d.msh", name.c_str(), p, mesh_number);
        const std::string texture_path =
            Lower(Printf("Texture\\%s%02d%02d%02d.jit", name.c_str(), p, mesh_number, texture_number));
        const std::string base = mesh_path.substr(0, mesh_path.size() - 4);
        // Skin type 12, part 3, mesh 7 gives 120307. The key is distinct for each mesh as long as
        // part and mesh numbers stay below 100.
        const int part_mesh_id = SkinPartMeshId(m_sSkinType, p, mesh_number);
        int slot = -1;
        // When the part is found, LoadPart binds the cached entry without reading a file. When it
        // is not, the slot returned is the one to fill.
        const bool found = g_pMeshManager->FindSkinPartSlot(part_mesh_id, &slot);
        // With every cache slot taken the part stays out rather than landing in another's slot.
        if (slot < 0) continue;
        m_wCacheSlot = static_cast<uint16_t>(slot);
        int fallback_used = 0;
        for (int level = 0; level < kSkinLevels; ++level) {
            int texture = -1;
            int glow = -1;
            if (g_pTextureManager != nullptr) {
                texture = g_pTextureManager->FindMeshTexture(texture_path.c_str());
                // The glow texture has "ef" before the extension, as in "ab030702ef.jit" for
                // "ab030702.jit". If the texture is not listed, the plain name is kept and the
                // same search is repeated.
                std::string glow_name = texture_path;
                std::string listed;
                uint8_t flag = 0;
                if (texture >= 0 && g_pTextureManager->GetMeshTextureEntry(texture, &listed, &flag))
                    glow_name = Lower(ReplaceTail(listed, "ef.jit"));
                glow = g_pTextureManager->FindMeshTexture(glow_name.c_str());
            }
            int used = 0;
            LoadPart(base.c_str(), slot, part_mesh_id, level, found ? 1 : 0, nOwnerId, fallback_counter,
                     &used, texture, glow, colour_code);
            if (used != 0) fallback_used = 1;
        }
        // Counted once per part and not per level, so the three levels of one part share a
        // fallback slot.
        if (fallback_used != 0) ++fallback_counter;
    }
    // Needs both the bones and the parts' bone indices, and must finish before the loading flag
    // drops because drawing follows these pointers. Parts that could not be loaded do not make the
    // load fail.
    BindBoneMatrices();
    m_bLoading.store(0);
    return 0;
}

int JSkinMesh::LoadPart(const char* szBasePath, int nSlot, int nPartMeshId, int nLevel, int bFound,
                        int nOwnerId, int nFallbackCounter, int* pFallbackUsed, int nTexture,
                        int nGlowTexture, uint8_t byColourCode) {
    if (!ValidSkinType() || nSlot < 0 || nSlot >= kSkinPartCacheSize || g_pMeshManager == nullptr) return 0;
    if (nLevel < 0 || nLevel >= kSkinLevels || szBasePath == nullptr) return 0;
    // Nothing in this entry is written until the file has been read and both buffers are filled,
    // so a failed load leaves the cache as it was.
    SkinPartLevel& entry = g_pMeshManager->m_SkinParts[static_cast<size_t>(nSlot)].Level[nLevel];

    std::string path;
    std::vector<uint8_t> bytes;
    int node = entry.nNode;
    if (bFound == 0) {
        char tail[16];
        std::snprintf(tail, sizeof(tail), "%02d.msh", nLevel + 1);
        path = std::string(szBasePath) + tail;
        // A missing level file is passed over without a trace, before any part record is created
        // or changed.
        if (!platform::fs::Exists(path)) return 0;
        if (!platform::fs::ReadFile(path, bytes)) {
            DebugTrace("No file Data:%s SkinType:%d\n", path.c_str(), m_sSkinType);
            return 0;
        }
        if (bytes.size() < 12) {
            DebugTrace("Load Msh Error!!:%s\n", szBasePath);
            return 0;
        }
        // The slot depends on the node, so it is read ahead of the full parse; the length check
        // above covers these four bytes.
        std::memcpy(&node, bytes.data() + 8, 4);
    }

    const int bones = Kind().nBoneCount;
    const int parts = Kind().nPartCount;
    int part_slot = -1;
    // The node picks the slot in one of two ranges. With 30 bones and 6 parts, nodes 30 to 35 give
    // slots 0 to 5, and so do nodes 24 to 29; lower nodes take the next fallback slot and 36 or
    // more is refused. The sums use 64 bits because the node comes from the file and could
    // overflow an int.
    if (static_cast<int64_t>(node) >= static_cast<int64_t>(bones) + parts) return 0;
    if (node >= bones) {
        part_slot = node - bones;
    } else if (static_cast<int64_t>(node) - bones + parts >= 0) {
        part_slot = node - bones + parts;
    } else if (nFallbackCounter < kFallbackSlots) {
        part_slot = nFallbackCounter;
        if (pFallbackUsed != nullptr) *pFallbackUsed = 1;
    }
    // The part count used here is not clamped as it is in Load, so a kind with 12 parts could
    // yield slot 11, which does not exist.
    if (part_slot < 0 || part_slot >= kSkinPartSlots) return 0;

    std::unique_ptr<SkinPart>& record = m_pParts[part_slot][nLevel];
    if (record == nullptr) record = std::make_unique<SkinPart>();
    // Raised before the record's fields change. BindCachedPart lowers it as its last step, once
    // the record is complete.
    record->bBusy.store(1);
    if (bFound != 0)
        return BindCachedPart(*record, nSlot, nLevel, nOwnerId, nTexture, nGlowTexture, byColourCode);

    SkinPartFile file;
    const SkinPartRead read = ReadSkinPartFile(bytes.data(), bytes.size(), &file);
    // Another version is only traced; the part is still used if the rest of the file reads
    // correctly.
    if (read != SkinPartRead::kBad && file.nVersion != kMshVersion)
        DebugTrace("Load Msh Error!!:%s\n", szBasePath);
    if (read == SkinPartRead::kBad) {
        DebugTrace("Load Msh Error!!:%s\n", path.c_str());
        record->bInUse = 0;
        return 0;
    }
    // An entry that already has a mesh must not be filled again, since other models' records may
    // point at its mesh and arrays.
    if (entry.pPart != nullptr) {
        record->bInUse = 0;
        return 0;
    }
    if (read == SkinPartRead::kEmpty) return 0;

    record->sTexture = static_cast<int16_t>(nTexture);
    record->byColourCode = byColourCode;
    record->sGlowTexture = static_cast<int16_t>(nGlowTexture);

    IDirect3DDevice9* device = Device();
    if (device == nullptr) return 0;
    auto mesh = std::make_unique<JMesh>();
    mesh->m_dwFVF = file.dwFvf;
    mesh->m_dwStride = static_cast<uint32_t>(file.nStride);
    mesh->m_dwVertexCount = file.dwVertexCount;
    mesh->m_dwAttCount = 1;
    // One subset covers the whole mesh, three indices to a triangle: 300 indices make 100 faces.
    // BindCachedPart takes the part's triangle count from it.
    mesh->m_AttribTable[0][0] = MeshSubset{0, 0, file.dwIndexCount / 3, 0, file.dwVertexCount};

    const size_t vertex_bytes = static_cast<size_t>(file.dwVertexCount) * mesh->m_dwStride;
    const size_t index_bytes = static_cast<size_t>(file.dwIndexCount) * 2;
    // Direct3D does not create buffers of zero length, so a part without vertices or indices ends
    // here.
    if (vertex_bytes == 0 || index_bytes == 0) return 0;
    // Buffers in the managed pool are restored by Direct3D after a device reset, so the part file
    // need not be read again.
    if (FAILED(device->CreateVertexBuffer(static_cast<UINT>(vertex_bytes),
                                          g_pRenderDevice->m_dwVertexBufferUsage, file.dwFvf, D3DPOOL_MANAGED,
                                          &mesh->m_pVB, nullptr)) ||
        mesh->m_pVB == nullptr || !FillBuffer(mesh->m_pVB, file.pVertices, vertex_bytes)) {
        record->pMesh = nullptr;
        return 0;
    }
    // Must come before the offset matrices are moved into the cache entry below, because the box
    // is scaled by the first of them.
    ComputePartBox(*mesh, file);
    if (FAILED(device->CreateIndexBuffer(static_cast<UINT>(index_bytes), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                         D3DPOOL_MANAGED, &mesh->m_pIB[0], nullptr)) ||
        mesh->m_pIB[0] == nullptr || !FillBuffer(mesh->m_pIB[0], file.pIndices, index_bytes)) {
        record->pMesh = nullptr;
        return 0;
    }

    entry.nPartId = nPartMeshId;
    // Kept so that later models can choose their part slot from the cache without opening the
    // file.
    entry.nNode = file.nNode;
    entry.nInfluences = file.nInfluences;
    entry.dwBoneCount = file.dwBoneCount;
    // The file stores "double sided" and the cache the opposite: a 0 in the file turns back-face
    // culling on.
    entry.bCullBack = file.bDoubleSided == 0 ? 1 : 0;
    entry.byBlendKind = file.byBlendKind;
    entry.OffsetMatrices = std::move(file.OffsetMatrices);
    entry.BoneIndices = std::move(file.BoneIndices);
    // Published last: another thread finds the entry by its mesh.
    entry.pPart = mesh.release();
    return BindCachedPart(*record, nSlot, nLevel, nOwnerId, nTexture, nGlowTexture, byColourCode);
}

int JSkinMesh::BindCachedPart(SkinPart& part, int nSlot, int nLevel, int nOwnerId, int nTexture,
                              int nGlowTexture, uint8_t byColourCode) {
    const SkinPartLevel& entry = g_pMeshManager->m_SkinParts[static_cast<size_t>(nSlot)].Level[nLevel];
    part.pMesh = entry.pPart;
    part.bInUse = 1;
    part.sSkinType = m_sSkinType;
    part.sOwnerId = static_cast<int16_t>(nOwnerId);
    // A cached part can lack this level, for instance because its file was missing when the others
    // were read, so a null mesh is an ordinary result. A mesh in state 1 is refused in the same
    // way.
    if (part.pMesh == nullptr || part.pMesh->m_nState == 1) {
        part.pMesh = nullptr;
        part.bInUse = 0;
        return 0;
    }
    part.sTexture = static_cast<int16_t>(nTexture);
    part.byColourCode = byColourCode;
    part.sGlowTexture = static_cast<int16_t>(nGlowTexture);
    part.dwTriangleCount = part.pMesh->m_AttribTable[0][0].dwFaceCount;
    // The record borrows the cache entry's arrays, here and for the bone indices. Resizing those
    // vectors while a model uses them would leave the record with dangling pointers.
    part.pOffsetMatrices = entry.OffsetMatrices.empty() ? nullptr : entry.OffsetMatrices.data();
    part.nInfluences = entry.nInfluences;
    part.dwBoneCount = entry.dwBoneCount;
    part.pBoneIndices = entry.BoneIndices.empty() ? nullptr : entry.BoneIndices.data();
    part.bCullBack = entry.bCullBack;
    part.byBlendKind = entry.byBlendKind;
    part.bLoaded = 1;
    // Lowered last, so that drawing on another thread does not take up a half-filled record.
    part.bBusy.store(0);
    return 1;
}

// Points each part's palette at the composed matrices of its own detail level. It must run again
// whenever `m_Bones` is reallocated. Records kept from an earlier load are included even when
// unused, so their palettes do not keep pointing at old storage.
void JSkinMesh::BindBoneMatrices() {
    for (auto& levels : m_pParts) {
        for (int level = 0; level < kSkinLevels; ++level) {
            SkinPart* part = levels[level].get();
            if (part == nullptr || part->pBoneIndices == nullptr) continue;
            const uint32_t count = std::min<uint32_t>(part->dwBoneCount, kSkinPartMaxBones);
            for (uint32_t i = 0; i < count; ++i) {
                const int32_t bone = part->pBoneIndices[i];
                // A bone index outside the skeleton binds no matrix; the part draws that bone at
                // its offset alone.
                part->pPalette[i] = bone >= 0 && static_cast<size_t>(bone) < m_Bones.size()
                                        ? &m_Bones[static_cast<size_t>(bone)].matComposed[level]
                                        : nullptr;
            }
        }
    }
}

// Frees only the model's own records; the meshes, offset matrices and bone indices they borrowed
// stay in the cache for other models.
void JSkinMesh::ReleaseParts() {
    for (auto& levels : m_pParts) {
        for (std::unique_ptr<SkinPart>& part : levels) part.reset();
    }
}

// ---- Weapon textures ------------------------------------------------------------------------------

namespace {

// The list name of weapon mesh `mesh_number`'s first texture, unless the entry is flagged. Stops
// (false) when the mesh's texture lies outside the list.
enum class WeaponName { kFound, kSkip, kStop };
// The callers treat the two failures differently: kStop ends their whole loop, while kSkip leaves
// this weapon's stored texture unchanged and goes on to the next. `name` is to be used only after
// kFound.
WeaponName WeaponTextureName(int mesh_number, std::string* name) {
    if (g_pMeshManager == nullptr || g_pTextureManager == nullptr) return WeaponName::kStop;
    JMesh* mesh = g_pMeshManager->GetMesh(mesh_number, 0);
    if (mesh == nullptr) return WeaponName::kSkip;
    const int texture = mesh->m_nTexture[0];
    if (texture < 0 || texture > kMeshTextureLast) return WeaponName::kStop;
    uint8_t flag = 0;
    if (!g_pTextureManager->GetMeshTextureEntry(texture, name, &flag) || flag != 0) return WeaponName::kSkip;
    *name = Lower(*name);
    return WeaponName::kFound;
}

}  // namespace

// Weapon `w` comes from appearance entry 9 + `w`. The stored value is 0 when the entry has no
// mesh, and -1 when its texture name is too short to take the "ef" ending.
void JSkinMesh::SetEffectTexture() {
    if (IsPranSkinType(m_sSkinType)) return;
    for (int w = 0; w < 3; ++w) {
        const int mesh_number = m_Appearance.wMesh[kFirstWeaponEntry + w];
        if (mesh_number == 0) {
            m_sWeaponGlowTexture[w] = 0;
            continue;
        }
        std::string name;
        const WeaponName got = WeaponTextureName(mesh_number, &name);
        if (got == WeaponName::kStop) return;
        if (got == WeaponName::kSkip) continue;
        const std::string glow = ReplaceTail(name, "ef.jit");
        m_sWeaponGlowTexture[w] =
            static_cast<int16_t>(glow.empty() ? -1 : g_pTextureManager->FindMeshTexture(glow.c_str()));
    }
}

// Looks up the variant the appearance asks for by adding its texture number to the mesh's first
// texture name: "sword.jit" with number 3 becomes "sword03.jit". An entry without a mesh keeps its
// stored value here, whereas SetEffectTexture writes 0.
void JSkinMesh::SetWeaponTexture() {
    if (IsPranSkinType(m_sSkinType)) return;
    for (int w = 0; w < 3; ++w) {
        const int mesh_number = m_Appearance.wMesh[kFirstWeaponEntry + w];
        if (mesh_number == 0) continue;
        std::string name;
        const WeaponName got = WeaponTextureName(mesh_number, &name);
        if (got == WeaponName::kStop) return;
        if (got == WeaponName::kSkip) continue;
        // Large enough for the longest tail: a 16-bit number has at most five digits, which with
        // ".jit" and the terminator makes 10 characters.
        char tail[16];
        std::snprintf(tail, sizeof(tail), "%02d.jit", m_Appearance.wTexture[kFirstWeaponEntry + w]);
        const std::string variant = ReplaceTail(name, tail);
        m_sWeaponTexture[w] =
            static_cast<int16_t>(variant.empty() ? -1 : g_pTextureManager->FindMeshTexture(variant.c_str()));
    }
}
