// The item tooltip of an item icon or item row: every line the item record and the instance give,
// each coloured by whether the character meets it, with the requirement rows at the end; the worn
// item of the same slot in the compare set, and the set panel of a set piece.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/login_state.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/refining_records.h"
#include "data/set_item_record.h"
#include "data/shared_rules.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/social/quest_details.h"
#include "field/ui/tooltip_text_builders.h"
#include "field/windows/tooltip_fill.h"
#include "ui/item_rows.h"
#include "ui/quest_rows.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/text_rows.h"

namespace tooltip {
namespace {

// Turns the item behind a hovered control into the text lines of a tooltip panel. FillItemTooltip
// copies the instance, finds its record and passes one ItemLines cursor through the line writers;
// each writer formats into the cursor's shared buffer and moves its row index on, so call order is
// display order. Some steps feed later ones: the refine nibbles must be set before the level, stat
// and refine writers run, and the option writer's count is read by the requirement rows. A main
// fill can also start a fill of the compare set for the worn item, and a set piece fills a second
// panel through ShowSetItemPanel. That panel finds the set row holding the item, counts the worn
// pieces and colours each piece and bonus by whether it is reached.
constexpr int kItemIdLimit = 26000;
// Equipment slot i has its grid control at this id plus i, so slot 2 is control 8708.
constexpr int kEquipGridFirst = 8706;
constexpr int kRequirementRows = 6;
constexpr int16_t kRequirementX = 40;
// Number of option slots on an instance. It bounds the option loops and is also the count the
// requirement rows ask for, so both change together.
constexpr int kSlotLimit = 3;
// The second point price is paid with bag copies of this item, so it is checked with Count and not
// with a point balance.
constexpr int kBonusItem = 4204;
// The own personal shop's grid (its cells name bag slots) and another player's priced offer.
constexpr int kOwnShopContainer = 13;
constexpr int kOfferContainer = 14;
constexpr int kOfferSlots = 10;
constexpr int kShopRows = 40;
constexpr uint32_t kCaptionColor = 0xFFFFFF00;
constexpr uint32_t kNoteLineColor = 0xFFFFFF88;
constexpr uint32_t kTimeoutColor = 0xFFFF8888;
constexpr uint32_t kBrokenColor = 0xFFFF2222;
constexpr uint32_t kWornColor = 0xFFFFAAAA;
constexpr uint32_t kRefineColor = 0xFFFF5500;
constexpr uint32_t kOptionColor = 0xFFBFFFBF;
constexpr uint32_t kOpenSlotColor = 0xFFFF5555;
constexpr uint32_t kPriceColor = 0xFFAAFFAA;
constexpr uint32_t kMetColor = 0xFFE57535;
constexpr uint32_t kSetPresent = 0xFFFAFAFA;
constexpr uint32_t kSetAbsent = 0xFF6A6969;
constexpr uint32_t kSetReached = 0xFFFFDE28;
constexpr uint32_t kSetSkill = 0xFFD4F4FA;

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The compare fill uses this on both items: when just one of the two is of these kinds, the
// comparison is dropped.
bool IsCompanionKind(int kind) {
    return kind == 102 || kind == 103;
}

// The stored companion a companion item names by its byte 15, when that entry has a name. The
// quest window's rewards name no companion of the own character.
std::string CompanionName(const ItemInstance& inst, int container) {
    const ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr || container == quest_details::kQuestWindowContainer || inst.byMaxDurability > 1)
        return {};
    return FieldText(manager->m_szStoredPranNames[inst.byMaxDurability]);
}

// Copies the bytes instead of casting the pointer, so any offset works whatever its alignment. The
// offset is not checked: offset + 4 has to stay inside the instance.
int32_t Int32At(const ItemInstance& item, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + offset, sizeof(value));
    return value;
}

// The result is signed, and callers rely on that: a negative day count means timed out, and a
// negative mount option id means an open slot.
int16_t Int16At(const ItemInstance& item, size_t offset) {
    int16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + offset, sizeof(value));
    return value;
}

// "%s : y/mm/d hh:mm" of a time in seconds; false when the time is not positive.
bool DateLine(char* out, size_t size, int nLabel, int64_t seconds) {
    // The buffer is left untouched on false, so the caller has to test the result before it writes
    // the line.
    if (seconds <= 0) return false;
    const std::tm t = EditionLocalTime(&seconds);
    std::snprintf(out, size, "%s : %d/%02d/%d %02d:%02d", StrDef(nLabel), t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min);
    return true;
}

// The longest 64-bit value takes 20 characters with its sign, so 32 bytes hold the digits and 48
// leave room for the separators.
std::string Grouped(int64_t value) {
    char digits[32], grouped[48];
    FormatInt64(digits, sizeof(digits), value);
    FormatThousands(digits, grouped, sizeof(grouped));
    return grouped;
}

// The instance a control holds, copied; false when it holds none.
bool ResolveInstance(JFieldSceneAB& world, SControl* source, ItemInstance& out, int& container) {
    const ItemInstance* found = nullptr;
    switch (source->m_nKind) {
        case kControlKindIconRow: {
            const auto* cell = dynamic_cast<const SListBoxIconItem*>(source);
            if (cell == nullptr) return false;
            container = cell->m_sContainer;
            const int slot = cell->m_sSlotIndex;
            CharacterRecord* own = g_pCharacterRecord;
            ObjectManagerState* manager = g_pObjectManager;
            if (cell->m_pItem != nullptr)
                found = cell->m_pItem;
            else if (container == kContainerEquipment && own != nullptr && slot >= 0 &&
                     slot < kEquipSlotCount)
                found = &own->Equip[slot];
            else if (container == kContainerBag && own != nullptr)
                found = BagSlot(*own, slot);
            else if (container == 2 && manager != nullptr && slot >= 0 && slot < kStorageSlotCount)
                found = &manager->m_Storage[slot];
            else if (container == 3 && manager != nullptr && slot >= 0 && slot < kGuildStorageSlotCount)
                found = &manager->m_GuildStorage[slot];
            else if (container == kContainerPranEquipment && g_pPranRecord != nullptr && slot >= 0 &&
                     slot < kPranEquipSlotCount)
                found = &g_pPranRecord->Equip[slot];
            else if (container == kContainerPranBag && g_pPranRecord != nullptr)
                found = PranBagSlot(*g_pPranRecord, slot);
            else if (const ItemInstance* reward = quest_details::RewardRow(container, slot))
                found = reward;
            else
                found = world.TooltipContainerItem(container, slot, 0);
            break;
        }
        case kControlKindAuctionRow:
        case kControlKindSaleRow:
            if (const auto* row = dynamic_cast<const TradeEntryRow*>(source)) {
                container = row->m_sContainer;
                found = row->Item();
            }
            break;
        case kControlKindLinkedChatRow:
            if (const auto* row = dynamic_cast<const SListBoxChatItem*>(source)) found = row->m_pLinkedItem;
            container = -1;
            break;
        case kControlKindPuzzleRow:
            if (const auto* row = dynamic_cast<const SListBoxPuzzleItem*>(source)) found = row->m_pItem;
            container = 58;
            break;
        default:
            break;
    }
    if (found == nullptr) return false;
    out = *found;
    return true;
}

