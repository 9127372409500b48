#include "base/cpsock.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/deploy_settings.h"
#include "base/log.h"
#include "base/timer_manager.h"
#include "platform/system/system.h"
#include "platform/system/wide_clones.h"
#include "platform/window/message_box.h"

namespace net = platform::net;

int g_nBindRetry = 0;
int g_bSendBatching = 1;
HWND g_hSocketWindow = nullptr;
CPSock* g_pGameSock = nullptr;
CPSock* g_pLoginSock = nullptr;

namespace {

constexpr int kDefaultBufferSize = 131072;
constexpr int kGamePort = 8822;
constexpr int kBatchLimit = 18976;
constexpr int kListenBacklog = 8;
constexpr int kRetryPortBase = 5000;
constexpr int kRetryStep = 10;
constexpr int kLoginPort = 8831;

uint8_t g_ScrambleTable[SCRAMBLE_TABLE_SIZE] = {};

// The amount each word moves by, laid out so that a message's words take their amounts from one
// contiguous run: word j of a message with start index s moves by g_DeltaRing[s % 4][s + j - 1].
// Indices and word phases both repeat every 256 words, so 512 entries cover any 256-word stretch.
uint32_t g_DeltaRing[4][2 * 256] = {};
// Running sums of each ring (g_DeltaSums[r][i] = the first i amounts): a message's checksum is the
// low byte of its amounts' sum, which depends on its key and size only.
uint32_t g_DeltaSums[4][2 * 256 + 1] = {};

void BuildDeltaRing() {
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 2 * 256; ++i) {
            const uint32_t e = g_ScrambleTable[2 * (i & 0xFF) + 1];
            uint32_t delta;
            switch ((i + 1 - r) & 3) {
                case 0:
                    delta = 4 * e;
                    break;
                case 1:
                    delta = 0u - (e >> 1);
                    break;
                case 2:
                    delta = 2 * e;
                    break;
                default:
                    delta = 0u - (e >> 2);
                    break;
            }
            g_DeltaRing[r][i] = delta;
            g_DeltaSums[r][i + 1] = g_DeltaSums[r][i] + delta;
        }
    }
}

// Bound by how fast words move: the AVX2 form is chosen at run time where the processor has it.

using Words8 = uint32_t __attribute__((vector_size(32)));
using Words4 = uint32_t __attribute__((vector_size(16)));

// Eight words at a time; a run of eight or more ends with one vector over its last eight words,
// taken from the input before any word is written (on the very same words too) and stored last,
// so the words it shares with the vector before it get the same value twice. Shorter runs take
// four, then one. No overlap tests: the scrambled copy goes either elsewhere or onto the very same
// words.
template <bool kAdd>
inline void MoveWordRun(const uint8_t* pIn, uint8_t* pOut, const uint32_t* pRing, int nCount) {
    if (nCount >= 8) {
        const int nLast = nCount - 8;
        Words8 tail, dt;
        std::memcpy(&tail, pIn + 4 * nLast, sizeof(tail));
        std::memcpy(&dt, pRing + nLast, sizeof(dt));
        tail = kAdd ? tail + dt : tail - dt;
        for (int i = 0; i < nLast; i += 8) {
            Words8 w, d;
            std::memcpy(&w, pIn + 4 * i, sizeof(w));
            std::memcpy(&d, pRing + i, sizeof(d));
            w = kAdd ? w + d : w - d;
            std::memcpy(pOut + 4 * i, &w, sizeof(w));
        }
        std::memcpy(pOut + 4 * nLast, &tail, sizeof(tail));
        return;
    }
    int i = 0;
    if (nCount >= 4) {
        Words4 w, d;
        std::memcpy(&w, pIn, sizeof(w));
        std::memcpy(&d, pRing, sizeof(d));
        w = kAdd ? w + d : w - d;
        std::memcpy(pOut, &w, sizeof(w));
        i = 4;
    }
    for (; i < nCount; ++i) {
        uint32_t w;
        std::memcpy(&w, pIn + 4 * i, sizeof(w));
        w = kAdd ? w + pRing[i] : w - pRing[i];
        std::memcpy(pOut + 4 * i, &w, sizeof(w));
    }
}

