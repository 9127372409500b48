// Characters in view after they entered: walk orders and placements (the own character's through
// the own movement and the zone load), state bytes, stances, item results, hit points and mana with
// their floating numbers, deaths and revivals, nation labels, the mount-skill cooldown and the state
// icon.
#include <gmock/gmock.h>

#include <cmath>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/mount_tables.h"
#include "field/messages/movement_messages.h"
#include "object_update_fixture.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"

namespace field_messages_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks how movement, state, points, nation, cooldown and icon messages change the characters and
// the windows that show them. A test spawns characters, registers the controls it needs by id,
// delivers one built message and reads back the character, the world or the fixture's recorded
// calls. The own character takes separate paths: its walks go through the recorded own movement,
// and its points and nation also reach the player record and the windows. Several tests write
// global tables, and some of them clear these at the end so that the next test starts from empty
// ones.
MSG_ObjectMove Move(int8_t speed, uint8_t flags, int8_t kind) {
    MSG_ObjectMove msg{};
    msg.cSpeed = speed;
    msg.byFlags = flags;
    msg.cMoveKind = kind;
    return msg;
}

// ---- short messages ----

TEST_F(UpdateTest, MessagesShorterThanTheirLastFieldChangeNothing) {
    SpawnNear(kOwnId);
    JHuman* other = SpawnNear(30);
    Skill(961).nField332 = 12;
    namespace ts = test_support;
    // Each end is the offset just past the last field the message needs, so cutting to end - 1
    // loses one byte of that field. The state message ends at 13, one byte after the 12-byte
    // header, and so arrives as a bare header. The values sent differ from those of the spawn, so
    // a handler that read a cut message would show.
    const struct {
        std::vector<uint8_t> message;
        size_t end;
    } cases[] = {
        {ts::HpMpMessage({.id = 30, .hp = 0, .mp = 0, .display_mode = 1}), 32},
        {ts::ObjectMoveMessage({.id = 30, .x = 330, .z = 320, .flags = kMovePlaced}), 30},
        {ts::ObjectStateMessage(30, 3), 13},
        {ts::StanceMessage(30, 4), 20},
        {ts::NationLabelMessage({.id = 30, .nation = 2}), 25},
        {ts::SpellStartMessage({.caster = 30, .skill = 961, .x = 310, .z = 400}), 28},
        {ts::SkillCooldownMessage(961, 7, 20), 24},
        {ts::ObjectRotateMessage(30, 90), 16},
        {ts::MotionMessage(30, 12), 20},
        {ts::SetMotionMessage(30, 12), 20},
        {ts::CastMessage(30, {kOwnId, 0, 0, 0, 0, 0, 0, 0}, 12), 32},
    };
    const int motion = other->m_nMotion;
    const float angle = other->m_fTargetAngle;
    // All the checks run after each message, not only those for its own fields, so a short message
    // that spills into another part of the character is caught too.
    for (const auto& c : cases) {
        Deliver(ts::Resized(c.message, c.end - 1));
        const uint16_t type = ts::MessageType(c.message);
        EXPECT_EQ(other->m_nHP, 100) << type;
        EXPECT_FLOAT_EQ(other->m_fX, 310) << type;
        EXPECT_EQ(other->m_nMotion, motion) << type;
        EXPECT_FLOAT_EQ(other->m_fTargetAngle, angle) << type;
        EXPECT_EQ(other->m_byNameState, 0) << type;
        EXPECT_EQ(other->m_byStance, 0) << type;
        EXPECT_EQ(other->m_cNation, 0) << type;
        EXPECT_THAT(world->m_dwGroupStart, testing::Each(0u)) << type;
    }
    EXPECT_THAT(update->hits, IsEmpty());
}

// ---- moves ----