// The container colours come first, then the special colours of grades 0 and 5 with three non-zero
// option ids, then the plain grade colour. An open slot's id 255 counts as non-zero here: grade 0
// with ids 5, 255 and 7 gets 0xFF44DB2B.
uint32_t TitleColor(const ItemRecord& item, const ItemInstance& inst, int container) {
    if (container == 31) return 0xFF999999;
    if (container == 43) return 0xFFF13F3F;
    const bool three = inst.byOptionId[0] != 0 && inst.byOptionId[1] != 0 && inst.byOptionId[2] != 0;
    if (item.byGrade == 0 && three) return 0xFF44DB2B;
    if (item.byGrade == 5 && three) return 0xFFCCAAFF;
    return GradeColor(item.byGrade);
}

// One line of the filling, with the character's record at hand.
struct ItemLines {
    TooltipPanel& t;
    const ItemRecord& item;
    const ItemInstance& inst;
    const CharacterRecord* own;
    int container;
    int owner;
    // Upper four bits of byRefine, 0 to 15: the number behind the plus in the title and the index
    // into the reinforce values.
    int r = 0;
    // Lower four bits of byRefine, 0 to 15: the levels taken off the item's level requirement.
    int d = 0;
    int n = 1;
    // Raised by OptionLines for each option with a real ability; RequirementRows compares it with
    // kSlotLimit, so it has to run later.
    int shownOptions = 0;
    bool companion = false;  // the title names a stored companion
    char text[4 * kTooltipTextBytes] = {};

    void Line(uint32_t colour) { n = WriteLine(t, n, text, colour); }
    int Level() const { return own != nullptr ? own->sLevel : 0; }
    int64_t Money() const { return own != nullptr ? own->llMoney : 0; }
    int Count(int item_id) const { return BASE_CountItemInInven(own, item_id); }
};

void ClassLine(ItemLines& l) {
    // Class codes 1 to 59 hold a family in the tens and a step in the ones. Code 21 takes text 59
    // + 6 + 1 = 66 and is met by class 21 or 22 but not by 20 or 11. Codes 100 to 102 need an item
    // of the same class worn in equipment slot 10, while 103 accepts any known item there. Other
    // codes write no line.
    const int c = l.item.sClass;
    const int own_class = l.own != nullptr ? l.own->cClass : 0;
    const ItemInstance* worn = l.own != nullptr ? &l.own->Equip[10] : nullptr;
    const ItemRecord* worn_item = worn != nullptr ? game_tables::FindItem(worn->wItemId) : nullptr;
    if (c >= 1 && c / 10 < 6) {
        std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(129), StrDef(59 + 3 * (c / 10) + c % 10));
        const bool met = own_class / 10 == c / 10 && own_class % 10 >= c % 10;
        l.Line(met ? kWhite : kRed);
    } else if (c >= 100 && c <= 102) {
        std::snprintf(l.text, sizeof(l.text), "%s : %s %s", StrDef(129), StrDef(266), StrDef(341 + c - 100));
        l.Line(worn_item != nullptr && worn_item->sClass == c ? kWhite : kRed);
    } else if (c == 103) {
        std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(129), StrDef(266));
        l.Line(worn_item != nullptr ? kWhite : kRed);
    }
}

void LevelLine(ItemLines& l) {
    const int level = l.item.sReqLevel;
    // A requirement of level 1 with an upper limit of 99 is treated as no requirement and gets no
    // line.
    if (level < 1 || l.container == 22 || (level == 1 && l.item.nMaxUseLevel == 99)) return;
    const int c = l.item.sClass;
    // One is added to the stored level before it is compared, so a character with sLevel 49 meets
    // a requirement of 50.
    int reference = l.Level() + 1;
    // These items are measured against the item in equipment slot 10 instead of the character; its
    // byDurability is read as a level and gets the same + 1.
    if ((c >= 100 && c <= 103) || (l.item.sKind == 404 && l.item.nField448 == 1))
        reference = (l.own != nullptr ? l.own->Equip[10].byDurability : 0) + 1;
    // With a requirement of 50 and d = 3 the line reads "47 ~ 60" when the upper limit is 60, and
    // "47 (50)" without a limit. Kind 712 without exception, and items with byField425 and no
    // limit, print the plain 50. The colour test below uses the reduced 47 in each of these forms.
    const int v = level - l.d;
    const int top = l.item.nMaxUseLevel;
    if (l.item.sKind == 712)
        std::snprintf(l.text, sizeof(l.text), "%s : %d", StrDef(128), level);
    else if (top >= 1)
        std::snprintf(l.text, sizeof(l.text), "%s : %d ~ %d", StrDef(128), v, top);
    else if (l.item.byField425 != 0)
        std::snprintf(l.text, sizeof(l.text), "%s : %d", StrDef(128), level);
    else
        std::snprintf(l.text, sizeof(l.text), "%s : %d (%d)", StrDef(128), v, level);
    l.Line(reference < v || (top >= 1 && reference > top) ? kRed : kWhite);
}

