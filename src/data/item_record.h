// The item definition record and the item-effect table. Record n of the item table is item id n
// (1 to 25999); record 0 is never used and an id outside the table means no item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr int kItemRecordCount = 26000;
inline constexpr int kItemEffectPairCount = 3;

// 464 bytes, little-endian. 16- and 32-bit fields are signed, bytes unsigned except the nation
// prefix and the second grade. Fields named by offset are carried from the source unchanged; the
// client gives them no single meaning.
struct ItemRecord {
    char szName[64];            // display name
    char szSecondName[64];      // shown in angle brackets under the name (not for kind 10)
    char szDescription[128];    //
    int16_t sStackKind;         // non-zero: a counted item; 1 also lets compaction merge its stacks
    int16_t sKind;              // 9 never repaired, 100-102 bag tabs, 711 quest scroll, 716 level-bounded use
    int32_t nField260;          //
    int32_t nField264;          //
    int32_t nLevel;             // refine-table band: below 36, 36 to 70, above 70
    int32_t nEquipValue;        // read by the character model when the item is worn
    int32_t nUseValue;          // read when the item is used
    int32_t nField280;          //
    int32_t nPointPrice;        // price in the first point currency
    int32_t nSecondPointPrice;  // price in the second point currency
    int32_t nBuyPrice;          // money; a fifth of it is the repair base (100000 when 0)
    int32_t nSellPrice;         //
    int16_t sClass;             // class requirement (a class code; its tens give the family)
    int16_t sModel;             // model of spawned characters, shadows and mounts
    int16_t sAppearanceA[4];    // A0 to A3
    int16_t sAppearanceB[4];    // B0 to B3
    int16_t sIcon;              // icon frame; must be above 0 for the making and recipe checks
    int16_t sMaxStack;          // largest stack that compaction merges up to
    int32_t nSetFlag;           // non-zero: the item may belong to an item set
    uint8_t byNoRefine;   // no refine level, durability or repair; bytes 16-19 of the instance hold one value
    uint8_t byField329;   //
    int16_t sReqLevel;    // required level (kind 716: the lowest level of use, 0 none)
    int32_t nSlotMask;    // bit n: may be worn in equipment slot n
    int32_t nCountWidth;  // non-zero: the count is 32-bit in the instance, else 16-bit
    uint8_t byField340;   //
    uint8_t byField341;   //
    uint8_t byMotion;     // read when a character changes motion
    uint8_t byMoveValue;  // read when the item is moved between slots
    int16_t sField344;    //
    int16_t sField346;    //
    int16_t sField348;    //
    int16_t sField350;    //
    int32_t nSpread;      // random spread in percent of abilities 2, 3 and 215
    int16_t sField356;    //
    int16_t sBaseAbility2;                         // kinds 1001 and above
    int16_t sBaseAbility8;                         // kinds up to 15
    int16_t sBaseAbility3;                         // also of ability 215; kinds above 1000
    int16_t sBaseAbility9;                         // kinds up to 15
    int16_t sField366;                             //
    int16_t sField368;                             //
    int16_t sShopValue;                            // read by the shop purchase and the amount dialog
    int16_t sBaseAbility13;                        //
    int16_t sBaseAbility14;                        //
    int16_t sRange;                                // attack range of a weapon
    int16_t sBaseAbility46;                        //
    int16_t sBaseAbility50;                        //
    int16_t sBaseAbility51;                        //
    int16_t sField384;                             //
    int16_t sBaseAbility53;                        //
    int16_t sBaseAbility49;                        //
    uint8_t byGrade;                               // name colour, see ItemGradeColor
    int8_t cNation;                                // nation prefix 1 to 5, 0 none
    uint8_t byField392;                            //
    uint8_t byField393;                            //
    int16_t sBaseAbility15;                        //
    int16_t sBaseAbility16;                        //
    int16_t sBaseAbility17;                        //
    int16_t sBaseAbility18;                        //
    int16_t sBaseAbility19;                        //
    int16_t sField404;                             // never written by the converter
    int16_t sDurability;                           // base durability of a new instance (read as 8 bits)
    uint8_t byField408;                            //
    uint8_t byField409;                            //
    uint8_t byField410;                            //
    uint8_t byField411;                            // never written by the converter
    int16_t sEffectAbility[kItemEffectPairCount];  // the item's extra abilities
    int16_t sEffectValue[kItemEffectPairCount];    // their values
    uint8_t byField424;                            //
    uint8_t byField425;                            //
    uint8_t byField426;                            //
    int8_t cSecondGrade;                           // compared between a weapon and the item of slot 15
    int32_t nField428;                             //
    int32_t nMaxUseLevel;                          // kind 716: the highest level of use, 0 none
    int32_t nStateReq;     // lowest value of the player's state byte to buy from an NPC or use
    int16_t sTradeItem;    // item asked in trade instead of money
    int16_t sTradeCount;   // count of that item
    int32_t nField444;     //
    int32_t nField448;     //
    int32_t nField452;     //
    uint32_t dwField456;   //
    uint8_t byField460;    //
    uint8_t byField461;    //
    uint8_t byField462;    // never written by the converter
    uint8_t byOptionLock;  // 1 refuses the option-change panels
};
static_assert(sizeof(ItemRecord) == 464);
static_assert(offsetof(ItemRecord, szSecondName) == 64);
static_assert(offsetof(ItemRecord, szDescription) == 128);
static_assert(offsetof(ItemRecord, sStackKind) == 256);
static_assert(offsetof(ItemRecord, sKind) == 258);
static_assert(offsetof(ItemRecord, nField260) == 260);
static_assert(offsetof(ItemRecord, nLevel) == 268);
static_assert(offsetof(ItemRecord, nEquipValue) == 272);
static_assert(offsetof(ItemRecord, nUseValue) == 276);
static_assert(offsetof(ItemRecord, nPointPrice) == 284);
static_assert(offsetof(ItemRecord, nBuyPrice) == 292);
static_assert(offsetof(ItemRecord, nSellPrice) == 296);
static_assert(offsetof(ItemRecord, sClass) == 300);
static_assert(offsetof(ItemRecord, sModel) == 302);
static_assert(offsetof(ItemRecord, sAppearanceA) == 304);
static_assert(offsetof(ItemRecord, sAppearanceB) == 312);
static_assert(offsetof(ItemRecord, sIcon) == 320);
static_assert(offsetof(ItemRecord, sMaxStack) == 322);
static_assert(offsetof(ItemRecord, nSetFlag) == 324);
static_assert(offsetof(ItemRecord, byNoRefine) == 328);
static_assert(offsetof(ItemRecord, sReqLevel) == 330);
static_assert(offsetof(ItemRecord, nSlotMask) == 332);
static_assert(offsetof(ItemRecord, nCountWidth) == 336);
static_assert(offsetof(ItemRecord, byMotion) == 342);
static_assert(offsetof(ItemRecord, byMoveValue) == 343);
static_assert(offsetof(ItemRecord, nSpread) == 352);
static_assert(offsetof(ItemRecord, sBaseAbility2) == 358);
static_assert(offsetof(ItemRecord, sBaseAbility9) == 364);
static_assert(offsetof(ItemRecord, sShopValue) == 370);
static_assert(offsetof(ItemRecord, sRange) == 376);
static_assert(offsetof(ItemRecord, sBaseAbility46) == 378);
static_assert(offsetof(ItemRecord, sBaseAbility49) == 388);
static_assert(offsetof(ItemRecord, byGrade) == 390);
static_assert(offsetof(ItemRecord, cNation) == 391);
static_assert(offsetof(ItemRecord, sBaseAbility15) == 394);
static_assert(offsetof(ItemRecord, sBaseAbility19) == 402);
static_assert(offsetof(ItemRecord, sDurability) == 406);
static_assert(offsetof(ItemRecord, sEffectAbility) == 412);
static_assert(offsetof(ItemRecord, sEffectValue) == 418);
static_assert(offsetof(ItemRecord, byField424) == 424);
static_assert(offsetof(ItemRecord, cSecondGrade) == 427);
static_assert(offsetof(ItemRecord, nField428) == 428);
static_assert(offsetof(ItemRecord, nMaxUseLevel) == 432);
static_assert(offsetof(ItemRecord, nStateReq) == 436);
static_assert(offsetof(ItemRecord, sTradeItem) == 440);
static_assert(offsetof(ItemRecord, sTradeCount) == 442);
static_assert(offsetof(ItemRecord, nField444) == 444);
static_assert(offsetof(ItemRecord, dwField456) == 456);
static_assert(offsetof(ItemRecord, byField460) == 460);
static_assert(offsetof(ItemRecord, byOptionLock) == 463);

