// The NPC dialogue's messages: choices opened, one choice, choices cleared, the talk ended. The
// handlers are in npc_talk_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// Choice kinds: the server's kind 8 asks for a page-back choice before it; 55 and 56 are the
// client's own page-forward and page-back choices.
inline constexpr int kChoiceAsksPageBack = 8;
inline constexpr int kChoicePageForward = 55;
inline constexpr int kChoicePageBack = 56;
inline constexpr int kDialogueButtons = 6;

#pragma pack(push, 1)
struct MSG_DialogueOpen {
    MSG_Header Header;
    int16_t sPartnerId;
};

struct MSG_DialogueChoice {
    MSG_Header Header;
    int32_t nKind;
    int32_t nValue;
    char szText[64];  // need not end in a zero
    uint32_t dwColour;
};
#pragma pack(pop)

static_assert(sizeof(MSG_DialogueOpen) == 14);
static_assert(sizeof(MSG_DialogueChoice) == 88);
static_assert(offsetof(MSG_DialogueChoice, szText) == 20);
static_assert(offsetof(MSG_DialogueChoice, dwColour) == 84);
