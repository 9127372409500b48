// A character's effect parts in the real effect pool: where a part goes by its two attachment
// points, what is recorded and how it is found again, weapon and set glows, following the body
// every frame, the party mark and the monster's death effect.
#include <gtest/gtest.h>

#include <memory>

#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_mesh.h"
#include "human_effect_fixture.h"
#include "support/gfx_devices.h"
#include "world/jeffect_swing.h"
#include "world/jhuman_container.h"

namespace human_test {
namespace {

using HumanEffectParts = EffectWorld;

// One accepted start is checked field by field, then starts with unusable points or indices must
// return 0 and leave the pool and the handle table as they were.
TEST_F(HumanEffectParts, APartGoesOnTheBodyOrTheMountByItsTwoPoints) {
    Define(300, {{'B', 5, 4, kAttachNone}});
    human->m_cVehicleKey = 3;
    // Priority 2 and the last argument 1 of the start below give the effect priority 2 + 3 = 5.
    human->SetPriority(2);
    ASSERT_EQ(human->StartEffectPart(300, 0, 5, 4, kAttachNone, 1), 1);
    // The first index of the handle table is the attachment point and the second the entry in that
    // point's row, so the first effect at point 4 is at [4][0].
    JEffect* effect = At(human->m_EffectHandles[4][0]);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->m_bFree);
    EXPECT_EQ(effect->m_sKind, kEffectKindBillboard);
    EXPECT_EQ(effect->m_nDefIndex, 5);
    EXPECT_EQ(effect->m_sOwnerIndex, kSlot);
    EXPECT_EQ(effect->m_nAttachPoint, 4);
    EXPECT_EQ(effect->m_cVehicleKey, 3);
    EXPECT_EQ(effect->m_cPriority, 5) << "the character's priority, plus 3 with the flag";

    struct Case {
        int body;
        int mount;
        const char* why;
    } refused[] = {{kAttachNone, 7, "no riding model"},
                   {3, 5, "neither point is 24"},
                   {kAttachNone, kAttachNone, "both are 24"},
                   {-1, kAttachNone, "a negative body point"}};
    // The live count stays at 1, the effect started above, so a refusal must not leave a pool slot
    // taken.
    for (const Case& k : refused) {
        EXPECT_EQ(human->StartEffectPart(300, 0, 5, k.body, k.mount), 0) << k.why;
        EXPECT_EQ(LiveCount(), 1) << k.why;
    }
    // A negative record index names no record: nothing is taken from the pool.
    EXPECT_EQ(human->StartEffectPart(300, 0, -3, 4, kAttachNone), 0);
    // The count itself is already out of range, as the last record sits one below it.
    EXPECT_EQ(human->StartEffectPart(300, 0, kBillEffectCount, 4, kAttachNone), 0);
    EXPECT_EQ(LiveCount(), 1);
    // The refused starts at point 4 must not have written a handle into the next free entry
    // either.
    EXPECT_EQ(human->m_EffectHandles[4][1], kNoHandle);
}

// Handles of mount parts are kept apart from those of the body, so the same point number can be in
// use on both at once.
TEST_F(HumanEffectParts, ARiderCarriesMountPartsInTheSecondTable) {
    Define(308, {{'B', 5, kAttachNone, 7}});
    // This writes a mount record for item 9001 with skin type 120. SetMount has to succeed before
    // the effect is added, since a mount point is refused while there is no riding model.
    Mount(7, 9001, 120);
    ASSERT_EQ(human->SetMount(0, 9001), 0);
    ASSERT_NE(human->m_pSecondModel, nullptr);
    human->AddEffect(308);
    const int16_t handle = human->m_SecondEffectHandles[7][0];
    ASSERT_NE(handle, kNoHandle);
    EXPECT_EQ(human->m_EffectHandles[7][0], kNoHandle);
    // The per-frame update must keep a mount part alive, and RemoveEffect below must find its
    // handle in the second table.
    human->UpdateEffectPositions(0, 0);
    EXPECT_FALSE(At(handle)->m_bFree);
    human->RemoveEffect(308);
    EXPECT_EQ(human->m_SecondEffectHandles[7][0], kNoHandle);
    EXPECT_TRUE(At(handle)->m_bFree);
}

// Three kinds of place are covered: a height taken from the model, a spot fixed in the world, and
// the point the character aims at.
TEST_F(HumanEffectParts, PointsPlaceTheEffectAroundTheCharacter) {
    Define(301, {{'M', 7, 14, kAttachNone}});
    Item(40).nLevel = 30;  // the body item's height: 3.0
    human->m_sEquip[0] = 40;
    // The scale doubles the item's 3.0 to 6.0. With the feet at 10, the effect at point 14 stands
    // at y 16.
    human->m_fScale = 2.0f;
    ASSERT_EQ(human->StartEffectPart(301, 0, 7, 14, kAttachNone), 1);
    D3DVECTOR at;
    At(human->m_EffectHandles[14][0])->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.y, 10 + 6.0f) << "the model height above the feet";

