/*
 * Wraps Linux IPv4 TCP calls in functions that report failure as Winsock error codes. Calls that
 * can fail return a negative value, or Pending::Error from Peek, and write *error only then; Poll
 * reports no errors. Addresses pass through in network byte order and ports in host order. Sockets
 * from OpenTcp start out blocking and become non-blocking through ConnectBlocking or
 * SetNonBlocking, while those from Accept already are. No function here closes the caller's
 * descriptor on failure, so that stays with the caller and Close.
 */
#include "platform/net/posix_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win/win_types.h"

namespace platform::net::posix {
namespace {

// Reads errno, so call it straight after the failing call, before anything else can change it.
int Fail(int* error) {
    *error = ErrnoToWinsock(errno);
    return -1;
}

// Only the port is converted, since addr_be is already in network order.
sockaddr_in MakeAddress(uint32_t addr_be, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = addr_be;
    return a;
}

}  // namespace

int ErrnoToWinsock(int e) {
    switch (e) {
        case EINTR:
            return WSAEINTR;
        // Winsock reports a handle that is no longer a socket this way, so a closed descriptor
        // gets the same code.
        case EBADF:
            return WSAENOTSOCK;
        case EACCES:
        case EPERM:
            return WSAEACCES;
        case EFAULT:
            return WSAEFAULT;
        case EINVAL:
            return WSAEINVAL;
        case EMFILE:
        case ENFILE:
            return WSAEMFILE;
        case EAGAIN:
            return WSAEWOULDBLOCK;
#if EWOULDBLOCK != EAGAIN
        // Where the two constants are equal, a second case label with the same value would not
        // compile.
        case EWOULDBLOCK:
            return WSAEWOULDBLOCK;
#endif
        case EINPROGRESS:
            return WSAEINPROGRESS;
        case EALREADY:
            return WSAEALREADY;
        case ENOTSOCK:
            return WSAENOTSOCK;
        case EDESTADDRREQ:
            return WSAEDESTADDRREQ;
        case EMSGSIZE:
            return WSAEMSGSIZE;
        case EPROTOTYPE:
            return WSAEPROTOTYPE;
        case ENOPROTOOPT:
            return WSAENOPROTOOPT;
        case EPROTONOSUPPORT:
            return WSAEPROTONOSUPPORT;
        case ESOCKTNOSUPPORT:
            return WSAESOCKTNOSUPPORT;
        case EOPNOTSUPP:
            return WSAEOPNOTSUPP;
        case EPFNOSUPPORT:
            return WSAEPFNOSUPPORT;
        case EAFNOSUPPORT:
            return WSAEAFNOSUPPORT;
        case EADDRINUSE:
            return WSAEADDRINUSE;
        case EADDRNOTAVAIL:
            return WSAEADDRNOTAVAIL;
        case ENETDOWN:
            return WSAENETDOWN;
        case ENETUNREACH:
            return WSAENETUNREACH;
        case ENETRESET:
            return WSAENETRESET;
        case ECONNABORTED:
            return WSAECONNABORTED;
        // A send after the peer's reset reports EPIPE here; the game expects the reset.
        case EPIPE:
        case ECONNRESET:
            return WSAECONNRESET;
        case ENOBUFS:
        case ENOMEM:
            return WSAENOBUFS;
        case EISCONN:
            return WSAEISCONN;
        case ENOTCONN:
            return WSAENOTCONN;
        case ESHUTDOWN:
            return WSAESHUTDOWN;
        case ETOOMANYREFS:
            return WSAETOOMANYREFS;
        case ETIMEDOUT:
            return WSAETIMEDOUT;
        case ECONNREFUSED:
            return WSAECONNREFUSED;
        case ELOOP:
            return WSAELOOP;
        case ENAMETOOLONG:
            return WSAENAMETOOLONG;
        case EHOSTDOWN:
            return WSAEHOSTDOWN;
        case EHOSTUNREACH:
            return WSAEHOSTUNREACH;
        default:
            // Codes without a case of their own end up here too, so WSAEINVAL does not prove the
            // system reported EINVAL.
            return WSAEINVAL;
    }
}

int OpenTcp(int* error) {
    // SOCK_CLOEXEC keeps the descriptor from being passed on to programs this process starts.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? Fail(error) : fd;
}

void Close(int fd) {
    ::close(fd);
}

// Port 0 lets the system choose a free port, which LocalAddress can then read.
int Bind(int fd, uint32_t addr_be, uint16_t port, int* error) {
    sockaddr_in a = MakeAddress(addr_be, port);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 ? 0 : Fail(error);
}

// Waits for the handshake to end, whatever mode the socket is in, and leaves a connected socket
// non-blocking.
int ConnectBlocking(int fd, uint32_t addr_be, uint16_t port, int* error) {
    sockaddr_in a = MakeAddress(addr_be, port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        if (errno != EINTR && errno != EINPROGRESS) return Fail(error);
        // Interrupted or already non-blocking: the handshake goes on; wait for its outcome.
        pollfd p{fd, POLLOUT, 0};
        // Waits without a time limit. A signal only restarts the wait.
        while (::poll(&p, 1, -1) < 0) {
            if (errno != EINTR) return Fail(error);
        }
        // The socket also becomes ready when the connection fails, so readiness alone proves
        // nothing. SO_ERROR holds the outcome, and as it does not arrive in errno, Fail cannot be
        // used for it.
        int so_error = 0;
        socklen_t len = sizeof(so_error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0) return Fail(error);
        if (so_error != 0) {
            *error = ErrnoToWinsock(so_error);
            return -1;
        }
    }
    // If this last step fails, the result is -1 although the connection exists; the descriptor
    // still has to be closed.
    return SetNonBlocking(fd, error);
}

int Listen(int fd, int backlog, int* error) {
    return ::listen(fd, backlog) == 0 ? 0 : Fail(error);
}

int Accept(int fd, uint32_t* addr_be, uint16_t* port, int* error) {
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    // On Linux an accepted socket does not inherit non-blocking mode from the listener, so both
    // flags are asked for here, in the same step as the accept.
    int client = ::accept4(fd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) return Fail(error);
    *addr_be = a.sin_addr.s_addr;
    *port = ntohs(a.sin_port);
    return client;
}

int SetNonBlocking(int fd, int* error) {
    // The current flags are read first so that setting one does not clear the others.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return Fail(error);
    return 0;
}

long Send(int fd, const void* data, size_t size, int* error) {
    // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which ends the
    // process by default. The count can be less than size; the caller sends the rest.
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    return n < 0 ? Fail(error) : static_cast<long>(n);
}

long Recv(int fd, void* data, size_t size, int* error) {
    // For a non-zero size, 0 means the peer has finished sending. With no data yet on a
    // non-blocking socket the result is -1 with WSAEWOULDBLOCK.
    ssize_t n = ::recv(fd, data, size, 0);
    return n < 0 ? Fail(error) : static_cast<long>(n);
}

int LocalAddress(int fd, uint32_t* addr_be, uint16_t* port, int* error) {
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return Fail(error);
    *addr_be = a.sin_addr.s_addr;
    *port = ntohs(a.sin_port);
    return 0;
}

int SetOption(int fd, Option option, int value, int* error) {
    int level = SOL_SOCKET;
    int name = 0;
    switch (option) {
        case Option::KeepAlive:
            name = SO_KEEPALIVE;
            break;
        case Option::ReuseAddress:
            name = SO_REUSEADDR;
            break;
        case Option::SendBuffer:
            name = SO_SNDBUF;
            break;
        case Option::ReceiveBuffer:
            name = SO_RCVBUF;
            break;
        case Option::NoDelay:
            // The one option here that belongs to TCP and not to the socket level.
            level = IPPROTO_TCP;
            name = TCP_NODELAY;
            break;
    }
    return ::setsockopt(fd, level, name, &value, sizeof(value)) == 0 ? 0 : Fail(error);
}

// Looks at one byte without taking it, so the next Recv still gets it. MSG_DONTWAIT keeps this
// from waiting even on a blocking socket.
Pending Peek(int fd, int* error) {
    char byte;
    ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return Pending::Data;
    if (n == 0) return Pending::Closed;
    // An interrupted call counts as nothing pending; *error is left alone.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Pending::Nothing;
    *error = ErrnoToWinsock(errno);
    return Pending::Error;
}

void Poll(PollItem* items, size_t count) {
    std::vector<pollfd> fds(count);
    for (size_t i = 0; i < count; ++i) {
        short events = 0;
        // POLLRDHUP makes the peer's end of sending count as readable, so the caller goes on to
        // read and sees the 0.
        if (items[i].want_read) events |= POLLIN | POLLRDHUP;
        if (items[i].want_write) events |= POLLOUT;
        fds[i] = pollfd{items[i].fd, events, 0};
        // Cleared before the poll, so an early return leaves every item marked not ready.
        items[i].readable = items[i].writable = false;
    }
    // The timeout of 0 makes this a check and not a wait.
    if (count == 0 || ::poll(fds.data(), fds.size(), 0) <= 0) return;
    for (size_t i = 0; i < count; ++i) {
        short r = fds[i].revents;
        // The system reports POLLHUP and POLLERR without being asked. They count as ready for each
        // wanted direction, so that the caller's next Recv or Send brings out the error.
        items[i].readable = items[i].want_read && (r & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0;
        items[i].writable = items[i].want_write && (r & (POLLOUT | POLLHUP | POLLERR)) != 0;
    }
}

}  // namespace platform::net::posix
