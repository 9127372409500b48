// Appearance and attached effects: taking and reusing effect slots, delayed starts, the monster
// scales, letting effects run out, motion sounds by distance and scene, turning, equipment parts and
// swing trail lengths.
#include <gtest/gtest.h>

#include <cmath>

#include "data/item_record.h"
#include "effect/effect_records.h"
#include "effect/jeffect_contain.h"
#include "human_effect_fixture.h"
#include "world/jeffect_swing.h"
#include "world/mesh_manager.h"

namespace human_test {
namespace {

// Exercises one character's effects, sounds, turning and equipment by calling its methods directly
// and reading its fields. Define writes an effect record, AddEffect takes a slot for the id and
// starts the parts, and each started part leaves a pool handle in the row of its attachment point.
// At turns such a handle into the pool object, which the stop and expiry tests then examine. Slots
// and handles live apart: a slot can be released while the handles stay. Time moves only through
// Advance, so start times and delays compare exactly.
constexpr float kTwoPi = 6.28318530718f;

class HumanAppearance : public EffectWorld {
protected:
    // Reads the first table only; effects on the mount are recorded in m_SecondEffectHandles.
    int16_t Handle(int row, int i = 0) const { return human->m_EffectHandles[row][i]; }
    // Asking for id 0 counts the slots that carry no effect.
    int Slots(int id) const {
        int n = 0;
        for (const HumanEffectSlot& slot : human->m_EffectSlots) n += slot.nEffectId == id;
        return n;
    }
};

TEST_F(HumanAppearance, TheSameEffectReusesItsSlotAndRegisterOnlyJustRefreshesIt) {
    Define(300, {{'B', 5, 4, kAttachNone}});
    human->AddEffect(300);
    const int16_t first = Handle(4);
    ASSERT_GE(first, 0);
    const DWORD started = human->m_EffectSlots[0].dwStartTime;
    Advance(50);
    human->AddEffect(300);
    EXPECT_EQ(Slots(300), 1) << "one slot for the id";
    // The second start adds its handle beside the first one in row 4 instead of replacing it.
    EXPECT_GE(Handle(4, 1), 0) << "its parts started again";
    EXPECT_GT(human->m_EffectSlots[0].dwStartTime, started);
    Advance(50);
    human->AddEffect(300, 0, 0, 0, 0, nullptr, 1);
    EXPECT_EQ(human->m_EffectSlots[0].dwStartTime, Now()) << "register-only refreshes the time";
    EXPECT_EQ(Handle(4, 2), kNoHandle) << "and starts nothing";

    // A slot whose id was cleared but kept its time is cleaned by the next add.
    human->m_EffectSlots[5].dwStartTime = 7;
    // Id 301 has no definition here; the add is made for its sweep over the slots.
    human->AddEffect(301);
    EXPECT_EQ(human->m_EffectSlots[5].dwStartTime, 0u);

    // 36 slots: a 37th effect is dropped.
    for (int id = 400; Slots(0) > 0 && id < 500; ++id) {
        // A slot counts as free by its zero start time, not by its id.
        int free = 0;
        for (const HumanEffectSlot& slot : human->m_EffectSlots) free += slot.dwStartTime == 0;
        if (free == 0) break;
        human->AddEffect(id);
    }
    // The table is full, so the id must appear in no slot and no running effect may be pushed out
    // for it.
    human->AddEffect(999);
    EXPECT_EQ(Slots(999), 0);
}

TEST_F(HumanAppearance, ADelayedEffectStartsOnTheFirstFrameAfterItsDelay) {
    Define(310, {{'B', 5, 4, kAttachNone}});
    // The third argument is the delay in milliseconds; the slot is taken at once, but no part
    // starts yet.
    human->AddEffect(310, 0, 500);
    EXPECT_EQ(Handle(4), kNoHandle);
    Advance(500);
    human->UpdateEffectSlots(Now());
    // The delay must be exceeded, not just reached: 500 ms is too early, 516 ms starts it.
    EXPECT_EQ(Handle(4), kNoHandle) << "not at 500 ms";
    Advance(16);
    human->UpdateEffectSlots(Now());
    EXPECT_GE(Handle(4), 0);
    // The zeroed delay is what marks the slot as started, so later updates leave it alone.
    EXPECT_EQ(human->m_EffectSlots[0].nDelay, 0);
    Advance(1000);
    human->UpdateEffectSlots(Now());
    EXPECT_EQ(Handle(4, 1), kNoHandle) << "a delayed slot starts once";
}

TEST_F(HumanAppearance, PartsAreLookedForInTheirOwnRows) {
    // A pool object of billboard record `index`, recorded at a row of one table.
    const auto place = [&](int16_t* row, int index) {
        // Takes a real pool object, so that stopping the part has something to release, and
        // returns the handle for later comparison.
        int32_t handle = -1;
        JEffect* effect = effects->AcquireEffect(0, &handle, 0);
        effect->m_sKind = kEffectKindBillboard;
        effect->m_nDefIndex = index;
        row[0] = static_cast<int16_t>(handle);
        return row[0];
    };
    // On the mount only: row 7 of the second table.
    Define(320, {{'B', 5, kAttachNone, 7}});
    // Gives the character a second body, whose attachment rows are kept in the second table.
    human->m_sSecondSkinType = 120;
    place(human->m_SecondEffectHandles[7], 5);
    // A decoy: the same record in the same row number, but in the body's table.
    const int16_t on_body = place(human->m_EffectHandles[7], 5);
    ASSERT_EQ(human->StopEffectPart(320, 0), 1);
    EXPECT_EQ(human->m_SecondEffectHandles[7][0], kNoHandle);
    EXPECT_EQ(human->m_EffectHandles[7][0], on_body) << "the body's row 7 is not the part's";
    // The decoy is removed by hand so that it cannot match in the next half.
    human->m_EffectHandles[7][0] = kNoHandle;
    human->m_sSecondSkinType = -1;

    // An unarmed skin 51 keeps points 7 and 6 in rows 13 and 14.
    Define(321, {{'B', 6, 7, kAttachNone}, {'B', 6, 6, kAttachNone}});
    human->m_sSkinType = 51;
    // Part 0 of effect 321 sits at point 7, which this skin keeps in row 13, so the handle is
    // placed there and not in row 7.
    place(human->m_EffectHandles[13], 6);
    EXPECT_EQ(human->StopEffectPart(321, 0), 1);
    EXPECT_EQ(human->m_EffectHandles[13][0], kNoHandle);
    // Two parts have indices 0 and 1, so 2 finds nothing and returns 0.
    EXPECT_EQ(human->StopEffectPart(321, 2), 0) << "past the last part";
    human->m_sSkinType = 3;
}

TEST_F(HumanAppearance, AnExpiringEffectRunsOut) {
    Define(330, {{'B', 5, 4, kAttachNone},
                 {'B', 6, 4, kAttachNone},
                 {'C', 7, 4, kAttachNone},
                 {'C', 7, 16, kAttachNone}});
    human->AddEffect(330);
    // Parts start in the order of the definition, so the two billboards hold the first two handles
    // of row 4.
    JEffect* endless = At(Handle(4, 0));
    JEffect* timed = At(Handle(4, 1));
    ASSERT_NE(endless, nullptr);
    ASSERT_NE(timed, nullptr);
    // A life of 0 means no end, so expiry has to give this one a short life; the other already
    // ends by itself.
    endless->m_dwLife = 0;
    timed->m_dwLife = 700;
    JEffect* composite = nullptr;
    JEffect* weapon_composite = nullptr;
    // The composite is found by its kind, not by a fixed place in the row.
    for (int16_t h : human->m_EffectHandles[4])
        if (At(h) != nullptr && At(h)->m_sKind == kEffectKindContain) composite = At(h);
    for (int16_t h : human->m_EffectHandles[16])
        if (At(h) != nullptr && At(h)->m_sKind == kEffectKindContain) weapon_composite = At(h);
    EXPECT_EQ(human->ExpireEffect(330), 1);
    EXPECT_EQ(Slots(330), 0);
    // The endless part gets 100 ms to run out, while the timed one keeps its 700.
    EXPECT_EQ(endless->m_dwLife, 100u);
    EXPECT_EQ(timed->m_dwLife, 700u);
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(weapon_composite, nullptr);
    // A composite is asked to finish through its state instead of having its life cut.
    EXPECT_EQ(static_cast<JEffectContain*>(composite)->m_byFinishState, 1);
    EXPECT_EQ(static_cast<JEffectContain*>(weapon_composite)->m_byFinishState, 0) << "rows 16..18 stay";
    EXPECT_GE(Handle(4, 0), 0) << "handles stay";
    EXPECT_EQ(human->ExpireEffect(0), 0);
    EXPECT_EQ(human->ExpireEffect(2560), 0);
}

TEST_F(HumanAppearance, MonstersScaleTheirEffectsByTheirTable) {
    human->m_nId = 3000;
    // Selects row 12 of the monster table, where the scales below are written.
    human->m_sNpcIndex = 12;
    MobEffectRecord& monster = Tables().MobEffect[12];
    monster = {};
    monster.Vscale = 2.0f;
    monster.PFScale = 3.0f;
    monster.DamScale = 4.0f;
    monster.Veffect1 = 77;
    float s = 0, o = 0, t = 0;
    // Effect 5 is not the monster's own effect 77, so the scales come straight from the record and
    // the passed 9 is not used.
    human->EffectScales(5, 9.0f, 0, &s, &o, &t);
    EXPECT_EQ(s, 2.0f);
    EXPECT_EQ(o, 1.0f) << "0 reads as 1";
    EXPECT_EQ(t, 3.0f);
    // With 1 as the third argument both the size and the offset come from DamScale.
    human->EffectScales(5, 9.0f, 1, &s, &o, &t);
    EXPECT_EQ(s, 4.0f);
    EXPECT_EQ(o, 4.0f);
    human->EffectScales(5, 9.0f, 2, &s, &o, &t);
    EXPECT_EQ(s, 1.0f);
    // The monster's own effect: its scale type adjusts the scales.
    const float expected[4][3] = {{1, 9, 1}, {2, 9, 1}, {2, 9, 3}, {2, 1, 1}};
    for (int type = 0; type < 4; ++type) {
        // The type decides which scales apply: 0 keeps only the caller's 9, 1 adds Vscale, 2 also
        // adds PFScale, and 3 keeps Vscale but turns the 9 into 1.
        monster.ScaleType = static_cast<uint8_t>(type);
        human->EffectScales(77, 9.0f, 0, &s, &o, &t);
        EXPECT_EQ(s, expected[type][0]) << type;
        EXPECT_EQ(o, expected[type][1]) << type;
        EXPECT_EQ(t, expected[type][2]) << type;
    }
    // The table outlives this test, so the record is emptied again.
    monster = {};
}

TEST_F(HumanAppearance, MotionSoundsAreHeardWithin24UnitsAndLoopOnlyForLoopingMonsters) {
    RecordedSound recorded({{33, "Sound\\roar.wav", 10.0f}});
    MeshManager store(nullptr);
    ListMotions();
    // Motions 1, 3 and 31 share one sound, so any difference in looping comes from the motion
    // number.
    for (int motion : {1, 3, 31}) store.m_AniTable[AniTableIndex(3, 0, motion)].sSound = 33;
    const auto plays = [&] { return recorded.Plays(); };
    // Counts channels that are both playing and in loop mode, so a sound played once does not
    // count.
    const auto looping = [&] {
        int n = 0;
        for (const auto& channel : recorded.backend.channels)
            n += channel.playing && (channel.mode & FSOUND_LOOP_NORMAL);
        return n;
    };
    // The distance is kept squared: 576 is 24 times 24, and the limit itself is still heard.
    human->m_fDistSq = 576;
    int before = plays();
    human->PlayMotionSound(3, 0.5f);
    EXPECT_EQ(plays(), before + 1) << "576 is heard";
    human->m_fDistSq = 577;
    before = plays();
    human->PlayMotionSound(3, 0.5f);
    EXPECT_EQ(plays(), before) << "577 is not";

    human->m_fDistSq = 10;
    // An id of 3000 makes the character a monster, which is needed for looping along with the flag
    // set below.
    human->m_nId = 3000;
    human->PlayMotionSound(3, 1.0f);
    EXPECT_EQ(looping(), 0) << "no loop without the flag";
    human->m_bLoopMotionSound = 1;
    human->PlayMotionSound(1, 1.0f);
    human->PlayMotionSound(31, 1.0f);
    EXPECT_EQ(looping(), 0) << "motions 1 and 31 never loop";
    human->PlayMotionSound(3, 1.0f);
    EXPECT_EQ(looping(), 1);
    EXPECT_EQ(human->m_sLoopSound, 33);
    // Ends the running loop before the login scene is tried.
    recorded.backend.FinishAll();

    scene.m_nSceneID = kSceneLogin;
    before = plays();
    human->PlayMotionSound(3, 1.0f);
    EXPECT_EQ(plays(), before) << "the login scene is silent";
    scene.m_nSceneID = kSceneField;
}

TEST_F(HumanAppearance, TurningTakesTheShorterWay) {
    human->m_vAngle[1] = 6.2f;
    human->SetTargetAngle(0.1f);
    // Going from 6.2 down to 0.1 would be 6.1 radians, so a full turn is added: the target is
    // 6.383 and the way only 0.183. The target may therefore lie outside 0 to two pi.
    EXPECT_NEAR(human->m_fTargetAngle, 0.1f + kTwoPi, 1e-5);
    EXPECT_NEAR(human->m_fTargetAngle - human->m_fTurnStartAngle, 0.183f, 1e-3);
    EXPECT_EQ(human->m_dwTurnStartTime, Now());
    human->m_vAngle[1] = 0.1f;
    human->SetTargetAngle(6.2f);
    // The other way round, 6.2 becomes about -0.083, again 0.183 from the start at 0.1.
    EXPECT_NEAR(human->m_fTargetAngle, 6.2f - kTwoPi, 1e-5);
}

TEST_F(HumanAppearance, EquipmentRowsSetTheirParts) {
    human->SetEquipPart(3, 0);
    for (int part = 0; part < 4; ++part) {
        // With no item, row 3 falls back to mesh and texture 1 on all four parts it covers.
        EXPECT_EQ(human->m_PartRecord.wMesh[part], 1) << part;
        EXPECT_EQ(human->m_PartRecord.wTexture[part], 1) << part;
    }
    ItemRecord& item = Item(4001);
    item.sAppearanceA[0] = 55;
    item.sAppearanceB[0] = 56;
    item.sAppearanceA[2] = 77;
    item.sAppearanceB[2] = 78;
    human->SetEquipPart(6, 4001);
    // Row numbers are not part numbers: row 6 fills part 7 and row 5 fills part 8.
    EXPECT_EQ(human->m_PartRecord.wMesh[7], 55);
    EXPECT_EQ(human->m_PartRecord.wTexture[7], 56);
    human->SetEquipPart(5, 4001);
    EXPECT_EQ(human->m_PartRecord.wMesh[8], 55);
    EXPECT_EQ(human->m_cVariant, 1);
    human->SetEquipPart(5, 0);
    EXPECT_EQ(human->m_PartRecord.wMesh[8], 0);
    EXPECT_EQ(human->m_cVariant, 0);

    human->m_sSkinType = 90;
    human->SetEquipPart(5, 0);
    // On skin 90 an empty row 5 still gets a mesh and the variant, unlike the ordinary skin above.
    EXPECT_EQ(human->m_PartRecord.wMesh[8], 6501);
    EXPECT_EQ(human->m_PartRecord.wTexture[8], 0);
    EXPECT_EQ(human->m_cVariant, 1);
    EXPECT_EQ(human->m_byMotionSet, 1);
    human->SetEquipPart(5, 4001);
    EXPECT_EQ(human->m_PartRecord.wMesh[8], 77) << "the second pair on the companion form";
    human->SetEquipPart(9, 4001);
    human->m_sSkinType = 3;

    // Starts non-zero, so the zeros below show that the call wrote all three values.
    D3DXVECTOR3 tip(1, 2, 3);
    human->GetWeaponOffset(&tip, 2, 5.0f);
    EXPECT_EQ(tip.x, 0.0f);
    EXPECT_EQ(tip.y, 0.0f);
    EXPECT_EQ(tip.z, 0.0f);
}

TEST_F(HumanAppearance, SwingTrailsTakeTheirClassFactors) {
    JSkinMesh* model = human->ReadyModel();
    JEffectSwing trails[2];
    // The model only borrows these local trails; they are unhooked at the end, before they go out
    // of scope.
    model->m_pTrails[0] = &trails[0];
    model->m_pTrails[1] = &trails[1];
    human->m_fTrailLength[0] = human->m_fTrailLength[1] = 2.0f;
    struct Case {
        int model_class;
        int item;
        // Kind 1019 gives the second trail 1.05 whatever the class; the first still follows class
        // and item, as in class 50 with item 1462.
        int16_t kind;
        float first;
        float second;
    } cases[] = {
        {24, 1455, 0, 0.8f, 0.9f},    {24, 1457, 0, 0.5f, 0.5f},     {2, 0, 0, 0.85f, 0.85f},
        {7, 1500, 1019, 1.0f, 1.05f}, {3, 1500, 1019, 0.85f, 1.05f}, {31, 1442, 0, 0.8f, 0.8f},
        {47, 0, 0, 1.1f, 1.1f},       {67, 1487, 0, 1.0f, 0.7f},     {50, 1462, 1019, 0.5f, 1.05f},
        {50, 1500, 0, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        human->m_sEquip[6] = static_cast<int16_t>(c.item);
        // Written for every case because item 1500 appears with kind 1019 first and must be back
        // at 0 for the last one.
        if (c.item > 0) Item(c.item).sKind = c.kind;
        human->SetSwingTrailLengths(c.model_class);
        EXPECT_NEAR(human->TrailFactor(0), c.first, 1e-5) << c.model_class << " " << c.item;
        EXPECT_NEAR(human->TrailFactor(1), c.second, 1e-5) << c.model_class << " " << c.item;
    }
    // A value to recognise: if the call touched the trail, 3 would be replaced.
    trails[0].m_fReach = 3.0f;
    human->m_sEquip[6] = 0;
    human->SetSwingTrailLengths(20);
    EXPECT_EQ(trails[0].m_fReach, 3.0f) << "class 20 without item 1469 leaves the trails";
    model->m_pTrails[0] = model->m_pTrails[1] = nullptr;
}

}  // namespace
}  // namespace human_test
