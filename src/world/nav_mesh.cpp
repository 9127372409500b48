// The walkable surfaces of the mesh store: the navigation cells of the placed objects and the decks
// of the two vehicles.
#include <cstring>
#include <utility>
#include <vector>

#include "base/log.h"
#include "data/mount_tables.h"
#include "platform/fs/byte_reader.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "world/mesh_manager.h"

namespace {

constexpr int32_t kNaviMagic = 7777;
constexpr uint32_t kMS3Magic = 2222;
constexpr size_t kTextureNameSize = 50;
constexpr size_t kSubsetRecordSize = 40;
constexpr uint32_t kNoIndexMode = 0xFFFFFFFFu;
constexpr uint32_t kNaviDrawColour = 0xFF0000FF;

using Reader = platform::fs::ByteReader;

// Reads `count` 16-bit indices, refusing any that names a vertex the geometry does not have.
bool TakeIndices(Reader& in, uint64_t count, uint64_t vertex_count, std::vector<uint16_t>& out) {
    if (count > in.Left() / 2) return false;
    out.assign(static_cast<size_t>(count), 0);
    if (!in.Take(out.data(), static_cast<size_t>(count) * 2)) return false;
    for (uint16_t index : out) {
        if (index >= vertex_count) return false;
    }
    return true;
}

// The cells read, in file order, with their index in the cell table.
using ReadCells = std::vector<std::pair<size_t, NaviCell>>;

bool ParseNavi(Reader& in, ReadCells& cells) {
    int32_t groups = 0;
    if (!in.Get(groups) || groups < 0) return false;
    for (int32_t g = 0; g < groups; ++g) {
        int32_t items = 0;
        if (!in.Get(items) || items < 0) return false;
        for (int32_t i = 0; i < items; ++i) {
            int32_t head[5] = {};
            if (!in.Take(head, sizeof(head))) return false;
            const int32_t vertex_count = head[4];
            if (vertex_count <= 0) continue;
            const int64_t index =
                int64_t{head[0]} * 1024 + int64_t{head[1]} * 64 + int64_t{head[2]} * 8 + head[3];
            const bool stored = index >= 0 && index < kNaviCellCount;
            if (static_cast<uint64_t>(vertex_count) > in.Left() / 12) return false;
            NaviCell cell;
            cell.nVertexCount = vertex_count;
            cell.Vertices.resize(static_cast<size_t>(vertex_count));
            for (NaviVertex& v : cell.Vertices) {
                in.Take(&v, 12);
                v.dwColour = 0;
            }
            int32_t triangles = 0;
            if (!in.Get(triangles)) return false;
            if (triangles > 0) {
                cell.nTriangleCount = triangles;
                if (!TakeIndices(in, uint64_t{3} * static_cast<uint32_t>(triangles),
                                 static_cast<uint32_t>(vertex_count), cell.Indices)) {
                    return false;
                }
            }
            if (stored) cells.emplace_back(static_cast<size_t>(index), std::move(cell));
        }
    }
    return true;
}

}  // namespace

bool ReadNaviMeshData(const uint8_t* pData, size_t nSize, std::vector<NaviCell>& cells) {
    Reader in(pData, nSize);
    int32_t magic = 0;
    if (!in.Get(magic) || magic != kNaviMagic) return false;
    ReadCells read;
    const bool parsed = ParseNavi(in, read);
    // The table keeps its storage: only the cells the file names are filled, every other one (all
    // of them for a malformed file) is empty.
    if (cells.size() != kNaviCellCount) {
        cells.assign(kNaviCellCount, NaviCell{});
    } else {
        for (NaviCell& cell : cells) {
            if (cell.nVertexCount != 0 || cell.nTriangleCount != 0 || !cell.Vertices.empty() ||
                !cell.Indices.empty())
                cell = NaviCell{};
        }
    }
    if (!parsed) return false;
    // A later item for the same cell replaces it whole, so old indices never outlive their
    // vertices.
    for (auto& [index, cell] : read) cells[index] = std::move(cell);
    return true;
}

bool MeshManager::LoadNaviMeshData(const char* szFileName) {
    if (szFileName == nullptr) return false;
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(szFileName, bytes)) return false;
    return ReadNaviMeshData(bytes.data(), bytes.size(), m_NaviCells);
}

