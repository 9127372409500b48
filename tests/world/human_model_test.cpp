// The character's models: hand kinds from equipment, shape, tint and shadow classes, the two-step
// load and the mount.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/skill_record.h"
#include "human_fixture.h"
#include "world/jeffect_swing.h"

namespace human_test {
namespace {

// Checks what a character derives from its equipment and how its models come and go. The helper
// methods make weapon items and pack both hand axes into one number, so the tables can compare a
// whole weapon setup at once. Shape and tint go through setters that store targets or write to the
// model, and UpdateBodyShape carries the shape over time. The two-step tests set the queued state
// by hand, call FinishModelLoad as the loader would, and then let Update or ActivateLoadedModel
// finish the work, because a model that is still loading is neither drawn nor mounted.
class HumanModel : public HumanWorld {
protected:
    // A weapon item of kind `kind` whose right and left static meshes are given (0 none).
    int Weapon(int id, int kind, int right_mesh = 0, int left_mesh = 0) {
        ItemRecord& item = Item(id);
        item.sKind = static_cast<int16_t>(kind);
        item.sAppearanceA[2] = static_cast<int16_t>(right_mesh);
        item.sAppearanceA[3] = static_cast<int16_t>(left_mesh);
        return id;
    }
    // The left axis fills the low byte and the right axis the high byte. So 256 is right 1 and
    // left 0, 514 is 2 in both hands, and 771 is 3 in both.
    static int Hands(const JHuman& human) {
        return human.m_cWeaponAxis[kLeftHand] | human.m_cWeaponAxis[kRightHand] << 8;
    }
};

TEST_F(HumanModel, PlayableClassesTakeTheirHandsFromTheWeaponKind) {
    struct Case {
        int kind, hands;
    };
    for (const Case& c : {Case{1001, 256}, Case{1003, 256}, Case{1007, 256}, Case{1008, 256}, Case{1002, 1},
                          Case{1004, 1}, Case{1005, 514}, Case{1006, 512}, Case{1009, 0}}) {
        SCOPED_TRACE(c.kind);
        for (int skin : {0, 5}) {
            JHuman human(skin);
            // Only a right mesh is given, yet kinds 1002 and 1004 still set the left hand. For
            // these skins the kind alone decides, and the meshes do not.
            human.SetEquip(6, Weapon(1100, c.kind, 4000), 0);
            EXPECT_EQ(Hands(human), c.hands);
            EXPECT_EQ(human.m_bArmed, 1);
        }
    }
}

TEST_F(HumanModel, OtherSkinsTakeTheirHandsFromTheModelCodeAndMeshes) {
    struct Case {
        int skin, code, right, left, hands, variant;
    };
    // Here the meshes choose which hands are set and the code chooses the axis: 1003 with both
    // meshes gives 1 + 256 = 257, while 2021 with only a right mesh gives 3 x 256 = 768. The
    // variant is the code modulo 1000, so 1020 gives 20, but 2021 leaves 21, which is over the
    // limit and becomes 0.
    for (const Case& c :
         {Case{6, 1000, 1, 0, 256, 0}, Case{6, 1003, 1, 1, 257, 3}, Case{6, 1020, 0, 1, 1, 20},
          Case{6, 2021, 1, 0, 768, 0}, Case{6, 2000, 1, 1, 514, 0}, Case{31, 2002, 1, 1, 771, 2},
          Case{6, 2001, 0, 1, 3, 1}, Case{6, 3001, 1, 1, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.skin << " " << c.code);
        JHuman human(c.skin);
        // No case expects 9, so an expected 0 proves that the variant was written and not just
        // left alone.
        human.m_cVariant = 9;
        human.SetEquip(6, Weapon(1100, c.code, c.right * 4000, c.left * 4001), 0);
        EXPECT_EQ(Hands(human), c.hands);
        EXPECT_EQ(human.m_cVariant, c.variant) << "the model code's rest, kept when 1 to 20";
    }
}

TEST_F(HumanModel, TwoHandedItemsOnAPlayableClassUseVariantTwo) {
    JHuman human(2);
    human.SetEquip(6, Weapon(1100, 1001, 4000), 0);
    EXPECT_EQ(human.m_cVariant, 0);
    human.SetEquip(7, Weapon(1101, 1002, 4002), 0);
    EXPECT_EQ(human.m_cVariant, 2);
    // Row 7 still holds its item at this point. Emptying row 6 is enough to clear both hands and
    // the armed flag.
    human.SetEquip(6, 0, 0);
    EXPECT_EQ(Hands(human), 0) << "taking the weapon off clears the hands";
    EXPECT_EQ(human.m_bArmed, 0);
}

TEST_F(HumanModel, EquipmentOutsideItsRangesChangesNothing) {
    JHuman human(3);
    // Rows 0 to 10 exist, so -1 and 11 are the nearest values outside. In the same way 26000 is
    // the first item id that is refused, and 25999 below is still taken.
    for (int row : {-1, 11}) human.SetEquip(row, 5, 0);
    for (int item : {-1, 26000, 32767}) human.SetEquip(4, item, 0);
    for (int16_t id : human.m_sEquip) EXPECT_EQ(id, 0);
    // A body item whose model is outside the skin types gives skin type 0.
    Item(200).sModel = 500;
    human.SetEquip(0, 200, 0);
    EXPECT_EQ(human.m_sSkinType, 0);
    human.SetEquip(0, 0, 0);
    EXPECT_EQ(human.m_sEquip[0], 10) << "row 0 is never empty";
    human.SetEquip(6, 25999, 0);
    EXPECT_EQ(human.m_sEquip[6], 25999) << "an unknown item id is worn without a record";
}

TEST_F(HumanModel, TintZeroIsStoredAs247AtFullBrightness) {
    JHuman human;
    Build(human, 3);
    human.SetTint(0);
    EXPECT_EQ(human.m_byTint, 247);
    // The stored 247 is 0xF7. The high nibble 15 gives the brightness, 15 / 21 + 0.3, and the low
    // nibble 7 is the neutral hue 0.
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_fBrightness, 15.0f / 21.0f + 0.3f);
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_fHue, 0.0f);
    EXPECT_EQ(human.m_pSkinModel->m_bScaled, 1);
    human.SetTint(0x3A);
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_fBrightness, 3.0f / 21.0f + 0.3f);
    // 0x3A has the low nibble 10, three steps above the neutral 7, hence 3 / 7. Its high nibble 3
    // gives the brightness checked before.
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_fHue, 3.0f / 7.0f);
}

