// Arbitrary server bytes through the connection's reader, and arbitrary messages through framing
// and back. The reader must never step outside its buffer, whatever arrives; a framed message
// must read back exactly as it was sent.
//
// Input: byte 0 picks the buffer size and the greeting state, byte 1 the chunk size in which the
// bytes "arrive"; the rest is the stream. The same bytes also drive a framing round trip.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/cpsock.h"
#include "fuzz_seeds.h"
#include "platform/system/system.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckPositions(const CPSock& s) {
    Check(0 <= s.m_nReadPosition && s.m_nReadPosition <= s.m_nRecvPosition);
    Check(s.m_nRecvPosition <= s.m_nRecvBufferSize);
}

constexpr int kReaderSizes[] = {64, 256, 4096, 65536};

// The connections are made once and reset for each input: each one allocates and zeroes its
// buffers, which would otherwise take most of every run.
struct Connections {
    CPSock readers[4];  // one per buffer size of kReaderSizes
    CPSock sender;
    CPSock receiver;
    Connections() {
        for (int i = 0; i < 4; ++i) readers[i].Init(kReaderSizes[i]);
        sender.Init(65536);
        receiver.Init(65536);
    }
};

Connections& Shared() {
    static Connections connections;
    return connections;
}

// Back to the state after connecting: positions, started flag and keys, no socket. What the
// buffers held is never read again: every read stays below the receive position.
CPSock& Reset(CPSock& s) {
    s.m_Sock = 0;
    s.CloseSocket();
    return s;
}

// Places bytes in the free tail as a receive would.
size_t Arrive(CPSock& s, const uint8_t* data, size_t size) {
    size_t tail = static_cast<size_t>(s.m_nRecvBufferSize - s.m_nRecvPosition);
    size_t n = size < tail ? size : tail;
    if (n > 0) std::memcpy(s.m_pRecvBuffer + s.m_nRecvPosition, data, n);
    s.m_nRecvPosition += static_cast<int>(n);
    return n;
}

void ReadStream(const uint8_t* data, size_t size) {
    CPSock& reader = Reset(Shared().readers[data[0] & 3]);
    reader.m_bStarted = (data[0] & 4) ? 0 : 1;
    const size_t chunk = 1 + data[1];
    data += 2;
    size -= 2;
    size_t at = 0;
    int stalled = 0;
    while (at < size && stalled < 2) {
        size_t took = Arrive(reader, data + at, std::min(chunk, size - at));
        at += took;
        // A bad greeting holds the stream for good; once the buffer is full nothing moves.
        bool progress = took > 0;
        int error = 0;
        int detail = 0;
        for (;;) {
            const int received_before = reader.m_nRecvPosition;
            char* message = reader.ReadMessage(&error, &detail);
            CheckPositions(reader);
            if (message == nullptr) {
                if (reader.m_nRecvPosition != received_before) progress = true;
                break;
            }
            progress = true;
            uint16_t length;
            std::memcpy(&length, message, sizeof(length));
            Check(length >= MIN_MESSAGE_SIZE && length <= MAX_MESSAGE_SIZE);
            Check(message >= reader.m_pRecvBuffer &&
                  message + length <= reader.m_pRecvBuffer + reader.m_nRecvBufferSize);
        }
        stalled = progress ? 0 : stalled + 1;
    }
}

void RoundTrip(const uint8_t* data, size_t size) {
    uint8_t table[SCRAMBLE_TABLE_SIZE];
    for (int i = 0; i < SCRAMBLE_TABLE_SIZE; ++i)
        table[i] = data[static_cast<size_t>(i) % size] ^ static_cast<uint8_t>(i);
    SetMessageScrambleTable(table);
    size_t next_rand = 0;
    platform::SetRandSource([&] { return static_cast<int>(data[next_rand++ % size]); });

    CPSock& sender = Reset(Shared().sender);
    CPSock& receiver = Reset(Shared().receiver);
    // Framing needs a connection but sends nothing here; any nonzero handle stands for one.
    sender.m_Sock = 0x7FFFFFFF;
    receiver.m_bStarted = 1;

    std::vector<char> record;
    std::vector<std::vector<char>> framed;
    size_t at = 0;
    while (at + 2 <= size && framed.size() < 8) {
        int words = 3 + ((data[at] | data[at + 1] << 8) % 600);
        at += 2;
        record.assign(static_cast<size_t>(words) * 4, 0);
        for (size_t i = 0; i < record.size() && at < size; ++i) record[i] = static_cast<char>(data[at++]);
        if (sender.AddMessage(record.data(), static_cast<int>(record.size())) != 1) break;
        framed.push_back(record);
    }
    Arrive(receiver, reinterpret_cast<const uint8_t*>(sender.m_pSendBuffer),
           static_cast<size_t>(sender.m_nSendPosition));
    for (const std::vector<char>& expected : framed) {
        int error = -1;
        int detail = 0;
        char* message = receiver.ReadMessage(&error, &detail);
        Check(message != nullptr);
        Check(error == 0);
        Check(std::memcmp(message, expected.data(), expected.size()) == 0);
    }
    Check(receiver.m_nRecvPosition == 0 && receiver.m_nReadPosition == 0);
    sender.m_Sock = 0;
    platform::SetRandSource({});
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    // Framed streams made by the framing itself.
    uint8_t table[SCRAMBLE_TABLE_SIZE];
    for (int i = 0; i < SCRAMBLE_TABLE_SIZE; ++i) table[i] = static_cast<uint8_t>(i * 37 + 11);
    SetMessageScrambleTable(table);
    for (int variant = 0; variant < 4; ++variant) {
        std::vector<uint8_t> seed = {static_cast<uint8_t>(variant), static_cast<uint8_t>(variant * 40)};
        for (int m = 0; m < 3 + variant; ++m) {
            std::vector<uint8_t> message(static_cast<size_t>(12 + 4 * (m * 5 + variant)));
            for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 7 + m);
            uint16_t length = static_cast<uint16_t>(message.size());
            std::memcpy(message.data(), &length, 2);
            message[3] = static_cast<uint8_t>(m + 1);
            message[2] =
                ScrambleMessage(message.data(), message.data(), static_cast<int>(message.size()), message[3]);
            seed.insert(seed.end(), message.begin(), message.end());
        }
        seeds.push_back(seed);
    }
    seeds.push_back({4, 0, 0x11, 0xF3, 0x11, 0x1F, 12, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    seeds.push_back({1, 3, 0x08, 0x00, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    ReadStream(data, size);
    RoundTrip(data, size);
    return 0;
}
