// Buff records: the short forms expanded at their exact sizes, ids no skill has, the effects and
// sounds of the buffs, the remaining time on the server's clock, the own icon bar with its order
// and colours, the menu lock closing the service windows, and what the abilities do to a character
// (held, frozen, hidden, dismounted) and to the own movement.
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <memory>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/world_entry.h"
#include "field/messages/buff_messages.h"
#include "frame/event_translator.h"
#include "object_update_fixture.h"
#include "platform/system/system.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "world/jvehicle.h"

namespace field_messages_test {
namespace {

using test_support::BuffFields;
using testing::ElementsAre;
using testing::IsEmpty;

// Unix time in seconds. The wall clock is pinned to it, so a remaining time comes out as an exact
// number and does not depend on when the test runs.
constexpr int64_t kNow = 1'700'000'000;
constexpr auto kLater = static_cast<uint32_t>(kNow + 60);
constexpr uint16_t kOther = 30;

// Fixture with the own character and one other character in view, on a fixed clock. The tests
// write skill records, deliver buff messages through the handler and then read the state left in
// the characters, the world and the recorded moves.
class BuffTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        platform::SetWallClockSource([] { return kNow; });
        // With an offset of 0 the server's clock equals the pinned wall clock, so kLater is
        // exactly 60 seconds away. A test that needs the two clocks apart sets its own offset
        // afterwards.
        ServerClockOffset = 0;
        SpawnNear(kOwnId);
        other = SpawnNear(kOther);
        ASSERT_NE(other, nullptr);
    }
    void TearDown() override {
        // The clock source, the offset and the hidden flag are globals that outlive the test
        // object. They are put back here so that the next test does not start with them.
        platform::SetWallClockSource({});
        ServerClockOffset = 0;
        g_bBuffBarHidden = 0;
        UpdateTest::TearDown();
    }
    // A buff skill giving `ability` (0 none), with its effect and its category.
    static SkillRecord& Buff(int id, int ability, int effect = 0, int category = 0) {
        // Ability slot 0 alone is written, with the value 1 when there is an ability. The record
        // is returned by reference so that a test can set further fields on the stored skill, such
        // as a sound or another value.
        SkillRecord& skill = Skill(id);
        skill.nBuffAbility[0] = ability;
        skill.nBuffValue[0] = ability != 0 ? 1 : 0;
        skill.nField408 = effect;
        skill.nField224 = category;
        return skill;
    }
    // A record of `id` whose first entries hold the skills, ending a minute from now.
    static BuffFields Fields(uint16_t id, std::initializer_list<int16_t> skills) {
        BuffFields fields{.id = id};
        size_t i = 0;
        for (int16_t skill : skills) {
            // Both statements must use the same index, so the increment stands in the second one.
            // The list may hold at most 60 skills, the number of entries in a record; nothing here
            // checks that.
            fields.skills[i] = skill;
            fields.ends[i++] = kLater;
        }
        return fields;
    }
    void Buffs(uint16_t id, std::initializer_list<int16_t> skills) {
        // This sends the whole record, which plays no sound. It replaces the complete buff list,
        // so an empty list takes off whatever the character had; the tests use that as a reset
        // between steps.
        Deliver(test_support::BuffRecordMessage(Fields(id, skills)));
    }
    // The own icon bar: 60 icons, 60 frames and the bar itself.
    void BuildBar() {
        // The three id ranges must stay apart: the bar is 8256, the icons run from 18433 to 18492
        // and the frames from 18497 to 18556. Row 0 of the slots holds the icons and row 1 the
        // frames, both at the same index.
        world->m_pBuffWnd = AddControl(NewPanel(), 8256);
        for (int j = 0; j < 60; ++j) {
            world->m_pBuffSlots[0][j] = AddControl(NewPanel(), 18433 + j);
            world->m_pBuffSlots[1][j] = AddControl(NewPanel(), 18497 + j);
        }
    }
    SPanel* Icon(int j) { return dynamic_cast<SPanel*>(world->m_pBuffSlots[0][j]); }
    SPanel* Frame(int j) { return dynamic_cast<SPanel*>(world->m_pBuffSlots[1][j]); }
    static int32_t Duration(const JHuman& human, int effect) {
        // A slot counts as running when its start time is not 0, so an effect id left behind in a
        // stopped slot is not taken for a live one. The result is in milliseconds, and -1 means
        // that no such effect runs.
        for (const HumanEffectSlot& slot : human.m_EffectSlots)
            if (slot.nEffectId == effect && slot.dwStartTime != 0) return slot.nDuration;
        return -1;
    }

