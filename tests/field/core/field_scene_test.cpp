// The in-game scene's construction and destruction, entering the world and the per-frame update,
// on the scene manager with recording characters.
#include <cmath>
#include <cstring>
#include <memory>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/msg_header.h"
#include "base/options.h"
#include "data/map_tables.h"
#include "data/strdef_table.h"
#include "data/zone_checksum.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jdecal.h"
#include "environment/jground.h"
#include "environment/jsky.h"
#include "field_core_fixture.h"
#include "navigation/path_finding.h"
#include "platform/system/math_constants.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "support/fakes.h"
#include "support/packet_sink.h"
#include "support/recording_sound_backend.h"
#include "support/writers/field_scene_writers.h"
#include "support/writers/sound_writers.h"
#include "support/writers/zone_window_writers.h"
#include "support/writers/zone_writers.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/stext.h"

namespace field_core_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Builds the in-game scene on the fixture's application and checks what its construction, its
// entry into the world and its per-frame step leave behind. Tests of construction make a
// JFieldScene directly, while the others call Enter() and then drive the returned scene. What an
// entry reads, such as the character record, the account globals and the files in the test folder,
// has to be in place before Enter(). The frame tests set a start time or counter on the scene,
// call FrameMove with a chosen time and read the controls and fields afterwards. Much of this
// state is global and outlives a test, so several tests put back by hand what they changed.
TEST_F(FieldCoreTest, ConstructionGivesEachLayerItsDefaults) {
    // An earlier world's per-world lists.
    app.m_pObjectManager->m_RepairItems[3].wItemId = 40;
    app.m_pObjectManager->m_RepairContainers[3] = 1;
    app.m_pObjectManager->m_DevirItems[2][1].wItemId = 41;
    // The constructor itself has to clear the lists filled above, since nothing else runs before
    // the checks. An empty item has id 0 but an empty container entry is 0xFF, so a plain zero
    // fill would not do for both.
    auto scene = std::make_unique<JFieldScene>();
    EXPECT_EQ(app.m_pObjectManager->m_RepairItems[3].wItemId, 0);
    EXPECT_EQ(app.m_pObjectManager->m_RepairContainers[3], 0xFF);
    EXPECT_EQ(app.m_pObjectManager->m_DevirItems[2][1].wItemId, 0);
    EXPECT_EQ(scene->GetSceneId(), kSceneField);
    // Five minutes in milliseconds. It is only a starting value: FrameMove replaces it with one
    // worked out from the stream's length when it starts a track.
    EXPECT_EQ(scene->m_dwBgmInterval, 300000u);
    // The idle value is -2 here, unlike the -1 of the other modes, because -1 already means that
    // the stage is waiting, with its gauge shown.
    EXPECT_EQ(scene->m_cEventMode1094, -2);
    EXPECT_EQ(scene->m_wEventGaugeTable, -1);
    EXPECT_EQ(scene->m_cEventMode1099, -1);
    EXPECT_EQ(scene->m_cEventMode10AA, -1);
    EXPECT_EQ(scene->m_bFishPulse, 1);
    EXPECT_EQ(scene->m_nDialogIndex, -1);
    MSG_Header mark{};
    // The message is copied into a real header instead of being read through a cast pointer, so
    // the check does not depend on how the member is typed or aligned.
    std::memcpy(&mark, scene->m_PartyMarkMessage, sizeof(mark));
    EXPECT_EQ(mark.Size, 40);
    EXPECT_EQ(mark.Type, 0x3038);
    EXPECT_EQ(std::vector<int32_t>(std::begin(scene->m_PranTouchRanges), std::end(scene->m_PranTouchRanges)),
              std::vector<int32_t>(std::begin(kPranTouchRangeDefaults), std::end(kPranTouchRangeDefaults)));
    EXPECT_EQ(scene->m_PranTouchRanges[1], 1500);
    EXPECT_EQ(scene->m_PranTouchRanges[33], 10);
    EXPECT_EQ(scene->m_PranTouchValues[0], 20);
    EXPECT_EQ(scene->m_PranTouchValues[16], 150);
    // The window positions' record: field 1 is 4, the scale 1.0, the flag of field 16 set outside
    // edition 3, the windows with a default place at it.
    EXPECT_EQ(scene->m_UIPos.nWnd8498[1], 4);
    EXPECT_EQ(scene->m_UIPos.fScale, 1.0f);
    EXPECT_EQ(scene->m_UIPos.nButton11803, 1);
    EXPECT_EQ(scene->m_UIPos.nWnd25344[1], -1);
    EXPECT_NE(scene->m_pFollowTarget, nullptr);
    EXPECT_NE(scene->m_pRouteNavigator, nullptr);
    EXPECT_NE(scene->m_pMoveGuard, nullptr);
    EXPECT_NE(scene->m_pTargetInFrontWork, nullptr);
    EXPECT_EQ(scene->m_nTargetInFrontCount, 2 * 210);

    // One notice panel of the world's shape, in the control tree.
    ASSERT_NE(scene->m_pNoticePanel, nullptr);
    EXPECT_EQ(scene->m_pNoticePanel->m_sY, 40);
    EXPECT_EQ(scene->m_pNoticePanel->m_sH, 90);
    EXPECT_EQ(scene->m_pNoticePanel->m_bInteractive, 0);
    EXPECT_EQ(scene->m_pNoticePanel->m_pParent, scene->m_pControlContainer->m_pRoot);
}

