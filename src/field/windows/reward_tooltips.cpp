// The tooltips of things that are not item icons: an item by its id in the reward and marker
// panels, a premium-shop entry, a relic row and a title row.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/premium_record.h"
#include "data/relic_records.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/title_records.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/tooltip_text_builders.h"
#include "field/windows/tooltip_fill.h"
#include "ui/spanel.h"
#include "ui/stext.h"

// Fills the shared tooltip g_Tooltip, one function for each kind of subject. The usual path hides
// the old lines, writes the title, then passes a row number through the writing helpers, which
// each return the next free row, and at the end sizes the panel from that number. Item and premium
// tooltips remember what they last showed and return early on a repeat, so code that overwrites
// the panel has to reset those memories. The title tooltip also places a progress bar, computed
// from counters in the character record. The variable here selects which notes, and in one mode
// which price heading, a premium entry gets.
uint8_t PremiumPriceMode = 0;

using namespace tooltip;

namespace {

constexpr int kLastPremiumEntry = 5999;
constexpr uint32_t kRewardNameColor = 0xFFE49335;
constexpr uint32_t kBonusColor = 0xFFBFFFBF;
constexpr uint32_t kPremiumNameColor = 0xFFFF009C;
constexpr uint32_t kRelicNextColor = 0xFF98EB5A;
constexpr uint32_t kTitleOwnedColor = 0xFFE4A380;
constexpr uint32_t kTitleColor = 0xFFBCBCBC;
constexpr uint32_t kTitleOtherColor = 0xFF7D7A79;
constexpr int kHelpPieceBytes = 40;
constexpr int kTitlePieceBytes = 34;
// Width of a full progress bar in pixels; the progress is scaled to it.
constexpr int kBarWidth = 208;
constexpr int kBarFrame = 0;
constexpr int kBar = 1;
// Where the title tooltip keeps its bar pieces among the main set's decorations.
constexpr int kBarDecoration = 6;

// The reward items whose bonus the reward panels show as given.
bool IsListedReward(int id) {
    // These ids keep their table values in both reward modes and get a closing note of their own.
    return (id >= 6376 && id <= 6378) || (id >= 6400 && id <= 6408) || (id >= 6415 && id <= 6417);
}

// Without this, pointing at the same item again after a premium tooltip would return early in
// ShowItemTooltipById and leave the premium text standing. It also drops the row reserved for a
// title's bar.
void ForgetIds() {
    g_Tooltip.nDecorationRow = -1;
    g_nTooltipLastSkillId = -1;
    g_nTooltipLastItemId = -1;
}

// The item's ability pairs with their plain values.
int PlainAbilityLines(int n, const ItemRecord& item) {
    for (int k = 0; k < kItemEffectPairCount; ++k) {
        const int ability = item.sEffectAbility[k];
        // Pairs outside 1 to 254 are skipped without using up a row, so no gaps appear.
        if (ability >= 1 && ability <= 254)
            n = WriteLine(g_Tooltip, n, AbilityText(ability, item.sEffectValue[k]).c_str(), kAbilityColor);
    }
    return n;
}

// Name in the grade colour, set panel, type line, abilities and description of a relic's item.
int RelicItemLines(JFieldSceneAB& world, int n, int nItemId, bool bTitle) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    // An unknown item adds nothing and hands the row number back unchanged.
    if (item == nullptr) return n;
    const uint32_t colour = GradeColor(item->byGrade);
    char name[kTooltipNameBytes];
    GetItemDisplayName(nItemId, name, sizeof(name));
    // As a title the name goes through WriteTitle and n does not move; otherwise it takes row n
    // like other text. The set panel is tied to the title case, so the following level's relic
    // does not open one as well.
    if (bTitle) {
        WriteTitle(g_Tooltip, name, colour);
        if (item->nSetFlag != 0 && item->nField448 != -1)
            world.ShowSetItemPanel(nItemId, colour, 0, kMainSet);
    } else {
        n = WriteLine(g_Tooltip, n, name, colour);
    }
    if (item->sKind != 10) n = TypeLine(g_Tooltip, n, FieldText(item->szSecondName).c_str(), colour);
    n = PlainAbilityLines(n, *item);
    return WriteCutLines(g_Tooltip, n, FieldText(item->szDescription).c_str(), kPieceBytes,
                         kDescriptionColor);
}

