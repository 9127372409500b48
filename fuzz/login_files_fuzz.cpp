// What the login scene reads from outside: the remembered account "ID.dat" and the channel list
// service's reply of decimal numbers.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "scene/login_saved_account.h"
#include "scene/login_scene.h"

namespace {

// Sends the input to one of two text parsers, chosen by whether the first byte is even or odd, and
// traps when a result breaks its limit: the account's length or the count of numbers read.
std::vector<std::vector<uint8_t>> Seeds() {
    auto seed = [](uint8_t selector, const std::string& text) {
        std::vector<uint8_t> bytes{selector};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    std::string reply;
    // The numbers run from -100 to 54 * 37 - 100 = 1898, so negative values are covered.
    for (int i = 0; i < 55; ++i) reply += std::to_string(i * 37 - 100) + "\r\n";
    // 99999999999 and 4294967296 do not fit in 32 bits, and "12abc" has letters after its digits.
    return {
        seed(0, "player\n1"), seed(0, "  a\n-7"),         seed(0, std::string(300, 'x') + "\n99999999999"),
        seed(1, reply),       seed(1, "4294967296\n1\n"), seed(1, "12abc\n")};
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        const SavedAccount saved = ParseSavedAccount(std::span(data + 1, size - 1));
        if (std::strlen(saved.szAccount) > kSavedAccountWordLimit) __builtin_trap();
        return 0;
    }
    // The reply buffer holds at most 1023 bytes, terminated.
    std::string reply(reinterpret_cast<const char*>(data + 1),
                      size - 1 < kChannelReplySize ? size - 1 : kChannelReplySize);
    int32_t values[kChannelReplyValues] = {};
    const int read = ParseChannelListReply(reply.c_str(), values, kChannelReplyValues);
    // Zero is an accepted count, as for a reply without numbers.
    if (read < 0 || read > kChannelReplyValues) __builtin_trap();
    return 0;
}
