// The program's start and end in the fixed order: stale files, the edition, the start-up tables,
// the edition's settings, the single-instance rule, the launcher's hand-off, then the application
// object and its main loop, and afterwards the shutdown in reverse.
#pragma once

#include <string>

#include "platform/win/win_types.h"

class VeylApp;

// The connection's send batching, on in its initial data; start-up switches it off so every
// message leaves at once.
void SetSendBatching(bool on);

// True when another client is running (the window titled "VeylClient"); when none is, this client
// takes the title's lock so the next one finds it.
bool FindRunningClient();

// Every step the start-up flow takes, in one place so tests can put fakes in their stead. The
// defaults are the real steps.
class StartupServices {
public:
    virtual ~StartupServices() = default;
    virtual void RemoveStaleFile(const char* game_path);
    virtual void SetSendBatching(bool on);
    virtual int DetectEdition();
    virtual void ReplaceLauncherFiles();
    virtual int LoadStrDef();
    virtual int ReadSL();
    virtual int LoadTCC();
    virtual int InitEdition();
    virtual void ParseLauncherArgs(const char* command_line);
    virtual bool FindRunningClient();
    // Linux has no COM: this always succeeds, and keeps its place so the failure exit stays.
    virtual bool InitCom();
    virtual int CreateApp(VeylApp& app, HINSTANCE hInstance);
    virtual int RunApp(VeylApp& app);
    // Screen saver and display sleep, held off while the main loop runs.
    virtual void HoldOffScreenSaver();
    virtual void RestoreScreenSaver();
    virtual void UninitCom();
    virtual void ReleaseInstance();
};

// The start-up flow with the given steps; returns the process exit code: the main loop's, 0 when
// the start is abandoned, 1 when COM cannot be initialised.
int RunStartup(StartupServices& services, HINSTANCE hInstance, const char* command_line);

// The program entry with the real steps.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine, int nCmdShow);

// The command-line text the launcher's hand-off reads: the arguments after the program's name,
// joined by single blanks.
std::string BuildCommandLine(int argc, char** argv);
