/*
 * Clears, checks, names, loads and saves one character's hunting record. The file holds the
 * record's raw bytes, so loading is a read of the full size followed by CheckAutoHuntSettings,
 * which turns ids it cannot accept into -1, the mark for an empty entry. Nothing is kept between
 * calls.
 */
#include "navigation/auto_hunt_settings.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "data/text_tables.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"

namespace {

// What nothing in the client changes: the first field of the file name.
constexpr int16_t kFileNameTag = -1;

void Empty(int16_t* pIds, int nCount) {
    for (int i = 0; i < nCount; ++i) pIds[i] = -1;
}

// Both ends are allowed: with 1 to 11999, 11999 stays and 12000 becomes -1.
void KeepInRange(int16_t* pIds, int nCount, int nLow, int nHigh) {
    for (int i = 0; i < nCount; ++i) {
        if (pIds[i] < nLow || pIds[i] > nHigh) pIds[i] = -1;
    }
}

}  // namespace

void ClearAutoHuntSettings(AutoHuntSettings* pSettings) {
    std::memset(pSettings, 0, sizeof(*pSettings));
    // The id lists are set to -1 after the zeroing; the other way round the zeroing would wipe the
    // marks.
    Empty(pSettings->sHpPotions, kHuntPotionSlots);
    Empty(pSettings->sMpPotions, kHuntPotionSlots);
    Empty(pSettings->sExcludedNames, kHuntExcludedNames);
    Empty(pSettings->sSkills, kHuntSkillSlots);
    Empty(pSettings->sItems, kHuntItemSlots);
    pSettings->sStopItem = -1;
}

void AutoHuntSettingsFileName(char* szOut, size_t nSize, int nAccount, int nSlot) {
    // Account 12 and slot 1 give "UI\AHI-001000000001201.bin".
    std::snprintf(szOut, nSize, "UI\\AHI%04d%010d%02d.bin", kFileNameTag, nAccount, nSlot);
}

void CheckAutoHuntSettings(AutoHuntSettings* pSettings) {
    // An empty name would match every monster, so it counts as no entry.
    for (int16_t& index : pSettings->sExcludedNames) {
        // The range test comes first, as it guards the table lookup.
        if (index < 1 || index >= kMonsterNameCount || g_szMonsterName[index][0] == '\0') index = -1;
    }
    KeepInRange(pSettings->sSkills, kHuntSkillSlots, 1, 11999);
    KeepInRange(pSettings->sHpPotions, kHuntPotionSlots, 1, 25999);
    KeepInRange(pSettings->sMpPotions, kHuntPotionSlots, 1, 25999);
    KeepInRange(pSettings->sItems, kHuntItemSlots, 1, 25999);
    KeepInRange(&pSettings->sStopItem, 1, 1, 25999);
}

bool ReadAutoHuntSettingsFile(const char* szPath, AutoHuntSettings* pSettings) {
    std::FILE* file = platform::fs::OpenFile(szPath, "rb");
    if (file == nullptr) return false;
    AutoHuntSettings read{};
    const size_t got = std::fread(&read, 1, sizeof(read), file);
    std::fclose(file);
    // A longer file passes; what follows the record is ignored.
    if (got != sizeof(read)) return false;
    CheckAutoHuntSettings(&read);
    *pSettings = read;
    return true;
}

bool WriteAutoHuntSettingsFile(const char* szPath, const AutoHuntSettings& settings) {
    if (szPath == nullptr) return false;
    return platform::fs::WriteFileReplacing(
        szPath, std::span(reinterpret_cast<const uint8_t*>(&settings), sizeof(settings)));
}