TEST(ObjectMove, SpeedAndKindOfAWalkOrder) {
    // Speeds 21 to 25 are lowered to 20, while 26, 40, 10 and -5 are kept. A positive kind in the
    // message wins even over the run flag, as 7 does in the row with both. Without one, the run
    // flag gives 25, speed 26 gives 4 and the others give 3; a kind of -1 counts as none given.
    const struct {
        int8_t speed;
        uint8_t flags;
        int8_t kind;
        int kept_speed;
        int move_kind;
    } cases[] = {
        {23, 0, 0, 20, 3},        {25, 0, 0, 20, 3}, {20, 0, 0, 20, 3},
        {26, 0, 0, 26, 4},        {21, 0, 0, 20, 3}, {10, kMoveRun, 0, 10, 25},
        {26, kMoveRun, 7, 26, 7}, {40, 0, 7, 40, 7}, {-5, 0, -1, -5, 3},
    };
    for (const auto& c : cases) {
        const MSG_ObjectMove msg = Move(c.speed, c.flags, c.kind);
        EXPECT_EQ(ObjectMoveSpeed(msg), c.kept_speed) << int{c.speed};
        EXPECT_EQ(ObjectMoveKind(msg), c.move_kind)
            << int{c.speed} << " " << int{c.flags} << " " << int{c.kind};
    }
}

TEST_F(UpdateTest, OwnWalkOrderGoesThroughTheOwnMovement) {
    SpawnNear(kOwnId);
    // Speed 26 with no kind and no run flag yields kind 4, the same rule as in the table of walk
    // orders above.
    Deliver(test_support::ObjectMoveMessage({.id = kOwnId, .x = 320, .z = 330, .speed = 26}));
    ASSERT_EQ(update->moves.size(), 1u);
    EXPECT_FLOAT_EQ(update->moves[0].x, 320);
    EXPECT_FLOAT_EQ(update->moves[0].z, 330);
    EXPECT_EQ(update->moves[0].kind, 4);
    EXPECT_EQ(own->m_cMoveSpeed, 26);
    EXPECT_FLOAT_EQ(world->m_fMoveGoalX, 320);
    EXPECT_FLOAT_EQ(world->m_fMoveGoalZ, 330);
    // Follow points hold x at index 0 and z at index 2. The goal is written to both the first and
    // the second point, so neither keeps a place from an earlier walk.
    EXPECT_FLOAT_EQ(world->m_fFollowPoints[0][0], 320);
    EXPECT_FLOAT_EQ(world->m_fFollowPoints[1][2], 330);
    EXPECT_THAT(world->m_nAutoMoveState, ElementsAre(1, 2));
    EXPECT_FLOAT_EQ(world->m_fServerPosX, 320) << "the last confirmed position";
    EXPECT_EQ(world->m_bConfirmedWalk, 1);
    EXPECT_EQ(world->m_dwServerMoveOrderTime, GameTime());
}

TEST_F(UpdateTest, AnotherCharacterWalksUpTo80UnitsAndIsPlacedBeyond) {
    // The limit is inclusive. From x 310 a goal at 390 is 80 units away and is walked, leaving the
    // character at 310 for now; a goal at 391 is 81 away, so start, target and position all become
    // 391 at once.
    for (const float distance : {80.0f, 81.0f}) {
        JHuman* other = SpawnNear(30);
        ASSERT_NE(other, nullptr);
        Deliver(test_support::ObjectMoveMessage({.id = 30, .x = 310 + distance, .z = 320, .heading = 90}));
        const bool placed = distance > 80;
        EXPECT_FLOAT_EQ(other->m_fPathTargetX, 310 + distance);
        EXPECT_FLOAT_EQ(other->m_fPathStartX, placed ? 310 + distance : 310) << distance;
        EXPECT_FLOAT_EQ(other->m_fX, placed ? 310 + distance : 310) << distance;
        if (!placed) {
            // For the 80-unit walk this is 80 * 10000 / 20 = 40000, with 20 as the speed the
            // character was spawned with.
            EXPECT_FLOAT_EQ(other->m_fMoveDuration, 80 * 10000.0f / 20) << "at the speed of its spawn";
        }
        if (placed) {
            EXPECT_NEAR(other->m_vAngle[1], 3.1415927f / 2, 1e-5f) << "the heading turns the model";
        }
    }
    EXPECT_THAT(update->moves, IsEmpty()) << "only the own character walks through the own movement";
}