void StatLines(ItemLines& l) {
    struct Stat {
        int16_t ItemRecord::*field;
        int label;
        int refined;  // 0 not refined, 1 first sixteen values, 2 second
    };
    // The order of the entries is the order of the lines. Each entry pairs a record field with its
    // label and says which half of the reinforce row replaces it.
    static constexpr Stat kStats[] = {
        {&ItemRecord::sBaseAbility2, 130, 1},  {&ItemRecord::sBaseAbility3, 131, 2},
        {&ItemRecord::sBaseAbility13, 132, 0}, {&ItemRecord::sBaseAbility14, 133, 0},
        {&ItemRecord::sBaseAbility8, 134, 1},  {&ItemRecord::sBaseAbility9, 135, 2},
    };
    // The row is the item's base row plus its nLevel, added in 64 bits so that the sum cannot
    // overflow before the range check. Outside the table values stays null and the base numbers
    // are shown.
    const int64_t row = static_cast<int64_t>(BASE_GetReinforce2Row(l.inst.wItemId)) + l.item.nLevel;
    const Reinforce2Row* values = row >= 0 && row < kReinforce2RowCount
                                      ? game_tables::FindReinforce2Row(static_cast<int>(row))
                                      : nullptr;
    // Durability 0 counts as broken only on items with byNoRefine 0; on the others that byte can
    // carry something else, such as the timeout bit read in DurabilityLine.
    const bool broken = l.inst.byDurability == 0 && l.item.byNoRefine == 0;
    for (const Stat& stat : kStats) {
        const int base = l.item.*stat.field;
        if (base < 1) continue;
        int shown = base;
        // The table value replaces the base and is not added to it. The broken test has to follow,
        // because it overrides the refined number with 1.
        if (stat.refined != 0 && l.r >= 1 && values != nullptr)
            shown = game_tables::Reinforce2Bonus(*values, stat.refined == 2, l.r);
        if (stat.refined != 0 && broken) shown = 1;
        std::snprintf(l.text, sizeof(l.text), "%s : %d", StrDef(stat.label), shown);
        l.Line(kWhite);
    }
}

