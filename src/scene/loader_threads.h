// The object-load and the character-load threads: they stream the zones the current scene asks for
// and finish pending character models while the main thread draws, sharing only the atomic flags
// and request fields of base/loading_state.h and the scene. A close that finds either busy is
// deferred and posted again by the loader.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win/win_types.h"

class JScene;

// A loader takes the current scene before working on it and lets it go afterwards. Null when no
// scene is current or the scene changed meanwhile (the loader then skips its pass).
JScene* ClaimCurrentScene(std::atomic<JScene*>& claim);
void ReleaseScene(std::atomic<JScene*>& claim);
// Returns once neither loader works on `scene`. A scene that is no longer current is never taken
// again, so this ends as soon as the loader's pass does.
void WaitForLoadersToLeave(const JScene* scene);

// Milliseconds the last strip load took (read by the scene's zone loader).
extern std::atomic<uint32_t> g_dwLastZoneLoadTime;
// 1 while the object loader serves the same request over several passes.
extern std::atomic<int> g_bLoaderWorkedLastRound;

// The object loader's work of one pass: serves the current scene's zone request when one is due.
// True when it served one (the idle pass sleeps instead).
bool ServeObjectRequest();
// The character loader's work of one pass: one load step of the current scene's characters.
void RunHumanLoadStep();

// The second character loader's work of one pass: the other half of the current scene's
// characters. Skipped (false) while its busy flag is set.
bool RunSecondHumanLoadStep();
// Starts the second character loader, a twin of the character loader that runs the other half
// every 500 ms. Nothing in the client starts it; StopLoaderThreads ends it too.
void StartSecondHumanLoadThread();
bool SecondHumanLoaderRunning();

// Starts the object-load and the character-load threads.
void StartLoaderThreads();
// Ends the loader threads (started by StartLoaderThreads, and the second character loader) and
// waits for them; the scene manager's destructor calls it after setting the loader state to 2.
void StopLoaderThreads();
// True while either thread runs.
bool LoaderThreadsRunning();
// Tests of other parts of the frame drive the loader flags themselves and switch the threads off;
// on by default.
void EnableLoaderThreads(bool bEnable);
