// The zone's vehicles (placed in ten slots, moved with the own character riding, their states),
// the zone records, the time limits, the second buff set, the status-panel event's phases, the
// speed limit, the version notice, the premium values and the chosen quest reward.
#include <gmock/gmock.h>

#include <array>

#include "base/world_entry.h"
#include "battle_fixture.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "frame/object_manager.h"
#include "platform/system/system.h"
#include "world/jvehicle.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace wt = test_support::war_type;
using testing::ElementsAre;

// Builds vehicle messages, counts slots by key and undoes what the messages leave in global
// tables. The tests deliver a message and then read the world, the controls or the recorded calls
// of the battle fixture.
class VehicleZoneTest : public BattleTest {
protected:
    void TearDown() override {
        // Premium values, item abilities and the speed cap are globals, so without these resets
        // one test's messages would change the starting state of the next.
        g_nPremiumValues[0] = g_nPremiumValues[1] = g_nPremiumValues[2] = 0;
        // Ids 10 to 69 are the items that the speed-limit message writes. If the handler's range
        // changes, this loop has to follow it.
        for (int id = 10; id <= 69; ++id) g_ItemList[id].sBaseAbility46 = 0;
        g_nSpeedCap = 0;
        BattleTest::TearDown();
    }
    // In these tests kind 1 places a vehicle and kind 0 moves it, while 3 and 255 are refused. The
    // defaults give a placement at (100, 200) in state 0.
    static std::vector<uint8_t> Vehicle(uint16_t index, uint8_t kind, int32_t x = 100, int32_t z = 200,
                                        int16_t state = 0) {
        ts::VehicleFields f;
        f.index = index;
        f.kind = kind;
        f.x = x;
        f.z = z;
        f.state = state;
        return ts::VehicleMessage(f);
    }
    // Empty slots are skipped. The count tells a vehicle placed again in its own slot (1) from one
    // that took a second slot (2).
    int SlotsWithKey(int key) {
        int n = 0;
        for (JVehicle* v : world->m_pVehicles) n += v != nullptr && v->m_cKey == key ? 1 : 0;
        return n;
    }
};

TEST_F(VehicleZoneTest, AVehicleIsPlacedInTheFirstFreeSlotAndABadIndexOrSizeOrKindPlacesNothing) {
    // Four separate reasons to refuse: index 15, a message cut or padded to 27 bytes, and the
    // kinds 3 and 255. All slots must stay null, so a refused message may not even allocate a
    // vehicle.
    for (auto bad : {Vehicle(15, 1), ts::Resized(Vehicle(3, 1), 27), Vehicle(3, 3), Vehicle(3, 255)})
        Deliver(bad);
    EXPECT_THAT(world->m_pVehicles, testing::Each(nullptr));

    // The start height comes from the vehicle's route record.
    VehicleInfoRecord route{};
    // The height is not part of the message. The route table is addressed by vehicle index, so
    // index 3 reads the record at 3 * sizeof(route).
    route.fStartHeight = 12.5f;
    std::memcpy(g_VehicleInfo + 3 * sizeof(route), &route, sizeof(route));
    // Waiting for vehicle 3 before it arrives makes the reset to -1 below visible.
    world->m_nPendingVehicleWarp = 3;
    Deliver(Vehicle(3, 1, 100, 200));
    ASSERT_NE(world->m_pVehicles[0], nullptr);
    EXPECT_EQ(world->m_pVehicles[0]->m_cKey, 3);
    EXPECT_FLOAT_EQ(world->m_pVehicles[0]->m_fX, 100);
    EXPECT_FLOAT_EQ(world->m_pVehicles[0]->m_fHeight, 12.5f);
    EXPECT_EQ(world->m_nPendingVehicleWarp, -1);
    // The same index reuses slot 0: x goes from 100 to 140 and no second slot gets key 3.
    Deliver(Vehicle(3, 1, 140, 200));
    EXPECT_EQ(SlotsWithKey(3), 1) << "the slot of the index is placed again";
    EXPECT_FLOAT_EQ(world->m_pVehicles[0]->m_fX, 140);
}

