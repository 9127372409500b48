#include "frame/game_clock.h"

DWORD GameTime() {
    return 0;
}
