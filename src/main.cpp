// The client's entry point. Start-up and the main loop live in the frame; this only hands over.
#include "frame/deploy_settings.h"

int main(int argc, char** argv) {
    LoadDeploySettings();
    return 0;
}