// A 16-bit counter of the character record at `offset` + 2 x index; 0 outside the values the
// in-game layer keeps.
int Counter(const CharacterRecord& own, size_t offset, int index) {
    constexpr size_t kEnd = offsetof(CharacterRecord, InGameValues) + sizeof(own.InGameValues);
    // Refuses a counter that would end past the kept values. Offset 4210 with index 3 reads bytes
    // 4216 and 4217.
    if (index < 0 || offset + 2 * static_cast<size_t>(index) + 2 > kEnd) return 0;
    uint16_t value = 0;
    // Copied byte by byte because the offset is computed and need not match a declared member; the
    // value is unsigned, 0 to 65535.
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&own) + offset + 2 * static_cast<size_t>(index),
                sizeof(value));
    return value;
}

// How far the character has come towards a title, in the unit of the level's sField2. Some qualify
// types have a fixed counter, while 8, 14 and 16 take the index from the level's record. Types
// without a case give 0, among them 18, whose bar FillTitleTooltip works out from money.
int TitleProgress(const CharacterRecord& own, const TitleLevelRecord& level) {
    constexpr size_t kCounters = offsetof(CharacterRecord, InGameValues);
    const int index = level.byField49;
    switch (level.byQualifyType) {
        case 4:
            return Counter(own, kCounters, 51);
        case 7:
            return Counter(own, kCounters, 53);
        case 9:
            return Counter(own, kCounters, 50);
        case 10:
            return Counter(own, kCounters, 52);
        case 11:
            return Counter(own, kCounters, 54);
        case 12:
            return Counter(own, kCounters, 55);
        case 13:
            return Counter(own, kCounters, 56);
        case 15:
            return Counter(own, kCounters, 57);
        case 23:
            return Counter(own, kCounters, 81);
        case 8:
            return Counter(own, kCounters, index);
        case 14:
            return Counter(own, 4210, index);
        case 16:
            // The counters lie in two runs: index 4 reads offset 4208, index 5 jumps to 4428.
            return Counter(own, index >= 5 ? 4418 : 4200, index);
        case 19:
            return own.wSkillWindowValue;
        default:
            return 0;
    }
}

}  // namespace

