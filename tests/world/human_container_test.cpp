// The character container: slot choice and eviction, removal, the loading thread's halves, the
// overlay distance rules, radar pings, label clicks, monster colours and damage.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/login_state.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "data/map_attribute.h"
#include "effect/effect_manager.h"
#include "field/core/field_scene.h"
#include "frame/loading_state.h"
#include "platform/system/system.h"
#include "render/jfont3_manager.h"
#include "scene/loader_threads.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "ui/scontrol.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jshadow.h"
#include "world/mesh_manager.h"

namespace world_test {
namespace {

// Runs the character container inside a field scene with six slots, small enough to fill by hand;
// the scene subclass records the ids for which an action is requested. A slot with skin type -1 is
// empty and one with -2 is announced. Loading moves the load state from 2 (waiting) to 1 (built),
// and FrameMove, on the main thread, moves it to 0 (active). Slot count, own id and current scene
// are globals, so the fixture sets them before use and puts them back. The overlay tests tell
// drawn from skipped characters by a marker value that drawing overwrites.
class World : public JFieldScene {
public:
    void RequestNpcAction(JHuman* pHuman) override { requests.push_back(pHuman->m_nId); }
    std::vector<int> requests;
};

class Characters : public testing::Test {
protected:
    void SetUp() override {
        // Must come before the scene is made, because the container is created with it and takes
        // its size from here.
        g_nCharacterSlots = 6;
        OwnCharacterId = 1;
        world = std::make_unique<World>();
        g_pCurrentScene.store(world.get());
        c = world->m_pHumanContainer;
    }
    void TearDown() override {
        // The global pointer goes first, so nothing can reach the scene while it is being
        // destroyed.
        g_pCurrentScene.store(nullptr);
        world.reset();
        g_nCharacterSlots = 210;
        OwnCharacterId = 0;
    }
    // Fills a slot directly, without announcing or loading. Skin type 0 makes it count as
    // occupied, and a slot used before is simply overwritten.
    JHuman& Place(int index, int id, float x, float z, int priority = 0) {
        JHuman& h = *c->GetHuman(index);
        h.m_nId = id;
        h.m_sSkinType = 0;
        h.m_fX = x;
        h.m_fZ = z;
        h.SetPriority(static_cast<uint8_t>(priority));
        return h;
    }

