// One frame of the client in its fixed order, the reflecting water of the world pass, the banner
// and the fade frame of a scene switch.
#include <cmath>

#include "base/fmod_manager.h"
#include "base/timer_manager.h"
#include "effect/effect_manager.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jsky.h"
#include "environment/jwater.h"
#include "field/core/field_scene_globals.h"
#include "frame/event_translator.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/system/math_constants.h"
#include "render/jfont3_manager.h"
#include "scene/frame_device.h"
#include "scene/jscene.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace {

// Starting value of the search for the nearest water; a water this far away or farther is not
// picked.
constexpr float kNoWaterDistance = 65000.0f;
// The square of 4 units, compared with a squared distance so that no root is needed.
constexpr float kSameWaterSquared = 16.0f;
// The top eight bits are left empty for the alpha that DrawBanner adds.
constexpr D3DCOLOR kBannerColour = 0xDDFFEE;
constexpr float kBannerTop = 160.0f;

D3DVECTOR Add(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

}  // namespace

int VeylApp::RenderFrame() {
    FrameDevice* device = m_pFrameDevice;
    if (device == nullptr || !device->IsReady()) return 0;
    if (!device->BeginScene(1)) return 0;
    // Scenes switched during the frame stay alive until it ends.
    SceneCallScope scope;

    // The comparison is unsigned: a failed load (-1) goes on to the second stage.
    if (static_cast<unsigned>(g_nLoadingProgress.load()) <= 99u) {
        // While the progress is 0 to 99 the frame stops here, so the clock, the scene and the
        // effects below are not touched while the loading thread still builds.
        DrawLoadingScreen();
        return 1;
    }
    if (!m_bSecondStageDone) InitSecondStage();

    if (m_pTimerManager != nullptr) m_pTimerManager->Update();
    // One time value serves the whole frame: mouse, scene, camera, effects and banner all get the
    // same now. Without a timer it is 0.
    const DWORD now = m_pTimerManager != nullptr ? static_cast<DWORD>(m_pTimerManager->GetTime()) : 0;

    device->SetBackBufferTarget();
    ObjectManager* manager = m_pObjectManager;
    if (manager == nullptr) {
        // Keeps the device's begin and end paired while the client is closing.
        device->EndScene(0);
        return 0;
    }
    device->SetViewport(0, 0, m_nScreenWidth, m_nScreenHeight);

    if (m_pEventTranslator != nullptr && !manager->EventBlocksInput()) m_pEventTranslator->UpdateMouse(now);

    if (JScene* scene = g_pCurrentScene.load()) {
        if (m_pFModManager != nullptr && m_pFModManager->m_bSoundOn) m_pFModManager->UpdateListener();
        scene->FrameMove(now);
    }
    // The frame update may have switched scenes; the rest of the frame draws the current one.
    JScene* scene = g_pCurrentScene.load();
    if (scene != nullptr) {
        // These calls run even when the scene's m_bRenderEnabled is off; the Render calls of the
        // same three objects are in DrawWorld.
        if (scene->m_pSun != nullptr) scene->m_pSun->Draw();
        if (scene->m_pMoon != nullptr) scene->m_pMoon->Draw();
        if (scene->m_pSky != nullptr) scene->m_pSky->FrameMove();
    }

    if (JCamera* camera = manager->GetCamera()) {
        D3DVECTOR eye{};
        // While an event moves the camera, the direction and the eye come from the event's step,
        // and the normal camera update is skipped. SetViewLookAt takes a point, not a direction,
        // so the direction is added to the eye: eye (10, 5, 10) with direction (0, 0, 1) looks at
        // (10, 5, 11).
        if (manager->UpdateEventCamera(now)) {
            D3DVECTOR direction{};
            camera->GetDirection(&direction);
            camera->UpdateHeading(&eye);
            device->SetViewLookAt(eye, Add(eye, direction));
        } else {
            // The step may move the eye (pushed in or eased back): the view looks from where the
            // eye now is along the camera's direction.
            D3DVECTOR target{};
            camera->Update(&target);
            camera->GetEyePosition(&eye);
            device->SetViewLookAt(eye, Add(eye, camera->m_vDirection));
        }
    }
    device->UpdatePickRay();

    // With rendering disabled only the world is left out; the fade panel, interface and banner
    // below are still drawn.
    if (scene != nullptr && scene->m_bRenderEnabled) {
        g_bWaterDrawn = 0;
        JBlur* blur = g_pBlur;
        if (blur != nullptr && blur->m_bGlow && device->HasPixelShader11()) {
            // The glow path draws the world into the capture first and composes the picture from
            // it afterwards. If the capture cannot begin, the world is not drawn in this frame and
            // EndCapture is not called, but the later steps still run.
            if (blur->BeginCapture()) {
                device->Clear();
                DrawWorld(true, now);
                blur->EndCapture();
            }
            blur->BeginCapture2();
            blur->Composite();
            blur->Render();
        } else {
            if (blur != nullptr) blur->BeginCapture2();
            device->Clear();
            DrawWorld(false, now);
            if (blur != nullptr) blur->Render();
        }
    }

    device->SetRenderState(D3DRS_DEPTHBIAS, 0);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->ApplyRenderPreset(1);
    device->SetUIViewProjection();
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->ClearTexture(0);
    device->ClearTexture(1);
    device->ClearTexture(2);
    // Fog and depth are switched off after the preset, so these values hold whatever the preset
    // sets.
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    // With the depth test off, the order of calls decides what lies on top: the fade panel covers
    // the world and the floating texts, while the interface and the banner are drawn over it.
    if (scene != nullptr && scene->m_pFloatingTexts != nullptr) {
        scene->m_pFloatingTexts->UpdateAll();
        scene->m_pFloatingTexts->DrawAll();
    }
    if (manager->m_pFadePanel != nullptr && manager->m_pFadePanel->m_bVisible)
        device->DrawPanel(*manager->m_pFadePanel);
    if (scene != nullptr) scene->RenderInterface();
    DrawBanner(now);
    // Undoes the switch made for the flat pass, so that the next frame's world does not inherit
    // it.
    device->SetRenderState(D3DRS_ZENABLE, 1);

    device->EndScene(1);
    return 1;
}

