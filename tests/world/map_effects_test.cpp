// A placed object's map effects and ambient sound: when an effect is in range, the suppressed types,
// the nation banner and its restart after a server change, and the sound's radius.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/startup_records.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "world/jobject.h"
#include "world_fixture.h"

namespace world_test {
namespace {

// These are the effect kinds that AttachEffect takes as its first argument. The kind selects the
// record table, and with it the range used when a record has no view distance.
constexpr int kBillboard = 5;
constexpr int kComposite = 3;

// Puts one object at the origin and an effect manager beside it. The tests write the effect
// records directly into the manager's tables instead of loading them from files.
class MapEffects : public ObjectTest {
protected:
    void SetUp() override {
        Start({});
        effects = std::make_unique<EffectManager>();
        Camera().m_vDirection = {0, 0, 1};
        object.m_nType = 1234;
        object.SetPositionRaw(0, 0, 0);
        saved_server_ = g_ServerTable[0][0];
        // Group 0 and channel 0 make g_ServerTable[0][0] the current server, the entry whose
        // nation the banner test changes. That entry is saved above and restored in TearDown.
        g_nServerGroup = 0;
        CurrentChannelIndex = 0;
    }
    void TearDown() override {
        // The object holds handles into the effect manager, so it has to let go of them before the
        // manager is destroyed on the next line.
        object.ReleaseEffects();
        effects.reset();
        std::memset(g_nSuppressedEffectTypes, 0, sizeof(g_nSuppressedEffectTypes));
        g_ServerTable[0][0] = saved_server_;
        g_nEdition = 0;
        ObjectTest::TearDown();
    }
    // The eye on the -z axis at distance d from the object, looking toward +z.
    void EyeAt(float d) { Camera().m_vEye = {0, 0, -d}; }
    EffectTables& Tables() { return *effects->m_pTables; }