TEST_F(UpdateTest, OwnPlacementLoadsTheZonesThereAndClosesTheEventWindow) {
    SpawnNear(kOwnId);
    SPanel* event = AddControl(NewPanel(), 19713);
    event->Show(1);
    world->m_nLoadRequest = 1;  // a strip load is pending: the warp is kept for later with its point
    // Empties the list of what the client has sent so far, so that the count further down covers
    // the placement alone.
    SentTypes();
    Deliver(test_support::ObjectMoveMessage({.id = kOwnId, .x = 301.7f, .z = 310.2f, .flags = kMovePlaced}));

    // The warp keeps whole units, 301.7 and 310.2 cut to 301 and 310, while the character and the
    // confirmed position keep the fractions.
    EXPECT_THAT(world->m_nWarpArgs, ElementsAre(0, 301, 310));
    EXPECT_NE(world->m_bWarpPending, 0);
    EXPECT_TRUE(HasEffect(*own, 14));
    EXPECT_FLOAT_EQ(own->m_fX, 301.7f);
    EXPECT_FLOAT_EQ(world->m_fPositionHistory[5][1], 310.2f);
    EXPECT_FLOAT_EQ(world->m_fServerPosX, 301.7f);
    // A placement clears the automatic walk, where a walk order leaves the state at 1 and 2;
    // otherwise the character could walk on towards a goal from before the warp.
    EXPECT_THAT(world->m_nAutoMoveState, ElementsAre(0, 0));
    const SPanel* fade = app.m_pObjectManager->m_pFadePanel;
    EXPECT_EQ(fade->m_bVisible, 1);
    EXPECT_EQ(fade->m_Sprite.dwColor, 0xFF000000u);
    EXPECT_EQ(event->m_bVisible, 0);
    const std::vector<test_support::PeerFrame> sent = sink->Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3048);
    EXPECT_EQ(sent[0].Body()[0], 33) << "the event window's kind";
    EXPECT_THAT(update->moves, IsEmpty());

    own->m_bHidden = 1;
    // The arrival effect of the first placement is taken off by hand, so finding none afterwards
    // proves that the second placement added none.
    own->RemoveEffect(14);
    Deliver(test_support::ObjectMoveMessage({.id = kOwnId, .x = 302, .z = 310, .flags = kMovePlaced}));
    EXPECT_FALSE(HasEffect(*own, 14)) << "a hidden character shows no arrival";
    EXPECT_THAT(SentTypes(), IsEmpty()) << "the event window is closed already";
}

TEST_F(UpdateTest, UnknownCharacterMovesItsCachedRecordOnTheSpecialServerElseIsAskedFor) {
    Deliver(test_support::ObjectMoveMessage({.id = 3000, .x = 400, .z = 100}));
    EXPECT_THAT(update->requests, ElementsAre(ElementsAre(3000, 0)));

    MeshManager meshes(nullptr);
    // Channel 16 stands for the special server in this test; the first move, sent before this
    // line, had to ask for its character instead.
    CurrentChannelIndex = 16;
    SpawnRecordEntry* entry = meshes.AllocSpawnRecord(GameTime());
    ASSERT_NE(entry, nullptr);
    MSG_SpawnObject record{};
    // The cached record is a whole spawn message, and the sender id in its header tells whose
    // record it is.
    record.Header.SenderId = 3001;
    std::memcpy(entry->byMessage, &record, sizeof(record));
    entry->dwHold = 1;
    entry->dwStoredTime = GameTime();
    // Lets time pass after the record was stored, so the later check can tell a renewed stored
    // time from the old one.
    Tick(500);
    Deliver(test_support::ObjectMoveMessage({.id = 3001, .x = 410, .z = 120}));
    // The entry holds raw bytes, so the message is copied out again before its fields are read.
    // The move has rewritten x and z inside it, released the hold and renewed its time.
    std::memcpy(&record, entry->byMessage, sizeof(record));
    EXPECT_FLOAT_EQ(record.fX, 410);
    EXPECT_FLOAT_EQ(record.fZ, 120);
    EXPECT_EQ(entry->dwHold, 0u);
    EXPECT_EQ(entry->dwStoredTime, GameTime());
    EXPECT_EQ(update->requests.size(), 1u) << "the cache stands in for the request";
}

