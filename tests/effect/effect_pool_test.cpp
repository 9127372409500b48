// The effect pool: slices, acquiring and eviction, travel, the owner check of the draw loop,
// stopping by owner, by map object and by tag, and the base's blink value.
#include <cmath>

#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect_fixture.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jrain.h"
#include "frame/object_manager.h"
#include "scene/loader_threads.h"
#include "world/jobject.h"
#include "world/jobject_container.h"

namespace effect_test {
namespace {

// The billboard slice covers entries 1650 to 1849. Its first entry is not handed out, which leaves
// 199 for use.
constexpr int kBillboardBase = 1650;
constexpr int kBillboardCount = 200;

// Both arrays are indexed by group number, which is not the kind number: group 0 starts at entry 0
// and holds kind 2, group 5 starts at 1650 and holds kind 1. Each slice ends where the next
// begins, and the last runs from 1850 to the total of 1950.
TEST_F(EffectStore, SlicesHoldTheirClassesAndGroupsOutsideGiveNothing) {
    const int bases[] = {0, 300, 350, 450, 750, 1650, 1850};
    const int kinds[] = {2, 4, 5, 6, 3, 1, 7};
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(effects->m_pEffects[bases[g]]->m_sKind, kinds[g]) << g;
        int32_t handle = -1;
        // A successful call overwrites the -1 with a pool index, for example 1651 for group 5.
        JEffect* effect = effects->AcquireEffect(g, &handle, 0);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(handle, bases[g] + 1) << "the first entry of a slice is never handed out";
        EXPECT_EQ(effect->m_sKind, kinds[g]);
    }
    EXPECT_EQ(g_nEffectPoolTotal, 1950);
    // The valid groups are 0 to 6; one step outside on either side returns null.
    EXPECT_EQ(effects->AcquireEffect(7, nullptr, 0), nullptr);
    EXPECT_EQ(effects->AcquireEffect(-1, nullptr, 0), nullptr);
}

// Eviction needs an entry whose priority is lower than the request's. All 199 usable billboards
// are started first, so that no free entry can satisfy a request and hide the rule.
TEST_F(EffectStore, AFullSliceEvictsOnlyBelowTheRequestAndNeverWorldEffects) {
    test_support::ScriptedRand rand({5, 5, 5});
    for (int i = 1; i < kBillboardCount; ++i) ASSERT_NE(Start(kEffectGroupBillboard), nullptr);
    int32_t handle = -7;
    // Nothing ranks below priority 0, so the call returns null and leaves the caller's handle at
    // -7.
    EXPECT_EQ(effects->AcquireEffect(kEffectGroupBillboard, &handle, 0), nullptr);
    EXPECT_EQ(handle, -7);
    EXPECT_EQ(LiveCount(), kBillboardCount - 1) << "a request of priority 0 changes nothing";

    // World effects are passed over whatever their priority.
    effects->m_pEffects[kBillboardBase + 1]->m_bWorldEffect = 1;
    // Both nonzero values of the world flag protect an entry. With the first two usable entries
    // flagged, the search ends at the third, handle 1653.
    effects->m_pEffects[kBillboardBase + 2]->m_bWorldEffect = 2;
    JEffect* evicted = effects->AcquireEffect(kEffectGroupBillboard, &handle, 1);
    ASSERT_NE(evicted, nullptr);
    EXPECT_EQ(handle, kBillboardBase + 3) << "the first priority-0 entry in slice order that may go";
    EXPECT_EQ(evicted->m_cPriority, 1);
    EXPECT_EQ(evicted->m_bFree, 1) << "stopped, to be started again";
    // AcquireEffect hands the entry back idle. It is marked live again, since a free entry would
    // satisfy the next request without any eviction.
    evicted->m_bFree = 0;

    // With the whole slice flagged as world effects, even a request of priority 5 finds nothing to
    // evict.
    for (int i = 1; i < kBillboardCount; ++i) effects->m_pEffects[kBillboardBase + i]->m_bWorldEffect = 1;
    EXPECT_EQ(effects->AcquireEffect(kEffectGroupBillboard, &handle, 5), nullptr);
}

TEST_F(EffectStore, TravelEasesTowardTheEndPoint) {
    const float e = std::exp(1.0f);
    for (float p : {0.0f, 0.3f, 0.6f}) {
        // With ease 10 the curve starts at 0 and lags behind the linear share: p = 0.3 gives about
        // 0.26 and p = 0.6 about 0.58.
        EXPECT_NEAR(EffectManager::TravelFraction(10, p), (std::exp(1 + p) + e * p - e) / std::exp(1.9f),
                    1e-5)
            << p;
    }
    EXPECT_FLOAT_EQ(EffectManager::TravelFraction(10, 1.0f), 1.0f);
    // Ease 0 is linear up to and including 0.95, and anything past that jumps to the end point. A
    // negative ease stays at 0.
    EXPECT_FLOAT_EQ(EffectManager::TravelFraction(0, 0.95f), 0.95f);
    EXPECT_FLOAT_EQ(EffectManager::TravelFraction(0, 0.951f), 1.0f);
    EXPECT_FLOAT_EQ(EffectManager::TravelFraction(-3, 0.7f), 0.0f);

    ASSERT_EQ(effects->LoadBillEffect(), 1);
    JEffect* effect = Start(kEffectGroupBillboard);
    // The ease is taken from the record this index names, so the billboard table has to be loaded
    // before the effect moves.
    effect->m_nDefIndex = kSampleBillRecord;  // ease 0
    effect->m_bTravelling = 1;
    effect->m_vStartPos = {0, 0, 0};
    effect->m_vEndPos = {10, 20, 30};
    // Halfway through the cycle, ease 0 puts the effect at half of (10, 20, 30), so x is 5 and z
    // is 15.
    effect->m_fCycle = 0.5f;
    effects->FrameMove(100);
    EXPECT_FLOAT_EQ(effect->m_vPosition.x, 5);
    EXPECT_FLOAT_EQ(effect->m_vPosition.z, 15);
    // 0.96 is past the 0.95 limit, so the effect already stands at the end point, with y at the
    // full 20.
    effect->m_fCycle = 0.96f;
    effects->FrameMove(200);
    EXPECT_FLOAT_EQ(effect->m_vPosition.y, 20);
}

TEST_F(EffectStore, StopClearsTheOwnersHandles) {
    JHumanContainer& characters = *scene->m_pHumanContainer;
    JHuman& owner = *characters.GetHuman(3);
    // The slot gets an id and a skin type so that it counts as a present character whose handle
    // tables Stop can clear.
    owner.m_nId = 5;
    owner.m_sSkinType = 0;
    int32_t handle = 0;
    JEffect* effect = Start(kEffectGroupBillboard, 0, &handle);
    effect->m_sOwnerIndex = 3;
    effect->m_nAttachPoint = 4;
    // The handle sits in column 7 of the first table and column 0 of the second, so Stop has to
    // search the row of the attach point by value in both tables.
    owner.m_EffectHandles[4][7] = static_cast<int16_t>(handle);
    owner.m_SecondEffectHandles[4][0] = static_cast<int16_t>(handle);
    effect->Stop();
    EXPECT_EQ(owner.m_EffectHandles[4][7], -1);
    EXPECT_EQ(owner.m_SecondEffectHandles[4][0], -1);
    EXPECT_EQ(effect->m_bFree, 1);
    EXPECT_EQ(effect->m_sOwnerIndex, -1);
    EXPECT_EQ(effect->m_nAttachPoint, -1);

    // A skin type 51 model without a weapon files point 7 under 13.
    owner.m_sSkinType = 51;
    effect = Start(kEffectGroupBillboard, 0, &handle);
    // The effect itself keeps point 7 while its handle is filed in row 13. Stop must apply the
    // same remapping that filed it, or the character would keep a handle to an idle entry.
    effect->m_sOwnerIndex = 3;
    effect->m_nAttachPoint = 7;
    owner.m_EffectHandles[13][0] = static_cast<int16_t>(handle);
    effect->Stop();
    EXPECT_EQ(owner.m_EffectHandles[13][0], -1);
}

TEST_F(EffectStore, StopClearsTheMapObjectsPairInTheBlockOfItsCoordinates) {
    // The block at (2, 3) in the window's corner holds a wall list whose second object owns the
    // effect; wall index 0 is never a link.
    auto* block = new JObjectContainer(nullptr);
    // An effect names its map object by block coordinates and wall index. The lookup compares the
    // coordinates stored in the block, (2, 3), and not its place [0][0] in the window.
    block->m_cBlockX = 2;
    block->m_cBlockZ = 3;
    block->m_bLoaded = 1;
    block->m_Walls.Add(new JObject, kWallLimit);
    auto* wall = new JObject;
    block->m_Walls.Add(wall, kWallLimit);
    scene->m_pGround[0][0] = new JGround;
    scene->m_pObjectContainer[0][0] = block;

    int32_t handle = 0;
    JEffect* effect = Start(kEffectGroupBillboard, 0, &handle);
    // Stop clears a pair when both its effect number and its handle match, so the definition index
    // has to be 7, like the number in pair 4.
    effect->m_nDefIndex = 7;
    effect->m_sMapObjIndex = 1;
    effect->m_byBlockX = 2;
    effect->m_byBlockZ = 3;
    wall->m_Effects[4].sEffect = 7;
    wall->m_Effects[4].sHandle = static_cast<int16_t>(handle);
    wall->m_Effects[5].sEffect = 8;  // another definition on the same handle keeps it
    wall->m_Effects[5].sHandle = static_cast<int16_t>(handle);
    // Checked before Stop, because Stop resets the link and the object can't be found through the
    // effect afterwards.
    ASSERT_EQ(effect->FindMapObject(), wall);
    effect->Stop();
    EXPECT_EQ(wall->m_Effects[4].sHandle, -1);
    EXPECT_EQ(wall->m_Effects[5].sHandle, handle);
    EXPECT_EQ(effect->m_bFree, 1);
    EXPECT_EQ(effect->m_sMapObjIndex, -1);

    // A link to a block that is not loaded finds no object, and the effect still goes idle.
    effect = Start(kEffectGroupBillboard, 0, &handle);
    // The first Stop reset the link to -1, so it is set again for the newly started effect.
    effect->m_sMapObjIndex = 1;
    effect->m_byBlockX = 2;
    effect->m_byBlockZ = 3;
    block->m_bLoaded = 0;
    EXPECT_EQ(effect->FindMapObject(), nullptr);
    effect->Stop();
    EXPECT_EQ(effect->m_bFree, 1);
}

// The drawing pass also cleans up: an effect whose owner slot holds no character is freed there,
// while one with a present owner, or with owner -1, stays.
TEST_F(EffectStore, RenderFreesTheEffectsOfCharactersThatLeft) {
    JHuman& owner = *scene->m_pHumanContainer->GetHuman(2);
    owner.m_nId = 9;
    owner.m_sSkinType = 0;
    JEffect* kept = Start(kEffectGroupBillboard);
    kept->m_sOwnerIndex = 2;
    JEffect* orphan = Start(kEffectGroupBillboard);
    orphan->m_sOwnerIndex = 5;  // slot 5 holds no character
    effects->Render();
    EXPECT_EQ(kept->m_bFree, 0);
    EXPECT_EQ(orphan->m_bFree, 1);
    EXPECT_EQ(orphan->m_sOwnerIndex, -1) << "a later start without an owner is not taken for the old one's";
    JEffect* unowned = Start(kEffectGroupBillboard);
    // The search takes the first idle entry, which is the one the orphan left. Had it kept owner
    // 5, the next Render would free this unowned effect too.
    EXPECT_EQ(unowned, orphan);
    effects->Render();
    EXPECT_EQ(unowned->m_bFree, 0);
}

// Stopping by tag passes over world effects that carry the same tag, whereas StopAll stops those
// as well. The tag is signed, so -3 is a tag like any other.
TEST_F(EffectStore, StopAllAndStopByOwnerTag) {
    JEffect* tagged = Start(kEffectGroupParticle);
    tagged->m_cOwnerTag = -3;
    JEffect* world = Start(kEffectGroupParticle);
    world->m_cOwnerTag = -3;
    world->m_bWorldEffect = 1;
    JEffect* other = Start(kEffectGroupParticle);
    other->m_cOwnerTag = 4;
    auto* contain = static_cast<JEffectContain*>(Start(kEffectGroupContain));
    // Set by hand in place of a running timeline, so that the reset to 0 can be seen.
    contain->m_bChildrenLive = 1;
    contain->m_cOwnerTag = -3;
    effects->StopByOwnerTag(-3);
    EXPECT_EQ(tagged->m_bFree, 1);
    EXPECT_EQ(world->m_bFree, 0);
    EXPECT_EQ(other->m_bFree, 0);
    EXPECT_EQ(contain->m_bChildrenLive, 0) << "a contain effect stops with its children";
    effects->StopAll();
    EXPECT_EQ(LiveCount(), 0);
    Start(kEffectGroupMesh);
    // StopAll has to work without a current scene, so it can't rely on one to reach an effect's
    // owner.
    g_pCurrentScene.store(nullptr);
    effects->StopAll();
    EXPECT_EQ(LiveCount(), 0) << "also between scenes";
}

// Each call compares the fade with the one from the call before, and a lower value flips the
// direction. The calls therefore depend on their order.
TEST_F(EffectStore, BlinkValueFlipsOnAPhaseWrapAndClamps) {
    JEffectBillBoard blink;
    blink.m_fFade = 0.5f;
    // Half of 255 is 127.5, and the fraction is cut off, giving 127.
    EXPECT_EQ(blink.BlinkValue(0, 255, 0, 0, 0), 127);
    blink.m_fFade = 0.25f;  // wrapped: the direction flips
    // 0.25 is below the previous 0.5, so the blink now runs backwards: 255 * (1 - 0.25) is 191.25,
    // cut to 191.
    EXPECT_EQ(blink.BlinkValue(0, 255, 0, 0, 0), 191);
    EXPECT_EQ(blink.m_bFadeReverse, 1);
    blink.m_fFade = 0.5f;
    EXPECT_EQ(blink.BlinkValue(0, 255, 4.0f, 4.0f, 0.5f), 0) << "below 0 clamps to 0";
    blink.m_fFade = 0.6f;
    EXPECT_EQ(blink.BlinkValue(255, 0, 4.0f, 4.0f, 0.5f), 255) << "above 255 clamps to 255";
}

class CountingRain : public JRain {
public:
    // Counting in the overrides shows whether the effect manager called them, without any real
    // rain being moved or drawn.
    int FrameMove(DWORD) override { return ++moves; }
    int Render() override { return ++draws; }
    int moves = 0;
    int draws = 0;
};

TEST_F(EffectStore, RainAndSnowRunFromTheScenesSlotsWhileActive) {
    auto* rain = new CountingRain;
    scene->m_pRain = rain;
    effects->FrameMove(10);
    effects->Render();
    EXPECT_EQ(rain->moves, 1);
    EXPECT_EQ(rain->draws, 1);
    // Clearing the flag stops the calls but leaves the object in the scene's slot, so the move
    // count stays at 1.
    rain->m_bVisible = 0;
    effects->FrameMove(20);
    effects->Render();
    EXPECT_EQ(rain->moves, 1);
    EXPECT_EQ(rain->m_sKind, kEffectKindWeather);
}

}  // namespace
}  // namespace effect_test

