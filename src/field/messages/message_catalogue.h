// The vocabulary of the game connection while the own character is in the world: every message
// type the in-game scene takes from the server, with the link of the scene's dispatch chain that
// takes it and the handler that applies it, and every message type the client sends, with the
// sizes it is sent with. The chain's links take their messages by these rows, and the scripted
// server checks what the client sends against the outgoing rows.
#pragma once

#include <cstdint>
#include <span>

#include "base/message_types.h"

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
inline constexpr int kOutgoingMessageCount = 234;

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

inline constexpr int kOutgoingSizeSlots = 3;

struct OutgoingMessageRow {
    uint16_t wType;  // 0 on the stored-type row
    const char* szName;
    uint16_t wSizes[kOutgoingSizeSlots];  // every size a sender uses; 0 = unused place
    const char* szSenders;                // the areas that send it
    // The amount dialog sends its confirmed entry with the purpose it was opened with as type.
    bool bStoredType;
};

// The purposes the amount dialog sends as message types (the stored-type row): the shop
// purchases.
inline constexpr uint16_t kStoredTypePurposes[] = {kMsgShopPurchase, kMsgShopPurchase201C};

std::span<const IncomingMessageRow> IncomingMessages();
std::span<const OutgoingMessageRow> OutgoingMessages();

// The row of a type, or null.
const IncomingMessageRow* FindIncomingMessage(uint16_t wType);
const OutgoingMessageRow* FindOutgoingMessage(uint16_t wType);

// Whether the client may send a message of this type and total size: a type of the outgoing
// rows with one of its sizes, or a stored-type purpose with the stored-type row's size.
bool IsCataloguedClientMessage(uint16_t wType, int nSize);
