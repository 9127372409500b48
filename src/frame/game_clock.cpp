/*
 * Reads the timer manager's time, or 0 without one.
 */
#include "frame/game_clock.h"

#include "frame/timer_manager.h"

DWORD GameTime() {
    return g_pTimerManager != nullptr ? static_cast<DWORD>(g_pTimerManager->GetTime()) : 0;
}
