#include "frame/startup.h"

#include "base/cpsock.h"

#include <memory>

#include "base/edition.h"
#include "base/launcher.h"
#include "base/log.h"
#include "data/startup_tables.h"
#include "frame/edition_start.h"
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

// Asking has an effect: an answer of false means this call has just taken the lock, which
// ReleaseInstance gives back.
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
    // The leading :: is needed here and in the similar forwarders: without it the name would find
    // the member itself and recurse without end.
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

namespace {

int RunSteps(StartupServices& services, HINSTANCE hInstance, const char* command) {
    for (const char* file : kStaleFiles) services.RemoveStaleFile(file);
    services.SetSendBatching(false);
    // The edition comes before the code page that depends on it, and both are set before the
    // tables are loaded.
    g_nEdition = services.DetectEdition();
    platform::text::SetActiveCodePage(platform::text::CodePageForEdition(g_nEdition));
    services.ReplaceLauncherFiles();
    services.LoadStrDef();  // a missing text table leaves the texts empty
    // The server list is required, unlike the tables of LoadStrDef and LoadTCC, whose results are
    // not looked at.
    if (!services.ReadSL()) {
        ReportFatal("%s: %s, BASE_ReadSL failed and the start ends", kServerListFile,
                    FileFailureWords(kServerListFile));
        return 0;
    }
    services.LoadTCC();
    if (!services.InitEdition()) {
        ReportFatal(
            "The edition's start-up check refused the start (its service is closed for "
            "maintenance, or a client already runs): the start ends");
        return 0;
    }
    // Edition 1 reads its arguments before the instance check, the others after it, so for those a
    // start refused as a second client has parsed nothing.
    if (g_nEdition == 1) services.ParseLauncherArgs(command);
    // For editions 3, 5 and 6 the left side is false, so FindRunningClient is not called and takes
    // no lock.
    if (!AllowsSeveralClients(g_nEdition) && services.FindRunningClient()) {
        ReportFatal("Another client is running for this user: the start ends");
        return 0;
    }
    if (g_nEdition != 1) services.ParseLauncherArgs(command);
    if (!services.InitCom()) return 1;

    auto app = std::make_unique<VeylApp>();
    if (!services.CreateApp(*app, hInstance)) {
        // The step that failed has said why; this line is for one that could not.
        if (!FatalReported()) ReportFatal("The window and its devices could not be made: the start ends");
        return 0;
    }
    WriteLog("The client started: edition %d, %d x %d %s\r\n", g_nEdition, app->m_nScreenWidth,
             app->m_nScreenHeight, app->m_bFullScreen ? "full screen" : "windowed");
    services.HoldOffScreenSaver();
    int exit_code = services.RunApp(*app);
    // Logs the mapped code because RunStartup applies the same mapping to the raw value returned
    // below.
    WriteLog("The client ends (exit code %d)\r\n", FailureExitCode(exit_code));

    // The application is destroyed explicitly, so it is gone before the screen saver returns and
    // the next client may start.
    app.reset();
    services.RestoreScreenSaver();
    services.UninitCom();
    services.ReleaseInstance();
    return exit_code;
}

}  // namespace

int RunStartup(StartupServices& services, HINSTANCE hInstance, const char* command_line) {
    const char* command = command_line != nullptr ? command_line : "";
    // Clears what an earlier run in the same process left, so FatalReported in RunSteps speaks for
    // this start.
    ClearFatalReport();
    return FailureExitCode(RunSteps(services, hInstance, command));
}

int WinMain(HINSTANCE hInstance, HINSTANCE, char* lpCmdLine, int) {
    StartupServices services;
    return RunStartup(services, hInstance, lpCmdLine);
}

// Arguments "a" and "b" after the program name give "a b". Nothing is quoted, so one argument "a
// b" gives the same text; null entries are skipped.
std::string BuildCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    return line;
}