    // Point 15 stays where it was started and is not recorded, unless its record follows.
    ASSERT_EQ(human->StartEffectPart(301, 0, 7, 15, kAttachNone), 1);
    EXPECT_EQ(human->m_EffectHandles[15][0], kNoHandle);
    // Attach mode 4 makes record 8 follow the character, so its handle has to be recorded for
    // later updates, unlike that of record 7.
    Tables().MeshEffect[8].nAttachMode = 4;
    ASSERT_EQ(human->StartEffectPart(301, 0, 8, 15, kAttachNone), 1);
    EXPECT_NE(human->m_EffectHandles[15][0], kNoHandle);

    // The ground-targeted mesh goes to the aim point and is remembered.
    human->m_vAimPoint[0] = 50;
    human->m_vAimPoint[2] = 60;
    // The character stands at 100, 200, so finding the effect at 50, 60 shows that the aim point
    // was used. Its handle goes to m_sAimEffect.
    ASSERT_EQ(human->StartEffectPart(301, 0, 947, 19, kAttachNone), 1);
    ASSERT_NE(human->m_sAimEffect, kNoHandle);
    At(human->m_sAimEffect)->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 50);
    EXPECT_FLOAT_EQ(at.z, 60);
}

TEST_F(HumanEffectParts, AddedDefinitionsStartEveryPartAndRemovingStopsThem) {
    // Five parts are listed but two start: B at point 4 and C at point 23. The X is passed over,
    // and the 0 ends the list before the second B is reached.
    Define(302, {{'B', 5, 4, kAttachNone},
                 {'C', 9, 23, kAttachNone},
                 {'X', 1, 4, kAttachNone},
                 {0, 0, 0, 0},
                 {'B', 6, 4, kAttachNone}});
    human->AddEffect(302);
    EXPECT_EQ(LiveCount(), 2) << "an unknown letter is skipped, a 0 ends the parts";
    const int16_t billboard = human->m_EffectHandles[4][0];
    const int16_t contain = human->m_EffectHandles[23][0];
    ASSERT_NE(contain, kNoHandle);
    EXPECT_EQ(At(contain)->m_sKind, kEffectKindContain);

    human->RemoveEffect(302);
    EXPECT_EQ(LiveCount(), 0);
    // The handles were copied before the removal, because the table entries are cleared by it and
    // could no longer lead to the pool effects.
    EXPECT_TRUE(At(billboard)->m_bFree);
    EXPECT_EQ(human->m_EffectHandles[4][0], kNoHandle);
    EXPECT_EQ(human->m_EffectHandles[23][0], kNoHandle);
    EXPECT_EQ(human->FindEffect(302), -1);
}

