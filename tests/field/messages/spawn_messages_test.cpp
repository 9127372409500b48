// Characters entering and leaving view: the record's decoding, the short form, the own character's
// path, slots and the spawn-record cache, lying and revival, model loading, removal, party marks,
// auras and the small object messages.
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

#include "base/options.h"
#include "base/world_entry.h"
#include "data/battle_tables.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "platform/system/system.h"
#include "spawn_fixture.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/tooltip_panels.h"

namespace field_messages_test {
namespace {

using test_support::SpawnFields;

// ---- the record ----

TEST(SpawnRecord, ShortFormExpandsToTheFullRecordOfTheSameFields) {
    SpawnFields fields;
    fields.id = 3000;
    fields.time = 123456;
    fields.items = {11, 12, 13, 14, 15, 16, 17, 18, 0, 0};
    fields.x = 400.5f;
    fields.z = 77.25f;
    fields.facing = 90;
    fields.value66 = 6;
    fields.max_hp = 500;
    fields.max_mp = 60;
    fields.hp = 450;
    fields.mp = 30;
    fields.value84 = 4;
    fields.speed = 33;
    fields.appear_flags = 1;
    fields.shape = {1, 2, 3};
    fields.npc_code = 77;
    fields.stance = 2;
    fields.relation = 9;
    fields.nation = 3;
    fields.value490 = 490;
    fields.level = 42;
    fields.kind = 5;
    fields.second_flags = 2;
    fields.motion = 7;
    fields.cell_kind = 12;
    fields.value501 = 51;
    fields.faction = 1500;
    const std::vector<uint8_t> shortForm = test_support::SpawnObjectShortMessage(fields, 2101);
    ASSERT_EQ(shortForm.size(), sizeof(MSG_SpawnObjectShort));
    MSG_SpawnObjectShort s;
    std::memcpy(&s, shortForm.data(), sizeof(s));
    // The target starts with indeterminate bytes, and the comparison at the end covers the whole
    // structure. The test therefore relies on ExpandShortSpawn writing every byte, including the
    // fields that the short form has no room for.
    MSG_SpawnObject expanded;
    ExpandShortSpawn(s, &expanded);

    // The short form carries the number 2101 instead of a name, and the expansion writes it out as
    // decimal text. The full message needs that same text before the two records can match byte
    // for byte.
    fields.name = "2101";
    const std::vector<uint8_t> full = test_support::SpawnObjectMessage(fields);
    ASSERT_EQ(full.size(), sizeof(MSG_SpawnObject));
    EXPECT_EQ(std::memcmp(&expanded, full.data(), full.size()), 0);
}

TEST(SpawnRecord, NationTitleAndRefineNibbles) {
    MSG_SpawnObject record{};
    // One 16-bit word holds both values: the nation in the top four bits and the title index in
    // the low twelve. 0x8000 has the top bits 1000, which read as a signed four-bit number give
    // -8, and leaves 0 for the title.
    record.wNationTitle = 0x8000;
    EXPECT_EQ(SpawnNation(record), -8) << "the top four bits are a signed number";
    EXPECT_EQ(SpawnTitleIndex(record), 0);
    record.wNationTitle = 0x3ABC;
    EXPECT_EQ(SpawnNation(record), 3);
    EXPECT_EQ(SpawnTitleIndex(record), 0xABC);
    // Each byte holds the refinement of two slots, with the even slot in the low half. Slots 6 and
    // 7 share byte 6 / 2 = 3, so 0x53 gives 3 for slot 6 and 5 for slot 7.
    record.byRefine[3] = 0x53;
    EXPECT_EQ(SpawnRefine(record, 6), 3);
    EXPECT_EQ(SpawnRefine(record, 7), 5);
}

// ---- spawning another character ----

TEST_F(SpawnTest, ShortAndFullFormGiveTheSameCharacter) {
    SpawnFields fields = Near(30);
    fields.level = 42;
    fields.kind = 5;
    fields.speed = 33;
    fields.nation = 2;
    fields.faction = 1500;
    fields.npc_code = 4;
    fields.items = {11, 12, 13, 14, 15, 16, 17, 18, 0, 0};
    Deliver(test_support::SpawnObjectShortMessage(fields, 2101));
    // The second character needs an id of its own, or its spawn would land on the first one. The
    // name is the text of the short form's number. The guild is set for the full form alone, so
    // the two guild labels are expected to differ while the rest agrees.
    fields.id = 31;
    fields.name = "2101";
    fields.guild = "Guild";
    Spawn(fields);

    JHuman* fromShort = Find(30);
    JHuman* fromFull = Find(31);
    ASSERT_NE(fromShort, nullptr);
    ASSERT_NE(fromFull, nullptr);
    EXPECT_EQ(fromShort->m_cLevel, 42);
    EXPECT_EQ(fromShort->m_cKind, 5);
    EXPECT_EQ(fromShort->m_cMoveSpeed, 33);
    EXPECT_EQ(fromShort->m_cNation, 2);
    EXPECT_EQ(fromShort->m_sFaction, 1500);
    EXPECT_EQ(fromShort->m_sNpcIndex, 4);
    for (int slot = 0; slot < kEquipRows; ++slot)
        EXPECT_EQ(fromShort->m_sEquip[slot], fromFull->m_sEquip[slot]);
    EXPECT_EQ(fromShort->m_cLevel, fromFull->m_cLevel);
    EXPECT_EQ(fromShort->m_fX, fromFull->m_fX);
    EXPECT_EQ(fromShort->m_fZ, fromFull->m_fZ);
    EXPECT_STREQ(fromShort->m_NameLabel.GetText(), "2101");
    EXPECT_STREQ(fromShort->m_GuildLabel.GetText(), "");
    EXPECT_STREQ(fromFull->m_GuildLabel.GetText(), "<Guild>");
    // Both spawns pass through ApplyBuffRecord, the short one included. Its 372-byte record is
    // checked from byte 12 on: the 360 bytes after the head have to be zero, or the character
    // would start with buffs that nobody sent.
    ASSERT_EQ(world->buff_records.size(), 2u);
    const std::vector<char>& buffs = world->buff_records[0];
    EXPECT_TRUE(std::all_of(buffs.begin() + 12, buffs.end(), [](char b) { return b == 0; })) << "no buffs";
}

TEST_F(SpawnTest, TheFacingTurnsTheCharacterAndLeavesItUpright) {
    SpawnFields fields = Near(30);
    // The record gives the facing in degrees and the character keeps it in radians, so 90 becomes
    // pi / 2. The angle now and the angle being turned to must both receive it.
    fields.facing = 90;
    Spawn(fields);
    JHuman* human = Find(30);
    ASSERT_NE(human, nullptr);
    EXPECT_NEAR(human->Facing(), 3.1415927f / 2, 1e-5f);
    EXPECT_FLOAT_EQ(human->m_vAngle[0], 0.0f) << "no pitch: the character is not tipped over";
    EXPECT_NEAR(human->m_fTargetAngle, 3.1415927f / 2, 1e-5f) << "and does not turn back";
}

TEST_F(SpawnTest, ShortFormOfAnotherSizeIsIgnored) {
    std::vector<uint8_t> message = test_support::SpawnObjectShortMessage(Near(3000), 2101);
    // Byte 0 is the low byte of the size stated in the head. The rest of the message stays
    // complete, so the stated size is the one reason for the scene to refuse it.
    message[0] = 83;
    Deliver(message);
    EXPECT_EQ(Find(3000), nullptr);
}

TEST_F(SpawnTest, NamesAndGuildNamesEndWithinTheirFields) {
    SpawnFields fields = Near(7);
    // Sixteen letters go in and the label shows fourteen, A to N. Of the 32 letters of the guild
    // name 30 remain, and the angle brackets are added around them afterwards. Text that fills its
    // field must not run on into the bytes that follow.
    fields.name = "ABCDEFGHIJKLMNOP";
    fields.guild = std::string(32, 'g');
    Spawn(fields);
    JHuman* human = Find(7);
    ASSERT_NE(human, nullptr);
    EXPECT_STREQ(human->m_NameLabel.GetText(), "ABCDEFGHIJKLMN");
    EXPECT_EQ(std::string(human->m_GuildLabel.GetText()), "<" + std::string(30, 'g') + ">");
}

TEST_F(SpawnTest, NationBitsOfOffset488) {
    SpawnFields fields = Near(7);
    // SpawnNation reads these bits as -8. The character does not take the negative number over but
    // stores 0, while the title index is 0 because the low twelve bits are empty.
    fields.raw_nation_title = 0x8000;
    Spawn(fields);
    ASSERT_NE(Find(7), nullptr);
    EXPECT_EQ(Find(7)->m_cNation, 0);
    EXPECT_EQ(Find(7)->m_sTitleIndex, 0);
}

TEST_F(SpawnTest, SetItemIsKeptOnlyForBodySlotTwoItems) {
    // The mask has one bit for each body slot, so 4 is slot two alone and 5 is slots zero and two
    // together. An item that fits a further slot is refused, which shows that the whole mask is
    // compared and not just the one bit. The ids 26000 and -5 must give 0 as well; a negative id
    // used as an index would read in front of the table.
    g_ItemList[1000].nSlotMask = 4;
    g_ItemList[1001].nSlotMask = 5;
    const struct {
        int16_t item;
        int16_t kept;
    } cases[] = {{1000, 1000}, {1001, 0}, {static_cast<int16_t>(26000), 0}, {-5, 0}};
    uint16_t id = 100;
    for (const auto& c : cases) {
        SpawnFields fields = Near(++id);
        fields.set_item = c.item;
        Spawn(fields);
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->m_sSetItem, c.kept) << c.item;
    }
    // The item table is global, so the two masks are wiped before another test can meet them.
    std::memset(g_ItemList, 0, sizeof(g_ItemList));
}

TEST_F(SpawnTest, RecordOfAnotherSizeIsIgnored) {
    std::vector<uint8_t> message = test_support::SpawnObjectMessage(Near(7));
    // The message is really cut to 504 bytes and its head says the same: 248 + 1 * 256 = 504.
    // Length and stated size agree with each other and differ from the full record.
    message.resize(504);
    message[0] = 248;
    message[1] = 1;
    Deliver(message);
    EXPECT_EQ(Find(7), nullptr);
}

TEST_F(SpawnTest, PositionsOutsideTheLoadedZonesOrTheMapAreDropped) {
    // The three loaded zones along each axis end at 3 * 256 = 768, so 767 is still placed and 768
    // is the first position outside. NaN needs a row of its own because every ordered comparison
    // with it is false: a test of the form "below the minimum or above the maximum" would let it
    // through.
    const struct {
        float x, z;
        bool placed;
    } cases[] = {{310, 320, true}, {767, 10, true},   {768, 10, false},           {10, 800, false},
                 {-1, 10, false},  {4097, 10, false}, {std::nanf(""), 10, false}, {10, INFINITY, false}};
    uint16_t id = 200;
    for (const auto& c : cases) {
        SpawnFields fields = Near(++id);
        fields.x = c.x;
        fields.z = c.z;
        Spawn(fields);
        EXPECT_EQ(Find(id) != nullptr, c.placed) << c.x << ", " << c.z;
    }
}

TEST_F(SpawnTest, GuildLabelsDuringEvents) {
    // These texts are themselves format strings. The doubled percent signs survive snprintf as
    // single ones, so the table ends up holding "[%s]", "side %d" and "second %d".
    std::snprintf(StrDefTable[2003], kStrDefLength, "[%%s]");
    std::snprintf(StrDefTable[1998], kStrDefLength, "side %%d");
    std::snprintf(StrDefTable[2116], kStrDefLength, "second %%d");
    SpawnFields owner = Near(9);
    owner.faction = 300;
    owner.guild = "Oaks";
    Spawn(owner);
    // A pran is tied to its owner by number alone: its id less kFirstPranId is the owner's id,
    // here 9.
    const uint16_t pranId = 9 + kFirstPranId;
    SpawnFields pran = Near(pranId);
    pran.guild = "Oaks";

    Spawn(pran);
    EXPECT_STREQ(Find(pranId)->m_GuildLabel.GetText(), "<Oaks>") << "no event";
    EXPECT_STREQ(Find(9)->m_GuildLabel.GetText(), "<Oaks>");

    // The pran's label is now built in three layers. The owner's faction 300 goes into "side %d",
    // the result into "[%s]", and that between the angle brackets, which gives "<[side 300]>". The
    // guild name sent with the pran is not shown.
    world->m_bInEvent1099 = 1;
    world->m_cEventMode1099 = 0;
    Spawn(owner);
    Spawn(pran);
    EXPECT_STREQ(Find(9)->m_GuildLabel.GetText(), "")
        << "a player with a faction shows no guild in the event";
    EXPECT_STREQ(Find(pranId)->m_GuildLabel.GetText(), "<[side 300]>");

    // One mode is switched off before the other is set, so the label can come from the second text
    // alone. Faction 1200 appears there as 200.
    world->m_cEventMode1099 = -1;
    world->m_cEventMode10AA = 1;
    owner.faction = 1200;
    // The owner has to be spawned again before the pran, since the pran's label reads the faction
    // from the owner in view and would otherwise still find 300.
    Spawn(owner);
    Spawn(pran);
    EXPECT_STREQ(Find(pranId)->m_GuildLabel.GetText(), "<[second 200]>");

    // No character 11 was spawned, so there is no faction to read. The side stays an empty text
    // and the brackets around it remain.
    const uint16_t strayId = 11 + kFirstPranId;
    SpawnFields stray = Near(strayId);
    stray.guild = "Elms";
    Spawn(stray);
    EXPECT_STREQ(Find(strayId)->m_GuildLabel.GetText(), "<[]>") << "an owner out of view gives no side";
    world->m_cEventMode10AA = -1;
}

// ---- the own character ----

TEST_F(SpawnTest, OwnPointsGoToTheRecordAndSizeTheGauges) {
    SControl* hp = AddControl(NewPanel(), 8501);
    SControl* mp = AddControl(NewPanel(), 8502);
    SpawnFields fields = Own();
    // The full gauges are 127 and 135 pixels wide. 80 of 100 gives 127 * 80 / 100 = 101.6, cut to
    // 101, and 90 of 180 gives 67.5, cut to 67. The panels start at 10 by 10, so the heights 11
    // and 7 also come from the spawn.
    fields.hp = 80;
    fields.max_hp = 100;
    fields.mp = 90;
    fields.max_mp = 180;
    fields.speed = 90;
    Spawn(fields);
    EXPECT_EQ(Record().nMaxHP, 100);
    EXPECT_EQ(Record().nHP, 80);
    EXPECT_EQ(Record().nMaxMP, 180);
    EXPECT_EQ(Record().nMP, 90);
    EXPECT_EQ(hp->m_sW, 101);
    EXPECT_EQ(hp->m_sH, 11);
    EXPECT_EQ(mp->m_sW, 67);
    EXPECT_EQ(mp->m_sH, 7);
    EXPECT_EQ(world->m_nMoveSpeed, 70) << "the own speed is at most 70";
    EXPECT_EQ(own->m_cLevel, fields.level);

    g_nSpeedCap = 1;
    Spawn(fields);
    // The speed cap is a global and is put back as soon as the spawn has used it.
    g_nSpeedCap = 0;
    EXPECT_EQ(world->m_nMoveSpeed, 45) << "slowed by the server";
}

TEST_F(SpawnTest, AnOwnSpawnClearsTheBlursDeathDarkeningWhileTheBlurOptionIsOn) {
    JBlur blur;
    JBlur* kept = g_pBlur;
    // The global points at a local object for the length of the test. It has to get its old value
    // back before the function returns, or it would point at a blur that no longer exists. The
    // loop uses EXPECT, which does not leave the function, so the two restoring lines are reached.
    g_pBlur = &blur;
    const int option = g_Options.BlurEffect;
    for (int on : {0, 2}) {
        SCOPED_TRACE(on);
        g_Options.BlurEffect = on;
        // Both marks are set again in each round. With the option at 0 they must still be 1 after
        // the spawn, and with 2 they must be cleared.
        blur.m_bTrailWanted = blur.m_bWarmTint = 1;
        Spawn(Own());
        EXPECT_EQ(blur.m_bTrailWanted, on == 0 ? 1 : 0);
        EXPECT_EQ(blur.m_bWarmTint, on == 0 ? 1 : 0);
    }
    g_Options.BlurEffect = option;
    g_pBlur = kept;
}

// Points far beyond their maximum, below 0 or of a negative maximum would overflow the product or
// give a width no gauge has: the gauges go from empty to full and no further.
TEST_F(SpawnTest, GaugesOfPointsBeyondTheirMaximumAreHeldBetweenEmptyAndFull) {
    SControl* hp = AddControl(NewPanel(), 8501);
    SControl* mp = AddControl(NewPanel(), 8502);
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    // Limiting the points to the maximum is not enough by itself. With kMost of kMost the gauge is
    // rightly full, yet 2147483647 * 127 does not fit 32 bits. A negative maximum gives an empty
    // gauge whatever the points are, and 150 of 100 stops at the full width.
    const struct {
        int32_t points, max;
        int16_t hp_width, mp_width;
    } cases[] = {{kMost, 100, 127, 135},   {kMost, -1, 0, 0}, {100, -1, 0, 0},
                 {kMost, kMost, 127, 135}, {-1, 100, 0, 0},   {150, 100, 127, 135}};
    for (const auto& c : cases) {
        SpawnFields fields = Own();
        fields.hp = fields.mp = c.points;
        fields.max_hp = fields.max_mp = c.max;
        Spawn(fields);
        EXPECT_EQ(hp->m_sW, c.hp_width) << c.points << " of " << c.max;
        EXPECT_EQ(mp->m_sW, c.mp_width) << c.points << " of " << c.max;
    }
}

// The page items of the bag that expire within a day are announced with each own spawn.
TEST_F(SpawnTest, AnOwnSpawnAnnouncesPageItemsExpiringWithinADay) {
    std::snprintf(StrDefTable[1461], kStrDefLength, "%%s ends soon");
    ItemRecord& page = g_ItemList[700];
    const ItemRecord saved = page;
    std::snprintf(page.szName, sizeof(page.szName), "Page");
    page.sKind = 217;
    page.byNoRefine = 1;
    Record().BagPage[2].wItemId = 700;
    Record().BagPage[2].nValue = static_cast<int32_t>(platform::GetWallClockSeconds() + 600);
    auto* rows = new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 0, 0, 0, -1, -1);
    world->m_pControlContainer->AddControl(rows);
    world->m_pSystemMessageList = rows;