// The scene is built and destroyed with no entry in between, so it holds only defaults. Writing
// those out would replace a player's stored window positions and quest log with empty ones.
TEST_F(FieldCoreTest, ASceneNeverEnteredIsDeletedWithoutWritingAnything) {
    auto scene = std::make_unique<JFieldScene>();
    scene.reset();
    EXPECT_FALSE(folder.Exists("UI/UIPos.bin"));
    // No account or server group is set in this test, so the path for account 0 and group 0 is the
    // one looked for.
    EXPECT_FALSE(folder.Exists(test_support::QuestLogPath(0, 0)));
}

TEST_F(FieldCoreTest, RelicCountsAddUpOverTheStore) {
    auto scene = std::make_unique<JFieldScene>();
    ItemInstance* store = app.m_pObjectManager->m_RelicStore;
    // Id 700 lies in slots 0, 10 and 49, with empty slots and another id between them. The sum 2 +
    // 5 + 7 = 14 comes out only if the count goes on past gaps and past the first match, up to
    // slot 49.
    store[0].wItemId = 700;
    store[0].wCount = 2;
    store[10].wItemId = 700;
    store[10].wCount = 5;
    store[11].wItemId = 701;
    store[11].wCount = 9;
    store[49].wItemId = 700;
    store[49].wCount = 7;
    EXPECT_EQ(scene->CountRelicItem(700), 14);
    // An id that is not in the store gives 0, not an error value.
    EXPECT_EQ(scene->CountRelicItem(702), 0);
}

TEST_F(FieldCoreTest, EnteringTheWorldPreparesTheOwnCharacterAndTheCamera) {
    OwnCharacterId = 1234;
    Record().sSavedX = 2100;
    Record().sSavedZ = 1900;
    // These 500s are there to be overwritten: the entry sets both the current and the maximum HP
    // to 1, whatever the record held.
    Record().nHP = Record().nMaxHP = 500;
    Record().Equip[0].wItemId = 11;
    Record().Equip[1].wItemId = 12;
    Record().Equip[6].wItemId = 16;
    // The two nibbles differ on purpose. The refine read from 0x75 must be 7, and taking the wrong
    // half would give 5.
    Record().Equip[6].byRefine = 0x75;
    g_fCameraMaxDistance = 10;
    // A path left over from an earlier world. The entry has to drop it, or the new character could
    // follow points that belong to another place; the reset state is not found, straight and
    // without points.
    g_PathSearchResult.m_bFound = true;
    g_PathSearchResult.m_bStraight = false;
    g_PathSearchResult.m_Points.push_back({1, 2});

    JFieldScene& world = Enter();
    EXPECT_EQ(world.m_bInitialized, 1);
    EXPECT_EQ(Record().nHP, 1);
    EXPECT_EQ(Record().nMaxHP, 1);
    EXPECT_EQ(world.m_pMyHuman, &humans->human);
    EXPECT_EQ(humans->human.m_nId, 1234);
    EXPECT_EQ(humans->human.m_byMotionSet, 5);
    // The saved position goes into the character's world coordinates unscaled, 2100 and 1900 as
    // stored in the record.
    EXPECT_EQ(humans->human.m_fX, 2100.0f);
    EXPECT_EQ(humans->human.m_fZ, 1900.0f);
    EXPECT_THAT(HumanTrace(), ElementsAre("Clear"));
    // Dressed from the record (body slot 1 stays empty, the refine is the high nibble) and built.
    const JHuman& own = humans->human;
    EXPECT_THAT(std::vector<int>(own.m_sEquip, own.m_sEquip + 7), ElementsAre(11, 0, 0, 0, 0, 0, 16));
    EXPECT_EQ(own.m_byRightRefine, 7);
    EXPECT_NE(own.m_pSkinModel, nullptr);
    EXPECT_FLOAT_EQ(g_fFieldOfView, 0.28f);
    JCamera* camera = app.m_pObjectManager->GetCamera();
    EXPECT_EQ(camera->m_fDistance, 5.0f);
    EXPECT_FLOAT_EQ(camera->m_fEyeHeightOffset, 0.2f);
    EXPECT_FLOAT_EQ(camera->m_fYaw, kPi / 2);
    EXPECT_FLOAT_EQ(camera->m_fPitch, 0.1f);
    // The camera only borrows this pointer. It belongs to the object manager and lives longer than
    // the scene, which is why the end of this test checks that leaving the world clears it.
    EXPECT_EQ(camera->m_pTarget, &humans->human);
    EXPECT_FALSE(g_PathSearchResult.m_bFound);
    EXPECT_TRUE(g_PathSearchResult.m_bStraight);
    EXPECT_TRUE(g_PathSearchResult.m_Points.empty());
    EXPECT_EQ(g_nMinimapRegion, -1);
    EXPECT_EQ(world.m_nMinimapZoom, 1);
    EXPECT_NE(world.m_pSky, nullptr);
    EXPECT_NE(world.m_pRain, nullptr);
    EXPECT_NE(world.m_pMsgBox, nullptr);
    EXPECT_NE(world.m_pAutoHunting, nullptr);
    ASSERT_NE(world.m_pSelectDecal, nullptr);
    EXPECT_EQ(world.m_pSelectDecal->m_nCapacity, 1000);

    // A second entry (the interface rebuilt) keeps the objects made the first time.
    JSky* sky = world.m_pSky;
    trace.clear();
    // The entry is run again on the same scene object, so the sky pointer can be compared with the
    // one from before. A completed entry returns 1; the damaged zone test below gets 0.
    ASSERT_EQ(world.InitializeScene(), 1);
    EXPECT_EQ(world.m_pSky, sky);

    // Leaving the world takes the followed character away from the camera, which outlives it.
    app.m_pObjectManager->SetCurrentState(kSceneLogin, 0, 0);
    EXPECT_EQ(camera->m_pTarget, nullptr);
}

