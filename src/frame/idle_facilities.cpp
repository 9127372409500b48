// Facilities the client holds but never calls: two walks of a control tree, debug drawings of the
// map attribute window, the own character's position readout and the cut-scene actor helper.
#include "frame/idle_facilities.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/map_attribute.h"
#include "environment/jcamera.h"
#include "environment/jwater.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "scene/frame_device.h"
#include "scene/jscene.h"
#include "ui/tree_node.h"
#include "world/jhuman.h"

int g_nTreeNodeCount = 0;
int g_nTreeVisibleCount = 0;

namespace {

// The node after `node` in a depth-first walk of the subtree of `root`: its first child when
// `enter`, else the next sibling of it or of its nearest ancestor below the root; null at the end.
TreeNode* NextNode(TreeNode* node, const TreeNode* root, bool enter) {
    if (enter && node->m_pFirstChild != nullptr) return node->m_pFirstChild;
    while (node != root) {
        if (node->m_pNext != nullptr) return node->m_pNext;
        node = node->m_pParent;
        if (node == nullptr) return nullptr;
    }
    return nullptr;
}

constexpr int kBlockedCellRange = 50;
constexpr uint16_t kBlockedCellAttribute = 128;
constexpr D3DCOLOR kBlockedCellColour = 0xFF775555;
constexpr int kBlockedCellTexture = 726;
constexpr float kHeightUnit = 0.1f;
// Far beyond any map; a target outside it (or not a number) draws nothing.
constexpr float kWorldLimit = 1.0e6f;

struct CellVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(CellVertex) == 24);
constexpr DWORD kCellVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

float CellHeight(int x, int z) {
    const int column = x - g_nWindowOriginX;
    const int row = z - g_nWindowOriginZ;
    if (column < 0 || column >= kWindowSize || row < 0 || row >= kWindowSize) return 0.0f;
    return WindowHeightGrid[row * kWindowSize + column] * kHeightUnit;
}

void DrawCellsAroundCameraTarget() {
    RenderDevice* device = g_pRenderDevice;
    ObjectManagerState* manager = g_pObjectManager;
    if (device == nullptr || device->m_pd3dDevice == nullptr || manager == nullptr) return;
    const JCamera* camera = manager->GetCamera();
    if (camera == nullptr) return;
    const float tx = camera->m_fLookAtX;
    const float tz = camera->m_fLookAtZ;
    if (!(std::fabs(tx) < kWorldLimit && std::fabs(tz) < kWorldLimit)) return;
    const int cx = static_cast<int>(tx);
    const int cz = static_cast<int>(tz);

    IDirect3DDevice9* d3d = device->m_pd3dDevice;
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetTexture(
        0, g_pTextureManager != nullptr ? g_pTextureManager->GetUITexture(kBlockedCellTexture) : nullptr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    d3d->SetTransform(D3DTS_WORLD, &identity);
    d3d->SetFVF(kCellVertexFvf);
    for (int z = cz - kBlockedCellRange; z <= cz + kBlockedCellRange; ++z) {
        for (int x = cx - kBlockedCellRange; x <= cx + kBlockedCellRange; ++x) {
            if (BASE_GetMapAttr(x, z) != kBlockedCellAttribute) continue;
            const float x0 = static_cast<float>(x);
            const float z0 = static_cast<float>(z);
            const float y = CellHeight(x, z);
            const CellVertex quad[4] = {
                {x0, y, z0, kBlockedCellColour, 0, 0},
                {x0 + 1, y, z0, kBlockedCellColour, 1, 0},
                {x0 + 1, y, z0 + 1, kBlockedCellColour, 1, 1},
                {x0, y, z0 + 1, kBlockedCellColour, 0, 1},
            };
            d3d->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(CellVertex));
        }
    }
}

// A float of the world as the readout prints it with %d: truncated, and kept within int.
int ReadoutInt(float value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0f) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int>(value);
}

}  // namespace

void CountTreeNodes(TreeNode* pRoot) {
    int visited = 0;
    int visible = 0;
    for (TreeNode* node = pRoot; node != nullptr;) {
        ++visited;
        const bool shown = node->m_bHidden == 0;
        if (shown) ++visible;
        node = NextNode(node, pRoot, shown);
    }
    g_nTreeNodeCount = visited;
    g_nTreeVisibleCount = visible;
}

void RenderTreeVisible(TreeNode* pRoot) {
    for (TreeNode* node = pRoot; node != nullptr;) {
        const bool enter = node->m_bHidden == 0 && node->Render() != 0;
        node = NextNode(node, pRoot, enter);
    }
}

void DrawBlockedCells() {
    DrawCellsAroundCameraTarget();
}

void DrawBlockedCells2() {
    DrawCellsAroundCameraTarget();
}

void FormatPositionReadout(float x, float z, int bWater, char* szOut, size_t nSize) {
    if (szOut == nullptr || nSize == 0) return;
    const int zx = ReadoutInt(x / 256.0f);
    const int zz = ReadoutInt(z / 256.0f);
    int written = std::snprintf(szOut, nSize, "%3.1f,%3.1f(%d,%d)[%02d %02d] : WATER:%d", x, z,
                                ReadoutInt(x * 8.0f), ReadoutInt(z * 8.0f), zx, zz, bWater);
    if (written < 0 || static_cast<size_t>(written) >= nSize) return;
    if (zx < 0 || zx >= 16 || zz < 0 || zz >= 16) return;
    // The names come from a file: a name without its terminator ends at its field.
    const char* name = ZoneNameTable[zz * 16 + zx];
    const int length = static_cast<int>(strnlen(name, kZoneNameLength));
    if (length == 0) return;
    std::snprintf(szOut + written, nSize - static_cast<size_t>(written), " %.*s", length, name);
}

void VeylApp::DrawPositionReadout() {
    constexpr int kReadoutX = 10;
    constexpr int kReadoutY = 10;
    constexpr D3DCOLOR kReadoutColour = 0xFFFFFFFF;
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr || scene->m_pMyHuman == nullptr || m_pFrameDevice == nullptr) return;
    float x = 0;
    float z = 0;
    scene->m_pMyHuman->GetPosition(&x, &z);
    char text[256];
    FormatPositionReadout(x, z, g_bWaterDrawn, text, sizeof(text));
    m_pFrameDevice->DrawDebugText(kReadoutX, kReadoutY, text, kReadoutColour);
}

void ObjectManager::StartEventStepActors(JHuman* pActor) {
    if (pActor != nullptr) pActor->m_bEventActive = 1;
    m_bEventObject = 1;
}
