// The mesh object and its two readers. MS3 files are read whole and built vertex by vertex from a
// shared position table; MS2 files hold their vertices as the device takes them, widened by one
// coordinate set where the file has none for the light map.
//
// Files that do not fit the mesh (more than 32 textures, subsets or light maps, more than three
// levels, a light-map name above 31 bytes, a stride too small for a position, a position index
// past the table, an unterminated name, data running past the end) are refused whole.
#include "world/jmesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/log.h"
#include "platform/fs/byte_reader.h"
#include "platform/fs/path_resolver.h"
#include "render/render_device.h"
#include "render/texture_manager.h"

namespace {

using platform::fs::ByteReader;

constexpr int32_t kMS3Magic = 2222;
constexpr size_t kMS3HeaderSize = 28;
constexpr size_t kMS3NameSize = 50;
constexpr size_t kMS3SubsetSize = 40;
constexpr size_t kMS2NameSize = 14;
constexpr size_t kMS2SignatureSize = 8;
constexpr int32_t kMaxLightMapName = 31;
constexpr int32_t kNoVertexData = -1;
// Colour of every vertex of the reflecting waters' coloured meshes.
constexpr uint32_t kWaterVertexColour = 0x66FFFFFF;
constexpr int kBlendedPlainId = 5211;

constexpr DWORD kXyzDiffuseTex2 = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;
constexpr DWORD kXyzTex2 = D3DFVF_XYZ | D3DFVF_TEX2;
constexpr DWORD kXyzDiffuseTex1 = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kXyzTex1 = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr DWORD kXyzNormalDiffuseTex1 = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kXyzNormalTex1 = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kXyzNormalTex2 = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2;
// One more texture-coordinate set in a format code.
constexpr DWORD kOneMoreTexSet = 0x100;

bool InRange(int id, int first, int last) {
    return id >= first && id <= last;
}

// ---- texture names ----------------------------------------------------------------------------

// Which lists a name is looked up in.
enum class NameList { kModel, kEffect, kEffectLightMap };

int MemoryClass() {
    return g_pApp != nullptr ? g_pApp->m_byMemoryClass : 0;
}

int FindTextureIndex(const std::string& key, NameList list) {
    TextureManager* store = g_pTextureManager;
    if (store == nullptr) return -1;
    if (list == NameList::kModel) return store->FindMeshTexture(key.c_str());
    // Low-memory machines draw effects with the small textures where they exist; the light map of
    // an MS3 effect mesh prefers the full one even there.
    if (MemoryClass() >= 1) return store->FindEffectTexture(key.c_str());
    if (list == NameList::kEffectLightMap) {
        const int found = store->FindEffectTexture(key.c_str());
        return found >= 0 ? found : store->FindEffectSTexture(key.c_str());
    }
    const int found = store->FindEffectSTexture(key.c_str());
    return found >= 0 ? found : store->FindEffectTexture(key.c_str());
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char* Folder(NameList list) {
    return list == NameList::kModel ? "Texture\\" : "Effect\\";
}

// An MS3 name: its extension replaced by ".jit" under the list's folder. False (index untouched)
// for a name too short to have an extension.
bool ResolveMS3Name(const char* szName, NameList list, int32_t* pIndex) {
    const std::string name(szName);
    if (name.size() < 4) return false;
    *pIndex = FindTextureIndex(Lowered(Folder(list) + name.substr(0, name.size() - 4) + ".jit"), list);
    return true;
}

// An MS2 name: the 14-byte form with its dot at position 10 keeps its first eleven characters and
// takes "jit" after the dot; a shorter one loses its extension for ".jit". An empty name has no
// texture (-1); another name below four characters leaves the index as it was.
void ResolveMS2Name(const std::string& name, NameList list, int32_t* pIndex) {
    if (name.empty()) {
        *pIndex = -1;
        return;
    }
    std::string key;
    if (name.size() >= 11 && name[10] == '.') {
        key = name.substr(0, 11) + "jit";
    } else if (name.size() >= 4) {
        key = name.substr(0, name.size() - 4) + ".jit";
    } else {
        return;
    }
    *pIndex = FindTextureIndex(Lowered(Folder(list) + key), list);
}

// A 50-byte MS3 name; false when it has no terminator within its bytes.
bool TakeMS3Name(ByteReader& in, std::string& out) {
    const uint8_t* at = in.View(kMS3NameSize);
    if (at == nullptr) return false;
    const void* end = std::memchr(at, 0, kMS3NameSize);
    if (end == nullptr) return false;
    out.assign(reinterpret_cast<const char*>(at), static_cast<const uint8_t*>(end) - at);
    return true;
}

// ---- device buffers ---------------------------------------------------------------------------

IDirect3DDevice9* Device() {
    return g_pRenderDevice != nullptr ? g_pRenderDevice->m_pd3dDevice : nullptr;
}

// Copies `size` bytes into a freshly made buffer; false (the buffer released) when it cannot be
// locked or unlocked.
template <typename Buffer>
bool Fill(Buffer*& buffer, const uint8_t* bytes, size_t size) {
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, 0, &data, 0)) || data == nullptr) {
        buffer->Release();
        buffer = nullptr;
        return false;
    }
    std::memcpy(data, bytes, size);
    if (FAILED(buffer->Unlock())) {
        buffer->Release();
        buffer = nullptr;
        return false;
    }
    return true;
}

