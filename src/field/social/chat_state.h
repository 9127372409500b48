// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of chat lines, friends, chat rooms and chat input; the scene's AB layer
// inherits it, so each member keeps its name there.
struct ChatState {
    // ---- chat lines, friends and chat rooms ----
    DWORD m_dwFriendRefreshTime = 0;
    // The six chat rooms: the server's id of each (0 closed), the game time of its last line the
    // player has not seen (0 none), its member count and its member places; the room the friend
    // window shows (-1 none).
    struct ChatRoom {
        int32_t nRoomId = 0;
        DWORD dwUnseenTime = 0;
        int16_t sMemberCount = 0;
        alignas(4) ChatRoomMember Members[kChatRoomMembers] = {};
    };
    ChatRoom m_ChatRooms[kChatRoomCount];
    int16_t m_sCurrentChatRoom = -1;
    // The chat invitation as it came (the window that answers it reads both halves) and the game
    // time of the last messenger event the player has not seen (0 none).
    uint8_t m_ChatInvitation[32] = {};
    DWORD m_dwMessengerTime = 0;
    // The own place in the guild member list (-1 without a guild) and the two territory-owner
    // flags: the guild and territory code set them; the chat modes and the garbling read them.
    int32_t m_nOwnGuildMemberIndex = -1;
    int32_t m_nTerritoryFlags[2] = {};

    // ---- chat input, chat commands and window toggles ----
    // The chat filters' mask (bit i: filter button i checked) and the game time it last changed;
    // the chat list's size step (0..12).
    uint32_t m_dwChatFilterMask = 0x7F;
    DWORD m_dwChatFilterTime = 0;
    int32_t m_nChatListStep = 0;
    // The service reels' start (0 while they stand) and the scene's blocking flag that keeps the
    // inventory as it is; the item-work code sets them.
    DWORD m_dwServiceReelStart = 0;
    int32_t m_bInventoryLock = 0;
    // The text the confirmation of button 16148 shows as its second line (the request's sender).
    char m_szRequest16148Text[32] = {};
    // The NPC shop's mode (1 buying, 2 selling; 0 no shop) and the tax the zone's nation takes:
    // the nation, its own rate and the rate for foreigners.
    int32_t m_nShopMode = 0;
    int32_t m_nTaxNation = 0;
    int32_t m_nTaxRates[2] = {};
    // The world point under the cursor on the world map, and the memo whose menu (11825) shows
    // beside its label (-1 none).
    int32_t m_nMapCursor[2] = {};
    int32_t m_nHoveredMapLabel = -1;
};
