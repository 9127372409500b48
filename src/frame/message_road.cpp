// The application's side of the two connections: sending through the game connection, connecting
// it, the socket notifications of both connections, the dispatch of every received message to the
// current scene, the clock's resynchronisation in the world and the return to the login scene when
// the game connection is lost.
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cpsock.h"
#include "base/log.h"
#include "base/msg_header.h"
#include "base/timer_manager.h"
#include "field/core/field_scene_ab.h"
#include "frame/object_manager.h"
#include "frame/packet_recorder.h"
#include "frame/veyl_app.h"
#include "platform/window/message_queue.h"
#include "scene/login_scene.h"

namespace {

constexpr int64_t kResyncOffsetSeconds = 5;
constexpr int64_t kResyncIntervalSeconds = 300;

// A received message as the scenes get it: a zeroed buffer of the largest message size holding
// the message, so that a handler reading a fixed offset of a short message reads zeros and one that
// writes a terminator writes into the copy.
class MessageCopy {
public:
    char* Take(const char* pMsg) {
        buffer_.fill(0);
        uint16_t size = 0;
        std::memcpy(&size, pMsg, sizeof(size));
        // The connection hands out whole messages of 12 to 20000 bytes.
        size_t count = size < buffer_.size() ? size : buffer_.size();
        std::memcpy(buffer_.data(), pMsg, count);
        return buffer_.data();
    }
    uint16_t Type() const {
        uint16_t type = 0;
        std::memcpy(&type, buffer_.data() + offsetof(MSG_Header, Type), sizeof(type));
        return type;
    }
    uint32_t TimeStamp() const {
        uint32_t stamp = 0;
        std::memcpy(&stamp, buffer_.data() + offsetof(MSG_Header, TimeStamp), sizeof(stamp));
        return stamp;
    }

private:
    std::array<char, kMessageCopySize> buffer_{};
};

// One turn of reading the game connection: a stream of messages leaves the main loop its frames
// and the window's messages between turns.
constexpr int kMessagesPerTurn = 512;
constexpr int64_t kTurnNs = 20'000'000;

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t Seconds(uint32_t ms) {
    return static_cast<int64_t>(ms / 1000u);
}

void ResynchroniseClock(uint32_t stamp) {
    TimerManager* clock = g_pTimerManager;
    if (clock == nullptr) return;
    int64_t now = Seconds(static_cast<uint32_t>(clock->GetTime()));
    int64_t last_set = Seconds(static_cast<uint32_t>(clock->m_nBaseTime));
    if (std::llabs(now - Seconds(stamp)) > kResyncOffsetSeconds &&
        std::llabs(now - last_set) > kResyncIntervalSeconds) {
        clock->SetServerTime(static_cast<int>(stamp));
    }
}

// Hands the complete messages of the game connection to the current scene, at most `left` of them
// (counted down) and until the steady clock passes `end_ns`: true when the buffer holds no complete
// message any more.
bool HandOutMessages(VeylApp& app, int& left, int64_t end_ns) {
    if (app.m_pSock == nullptr) return true;
    SceneCallScope scope;
    MessageCopy copy;
    for (;;) {
        if (left <= 0 || SteadyNs() >= end_ns) return false;
        char* pReceived = app.m_pSock->ReadMessage(nullptr, nullptr);
        if (pReceived == nullptr) return true;
        --left;
        char* pMsg = copy.Take(pReceived);
        JScene* scene = g_pCurrentScene.load();
        if (scene != nullptr && scene->m_nSceneID == kSceneField) {
            ResynchroniseClock(copy.TimeStamp());
            app.RecordReceived(pMsg);
        }
        if (g_pObjectManager != nullptr) g_pObjectManager->DispatchPacket(copy.Type(), pMsg);
        if (app.m_pSock == nullptr) return true;
    }
}

// One turn of the game connection's reading (its read notice): receives and hands out messages
// until the system has no more or the turn's message count or time is used up; false in the
// latter case, with messages left.
bool ReadMainConnection(VeylApp& app) {
    int left = kMessagesPerTurn;
    const int64_t end = SteadyNs() + kTurnNs;
    const UINT notice = MainSocketMessage(app.m_bySocketToggle);
    // A notice that waited behind the close of its connection finds nothing to read.
    if (app.m_pSock->m_Sock == 0) return true;
    for (;;) {
        CPSock* sock = app.m_pSock;
        // A full buffer is not read into (and Receive then leaves the read notices off): once the
        // messages in it are taken, the next round reads what waits in the system.
        const bool full = sock->m_nRecvPosition >= sock->m_nRecvBufferSize;
        const int received = sock->Receive();
        if (received == 0) {
            const int error = platform::net::WSAGetLastError();
            if (error != WSAEWOULDBLOCK) {
                sock->CloseSocketLost(error);
                return true;
            }
        }
        const int before = left;
        if (!HandOutMessages(app, left, end)) return false;
        // A handler may have closed the connection or opened another one.
        if (app.m_pSock == nullptr || app.m_pSock->m_Sock == 0 ||
            notice != MainSocketMessage(app.m_bySocketToggle))
            return true;
        if (received != -1 && !(received == 1 && full && left < before)) return true;
    }
}

}  // namespace

