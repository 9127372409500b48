// The values the loading thread, the two loader threads and the main thread share without locks,
// and the hand-over that keeps a loader from working on a scene that is being deleted.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

class JScene;
class EffectManager;
class JBlur;

// 0 to 99 while the loading thread works, 100 once loaded, -1 when loading failed.
extern std::atomic<int> g_nLoadingProgress;

// 1 while threaded loading is on; 2 tells the loaders to stop. The second value follows the first.
extern std::atomic<int> g_nLoaderState;
extern std::atomic<int> g_nLoaderState2;
// 1 while the object-load or the character-load thread is inside a pass.
extern std::atomic<int> g_bObjectLoadBusy;
extern std::atomic<int> g_bHumanLoadBusy;
// 1 while the second character loader (never started by the client) is inside a pass.
extern std::atomic<int> g_bSecondHumanLoadBusy;
// Set by a close that found a loader busy; the loader posts the close again. Never cleared.
extern std::atomic<int> g_bLoaderExitRequest;

// The scene each loader works on right now (null when none).
extern std::atomic<JScene*> g_pObjectLoaderScene;
extern std::atomic<JScene*> g_pHumanLoaderScene;
extern std::atomic<JScene*> g_pSecondHumanLoaderScene;

// A loader takes the current scene before working on it and lets it go afterwards. Null when no
// scene is current or the scene changed meanwhile (the loader then skips its pass).
JScene* ClaimCurrentScene(std::atomic<JScene*>& claim);
void ReleaseScene(std::atomic<JScene*>& claim);
// Returns once neither loader works on `scene`. A scene that is no longer current is never taken
// again, so this ends as soon as the loader's pass does.
void WaitForLoadersToLeave(const JScene* scene);

// Starts the loading thread that steps the loading progress from 0 to 99 (once; a running thread
// is left alone).
void StartStagedLoad();
// Ends the loading thread (wherever it is) and waits for it.
void StopStagedLoad();
// One pass of the loading thread's loop, without its sleep: the step of the current progress.
void StagedLoadStep();
// Starts the object-load and the character-load threads.
void StartLoaderThreads();

// What the loading thread creates at its effect and blur stages; tests give their own. An empty
// function restores the client's.
using EffectManagerFactory = std::function<EffectManager*()>;
void SetEffectManagerFactory(EffectManagerFactory factory);
using BlurFactory = std::function<JBlur*()>;
void SetBlurFactory(BlurFactory factory);

// The loading screen's geometry for a screen size, its resolution index and the progress.
struct LoadingSpriteRect {
    int nSpriteType;
    int nFrame;
    float x, y, w, h;
};
struct LoadingScreenLayout {
    LoadingSpriteRect background;
    float fScale;
    LoadingSpriteRect bar;
    LoadingSpriteRect barEnd;
};
LoadingScreenLayout ComputeLoadingScreen(int nWidth, int nHeight, int nResolution, int nProgress);
// The corner picture of the given size, at the bottom right.
LoadingSpriteRect LoadingCornerPicture(int nWidth, int nHeight, int nPictureWidth, int nPictureHeight);
// Where the tip's title starts for a longest line of `nLongest` characters.
int LoadingTipX(int nWidth, int nLongest);

// The logos shown before the loading screen in some editions: one step per frame.
struct LogoStep {
    enum Kind { kDone, kLogo, kBlack } kind;
    int nLogo;
    int nAlpha;
};
LogoStep NextLogoStep(uint32_t& dwStartTime, uint8_t& byLogoIndex, int nEdition, uint32_t dwNow);