TEST_F(FieldCoreTest, WithoutAFreeCharacterSlotTheWorldIsEnteredWithoutAnOwnCharacter) {
    // With no slot to hand out, the own character stays null, yet the entry still runs to its end.
    // Code that runs after an entry therefore has to cope with a null m_pMyHuman.
    no_free_slot = true;
    JFieldScene& world = Enter();
    EXPECT_EQ(world.m_bInitialized, 1);
    EXPECT_EQ(world.m_pMyHuman, nullptr);
    EXPECT_THAT(HumanTrace(), ElementsAre("Clear"));
}

TEST_F(FieldCoreTest, TheClassFamilyRequestGoesOutOnlyForClassesEndingInThree) {
    // The sink has to be connected before the first Enter(), because the request goes out during
    // the entry itself.
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    OwnCharacterId = 77;
    // Classes 13 and 3 end in three and 12 does not. Class 30 has its 3 in the tens place, so it
    // catches a test on the wrong digit.
    for (int cls : {13, 12, 3, 30}) {
        SCOPED_TRACE(cls);
        Record().cClass = static_cast<int8_t>(cls);
        // Going back to character selection ends the previous world, so each class gets an entry
        // of its own.
        app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
        Enter();
        // Drain also empties the sink, so the count below belongs to this class alone.
        const std::vector<test_support::PeerFrame> sent = sink.Drain();
        const bool expected = cls % 10 == 3;
        ASSERT_EQ(sent.size(), expected ? 1u : 0u);
        if (expected) {
            EXPECT_EQ(sent[0].type, 0x30A5);
            // The 12 bytes of the header plus the four zero bytes of the body checked below.
            EXPECT_EQ(sent[0].size, 16);
            EXPECT_EQ(sent[0].sender_id, 77);
            EXPECT_EQ(sent[0].Body(), std::vector<uint8_t>(4, 0));
        }
    }
}

