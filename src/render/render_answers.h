// What the render device asks of the layers above it: the application, the current scene, the
// screen blur, the loading state and the world's mesh store. The file that owns each answer's state
// sets its pointer when the program starts; while a pointer is null the device works on its own, as
// with no application, no current scene, no blur, no closing client and no mesh store.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9.h"

class MeshManager;

// The application (set by the file that holds g_pApp).
class IRenderApp {
public:
    // The device's pause requests all went (true) or the first came.
    virtual void SetActive(bool bActive) = 0;
    // 0 to 4 by the machine's physical memory.
    virtual int MemoryClass() const = 0;
    // While the embedded browser is shown: the screen's size and the browser's; false otherwise.
    virtual bool BrowserArea(LONG* pScreenWidth, LONG* pScreenHeight, LONG* pBrowserWidth,
                             LONG* pBrowserHeight) const = 0;
    // One whole frame in the application's order.
    virtual void RenderFrame() = 0;

protected:
    ~IRenderApp() = default;
};

// The current scene (set by the file that holds g_pCurrentScene).
class IRenderScene {
public:
    // A zone load waits: the idle textures stay.
    virtual bool ZoneLoadPending() const = 0;
    // The device was reset: the scene draws its minimap again.
    virtual void UpdateMinimap() = 0;

protected:
    ~IRenderScene() = default;
};

// The screen blur (set by the file that holds g_pBlur).
class IRenderBlur {
public:
    // Whether the blur exists with both its glow and its simple-glow switch on.
    virtual bool SimpleGlowOn() const = 0;

protected:
    ~IRenderBlur() = default;
};

// The loading state (set by the file that holds the loaders' exit request).
class IRenderLoading {
public:
    // The client is closing.
    virtual bool ClientClosing() const = 0;

protected:
    ~IRenderLoading() = default;
};

// The world's mesh store (set by the file that holds g_pMeshManager).
class IRenderMeshes {
public:
    // The device's step of the staged loading: the first call creates the store on `pDevice`,
    // each later one runs its next load step; 0 on failure. `*ppStore` is the store afterwards.
    virtual int InitMeshStore(IDirect3DDevice9* pDevice, MeshManager** ppStore) = 0;
    // A mesh sprite: the interface picture of mesh `nMeshId` (nothing when the store has none).
    virtual void DrawUIMesh(int nMeshId, int x, int y, float fTurn, float fScale, uint32_t dwColor, int nGlow,
                            int nFrame) = 0;

protected:
    ~IRenderMeshes() = default;
};

extern IRenderApp* g_pRenderApp;
extern IRenderScene* g_pRenderScene;
extern IRenderBlur* g_pRenderBlur;
extern IRenderLoading* g_pRenderLoading;
extern IRenderMeshes* g_pRenderMeshes;