// Short messages are scrambled where they are framed or read: a call into the wide forms would
// cost them more than it saves.
constexpr int kShortMessage = 64;

// Adds (or takes away) each word's amount, copying `pIn` to `pOut`; returns the low byte of the
// amounts' sum, which is the checksum (scrambled sum minus plain sum).
template <bool kScramble>
inline uint8_t MoveWords(const uint8_t* pIn, uint8_t* pOut, int nSize, uint8_t nKey) {
    const int nWords = nSize / 4;
    const unsigned start = g_ScrambleTable[2 * nKey];
    const uint32_t* ring = &g_DeltaRing[start & 3][start];
    const uint32_t* sums = &g_DeltaSums[start & 3][start];
    if (nWords <= kShortMessage / 4) {
        uint32_t sum = 0;
        for (int i = 1; i < nWords; ++i) {
            uint32_t w;
            std::memcpy(&w, pIn + 4 * i, sizeof(w));
            w = kScramble ? w + ring[i - 1] : w - ring[i - 1];
            std::memcpy(pOut + 4 * i, &w, sizeof(w));
            sum += ring[i - 1];
        }
        return static_cast<uint8_t>(sum);
    }
    // Most messages take one run of amounts (up to 1028 bytes).
    if (nWords <= 257) {
        if (nWords > 1) MoveWordRun<kScramble>(pIn + 4, pOut + 4, ring, nWords - 1);
        return static_cast<uint8_t>(sums[nWords > 1 ? nWords - 1 : 0] - sums[0]);
    }
    uint32_t sum = 0;
    for (int j = 1; j < nWords; j += 256) {
        const int n = nWords - j < 256 ? nWords - j : 256;
        MoveWordRun<kScramble>(pIn + 4 * j, pOut + 4 * j, ring, n);
        sum += sums[n] - sums[0];
    }
    return static_cast<uint8_t>(sum);
}

VEYL_WIDE_CLONES uint8_t ScrambleWords(const uint8_t* pPlain, uint8_t* pOut, int nSize, uint8_t nKey) {
    return MoveWords<true>(pPlain, pOut, nSize, nKey);
}

VEYL_WIDE_CLONES uint8_t UnscrambleWords(uint8_t* pMsg, int nSize, uint8_t nKey) {
    return MoveWords<false>(pMsg, pMsg, nSize, nKey);
}

// Scrambling for AddMessage, with the time stamp (word 2) taken from `nTime` rather than the record:
// the record's first words were just written, and wide loads over fresh stores would stall.
inline uint8_t FrameWordsHere(const uint8_t* pMsg, uint8_t* pOut, int nSize, uint8_t nKey, uint32_t nTime) {
    const int nWords = nSize / 4;
    const unsigned start = g_ScrambleTable[2 * nKey];
    const uint32_t* ring = &g_DeltaRing[start & 3][start];
    const uint32_t* sums = &g_DeltaSums[start & 3][start];
    uint32_t word;
    std::memcpy(&word, pMsg + 4, sizeof(word));
    word += ring[0];
    std::memcpy(pOut + 4, &word, sizeof(word));
    word = nTime + ring[1];
    std::memcpy(pOut + 8, &word, sizeof(word));
    // Most messages take one run of amounts (up to 1028 bytes).
    if (nWords <= 257) {
        if (nWords > 3) MoveWordRun<true>(pMsg + 12, pOut + 12, ring + 2, nWords - 3);
        return static_cast<uint8_t>(sums[nWords - 1] - sums[0]);
    }
    uint32_t sum = 0;
    for (int j = 1; j < nWords; j += 256) {
        const int n = nWords - j < 256 ? nWords - j : 256;
        const int done = j == 1 ? 2 : 0;
        MoveWordRun<true>(pMsg + 4 * (j + done), pOut + 4 * (j + done), ring + done, n - done);
        sum += sums[n] - sums[0];
    }
    return static_cast<uint8_t>(sum);
}