// A definition keeps a slot on the character even when it has no parts, so empty definitions are
// enough to test how slots are filled and freed.
TEST_F(HumanEffectParts, ADefinitionThatHasRunItsLifeGivesItsSlotBack) {
    // One-off definitions living 500 ms fill every slot but one, which a delayed one takes.
    for (int id = 400; id < 400 + kHumanEffectSlots - 1; ++id) {
        Define(id, {});
        Tables().SkillEffect[id].LifeTime = 500;
        human->AddEffect(id);
    }
    Define(450, {});
    Define(451, {});
    Tables().SkillEffect[451].LifeTime = 300;
    // This takes the last slot. It waits 600 ms before its life of 300 ms begins, so the next
    // definition finds no room.
    human->AddEffect(451, 0, 600);
    human->AddEffect(450);
    EXPECT_EQ(human->FindEffect(450), -1) << "every slot is taken";

    // One millisecond past the 500 ms life. Definition 451 has waited 501 of its 600 ms; had its
    // life counted from the call, it would have ended at 300.
    Advance(501);
    human->UpdateEffectSlots(Now());
    EXPECT_EQ(human->FindEffect(400), -1) << "its life is over";
    EXPECT_GE(human->FindEffect(451), 0) << "a delayed definition counts its life from its start";
    human->AddEffect(450);
    EXPECT_GE(human->FindEffect(450), 0);
    // Definition 450 was defined with a LifeTime of 0, which sets no end, so another second does
    // not free its slot.
    Advance(1000);
    human->UpdateEffectSlots(Now());
    EXPECT_GE(human->FindEffect(450), 0) << "a definition without a life runs on";
}

// A goal marker: the definition started at a ground point stands there on the ground, whatever its
// parts' points, while the character walks on; a rebuild starts it there again and removing the
// definition takes it away.
TEST_F(HumanEffectParts, ADefinitionPlacedAtAGroundPointStaysThereAndIsRemovedWithIt) {
    // Without a ground point, a part at 15 would not be recorded and one at 13 would follow the
    // body. With one, both must be recorded and both must stay.
    Define(306, {{'B', 5, 15, kAttachNone}, {'B', 6, 13, kAttachNone}});
    // The height comes from the scene, so the check holds for whatever ground the scene reports at
    // that spot.
    const float ground = scene.GetHeight(150, 250, nullptr, 0, -1);
    auto expect_at_goal = [&](const char* when) {
        for (int point : {15, 13}) {
            const int16_t handle = human->m_EffectHandles[point][0];
            ASSERT_NE(handle, kNoHandle) << when << ": recorded at its point " << point;
            D3DVECTOR at;
            At(handle)->GetPosition(&at);
            EXPECT_FLOAT_EQ(at.x, 150) << when << " " << point;
            EXPECT_FLOAT_EQ(at.y, ground) << when << " " << point;
            EXPECT_FLOAT_EQ(at.z, 250) << when << " " << point;
        }
    };
    // The fourth and fifth arguments are the ground point, x 150 and z 250, while the character
    // stands at 100, 200.
    human->AddEffect(306, 0, 0, 150, 250, nullptr, 0, 1.0f);
    EXPECT_EQ(LiveCount(), 2);
    expect_at_goal("started");
    human->m_fX = 130;
    human->m_fZ = 210;
    // This update carries ordinary parts at point 13 along with the body, so it would drag the
    // marker away if the placement were not kept.
    human->UpdateEffectPositions(0, 1);
    expect_at_goal("after a step");

    // The ground point has to survive in the effect slot, since the new parts are started from
    // there. A count of 4 would mean the old parts were left running.
    human->ReapplyEffectSlots(Now());
    EXPECT_EQ(LiveCount(), 2) << "the rebuild stops the old parts and starts new ones";
    expect_at_goal("after a rebuild");

    human->RemoveEffect(306);
    EXPECT_EQ(LiveCount(), 0);
    EXPECT_EQ(human->m_EffectHandles[15][0], kNoHandle);
    // Without a point the same definition goes on the character.
    human->AddEffect(306);
    D3DVECTOR at;
    At(human->m_EffectHandles[13][0])->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 130);
}

