// Labels, points and relations: label and balloon sizes, hit points with their bar and mirrors, the
// death time of monsters, the war dress, and the two decisions of attacking and selecting.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/options.h"
#include "base/packet_recorder.h"
#include "effect/jblur.h"
#include "field/windows/follow_target.h"
#include "frame/veyl_app.h"
#include "human_fixture.h"
#include "navigation/route_navigator.h"
#include "support/temp_folder.h"

namespace human_test {
namespace {

// Checks what a character shows about itself and how it stands to the player: label, balloon and
// bar sizes, the copies of its points in the scene, its colours, and whether it may be attacked or
// selected. The scene's own character is `own`, with id 1, and `other` has id 2, so the same call
// can be tried on both sides of that distinction. Many decisions read global battle flags as well
// as the scene and the character. The fixture clears the flags it lists at the end, and tests that
// replace other globals restore those themselves.
class HumanLabels : public HumanWorld {
protected:
    HumanLabels() {
        Build(own, 3, 1);
        Build(other, 3, 2);
        // The scene keeps a plain pointer to this member, and own deaths, parties and factions are
        // judged against it.
        scene.m_pMyHuman = &own;
        other.m_bVisible = 1;
    }
    ~HumanLabels() override {
        g_bBattle = 0;
        g_bPlayerKilling = 0;
        g_bFactionZone = 0;
        g_sOwnFaction = 0;
        g_bNumberedNames = 0;
        g_nEdition = 0;
    }