TEST_F(FieldCoreTest, TheQuestLogOfThisAccountFillsThePlayingSlot) {
    struct Case {
        const char* name;
        int32_t account;
        bool file;
        // The account number stored inside the file, which can differ from the account in the
        // file's path.
        int32_t owner;
        // Whether the file's blocks are expected to reach the playing slot.
        bool taken;
    } cases[] = {
        {"this account", 4321, true, 4321, true},
        {"another account", 4321, true, 999, false},
        {"no file", 4321, false, 0, false},
        {"account 0 never takes blocks", 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These three globals steer the load: account and server group pick the file, and the
        // selected slot picks the character's part of it.
        g_nAccountNumber = c.account;
        g_nServerGroup = 2;
        g_nSelectedSlot = 1;
        const std::string path = test_support::QuestLogPath(c.account, 2);
        // The first three cases share one path, since it depends only on account and group.
        // Without the removal the "no file" case would find the file written for the case before
        // it.
        std::filesystem::remove(folder.Path() / path);
        // In the last case the stored owner and the account are both 0 and so match, but the
        // blocks must still be refused. Comparing the two numbers is not enough on its own.
        if (c.file) WriteBytes(path, test_support::QuestLogFileBytes(c.owner));
        app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
        JFieldScene& world = Enter();
        EXPECT_EQ(world.m_cCharSlot, 1);
        // The owner becomes the current account in all cases, even after a file of account 999 was
        // read, so a later save carries the right number.
        EXPECT_EQ(world.m_QuestLogFile.nOwner, c.account);
        EXPECT_EQ(world.m_QuestLog[100], c.taken ? 2 : 0);
        EXPECT_EQ(app.m_pObjectManager->m_TrackedQuests[5], c.taken ? 0x12 : 0);
        // Another owner's blocks are not carried into the next save.
        EXPECT_EQ(world.m_QuestLogFile.Blocks[0][0], c.taken ? 1 : 0);
        // Filling the log from the file does not count as a change, so a fresh entry leaves
        // nothing to be saved.
        EXPECT_EQ(world.m_bQuestLogDirty, 0);
    }
}

TEST_F(FieldCoreTest, TheBlockListIsTakenOnlyForThisAccount) {
    std::strcpy(LoginAccountName, "owner");
    // Names and times are parallel lists: slot 0 is Rook with 0 and slot 1 is Ash with 5. Slot 1
    // is the one checked because its time differs from the cleared value.
    WriteBytes("UI/BlockList2.bin", test_support::BlockListFile("owner", {"Rook", "Ash"}, {0, 5}));
    Enter();
    EXPECT_STREQ(app.m_pObjectManager->m_szNameSlot[1], "Ash");
    EXPECT_EQ(app.m_pObjectManager->m_nNameSlotTime[1], 5);
    EXPECT_STREQ(app.m_pObjectManager->m_szAccountName, "owner");

    WriteBytes("UI/BlockList2.bin", test_support::BlockListFile("someone", {"Other"}, {9}));
    // The lists live in the object manager and outlast a scene, so a new entry is needed to see
    // them cleared. Slot 0 held Rook before; finding it empty shows both that the old name went
    // and that Other was not taken.
    app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
    Enter();
    EXPECT_STREQ(app.m_pObjectManager->m_szNameSlot[0], "") << "the names were cleared by the new scene";
    EXPECT_EQ(app.m_pObjectManager->m_nNameSlotTime[0], 0);
}

TEST_F(FieldCoreTest, CameraPathEndsRestoreTheInterface) {
    JFieldScene& world = Enter();
    // Makes a panel with the given id and visibility and hands it to the scene's control
    // container. The returned pointer is for looking at the panel only; the test does not delete
    // it.
    auto add = [&](int id, uint8_t visible) {
        auto* control = new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0);
        control->SetId(id);
        control->Show(visible);
        world.m_pControlContainer->AddControl(control);
        return control;
    };
    // Each panel starts in the opposite state to the one expected after action 1, so a control
    // left untouched fails its check.
    SPanel* main = add(8192, 0);
    SPanel* bar = add(12033, 1);
    SPanel* shown = add(12056, 0);
    SPanel* skip = add(12062, 1);
    world.m_bBgmHold = 1;
    g_bInterfaceShown = 0;

    JBlur blur;
    // The global is pointed at a local object for this test. It has to go back to the kept pointer
    // before the function ends, or it would point at a destroyed blur.
    JBlur* kept_blur = g_pBlur;
    g_pBlur = &blur;
    const int blur_option = g_Options.BlurEffect;
    g_Options.BlurEffect = 1;
    blur.m_bCustomTint = 1;

    world.OnCameraPathEnd(1);
    EXPECT_EQ(blur.m_bCustomTint, 0) << "the cut-scene's tint ends with it";
    EXPECT_EQ(main->m_bVisible, 1);
    EXPECT_EQ(bar->m_bVisible, 0);
    EXPECT_EQ(shown->m_bVisible, 1);
    EXPECT_EQ(skip->m_bVisible, 0);
    EXPECT_EQ(world.m_bBgmHold, 0);
    EXPECT_EQ(g_bInterfaceShown, 1);
    EXPECT_EQ(world.m_nCameraMode, -1);

    // The state is set back by hand so that action 3 is judged by itself. It must show the main
    // control and give the camera its character again, while the tint and panel 12056 stay as they
    // are set here.
    main->Show(0);
    shown->Show(0);
    JCamera* camera = app.m_pObjectManager->GetCamera();
    camera->m_pTarget = nullptr;
    blur.m_bCustomTint = 1;
    world.OnCameraPathEnd(3);
    EXPECT_EQ(main->m_bVisible, 1);
    EXPECT_EQ(shown->m_bVisible, 0) << "action 3 restores only the main control";
    EXPECT_EQ(camera->m_pTarget, world.m_pMyHuman);
    EXPECT_EQ(blur.m_bCustomTint, 1);

    // With the blur option off the blur is left alone.
    g_Options.BlurEffect = 0;
    world.OnCameraPathEnd(2);
    EXPECT_EQ(blur.m_bCustomTint, 1);
    g_Options.BlurEffect = blur_option;
    g_pBlur = kept_blur;
}

