// Characters in view after they entered: walk orders and placements (the own character's through
// the own movement and the zone load), state bytes, stances, item results, hit points and mana with
// their floating numbers, deaths and revivals, nation labels, the mount-skill cooldown and the state
// icon.
#include <gmock/gmock.h>

#include <cmath>

#include "data/mount_tables.h"
#include "field/messages/movement_messages.h"
#include "frame/edition.h"
#include "frame/game_clock.h"
#include "object_update_fixture.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"

namespace field_messages_test {
namespace {

using test_support::MoveFields;
using testing::ElementsAre;
using testing::IsEmpty;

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
    const struct {
        uint16_t type;
        uint16_t sender;
        std::vector<uint8_t> body;
        size_t end;
    } cases[] = {
        {kMsgObjectHpMp, 30, test_support::ObjectHpMpBody(100, 0, 100, 0, 1), 32},
        {kMsgObjectMove, 30, test_support::ObjectMoveBody({.x = 330, .z = 320, .flags = kMovePlaced}), 30},
        {kMsgObjectMode, 30, test_support::ObjectModeBody(3), 13},
        {kMsgObjectStance, 0, test_support::IdValueBody(30, 4), 20},
        {kMsgObjectGuildName, 0, test_support::ObjectGuildNameBody(30, 2, 0, 0, ""), 25},
        {0x3020, 30, test_support::SpellStartBody(961, 0, 310, 400), 28},
        {0x10B0, 0, test_support::SkillCooldownBody(961, 7, 20), 24},
        {0x3005, 30, test_support::ObjectRotateBody(90), 16},
        {0x3004, 30, test_support::MotionBody(12, 0), 20},
        {0x301F, 30, test_support::MotionBody(12, 0), 20},
        {0x30C0, 30, test_support::CastBody({kOwnId, 0, 0, 0, 0, 0, 0, 0}, 12), 32},
    };
    const int motion = other->m_nMotion;
    const float angle = other->m_fTargetAngle;
    for (const auto& c : cases) {
        std::vector<uint8_t> message = test_support::WithHead(c.type, c.sender, 0, c.body);
        const auto cut = static_cast<uint16_t>(c.end - 1);
        message.resize(cut);
        std::memcpy(message.data(), &cut, sizeof(cut));
        Deliver(message);
        EXPECT_EQ(other->m_nHP, 100) << c.type;
        EXPECT_FLOAT_EQ(other->m_fX, 310) << c.type;
        EXPECT_EQ(other->m_nMotion, motion) << c.type;
        EXPECT_FLOAT_EQ(other->m_fTargetAngle, angle) << c.type;
        EXPECT_EQ(other->m_byNameState, 0) << c.type;
        EXPECT_EQ(other->m_byStance, 0) << c.type;
        EXPECT_EQ(other->m_cNation, 0) << c.type;
        EXPECT_THAT(world->m_dwGroupStart, testing::Each(0u)) << c.type;
    }
    EXPECT_THAT(update->hits, IsEmpty());
}

// ---- moves ----

TEST(ObjectMove, SpeedAndKindOfAWalkOrder) {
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
    Send(kMsgObjectMove, kOwnId, test_support::ObjectMoveBody({.x = 320, .z = 330, .speed = 26}));
    ASSERT_EQ(update->moves.size(), 1u);
    EXPECT_FLOAT_EQ(update->moves[0].x, 320);
    EXPECT_FLOAT_EQ(update->moves[0].z, 330);
    EXPECT_EQ(update->moves[0].kind, 4);
    EXPECT_EQ(own->m_cMoveSpeed, 26);
    EXPECT_FLOAT_EQ(world->m_fMoveGoalX, 320);
    EXPECT_FLOAT_EQ(world->m_fMoveGoalZ, 330);
    EXPECT_FLOAT_EQ(world->m_fFollowPoints[0][0], 320);
    EXPECT_FLOAT_EQ(world->m_fFollowPoints[1][2], 330);
    EXPECT_THAT(world->m_nAutoMoveState, ElementsAre(1, 2));
    EXPECT_FLOAT_EQ(world->m_fServerPosX, 320) << "the last confirmed position";
    EXPECT_EQ(world->m_bConfirmedWalk, 1);
    EXPECT_EQ(world->m_dwServerMoveOrderTime, GameTime());
}

TEST_F(UpdateTest, AnotherCharacterWalksUpTo80UnitsAndIsPlacedBeyond) {
    for (const float distance : {80.0f, 81.0f}) {
        JHuman* other = SpawnNear(30);
        ASSERT_NE(other, nullptr);
        Send(kMsgObjectMove, 30,
             test_support::ObjectMoveBody({.x = 310 + distance, .z = 320, .heading = 90}));
        const bool placed = distance > 80;
        EXPECT_FLOAT_EQ(other->m_fPathTargetX, 310 + distance);
        EXPECT_FLOAT_EQ(other->m_fPathStartX, placed ? 310 + distance : 310) << distance;
        EXPECT_FLOAT_EQ(other->m_fX, placed ? 310 + distance : 310) << distance;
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
    SentTypes();
    Send(kMsgObjectMove, kOwnId,
         test_support::ObjectMoveBody({.x = 301.7f, .z = 310.2f, .flags = kMovePlaced}));

    EXPECT_THAT(world->m_nWarpArgs, ElementsAre(0, 301, 310));
    EXPECT_NE(world->m_bWarpPending, 0);
    EXPECT_TRUE(HasEffect(*own, 14));
    EXPECT_FLOAT_EQ(own->m_fX, 301.7f);
    EXPECT_FLOAT_EQ(world->m_fPositionHistory[5][1], 310.2f);
    EXPECT_FLOAT_EQ(world->m_fServerPosX, 301.7f);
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
    own->RemoveEffect(14);
    Send(kMsgObjectMove, kOwnId, test_support::ObjectMoveBody({.x = 302, .z = 310, .flags = kMovePlaced}));
    EXPECT_FALSE(HasEffect(*own, 14)) << "a hidden character shows no arrival";
    EXPECT_THAT(SentTypes(), IsEmpty()) << "the event window is closed already";
}

TEST_F(UpdateTest, UnknownCharacterMovesItsCachedRecordOnTheSpecialServerElseIsAskedFor) {
    Send(kMsgObjectMove, 3000, test_support::ObjectMoveBody({.x = 400, .z = 100}));
    EXPECT_THAT(update->requests, ElementsAre(ElementsAre(3000, 0)));

    MeshManager meshes(nullptr);
    CurrentChannelIndex = 16;
    SpawnRecordEntry* entry = meshes.AllocSpawnRecord(GameTime());
    ASSERT_NE(entry, nullptr);
    MSG_SpawnObject record{};
    record.Header.SenderId = 3001;
    std::memcpy(entry->byMessage, &record, sizeof(record));
    entry->dwHold = 1;
    entry->dwStoredTime = GameTime();
    Tick(500);
    Send(kMsgObjectMove, 3001, test_support::ObjectMoveBody({.x = 410, .z = 120}));
    std::memcpy(&record, entry->byMessage, sizeof(record));
    EXPECT_FLOAT_EQ(record.fX, 410);
    EXPECT_FLOAT_EQ(record.fZ, 120);
    EXPECT_EQ(entry->dwHold, 0u);
    EXPECT_EQ(entry->dwStoredTime, GameTime());
    EXPECT_EQ(update->requests.size(), 1u) << "the cache stands in for the request";
}

TEST_F(UpdateTest, MovesToPointsOffTheMapAreDropped) {
    JHuman* other = SpawnNear(30);
    for (const float x : {-1.0f, 4097.0f, std::nanf(""), INFINITY}) {
        Send(kMsgObjectMove, 30, test_support::ObjectMoveBody({.x = x, .z = 320, .flags = kMovePlaced}));
        Send(kMsgObjectMove, 3000, test_support::ObjectMoveBody({.x = x, .z = 320}));
    }
    EXPECT_FLOAT_EQ(other->m_fX, 310);
    EXPECT_THAT(update->requests, IsEmpty());
}

TEST_F(UpdateTest, PartyMarkOfAMoveMarksTheMemberAndAVehicleIndexOfNoVehicleIsHarmless) {
    JHuman* other = SpawnNear(30);
    world->m_PartyTable.Groups[1].sIds[2] = 30;
    world->m_PartyTable.Groups[2].sIds[0] = 30;
    const int rows = world->party_rows;
    Send(kMsgObjectMove, 30,
         test_support::ObjectMoveBody({.x = 312, .z = 320, .flags = kMovePartyMark, .vehicle = 255}));
    EXPECT_EQ(other->m_bPartyMember, 1);
    EXPECT_EQ(world->m_PartyTable.sOutOfView[1][2], 1);
    EXPECT_EQ(world->m_PartyTable.sOutOfView[2][0], 0) << "the first entry only";
    EXPECT_EQ(world->party_rows, rows + 1);
    EXPECT_EQ(other->m_byRideState, 2);
    EXPECT_FLOAT_EQ(other->m_fPathTargetX, 312);
}

// ---- state, stance, item results ----

TEST_F(UpdateTest, OwnStateShowsOnTheToggleAndTheSeatedFlag) {
    SpawnNear(kOwnId);
    auto* toggle = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 8243);
    world->m_pHudButton8243 = toggle;
    Send(kMsgObjectMode, kOwnId, test_support::ObjectModeBody(1));
    EXPECT_EQ(own->m_byNameState, 1);
    EXPECT_EQ(toggle->m_bSelected, 1);
    EXPECT_EQ(g_bSeated, 1);
    EXPECT_EQ(own->m_HpBar.dwColor, 0x8800AA00u);
    Send(kMsgObjectMode, kOwnId, test_support::ObjectModeBody(0));
    EXPECT_EQ(g_bSeated, 0);
}

TEST_F(UpdateTest, OwnPranStanceShowsOrHidesThePranWindow) {
    SpawnNear(kOwnId);
    const uint16_t pranId = kOwnId + kFirstPranId;
    JHuman* pran = SpawnNear(pranId);
    ASSERT_NE(pran, nullptr);
    std::snprintf(StrDefTable[911], kStrDefLength, "%%s is ready");
    SPanel* window = AddControl(NewPanel(), 8518);
    SText* name = AddControl(NewText(), 8521);
    name->SetText("Pip");
    window->Show(0);
    Send(kMsgObjectStance, 0, test_support::IdValueBody(pranId, 2));
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(pran->m_byStance, 2);
    EXPECT_EQ(pran->m_nMotion, 1);
    Send(kMsgObjectStance, 0, test_support::IdValueBody(pranId, 1));
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(pran->m_byStance, 1);
}

TEST_F(UpdateTest, ItemResultsGoToTheItemCodeForCharactersInView) {
    JHuman* other = SpawnNear(30);
    Send(kMsgItemUseEffect, 0, test_support::IdValueBody(30, 77));
    Send(kMsgItemUseEffect, 0, test_support::IdValueBody(31, 78));
    Send(kMsgItemUseEffect, 0, test_support::IdValueBody(0x10000 + 30, 79));
    ASSERT_EQ(update->item_results.size(), 1u);
    EXPECT_EQ(update->item_results[0].first, other);
    EXPECT_EQ(update->item_results[0].second, 77);
}

// ---- hit points and mana ----

TEST_F(UpdateTest, HitPointsAboveTheMaximumAreLowered) {
    JHuman* other = SpawnNear(30);
    Send(kMsgObjectHpMp, 30, test_support::ObjectHpMpBody(300, 500, 100, 100, 0));
    EXPECT_EQ(other->m_nHP, 300);
    EXPECT_EQ(other->m_nHPMax, 300);
}

TEST_F(UpdateTest, FloatingNumbersOfFallsAndRises) {
    SpawnNear(kOwnId);
    SpawnNear(30);
    SPanel* root = AddControl(NewPanel(), 8192);
    world->m_pRootWindow = root;
    g_nHealEffect = 77;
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
        human->SetHitPoints(c.hp == 60 ? 100 : 60, 100);
        human->SetManaPoints(100, 200);
        human->RemoveEffect(77);
        update->m_pFloatingTexts = (delete update->m_pFloatingTexts, new JFont3Manager);
        root->Show(c.root_shown ? 1 : 0);
        Send(kMsgObjectHpMp, c.id, test_support::ObjectHpMpBody(100, c.hp, 200, c.mp, c.mode));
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
    Send(kMsgObjectHpMp, 30, test_support::ObjectHpMpBody(100, 10, 100, 100, 0));
    Send(kMsgObjectHpMp, 30, test_support::ObjectHpMpBody(100, 0, 100, 100, 0));
    EXPECT_EQ(other->m_nMotion, 30) << "the fall";
    other->SetMotion(31);
    Send(kMsgObjectHpMp, 30, test_support::ObjectHpMpBody(100, -5, 100, 100, 0));
    EXPECT_EQ(other->m_nMotion, 31) << "no second fall from the lying motion";

    other->SetMotion(30);
    Send(kMsgObjectHpMp, 30, test_support::ObjectHpMpBody(100, 50, 100, 100, 0));
    EXPECT_EQ(other->m_nPrevMotion, 31) << "the fall ends lying first";
    EXPECT_EQ(other->m_nMotion, 0);
    EXPECT_EQ(other->m_nHP, 50);
}

TEST_F(UpdateTest, OwnRevivalShowsItsNoticeAndEndsTheTimedRevive) {
    SpawnNear(kOwnId);
    Record().nHP = 0;
    own->SetHitPoints(0, 100);
    SPanel* dialog = AddControl(NewPanel(), 8337);
    world->m_nTimedActionType = 8;
    world->m_dwTimedActionStart = GameTime();
    world->m_nTimedActionLength = 10000;
    Send(kMsgObjectHpMp, kOwnId, test_support::ObjectHpMpBody(100, 50, 100, 40, 0));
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
        Send(kMsgObjectHpMp, kOwnId, test_support::ObjectHpMpBody(c.max_hp, c.hp, c.max_mp, c.mp, 1));
        EXPECT_EQ(hp->m_sW, c.hp_width) << c.hp << "/" << c.max_hp;
        EXPECT_EQ(hp->m_sH, 11);
        EXPECT_EQ(mp->m_sW, c.mp_width) << c.mp << "/" << c.max_mp;
        EXPECT_EQ(mp->m_sH, 7);
    }
    EXPECT_GE(update->hp_texts, 6);
}