void JFieldSceneAB::ShowItemTooltipById(int nItemId, int nMode, int nFlag) {
    if (nItemId == g_nTooltipLastItemId) return;
    // Noted before the checks below, so an id that has no record is not looked up again while it
    // stays the last one.
    g_nTooltipLastItemId = nItemId;
    HideLines(g_Tooltip);
    if (nItemId > kLastItemId) return;
    g_bTooltip2Shown = 0;
    // These two ids show a help text instead of an item record, so they are handled before the
    // lookup.
    if (nItemId == 24 || nItemId == 25) {
        const bool red = nItemId == 24;
        const int n =
            WriteCutLines(g_Tooltip, 1, StrDef(red ? 2178 : 2177), kHelpPieceBytes, red ? kRed : 0xFFFFF600);
        for (int k = 1; k < n; ++k) {
            if (g_Tooltip.pLines[k] != nullptr) g_Tooltip.pLines[k]->SetSize(250, 12);
        }
        if (g_Tooltip.pPanel != nullptr) {
            // Grows by 14 pixels a row: text filling rows 1 to 3 leaves n at 4 and makes the panel
            // 85 high.
            g_Tooltip.pPanel->SetSize(265, static_cast<int16_t>(n * 14 + 29));
            g_Tooltip.pPanel->Show(1);
        }
        return;
    }
    const ItemRecord* item = game_tables::FindItem(nItemId);
    if (item == nullptr) return;
    char name[kTooltipNameBytes];
    GetItemDisplayName(nItemId, name, sizeof(name));
    WriteTitle(g_Tooltip, name, kRewardNameColor);
    const bool listed = IsListedReward(nItemId);
    // Row 0 is the title and row 1 stays empty.
    int n = 2;
    bool given = false;
    for (int k = 0; k < kItemEffectPairCount; ++k) {
        const int ability = item->sEffectAbility[k];
        if (ability < 1 || ability > 254) continue;
        int value = item->sEffectValue[k];
        uint32_t colour = kAbilityColor;
        // Mode 1 shows the abilities of kind 40 items outside the list as 0 in red. It sets
        // `given` itself, because a value of 0 would not do so below and the closing note would be
        // lost.
        if (item->sKind == 40 && nMode == 1) {
            if (!listed) {
                value = 0;
                colour = kRed;
            }
            given = true;
        } else if (item->sKind == 40 && nMode == 2 && nFlag != 1 && !listed) {
            // The bonus row is found by ability; for these items sReqLevel serves as the column,
            // so it is checked against 0 to 2 before indexing.
            const SafetimeValueRecord* bonus = game_tables::FindSafetimeValue(ability);
            const int column = item->sReqLevel;
            if (bonus != nullptr && column >= 0 && column <= 2 &&
                (bonus->byKind[column] == 1 || bonus->byKind[column] == 2)) {
                const int add = bonus->sValue[column];
                // Kind 1 adds a fixed amount and kind 2 a percentage of the item's value: 250 with
                // 20 becomes 270 or 300. The product is taken in 64 bits so it cannot overflow,
                // and the division drops fractions.
                value += bonus->byKind[column] == 1
                             ? add
                             : static_cast<int>(static_cast<int64_t>(add) * value / 100);
                colour = kBonusColor;
            }
        }
        // Decides whether a note follows the description; an item whose shown values are all 0
        // gets none, apart from the mode 1 case above.
        if (value != 0) given = true;
        n = WriteLine(g_Tooltip, n, AbilityText(ability, value).c_str(), colour);
    }
    ++n;
    n = AddItemDescriptionLines(static_cast<int16_t>(nItemId), n);
    ++n;
    if (given && nMode == 1)
        n = WriteCutLines(g_Tooltip, n, StrDef(listed ? 2188 : 2181), kHelpPieceBytes, kRed);
    else if (given && nMode == 2)
        n = WriteCutLines(g_Tooltip, n, StrDef(listed ? 2188 : 2182), kHelpPieceBytes, kBonusColor);
    SizeByRule3(g_Tooltip, n);
}

