#include "base/game_clock.h"

#include "base/timer_manager.h"

DWORD GameTime() {
    return g_pTimerManager != nullptr ? static_cast<DWORD>(g_pTimerManager->GetTime()) : 0;
}