    JHuman* other = nullptr;
};

// ---- the record's forms ----

TEST_F(BuffTest, ShortFormsExpandIntoTheWholeRecordAtTheirExactSizeOnly) {
    // All 60 entries get different values, skill 100 + i and end 1000 + i. An entry that lands in
    // the wrong place therefore shows up as a wrong number.
    BuffFields fields{.id = kOther};
    for (size_t i = 0; i < 60; ++i) {
        fields.skills[i] = static_cast<int16_t>(100 + i);
        fields.ends[i] = static_cast<uint32_t>(1000 + i);
    }
    std::vector<size_t> short_entries(40);
    for (size_t i = 0; i < 40; ++i) short_entries[i] = i;
    // The entries are the places in the whole record that a form fills. The sizes fit a 12-byte
    // header and 6 bytes an entry: 12 + 2 x 6 = 24 and 12 + 40 x 6 = 252. Three entries come to 30
    // bytes, and that form is 32 long.
    const struct {
        const char* name;
        std::function<std::vector<uint8_t>(const BuffFields&)> build;
        size_t size;
        std::vector<size_t> entries;
    } cases[] = {
        {"0x106F", test_support::BuffRecordMiniMessage, 24, {0, 20}},
        {"0x1070", test_support::BuffRecordSmallMessage, 32, {0, 20, 40}},
        {"0x106E", test_support::BuffRecordShortMessage, 252, short_entries},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> message = c.build(fields);
        ASSERT_EQ(message.size(), c.size) << c.name;
        MSG_BuffRecord record;
        for (size_t size : {c.size - 1, c.size + 1}) {
            // The expansion gets a pointer and no length, so it has to go by what the message says
            // of itself. Clearing the buffer first keeps bytes of the previous, longer message
            // from standing behind this one.
            buffer.fill(0);
            const std::vector<uint8_t> off = test_support::Resized(message, size);
            std::memcpy(buffer.data(), off.data(), off.size());
            EXPECT_FALSE(ExpandBuffRecord(buffer.data(), &record)) << c.name << " of " << size << " bytes";
        }
        buffer.fill(0);
        std::memcpy(buffer.data(), message.data(), message.size());
        ASSERT_TRUE(ExpandBuffRecord(buffer.data(), &record)) << c.name;
        // The sender is kept while type and size become those of the whole record, so the code
        // behind the expansion needs to know one layout only.
        EXPECT_EQ(record.Header.SenderId, kOther);
        EXPECT_EQ(record.Header.Type, kMsgObjectBuffs);
        EXPECT_EQ(record.Header.Size, sizeof(MSG_BuffRecord));
        for (size_t i = 0; i < 60; ++i) {
            // Entries the form does not carry must come out as 0 for both skill and end, which
            // reads as no buff. For the 24-byte form that is all but entries 0 and 20.
            const bool carried = std::find(c.entries.begin(), c.entries.end(), i) != c.entries.end();
            EXPECT_EQ(record.sId[i], carried ? fields.skills[i] : 0) << c.name << " entry " << i;
            EXPECT_EQ(record.dwEnd[i], carried ? fields.ends[i] : 0u) << c.name << " entry " << i;
        }
    }
}

