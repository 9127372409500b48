// Using a bag item: the spacing between uses, the kind rules in their order, the potion groups,
// the mount skill item's local cast and the item-use requests every sender builds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>

#include "data/map_tables.h"
#include "data/skill_record.h"
#include "field/items/item_use_messages.h"
#include "item_fixture.h"
#include "support/flat_sounds.h"

namespace item_test {
namespace {

// Drives the use of bag items through the fixture and compares the return value, the notice, the
// sent requests and the scene's state. Time moves only by Advance, so a use 999 ms after the last
// is still refused. Setting m_bForceNextItemUse lets one call past the spacing and is used up by
// it, which is why many tests set it again before each use. Reading the sent messages also takes
// them away, so each check sees just what came since the one before. Return value 1 does not mean
// that a request was sent.
TEST_F(ItemTest, UsesAreSpacedBySecondUnlessTheNextIsForced) {
    Usable(300, 500);
    Bag(3, 300);
    EXPECT_EQ(Use(3), 1);
    ExpectOne(0x301D, UseItem(1, 3, 0));
    Advance(999);
    EXPECT_EQ(Use(3), 0);
    s->m_bForceNextItemUse = 1;
    EXPECT_EQ(Use(3), 1);
    EXPECT_EQ(s->m_bForceNextItemUse, 0);
    EXPECT_EQ(Use(3), 0);
    // A refused call clears the flag too.
    s->m_bForceNextItemUse = 1;
    EXPECT_EQ(s->UseInventoryItem(3, 2), 0);
    EXPECT_EQ(Notice(), "T2016");
    EXPECT_EQ(s->m_bForceNextItemUse, 0);
    EXPECT_EQ(Sent().size(), 1u);
}

// Each row starts from a usable item in slot 7 and changes only what its rule needs, so the
// expected result shows which rule decided.
TEST_F(ItemTest, TheKindRulesDecideInTheirOrder) {
    // Every ending is checked in both directions below, so a row also proves that the other
    // endings did not happen.
    enum Outcome { kSent, kNothing, kAsked, kTimed, kPanel };
    const struct Case {
        const char* name;
        int kind;
        // Runs after the record and the bag entry are filled, so it can override their defaults.
        std::function<void(ItemRecord&, ItemInstance&)> setup;
        // Also 1 for some uses that end in a notice and send nothing, such as the travel item's
        // T1011.
        int result;
        // Null means that the notice must stay blank.
        const char* notice;
        Outcome outcome;
    } cases[] = {
        {"penalty leaves only the remedies", 500,
         [this](ItemRecord&, ItemInstance&) { Record().sBandCount = 4; }, 0, "T2133", kNothing},
        {"remedy 238 under the penalty", 238, [this](ItemRecord&, ItemInstance&) { Record().sBandCount = 4; },
         1, nullptr, kSent},
        {"remedy 239 under the penalty", 239,
         [this](ItemRecord& item, ItemInstance&) {
             Record().sBandCount = 4;
             // Without the use flag kind 500 is refused, yet this remedy still goes out, so its
             // kind is decided before the flag is looked at.
             item.sStackKind = 0;
         },
         1, nullptr, kSent},
        {"remedy 238 without a penalty", 238, [this](ItemRecord&, ItemInstance&) {}, 0, "T1379", kNothing},
        {"travel item in region 59", 202,
         [this](ItemRecord&, ItemInstance&) {
             g_MapRegionRect[59] = {0, 0, 1000, 1000};
         },
         1, "T1011", kNothing},
        {"unusable kind without the use flag", 500,
         [this](ItemRecord& item, ItemInstance&) { item.sStackKind = 0; }, 0, nullptr, kNothing},
        {"timed item not yet expired", 737,
         [this](ItemRecord&, ItemInstance& slot) {
             // The expiry sits at byte 12 of the bag entry. At 4999 the item is still held back;
             // the next case shows that 5000 against 5000 already counts as expired.
             const int32_t expiry = 5000;
             std::memcpy(reinterpret_cast<uint8_t*>(&slot) + 12, &expiry, sizeof(expiry));
             platform::SetWallClockSource([] { return int64_t{4999}; });
         },
         1, "T2277", kNothing},
        {"timed item expired", 737,
         [this](ItemRecord&, ItemInstance& slot) {
             const int32_t expiry = 5000;
             std::memcpy(reinterpret_cast<uint8_t*>(&slot) + 12, &expiry, sizeof(expiry));
             platform::SetWallClockSource([] { return int64_t{5000}; });
         },
         1, nullptr, kSent},
        {"priced item asks first", 705, [this](ItemRecord& item, ItemInstance&) { item.nField444 = 50; }, 1,
         nullptr, kAsked},
        {"special item runs as a timed action", 705,
         [this](ItemRecord& item, ItemInstance&) { item.nField448 = 1; }, 1, nullptr, kTimed},
        {"option material opens its panel", 727,
         [this](ItemRecord& item, ItemInstance&) { item.nLevel = 17; }, 1, nullptr, kPanel},
        {"option material with the other panel shown goes on", 727,
         [this](ItemRecord& item, ItemInstance&) {
             // The same item as in the row above, but with window 26526 shown it is sent as a
             // plain use instead of opening the panel.
             item.nLevel = 17;
             Window(26526);
         },
         1, nullptr, kSent},
        {"below the lowest level", 500,
         [this](ItemRecord& item, ItemInstance&) {
             Record().sLevel = 9;
             item.sReqLevel = 11;
         },
         0, "T943", kNothing},
        {"at the lowest level", 500,
         [this](ItemRecord& item, ItemInstance&) {
             // The recorded level is one below the level compared: 9 counts as 10. That meets a
             // lowest level of 10 and a highest of 10, while a lowest of 11 or a highest of 9
             // refuses it.
             Record().sLevel = 9;
             item.sReqLevel = 10;
             item.nMaxUseLevel = 10;
         },
         1, nullptr, kSent},
        {"above the highest level", 500,
         [this](ItemRecord& item, ItemInstance&) {
             Record().sLevel = 9;
             item.nMaxUseLevel = 9;
         },
         0, "T1695", kNothing},
        {"an item id past the table", 500, [this](ItemRecord&, ItemInstance& slot) { slot.wItemId = 26000; },
         0, nullptr, kNothing},
    };
    // Each row gets an item id of its own, from 401 up, so fields set for one case do not reach
    // the next.
    int id = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRecord& item = Usable(++id, c.kind);
        ItemInstance& slot = Bag(7, id);
        c.setup(item, slot);
        // The clock does not move between the rows, so without this the spacing would refuse a use
        // before the rule under test is reached.
        s->m_bForceNextItemUse = 1;
        EXPECT_EQ(Use(7), c.result);
        EXPECT_EQ(Notice(), c.notice != nullptr ? c.notice : blank);
        const auto sent = Sent();
        if (c.outcome == kSent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].Body(), UseItem(1, 7, 0).Bytes());
        } else {
            EXPECT_TRUE(sent.empty());
        }
        // The purpose alone would not do: the clean-up hides the box but does not reset its
        // purpose, so the priced case could still show through.
        EXPECT_EQ(box->m_bVisible != 0 && box->m_nPurpose == 12317, c.outcome == kAsked);
        if (c.outcome == kAsked) {
            EXPECT_EQ(box->m_nValue, 1);
            EXPECT_EQ(s->m_nMessageBoxValue2, 7);
        }
        // The first value is the mode for a use from the bag and the second the slot, the same
        // pair the request carries.
        EXPECT_EQ(s->m_nTimedActionType == 12317 && s->m_nTimedActionValues[0] == 1 &&
                      s->m_nTimedActionValues[1] == 7,
                  c.outcome == kTimed);
        EXPECT_EQ(!s->calls.empty() && s->calls.back() == "OpenOptionChangePanel1()", c.outcome == kPanel);

