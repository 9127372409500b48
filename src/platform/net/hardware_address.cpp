/*
 * Reads a link-layer address from the system's interface list, and separately keeps a random node
 * value that is made on first use.
 */
#include "platform/net/hardware_address.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <mutex>
#include <random>

namespace platform::net {

int FirstHardwareAddress(uint8_t out[8]) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    int length = 0;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // Entries can come without an address; the AF_PACKET ones carry the hardware address.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        if ((entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // Longer addresses are cut to the 8 bytes that out holds.
        const int count = link->sll_halen < 8 ? link->sll_halen : 8;
        if (count <= 0) continue;
        std::memcpy(out, link->sll_addr, static_cast<size_t>(count));
        length = count;
        break;
    }
    freeifaddrs(list);
    return length;
}

void RunNodeId(uint8_t out[6]) {
    static std::once_flag once;
    static std::array<uint8_t, 6> node{};
    // Threads that call at the same time wait for one fill and copy the same bytes.
    std::call_once(once, [] {
        std::random_device device;
        for (uint8_t& byte : node) byte = static_cast<uint8_t>(device());
        node[0] |= 0x01;
    });
    std::memcpy(out, node.data(), node.size());
}

}  // namespace platform::net