VehicleRead ReadVehicleNavi(const std::vector<uint8_t>& bytes, const char* szName, int nVehicle,
                            VehicleNavi& entry) {
    Reader in(bytes.data(), bytes.size());
    uint32_t magic = 0;
    if (!in.Get(magic) || magic != kMS3Magic) return VehicleRead::kStop;
    uint16_t format_words[2] = {};
    in.Seek(24);
    if (!in.Take(format_words, sizeof(format_words))) return VehicleRead::kStop;
    if (format_words[0] != 0 || format_words[1] != 0) {
        DebugTrace("InitVehicleNavi MS3 Format is wrong! : [%s]\r\n", szName);
        return VehicleRead::kStop;
    }
    uint32_t textured = 0;
    uint32_t attributes = 0;
    std::memcpy(&textured, bytes.data() + 12, 4);
    std::memcpy(&attributes, bytes.data() + 16, 4);
    in.Seek(28);
    uint32_t last_layers = 0;
    for (uint32_t a = 0; a < attributes; ++a) {
        if (!in.Get(last_layers)) return VehicleRead::kStop;
        if (last_layers > 32) DebugTrace("m_dwAttCount Over 32! : [%s]\r\n", szName);
        const uint64_t names = uint64_t{last_layers} + (textured != 0 ? 1 : 0);
        if (!in.Skip(names * kTextureNameSize)) return VehicleRead::kStop;
    }

    uint16_t zero = 0;
    if (!in.Get(zero)) return VehicleRead::kStop;
    if (zero != 0) return VehicleRead::kNoGeometry;
    uint32_t positions = 0;
    uint32_t vertices = 0;
    uint32_t triangles = 0;
    uint32_t index_mode = 0;
    if (!in.Get(positions) || !in.Get(vertices) || !in.Get(triangles) || !in.Get(index_mode) ||
        !in.Skip(16)) {
        return VehicleRead::kStop;
    }
    if (positions > in.Left() / 12) return VehicleRead::kStop;
    std::vector<float> position(static_cast<size_t>(positions) * 3);
    in.Take(position.data(), position.size() * 4);

    if (triangles > 0) {
        // 16-bit indices reach no further than 65536 vertices; more triangles than bytes left is
        // a count past the data.
        if (vertices > 65536 || triangles > in.Left() / 6) return VehicleRead::kStop;
        entry.nVertexCount = static_cast<int32_t>(vertices);
        entry.Vertices.assign(vertices, NaviVertex{});
    }
    if (index_mode != kNoIndexMode && vertices > 0) {
        if (vertices > in.Left() / 12) return VehicleRead::kStop;
        for (uint32_t v = 0; v < vertices; ++v) {
            uint32_t record[3] = {};
            in.Take(record, sizeof(record));
            if (entry.Vertices.empty()) continue;
            if (record[0] >= positions) return VehicleRead::kStop;
            NaviVertex& out = entry.Vertices[v];
            std::memcpy(&out, &position[static_cast<size_t>(record[0]) * 3], 12);
            out.dwColour = nVehicle == 0 ? 0x000000FFu : 0x00FF00FFu;
        }
    }
    if (triangles > 0) {
        entry.nTriangleCount = static_cast<int32_t>(triangles);
        if (!TakeIndices(in, uint64_t{3} * triangles, vertices, entry.Indices)) return VehicleRead::kStop;
    }

    if (index_mode == kNoIndexMode || last_layers == 0) {
        if (!in.Take(entry.fBounds, sizeof(entry.fBounds))) return VehicleRead::kStop;
        return VehicleRead::kDone;
    }
    uint16_t subsets = 0;
    if (!in.Get(subsets) || subsets > in.Left() / kSubsetRecordSize) return VehicleRead::kStop;
    float bounds[6] = {1.1754944e-38f, 3.4028235e+38f, 1.1754944e-38f,
                       3.4028235e+38f, 1.1754944e-38f, 3.4028235e+38f};
    for (uint16_t s = 0; s < subsets; ++s) {
        uint8_t record[kSubsetRecordSize] = {};
        in.Take(record, sizeof(record));
        for (int k = 0; k < 6; ++k) {
            float value = 0;
            std::memcpy(&value, record + 16 + k * 4, 4);
            const bool maximum = k % 2 == 0;
            if (maximum ? value > bounds[k] : value < bounds[k]) bounds[k] = value;
        }
    }
    std::memcpy(entry.fBounds, bounds, sizeof(bounds));
    return VehicleRead::kDone;
}

void MeshManager::InitVehicleNavi() {
    for (int v = 0; v < 2; ++v) {
        uint16_t id = 0;
        std::memcpy(&id, g_MeshVehicleInfo + 6 + v * 2, 2);
        const char* name = GetMeshInfo(id);
        if (name == nullptr || name[0] == '\0') continue;
        std::vector<uint8_t> bytes;
        if (!platform::fs::ReadFile(name, bytes)) return;
        VehicleNavi entry;
        VehicleRead result = ReadVehicleNavi(bytes, name, v, entry);
        // A mesh refused half-way keeps no geometry at all.
        if (result == VehicleRead::kStop) return;
        if (result == VehicleRead::kDone) m_VehicleNavi[v] = std::move(entry);
    }
}

void MeshManager::DrawNaviMesh(int nZoneX, int nZoneZ, int nCellX, int nCellZ) {
    const int64_t index = int64_t{nZoneX} * 1024 + int64_t{nZoneZ} * 64 + int64_t{nCellX} * 8 + nCellZ;
    if (m_pDevice == nullptr || index < 0 || index >= static_cast<int64_t>(m_NaviCells.size())) return;
    NaviCell& cell = m_NaviCells[static_cast<size_t>(index)];
    if (cell.nTriangleCount <= 0 || cell.nVertexCount <= 0 || cell.Indices.empty()) return;

    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    m_pDevice->SetRenderState(D3DRS_FOGENABLE, 0);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, static_cast<float>(nZoneX) * 256.0f, 0.0f,
                          static_cast<float>(nZoneZ) * 256.0f);
    m_pDevice->SetTransform(D3DTS_WORLD, &world);
    m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (DWORD stage = 0; stage < 4; ++stage) m_pDevice->SetTexture(stage, nullptr);
    m_pDevice->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    m_pDevice->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    for (NaviVertex& vertex : cell.Vertices) vertex.dwColour = kNaviDrawColour;
    m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(cell.nVertexCount),
                                      static_cast<UINT>(cell.nTriangleCount), cell.Indices.data(),
                                      D3DFMT_INDEX16, cell.Vertices.data(), sizeof(NaviVertex));
}