namespace effect_test {
namespace {

// An effect that counts its draws, standing in a pool slot for the drawing loop's choices.
class CountedEffect : public JEffect {
public:
    int Render() override { return ++draws; }
    int draws = 0;
};

class TestManagerScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
};

// The in-game scene's hiding rules: while a conversation or cinematic is shown, and while a cut-scene
// runs, only some characters' effects are drawn. Needs the scene manager for its camera and the
// cut-scene state.
class EffectHiding : public EffectStore {
protected:
    // The loader threads are off and the scene factory is set before the manager is constructed,
    // so a scene made through the factory is a TestManagerScene.
    void SetUp() override {
        EffectStore::SetUp();
        EnableLoaderThreads(false);
        SetSceneFactory([](int) -> JScene* { return new TestManagerScene; });
        manager = std::make_unique<ObjectManager>();
        // The exchange puts the fixture's scene back as the current one and deletes whichever
        // scene was current after the manager was built; deleting null does nothing.
        delete g_pCurrentScene.exchange(scene.get());
        scene->m_nSceneID = kSceneField;
        for (int slot : {kOwn, kOther, kFeatured}) {
            // Slots 0, 1 and 3 get the ids 100, 101 and 103, so that their effects are not freed
            // as orphans when the pool draws.
            scene->m_pHumanContainer->GetHuman(slot)->m_nId = static_cast<int16_t>(100 + slot);
            scene->m_pHumanContainer->GetHuman(slot)->m_sSkinType = 0;
        }
        scene->m_pMyHuman = Human(kOwn);
    }
    // The cinematic flag is global and would carry over into the next test. The current scene is
    // null while the manager is destroyed, so that code can't reach the fixture's scene through
    // it; the pointer is restored for the base TearDown.
    void TearDown() override {
        g_bCinematic = 0;
        g_pCurrentScene.store(nullptr);
        manager.reset();
        SetSceneFactory({});
        EnableLoaderThreads(true);
        g_pCurrentScene.store(scene.get());
        EffectStore::TearDown();
    }
    JHuman* Human(int slot) { return scene->m_pHumanContainer->GetHuman(slot); }
    // A counted effect put into pool slot `index` (a mesh-slice slot), live.
    CountedEffect* Place(int index, int16_t kind, int owner, int8_t world = 0, int def = 1) {
        // The slot's former object is deleted, so no test may hold a pointer to it. The kind is
        // set freely: the drawing choices are tested by kind and owner, not by slice.
        auto* effect = new CountedEffect;
        delete effects->m_pEffects[index];
        effects->m_pEffects[index] = effect;
        effect->m_sKind = kind;
        effect->m_nPoolIndex = index;
        effect->m_nDefIndex = def;
        effect->m_sOwnerIndex = static_cast<int16_t>(owner);
        effect->m_bWorldEffect = world;
        effect->m_bFree = 0;
        return effect;
    }
    static constexpr int kOwn = 0;
    static constexpr int kOther = 1;
    static constexpr int kFeatured = 3;
    std::unique_ptr<ObjectManager> manager;
};

// The counters are not reset between the passes, so each expectation adds the new draws to the
// earlier ones. The own character's effect, for example, goes through 1, 2, 3 and 4.
TEST_F(EffectHiding, ConversationsAndCutScenesDrawOnlyTheFollowedAndFeaturedCharacters) {
    auto* contain = static_cast<JEffectContain*>(Start(kEffectGroupContain));
    contain->m_sOwnerIndex = kOwn;
    auto* other_contain = static_cast<JEffectContain*>(Start(kEffectGroupContain));
    other_contain->m_sOwnerIndex = kOther;

    struct Row {
        const char* what;
        CountedEffect* effect;
        int conversation;  // draws expected while a conversation is shown
        int cut_scene;     // draws expected while a cut-scene runs
    };
    const Row rows[] = {
        {"own character", Place(1, kEffectKindBillboard, kOwn), 1, 1},
        {"another character", Place(2, kEffectKindBillboard, kOther), 0, 0},
        {"the featured character", Place(3, kEffectKindBillboard, kFeatured), 0, 1},
        {"a map object", Place(4, kEffectKindParticle, -1, 1), 1, 1},
        {"a tree", Place(5, kEffectKindParticle, -1, 2), 0, 0},
        {"unowned at a position", Place(6, kEffectKindParticle, -1), 0, 0},
        {"child of the own composite", Place(7, kEffectKindBillboard, -1), 1, 1},
        {"child of another's composite", Place(8, kEffectKindBillboard, -1), 0, 0},
    };
    // These indices follow the order of the rows above. Both children have owner -1, so whether
    // they are drawn depends on the owner of their parent composite.
    rows[6].effect->m_nParentIndex = contain->m_nPoolIndex;
    rows[7].effect->m_nParentIndex = other_contain->m_nPoolIndex;

    effects->Render();
    for (const Row& row : rows) EXPECT_EQ(row.effect->draws, 1) << "no restriction: " << row.what;

    // The camera has no target set, so the conversation follows the scene's own character. The
    // featured one is held back until the cut-scene.
    g_bCinematic = 1;
    effects->Render();
    for (const Row& row : rows)
        EXPECT_EQ(row.effect->draws, 1 + row.conversation) << "conversation: " << row.what;
    g_bCinematic = 0;

    // Sequence 0 already counts as a running cut-scene. The actor it names is drawn in addition to
    // the own character.
    manager->m_cEventSequence = 0;
    manager->m_sEventActorIndex = kFeatured;
    effects->Render();
    for (const Row& row : rows)
        EXPECT_EQ(row.effect->draws, 1 + row.conversation + row.cut_scene) << "cut-scene: " << row.what;

    // Outside the in-game scene nothing is held back.
    scene->m_nSceneID = kSceneLogin;
    // Both the cinematic flag and the cut-scene state are on here, and still each effect gains one
    // draw, because the hiding rules depend on the scene id.
    g_bCinematic = 1;
    effects->Render();
    for (const Row& row : rows)
        EXPECT_EQ(row.effect->draws, 2 + row.conversation + row.cut_scene) << "other scene: " << row.what;
}

// The records 88, 89 and 254 are children of the followed character's composite. Record 87, a skin
// effect and a directly owned billboard differ from them in one respect each, to show how narrow
// the exclusion is.
TEST_F(EffectHiding, AConversationFollowsTheCameraTargetAndLeavesOutTheCompanionGlow) {
    auto* contain = static_cast<JEffectContain*>(Start(kEffectGroupContain));
    contain->m_sOwnerIndex = kOther;
    CountedEffect* own = Place(1, kEffectKindBillboard, kOwn);
    CountedEffect* glow88 = Place(2, kEffectKindBillboard, -1, 0, 88);
    CountedEffect* glow89 = Place(3, kEffectKindBillboard, -1, 0, 89);
    CountedEffect* spark254 = Place(4, kEffectKindParticle, -1, 0, 254);
    CountedEffect* bill87 = Place(5, kEffectKindBillboard, -1, 0, 87);
    CountedEffect* skin88 = Place(6, kEffectKindSkin, -1, 0, 88);
    CountedEffect* direct88 = Place(7, kEffectKindBillboard, kOther, 0, 88);
    for (CountedEffect* child : {glow88, glow89, spark254, bill87, skin88})
        child->m_nParentIndex = contain->m_nPoolIndex;

    // The camera follows the other character: its effects are the ones shown, not the own.
    manager->GetCamera()->m_pTarget = Human(kOther);
    g_bCinematic = 1;
    effects->Render();
    EXPECT_EQ(own->draws, 0);
    for (CountedEffect* shown : {glow88, glow89, spark254, bill87, skin88, direct88})
        EXPECT_EQ(shown->draws, 1);

    // A companion form's own glow is left out of the close-up.
    for (int16_t skin : {28, 35, 90}) {
        // While the target has one of these skin types the three glow effects stay at one draw,
        // and record 87 rises from 1 to 4 over the three passes.
        Human(kOther)->m_sSkinType = skin;
        const int before = bill87->draws;
        effects->Render();
        EXPECT_EQ(glow88->draws, 1) << skin;
        EXPECT_EQ(glow89->draws, 1) << skin;
        EXPECT_EQ(spark254->draws, 1) << skin;
        EXPECT_EQ(bill87->draws, before + 1) << "other records stay: " << skin;
    }
    // One draw before the skin type changed and one for each of the three types make 4.
    EXPECT_EQ(skin88->draws, 4) << "only billboards and particles are left out";
    EXPECT_EQ(direct88->draws, 4) << "only a composite's children are left out";

    // Out of the conversation the glow is drawn again.
    g_bCinematic = 0;
    // The skin type is still 90, so it is the end of the conversation that brings the glow back.
    effects->Render();
    EXPECT_EQ(glow88->draws, 2);
    // The camera holds a plain pointer to a character of the fixture's scene, so it is cleared
    // before the teardown.
    manager->GetCamera()->m_pTarget = nullptr;
}

}  // namespace
}  // namespace effect_test
