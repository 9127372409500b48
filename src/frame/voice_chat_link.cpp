#include "frame/voice_chat_link.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/log.h"
#include "frame/object_manager.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "scene/login_scene.h"

namespace net = platform::net;

namespace {

// The texts the voice facility writes, in the GBK code page.
const char kTextSelfSpeaking[] = "\xce\xd2\xd7\xd4\xbc\xba\xbf\xaa\xca\xbc\xbd\xb2\xbb\xb0";
const char kTextSelfSilent[] = "\xce\xd2\xd7\xd4\xbc\xba\xcd\xa3\xd6\xb9\xbd\xb2\xbb\xb0";
// Serves as the DebugTrace format itself, so its %d must keep matching the one int passed with it;
// the same holds for kTextChannelResult.
const char kTextLoginResult[] = "YY\xbf\xcd\xbb\xa7\xb6\xcb\xb5\xc7\xc2\xbc\xb5\xc4\xbd\xe1\xb9\xfb=%d";
const char kTextChannelResult[] =
    "\xbd\xf8\xc8\xeb"
    "YY\xc1\xd9\xca\xb1\xc6\xb5\xb5\xc0\xb5\xc4\xbd\xe1\xb9\xfb=%d";
const char kTextKeyReceived[] =
    "\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7\xca\xd5\xb5\xbd\xb5\xc4\xc3\xdc\xd4\xbf\xd0\xc5\xcf\xa2";
const char kTextServerRefused[] =
    "\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7\xb6\xcb\xd1\xe9\xd6\xa4\xca\xa7\xb0\xdc";

std::mutex g_opener_mutex;
VoiceOverlayOpener g_opener;

// The windows of the open links, so that a socket notification finds its link.
struct LinkWindow {
    HWND hwnd;
    LocalVoiceLink* link;
};
// An entry lives from Connect until StopReceiving. The link pointer is not owned, which is why the
// destructor goes through Close: it takes the entry out before the link is gone.
std::vector<LinkWindow> g_link_windows;

// Shifting byte by byte gives little-endian output on any host: 258 becomes 02 01 00 00.
void StoreWord(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// The inverse of StoreWord. Each byte is widened to uint32_t before the shift, since a top byte of
// 128 or more shifted by 24 would not fit a signed int. Reading bytes also puts no alignment
// demand on p.
uint32_t LoadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Every entry slot of the table in declaration order, matching kVoiceOverlayEntryNames.
YYPIP_Proc VoiceOverlaySdk::*const kEntrySlots[kVoiceOverlayEntryCount] = {
    &VoiceOverlaySdk::YYPIP_FreeInGame,      &VoiceOverlaySdk::YYPIP_RunService,
    &VoiceOverlaySdk::YYPIP_LoadInGame,      &VoiceOverlaySdk::YYPIP_CheckYYClient,
    &VoiceOverlaySdk::YYPIP_IsPipRunSuccess, &VoiceOverlaySdk::YYPIP_MouseInput,
    &VoiceOverlaySdk::YYPIP_SetMainWnd,      &VoiceOverlaySdk::YYPIP_CreateUI,
    &VoiceOverlaySdk::YYPIP_DestoryUI,       &VoiceOverlaySdk::YYPIP_RenderGUI,
    &VoiceOverlaySdk::YYPIP_GameWndMessage,  &VoiceOverlaySdk::YYPIP_JoinChannel,
    &VoiceOverlaySdk::YYPIP_SetTeamAdmin,    &VoiceOverlaySdk::YYPIP_SetUserName,
    &VoiceOverlaySdk::YYPIP_JoinTeam,        &VoiceOverlaySdk::YYPIP_SetTeamDevice,
    &VoiceOverlaySdk::YYPIP_SetTeamVoice,    &VoiceOverlaySdk::YYPIP_LockTeamVoice,
    &VoiceOverlaySdk::YYPIP_GetPipShow,      &VoiceOverlaySdk::YYPIP_SetPipShow,
    &VoiceOverlaySdk::YYPIP_SetMsgShow,      &VoiceOverlaySdk::YYPIP_SetMouseShow,
    &VoiceOverlaySdk::YYPIP_LockWindow,      &VoiceOverlaySdk::YYPIP_MoveWindow,
    &VoiceOverlaySdk::YYPIP_ShowOpenId,      &VoiceOverlaySdk::YYPIP_LoginSucceed,
    &VoiceOverlaySdk::YYPIP_LoginFailure,    &VoiceOverlaySdk::YYPIP_SetLoginKey,
    &VoiceOverlaySdk::YYPIP_SetCallBackFunc,
};

// An entry of the loaded table with the signature its call site uses; null when the table or the
// entry is missing (the client never loads the table, so a stray call must not crash).
template <typename Fn>
Fn Entry(YYPIP_Proc VoiceOverlaySdk::*slot) {
    if (g_pVoiceOverlaySdk == nullptr) return nullptr;
    YYPIP_Proc proc = g_pVoiceOverlaySdk->*slot;
    // The table stores one generic pointer type; the cast back to the real signature has to happen
    // before the call, because calling through a wrong function type is undefined.
    return proc != nullptr ? reinterpret_cast<Fn>(proc) : nullptr;
}

void ShowOpenId(int bShow, int x, int y) {
    if (auto fn = Entry<PFN_YYPIP_ShowOpenId>(&VoiceOverlaySdk::YYPIP_ShowOpenId)) fn(bShow, x, y);
}

}  // namespace

// Load pairs this list with kEntrySlots by index alone: index 24 is YYPIP_ShowOpenId in both. An
// entry moved in one list only would put a function in a slot that is called with another
// signature.
const char* const kVoiceOverlayEntryNames[kVoiceOverlayEntryCount] = {
    "YYPIP_FreeInGame",      "YYPIP_RunService",    "YYPIP_LoadInGame",     "YYPIP_CheckYYClient",
    "YYPIP_IsPipRunSuccess", "YYPIP_MouseInput",    "YYPIP_SetMainWnd",     "YYPIP_CreateUI",
    "YYPIP_DestoryUI",       "YYPIP_RenderGUI",     "YYPIP_GameWndMessage", "YYPIP_JoinChannel",
    "YYPIP_SetTeamAdmin",    "YYPIP_SetUserName",   "YYPIP_JoinTeam",       "YYPIP_SetTeamDevice",
    "YYPIP_SetTeamVoice",    "YYPIP_LockTeamVoice", "YYPIP_GetPipShow",     "YYPIP_SetPipShow",
    "YYPIP_SetMsgShow",      "YYPIP_SetMouseShow",  "YYPIP_LockWindow",     "YYPIP_MoveWindow",
    "YYPIP_ShowOpenId",      "YYPIP_LoginSucceed",  "YYPIP_LoginFailure",   "YYPIP_SetLoginKey",
    "YYPIP_SetCallBackFunc",
};

VoiceOverlaySdk* g_pVoiceOverlaySdk = nullptr;

// Never destroyed: a link still open at exit must not outlive the message queue's own globals.
LocalVoiceLink& g_LocalVoiceLink = *new LocalVoiceLink();

// Takes effect at the next Load; a module already held by a table stays as it is.
void SetVoiceOverlayOpener(VoiceOverlayOpener opener) {
    std::lock_guard lock(g_opener_mutex);
    g_opener = std::move(opener);
}

// Works in a fixed order: library, its two fixed exports, the init call, then the entries by name.
// After a failure the entries found so far stay set, so only a return of 1 means a complete table.
int VoiceOverlaySdk::Load() {
    std::string path = platform::fs::ProgramFolder().string();
    path += '\\';
    path += kVoiceOverlayLibraryName;
    VoiceOverlayOpener opener;
    {
        // The opener is copied under the lock and called after it is released, so an opener that
        // itself calls SetVoiceOverlayOpener does not deadlock on the non-recursive mutex.
        std::lock_guard lock(g_opener_mutex);
        opener = g_opener;
    }
    m_hModule = opener ? opener(path.c_str()) : nullptr;
    if (!m_hModule) return 0;

    YYPIP_InitInterface =
        reinterpret_cast<PFN_YYPIP_InitInterface>(m_hModule->GetProcAddress("YYPIP_InitInterface"));
    if (YYPIP_InitInterface == nullptr) return 0;
    YYPIP_GetInterface =
        reinterpret_cast<PFN_YYPIP_GetInterface>(m_hModule->GetProcAddress("YYPIP_GetInterface"));
    if (YYPIP_GetInterface == nullptr) return 0;
    // The library gets its init call before the first entry is asked for; only -1 counts as
    // refusal.
    if (YYPIP_InitInterface() == -1) return 0;

    for (int i = 0; i < kVoiceOverlayEntryCount; ++i) {
        this->*kEntrySlots[i] = YYPIP_GetInterface(kVoiceOverlayEntryNames[i]);
        if (this->*kEntrySlots[i] == nullptr) return 0;
    }
    return 1;
}

LocalVoiceLink::LocalVoiceLink() {
    net::WSADATA data{};
    net::WSAStartup(MAKEWORD(2, 2), &data);
}

LocalVoiceLink::LocalVoiceLink(int) {}

LocalVoiceLink::~LocalVoiceLink() {
    Close();
    net::WSACleanup();
}

// The order matters: StopReceiving still needs m_Socket to cancel its notifications, so the socket
// is closed and zeroed afterwards. Zero stands for "no socket" throughout the class, which makes a
// second Close harmless. The handler stays set for a later Connect.
void LocalVoiceLink::Close() {
    m_bConnected = 0;
    StopReceiving();
    if (m_Socket != 0) {
        net::closesocket(m_Socket);
        m_Socket = 0;
    }
}

// The new socket stays in a local until everything has succeeded, so each failure path closes it
// itself and leaves m_Socket at 0 and the flag clear.
int LocalVoiceLink::Connect(const char* szAddress, uint16_t nPort) {
    Close();
    uint32_t address = szAddress != nullptr ? net::inet_addr(szAddress) : net::INADDR_NONE;
    if (address == net::INADDR_NONE) return 0;

    net::SOCKET s = net::socket(net::AF_INET, net::SOCK_STREAM, net::IPPROTO_TCP);
    if (s == net::INVALID_SOCKET) return 0;
    net::SOCKADDR_IN peer{};
    peer.sin_family = net::AF_INET;
    // The port goes out in network byte order (8888 is 0x22B8, sent as 22 B8). The address needs
    // no swap because inet_addr already gives that order.
    peer.sin_port = net::htons(nPort);
    peer.sin_addr = address;
    if (net::connect(s, &peer, sizeof(peer)) == net::SOCKET_ERROR) {
        net::closesocket(s);
        return 0;
    }

    // Data is received when its notification is dispatched, on the thread that reads the queue:
    // the handler calls into the overlay and the login scene, which live on that thread.
    m_hWnd = platform::CreateMessageWindow(&LocalVoiceLink::WindowProc);
    // Registered before notifications are requested, so that WindowProc can find the link from the
    // first one on.
    g_link_windows.push_back({m_hWnd, this});
    if (net::WSAAsyncSelect(s, m_hWnd, WM_VOICE_LINK_SOCKET, FD_READ | FD_CLOSE) == net::SOCKET_ERROR) {
        // m_Socket is still 0 here, so this only drops the list entry and the window; the socket
        // is closed separately through s.
        StopReceiving();
        net::closesocket(s);
        return 0;
    }
    m_Socket = s;
    m_bConnected = 1;
    return 1;
}

// Tests the socket and not the connected flag. A failed Connect leaves no socket, so a Send after
// it simply returns 0.
int LocalVoiceLink::Send(const void* pData, int nSize) {
    if (m_Socket == 0 || pData == nullptr || nSize < 0) return 0;
    int sent = net::send(m_Socket, static_cast<const char*>(pData), nSize, 0);
    // A part of a message is no message: only a whole send counts as success.
    return sent == nSize ? 1 : 0;
}

// Cancels the notifications, unlists the window and destroys it, but leaves the socket and
// m_bConnected alone. After the peer has gone, IsConnected therefore stays true until Close.
// Without a window there is nothing to undo, so repeated calls return at once.
void LocalVoiceLink::StopReceiving() {
    if (m_hWnd == nullptr) return;
    if (m_Socket != 0) net::WSAAsyncSelect(m_Socket, m_hWnd, 0, 0);
    for (auto it = g_link_windows.begin(); it != g_link_windows.end(); ++it) {
        if (it->hwnd == m_hWnd) {
            // Erasing invalidates the iterator, so the loop has to stop here; a window is listed
            // once.
            g_link_windows.erase(it);
            break;
        }
    }
    platform::DestroyMessageWindow(m_hWnd);
    m_hWnd = nullptr;
}

LRESULT LocalVoiceLink::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_VOICE_LINK_SOCKET) return platform::DefWindowProc(hwnd, message, wParam, lParam);
    for (const LinkWindow& entry : g_link_windows) {
        if (entry.hwnd == hwnd) {
            // wParam names the socket the notification was made for. One still queued for an
            // earlier socket does not match and is dropped.
            if (static_cast<net::SOCKET>(wParam) == entry.link->m_Socket) {
                entry.link->OnSocketEvent(WSAGETSELECTEVENT(lParam));
            }
            // The event may have run StopReceiving and erased this entry, so neither the entry nor
            // the loop may be used after the call.
            break;
        }
    }
    return 0;
}