    test_support::TempProgramFolder folder;
    std::unique_ptr<World> world;
    JHumanContainer* c = nullptr;
};

TEST_F(Characters, FindFreeSlotEvictsByLevelDistanceAndKind) {
    EXPECT_EQ(c->FindFreeSlot(0, 0), 0) << "all free";

    // Full, everyone within 20 units at priority 0: the lowest index goes at level 1.
    for (int i = 0; i < 6; ++i) Place(i, 3000 + i, 5, 5);
    // All six tie on level and distance, so the order of the slots decides.
    EXPECT_EQ(c->FindFreeSlot(0, 0), 0);
    EXPECT_EQ(c->GetHuman(0)->m_nId, -1) << "the slot handed out was emptied";

    // Priority 3 everywhere but the own character (4): a player 25 units away is spared, a monster
    // at the same distance is not.
    Place(0, 1, 0, 0, 4);
    for (int i = 1; i < 6; ++i) Place(i, 10 + i, 25, 0, 3);
    Place(4, 2500, 25, 0, 3);
    // Slots 1 to 5 share priority and distance; only slot 4 has a monster id, so it goes before
    // the players in lower slots.
    EXPECT_EQ(c->FindFreeSlot(0, 0), 4);

    // Only the own character and id-0 slots: nothing may go.
    Place(0, 1, 0, 0, 4);
    for (int i = 1; i < 6; ++i) Place(i, 0, 0, 0, 0);
    // -1 tells the caller that no slot could be freed, so it must be checked before use as an
    // index.
    EXPECT_EQ(c->FindFreeSlot(0, 0), -1);
}

TEST_F(Characters, FindFreeSlotHandsOutTheSlotItEmptiesWhenIdsRepeat) {
    for (int i = 0; i < 6; ++i) Place(i, 3000, 100, 100);  // one id in every slot
    const int slot = c->FindFreeSlot(0, 0);
    ASSERT_GE(slot, 0);
    // Removing by id could empty another slot with the same id, so the returned slot itself must
    // be the empty one.
    EXPECT_EQ(c->GetHuman(slot)->m_sSkinType, -1) << "never an occupied slot";
}

TEST_F(Characters, LookUpsAndRemoval) {
    JHuman& announced = *c->GetHuman(2);
    announced.m_nId = 4000;
    announced.m_sSkinType = -2;
    announced.m_cLoadState = 2;
    EXPECT_EQ(c->FindIndexById(4000), 2) << "an announced slot is found";
    Place(3, 2100, 0, 0).m_sNpcIndex = 7;
    EXPECT_EQ(c->FindIndexByNpcKey(7), 3);
    c->GetHuman(3)->m_sEquip[6] = 1505;
    // Slot 3 is matched through the 1505 just stored in its equipment row 6.
    EXPECT_EQ(c->FindIndexByPair(0, 1505), 3);

    JHuman& selected = Place(1, 50, 0, 0);
    selected.m_sShadowIndex = 3;
    // The scene holds a plain pointer into the slot, so removal has to drop it or the selection
    // would point at an emptied character.
    world->m_pSelectedTarget = &selected;
    c->Remove(1, 0);
    EXPECT_EQ(world->m_pSelectedTarget, nullptr);
    EXPECT_EQ(selected.m_nId, -1);
    EXPECT_EQ(selected.m_sSkinType, -1);
    EXPECT_EQ(selected.m_RadarMark.nFrame, 1);
    c->RemoveById(12345, 0);  // nobody: nothing
    c->Clear();
    // The announced character in slot 2 was never loaded, yet Clear empties it too.
    EXPECT_EQ(c->FindIndexById(4000), -1);
}

TEST_F(Characters, LoadPendingHalfVisitsEvenThenOddSlots) {
    for (int i = 0; i < 6; ++i) {
        JHuman& h = *c->GetHuman(i);
        h.m_nId = 100 + i;
        h.m_sSkinType = -2;
        h.m_cLoadState = 2;
    }
    c->LoadPendingHalf();
    // On a new container the first call builds slots 1, 3 and 5, and the second builds 0, 2 and 4.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c->GetHuman(i)->m_cLoadState, i % 2 == 1 ? 1 : 2) << i;
    c->LoadPendingHalf();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c->GetHuman(i)->m_cLoadState, 1) << i;
    // Building replaces the announced skin type -2 with the real one.
    EXPECT_EQ(c->GetHuman(0)->m_sSkinType, 0);
    c->FrameMove();
    EXPECT_EQ(c->GetHuman(0)->m_cLoadState, 0) << "the main thread activates a built model";
}

TEST_F(Characters, MonsterColoursFollowTheLevelDifference) {
    // Without a scene manager the own level reads 0.
    struct Case {
        int level;
        uint32_t colour;
    } cases[] = {{3, 0xfffff600}, {6, 0xffff7200}, {7, 0xffbb33bb}};
    for (const Case& k : cases) {
        // The same slot is filled again for each case, so only the level differs.
        JHuman& monster = Place(2, 3000, 0, 0);
        monster.m_cLevel = static_cast<uint8_t>(k.level);
        // With an own level of 0 the monster's level is the difference itself: 3, 6 and 7 fall
        // into three different colours.
        c->UpdateMonsterColours();
        EXPECT_EQ(monster.m_NameLabel.m_TextSprite.dwColor, k.colour) << k.level;
    }
}

TEST_F(Characters, DamageAllPlayersStopsAtZeroAndSparesTheOwnCharacterAndMonsters) {
    JHuman& player = Place(1, 30, 0, 0);
    player.m_nHP = 30;
    JHuman& own = Place(0, 1, 0, 0);
    own.m_nHP = 30;
    JHuman& monster = Place(2, 3000, 0, 0);
    monster.m_nHP = 30;
    c->DamageAllPlayers(50);
    // 30 minus 50 would be -20; hit points stop at 0.
    EXPECT_EQ(player.m_nHP, 0);
    EXPECT_EQ(own.m_nHP, 30);
    EXPECT_EQ(monster.m_nHP, 30);
}

TEST_F(Characters, DamageShowsItsAmountOverTheName) {
    JFont3Manager texts;
    SControl root(0, 0, 800, 600);
    // The scene outlives both locals, so these pointers are cleared at the end of the test.
    world->m_pFloatingTexts = &texts;
    world->m_pRootWindow = &root;
    JHuman& player = Place(1, 30, 0, 0);
    player.m_nHP = 80;
    player.m_NameLabel.m_TextSprite.fX = 200;
    player.m_NameLabel.m_TextSprite.fY = 300;
    c->DamageAllPlayers(50);
    EXPECT_EQ(player.m_nHP, 30);
    const JFont3& text = texts.m_pFonts[0];
    EXPECT_TRUE(text.bActive);
    EXPECT_EQ(text.dwGlyphColor, 0xFFFFFFFFu);
    EXPECT_EQ(text.dwDuration, 1600u) << "shown for twice the 800 ms it is given";
    EXPECT_EQ(text.nKind, 130u);
    // The text takes its x from the name label's sprite, set to 200 above.
    EXPECT_EQ(text.nAnchorX, 200);
    // Without a shown interface the damage still counts, silently.
    root.m_bVisible = 0;
    c->DamageAllPlayers(10);
    EXPECT_EQ(player.m_nHP, 20);
    // The first text still holds entry 0, so a new one would have shown up in entry 1.
    EXPECT_FALSE(texts.m_pFonts[1].bActive);
    world->m_pFloatingTexts = nullptr;
    world->m_pRootWindow = nullptr;
}

TEST_F(Characters, RemovalFreesTheShadowTheFootprintAndOnTheSpecialChannelTheSpawnRecord) {
    // The shadow pool is sized by the option's character count, not by this small container.
    g_nCharacterSlots = 210;
    MeshManager meshes(nullptr);
    // Back to the size of the container under test, which was made with six slots.
    g_nCharacterSlots = 6;
    JHuman& monster = Place(1, 3000, 1000, 2000);
    // The call writes the shadow's index into the monster, which is how removal finds it later.
    ASSERT_NE(meshes.AllocShadow(0, &monster.m_sShadowIndex, 1), nullptr);
    const int16_t shadow = monster.m_sShadowIndex;
    monster.m_byBlocking = 5;
    g_nWindowOriginX = 900;
    g_nWindowOriginZ = 1900;
    // With the origin at (900, 1900) the monster stands at column 100, row 100 of the window. This
    // is column 92, row 107: the first column and last row of its footprint.
    const size_t cell = (2000 - 1900 + 7) * static_cast<size_t>(kWindowSize) + (1000 - 900 - 8);
    // Row 108 is one past the footprint's last row, so its wall bit must survive.
    const size_t outside = (2000 - 1900 + 8) * static_cast<size_t>(kWindowSize) + (1000 - 900);
    // Two bits are set so that clearing the whole cell would be noticed.
    WindowAttributeGrid[cell] = kAttrWall | kAttrBlocked;
    WindowAttributeGrid[outside] = kAttrWall;
    // The cached spawn message names the character's id at byte 4.
    SpawnRecordEntry* spawn = meshes.AllocSpawnRecord(5000);
    ASSERT_NE(spawn, nullptr);
    const uint16_t id = 3000;
    // Copied as two raw bytes, since the message is a plain byte buffer.
    std::memcpy(spawn->byMessage + 4, &id, 2);
    spawn->dwStoredTime = 5000;
    spawn->dwHold = 1;
    CurrentChannelIndex = 16;

    // A second argument of 0 forgets the character for good, so the stored time is cleared as
    // well.
    c->Remove(1, 0);
    EXPECT_EQ(monster.m_sShadowIndex, -1);
    EXPECT_EQ(meshes.GetShadow(shadow)->m_sOwner, -1);
    EXPECT_EQ(monster.m_byBlocking, 0);
    EXPECT_EQ(WindowAttributeGrid[cell], kAttrBlocked) << "only the footprint's bit goes";
    EXPECT_EQ(WindowAttributeGrid[outside], kAttrWall) << "16 cells from -8 to +7";
    EXPECT_EQ(spawn->dwStoredTime, 0u);
    EXPECT_EQ(spawn->dwHold, 0u);

    // Kept for a return: only its in-use word is cleared.
    JHuman& again = Place(2, 3000, 0, 0);
    std::memcpy(spawn->byMessage + 4, &id, 2);
    // The first removal zeroed both fields, so they are filled again with a new time to recognise.
    spawn->dwStoredTime = 6000;
    spawn->dwHold = 1;
    c->Remove(c->FindIndexById(3000), 1);
    EXPECT_EQ(again.m_nId, -1);
    EXPECT_EQ(spawn->dwStoredTime, 6000u);
    EXPECT_EQ(spawn->dwHold, 0u);
    CurrentChannelIndex = 0;
    // The grid and the window origin are globals and would carry over into later tests.
    WindowAttributeGrid[cell] = WindowAttributeGrid[outside] = 0;
    g_nWindowOriginX = g_nWindowOriginZ = 0;
}

TEST_F(Characters, PickByLabelOnlyTakesLeftClicksOnClickableLabels) {
    JHuman& player = Place(1, 30, 0, 0);
    player.m_bVisible = 1;
    player.m_sNpcIndex = 3;
    UISprite& box = player.m_GuildLabel.m_BackgroundSprite;
    // The box spans x 10 to 60 and y 10 to 22, so (20, 15) is inside and (70, 15) is to its right.
    box.fX = 10;
    box.fY = 10;
    box.fWidth = 50;
    box.fHeight = 12;
    // The point is inside the box, so it is the message that is turned down here.
    EXPECT_EQ(c->PickByLabel(516, 0, 20, 15), 0);
    EXPECT_EQ(c->PickByLabel(513, 0, 70, 15), 0);
    EXPECT_EQ(c->PickByLabel(513, 0, 20, 15), 1);
    // 515 also counts as a hit, but it adds nothing to the requests: the list below holds one id
    // after two hits.
    EXPECT_EQ(c->PickByLabel(515, 0, 20, 15), 1);
    EXPECT_EQ(world->requests, std::vector<int>{30}) << "only the button's down asks the server";
}

TEST_F(Characters, TheLoadingThreadBuildsAnAnnouncedCharacterThatTheMainThreadActivates) {
    JHuman& h = *c->GetHuman(3);
    // The slot is filled before the threads start, so they never see it half written.
    h.m_nId = 77;
    h.m_cLoadState = 2;
    h.m_sSkinType = -2;
    EnableLoaderThreads(true);
    StartLoaderThreads();
    // Waits up to 400 times 5 ms, two seconds in all, and leaves as soon as the model is built.
    for (int i = 0; i < 400 && h.m_cLoadState.load() != 1; ++i) platform::SleepMs(5);
    ASSERT_EQ(h.m_cLoadState.load(), 1) << "built within a few loading steps";
    EXPECT_EQ(h.m_sSkinType, 0);
    EXPECT_EQ(h.m_bShown, 0) << "not shown until activated";
    // Activation belongs to this thread and works while the loading threads are still running.
    c->FrameMove();
    StopLoaderThreads();
    EnableLoaderThreads(false);
    EXPECT_EQ(h.m_cLoadState.load(), 0);
    EXPECT_EQ(h.m_bShown, 1);
}

// A character drawn by the overlay pass has its HP-bar flag rewritten (0 or 1); one skipped keeps it.
class Overlays : public Characters {
protected:
    // The distance is set directly, so it need not agree with the position, which is the origin
    // for every character here.
    JHuman& Shown(int index, int id, float dist_sq, int radar_frame = 1) {
        JHuman& h = Place(index, id, 0, 0);
        h.m_bVisible = 1;
        h.m_fDistSq = dist_sq;
        h.m_RadarMark.nFrame = radar_frame;
        // Drawing writes only 0 or 1, so a remaining 7 proves that the character was skipped.
        h.m_bHpBarShown = 7;
        return h;
    }
    bool Drawn(const JHuman& h) const { return h.m_bHpBarShown != 7; }
};

TEST_F(Overlays, ModeTwoNamesPartyMembersAndAlwaysMonsters) {
    c->m_cOverlayMode = 2;
    // Radar frames 2 and 8 mark the two kinds of group member; frame 1 is an ordinary player. All
    // three stand at 25 units.
    JHuman& member = Shown(0, 20, 625, 2);
    JHuman& other_group = Shown(1, 21, 625, 8);
    JHuman& stranger = Shown(2, 22, 625, 1);
    // 225 is 15 units squared, inside the 20 unit limit for monsters; 625 is 25 units, outside it.
    JHuman& monster = Shown(3, 3000, 225);
    JHuman& far_monster = Shown(4, 3001, 625);
    c->RenderOverlays();
    EXPECT_TRUE(Drawn(member));
    EXPECT_TRUE(Drawn(other_group));
    EXPECT_FALSE(Drawn(stranger));
    EXPECT_TRUE(Drawn(monster));
    EXPECT_FALSE(Drawn(far_monster)) << "a monster beyond 20 units is not named";
    c->m_cOverlayMode = 1;
    stranger.m_bHpBarShown = 7;
    c->RenderOverlays();
    EXPECT_TRUE(Drawn(stranger));
    c->m_cOverlayMode = 0;
    // The pass in mode 1 overwrote the marker, so it is set again before mode 0 is tried.
    stranger.m_bHpBarShown = 7;
    c->RenderOverlays();
    EXPECT_FALSE(Drawn(stranger));
}

TEST_F(Overlays, OverlaysVanishCloseToTheCamera) {
    struct Case {
        int id;
        // The limits are squared distances, 10 for the own character (id 1) and 8 for others; a
        // character exactly at the limit is drawn.
        float dist_sq;
        bool drawn;
    } cases[] = {{1, 9.9f, false}, {1, 10.0f, true}, {30, 7.9f, false}, {30, 8.0f, true}};
    for (const Case& k : cases) {
        JHuman& h = Shown(0, k.id, k.dist_sq);
        c->RenderOverlays();
        EXPECT_EQ(Drawn(h), k.drawn) << k.id << " at " << k.dist_sq;
    }
}

TEST_F(Overlays, PingsPulseForFourteenSecondsAndZoomTwoDrawsNoCharacters) {
    test_support::FakeClock clock;
    TimerManager timer;
    timer.SetServerTime(100000);
    JHuman& own = Place(0, 1, 500, 500);
    world->m_pMyHuman = &own;
    JHuman& near = Place(1, 30, 510, 500);
    // A marker no drawn mark would have here; it shows whether the position was written.
    near.m_RadarMark.fX = -1;
    world->m_nMinimapZoom = 2;
    world->m_RadarPings[0].dwStartTime = 99000;  // 1000 ms: h = 1
    world->m_RadarPings[0].fX = 500;
    world->m_RadarPings[0].fZ = 500;
    // One millisecond past the fourteen seconds a ping lasts.
    world->m_RadarPings[1].dwStartTime = 100000 - 14001;
    c->RenderRadarMarks();
    EXPECT_NEAR(world->m_RadarPings[0].sprite.fWidth, 30.0f, 1e-3);
    EXPECT_GE(world->m_RadarPings[0].sprite.dwColor >> 24, 254u);
    // The ping lies at the own position, the map's centre at 72; the sprite starts half its width
    // of 30 to the left.
    EXPECT_NEAR(world->m_RadarPings[0].sprite.fX, 72.0f - 15.0f, 1e-3);
    EXPECT_EQ(world->m_RadarPings[1].dwStartTime, 0u) << "an old ping is cleared";
    EXPECT_FLOAT_EQ(near.m_RadarMark.fX, -1.0f) << "no character marks at zoom 2";
    world->m_nMinimapZoom = 0;
    c->RenderRadarMarks();
    // 10 units at two pixels each put the mark 20 to the right of the centre.
    EXPECT_FLOAT_EQ(near.m_RadarMark.fX, 72.0f + 20.0f) << "10 units east at twice the scale";
    // The own character is a slot of the container, so the scene's pointer is dropped before both
    // are torn down.
    world->m_pMyHuman = nullptr;
}

}  // namespace
}  // namespace world_test
