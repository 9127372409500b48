// Reading a field of a message the scripted peer received.
#pragma once

#include <cstddef>
#include <cstring>

#include "support/scripted_peer.h"

namespace test_support {

// The value at `offset` of the whole message (head included); zero past its end.
template <typename T>
T FrameField(const PeerFrame& frame, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= frame.plain.size()) std::memcpy(&value, frame.plain.data() + offset, sizeof(T));
    return value;
}

}  // namespace test_support
