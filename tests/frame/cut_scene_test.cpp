#include "frame/cut_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/fmod_manager.h"
#include "data/table_tools.h"
#include "environment/jcamera.h"
#include "frame_fixture.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "support/recording_sound_backend.h"
#include "support/writers.h"
#include "support/writers/sound_writers.h"

namespace frame_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture with a running scene manager whose current scene is a recording world, and two recording
// characters, of which "own" is the player's.
class CutScene : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartSceneManager();
        // The scene has to be entered before Current() can hand out the world that the lines below
        // change.
        manager().SetCurrentState(kSceneField, 0, 0);
        world = Current();
        world->m_pMyHuman = &own;
        // The recording characters replace the world scene's own, which owns them from here.
        delete world->m_pHumanContainer;
        world->m_pHumanContainer = &container;
        g_fFieldOfView = kEventDefaultView;
        // The expected times in the tests count from this 1000, so a wait of 500 ends at 1500.
        SetNow(1000);
        // Drops the calls made while the scene was set up, so the tests can compare the whole
        // trace.
        trace.clear();
    }
    void TearDown() override {
        // Stops the sequence while the manager still exists. The 0 asks for no restoring, so the
        // characters are left alone.
        manager().StopEventScene(0);
        g_fFieldOfView = kEventDefaultView;
        AppFixture::TearDown();
    }

    ObjectManager& manager() { return *app.m_pObjectManager; }
    void SetNow(int ms) { app.m_pTimerManager->SetServerTime(ms); }
    // Writes step `index` of sequence `sequence` (0-based) into the scene manager's table.
    void SetStep(int sequence, int index, const EventStepRecord& step) {
        // The table holds steps as raw bytes, so the record is copied over them whole.
        std::memcpy(manager().m_EventOrder[sequence].Step[index], &step, sizeof(step));
    }
    // The fields not given stay zero: no effects, no second character, and keys that pick the
    // player's own character. What value and duration mean depends on the type.
    static EventStepRecord Step(int8_t type, int8_t motion, int16_t value = 0, int32_t duration = 0) {
        EventStepRecord step{};
        step.cType = type;
        step.cMotion = motion;
        step.sValue = value;
        step.nDuration = duration;
        return step;
    }

    test_support::RecordingScene* world = nullptr;
    test_support::RecordingHuman own{trace, "own"};
    test_support::RecordingHuman npc{trace, "npc"};
    test_support::RecordingHumanContainer& container = *new test_support::RecordingHumanContainer;
};

