/*
 * Turns FVF codes and vertex declarations into one common attribute list, sizes vertices and
 * converts primitive counts to vertex counts. A single walker decodes the FVF bits and reports
 * each element through a callback: LayoutFromFvf appends attributes at a running offset, while
 * FvfVertexSize just sums the sizes, so the two agree on which codes are valid. Declarations bring
 * their own streams and offsets and are copied element by element. The caller owns the layout,
 * whose old contents are dropped before it is filled.
 */
#include "platform/gfx/core/vertex_format.h"

namespace platform::gfx::core {

// Returns the first match. The pointer goes into the attributes vector, so it is good until that
// vector changes or the layout is destroyed; null means the vertex has no such element.
const VertexAttribute* VertexLayout::Find(uint8_t usage, uint8_t usage_index) const {
    for (const VertexAttribute& a : attributes) {
        if (a.usage == usage && a.usage_index == usage_index) return &a;
    }
    return nullptr;
}

// Takes the raw type byte. D3DDECLTYPE_UNUSED and unknown values give 0, which leaves a running
// offset unchanged.
UINT DeclTypeSize(uint8_t type) {
    switch (type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_D3DCOLOR:
        case D3DDECLTYPE_UBYTE4:
        case D3DDECLTYPE_UBYTE4N:
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT2N:
        case D3DDECLTYPE_USHORT2N:
        case D3DDECLTYPE_UDEC3:
        case D3DDECLTYPE_DEC3N:
        case D3DDECLTYPE_FLOAT16_2:
            return 4;
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_SHORT4:
        case D3DDECLTYPE_SHORT4N:
        case D3DDECLTYPE_USHORT4N:
        case D3DDECLTYPE_FLOAT16_4:
            return 8;
        case D3DDECLTYPE_FLOAT3:
            return 12;
        case D3DDECLTYPE_FLOAT4:
            return 16;
        default:
            return 0;
    }
}

namespace {

// Walks the elements of an FVF code in vertex order, handing each to `add(usage, index, type)`;
// false for an invalid code. `pretransformed` tells of XYZRHW positions.
template <class Add>
bool WalkFvf(DWORD fvf, bool& pretransformed, Add add) {
    // Set before any early return, so a rejected code does not leave a stale value in the caller's
    // flag.
    pretransformed = false;
    DWORD position = fvf & D3DFVF_POSITION_MASK;
    int betas = 0;
    switch (position) {
        case D3DFVF_XYZ:
            add(D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3);
            break;
        case D3DFVF_XYZRHW:
            add(D3DDECLUSAGE_POSITIONT, 0, D3DDECLTYPE_FLOAT4);
            pretransformed = true;
            break;
        case D3DFVF_XYZW:
            add(D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT4);
            break;
        case D3DFVF_XYZB1:
        case D3DFVF_XYZB2:
        case D3DFVF_XYZB3:
        case D3DFVF_XYZB4:
        case D3DFVF_XYZB5:
            add(D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3);
            betas = static_cast<int>((position - D3DFVF_XYZ) / 2);
            break;
        default:
            // Reached by a code with no position bits, such as D3DFVF_NORMAL alone, and by mixes
            // the cases don't name, such as 0x4004.
            return false;
    }
    if (betas > 0) {
        bool last_indices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        int weights = last_indices ? betas - 1 : betas;
        static constexpr uint8_t kFloatTypes[] = {D3DDECLTYPE_FLOAT1, D3DDECLTYPE_FLOAT1, D3DDECLTYPE_FLOAT2,
                                                  D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4};
        // The table is indexed by the weight count and ends at index 4, since no declaration type
        // holds more than four floats.
        if (weights > 4) return false;
        if (weights > 0) add(D3DDECLUSAGE_BLENDWEIGHT, 0, kFloatTypes[weights]);
        if (last_indices) {
            // UBYTE4 is tested first, so it wins if both last-beta bits are set.
            add(D3DDECLUSAGE_BLENDINDICES, 0,
                (fvf & D3DFVF_LASTBETA_UBYTE4) ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR);
        }
    }
    if (fvf & D3DFVF_NORMAL) add(D3DDECLUSAGE_NORMAL, 0, D3DDECLTYPE_FLOAT3);
    if (fvf & D3DFVF_PSIZE) add(D3DDECLUSAGE_PSIZE, 0, D3DDECLTYPE_FLOAT1);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLUSAGE_COLOR, 0, D3DDECLTYPE_D3DCOLOR);
    // Specular shares the COLOR usage with diffuse and is told apart by index 1, even in a vertex
    // without diffuse.
    if (fvf & D3DFVF_SPECULAR) add(D3DDECLUSAGE_COLOR, 1, D3DDECLTYPE_D3DCOLOR);
    DWORD count = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field is four bits wide and can hold up to 15, but the format bits above it have
    // room for eight sets.
    if (count > 8) return false;
    for (DWORD i = 0; i < count; ++i) {
        static constexpr uint8_t kBySize[] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4,
                                              D3DDECLTYPE_FLOAT1};
        // Each set has two bits from bit 16 up. With D3DFVF_TEXCOORDSIZE3(1), which is 1 << 18,
        // set 1 shifts by 18, reads 1 and gets FLOAT3; zero bits give FLOAT2.
        add(D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(i), kBySize[(fvf >> (16 + i * 2)) & 3]);
    }
    return true;
}

}  // namespace