int VeylApp::SendPacket(char* pMsg, int nSize) {
    if (pMsg == nullptr) return 0;
    RecordMessage(pMsg, nSize);
    if (m_pSock == nullptr) return 0;
    return m_pSock->AddAndSend(pMsg, nSize);
}

int VeylApp::ConnectGameServer(const char* szAddress) {
    m_bySocketToggle ^= 1;
    if (m_pSock == nullptr || szAddress == nullptr) return 0;
    return m_pSock->ConnectServer(szAddress, kGameServerPort, 0, MainSocketMessage(m_bySocketToggle)) != 0
               ? 1
               : 0;
}

void VeylApp::ProcessPackets() {
    int left = INT_MAX;
    HandOutMessages(*this, left, INT64_MAX);
}

LRESULT VeylApp::OnMainSocket(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    if (m_pSock == nullptr || uMessage != MainSocketMessage(m_bySocketToggle)) {
        return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    }
    const WORD event = WSAGETSELECTEVENT(lParam);
    if (event == FD_WRITE) return 0;
    if (event == FD_READ) {
        if (!ReadMainConnection(*this)) {
            // The turn is over with messages left: the window's messages queued meanwhile are
            // taken, then this notice comes again.
            platform::PostMessage(hWnd, uMessage, wParam, WSAMAKESELECTREPLY(FD_READ, 0));
        }
        return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    }

    m_pSock->CloseSocketLost(WSAGETSELECTERROR(lParam));
    ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr || manager->m_nState == kSceneLogin || g_bMovingServer) {
        return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    }
    if (manager->m_nState == kSceneField) {
        if (auto* field = dynamic_cast<JFieldSceneAB*>(g_pCurrentScene.load())) {
            if (field->PremiumShopOpen()) field->ClosePremiumShop();
        }
    }
    WriteLog("The game connection is lost: back to the login scene\r\n");
    manager->SetCurrentState(kSceneLogin, 0, 0);
    return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
}

LRESULT VeylApp::OnLoginSocket(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    CPSock* sock = g_pLoginSock;
    if (sock == nullptr) return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    if (wParam != sock->m_Sock) return 0;
    const WORD event = WSAGETSELECTEVENT(lParam);
    if (event == FD_WRITE) return 0;
    if (event != FD_READ) {
        sock->CloseSocketLost(WSAGETSELECTERROR(lParam));
        return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    }
    ReadLoginConnection(sock);
    return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
}

void VeylApp::ReadLoginConnection(CPSock* sock) {
    for (;;) {
        // A full buffer is not read into (Receive leaves the notices off then); once the login
        // scene has taken messages out of it, the next read fetches what waits in the system.
        const bool full = sock->m_nRecvPosition >= sock->m_nRecvBufferSize;
        if (sock->Receive() == 0) {
            const int error = platform::net::WSAGetLastError();
            if (error != WSAEWOULDBLOCK) sock->CloseSocketLost(error);
            return;
        }
        // Outside the login scene the received bytes wait in the buffer.
        SceneCallScope scope;
        MessageCopy copy;
        bool in_login_scene = false;
        while (true) {
            auto* login = dynamic_cast<JLoginScene*>(g_pCurrentScene.load());
            if (login == nullptr || login->m_nSceneID != kSceneLogin) break;
            in_login_scene = true;
            char* pReceived = sock->ReadMessage(nullptr, nullptr);
            if (pReceived == nullptr) break;
            char* pMsg = copy.Take(pReceived);
            login->OnLoginServerReply(copy.Type(), pMsg);
        }
        const bool room = sock->m_Sock != 0 && sock->m_nRecvPosition < sock->m_nRecvBufferSize;
        if (!in_login_scene || !full || !room) return;
    }
}

void VeylApp::ResumeLoginReads() {
    CPSock* sock = g_pLoginSock;
    if (sock == nullptr || sock->m_Sock == 0 || sock->m_nRecvPosition < sock->m_nRecvBufferSize) return;
    platform::PostMessage(m_hWnd, kLoginSocketMessage, sock->m_Sock, WSAMAKESELECTREPLY(FD_READ, 0));
}
