// Stand-ins for start-up steps whose modules are not in the program yet. Each is replaced by the
// real one when its module lands, and this file goes with the last of them.
#include "data/startup_tables.h"
#include "frame/startup.h"
#include "frame/veyl_app.h"
#include "platform/fs/path_resolver.h"

int BASE_LoadStrDef() {
    return 0;
}

int BASE_ReadSL() {
    return platform::fs::Exists("SL.bin") ? 1 : 0;
}

int BASE_LoadTCC() {
    return 0;
}

void SetSendBatching(bool) {}

int VeylApp::Create(HINSTANCE) {
    return 1;
}

int VeylApp::Run() {
    return 0;
}