TEST_F(FieldCoreTest, ADamagedZoneFileAroundTheSavedPositionStopsTheEntry) {
    JFieldScene& world = Enter();
    test_support::RecordingMessageBox boxes;
    // Zones 5 to 7 in both directions are the zone of the saved position and its eight neighbours,
    // all valid and flat, so that the one change made below is the only damage.
    for (int z = 5; z <= 7; ++z)
        for (int x = 5; x <= 7; ++x)
            ASSERT_TRUE(
                test_support::WriteFlatZone(folder.Path(), 0, x, z, [](float, float) { return 0.0f; }));
    ASSERT_TRUE(test_support::WriteZoneCheckSums(folder.Path(), 0));
    // The sums are loaded while the files are still intact. The attribute file is rewritten only
    // afterwards, so its content no longer fits the listed sum; in the other order the new content
    // would have been listed as correct.
    ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
    // The centre's attribute file changes after its checksum was listed.
    WriteBytes(test_support::ZoneStem(0, 6, 6) + ".att",
               test_support::GridFile([](int m, int k) { return m + k == 0 ? 6 : 0; }));
    // A zone is 256 units wide, so 6 * 256 + 10 = 1546 lies 10 units inside zone 6 on each axis,
    // the zone whose file was changed.
    Record().sSavedX = 6 * 256 + 10;
    Record().sSavedZ = 6 * 256 + 10;
    Record().Equip[0].wItemId = 11;
    trace.clear();
    // The first entry already set this pointer. Only after clearing it can the null check below
    // show that the stopped entry did not prepare a character.
    world.m_pMyHuman = nullptr;

    EXPECT_EQ(world.InitializeScene(), 0);
    EXPECT_FALSE(boxes.shown.empty()) << "the damaged data is reported";
    EXPECT_THAT(HumanTrace(), ElementsAre()) << "nothing after the warp runs";
    EXPECT_EQ(world.m_pMyHuman, nullptr);
    EXPECT_EQ(Record().nHP, 1) << "the steps before the warp ran";
    // The checksum table, the invalid-file flag and the message queue are global, so they are
    // reset here to keep this failure out of later tests.
    std::memset(g_ZoneCheckSum, 0, sizeof(g_ZoneCheckSum));
    MapFileInvalid.store(0);
    platform::ResetMessageQueue();
}

// ---- the frame ----

TEST_F(FieldCoreTest, TheFirstFrameStartsTheFadeInFromBlack) {
    JFieldScene& world = Enter();
    SPanel* fade = app.m_pObjectManager->m_pFadePanel;
    ASSERT_NE(fade, nullptr);
    const DWORD start = Tick(0);
    // The scene has no fade start until its first frame, which takes its own time as the start.
    // The later times in this test are all measured from it.
    world.FrameMove(start);
    EXPECT_EQ(world.m_dwFadeStartTime, start);
    EXPECT_EQ(fade->m_Sprite.dwColor, 0xFF000000u);
    EXPECT_EQ(fade->m_bVisible, 1);
    // Times are unsigned, so start - 700 minus the start would wrap to a huge elapsed time and end
    // the fade at once. The frame has to treat it as zero elapsed.
    world.FrameMove(start - 700);
    EXPECT_EQ(fade->m_Sprite.dwColor, 0xFF000000u) << "a clock gone back shows the fade's start";
    world.FrameMove(start + 1500);
    // Halfway through the 3000 ms, half of 255 is 127.5, which is cut to 127.
    EXPECT_EQ(fade->m_Sprite.dwColor >> 24, 127u);
    world.FrameMove(start + 3000);
    EXPECT_EQ(fade->m_Sprite.dwColor >> 24, 0u);
    // At exactly 3000 ms the fade is still running with alpha 0. One millisecond later it is over
    // and the whole colour becomes 0, but the panel is not hidden.
    world.FrameMove(start + 3001);
    EXPECT_EQ(fade->m_Sprite.dwColor, 0u) << "fully transparent once the fade is over";
    EXPECT_EQ(fade->m_bVisible, 1);
}