TEST_F(BuffTest, TheWholeRecordIsSilentAtItsOwnSizeAndTheShortFormsSoundTheirBuffs) {
    // Declared before the sound manager so that it is destroyed after it. The two list files must
    // also be written before LoadSoundLists is called.
    test_support::RecordingSoundBackend backend;
    ASSERT_TRUE(Write("Sound/soundlist.bin", test_support::SoundListFile({{7, "Sound\\buff.wav"}})));
    ASSERT_TRUE(Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({})));
    FModLink link;
    link.now = [] { return GameTime(); };
    link.sound_volume = [] { return 100; };
    FModManager sound(nullptr, link);
    ASSERT_EQ(sound.LoadSoundLists(), 1);
    // The skill ties the two results together: effect 40 is looked for on the character, and sound
    // 7 is the entry written to the sound list above.
    Buff(500, 0, 40).nField372 = 7;
    const BuffFields fields = Fields(kOther, {500});
    const struct {
        const char* name;
        std::vector<uint8_t> message;
        std::vector<int> volumes;
    } cases[] = {
        {"0x100B", test_support::BuffRecordMessage(fields), {}},
        {"0x106F", test_support::BuffRecordMiniMessage(fields), {178}},
        {"0x1070", test_support::BuffRecordSmallMessage(fields), {178}},
        {"0x106E", test_support::BuffRecordShortMessage(fields), {178}},
    };
    for (const auto& c : cases) {
        // The buff is taken off before each case so that the message puts it on anew. Otherwise
        // the effect of the case before would satisfy the check at the end.
        Buffs(kOther, {});
        ASSERT_FALSE(HasEffect(*other, 40));
        // Channels still playing from the previous case are ended here, so a playing channel found
        // below was started by this message.
        backend.FinishAll();
        Deliver(c.message);
        std::vector<int> volumes;
        for (const auto& channel : backend.channels)
            if (channel.playing) volumes.push_back(channel.volume);
        EXPECT_EQ(volumes, c.volumes) << c.name;
        EXPECT_TRUE(HasEffect(*other, 40)) << c.name;
    }
    Buffs(kOther, {});
    // The whole record is 372 bytes, 12 + 60 x 6. The buffs were cleared just before, so entry 0
    // staying 0 shows that neither of the two messages was applied.
    Deliver(test_support::Resized(test_support::BuffRecordMessage(fields), 371));
    EXPECT_EQ(other->m_Buffs[0], 0) << "a record one byte short is ignored";
    Deliver(test_support::BuffRecordMessage(Fields(9999, {500})));
    EXPECT_EQ(other->m_Buffs[0], 0) << "a character not in view changes nothing";
}

TEST_F(BuffTest, IdsNoSkillHasReadAsNoneAndAnEmptyRecordTakesEveryEffectOff) {
    BuildBar();
    Buff(500, 0, 40);
    Buff(501, 0, 41);
    // An id without a skill is also planted in the old list, so the change from old to new buffs
    // has to cope with one as well. Entry 5 reads 0 afterwards.
    own->m_Buffs[5] = 12000;
    BuffFields fields = Fields(kOwnId, {-5, 12000, 500});
    // Entry 21 lies in the second part of the record. The stored character record splits the list
    // after 20 entries, so it is found again as sBuff2[1], because 21 - 20 = 1.
    fields.skills[21] = 501;
    fields.ends[21] = kLater;
    Deliver(test_support::BuffRecordMessage(fields));
    // A refused id leaves a 0 in its place and the entries behind it do not move up: 500 stays at
    // index 2, both on the character and in its record.
    EXPECT_THAT(std::vector<int16_t>(own->m_Buffs, own->m_Buffs + 6), ElementsAre(0, 0, 500, 0, 0, 0));
    EXPECT_EQ(own->m_Buffs[21], 501);
    EXPECT_THAT(std::vector<int16_t>(Record().sBuff1, Record().sBuff1 + 3), ElementsAre(0, 0, 500));
    EXPECT_EQ(Record().sBuff2[1], 501);
    EXPECT_EQ(Record().dwBuff2End[1], kLater);
    EXPECT_TRUE(HasEffect(*own, 40));
    EXPECT_TRUE(HasEffect(*own, 41));
    EXPECT_EQ(world->m_pBuffWnd->m_bVisible, 1);

    Buffs(kOwnId, {});
    EXPECT_FALSE(HasEffect(*own, 40));
    EXPECT_FALSE(HasEffect(*own, 41));
    for (int j = 0; j < 60; ++j) {
        EXPECT_EQ(Icon(j)->m_bVisible, 0) << j;
        EXPECT_EQ(Frame(j)->m_bVisible, 0) << j;
        EXPECT_EQ(world->m_ActiveBuffs[j], 0) << j;
    }
    EXPECT_EQ(world->m_pBuffWnd->m_bVisible, 0);
}

