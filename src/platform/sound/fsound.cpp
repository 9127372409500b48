/*
 * Picks the backend behind the FSOUND_* calls: the installed one, held by a non-owning pointer, or
 * a default built on first use.
 */
#include "platform/sound/fsound.h"

namespace platform::sound {
namespace {

FSoundBackend* g_installed = nullptr;

FSoundBackend& DefaultBackend() {
    static std::unique_ptr<FSoundBackend> backend = CreateSdlFSoundBackend();
    return *backend;
}

}  // namespace

FSoundBackend& CurrentFSoundBackend() {
    return g_installed ? *g_installed : DefaultBackend();
}

void SetFSoundBackend(FSoundBackend* backend) {
    g_installed = backend;
}

}  // namespace platform::sound