VEYL_WIDE_CLONES uint8_t FrameWordsWide(const uint8_t* pMsg, uint8_t* pOut, int nSize, uint8_t nKey,
                                        uint32_t nTime) {
    return FrameWordsHere(pMsg, pOut, nSize, nKey, nTime);
}

uint8_t FrameWords(const uint8_t* pMsg, uint8_t* pOut, int nSize, uint8_t nKey, uint32_t nTime) {
    return nSize <= kShortMessage ? FrameWordsHere(pMsg, pOut, nSize, nKey, nTime)
                                  : FrameWordsWide(pMsg, pOut, nSize, nKey, nTime);
}

uint32_t LoadWord(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void StoreWord(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, sizeof(v));
}

uint16_t LoadU16(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void ShowError(HWND owner, const char* text, const char* caption) {
    platform::MessageBoxA(owner, text, caption, MB_OK);
}

// What a failed connect or a broken connection means, in the player's words.
const char* SocketErrorWords(int error) {
    switch (error) {
        case WSAECONNREFUSED:
            return "the connection was refused (nothing answers at that address and port)";
        case WSAETIMEDOUT:
            return "it timed out (no answer from that address)";
        case WSAEHOSTUNREACH:
        case WSAEHOSTDOWN:
        case WSAENETUNREACH:
        case WSAENETDOWN:
            return "the server cannot be reached (no route to it)";
        case WSAECONNRESET:
        case WSAECONNABORTED:
            return "the connection was reset";
        default:
            return "a socket error";
    }
}

}  // namespace

bool LoadMessageScrambleTable() {
    std::vector<uint8_t> table;
    if (DeploySettings().GetHex(kMessageScrambleTableKey, table, SCRAMBLE_TABLE_SIZE)) {
        SetMessageScrambleTable(table.data());
        return true;
    }
    // The client still starts, and the servers refuse what it sends: the log says why.
    if (DeploySettings().Get(kMessageScrambleTableKey) == nullptr) {
        WriteLogWhenOpen("%s is not set in %s\r\n", kMessageScrambleTableKey, kDeploySettingsFile);
    } else if (!DeploySettings().GetHex(kMessageScrambleTableKey, table)) {
        WriteLogWhenOpen("%s in %s is not pairs of hex digits\r\n", kMessageScrambleTableKey,
                         kDeploySettingsFile);
    } else {
        WriteLogWhenOpen("%s in %s holds %zu bytes, not %d\r\n", kMessageScrambleTableKey,
                         kDeploySettingsFile, table.size(), SCRAMBLE_TABLE_SIZE);
    }
    return false;
}

void SetMessageScrambleTable(const uint8_t* pTable) {
    std::memcpy(g_ScrambleTable, pTable, SCRAMBLE_TABLE_SIZE);
    BuildDeltaRing();
}

const uint8_t* GetMessageScrambleTable() {
    return g_ScrambleTable;
}

uint8_t ScrambleMessage(const uint8_t* pPlain, uint8_t* pOut, int nSize, uint8_t nKey) {
    return ScrambleWords(pPlain, pOut, nSize, nKey);
}

uint8_t UnscrambleMessage(uint8_t* pMsg, int nSize, uint8_t nKey) {
    return nSize <= kShortMessage ? MoveWords<false>(pMsg, pMsg, nSize, nKey)
                                  : UnscrambleWords(pMsg, nSize, nKey);
}

int StartWinsock() {
    net::WSADATA data{};
    return net::WSAStartup(MAKEWORD(1, 1), &data) == 0 ? 1 : 0;
}

CPSock::CPSock()
    : m_Sock(0),
      m_nSendBufferSize(0),
      m_nRecvBufferSize(0),
      m_nQuarterMark(0),
      m_nThreeQuarterMark(0),
      m_pSendBuffer(nullptr),
      m_pRecvBuffer(nullptr),
      m_nSendPosition(0),
      m_nRecvPosition(0),
      m_nReadPosition(0),
      m_nSentPosition(0),
      m_bStarted(0),
      m_nPort(0),
      m_wLastSentKey(0),
      m_sLastRecvKey(-1) {
    SetSizes(kDefaultBufferSize);
    AllocBuffers();
}

