#include "frame/startup.h"

#include "frame/cpsock.h"

#include <memory>

#include "data/startup_tables.h"
#include "frame/edition.h"
#include "frame/launcher.h"
#include "frame/veyl_app.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/single_instance.h"
#include "platform/text/code_page.h"
#include "platform/window/screen_saver.h"

void SetSendBatching(bool on) {
    g_bSendBatching = on ? 1 : 0;
}

namespace {

// Files of earlier versions that must not be found by this one.
constexpr const char* kStaleFiles[] = {
    "bgm\\HelpMe.mp3", "bgm\\OpenEyes.mp3", "bgm\\TalkToMe.mp3", "bgm\\Whitehall.mp3", "ItemList1.bin",
};

bool AllowsSeveralClients(int edition) {
    return edition == 3 || edition == 5 || edition == 6;
}

}  // namespace

bool FindRunningClient() {
    return !platform::HoldSingleInstance(kVeylWindowTitle);
}

void StartupServices::RemoveStaleFile(const char* game_path) {
    platform::fs::RemoveFile(game_path);
}
void StartupServices::SetSendBatching(bool on) {
    ::SetSendBatching(on);
}
int StartupServices::DetectEdition() {
    return ::DetectEdition();
}
void StartupServices::ReplaceLauncherFiles() {
    ::ReplaceLauncherFiles();
}
int StartupServices::LoadStrDef() {
    return BASE_LoadStrDef();
}
int StartupServices::ReadSL() {
    return BASE_ReadSL();
}
int StartupServices::LoadTCC() {
    return BASE_LoadTCC();
}
int StartupServices::InitEdition() {
    return ::InitEdition();
}
void StartupServices::ParseLauncherArgs(const char* command_line) {
    ::ParseLauncherArgs(command_line);
}
bool StartupServices::FindRunningClient() {
    return ::FindRunningClient();
}
bool StartupServices::InitCom() {
    return true;
}
int StartupServices::CreateApp(VeylApp& app, HINSTANCE hInstance) {
    return app.Create(hInstance);
}
int StartupServices::RunApp(VeylApp& app) {
    return app.Run();
}
void StartupServices::HoldOffScreenSaver() {
    platform::HoldOffScreenSaver();
}
void StartupServices::RestoreScreenSaver() {
    platform::RestoreScreenSaver();
}
void StartupServices::UninitCom() {}
void StartupServices::ReleaseInstance() {
    platform::ReleaseSingleInstance();
}

int RunStartup(StartupServices& services, HINSTANCE hInstance, const char* command_line) {
    const char* command = command_line != nullptr ? command_line : "";

    for (const char* file : kStaleFiles) services.RemoveStaleFile(file);
    services.SetSendBatching(false);
    g_nEdition = services.DetectEdition();
    platform::text::SetActiveCodePage(platform::text::CodePageForEdition(g_nEdition));
    services.ReplaceLauncherFiles();
    services.LoadStrDef();  // a missing text table leaves the texts empty
    if (!services.ReadSL()) return 0;
    services.LoadTCC();
    if (!services.InitEdition()) return 0;
    if (g_nEdition == 1) services.ParseLauncherArgs(command);
    if (!AllowsSeveralClients(g_nEdition) && services.FindRunningClient()) return 0;
    if (g_nEdition != 1) services.ParseLauncherArgs(command);
    if (!services.InitCom()) return 1;

    auto app = std::make_unique<VeylApp>();
    if (!services.CreateApp(*app, hInstance)) return 0;
    services.HoldOffScreenSaver();
    int exit_code = services.RunApp(*app);

    app.reset();
    services.RestoreScreenSaver();
    services.UninitCom();
    services.ReleaseInstance();
    return exit_code;
}

int WinMain(HINSTANCE hInstance, HINSTANCE, char* lpCmdLine, int) {
    StartupServices services;
    return RunStartup(services, hInstance, lpCmdLine);
}

std::string BuildCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    return line;
}