void LocalVoiceLink::OnSocketEvent(WORD wEvent) {
    if (!m_bConnected) return;
    if (wEvent == FD_READ) {
        uint8_t buffer[kVoiceReceiveSize];
        // One recv per notification is enough: Winsock posts another FD_READ if unread bytes
        // remain.
        int received = net::recv(m_Socket, reinterpret_cast<char*>(buffer), sizeof(buffer), 0);
        // A notification can arrive with nothing left to read; that is no disconnect, so the link
        // keeps listening. A result of 0 below means the peer closed, a negative one a real error.
        if (received == net::SOCKET_ERROR && net::WSAGetLastError() == WSAEWOULDBLOCK) return;
        if (received < 1) {
            // The voice client is gone; the socket stays until the link is closed.
            StopReceiving();
            return;
        }
        // The buffer is on this stack frame, so the handler must finish with the bytes before it
        // returns. Nothing touches the link after the call, which lets the handler close it.
        if (m_pfnHandler != nullptr) m_pfnHandler(buffer, received);
    } else if (wEvent == FD_CLOSE) {
        StopReceiving();
    }
}

// Each kind reads nValue its own way: a flag for 1, a text pointer for 3, a result number for 4
// and 5, and unused for 2. Unknown kinds are ignored and still answer 1.
int OnVoiceOverlayEvent(int nKind, intptr_t nValue) {
    switch (nKind) {
        case 1:
            if (nValue == 1) DebugTrace("%s", kTextSelfSpeaking);
            if (nValue == 0) DebugTrace("%s", kTextSelfSilent);
            break;
        case 2: {
            // Set before connecting, so that the first message already has a receiver.
            g_LocalVoiceLink.SetHandler(&OnVoiceClientMessage);
            g_LocalVoiceLink.Connect("127.0.0.1", kVoiceClientPort);
            uint8_t hello[4];
            StoreWord(hello, kVoiceMsgHello);
            g_LocalVoiceLink.Send(hello, sizeof(hello));
            break;
        }
        case 3: {
            const char* text = reinterpret_cast<const char*>(nValue);
            if (text == nullptr) break;
            size_t length = std::strlen(text);
            // Header and text share one buffer so that they leave in a single send, as one
            // message. For "hi" that is 10 bytes: 259, the length 2, then the two letters without
            // a terminator.
            std::vector<uint8_t> message(8 + length);
            StoreWord(message.data(), kVoiceMsgText);
            StoreWord(message.data() + 4, static_cast<uint32_t>(length));
            std::memcpy(message.data() + 8, text, length);
            g_LocalVoiceLink.Send(message.data(), static_cast<int>(message.size()));
            break;
        }
        case 4: {
            DebugTrace(kTextLoginResult, static_cast<int>(nValue));
            // Without a render device there is no screen to place the id on.
            if (g_pRenderDevice == nullptr) break;
            int width = static_cast<int>(g_pRenderDevice->m_dwWidth);
            int height = static_cast<int>(g_pRenderDevice->m_dwHeight);
            // Half the height plus 30 pixels scaled by width/1024. At 1024x768 this gives y = 30 +
            // 384 = 414, and x below is (1024 - 285) / 2 = 369, centring a width of 285.
            float y = static_cast<float>(width) * 30.0f / 1024.0f + static_cast<float>(height) / 2.0f;
            ShowOpenId(1, (width - 285) / 2, static_cast<int>(y));
            break;
        }
        case 5:
            DebugTrace(kTextChannelResult, static_cast<int>(nValue));
            break;
        default:
            break;
    }
    return 1;
}

