// The glue for the outside voice-chat service: the overlay library's entry table (looked up by
// name), the event callback meant for that library, and the small TCP link to the voice client on
// the same machine, which hands the game a login key and the result of its login. Nothing in the
// client loads the library, registers the callback or opens the link; the overlay library does not
// exist on this platform, so loading it always takes the "library missing" path.
//
// Local protocol (TCP, little-endian 32-bit words). The voice client's side takes each message as
// the layouts below say; the client takes each receive of up to 1024 bytes as one message, as the
// voice client sends one message per write:
//   client -> voice client  hello        u32 258
//   client -> voice client  text         u32 259, u32 length, length bytes (no terminator)
//   voice client -> client  login key    u32 514, u32 length, length bytes of key text
//   voice client -> client  login result u32 515, u32 result (0 failure, other success)
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/winsock.h"
#include "platform/win/win_types.h"
#include "scene/voice_login_action.h"

class JLoginScene;

inline constexpr const char* kVoiceOverlayLibraryName = "pipFactory.dll";
inline constexpr uint16_t kVoiceClientPort = 8888;
inline constexpr uint32_t kVoiceMsgHello = 258;
inline constexpr uint32_t kVoiceMsgText = 259;
inline constexpr uint32_t kVoiceMsgLoginKey = 514;
inline constexpr uint32_t kVoiceMsgLoginResult = 515;
// The largest message the link takes in one receive.
inline constexpr int kVoiceReceiveSize = 1024;
// The window message the link's socket readiness arrives as (on the link's own window).
inline constexpr UINT WM_VOICE_LINK_SOCKET = WM_USER + 0x200;

// An entry of the overlay library as looked up (the generic function type); each is called through
// its own signature below.
using YYPIP_Proc = void (*)();
using PFN_YYPIP_GetInterface = YYPIP_Proc (*)(const char* szName);
using PFN_YYPIP_InitInterface = int (*)();
// The event callback handed to the library: (kind, value); the value is a text pointer for kind 3.
using PFN_VoiceOverlayCallback = int (*)(int nKind, intptr_t nValue);
// The signatures of the entries the client calls.
using PFN_YYPIP_ShowOpenId = int (*)(int bShow, int x, int y);
using PFN_YYPIP_SetLoginKey = int (*)(const char* szKey);
using PFN_YYPIP_LoginSucceed = int (*)();
using PFN_YYPIP_LoginFailure = int (*)(const char* szReason);
using PFN_YYPIP_SetCallBackFunc = int (*)(PFN_VoiceOverlayCallback pfnCallback);

// The overlay library as loaded: its exports by name (null when it has none of that name).
class VoiceOverlayModule {
public:
    virtual ~VoiceOverlayModule() = default;
    virtual YYPIP_Proc GetProcAddress(const char* szName) = 0;
};

// Loads the library from a path; null when it cannot be loaded (always, by default). Tests install
// an opener of their own; an empty function restores the default.
using VoiceOverlayOpener = std::function<std::unique_ptr<VoiceOverlayModule>(const char* szPath)>;
void SetVoiceOverlayOpener(VoiceOverlayOpener opener);

// The library's entry table in declaration order.
struct VoiceOverlaySdk {
    // The library's path next to the program, then the table filled by name. 1 when every entry was
    // found, 0 at the first failure (a missing library, export or entry, or an init answer of -1).
    int Load();

