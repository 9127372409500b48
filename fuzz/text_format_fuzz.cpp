// Table texts used as formats: any bytes as the format, with a few argument lists of each kind and
// buffers of every small size (the first byte picks the size).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/text_format.h"
#include "fuzz_seeds.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const std::string texts[] = {
        std::string(1, '\x40') + "Level %d: %s",
        std::string(1, '\x05') + "%I64d gold (%5.1f%%)",
        std::string(1, '\x10') + "%*.*s|%-08x|%c",
        std::string(1, '\xFF') + "%n%1$d%ls%99999d%",
    };
    return fuzz_support::SeedsFromTexts(texts);
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t buffer_size = data[0];
    const std::string format(reinterpret_cast<const char*>(data + 1), size - 1);
    // Exactly the buffer's size, so that a write past it is caught.
    std::vector<char> buffer(buffer_size);
    char* out = buffer.empty() ? nullptr : buffer.data();
    const int64_t big = -1234567890123;
    FormatTableText(out, buffer_size, format.c_str(), 7, "text", 2.5);
    FormatTableText(out, buffer_size, format.c_str(), 3, 2, "text", 'c', 4294967295u);
    FormatTableText(out, buffer_size, format.c_str(), big, static_cast<void*>(nullptr), big);
    FormatTableText(out, buffer_size, format.c_str());
    if (!buffer.empty() && std::memchr(buffer.data(), 0, buffer.size()) == nullptr) __builtin_trap();
    return 0;
}
