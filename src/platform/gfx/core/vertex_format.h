// Vertex layouts from FVF codes and vertex declarations, and primitive counting.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/d3d9.h"

namespace platform::gfx::core {

struct VertexAttribute {
    uint8_t usage = 0;        // D3DDECLUSAGE
    uint8_t usage_index = 0;  // which colour, texture coordinate set ...
    uint8_t type = 0;         // D3DDECLTYPE
    uint8_t stream = 0;
    uint16_t offset = 0;
};

struct VertexLayout {
    std::vector<VertexAttribute> attributes;
    UINT fvf_stride = 0;          // the vertex size an FVF implies (0 for a declaration)
    bool pretransformed = false;  // screen-space positions (XYZRHW / POSITIONT)
    const VertexAttribute* Find(uint8_t usage, uint8_t usage_index) const;
};

UINT DeclTypeSize(uint8_t type);
// Size in bytes of a vertex of the FVF, 0 when the code is not a valid one.
UINT FvfVertexSize(DWORD fvf);
// False for an invalid code.
bool LayoutFromFvf(DWORD fvf, VertexLayout& out);
void LayoutFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements, VertexLayout& out);
// Vertices (or indices) that `primitives` primitives of the type use; 0 for an unknown type.
UINT VertexCountFor(D3DPRIMITIVETYPE type, UINT primitives);

}  // namespace platform::gfx::core
