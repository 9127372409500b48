// The weather, the looping ambient sound and its edge fade under the own character, the Devir
// spots' effects by distance and by the server's switch, and the end of an event scene's view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/fmod_manager.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jrain.h"
#include "environment/jsnow.h"
#include "frame/object_manager.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "ui/spanel.h"
#include "world/jskin_mesh.h"
#include "world_effects_fixture.h"

namespace field_core_test {
namespace {

using test_support::RecordingSoundBackend;

// Puts the own character on a tile made by hand and clears the load request, load state and
// shifting flag, since those can hold the ambience update back. Tests that need sound call
// StartSound themselves, so one of them can run the update before a sound manager exists.
class AmbienceTest : public WorldEffectsTest {
protected:
    void SetUp() override {
        WorldEffectsTest::SetUp();
        tile = std::make_unique<JGround>();
        // Tiles are 256 units wide, so zone 2 starts at x = 512 and zone 3 at z = 768. The edge
        // fade is measured from these borders.
        tile->m_nZoneX = 2;
        tile->m_nZoneZ = 3;
        world->m_pCurrentGround = tile.get();
        world->m_nLoadRequest = 0;
        world->m_byZoneLoadState = 0;
        world->m_bShiftingWindow = 0;
        // In the middle of the tile (512..768, 768..1024).
        own->m_fX = 640;
        own->m_fZ = 896;
    }
    void TearDown() override {
        // The world holds a plain pointer to the tile, so it is cleared before the tile goes away
        // with the fixture.
        world->m_pCurrentGround = nullptr;
        sound.reset();
        WorldEffectsTest::TearDown();
    }
    void StartSound() {
        // Only indexes 7 and 8 exist in the sound list. The link replaces the outside inputs with
        // fixed ones, so the clock is the test's own and the volumes start at 100.
        std::vector<test_support::SoundListItem> items;
        for (int i : {7, 8}) items.push_back({i, "Sound\\s" + std::to_string(i) + ".wav", 10.0f});
        ASSERT_TRUE(Write("Sound/soundlist.bin", test_support::SoundListFile(items)));
        ASSERT_TRUE(Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({})));
        FModLink link;
        link.now = [this] { return now; };
        link.camera = [](SoundCamera&) { return false; };
        link.frame_rate = [] { return 50.0f; };
        link.sound_volume = [] { return 100; };
        link.music = [] { return 100; };
        sound = std::make_unique<FModManager>(nullptr, link);
        ASSERT_EQ(sound->LoadSoundLists(), 1);
    }
    // The sound of the channel the ambience plays on, or "" when none plays there.
    std::string Playing() const {
        // The stored channel number can outlive its sound, so both an unknown channel and one that
        // has stopped count as silence.
        const RecordingSoundBackend::Channel* channel = backend.ChannelOf(world->m_nAmbientChannel);
        return channel != nullptr && channel->playing ? channel->sample->name : "";
    }