    Spawn(Own());

    ASSERT_EQ(rows->m_sCount, 1);
    EXPECT_STREQ(rows->GetItem(0)->GetText(), "Page ends soon");
    world->m_pSystemMessageList = nullptr;
    Record().BagPage[2] = {};
    page = saved;
}

TEST_F(SpawnTest, OwnSpawnWithAMaximumOfZeroStopsAfterTheRecordValues) {
    SpawnFields fields = Own();
    // The gauge's width is a share of the maximum, and there is no share of zero. The points reach
    // the record first; level, facing and the mark of the first spawn are then left untouched.
    fields.max_mp = 0;
    fields.hp = 70;
    fields.level = 33;
    fields.facing = 45;
    Spawn(fields);
    EXPECT_EQ(Record().nHP, 70);
    EXPECT_EQ(Record().nMaxMP, 0);
    EXPECT_NE(own->m_cLevel, 33);
    EXPECT_EQ(world->m_sOwnFacing, 0);
    // Because this mark stays 0, a later own spawn with usable values still counts as the first
    // one and sets the clock.
    EXPECT_EQ(world->m_bOwnSpawned, 0);

    // Off the map the same holds.
    fields.max_mp = 100;
    // The maximum is valid again, so the position alone stops the spawn this time. The new value
    // of 100 in the record shows that the points are stored before the position is judged.
    fields.x = std::nanf("");
    Spawn(fields);
    EXPECT_EQ(Record().nMaxMP, 100);
    EXPECT_NE(own->m_cLevel, 33);
}

