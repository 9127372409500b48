// Replies of the account query, and chat texts through the trade-word masking.
#include <cstdint>
#include <string>
#include <vector>

#include "base/shared_operations.h"
#include "data/web_requests.h"
#include "fuzz_seeds.h"
#include "platform/text/code_page.h"

namespace {

// Runs the input through the account reply parser or the trade-word masking: the first byte modulo
// 4 picks the parser at 0 and one of three code pages for the masking otherwise.
std::vector<std::vector<uint8_t>> Seeds() {
    auto seed = [](uint8_t selector, const std::string& text) {
        std::vector<uint8_t> bytes{selector};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    return {seed(0, "CNT 1 2 3 4 5 6 7<br>8 9 10 11 12 13 14"), seed(0, "CNT 99999999999"),
            seed(1, "buy r m t now"), seed(2, "\x82\x71\x82\x6C\x82\x73"), seed(3, "r\x81\x72mt")};
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The copy adds the terminator that the raw input lacks and gives the masking a writable
    // buffer.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 4 == 0) {
        WebAccountAnswer answer{};
        ParseWebAccountReply(text.c_str(), answer);
        return 0;
    }
    static const int kCodePages[] = {1252, 932, 949};
    // A first byte of 2 or 6 gives index 1, code page 932.
    platform::text::SetActiveCodePage(kCodePages[data[0] % 4 - 1]);
    MaskTradeWords(text.data());
    return 0;
}