TEST_F(FieldCoreTest, TheScreenFlashGrowsWhiteOverTheFadeInThenFadesAway) {
    JFieldScene& world = Enter();
    SPanel* panel = app.m_pObjectManager->m_pFadePanel;
    ASSERT_NE(panel, nullptr);
    const float width = static_cast<float>(app.m_nScreenWidth);
    const float height = static_cast<float>(app.m_nScreenHeight);
    const DWORD start = Tick(0);
    world.FrameMove(start);
    // The panel's full size is nine times the screen in each direction. Kind 1 stays opaque white
    // and grows as a sine over 1500 ms, so 750 ms gives sin(pi / 4), about 0.71, and it then holds
    // at full size. Kind 2 starts at full size and loses its alpha over the same time.
    struct Case {
        int kind;
        DWORD at;  // the frame's time after the fade-in began
        DWORD elapsed;
        uint32_t colour;
        // The share of the full nine-screen size, not of the screen itself.
        float scale;
        bool ended;
    } cases[] = {
        // Inside the fade-in's 3000 ms the flash is drawn over it.
        {1, 100, 0, 0xFFFFFFFF, 0.0f, false},     {1, 1000, 750, 0xFFFFFFFF, std::sin(kPi / 4), false},
        {1, 2000, 1500, 0xFFFFFFFF, 1.0f, false}, {1, 9000, 6000, 0xFFFFFFFF, 1.0f, false},
        {2, 1000, 750, 0xBFFFFFFF, 1.0f, false},  {2, 2000, 1500, 0x00FFFFFF, 1.0f, false},
        {2, 2000, 1501, 0x00FFFFFF, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "," << c.elapsed);
        const DWORD t = start + c.at;
        world.m_nFlashKind = c.kind;
        // The flash's start is counted back from the frame's time, so the flash's age can be
        // chosen apart from the fade's.
        world.m_dwFlashStartTime = t - c.elapsed;
        // Hidden first, so that the visible state below can only come from this frame.
        panel->Show(0);
        world.FrameMove(t);
        EXPECT_EQ(panel->m_bVisible, 1);
        EXPECT_EQ(panel->m_Sprite.dwColor, c.colour);
        EXPECT_NEAR(panel->m_sW, 9 * width * c.scale, 1.0f);
        EXPECT_NEAR(panel->m_sH, 9 * height * c.scale, 1.0f);
        // Centred on the screen.
        EXPECT_NEAR(panel->m_sX, (width - panel->m_sW) / 2, 1.0f);
        EXPECT_NEAR(panel->m_sY, (height - panel->m_sH) / 2, 1.0f);
        // Kind 2 still runs at 1500 ms and ends at 1501, which clears both start and kind. Kind 1
        // does not end by itself, even after 6000 ms.
        EXPECT_EQ(world.m_dwFlashStartTime == 0 && world.m_nFlashKind == 0, c.ended);
    }
    // Once the flash has ended the panel is the fade's again.
    world.FrameMove(start + 2100);
    // 2100 of the fade's 3000 ms are gone, so 0.3 * 255 = 76.5 is left, cut to 76. The fade kept
    // its own start time while the flash was drawn over it.
    EXPECT_EQ(panel->m_Sprite.dwColor >> 24, 76u);
}

TEST_F(FieldCoreTest, TheAreasMusicIsStartedAgainAfterItsStreamEnds) {
    test_support::RecordingSoundBackend backend;
    folder.Write("bgm/bgmlist.bin", test_support::BgmListFile(std::vector<std::string>(45, "bgm\\zone.wav")));
    // The link supplies the clock, camera, frame rate and volumes that the manager asks for, so it
    // runs here without the game's own sources.
    FModLink link;
    link.now = [] { return DWORD{5000}; };
    link.camera = [](SoundCamera&) { return false; };
    link.frame_rate = [] { return 50.0f; };
    link.sound_volume = [] { return 100; };
    link.music = [] { return 100; };
    FModManager sound(nullptr, link);
    sound.LoadBGMList();
    sound.m_bMusicOn = 1;
    std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
    // The region table was just cleared, so entry 5 is the only rectangle in it, and the area kind
    // set in each case below goes into the matching entry 5.
    g_MapRegionRect[5] = MapRect{0, 0, 100, 100};
    JFieldScene& world = Enter();
    // The interval is the stream's length plus a pause: 5000 ms for kinds 39 and 40, 30000
    // elsewhere and 1000 for event music. A stream of length 0 counts as 300000, so 300000 + 5000
    // = 305000 and 300000 + 30000 = 330000.
    struct Case {
        const char* name;
        int area;
        int event;
        int length;
        DWORD interval;
    } cases[] = {
        {"kind 39, empty stream", 39, 0, 0, 305000}, {"elsewhere, empty stream", 12, 0, 0, 330000},
        {"elsewhere", 12, 0, 60000, 90000},          {"kind 40", 40, 0, 60000, 65000},
        {"event music", 12, 6, 60000, 61000},
    };
    for (const Case& c : cases) {
        g_nMapAreaKind[5] = c.area;
        world.m_nEventMusicKind = c.event;
        backend.stream_length_ms = c.length;
        // With no current track the frame sees that the wanted music is not playing and starts it,
        // whatever the previous case left.
        sound.m_nCurrentBGM = -1;
        const DWORD t = Tick(10);
        world.FrameMove(t);
        EXPECT_EQ(world.m_dwBgmStartTime, t) << c.name;
        EXPECT_EQ(world.m_dwBgmInterval, c.interval) << c.name;
        // The area kind is itself the track number, but event music kind 6 overrides it with track
        // 41.
        EXPECT_EQ(sound.m_nCurrentBGM, c.event == 6 ? 41 : c.area) << c.name;
    }
    // The music playing is the area's: nothing starts again before the interval is over.
    world.m_bBgmHold = 0;
    const DWORD started = world.m_dwBgmStartTime;
    // One second is far below the 61000 ms interval left by the last case, so the start time must
    // not move.
    world.FrameMove(Tick(1000));
    EXPECT_EQ(world.m_dwBgmStartTime, started);
    std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
    std::memset(g_nMapAreaKind, 0, sizeof(g_nMapAreaKind));
}

