#include "scene/loader_threads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/loading_state.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"
#include "render/render_answers.h"
#include "scene/jscene.h"
#include "world/jhuman_container.h"

std::atomic<uint32_t> g_dwLastZoneLoadTime{0};
std::atomic<int> g_bLoaderWorkedLastRound{0};

namespace {

// The render device asks whether the client is closing: the loaders' exit request says so.
class LoadingRenderAnswers final : public IRenderLoading {
public:
    bool ClientClosing() const override { return g_bLoaderExitRequest.load(std::memory_order_acquire) != 0; }
};

LoadingRenderAnswers g_LoadingRenderAnswers;
[[maybe_unused]] const bool g_bLoadingRenderAnswersSet = (g_pRenderLoading = &g_LoadingRenderAnswers, true);

}  // namespace

// The claim is published before the current scene is read again; the main thread replaces the
// current scene before it looks at the claims. With both in sequentially consistent order either
// the loader sees the new scene and backs off, or the main thread sees the claim and waits.
JScene* ClaimCurrentScene(std::atomic<JScene*>& claim) {
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr) return nullptr;
    claim.store(scene);
    if (g_pCurrentScene.load() != scene) {
        claim.store(nullptr);
        return nullptr;
    }
    return scene;
}

void ReleaseScene(std::atomic<JScene*>& claim) {
    claim.store(nullptr);
}

void WaitForLoadersToLeave(const JScene* scene) {
    if (scene == nullptr) return;
    while (g_pObjectLoaderScene.load() == scene || g_pHumanLoaderScene.load() == scene ||
           g_pSecondHumanLoaderScene.load() == scene) {
        platform::SleepMs(1);
    }
}

namespace {

constexpr uint32_t kObjectIdleMs = 100;
constexpr uint32_t kHumanPassMs = 500;
constexpr uint32_t kHumanExitMs = 200;

// Only the shutdown wake-up uses the lock; what the loaders share with the main thread is atomic.
std::mutex g_WakeMutex;
std::condition_variable g_Wake;
std::atomic<bool> g_bStop{false};
std::atomic<bool> g_bEnabled{true};
std::thread g_ObjectThread;
std::thread g_HumanThread;
std::thread g_SecondHumanThread;

void LoaderSleep(uint32_t ms) {
    std::unique_lock<std::mutex> lock(g_WakeMutex);
    g_Wake.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_bStop.load(); });
}

void PostClose(HWND hWnd) {
    if (hWnd != nullptr) platform::PostMessage(hWnd, WM_CLOSE, 0, 0);
    g_nLoaderState.store(2);
    g_nLoaderState2.store(2);
}

void ObjectLoadThread(HWND hWnd) {
    while (g_nLoaderState.load() < 2 && !g_bStop.load()) {
        g_bObjectLoadBusy.store(1);
        if (!ServeObjectRequest()) {
            g_bLoaderWorkedLastRound.store(0);
            LoaderSleep(kObjectIdleMs);
        }
        g_bObjectLoadBusy.store(0);
        if (g_bLoaderExitRequest.load()) {
            PostClose(hWnd);
            break;
        }
    }
}

void HumanLoadThread(HWND hWnd) {
    while (!g_bLoaderExitRequest.load() && !g_bStop.load()) {
        g_bHumanLoadBusy.store(1);
        RunHumanLoadStep();
        g_bHumanLoadBusy.store(0);
        if (g_bLoaderExitRequest.load()) PostClose(hWnd);
        LoaderSleep(kHumanPassMs);
    }
    // Ended by a deferred close: post it once more. Ended by the scene manager going: nothing to
    // close.
    if (g_bLoaderExitRequest.load()) PostClose(hWnd);
    g_bHumanLoadBusy.store(0);
    LoaderSleep(kHumanExitMs);
}

void SecondHumanLoadThread(HWND hWnd) {
    while (!g_bLoaderExitRequest.load() && !g_bStop.load()) {
        RunSecondHumanLoadStep();
        if (g_bLoaderExitRequest.load()) PostClose(hWnd);
        LoaderSleep(kHumanPassMs);
    }
    if (g_bLoaderExitRequest.load()) PostClose(hWnd);
    LoaderSleep(kHumanExitMs);
}