// The hand point 7 is filed under 13 and the head point 6 under 14. Removing the definition has to
// apply the same change of points, or its parts would be left running.
TEST_F(HumanEffectParts, AnUnarmedSkin51KeepsHandAndHeadPartsAtItsMiddleAndTop) {
    Define(303, {{'B', 5, 7, kAttachNone}, {'B', 5, 6, kAttachNone}});
    // Only the type number changes after the build; the model stays the one built for skin 3.
    human->m_sSkinType = 51;
    human->AddEffect(303);
    EXPECT_NE(human->m_EffectHandles[13][0], kNoHandle);
    EXPECT_NE(human->m_EffectHandles[14][0], kNoHandle);
    EXPECT_EQ(human->m_EffectHandles[7][0], kNoHandle);
    human->RemoveEffect(303);
    EXPECT_EQ(LiveCount(), 0);
}

// One update is checked for four parts: one that follows, one that has finished, and two with a
// fixed record at different points.
TEST_F(HumanEffectParts, AttachedEffectsFollowTheCharacterAndFinishedOnesLetGo) {
    Define(304, {{'B', 5, 14, kAttachNone},
                 {'B', 6, 13, kAttachNone},
                 {'M', 3, 4, kAttachNone},
                 {'M', 3, 13, kAttachNone}});
    Tables().MeshEffect[3].nAttachMode = 3;  // stays where it was started
    human->AddEffect(304);
    const int16_t head = human->m_EffectHandles[14][0];
    const int16_t finished = human->m_EffectHandles[13][0];
    const int16_t fixed = human->m_EffectHandles[4][0];
    const int16_t fixed_middle = human->m_EffectHandles[13][1];
    ASSERT_NE(fixed, kNoHandle);
    ASSERT_NE(fixed_middle, kNoHandle);
    // Resetting the pool effect stands for its natural end: the slot is free again while the
    // character's table still holds the handle. The update must notice this and clear the entry.
    At(finished)->Reset();

    human->m_fX = 130;
    human->UpdateEffectPositions(0, 0);
    D3DVECTOR at;
    At(head)->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 130);
    EXPECT_FLOAT_EQ(at.y, 12) << "2.0 above the feet without a height override";
    EXPECT_TRUE(At(head)->m_bAttachReady);
    EXPECT_EQ(human->m_EffectHandles[13][0], kNoHandle) << "a finished effect frees its entry";
    At(fixed)->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 100);
    // The middle, the head and the attached model take even the effects fixed in the world.
    At(fixed_middle)->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 130);
    // The middle is half of the default height 2.0, so it lies 1.0 above the feet at 10.
    EXPECT_FLOAT_EQ(at.y, 11);
}

TEST_F(HumanEffectParts, MountPartsAtTheMiddleAndTopTakeTheMountsHeight) {
    Define(309, {{'B', 5, kAttachNone, 14}});
    Mount(7, 9001, 120);
    ASSERT_EQ(human->SetMount(0, 9001), 0);
    ASSERT_NE(human->m_pSecondModel, nullptr);
    // The full height is twice this value, so the top is 3.0 above the feet and y is 13. The
    // fixture restores the skin kind afterwards.
    g_SkinKinds[120].fDefaultHalfHeight = 1.5f;
    human->AddEffect(309);
    const int16_t top = human->m_SecondEffectHandles[14][0];
    ASSERT_NE(top, kNoHandle);
    human->UpdateEffectPositions(0, 0);
    D3DVECTOR at;
    At(top)->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.y, 10 + 3.0f) << "the mount's height, not the body's 2.0";
}

