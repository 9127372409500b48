// The values the loading thread, the two loader threads and the main thread share without locks.
#pragma once

#include <atomic>
#include <cstdint>

class JScene;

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