TEST_F(VehicleZoneTest, WithTenSlotsOfOtherIndexesNoVehicleIsPlaced) {
    for (int slot = 0; slot < kVehicleSlots; ++slot) {
        world->m_pVehicles[slot] = new JVehicle;
        // The keys run from 2 to 11, so no slot is empty and none matches index 1, which leaves
        // the message nowhere to go.
        world->m_pVehicles[slot]->m_cKey = static_cast<int8_t>(slot + 2);
    }
    Deliver(Vehicle(1, 1));
    EXPECT_EQ(SlotsWithKey(1), 0);
    // The slot still holds an object here. A key of -1 marks it as free just as a null pointer
    // does.
    world->m_pVehicles[4]->m_cKey = -1;
    Deliver(Vehicle(1, 1));
    EXPECT_EQ(world->m_pVehicles[4]->m_cKey, 1) << "a freed slot is taken";
}

TEST_F(VehicleZoneTest, AMoveTakesEverySlotOfTheIndexAndTheRidingOwnCharacterAlong) {
    Deliver(Vehicle(4, 1, 100, 200));
    world->m_pVehicles[1] = new JVehicle;
    // The second slot is filled by hand, because a second placement message for index 4 would
    // reuse slot 0.
    world->m_pVehicles[1]->m_cKey = 4;
    own->m_cVehicleKey = 4;
    // The character stands 5 and 3 units away from the vehicle at (100, 200). The move to (110,
    // 230) adds 10 and 30, giving (115, 233), so the rider keeps its offset instead of jumping to
    // the vehicle's position.
    world->m_fServerPosX = 105;
    world->m_fServerPosZ = 203;
    Deliver(Vehicle(4, 0, 110, 230, 1));
    EXPECT_FLOAT_EQ(world->m_pVehicles[0]->m_fToX, 110);
    EXPECT_FLOAT_EQ(world->m_pVehicles[1]->m_fToZ, 230);
    EXPECT_FLOAT_EQ(world->m_fServerPosX, 115);
    EXPECT_FLOAT_EQ(world->m_fServerPosZ, 233);
    EXPECT_EQ(world->m_pVehicles[1]->m_sRouteState, 1) << "state 1 on the slot found last";
    EXPECT_EQ(own->m_byRideState, 1) << "the riders take the state";

    // Key 0 means on foot. The message still names vehicle 4, so it shows that position and ride
    // state depend on the character's own key.
    own->m_cVehicleKey = 0;
    Deliver(Vehicle(4, 2, 120, 230, 3));
    EXPECT_FLOAT_EQ(world->m_fServerPosX, 115) << "not riding";
    EXPECT_EQ(own->m_byRideState, 1) << "characters on foot keep theirs";
}

TEST_F(VehicleZoneTest, ZoneRecordsClearTheirCountersAndSetTheZonesEnd) {
    std::array<std::array<uint8_t, 20>, 5> records{};
    for (auto& r : records) r.fill(0x11);
    Show(AddControl(NewPanel(), 15728), true);
    SetGameTime(5000);
    // The records lie one after another, 20 bytes apiece. Offsets 18 and 99 are counter bytes at
    // the end of the first and last record and are zeroed, while offset 97 keeps the sent 0x11.
    // The end time is 5000 + 30 * 1000 = 35000 ms.
    Deliver(ts::ZoneRecordsMessage(records, 30));
    EXPECT_EQ(world->m_ZoneRecords[0], 0x11);
    EXPECT_EQ(world->m_ZoneRecords[18], 0);
    EXPECT_EQ(world->m_ZoneRecords[99], 0);
    EXPECT_EQ(world->m_ZoneRecords[97], 0x11);
    EXPECT_EQ(world->m_dwZoneCountdownEnd, 35000u);
    EXPECT_EQ(g_bFactionZone, 1);
    EXPECT_FALSE(IsShown(15728));
    world->m_dwZoneCountdownEnd = 0;
    // The end is set to 0 first, so a message of 112 bytes that was wrongly accepted would show up
    // as a new end time.
    Deliver(ts::Resized(ts::ZoneRecordsMessage(records, 30), 112));
    EXPECT_EQ(world->m_dwZoneCountdownEnd, 0u);
}