    std::unique_ptr<VoiceOverlayModule> m_hModule;
    PFN_YYPIP_GetInterface YYPIP_GetInterface = nullptr;
    PFN_YYPIP_InitInterface YYPIP_InitInterface = nullptr;
    YYPIP_Proc YYPIP_FreeInGame = nullptr;
    YYPIP_Proc YYPIP_RunService = nullptr;
    YYPIP_Proc YYPIP_LoadInGame = nullptr;
    YYPIP_Proc YYPIP_CheckYYClient = nullptr;
    YYPIP_Proc YYPIP_IsPipRunSuccess = nullptr;
    YYPIP_Proc YYPIP_MouseInput = nullptr;
    YYPIP_Proc YYPIP_SetMainWnd = nullptr;
    YYPIP_Proc YYPIP_CreateUI = nullptr;
    YYPIP_Proc YYPIP_DestoryUI = nullptr;
    YYPIP_Proc YYPIP_RenderGUI = nullptr;
    YYPIP_Proc YYPIP_GameWndMessage = nullptr;
    YYPIP_Proc YYPIP_JoinChannel = nullptr;
    YYPIP_Proc YYPIP_SetTeamAdmin = nullptr;
    YYPIP_Proc YYPIP_SetUserName = nullptr;
    YYPIP_Proc YYPIP_JoinTeam = nullptr;
    YYPIP_Proc YYPIP_SetTeamDevice = nullptr;
    YYPIP_Proc YYPIP_SetTeamVoice = nullptr;
    YYPIP_Proc YYPIP_LockTeamVoice = nullptr;
    YYPIP_Proc YYPIP_GetPipShow = nullptr;
    YYPIP_Proc YYPIP_SetPipShow = nullptr;
    YYPIP_Proc YYPIP_SetMsgShow = nullptr;
    YYPIP_Proc YYPIP_SetMouseShow = nullptr;
    YYPIP_Proc YYPIP_LockWindow = nullptr;
    YYPIP_Proc YYPIP_MoveWindow = nullptr;
    YYPIP_Proc YYPIP_ShowOpenId = nullptr;
    YYPIP_Proc YYPIP_LoginSucceed = nullptr;
    YYPIP_Proc YYPIP_LoginFailure = nullptr;
    YYPIP_Proc YYPIP_SetLoginKey = nullptr;
    YYPIP_Proc YYPIP_SetCallBackFunc = nullptr;
};

// The names looked up through YYPIP_GetInterface, in the order Load asks for them.
inline constexpr int kVoiceOverlayEntryCount = 29;
extern const char* const kVoiceOverlayEntryNames[kVoiceOverlayEntryCount];

// The loaded table; nothing in the client sets it. The callbacks skip an entry that is not there.
extern VoiceOverlaySdk* g_pVoiceOverlaySdk;

// Receives each message from the voice client: the bytes and their count.
using VoiceLinkHandler = void (*)(const uint8_t* pData, int nSize);

// The TCP link to the local voice client. Received data arrives as socket notifications on the
// link's own message window, so the handler runs on the thread that reads the message queue.
class LocalVoiceLink {
public:
    LocalVoiceLink();
    // Only clears the flag and the socket (no socket start-up).
    explicit LocalVoiceLink(int bNoStartup);
    ~LocalVoiceLink();
    LocalVoiceLink(const LocalVoiceLink&) = delete;
    LocalVoiceLink& operator=(const LocalVoiceLink&) = delete;

    void Close();
    // Connects to the dotted address and port (closing any earlier socket) and starts receiving.
    // 1 on success; 0 with the link closed when the address is not one or the connection fails.
    int Connect(const char* szAddress, uint16_t nPort);
    // 1 when there is a socket and every byte was sent.
    int Send(const void* pData, int nSize);
    void SetHandler(VoiceLinkHandler pfnHandler) { m_pfnHandler = pfnHandler; }

    bool IsConnected() const { return m_bConnected != 0; }
    platform::net::SOCKET Socket() const { return m_Socket; }

private:
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnSocketEvent(WORD wEvent);
    void StopReceiving();

    uint8_t m_bConnected = 0;
    platform::net::SOCKET m_Socket = 0;
    VoiceLinkHandler m_pfnHandler = nullptr;
    HWND m_hWnd = nullptr;
};

// The process-wide link.
extern LocalVoiceLink& g_LocalVoiceLink;

// The event callback meant for the overlay library. Returns 1.
int OnVoiceOverlayEvent(int nKind, intptr_t nValue);
// The handler of the voice client's messages (login key, login result). Short messages are ignored.
void OnVoiceClientMessage(const uint8_t* pData, int nSize);