void JFieldSceneAB::ShowPremiumItemTooltip(int nIndex, int nMode) {
    // Packs both arguments into one number, mode above the low 16 bits: mode 2 with entry 300
    // gives 131372. The same entry in another mode is therefore filled anew. Unsigned arithmetic
    // avoids signed overflow.
    const int32_t key =
        static_cast<int32_t>(static_cast<uint32_t>(nMode) * 65536u + static_cast<uint32_t>(nIndex));
    if (key == g_nTooltipLastPremiumKey) return;
    g_nTooltipLastPremiumKey = key;
    const PremiumItemRecord* entry =
        nIndex <= kLastPremiumEntry ? game_tables::FindPremiumItem(nIndex) : nullptr;
    if (entry == nullptr) return;
    HideLines(g_Tooltip);
    WriteTitle(g_Tooltip, FieldText(entry->szName).c_str(), kPremiumNameColor);
    g_bTooltip2Shown = 0;
    // The panel now holds something other than an item or skill, so their remembered ids must go.
    ForgetIds();
    // The upper half of the flags must be exactly 1, while one set bit is enough in the lower
    // half. 0x12 meets both tests, 0x20 neither.
    const bool high = (entry->byFlags & 0xF0) == 0x10;
    const bool low = (entry->byFlags & 0x0F) != 0;
    int n = 1;
    if (nMode == 1) {
        if (PremiumPriceMode != 0) {
            n = WriteLine(g_Tooltip, n, StrDef(high ? 1816 : 1818), kNoteColor);
            n = WriteLine(g_Tooltip, n, StrDef(high ? 1817 : 1819), kNoteColor);
        } else if (high) {
            n = WriteLine(g_Tooltip, n, StrDef(1699), kNoteColor);
        }
        char digits[24], grouped[40], price[kTooltipTextBytes], line[2 * kTooltipTextBytes];
        // The price is built in steps: discount, digits, thousands grouping, table text 39 around
        // it, then text 931 after it.
        std::snprintf(digits, sizeof(digits), "%d", BASE_ApplyDiscount(entry->nPrice, entry->sDiscount));
        FormatThousands(digits, grouped, sizeof(grouped));
        FormatTableText(price, sizeof(price), StrDef(39), static_cast<const char*>(grouped));
        std::snprintf(line, sizeof(line), "%s %s", price, StrDef(931));
        n = WriteLine(g_Tooltip, n, line, kWhite);
    } else if (PremiumPriceMode == 0) {
        if (low) n = WriteLine(g_Tooltip, n, StrDef(1700), kNoteColor);
    } else if (nMode == 2) {
        n = WriteLine(g_Tooltip, n, StrDef(1702), kNoteColor);
    } else if (entry->byFlags < 16 && low) {
        n = WriteLine(g_Tooltip, n, StrDef(1820), kNoteColor);
        n = WriteLine(g_Tooltip, n, StrDef(1821), kNoteColor);
    }
    // Abilities of the whole contents come first; a second pass over the same slots then lists
    // names with counts, keeping the two groups apart.
    for (int16_t id : entry->sContentFirst) {
        if (const ItemRecord* item = id >= 1 ? game_tables::FindItem(id) : nullptr)
            n = PlainAbilityLines(n, *item);
    }
    for (int k = 0; k < kPremiumContentCount; ++k) {
        const ItemRecord* item = game_tables::FindItem(entry->sContentFirst[k]);
        if (item == nullptr) continue;
        char count[kTooltipTextBytes], line[2 * kTooltipTextBytes];
        FormatTableText(count, sizeof(count), StrDef(933), static_cast<int>(entry->sContentSecond[k]));
        std::snprintf(line, sizeof(line), "%s %s", FieldText(item->szName).c_str(), count);
        n = WriteLine(g_Tooltip, n, line, kDescriptionColor);
    }
    // The first content slot alone decides this note; the other slots are not looked at.
    const ItemRecord* first = game_tables::FindItem(entry->sContentFirst[0]);
    if (first != nullptr && first->byField460 != 0) n = WriteLine(g_Tooltip, n, StrDef(1603), kRed);
    if (entry->byField7 == 1) n = WriteLine(g_Tooltip, n, StrDef(275), kNoteColor);
    if (entry->byField7 == 2) {
        n = WriteLine(g_Tooltip, n, StrDef(1778), kNoteColor);
        n = WriteLine(g_Tooltip, n, StrDef(1801), kNoteColor);
    }
    n = WriteCutLines(g_Tooltip, n, FieldText(entry->szDescription).c_str(), kPieceBytes, kWhite);
    SizeByRule3(g_Tooltip, n);
}

void JFieldSceneAB::ShowRelicTooltip(int nSlotIndex, int nItemId) {
    // With nothing to show the panel is hidden, so an earlier tooltip does not stay up over an
    // empty slot.
    if (nSlotIndex < 0 || nItemId <= 0 || game_tables::FindItem(nItemId) == nullptr) {
        if (g_Tooltip.pPanel != nullptr) g_Tooltip.pPanel->Show(0);
        return;
    }
    HideLines(g_Tooltip);
    g_bTooltip2Shown = 0;
    int n = RelicItemLines(*this, 1, nItemId, true);
    const RelicUpgradeRow* row = game_tables::FindRelicUpgradeRow(nSlotIndex);
    // A row without a relic id gets no section for the next level.
    if (row != nullptr && row->sRelicId != 0) {
        n = WriteLine(g_Tooltip, n, StrDef(147), kRelicNextColor);
        // The next level's relic is the relic of the following row.
        const RelicUpgradeRow* next = game_tables::FindRelicUpgradeRow(nSlotIndex + 1);
        // Starting at n + 1 leaves an empty row under the heading. When there is no following row,
        // the heading stands alone.
        if (next != nullptr) n = RelicItemLines(*this, n + 1, next->sRelicId, false);
    }
    SizeByRule3(g_Tooltip, n);
}