CPSock::~CPSock() {
    // A connection deleted without CloseSocket and FreeBuffers would leak its socket and buffers.
    if (m_Sock != 0) net::closesocket(m_Sock);
    FreeBuffers();
}

void CPSock::SetSizes(int nSize) {
    if (nSize < 0) nSize = 0;
    m_nSendBufferSize = nSize;
    m_nRecvBufferSize = nSize;
    m_nQuarterMark = nSize / 4;
    m_nThreeQuarterMark = 3 * m_nQuarterMark;
}

void CPSock::Init(int nSize) {
    // Buffers of the old size would otherwise be kept under the new size.
    FreeBuffers();
    SetSizes(nSize);
    m_nSendPosition = m_nRecvPosition = m_nReadPosition = m_nSentPosition = 0;
    m_bStarted = 0;
    m_Sock = 0;
    m_nPort = 0;
    m_wLastSentKey = 0;
    m_sLastRecvKey = -1;
    AllocBuffers();
}

void CPSock::AllocBuffers() {
    if (m_nSendBufferSize == 0) {
        delete[] m_pSendBuffer;
        m_pSendBuffer = nullptr;
    } else if (m_pSendBuffer == nullptr) {
        m_pSendBuffer = new char[m_nSendBufferSize]();
    }
    if (m_nRecvBufferSize == 0) {
        delete[] m_pRecvBuffer;
        m_pRecvBuffer = nullptr;
    } else if (m_pRecvBuffer == nullptr) {
        m_pRecvBuffer = new char[m_nRecvBufferSize]();
    }
}

void CPSock::FreeBuffers() {
    delete[] m_pSendBuffer;
    delete[] m_pRecvBuffer;
    m_pSendBuffer = nullptr;
    m_pRecvBuffer = nullptr;
}

void CPSock::Resize(int nSize) {
    FreeBuffers();
    SetSizes(nSize);
    // The bytes the positions pointed at are gone with the old buffers.
    m_nSendPosition = m_nRecvPosition = m_nReadPosition = m_nSentPosition = 0;
    AllocBuffers();
}

net::SOCKET CPSock::ConnectServer(const char* szAddress, int nPort, uint32_t nLocalAddress, UINT uMessage) {
    return Connect(szAddress, nPort, nLocalAddress, uMessage, false);
}

net::SOCKET CPSock::ConnectServerQuiet(const char* szAddress, int nPort, uint32_t nLocalAddress,
                                       UINT uMessage) {
    return Connect(szAddress, nPort, nLocalAddress, uMessage, true);
}