// A managed vertex buffer filled with `bytes`; null when the device refuses.
IDirect3DVertexBuffer9* MakeVertexBuffer(const std::vector<uint8_t>& bytes, DWORD usage, DWORD fvf) {
    IDirect3DDevice9* device = Device();
    if (device == nullptr || bytes.empty()) return nullptr;
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(static_cast<UINT>(bytes.size()), usage, fvf, D3DPOOL_MANAGED,
                                          &buffer, nullptr)))
        return nullptr;
    return Fill(buffer, bytes.data(), bytes.size()) ? buffer : nullptr;
}

IDirect3DIndexBuffer9* MakeIndexBuffer(const uint8_t* bytes, size_t size, DWORD usage) {
    IDirect3DDevice9* device = Device();
    if (device == nullptr || size == 0) return nullptr;
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateIndexBuffer(static_cast<UINT>(size), usage, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &buffer, nullptr)))
        return nullptr;
    return Fill(buffer, bytes, size) ? buffer : nullptr;
}

// ---- MS3 --------------------------------------------------------------------------------------

// The vertex format of an MS3 file by its normal, colour and second-set words; 0 for none.
DWORD MS3Format(uint16_t usNormal, uint16_t usDiffuse, uint32_t dwNumUV2) {
    if (usNormal == 0) {
        if (usDiffuse == 1) return dwNumUV2 != 0 ? kXyzDiffuseTex2 : kXyzDiffuseTex1;
        if (usDiffuse == 0) return dwNumUV2 != 0 ? kXyzTex2 : kXyzTex1;
        return 0;
    }
    if (usNormal == 1) {
        if (usDiffuse == 1) return dwNumUV2 == 0 ? kXyzNormalDiffuseTex1 : 0;
        if (usDiffuse == 0) {
            if (dwNumUV2 == 0) return kXyzNormalTex1;
            if (dwNumUV2 == 1) return kXyzNormalTex2;
        }
    }
    return 0;
}

// Bytes of one vertex record in the file.
size_t MS3RecordSize(DWORD fvf) {
    switch (fvf) {
        case kXyzDiffuseTex2:
            return 24;
        case kXyzTex2:
            return 20;
        case kXyzDiffuseTex1:
            return 16;
        case kXyzTex1:
            return 12;
        case kXyzNormalDiffuseTex1:
            return 12;
        case kXyzNormalTex1:
            return 8;
        case kXyzNormalTex2:
            return 16;
        default:
            return 0;
    }
}