// RenderFrame calls this only with a current scene, which is why the scene is used without a null
// check. Sky, sun and moon go first as the backdrop for the terrain.
void VeylApp::DrawWorld(bool bBlurred, DWORD dwNow) {
    JScene* scene = g_pCurrentScene.load();
    FrameDevice* device = m_pFrameDevice;
    if (scene->m_pSky != nullptr) scene->m_pSky->Render();
    if (scene->m_pSun != nullptr) scene->m_pSun->Render();
    if (scene->m_pMoon != nullptr) scene->m_pMoon->Render();
    scene->RenderTerrainPass();
    // A negative zone index skips the scene's own Render, while the terrain pass, waters and
    // effects still run.
    if (scene->m_nZoneX >= 0 && scene->m_nZoneZ >= 0) scene->Render();
    RenderWaters();
    device->ApplyRenderPreset(0);
    if (bBlurred) device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->ClearTexture(1);
    if (m_pEffectManager != nullptr) {
        // Effects advance here and not with the scene's FrameMove, so they stand still in frames
        // that do not draw the world.
        m_pEffectManager->FrameMove(dwNow);
        m_pEffectManager->Render();
    }
    scene->RenderBlockObjectPass();
}

// Works in two passes linked by m_bPending: the first makes the reflection if the previous call
// asked for one, the second draws the surfaces and asks for the next one.
void VeylApp::RenderWaters() {
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr) return;
    JWaterRenderer* renderer = scene->m_pWaterRenderer;
    int nearest = -1;
    if (renderer != nullptr) {
        // A reflection is made only in frames whose previous step saw a visible water.
        if (renderer->m_bPending == 1) {
            float best = kNoWaterDistance;
            for (int slot = 0; slot < kWaterSlots; ++slot) {
                JWater* water = scene->m_pWaterList[slot];
                if (water == nullptr || water->CheckVisible() == 0) continue;
                const JHuman* me = scene->m_pMyHuman;
                // The distance is measured from the player's own character, or from the viewer
                // while there is none.
                const float distance = me != nullptr ? water->DistanceTo(me->m_fX, me->m_fZ, me->m_fHeight)
                                                     : water->DistanceToViewer();
                // The strict comparison lets the lower slot win a tie: distances 120, 40 and 40
                // pick slot 1.
                if (distance < best) {
                    best = distance;
                    nearest = slot;
                }
            }
            // If no water is visible now, the reflection is still made, with the height left from
            // before.
            if (nearest >= 0) renderer->m_fHeight = scene->m_pWaterList[nearest]->m_fHeight;
            renderer->RenderReflection();
        }
        // Cleared ahead of the shader check below, so without pixel shaders this method does not
        // ask for another reflection.
        renderer->m_bPending = 0;
    }

    if (m_pFrameDevice == nullptr || !m_pFrameDevice->HasPixelShader11()) return;
    for (int slot = 0; slot < kWaterSlots; ++slot) {
        JWater* water = scene->m_pWaterList[slot];
        if (water == nullptr) continue;
        if (renderer != nullptr) water->m_matReflectView = renderer->m_matView;
        bool duplicate = false;
        // Only earlier slots are compared, so the first water of a group at one place is not
        // itself a duplicate. Offsets of 3 and 2 give 13, below 16, and count as the same water;
        // offsets of 4 and 0 give 16 and do not.
        for (int earlier = 0; earlier < slot && !duplicate; ++earlier) {
            const JWater* other = scene->m_pWaterList[earlier];
            if (other == nullptr) continue;
            const float dx = other->m_fX - water->m_fX;
            const float dz = other->m_fZ - water->m_fZ;
            duplicate = dx * dx + dz * dz < kSameWaterSquared;
        }
        // The argument is 1 only for the water whose height was used for the reflection.
        if (water->m_bDrawn == 0 && !duplicate) water->DrawSurface(slot == nearest ? 1 : 0);
        // Checked for duplicates and already drawn waters too; one visible water is enough to
        // request a reflection for the next call.
        if (renderer != nullptr && renderer->m_bPending == 0 && water->m_bVisible == 1)
            renderer->m_bPending = 1;
    }
}

