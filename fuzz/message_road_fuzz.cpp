// Arbitrary bytes from the game server on the main connection, through the application's read
// notice: the connection's receive buffer, its framing and the hand-out of every complete message
// to the current scene. Nothing may crash or read outside a message, and the reading must end
// whatever arrives: partial messages, bad sizes, a stalled greeting, a buffer that fills up.
//
// The connection is a real loopback TCP pair made once per process; the server's end sends the
// stream in chunks, and after each chunk the read notice is handled as the window procedure would.
// Notices the handling posts for itself (to continue in a later turn) are taken from the queue and
// handled in turn, until none is left.
//
// Input: byte 0 bits 0-1 pick the receive buffer size, bit 2 whether the server's greeting is
// still expected, bit 3 the world scene rather than the login scene; byte 1 the chunk size; the
// rest is the stream.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/cpsock.h"
#include "base/msg_header.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/net/winsock.h"
#include "platform/window/message_queue.h"
#include "scene/jscene.h"

namespace net = platform::net;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The client's own size first; the small ones fill up within one input.
constexpr int kBufferSizes[] = {262144, 32768, 4096, 1024};

// A scene that takes every message and reads it whole, as a handler of its type might.
class ReadingScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
    int OnPacket(int nType, char* pMsg) override {
        Check(pMsg != nullptr);
        uint16_t size = 0;
        uint16_t type = 0;
        std::memcpy(&size, pMsg, sizeof(size));
        std::memcpy(&type, pMsg + offsetof(MSG_Header, Type), sizeof(type));
        Check(type == nType);
        Check(size >= MIN_MESSAGE_SIZE && size <= MAX_MESSAGE_SIZE);
        // As far as the message says it reaches, and the copy's last byte.
        unsigned sum = static_cast<uint8_t>(pMsg[kMessageCopySize - 1]);
        for (int i = 0; i < size; ++i) sum += static_cast<uint8_t>(pMsg[i]);
        sink += sum;
        return 0;
    }
    unsigned sink = 0;
};

struct Road {
    VeylApp* app = nullptr;
    ObjectManager* manager = nullptr;
    CPSock socks[4];
    net::SOCKET listener = 0;
    net::SOCKET client = 0;  // the client's end, read by the connection
    net::SOCKET server = 0;  // the server's end, written by the target

    Road() {
        fuzz_support::MakeProgramFolder({});
        net::WSADATA version{};
        if (net::WSAStartup(0x0202, &version) != 0) std::abort();
        app = new VeylApp;
        app->m_hWnd = platform::CreateMessageWindow(&VeylApp::WndProc);
        SetSceneFactory([](int) -> JScene* { return new ReadingScene; });
        manager = new ObjectManager;
        // The loader threads end with the manager, before the process tears its globals down.
        std::atexit([] { delete g_pObjectManager; });
        for (int i = 0; i < 4; ++i) socks[i].Init(kBufferSizes[i]);
        Listen();
        Connect();
    }

    void Listen() {
        listener = net::socket(net::AF_INET, net::SOCK_STREAM, 0);
        net::SOCKADDR_IN at{};
        at.sin_family = net::AF_INET;
        at.sin_addr = net::inet_addr("127.0.0.1");
        at.sin_port = 0;
        int length = sizeof(at);
        Check(listener != net::INVALID_SOCKET && net::bind(listener, &at, sizeof(at)) == 0 &&
              net::listen(listener, 1) == 0 && net::getsockname(listener, &at, &length) == 0);
        address = at;
    }

    // A new pair, after a handler or an error closed the last one.
    void Connect() {
        if (client != 0) net::closesocket(client);
        if (server != 0) net::closesocket(server);
        client = net::socket(net::AF_INET, net::SOCK_STREAM, 0);
        Check(client != net::INVALID_SOCKET && net::connect(client, &address, sizeof(address)) == 0);
        server = net::accept(listener, nullptr, nullptr);
        Check(server != net::INVALID_SOCKET);
    }

    // Takes what is left in the system from the last input.
    void DrainClient() {
        char scratch[65536];
        while (net::recv(client, scratch, sizeof(scratch), 0) > 0) {
        }
    }

    net::SOCKADDR_IN address{};
};

Road& Shared() {
    static Road* road = new Road;
    return *road;
}