TEST_F(UpdateTest, OwnPranPointsGoToItsRecord) {
    Send(kMsgObjectHpMp, kOwnId + kFirstPranId, test_support::ObjectHpMpBody(90, 95, 40, 30, 0));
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
    Send(kMsgObjectGuildName, 0, test_support::ObjectGuildNameBody(kOwnId, 3, 12, 4, "Oaks"));
    EXPECT_EQ(mark->m_Sprite.nFrame, 2);
    EXPECT_EQ(mark->m_bVisible, 1);
    EXPECT_STREQ(name->GetText(), "Ardent");
    EXPECT_STREQ(copy->GetText(), "Ardent");
    EXPECT_EQ(Record().cNation, 3);
    EXPECT_EQ(Record().sGuildId, 12);
    EXPECT_EQ(own->m_cNation, 3);
    EXPECT_EQ(own->m_sGuildMark, 12);
    EXPECT_STREQ(own->m_GuildLabel.GetText(), "<Oaks>");

    Send(kMsgObjectGuildName, 0, test_support::ObjectGuildNameBody(kOwnId, 9, 0, 0, ""));
    EXPECT_STREQ(name->GetText(), "") << "no name for a nation outside the table";
    EXPECT_STREQ(own->m_GuildLabel.GetText(), "");
    Send(kMsgObjectGuildName, 0, test_support::ObjectGuildNameBody(kOwnId, 0, 0, 0, ""));
    EXPECT_STREQ(name->GetText(), "T276");
    EXPECT_EQ(mark->m_bVisible, 0);
    std::memset(g_szNationName, 0, sizeof(g_szNationName));
}

