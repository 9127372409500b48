#include "field/ui/tooltip_text_builders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene_ab.h"
#include "field/windows/tooltip_fill.h"
#include "render/colours.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

// While this is still 0 the Pran counts as level 1, so a checked Pran skill that requires level 2
// or more is red.
uint8_t g_byPranLevel = 0;
uint8_t g_byPranRequirement = 0;

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kDescriptionColor = 0xFFFFFFAA;
constexpr uint32_t kSpecialColor = 0xFFFFAA66;
constexpr uint32_t kRequirementColor = 0xFFFFEA00;
// Compared with the class divided by 10, so classes 90 to 99 are treated as Pran skills.
constexpr int kPranSkillFamily = 9;
constexpr int kCooldownReductionCap = 70;
constexpr int kLineBuffer = 256;

// Writes one line of the main tooltip; a line index past the texts writes nothing.
void WriteLine(int nLine, const char* szText, uint32_t dwColor) {
    tooltip::WriteLine(g_Tooltip, nLine, szText, dwColor);
}

// Cuts the text into lines and writes them from `nLine`; the next free line index.
int WriteCutLines(const char* szText, int nLine, uint32_t dwColor) {
    return tooltip::WriteCutLines(g_Tooltip, nLine, szText, kTooltipLineBytes, dwColor);
}

// "%s : %d %s" for whole seconds, else "%s : %3.1f %s"; the value is in milliseconds x scale.
void FormatSeconds(char* szOut, size_t nSize, int nLabel, int64_t llValue, int64_t llWholeTest,
                   int64_t llDivisor) {
    // The remainder test picks the format: a cast time of 2000 leaves 0 and prints 2, while 1500
    // leaves 500 and prints 1.5.
    if (llWholeTest % 1000 < 1)
        std::snprintf(szOut, nSize, "%s : %d %s", StrDef(nLabel), static_cast<int>(llValue / llDivisor),
                      StrDef(78));
    else
        std::snprintf(szOut, nSize, "%s : %3.1f %s", StrDef(nLabel),
                      static_cast<double>(llValue) / static_cast<double>(llDivisor), StrDef(78));
}

bool LearnedPranBit(const PranRecord& pran, int nBit) {
    // Bits count from the lowest bit of each byte, so bit 42 is bit 2 of byte 5. A bit outside the
    // array counts as not learned.
    if (nBit < 0 || nBit >= static_cast<int>(sizeof(pran.LearnedSkillBits)) * 8) return false;
    return (pran.LearnedSkillBits[nBit / 8] >> (nBit % 8) & 1) != 0;
}

// Amount B of a Pran skill after the Pran's learned reductions: the largest ability-303 value of
// its learned skills as a percentage, then the percentage of the reduction skill its learned bits
// 40 to 55 reach (the first unlearned one, 55 when all are learned).
int64_t PranAmountB(int64_t llAmount) {
    const PranRecord* pran = g_pPranRecord;
    if (pran == nullptr) return llAmount;
    const int family = pran->cClass / 10;
    // Families 6, 7 and 8 each have their own block of skill ids, where bit n stands for skill
    // base + n. Another family skips the first reduction but still gets the second.
    const int base = family == 6 ? 5760 : family == 7 ? 5860 : family == 8 ? 5960 : 0;
    int largest = 0;
    if (base != 0) {
        for (int bit = 0; bit < static_cast<int>(sizeof(pran->LearnedSkillBits)) * 8; ++bit) {
            if (LearnedPranBit(*pran, bit))
                largest = std::max(largest, BASE_GetSkillPassiveValue(base + bit, 303));
        }
    }
    // With bits 40 to 42 learned the loop stops at 43, which selects skill 7295 + 43 = 7338. If
    // that record is missing, the second reduction stays 0.
    int step_bit = 55;
    for (int bit = 40; bit <= 55; ++bit) {
        if (!LearnedPranBit(*pran, bit)) {
            step_bit = bit;
            break;
        }
    }
    int second = 0;
    if (const SkillRecord* step = game_tables::FindSkill(7295 + step_bit)) second = step->nPassiveValue[1];
    // The percentages apply one after the other, not as a sum: 1000 with 10 and 5 becomes 900,
    // then 855. Each division drops the fraction, and the clamps keep a reduction from raising the
    // amount or turning it negative.
    const int64_t after_first = llAmount * (100 - std::clamp(largest, 0, 100)) / 100;
    return after_first * (100 - std::clamp(second, 0, 100)) / 100;
}

