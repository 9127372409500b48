// Arbitrary recordings through the message player. A recording comes from a file: the player must
// never read outside it, must only move forward, and must end the replay at a record that does
// not fit.
//
// Input: bytes 0-3 the game time of the step, bytes 4-7 the replay's start time; the rest is the
// recording. The step is repeated until the replay ends or stops moving.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/packet_recorder.h"
#include "fuzz_seeds.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutRecord(std::vector<uint8_t>& out, uint32_t offset, uint16_t size, uint16_t type) {
    Put32(out, offset);
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.insert(out.end(), {0, 0, 1, 0});
    out.push_back(static_cast<uint8_t>(type));
    out.push_back(static_cast<uint8_t>(type >> 8));
    Put32(out, 0);
    if (size > 12) out.insert(out.end(), size - 12u, 0x5A);
}

std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> good;
    Put32(good, 10000);
    Put32(good, 5000);
    PutRecord(good, 0, 16, 0x101);
    PutRecord(good, 4000, 12, 0x30BF);
    PutRecord(good, 6000, 20, 0x102);
    seeds.push_back(good);
    std::vector<uint8_t> cut = good;
    cut.resize(cut.size() - 5);
    seeds.push_back(cut);
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    uint32_t now = 0;
    uint32_t start = 0;
    std::memcpy(&now, data, 4);
    std::memcpy(&start, data + 4, 4);
    PacketRecorder& r = g_PacketRecorder;
    r = PacketRecorder{};
    r.ReplayBuffer.assign(data + 8, data + size);
    r.dwReplayStart = start | 1u;
    r.bSkipOwnMessages = data[0] & 1;
    for (;;) {
        const size_t before = r.nReplayPosition;
        ReplayDueMessages(now);
        Check(r.nReplayPosition >= before && r.nReplayPosition <= r.ReplayBuffer.size());
        if (r.dwReplayStart == 0 || r.nReplayPosition == before) break;
    }
    ClearPacketRecorder();
    return 0;
}
