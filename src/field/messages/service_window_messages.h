// The service windows the server opens and closes by window kind, the NPC talk and the NPC menu.
// The handlers are in service_window_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// NPC menu kinds.
inline constexpr int kNpcMenuTrainer = 11;
inline constexpr int kNpcMenuItems = 12;
inline constexpr int kNpcMenuStored = 13;
inline constexpr int kNpcMenuSpecial = 14;
inline constexpr int kNpcMenuEntries = 40;

// Set by the start-up: kind 7 opens window 21841 in place of the item-processing window.
extern uint8_t g_byProcessWindowOption;

#pragma pack(push, 1)
// Both directions of 0x3048 and the client's 0x3010 (kinds 27 and 37); the server's 0x3010 too.
struct CloseWindowNoticeMessage {
    MSG_Header Header;
    int32_t nWindowKind;
};

struct MSG_NpcTalk {
    MSG_Header Header;
    int32_t nPartnerId;
};

struct MSG_NpcMenu {
    MSG_Header Header;
    int16_t sNpcId;
    uint16_t wMenuKind;
    int16_t sEntries[kNpcMenuEntries];  // item ids (kind 12) or skill ids; 0 empty
};
#pragma pack(pop)

static_assert(sizeof(CloseWindowNoticeMessage) == 16);
static_assert(sizeof(MSG_NpcTalk) == 16);
static_assert(sizeof(MSG_NpcMenu) == 96);
static_assert(offsetof(MSG_NpcMenu, sEntries) == 16);

// The nation that owns the current server (group 0..6, server 0..31); -1 for any other.
int CurrentServerNation();

class JFieldSceneAB;
// What the server's owner shows when a battle room or a zone event ends: on the own nation's
// server the slot list is drawn again, on the ally's the buff icons are laid out again.
void RefreshNationViews(JFieldSceneAB& scene);