    // Members are destroyed in reverse order, so the backend outlives the sound manager declared
    // after it.
    RecordingSoundBackend backend;
    std::unique_ptr<FModManager> sound;
    std::unique_ptr<JGround> tile;
};

TEST_F(AmbienceTest, TheTilesWeatherLevelSwitchesRainAndSnow) {
    // The order makes each step undo something: 3 has to turn off the rain of 1, 2 has to drop the
    // storm of 3 but keep the snow, and 0 clears the rest. That leaves the rain off for the checks
    // after the loop.
    struct Case {
        uint8_t level;
        int rain;
        int snow;
        int storm;
    } cases[] = {{1, 1, 0, 0}, {3, 0, 1, 1}, {2, 0, 1, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        tile->m_byWeather = c.level;
        world->UpdateZoneAmbience();
        EXPECT_EQ(world->m_pRain->m_bVisible, c.rain) << int{c.level};
        EXPECT_EQ(world->m_pSnow->m_bVisible, c.snow) << int{c.level};
        EXPECT_EQ(world->m_pSnow->m_nStormLevel, c.storm) << int{c.level};
    }
    // While a zone load of state 33 runs, or the window is rebuilt, nothing follows the tile.
    tile->m_byWeather = 1;
    // One obstacle is set at a time and the previous one is cleared, so each is tested alone. The
    // tile asks for rain, so an update that slipped through would leave the rain visible at the
    // end.
    world->m_byZoneLoadState = 33;
    world->UpdateZoneAmbience();
    world->m_byZoneLoadState = 0;
    world->m_bShiftingWindow = 1;
    world->UpdateZoneAmbience();
    world->m_bShiftingWindow = 0;
    world->m_nLoadRequest = 5;
    world->UpdateZoneAmbience();
    EXPECT_EQ(world->m_pRain->m_bVisible, 0);
}

TEST_F(AmbienceTest, TheAmbientSoundFollowsTheTilesIndex) {
    StartSound();
    tile->m_sAmbientSound = 7;
    world->UpdateZoneAmbience();
    EXPECT_EQ(Playing(), "Sound\\s7.wav");
    const int first = world->m_nAmbientChannel;
    // An unchanged index must neither restart the loop nor start a second copy, so the channel
    // number and the count of playing sounds are both checked.
    world->UpdateZoneAmbience();
    EXPECT_EQ(world->m_nAmbientChannel, first) << "the same index plays on";
    EXPECT_EQ(backend.PlayingCount(), 1);
    // Onto a tile without sound: 7 stops and nothing starts.
    tile->m_sAmbientSound = 0;
    world->UpdateZoneAmbience();
    EXPECT_EQ(world->m_nAmbientSound, 0);
    EXPECT_EQ(backend.PlayingCount(), 0);
    tile->m_sAmbientSound = 7;
    world->UpdateZoneAmbience();
    EXPECT_EQ(Playing(), "Sound\\s7.wav");
    // An index past the sound list plays nothing, also negative ones.
    for (int16_t index : {int16_t{3072}, int16_t{-5}}) {
        // The index is stored even when it has no sound. The update therefore sees no change next
        // time and does not try again, while the sound that played before is stopped.
        tile->m_sAmbientSound = index;
        world->UpdateZoneAmbience();
        EXPECT_EQ(world->m_nAmbientSound, index);
        EXPECT_EQ(backend.PlayingCount(), 0) << index;
    }
}

TEST_F(AmbienceTest, WithoutTheSoundManagerTheIndexFollowsButNothingPlaysLater) {
    tile->m_sAmbientSound = 8;
    // The update acts on a change of index. Without a manager 8 is still remembered, so the later
    // update finds nothing new to start, and the sound has to wait for a different index.
    world->UpdateZoneAmbience();
    EXPECT_EQ(world->m_nAmbientSound, 8);
    StartSound();
    world->UpdateZoneAmbience();
    EXPECT_EQ(backend.PlayingCount(), 0) << "the same tile does not start it";
}

TEST_F(AmbienceTest, NearATilesEdgeTheAmbientSoundFades) {
    StartSound();
    tile->m_sAmbientSound = 7;
    world->UpdateZoneAmbience();
    ASSERT_GE(world->m_nAmbientChannel, 1);
    // Starting a sound took the effect volume from the options; the fade scales what it is now.
    sound->m_fEffectVolume = 160;
    // The pointer stays good through the loop because the tile's index does not change and the
    // same channel plays on.
    const RecordingSoundBackend::Channel* channel = backend.ChannelOf(world->m_nAmbientChannel);
    // Within 16 units of an edge the volume is 160 * distance / 16, or 10 for each unit: x = 522
    // is 10 from 512 and gives 100, x = 764 is 4 from 768 and gives 40. In the middle nothing is
    // written, so the second row keeps the 100 of the first. The rows depend on this order.
    struct Case {
        const char* name;
        float x;
        float z;
        int volume;
    } cases[] = {
        {"10 inside the left edge", 522, 896, 100}, {"16 and more from every edge: kept", 640, 896, 100},
        {"4 from the right edge", 764, 896, 40},    {"the lower edge before the right", 767, 770.5f, 25},
        {"past the left edge", 500, 896, 0},        {"14 from the top edge", 640, 1010, 140},
    };
    for (const Case& c : cases) {
        own->m_fX = c.x;
        own->m_fZ = c.z;
        // The edges are tried in a fixed order and the nearest does not win: at 767, 770.5 the
        // right edge is 1 away and would give 10, but the lower edge at 2.5 gives 25. Past an edge
        // the distance is negative and the volume stops at 0.
        world->UpdateZoneAmbience();
        EXPECT_EQ(channel->volume, c.volume) << c.name;
    }
}

class DevirSpotTest : public WorldEffectsTest {
protected:
    void SetUp() override {
        WorldEffectsTest::SetUp();
        // Effect 70 has one part of each tested sort: T is passed over, P becomes a particle and C
        // a composite. Spot 2 is used, not the first, so that a wrong index would show.
        Define(70, {{'T', 1, 15, 24}, {'P', 1, 15, 24}, {'C', 1, 19, 24}});
        world->m_nDevirSpotEffectId[2] = 70;
        world->m_DevirSpotPos[2][0] = 100;
        world->m_DevirSpotPos[2][1] = 200;
        world->m_nDevirSpotState[2] = 1;
        world->ground = 6;
    }
    // Each spot has its own row of effect handles, and -1 marks an empty slot.
    const int32_t* Handles(int spot) const { return world->m_DevirSpotEffects[spot]; }
    // A switch message of the road's zeroed copy.
    void Switch(int spot, int state, uint16_t size = 20) {
        // The size is at offset 0, the type at 10, the spot at 12 and the state at 16, 20 bytes in
        // all. The buffer keeps its full zeroed length whatever size is claimed, so only the size
        // field tells a short message apart.
        std::vector<char> msg(kMessageCopySize, 0);
        const uint16_t type = 0x1031;
        std::memcpy(msg.data(), &size, sizeof(size));
        std::memcpy(msg.data() + 10, &type, sizeof(type));
        std::memcpy(msg.data() + 12, &spot, sizeof(spot));
        std::memcpy(msg.data() + 16, &state, sizeof(state));
        world->OnPacketAreaEffectSwitch(msg.data());
    }
};

TEST_F(DevirSpotTest, AnActiveSpotShowsItsEffectsWithinHundredSixtyUnits) {
    // The z values match, so the distance is |x - 100|. The limit is exclusive: 260 and -60 are
    // exactly 160 away and show nothing, 259.9 does. The rows run as one walk in, out and in
    // again, and the last leaves the effects running for the checks below.
    struct Case {
        const char* name;
        float x;
        bool running;
    } cases[] = {
        {"exactly 160 away", 260, false}, {"just inside", 259.9f, true}, {"still inside", 150, true},
        {"back out at 160", -60, false},  {"near again", 100, true},
    };
    for (const Case& c : cases) {
        own->m_fX = c.x;
        own->m_fZ = 200;
        world->UpdateDevirSpots();
        EXPECT_EQ(Handles(2)[0] >= 0, c.running) << c.name;
        if (!c.running) {
            EXPECT_EQ(Handles(2)[1], -1) << c.name;
        }
    }
    // The tail is skipped; the particle and the composite fill slots 0 and 1 at the spot.
    ASSERT_GE(Handles(2)[1], 0);
    EXPECT_EQ(Handles(2)[2], -1);
    const JEffect* particle = Effect(Handles(2)[0]);
    const JEffect* composite = Effect(Handles(2)[1]);
    EXPECT_EQ(particle->m_sKind, kEffectKindParticle);
    // The spot stores only x and z, so the height comes from the ground, set to 6 in SetUp.
    EXPECT_FLOAT_EQ(particle->m_vPosition.y, 6);
    EXPECT_EQ(particle->m_bTravelling, 1);
    EXPECT_EQ(particle->m_cPriority, 10);
    EXPECT_EQ(composite->m_nAttachPoint, 19);
    EXPECT_EQ(composite->m_bTravelling, 0);
    EXPECT_FLOAT_EQ(composite->m_vEndPos.x, 100);
    EXPECT_EQ(composite->m_dwStartTime, now);

    // An inactive spot shows nothing, however near.
    world->m_nDevirSpotState[3] = 2;
    // Spot 3 gets the effect and place of spot 2, with the character standing on it, so its state
    // 2 is all that keeps it silent.
    world->m_nDevirSpotEffectId[3] = 70;
    world->m_DevirSpotPos[3][0] = 100;
    world->m_DevirSpotPos[3][1] = 200;
    world->UpdateDevirSpots();
    EXPECT_EQ(Handles(3)[0], -1);
}

TEST_F(DevirSpotTest, APartWithoutAFreeEffectLeavesItsSlotToTheNext) {
    // With no particle effect left, the composite moves up into slot 0. A slot number therefore
    // does not tell which part it holds.
    FillGroup(kEffectGroupParticle);
    own->m_fX = 100;
    own->m_fZ = 200;
    world->UpdateDevirSpots();
    ASSERT_GE(Handles(2)[0], 0);
    EXPECT_EQ(Effect(Handles(2)[0])->m_sKind, kEffectKindContain);
    EXPECT_EQ(Handles(2)[1], -1);
    // Ids outside the table and spots outside 0..4 start nothing.
    world->m_nDevirSpotEffectId[4] = 2560;
    world->StartDevirSpotEffects(4);
    // These two spots have no row to check. The calls are here because an unchecked index would
    // reach outside the per-spot arrays.
    world->StartDevirSpotEffects(5);
    world->StartDevirSpotEffects(-1);
    EXPECT_EQ(Handles(4)[0], -1);
}

TEST_F(DevirSpotTest, TheServersSwitchStoresTheStateAndStopsTheSpot) {
    own->m_fX = 100;
    own->m_fZ = 200;
    world->UpdateDevirSpots();
    // The handle is kept because the row is reset to -1 when the spot stops, and the effect itself
    // must be checked afterwards.
    const int32_t running = Handles(2)[0];
    ASSERT_GE(running, 0);
    Switch(2, 1);
    EXPECT_EQ(Handles(2)[0], running) << "state 1 only stores the state";
    Switch(5, 0);
    Switch(-3, 0);
    // Sixteen bytes end just before the state. Reading it anyway would find 0 in the zeroed buffer
    // and stop the spot.
    Switch(2, 0, 16);
    EXPECT_EQ(Handles(2)[0], running) << "bad spots and a short message change nothing";
    EXPECT_EQ(world->m_nDevirSpotState[2], 1);
    // A state other than 1 stops the spot, not just 0. It happens in the message handler itself,
    // as no update runs before the checks.
    Switch(2, 7);
    EXPECT_EQ(world->m_nDevirSpotState[2], 7);
    EXPECT_EQ(Handles(2)[0], -1);
    EXPECT_EQ(Handles(2)[1], -1);
    EXPECT_TRUE(Effect(running)->m_bFree);
}

class EventSceneEndTest : public WorldEffectsTest {
protected:
    // The scene gets no pointer to the panel here, so it can be found only through its id in the
    // control container.
    SPanel* Panel(int id, uint8_t visible) {
        auto* panel = new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0);
        panel->m_nId = id;
        panel->Show(visible);
        world->m_pControlContainer->AddControl(panel);
        return panel;
    }
};

TEST_F(EventSceneEndTest, TheViewReturnsToTheOwnCharacterOrToItsPran) {
    // Each panel starts in the opposite state to the one expected, so the first round proves a
    // real change. The second round shows that ending a scene again does not flip them back.
    SPanel* hud = Panel(8192, 0);
    SPanel* bottom = Panel(12033, 1);
    SPanel* top = Panel(12057, 1);
    SPanel* a = Panel(12055, 0);
    SPanel* b = Panel(12056, 0);
    SPanel* window = Panel(18833, 1);
    JHuman* pran = Add(5 + 10240, 1, 1);
    world->m_pOwnPran = pran;
    pran->m_pSkinModel = test_support::FakeSkinModel(28, {{0, 0, 0}}).release();
    own->m_pAttachedModel = test_support::FakeSkinModel(5, {{0, 0, 0}}).release();
    for (int action : {0, 3}) {
        pran->m_pSkinModel->m_fHighlight = 0.3f;
        own->m_pAttachedModel->m_vScale = D3DXVECTOR3(2, 2, 2);
        JCamera* camera = g_pObjectManager->GetCamera();
        // Distance 7 is saved and then replaced by 3, so finding 7 later proves that the saved
        // view was restored.
        camera->m_fDistance = 7;
        camera->SaveState(1);
        camera->m_fDistance = 3;
        camera->m_fHeightOffset = 2;
        // End action 3 hands the camera to the pran and keeps companion mode on, while 0 gives it
        // back to the own character and turns the mode off.
        world->m_nCameraPathEndAction = action;
        world->m_bBgmHold = 1;
        // The flags are raised anew in each round, since the previous ending has already lowered
        // them.
        g_bCinematic = g_bCameraCloseUp = g_nCameraCompanionMode = 1;
        EXPECT_EQ(world->EndEventSceneView(), 1);
        EXPECT_EQ(hud->m_bVisible, 1);
        EXPECT_EQ(bottom->m_bVisible, 0);
        EXPECT_EQ(top->m_bVisible, 0);
        EXPECT_EQ(a->m_bVisible, 1);
        EXPECT_EQ(b->m_bVisible, 1);
        EXPECT_EQ(window->m_bVisible, 0);
        EXPECT_FLOAT_EQ(camera->m_fDistance, 7) << "the saved view is back";
        EXPECT_EQ(camera->m_fHeightOffset, 0.0f);
        EXPECT_EQ(world->m_bBgmHold, 0);
        EXPECT_EQ(g_bCinematic, 0);
        EXPECT_EQ(g_bCameraCloseUp, 0);
        EXPECT_EQ(pran->m_pSkinModel->m_fHighlight, 0.0f);
        EXPECT_EQ(own->m_pAttachedModel->m_vScale.x, 1.0f);
        EXPECT_EQ(camera->m_pTarget, action == 3 ? pran : own) << action;
        EXPECT_EQ(g_nCameraCompanionMode, action == 3 ? 1 : 0) << action;
    }
    // The round with action 3 leaves companion mode on. It is global, so it is reset here before
    // it can reach another test.
    g_nCameraCompanionMode = 0;
    world->m_pOwnPran = nullptr;
}

}  // namespace
}  // namespace field_core_test
