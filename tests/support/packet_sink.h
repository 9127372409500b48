// The application's game connection pointed at a scripted peer on loopback, so a test reads what
// the client sends with VeylApp::SendPacket as the server would: whole frames, unscrambled.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/scripted_peer.h"

class VeylApp;

namespace test_support {

class PacketSink {
public:
    // Connects `app`'s game socket (made here) to the peer; `app.m_hWnd` must be a message window.
    explicit PacketSink(VeylApp& app);
    ~PacketSink();
    PacketSink(const PacketSink&) = delete;
    PacketSink& operator=(const PacketSink&) = delete;

    bool Connected() const { return connected_; }
    // The next message the client sent; empty when none came within the peer's timeout.
    std::optional<PeerFrame> Next();
    // Every message that arrived within `wait_ms`, in order.
    std::vector<PeerFrame> Drain(int wait_ms = 50);

    ScriptedPeer peer;

private:
    VeylApp& app_;
    bool connected_ = false;
};

}  // namespace test_support