// The window is taken when a thread starts: the main thread may clear its handles while a loader
// posts.
HWND LoaderWindow() {
    return g_pApp != nullptr && g_pApp->m_hWnd != nullptr ? g_pApp->m_hWnd : g_hWnd;
}

void RunStripLoad(JScene& scene, int request) {
    switch (request) {
        case 1:
            scene.ThreadLoadZoneStripB();
            break;
        case 5:
            scene.ThreadLoadZoneStripC();
            break;
        case 9:
            scene.ThreadLoadZoneStripA();
            break;
        case 13:
            scene.ThreadLoadZoneStripD();
            break;
        default:
            break;
    }
}

}  // namespace

bool ServeObjectRequest() {
    JScene* scene = ClaimCurrentScene(g_pObjectLoaderScene);
    if (scene == nullptr) return false;
    const uint32_t requested = scene->m_dwLoadRequestTime.load();
    const bool due = scene->m_nLoadRequest.load() != 0 && g_nLoaderState.load() == 1 && requested != 0 &&
                     static_cast<uint32_t>(GameTime() - requested) >= 1;
    if (due) {
        const uint32_t start = platform::GetTickMs();
        if (g_bLoaderWorkedLastRound.load() && scene->CheckNeighbourZones() == 0) {
            scene->m_byZoneLoadState.store(0);
            scene->m_nLoadRequest.store(0);
            scene->m_dwLoadRequestTime.store(0);
        }
        g_bLoaderWorkedLastRound.store(1);
        RunStripLoad(*scene, scene->m_nLoadRequest.load());
        g_dwLastZoneLoadTime.store(platform::GetTickMs() - start);
    }
    ReleaseScene(g_pObjectLoaderScene);
    return due;
}

void RunHumanLoadStep() {
    JScene* scene = ClaimCurrentScene(g_pHumanLoaderScene);
    if (scene == nullptr) return;
    if (scene->m_pHumanContainer != nullptr) scene->m_pHumanContainer->LoadPendingHalf();
    ReleaseScene(g_pHumanLoaderScene);
}

bool RunSecondHumanLoadStep() {
    int idle = 0;
    if (!g_bSecondHumanLoadBusy.compare_exchange_strong(idle, 1)) return false;
    if (JScene* scene = ClaimCurrentScene(g_pSecondHumanLoaderScene)) {
        if (scene->m_pHumanContainer != nullptr) scene->m_pHumanContainer->LoadPendingOtherHalf();
        ReleaseScene(g_pSecondHumanLoaderScene);
    }
    g_bSecondHumanLoadBusy.store(0);
    return true;
}

void StartLoaderThreads() {
    if (!g_bEnabled.load() || LoaderThreadsRunning()) return;
    HWND window = LoaderWindow();
    g_bStop.store(false);
    g_ObjectThread = std::thread(ObjectLoadThread, window);
    g_HumanThread = std::thread(HumanLoadThread, window);
}

void StopLoaderThreads() {
    {
        std::lock_guard<std::mutex> lock(g_WakeMutex);
        g_bStop.store(true);
    }
    g_Wake.notify_all();
    if (g_ObjectThread.joinable()) g_ObjectThread.join();
    if (g_HumanThread.joinable()) g_HumanThread.join();
    if (g_SecondHumanThread.joinable()) g_SecondHumanThread.join();
}

void StartSecondHumanLoadThread() {
    if (!g_bEnabled.load() || SecondHumanLoaderRunning()) return;
    g_bStop.store(false);
    g_SecondHumanThread = std::thread(SecondHumanLoadThread, LoaderWindow());
}

bool SecondHumanLoaderRunning() {
    return g_SecondHumanThread.joinable();
}

bool LoaderThreadsRunning() {
    return g_ObjectThread.joinable() || g_HumanThread.joinable();
}

void EnableLoaderThreads(bool bEnable) {
    g_bEnabled.store(bEnable);
}