        // The next case starts afresh.
        ForgetNotice();
        box->Show(0);
        s->calls.clear();
        // Otherwise the timed case would leave its action pending, and the next row would read its
        // type.
        s->m_nTimedActionType = 0;
        s->m_dwTimedActionStart = 0;
        Record().sBandCount = 0;
        Record().sLevel = 0;
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        if (SControl* panel = s->ControlById(26526)) panel->Show(0);
    }
}

TEST_F(ItemTest, APotionOfBothGroupsStartsBothCooldownsWithOneSound) {
    test_support::FlatSounds sounds(
        [this](std::string_view path, const std::vector<uint8_t>& bytes) { WriteBytes(path, bytes); }, {58});
    // The use value counts in seconds: 30 becomes a cooldown of 30000 ms in both groups.
    Usable(700, 29).nUseValue = 30;
    Bag(2, 700);
    Record().nHP = 10;
    EXPECT_EQ(Use(2), 1);
    ExpectOne(0x301D, UseItem(1, 2, 0));
    EXPECT_EQ(sounds.Playing(58), 1);
    for (int group : {0, 1}) {
        EXPECT_EQ(s->m_PotionTimers[group].dwStart, now);
        EXPECT_EQ(s->m_PotionTimers[group].dwLength, 30000u);
        EXPECT_EQ(s->m_PotionTimers[group].dwShownEnd, now + 30000);
    }
    // The third group must stay untouched, as this kind belongs to the first two only.
    EXPECT_EQ(s->m_PotionTimers[2].dwStart, 0u);
    // The cooldown refuses the next one silently, past the second's spacing too.
    Advance(5000);
    // Five seconds is past the spacing but 25 seconds short of the cooldown, so the refusal can
    // only be the cooldown's.
    EXPECT_EQ(Use(2), 0);
    EXPECT_TRUE(Sent().empty());
}