TEST_F(FieldCoreTest, ARaisedCameraDistanceReturnsToTenInFortyFrames) {
    JFieldScene& world = Enter();
    g_fCameraMaxDistance = 30;
    world.m_bCameraDistRestore = 1;
    const DWORD t = Tick(0);
    // The way from 30 to 10 is cut into 40 steps of 0.5, one per frame and not per time: these
    // frames are 1 ms apart and still reach 30 - 39 * 0.5 = 10.5.
    for (int frame = 0; frame < 39; ++frame) world.FrameMove(t + frame);
    EXPECT_EQ(world.m_bCameraDistRestore, 1);
    EXPECT_FLOAT_EQ(g_fCameraMaxDistance, 10.5f);
    world.FrameMove(t + 40);
    EXPECT_EQ(world.m_bCameraDistRestore, 0);
    // The last step has to land on exactly 10 and clear the flag together, hence the exact
    // comparison here.
    EXPECT_EQ(g_fCameraMaxDistance, 10.0f);
}

TEST_F(FieldCoreTest, WarCountdownsTickOnlyOnTheWarChannel) {
    JFieldScene& world = Enter();
    auto* label = new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
    world.m_pControlContainer->AddControl(label);
    world.m_pWarTimerText[0] = label;
    label->SetText("start");
    for (int channel : {14, 15}) {
        SCOPED_TRACE(channel);
        CurrentChannelIndex = channel;
        // A count of 1 reaches 0 after a single second, so each channel shows in one frame whether
        // its countdown runs.
        app.m_pObjectManager->m_nWarCounts[0] = 1;
        world.m_dwWarTimerTick[0] = Tick(0);
        world.FrameMove(Tick(1000));
        if (channel != 15) {
            EXPECT_EQ(app.m_pObjectManager->m_nWarCounts[0], 1);
            EXPECT_STREQ(label->GetText(), "start");
            continue;
        }
        EXPECT_EQ(app.m_pObjectManager->m_nWarCounts[0], 0);
        EXPECT_EQ(std::string(label->GetText()), "0 " + std::string(StrDef(78)) + " ");
        world.FrameMove(Tick(500));
        EXPECT_EQ(std::string(label->GetText()), "0 " + std::string(StrDef(78)) + " ")
            << "0 shows for a second";
        // The second half second completes a full one at 0. Only then does the closing text
        // replace the number, and the tick of 0 marks the countdown as stopped.
        world.FrameMove(Tick(500));
        EXPECT_STREQ(label->GetText(), StrDef(1896));
        EXPECT_EQ(world.m_dwWarTimerTick[0], 0u);
    }
}

