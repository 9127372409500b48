// The loading stages without the loading thread: each call runs the step of the current progress
// on the calling thread (nothing in the client calls it).
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "platform/window/cursor.h"

void VeylApp::LoadStep() {
    const int progress = g_nLoadingProgress.load();
    if (progress < 0 || progress > 99) return;
    // Run on the window's thread, the step can show the loading cursor itself.
    platform::SetCursor(g_hCursors[kLoadingCursor]);
    StagedLoadStep();
}