// ---- the own icon bar ----

TEST_F(BuffTest, TheIconBarGoesByEndTimeLatestFirstThenPutsHarmfulBuffsBehind) {
    // The first case sorts the ends 100, 300, 300, 200 into entries 1, 2, 3, 0, and the tie keeps
    // 1 before 2. In the second, time alone gives 0, 1, 2, 3; then 0 and 2, with categories 3 and
    // 5, move behind 1 and 3. In the third, entry 0 has category 3 but stays ahead of the empty
    // entry 1.
    const struct {
        const char* name;
        std::vector<int16_t> ids;
        std::vector<uint32_t> ends;
        std::vector<int> categories;
        std::vector<int> order;
    } cases[] = {
        {"equal times keep their order", {1, 2, 3, 4}, {100, 300, 300, 200}, {0, 0, 0, 0}, {1, 2, 3, 0}},
        {"categories above 1 go behind", {1, 2, 3, 4}, {400, 300, 200, 100}, {3, 1, 5, 0}, {1, 3, 0, 2}},
        {"not behind an empty entry", {1, 0}, {400, 300}, {3, 1}, {0, 1}},
    };
    for (const auto& c : cases) {
        MSG_BuffRecord record{};
        int categories[60] = {};
        for (size_t i = 0; i < c.ids.size(); ++i) {
            record.sId[i] = c.ids[i];
            record.dwEnd[i] = c.ends[i];
            categories[i] = c.categories[i];
        }
        int8_t order[60];
        OrderBuffEntries(record, categories, order);
        EXPECT_EQ(std::vector<int>(order, order + c.order.size()), c.order) << c.name;
        // The order covers all 60 places, including the empty ones. Empty entries with equal ends
        // keep their order too, so the last place still names entry 59.
        EXPECT_EQ(order[59], 59) << c.name;
    }
}

