// The one way the in-game scene sends: a message the client built, checked against the outgoing
// rows of the message catalogue (its type with one of its sizes) before it goes to the game
// connection. A message the catalogue does not list stops a debug or sanitised build at once; a
// release build writes one log line for the type and sends it all the same.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/login_state.h"
#include "base/msg_header.h"

// The connection's result, or 0 without an application.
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