net::SOCKET CPSock::Connect(const char* szAddress, int nPort, uint32_t nLocalAddress, UINT uMessage,
                            bool bQuiet) {
    m_nSendPosition = m_nSentPosition = m_nRecvPosition = m_nReadPosition = 0;
    if (m_Sock != 0) CloseSocket();

    net::SOCKADDR_IN remote{};
    remote.sin_family = net::AF_INET;
    remote.sin_port = net::htons(static_cast<uint16_t>(nPort));
    remote.sin_addr = net::inet_addr(szAddress);
    if (!bQuiet) m_nPort = nPort;

    char text[128];
    auto log_failure = [&](const char* step, int error) {
        WriteLog("Connecting to %s at %s:%d failed: %s (%s error %d)\r\n", PeerName(), szAddress, nPort,
                 SocketErrorWords(error), step, error);
    };
    net::SOCKET s = net::socket(net::AF_INET, net::SOCK_STREAM, 0);
    if (s == net::INVALID_SOCKET) {
        log_failure("socket", net::WSAGetLastError());
        if (!bQuiet) ShowError(nullptr, "Initialize socket fail 1 ", "ERROR");
        return 0;
    }

    net::SOCKADDR_IN local{};
    local.sin_family = net::AF_INET;
    local.sin_addr = nLocalAddress;
    local.sin_port = 0;
    bool bound = net::bind(s, &local, sizeof(local)) != net::SOCKET_ERROR;
    // Retry ports move on over the whole run, so a port left in use by an earlier try is skipped.
    for (int attempt = 0; !bound && attempt < 2; ++attempt) {
        g_nBindRetry += kRetryStep;
        local.sin_port = net::htons(static_cast<uint16_t>(kRetryPortBase + g_nBindRetry));
        bound = net::bind(s, &local, sizeof(local)) != net::SOCKET_ERROR;
    }
    if (!bound) {
        log_failure("bind", net::WSAGetLastError());
        std::snprintf(text, sizeof(text), "bind error :%d", net::WSAGetLastError());
        if (!bQuiet) ShowError(nullptr, text, "Error");
        net::closesocket(s);
        return 0;
    }

    int result = net::connect(s, &remote, sizeof(remote));
    if (result == net::SOCKET_ERROR) {
        int error = net::WSAGetLastError();
        net::closesocket(s);
        m_Sock = 0;
        log_failure("connect", error);
        std::snprintf(text, sizeof(text), "connect error :%d %d", error, result);
        if (!bQuiet) ShowError(nullptr, text, "ERROR");
        return 0;
    }

    LONG events = bQuiet ? (FD_READ | FD_CLOSE) : (FD_READ | FD_WRITE | FD_CLOSE);
    result = net::WSAAsyncSelect(s, g_hSocketWindow, uMessage, events);
    if (result == net::SOCKET_ERROR) {
        int error = net::WSAGetLastError();
        net::closesocket(s);
        m_Sock = 0;
        log_failure("WSAAsyncSelect", error);
        std::snprintf(text, sizeof(text), "Initialize WSAAsyncSelect fail :%d. %d", error, result);
        if (!bQuiet) ShowError(nullptr, text, "ERROR");
        return 0;
    }

    m_Sock = s;
    WriteLog("Connected to %s at %s:%d\r\n", PeerName(), szAddress, nPort);
    if (!bQuiet) {
        uint8_t greeting[4];
        StoreWord(greeting, STREAM_GREETING);
        net::send(s, reinterpret_cast<const char*>(greeting), sizeof(greeting), 0);
        m_bStarted = 1;
    }
    return s;
}

net::SOCKET CPSock::Listen(HWND hWnd, uint32_t nLocalAddress, int nPort, UINT uMessage) {
    // A socket still open would otherwise be lost with its handle.
    if (m_Sock != 0) CloseSocket();
    net::SOCKET s = net::socket(net::AF_INET, net::SOCK_STREAM, 0);
    if (s == net::INVALID_SOCKET) {
        ShowError(hWnd, "Initialize socket fail", "ERROR");
        return 0;
    }
    net::SOCKADDR_IN local{};
    local.sin_family = net::AF_INET;
    local.sin_addr = nLocalAddress;
    local.sin_port = net::htons(static_cast<uint16_t>(nPort));
    const char* failure = nullptr;
    if (net::bind(s, &local, sizeof(local)) == net::SOCKET_ERROR) {
        failure = "Binding fail";
    } else {
        m_nPort = nPort;
        if (net::listen(s, kListenBacklog) == net::SOCKET_ERROR) {
            failure = "Listen fail";
        } else if (net::WSAAsyncSelect(s, hWnd, uMessage, FD_ACCEPT) == net::SOCKET_ERROR) {
            failure = "WSAAsyncSelect fail";
        }
    }
    if (failure != nullptr) {
        ShowError(hWnd, failure, "ERROR");
        net::closesocket(s);
        return 0;
    }
    if (nPort == kGamePort) {
        int on = 1;
        net::setsockopt(s, net::IPPROTO_TCP, net::TCP_NODELAY, reinterpret_cast<const char*>(&on),
                        sizeof(on));
    }
    m_Sock = s;
    return s;
}

const char* CPSock::PeerName() const {
    // The port of the last connect says whom this connection talks to.
    if (this == g_pLoginSock || m_nPort == kLoginPort) return "the login server";
    if (this == g_pGameSock || m_nPort == kGamePort) return "the game server";
    return "a server";
}