TEST_F(BuffTest, TheIconsTakeTheSkillsIconAndTheColoursOfTheirCategory) {
    BuildBar();
    // In bar order: ending sooner one after the other, the categories of 0 and 1 ahead.
    const struct {
        int16_t id;
        int category;
        int second;
        uint32_t icon, frame;
    } cases[] = {
        {601, 0, 0, 0xFFFFFFFF, 0xFFCCCCCC},   {602, 1, 11, 0xFFFFFF00, 0xFFFFFFF0},
        {603, 1, 0, 0xFFFFFFFF, 0xFFCCCCCC},   {604, 3, 0, 0xFFFF0000, 0xFFD26565},
        {605, 5, 0, 0xFFAA00FF, 0xFFAF54DC},   {606, 50, 0, 0xFFAAFFAA, 0xFF88AA88},
        {607, 100, 0, 0xFFFFFFFF, 0xFFCCCCCC},
    };
    BuffFields fields{.id = kOwnId};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SkillRecord& skill = Buff(cases[i].id, 0, 0, cases[i].category);
        // The second value decides between skills of the same category: 602 and 603 both have
        // category 1, but 602 with the value 11 gets the yellow icon and 603 with 0 the plain one.
        skill.nBuffGroup = cases[i].second;
        skill.nField0 = 2;
        fields.skills[i] = cases[i].id;
        // Each skill ends one second before the one ahead of it. As the table also lists the
        // categories 0 and 1 first, the bar order equals the table order and index j serves for
        // both.
        fields.ends[i] = kLater - static_cast<uint32_t>(i);
    }
    Deliver(test_support::BuffRecordMessage(fields));
    for (int j = 0; j < static_cast<int>(std::size(cases)); ++j) {
        const auto& c = cases[j];
        EXPECT_EQ(world->m_ActiveBuffs[j], c.id);
        EXPECT_EQ(Icon(j)->m_bVisible, 1) << c.id;
        EXPECT_EQ(Icon(j)->m_Sprite.nFrame, 2) << c.id;
        EXPECT_EQ(Icon(j)->m_Sprite.dwColor, c.icon) << c.id;
        EXPECT_EQ(Frame(j)->m_Sprite.dwColor, c.frame) << c.id;
    }
    EXPECT_EQ(Icon(7)->m_bVisible, 0);
    EXPECT_EQ(world->m_pBuffWnd->m_bVisible, 1);
    // The bar's visibility is worked out when a record arrives, so the same record is delivered
    // again after the flag is set.
    g_bBuffBarHidden = 1;
    Deliver(test_support::BuffRecordMessage(fields));
    EXPECT_EQ(world->m_pBuffWnd->m_bVisible, 0) << "the option keeps the bar hidden";
}

// ---- the menu lock ----

TEST_F(BuffTest, AMenuLockBuffLocksTheMenuAndClosesTheServiceWindowsTellingTheServer) {
    Buff(700, 139);
    auto shown = [this](int id) {
        SPanel* panel = AddControl(NewPanel(), id);
        panel->Show(1);
        return panel;
    };
    world->m_pCharacterWnd = shown(8449);
    world->m_pInventoryWnd = shown(29585);
    // This panel and the one with id 10241 are not stored in a world member here, unlike the other
    // four. They have to be found by their control id.
    SPanel* skills = shown(9985);
    world->m_pWnd9217 = shown(9217);
    SPanel* trainer = shown(10241);
    world->m_cNpcMenuKind = 11;
    world->m_pRepairWnd = shown(29600);
    SentTypes();
    Buffs(kOwnId, {700});
    EXPECT_EQ(world->m_bActionLockBuff, 1);
    EXPECT_EQ(world->m_wBuffStateBits & 0x100, 0x100);
    for (SControl* window : {world->m_pCharacterWnd, world->m_pInventoryWnd, static_cast<SControl*>(skills),
                             world->m_pWnd9217, static_cast<SControl*>(trainer), world->m_pRepairWnd})
        EXPECT_EQ(window->m_bVisible, 0) << window->m_nId;
    std::vector<int32_t> kinds;
    for (const test_support::PeerFrame& frame : sink->Drain()) {
        // The payload begins after the 12-byte header, and its first value is the kind. Six
        // windows close, but exactly three such messages are expected, in this order.
        if (frame.type == 0x3048) kinds.push_back(test_support::ReadAt<int32_t>(frame.plain, 12));
    }
    EXPECT_THAT(kinds, ElementsAre(29, 1, 14));

    Buffs(kOwnId, {});
    EXPECT_EQ(world->m_bActionLockBuff, 0);
    EXPECT_EQ(world->m_wBuffStateBits, 0);
}

// ---- abilities ----