TEST_F(HumanModel, ShapeEasesLinearlyOverFiveSecondsAndPlainShapesClearTheScaledFlag) {
    JHuman human;
    Build(human, 3);
    // Each nibble is centred on 7, which means scale 1. Here 9 raises the whole body to 1.2, the
    // high nibble of 0x95 raises part 0 to 1.4, and its low nibble 5 lowers part 1 to 0.95. The
    // last argument 0 asks for easing, so only the targets change at once.
    human.SetBodyShape(9, 0x95, 0x77, 0);
    EXPECT_FLOAT_EQ(human.m_fTargetShapeScale, 1.2f);
    EXPECT_FLOAT_EQ(human.m_fTargetPartScale[0], 1.4f);
    EXPECT_FLOAT_EQ(human.m_fTargetPartScale[1], 0.95f);
    EXPECT_EQ(human.m_pSkinModel->m_bScaled, 1);
    Advance(2500);
    human.UpdateBodyShape(Now());
    EXPECT_NEAR(human.m_fShapeScale, 1.1f, 1e-4) << "half way after 2500 ms";
    // This brings the total to 5001 ms, just past the easing time. The start time then returns to
    // 0, which marks that no easing is running.
    Advance(2501);
    human.UpdateBodyShape(Now());
    EXPECT_FLOAT_EQ(human.m_fShapeScale, 1.2f);
    EXPECT_EQ(human.m_dwShapeStart, 0u);
    EXPECT_EQ(human.m_pSkinModel->m_vScale.x, 1.2f);

    // With 1 as the last argument the next UpdateBodyShape reaches the targets without any time
    // passing.
    human.SetBodyShape(7, 0x77, 0x77, 1);
    human.SetTint(0);
    // The scaled flag is lowered here and not by SetTint: in the tint test above, SetTint(0) on
    // its own leaves the flag at 1.
    human.UpdateBodyShape(Now());
    for (float scale : human.m_fPartScale) EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_FLOAT_EQ(human.m_fShapeScale, 1.0f);
    EXPECT_EQ(human.m_pSkinModel->m_bScaled, 0) << "plain shape, neutral tint";
}