TEST_F(SpawnTest, FirstOwnSpawnSetsTheClockAndReaimsTheReminder) {
    // An hour is 3600000 ms. A reminder passed by 1000 ms moves to the next full hour after it:
    // 3600000 - 1000 = 3599000 from now. One that lies 4000000 ms ahead is further off than an
    // hour and becomes due at once. The other two rows keep their time.
    const struct {
        int32_t due_from_server_time;  // the reminder's due time relative to the record's time stamp
        int32_t expected_from_now;
    } cases[] = {
        {-1000, 3599000},     // passed by a second: the rest of the hour
        {4000000, 0},         // more than an hour ahead: now
        {1000, 1000},         // within the hour: kept
        {-4000000, -4000000}  // passed by more than an hour: kept
    };
    for (const auto& c : cases) {
        // Clearing the mark makes the next own spawn count as the first again, so one world can
        // serve all the cases.
        world->m_bOwnSpawned = 0;
        world->time_texts = 0;
        SpawnFields fields = Own();
        fields.time = 5000000;
        // The offsets may be negative. Converted to DWORD they wrap, and the unsigned sum wraps
        // back: 5000000 plus the converted -1000 is 4999000. The expected value further down is
        // formed in the same way.
        world->m_dwHourlyReminderDue = fields.time + static_cast<DWORD>(c.due_from_server_time);
        Spawn(fields);
        EXPECT_EQ(GameTime(), 5000000u) << "the clock takes the record's time";
        EXPECT_EQ(world->m_dwFirstSpawnTime, 5000000u);
        EXPECT_EQ(world->m_dwHourlyReminderDue, 5000000u + static_cast<DWORD>(c.expected_from_now))
            << c.due_from_server_time;
        EXPECT_EQ(world->time_texts, 1);

        fields.time = 9000000;
        Spawn(fields);
        EXPECT_EQ(GameTime(), 5000000u) << "a second own spawn leaves the clock";
        EXPECT_EQ(world->time_texts, 1);
    }
}