TEST_F(CutScene, PlayValuesOutsideOneToTenAreIgnoredAndAnEmptySequenceEndsAtOnce) {
    // The valid numbers are 1 to 10. 255 is included because it would turn into -1 in a signed
    // byte.
    for (int value : {0, 11, -1, 255}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(manager().PlayEventScene(value), 0);
        EXPECT_EQ(manager().m_cEventSequence, -1);
    }
    EXPECT_THAT(trace, IsEmpty());
    // A missing table leaves every sequence empty.
    EXPECT_EQ(manager().PlayEventScene(10), -1);
    // Numbers are one-based for the caller and zero-based in the manager, so 10 is stored as 9.
    EXPECT_EQ(manager().m_cEventSequence, 9);
    EXPECT_EQ(manager().IsEventSceneFinished(), 1);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(CutScene, DialogueStepPlaysTheMotionStartsTheDialogueAndWaitsItsDuration) {
    // For type 1 the value is the dialogue to start, 33, and the duration the wait, 500.
    EventStepRecord dialogue = Step(1, 7, 33, 500);
    dialogue.sActorKey1 = 0;  // the own character
    dialogue.byEffectBits = 1 | 4;
    dialogue.dwRaiseEventState = 1;
    // Index 2 is the sequence that PlayEventScene(3) runs.
    SetStep(2, 0, dialogue);

    EXPECT_EQ(manager().PlayEventScene(3), 1);
    EXPECT_THAT(trace,
                ElementsAre("world2.BeginCinematic", "world2.ReleaseParty", "own.ReapplyWeaponEffects(1)",
                            "own.ReapplyBuffEffects(0)", "own.ReapplyBuffEffects(1)",
                            "world2.UpdateHotKeySkillStates", "world2.StartDialogue(33)"));
    EXPECT_EQ(own.m_cPendingMotion, 7);
    EXPECT_EQ(manager().m_pEventActor, &own);
    EXPECT_EQ(own.m_byEventState, 3);
    EXPECT_EQ(manager().m_byEventHide, 1);
    // Already points at the step that comes after the wait, not at the one being shown.
    EXPECT_EQ(manager().m_cEventStep, 1);
    EXPECT_EQ(manager().m_dwEventWaitUntil, 1500u);
    EXPECT_TRUE(manager().EventBlocksInput()) << "a dialogue step keeps the mouse";

    trace.clear();
    // One millisecond before 1500 nothing happens. At 1500 the next step is empty, which ends the
    // sequence with -1.
    SetNow(1499);
    EXPECT_EQ(manager().AdvanceEventScene(), 1);
    EXPECT_THAT(trace, IsEmpty());
    SetNow(1500);
    EXPECT_EQ(manager().AdvanceEventScene(), -1);
    EXPECT_EQ(manager().IsEventSceneFinished(), 1);
}

TEST_F(CutScene, DialogueStepWhileADialogueRunsShowsItsNextStepAndStays) {
    SetStep(0, 0, Step(1, 7, 33, 500));
    // A dialogue step other than 0 means a dialogue is running, so it is continued instead of 33
    // being started.
    world->m_wDialogueStep = 5;
    manager().GetCamera()->m_fYaw = 1.0f;
    EXPECT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_EQ(trace.back(), "world2.ShowDialogueStep");
    // The step is not passed yet, so the next advance runs it again.
    EXPECT_EQ(manager().m_cEventStep, 0);
    // Later steps put back the camera the step remembered while the cinematic panel is shown.
    manager().GetCamera()->m_fYaw = 2.0f;
    world->m_bCinematicPanelShown = 1;
    trace.clear();
    SetNow(1500);
    EXPECT_EQ(manager().AdvanceEventScene(), 1);
    // The opening calls are made once per sequence and not when a step is repeated.
    EXPECT_NE(trace.front(), "world2.BeginCinematic");
    EXPECT_EQ(manager().GetCamera()->m_fYaw, 1.0f);
}

// The dialogue a step put off starts once its time has come, as its own dialogue from the first
// step, whatever dialogue ran before.
TEST_F(CutScene, APendingDialogueStartsFromItsFirstStepWhenItsTimeComes) {
    manager().m_dwEventStepStart = 1000;
    // A wait far in the future keeps the sequence itself from moving, so only the pending dialogue
    // can act.
    manager().m_dwEventWaitUntil = 9000;
    world->m_wDialogueId = 3;
    world->m_wDialogueStep = 7;
    world->m_wPendingDialogue = 44;
    world->m_dwPendingDialogueTime = 1200;
    world->UpdateEventScene(1100);
    EXPECT_EQ(world->m_wDialogueId, 3) << "before its time";
    world->UpdateEventScene(1300);
    EXPECT_EQ(trace.back(), "world2.ShowDialogueStep");
    EXPECT_EQ(world->m_wDialogueId, 44);
    EXPECT_EQ(world->m_wDialogueStep, 0);
    // Cleared once started, so the next update doesn't start it again.
    EXPECT_EQ(world->m_wPendingDialogue, 0);
}

TEST_F(CutScene, ActorOutOfViewIsTriedAgainUntilItArrives) {
    EventStepRecord step = Step(4, 3);
    step.sActorKey1 = 12;
    step.sActorKey2 = 4;
    step.byParty = 1;
    SetStep(0, 0, step);
    // The result 2 tells the caller that the actor is missing. The step index stays at 0, so each
    // advance looks for the actor again.
    EXPECT_EQ(manager().PlayEventScene(1), 2);
    EXPECT_EQ(manager().m_pEventActor, nullptr);
    EXPECT_EQ(manager().m_sEventActorIndex, -1);
    EXPECT_EQ(manager().m_cEventStep, 0);

    // Both entries share the first key, so the second key has to decide. The match is the second
    // entry, hence index 1 below.
    container.slots = {{12, 3, &own}, {12, 4, &npc}};
    EXPECT_EQ(manager().AdvanceEventScene(), 1);
    EXPECT_EQ(manager().m_pEventActor, &npc);
    EXPECT_EQ(manager().m_sEventActorIndex, 1);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "world2.MarkParty"), trace.end());
    EXPECT_EQ(npc.m_cPendingMotion, 3);
}