// Chooses one kind of line: a date for kind 737, a time limit for items with byNoRefine set, and
// current and maximum durability for the rest. The first two return early, so such items do not
// reach the durability text.
void DurabilityLine(ItemLines& l) {
    const int kind = l.item.sKind;
    if (kind == 737) {
        const int64_t seconds = Int32At(l.inst, 12);
        const std::tm t = EditionLocalTime(&seconds);
        FormatTableText(l.text, sizeof(l.text), StrDef(2276), t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                        t.tm_hour, t.tm_min);
        l.Line(kWhite);
        return;
    }
    if (l.item.byNoRefine != 0) {
        bool shown = false;
        if (kind == 9) {
            // Kind 9 keeps a day count at byte 18: negative is timed out, 0 has no date, positive
            // is the last day. It is widened before the multiplication because 32767 days are
            // 2,831,068,800 seconds, more than a signed 32-bit value holds. Only the day is known,
            // hence the fixed 23:59.
            const int days = Int16At(l.inst, 18);
            if (days < 0) {
                shown = true;
                l.n = WriteLine(l.t, l.n, StrDef(1236), kTimeoutColor);
            } else if (days > 0) {
                const int64_t seconds = static_cast<int64_t>(days) * 86400;
                const std::tm t = EditionLocalTime(&seconds);
                std::snprintf(l.text, sizeof(l.text), "%s : %d/%02d/%d 23:59", StrDef(1237), t.tm_year + 1900,
                              t.tm_mon + 1, t.tm_mday);
                l.Line(kWhite);
                shown = true;
            }
        } else if (kind >= 19 && kind <= 23) {
            // For these kinds bit 0 of byDurability is a timeout mark, not a durability. It is
            // tested before the time at byte 16, so a marked item shows the timeout text even when
            // a time is stored.
            if ((l.inst.byDurability & 1) != 0) {
                l.n = WriteLine(l.t, l.n, StrDef(1236), kTimeoutColor);
                shown = true;
            } else if (const int64_t s = Int32At(l.inst, 16); s > 0) {
                const std::tm t = EditionLocalTime(&s);
                std::snprintf(l.text, sizeof(l.text), "%s : %d/%02d/%d %d:%02d", StrDef(1237),
                              t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
                l.Line(kWhite);
                shown = true;
            }
        } else if (const int64_t s = Int32At(l.inst, 16); s > 0) {
            const std::tm t = EditionLocalTime(&s);
            std::snprintf(l.text, sizeof(l.text), "%s : %d/%02d/%d %d:%02d", StrDef(922), t.tm_year + 1900,
                          t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
            l.Line(kWhite);
            shown = true;
        }
        // A fallback for items that got neither a date nor the timeout text above.
        if (!shown && l.item.byField460 != 0) l.n = WriteLine(l.t, l.n, StrDef(1603), kRed);
        return;
    }
    // Containers 16 and 23 leave the line out, although FillItemTooltip still resets their
    // durability so that StatLines does not treat the item as broken.
    if ((kind < 8 || (kind >= 1001 && kind <= 1008)) && l.container != 16 && l.container != 23) {
        const int now = l.inst.byDurability;
        std::snprintf(l.text, sizeof(l.text), "%s : %d/%d", StrDef(365), now, BASE_GetMaxDurability(&l.inst));
        // The division is whole-number: with a maximum of 100 the worn colour covers 1 to 19, and
        // below a maximum of 5 it is not used at all. Zero is tested first and has its own colour.
        l.Line(now == 0 ? kBrokenColor : now < l.inst.byMaxDurability / 5 ? kWornColor : kWhite);
    }
}

void RefineLines(ItemLines& l) {
    // These two lines start at refine level 4; below that, or without a row from 1 to 450, nothing
    // is written.
    if (l.r < 4) return;
    const int index = BASE_GetReinforce3Row(l.inst.wItemId);
    const Reinforce3Row* row = index >= 1 && index <= 450 ? game_tables::FindReinforce3Row(index) : nullptr;
    if (row == nullptr) return;
    // The first value is stored in tenths of a percent, so 125 prints as 12.5%. The second value
    // is printed whole.
    std::snprintf(l.text, sizeof(l.text), "%s : %2.1f%%", StrDef(1044),
                  game_tables::Reinforce3Value(*row, false, l.r) / 10.0);
    l.Line(kRefineColor);
    std::snprintf(l.text, sizeof(l.text), "%s : %d", StrDef(1045),
                  game_tables::Reinforce3Value(*row, true, l.r));
    l.Line(kRefineColor);
}

void AbilityLines(ItemLines& l) {
    // For these kinds the shown value is twice the record's value, so 15 reads as 30.
    const bool doubled = IsOneOf(l.item.sKind, {33, 34, 508, 509, 510, 511, 512, 518});
    for (int k = 0; k < kItemEffectPairCount; ++k) {
        const int ability = l.item.sEffectAbility[k];
        // An unused pair is skipped and does not end the loop, so a record may have gaps between
        // its pairs.
        if (ability < 1 || ability > 254) continue;
        const int value = l.item.sEffectValue[k] * (doubled ? 2 : 1);
        l.n = WriteLine(l.t, l.n, AbilityText(ability, value).c_str(), kAbilityColor);
    }
}

// Level, value, date and state of a stored companion whose name is the title.
void CompanionLines(ItemLines& l) {
    // A stored companion uses the instance bytes in its own way: byDurability is its level counted
    // from 0, so 0 shows as 1, and byOptionValue[2] selects a state text from 231 on, so 2 gives
    // text 233.
    std::snprintf(l.text, sizeof(l.text), "%s : %d", StrDef(58), l.inst.byDurability + 1);
    l.Line(kWhite);
    std::snprintf(l.text, sizeof(l.text), "%s : %d", StrDef(228), l.inst.byOptionValue[1]);
    l.Line(kWhite);
    const int64_t seconds = Int32At(l.inst, 8);
    const std::tm t = EditionLocalTime(&seconds);
    std::snprintf(l.text, sizeof(l.text), "%s : %d/%02d/%d", StrDef(230), t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday);
    l.Line(kWhite);
    std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(229), StrDef(231 + l.inst.byOptionValue[2]));
    l.Line(kWhite);
}

void OptionLines(ItemLines& l) {
    const int kind = l.item.sKind;
    // These kinds leave before the option slots are read, so their option bytes are not shown as
    // abilities and shownOptions stays 0.
    if (IsOneOf(kind, {10, 40, 205, 713})) {
        if (kind == 10 && l.companion) CompanionLines(l);
        if (kind == 205) {
            const int recipe = BASE_FindRecipeIndex(l.inst.wItemId);
            if (recipe < 0 || recipe >= kRecipeCount) return;
            const RecipeRecord& record = g_Recipe[recipe];
            if (record.byField13 != 0) {
                // The recipe level is stored one below the number shown: 49 prints as 50 and is
                // met by sLevel 49, which is why the colour test compares the stored values
                // directly.
                std::snprintf(l.text, sizeof(l.text), "%s : %d", StrDef(128), record.byField13 + 1);
                l.Line(l.Level() < record.byField13 ? kRed : kWhite);
            }
            if (record.nField8 >= 1) {
                std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(1181),
                              Grouped(record.nField8).c_str());
                l.Line(l.Money() < record.nField8 ? kRed : kPriceColor);
            }
        }
        return;
    }
    const bool mount = kind == 9;
    // All three slots are scanned before anything is written, because one id 39 in any of them
    // replaces the whole option list with a single text or, for kind 733, with nothing.
    bool blocked = false;
    for (int k = 0; k < kSlotLimit; ++k) {
        // Mounts store three 16-bit ids from byte 8 and three one-byte values from byte 14; other
        // items use the byte arrays. For a mount's second slot the id is at byte 10 and the value
        // at byte 15.
        const int id = mount ? Int16At(l.inst, 8 + 2 * k) : l.inst.byOptionId[k];
        if (id == 39) blocked = true;
    }
    if (blocked) {
        if (kind != 733) l.n = WriteLine(l.t, l.n, StrDef(439), kRed);
        return;
    }
    if (kind == 733 && (l.item.nLevel == 1 || l.item.nLevel == 2)) return;
    int limit = kSlotLimit;
    if (mount) {
        const int index = BASE_FindMountIndex(l.inst.wItemId);
        const MountRecord* record = index >= 0 ? game_tables::FindMount(index) : nullptr;
        // A mount without a record gets 0 usable slots, so its open slots all take the longer text
        // below.
        limit = record != nullptr ? record->byOptionSlots : 0;
    }
    for (int k = 0; k < kSlotLimit; ++k) {
        const int id = mount ? Int16At(l.inst, 8 + 2 * k) : l.inst.byOptionId[k];
        const int value = mount ? reinterpret_cast<const uint8_t*>(&l.inst)[14 + k] : l.inst.byOptionValue[k];
        if (id >= 1 && id <= 254) {
            // Stored option values are half of what is shown: 7 reads as 14.
            l.n = WriteLine(l.t, l.n, AbilityText(id, value * 2).c_str(), kOptionColor);
            ++l.shownOptions;
        } else if (id == 255 || (mount && id < 0)) {
            // Id 255, or a negative id on a mount, is an open slot. Other items have a limit of 3,
            // so the second form appears only on mounts whose record offers fewer slots than k
            // needs.
            if (k < limit) {
                FormatTableText(l.text, sizeof(l.text), StrDef(200), k);
            } else {
                char slot[kTooltipTextBytes];
                FormatTableText(slot, sizeof(slot), StrDef(1200), k);
                std::snprintf(l.text, sizeof(l.text), "%s -%s-", slot, StrDef(1209));
            }
            l.Line(kOpenSlotColor);
        }
    }
}

