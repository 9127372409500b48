// One client TCP connection: fixed send and receive buffers, the stream greeting, and the framing
// of messages (time stamp, key byte, scrambling, checksum). It does not look at message types.
#pragma once

#include <cstdint>

#include "base/msg_header.h"
#include "platform/net/winsock.h"
#include "platform/win/win_types.h"

// The 4 bytes a side sends ahead of its first message: 11 F3 11 1F on the wire.
inline constexpr uint32_t STREAM_GREETING = 0x1F11F311u;

// ReadMessage's error codes.
inline constexpr int READ_ERROR_CHECKSUM = 1;
inline constexpr int READ_ERROR_STREAM = 2;  // bad greeting or bad size
inline constexpr int READ_ERROR_REPEATED_KEY = 4;

// The text record of SendText: 16-bit payload length, 16-bit kind, payload.
inline constexpr uint16_t TEXT_RECORD_KIND = 10240;
inline constexpr int TEXT_RECORD_MAX_PAYLOAD = 508;

class CPSock {
public:
    // 131072-byte buffers.
    CPSock();
    // Releases what the owner left open (the owner normally closes and frees first).
    ~CPSock();
    CPSock(const CPSock&) = delete;
    CPSock& operator=(const CPSock&) = delete;

    void Init(int nSize);
    void AllocBuffers();
    void FreeBuffers();
    void Resize(int nSize);

    // Connects (blocking) from `nLocalAddress` (network order, 0 = any) and greets the server.
    // Returns the socket, or 0 after a failure shown in a message box.
    platform::net::SOCKET ConnectServer(const char* szAddress, int nPort, uint32_t nLocalAddress,
                                        UINT uMessage);
    // The same without message boxes, greeting or remembered port; the peer's greeting is expected.
    platform::net::SOCKET ConnectServerQuiet(const char* szAddress, int nPort, uint32_t nLocalAddress,
                                             UINT uMessage);
    platform::net::SOCKET Listen(HWND hWnd, uint32_t nLocalAddress, int nPort, UINT uMessage);
    // Closed by this side; the log says so.
    int CloseSocket();
    // Closed because the server ended the connection (`nError` 0) or it broke (a socket error).
    int CloseSocketLost(int nError);
    int SetKeepAlive(int bOn);

    // 1 bytes read, -1 the read filled the free tail (more may wait), 0 the read failed.
    int Receive();
    // The next whole message, unscrambled in place, or null. Error 1 checksum, 4 repeated key (the
    // message is still returned), 2 bad greeting or size (nothing returned).
    char* ReadMessage(int* pnError, int* pnErrorDetail);
    char* ReadTextRecord();

    // Frames the record (which gets Size, Checksum, KeyByte and TimeStamp) into the send buffer.
    int AddMessage(char* pMsg, int nSize);
    int SendMessage();
    int AddAndSend(char* pMsg, int nSize, int bQueueOnly = 0, int* pnAddResult = nullptr);
    int SendBillMessage(const char* pData, int nCount);
    int SendText(const char* pText, int nLength);

    void CompactReceive();
    void CompactSend();

    platform::net::SOCKET m_Sock;
    int m_nSendBufferSize;
    int m_nRecvBufferSize;
    int m_nQuarterMark;
    int m_nThreeQuarterMark;
    char* m_pSendBuffer;
    char* m_pRecvBuffer;
    int m_nSendPosition;
    int m_nRecvPosition;
    int m_nReadPosition;
    int m_nSentPosition;
    int m_bStarted;
    int m_nPort;
    uint16_t m_wLastSentKey;
    int16_t m_sLastRecvKey;

private:
    // "the login server", "the game server": the log's name for this connection's peer.
    const char* PeerName() const;
    int Close();
    void SetSizes(int nSize);
    platform::net::SOCKET Connect(const char* szAddress, int nPort, uint32_t nLocalAddress, UINT uMessage,
                                  bool bQuiet);
    void CompactAtThreeQuarters();
};

// 1 when the socket layer started (version 1.1), else 0.
int StartWinsock();

// Counts up by 10 for each failed bind over the whole run; the retry binds use port 5000 + it.
extern int g_nBindRetry;
// Lets AddAndSend queue without sending on the game port; start-up switches it off.
extern int g_bSendBatching;
// The window that receives ConnectServer's notifications (the application's main window).
extern HWND g_hSocketWindow;
// The main game connection (the send path uses it) and the login server connection.
extern CPSock* g_pGameSock;
extern CPSock* g_pLoginSock;

// The 512-byte scramble table shared with the servers: pair k = (start index for key k, addend).
inline constexpr int SCRAMBLE_TABLE_SIZE = 512;
inline constexpr const char* kMessageScrambleTableKey = "message_scramble_table";
// Reads the table from the deployment settings; false (table unchanged), with a line in the log
// saying why, when it is missing, not hex or not 512 bytes.
bool LoadMessageScrambleTable();
void SetMessageScrambleTable(const uint8_t* pTable);
const uint8_t* GetMessageScrambleTable();

// Scrambles words 1 to size/4 - 1 of `pPlain` into `pOut` (same offsets) with key `nKey`; returns
// the checksum. `pPlain` and `pOut` may be the same buffer.
uint8_t ScrambleMessage(const uint8_t* pPlain, uint8_t* pOut, int nSize, uint8_t nKey);
// Unscrambles words 1 to size/4 - 1 in place; returns the checksum the words had.
uint8_t UnscrambleMessage(uint8_t* pMsg, int nSize, uint8_t nKey);