// The glow entries are followed through one weapon as its refine level, the battle state and the
// weapon kind change, each of which decides whether and where it glows.
TEST_F(HumanEffectParts, RefinedClassWeaponsGlowFromTheGlowTables) {
    ItemRecord& sword = Item(500);
    sword.nEquipValue = 3;  // weapon class 3
    sword.sKind = 1001;
    // Class 3 and refine 7 are looked up one lower, at [2] and [6]. The last index is the glow's
    // entry: 0 and 2 get a record here and 1 gets none, so m_sWeaponGlow[1] stays empty.
    Tables().WeaponGlowEffect[1][2][6][0] = 40;
    Tables().WeaponGlowEffect[1][2][6][2] = 41;
    // As an ARGB colour this is opaque pure green, which the effect holds as 1.0 in component 1
    // and 0.0 in component 0.
    Tables().WeaponGlowColour[2][6][2] = static_cast<int32_t>(0xFF00FF00);
    human->m_fTrailLength[0] = 2.0f;
    human->m_byRightRefine = 7;
    human->UpdateWeaponGlow(500, 1);
    ASSERT_NE(human->m_sWeaponGlow[0], kNoHandle);
    EXPECT_EQ(human->m_sWeaponGlow[1], kNoHandle);
    ASSERT_NE(human->m_sWeaponGlow[2], kNoHandle);
    auto* glow = static_cast<JEffectMesh*>(At(human->m_sWeaponGlow[2]));
    EXPECT_EQ(glow->m_nDefIndex, 41);
    EXPECT_EQ(glow->m_nAttachPoint, 16);
    EXPECT_TRUE(glow->m_bItemGlow);
    EXPECT_FLOAT_EQ(glow->m_fColour[1], 1.0f) << "the glow's colour";
    EXPECT_FLOAT_EQ(glow->m_fColour[0], 0.0f);
    EXPECT_EQ(human->m_EffectHandles[16][1], human->m_sWeaponGlow[2]);

    // A glow keeps its place when the point's row is full.
    for (int i = 0; i < kHumanEffectHandles; ++i)
        if (human->m_EffectHandles[16][i] == kNoHandle)
            human->m_EffectHandles[16][i] = static_cast<int16_t>(1700 + i);
    // Entries 0 and 1 hold the two glows, so the first one that may give way to a new handle is
    // entry 2.
    EXPECT_EQ(human->AttachEffectHandle(16, 1800, 0), 2);

    // Below refine 5, or with a battle on, nothing glows; the old glows stop.
    const int16_t old = human->m_sWeaponGlow[0];
    human->m_byRightRefine = 4;
    human->UpdateWeaponGlow(500, 1);
    EXPECT_TRUE(At(old)->m_bFree);
    EXPECT_EQ(human->m_sWeaponGlow[0], kNoHandle);
    // The refine level is high enough again, so only the battle state can keep the glow away in
    // the next call.
    human->m_byRightRefine = 7;
    scene.m_cBattleState = 3;
    human->UpdateWeaponGlow(500, 1);
    EXPECT_EQ(human->m_sWeaponGlow[0], kNoHandle);
    scene.m_cBattleState = -1;
    // The first class glows on the second weapon part; a two-handed weapon glows in both parts.
    sword.sKind = 1005;
    human->UpdateWeaponGlow(500, 1);
    EXPECT_NE(human->m_sWeaponGlow[0], kNoHandle);
    EXPECT_NE(human->m_sWeaponGlow[4], kNoHandle);
    // The second weapon part has its own attachment point, 20, where the first uses 16.
    EXPECT_EQ(At(human->m_sWeaponGlow[4])->m_nAttachPoint, 20);
}

