#include "world/jmesh.h"

#include <cstring>
#include <vector>

#include "platform/fs/path_resolver.h"

namespace {

constexpr uint32_t kMS3Magic = 2222;
constexpr size_t kMS2SignatureSize = 8;

}  // namespace

int JMesh::LoadMS2(const char* szFileName, int /*nId*/) {
    if (szFileName == nullptr || szFileName[0] == '\0') return 0;
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(szFileName, bytes) || bytes.size() < kMS2SignatureSize) return 0;
    m_bMS3 = 0;
    return 1;
}

int JMesh::LoadMS3(const char* szFileName, int /*nId*/, int /*nLowDetail*/) {
    if (szFileName == nullptr) return 0;
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(szFileName, bytes) || bytes.size() < 4) return 0;
    uint32_t magic = 0;
    std::memcpy(&magic, bytes.data(), 4);
    if (magic != kMS3Magic) return 0;
    m_bMS3 = 1;
    return 1;
}