TEST_F(SpawnTest, AFadeInBegunBeforeTheFirstOwnSpawnKeepsItsPlaceWhenTheSpawnSetsTheClock) {
    // A frame came between the entry and the own character, 400 ms into the fade; the server's
    // clock is two hours behind the one the entry set, then an hour ahead.
    for (const uint32_t server_time : {1000u, 7000000u + 3600000u}) {
        world->m_bOwnSpawned = 0;
        g_pTimerManager->SetServerTime(7000000);
        // The start of the fade is a time on the old clock and must move by the same step as the
        // clock. At server time 1000 it goes from 6999600 to 600. Left as it was, it would lie far
        // in the future of the new clock; at 10600000 the fade would seem long finished.
        world->m_dwFadeStartTime = 7000000 - 400;
        SpawnFields fields = Own();
        fields.time = server_time;
        Spawn(fields);
        ASSERT_EQ(GameTime(), server_time);
        EXPECT_EQ(world->m_dwFadeStartTime, server_time - 400) << server_time;
    }
}

TEST_F(SpawnTest, OwnNationNamesTheNationControls) {
    SText* name = AddControl(NewText(), 8562);
    SPanel* frame = AddControl(NewPanel(), 8531);
    SText* copy = AddControl(NewText(), 11028);
    std::snprintf(g_szNationName[7], 32, "Seventh");
    g_nServerGroup = 1;
    SpawnFields fields = Own();
    fields.nation = 3;
    Spawn(fields);
    EXPECT_STREQ(name->GetText(), "Seventh") << "group 1, nation 3: name 1 x 5 + 3 - 1";
    EXPECT_STREQ(copy->GetText(), "Seventh");
    EXPECT_EQ(frame->m_sX, name->m_sX + 7 * 8) << "8 pixels a character after the name";
    EXPECT_EQ(Record().cNation, 3);

    // Each server group has five names. Without the limit, group 1 and nation 7 would give 1 * 5 +
    // 7 - 1 = 11, which is a name from the next group's five, so the control is emptied instead.
    fields.nation = 7;
    Spawn(fields);
    EXPECT_STREQ(name->GetText(), "") << "no fifth nation beyond five";

    // Nation 0 means no nation: the control shows text 276 and the frame behind the name is
    // hidden.
    fields.nation = 0;
    Spawn(fields);
    EXPECT_STREQ(name->GetText(), "T276");
    EXPECT_EQ(frame->m_bVisible, 0);
    g_nServerGroup = 0;
}

// ---- slots and the spawn-record cache ----

TEST_F(SpawnTest, SpawnRecordsAreCachedOnTheSpecialServerBelowRegion100) {
    MeshManager meshes(nullptr);
    // Channel 16 is the one where spawn records are kept. The hold value tells the two kinds of
    // entry apart: 1 for a character that stands in a slot, 0 for a record that waits for one.
    CurrentChannelIndex = 16;
    Spawn(Near(40));
    SpawnRecordEntry* placed = g_pMeshManager->FindSpawnRecord(40);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->dwHold, 1u) << "placed";
    EXPECT_EQ(placed->dwStoredTime, GameTime());

    // FindFreeSlot now answers -1 and goes on doing so to the end of the test. None of the
    // characters 41 to 43 can be placed, so the cache is the one place where their records could
    // turn up.
    humans->full = true;
    Spawn(Near(41));
    EXPECT_EQ(Find(41), nullptr);
    SpawnRecordEntry* parked = g_pMeshManager->FindSpawnRecord(41);
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->dwHold, 0u) << "parked for lack of a slot";

    world->m_sLandNumber = 100;
    Spawn(Near(42));
    EXPECT_EQ(g_pMeshManager->FindSpawnRecord(42), nullptr) << "dropped in a region of 100 or more";
    world->m_sLandNumber = 0;
    CurrentChannelIndex = 2;
    Spawn(Near(43));
    EXPECT_EQ(g_pMeshManager->FindSpawnRecord(43), nullptr) << "dropped on another server";

    // A region change of the own character on server 16 empties the cache.
    CurrentChannelIndex = 16;
    // CheckMoveLand will report region 3 while the scene still stands in 0. The change drops both
    // kinds of entry, the placed 40 and the parked 41.
    world->region = 3;
    Spawn(Own());
    EXPECT_EQ(world->m_sLandNumber, 3);
    EXPECT_EQ(g_pMeshManager->FindSpawnRecord(40), nullptr);
    EXPECT_EQ(g_pMeshManager->FindSpawnRecord(41), nullptr);
}

TEST_F(SpawnTest, LeavingAnEventRegionTellsTheServer) {
    world->m_sLandNumber = 0;
    world->region = 120;
    world->m_nRegionRequest[0] = 4;
    // 0x3008 closes the timed notice window, and goes out only while it shows.
    SControl* notice = AddControl(NewPanel(), 19472);
    world->m_pWnd19472 = notice;
    notice->Show(1);
    // Reading once empties the sink, so the next list holds just what the spawn sends.
    SentTypes();
    Spawn(Own());
    EXPECT_THAT(SentTypes(), testing::ElementsAre(0x3091, 0x3008));
    EXPECT_EQ(world->m_nRegionRequest[0], -1);
    EXPECT_EQ(notice->m_bVisible, 0);
    // The notice is shown again while the region request stays at -1. This separates the two
    // messages: 0x3091 depends on the pending request and 0x3008 on the visible window.
    notice->Show(1);
    Spawn(Own());
    EXPECT_THAT(SentTypes(), testing::ElementsAre(0x3008)) << "no request pending any more";
    Spawn(Own());
    EXPECT_THAT(SentTypes(), testing::IsEmpty()) << "the notice window is closed";
}