TEST_F(HumanModel, EveryShapeAndTintByteGivesFiniteScales) {
    JHuman human;
    Build(human, 90);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        // Easing is off, so each byte reaches its final scale within its own pass and cannot hide
        // behind the value before it.
        human.SetBodyShape(byte, byte, byte, 1);
        human.UpdateBodyShape(Now());
        human.SetTint(byte);
        ASSERT_TRUE(std::isfinite(human.m_fShapeScale)) << b;
        ASSERT_TRUE(std::isfinite(human.m_pSkinModel->m_fHue)) << b;
        for (float scale : human.m_fPartScale) ASSERT_TRUE(std::isfinite(scale)) << b;
    }
}

TEST_F(HumanModel, ShapeScalesForPransAndSkin44) {
    JHuman pran;
    // The skin type is set without building a model. SetBodyShape still has to work out its
    // targets, since they depend on the type and not on a model.
    pran.m_sSkinType = 35;
    pran.SetBodyShape(9, 0x77, 0x77, 1);
    // Skin type 35 reacts less to the same shape values: 9 and 5 give 1.02 and 0.94, and a high
    // nibble of 9 gives part 0 a scale of 1.2 where type 3 gets 1.4.
    EXPECT_FLOAT_EQ(pran.m_fTargetShapeScale, 1.02f);
    pran.SetBodyShape(5, 0x97, 0x77, 1);
    EXPECT_FLOAT_EQ(pran.m_fTargetShapeScale, 0.94f);
    EXPECT_FLOAT_EQ(pran.m_fTargetPartScale[0], 1.2f);
    JHuman small;
    small.m_sSkinType = 44;
    small.SetBodyShape(7, 0x77, 0x77, 1);
    EXPECT_FLOAT_EQ(small.m_fTargetShapeScale, 0.2f) << "no right-hand item";
}

TEST_F(HumanModel, ShadowSizeClassesAndScaleFactors) {
    // The limits 3 and 8 belong to the class above them, so the values just below are tested as
    // well.
    EXPECT_EQ(JHuman::ShadowSizeClass(2.99f), 0);
    EXPECT_EQ(JHuman::ShadowSizeClass(3.0f), 1);
    EXPECT_EQ(JHuman::ShadowSizeClass(7.99f), 1);
    EXPECT_EQ(JHuman::ShadowSizeClass(8.0f), 2);
    JHuman human;
    // The factor depends on the mesh of part 0 as well as on the skin type. Type 14 gets 2.5 with
    // mesh 3 but 1 with mesh 11. For type 44 a nonzero second argument lifts 0.2 to 1.
    human.m_PartRecord.wMesh[0] = 3;
    EXPECT_FLOAT_EQ(human.GetScaleFactor(14, 0), 2.5f);
    EXPECT_FLOAT_EQ(human.GetScaleFactor(44, 1), 1.0f);
    EXPECT_FLOAT_EQ(human.GetScaleFactor(44, 0), 0.2f);
    human.m_PartRecord.wMesh[0] = 11;
    EXPECT_FLOAT_EQ(human.GetScaleFactor(51, 0), 0.45f);
    EXPECT_FLOAT_EQ(human.GetScaleFactor(14, 0), 1.0f);
}

