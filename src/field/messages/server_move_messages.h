// Leaving the server: the move order, the new server's answer to the move login, the return to
// character selection, and the table check. The handlers are in server_move_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// The value the move login's answer carries at +12, kept for the server.
extern int32_t g_nMoveLoginValue;

#pragma pack(push, 1)
struct MSG_GiveMoveServer {
    MSG_Header Header;
    int32_t nMoveKey;  // sent back in the login on the new server
    int32_t nServer;   // the server number to move to
};

struct MSG_CharacterMoveServerLogin {
    MSG_Header Header;  // its time stamp sets the game clock
    int32_t nValue;
    int16_t sOwnId;
    uint8_t Unused18[2];
    int32_t nWallClock;    // server wall-clock seconds
    int32_t nAnswerPanel;  // 20 leaves the answer panel open
};

// The system notice the table check hands to the scene.
struct MSG_TableCheckNotice {
    MSG_Header Header;
    uint8_t byColour;
    uint8_t byFlags;
    uint8_t Unused14[2];
    char szText[128];
};
#pragma pack(pop)

static_assert(sizeof(MSG_GiveMoveServer) == 20);
static_assert(sizeof(MSG_CharacterMoveServerLogin) == 28);
static_assert(offsetof(MSG_CharacterMoveServerLogin, sOwnId) == 16);
static_assert(offsetof(MSG_CharacterMoveServerLogin, nWallClock) == 20);
static_assert(offsetof(MSG_CharacterMoveServerLogin, nAnswerPanel) == 24);
static_assert(sizeof(MSG_TableCheckNotice) == 144);
static_assert(offsetof(MSG_TableCheckNotice, byFlags) == 13);
