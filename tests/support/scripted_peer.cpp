/*
 * Plays a server against the client over a real TCP socket. Free functions turn a message into
 * wire bytes and back, both through one transform that differs only in its sign. The peer listens
 * from construction on; Accept has to succeed before anything can be read or sent, and the
 * greeting must be read before the first frame, or its bytes would be taken for a head. Reads and
 * sends that fail return false or empty and leave the reason in last_error.
 */
#include "support/scripted_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "field/messages/message_catalogue.h"
#include "support/loopback.h"

namespace test_support {
namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The word adjustment for word j with addend e, as a signed amount added when scrambling.
int64_t ScrambleDelta(size_t j, uint8_t e) {
    // The division drops fractions before the sign is applied: e = 7 gives +28, -3, +14 and -1 for
    // j % 4 = 0, 1, 2 and 3. Unscrambling negates the same amount, so the rounding cancels out
    // exactly.
    switch (j % 4) {
        case 0:
            return 4 * int64_t{e};
        case 1:
            return -(int64_t{e} / 2);
        case 2:
            return 2 * int64_t{e};
        default:
            return -(int64_t{e} / 4);
    }
}

// The sum is made in 64 bits and cut to 32, so it wraps in both directions: 2 with a delta of -3
// becomes 0xFFFFFFFF, and adding 3 to that gives 2 again.
uint32_t AddMod32(uint32_t w, int64_t delta) {
    return static_cast<uint32_t>((int64_t{w} + delta) & 0xFFFFFFFF);
}

// Scrambles (sign +1) or unscrambles (sign -1) the words of `bytes` in place; returns the
// checksum (scrambled low-byte sum minus plain low-byte sum).
uint8_t Transform(const ScrambleTable& table, std::vector<uint8_t>& bytes, uint8_t key, int sign) {
    // Whole words only: a tail of one to three bytes is neither scrambled nor counted in the
    // checksum.
    size_t words = bytes.size() / 4;
    uint8_t idx = table[2 * size_t{key}];
    unsigned plain_sum = 0;
    unsigned scrambled_sum = 0;
    // Word 0 is left out because it carries the size and the key, which a reader needs before it
    // can unscramble, and the checksum, which is known only after this loop.
    for (size_t j = 1; j < words; ++j) {
        uint8_t e = table[2 * size_t{idx} + 1];
        uint32_t before = Le32(&bytes[4 * j]);
        uint32_t after = AddMod32(before, sign * ScrambleDelta(j, e));
        PutLe32(&bytes[4 * j], after);
        // Which value is the plain one depends on the direction. Sorting them here makes
        // scrambling and unscrambling the same message return the same checksum.
        uint32_t plain = sign > 0 ? before : after;
        uint32_t scrambled = sign > 0 ? after : before;
        plain_sum += plain & 0xFF;
        scrambled_sum += scrambled & 0xFF;
        // The cast wraps 255 to 0, which keeps the index inside the table's 256 pairs.
        idx = static_cast<uint8_t>(idx + 1);
    }
    return static_cast<uint8_t>((scrambled_sum - plain_sum) & 0xFF);
}

}  // namespace

// A linear congruential generator with a fixed seed, so each run gets the same table. Bits 16 to
// 23 are taken because the low bits of such a generator repeat after short periods.
ScrambleTable TestScrambleTable() {
    ScrambleTable table{};
    uint32_t x = 20240611;
    for (uint8_t& b : table) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return table;
}

std::vector<uint8_t> BuildFrame(const ScrambleTable& table, uint16_t type, std::span<const uint8_t> body,
                                const FrameOptions& options) {
    std::vector<uint8_t> bytes(12 + body.size());
    size_t length = bytes.size();
    // An override changes the size field alone; the buffer and the scrambling keep the real
    // length. A 4-byte body makes 16 bytes, with words 1 to 3 scrambled.
    PutLe16(&bytes[0], options.size.value_or(static_cast<uint16_t>(length)));
    bytes[3] = options.key;
    PutLe16(&bytes[4], options.sender_id);
    PutLe16(&bytes[6], type);
    PutLe32(&bytes[8], options.time_stamp);
    if (!body.empty()) std::memcpy(&bytes[12], body.data(), body.size());
    uint8_t checksum = Transform(table, bytes, options.key, +1);
    // Written after the transform, which leaves word 0 alone, so this byte does not affect its own
    // checksum.
    bytes[2] = options.checksum.value_or(checksum);
    return bytes;
}

