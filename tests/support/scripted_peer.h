// A scripted server on loopback TCP that speaks the client's message framing. It is written from
// the wire format alone (it shares no code with the client's connection), so a mistake made the
// same way on both sides of the client still shows.
//
// Wire format: a 4-byte stream greeting 11 F3 11 1F from the side that connects, then messages of
// a 12-byte little-endian head {u16 size, u8 checksum, u8 key, u16 sender, u16 type, u32 time}
// and a body. Bytes 0-3 travel plain; words 1 .. size/4-1 are scrambled with the 512-byte table:
// idx = table[2*key]; word j gets e = table[2*idx+1] (+4e, -e/2, +2e, -e/4 for j%4 = 0, 1, 2, 3)
// and idx moves on by one, mod 256. checksum = low byte of the scrambled words' sum minus low byte
// of the plain words' sum.
//
// Calls block (each wait bounded by kPeerTimeoutMs, a guard against hangs) and are made either
// from the test's thread between pumps of the client's message queue, or from a script running
// on the peer's own thread (Run ... Join), never from both at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

inline constexpr int kPeerTimeoutMs = 5000;

using ScrambleTable = std::array<uint8_t, 512>;

// The table the tests share (deterministic, every byte used); the sample folder has another.
ScrambleTable TestScrambleTable();

inline constexpr std::array<uint8_t, 4> kGreetingBytes = {0x11, 0xF3, 0x11, 0x1F};

// One message as the peer read it, unscrambled.
struct PeerFrame {
    uint16_t size = 0;
    uint8_t checksum = 0;
    uint8_t key = 0;
    uint16_t sender_id = 0;
    uint16_t type = 0;
    uint32_t time_stamp = 0;
    bool checksum_ok = false;
    std::vector<uint8_t> plain;  // the whole message, head as on the wire, words unscrambled
    std::vector<uint8_t> Body() const { return {plain.begin() + 12, plain.end()}; }
};

// How SendFrame builds a message; the overrides make bad messages.
struct FrameOptions {
    uint8_t key = 1;
    uint32_t time_stamp = 0;
    uint16_t sender_id = 0;
    std::optional<uint16_t> size;     // written as the size field instead of the real length
    std::optional<uint8_t> checksum;  // written instead of the right checksum
};

// A loopback port that nothing listens on (a connect there is refused); 0 when none was found.
uint16_t UnusedLoopbackPort();

// Builds the wire bytes of a message (12-byte head + body) with the given table.
std::vector<uint8_t> BuildFrame(const ScrambleTable& table, uint16_t type, std::span<const uint8_t> body,
                                const FrameOptions& options = {});
// Unscrambles the wire bytes of one whole message; the frame's checksum_ok tells whether it held.
PeerFrame DecodeFrame(const ScrambleTable& table, std::span<const uint8_t> wire);

// Where a peer listens: a loopback address (host byte order) and a port, 0 for any free one.
struct PeerAddress {
    uint32_t host = 0x7F000001;
    uint16_t port = 0;
};

class ScriptedPeer {
public:
    explicit ScriptedPeer(const ScrambleTable& table = TestScrambleTable(), PeerAddress listen = {});
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    uint16_t Port() const { return port_; }
    const ScrambleTable& Table() const { return table_; }
    // The client's connects and binds to `client_port` come here until the peer is gone.
    void Redirect(uint16_t client_port);
    // A small receive window (set before the client connects) lets the client's sends back up.
    void SetReceiveBuffer(int bytes);

    bool Listening() const { return port_ != 0; }
    bool Accept();
    bool Connected() const { return fd_ >= 0; }

    // Reading what the client sent.
    bool ExpectGreeting();
    // Reads one message; empty when the stream ended, timed out or carried a size a sender never
    // frames (then `last_error` says why).
    std::optional<PeerFrame> ReadFrame();
    bool ReadExact(size_t count, std::vector<uint8_t>& out);
    // Reads and drops what arrives until the client closes; true when it did.
    bool WaitForClientClose();
    // Bytes the client has sent that are waiting unread, without waiting.
    size_t PendingBytes() const;
    // Waits at most `timeout_ms` for bytes from the client (or its close); true when there are.
    bool WaitReadable(int timeout_ms) const;

    // Sending to the client.
    std::vector<uint8_t> Frame(uint16_t type, std::span<const uint8_t> body,
                               const FrameOptions& options = {}) const {
        return BuildFrame(table_, type, body, options);
    }
    bool SendFrame(uint16_t type, std::span<const uint8_t> body, const FrameOptions& options = {});
    // Frames a whole message as a builder made it (head first): its type, sender and time from the
    // head, and its size field as written there when that differs from its length.
    bool SendMessage(std::span<const uint8_t> message, uint8_t key = 1);
    bool SendGreeting() { return SendRaw(kGreetingBytes); }
    bool SendRaw(std::span<const uint8_t> bytes);
    // Sends `bytes` in chunks of `chunk` bytes with a pause after each.
    bool SendDribble(std::span<const uint8_t> bytes, size_t chunk, int pause_ms);
    static void Pause(int ms);
    // Orderly close of the sending direction (the client sees the end after the data).
    void Close();
    // Abortive close: the client sees a reset.
    void Reset();

    // From now on every message read is held against the client's rows of the in-game message
    // catalogue: a type the client never sends, or a size its senders never use, adds a line to
    // `catalogue_flags`. Off at first: the login messages are not in that catalogue.
    void CheckAgainstCatalogue(bool on = true) { check_catalogue_ = on; }
    std::vector<std::string> catalogue_flags;

    // Runs `script` on the peer's own thread; Join waits for it.
    void Run(std::function<void(ScriptedPeer&)> script);
    void Join();

    std::string last_error;

private:
    bool WaitFor(int fd, short events) const;

    ScrambleTable table_;
    int listen_fd_ = -1;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::vector<uint16_t> redirected_;
    std::thread thread_;
    bool check_catalogue_ = false;
};

}  // namespace test_support
