// What the chat input sends besides the chat line itself (MSG_ChatMessage, chat_messages.h): the
// time query, the name request, the emote, the chat filters and the item link; and the chat modes'
// prefix characters. The operations are in chat_input.cpp and window_toggles.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// The chat input and its box, the mode button, the mode menu and its first entry (modes 0..6, then
// the loud mode's entry), the chat list's two size buttons.
inline constexpr int kChatInputId = 8195;
inline constexpr int kChatModeButton = 8293;
inline constexpr int kChatModeMenu = 8294;
inline constexpr int kChatModeEntryFirst = 8295;
inline constexpr int kChatLoudModeEntry = 8302;
inline constexpr int kChatListTaller = 8330;
inline constexpr int kChatListLower = 8331;
inline constexpr int kChatListSteps = 12;
// The longest line the input sends, and the longest name a name request takes.
inline constexpr int kChatInputLimit = 126;
inline constexpr int kNameRequestLimit = 15;
// The prefix characters a text may start with (a one-character text of them sends nothing).
inline constexpr char kChatPrefixCharacters[] = "/!@#$%^+&";

#pragma pack(push, 1)
struct MSG_TimeQuery {
    MSG_Header Header;
    int32_t nValue;  // 1
};

struct MSG_ChatFilters {
    MSG_Header Header;
    uint32_t dwMask;
};

// The item link: the item's slot, the chat mode and for a whisper the addressee; the text is not
// terminated when it fills its field.
struct MSG_ItemChat {
    MSG_Header Header;
    uint8_t byContainer;
    uint8_t bySlot;
    uint8_t byMode;
    uint8_t Unused15;
    char szName[16];
    char szText[128];
};
#pragma pack(pop)

static_assert(sizeof(MSG_TimeQuery) == 16);
static_assert(offsetof(MSG_TimeQuery, nValue) == 12);
static_assert(sizeof(MSG_ChatFilters) == 16);
static_assert(offsetof(MSG_ChatFilters, dwMask) == 12);
static_assert(sizeof(MSG_ItemChat) == 160);
static_assert(offsetof(MSG_ItemChat, byContainer) == 12);
static_assert(offsetof(MSG_ItemChat, bySlot) == 13);
static_assert(offsetof(MSG_ItemChat, byMode) == 14);
static_assert(offsetof(MSG_ItemChat, szName) == 16);
static_assert(offsetof(MSG_ItemChat, szText) == 32);

// The prefix character a chat mode puts into the input ('\0' for none).
char ChatModePrefix(int nMode);
// The mode of the loud voice in this edition: 10 in edition 3, else 9.
int LoudChatMode();
// Copies at most nLimit bytes of the terminated text, never ending on the first byte of a
// double-byte character; szOut must hold nLimit + 1 bytes.
void CopyChatText(char* szOut, const char* szText, int nLimit);