PeerFrame DecodeFrame(const ScrambleTable& table, std::span<const uint8_t> wire) {
    PeerFrame frame;
    frame.plain.assign(wire.begin(), wire.end());
    // Too short for a head: the caller gets the raw bytes in plain, zero fields and checksum_ok
    // false. Body needs at least 12 bytes in plain and must not be called on such a frame.
    if (wire.size() < 12) return frame;
    frame.size = static_cast<uint16_t>(wire[0] | wire[1] << 8);
    frame.checksum = wire[2];
    frame.key = wire[3];
    frame.checksum_ok = Transform(table, frame.plain, frame.key, -1) == frame.checksum;
    // The sender, type and time lie in scrambled words, so they are read from plain and only after
    // the transform above has run.
    frame.sender_id = static_cast<uint16_t>(frame.plain[4] | frame.plain[5] << 8);
    frame.type = static_cast<uint16_t>(frame.plain[6] | frame.plain[7] << 8);
    frame.time_stamp = Le32(&frame.plain[8]);
    return frame;
}

uint16_t UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    uint16_t port = 0;
    // Bound but never listening, then let go: the system hands the port out again only much later.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Does not throw when listening fails: port_ stays 0, Listening tells so and last_error has the
// reason. After success port_ is the number the system really bound, also when port 0 was asked
// for.
ScriptedPeer::ScriptedPeer(const ScrambleTable& table, PeerAddress listen) : table_(table) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(listen.host);
    a.sin_port = htons(listen.port);
    socklen_t len = sizeof(a);
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(listen_fd_, 8) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        last_error = std::string("listen failed: ") + std::strerror(errno);
        return;
    }
    port_ = ntohs(a.sin_port);
}

// The script's thread is joined first because it uses the sockets closed below; then the redirects
// end, before the port they lead to is given up.
ScriptedPeer::~ScriptedPeer() {
    Join();
    for (uint16_t p : redirected_) EndRedirect(p);
    if (fd_ >= 0) ::close(fd_);
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

void ScriptedPeer::Redirect(uint16_t client_port) {
    RedirectPort(client_port, port_);
    redirected_.push_back(client_port);
}

void ScriptedPeer::SetReceiveBuffer(int bytes) {
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
}

// True means that a call on the socket will not block, which includes an error or a hang-up; the
// recv or send that follows reports those. A wait interrupted by a signal starts again with the
// full timeout.
bool ScriptedPeer::WaitFor(int fd, short events) const {
    pollfd p{fd, events, 0};
    for (;;) {
        int n = ::poll(&p, 1, kPeerTimeoutMs);
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Drops the connection held so far and takes the next one from the same listening socket, so a
// script can call it once for each connection the client makes.
bool ScriptedPeer::Accept() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!WaitFor(listen_fd_, POLLIN)) {
        last_error = "no connection came";
        return false;
    }
    fd_ = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd_ < 0) {
        last_error = std::string("accept failed: ") + std::strerror(errno);
        return false;
    }
    // Each small write leaves at once, so a dribble arrives as the chunks it was sent in.
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return true;
}

