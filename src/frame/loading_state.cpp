#include "frame/loading_state.h"

#include "platform/system/system.h"
#include "render/render_answers.h"
#include "scene/jscene.h"

std::atomic<int> g_nLoadingProgress{0};
std::atomic<int> g_nLoaderState{1};
std::atomic<int> g_nLoaderState2{1};
std::atomic<int> g_bObjectLoadBusy{0};
std::atomic<int> g_bHumanLoadBusy{0};
std::atomic<int> g_bSecondHumanLoadBusy{0};
std::atomic<int> g_bLoaderExitRequest{0};
std::atomic<JScene*> g_pObjectLoaderScene{nullptr};
std::atomic<JScene*> g_pHumanLoaderScene{nullptr};
std::atomic<JScene*> g_pSecondHumanLoaderScene{nullptr};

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