int MS3DrawMode(DWORD fvf, int nId, int32_t nAlphaMode, bool bLightMapFound) {
    switch (fvf) {
        case kXyzDiffuseTex2:
            if (InRange(nId, 7301, 7310)) return kDrawModeLightMapSelected;
            if (InRange(nId, 7311, 7400) || InRange(nId, 1941, 2000) || InRange(nId, 7001, 7100))
                return kDrawModeBlendedLightMap;
            if (nId == 5208 || nId == 5209) return kDrawModeWater;
            return kDrawModeLightMap;
        case kXyzTex2:
            return bLightMapFound ? kDrawModeLightMap : kDrawModePlain;
        case kXyzDiffuseTex1:
            return nAlphaMode == 4 || nAlphaMode == 5 ? kDrawModeBlended : kDrawModeColoured;
        case kXyzTex1:
            return nId == kBlendedPlainId ? kDrawModeBlended : kDrawModePlain;
        case kXyzNormalDiffuseTex1:
        case kXyzNormalTex1:
            return nAlphaMode != 0 ? kDrawModeLitAlpha : kDrawModeWaterLike;
        case kXyzNormalTex2:
            return kDrawModeAnimated;
        default:
            return kDrawModeWidened;
    }
}

// Bytes of one vertex of the formats the readers make (position, normal, colour, 2-D sets).
size_t FvfVertexBytes(DWORD fvf) {
    size_t size = 12;
    if (fvf & D3DFVF_NORMAL) size += 12;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Builds the device vertices of an MS3 file from its position table and records; false when a
// record names a position the table does not have. A two-set mesh without its light map keeps
// only position and first set.
bool BuildMS3Vertices(DWORD file_fvf, DWORD out_fvf, const uint8_t* records, uint32_t count,
                      const std::vector<float>& positions, bool bNormals, int nId,
                      std::vector<uint8_t>& out) {
    const size_t record_size = MS3RecordSize(file_fvf);
    const size_t entries = positions.size() / (bNormals ? 6 : 3);
    out.reserve(static_cast<size_t>(count) * FvfVertexBytes(out_fvf));
    for (uint32_t v = 0; v < count; ++v) {
        const uint8_t* r = records + static_cast<size_t>(v) * record_size;
        if (bNormals) {
            // Vertex v takes entry v: position and normal.
            Append(out, &positions[static_cast<size_t>(v) * 6], 24);
            if (file_fvf == kXyzNormalDiffuseTex1) Append(out, r + 8, 4);
            Append(out, r, file_fvf == kXyzNormalTex2 ? 16 : 8);
            continue;
        }
        int32_t index = 0;
        std::memcpy(&index, r, 4);
        if (index < 0 || static_cast<size_t>(index) >= entries) return false;
        Append(out, &positions[static_cast<size_t>(index) * 3], 12);
        if (file_fvf == kXyzDiffuseTex2 || file_fvf == kXyzDiffuseTex1) {
            uint32_t colour = 0;
            std::memcpy(&colour, r + (file_fvf == kXyzDiffuseTex2 ? 20 : 12), 4);
            if (file_fvf == kXyzDiffuseTex2 && (nId == 5208 || nId == 5209)) colour = kWaterVertexColour;
            Append(out, &colour, 4);
        }
        const bool two_sets = file_fvf == kXyzDiffuseTex2 || (file_fvf == kXyzTex2 && out_fvf == kXyzTex2);
        Append(out, r + 4, two_sets ? 16 : 8);
    }
    return true;
}

}  // namespace

JMesh::~JMesh() {
    if (m_pVB != nullptr) m_pVB->Release();
    for (IDirect3DIndexBuffer9*& buffer : m_pIB) {
        if (buffer != nullptr) buffer->Release();
        buffer = nullptr;
    }
}