// The shop's buying price line, in money, points or exchange items.
void ShopPriceLine(JFieldSceneAB& world, ItemLines& l) {
    const ItemRecord& it = l.item;
    const int points = l.own != nullptr ? l.own->nPoint1 : 0;
    const int second_points = l.own != nullptr ? l.own->nPoint2 : 0;
    // The order of these tests decides the currency. The two combined prices must come before the
    // single ones, or the plain point price would match first and hide the second half of the
    // cost. Money is used when no other price is set.
    if (it.nPointPrice >= 1 && it.nSecondPointPrice >= 1) {
        std::snprintf(l.text, sizeof(l.text), "[%s %d, %s %d]", StrDef(783), it.nPointPrice, StrDef(1906),
                      it.nSecondPointPrice);
        // Red appears as soon as one of the two currencies falls short.
        l.Line(points < it.nPointPrice || l.Count(kBonusItem) < it.nSecondPointPrice ? kRed : kPriceColor);
    } else if (it.nPointPrice >= 1 && it.sShopValue >= 1) {
        std::snprintf(l.text, sizeof(l.text), "[%s %d, %s %d]", StrDef(783), it.nPointPrice, StrDef(2176),
                      it.sShopValue);
        l.Line(points < it.nPointPrice || second_points < it.sShopValue ? kRed : kPriceColor);
    } else if (it.nPointPrice >= 1) {
        std::snprintf(l.text, sizeof(l.text), "[%s %d]", StrDef(783), it.nPointPrice);
        l.Line(points < it.nPointPrice ? kRed : kPriceColor);
    } else if (it.nSecondPointPrice >= 1) {
        std::snprintf(l.text, sizeof(l.text), "[%s %d]", StrDef(1906), it.nSecondPointPrice);
        l.Line(l.Count(kBonusItem) < it.nSecondPointPrice ? kRed : kPriceColor);
    } else if (it.sTradeItem >= 1 && it.sTradeCount >= 1) {
        const ItemRecord* trade = game_tables::FindItem(it.sTradeItem);
        char count[kTooltipTextBytes];
        FormatTableText(count, sizeof(count), StrDef(933), static_cast<int>(it.sTradeCount));
        std::snprintf(l.text, sizeof(l.text), "%s : %s %s", StrDef(37),
                      trade != nullptr ? FieldText(trade->szName).c_str() : "", count);
        l.Line(l.Count(it.sTradeItem) < it.sTradeCount ? kRed : kPriceColor);
    } else {
        int rate = 0;
        const int64_t tax = BASE_CalcTax(l.own, it.nBuyPrice, world.m_nTaxNation, world.m_nTaxRates[0],
                                         world.m_nTaxRates[1], &rate, CurrentChannelIndex);
        // The buyer pays the tax on top, and a negative tax counts as 0. A price of 1000 with a
        // tax of 50 shows 1050, and the character's money is compared with that total.
        const int64_t total = static_cast<int64_t>(it.nBuyPrice) + std::max<int64_t>(tax, 0);
        std::snprintf(l.text, sizeof(l.text), "%s : %s [%s : %d%%]", StrDef(37), Grouped(total).c_str(),
                      StrDef(659), rate);
        l.Line(l.Money() < total ? kRed : kPriceColor);
    }
}

// A price the own personal shop or another player's offer asks for the item.
void OfferPriceLine(ItemLines& l, int64_t price) {
    std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(37), Grouped(price).c_str());
    l.Line(kPriceColor);
}

// The own personal shop's price of the bag slot; false when no entry offers it.
bool OwnShopPrice(const JFieldSceneAB& world, int slot, int64_t& price) {
    // Each entry is its 64-bit price, the bag slot and two spare bytes, then the item.
    constexpr size_t kFirstEntry = kRequest3019EntryOffset - sizeof(int64_t);
    // Entries lie one after the other at a fixed size, with the price first and the slot 8 bytes
    // later. They are read with memcpy because the buffer is raw bytes. The first entry with the
    // slot wins, and price keeps its old value when none matches.
    for (int n = 0; n < kRequest3019Entries; ++n) {
        const uint8_t* entry =
            world.m_Request3019 + kFirstEntry + static_cast<size_t>(n) * kRequest3019EntrySize;
        int16_t entry_slot = 0;
        std::memcpy(&entry_slot, entry + sizeof(int64_t), sizeof(entry_slot));
        if (entry_slot != slot) continue;
        std::memcpy(&price, entry, sizeof(price));
        return true;
    }
    return false;
}

void SellPriceLine(JFieldSceneAB& world, ItemLines& l, int slot) {
    const int price = BASE_GetInvenSlotPrice(l.own, slot);
    // A negative result means there is no price to show, so no line is written.
    if (price < 0) return;
    int rate = 0;
    const int tax = BASE_CalcTax32(l.own, price, world.m_nTaxNation, world.m_nTaxRates[0],
                                   world.m_nTaxRates[1], &rate, CurrentChannelIndex);
    // Here the tax comes off the price, the reverse of the buying line: 1000 with a tax of 50
    // shows 950.
    std::snprintf(l.text, sizeof(l.text), "%s : %s [%s : %d%%]", StrDef(37),
                  Grouped(static_cast<int64_t>(price) - std::max(tax, 0)).c_str(), StrDef(659), rate);
    l.Line(kPriceColor);
}

void RequirementRows(ItemLines& l, int kind, int nSet) {
    if (!((kind <= 14 && kind != 10) || (kind >= 19 && kind <= 23) || kind >= 1000)) return;
    // Leaves one row empty above the requirement rows, and nDecorationRow then keeps the index of
    // the first of them.
    ++l.n;
    l.t.nDecorationRow = l.n;
    for (int k = 0; k < kRequirementRows; ++k) {
        if (SPanel* icon = l.t.pDecorations[k]) {
            // The icons are 14 units apart: the first sits at 9 and the sixth at 79. They stand at
            // x 30, left of the text that is moved to kRequirementX.
            icon->SetPosition(30, static_cast<int16_t>(9 + 14 * k));
            icon->Show(1);
        }
    }
    if (nSet == kMainSet) {
        for (SPanel* bar : g_pTooltipBars) {
            if (bar != nullptr) bar->Show(0);
        }
    }
    const ItemRecord& it = l.item;
    const int c = it.sClass;
    const int level = it.sReqLevel - l.d;
    const bool fixed = it.byNoRefine == 1;
    // The order has to match kLabels and the icons. An entry is met through a record field or
    // through the instance's state: r at 15, three shown options, d at 15 or a requirement below
    // 2, another item's appearance, or bit 0 of byte 17. The third entry also accepts classes
    // ending in 2 below level 52: a requirement of 60 with d = 9 gives 51 and passes.
    bool met[kRequirementRows] = {
        it.byField426 == 1 || l.r == 15 || (kind == 8 && it.nField444 >= 15),
        it.byField392 != 0 || l.shownOptions >= kSlotLimit,
        it.byField425 != 0 || level < 2 || l.d == 15 || (c % 10 == 2 && level < 52),
        it.byField424 != 0 ||
            (kind != 9 && l.inst.wAppearanceId != 0 && l.inst.wAppearanceId != l.inst.wItemId),
        it.sDurability < 1 || fixed || (reinterpret_cast<const uint8_t*>(&l.inst)[17] & 1) != 0,
        it.byOptionLock == 1,
    };
    // Has to follow the array, since it withdraws the fourth entry that byField424 has just
    // granted when the item's slot mask is exactly 4.
    if (it.byField424 != 0 && it.nSlotMask == 4 && kind != 20) met[3] = false;
    static constexpr int kLabels[kRequirementRows] = {175, 176, 1841, 177, 1840, 2165};
    for (int k = 0; k < kRequirementRows; ++k) {
        std::snprintf(l.text, sizeof(l.text), "%s %s", StrDef(kLabels[k]), StrDef(met[k] ? 1843 : 1842));
        // The row index can pass the last line control on a long tooltip, so it is checked before
        // the control is moved.
        if (l.n >= 0 && l.n < kTooltipLineCount && l.t.pLines[l.n] != nullptr) {
            l.t.pLines[l.n]->SetPosition(kRequirementX, l.t.pLines[l.n]->m_sY);
            l.t.pLines[l.n]->m_Font.nLineMode = 0;
        }
        l.Line(met[k] ? kMetColor : kWhite);
        if (SPanel* icon = l.t.pDecorations[k]) icon->SetFrame(met[k] ? 1 : 0);
    }
}

