#include "support/sample_world_view.h"

#include <cstdlib>
#include <string>

#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "render/render_device.h"
#include "support/gfx_devices.h"
#include "support/writers/skin_writers.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jobject_container.h"

namespace test_support {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Rgb FramePicture::At(int x, int y) const {
    Rgb sum;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            const D3DCOLOR c = pixels[static_cast<size_t>(py) * width + px];
            sum.r += (c >> 16) & 0xFF;
            sum.g += (c >> 8) & 0xFF;
            sum.b += c & 0xFF;
            ++n;
        }
    }
    if (n > 0) sum = Rgb{sum.r / n, sum.g / n, sum.b / n};
    return sum;
}

D3DXVECTOR3 FramePicture::Project(float x, float y, float z) const {
    const D3DXVECTOR3 point(x, y, z);
    D3DXVECTOR3 screen;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVec3Project(&screen, &point, &viewport, &projection, &view, &identity);
    return screen;
}

Rgb FramePicture::AtWorld(float x, float y, float z) const {
    const D3DXVECTOR3 screen = Project(x, y, z);
    return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

FramePicture ReadBackPicture(IDirect3DDevice9* device) {
    FramePicture picture;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return picture;
    if (device == nullptr) device = rd->m_pd3dDevice;
    IDirect3DSurface9* back = nullptr;
    if (device == nullptr || device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
        return picture;
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    picture.pixels = ReadBackSurface(device, back);
    back->Release();
    picture.width = static_cast<int>(desc.Width);
    picture.height = picture.pixels.empty() ? 0 : static_cast<int>(desc.Height);
    picture.view = rd->m_matView;
    picture.projection = rd->m_matProj;
    picture.viewport = rd->m_Viewport;
    return picture;
}

bool SetConfigOption(const WorldSession& session, const char* key, int value) {
    std::string config = session.Folder().ReadText("config.txt");
    const std::string tag = std::string("[") + key + "] ";
    const size_t at = config.find(tag);
    if (at == std::string::npos) return false;
    const size_t end = config.find('\n', at);
    config.replace(at, end - at, tag + std::to_string(value));
    session.Folder().WriteText("config.txt", config);
    return true;
}

bool PrepareSampleWorldView(WorldSession& session) {
    // The blur object made at start (the glow switched on later), water reflecting the sky, and
    // grass and plants, which are placed from object distance 1 on.
    if (!SetConfigOption(session, "BlurEffect", 1) || !SetConfigOption(session, "Reflection", 1) ||
        !SetConfigOption(session, "ObjectDistance", 1))
        return false;
    session.record->sSavedX = static_cast<int16_t>(SampleWorldView::kOwnX);
    session.record->sSavedZ = static_cast<int16_t>(SampleWorldView::kOwnZ);
    return true;
}

void AimSampleWorldCamera() {
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera == nullptr) return;
    camera->m_fYaw = 0.8f;
    camera->m_fPitch = -0.3f;
    camera->m_fDistance = 10.0f;
}

JHuman* PlaceKnight(JFieldScene& world, int id, float x, float z) {
    JHumanContainer* characters = world.m_pHumanContainer;
    JHuman* knight = characters != nullptr ? characters->GetHuman(characters->FindFreeSlot(x, z)) : nullptr;
    if (knight == nullptr) return nullptr;
    knight->m_nId = id;
    knight->m_sSkinType = kSampleSkinType;
    knight->m_PartRecord.wMesh[0] = 1;
    knight->BuildModel();
    if (knight->m_pSkinModel == nullptr) return nullptr;
    knight->m_pSkinModel->m_bLoading.store(0);
    knight->m_bShown = 1;
    knight->SetPosition(x, world.GetHeight(x, z, nullptr, 1, id), z);
    return knight;
}

JObject* FindPlacedObject(JFieldScene& world, int type) {
    for (auto& row : world.m_pObjectContainer) {
        for (auto& slot : row) {
            JObjectContainer* block = slot.load();
            if (block == nullptr) continue;
            for (PlacedList& list : block->m_QuadObjects)
                for (JObject* object : list)
                    if (object->m_nType == type) return object;
        }
    }
    return nullptr;
}

}  // namespace test_support