// TCP may deliver the bytes in pieces, so this loops until count is reached. On failure out is cut
// to what did arrive. The timeout applies to each wait, not to the whole read.
bool ScriptedPeer::ReadExact(size_t count, std::vector<uint8_t>& out) {
    out.resize(count);
    size_t got = 0;
    while (got < count) {
        if (fd_ < 0 || !WaitFor(fd_, POLLIN)) {
            last_error = "timed out reading";
            out.resize(got);
            return false;
        }
        ssize_t n = ::recv(fd_, out.data() + got, count - got, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            last_error = n == 0 ? "the client closed" : std::string("recv failed: ") + std::strerror(errno);
            out.resize(got);
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

bool ScriptedPeer::ExpectGreeting() {
    std::vector<uint8_t> bytes;
    if (!ReadExact(4, bytes)) return false;
    if (!std::equal(bytes.begin(), bytes.end(), kGreetingBytes.begin())) {
        last_error = "wrong greeting";
        return false;
    }
    return true;
}

std::optional<PeerFrame> ScriptedPeer::ReadFrame() {
    std::vector<uint8_t> head;
    if (!ReadExact(4, head)) return std::nullopt;
    size_t size = head[0] | head[1] << 8;
    // The size must cover the 12-byte head and be made of whole words. It is checked before the
    // rest is read, so a bad value cannot make the peer wait for bytes that will not come.
    if (size < 12 || size > 19999 || size % 4 != 0) {
        last_error = "the client framed a size of " + std::to_string(size);
        return std::nullopt;
    }
    std::vector<uint8_t> rest;
    if (!ReadExact(size - 4, rest)) return std::nullopt;
    head.insert(head.end(), rest.begin(), rest.end());
    PeerFrame frame = DecodeFrame(table_, head);
    // A mismatch is only noted; the frame is still returned. A wrong checksum does not stop it
    // either, so callers test checksum_ok themselves.
    if (check_catalogue_ && !IsCataloguedClientMessage(frame.type, frame.size)) {
        char line[96];
        std::snprintf(line, sizeof(line), "type 0x%04X of %u bytes is not a client message of the catalogue",
                      frame.type, frame.size);
        catalogue_flags.emplace_back(line);
    }
    return frame;
}

bool ScriptedPeer::WaitForClientClose() {
    char buffer[4096];
    for (;;) {
        if (fd_ < 0 || !WaitFor(fd_, POLLIN)) return false;
        ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
        if (n == 0) return true;
        // A reset also counts as the client having closed; other errors do not.
        if (n < 0 && errno != EINTR) return errno == ECONNRESET;
    }
}

size_t ScriptedPeer::PendingBytes() const {
    int count = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &count) != 0) return 0;
    return static_cast<size_t>(count);
}

bool ScriptedPeer::WaitReadable(int timeout_ms) const {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, timeout_ms) > 0;
}

bool ScriptedPeer::SendFrame(uint16_t type, std::span<const uint8_t> body, const FrameOptions& options) {
    return SendRaw(Frame(type, body, options));
}

// The message's own checksum and key bytes are ignored, since framing makes new ones. A 20-byte
// message whose size field says 24 goes out as 20 bytes still saying 24, which lets a test send a
// wrong size.
bool ScriptedPeer::SendMessage(std::span<const uint8_t> message, uint8_t key) {
    if (message.size() < 12) {
        last_error = "a message shorter than its head";
        return false;
    }
    FrameOptions options;
    options.key = key;
    options.sender_id = static_cast<uint16_t>(message[4] | message[5] << 8);
    options.time_stamp = Le32(&message[8]);
    const auto size = static_cast<uint16_t>(message[0] | message[1] << 8);
    if (size != message.size()) options.size = size;
    const auto type = static_cast<uint16_t>(message[6] | message[7] << 8);
    return SendFrame(type, message.subspan(12), options);
}

bool ScriptedPeer::SendRaw(std::span<const uint8_t> bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (fd_ < 0 || !WaitFor(fd_, POLLOUT)) {
            last_error = "timed out sending";
            return false;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the test process. A short send moves sent on and the loop sends the
        // rest.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            last_error = std::string("send failed: ") + std::strerror(errno);
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool ScriptedPeer::SendDribble(std::span<const uint8_t> bytes, size_t chunk, int pause_ms) {
    // A chunk of 0 would keep the loop from moving on. With a chunk of 4, ten bytes leave as 4, 4
    // and 2.
    if (chunk == 0) chunk = 1;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        if (!SendRaw(bytes.subspan(at, std::min(chunk, bytes.size() - at)))) return false;
        Pause(pause_ms);
    }
    return true;
}

void ScriptedPeer::Pause(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ScriptedPeer::Close() {
    // Only the sending side: closing the socket with unread input would reset the connection.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void ScriptedPeer::Reset() {
    if (fd_ < 0) return;
    // Lingering for zero seconds makes close drop unsent data and send a reset instead of the
    // usual orderly end.
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    ::close(fd_);
    fd_ = -1;
}

void ScriptedPeer::Run(std::function<void(ScriptedPeer&)> script) {
    // Assigning to a std::thread that is still joinable ends the process, so an earlier script is
    // waited for first.
    Join();
    thread_ = std::thread([this, script = std::move(script)] { script(*this); });
}

void ScriptedPeer::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace test_support