TEST_F(UpdateTest, MovesToPointsOffTheMapAreDropped) {
    JHuman* other = SpawnNear(30);
    // NaN compares false with everything, so a check that only asks whether x is below or above
    // the limits would let it through. Infinity and the values just outside the map complete the
    // list.
    for (const float x : {-1.0f, 4097.0f, std::nanf(""), INFINITY}) {
        Deliver(test_support::ObjectMoveMessage({.id = 30, .x = x, .z = 320, .flags = kMovePlaced}));
        // Sent for an id that is not in view: the point has to be refused before the look-up leads
        // to a request, or the list of requests would not stay empty.
        Deliver(test_support::ObjectMoveMessage({.id = 3000, .x = x, .z = 320}));
    }
    EXPECT_FLOAT_EQ(other->m_fX, 310);
    EXPECT_THAT(update->requests, IsEmpty());
}

TEST_F(UpdateTest, PartyMarkOfAMoveMarksTheMemberAndAVehicleIndexOfNoVehicleIsHarmless) {
    JHuman* other = SpawnNear(30);
    // The same id stands in two groups. The search takes group 1, slot 2 and stops there, so the
    // entry in group 2 keeps its 0 and the party rows are refreshed once.
    world->m_PartyTable.Groups[1].sIds[2] = 30;
    world->m_PartyTable.Groups[2].sIds[0] = 30;
    const int rows = world->party_rows;
    Deliver(test_support::ObjectMoveMessage(
        {.id = 30, .x = 312, .z = 320, .flags = kMovePartyMark, .vehicle = 255}));
    EXPECT_EQ(other->m_bPartyMember, 1);
    EXPECT_EQ(world->m_PartyTable.sOutOfView[1][2], 1);
    EXPECT_EQ(world->m_PartyTable.sOutOfView[2][0], 0) << "the first entry only";
    EXPECT_EQ(world->party_rows, rows + 1);
    // Vehicle index 255 matches no vehicle, but the rest of the message still counts: the ride
    // state is set and the walk to x 312 begins.
    EXPECT_EQ(other->m_byRideState, 2);
    EXPECT_FLOAT_EQ(other->m_fPathTargetX, 312);
}

// ---- state, stance, item results ----

TEST_F(UpdateTest, OwnStateShowsOnTheToggleAndTheSeatedFlag) {
    SpawnNear(kOwnId);
    auto* toggle = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 8243);
    world->m_pHudButton8243 = toggle;
    Deliver(test_support::ObjectStateMessage(kOwnId, 1));
    EXPECT_EQ(own->m_byNameState, 1);
    EXPECT_EQ(toggle->m_bSelected, 1);
    EXPECT_EQ(g_bSeated, 1);
    EXPECT_EQ(own->m_HpBar.dwColor, 0x8800AA00u);
    // The return to state 0 clears the seated flag, which is a global and would otherwise stay set
    // for the tests that follow.
    Deliver(test_support::ObjectStateMessage(kOwnId, 0));
    EXPECT_EQ(g_bSeated, 0);
}

TEST_F(UpdateTest, OwnPranStanceShowsOrHidesThePranWindow) {
    SpawnNear(kOwnId);
    // A pran's id is its owner's id plus kFirstPranId, which is how a stance message can be
    // recognised as being for the own pran.
    const uint16_t pranId = kOwnId + kFirstPranId;
    JHuman* pran = SpawnNear(pranId);
    ASSERT_NE(pran, nullptr);
    // The doubled percent sign leaves a plain %s in the table entry, the place where the pran's
    // name can be put in.
    std::snprintf(StrDefTable[911], kStrDefLength, "%%s is ready");
    SPanel* window = AddControl(NewPanel(), 8518);
    SText* name = AddControl(NewText(), 8521);
    name->SetText("Pip");
    window->Show(0);
    Deliver(test_support::StanceMessage(pranId, 2));
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(pran->m_byStance, 2);
    EXPECT_EQ(pran->m_nMotion, 1);
    Deliver(test_support::StanceMessage(pranId, 1));
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(pran->m_byStance, 1);
}