    Human own;
    Human other;
};

// Texts narrower than 110 get exactly 110, others get their width plus 8. The result therefore
// jumps at the limit: 109 gives 110, but 110 gives 118.
TEST_F(HumanLabels, TheNameLabelIsAtLeast110Wide) {
    EXPECT_EQ(JHuman::NameLabelWidth(105), 110);
    EXPECT_EQ(JHuman::NameLabelWidth(109), 110);
    EXPECT_EQ(JHuman::NameLabelWidth(110), 118);
    EXPECT_EQ(JHuman::NameLabelWidth(120), 128);

    other.SetName("Old_Man_Tan", 0xFF112233, 7);
    EXPECT_STREQ(other.m_NameLabel.GetText(), "Old Man Tan");
    EXPECT_EQ(other.m_sNpcIndex, 7);
    EXPECT_EQ(other.m_sLabelWidth, JHuman::NameLabelWidth(other.m_NameLabel.GetTextWidth()));
    EXPECT_EQ(other.m_HpBar.fWidth, other.m_sLabelWidth) << "the bar spans the label";
    // The number added is the character's id, 2 for `other`, after a dash.
    g_bNumberedNames = 1;
    other.SetName("Tan", 0xFFFFFFFF, 0);
    EXPECT_STREQ(other.m_NameLabel.GetText(), "Tan-2");
    other.SetName(nullptr, 0xFFFFFFFF, 0);
    EXPECT_STREQ(other.m_NameLabel.GetText(), "") << "no name is never numbered";
}

TEST_F(HumanLabels, ChatsOf39BytesTakeTwoLines) {
    // 39 bytes is the shortest text that is split. The cut is at 39 / 2 = 19, leaving 19 bytes for
    // the first line and 20 for the second.
    const std::string long_text(39, 'a');
    other.SetChatBalloon(long_text.c_str());
    EXPECT_EQ(other.m_bBalloonTwoLines, 1);
    EXPECT_EQ(other.m_sBalloonHeight, 54);
    EXPECT_EQ(std::string(other.m_BalloonLines[0].GetText()).size(), 19u);
    EXPECT_EQ(std::string(other.m_BalloonLines[1].GetText()).size(), 20u);
    EXPECT_EQ(other.m_dwBalloonTime, Now());

    const std::string short_text(38, 'b');
    other.SetChatBalloon(short_text.c_str());
    EXPECT_EQ(other.m_bBalloonTwoLines, 0);
    EXPECT_EQ(other.m_sBalloonHeight, 40);
    EXPECT_EQ(other.m_BalloonLines[0].GetText(), short_text);

    // The middle moves one byte on rather than cut a double-byte character.
    g_nEdition = 1;
    std::string wide(40, 'c');
    // The middle of 40 bytes is 20, which falls between the two bytes of this character. The cut
    // moves to 21, so the lines get 21 and 19 bytes.
    wide[19] = static_cast<char>(0xB0);
    wide[20] = static_cast<char>(0xA1);
    other.SetChatBalloon(wide.c_str());
    EXPECT_EQ(std::string(other.m_BalloonLines[0].GetText()).size(), 21u);
    EXPECT_EQ(std::string(other.m_BalloonLines[1].GetText()).size(), 19u);

    // A balloon goes 4000 ms after it was set.
    Advance(4000);
    other.Update(Now());
    EXPECT_EQ(other.m_BalloonLines[0].m_bVisible, 1);
    // At exactly 4000 ms the balloon is still visible; it takes one more millisecond to hide it.
    Advance(1);
    other.Update(Now());
    EXPECT_EQ(other.m_BalloonLines[0].m_bVisible, 0);
}

TEST_F(HumanLabels, HitPointBarsSurviveZeroAndHugeMaxima) {
    // The full bar is as wide as the label, so a fixed 110 makes the expected widths independent
    // of the font.
    other.m_sLabelWidth = 110;
    // A maximum of zero has to give an empty bar and not a division by zero.
    other.SetHitPoints(0, 0);
    EXPECT_EQ(other.m_HpBar.fWidth, 0.0f);
    other.SetHitPoints(2147483647, 2147483647);
    EXPECT_EQ(other.m_HpBar.fWidth, 110.0f);
    // The exact width is just under 110 and is cut down to 109. The product 110 * 2147483000 is
    // about 236 billion, far beyond 32 bits.
    other.SetHitPoints(2147483000, 2147483647);
    EXPECT_EQ(other.m_HpBar.fWidth, 109.0f) << "computed in 64 bits";
    other.SetHitPoints(50, 10);
    EXPECT_EQ(other.m_nHPMax, 50) << "the maximum is never below the points";
    // A negative maximum gives 0, as a maximum of zero does.
    EXPECT_EQ(JHuman::ScaledPoints(5, -3, 127), 0);

    // The target panel and the party groups follow.
    scene.m_pSelectedTarget = &other;
    // Id 2 is `other`. Its points are copied to the same group and place where its id stands, here
    // group 2, place 4.
    scene.m_PartyTable.Groups[2].sIds[4] = 2;
    other.SetHitPoints(30, 60);
    EXPECT_EQ(scene.m_nTargetBar, 100);
    EXPECT_EQ(scene.m_PartyTable.Groups[2].nHP[4], 30);
    other.SetManaPoints(7, 9);
    EXPECT_EQ(scene.m_PartyTable.Groups[2].nMPMax[4], 9);
    Human bystander;
    Build(bystander, 3, 3);
    ASSERT_NE(scene.m_pFollowTarget, nullptr);
    // Both the selection and the follow target now point at `other`, so its death has two
    // references to clear, while the bystander's death must leave them alone.
    scene.m_pFollowTarget->Set(&other, 1, 1.0f, 2.0f);
    bystander.SetHitPoints(0, 60);
    EXPECT_EQ(scene.m_pFollowTarget->m_bActive, 1) << "another character's death changes nothing";
    other.SetHitPoints(0, 60);
    EXPECT_EQ(scene.m_pSelectedTarget, nullptr) << "a dead target is let go";
    EXPECT_EQ(scene.m_pFollowTarget->m_bActive, 0) << "and following it stops";
    EXPECT_EQ(scene.m_pFollowTarget->m_pObject, nullptr);
}

// Records whether the automatic movement was stopped (a start with all zeros).
class RecordingNavigator : public RouteNavigator {
public:
    // Keeps the enable flag and drops the coordinates. The base is not called, so no route is
    // started; a 0 in the list stands for a stop.
    void StartRoute(int bEnabled, float, float, float, float) override { starts.push_back(bEnabled); }
    std::vector<int> starts;
};

TEST_F(HumanLabels, TheOwnDeathDarkensTheScreenUntilTheCharacterLivesAgain) {
    JBlur blur;
    JBlur* saved = g_pBlur;
    // The global points at a local object for the length of this test, so it has to be put back
    // before `blur` goes out of scope.
    g_pBlur = &blur;
    const int option = g_Options.BlurEffect;
    g_Options.BlurEffect = 1;
    other.SetHitPoints(0, 100);
    EXPECT_EQ(blur.m_bWarmTint, 0) << "another character's death";
    own.SetHitPoints(0, 100);
    EXPECT_EQ(blur.m_bWarmTint, 1);
    EXPECT_EQ(blur.m_bTrailWanted, 1);
    // The two blur flags end separately: the tint goes as soon as the points are above zero, the
    // trail stays while this time is set.
    scene.m_dwRevivePendingTime = Now();
    own.SetHitPoints(50, 100);
    EXPECT_EQ(blur.m_bWarmTint, 0);
    EXPECT_EQ(blur.m_bTrailWanted, 1) << "a revival is still pending";
    scene.m_dwRevivePendingTime = 0;
    own.SetHitPoints(60, 100);
    EXPECT_EQ(blur.m_bTrailWanted, 0);
    g_Options.BlurEffect = 0;
    own.SetHitPoints(0, 100);
    EXPECT_EQ(blur.m_bWarmTint, 0) << "the blur option is off";
    // Set by hand, to show that with the option off a return to life does not clear the tint
    // either.
    blur.m_bWarmTint = 1;
    own.SetHitPoints(70, 100);
    EXPECT_EQ(blur.m_bWarmTint, 1) << "and the blur is left alone";
    g_Options.BlurEffect = option;
    g_pBlur = saved;
}

TEST_F(HumanLabels, TheOwnDeathConfirmsAnArmedRevivalAndStopsTheRoute) {
    auto* navigator = new RecordingNavigator;
    // The scene's present navigator is deleted before its pointer is replaced, as nothing else
    // here would release it. The local pointer stays for reading the recorded starts.
    delete scene.m_pRouteNavigator;
    scene.m_pRouteNavigator = navigator;
    own.m_bTransformed = 1;
    own.SetHitPoints(0, 100);
    EXPECT_EQ(own.m_bTransformed, 0);
    EXPECT_EQ(scene.deaths, 0) << "the death handling waits for the death motion";
    // Zero points alone do not run the death handling; entering motion 31 does, and the count goes
    // from 0 to 1.
    own.SetMotion(31);
    EXPECT_EQ(scene.deaths, 1);
    EXPECT_TRUE(scene.confirmed.empty()) << "nothing is confirmed without the armed revival";
    EXPECT_EQ(navigator->starts, std::vector<int>{0});

    scene.m_bAutoReviveArmed = 1;
    // The points were already zero, but setting zero again counts as a death: it stops the route a
    // second time and, now that the revival is armed, confirms 5.
    own.SetHitPoints(0, 100);
    EXPECT_EQ(scene.confirmed, std::vector<int>{5});
    own.SetHitPoints(40, 100);
    EXPECT_EQ(scene.confirmed.size(), 1u) << "only a death confirms";
    EXPECT_EQ(navigator->starts.size(), 2u);
    other.SetHitPoints(0, 100);
    EXPECT_EQ(navigator->starts.size(), 2u) << "another character's death moves nothing of ours";
}

TEST_F(HumanLabels, ADeadMonsterWithoutADeathAnimationDiesInOneSecond) {
    Human monster;
    // The id makes the difference: 3000 is treated as a monster, while `other` with id 2 is a
    // player and gets no death time.
    Build(monster, 3, 3000);
    monster.SetHitPoints(0, 100);
    EXPECT_EQ(monster.m_dwDeathTime, Now() + 1000);
    const DWORD death = monster.m_dwDeathTime;
    Advance(10);
    // A second report of zero points 10 ms later must not push the death time back.
    monster.SetHitPoints(0, 100);
    EXPECT_EQ(monster.m_dwDeathTime, death) << "set once";
    other.SetHitPoints(0, 100);
    EXPECT_EQ(other.m_dwDeathTime, 0u) << "players get none";
}

class DressedHuman : public Human {
public:
    // Counts the requests and notes the side asked for. The six zero items are a member, so the
    // returned pointer stays valid as long as this object lives.
    const int16_t* WarCostumeItems(int nCode, int nSide) override {
        ++dressings;
        side = nSide;
        return items;
    }
    int dressings = 0;
    int side = -1;
    int16_t items[6] = {0, 0, 0, 0, 0, 0};
};

TEST_F(HumanLabels, BattleModeFourDressesOnce) {
    DressedHuman fighter;
    Build(fighter, 3, 9);
    fighter.m_sFaction = 1500;
    g_sOwnFaction = 20;
    scene.m_cBattleMode = 4;
    // The name colour is updated repeatedly, but the dress is put on in the first pass only;
    // without that memory the character would be rebuilt three times.
    for (int frame = 0; frame < 3; ++frame) fighter.UpdateNameColor();
    EXPECT_EQ(fighter.dressings, 1);
    EXPECT_EQ(fighter.side, 2);
    EXPECT_EQ(fighter.m_sFaction, 1500) << "the faction value is kept through the rebuild";
    EXPECT_EQ(fighter.m_RadarMark.nFrame, 0) << "the other side";
    scene.m_cBattleMode = 1;
    fighter.UpdateNameColor();
    scene.m_cBattleMode = 4;
    fighter.UpdateNameColor();
    EXPECT_EQ(fighter.dressings, 2) << "leaving mode 4 clears the dress";
}

TEST_F(HumanLabels, AttackingAndSelectingDecisions) {
    Human monster;
    Build(monster, 3, 3000);
    monster.m_bVisible = 1;
    Human pran;
    Build(pran, 3, kFirstPranId + 2);
    pran.m_bVisible = 1;
    struct Row {
        const char* name;
        JHuman* who;
        std::function<void()> set;
        int hostile;
        int targetable;
    };
    // Each row names only what differs from the neutral state set in the loop below. The two
    // answers are listed separately because they can differ: a guild member can be selected but
    // not attacked, a Pran the reverse.
    const std::vector<Row> rows = {
        {"a player outside any battle", &other, [] {}, 0, 0},
        {"a monster", &monster, [] {}, 1, 1},
        {"a party member in battle", &other,
         [&] {
             other.m_bPartyMember = 1;
             g_bBattle = 1;
         },
         0, 0},
        {"a guild member without the battle flag", &other,
         [&] {
             // Crime level 9 with player killing makes a stranger hostile in the next row, so here
             // the shared guild mark alone takes the hostility away.
             g_bPlayerKilling = 1;
             own.m_sGuildMark = other.m_sGuildMark = 5;
             other.m_byCrime = 9;
         },
         0, 1},
        {"crime level 9 with player killing", &other,
         [&] {
             g_bPlayerKilling = 1;
             other.m_byCrime = 9;
         },
         1, 1},
        {"crime level 9 without it", &other, [&] { other.m_byCrime = 9; }, 0, 0},
        {"the hostile mark", &other,
         [&] {
             g_bPlayerKilling = 1;
             other.m_byHostileMark = 1;
         },
         1, 1},
        {"zone kind 3 protects players", &other,
         [&] {
             g_bPlayerKilling = 1;
             other.m_byCrime = 9;
             scene.m_nZoneKind = 3;
         },
         0, 0},
        {"zone kind 9 protects players", &other,
         [&] {
             g_bPlayerKilling = 1;
             other.m_byCrime = 9;
             scene.m_nZoneKind = 9;
         },
         0, 0},
        {"zone kind 6 does not", &other,
         [&] {
             g_bPlayerKilling = 1;
             other.m_byCrime = 9;
             scene.m_nZoneKind = 6;
         },
         1, 1},
        {"zone kind 3 leaves monsters", &monster, [&] { scene.m_nZoneKind = 3; }, 1, 1},
        {"the duel partner", &other,
         [&] {
             // The opponent is named by id, 2 for `other`. The duel is enough by itself: player
             // killing and battle are both off in this row.
             scene.m_nDuelOpponent = 2;
             scene.m_bDuelFighting = 1;
         },
         1, 1},
        {"battle mode 0 with second byte 0", &monster,
         [&] {
             g_bFactionZone = 1;
             g_sOwnFaction = 10;
             monster.m_sFaction = 1500;
             scene.m_cBattleMode = 0;
             scene.m_cBattleMode2 = 0;
         },
         0, 0},
        {"battle mode 4 with second byte 0", &other,
         [&] {
             g_bFactionZone = 1;
             g_sOwnFaction = 10;
             other.m_sFaction = 1500;
             scene.m_cBattleMode = 4;
             scene.m_cBattleMode2 = 0;
         },
         0, 0},
        {"battle mode 2 across sides", &other,
         [&] {
             // The factions are those of the row before, 10 against 1500, so the battle mode alone
             // turns both answers from 0 to 1.
             g_bFactionZone = 1;
             g_sOwnFaction = 10;
             other.m_sFaction = 1500;
             scene.m_cBattleMode = 2;
         },
         1, 1},
        {"NPC record 611", &monster, [&] { monster.m_sNpcIndex = 611; }, 0, 0},
        {"NPC record 626", &monster, [&] { monster.m_sNpcIndex = 626; }, 0, 0},
        {"NPC record 627", &monster, [&] { monster.m_sNpcIndex = 627; }, 1, 1},
        {"a guard of a zone the own allegiance holds", &monster,
         [&] {
             // The monster stands at x = 0, so the owner is looked up under zone 0 for the current
             // server group.
             monster.m_byMoveMode = 10;
             own.m_byAllegiance = 2;
             g_nZoneOwner[0][g_nServerGroup] = 2;
         },
         0, 0},
        {"a guard of a zone the ally holds", &monster,
         [&] {
             monster.m_byMoveMode = 10;
             own.m_byAllegiance = 2;
             g_sAlliedNation = 3;
             g_nZoneOwner[0][g_nServerGroup] = 3;
         },
         0, 0},
        {"a guard of a zone another allegiance holds", &monster,
         [&] {
             // Owner 4 is neither the own allegiance 2 nor an ally, as the allied nation is reset
             // to 0 before the row.
             monster.m_byMoveMode = 10;
             own.m_byAllegiance = 2;
             g_nZoneOwner[0][g_nServerGroup] = 4;
         },
         1, 1},
        {"a guard in zone 17 serves the own allegiance", &monster,
         [&] {
             monster.m_byMoveMode = 10;
             // The zone is x / 256, so this x lies 10 units into zone 17. The owner table is all
             // zero here, yet the guard is not hostile: in this zone the table does not decide.
             monster.m_fX = 17 * 256 + 10;
             own.m_byAllegiance = 2;
         },
         0, 0},
        {"a Pran", &pran, [] {}, 1, 0},
        {"the own character", &own, [&] { g_bPlayerKilling = 1; }, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Everything a row may have changed is reset before the next one. Zone kind, duel opponent
        // and battle modes go to -1, not 0, because battle mode 0 is a real mode with its own
        // rows.
        g_bBattle = g_bPlayerKilling = g_bFactionZone = 0;
        g_sOwnFaction = 0;
        scene.m_nZoneKind = -1;
        scene.m_nDuelOpponent = -1;
        scene.m_bDuelFighting = 0;
        scene.m_cBattleMode = scene.m_cBattleMode2 = -1;
        // All four are cleared, including `own`, since rows also change its guild mark and
        // allegiance and move the monster to another zone.
        for (Human* h : {&own, &other, &monster, &pran}) {
            h->m_bPartyMember = 0;
            h->m_sGuildMark = 0;
            h->m_byCrime = 0;
            h->m_byHostileMark = 0;
            h->m_sFaction = 0;
            h->m_sNpcIndex = 0;
            h->m_byMoveMode = 0;
            h->m_byAllegiance = 0;
            h->m_fX = 0;
        }
        g_sAlliedNation = 0;
        std::memset(g_nZoneOwner, 0, sizeof(g_nZoneOwner));
        row.set();
        EXPECT_EQ(row.who->IsHostile(), row.hostile);
        EXPECT_EQ(row.who->IsTargetable(), row.targetable);
    }
}

TEST_F(HumanLabels, RelationColoursFollowTheDecision) {
    Human monster;
    Build(monster, 3, 3000);
    // The same 0 is passed for the monster and for the party member below, yet the colours differ:
    // they come from the relation itself.
    monster.SetRelationFlag(0);
    EXPECT_EQ(monster.m_HpBar.dwColor, 0xAAFF2200u);
    EXPECT_EQ(monster.m_RadarMark.nFrame, 0);
    other.m_bPartyMember = 1;
    scene.m_PartyTable.Groups[0].sIds[1] = 2;
    scene.m_PartyTable.Groups[0].sLeaderId = 2;
    other.SetRelationFlag(0);
    EXPECT_EQ(other.m_HpBar.dwColor, 0x8800AA00u);
    EXPECT_EQ(other.m_RadarMark.nFrame, 2) << "the own team";
    EXPECT_EQ(other.m_RadarMark.dwColor, 0xFF4DABE4u) << "its leader";
    EXPECT_EQ(other.m_NameLabel.m_TextSprite.dwColor & 0x00FFFFFF, 0xBBCCFFu);
    // The party flag and the leader id stay as they were. Taking the id out of group 0 is enough
    // to turn the radar mark into that of another team.
    scene.m_PartyTable.Groups[0].sIds[1] = 0;
    other.SetRelationFlag(0);
    EXPECT_EQ(other.m_RadarMark.nFrame, 8) << "another team";
    EXPECT_EQ(other.m_RadarMark.dwColor, 0xFF46DC19u);
}

// Messages the client sends, read back from the application's recorder.
std::vector<std::vector<uint8_t>> SentMessages(std::FILE* file) {
    std::vector<std::vector<uint8_t>> out;
    // The file was being written until now; C requires a flush or a repositioning before the same
    // stream may be read.
    std::fflush(file);
    std::rewind(file);
    uint8_t head[6];
    // Each record has 4 bytes in front of the message, and the message begins with its own size,
    // low byte first. Six bytes therefore reach just past the size.
    while (std::fread(head, 1, 6, file) == 6) {
        const uint16_t size = static_cast<uint16_t>(head[4] | head[5] << 8);
        // The two size bytes are put back at the front, so offsets in the result count from the
        // start of the message.
        std::vector<uint8_t> message(head + 4, head + 6);
        message.resize(size);
        // The size includes its own two bytes, so 16 leaves 14 to read. A size below 2 would make
        // the unsigned subtraction wrap, and a record cut short ends the list.
        if (size < 2 || std::fread(message.data() + 2, 1, size - 2u, file) != size - 2u) break;
        out.push_back(message);
    }
    return out;
}

TEST_F(HumanLabels, ActiveBuffsAreReportedWithTheirId) {
    // Declared before the application so that the folder is destroyed after it.
    test_support::TempProgramFolder folder;
    VeylApp app;
    std::FILE* record = std::tmpfile();
    ASSERT_NE(record, nullptr);
    g_PacketRecorder.pRecordFile = record;
    scene.m_ActiveBuffs[10] = 9165;
    // The refused call must not send anything either: the total of two messages below leaves no
    // room for one from it.
    EXPECT_EQ(own.SendActiveBuffMessage(9164), 0) << "not active";
    EXPECT_EQ(own.SendActiveBuffMessage(9165), 1);
    // The battle mode set to 0 makes the next name colour update send the buff message by itself.
    scene.m_cBattleMode = 0;
    own.UpdateNameColor();
    const auto sent = SentMessages(record);
    // The recorder has to let go of the file before it is closed, or later messages would be
    // written to a closed stream.
    g_PacketRecorder.pRecordFile = nullptr;
    std::fclose(record);
    ASSERT_EQ(sent.size(), 2u) << "once by the call, once when the battle ends";
    for (const auto& message : sent) {
        ASSERT_EQ(message.size(), 16u);
        EXPECT_EQ(message[6] | message[7] << 8, 0x3029);
        // The id is stored low byte first: 9165 is 0x23CD, so byte 12 holds 0xCD and byte 13 holds
        // 0x23.
        EXPECT_EQ(message[12] | message[13] << 8, 9165);
    }
}

}  // namespace
}  // namespace human_test
