// D3DX objects that draw with a device: the sprite, the line, the font; and the D3DX buffer.
#pragma once

#include "platform/gfx/d3d9.h"

struct D3DXVECTOR2;  // two floats, x then y (the math side defines it)

// A block of bytes (shader files are read into one).
struct ID3DXBuffer : IUnknown {
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};
HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer);

inline constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 0x00000001;
inline constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 0x00000002;
inline constexpr DWORD D3DXSPRITE_OBJECTSPACE = 0x00000004;
inline constexpr DWORD D3DXSPRITE_BILLBOARD = 0x00000008;
inline constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x00000010;
inline constexpr DWORD D3DXSPRITE_SORT_TEXTURE = 0x00000020;

// Screen-space sprites: Draw queues textured quads, Flush/End draw them in order. Begin sets the
// states it needs and End puts back what it changed, unless told not to.
struct ID3DXSprite : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual HRESULT GetTransform(D3DMATRIX* transform) = 0;
    virtual HRESULT SetTransform(const D3DMATRIX* transform) = 0;
    virtual HRESULT Begin(DWORD flags) = 0;
    // `source` null = the whole texture; `center` and `position` in pixels (null = origin).
    virtual HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DVECTOR* center,
                         const D3DVECTOR* position, D3DCOLOR color) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);

// Screen-space polylines of a width in pixels.
struct ID3DXLine : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual HRESULT Begin() = 0;
    virtual HRESULT Draw(const D3DXVECTOR2* vertices, DWORD count, D3DCOLOR color) = 0;
    virtual HRESULT SetWidth(float width) = 0;
    virtual float GetWidth() = 0;
    virtual HRESULT SetAntialias(BOOL antialias) = 0;
    virtual BOOL GetAntialias() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line);

// Text through D3DX. Rasterised text is the text module's work; until it is joined here the font
// is created and answers, but draws nothing (DrawTextA returns 0).
struct ID3DXFont : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual INT DrawTextA(ID3DXSprite* sprite, const char* text, INT count, RECT* rect, DWORD format,
                          D3DCOLOR color) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mip_levels,
                        BOOL italic, DWORD charset, DWORD output_precision, DWORD quality,
                        DWORD pitch_and_family, const char* face, ID3DXFont** font);

using LPD3DXBUFFER = ID3DXBuffer*;
using LPD3DXSPRITE = ID3DXSprite*;
using LPD3DXLINE = ID3DXLine*;
using LPD3DXFONT = ID3DXFont*;