TEST_F(UpdateTest, ItemResultsGoToTheItemCodeForCharactersInView) {
    JHuman* other = SpawnNear(30);
    Deliver(test_support::ItemUseResultMessage(30, 77));
    Deliver(test_support::ItemUseResultMessage(31, 78));
    // The low 16 bits of this id are 30. A handler that cut the id to 16 bits before looking it up
    // would wrongly give result 79 to the character in view.
    Deliver(test_support::ItemUseResultMessage(0x10000 + 30, 79));
    ASSERT_EQ(update->item_results.size(), 1u);
    EXPECT_EQ(update->item_results[0].first, other);
    EXPECT_EQ(update->item_results[0].second, 77);
}

// ---- hit points and mana ----

TEST_F(UpdateTest, HitPointsAboveTheMaximumAreLowered) {
    JHuman* other = SpawnNear(30);
    Deliver(test_support::HpMpMessage(
        {.id = 30, .max_hp = 300, .hp = 500, .max_mp = 100, .mp = 100, .display_mode = 0}));
    EXPECT_EQ(other->m_nHP, 300);
    EXPECT_EQ(other->m_nHPMax, 300);
}

TEST_F(UpdateTest, FloatingNumbersOfFallsAndRises) {
    SpawnNear(kOwnId);
    SpawnNear(30);
    SPanel* root = AddControl(NewPanel(), 8192);
    world->m_pRootWindow = root;
    g_nHealEffect = 77;
    // Each row is a change of 40 hit points, shown as the digits 4 and 0. Falls are red on the own
    // character and white on others; rises in mode 2 are green or white and add the heal effect.
    // Mode 0 or a hidden root window gives no number. The last row also raises mana from 100 to
    // 130, which adds a second, blue 30.
    const struct {
        uint16_t id;
        int32_t hp, mp, mode;
        bool root_shown;
        std::vector<std::pair<std::vector<int>, uint32_t>> texts;
        bool heal_effect;
    } cases[] = {
        {kOwnId, 60, 100, 1, true, {{{4, 0}, 0xFFFF0000}}, false},
        {30, 60, 100, 1, true, {{{4, 0}, 0xFFFFFFFF}}, false},
        {kOwnId, 100, 100, 2, true, {{{4, 0}, 0xFF44FF44}}, true},
        {30, 100, 100, 2, true, {{{4, 0}, 0xFFFFFFFF}}, true},
        {kOwnId, 60, 100, 0, true, {}, false},
        {kOwnId, 60, 100, 1, false, {}, false},
        {30, 60, 130, 1, true, {{{4, 0}, 0xFFFFFFFF}, {{3, 0}, 0xFF5555FF}}, false},
    };
    for (const auto& c : cases) {
        JHuman* human = Find(c.id);
        // Starts from the other of the two values, 100 before a fall to 60 and 60 before a rise to
        // 100, so that every row really changes the hit points.
        human->SetHitPoints(c.hp == 60 ? 100 : 60, 100);
        // With mana at 100 beforehand, a row that sends 100 shows no mana number.
        human->SetManaPoints(100, 200);
        human->RemoveEffect(77);
        // A new manager for each row drops the texts of the row before; the comma deletes the old
        // one before the new one is made and stored.
        update->m_pFloatingTexts = (delete update->m_pFloatingTexts, new JFont3Manager);
        root->Show(c.root_shown ? 1 : 0);
        Deliver(test_support::HpMpMessage(
            {.id = c.id, .max_hp = 100, .hp = c.hp, .max_mp = 200, .mp = c.mp, .display_mode = c.mode}));
        const std::vector<const JFont3*> texts = FloatingTexts();
        ASSERT_EQ(texts.size(), c.texts.size()) << c.id << " " << c.hp << " mode " << c.mode;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(Digits(*texts[i]), c.texts[i].first);
            EXPECT_EQ(texts[i]->dwGlyphColor, c.texts[i].second);
            EXPECT_EQ(texts[i]->dwDuration, 1600u) << "800 ms up, 800 ms fading";
        }
        EXPECT_EQ(HasEffect(*human, 77), c.heal_effect);
    }
}

