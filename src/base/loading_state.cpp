#include "base/loading_state.h"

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