TEST_F(BuffTest, HoldingBuffsFixTheOwnCharacterFreezeOrHoldOthersAndLetGoWithMotion2) {
    Buff(710, 219);
    Buff(711, 235);
    Buff(712, 73);
    // The own character stands on a vehicle: its place on the vehicle is taken again.
    JVehicle vehicle;
    // The character refers to its vehicle by this key, not by the index in the world's array. The
    // ride position is the world position less the vehicle's origin, hence the 10 and 20 checked
    // below.
    vehicle.m_cKey = 3;
    vehicle.m_fOriginX = 10;
    vehicle.m_fOriginZ = 20;
    world->m_pVehicles[0] = &vehicle;
    own->m_cVehicleKey = 3;
    Buffs(kOwnId, {710});
    // The vehicle is a local object, so the world must let go of the pointer before the test ends.
    world->m_pVehicles[0] = nullptr;
    own->m_cVehicleKey = 0;
    EXPECT_FLOAT_EQ(own->m_fRideX, own->m_fX - 10);
    EXPECT_FLOAT_EQ(own->m_fRideZ, own->m_fZ - 20);
    EXPECT_EQ(world->m_wBuffStateBits & 0x2, 0x2);
    EXPECT_EQ(own->m_bFrozen, 1);
    EXPECT_EQ(own->m_byDisabled, 1);
    // Reading the last element of an empty list is undefined, so the test stops here if no move
    // was recorded. The expected move leads to the spot where the character already stands.
    ASSERT_FALSE(update->moves.empty());
    EXPECT_FLOAT_EQ(update->moves.back().x, own->m_fX);
    EXPECT_FLOAT_EQ(update->moves.back().z, own->m_fZ);
    EXPECT_EQ(update->moves.back().kind, 34);

    const size_t moves = update->moves.size();
    Buffs(kOther, {711});
    EXPECT_EQ(other->m_byDisabled, 2);
    EXPECT_EQ(other->m_bFrozen, 1);
    // Motion 2 (armed standing) stays 2 only shortly after an action.
    other->m_dwLastActionTime = GameTime();
    Buffs(kOther, {});
    EXPECT_EQ(other->m_byDisabled, 0);
    EXPECT_EQ(other->m_bFrozen, 0);
    EXPECT_EQ(other->m_nMotion, 2);
    Buffs(kOther, {712});
    EXPECT_EQ(other->m_byDisabled, 1);
    EXPECT_EQ(other->m_nMotion, 34) << "held without freezing";
    EXPECT_EQ(update->moves.size(), moves) << "only the own character is fixed in place";
}

TEST_F(BuffTest, HidingBuffsHideTheCharacterAndItIsNoLongerTheTarget) {
    Buff(720, 72);
    Buff(721, 241);
    world->m_pSelectedTarget = other;
    Buffs(kOther, {720});  // silent: at once
    EXPECT_EQ(other->m_bHidden, 1);
    EXPECT_EQ(world->m_pSelectedTarget, nullptr);

    // The buff has to come off first, or the next record would bring nothing new. The target was
    // cleared by the hiding, so it is selected again as well.
    Buffs(kOther, {});
    EXPECT_EQ(other->m_bHidden, 0);
    world->m_pSelectedTarget = other;
    Deliver(test_support::BuffRecordMiniMessage(Fields(kOther, {720})));
    EXPECT_NE(other->m_dwHideTime, 0u) << "a sounding record fades it out";
    EXPECT_EQ(world->m_pSelectedTarget, nullptr);

    Buffs(kOther, {});
    world->m_pSelectedTarget = other;
    // Ability 241 hides at once even in a sounding record, where ability 72 starts a fade.
    Deliver(test_support::BuffRecordMiniMessage(Fields(kOther, {721})));
    EXPECT_EQ(other->m_bHidden, 1);
    EXPECT_EQ(world->m_pSelectedTarget, nullptr);
}

TEST_F(BuffTest, AForcedDismountStartsItsEffectAndWithoutRidingBuffsAMountComesOff) {
    // This effect sits in another field than the one Buff() fills, which stays 0 here. Finding
    // effect 45 therefore proves that the dismount started it, not the ordinary buff effect.
    Buff(730, 263).nField360 = 45;
    Buff(731, 0);
    other->m_sEquip[9] = 300;
    other->m_sMountIndex = 2;
    Buffs(kOther, {730});
    EXPECT_EQ(other->m_sMountIndex, -1);
    EXPECT_TRUE(HasEffect(*other, 45)) << "the dismount of mode 2 starts the buff's effect";

    // Effect 45 is removed and the mount restored, so that the second half cannot pass or fail on
    // what the first half left.
    other->RemoveEffect(45);
    other->m_sMountIndex = 2;
    Buffs(kOther, {731});
    EXPECT_EQ(other->m_sMountIndex, -1);
    EXPECT_FALSE(HasEffect(*other, 45)) << "the ordinary dismount of mode 1";
}