// ---- lying, revival and walking in ----

TEST_F(SpawnTest, MonsterWithoutHitPointsLiesDeadAndIsRevivedInPlace) {
    SpawnFields fields = Near(3000);
    fields.name = "12";
    // No hit points at arrival means the character is put into view already dead, in the lying
    // motion and with the death fade marked.
    fields.hp = 0;
    Spawn(fields);
    JHuman* monster = Find(3000);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_nMotion, 31);
    EXPECT_EQ(monster->m_bDeadFade, 1);

    // The second record keeps the name and the items, which makes it a revival of the same
    // character. Points, position, priority and the appear effect are taken from it, but the full
    // setup is skipped. Level 9 is sent to prove that, since the setup would have stored it.
    fields.hp = 50;
    fields.appear_flags = 1;
    fields.level = 9;
    fields.x = 330;
    world->priority = 6;
    Spawn(fields);
    EXPECT_EQ(monster->m_bDeadFade, 0);
    EXPECT_EQ(monster->m_nHP, 50);
    EXPECT_FLOAT_EQ(monster->m_fX, 330);
    EXPECT_TRUE(HasEffect(*monster, 28)) << "the appear effect of others";
    EXPECT_EQ(monster->m_byPriority, 6);
    EXPECT_NE(monster->m_cLevel, 9) << "same name and items: only the eviction level";
}

TEST_F(SpawnTest, LyingMonsterWithOtherItemsIsSetUpAgain) {
    SpawnFields fields = Near(3000);
    fields.name = "12";
    fields.hp = 0;
    Spawn(fields);
    fields.hp = 50;
    fields.appear_flags = 2;
    // One different item is enough to make this another character in the same slot. The full setup
    // runs, so level 9 and the new item arrive, where the revival above left the level alone.
    fields.items[1] = 77;
    fields.level = 9;
    Spawn(fields);
    JHuman* monster = Find(3000);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_cLevel, 9);
    EXPECT_EQ(monster->m_sEquip[1], 77);
    EXPECT_FALSE(HasEffect(*monster, 28)) << "walked in, not revived";
}

// The same flag gives a different effect by the kind of character: 14 for the player with id 8 and
// 28 for the monster with id 3000.
TEST_F(SpawnTest, AppearFlagStartsTheAppearEffect) {
    SpawnFields player = Near(8);
    player.appear_flags = 1;
    Spawn(player);
    SpawnFields monster = Near(3000);
    monster.name = "12";
    monster.appear_flags = 1;
    Spawn(monster);
    ASSERT_NE(Find(8), nullptr);
    ASSERT_NE(Find(3000), nullptr);
    EXPECT_TRUE(HasEffect(*Find(8), 14));
    EXPECT_TRUE(HasEffect(*Find(3000), 28));
    EXPECT_EQ(Find(8)->m_nMotion, 24);
}

// ---- model loading ----

TEST_F(SpawnTest, ModelsLoadNowOrWaitForTheLoader) {
    SpawnFields first = Own();
    first.time = 7000000;
    Spawn(first);  // the first own spawn sets the clock and starts the 5000 ms window
    struct Case {
        const char* what;
        int16_t body;
        uint8_t kind;
        uint8_t second_flags;
        int priority;
        uint32_t since_first_spawn;
        bool loader;
        bool now;
    };
    // The plain case is body 11, kind 0, no flags, priority 1, 9000 ms since the first spawn and a
    // running loader: such a model would wait. Each of the first six rows changes one of these and
    // must load now. The last row shortens the time to exactly 5000 ms and still waits, so the
    // window ends before 5000.
    const Case cases[] = {
        {"item 221", 221, 0, 0, 1, 9000, true, true},
        {"kind 2", 11, 2, 0, 1, 9000, true, true},
        {"second flags bit 1", 11, 0, 2, 1, 9000, true, true},
        {"level 2", 11, 0, 0, 2, 9000, true, true},
        {"no loader thread", 11, 0, 0, 1, 9000, false, true},
        {"4999 ms after the first own spawn", 11, 0, 0, 1, 4999, true, true},
        {"5000 ms after it", 11, 0, 0, 1, 5000, true, false},
    };
    uint16_t id = 500;
    for (const Case& c : cases) {
        // The start of the window is moved back instead of letting time pass, which gives each
        // case its exact age. The clock at 7000000 is large enough for the subtraction not to
        // wrap.
        world->m_dwFirstSpawnTime = GameTime() - c.since_first_spawn;
        world->loader_running = c.loader;
        SpawnFields fields = Near(++id);
        fields.items[0] = c.body;
        fields.kind = c.kind;
        fields.second_flags = c.second_flags;
        world->priority = c.priority;
        Spawn(fields);
        JHuman* human = Find(id);
        ASSERT_NE(human, nullptr) << c.what;
        // The two signs of waiting have to agree: a delayed spawn time that is set and a load
        // state of queued. A model loaded now shows neither.
        EXPECT_EQ(human->m_dwDelayedSpawnTime == 0, c.now) << c.what;
        EXPECT_EQ(human->m_cLoadState.load() == kModelQueued, !c.now) << c.what;
    }
}

// ---- removal ----

