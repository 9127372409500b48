// What the login scene does when the voice client reports a successful login: list the servers,
// hide the account form and show the server panel. The login scene installs it; the voice link
// runs it on the current login scene.
#pragma once

#include <functional>

class JLoginScene;

// An empty function does nothing.
void SetVoiceLoginSceneAction(std::function<void(JLoginScene&)> action);
// The action installed last (empty when none).
const std::function<void(JLoginScene&)>& VoiceLoginSceneAction();
