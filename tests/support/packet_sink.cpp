#include "support/packet_sink.h"

#include "base/cpsock.h"
#include "frame/veyl_app.h"

namespace test_support {

PacketSink::PacketSink(VeylApp& app) : app_(app) {
    SetMessageScrambleTable(peer.Table().data());
    g_hSocketWindow = app.m_hWnd;
    peer.Redirect(kGameServerPort);
    if (app.m_pSock == nullptr) {
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
    }
    connected_ = app.ConnectGameServer("127.0.0.1") == 1 && peer.Accept() && peer.ExpectGreeting();
}

PacketSink::~PacketSink() {
    if (app_.m_pSock != nullptr) {
        app_.m_pSock->CloseSocket();
        delete app_.m_pSock;
        app_.m_pSock = nullptr;
    }
    g_hSocketWindow = nullptr;
}

std::optional<PeerFrame> PacketSink::Next() {
    return peer.ReadFrame();
}

std::vector<PeerFrame> PacketSink::Drain(int wait_ms) {
    ScriptedPeer::Pause(wait_ms);
    std::vector<PeerFrame> frames;
    while (peer.PendingBytes() > 0) {
        std::optional<PeerFrame> frame = peer.ReadFrame();
        // An empty result ends the loop even while bytes are pending, so an incomplete message
        // cannot hold it forever.
        if (!frame) break;
        frames.push_back(*frame);
    }
    return frames;
}

}  // namespace test_support