TEST_F(SpawnTest, RemovalKindsRemoveAtOnceOrFade) {
    // Kinds 1, 2 and 3 keep the character in its slot for 3000, 10000 and 1000 ms, and the other
    // values, negative or unknown, free it at once. Kind 3 appears twice because its effect
    // differs between a monster, 28, and a player, 14.
    const struct {
        uint16_t id;
        int32_t kind;
        DWORD fade;  // 0: removed at once
        int effect;
    } cases[] = {
        {3000, 0, 0, 0},  {3001, 1, 3000, 0}, {3002, 2, 10000, 0}, {3003, 3, 1000, 28}, {9, 3, 1000, 14},
        {3004, -1, 0, 0}, {3005, 4, 0, 0},    {3006, 255, 0, 0},   {3007, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SpawnFields fields = Near(c.id);
        fields.name = "12";
        Spawn(fields);
        ASSERT_NE(Find(c.id), nullptr);
        Remove(c.id, c.kind);
        JHuman* human = Find(c.id);
        if (c.fade == 0) {
            EXPECT_EQ(human, nullptr) << "kind " << c.kind;
            continue;
        }
        ASSERT_NE(human, nullptr) << "kind " << c.kind;
        EXPECT_EQ(human->m_bDeadFade, 1);
        EXPECT_EQ(human->m_dwRemoveFadeStart, GameTime());
        EXPECT_EQ(human->m_dwRemoveFadeDuration, c.fade) << "kind " << c.kind;
        if (c.effect != 0) {
            EXPECT_TRUE(HasEffect(*human, c.effect)) << c.id;
        }
    }
}

// The actor of a running cut-scene step leaving view stops the cut-scene; the server hears of it
// once, and only when the step marked the event (the scene manager's event-object flag).
TEST_F(SpawnTest, TheCutSceneActorLeavingSendsTheStopOnce) {
    ObjectManager& manager = *app.m_pObjectManager;
    // The stop needs both conditions, so each of the other two rows lacks one of them. In the last
    // row the own character is the actor while another one leaves.
    const struct {
        bool actor, flag;
        size_t stops;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    uint16_t id = 3020;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << c.actor << " flag " << c.flag);
        Spawn(Near(id));
        JHuman* human = Find(id);
        ASSERT_NE(human, nullptr);
        human->m_byEventState = 1;
        manager.m_cEventSequence = 0;
        manager.m_pEventActor = c.actor ? human : own;
        if (c.flag) manager.StartEventStepActors(human);
        // What the spawn sent is thrown away here. Below, 0x305C is counted instead of comparing
        // the whole list, so other messages of the removal do not matter.
        SentTypes();
        Remove(id, 4);
        const std::vector<uint16_t> sent = SentTypes();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x305C), static_cast<long>(c.stops));
        EXPECT_EQ(Find(id), nullptr);
        EXPECT_EQ(manager.m_cEventSequence, -1) << "the cut-scene stops";
        // Sending the stop also lowers the flag. If the leaving character was not the actor, the
        // flag stays up, and it is cleared by hand so the next case does not inherit it.
        EXPECT_EQ(manager.m_bEventObject, c.flag && !c.actor ? 1 : 0);
        manager.ClearEventFlag();
        ++id;
    }
}

TEST_F(SpawnTest, CharacterWaitingForItsModelFadesForTenSeconds) {
    world->loader_running = true;
    SpawnFields first = Own();
    first.time = 7000000;
    Spawn(first);
    // 6000 ms take the clock past the 5000 ms window after the first own spawn, so the next model
    // has to wait for the loader. Kind 1 would normally fade for 3000 ms; the waiting model
    // stretches that to 10000.
    Tick(6000);
    Spawn(Near(20));
    ASSERT_NE(Find(20), nullptr);
    ASSERT_NE(Find(20)->m_dwDelayedSpawnTime, 0u);
    Remove(20, 1);
    EXPECT_EQ(Find(20)->m_dwRemoveFadeDuration, 10000u);
}

TEST_F(SpawnTest, InABattleRemovalIsImmediateButForTheGateMonster) {
    g_bBattleRunning = 1;
    world->m_nBattleRoomKind = 2;
    SpawnFields gate = Near(3000);
    gate.name = "1757";
    Spawn(gate);
    // Number 1757 is what marks the gate. Its arrival sets the request to 1 and its removal to 2.
    // The two kinds are chosen against the usual rule: the player leaves with kind 2, which
    // elsewhere fades for ten seconds, and goes at once, while the gate leaves with kind 0 and
    // still fades.
    EXPECT_EQ(world->m_nBattleGateRequest, 1);
    EXPECT_EQ(world->m_bBattleRoomFlag, 1);
    Spawn(Near(10));
    Remove(10, 2);
    EXPECT_EQ(Find(10), nullptr);
    EXPECT_EQ(world->m_RecentlyGone.count(10), 1u);
    Remove(3000, 0);
    ASSERT_NE(Find(3000), nullptr);
    EXPECT_EQ(Find(3000)->m_dwRemoveFadeDuration, 3000u);
    EXPECT_EQ(world->m_nBattleGateRequest, 2);
    EXPECT_EQ(world->m_bBattleRoomFlag, 0);
}

TEST_F(SpawnTest, RemovalIgnoresIdZeroTheOwnIdAndStrangers) {
    Remove(0, 0);
    // Kind 0 frees another character's slot at once, so the own id has to be refused before the
    // kind is looked at. The scene keeps pointing at its own character.
    Remove(kOwnId, 0);
    Remove(1234, 0);
    EXPECT_EQ(Find(kOwnId), own);
}

TEST_F(SpawnTest, RemovingTheOwnPranHidesItsControls) {
    std::vector<SPanel*> controls;
    for (int id : {8529, 8530, 8550, 8551}) controls.push_back(AddControl(NewPanel(), id));
    Record().Equip[kEquipSlotPran].wItemId = 110;
    const uint16_t pran = kOwnId + kFirstPranId;
    Spawn(Near(pran));
    ASSERT_EQ(world->m_pOwnPran, Find(pran));
    Remove(pran, 0);
    // The scene's pointer has to be cleared together with the slot, or it would go on naming a
    // character that has left.
    EXPECT_EQ(world->m_pOwnPran, nullptr);
    EXPECT_EQ(Find(pran), nullptr);
    for (SPanel* control : controls) EXPECT_EQ(control->m_bVisible, 0);
    ASSERT_FALSE(world->portraits.empty());
    EXPECT_EQ(world->portraits.back(), (std::array<int, 3>{93, 100, 0}));
}

TEST_F(SpawnTest, TheOwnPransBirthTakesTheCamera) {
    JCamera* camera = app.m_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    const int saved = g_Options.Pran;
    g_Options.Pran = 1;
    SpawnFields pran = Near(kOwnId + kFirstPranId);
    pran.appear_flags = 2;
    Spawn(pran);
    // The option is put back before the ASSERT, because a failed ASSERT leaves the test at once
    // and would skip a later restore.
    g_Options.Pran = saved;
    ASSERT_NE(world->m_pOwnPran, nullptr);
    EXPECT_EQ(camera->m_pTarget, world->m_pOwnPran);
    EXPECT_EQ(g_nCameraCompanionMode, 1) << "the birth flag the talk end reads";
    g_nCameraCompanionMode = 0;
    camera->m_pTarget = nullptr;
}

TEST_F(SpawnTest, ACharacterLeavingAtOnceTakesTheCameraOffItself) {
    JCamera* camera = app.m_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    for (uint16_t id : {3000, 3001}) {
        SpawnFields fields = Near(id);
        fields.name = "12";
        Spawn(fields);
    }
    camera->m_pTarget = Find(3001);
    Remove(3000, 0);
    EXPECT_EQ(camera->m_pTarget, Find(3001)) << "another character leaving keeps the camera";
    Remove(3001, 1);
    EXPECT_EQ(camera->m_pTarget, Find(3001)) << "a fading character is still there";
    Spawn(Near(3002));
    camera->m_pTarget = Find(3002);
    // Kind 0 gives up the slot immediately, so the camera may not keep its pointer. With kind 1
    // the character still stands there while it fades, and the pointer remains good.
    Remove(3002, 0);
    EXPECT_EQ(camera->m_pTarget, nullptr);
}

