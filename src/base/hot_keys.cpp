#include "base/hot_keys.h"

#include <cstring>
#include <span>
#include <string>

#include "platform/fs/path_resolver.h"

namespace {

constexpr uint8_t kNone = 1;
constexpr uint8_t kAlt = 2;
constexpr uint8_t kCtrl = 3;
constexpr uint8_t kShift = 4;
constexpr uint8_t kNever = 0;

void Bind(HotKeyEntry (&table)[kHotKeyCount], int nEntry, uint8_t byKey, uint8_t byModifier = kNone) {
    table[nEntry].byKey = byKey;
    table[nEntry].byModifier = byModifier;
}

// Consecutive entries from `nFirst` bound to consecutive keys from `byFirstKey`.
void BindRun(HotKeyEntry (&table)[kHotKeyCount], int nFirst, int nCount, uint8_t byFirstKey,
             uint8_t byModifier) {
    for (int i = 0; i < nCount; ++i)
        Bind(table, nFirst + i, static_cast<uint8_t>(byFirstKey + i), byModifier);
}

void BindKeys(HotKeyEntry (&table)[kHotKeyCount], int nFirst, std::span<const uint8_t> keys) {
    for (size_t i = 0; i < keys.size(); ++i) Bind(table, nFirst + static_cast<int>(i), keys[i]);
}

}  // namespace

void FillDefaultHotKeys(HotKeyEntry (&table)[kHotKeyCount], int nEdition) {
    std::memset(table, 0, sizeof(table));
    for (int i = 0; i < kHotKeyCount; ++i) table[i].byModifier = i < 95 ? kNone : kNever;

    static constexpr uint8_t kMove[] = {'W', 'S', 'Q', 'E', 'A', 'D', ' '};
    BindKeys(table, 0, kMove);
    Bind(table, 7, 0x10, kShift);
    Bind(table, 8, 'R');
    Bind(table, 9, 0x09);
    Bind(table, 10, 0x09, kShift);
    Bind(table, 11, 'Z');
    Bind(table, 12, 'F');
    BindRun(table, 13, 6, 0x70, kNone);  // F1 to F6
    BindRun(table, 19, 8, '1', kAlt);
    BindRun(table, 27, 8, nEdition == 2 ? 0x61 : '1', kNone);
    BindRun(table, 35, 8, '1', kCtrl);
    BindRun(table, 43, 8, '1', kNever);
    BindRun(table, 51, 8, '1', kNever);
    static constexpr uint8_t kMisc[] = {'9', '0', 0x2D};
    BindKeys(table, 59, kMisc);
    Bind(table, 62, ' ', kCtrl);
    static constexpr uint8_t kWindows[] = {'J', 'H', 'C', 'K', 'I', 'P', 0xDB, 'L',  'M',  'U',
                                           'N', 'G', 'V', 'X', 'B', 'Y', 0xBC, 0xBE, 0xBF, 'O'};
    BindKeys(table, 63, kWindows);
    Bind(table, 83, 0xBA, kNever);
    static constexpr uint8_t kMore[] = {0xDE, 'T', 0x7A, 0x23, 0x22};
    BindKeys(table, 84, kMore);
    Bind(table, 89, 0, kNever);
    Bind(table, 90, 'G', kShift);
    Bind(table, 91, 0xBA);
    Bind(table, 92, 0);
    Bind(table, 93, 0xBB);
    Bind(table, 94, 0x7B);
}

int ReadHotKeyFile(std::FILE* pFile, HotKeyEntry (&table)[kHotKeyCount]) {
    if (pFile == nullptr) return 0;
    HotKeyEntry read[kHotKeyCount] = {};
    if (std::fread(read, sizeof(read), 1, pFile) != 1) return 0;
    std::memcpy(table, read, sizeof(read));
    return 1;
}

int ReplaceFileContents(const char* szFileName, const void* pBytes, size_t nSize) {
    if (szFileName == nullptr) return 0;
    std::string temporary = std::string(szFileName) + ".tmp";
    std::span<const uint8_t> bytes(static_cast<const uint8_t*>(pBytes), nSize);
    if (!platform::fs::WriteFile(temporary, bytes)) {
        platform::fs::RemoveFile(temporary);
        return 0;
    }
    if (!platform::fs::RenameFile(temporary, szFileName)) {
        platform::fs::RemoveFile(temporary);
        return 0;
    }
    return 1;
}