TEST_F(HumanModel, TwoStepLoadWaitsForActivationAndThenPlaysThePendingMotion) {
    Item(300).sModel = 4;  // skin type 3
    JHuman human;
    human.m_nId = 12;
    human.m_sEquip[0] = 300;
    human.m_sSkinType = kPendingSkinType;
    human.m_cLoadState = kModelQueued;
    human.SetMotion(3, 1);
    EXPECT_EQ(human.m_cPendingMotion, 3) << "asked before activation: pending";
    // On a long walk, so the update keeps the walking motion.
    human.m_dwMoveStartTime = Now();
    human.m_fMoveDuration = 1.0e9f;

    human.FinishModelLoad();
    EXPECT_EQ(human.m_cLoadState.load(), kModelLoaded);
    EXPECT_EQ(human.m_sSkinType, 3);
    ASSERT_NE(human.m_pSkinModel, nullptr);
    EXPECT_EQ(human.m_pSkinModel->m_bLoading.load(), 1);
    EXPECT_EQ(human.m_bShown.load(), 0);
    EXPECT_EQ(human.Render(), 0) << "not drawn before activation";
    EXPECT_EQ(human.ReadyModel(), nullptr);
    human.FinishModelLoad();
    EXPECT_EQ(human.m_cLoadState.load(), kModelLoaded) << "a second pass finds nothing to do";

    // Activation happens inside Update: it clears the model's loading flag, shows the character,
    // plays the pending motion and sets that back to -1, the value for none.
    human.Update(Now());
    EXPECT_EQ(human.m_cLoadState.load(), kModelReady);
    EXPECT_EQ(human.m_pSkinModel->m_bLoading.load(), 0);
    EXPECT_EQ(human.m_bShown.load(), 1);
    EXPECT_EQ(human.m_nMotion, 3);
    EXPECT_EQ(human.m_cPendingMotion, -1);
    EXPECT_NE(human.ReadyModel(), nullptr) << "drawn from now on";
}

TEST_F(HumanModel, AMountWaitsForTheModelAndAnUnknownMountBuildsNothing) {
    Item(300).sModel = 4;
    MountRecord& mount = Mount(7, 9001, 120);
    // The scale is looked up by the rider's skin type. Body item 300 gives type 3, so this entry
    // sets the rider's model scale checked below.
    mount.fRiderScale[3] = 1.5f;
    mount.sMountEffect = 40;
    mount.sRunEffect = 41;
    Human human;
    human.m_nId = 12;
    human.m_sEquip[0] = 300;
    human.m_sEquip[9] = 9001;
    human.m_sSkinType = kPendingSkinType;
    human.m_cLoadState = kModelQueued;
    human.FinishModelLoad();
    // Passing -1 for both arguments takes the mount from the item worn in row 9. While the model
    // is loading the call only leaves the mount pending, and the Update below builds it.
    EXPECT_EQ(human.SetMount(-1, -1), 1) << "the model is loading";
    EXPECT_EQ(human.m_pSecondModel, nullptr);

    human.Update(Now());
    EXPECT_EQ(human.m_bMountPending, 0);
    ASSERT_NE(human.m_pSecondModel, nullptr);
    EXPECT_EQ(human.m_sSecondSkinType, 120);
    EXPECT_EQ(human.m_sMountIndex, 7);
    EXPECT_EQ(human.m_pSkinModel->m_bAttached, 1);
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_vScale.x, 1.5f);
    EXPECT_NE(std::find(human.started.begin(), human.started.end(), 41), human.started.end());

    // An item that no mount record names takes the mount off and reads nothing.
    Item(9002).sModel = 121;
    // The item has a model of its own, so the refusal comes only from the absent mount record. The
    // old mount is still taken down and its index and skin type go back to -1.
    EXPECT_EQ(human.SetMount(0, 9002), 0);
    EXPECT_EQ(human.m_pSecondModel, nullptr);
    EXPECT_EQ(human.m_sSecondSkinType, -1);
    EXPECT_EQ(human.m_sMountIndex, -1);
    EXPECT_EQ(human.m_pSkinModel->m_bAttached, 0);
    EXPECT_NE(std::find(human.removed.begin(), human.removed.end(), 40), human.removed.end());
    EXPECT_EQ(human.SetMount(0, 26000), 0) << "an id outside the items";
    EXPECT_EQ(human.m_pSecondModel, nullptr);
}