void OnVoiceClientMessage(const uint8_t* pData, int nSize) {
    // Every message has the type and a second word; anything shorter is not one.
    if (pData == nullptr || nSize < 8) return;
    uint32_t type = LoadWord(pData);
    if (type == kVoiceMsgLoginKey) {
        // The key is cut to the bytes that arrived, whatever its length word says.
        size_t length = LoadWord(pData + 4);
        size_t available = static_cast<size_t>(nSize) - 8;
        char key[kVoiceReceiveSize - 8 + 1];
        if (length > available) length = available;
        if (length > sizeof(key) - 1) length = sizeof(key) - 1;
        std::memcpy(key, pData + 8, length);
        key[length] = '\0';
        DebugTrace("%s", kTextKeyReceived);
        if (auto fn = Entry<PFN_YYPIP_SetLoginKey>(&VoiceOverlaySdk::YYPIP_SetLoginKey)) fn(key);
        // The key is a secret: leave no copy of it on the stack.
        volatile char* wipe = key;
        for (size_t i = 0; i <= length; ++i) wipe[i] = 0;
    } else if (type == kVoiceMsgLoginResult) {
        uint32_t result = LoadWord(pData + 4);
        if (result == 0) {
            if (auto fn = Entry<PFN_YYPIP_LoginFailure>(&VoiceOverlaySdk::YYPIP_LoginFailure)) {
                fn(kTextServerRefused);
            }
            return;
        }
        if (auto fn = Entry<PFN_YYPIP_LoginSucceed>(&VoiceOverlaySdk::YYPIP_LoginSucceed)) fn();
        platform::SleepMs(1000);
        ShowOpenId(0, 0, 0);
        // Only the login scene has the server list; another current scene is left alone.
        SceneCallScope scope;
        auto* login = dynamic_cast<JLoginScene*>(g_pCurrentScene.load());
        const auto& action = VoiceLoginSceneAction();
        if (login != nullptr && login->GetSceneId() == kSceneLogin && action) {
            action(*login);
        }
    }
}