// The set record holds separate lists for mesh and contain effects, each with its own point and
// value, and one entry of each is filled.
TEST_F(HumanEffectParts, ACompleteSetStartsItsWeaponEffectsAndTheNextSetStopsThem) {
    SetItemEffectRecord& set = Tables().SetItemEffect[6];
    set.sMesh[0] = 12;
    set.byMeshPoint[0] = 17;
    set.nMeshValue[0] = 0x11223344;
    set.sContain[1] = 13;
    set.byContainPoint[1] = 18;
    set.nContainValue[1] = 0x55667788;
    human->ApplySetEffects(6);
    ASSERT_NE(human->m_sSetEffects[0][0], kNoHandle);
    ASSERT_NE(human->m_sSetEffects[2][0], kNoHandle);
    // The point is remembered beside the handle, so it is known where the effect was attached.
    EXPECT_EQ(human->m_bySetEffectPoint[2][0], 18);
    EXPECT_EQ(static_cast<JEffectContain*>(At(human->m_sSetEffects[2][0]))->m_dwColour, 0x55667788u);
    EXPECT_EQ(LiveCount(), 2);
    // A set of -1 stands for no complete set: it starts nothing but still stops the effects of the
    // set before.
    human->ApplySetEffects(-1);
    EXPECT_EQ(LiveCount(), 0);
    EXPECT_EQ(human->m_EffectHandles[17][0], kNoHandle);
}

TEST_F(HumanEffectParts, ARebuildKeepsTrailingRibbonsAndALeavingCharacterStopsThem) {
    // A running ribbon of a definition with a tail part.
    Define(305, {{'T', 2, 4, kAttachNone}, {'B', 5, 4, kAttachNone}});
    human->AddEffect(305);
    // The ribbon is taken from the pool by hand and given definition index 2, the index the T part
    // of 305 names, so it matches that part.
    int32_t tail = -1;
    JEffect* ribbon = effects->AcquireEffect(kEffectGroupTail, &tail, 0);
    ribbon->m_nPoolIndex = tail;
    ribbon->m_nDefIndex = 2;
    ribbon->m_bFree = 0;
    human->AttachEffectHandle(5, static_cast<int16_t>(tail), 0);
    Define(309, {{'B', 6, 4, kAttachNone}});
    human->AddEffect(309);

    // Three effects run before this call. The billboard of 305 stops and does not return, the
    // ribbon stays, and 309 stops and starts anew, which leaves two.
    human->ReapplyEffectSlots(Now());
    EXPECT_EQ(LiveCount(), 2) << "the ribbon runs on and only the other definition starts again";
    EXPECT_EQ(human->m_EffectHandles[5][0], tail);
    EXPECT_FALSE(ribbon->m_bFree);
    // Definition 305 gives up its slot although its ribbon is still running, so the rebuild does
    // not start it a second time.
    EXPECT_EQ(human->FindEffect(305), -1);
    EXPECT_GE(human->FindEffect(309), 0);
    // Unlike the rebuild, a full reset spares nothing, and the ribbon's handle goes as well.
    human->ResetEffects();
    EXPECT_EQ(LiveCount(), 0);
    EXPECT_EQ(human->m_EffectHandles[5][0], kNoHandle);
}

// The mark's handle is kept twice, in its own field and in the row of point 6, and clearing the
// mark must empty both.
TEST_F(HumanEffectParts, ThePartyMarkFloatsOverTheHeadUntilItIsCleared) {
    human->SetPartyMarkEffect(2);
    ASSERT_NE(human->m_sPartyMarkEffect, kNoHandle);
    JEffect* mark = At(human->m_sPartyMarkEffect);
    EXPECT_EQ(mark->m_sKind, kEffectKindBillboard);
    EXPECT_EQ(mark->m_nDefIndex, 103);
    EXPECT_EQ(human->m_EffectHandles[6][0], human->m_sPartyMarkEffect);
    human->SetPartyMarkEffect(-1);
    EXPECT_EQ(human->m_sPartyMarkEffect, kNoHandle);
    EXPECT_TRUE(mark->m_bFree);
    EXPECT_EQ(human->m_EffectHandles[6][0], kNoHandle);
}

