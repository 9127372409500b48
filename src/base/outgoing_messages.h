// What the client sends on the game connection, from sign-in to the world: every message type with
// the sizes it is sent with, and the one checked way to send. A message whose type and size these rows
// do not list stops a debug or sanitised build at once; a release build writes one log line for the
// type and sends it all the same. The scripted server checks what the client sends against the same
// rows.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"

inline constexpr int kOutgoingMessageCount = 236;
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

std::span<const OutgoingMessageRow> OutgoingMessages();

// The row of a type, or null.
const OutgoingMessageRow* FindOutgoingMessage(uint16_t wType);

// Whether the client may send a message of this type and total size: a type of the outgoing
// rows with one of its sizes, or a stored-type purpose with the stored-type row's size.
bool IsCataloguedClientMessage(uint16_t wType, int nSize);

// The game connection the checked messages go to; the application sets it while it runs. It answers
// what the connection answers.
using ClientMessageConnection = int (*)(char* pMsg, int nSize);
void SetClientMessageConnection(ClientMessageConnection pfnConnection);

// The connection's result, or 0 without a connection.
int SendClientMessage(void* pMsg, int nSize);

// A whole record, header first, as it stands (the connection stamps its header in place).
template <typename Record>
int SendRecord(Record& rec) {
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) >= sizeof(MSG_Header));
    return SendClientMessage(&rec, static_cast<int>(sizeof(Record)));
}

// A record whose header is filled here: its size, the own id as sender, the type.
template <typename Record>
int SendTypedRecord(Record& rec, uint16_t wType) {
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) >= sizeof(MSG_Header));
    rec.Header.Size = sizeof(Record);
    rec.Header.SenderId = OwnCharacterId;
    rec.Header.Type = wType;
    return SendRecord(rec);
}

// A message of the header alone.
inline int SendHeaderOnly(uint16_t wType) {
    MSG_Header header{};
    header.Size = sizeof(header);
    header.SenderId = OwnCharacterId;
    header.Type = wType;
    return SendRecord(header);
}