TEST_F(UpdateTest, NationLabelWaitsForTheZoneEventsAndCutsLongGuildNames) {
    JHuman* other = SpawnNear(30);
    Send(kMsgObjectGuildName, 0, test_support::ObjectGuildNameBody(30, 2, 5, 6, std::string(32, 'g')));
    EXPECT_EQ(other->m_cNation, 2);
    EXPECT_EQ(other->m_cNamePlateNation, 1);
    EXPECT_EQ(other->m_sGroup2, 6);
    EXPECT_EQ(std::string(other->m_GuildLabel.GetText()), "<" + std::string(30, 'g') + ">");
    world->m_cEventMode10AA = 0;
    Send(kMsgObjectGuildName, 0, test_support::ObjectGuildNameBody(30, 4, 0, 0, "Elms"));
    EXPECT_EQ(other->m_cNation, 2) << "kept while a zone event runs";
}

// ---- mount-skill cooldown and state icon ----

TEST_F(UpdateTest, MountSkillCooldownStartsAsLongAgoAsItHasRun) {
    SpawnNear(kOwnId);
    g_Mount[3].sSkill[1] = 700;
    Skill(700).nCooldown = 10000;
    world->m_nMountForm = 3;
    const DWORD now = GameTime();
    Send(kMsgSpecialCooldown, 0, test_support::SpecialCooldownBody(4000, 1));
    EXPECT_EQ(world->m_dwMountSkillStart[1], now - 6000);
    EXPECT_EQ(world->m_dwMountSkillEnd[1], now + 4000);

    const struct {
        uint32_t remaining;
        uint8_t entry;
        int form;
    } refused[] = {{10000, 1, 3}, {0, 1, 3}, {4000, 0, 3}, {4000, 2, 3}, {4000, 1, -1}, {4000, 1, 400}};
    for (const auto& c : refused) {
        world->m_dwMountSkillStart[0] = world->m_dwMountSkillStart[1] = 0;
        world->m_nMountForm = c.form;
        Send(kMsgSpecialCooldown, 0, test_support::SpecialCooldownBody(c.remaining, c.entry));
        EXPECT_THAT(world->m_dwMountSkillStart, ElementsAre(0u, 0u)) << c.remaining << " " << int{c.entry};
    }
    std::memset(g_Mount, 0, sizeof(g_Mount));
}

TEST_F(UpdateTest, StateIconFramesAndStoredValuesByEdition) {
    world->m_pEditionOrnament = AddControl(NewPanel(), 18757);
    auto* icon = static_cast<SPanel*>(world->m_pEditionOrnament);
    const struct {
        int edition;
        uint8_t value;
        int frame;
        uint8_t stored;
    } cases[] = {{0, 0, 0, 0}, {0, 1, 1, 2}, {0, 3, 1, 2}, {3, 3, 3, 3},    {3, 1, 1, 2},
                 {0, 2, 2, 1}, {0, 4, 2, 1}, {0, 9, 0, 9}, {0, 255, 0, 255}};
    for (const auto& c : cases) {
        g_nEdition = c.edition;
        icon->m_Sprite.nFrame = 1;
        Send(kMsgStateIcon, kOwnId, test_support::StateIconBody(c.value));
        EXPECT_EQ(icon->m_Sprite.nFrame, std::min(c.frame, 3)) << c.edition << " " << int{c.value};
        EXPECT_EQ(app.m_pObjectManager->m_byStateIcon, c.stored) << c.edition << " " << int{c.value};
    }
}

}  // namespace
}  // namespace field_messages_test