TEST_F(UpdateTest, DeathAndRevivalMotions) {
    JHuman* other = SpawnNear(30);
    // Leaves the character alive at 10, so that the next message is the one that takes it down to
    // 0.
    Deliver(test_support::HpMpMessage(
        {.id = 30, .max_hp = 100, .hp = 10, .max_mp = 100, .mp = 100, .display_mode = 0}));
    Deliver(test_support::HpMpMessage(
        {.id = 30, .max_hp = 100, .hp = 0, .max_mp = 100, .mp = 100, .display_mode = 0}));
    EXPECT_EQ(other->m_nMotion, 30) << "the fall";
    other->SetMotion(31);
    Deliver(test_support::HpMpMessage(
        {.id = 30, .max_hp = 100, .hp = -5, .max_mp = 100, .mp = 100, .display_mode = 0}));
    EXPECT_EQ(other->m_nMotion, 31) << "no second fall from the lying motion";

    // Puts the character back into the fall, motion 30. Reviving from there passes through the
    // lying motion 31 before reaching 0, which is why 31 is found as the previous motion.
    other->SetMotion(30);
    Deliver(test_support::HpMpMessage(
        {.id = 30, .max_hp = 100, .hp = 50, .max_mp = 100, .mp = 100, .display_mode = 0}));
    EXPECT_EQ(other->m_nPrevMotion, 31) << "the fall ends lying first";
    EXPECT_EQ(other->m_nMotion, 0);
    EXPECT_EQ(other->m_nHP, 50);
}

TEST_F(UpdateTest, OwnRevivalShowsItsNoticeAndEndsTheTimedRevive) {
    SpawnNear(kOwnId);
    // The player record and the character both hold hit points, so both are set to 0 for the
    // message to count as a revival.
    Record().nHP = 0;
    own->SetHitPoints(0, 100);
    SPanel* dialog = AddControl(NewPanel(), 8337);
    // A timed action of type 8 is under way with its full length still to run, so only the revival
    // can have reset its start to 0.
    world->m_nTimedActionType = 8;
    world->m_dwTimedActionStart = GameTime();
    world->m_nTimedActionLength = 10000;
    Deliver(test_support::HpMpMessage(
        {.id = kOwnId, .max_hp = 100, .hp = 50, .max_mp = 100, .mp = 40, .display_mode = 0}));
    EXPECT_EQ(Notice(), "T747");
    EXPECT_EQ(world->m_bRevived, 1);
    EXPECT_EQ(world->m_dwTimedActionStart, 0u);
    EXPECT_EQ(dialog->m_bVisible, 0);
    EXPECT_EQ(world->m_dwOwnReviveTime, GameTime());
    EXPECT_EQ(Record().nHP, 50);
    EXPECT_EQ(Record().nMP, 40);
}

TEST_F(UpdateTest, OwnBarsFollowThePointsInSixtyFourBits) {
    SpawnNear(kOwnId);
    SPanel* hp = AddControl(NewPanel(), 8501);
    SPanel* mp = AddControl(NewPanel(), 8502);
    // Full widths are 127 for hit points and 135 for mana, with fractions cut: 50 of 100 gives 63
    // and 67. Maxima of 0 or below give width 0 instead of a division, negative points give 0, and
    // points above the maximum stop at full width. INT32_MAX times 127 does not fit in 32 bits,
    // hence the wider product; one point less than full mana gives 134.
    const struct {
        int32_t max_hp, hp, max_mp, mp;
        int16_t hp_width, mp_width;
    } cases[] = {
        {100, 50, 100, 50, 63, 67},
        {0, 0, 0, 0, 0, 0},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX - 1, 127, 134},
        {100, -20, -5, 10, 0, 0},
        {100, 100, 10, 20, 127, 135},
        {100, INT32_MIN, 1, INT32_MAX, 0, 135},
    };
    for (const auto& c : cases) {
        Deliver(test_support::HpMpMessage({.id = kOwnId,
                                           .max_hp = c.max_hp,
                                           .hp = c.hp,
                                           .max_mp = c.max_mp,
                                           .mp = c.mp,
                                           .display_mode = 1}));
        EXPECT_EQ(hp->m_sW, c.hp_width) << c.hp << "/" << c.max_hp;
        EXPECT_EQ(hp->m_sH, 11);
        EXPECT_EQ(mp->m_sW, c.mp_width) << c.mp << "/" << c.max_mp;
        EXPECT_EQ(mp->m_sH, 7);
    }
    EXPECT_GE(update->hp_texts, 6);
}

