// A plain-HTTP form POST whose destination is settled ahead: the host looked up and the request
// head written when it is prepared, so that sending it allocates nothing and calls only
// async-signal-safe system functions. A crash handler reports through it.
#pragma once

#include <cstddef>

namespace platform::http {

class PreparedPost {
public:
    // Looks `host` up and writes the head of a POST of `path` to it. False, with nothing
    // prepared, for a host that is not valid or cannot be found, a port outside 1..65535, or texts
    // that do not fit. Not async-signal-safe: call it ahead of the moment of sending.
    bool Prepare(const char* host, int port, const char* path);
    void Clear() { ready_ = false; }
    bool Ready() const { return ready_; }

    // Sends the head, the length and `form` (application/x-www-form-urlencoded), then reads up to
    // `reply_size` - 1 bytes of the answer into `reply` (terminated). Connecting and the whole
    // exchange keep to the layer's time limits. The bytes of the answer read, or -1 when nothing
    // could be sent. Async-signal-safe.
    int Send(const char* form, size_t form_length, char* reply, size_t reply_size) const;

private:
    bool ready_ = false;
    alignas(8) unsigned char address_[128] = {};  // a sockaddr of the family looked up
    unsigned address_length_ = 0;
    int family_ = 0;
    char head_[768] = {};
    size_t head_length_ = 0;
};

}  // namespace platform::http