// A trail that counts what the character asks of it.
class CountingTrail : public JEffectSwing {
public:
    // The base versions are not called, so the test needs no trail geometry and counts the
    // requests alone.
    int BuildTrail(int) override { return ++built; }
    int Render() override { return ++drawn; }
    int built = 0;
    int drawn = 0;
};

TEST_F(HumanEffectParts, SwingTrailsRunForSwingingMotionsAndDrawAfterTheCharacter) {
    JSkinMesh& model = *human->m_pSkinModel;
    // The array holds plain pointers, so the old trail is deleted before its place is taken. The
    // new one is left with the model when the test ends.
    delete model.m_pTrails[0];
    auto* trail = new CountingTrail;
    model.m_pTrails[0] = trail;
    // Motion 5 switches the trail on and motion 26 switches it off again, so the flag follows each
    // change of motion.
    human->SetMotion(5);
    EXPECT_EQ(trail->m_bEnabled, 1);
    human->SetMotion(26);
    EXPECT_EQ(trail->m_bEnabled, 0);

    human->RenderSwingTrails();
    EXPECT_EQ(trail->drawn, 0) << "no render device";
    test_support::RecordingRenderDevice device;
    // The character is marked visible and its model animated before the call that is expected to
    // build and draw the trail.
    human->m_bVisible = 1;
    model.m_bAnimated = 1;
    human->RenderSwingTrails();
    EXPECT_EQ(trail->built, 1);
    EXPECT_EQ(trail->drawn, 1);
    human->m_bVisible = 0;
    human->RenderSwingTrails();
    EXPECT_EQ(trail->drawn, 1) << "a character out of view";
}

TEST_F(HumanEffectParts, WeaponOffsetsRunAlongTheHandsWeapon) {
    // The nines show that the zero result is really written to out and not just left over.
    D3DXVECTOR3 out(9, 9, 9);
    EXPECT_EQ(*human->GetWeaponOffset(&out, 2, 3.0f), D3DXVECTOR3(0, 0, 0)) << "no third hand";
    // The weapon matrix moves the origin to 1, 2, 3. A length of 3 along the default axis adds to
    // y and gives 1, 5, 3; with axis 2 it is taken from z and gives 1, 2, 0.
    D3DXMatrixTranslation(&human->m_pSkinModel->m_matWeapon[0], 1, 2, 3);
    human->GetWeaponOffset(&out, 0, 3.0f);
    EXPECT_EQ(out, D3DXVECTOR3(1, 5, 3));
    human->m_cWeaponAxis[kRightHand] = 2;
    human->GetWeaponOffset(&out, 0, 3.0f);
    EXPECT_EQ(out, D3DXVECTOR3(1, 2, 0)) << "held along -z";
    // In this load state the model is not ready for use, so the offset is zero although the weapon
    // matrix is still set.
    human->m_cLoadState = kModelLoaded;
    EXPECT_EQ(*human->GetWeaponOffset(&out, 0, 3.0f), D3DXVECTOR3(0, 0, 0));
}

TEST_F(HumanEffectParts, AMonsterDiesWithItsMonsterTablesEffect) {
    Define(306, {{'B', 5, 4, kAttachNone}});
    Define(307, {{'B', 6, 4, kAttachNone}});
    // Ids below 2048 are players, so 3000 makes this character a monster.
    human->m_nId = 3000;
    human->m_sNpcIndex = 5;
    human->m_sDeathEffect = 307;
    // The table entry for index 5 must win over the character's own effect 307, which is set as
    // well.
    Tables().MobEffect[5].DieEffect = 306;
    human->SetMotion(30);
    EXPECT_GE(human->FindEffect(306), 0);
    EXPECT_EQ(human->FindEffect(307), -1);
    // Outside the table the character's own death effect plays.
    human->m_sNpcIndex = 4096;
    // Leaving motion 30 first makes the second call a change of motion again.
    human->SetMotion(0);
    human->SetMotion(30);
    EXPECT_GE(human->FindEffect(307), 0);
}

}  // namespace
}  // namespace human_test