TEST_F(UpdateTest, OwnPranPointsGoToItsRecord) {
    // No character is spawned in this test: the own pran's points go to its record by id alone.
    // The 95 hit points are lowered to the maximum of 90 on the way, as they are for characters.
    Deliver(test_support::HpMpMessage(
        {.id = kOwnId + kFirstPranId, .max_hp = 90, .hp = 95, .max_mp = 40, .mp = 30, .display_mode = 0}));
    const PranRecord& pran = app.m_pObjectManager->m_PranRecord;
    EXPECT_EQ(pran.nHP, 90);
    EXPECT_EQ(pran.nMaxHP, 90);
    EXPECT_EQ(pran.nMP, 30);
    EXPECT_EQ(pran.nMaxMP, 40);
    EXPECT_EQ(update->pran_bars, 1);
}

// ---- nation label ----

TEST_F(UpdateTest, OwnNationLabelShowsTheNationsMarksAndName) {
    SpawnNear(kOwnId);
    std::snprintf(g_szNationName[2], sizeof g_szNationName[2], "Ardent");
    SPanel* mark = AddControl(NewPanel(), 8531);
    SText* name = AddControl(NewText(), 8562);
    SText* copy = AddControl(NewText(), 15643);
    // Nations count from 1 and the name table from 0, so nation 3 reads the name at index 2 and
    // shows frame 2 of the mark.
    Deliver(test_support::NationLabelMessage(
        {.id = kOwnId, .nation = 3, .guild = 12, .guild2 = 4, .guild_name = "Oaks"}));
    EXPECT_EQ(mark->m_Sprite.nFrame, 2);
    EXPECT_EQ(mark->m_bVisible, 1);
    EXPECT_STREQ(name->GetText(), "Ardent");
    EXPECT_STREQ(copy->GetText(), "Ardent");
    EXPECT_EQ(Record().cNation, 3);
    EXPECT_EQ(Record().sGuildId, 12);
    EXPECT_EQ(own->m_cNation, 3);
    EXPECT_EQ(own->m_sGuildMark, 12);
    EXPECT_STREQ(own->m_GuildLabel.GetText(), "<Oaks>");

    // Nation 9 lies past the names and must give an empty text, not a read outside the table. The
    // guild name is empty too, and the label then drops its angle brackets as well.
    Deliver(test_support::NationLabelMessage({.id = kOwnId, .nation = 9}));
    EXPECT_STREQ(name->GetText(), "") << "no name for a nation outside the table";
    EXPECT_STREQ(own->m_GuildLabel.GetText(), "");
    // Nation 0 means no nation: the name becomes a fixed text and the mark is hidden, so no frame
    // is worked out from 0 - 1.
    Deliver(test_support::NationLabelMessage({.id = kOwnId, .nation = 0}));
    EXPECT_STREQ(name->GetText(), "T276");
    EXPECT_EQ(mark->m_bVisible, 0);
    std::memset(g_szNationName, 0, sizeof(g_szNationName));
}