TEST_F(SpawnTest, ComingAndGoingRaiseTheRefreshFlagsAndTheOwnReactionEndsInABattle) {
    // Both marks are lowered by hand before each step, since the code under test raises them and
    // the arrival would otherwise hide what the departure does.
    TooltipStale = 0;
    world->m_bBattleNewCharacters = 0;
    Spawn(Near(20));
    EXPECT_EQ(TooltipStale, 1);
    EXPECT_EQ(world->m_bBattleNewCharacters, 1);
    TooltipStale = 0;
    world->m_bBattleNewCharacters = 0;
    Remove(20, 0);
    EXPECT_EQ(TooltipStale, 1);
    EXPECT_EQ(world->m_bBattleNewCharacters, 1);

    own->m_sHitReaction = 27;
    Spawn(Near(kOwnId));
    EXPECT_EQ(own->m_sHitReaction, 27) << "outside a battle";
    g_bBattleRunning = 1;
    Spawn(Near(kOwnId));
    EXPECT_EQ(own->m_sHitReaction, -1);
}

TEST_F(SpawnTest, TeamBattlePlayersTakeTheirMemberValueFromTheMapOrTheRoomsExtraLimit) {
    const BattlefieldRecord saved[kBattlefieldCount] = {g_Battlefield[0], g_Battlefield[1], g_Battlefield[2],
                                                        g_Battlefield[3]};
    g_Battlefield[2].nNumber = 2;
    g_Battlefield[2].nField80[1] = 0x1234;
    world->m_BattleRoom.Header[47] = 1;
    world->m_nBattleRoomKind = 2;
    g_bBattleRunning = 1;
    // Player 10 is found in the map and keeps its 7. Player 11 is not, so its value comes from the
    // battlefield record, where 0x1234 cut to its low byte is 0x34. That value is also entered in
    // the map.
    world->m_BattleMemberMap[10] = 7;
    Spawn(Near(10));
    Spawn(Near(11));
    std::copy(std::begin(saved), std::end(saved), g_Battlefield);
    ASSERT_NE(Find(10), nullptr);
    ASSERT_NE(Find(11), nullptr);
    EXPECT_EQ(Find(10)->m_nBattleMemberValue, 7);
    EXPECT_EQ(Find(11)->m_nBattleMemberValue, 0x34);
    EXPECT_EQ(world->m_BattleMemberMap[11], 0x34);
}

TEST_F(SpawnTest, ASpawnStopsWhatTheCharactersEffectHandlesRan) {
    SpawnFields fields = Near(3000);
    fields.name = "12";
    Spawn(fields);
    JHuman* human = Find(3000);
    ASSERT_NE(human, nullptr);
    human->m_EffectHandles[2][3] = 40;
    human->m_SecondEffectHandles[5][19] = 41;
    // The same id comes again, so the same object is set up once more and the pointer from before
    // stays usable. Handles left from its earlier life must not remain, or the effects they name
    // would go on running on the new arrival.
    Spawn(fields);
    EXPECT_EQ(human->m_EffectHandles[2][3], kNoHandle);
    EXPECT_EQ(human->m_SecondEffectHandles[5][19], kNoHandle);
}

// ---- party marks ----

TEST_F(SpawnTest, PartyMembersGetTheirMarkAndTheMarksAreSent) {
    // The first index is the group and the second the place in it. Character 40 is the leader in
    // group 0 and 41 a plain member in group 2, which gives them different marks, colours and
    // priorities. The out-of-view entry uses the same two indices: arrival clears it and removal
    // sets it.
    world->m_PartyTable.Groups[0].sIds[1] = 40;
    world->m_PartyTable.Groups[0].sLeaderId = 40;
    world->m_PartyTable.Groups[2].sIds[3] = 41;
    world->m_PartyTable.sOutOfView[0][1] = 1;
    SentTypes();
    Spawn(Near(40));
    Spawn(Near(41));
    JHuman* leader = Find(40);
    JHuman* member = Find(41);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(leader->m_byMarkKind, 2);
    EXPECT_EQ(leader->m_dwMarkColour, 0xFF4DABE4u);
    EXPECT_EQ(leader->m_byPriority, 4);
    EXPECT_EQ(leader->m_bPartyMember, 1);
    EXPECT_EQ(world->m_PartyTable.sOutOfView[0][1], 0);
    EXPECT_EQ(member->m_byMarkKind, 8);
    EXPECT_EQ(member->m_dwMarkColour, 0xAAAAFFAAu);
    EXPECT_EQ(member->m_byPriority, 3);
    EXPECT_EQ(world->party_rows, 2);

    const std::vector<test_support::PeerFrame> sent = sink->Drain();
    ASSERT_EQ(sent.size(), 2u);
    int32_t named = 0;
    // The named character's id follows the 12-byte head. The stored copy is read at the same
    // offset afterwards and holds 0 there, so a later message does not name character 40 again.
    std::memcpy(&named, sent[0].plain.data() + 12, sizeof(named));
    EXPECT_EQ(sent[0].type, 0x3038);
    EXPECT_EQ(sent[0].size, 40);
    EXPECT_EQ(named, 40);
    int32_t kept = -1;
    std::memcpy(&kept, world->m_PartyMarkMessage + 12, sizeof(kept));
    EXPECT_EQ(kept, 0) << "the stored marks name nobody afterwards";

    Remove(41, 0);
    EXPECT_EQ(world->m_PartyTable.sOutOfView[2][3], 1);
}

// ---- auras ----

TEST_F(SpawnTest, AurasByEdition) {
    std::unique_ptr<EffectManager> effects;
    if (g_pEffectManager == nullptr) effects = std::make_unique<EffectManager>();
    g_pEffectManager->m_pTables->MobEffect[12].Ani1Effect1 = 1512;
    g_pEffectManager->m_pTables->MobEffect[12].Ani1Effect2 = 1514;
    g_pEffectManager->m_pTables->MobEffect[13].Ani1Effect1 = 1510;
    g_pEffectManager->m_pTables->MobEffect[13].Ani1Effect2 = 1514;
    // The table gives the two auras of a mob, and the edition decides which of them are exchanged.
    // Edition 1 keeps 1512 and 1514, edition 0 turns them into 1529 and 1531, and edition 8
    // exchanges 1510 and 1514 but leaves 1512 alone.
    const struct {
        int edition;
        const char* mob;
        int16_t first, second;
    } cases[] = {{0, "12", 1529, 1531}, {1, "12", 1512, 1514}, {8, "13", 1530, 1531}, {8, "12", 1512, 1531}};
    uint16_t id = 3000;
    for (const auto& c : cases) {
        g_nEdition = c.edition;
        SpawnFields fields = Near(++id);
        fields.name = c.mob;
        fields.aura = 0x0203;
        Spawn(fields);
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->m_sAura[0], c.first) << c.edition << " " << c.mob;
        EXPECT_EQ(Find(id)->m_sAura[1], c.second) << c.edition << " " << c.mob;
        // For a monster the record's aura field is not an effect number: its low byte is the
        // level, so 0x0203 gives 3.
        EXPECT_EQ(Find(id)->m_byAuraLevel, 3);
    }
    // Players carry their weapon aura from the record.
    g_nEdition = 0;
    SpawnFields player = Near(9);
    // For a player the same field is the effect itself. 1513 is exchanged for 1530 in edition 0,
    // and no second aura or level comes with it.
    player.aura = 1513;
    Spawn(player);
    EXPECT_EQ(Find(9)->m_sAura[0], 1530);
    EXPECT_EQ(Find(9)->m_sAura[1], 0);
    EXPECT_EQ(Find(9)->m_byAuraLevel, 0);
    std::memset(g_pEffectManager->m_pTables->MobEffect, 0, sizeof(g_pEffectManager->m_pTables->MobEffect));
}