int OwnCooldownReduction(const SkillRecord& record, int nSkillId) {
    if (record.nClass == 0) return 0;
    if (nSkillId >= 5761 && nSkillId <= 6060) return 0;
    if (BASE_GetSkillEffectValue(nSkillId, 181) != 0) return 0;
    JFieldSceneAB* world = CurrentWorldScene();
    if (world == nullptr) return 0;
    // With the result held to 0 to 70, at least 30 percent of a cool-down remains.
    return std::clamp(world->GetCooldownReduction(), 0, kCooldownReductionCap);
}

}  // namespace

int ShowTextTooltip(const char* szText, uint32_t dwColor) {
    if (g_Tooltip.pPanel == nullptr || szText == nullptr || szText[0] == '\0') return 0;
    g_Tooltip.pPanel->Show(1);
    tooltip::HideLines(g_Tooltip);
    if (g_Tooltip.pLines[0] != nullptr) g_Tooltip.pLines[0]->SetStyle(1);
    // The number of lines is known only after cutting, so the panel is sized last.
    const int lines = WriteCutLines(szText, 0, dwColor);
    tooltip::SizeByRule3(g_Tooltip, lines);
    return lines;
}

int AddItemDescriptionLines(int16_t sItemId, int nFirstLine) {
    const ItemRecord* item = game_tables::FindItem(sItemId);
    if (item == nullptr) return nFirstLine;
    // One byte longer than the field and zero-filled, so the copy is terminated even when the
    // description uses all its bytes.
    char description[sizeof(item->szDescription) + 1] = {};
    std::memcpy(description, item->szDescription, sizeof(item->szDescription));
    return WriteCutLines(description, nFirstLine, kDescriptionColor);
}