TEST_F(UpdateTest, NationLabelWaitsForTheZoneEventsAndCutsLongGuildNames) {
    JHuman* other = SpawnNear(30);
    // The name sent has 32 letters; 30 of them are kept and the brackets are added around those,
    // not counted among them.
    Deliver(test_support::NationLabelMessage(
        {.id = 30, .nation = 2, .guild = 5, .guild2 = 6, .guild_name = std::string(32, 'g')}));
    EXPECT_EQ(other->m_cNation, 2);
    EXPECT_EQ(other->m_cNamePlateNation, 1);
    EXPECT_EQ(other->m_sGroup2, 6);
    EXPECT_EQ(std::string(other->m_GuildLabel.GetText()), "<" + std::string(30, 'g') + ">");
    // With this mode at 0 the nation of a label is not taken: the 4 sent next leaves the 2 from
    // before.
    world->m_cEventMode10AA = 0;
    Deliver(test_support::NationLabelMessage({.id = 30, .nation = 4, .guild_name = "Elms"}));
    EXPECT_EQ(other->m_cNation, 2) << "kept while a zone event runs";
}

// ---- mount-skill cooldown and state icon ----

TEST_F(UpdateTest, MountSkillCooldownStartsAsLongAgoAsItHasRun) {
    SpawnNear(kOwnId);
    g_Mount[3].sSkill[1] = 700;
    Skill(700).nCooldown = 10000;
    world->m_nMountForm = 3;
    const DWORD now = GameTime();
    // With 4000 of 10000 left, 6000 have already run, so the start is set 6000 before now and the
    // end 4000 after it. The entry 1 in the message picks both the mount's skill and the pair of
    // times to write.
    Deliver(test_support::SpecialCooldownMessage(4000, 1));
    EXPECT_EQ(world->m_dwMountSkillStart[1], now - 6000);
    EXPECT_EQ(world->m_dwMountSkillEnd[1], now + 4000);

    // Refused in turn: a remaining time equal to the whole cooldown, none remaining, entry 0 with
    // no skill set for it here, entry 2 past the two start times, and the forms -1 and 400, which
    // must not be used to index the mount table.
    const struct {
        uint32_t remaining;
        uint8_t entry;
        int form;
    } refused[] = {{10000, 1, 3}, {0, 1, 3}, {4000, 0, 3}, {4000, 2, 3}, {4000, 1, -1}, {4000, 1, 400}};
    for (const auto& c : refused) {
        // Clears what the accepted message above wrote, so a start time other than 0 can come only
        // from the row being tried.
        world->m_dwMountSkillStart[0] = world->m_dwMountSkillStart[1] = 0;
        world->m_nMountForm = c.form;
        Deliver(test_support::SpecialCooldownMessage(c.remaining, c.entry));
        EXPECT_THAT(world->m_dwMountSkillStart, ElementsAre(0u, 0u)) << c.remaining << " " << int{c.entry};
    }
    std::memset(g_Mount, 0, sizeof(g_Mount));
}

TEST_F(UpdateTest, StateIconFramesAndStoredValuesByEdition) {
    world->m_pEditionOrnament = AddControl(NewPanel(), 18757);
    auto* icon = static_cast<SPanel*>(world->m_pEditionOrnament);
    // Values 1 and 3 share frame 1 and are stored as 2, while 2 and 4 share frame 2 and are stored
    // as 1. Edition 3 differs for value 3, which has a frame of its own and is stored unchanged.
    // Values outside these, such as 9 and 255, show frame 0 but are stored as they came. The last
    // row uses edition 0, so the global edition is left at 0.
    const struct {
        int edition;
        uint8_t value;
        int frame;
        uint8_t stored;
    } cases[] = {{0, 0, 0, 0}, {0, 1, 1, 2}, {0, 3, 1, 2}, {3, 3, 3, 3},    {3, 1, 1, 2},
                 {0, 2, 2, 1}, {0, 4, 2, 1}, {0, 9, 0, 9}, {0, 255, 0, 255}};
    for (const auto& c : cases) {
        g_nEdition = c.edition;
        // Starting from frame 1 makes a row that expects frame 0 prove that the frame was written.
        icon->m_Sprite.nFrame = 1;
        Deliver(test_support::StateIconMessage(c.value));
        EXPECT_EQ(icon->m_Sprite.nFrame, std::min(c.frame, 3)) << c.edition << " " << int{c.value};
        EXPECT_EQ(app.m_pObjectManager->m_byStateIcon, c.stored) << c.edition << " " << int{c.value};
    }
}

}  // namespace
}  // namespace field_messages_test