// The mount item is the one of equipment slot 9; the character rides while its riding index is set.
TEST_F(ItemTest, TheMountSkillItemCastsOnFootAndDismountsWhileRiding) {
    Item(900, 1);
    // The mount is entered both in the character record and on the own character; the last part of
    // the test clears both again.
    Record().Equip[9].wItemId = 900;
    own->m_sEquip[9] = 900;
    // For this kind nLevel holds the id of the skill to cast.
    Item(901, 715).nLevel = 6169;
    Skill(6169).nBuffAbility[0] = 262;
    Skill(6169).nBuffValue[0] = 1;
    Bag(4, 901);
    // The cast takes the position with its fraction dropped and then times ten: 120.75 gives 1200
    // and 80.5 gives 800.
    s->m_fServerPosX = 120.75f;
    s->m_fServerPosZ = 80.5f;
    EXPECT_EQ(Use(4), 1);
    EXPECT_EQ(Notice(), blank);
    ASSERT_FALSE(s->calls.empty());
    EXPECT_EQ(s->calls.back(), Call("SpellStart", {0, 28, 6169, 5, 1200, 800}));
    EXPECT_EQ(s->m_nCastItemSlot, 4);
    EXPECT_EQ(s->m_dwItemUseTime, now);
    EXPECT_TRUE(Sent().empty());

    // Riding, the same item takes the riding buff off instead of casting again.
    own->m_sMountIndex = 0;
    // Riding index 0 already means riding; on foot it is -1. The buff is put in the fourth place,
    // so it has to be found by its skill id.
    Record().sBuff1[3] = 6169;
    // Reset so that a second cast would show, as it would set the slot to 4 again.
    s->m_nCastItemSlot = -1;
    s->calls.clear();
    Advance(1000);
    EXPECT_EQ(Use(4), 1);
    EXPECT_EQ(Notice(), blank);
    EXPECT_TRUE(s->calls.empty());
    EXPECT_EQ(s->m_nCastItemSlot, -1);
    ExpectOne(0x3029, Body(16).At<int32_t>(12, 6169));
    EXPECT_EQ(s->m_dwItemUseTime, now);

    // Items of no use on a mount are refused while riding, and used on foot.
    Usable(15532, 500);
    Bag(6, 15532);
    // No time has passed since the dismount, so the spacing would otherwise refuse this use first.
    s->m_bForceNextItemUse = 1;
    EXPECT_EQ(Use(6), 0);
    EXPECT_EQ(Notice(), "T2131");
    EXPECT_TRUE(Sent().empty());
    ForgetNotice();
    own->m_sMountIndex = -1;
    s->m_bForceNextItemUse = 1;
    EXPECT_EQ(Use(6), 1);
    ExpectOne(0x301D, UseItem(1, 6, 0));

    // Without the mount item the use is refused with a notice, and the time still counts.
    Record().Equip[9].wItemId = 0;
    own->m_sEquip[9] = 0;
    s->m_bForceNextItemUse = 1;
    s->calls.clear();
    // Moves the clock so that the last check can tell a newly stored use time from the old one.
    Advance(1000);
    EXPECT_EQ(Use(4), 1);
    EXPECT_EQ(Notice(), "T1359");
    EXPECT_TRUE(s->calls.empty());
    EXPECT_EQ(s->m_dwItemUseTime, now);
}

TEST_F(ItemTest, TheItemUseRequestCarriesModeSlotAndValue) {
    SendUseItem(kUseFromBag, 12, 0);
    ExpectOne(0x301D, UseItem(1, 12, 0));
    // A repair names its target by one number, with bag slots placed after an offset of 16: slot
    // 30 becomes 46.
    SendUseItem(kUseRepairItem, 5, kRepairTargetBag + 30);
    ExpectOne(0x301D, UseItem(9, 5, 46));
    SendUseItem(kUseFromPackages, 23, 0);
    ExpectOne(0x301D, UseItem(10, 23, 0));
    SendUseSkillItem(6);
    ExpectOne(0x201B, Body(16).At<int32_t>(12, 6));
}

}  // namespace
}  // namespace item_test
