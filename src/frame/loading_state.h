// The loading thread, its stages' factories and the loading screen's geometry; the values it
// shares with the loaders and the main thread are in base/loading_state.h.
#pragma once

#include <cstdint>
#include <functional>

#include "base/loading_state.h"
#include "scene/loader_threads.h"

class EffectManager;
class JBlur;

// Starts the loading thread that steps the loading progress from 0 to 99 (once; a running thread
// is left alone).
void StartStagedLoad();
// Ends the loading thread (wherever it is) and waits for it.
void StopStagedLoad();
// One pass of the loading thread's loop, without its sleep: the step of the current progress.
void StagedLoadStep();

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