namespace tooltip {

void FillTitleTooltip(int nTitle, int nLevel) {
    const TitleLevelRecord* shown = game_tables::FindTitleLevel(nTitle, nLevel);
    if (shown == nullptr) return;
    const CharacterRecord* own = g_pCharacterRecord;
    for (int k = 0; k < kTooltipDecorationCount; ++k) {
        // Slots from 6 on are left out here because the bar pieces kept there are hidden further
        // down.
        if (g_Tooltip.pDecorations[k] != nullptr && k < kBarDecoration) g_Tooltip.pDecorations[k]->Show(0);
    }
    HideLines(g_Tooltip);
    // Two titles share a byte, four bits each with one bit per level: title 5 at level 2 is byte
    // 2, bit 6.
    const int bit = nLevel + 4 * (nTitle & 1);
    const bool owned = own != nullptr && (own->TitleBits[nTitle / 2] >> bit & 1) != 0;
    WriteTitle(g_Tooltip, std::string(game_tables::TitleName(*shown)).c_str(),
               owned ? kTitleOwnedColor : kTitleColor);

    int n = 1;
    g_Tooltip.nDecorationRow = -1;
    SPanel* frame = g_pTooltipBars[kBarFrame];
    SPanel* bar = g_pTooltipBars[kBar];
    for (SPanel* piece : {frame, bar}) {
        if (piece != nullptr) piece->Show(0);
    }
    const int type = shown->byQualifyType;
    // Types up to 3, and 5, 6 and 17, have no bar, and their text starts at row 1.
    const bool has_bar = !(type <= 3 || type == 5 || type == 6 || type == 17);
    if (has_bar) {
        int64_t width = 0;
        if (type == 18) {
            // The full bar is a thousand million; anything above it cannot widen the bar.
            constexpr int64_t kFullMoney = 1000000000;
            const int64_t money = own != nullptr ? std::clamp<int64_t>(own->llMoney, 0, kFullMoney) : 0;
            // An owned title shows a full bar even if the money has since been spent; otherwise
            // 250 million gives 52 of the 208 pixels.
            width = owned ? kBarWidth : money * kBarWidth / kFullMoney;
        } else {
            int target = 0;
            // The bar is measured against the largest goal from this level upward, not this
            // level's own. The 16-bit field is read as unsigned, so goals above 32767 stay
            // positive.
            for (int level = nLevel; level < kTitleLevelCount; ++level) {
                if (const TitleLevelRecord* record = game_tables::FindTitleLevel(nTitle, level))
                    target = std::max(target, static_cast<int>(static_cast<uint16_t>(record->sField2)));
            }
            const int value = own != nullptr ? TitleProgress(*own, *shown) : 0;
            // 30 of 120 gives 52 pixels. Progress past the goal stops at the full width, and a
            // goal of 0 leaves the bar empty instead of dividing by zero.
            width = target > 0
                        ? std::min<int64_t>(static_cast<int64_t>(value) * kBarWidth / target, kBarWidth)
                        : 0;
        }
        g_Tooltip.pDecorations[kBarDecoration] = frame;
        g_Tooltip.pDecorations[kBarDecoration + 1] = bar;
        if (frame != nullptr) frame->Show(1);
        if (bar != nullptr) {
            bar->SetSize(static_cast<int16_t>(width), 9);
            bar->Show(1);
        }
        // The bar takes row 1, so the text has to begin at row 2.
        g_Tooltip.nDecorationRow = 1;
        n = 2;
    }
    for (int level = nLevel; level < kTitleLevelCount; ++level) {
        const char* text = game_tables::FindTitleLevelText(nTitle, level);
        // A level without text uses no row.
        if (text == nullptr) continue;
        // The length is capped at the table's field size, since a text that fills its field need
        // not have a terminator.
        const std::string line(text, strnlen(text, sizeof(g_szTitleLevelText[0][0])));
        n = WriteCutLines(g_Tooltip, n, line.c_str(), kTitlePieceBytes,
                          level == nLevel && owned ? kTitleOwnedColor : kTitleOtherColor);
    }
    ++n;
    if (const char* text = game_tables::FindTitleText(nTitle)) {
        const std::string general(text, strnlen(text, sizeof(g_szTitleText[0])));
        n = WriteCutLines(g_Tooltip, n, general.c_str(), kTitlePieceBytes, kTitleColor);
    }
    SizePanel(g_Tooltip, n, 240);
    // n is the next free row and can reach the number of lines, so the loop is capped to stay
    // inside pLines.
    for (int k = 0; k < std::min(n, kTooltipLineCount); ++k) {
        if (g_Tooltip.pLines[k] != nullptr) g_Tooltip.pLines[k]->SetSize(230, 12);
    }
}

}  // namespace tooltip