// XYZ | NORMAL | TEX1 gives offsets 0, 12 and 24 and a stride of 32. The elements are packed
// without padding, all in stream 0.
bool LayoutFromFvf(DWORD fvf, VertexLayout& out) {
    out.attributes.clear();
    out.fvf_stride = 0;
    uint16_t offset = 0;
    bool ok = WalkFvf(fvf, out.pretransformed, [&](uint8_t usage, uint8_t index, uint8_t type) {
        out.attributes.push_back(VertexAttribute{usage, index, type, 0, offset});
        offset = static_cast<uint16_t>(offset + DeclTypeSize(type));
    });
    if (!ok) {
        // The walk may have appended elements before it rejected the code, so the whole layout
        // goes back to its defaults.
        out = VertexLayout{};
        return false;
    }
    out.fvf_stride = offset;
    return true;
}

// Counted without building a layout: SetFVF asks on every call.
UINT FvfVertexSize(DWORD fvf) {
    UINT size = 0;
    bool pretransformed = false;
    // The condition finishes before `size` is read, so the sum is complete; the partial sum of a
    // rejected code is dropped.
    return WalkFvf(fvf, pretransformed, [&](uint8_t, uint8_t, uint8_t type) { size += DeclTypeSize(type); })
               ? size
               : 0;
}

// The vector's length ends the loop, not an end marker, so a marker left in the list would become
// an attribute too. The stride stays 0 because a declaration doesn't state one.
void LayoutFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements, VertexLayout& out) {
    out.attributes.clear();
    out.fvf_stride = 0;
    out.pretransformed = false;
    for (const D3DVERTEXELEMENT9& e : elements) {
        out.attributes.push_back(
            VertexAttribute{e.Usage, e.UsageIndex, e.Type, static_cast<uint8_t>(e.Stream), e.Offset});
        if (e.Usage == D3DDECLUSAGE_POSITIONT) out.pretransformed = true;
    }
}

UINT VertexCountFor(D3DPRIMITIVETYPE type, UINT primitives) {
    // Strips and fans add a constant, so without this check zero primitives would count one or two
    // vertices.
    if (primitives == 0) return 0;
    switch (type) {
        case D3DPT_POINTLIST:
            return primitives;
        case D3DPT_LINELIST:
            return primitives * 2;
        case D3DPT_LINESTRIP:
            return primitives + 1;
        case D3DPT_TRIANGLELIST:
            return primitives * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return primitives + 2;
        default:
            return 0;
    }
}

}  // namespace platform::gfx::core
