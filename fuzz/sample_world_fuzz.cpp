// The sample server's world takes whatever a client sends it: each input is a run of messages
// (a 2-byte length and that many bytes, head first), taken in turn with the world's time moving on,
// after the own character entered. Reading a short or odd message must stay inside it, and the
// world's state must stay in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "sample_world.h"
#include "support/writers/message_writers.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<uint8_t> Framed(const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<uint8_t> input;
    for (const std::vector<uint8_t>& m : messages) {
        input.push_back(static_cast<uint8_t>(m.size()));
        input.push_back(static_cast<uint8_t>(m.size() >> 8));
        input.insert(input.end(), m.begin(), m.end());
    }
    return input;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    using test_support::WithHead;
    const auto i32 = [](std::vector<int32_t> values) {
        std::vector<uint8_t> body(values.size() * 4);
        std::memcpy(body.data(), values.data(), body.size());
        return body;
    };
    std::vector<uint8_t> chat(156, 0);
    std::memcpy(chat.data() + 28, "hello there", 11);
    std::vector<uint8_t> strike(36, 0);
    const uint16_t monster = sample_server::kFirstMonsterId;
    std::memcpy(strike.data(), &monster, 2);
    return {
        Framed({WithHead(0x30C0, 99, 0, strike), WithHead(0x30C0, 99, 0, strike),
                WithHead(0x30C0, 99, 0, strike), WithHead(0x30C0, 99, 0, strike),
                WithHead(0x30C0, 99, 0, strike)}),
        Framed({WithHead(0x300F, 99, 0, i32({sample_server::kNpcId, 0, 0})),
                WithHead(0x3013, 99, 0, i32({sample_server::kNpcId, 0, 3})),
                WithHead(0x3013, 99, 0, i32({sample_server::kNpcId, 39, -5}))}),
        Framed({WithHead(0x3C86, 99, 0, chat), WithHead(0x3C86, 99, 0, {}), WithHead(0x30BF, 99, 0, {1, 2})}),
        Framed({WithHead(0x3003, 99, 0, {})}),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t sent = 0;
    sample_server::SampleWorld world(
        {.still = false, .seed = 7},
        [&sent](std::vector<uint8_t> message) {
            Check(message.size() >= test_support::kHeadSize && message.size() < 20000);
            ++sent;
        },
        [](const std::string&) {});
    uint32_t now = 1000;
    world.Enter(0, now);
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = data[at] | data[at + 1] << 8;
        at += 2;
        const size_t take = std::min(length, size - at);
        test_support::PeerFrame frame;
        frame.plain.assign(data + at, data + at + take);
        frame.type = test_support::MessageType(frame.plain);
        frame.size = static_cast<uint16_t>(take);
        at += take;
        world.Take(frame, now);
        now += 700;
        world.Tick(now);
        Check(world.OwnHp() >= 0 && world.OwnHp() <= sample_server::kOwnMaxHp);
        for (const auto& m : world.Monsters()) Check(m.hp >= 0 && m.hp <= sample_server::kMonsterHp);
    }
    return 0;
}