int JMesh::LoadMS3(const char* szFileName, int nId) {
    if (szFileName == nullptr) return 0;
    std::vector<uint8_t> file;
    if (!platform::fs::ReadFile(szFileName, file)) return 0;
    ByteReader in(file.data(), file.size());

    int32_t magic = 0;
    uint32_t material_count = 0;
    uint16_t us_normal = 0;
    uint16_t us_diffuse = 0;
    if (file.size() < kMS3HeaderSize || !in.Get(magic) || magic != kMS3Magic) {
        DebugTrace("Wrong MS3 Format : [%s]\r\n", szFileName);
        return 0;
    }
    in.Get(m_bTwoSided);
    in.Get(m_nAlphaMode);
    in.Get(m_dwNumUV2);
    in.Get(material_count);
    in.Skip(4);
    in.Get(us_normal);
    in.Get(us_diffuse);
    const DWORD file_fvf = MS3Format(us_normal, us_diffuse, m_dwNumUV2);
    m_dwFVF = file_fvf;

    // Every block writes its textures from the first entry on: the last block's stay.
    const bool light_map_named = m_dwNumUV2 != 0 && file_fvf != kXyzNormalTex2;
    const NameList list = m_nEffectMesh.load() == 1 ? NameList::kEffect : NameList::kModel;
    std::string name;
    for (uint32_t block = 0; block < material_count; ++block) {
        uint32_t textures = 0;
        if (!in.Get(textures)) return 0;
        if (textures > kMeshTextureSlots) {
            DebugTrace("m_dwAttCount Over 32! : [%s]\r\n", szFileName);
            return 0;
        }
        m_dwAttCount = textures;
        if (light_map_named) {
            if (block >= kMeshLightMaps || !TakeMS3Name(in, name)) return 0;
            const NameList light_list = list == NameList::kEffect ? NameList::kEffectLightMap : list;
            if (!ResolveMS3Name(name.c_str(), light_list, &m_nLightMap[block]))
                DebugTrace("Wrong MS3 UVTextureName: [%s]\r\n", name.c_str());
            if (file_fvf == kXyzTex2) {
                IDirect3DTexture9* light_map = g_pTextureManager != nullptr
                                                   ? g_pTextureManager->GetMeshTexture(m_nLightMap[block])
                                                   : nullptr;
                m_bLightMapFound = light_map != nullptr ? 1 : 0;
            }
        }
        for (uint32_t t = 0; t < textures; ++t) {
            if (!TakeMS3Name(in, name)) return 0;
            if (!ResolveMS3Name(name.c_str(), list, &m_nTexture[t])) {
                DebugTrace("Wrong MS3 Texture model Name: [%s]\r\n", szFileName);
                DebugTrace("Wrong MS3 Texture tex Name: [%s]\r\n", name.c_str());
            }
        }
    }

    uint16_t geometry_kind = 0;
    if (!in.Get(geometry_kind)) return 0;
    if (geometry_kind != 0) {
        m_bMS3 = 1;
        return 1;
    }
    int32_t position_count = 0;
    int32_t vertex_count = 0;
    int32_t face_count = 0;
    int32_t marker = 0;
    if (!in.Get(position_count) || !in.Get(vertex_count) || !in.Get(face_count) || !in.Get(marker) ||
        !in.Take(&m_vCenter, 12) || !in.Skip(4))
        return 0;
    if (position_count < 0 || vertex_count < 0 || face_count < 0) return 0;
    m_dwVertexCount = static_cast<uint32_t>(vertex_count);

    const bool normals = us_normal == 1;
    const uint64_t position_floats = normals ? uint64_t{6} * static_cast<uint32_t>(vertex_count)
                                             : uint64_t{3} * static_cast<uint32_t>(position_count);
    if (position_floats * 4 > in.Left()) return 0;
    std::vector<float> positions(static_cast<size_t>(position_floats));
    in.Take(positions.data(), positions.size() * 4);

    if (marker != kNoVertexData && file_fvf != 0) {
        const size_t record_size = MS3RecordSize(file_fvf);
        const uint8_t* records = in.View(uint64_t{record_size} * static_cast<uint32_t>(vertex_count));
        if (records == nullptr) return 0;
        // A two-set mesh whose light map is missing is drawn with its first set only.
        const DWORD out_fvf = file_fvf == kXyzTex2 && m_bLightMapFound == 0 ? kXyzTex1 : file_fvf;
        m_nDrawMode = MS3DrawMode(file_fvf, nId, m_nAlphaMode, m_bLightMapFound != 0);
        std::vector<uint8_t> vertices;
        if (!BuildMS3Vertices(file_fvf, out_fvf, records, static_cast<uint32_t>(vertex_count), positions,
                              normals, nId, vertices))
            return 0;
        m_dwFVF = out_fvf;
        if (vertex_count > 0) {
            m_pVB = MakeVertexBuffer(vertices, D3DUSAGE_WRITEONLY, out_fvf);
            if (m_pVB == nullptr) return 0;
        }
    }

    const uint8_t* indices = in.View(uint64_t{6} * static_cast<uint32_t>(face_count));
    if (indices == nullptr) return 0;
    if (face_count > 0) {
        m_pIB[0] = MakeIndexBuffer(indices, static_cast<size_t>(face_count) * 6, 0);
        if (m_pIB[0] == nullptr) return 0;
    }

    float* box[6] = {&m_vMaxX, &m_vMinX, &m_vMaxY, &m_vMinY, &m_vMaxZ, &m_vMinZ};
    if (marker != kNoVertexData && m_dwAttCount > 0) {
        uint16_t subset_count = 0;
        if (!in.Get(subset_count) || subset_count > kMeshTextureSlots) return 0;
        for (uint16_t s = 0; s < subset_count; ++s) {
            const uint8_t* r = in.View(kMS3SubsetSize);
            if (r == nullptr) return 0;
            uint16_t attrib = 0;
            uint16_t faces = 0;
            MeshSubset& subset = m_AttribTable[0][s];
            std::memcpy(&attrib, r, 2);
            std::memcpy(&faces, r + 2, 2);
            subset.dwAttribId = attrib;
            subset.dwFaceCount = faces;
            std::memcpy(&subset.dwFaceStart, r + 4, 4);
            std::memcpy(&subset.dwVertexCount, r + 8, 4);
            std::memcpy(&subset.dwVertexStart, r + 12, 4);
            for (int k = 0; k < 6; ++k) {
                float value = 0;
                std::memcpy(&value, r + 16 + 4 * k, 4);
                const bool maximum = k % 2 == 0;
                if (maximum ? value > *box[k] : value < *box[k]) *box[k] = value;
            }
        }
    } else {
        for (float* value : box) {
            if (!in.Get(*value)) return 0;
        }
    }
    const float dx = m_vMaxX - m_vMinX;
    const float dy = m_vMaxY - m_vMinY;
    const float dz = m_vMaxZ - m_vMinZ;
    m_fSize = std::sqrt(dx * dx + dy * dy + dz * dz);
    m_bMS3 = 1;
    if (m_pVB == nullptr) {
        DebugTrace(
            "Wrong MS3 Format : [%s]  No Vertex Buffer FVF:0x%X usNormal:%d usDiffuse:%d m_dwNumUV2:%d\r\n",
            szFileName, static_cast<unsigned>(m_dwFVF), us_normal, us_diffuse, static_cast<int>(m_dwNumUV2));
    }
    return 1;
}