TEST_F(HumanModel, ABuffThatHidesMountsKeepsTheAutomaticMountOff) {
    Mount(3, 9001, 120);
    const int skill = 77;
    SkillRecord* record = game_tables::FindSkillForCooldown(skill);
    ASSERT_NE(record, nullptr);
    // The record lies in a table shared with other tests, so a copy is kept and written back at
    // the end.
    const SkillRecord saved = *record;
    record->nBuffAbility[2] = 262;
    JHuman human;
    human.m_sEquip[9] = 9001;
    Build(human, 3);
    EXPECT_NE(human.m_pSecondModel, nullptr);
    // The buff is added after the mount is built, so the next SetMount has to take an existing
    // mount down and not merely refuse a new one.
    human.m_Buffs[5] = skill;
    human.SetMount(-1, -1);
    EXPECT_EQ(human.m_pSecondModel, nullptr);
    *record = saved;
}

TEST_F(HumanModel, RebuildingKeepsTheShapeAndRefusesWhileLoading) {
    JHuman human;
    Build(human, 3);
    // The value is written straight to the model, so it can only survive if BuildModel carries it
    // over from the old model to the new one.
    human.m_pSkinModel->m_fShapeScale2 = 1.3f;
    ASSERT_EQ(human.BuildModel(), 1);
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_fShapeScale2, 1.3f);
    EXPECT_EQ(human.m_pSkinModel->m_bScaled, 1);
    human.m_pSkinModel->m_bLoading = 1;
    EXPECT_EQ(human.BuildModel(), 0);
    // A refused build must not leave the busy mark set, or the character would look as if a build
    // were still going on.
    EXPECT_EQ(human.m_bBusy.load(), 0);
}

TEST_F(HumanModel, ARebuiltModelKeepsTheCharactersFacingAndItsTrailLengths) {
    JHuman human;
    Build(human, 3);
    human.SetAngleNow(0, 1.0f, 0);
    ASSERT_EQ(human.BuildModel(), 1);
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_vAngles.y, 1.0f) << "the yaw";
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_vAngles.x, 0.0f) << "not tipped over";

    // The two-step load refills the same model; the activation sets the class's trail lengths.
    auto* trail = new JEffectSwing;
    human.m_pSkinModel->m_pTrails[0] = trail;
    human.m_fTrailLength[0] = 2.0f;
    Item(300).sModel = 4;
    human.m_sEquip[0] = 300;
    human.m_sSkinType = kPendingSkinType;
    human.m_cLoadState = kModelQueued;
    human.FinishModelLoad();
    // Clearing the angles by hand shows that activation writes the facing again. Without this the
    // model could pass with angles it already had.
    human.m_pSkinModel->m_vAngles = D3DXVECTOR3(0, 0, 0);
    human.ActivateLoadedModel();
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_vAngles.y, 1.0f);
    EXPECT_FLOAT_EQ(human.m_pSkinModel->m_vAngles.x, 0.0f);
    // The 2.0 stored before the load must be replaced during activation by the value that belongs
    // to skin type 3.
    EXPECT_NEAR(human.TrailFactor(0), 0.85f, 1e-5f) << "the third class's common factor";
}

TEST_F(HumanModel, CompanionFormsTakeTheirPartsFromTheItems) {
    JHuman human;
    Build(human, 35);
    ItemRecord& helm = Item(4001);
    helm.sAppearanceA[0] = 44;
    helm.sAppearanceB[0] = 5;
    human.SetEquip(3, 4001, 0);
    // For skin type 35 a single item in row 3 sets mesh and texture of parts 0 to 3 together.
    for (int part = 0; part < 4; ++part) {
        EXPECT_EQ(human.m_PartRecord.wMesh[part], 44) << part;
        EXPECT_EQ(human.m_PartRecord.wTexture[part], 5) << part;
    }
    // 7 is a marker: if row 1 still dressed part 1, as it does for a class, the mesh would change
    // to 44.
    human.m_PartRecord.wMesh[1] = 7;
    human.SetEquip(1, 4001, 0);
    EXPECT_EQ(human.m_PartRecord.wMesh[9], 44) << "row 1 dresses part 9";
    EXPECT_EQ(human.m_PartRecord.wMesh[1], 7) << "not the armour part of a class";
}

}  // namespace
}  // namespace human_test