void VeylApp::DrawBanner(DWORD dwNow) {
    // The signed difference works across the wrap of the millisecond counter: start 0xFFFFFF00 and
    // now 0x100 give 512. A start still in the future gives a negative value and the banner waits.
    if (g_dwBannerTime == 0 || static_cast<int32_t>(dwNow - g_dwBannerTime) <= 0) return;
    DWORD elapsed = dwNow - g_dwBannerTime;
    // Expiry is tested before the checks for text and interface, so a banner that is hidden still
    // runs out.
    if (elapsed > kBannerDurationMs) {
        g_dwBannerTime = 0;
        return;
    }
    if (g_pBannerText == nullptr || !g_bInterfaceShown || m_pFrameDevice == nullptr) return;
    // Half a sine wave over the banner's duration: alpha is 0 at the start, 180 at 2000 ms, 255 at
    // 4000 ms and back to 0 at 8000 ms. It stays within 0 to 255, so it fits the top byte of the
    // colour.
    int alpha = static_cast<int>(std::sin(elapsed * kPiDouble / kBannerDurationMs) * 255.0);
    D3DCOLOR colour = (static_cast<D3DCOLOR>(alpha) << 24) | kBannerColour;
    // Centres the label: a 1024 wide screen and a 200 wide label give 412.
    int x = (m_nScreenWidth - m_pFrameDevice->BannerLabelWidth()) / 2;
    int y = static_cast<int>(m_pFrameDevice->UIScaleY() * kBannerTop);
    m_pFrameDevice->DrawBannerLabel(x, y, colour);
}

void VeylApp::DrawFadeFrame(int nMode) {
    FrameDevice* device = m_pFrameDevice;
    if (device == nullptr) return;
    device->SetClearColor(0xFF000000);
    // Also called while the scene manager is being built, before the application holds it.
    const SPanel* panel = g_pObjectManager != nullptr ? g_pObjectManager->m_pFadePanel : nullptr;
    bool shown = panel != nullptr && panel->m_bVisible;
    // Inside an open frame the panel is drawn without BeginScene or EndScene, because whoever
    // opened the frame also ends it. Mode 0 outside a frame falls through and gets a frame of its
    // own, like mode 1.
    if (nMode == 0 && device->IsInScene()) {
        if (shown) {
            device->Clear();
            device->DrawPanel(*panel);
        }
        return;
    }
    if (nMode != 0 && nMode != 1) return;
    // Mode 1 inside an open frame ends here, since a second frame must not be opened within the
    // first.
    if (device->IsInScene() || !device->IsReady() || !device->BeginScene(0)) return;
    if (shown) {
        device->Clear();
        device->DrawPanel(*panel);
    }
    // Reached with a hidden panel too: the frame was begun above and has to be ended even if
    // nothing was drawn.
    device->EndScene(1);
}