int AddSkillTooltipLines(int16_t sSkillId, int nFirstLine, uint8_t bCheck) {
    const SkillRecord* record = game_tables::FindSkill(sSkillId);
    if (record == nullptr) return nFirstLine;
    const CharacterRecord* own = g_pCharacterRecord;
    const bool check = bCheck == 1;
    const bool pran = record->nClass / 10 == kPranSkillFamily;
    int line = nFirstLine;
    char text[kLineBuffer];
    if (pran) {
        std::snprintf(text, sizeof(text), "%s : %d", StrDef(1447), record->nReqLevel);
        // The stored level is one below the level compared: a stored 9 meets a requirement of 10.
        // The sum is an int, so a byte of 255 does not wrap.
        WriteLine(line++, text, check && g_byPranLevel + 1 < record->nReqLevel ? kRed : kWhite);
        if (record->nField172 > 0) {
            char digits[16];
            char grouped[32];
            std::snprintf(digits, sizeof(digits), "%d", record->nField172);
            FormatThousands(digits, grouped, sizeof(grouped));
            FormatTableText(text, sizeof(text), StrDef(1418), static_cast<const char*>(grouped));
            WriteLine(line++, text, kWhite);
        }
        // The raw amount decides whether the line appears, so an amount that the reductions bring
        // down to 0 is still shown.
        if (record->nField176 > 0) {
            FormatTableText(text, sizeof(text), StrDef(1419),
                            static_cast<int>(PranAmountB(record->nField176)));
            WriteLine(line++, text, kWhite);
        }
    } else {
        if (record->nClass != 0) {
            std::snprintf(text, sizeof(text), "%s : %d", StrDef(128), record->nReqLevel);
            // Without a character record the level is 0, so a checked positive requirement turns
            // red.
            const int level = own != nullptr ? own->sLevel + 1 : 0;
            WriteLine(line++, text, check && level < record->nReqLevel ? kRed : kWhite);
        }
        if (record->nField172 > 0) {
            const int label = record->nKind == 0 || record->nKind == 4 ? 142 : record->nKind == 1 ? 143 : 144;
            std::snprintf(text, sizeof(text), "%s : %d", StrDef(label), record->nField172);
            WriteLine(line++, text, kWhite);
        }
        if (record->nField176 > 0) {
            std::snprintf(text, sizeof(text), "%s : %d", StrDef(1047), record->nField176);
            WriteLine(line++, text, kWhite);
        }
        if (record->nCooldown != 0) {
            const int reduction = OwnCooldownReduction(*record, sSkillId);
            // Wide: a large cool-down times 100 does not fit 32 bits. The whole-second test reads
            // the reduced value, so a reduced 2000 ms prints "1.5", not "1".
            const int64_t scaled = static_cast<int64_t>(100 - reduction) * record->nCooldown;
            // A 10000 ms cool-down reduced by 30 gives 700000; 700000 / 100 = 7000 is a whole
            // second count, and 700000 / 100000 prints 7.
            FormatSeconds(text, sizeof(text), 145, scaled, scaled / 100, 100000);
            WriteLine(line++, text, kWhite);
        }
    }
    if (record->nCastTime != 0) {
        FormatSeconds(text, sizeof(text), 146, record->nCastTime, record->nCastTime, 1000);
        WriteLine(line++, text, kWhite);
    }
    // Several passive abilities still produce a single line.
    if (record->nPassiveAbility[0] != 0 || record->nPassiveAbility[1] != 0 || record->nPassiveAbility[2] != 0)
        WriteLine(line++, StrDef(272), kSpecialColor);
    char description[sizeof(record->szDescription) + 1] = {};
    std::memcpy(description, record->szDescription, sizeof(record->szDescription));
    line = WriteCutLines(description, line, kDescriptionColor);
    if (record->nReqValue > 0) {
        std::snprintf(text, sizeof(text), "%s : %d", StrDef(83), record->nReqValue);
        const int have = pran ? g_byPranRequirement : own != nullptr ? own->sSkillPoints : 0;
        WriteLine(line++, text, check && have < record->nReqValue ? kRed : kRequirementColor);
    }
    return line;
}

// The result counts slots, not distinct pieces: a piece worn in two slots adds 2 but sets one
// mark. Marks are only ever set to 1, so the caller clears them first and provides one for each
// piece of the set. The equipment array must reach index 14.
int CountEquippedSetPieces(const ItemInstance* pEquip, int nSetIndex, uint8_t* pMarks) {
    const SetItemRecord* set = game_tables::FindSet(nSetIndex);
    if (pEquip == nullptr || set == nullptr) return 0;
    const int pieces = game_tables::SetPieceCount(*set);
    int count = 0;
    for (int i = 0; i < pieces; ++i) {
        for (int slot = 2; slot <= 14; ++slot) {
            // The cast matters for ids above 32767, which a signed 16-bit field holds as
            // negatives: -1536 must match 64000.
            if (slot == 10 || pEquip[slot].wItemId != static_cast<uint16_t>(set->sPiece[i])) continue;
            ++count;
            if (pMarks != nullptr) pMarks[i] = 1;
        }
    }
    return count;
}

uint32_t GetItemGradeColor(int nItemId) {
    // Ids from 26000 upwards are white without a lookup.
    if (nItemId > 25999) return kWhite;
    const ItemRecord* item = game_tables::FindItem(nItemId);
    return item != nullptr ? game_tables::ItemGradeColor(item->byGrade) : kWhite;
}

int EditionShowsItemSecondName() {
    switch (g_nEdition) {
        case 1:
        case 4:
        case 6:
            return 1;
        default:
            return 0;
    }
}

int PointInRectF(int x, int y, float fLeft, float fTop, float fWidth, float fHeight) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Left and top edges are inside, right and bottom outside: left 10 with width 20 accepts x
    // from 10 to 29. Adjacent rectangles therefore do not both claim a shared edge, and a zero
    // width or height contains no point.
    return fx >= fLeft && fx < fLeft + fWidth && fy >= fTop && fy < fTop + fHeight ? 1 : 0;
}
