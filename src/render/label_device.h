// What a label needs of the render device: its texture (created from the shared blank image,
// locked, released) and the drawing of its quads. The render device provides it by setting
// g_pLabelDevice while it exists; without one, labels render and draw nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/d3d9.h"
#include "render/jfont.h"

class LabelDevice {
public:
    virtual ~LabelDevice() = default;
    // An empty A4R4G4B4 texture of width x height, one level, managed, made from the blank image
    // (filters none, colour key 0xFF000000); null on failure.
    virtual IDirect3DTexture9* CreateLabelTexture(const std::vector<uint8_t>& blank_image, int width,
                                                  int height) = 0;
    // Level 0 whole, with its row pitch in bytes and its size; false when the lock gives no memory.
    virtual bool LockLabelTexture(IDirect3DTexture9* texture, uint8_t** bits, int* pitch, int* width,
                                  int* height) = 0;
    virtual void UnlockLabelTexture(IDirect3DTexture9* texture) = 0;
    virtual void ReleaseLabelTexture(IDirect3DTexture9* texture) = 0;
    // Applies the 2-D preset, then draws each quad as the device's text-surface quad, in order.
    virtual void DrawLabelQuads(IDirect3DTexture9* texture, const LabelQuad* quads, int count) = 0;
};

// The texture half of the label services on a Direct3D device: textures made from the blank image
// with D3DX, locked, unlocked and released through the texture. The render device adds the drawing.
class DeviceLabelTextures : public LabelDevice {
public:
    explicit DeviceLabelTextures(IDirect3DDevice9* device) : m_pLabelDevice(device) {}
    IDirect3DTexture9* CreateLabelTexture(const std::vector<uint8_t>& blank_image, int width,
                                          int height) override;
    bool LockLabelTexture(IDirect3DTexture9* texture, uint8_t** bits, int* pitch, int* width,
                          int* height) override;
    void UnlockLabelTexture(IDirect3DTexture9* texture) override;
    void ReleaseLabelTexture(IDirect3DTexture9* texture) override;

protected:
    IDirect3DDevice9* m_pLabelDevice;
};

// The render device's label services; null while there is no render device.
extern LabelDevice* g_pLabelDevice;

// The frame's exit request: labels are left as they are once the client is closing.
bool LabelClientClosing();
