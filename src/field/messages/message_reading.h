// What the message handlers share in reading a received message: whether it is long enough for
// the fields a handler reads. A shorter message is ignored (and traced), so a header-only message
// never writes the zeros of the receive copy into the game's state.
#pragma once

#include <cstddef>
#include <cstring>

#include "base/log.h"
#include "base/msg_header.h"

namespace field_messages {

// The message's header size reaches nEnd (the end of the last field its handler reads).
inline bool HoldsFields(const char* pMsg, size_t nEnd) {
    if (pMsg == nullptr) return false;
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    if (header.Size >= nEnd) return true;
    DebugTrace("message 0x%04X of %u bytes is shorter than its %zu", header.Type, header.Size, nEnd);
    return false;
}

// The header size is exactly nSize.
inline bool HasSize(const char* pMsg, size_t nSize) {
    if (pMsg == nullptr) return false;
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    return header.Size == nSize;
}

}  // namespace field_messages
