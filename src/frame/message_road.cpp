// The application's side of the two connections: sending through the game connection, connecting
// it, the socket notifications of both connections, the dispatch of every received message to the
// current scene, the clock's resynchronisation in the world and the return to the login scene when
// the game connection is lost.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "field/core/field_scene.h"
#include "frame/cpsock.h"
#include "frame/log.h"
#include "frame/msg_header.h"
#include "frame/object_manager.h"
#include "frame/packet_recorder.h"
#include "frame/timer_manager.h"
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
    if (m_pSock == nullptr) return;
    SceneCallScope scope;
    MessageCopy copy;
    while (char* pReceived = m_pSock->ReadMessage(nullptr, nullptr)) {
        char* pMsg = copy.Take(pReceived);
        JScene* scene = g_pCurrentScene.load();
        if (scene != nullptr && scene->m_nSceneID == kSceneField) {
            ResynchroniseClock(copy.TimeStamp());
            RecordReceived(pMsg);
        }
        if (g_pObjectManager != nullptr) g_pObjectManager->DispatchPacket(copy.Type(), pMsg);
    }
}

LRESULT VeylApp::OnMainSocket(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    if (m_pSock == nullptr || uMessage != MainSocketMessage(m_bySocketToggle)) {
        return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    }
    const WORD event = WSAGETSELECTEVENT(lParam);
    if (event == FD_WRITE) return 0;
    if (event == FD_READ) {
        int received = m_pSock->Receive();
        while (received == -1) {
            ProcessPackets();
            received = m_pSock->Receive();
        }
        if (received == 0) {
            const int error = platform::net::WSAGetLastError();
            if (error != WSAEWOULDBLOCK) m_pSock->CloseSocketLost(error);
        } else {
            ProcessPackets();
        }
        return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    }

    m_pSock->CloseSocketLost(WSAGETSELECTERROR(lParam));
    ObjectManager* manager = g_pObjectManager;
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