TEST_F(BuffTest, TheRemainingTimeCountsOnTheServersClockAndFarEndsStillRun) {
    Buff(740, 0, 50);
    ServerClockOffset = 3;
    // The server's clock reads kNow + 3, so an end at kNow + 10 leaves 7 seconds, or 7000 ms.
    // Thirty days leave 2,591,997,000 ms, which is more than an int32 holds, so the duration stops
    // at INT32_MAX. An end of 0 and an end that is exactly now start no effect.
    const struct {
        uint32_t end;
        int32_t duration;  // -1: no effect
    } cases[] = {
        {static_cast<uint32_t>(kNow + 10), 7000},
        {static_cast<uint32_t>(kNow + 30 * 86400), INT32_MAX},
        {0xFFFFFFFFu, INT32_MAX},
        {0, -1},
        {static_cast<uint32_t>(kNow + 3), -1},
    };
    for (const auto& c : cases) {
        Buffs(kOther, {});
        BuffFields fields = Fields(kOther, {740});
        fields.ends[0] = c.end;
        Deliver(test_support::BuffRecordMessage(fields));
        EXPECT_EQ(Duration(*other, 50), c.duration) << c.end;
    }
}

TEST_F(BuffTest, OwnBuffsSetTheAttackSpeedTheLocksAndLetGoOfTheMovementKeys) {
    std::unique_ptr<EventTranslator> translator;
    // The constructor is relied on to set the global pointer, as the next line already uses it.
    // The local owner keeps the translator alive until the test ends.
    if (g_pEventTranslator == nullptr) translator = std::make_unique<EventTranslator>();
    g_pEventTranslator->SetDefaultHotKeys();
    // The value is a percentage added to the normal speed: 1 + 50 / 100 = 1.5. Without the buff
    // the factor returns to 1.0.
    Buff(750, 338).nBuffValue[0] = 50;
    Buff(751, 71);
    Buff(752, 250);
    const int forward = g_pEventTranslator->m_HotKey[0].byKey;
    // The key is marked as held before the lock arrives. The lock must clear it and stop the
    // movement once, otherwise the held key would still count as pressed.
    g_pEventTranslator->m_nKeyState[forward] = 1;
    const int stops = update->stops;
    Buffs(kOwnId, {750, 751, 752});
    EXPECT_FLOAT_EQ(world->m_fBuffAttackSpeed, 1.5f);
    EXPECT_EQ(world->m_bMoveLockBuff, 1);
    EXPECT_EQ(world->m_wBuffStateBits & 0x40, 0x40);
    EXPECT_EQ(g_pEventTranslator->m_nKeyState[forward], 0);
    EXPECT_EQ(update->stops, stops + 1);
    EXPECT_EQ(world->m_wCancelBuffId, 752);
    const DWORD started = world->m_dwCancelBuffStart;
    EXPECT_NE(started, 0u);
    // Game time moves on, so a start taken anew by the second record would differ from the one
    // saved above.
    Tick(500);
    Buffs(kOwnId, {752});
    EXPECT_EQ(world->m_dwCancelBuffStart, started) << "the buff keeps its start";
    EXPECT_FLOAT_EQ(world->m_fBuffAttackSpeed, 1.0f);
    EXPECT_EQ(world->m_bMoveLockBuff, 0);
    Buffs(kOwnId, {});
    EXPECT_EQ(world->m_wCancelBuffId, 0);
    EXPECT_EQ(world->m_dwCancelBuffStart, 0u);
}

}  // namespace
}  // namespace field_messages_test
