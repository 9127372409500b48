// The loading stages: the loading thread that steps the progress from 0 to 99 through the mesh
// store, the texture lists, the effect manager and the blur; the second stage run once it is done;
// and the blur's switches. The screen drawn meanwhile is in loading_screen.cpp.
#include <thread>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "effect/effect_manager.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "frame/event_translator.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/system/system.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "scene/frame_device.h"
#include "world/mesh_manager.h"

namespace {

// Shows the box first, while its owner window still exists, then destroys the window and queues
// the quit. InitSecondStage returns right after calling this, since everything it would go on to
// make relies on the window.
void LoadingFailed(VeylApp& app) {
    // The step that failed has named its file; this line is for one that could not.
    if (!FatalReported()) ReportFatal("The data failed to load: the client ends");
    platform::MessageBoxA(app.m_hWnd, "Please Reinstall Client", "Data Crashed", MB_OK);
    if (app.m_hWnd != nullptr) platform::DestroyWindow(app.m_hWnd);
    platform::PostQuitMessage(0);
    // Both copies of the handle are cleared so that later tests for a null window do not pass on a
    // destroyed one.
    app.m_hWnd = nullptr;
    g_hWnd = nullptr;
}

// Hands the sound manager functions instead of values, so each call reads the options, camera and
// frame rate of that moment. The lambda for the frame rate holds a reference to the app, so the
// app must outlive the link.
FModLink SoundLink(VeylApp& app) {
    FModLink link;
    link.now = [] { return GameTime(); };
    link.camera = [](SoundCamera& out) {
        // Looked up at each call because the manager or its camera may not exist yet; the false
        // return then leaves `out` unwritten.
        JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
        if (camera == nullptr) return false;
        camera->GetEyePosition(&out.vEye);
        camera->GetDirection(&out.vDirection);
        camera->GetUpVector(&out.vTop);
        return true;
    };
    link.frame_rate = [&app] {
        return app.m_pFrameDevice != nullptr ? app.m_pFrameDevice->FramesPerSecond() : 0.0f;
    };
    link.sound_volume = [] { return g_Options.SoundVolume; };
    link.music = [] { return g_Options.Music; };
    return link;
}

// Also the polling interval at 99, where the thread has no step left and only waits for the stop
// flag or a progress outside 0 to 99.
constexpr uint32_t kStagedSleepMs = 10;

// Destroying a joinable std::thread terminates the process, so StopStagedLoad has to run before
// exit even when the loop has already ended by itself.
std::thread g_StagedThread;
std::atomic<bool> g_bStagedStop{false};

// Returned by reference so that the setter can assign through it; being a local static, it is
// built on first use, whatever file asks first.
EffectManagerFactory& EffectFactory() {
    static EffectManagerFactory factory;
    return factory;
}

BlurFactory& MakeBlurFactory() {
    static BlurFactory factory;
    return factory;
}

// The -1 ends the thread's loop through its range check and sends InitSecondStage into its failure
// path.
void Fail() {
    g_nLoadingProgress.store(-1);
}

// The effect manager and its definition tables; false when a table that must be there is not.
bool LoadEffects(VeylApp& app) {
    // A factory that was set may return null, which is why the pointer is tested below.
    EffectManager* effects = EffectFactory() ? EffectFactory()() : new EffectManager;
    app.m_pEffectManager = effects;
    if (effects == nullptr) return false;
    if (g_pMeshManager != nullptr) g_pMeshManager->CreateDecalPool();
    using Loader = int (EffectManager::*)();
    // Called in this order; the first loader that returns 0 ends the stage, and the ones after it
    // are not run.
    static constexpr Loader kRequired[] = {
        &EffectManager::LoadSwing,       &EffectManager::LoadBillEffect,    &EffectManager::LoadPartEffect,
        &EffectManager::LoadMeshEffect,  &EffectManager::LoadSkinEffect,    &EffectManager::LoadTailEffect,
        &EffectManager::LoadDecalEffect, &EffectManager::LoadContainEffect, &EffectManager::LoadSkillEffect,
    };
    for (Loader load : kRequired) {
        if (!(effects->*load)()) return false;
    }
    // Nothing is checked for these two, so they cannot fail the stage.
    effects->LoadMobEffect();
    effects->LoadEffects();
    return true;
}

// A blur switched off counts as success: nothing is made, g_pBlur is not touched here and the
// progress still moves on.
bool CreateBlur(VeylApp& app) {
    if (g_Options.BlurEffect == 0 || g_nBlurEffectAtStart == 0) return true;
    JBlur* blur = MakeBlurFactory() ? MakeBlurFactory()() : new JBlur;
    g_pBlur = blur;
    if (blur == nullptr || !blur->Init()) {
        ReportFatal("The full-screen blur cannot be made: the loading ends");
        return false;
    }
    // Works on g_pBlur, so it has to follow the assignment above.
    app.InitBlurEffect();
    return true;
}

// The stop flag and the progress are looked at only between steps, so a long step runs to its end
// before the thread can leave.
void StagedLoadThread() {
    while (!g_bStagedStop.load()) {
        const int progress = g_nLoadingProgress.load();
        if (progress < 0 || progress > 99) break;
        StagedLoadStep();
        platform::SleepMs(kStagedSleepMs);
    }
}

}  // namespace

