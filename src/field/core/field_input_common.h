// What the in-game scene's input, routing and steering files share: the hot-key table's keys and
// held state, the focused edit field, the cut-scene's hold on the player, riding, and small
// messages of whole 32-bit values. Private to the scene's files.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/app_state.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "data/object_manager_state.h"
#include "field/messages/message_sending.h"
#include "scene/event_translator_state.h"
#include "scene/jscene.h"
#include "ui/scontrol.h"
#include "ui/scontrol_container.h"
#include "world/jhuman.h"

namespace field_input {

// The key of a hot-key entry; -1 (no key) without the translator or for an entry outside the table.
inline int HotKeyCode(int nEntry) {
    const EventTranslatorState* translator = g_pEventTranslator;
    if (translator == nullptr || nEntry < 0 || nEntry >= kHotKeyCount) return -1;
    return translator->m_HotKey[nEntry].byKey;
}

// The entry's key is held now.
inline bool HotKeyHeld(int nEntry) {
    const int key = HotKeyCode(nEntry);
    return key >= 0 && g_pEventTranslator->m_nKeyState[key] != 0;
}

// Held together with the entry's own modifier.
inline bool HotKeyHeldWithModifier(int nEntry) {
    return HotKeyHeld(nEntry) &&
           g_pEventTranslator->m_nModifier == g_pEventTranslator->m_HotKey[nEntry].byModifier;
}

// An editable text field of the scene has the focus: typing never steers.
inline bool EditFieldFocused(const JScene& scene) {
    const SControlContainer* container = scene.m_pControlContainer;
    return container != nullptr && container->m_pFocus != nullptr &&
           container->m_pFocus->m_nKind == kControlKindEditBox;
}

// A cut-scene of the scene manager holds the player (its step gives no control).
inline bool EventHoldsPlayer() {
    return g_pObjectManager != nullptr && g_pObjectManager->EventBlocksInput();
}

}  // namespace field_input