int CPSock::CloseSocket() {
    if (m_Sock != 0) WriteLog("The connection to %s was closed by the client\r\n", PeerName());
    return Close();
}

int CPSock::CloseSocketLost(int nError) {
    if (m_Sock != 0) {
        if (nError == 0)
            WriteLog("The connection to %s was closed by the server\r\n", PeerName());
        else
            WriteLog("The connection to %s broke: %s (socket error %d)\r\n", PeerName(),
                     SocketErrorWords(nError), nError);
    }
    return Close();
}

int CPSock::Close() {
    m_nSendPosition = m_nSentPosition = m_nRecvPosition = m_nReadPosition = 0;
    m_bStarted = 0;
    if (m_Sock != 0) net::closesocket(m_Sock);
    m_Sock = 0;
    m_wLastSentKey = 0;
    m_sLastRecvKey = -1;
    return 1;
}

int CPSock::SetKeepAlive(int bOn) {
    int value = bOn ? 1 : 0;
    return net::setsockopt(m_Sock, net::SOL_SOCKET, net::SO_KEEPALIVE, reinterpret_cast<const char*>(&value),
                           sizeof(value)) == 0
               ? 1
               : 0;
}

int CPSock::Receive() {
    if (m_pRecvBuffer == nullptr) {
        net::WSASetLastError(WSAENOBUFS);
        return 0;
    }
    const int nTail = m_nRecvBufferSize - m_nRecvPosition;
    // A read into no room would change nothing, yet every read asks for the next read notice:
    // with data waiting in the system, a full buffer would bring one notice after another.
    if (nTail <= 0) return 1;
    int n = net::recv(m_Sock, m_pRecvBuffer + m_nRecvPosition, nTail, 0);
    if (n == net::SOCKET_ERROR) return 0;
    if (n == 0) return 1;  // the peer's close arrives as FD_CLOSE
    m_nRecvPosition += n;
    return n == nTail ? -1 : 1;
}

void CPSock::CompactAtThreeQuarters() {
    // Everything unread lies past the three-quarter mark; it goes to the start.
    const int nCount = m_nRecvPosition - m_nThreeQuarterMark;
    if (nCount > 0)
        std::memmove(m_pRecvBuffer, m_pRecvBuffer + m_nThreeQuarterMark, static_cast<size_t>(nCount));
    m_nReadPosition -= m_nThreeQuarterMark;
    m_nRecvPosition -= m_nThreeQuarterMark;
}

char* CPSock::ReadMessage(int* pnError, int* pnErrorDetail) {
    int nUnusedError = 0;
    int nUnusedDetail = 0;
    if (pnError == nullptr) pnError = &nUnusedError;
    if (pnErrorDetail == nullptr) pnErrorDetail = &nUnusedDetail;
    *pnError = 0;
    if (m_pRecvBuffer == nullptr) return nullptr;

    if (m_nReadPosition >= m_nRecvPosition) {
        m_nReadPosition = 0;
        m_nRecvPosition = 0;
        return nullptr;
    }
    if (!m_bStarted) {
        if (m_nRecvPosition - m_nReadPosition < 4) return nullptr;
        uint32_t greeting = LoadWord(reinterpret_cast<const uint8_t*>(m_pRecvBuffer + m_nReadPosition));
        if (greeting != STREAM_GREETING) {
            *pnError = READ_ERROR_STREAM;
            *pnErrorDetail = static_cast<int>(greeting);
            return nullptr;
        }
        m_bStarted = 1;
        m_nReadPosition += 4;
    }
    if (m_nRecvPosition - m_nReadPosition < MIN_MESSAGE_SIZE) {
        if (m_nReadPosition >= m_nThreeQuarterMark) CompactAtThreeQuarters();
        return nullptr;
    }
    const char* pHead = m_pRecvBuffer + m_nReadPosition;
    const int nSize = LoadU16(pHead);
    const uint8_t nChecksum = static_cast<uint8_t>(pHead[2]);
    const uint8_t nKey = static_cast<uint8_t>(pHead[3]);
    if (nSize < MIN_MESSAGE_SIZE || nSize > MAX_MESSAGE_SIZE) {
        m_nRecvPosition = 0;
        m_nReadPosition = 0;
        *pnError = READ_ERROR_STREAM;
        *pnErrorDetail = nSize;
        return nullptr;
    }
    if (m_nReadPosition >= m_nThreeQuarterMark) CompactAtThreeQuarters();
    if (m_nRecvPosition - m_nReadPosition < nSize) return nullptr;

    char* pMsg = m_pRecvBuffer + m_nReadPosition;
    m_nReadPosition += nSize;
    if (m_nReadPosition == m_nRecvPosition) {
        m_nReadPosition = 0;
        m_nRecvPosition = 0;
    }
    const uint8_t nComputed = UnscrambleMessage(reinterpret_cast<uint8_t*>(pMsg), nSize, nKey);
    if (nComputed != nChecksum) {
        *pnError = READ_ERROR_CHECKSUM;
        *pnErrorDetail = nSize;
    }
    if (nKey == m_sLastRecvKey) {
        *pnError = READ_ERROR_REPEATED_KEY;
        *pnErrorDetail = nSize;
    }
    m_sLastRecvKey = nKey;
    return pMsg;
}