// Shows the panel set's own panels for the fill: the compare panel shows with its set panel and
// icons hidden; the pinned one shows with its set panel hidden.
void PreparePanels(int nSet) {
    TooltipPanel& t = Panel(nSet);
    if (nSet == kMainSet) {
        // Clears the comparison left by the previously hovered item; FillCompare can bring it back
        // later in the same fill.
        if (g_CompareTooltip.pPanel != nullptr) g_CompareTooltip.pPanel->Show(0);
    } else {
        if (t.pPanel != nullptr) t.pPanel->Show(1);
        if (SetPanel(nSet).pPanel != nullptr) SetPanel(nSet).pPanel->Show(0);
        if (nSet == kCompareSet) {
            for (int k = 0; k < kRequirementRows; ++k) {
                if (t.pDecorations[k] != nullptr) t.pDecorations[k]->Show(0);
            }
        }
    }
    // -1 means no requirement rows. Without the reset, an item that gets none would keep the row
    // index of the item before it.
    if (nSet != kCompareSet) t.nDecorationRow = -1;
}

void HideCompare() {
    if (g_CompareTooltip.pPanel != nullptr) g_CompareTooltip.pPanel->Show(0);
    if (g_CompareTooltip2.pPanel != nullptr) g_CompareTooltip2.pPanel->Show(0);
}

// The worn item of the hovered item's equipment slot in the compare set.
void FillCompare(JFieldSceneAB& world, const ItemRecord& item, int container) {
    if (CurrentSceneState() < kSceneField) return;
    if (!IsOneOf(container, {1, 2, 3, 6, 10, 25, 28, 29, 37, 38, 44})) return;
    // Class codes from 60 up, 100 to 103 among them, get no comparison.
    if (item.sClass / 10 < 0 || item.sClass / 10 > 5) return;
    const uint32_t mask = static_cast<uint32_t>(item.nSlotMask);
    for (int i = 2; i <= 15; ++i) {
        // The mask must be exactly one slot bit. Mask 4 gives i = 2, while mask 12, with two bits
        // set, matches no slot and opens nothing.
        if (mask != (1u << i)) continue;
        SControlContainer* controls = world.m_pControlContainer;
        auto* grid = controls != nullptr ? dynamic_cast<SGridBox*>(controls->FindControl(kEquipGridFirst + i))
                                         : nullptr;
        // The hovered item's kind goes along so that the compare fill can test both kinds. Only a
        // fill of kMainSet calls FillCompare, so the comparison does not start another one.
        if (grid != nullptr && grid->m_pCells[0] != nullptr)
            world.ShowControlTooltip(grid->m_pCells[0], kEquipGridFirst + i, item.sKind, kCompareSet);
    }
}

}  // namespace

