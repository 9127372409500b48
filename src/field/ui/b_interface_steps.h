// The B layer's share of the in-game interface construction, in the order InitUIB runs it: the
// windows its handlers work with, then the head-up display's B form.
#pragma once

#include "field/ui/interface_binding.h"

class JFieldSceneB;

namespace field_ui::b {

// The timed notice, mount change, event panel, class pages, entry list, fishing, party-match,
// navigation windows, the dialogs, the keypad and the windows beside the bag.
void BuildWindows(JFieldSceneB& w, const Binder& b, const Screen& screen);
// The B Pran panel, the B status frame with its replaced buttons, the menu bar with its buttons,
// quick-slot bars and pop-ups, the experience bar, the sort pop-up and the skill-wait window.
void BuildHudForm(JFieldSceneB& w, const Binder& b, const Screen& screen);

}  // namespace field_ui::b