TEST_F(CutScene, OnlyTheWorldSceneRunsASequence) {
    SetStep(0, 0, Step(4, 3));
    manager().SetCurrentState(kSceneSelChar, 0, 0);
    trace.clear();
    // The sequence is accepted but nothing is run, because the current scene is not the world.
    EXPECT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_EQ(manager().m_cEventStep, 0);
    EXPECT_THAT(trace, IsEmpty());
    // A restoring stop outside the world still ends the sequence.
    manager().StopEventScene(1);
    EXPECT_EQ(manager().m_cEventSequence, -1);
    EXPECT_EQ(manager().AdvanceEventScene(), 0);
}

// A path text of `count` keys: key i at ground (i, 0), height 0, no turn, view value i.
void WritePathText(const test_support::TempProgramFolder& folder, int number, int count) {
    std::string text = "Keys " + std::to_string(count) + "\nFlag 3\nOther 0\na\nb\nc\nd\ne\n";
    for (int i = 0; i < count; ++i)
        text += "\t( " + std::to_string(i) + " 0 0 ) ( 0 0 0 1 ) " + std::to_string(i) + "\n";
    char name[32];
    std::snprintf(name, sizeof(name), "UI/Event%02d.txt", number);
    folder.WriteText(name, text);
}

TEST_F(CutScene, CameraPathOfAHundredKeysMovesFourKeysPerFrameOfATwentyFiveFrameMotion) {
    WritePathText(folder, 5, 100);
    BASE_ConvertEventPaths();
    // For type 2 the value is the path number, 5, and the duration field holds a dialogue, 44,
    // which starts after the delay of 300.
    EventStepRecord path = Step(2, 9, 5, 44);
    path.nDialogueDelay = 300;
    SetStep(0, 0, path);
    own.SetPositionRaw(10, 2, 20);
    own.m_fHeading[0] = kPi;  // no turn: keys are offset only
    // The motion starts at 1000 and has 25 frames of 10 * 4 = 40 milliseconds, so it ends at 2000.
    JHumanAnimation animation{{10, 4}, 0, 1000, 25};
    own.m_pAnimation = &animation;

    EXPECT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_EQ(manager().m_sEventKeyCount, 100);
    EXPECT_EQ(manager().m_byEventPathFlag, 3);
    EXPECT_EQ(manager().m_byEventPathRunning, 9);
    // The next step may begin 100 milliseconds before the motion ends, at 1900.
    EXPECT_EQ(manager().m_dwEventWaitUntil, 1000u - 100 + 40 * 25);
    EXPECT_EQ(world->m_wPendingDialogue, 44);
    EXPECT_EQ(world->m_dwPendingDialogueTime, 1300u);
    EXPECT_TRUE(manager().EventBlocksInput());

    JCamera& camera = *manager().GetCamera();
    camera.m_vEye = {-1, -1, -1};
    // The camera has to stay where it is until the actor really plays motion 9, since the path is
    // timed by that motion.
    own.m_nMotion = 1;  // not yet in the motion the path waits for
    EXPECT_EQ(manager().UpdateEventCamera(1000), 1);
    EXPECT_EQ(camera.m_vEye.x, -1.0f);

    own.m_nMotion = 9;
    // Frame 3 and a half: between keys 12 and 16.
    EXPECT_EQ(manager().UpdateEventCamera(1000 + 3 * 40 + 20), 1);
    EXPECT_NEAR(camera.m_vEye.x, 10 + 14, 1e-4);
    EXPECT_NEAR(camera.m_vEye.y, 2, 1e-4);
    EXPECT_NEAR(camera.m_vEye.z, 20, 1e-4);
    EXPECT_NEAR(g_fFieldOfView, 14, 1e-4);

    camera.m_fYaw = 0.5f;
    camera.SaveState(0);
    camera.m_fYaw = 2.0f;
    // After the last frame the path ends on its last key and the view value returns.
    EXPECT_EQ(manager().UpdateEventCamera(1000 + 25 * 40), 1);
    EXPECT_FLOAT_EQ(g_fFieldOfView, 0.28f);
    EXPECT_EQ(manager().m_sEventKeyCount, 0);
    EXPECT_EQ(manager().m_pEventActor, nullptr);
    EXPECT_NEAR(camera.m_vEye.x, 10 + 99, 1e-4);
    // The update that ends the path still returns 1; only the one after it finds no path and
    // returns 0.
    EXPECT_EQ(manager().UpdateEventCamera(1000 + 26 * 40), 0);
    EXPECT_FALSE(manager().EventBlocksInput());
}