TEST_F(SpawnTest, FixedArenaPointsAndAuraPositions) {
    g_ArenaPoints = {{500, 500, 1}, {330, 320, 77}};
    g_AuraPositions[1] = {{1, 1, 0}, {2, 2, 0}, {340, 320, 0}};
    world->m_cEventMode1094 = 2;
    SpawnFields fields = Near(3000);
    fields.name = "12";
    fields.hp = 0;
    Spawn(fields);
    fields.hp = 40;
    fields.appear_flags = 1;
    // 330.7 still matches the point at 330, though rounding would give 331. It is the second entry
    // of the list, hence index 1 and the value 77. The first spawn at 310 matched no point.
    fields.x = 330.7f;
    Spawn(fields);
    JHuman* monster = Find(3000);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_cArenaPoint, 1);
    EXPECT_EQ(monster->m_nArenaValue, 77);
    EXPECT_EQ(monster->m_dwStillUntil, GameTime() + 5000);
    // Kind 2 usually leaves ten seconds of fade. On an arena point the slot is freed at once.
    Remove(3000, 2);
    EXPECT_EQ(Find(3000), nullptr) << "removed at once from an arena point";

    SpawnFields marker = Near(3001);
    marker.name = "12";
    marker.items[0] = 221;
    // The position matches the third entry, index 2, so the aura is 91 + 2 = 93.
    marker.x = 340.2f;
    Spawn(marker);
    ASSERT_NE(Find(3001), nullptr);
    EXPECT_EQ(Find(3001)->m_sAura[0], 93) << "91 + the position's index in its list";
    g_ArenaPoints.clear();
    g_AuraPositions[1].clear();
    world->m_cEventMode1094 = -2;
}

// ---- one value of a character in view ----

TEST_F(SpawnTest, SmallMessagesChangeOneValue) {
    Spawn(Near(9));
    JHuman* human = Find(9);
    ASSERT_NE(human, nullptr);

    test_support::ByteWriter relation;
    relation.U32(9);
    // The message has 32 bits for the value and the character keeps the low byte: 0x1234 becomes
    // 0x34.
    relation.U32(0x1234);
    Deliver(test_support::WithHead(0x101C, 0, 0, relation.Data()));
    EXPECT_EQ(human->m_byRelation, 0x34);
    std::vector<uint8_t> wrong = test_support::WithHead(0x101C, 0, 0, relation.Data());
    // The message is 20 bytes long, a head of 12 and a body of 8, and now states 19. The relation
    // is set to 0 first, so 0x34 could come back only if the message were taken.
    wrong[0] = 19;
    human->SetRelationFlag(0);
    Deliver(wrong);
    EXPECT_EQ(human->m_byRelation, 0) << "0x101C of another size is ignored";

    test_support::ByteWriter own_relation;
    own_relation.U32(kOwnId);
    own_relation.U32(7);
    Deliver(test_support::WithHead(0x101C, 0, 0, own_relation.Data()));
    EXPECT_EQ(world->m_byOwnRelation, 7);

    test_support::ByteWriter values;
    values.U16(9);
    values.U16(0xBEEF);
    values.U8(3);
    Deliver(test_support::WithHead(0x1027, 0, 0, values.Data()));
    EXPECT_EQ(human->m_wDisplayValue, 0xBEEF);
    EXPECT_EQ(human->m_byAttackFlags, 3);

    test_support::ByteWriter band;
    band.U32(kOwnId);
    // As a whole this count is 65542, and its low 16 bits are 6. The record stores 6, while the
    // band is chosen from the full number.
    band.U32(0x10006);
    Deliver(test_support::WithHead(0x1034, 0, 0, band.Data()));
    EXPECT_EQ(Record().sBandCount, 6);
    EXPECT_EQ(own->m_byBand, 4) << "the band reads the whole count, the record its low 16 bits";

    // Ids beyond 16 bits name nobody.
    test_support::ByteWriter far;
    // The low 16 bits of this id are 9, the character in view. Cutting the id short would change
    // the wrong character.
    far.U32(0x10009);
    far.U32(8);
    Deliver(test_support::WithHead(0x1034, 0, 0, far.Data()));
    EXPECT_NE(human->m_byBand, 4);
}

TEST_F(SpawnTest, VehicleGoneReleasesItsRidersAndIsTakenAtAnySize) {
    JVehicle vehicle;
    // The vehicle's key is 4 but it stands in slot 2, and the rider carries the slot number. The
    // message names the key, so the vehicle is found by 4 and its riders by 2; equal numbers would
    // hide a mix-up of the two.
    vehicle.m_cKey = 4;
    world->m_pVehicles[2] = &vehicle;
    SpawnFields rider = Near(9);
    rider.vehicle_key = 2;
    Spawn(rider);
    ASSERT_NE(Find(9), nullptr);
    Find(9)->m_byRideState = 1;
    test_support::ByteWriter key;
    key.U16(4);
    key.U16(0);
    EXPECT_EQ(Deliver(test_support::WithHead(0x105C, 0, 0, key.Data())), 1);
    EXPECT_EQ(Find(9)->m_byRideState, 0) << "riders of the vehicle's slot number are released";
    EXPECT_EQ(vehicle.m_sRouteState, -1) << "its trip starts again";
    EXPECT_EQ(vehicle.m_cWaypoint, 0);
    // This message ends after its head. Deliver copies it into a zeroed buffer, so the key reads
    // as 0, which is not this vehicle's.
    std::vector<uint8_t> shortOne = test_support::WithHead(0x105C, 0, 0, {});
    EXPECT_EQ(Deliver(shortOne), 1);
    // The vehicle is a local object, so the scene must let go of it before the test returns and
    // the world is torn down.
    world->m_pVehicles[2] = nullptr;
}

}  // namespace
}  // namespace field_messages_test