TEST_F(FieldCoreTest, TheShortWarTimeLabelStaysHiddenInTheEditionsOfTheExtraWarControls) {
    JFieldScene& world = Enter();
    auto* label = new SText(0, "start", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
    world.m_pControlContainer->AddControl(label);
    world.m_pWarTimeLabel = label;
    CurrentChannelIndex = 15;
    const uint8_t saved = EditionSwitches[9];
    for (uint8_t extras : {0, 1}) {
        SCOPED_TRACE(extras);
        EditionSwitches[9] = extras;
        label->Show(1);
        app.m_pObjectManager->m_nWarCounts[3] = 100;
        world.m_dwWarTimeTick = Tick(0);
        world.FrameMove(Tick(1000));
        // The count goes on in both cases; the switch affects only the label.
        EXPECT_EQ(app.m_pObjectManager->m_nWarCounts[3], 99);
        if (extras != 0) {
            EXPECT_EQ(label->m_bVisible, 0);
        } else {
            EXPECT_EQ(label->m_bVisible, 1);
            // The label shows whole minutes, so 99 seconds read as 1.
            EXPECT_EQ(std::string(label->GetText()), "1 " + std::string(StrDef(79)));
        }
    }
    EditionSwitches[9] = saved;
}

TEST_F(FieldCoreTest, TheWarTimeGaugeFillsOverOneHourInWarModeAndEighteenHoursOtherwise) {
    JFieldScene& world = Enter();
    // A horizontal gauge whose fill is 100 pixels wide when full.
    auto* gauge = new SProgressBar(-1, 0, 1, 0, 0, 104, 12, 0xFF00FF00, 0xFF000000, 1);
    world.m_pControlContainer->AddControl(gauge);
    world.m_pWarTimeGauge = gauge;
    CurrentChannelIndex = 15;
    // The fill is the share of time already gone. Eighteen hours are 64800 s, so 48600 left means
    // 16200 / 64800 = 25 pixels of 100; in war mode 2700 left of 3600 gives the same 25. A
    // negative rest stays at a full 100.
    struct Case {
        int32_t war_mode;
        int32_t left;  // seconds left after the tick
        int fill;
    } cases[] = {
        {0, 48600, 25}, {0, 32400, 50}, {0, 16200, 75}, {0, 0, 100},
        {1, 2700, 25},  {1, 900, 75},   {0, -5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.war_mode << "," << c.left);
        world.m_bWarMode = c.war_mode;
        // One second more than wanted, because the frame below takes one off before it draws the
        // gauge.
        app.m_pObjectManager->m_nWarCounts[3] = c.left + 1;
        world.m_dwWarTimeTick = Tick(0);
        world.FrameMove(Tick(1000));
        ASSERT_EQ(app.m_pObjectManager->m_nWarCounts[3], c.left);
        EXPECT_EQ(gauge->m_sFillWidth, c.fill);
    }
}

TEST_F(FieldCoreTest, RidingWidensTheViewUnlessTheCameraHoldsASavedState) {
    JFieldScene& world = Enter();
    JHuman& own = humans->human;
    JCamera* camera = app.m_pObjectManager->GetCamera();
    // The view widens to 0.38 only when skin and mount are both set, and -1 in either brings back
    // 0.28. A saved marker of 1 or 2 blocks both changes; 0.5 and 0.1 are values that neither
    // branch writes, so any write would show.
    struct Case {
        int16_t skin;
        int16_t mount;
        int32_t saved;
        float before;
        float after;
    } cases[] = {
        {40, 2, 0, 0.28f, 0.38f}, {-1, 2, 0, 0.38f, 0.28f}, {40, -1, 0, 0.38f, 0.28f},
        {40, 2, 1, 0.5f, 0.5f},   {40, 2, 2, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        own.m_sSecondSkinType = c.skin;
        own.m_sMountIndex = c.mount;
        camera->m_nSavedMarker = c.saved;
        g_fFieldOfView = c.before;
        world.FrameMove(Tick(10));
        EXPECT_FLOAT_EQ(g_fFieldOfView, c.after) << c.skin << "," << c.mount << "," << c.saved;
    }
    own.m_sSecondSkinType = -1;
    own.m_sMountIndex = -1;
    camera->m_nSavedMarker = 0;
}

TEST_F(FieldCoreTest, TimersEndFiveSecondsAfterTheyStarted) {
    JFieldScene& world = Enter();
    auto* popup = new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0);
    world.m_pControlContainer->AddControl(popup);
    const DWORD t = Tick(0);
    world.m_pPopupPanel = popup;
    world.m_dwPopupTime = t;
    // All three timers start at the same moment, which lets the frames below tell their ends
    // apart: popup and busy time are over at 5001 ms, while the skill block is still set then and
    // gone by 5101.
    world.m_dwSkillBlockTime = t;
    world.m_dwActionBusyTime = t;
    world.FrameMove(t + 4999);
    EXPECT_EQ(popup->m_bVisible, 1);
    EXPECT_NE(world.m_dwActionBusyTime, 0u);
    world.FrameMove(t + 5001);
    EXPECT_EQ(popup->m_bVisible, 0);
    EXPECT_EQ(world.m_dwPopupTime, 0u);
    EXPECT_EQ(world.m_dwActionBusyTime, 0u);
    EXPECT_NE(world.m_dwSkillBlockTime, 0u);
    world.FrameMove(t + 5101);
    EXPECT_EQ(world.m_dwSkillBlockTime, 0u);
}

}  // namespace
}  // namespace field_core_test