TEST_F(CutScene, PathStepWithANegativeMotionRunsNoPath) {
    WritePathText(folder, 5, 4);
    BASE_ConvertEventPaths();
    // A path waits for its motion to play. With -1 that would never happen and the input would
    // stay blocked, so no path is started.
    SetStep(0, 0, Step(2, -1, 5));
    ASSERT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_EQ(manager().m_byEventPathRunning, 0);
    EXPECT_FALSE(manager().EventBlocksInput()) << "no motion of that index ever plays";
    EXPECT_EQ(manager().UpdateEventCamera(1000), 0);
}

TEST_F(CutScene, PathKeysAreTurnedAroundTheActorAndPathsBelowFourFacePi) {
    WritePathText(folder, 2, 2);
    BASE_ConvertEventPaths();
    SetStep(0, 0, Step(2, 9, 2));
    own.SetPositionRaw(10, 2, 20);
    own.m_fHeading[0] = 1.0f;
    EXPECT_EQ(manager().PlayEventScene(1), 1);
    // Path 2 is below 4, so the actor's own heading of 1.0 is replaced by pi.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "own.Turn(3.14159)"), trace.end());
    EXPECT_FLOAT_EQ(own.m_fHeading[2], kPi);

    // A heading of 0 turns the keys by pi: key (1, 0) lands behind the actor.
    manager().m_pEventActor = &npc;
    // The arguments after the path number are the ground position 10 and 20, the height 2 and the
    // heading 0.
    ASSERT_EQ(manager().LoadEventPath(2, 10, 20, 2, 0), 1);
    const float* key1 = manager().m_pEventKeys + kEventKeyFloats;
    // Key (1, 0) turned by pi is (-1, 0), and added to the actor's 10 it gives 9.
    EXPECT_NEAR(key1[0], 9, 1e-5);
    EXPECT_NEAR(key1[1], 20, 1e-5);
    EXPECT_NEAR(key1[2], 2, 1e-5);
    EXPECT_NEAR(key1[3], -kPi, 1e-5);
    EXPECT_FLOAT_EQ(npc.m_fHeading[0], 0);
}

TEST_F(CutScene, BadPathFilesGiveNoPath) {
    // Builds a file with a 3-byte header and 24 bytes a key. Count and keys are given apart, so
    // that they can disagree.
    auto file = [](int count, int keys) {
        test_support::ByteWriter w;
        w.U16(static_cast<uint16_t>(count));
        w.U8(0);
        w.Zeros(static_cast<size_t>(keys) * 24);
        return w.Data();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"short header", {1, 0}},
        {"no keys", file(0, 0)},
        {"fewer keys than counted", file(5, 4)},
        {"more keys than the count holds", file(40000, 40000)},
    };
    // An actor is set so that a turn made for a broken path would show in the trace.
    manager().m_pEventActor = &npc;
    EXPECT_EQ(manager().LoadEventPath(7, 0, 0, 0, 0), 0) << "missing";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("UI/Event07.bin", c.bytes);
        EXPECT_EQ(manager().LoadEventPath(7, 0, 0, 0, 0), 0);
        EXPECT_EQ(manager().m_pEventKeys, nullptr);
        EXPECT_EQ(manager().m_sEventKeyCount, 0);
    }
    EXPECT_THAT(trace, IsEmpty()) << "the actor is not turned without a path";
}

