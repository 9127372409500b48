// Framing (time stamp, key, scrambling, checksum, into the send buffer) and reading (cutting out
// and unscrambling in place) for typical message sizes, next to memcpy of the same bytes as the
// physical limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "base/cpsock.h"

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

// Framing and reading each against memcpy of the same bytes, alternating batch by batch so that the
// machine's load falls on both alike: the medians' ratio is the share of memcpy's speed reached
// (goal: a third or more from 256 bytes up).
void BM_VersusMemcpy(benchmark::State& state) {
    SetTable();
    const int size = static_cast<int>(state.range(0));
    const int count = kBatchBytes / size;
    std::vector<char> record = MakeRecord(size);
    std::vector<char> buffer(kBatchBytes);
    CPSock sock;
    sock.m_Sock = 0x7FFFFFFF;
    for (int i = 0; i < count; ++i) sock.AddMessage(record.data(), size);
    const int filled = sock.m_nSendPosition;
    CPSock reader;
    reader.m_bStarted = 1;
    std::memcpy(reader.m_pRecvBuffer, sock.m_pSendBuffer, static_cast<size_t>(filled));
    int error = 0, detail = 0;
    auto copy = [&] {
        for (int i = 0; i < count; ++i)
            std::memcpy(buffer.data() + i * size, record.data(), static_cast<size_t>(size));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    };
    auto frame = [&] {
        sock.m_nSendPosition = 0;
        for (int i = 0; i < count; ++i) sock.AddMessage(record.data(), size);
        benchmark::DoNotOptimize(sock.m_pSendBuffer);
        benchmark::ClobberMemory();
    };
    auto read = [&] {
        reader.m_nReadPosition = 0;
        reader.m_nRecvPosition = filled;
        while (char* message = reader.ReadMessage(&error, &detail)) benchmark::DoNotOptimize(message);
        benchmark::ClobberMemory();
    };
    // Batches are microseconds long: each sample is several of them.
    constexpr int kRepeats = 16;
    std::vector<double> copies, frames, reads;
    auto timed = [&](std::vector<double>& into, auto&& work) {
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeats; ++r) work();
        into.push_back(
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    };
    for (auto _ : state) {
        timed(copies, copy);
        timed(frames, frame);
        timed(reads, read);
    }
    sock.m_Sock = 0;
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["framing/memcpy"] = median(copies) / median(frames);
    state.counters["reading/memcpy"] = median(copies) / median(reads);
}
BENCHMARK(BM_VersusMemcpy)->MESSAGE_SIZES;

}  // namespace