// The set selects the panel, the owner id helps to choose the price line, and nExtra is read only
// in the compare set, as the hovered item's kind. The source must not be null, because its kind is
// read straight away.
void FillItemTooltip(JFieldSceneAB& world, SControl* pSource, int nOwnerId, int nExtra, int nSet) {
    g_nTooltipLastPremiumKey = -1;
    PreparePanels(nSet);
    TooltipPanel& t = Panel(nSet);
    ItemInstance inst{};
    int container = -1;
    const bool held = ResolveInstance(world, pSource, inst, container);
    // The id is checked against the limit before the lookup. An empty control, an id out of range
    // and an id without a record all end the same way, with the lines hidden.
    const ItemRecord* item =
        held && inst.wItemId < kItemIdLimit ? game_tables::FindItem(inst.wItemId) : nullptr;
    if (item == nullptr) {
        HideLines(t);
        return;
    }
    const CharacterRecord* own = g_pCharacterRecord;
    if (nSet == kCompareSet) {
        if (IsCompanionKind(nExtra) != IsCompanionKind(item->sKind)) {
            HideCompare();
            return;
        }
    }
    if (nSet == kMainSet) FillCompare(world, *item, container);
    HideLines(t);

    ItemLines l{t, *item, inst, own, container, nOwnerId};
    const int kind = item->sKind;
    // Only here is byRefine split into its two halves: 0x73 gives r = 7 and d = 3. For the
    // excluded items both stay 0, so the byte adds no plus to the title and does not lower the
    // level.
    if (item->byNoRefine == 0 && kind != 9 && kind != 733 && item->sStackKind < 1) {
        l.r = inst.byRefine >> 4;
        l.d = inst.byRefine & 0x0F;
    }
    const std::string companion = kind == 10 ? CompanionName(inst, container) : std::string();
    l.companion = !companion.empty();
    // In these containers the item is shown at full durability from its record; a stored 0 would
    // otherwise make StatLines show the refined stats as 1. This must come after CompanionName,
    // which reads byMaxDurability as an index, and before the writers, which see the change
    // through the reference in l.
    if (item->byNoRefine == 0 && IsOneOf(container, {10, 15, 16, 23, 24, 25}))
        inst.byDurability = inst.byMaxDurability = static_cast<uint8_t>(item->sDurability);

    // The title.
    const uint32_t colour = TitleColor(*item, inst, container);
    char name[kTooltipNameBytes];
    GetItemDisplayName(inst.wItemId, name, sizeof(name));
    char title[kTooltipTextBytes];
    // The fixed text of container 43 beats a companion's name, which beats the item name. A
    // refined item with r = 7 reads "name + 7", and container 31 adds its own ending.
    if (container == 43)
        std::snprintf(title, sizeof(title), "%s", StrDef(1921));
    else if (l.companion)
        std::snprintf(title, sizeof(title), "%s", companion.c_str());
    else if (l.r >= 1)
        std::snprintf(title, sizeof(title), "%s + %d%s", name, l.r, container == 31 ? StrDef(1051) : "");
    else
        std::snprintf(title, sizeof(title), "%s%s", name, container == 31 ? StrDef(1051) : "");
    WriteTitle(t, title, colour);
    // The set panel takes the colour of this title, so the colour has to be chosen first. A set
    // piece with nField448 at -1 opens no set panel.
    if (item->nSetFlag != 0 && item->nField448 != -1)
        world.ShowSetItemPanel(inst.wItemId, colour, container, nSet);
    l.n = container == 43 ? 2 : 1;
    if (nSet == kCompareSet) l.n = WriteLine(t, l.n, StrDef(2032), kCaptionColor);
    if (kind != 10 && container != 43) l.n = TypeLine(t, l.n, FieldText(item->szSecondName).c_str(), colour);
    if ((kind == 705 || kind == 714) && item->nField444 >= 1) {
        FormatTableText(l.text, sizeof(l.text), StrDef(1375), item->nField444);
        l.Line(kNoteLineColor);
    }
    // Containers 31 and 43 get neither the detail and price lines nor the requirement rows, but
    // the panel is still sized at the end.
    const bool stops_early = container == 31 || container == 43;
    if (container == 43) {
        for (int text : {1922, 1923, 1924}) l.n = WriteLine(t, l.n, StrDef(text), kNoteLineColor);
    }
    // The relic storage's entries are not kept here: without them its tooltip ends unsized.
    if (container == 22 && inst.wItemId != 5790) return;
    if (!stops_early) {
        if (kind == 713 && DateLine(l.text, sizeof(l.text), 793, Int32At(inst, 8))) l.Line(colour);
        ClassLine(l);
        LevelLine(l);
        if (kind >= 508 && kind <= 512) {
            // Indexed by kind - 508, which the surrounding range check keeps within the five
            // entries: kind 510 takes text 149.
            static constexpr int kKindTexts[] = {1443, 150, 149, 2306, 1445};
            std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(1446), StrDef(kKindTexts[kind - 508]));
            l.Line(kWhite);
        }
        if ((kind <= 14 && kind != 10) || kind >= 1000 || IsOneOf(kind, {50, 52, 60, 61})) {
            std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(330), StrDef(752 + item->cSecondGrade));
            l.Line(kWhite);
        }
        StatLines(l);
        DurabilityLine(l);
        RefineLines(l);
        AbilityLines(l);
        OptionLines(l);
        if (item->byField393 == 1) l.n = WriteLine(t, l.n, StrDef(275), kNoteColor);
        if (item->byField393 == 2) {
            l.n = WriteLine(t, l.n, StrDef(1778), kNoteColor);
            l.n = WriteLine(t, l.n, StrDef(1801), kNoteColor);
        }
        l.n = WriteCutLines(t, l.n, FieldText(item->szDescription).c_str(), kPieceBytes, kDescriptionColor);
        if (item->nField264 >= 1 && item->nField264 < 100000) {
            std::snprintf(l.text, sizeof(l.text), "%s : %s", StrDef(387), StrDef(376 + item->nField264));
            l.Line(kWhite);
        }
        const auto* cell = dynamic_cast<const SListBoxIconItem*>(pSource);
        // A source that is not an icon cell has no slot and gives -1, which the range check of the
        // offer branch rejects.
        const int slot = cell != nullptr ? cell->m_sSlotIndex : -1;
        int64_t price = 0;
        // At most one price line is written. Owner id 29599 gets the buying price whatever the
        // container is, then the two personal shop containers are tried, and the selling price
        // needs both its owner ids and a visible shop window.
        if (nOwnerId == 29599) {
            ShopPriceLine(world, l);
        } else if (container == kOwnShopContainer && CurrentSceneState() >= kSceneField) {
            if (OwnShopPrice(world, slot, price)) OfferPriceLine(l, price);
        } else if (container == kOfferContainer) {
            if (slot >= 0 && slot < kOfferSlots) OfferPriceLine(l, world.m_llOfferPrices[slot]);
        } else if (nOwnerId >= 29588 && nOwnerId <= 29591 && CurrentSceneState() >= kSceneField &&
                   world.m_pShopWnd != nullptr && world.m_pShopWnd->m_bVisible == 1) {
            SellPriceLine(world, l, slot);
        }
    }
    // The width is measured before the requirement rows are written, so they do not widen the
    // panel. SizePanel runs after them and receives the final row count.
    const int width = FitWidth(t, l.n, 50, false);
    if (!stops_early) RequirementRows(l, kind, nSet);
    SizePanel(t, l.n, width);
}

}  // namespace tooltip

