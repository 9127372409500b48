// The client's entry point: the launcher's arguments become the command-line text the start-up
// reads, the deployment settings are loaded, and the start-up flow runs the program.
#include <string>

#include "base/cpsock.h"
#include "base/deploy_settings.h"
#include "frame/startup.h"
#include "platform/system/termination_signals.h"

int main(int argc, char** argv) {
    platform::CatchTerminationSignals();
    std::string command_line = BuildCommandLine(argc, argv);
    // Without the shared scramble table the client still starts; the servers then refuse it. The
    // log names what is missing (a settings file not read names only itself).
    if (LoadDeploySettings()) LoadMessageScrambleTable();
    return WinMain(nullptr, nullptr, command_line.data(), 1);
}
