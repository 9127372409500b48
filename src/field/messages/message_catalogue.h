// The vocabulary of the game connection while the own character is in the world: every message
// type the in-game scene takes from the server, with the link of the scene's dispatch chain that
// takes it and the handler that applies it, and every message type the client sends, with the
// sizes it is sent with (base/outgoing_messages.h holds those rows, below the scenes that send).
// The chain's links take their messages by these rows, and the scripted server checks what the
// client sends against the outgoing rows.
#pragma once

#include <cstdint>
#include <span>

#include "base/message_types.h"
#include "base/outgoing_messages.h"

// The eight links of the in-game dispatch chain, in the order a message meets them.
enum class PacketLink : uint8_t {
    kFieldSceneB,         // JFieldSceneB::OnPacket
    kFieldSceneAB,        // JFieldSceneAB::OnPacket (0x1032, then passed on)
    kSceneBase,           // JScene::OnPacket
    kFieldSceneBDefault,  // JFieldSceneB::OnPacketDefault
    kAutoHunting,         // AutoHunting::OnPacket, while the scene owns its auto-hunting object
    kFieldScene,          // JFieldScene::OnPacket's own switch
    kFieldSceneMore,      // JFieldScene::OnPacketMore
    kFieldSceneABMore,    // JFieldSceneAB::OnPacketMore
};

enum class PacketTaking : uint8_t {
    kHandler,  // the link calls the row's handler
    kByLink,   // the scene base or the auto-hunting object applies it itself
    kIgnored,  // the link takes it and does nothing
};

class JFieldSceneAB;

// A row's handler run on the in-game scene: what the handler answers, 1 for one without an answer.
using PacketHandler = int (*)(JFieldSceneAB& scene, char* pMsg);

inline constexpr int kIncomingMessageCount = 345;

struct IncomingMessageRow {
    uint16_t wType;
    const char* szName;  // empty: the type has no name of its own
    // Exact total sizes (header included) the handler requires; 0 = unused place. A handler with
    // two sizes has a path for each; a row without sizes is read at fixed offsets unchecked.
    uint16_t wCheckedSizes[2];
    PacketLink link;
    PacketTaking taking;
    // Handled, then offered to the later links all the same (the link answers "not taken").
    bool bPassesOn;
    PacketHandler pfnHandler;  // null when the link applies or ignores it
    const char* szHandler;     // "Class::Operation" of pfnHandler
    const char* szTopic;       // the area of the game the handler belongs to
};

std::span<const IncomingMessageRow> IncomingMessages();

// The row of a type, or null.
const IncomingMessageRow* FindIncomingMessage(uint16_t wType);
