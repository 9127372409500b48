// Chat lines: the chat message in the form both sides send it, the chat line that carries an item,
// and what deciding on and showing a line needs (the chat modes' colours and prefixes, the
// garbling of a foreign nation's text, the wrapping into chat rows). The handlers are in
// chat_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/item_instance.h"

class SListBox;

// Chat modes 0..10: 0 everyone near, 1 whisper, 9 and 10 the loud modes shown in their own list.
inline constexpr int kChatModeCount = 11;
inline constexpr int kChatModeWhisper = 1;
// The longest text a received line may have; the text field's own limit.
inline constexpr int kChatTextLimit = 90;
inline constexpr int kChatTextSize = 128;
inline constexpr int kChatNameSize = 16;
// A name counts at most this many bytes.
inline constexpr int kChatNameLimit = 14;

// The chat lists: everything but the loud modes, and the loud modes.
inline constexpr int kChatList = 8224;
inline constexpr int kLoudChatList = 24646;
// The seven filter toggles; the second one lets whispers through.
inline constexpr int kChatFilterFirst = 8285;
inline constexpr int kChatFilterCount = 7;
inline constexpr int kWhisperFilter = 8286;

// A chat row: its height, the icon field's width, its background, the indent of loud rows and the
// width the head and text of one row share.
inline constexpr int16_t kChatRowHeight = 16;
inline constexpr int16_t kChatRowIconWidth = 30;
inline constexpr uint32_t kChatRowBackground = 0xFF535353;
inline constexpr int kLoudChatIndent = 15;
inline constexpr int kChatRowWidth = 330;

#pragma pack(push, 1)
// 0x3C86 both ways. The header's sender id is the speaker.
struct MSG_ChatMessage {
    MSG_Header Header;
    uint8_t byMode;  // 0..10
    uint8_t Unused13;
    uint16_t wSubKind;  // mode 6: the caption 0..3; 1 also matters for garbling
    int16_t sFaction;   // 0 none, 1..1000 side 1, 1001..2000 side 2
    uint8_t Unused18[2];
    uint32_t dwColor;  // the mode's colour
    // The speaker; when the own character whispers, the addressee.
    char szName[kChatNameSize];
    char szText[kChatTextSize];
};

// 0x3C6F: a chat line with an item. Its zero-terminated text follows the fixed part.
struct MSG_ChatMessageEx {
    MSG_Header Header;
    char szName[kChatNameSize];
    int32_t nMode;
    uint16_t wSubKind;
    uint8_t Unused34[2];
    ItemInstance Item;
};
#pragma pack(pop)

static_assert(sizeof(MSG_ChatMessage) == 168);
static_assert(offsetof(MSG_ChatMessage, byMode) == 12);
static_assert(offsetof(MSG_ChatMessage, wSubKind) == 14);
static_assert(offsetof(MSG_ChatMessage, sFaction) == 16);
static_assert(offsetof(MSG_ChatMessage, dwColor) == 20);
static_assert(offsetof(MSG_ChatMessage, szName) == 24);
static_assert(offsetof(MSG_ChatMessage, szText) == 40);
static_assert(sizeof(MSG_ChatMessageEx) == 56);
static_assert(offsetof(MSG_ChatMessageEx, szName) == 12);
static_assert(offsetof(MSG_ChatMessageEx, nMode) == 28);
static_assert(offsetof(MSG_ChatMessageEx, wSubKind) == 32);
static_assert(offsetof(MSG_ChatMessageEx, Item) == 36);

// The colour a line of the mode carries (and a sent line is given); 0 for a mode outside 0..10.
uint32_t ChatModeColour(int nMode);
// The text number of the mode's prefix ("[%s]"), by the sub-kind for mode 6; 0 when it has none.
int ChatModePrefixText(int nMode, int nSubKind);
// Replaces every byte of the text by a letter, digit or '?' of the same position: the text keeps
// its length and holds no double-byte character afterwards.
void GarbleChatText(char* szText);
// Cuts a terminated text to at most nLimit bytes, one byte less where the cut would split a
// double-byte character.
void CutChatText(char* szText, int nLimit);

// One chat line as rows of a chat list: the text is split to nRowWidth minus the head's width (in
// text style 0), each part a row behind the head; later rows carry the head invisible (alpha 0)
// unless bHeadOnEveryRow. With an item every row carries a copy of it. The number of rows added.
struct ChatLineLook {
    uint32_t dwHeadColour = 0xFFFFFFFF;
    uint32_t dwTextColour = 0xFFFFFFFF;
    int nIndent = 0;
    bool bHeadOnEveryRow = false;
    const ItemInstance* pItem = nullptr;
};
// A white status line of the client's own (a tool's report): wrapped as the chat does its system
// texts; nothing without a list.
void AddStatusLine(SListBox* pList, const char* szText);
int AddChatLineRows(SListBox* pList, const char* szHead, const char* szText, int nRowWidth,
                    const ChatLineLook& look);