// The read notice through the window procedure, and every notice that posts for later, until
// the queue holds none.
void HandleNotice(VeylApp& app, size_t size) {
    const UINT notice = MainSocketMessage(app.m_bySocketToggle);
    platform::SendMessage(app.m_hWnd, notice, app.m_pSock->m_Sock, WSAMAKESELECTREPLY(FD_READ, 0));
    // Each later turn hands out at least one message of at least 12 bytes: far fewer than this.
    size_t budget = 64 + size;
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != notice) continue;
        Check(budget-- > 0);
        platform::DispatchMessage(&msg);
    }
}

// The seeds are framed with this table, and the connection reads with it.
void SetTable() {
    uint8_t table[SCRAMBLE_TABLE_SIZE];
    for (int i = 0; i < SCRAMBLE_TABLE_SIZE; ++i) table[i] = static_cast<uint8_t>(i * 37 + 11);
    SetMessageScrambleTable(table);
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    SetTable();
    auto framed = [](std::vector<uint8_t>& seed, int words, uint16_t type, uint8_t key) {
        std::vector<uint8_t> message(static_cast<size_t>(words) * 4);
        for (size_t i = 12; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 7 + key);
        const auto length = static_cast<uint16_t>(message.size());
        std::memcpy(message.data(), &length, 2);
        std::memcpy(message.data() + offsetof(MSG_Header, Type), &type, 2);
        message[3] = key;
        message[2] = ScrambleMessage(message.data(), message.data(), static_cast<int>(message.size()), key);
        seed.insert(seed.end(), message.begin(), message.end());
    };
    std::vector<std::vector<uint8_t>> seeds;
    // Greeted streams of a few messages, in chunks of one byte to whole messages.
    for (int variant = 0; variant < 4; ++variant) {
        std::vector<uint8_t> seed = {static_cast<uint8_t>(variant | (variant & 1) << 3),
                                     static_cast<uint8_t>(variant * 60)};
        for (int m = 0; m < 3 + variant; ++m)
            framed(seed, 3 + m * 5 + variant, static_cast<uint16_t>(0x1000 + m), static_cast<uint8_t>(m + 1));
        seeds.push_back(seed);
    }
    // The greeting still expected, then a message.
    std::vector<uint8_t> greeted = {0x04, 0xFF, 0x11, 0xF3, 0x11, 0x1F};
    framed(greeted, 8, 6145, 9);
    seeds.push_back(greeted);
    // More messages than one turn takes, into the smallest buffer.
    std::vector<uint8_t> many = {0x03, 0xFF};
    for (int m = 0; m < 700; ++m) framed(many, 3, 0x2000, static_cast<uint8_t>(m % 250 + 1));
    seeds.push_back(many);
    // A message larger than the small buffers, and a bad size.
    std::vector<uint8_t> large = {0x02, 0xFF};
    framed(large, 2000, 0x3000, 1);
    seeds.push_back(large);
    seeds.push_back({0x00, 0x03, 0x08, 0x00, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static Road& road = []() -> Road& {
        SetTable();
        return Shared();
    }();

    CPSock& sock = road.socks[data[0] & 3];
    // Back to a new connection's state, on the open pair.
    sock.m_Sock = 0;
    sock.CloseSocket();
    sock.m_bStarted = (data[0] & 4) ? 0 : 1;
    sock.m_Sock = road.client;
    road.app->m_pSock = &sock;
    g_pGameSock = &sock;
    auto* scene = dynamic_cast<ReadingScene*>(g_pCurrentScene.load());
    Check(scene != nullptr);
    scene->m_nSceneID = (data[0] & 8) ? kSceneField : kSceneLogin;

    data += 2;
    size -= 2;
    // At most 64 chunks: each costs a send and a notice.
    const size_t chunk = std::max(1 + static_cast<size_t>(data[-1]) * 64, size / 64 + 1);
    size_t sent = 0;
    int stalled = 0;
    while (sent < size && stalled < 2) {
        const int n = net::send(road.server, reinterpret_cast<const char*>(data + sent),
                                static_cast<int>(std::min(chunk, size - sent)), 0);
        if (n > 0) sent += static_cast<size_t>(n);
        HandleNotice(*road.app, size);
        // A full system buffer that the connection no longer reads from (a stalled greeting, a
        // message larger than the buffer) holds the rest.
        stalled = n > 0 ? 0 : stalled + 1;
        if (road.app->m_pSock == nullptr || sock.m_Sock != road.client) break;
    }
    if (road.app->m_pSock != nullptr && sock.m_Sock == road.client) HandleNotice(*road.app, size);

    const bool open = sock.m_Sock == road.client;
    sock.m_Sock = 0;
    road.app->m_pSock = nullptr;
    g_pGameSock = nullptr;
    if (open)
        road.DrainClient();
    else
        road.Connect();
    return 0;
}