void SetEffectManagerFactory(EffectManagerFactory factory) {
    EffectFactory() = std::move(factory);
}

void SetBlurFactory(BlurFactory factory) {
    MakeBlurFactory() = std::move(factory);
}

void StagedLoadStep() {
    VeylApp* app = App();
    const int progress = g_nLoadingProgress.load();
    if (progress < 0 || progress > 99 || app == nullptr) return;
    // The loading cursor was shown by the main thread before the thread started: cursors belong
    // to the window's thread.
    if (progress < 60) {
        RenderDevice* device = g_pRenderDevice;
        if (device == nullptr ? !InitMeshManager(nullptr) : !device->InitMeshManager()) Fail();
    } else if (progress == 60) {
        if (g_pTextureManager != nullptr) {
            if (app->m_byMemoryClass > 1) g_pTextureManager->PreloadCharacterTextures();
            g_pTextureManager->GetUITexture(36);
            g_pTextureManager->GetUITexture(37);
        }
        g_nLoadingProgress.store(70);
    } else if (progress == 70) {
        g_nLoadingProgress.store(80);
    } else if (progress == 80) {
        if (!LoadEffects(*app)) {
            Fail();
            return;
        }
        g_nLoadingProgress.store(95);
    } else if (progress == 95) {
        if (!CreateBlur(*app)) {
            Fail();
            return;
        }
        g_nLoadingProgress.store(99);
    }
}

void StartStagedLoad() {
    // A thread that has finished but was not joined is still joinable, so a new start needs
    // StopStagedLoad first.
    if (g_StagedThread.joinable()) return;
    // Cleared before the thread exists; a flag left over from an earlier stop would end the new
    // loop at once.
    g_bStagedStop.store(false);
    g_StagedThread = std::thread(StagedLoadThread);
}

// Harmless when no thread was started. It must not be called from the loading thread, which cannot
// join itself.
void StopStagedLoad() {
    g_bStagedStop.store(true);
    if (g_StagedThread.joinable()) g_StagedThread.join();
}

void VeylApp::InitSecondStage() {
    // Set before anything can fail, so it says that this stage was entered, not that it succeeded.
    m_bSecondStageDone = 1;
    if (g_nLoadingProgress.load() < 0) {
        LoadingFailed(*this);
        return;
    }

    if (g_pMeshManager != nullptr) {
        // Their results are not looked at: without them heights fall back to the terrain.
        g_pMeshManager->InitVehicleNavi();
        g_pMeshManager->LoadNaviMeshData("Env\\NaviMeshData.nvi");
        g_pMeshManager->CreateTerrainGridBuffers();
    }

    if (g_Options.SoundVolume > 0) {
        // Whichever of sound and music is on first creates the manager and the other reuses it;
        // with both at 0 none is made here.
        if (m_pFModManager == nullptr) m_pFModManager = new FModManager(m_hWnd, SoundLink(*this));
        if (!m_pFModManager->LoadSoundLists()) {
            ReportFatal("%s: %s, the sound lists failed and the loading ends", kEnvSoundList,
                        FileFailureWords(kEnvSoundList));
            LoadingFailed(*this);
            return;
        }
        // Turns a percentage into the range 0 to 255: an option of 50 gives 50 * 0.01 * 255 =
        // 127.5.
        m_pFModManager->m_fEffectVolume = static_cast<float>(g_Options.SoundVolume * 0.01 * 255.0);
    }
    if (g_Options.Music > 0) {
        if (m_pFModManager == nullptr) m_pFModManager = new FModManager(m_hWnd, SoundLink(*this));
        // Unlike the sound lists, the music list is not checked, so the client goes on whatever
        // comes of it.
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
            ReportFatal("Env\\CData.bin: the zone checksum table failed and the client closes");
            // Posted, not acted on here: the rest of this method still runs before the message
            // loop sees the close.
            platform::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        }
    }

    // The loading screen's pictures are not needed again until something fetches them.
    if (g_pTextureManager != nullptr) {
        for (int i : {9, 10, 11}) g_pTextureManager->ReleaseUITexture(i);
    }
}

// Turns the option into the blur's two switches; does nothing when CreateBlur made no blur. Option
// 1, like any value not listed, leaves both switches as they are.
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