    std::unique_ptr<EffectManager> effects;
    JObject object;

private:
    ServerEntry saved_server_{};
};

TEST_F(MapEffects, AnEffectIsInRangeByItsViewDistance) {
    // 120 squared is 14400, above 10000, and the limit becomes 300 units instead of 120. That is
    // why 299 is still in range below.
    Tables().BillEffect[10].fViewDistance = 120;  // squared above 10000: the wide rule
    Tables().BillEffect[11].fViewDistance = 0;    // none: 10000 for billboards
    Tables().BillEffect[12].fViewDistance = 50;
    Tables().ContainEffect[13].fViewDistance = 0;  // none: 90000 for composites
    struct Case {
        int kind, index;
        float d;
        int in_range;
    } cases[] = {
        {kBillboard, 10, 299, 1}, {kBillboard, 10, 301, 0}, {kBillboard, 11, 99, 1},
        {kBillboard, 11, 100, 0}, {kBillboard, 12, 50, 1},  {kBillboard, 12, 51, 0},
        {kComposite, 13, 299, 1}, {kComposite, 13, 300, 0},
    };
    // A record's own distance is inclusive: 50 passes for a limit of 50. The two defaults are not:
    // 100 units (10000) and 300 units (90000) already fail.
    for (const Case& c : cases) {
        // Frees the slot of the previous case so that the new effect lands in slot 0 again, the
        // one the check reads.
        object.ReleaseEffects();
        object.AttachEffect(c.kind, c.index, 0);
        EyeAt(c.d);
        object.UpdateEffectRanges();
        EXPECT_EQ(object.m_Effects[0].bInRange, c.in_range) << c.kind << " " << c.index << " at " << c.d;
    }
    // Behind the camera a billboard never shows.
    object.ReleaseEffects();
    object.AttachEffect(kBillboard, 11, 0);
    // Only 10 units away, well inside the default 100, so the position behind the camera is what
    // rules it out.
    Camera().m_vEye = {0, 0, 10};
    object.UpdateEffectRanges();
    EXPECT_EQ(object.m_Effects[0].bInRange, 0);
}

TEST_F(MapEffects, AMeshEffectBehindTheCameraRunsWhileItsMeshBoxReachesInFront) {
    StartMeshes({{2, "Objects\\Crate.ms2"}});  // a quad reaching 1 unit either side in x and y
    constexpr int kMeshKind = 0;
    Tables().MeshEffect[20].nMeshId = 2;
    Tables().MeshEffect[20].fViewDistance = 50;
    Tables().MeshEffect[21].nMeshId = -1;
    Tables().MeshEffect[21].fViewDistance = 50;
    // The camera looks along +x, so an eye at positive x has the object behind it. The mesh
    // reaches to x 1: from 0.9 a part is still in front, from 1.1 nothing is. Record 21 has no
    // mesh and so no box, and it fails at 0.5 already.
    Camera().m_vDirection = {1, 0, 0};
    struct Case {
        int index;
        float eye_x;
        int in_range;
    } cases[] = {{20, -5, 1}, {20, 0.9f, 1}, {20, 1.1f, 0}, {21, 0.5f, 0}};
    for (const Case& c : cases) {
        object.ReleaseEffects();
        object.AttachEffect(kMeshKind, c.index, 0);
        Camera().m_vEye = {c.eye_x, 0, 0};
        object.UpdateEffectRanges();
        EXPECT_EQ(object.m_Effects[0].bInRange, c.in_range) << c.index << " eye at x " << c.eye_x;
    }
}

TEST_F(MapEffects, ASuppressedTypeStopsItsEffectsOnTheNextFrame) {
    object.AttachEffect(kBillboard, 11, 0);
    EyeAt(10);
    object.UpdateAttachedEffects(nullptr);
    const int16_t handle = object.m_Effects[0].sHandle;
    ASSERT_GE(handle, 0);
    EXPECT_FALSE(effects->GetEffect(handle)->m_bFree);
    // Entries 0 and 1 stay zero, so the match is found only if the search goes on past empty
    // entries. The slot stays attached while suppressed, which lets the effect start again below
    // without a new AttachEffect.
    g_nSuppressedEffectTypes[2] = object.m_nType;
    object.UpdateAttachedEffects(nullptr);
    EXPECT_EQ(object.m_Effects[0].sHandle, -1);
    EXPECT_EQ(object.m_Effects[0].bInRange, 0);
    g_nSuppressedEffectTypes[2] = 0;
    object.UpdateAttachedEffects(nullptr);
    EXPECT_GE(object.m_Effects[0].sHandle, 0) << "it starts again once the type is no longer listed";
}

TEST_F(MapEffects, TheBannerShowsTheCurrentServersNationAndFollowsAServerChange) {
    object.m_nType = 2659;
    EyeAt(10);
    // The nation is added when the effect starts, not when it is attached: first 1232, then 1232 +
    // 2 - 1 = 1233.
    g_ServerTable[0][0].nNation = 2;
    object.AttachEffect(kComposite, 139, 0);
    EXPECT_EQ(object.m_Effects[0].sEffect, 1232) << "the banner base outside edition 3";
    object.UpdateAttachedEffects(nullptr);
    EXPECT_EQ(object.m_Effects[0].sEffect, 1233) << "base + nation - 1";
    const int16_t first = object.m_Effects[0].sHandle;
    ASSERT_GE(first, 0);

    g_ServerTable[0][0].nNation = 3;
    // A change takes two updates, and the handle is -1 between them. The new number is counted
    // from the base again, 1232 + 3 - 1 = 1234, not from the 1233 shown before.
    object.UpdateAttachedEffects(nullptr);
    EXPECT_EQ(object.m_Effects[0].sHandle, -1) << "another nation stops the banner";
    object.UpdateAttachedEffects(nullptr);
    EXPECT_EQ(object.m_Effects[0].sEffect, 1234);
    EXPECT_GE(object.m_Effects[0].sHandle, 0) << "and the next frame starts the new one";

    // A server without a nation shows no banner.
    object.ReleaseEffects();
    // For nation 0 the formula would give 1231, one below the base, so no effect may be started at
    // all.
    g_ServerTable[0][0].nNation = 0;
    object.AttachEffect(kComposite, 139, 0);
    object.UpdateAttachedEffects(nullptr);
    EXPECT_EQ(object.m_Effects[0].sHandle, -1);

    // Edition 3 keeps 139 as its base.
    object.ReleaseEffects();
    // With 139 as the base, nation 2 gives 139 + 2 - 1 = 140.
    g_nEdition = 3;
    g_ServerTable[0][0].nNation = 2;
    object.AttachEffect(kComposite, 139, 0);
    object.UpdateAttachedEffects(nullptr);
    EXPECT_EQ(object.m_Effects[0].sEffect, 140);
}

TEST_F(MapEffects, TheAmbientSoundPlaysStrictlyInsideFiveTimesItsRadius) {
    // The last value is the radius: 5 * 4 = 20 units is the limit tried from both sides below.
    folder.Write("Sound/soundlist.bin", test_support::SoundListFile({{21, "Sound\\river.wav", 4.0f}}));
    folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({}));
    // Declared before the sound manager and so destroyed after it.
    test_support::RecordingSoundBackend backend;
    FModLink link;
    link.now = [] { return GameTime() + 1; };
    link.sound_volume = [] { return 100; };
    link.camera = [](SoundCamera& camera) {
        camera = {};
        return true;
    };
    FModManager sound(nullptr, link);
    // The object names its sound only by the number 21, so the lists have to be loaded before
    // UpdateAmbientSound can find it.
    ASSERT_EQ(sound.LoadSoundLists(), 1);
    object.m_sSoundId = 21;
    EyeAt(20);
    object.UpdateAmbientSound();
    EXPECT_EQ(object.m_sSoundChannel, -1) << "at 5 x 4 nothing starts";
    // 20 itself counts as outside in both directions: it starts nothing and it stops a playing
    // sound. The channel number is -1 whenever the object has no sound running.
    EyeAt(19.9f);
    object.UpdateAmbientSound();
    EXPECT_GE(object.m_sSoundChannel, 0);
    EyeAt(20);
    object.UpdateAmbientSound();
    EXPECT_EQ(object.m_sSoundChannel, -1) << "and at 5 x 4 it stops";
}

}  // namespace
}  // namespace world_test
