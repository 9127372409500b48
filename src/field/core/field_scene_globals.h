// Globals and shared constants of the in-game scene, reached by the layers, the windows and the
// message handlers without the scene itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/trade_entries.h"
#include "platform/win/win_types.h"
#include "scene/scene_field_state.h"
#include "ui/smessage_panel.h"
#include "world/world_field_state.h"

class JFieldSceneAB;
class SListBox;

// ---- action checks and requests ----

// Kinds of work whose slot keeps items from being used or moved (IsWorkSlotInUse).
inline constexpr int kWorkItemProcessing = 0;  // a work slot of the item processing window
inline constexpr int kWork13233 = 1;           // the slot of window 13233
inline constexpr int kWork13233Second = 2;     // its second selection
inline constexpr int kWork26113 = 3;
inline constexpr int kWork26417 = 4;  // the item-type-change window
inline constexpr int kWorkCrafting = 5;
inline constexpr int kWorkMailAttachment = 6;  // any of the five attachment slots
inline constexpr int kWorkPersonalShop = 7;    // a personal-shop slot 0..79 selected

// The ground ring's colours: attacking, orange, hostile, friendly.
inline constexpr uint32_t kRingRed = 0xFFFF2E12;
inline constexpr uint32_t kRingOrange = 0xFFFF8000;
inline constexpr uint32_t kRingYellow = 0xFFFFD234;
inline constexpr uint32_t kRingGreen = 0xFF75FF2A;

// The last ping reply's round trip (ms) and the latency allowance derived from it (0 before any
// reply; else 2 x ping + 10, kept within 150..200).
// ---- war, vehicles, battle rooms and arenas ----
// The three premium-shop values the server sends.
extern int32_t g_nPremiumValues[3];

// Set at start for the editions that have team battles.
extern uint8_t g_bTeamBattleEdition;
// The chosen Pran interaction tool 0..5 (6 none chosen, -1 outside the mode).
extern int32_t g_nPranTool;
// While set, another player's Pran cannot be talked to.
extern int32_t g_bPranTalkLock;

// ---- globals of the in-game scene ----

// The world-scene values the character overlays and colours test are the world's
// (world/world_field_state.h). The minimap's size factor is the interface scale of the options
// (g_fInterfaceScale).
// ---- guild, special skills, nation, territory and government ----
// The own nation's rank as the own nation figures last gave it.
extern int8_t g_cNationRank;

// ---- movement, vitals, spell starts and cooldowns from the server ----
// The own character's state as the state toggle shows it (1 seated), kept from the object-state
// message; the heal effect the hit-point message starts (0 none until the effect tables name one).
extern int32_t g_bSeated;
extern int32_t g_nHealEffect;

// ---- targeting, skill use, casting and the basic attack ----
// Set when a stop or a nudge moved the own move goal; the move request clears it.
extern int32_t g_bMoveStopped;
// Set whenever a quick-slot entry of a skill set is cleared, so that the sets are written again.
extern int32_t g_bHotKeysChanged;
// ---- buff records, hot-key slots, party table and titles from the server ----
// The option that keeps the own buff bar hidden; the mark the own buffs of ability 242 raise, and
// the game time it was last raised at.
extern int32_t g_bBuffBarHidden;
extern int32_t g_bBuffMark;
extern DWORD g_dwBuffMarkTime;

// ---- control-event stages ----
// The Pran id that the message box's purpose 12546 keeps and the trade grid's requests send.
extern int16_t g_sPendingPranId;

// The current scene when it is the world scene; null otherwise.
JFieldSceneAB* CurrentWorldScene();

// ---- the B layer: interface, timers, fishing and control events ----
// Eases the camera distance that a cut-scene event asked for; empty until the cut-scene camera is
// built.
void InterpolateCameraDistance(DWORD dwTime);

// g_bMovingServer is the scene layer's (scene/scene_field_state.h).
// Set by the in-game windows when the next close is to ask the player first.
extern int32_t g_bConfirmClose;
// The minimap's current region (-1: work it out again) and zoom level (0..2).
extern int32_t g_nMinimapRegion;
// The remembered previous channel and its companion value (-1 none).
extern int32_t g_nPrevChannel;
extern int32_t g_nPrevChannelAux;
// The pending item request (-1 none).
extern int32_t g_nPendingItemRequest[2];
// The value the buff handling keeps for the screen blur.
extern int32_t g_nBlurBuffValue;
// Set when character models finish loading during an arena battle; the teams are marked again.
extern uint8_t g_bBattleTeamsStale;
// The id of the own battle room (0 none).
extern int16_t g_nBattleRoom;
// Set whenever a movement input changed the wish to move; the move sender clears it.
extern int32_t g_bMoveDirty;
// The head-up display's view mode 0..3, cycled by the view key.
extern int32_t g_nViewMode;
// 0 while the intro camera path runs; world input waits for it.
extern int32_t g_bIntroCameraDone;
// Raised by the keyboard steering for a turn above 3 pi / 4.
extern int32_t g_bBigTurn;

// The premium shop's sort key (0..3, a sort button id - 20480) and its direction flag.
extern int32_t g_nCashShopSortKey;
extern int32_t g_bCashShopSortFlag;
// The premium shop's row order for the standard sort: rows are indexes of the premium item table;
// negative when a goes before b, ties by the index so equal rows keep the table order.
int CompareCashShopRows(const int* a, const int* b);

// ---- the in-game interface: text utilities ----

// Adds the text to the list as one chat row, or as two (the head cut at maxLen, never inside a
// double-byte character, and the tail of at most 255 bytes) when it is longer; kind 0 grey, 1
// yellow, others white colour the empty sender part of the two rows.
void AddWrappedTextLines(char* szText, int nMaxLen, SListBox* pList, int nKind);
// The tab of a Pran item by its class requirement: 100 -> 2, 101 -> 3, 102 -> 4, else 0.
int ItemClassToTab(int nItemId);
// A Pran name cut for the short labels: more than ten bytes keep eight (nine rather than split a
// double-byte character) and "..".
void CutPranName(const char* szName, char* szOut, size_t nSize);
// The motion of the first emote whose word occurs in the text; 0 when none.
int FindChatEmote(const char* szText);

// ---- window positions, interface files and the options window ----

// The options back at their defaults, chosen by the device's capabilities and the memory class
// (the options window's defaults button).
void ResetOptionsToDefault();

// ---- hot-key dispatch, quick-slot bars, skill windows, quick potions and option defaults ----
// What the defaults read of the render device; the plain form takes them from the running device.
struct RenderCapabilityFlags {
    bool bPixelShader11 = false;
    bool bVertexShader20 = false;
};
RenderCapabilityFlags CurrentRenderCapabilities();
void ResetOptionsToDefault(const RenderCapabilityFlags& caps, int nMemoryClass);
// Every frame of interface image set 0..799 takes the texture number; other sets and sets without
// frames are left alone.
void SetUIImageTexture(int nSet, int nTexture);
