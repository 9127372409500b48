// The voice client's messages as the link hands them over, one receive each, through a table whose
// key entry checks that the key it gets lies within what arrived.
#include <cstring>
#include <vector>

#include "frame/voice_chat_link.h"
#include "fuzz_seeds.h"

namespace {

size_t g_size = 0;

int CheckKey(const char* szKey) {
    if (g_size < 8 || std::strlen(szKey) > g_size - 8) __builtin_trap();
    return 1;
}
int Refused(const char*) {
    return 1;
}

std::vector<uint8_t> Message(uint32_t type, uint32_t word, const char* tail) {
    std::vector<uint8_t> out;
    for (uint32_t w : {type, word}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    }
    out.insert(out.end(), tail, tail + std::strlen(tail));
    return out;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {Message(514, 6, "secret"), Message(514, 900, "cut"), Message(515, 0, ""), {0x02, 0x02}};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static VoiceOverlaySdk table;
    table.YYPIP_SetLoginKey = reinterpret_cast<YYPIP_Proc>(&CheckKey);
    table.YYPIP_LoginFailure = reinterpret_cast<YYPIP_Proc>(&Refused);
    g_pVoiceOverlaySdk = &table;
    // A successful login result waits a second before it goes on; it reads nothing more.
    if (size >= 8 && data[0] == 0x03 && data[1] == 0x02 && data[2] == 0 && data[3] == 0 &&
        (data[4] | data[5] | data[6] | data[7]) != 0) {
        return 0;
    }
    if (size > kVoiceReceiveSize) size = kVoiceReceiveSize;
    g_size = size;
    OnVoiceClientMessage(data, static_cast<int>(size));
    return 0;
}