TEST_F(CutScene, EffectsAndTheSecondCharacterWaitForTheirKeyFrames) {
    EventStepRecord step = Step(4, 3);
    step.wEffect[0] = 5;
    step.wEffect[2] = 7;
    step.sSecondKey1 = 12;
    step.sSecondKey2 = 4;
    step.bySecondKeyFrame = 2;
    // Effects 0 and 2 wait for the actor's key frames 3 and 6. The second character waits for
    // entry 2, so for frame 6 too.
    SetStep(0, 0, step);
    container.slots = {{12, 3, &own}, {12, 4, &npc}};
    own.key_frames = {3, 0, 6};
    // Frames of 10 * 1 = 10 milliseconds from 1000 on, so 1035 falls in frame 3 and 1065 in frame
    // 6.
    JHumanAnimation animation{{10, 1}, 0, 1000, 20};
    own.m_pAnimation = &animation;
    ASSERT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_EQ(manager().m_byEventSecond, 1);
    trace.clear();

    SetNow(1035);  // frame 3
    manager().UpdateEventEffects();
    EXPECT_THAT(trace, ElementsAre("own.AddEffect(5)"));
    EXPECT_EQ(manager().m_byEventSecond, 1);
    SetNow(1065);  // frame 6
    manager().UpdateEventEffects();
    // A second update in the same frame adds nothing, so an effect is started once however often
    // the update runs.
    manager().UpdateEventEffects();
    EXPECT_THAT(trace, ElementsAre("own.AddEffect(5)", "own.AddEffect(7)"));
    EXPECT_EQ(manager().m_byEventSecond, 2);
    EXPECT_EQ(manager().m_sEventSecondIndex, 1);

    // The next step takes the previous actor out first.
    SetStep(0, 1, Step(4, 3));
    SetNow(2000);
    trace.clear();
    EXPECT_EQ(manager().AdvanceEventScene(), 1);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "own.RemoveFromScene"), trace.end());
}

TEST_F(CutScene, ScalingStepBlendsFromTheSavedScaleToItsTarget) {
    // For type 3 the value is the target scale in tenths, so 25 means 2.5, and the duration is the
    // length of the blend.
    EventStepRecord step = Step(3, 4, 25, 1000);
    step.dwRaiseEventState = 1;
    SetStep(0, 0, step);
    ASSERT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_EQ(own.m_byEventState, 2 + 4 + 1);
    EXPECT_EQ(manager().m_dwEventWaitUntil, 2000u);
    trace.clear();
    manager().UpdateEventScale(1500);
    manager().UpdateEventScale(5000);
    // Halfway from 1 to 2.5 is 1.75. The second call lies far past the end and stays at the target
    // instead of growing on.
    EXPECT_THAT(trace, ElementsAre("own.SetScale(1.75)", "own.SetScale(2.5)"));
}

TEST_F(CutScene, PlacingStepPutsTheActorOnTheGroundWithoutWaiting) {
    // For type 5 the value and the duration field are the ground position, 30 and -40; the height
    // comes from the world.
    SetStep(0, 0, Step(5, 0, 30, -40));
    SetStep(0, 1, Step(4, 6));
    world->ground_height = 7;
    ASSERT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "world2.GetHeight(30,-40,1,-1)"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "own.SetPosition(30,7,-40)"), trace.end());
    trace.clear();
    // The time is still 1000, so the next step can run only because placing sets no wait.
    EXPECT_EQ(manager().AdvanceEventScene(), 1);
    EXPECT_EQ(own.m_cPendingMotion, 6);
}