inline constexpr int kItemEffectCount = 512;

// Maps an effect name to its ability id; an empty name marks a free entry.
struct ItemEffectEntry {
    char szName[64];
    uint32_t dwAbility;
};
static_assert(sizeof(ItemEffectEntry) == 68);
static_assert(offsetof(ItemEffectEntry, dwAbility) == 64);

extern ItemRecord g_ItemList[kItemRecordCount];
// The 12-byte version text of the item table (NUL-padded, as read); the game login request
// carries it.
extern char g_szItemListVersion[12];
extern ItemEffectEntry g_ItemEffect[kItemEffectCount];

// 1 when the id is an item (1..25999), the ability id is above 0 and one of the item's three effect
// pairs names it; else 0.
int BASE_ItemHasAbility(int item_id, int ability);

namespace game_tables {

// The record of an item id, null outside 1..25999.
const ItemRecord* FindItem(int item_id);

// Sum of the values of the item's effect pairs that name `ability` (above 0); 0 when none does.
int ItemEffectValue(const ItemRecord& item, int ability);

// Name colour (ARGB) of an item grade; any grade outside 1..7 is white.
uint32_t ItemGradeColor(int grade);

// Ability id of an effect name as the item and skill converters take it: of the non-empty entries
// whose name equals `name` byte for byte, the last one; none when no entry matches.
std::optional<uint32_t> LastItemEffect(std::string_view name);
// Stores the ability id of `name` into a record field (its low bytes); with no match the field keeps
// its value. Returns whether a name matched.
template <typename Field>
bool StoreItemEffect(std::string_view name, Field& field) {
    std::optional<uint32_t> ability = LastItemEffect(name);
    if (ability) field = static_cast<Field>(*ability);
    return ability.has_value();
}
// The ability id of the first entry with that name, 0 when none matches (the set, title and relic
// converters).
uint32_t FirstItemEffect(std::string_view name);

}  // namespace game_tables