char* CPSock::ReadTextRecord() {
    if (m_pRecvBuffer == nullptr) return nullptr;
    const int nAvailable = m_nRecvPosition - m_nReadPosition;
    if (nAvailable < 4) return nullptr;
    char* pRecord = m_pRecvBuffer + m_nReadPosition;
    const int nLength = 4 + LoadU16(pRecord);
    if (nAvailable < nLength) return nullptr;
    m_nReadPosition += nLength;
    if (m_nReadPosition == m_nRecvPosition) {
        m_nReadPosition = 0;
        m_nRecvPosition = 0;
    }
    return pRecord;
}

int CPSock::AddMessage(char* pMsg, int nSize) {
    if (m_Sock == 0 || pMsg == nullptr) return 0;
    if (nSize < MIN_MESSAGE_SIZE || nSize > MAX_SEND_MESSAGE_SIZE || nSize % 4 != 0) return 0;
    if (m_pSendBuffer == nullptr || m_nSendPosition < 0 || m_nSendPosition + nSize >= m_nSendBufferSize)
        return 0;

    const uint32_t nTime = static_cast<uint32_t>(g_nCurrentTime.load(std::memory_order_relaxed));
    unsigned nKey = static_cast<unsigned>(platform::Rand()) % 256u;
    if (nKey == m_wLastSentKey) nKey = (nKey + 1) % 256u;

    auto* pOut = reinterpret_cast<uint8_t*>(m_pSendBuffer + m_nSendPosition);
    static_assert(offsetof(MSG_Header, TimeStamp) == 8 && MIN_MESSAGE_SIZE >= 12);
    const uint8_t nChecksum =
        FrameWords(reinterpret_cast<const uint8_t*>(pMsg), pOut, nSize, static_cast<uint8_t>(nKey), nTime);
    std::memcpy(pMsg + offsetof(MSG_Header, TimeStamp), &nTime, sizeof(nTime));
    // Size, checksum and key byte: one word, the same in the record and on the wire.
    const uint32_t nHead = static_cast<uint32_t>(nSize) | uint32_t{nChecksum} << 16 | nKey << 24;
    std::memcpy(pMsg, &nHead, sizeof(nHead));
    std::memcpy(pOut, &nHead, sizeof(nHead));
    m_nSendPosition += nSize;
    m_wLastSentKey = static_cast<uint16_t>(nKey);
    return 1;
}

