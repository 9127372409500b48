// Framing (time stamp, key, scrambling, checksum, into the send buffer) and reading (cutting out
// and unscrambling in place) for typical message sizes, next to memcpy of the same bytes as the
// physical limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "frame/cpsock.h"

namespace {

constexpr int kBatchBytes = 65536;  // messages per iteration: as many as fit in this

void SetTable() {
    uint8_t table[SCRAMBLE_TABLE_SIZE];
    for (int i = 0; i < SCRAMBLE_TABLE_SIZE; ++i) table[i] = static_cast<uint8_t>(i * 151 + 7);
    SetMessageScrambleTable(table);
}

std::vector<char> MakeRecord(int size) {
    std::vector<char> record(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) record[static_cast<size_t>(i)] = static_cast<char>(i * 13);
    return record;
}

void BM_Memcpy(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int count = kBatchBytes / size;
    std::vector<char> record = MakeRecord(size);
    std::vector<char> buffer(kBatchBytes);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            std::memcpy(buffer.data() + i * size, record.data(), static_cast<size_t>(size));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * count * size);
}

void BM_Frame(benchmark::State& state) {
    SetTable();
    const int size = static_cast<int>(state.range(0));
    const int count = kBatchBytes / size;
    std::vector<char> record = MakeRecord(size);
    CPSock sock;
    // Framing needs a connection but this sends nothing; any nonzero handle stands for one.
    sock.m_Sock = 0x7FFFFFFF;
    for (auto _ : state) {
        sock.m_nSendPosition = 0;
        for (int i = 0; i < count; ++i) sock.AddMessage(record.data(), size);
        benchmark::DoNotOptimize(sock.m_pSendBuffer);
        benchmark::ClobberMemory();
    }
    sock.m_Sock = 0;
    state.SetBytesProcessed(state.iterations() * count * size);
}

void BM_Read(benchmark::State& state) {
    SetTable();
    const int size = static_cast<int>(state.range(0));
    const int count = kBatchBytes / size;
    std::vector<char> record = MakeRecord(size);
    CPSock sock;
    sock.m_Sock = 0x7FFFFFFF;
    for (int i = 0; i < count; ++i) sock.AddMessage(record.data(), size);
    const int filled = sock.m_nSendPosition;
    CPSock reader;
    reader.m_bStarted = 1;
    std::memcpy(reader.m_pRecvBuffer, sock.m_pSendBuffer, static_cast<size_t>(filled));
    sock.m_Sock = 0;
    int error = 0;
    int detail = 0;
    for (auto _ : state) {
        // Unscrambling in place leaves other bytes behind, but the same work to do next time.
        reader.m_nReadPosition = 0;
        reader.m_nRecvPosition = filled;
        while (char* message = reader.ReadMessage(&error, &detail)) benchmark::DoNotOptimize(message);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * count * size);
}

#define MESSAGE_SIZES Arg(12)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Arg(19996)
BENCHMARK(BM_Memcpy)->MESSAGE_SIZES;
BENCHMARK(BM_Frame)->MESSAGE_SIZES;
BENCHMARK(BM_Read)->MESSAGE_SIZES;

}  // namespace