TEST_F(VehicleZoneTest, TimeLimitsShowWholeMinutes) {
    world->m_pWnd16897Controls[0] = AddText(16900);
    world->m_pWnd16897Controls[1] = AddText(16901);
    // Seconds are divided by 60 and the rest is dropped: 119 gives 1 and 7200 gives 120. The
    // manager keeps the undivided 119.
    Deliver(ts::Int32Message(wt::kTimeLimits, {119, 7200}));
    EXPECT_EQ(TextOf(16900), "1 T79");
    EXPECT_EQ(TextOf(16901), "120 T79");
    EXPECT_EQ(Manager().m_nTimeLimits[0], 119);
}

TEST_F(VehicleZoneTest, TheSecondBuffSetShowsTheLatestEndFirstInItsOwnColours) {
    auto* panel = AddControl(NewPanel(), 10654);
    std::vector<SPanel*> icons, frames;
    for (int at = 0; at < 6; ++at) {
        icons.push_back(AddControl(NewPanel(), 10657 + at));
        frames.push_back(AddControl(NewPanel(), 10689 + at));
    }
    // The category in this field picks the colours: 3, 5 and 150 have their own, 1 falls back to
    // the default.
    Skill(40).nField224 = 3;
    Skill(41).nField224 = 5;
    Skill(42).nField224 = 150;
    Skill(43).nField224 = 1;
    // The end times are the server's seconds: what is left counts from the server's now.
    platform::SetWallClockSource([] { return int64_t{1'700'000'000}; });
    // Wall clock plus offset makes the server's now 10, so an end of 100 leaves 90 seconds and an
    // end of 300 leaves 290.
    ServerClockOffset = -1'699'999'990;
    // Empty ids are sorted by their end too: the third entry has id 0 but end 900, so it comes
    // first and its icon is hidden. Skills 41 and 42 both end at 300 and stay in the order sent.
    Deliver(ts::SecondBuffSetMessage({40, 41, 0, 42, 43, 0}, {100, 300, 900, 300, 50, 0}));
    platform::SetWallClockSource({});
    ServerClockOffset = 0;
    EXPECT_THAT(Manager().m_wSecondBuffShown, ElementsAre(0, 41, 42, 40, 43, 0)) << "ties keep their order";
    EXPECT_THAT(Manager().m_nSecondBuffLeft, ElementsAre(90, 290, 890, 290, 40, 0));
    EXPECT_FALSE(IsShown(10657));
    EXPECT_EQ(icons[1]->m_Sprite.dwColor, 0xFFAA00FFu);
    EXPECT_EQ(frames[2]->m_Sprite.dwColor, 0xFF88AA88u) << "categories from 6 on, without a limit";
    EXPECT_EQ(icons[3]->m_Sprite.dwColor, 0xFFFF0000u);
    EXPECT_EQ(frames[4]->m_Sprite.dwColor, 0xFFCCCCCCu) << "category 1 has no colour of its own";
    EXPECT_TRUE(IsShown(10654));
    Deliver(ts::SecondBuffSetMessage({}, {}));
    EXPECT_FALSE(IsShown(10654));
    EXPECT_FALSE(panel->m_bVisible);
    // The empty set before this cleared the ids, so an id of 0 proves that the 47-byte message was
    // dropped and 40 not stored.
    Deliver(ts::Resized(ts::SecondBuffSetMessage({40}, {1}), 47));
    EXPECT_EQ(Manager().m_wSecondBuffIds[0], 0);
}

TEST_F(VehicleZoneTest, EventPhasesStartTheStatusPanelOrEndTheEventWindows) {
    for (int id : {28913, 28895, 24945, 18645, 28870}) Show(AddControl(NewPanel(), id), true);
    world->m_pWnd28932 = AddControl(NewPanel(), 28932);
    world->m_dwTimedGaugeLength = 5000;
    SetGameTime(8000);
    // Phase 2 stores 30 seconds as 30000 ms together with the current tick, and closes some of the
    // event windows. Panel 28870 stays open until phase 4.
    Deliver(ts::Int32Message(wt::kEventPhase, {2, 30}));
    EXPECT_EQ(world->m_nStatusEventPhase, 2);
    EXPECT_THAT(battle->TakeCalls(), ElementsAre("ShowStatusPanel()"));
    EXPECT_EQ(world->m_dwStatusCountdown, 30000u);
    EXPECT_EQ(world->m_dwStatusCountdownTick, 8000u);
    EXPECT_FALSE(IsShown(28913));
    EXPECT_FALSE(IsShown(18645));
    EXPECT_TRUE(IsShown(28870));

    Deliver(ts::Int32Message(wt::kEventPhase, {4, 0}));
    EXPECT_FALSE(IsShown(28870));
    EXPECT_EQ(world->m_dwTimedGaugeLength, 0u);
    // Values on either side of the valid phases must leave phase 4 in place.
    for (int32_t bad : {-1, 6}) Deliver(ts::Int32Message(wt::kEventPhase, {bad, 30}));
    EXPECT_EQ(world->m_nStatusEventPhase, 4);
    Deliver(ts::HeaderOnly(wt::kEventReset));
    EXPECT_EQ(world->m_nStatusEventPhase, 0);
}

TEST_F(VehicleZoneTest, TheSpeedLimitSlowsTheWalkAndTheItemsForGood) {
    world->m_nMoveSpeed = 60;
    Deliver(ts::Int32Message(wt::kSpeedLimit, {0}));
    EXPECT_EQ(world->m_nMoveSpeed, 60);
    // Limit 1 lowers the walk from 60 to 45 and writes 45 to the items. Items 69 and 70 check the
    // upper end of the range.
    Deliver(ts::Int32Message(wt::kSpeedLimit, {1}));
    EXPECT_EQ(g_nSpeedCap, 1);
    EXPECT_EQ(world->m_nMoveSpeed, 45);
    EXPECT_EQ(g_ItemList[10].sBaseAbility46, 45);
    EXPECT_EQ(g_ItemList[69].sBaseAbility46, 45);
    EXPECT_EQ(g_ItemList[70].sBaseAbility46, 0);
    Deliver(ts::Int32Message(wt::kSpeedLimit, {0}));
    EXPECT_EQ(g_ItemList[10].sBaseAbility46, 45) << "nothing restores them";
}

// The limit the world server sets is the one the later attributes and the own spawn obey, as the
// one character selection set.
TEST_F(VehicleZoneTest, TheWorldsSpeedLimitCapsTheAttributesThatFollow) {
    Deliver(ts::Int32Message(wt::kSpeedLimit, {1}));
    Deliver(ts::CharacterAttributesMessage({.speed = 60}));
    EXPECT_EQ(world->m_pMyHuman->m_cMoveSpeed, 45);
    EXPECT_EQ(world->m_nMoveSpeed, 45);
    Deliver(ts::Int32Message(wt::kSpeedLimit, {0}));
    // Lifting the limit does not raise the speed by itself in this test: a fresh attributes
    // message brings the 60.
    Deliver(ts::CharacterAttributesMessage({.speed = 60}));
    EXPECT_EQ(world->m_pMyHuman->m_cMoveSpeed, 60) << "a lifted limit caps nothing";
}

TEST_F(VehicleZoneTest, ADifferentVersionStartsTheQuittingCountdownAndAnEqualOneNothing) {
    g_Options.Version = 12;
    Deliver(ts::Int32Message(wt::kClientVersion, {12}));
    EXPECT_EQ(world->m_dwExitCountdownStart, 0u);
    // A game time other than 0 is needed to tell a started countdown from the idle value 0.
    SetGameTime(9000);
    Deliver(ts::Int32Message(wt::kClientVersion, {13}));
    EXPECT_EQ(Notice(), "T1120");
    EXPECT_EQ(world->m_dwExitCountdownStart, 9000u);
    EXPECT_EQ(world->m_bExitQuit, 1);
}

TEST_F(VehicleZoneTest, PremiumValuesAndTheChosenRewardReachTheirWindows) {
    Deliver(ts::Int32Message(wt::kPremiumValues, {1, 2, 3}));
    EXPECT_THAT(g_nPremiumValues, ElementsAre(1, 2, 3));
    AddControl(NewPanel(), 12303);
    Deliver(ts::Int32Message(wt::kQuestRewardChoice, {2}));
    EXPECT_EQ(world->m_nPendingRewardQuest, 2);
    EXPECT_TRUE(IsShown(12303));
    // The calls of both messages are taken at once, so this also checks their order.
    EXPECT_THAT(battle->TakeCalls(), ElementsAre("RefreshPremiumShopPage()", "ShowQuestRewardChoice()"));
}

}  // namespace
}  // namespace field_messages_test