TEST_F(CutScene, StopWithRestorePutsActorsAndInterfaceBack) {
    EventStepRecord step = Step(4, 3);
    step.sActorKey1 = 12;
    step.sActorKey2 = 4;
    step.sSecondKey1 = 1;
    EventStepRecord next = Step(4, 3);
    // The effect stands only in the second step, which has not been played, and the stop expires
    // it all the same.
    next.wEffect[1] = 9;
    SetStep(0, 0, step);
    SetStep(0, 1, next);
    container.slots = {{12, 4, &npc}};
    ASSERT_EQ(manager().PlayEventScene(1), 1);
    trace.clear();

    manager().StopEventScene(1);
    // The actor is put right and taken out before the party and the interface are released. The
    // player's own buff effects come last.
    EXPECT_THAT(trace, ElementsAre("npc.ExpireEffect(9)", "npc.ReapplyWeaponEffects(1)",
                                   "npc.RemoveFromScene", "world2.ReleaseParty", "world2.EndEventSceneView",
                                   "world2.UpdateHotKeySkillStates", "own.ReapplyBuffEffects(1)"));
    EXPECT_EQ(npc.m_cPendingMotion, 2);
    EXPECT_EQ(own.m_cPendingMotion, 2);
    EXPECT_EQ(npc.m_byEventState, 0);
    EXPECT_EQ(manager().m_pEventActor, nullptr);
    EXPECT_EQ(manager().m_sEventActorIndex, -1);
    EXPECT_EQ(manager().m_cEventSequence, -1);
    EXPECT_EQ(manager().m_cEventStep, -1);
    // With no sequence selected there is nothing to advance, which is 0 and not the -1 of a
    // sequence that has just ended.
    EXPECT_EQ(manager().AdvanceEventScene(), 0);
}

TEST_F(CutScene, SequenceSoundPlaysFromTheFirstStepUntilARestoringStop) {
    folder.Write("Sound/soundlist.bin", test_support::SoundListFile({{14, "Sound\\s14.wav", 10.0f}}));
    folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({{501, 7}}));
    // Declared before the sound manager, so it is destroyed after it.
    test_support::RecordingSoundBackend backend;
    FModLink link;
    link.now = [] { return DWORD{1000}; };
    link.camera = [](SoundCamera&) { return false; };
    link.frame_rate = [] { return 50.0f; };
    link.sound_volume = [] { return 100; };
    link.music = [] { return 100; };
    FModManager sound(nullptr, link);
    ASSERT_EQ(sound.LoadSoundLists(), 1);
    // The sound belongs to the sequence, not to a step, and 14 is the number given in the sound
    // list above.
    manager().m_EventOrder[0].sSound = 14;
    SetStep(0, 0, Step(4, 3));
    SetStep(0, 1, Step(4, 3));

    ASSERT_EQ(manager().PlayEventScene(1), 1);
    EXPECT_EQ(backend.PlayingCount(), 1);
    // Late enough for the second step to run, which would start the sound again if steps did that.
    SetNow(5000);
    ASSERT_EQ(manager().AdvanceEventScene(), 1);
    EXPECT_EQ(backend.PlayingCount(), 1) << "later steps do not start it again";
    manager().StopEventScene(1);
    EXPECT_EQ(backend.PlayingCount(), 0);
}

TEST_F(CutScene, StopWithoutRestoreOnlyClearsTheState) {
    WritePathText(folder, 5, 4);
    BASE_ConvertEventPaths();
    SetStep(0, 0, Step(2, 9, 5));
    ASSERT_EQ(manager().PlayEventScene(1), 1);
    // Makes sure there are keys to release; otherwise the checks after the stop would prove
    // nothing.
    ASSERT_NE(manager().m_pEventKeys, nullptr);
    trace.clear();
    manager().StopEventScene(0);
    // The 0 leaves characters and interface untouched, while the path and the sequence are still
    // cleared.
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_EQ(manager().m_pEventKeys, nullptr);
    EXPECT_EQ(manager().m_byEventPathRunning, 0);
    EXPECT_EQ(manager().m_cEventSequence, -1);
    EXPECT_EQ(manager().UpdateEventCamera(2000), 0);
}

}  // namespace
}  // namespace frame_test
