#include "field/messages/message_sending.h"

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/log.h"
#include "field/messages/message_catalogue.h"
#include "frame/veyl_app.h"

namespace {

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kStopOnUnlisted = true;
#else
constexpr bool kStopOnUnlisted = false;
#endif

void CheckAgainstCatalogue(const void* pMsg, int nSize) {
    if (nSize < static_cast<int>(sizeof(MSG_Header))) return;  // the connection refuses it
    uint16_t type = 0;
    std::memcpy(&type, static_cast<const char*>(pMsg) + offsetof(MSG_Header, Type), sizeof(type));
    if (IsCataloguedClientMessage(type, nSize)) return;
    if constexpr (kStopOnUnlisted) {
        std::fprintf(stderr, "client message 0x%04X of %d bytes is not in the catalogue\n", type, nSize);
        std::abort();
    }
    // One bit for each 16-bit type, so a type is logged once even if it comes again with another
    // size. The lock keeps test and set together when several threads send.
    static std::bitset<65536> logged;
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    if (logged.test(type)) return;
    logged.set(type);
    WriteLog("client message 0x%04X of %d bytes is not in the catalogue\n", type, nSize);
}

}  // namespace

int SendClientMessage(void* pMsg, int nSize) {
    if (g_pApp == nullptr || pMsg == nullptr) return 0;
    CheckAgainstCatalogue(pMsg, nSize);
    return g_pApp->SendPacket(static_cast<char*>(pMsg), nSize);
}
