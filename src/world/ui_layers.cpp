#include "world/ui_layers.h"

#include "render/render_device.h"
#include "render/ui_sprite.h"
#include "ui/scontrol_container.h"
#include "world/jhuman_container.h"
#include "world/world_scene_base.h"

void DrawUILayers() {
    RenderDevice* device = g_pRenderDevice;
    WorldSceneBase* scene = CurrentSceneBase();
    if (device == nullptr || scene == nullptr || scene->m_pControlContainer == nullptr) return;
    device->SetUIViewProjection();
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    for (DWORD stage = 0; stage < 3; ++stage) device->SetTexture(stage, nullptr);
    JHumanContainer* characters = scene->m_pHumanContainer;
    if (characters != nullptr) characters->RenderOverlays();
    for (UISpriteLayer& layer : scene->m_pControlContainer->m_Layers) {
        for (UISprite* sprite = layer.pHead; sprite != nullptr;) {
            UISprite* next = sprite->pNext;
            device->SetRenderState(D3DRS_FOGENABLE, 0);
            device->DrawSprite(sprite);
            if (sprite->nType == kSpriteMaskedFrame && sprite->sTargetSlot == -1 && characters != nullptr)
                characters->RenderRadarMarks();
            sprite->pNext = nullptr;
            sprite = next;
        }
        layer.pHead = nullptr;
        layer.pTail = nullptr;
    }
}
