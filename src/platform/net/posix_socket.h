// The system calls under the socket layer, kept apart so that the system's socket headers (whose
// macros share names with the game's constants) never meet winsock.h. Failures return -1 with the
// Winsock error number in `*error`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::net::posix {

int OpenTcp(int* error);
void Close(int fd);
int Bind(int fd, uint32_t addr_be, uint16_t port, int* error);
// Blocks until connected or refused, then leaves the socket non-blocking.
int ConnectBlocking(int fd, uint32_t addr_be, uint16_t port, int* error);
int Listen(int fd, int backlog, int* error);
// The accepted socket is non-blocking.
int Accept(int fd, uint32_t* addr_be, uint16_t* port, int* error);
int SetNonBlocking(int fd, int* error);
long Send(int fd, const void* data, size_t size, int* error);
long Recv(int fd, void* data, size_t size, int* error);
int LocalAddress(int fd, uint32_t* addr_be, uint16_t* port, int* error);

enum class Option { KeepAlive, NoDelay, ReuseAddress, SendBuffer, ReceiveBuffer };
int SetOption(int fd, Option option, int value, int* error);

// What a readable stream socket holds: data, the peer's orderly close, nothing yet, or an error.
enum class Pending { Data, Closed, Nothing, Error };
Pending Peek(int fd, int* error);

struct PollItem {
    int fd;
    bool want_read;
    bool want_write;
    bool readable;  // includes hang-up and error, which a read reports
    bool writable;
};
// Checks readiness without waiting.
void Poll(PollItem* items, size_t count);

int ErrnoToWinsock(int e);

}  // namespace platform::net::posix