// Fills the second panel for a set piece: it finds the set, counts the worn pieces, then lists the
// piece names and the tiers. The worn count and the marks must be ready first, because they decide
// the title and all later colours.
void JFieldSceneAB::ShowSetItemPanel(int nItemId, uint32_t dwColor, int nContainer, int nSet) {
    using namespace tooltip;
    TooltipPanel& t = SetPanel(nSet);
    if (nSet == kMainSet) g_bTooltip2Shown = 1;
    if (nSet == kCompareSet && t.pPanel != nullptr) t.pPanel->Show(1);
    if (nItemId >= kItemIdLimit) {
        HideLines(t);
        if (t.pPanel != nullptr) t.pPanel->Show(0);
        if (nSet == kMainSet) g_bTooltip2Shown = 0;
        return;
    }
    const ItemRecord* item = game_tables::FindItem(nItemId);
    if (item == nullptr) return;
    const int family = item->sClass / 10;
    int found = 0;
    // Scans a range of set rows until one contains the item. Row 0 is skipped, so found == 0 can
    // stand for no match, and the table size cuts off ranges that reach past its end.
    auto search = [&](int first, int last) {
        for (int row = std::max(first, 1); row <= last && row < kSetItemCount && found == 0; ++row) {
            const SetItemRecord* set = game_tables::FindSet(row);
            if (set == nullptr) continue;
            for (int16_t piece : set->sPiece) {
                if (piece == nItemId) found = row;
            }
        }
    };
    // Sets are grouped by class family: class 23 is family 2 and searches rows 201 to 299. Rows
    // 601 to 999 are tried only when that finds nothing.
    if (family >= 0) search(family * 100 + 1, family * 100 + 99);
    if (found == 0) search(601, 999);
    const SetItemRecord* set = game_tables::FindSet(found);
    if (set == nullptr) {
        if (nSet == kMainSet) g_bTooltip2Shown = 0;
        return;
    }
    int marks[kSetPieceCount] = {};
    int worn = 0;
    // Container 41 brings its own equipment, so the pieces are counted from its slots 2 to 14
    // without slot 10; other containers count on the own character. A piece found in two slots
    // adds 2 to worn but is marked once.
    if (nContainer == 41) {
        // Slot 0 serves as a probe: when the container gives nothing there, the count is skipped
        // and all pieces stay absent.
        const ItemInstance* equip = TooltipContainerItem(41, 0, 0);
        for (int k = 0; k < kSetPieceCount && equip != nullptr; ++k) {
            for (int slot = 2; slot <= 14; ++slot) {
                const ItemInstance* piece = TooltipContainerItem(41, slot, 0);
                if (slot == 10 || piece == nullptr || set->sPiece[k] == 0 || piece->wItemId != set->sPiece[k])
                    continue;
                marks[k] = 1;
                ++worn;
            }
        }
    } else {
        // Returns the number of worn pieces and also fills marks, which colours the piece names
        // below.
        worn = BASE_CountSetPieces(g_pCharacterRecord, found, marks, g_pPranRecord);
    }
    HideLines(t);
    const int pieces = game_tables::SetPieceCount(*set);
    char text[kTooltipTextBytes];
    std::snprintf(text, sizeof(text), "%s (%d/%d)", FieldText(set->szName).c_str(), worn, set->sPieceCount);
    WriteTitle(t, text, dwColor);
    int n = 1;
    if (EditionShowsItemSecondName()) {
        std::snprintf(text, sizeof(text), "<%s>", FieldText(set->szSecondName).c_str());
        n = WriteLine(t, n, text, dwColor);
    }
    ++n;
    for (int k = 0; k < pieces; ++k) {
        const ItemRecord* piece = game_tables::FindItem(set->sPiece[k]);
        n = WriteLine(t, n, piece != nullptr ? FieldText(piece->szName).c_str() : "",
                      marks[k] != 0 ? kSetPresent : kSetAbsent);
    }
    ++n;
    int previous = 0;
    int skills = 0;
    for (int k = 0; k < kSetTierCount; ++k) {
        const int needed = set->sTierPieces[k];
        // The first tier with a count of 0 ends the list, so tiers have to be stored without gaps.
        if (needed == 0) break;
        // The heading is written only when the piece count rises, so tiers of 2, 2 and 4 pieces
        // give one heading for 2 and one for 4. This depends on the tiers being stored in rising
        // order.
        if (needed > previous) {
            std::snprintf(text, sizeof(text), "%s(%d)", StrDef(860), needed);
            n = WriteLine(t, n, text, kSetPresent);
        }
        previous = needed;
        const bool reached = worn >= needed;
        const uint32_t tier = reached ? kSetReached : kSetAbsent;
        const int ability = set->sTierAbility[k];
        const int value = set->sTierValue[k];
        // Ability 180 carries a skill id as its value. When that id is out of range or has no
        // record, the tier falls through to the ordinary ability text below.
        const SkillRecord* skill =
            ability == 180 && value >= 1 && value <= 11999 ? game_tables::FindSkill(value) : nullptr;
        if (skill != nullptr) {
            // The count runs over all tiers. The first skill uses the tier colours, and each later
            // one gets a heading line and its own colour when reached.
            const bool first = skills++ == 0;
            if (!first) n = WriteLine(t, n, StrDef(2220), reached ? kSetSkill : kSetPresent);
            n = WriteCutLines(t, n, FieldText(skill->szDescription).c_str(), 38,
                              first     ? tier
                              : reached ? kSetSkill
                                        : kSetAbsent);
        } else if (ability >= 1 && ability <= 256) {
            n = WriteLine(t, n, AbilityText(ability, value).c_str(), tier);
        }
    }
    SizePanel(t, n, FitWidth(t, n, 20, false));
}

// The result points into the bag or the offer array and is not a copy, so a caller that wants to
// change the item has to copy it first. Null covers an unknown container, a missing character and
// an offer slot outside 0 to 9.
const ItemInstance* JFieldSceneAB::TooltipContainerItem(int nContainer, int nSlot, int /*bRow*/) {
    using namespace tooltip;
    if (nContainer == kOwnShopContainer)
        return g_pCharacterRecord != nullptr ? BagSlot(*g_pCharacterRecord, nSlot) : nullptr;
    if (nContainer == kOfferContainer)
        return nSlot >= 0 && nSlot < kOfferSlots ? &m_OfferItems[nSlot] : nullptr;
    return nullptr;
}

// Adds the shop list to the containers of the base scene and passes the rest on. A slot outside
// the list gives null here and is not handed to the base.
const ItemInstance* JFieldScene::TooltipContainerItem(int nContainer, int nSlot, int bRow) {
    using namespace tooltip;
    if (nContainer == kContainerShopList)
        return nSlot >= 0 && nSlot < kShopRows ? &m_NpcItemList[nSlot] : nullptr;
    return JFieldSceneAB::TooltipContainerItem(nContainer, nSlot, bRow);
}
