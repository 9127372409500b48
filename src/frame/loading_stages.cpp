// The loading stages as far as the application frame runs them: the second stage after the loading
// thread, the blur's switches and, until the mesh store and the texture lists are part of the
// program, a loading thread with nothing to load and a loading screen that only presents.
#include "data/strdef_table.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "frame/event_translator.h"
#include "frame/fmod_manager.h"
#include "frame/frame_device.h"
#include "frame/game_clock.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/options.h"
#include "frame/veyl_app.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"

namespace {

void LoadingFailed(VeylApp& app) {
    platform::MessageBoxA(app.m_hWnd, "Please Reinstall Client", "Data Crashed", MB_OK);
    if (app.m_hWnd != nullptr) platform::DestroyWindow(app.m_hWnd);
    platform::PostQuitMessage(0);
    app.m_hWnd = nullptr;
    g_hWnd = nullptr;
}

FModLink SoundLink(VeylApp& app) {
    FModLink link;
    link.now = [] { return GameTime(); };
    link.camera = [](SoundCamera& out) {
        JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
        if (camera == nullptr) return false;
        camera->GetEyePosition(&out.vEye);
        camera->GetDirection(&out.vDirection);
        camera->GetRightVector(&out.vSide);
        return true;
    };
    link.frame_rate = [&app] {
        return app.m_pFrameDevice != nullptr ? app.m_pFrameDevice->FramesPerSecond() : 0.0f;
    };
    link.sound_volume = [] { return g_Options.SoundVolume; };
    link.music = [] { return g_Options.Music; };
    return link;
}

}  // namespace

void StartStagedLoad() {
    // Nothing is loaded in stages yet: the loading screen's last frame ends the loading.
    g_nLoadingProgress.store(99);
}

void StartLoaderThreads() {}

void VeylApp::DrawLoadingScreen() {
    if (m_pFrameDevice != nullptr) m_pFrameDevice->EndScene(1);
    int expected = 99;
    g_nLoadingProgress.compare_exchange_strong(expected, 100);
}

void VeylApp::InitSecondStage() {
    m_bSecondStageDone = 1;
    if (g_nLoadingProgress.load() < 0) {
        LoadingFailed(*this);
        return;
    }

    if (g_Options.SoundVolume > 0) {
        if (m_pFModManager == nullptr) m_pFModManager = new FModManager(m_hWnd, SoundLink(*this));
        if (!m_pFModManager->LoadSoundLists()) {
            LoadingFailed(*this);
            return;
        }
        m_pFModManager->m_fEffectVolume = static_cast<float>(g_Options.SoundVolume * 0.01 * 255.0);
    }
    if (g_Options.Music > 0) {
        if (m_pFModManager == nullptr) m_pFModManager = new FModManager(m_hWnd, SoundLink(*this));
        m_pFModManager->LoadBGMList();
        m_pFModManager->m_fMusicVolume = static_cast<float>(g_Options.Music * 0.01 * 255.0);
        m_pFModManager->m_bMusicOn = 1;
    }

    m_pEventTranslator = new EventTranslator;
    m_pEventTranslator->InitInput(m_hWnd);
    if (!m_pEventTranslator->InitIme()) {
        LoadingFailed(*this);
        return;
    }

    if (m_pObjectManager == nullptr) {
        m_pObjectManager = new ObjectManager;
        if (!m_pObjectManager->m_bZoneChecksum && m_hWnd != nullptr) {
            platform::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        }
    }
}

void VeylApp::InitBlurEffect() {
    if (g_pBlur == nullptr) return;
    switch (g_Options.BlurEffect) {
        case 2:
            g_pBlur->m_bGlow = 1;
            break;
        case 3:
            g_pBlur->m_bGlow = 1;
            g_pBlur->m_bSimpleGlow = 1;
            break;
        case 0:
            g_pBlur->m_bGlow = 0;
            g_pBlur->m_bSimpleGlow = 0;
            break;
        default:
            break;
    }
}