int CPSock::SendMessage() {
    if (m_Sock == 0 || m_pSendBuffer == nullptr) {
        m_nSendPosition = 0;
        m_nSentPosition = 0;
        return -1;
    }
    if (m_nSentPosition > 0 && m_nSentPosition < m_nSendPosition) CompactSend();
    if (m_nSendPosition > m_nSendBufferSize || m_nSendPosition < 0) {
        DebugTrace("err,send1 %d %d %d", m_nSendPosition, m_nSentPosition, static_cast<int>(m_Sock));
        m_nSendPosition = 0;
        m_nSentPosition = 0;
        return -2;
    }
    if (m_nSentPosition > m_nSendPosition || m_nSentPosition >= m_nSendBufferSize || m_nSentPosition < 0) {
        DebugTrace("err,send2 %d %d %d", m_nSendPosition, m_nSentPosition, static_cast<int>(m_Sock));
        m_nSendPosition = 0;
        m_nSentPosition = 0;
    }
    const int nUnsent = m_nSendPosition - m_nSentPosition;
    if (nUnsent <= 0) return -3;

    int n = net::send(m_Sock, m_pSendBuffer + m_nSentPosition, nUnsent, 0);
    if (n == net::SOCKET_ERROR) {
        if (net::WSAGetLastError() == WSAECONNRESET) {
            CloseSocketLost(WSAECONNRESET);
            return -4;
        }
        return -1;  // kept queued; it goes out first with the next send
    }
    m_nSentPosition += n;
    if (m_nSentPosition == m_nSendPosition) {
        m_nSendPosition = 0;
        m_nSentPosition = 0;
    }
    return n;
}

int CPSock::AddAndSend(char* pMsg, int nSize, int bQueueOnly, int* pnAddResult) {
    const bool bBatch = m_nPort == kGamePort && g_bSendBatching && bQueueOnly &&
                        m_nSendPosition - m_nSentPosition <= kBatchLimit;
    const int nAdded = AddMessage(pMsg, nSize);
    if (pnAddResult != nullptr) *pnAddResult = nAdded;
    if (bBatch) return 0;
    // Sends even when the framing was refused: whatever is queued goes out.
    return SendMessage();
}

int CPSock::SendBillMessage(const char* pData, int nCount) {
    if (pData == nullptr || nCount < 0 || m_pSendBuffer == nullptr ||
        nCount >= m_nSendBufferSize - m_nSendPosition) {
        DebugTrace("CPSock::SendBillMessage nSendPosition is Over\n");
        return 0;
    }
    std::memcpy(m_pSendBuffer + m_nSendPosition, pData, static_cast<size_t>(nCount));
    m_nSendPosition += nCount;
    int result = SendMessage();
    if (result <= 0) DebugTrace("CPSock::SendBillMessage SendMessage is Fail! - %d\r\n", result);
    return result;
}

int CPSock::SendText(const char* pText, int nLength) {
    if (pText == nullptr || nLength < 0 || nLength > TEXT_RECORD_MAX_PAYLOAD) return 0;
    char record[4 + TEXT_RECORD_MAX_PAYLOAD];
    const uint16_t head[2] = {static_cast<uint16_t>(nLength), TEXT_RECORD_KIND};
    std::memcpy(record, head, sizeof(head));
    std::memcpy(record + 4, pText, static_cast<size_t>(nLength));
    return SendBillMessage(record, 4 + nLength) > 0 ? 1 : 0;
}

void CPSock::CompactReceive() {
    if (m_pRecvBuffer == nullptr) return;
    const int nCount = m_nRecvPosition - m_nReadPosition;
    if (nCount > 0 && m_nReadPosition > 0) {
        std::memmove(m_pRecvBuffer, m_pRecvBuffer + m_nReadPosition, static_cast<size_t>(nCount));
    }
    m_nReadPosition = 0;
    m_nRecvPosition = nCount > 0 ? nCount : 0;
}

void CPSock::CompactSend() {
    if (m_pSendBuffer == nullptr) return;
    const int nCount = m_nSendPosition - m_nSentPosition;
    if (nCount > 0 && m_nSentPosition > 0) {
        std::memmove(m_pSendBuffer, m_pSendBuffer + m_nSentPosition, static_cast<size_t>(nCount));
    }
    m_nSentPosition = 0;
    m_nSendPosition = nCount > 0 ? nCount : 0;
}