int JMesh::LoadMS2(const char* szFileName, int /*nId*/) {
    if (szFileName == nullptr || szFileName[0] == '\0') return 0;
    std::vector<uint8_t> file;
    if (!platform::fs::ReadFile(szFileName, file)) return 0;
    ByteReader in(file.data(), file.size());
    const uint8_t* signature = in.View(kMS2SignatureSize);
    if (signature == nullptr) return 0;
    if (signature[7] == '3' || signature[7] == '4') {
        if (!in.Get(m_bTwoSided) || !in.Get(m_nAlphaMode)) return 0;
    }
    const NameList list = m_nEffectMesh.load() == 1 ? NameList::kEffect : NameList::kModel;
    if (signature[6] == '.' && signature[7] == '4') {
        if (!in.Get(m_dwNumUV2) || m_dwNumUV2 > kMeshLightMaps) return 0;
        for (uint32_t i = 0; i < m_dwNumUV2; ++i) {
            int32_t length = 0;
            if (!in.Get(length) || length < 0 || length > kMaxLightMapName) return 0;
            const uint8_t* bytes = in.View(static_cast<uint32_t>(length));
            if (bytes == nullptr) return 0;
            const std::string name(
                reinterpret_cast<const char*>(bytes),
                strnlen(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
            ResolveMS2Name(name, list, &m_nLightMap[i]);
        }
        if (!in.Take(m_nLightMapOfTexture, sizeof m_nLightMapOfTexture)) return 0;
    }

    if (!in.Get(m_nLevelCount) || m_nLevelCount < 1 || m_nLevelCount > kMeshLevels) return 0;
    if (!in.Get(m_dwFVF) || !in.Get(m_dwStride) || !in.Get(m_dwAttCount)) return 0;
    // A stride without room for the position would put the box and the widening outside a vertex.
    if (m_dwStride < 12 || m_dwAttCount > kMeshTextureSlots) return 0;
    for (uint32_t t = 0; t < m_dwAttCount; ++t) {
        const uint8_t* bytes = in.View(kMS2NameSize);
        if (bytes == nullptr) return 0;
        const std::string name(reinterpret_cast<const char*>(bytes),
                               strnlen(reinterpret_cast<const char*>(bytes), kMS2NameSize));
        ResolveMS2Name(name, list, &m_nTexture[t]);
    }

    uint32_t data_size = 0;
    if (!in.Get(data_size)) return 0;
    const uint8_t* data = in.View(data_size);
    if (data == nullptr) return 0;
    const uint32_t count = data_size / m_dwStride;

    std::vector<uint8_t> vertices;
    uint32_t stride = m_dwStride;
    if (m_dwFVF == kXyzDiffuseTex1 || m_dwNumUV2 != 0) {
        vertices.assign(data, data + data_size);
        m_nDrawMode = m_dwNumUV2 != 0 ? kDrawModeLightMap : kDrawModeColoured;
    } else {
        // One more coordinate set at the end of every vertex: a copy of the first set for the lit
        // format, zero otherwise.
        const bool repeat_first = m_dwFVF == kXyzNormalTex1;
        m_dwFVF += kOneMoreTexSet;
        stride = m_dwStride + 8;
        vertices.assign(static_cast<size_t>(count) * stride, 0);
        for (uint32_t v = 0; v < count; ++v) {
            uint8_t* out = &vertices[static_cast<size_t>(v) * stride];
            std::memcpy(out, data + static_cast<size_t>(v) * m_dwStride, m_dwStride);
            if (repeat_first && m_dwStride >= 32) std::memcpy(out + m_dwStride, out + 24, 8);
        }
        m_dwStride = stride;
        m_nDrawMode = kDrawModeWidened;
    }
    if (!vertices.empty()) {
        const DWORD usage = g_pRenderDevice != nullptr ? g_pRenderDevice->m_dwVertexBufferUsage : 0;
        m_pVB = MakeVertexBuffer(vertices, usage, m_dwFVF);
        if (m_pVB == nullptr) return 0;
    }

    for (int level = 0; level < m_nLevelCount; ++level) {
        if (!in.Take(m_AttribTable[level], sizeof(MeshSubset) * m_dwAttCount)) return 0;
        int32_t index_bytes = 0;
        if (!in.Get(index_bytes)) return 0;
        if (index_bytes <= 0) continue;
        const uint8_t* indices = in.View(static_cast<uint32_t>(index_bytes));
        if (indices == nullptr) return 0;
        const DWORD usage = g_pRenderDevice != nullptr ? g_pRenderDevice->m_dwVertexBufferUsage : 0;
        m_pIB[level] = MakeIndexBuffer(indices, static_cast<size_t>(index_bytes), usage);
        if (m_pIB[level] == nullptr) return 0;
    }

    for (uint32_t v = 0; v < count; ++v) {
        float p[3];
        std::memcpy(p, &vertices[static_cast<size_t>(v) * stride], 12);
        m_vMaxX = std::max(m_vMaxX, p[0]);
        m_vMinX = std::min(m_vMinX, p[0]);
        m_vMaxY = std::max(m_vMaxY, p[1]);
        m_vMinY = std::min(m_vMinY, p[1]);
        m_vMaxZ = std::max(m_vMaxZ, p[2]);
        m_vMinZ = std::min(m_vMinZ, p[2]);
    }
    m_fSize = 1.0f;
    for (float value : {m_vMaxX, m_vMinX, m_vMaxY, m_vMinY, m_vMaxZ, m_vMinZ})
        m_fSize = std::max(m_fSize, std::fabs(value));
    m_vCenter =
        D3DXVECTOR3((m_vMaxX + m_vMinX) * 0.5f, (m_vMaxY + m_vMinY) * 0.5f, (m_vMaxZ + m_vMinZ) * 0.5f);
    m_bMS3 = 0;
    return 1;
}
