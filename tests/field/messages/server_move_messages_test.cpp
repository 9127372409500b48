// The move order with its picture, prompt answer and wait, the new server's answer to the move
// login, the return to character selection, and the table check against the local file.
#include <gmock/gmock.h>

#include <string>

#include "base/login_state.h"
#include "base/world_entry.h"
#include "data/startup_records.h"
#include "field/messages/server_move_messages.h"
#include "field/messages/table_checksums.h"
#include "object_update_fixture.h"
#include "platform/system/system.h"
#include "scene/jscene.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace field_messages_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
namespace ts = test_support;

// The overrides note their arguments so that the tests can check the calls. The loading picture
// and the answer panel are only noted, while the buff icons and the slot list also run the base
// method, so a test sees both the call and its effect on the world.
class MoveWorld : public UpdateWorld {
public:
    void ShowLandLoadingPicture(int nPicture) override { pictures.push_back(nPicture); }
    void FinishAnswerPanel(const char* szText) override { answer_panels.emplace_back(szText); }
    void LayoutBuffIcons() override {
        ++buff_layouts;
        UpdateWorld::LayoutBuffIcons();
    }
    void RefreshSlotList25(int nMode) override {
        slot_lists.push_back(nMode);
        UpdateWorld::RefreshSlotList25(nMode);
    }
    int buff_layouts = 0;
    std::vector<int> slot_lists;
    std::vector<int> pictures;
    std::vector<std::string> answer_panels;
};

// The cast in SetUp depends on MakeScene below: it succeeds only when the base fixture's world is
// the MoveWorld made there for the field state. A test that needs more setup must run this SetUp
// first, because move stays null until then.
class ServerMoveTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        move = dynamic_cast<MoveWorld*>(world);
        ASSERT_NE(move, nullptr);
        // The wait goes into a list instead of holding up the test. The lambda captures this
        // fixture, so TearDown has to take it out again before the fixture is gone.
        platform::SetSleeper([this](uint32_t ms) { sleeps.push_back(ms); });
        SentTypes();
    }
    // The sleeper, the clock source, the move flags and the server table outlive the fixture. They
    // are put back here, or the next test would start in the middle of a move or with a nation
    // already in the table.
    void TearDown() override {
        platform::SetSleeper({});
        platform::SetWallClockSource({});
        g_bMovingServer = 0;
        g_nMoveKey = 0;
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        UpdateTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return UpdateTest::MakeScene(state);
        auto* scene = new MoveWorld;
        // The scene arrives with a container of its own, which is freed before the pointer is
        // overwritten, as nothing else would free it afterwards.
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }
    SControl* Control(int id) {
        if (SControl* control = world->ControlById(id)) return control;
        return AddControl(NewPanel(), id);
    }

    MoveWorld* move = nullptr;
    std::vector<uint32_t> sleeps;
};

// ---- the move order ----

TEST_F(ServerMoveTest, TheMovePictureAndLandCodeFollowTheServersMovedBetween) {
    struct Case {
        int from, to;
        int picture;
        int16_t land;
    };
    // This has to come before the whole messages, because each of those leaves g_bMovingServer at
    // 1 and would hide a wrongly accepted short one.
    Deliver(ts::Resized(ts::GiveMoveServerMessage(77, 15), 19));
    EXPECT_EQ(g_bMovingServer, 0) << "one byte short: ignored";
    // Land 9 is the value set before each case, so a 9 here means that the order left the land
    // code alone. From 16 to 3 the picture is 0 and the land stays 9; from 3 to 4, or from 15 to
    // 15, the picture call is still made, with -1.
    const Case cases[] = {{3, 15, 1, 1}, {15, 16, 2, 2}, {16, 3, 0, 9}, {3, 4, -1, 9}, {15, 15, -1, 9}};
    for (const Case& c : cases) {
        move->pictures.clear();
        // Set again in each round, since the first two cases change it to 1 and 2 and the later
        // ones expect it untouched.
        world->m_wLandKind = 9;
        CurrentChannelIndex = c.from;
        Deliver(ts::GiveMoveServerMessage(77, c.to));
        EXPECT_THAT(move->pictures, ElementsAre(c.picture)) << c.from << " -> " << c.to;
        EXPECT_EQ(world->m_wLandKind, c.land) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(g_nMoveKey, 77);
    // The last case moves to 15, so that is the channel left behind.
    EXPECT_EQ(world->m_nServerMoveChannel, 15);
    EXPECT_EQ(g_bMovingServer, 1);
}

TEST_F(ServerMoveTest, TheOrderAnswersAPendingPromptClosesTheConnectionAndWaitsByTheOwnId) {
    // Everything set from here to the delivery is state that the order has to undo, so each value
    // starts different from the one expected afterwards.
    world->m_dwFishSwingStart = 1;
    world->m_dwFishReelStart = 2;
    SControl* auction = Control(17153);
    auction->Show(1);
    Control(14081)->Show(1);
    world->m_sCurrentChatRoom = 3;
    world->m_sSlotListValue = 7;
    world->m_SlotListBlocks[2][15] = 9;
    // The length of the wait comes from this id: 1234 gives one sleep of 400 ms.
    OwnCharacterId = 1234;
    Deliver(ts::GiveMoveServerMessage(1, 4));
    std::vector<ts::PeerFrame> sent = sink->Drain();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].type, 0x3063);
    // The answer's value follows the 12-byte header, and -1 is what the pending prompt is answered
    // with.
    EXPECT_EQ(ts::ReadAt<int32_t>(sent[0].plain, 12), -1);
    EXPECT_EQ(world->m_dwFishSwingStart, 0u);
    EXPECT_THAT(sleeps, ElementsAre(400u));
    EXPECT_EQ(auction->m_bVisible, 0);
    EXPECT_EQ(move->buff_layouts, 1) << "the buff icons are laid out again";
    EXPECT_EQ(world->m_sSlotListValue, 0);
    EXPECT_EQ(world->m_SlotListBlocks[2][15], 0);
    EXPECT_THAT(move->slot_lists, ElementsAre(0)) << "the slot list is drawn again, empty";
    EXPECT_EQ(world->m_sCurrentChatRoom, -1) << "the friend window is back on its list page";
    EXPECT_EQ(world->m_cServerMovePhase, 0);
    // Not in a party and no party mark: the wait starts now.
    EXPECT_EQ(world->m_dwServerMoveStart, GameTime());
}

TEST_F(ServerMoveTest, BackToSelectionKeepsTheListRestoresTheKeypadCodeAndNeedsTheWholeMessage) {
    // A code other than the 1234 expected at the end, so that the restore can be told from a code
    // that was never touched.
    std::memcpy(LoginPinPrefix, "2468", 4);
    // The mark sits at offset 335, the last byte the test looks at. A message cut to 335 bytes
    // ends just before it and must change neither the code nor the scene.
    std::vector<uint8_t> list =
        ts::Patched(ts::HeaderOnly(ts::service_type::kBackToSelection), 335, uint8_t{9});
    Deliver(ts::Resized(list, 335));
    EXPECT_EQ(std::string(LoginPinPrefix, 4), "2468") << "335 bytes: ignored";
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneField);
    // The marks at 100 and 335 turn up at the same offsets in CharacterListRecord, so the record
    // is kept with the message's own offsets, header included.
    Deliver(ts::Patched(list, 100, uint8_t{7}));
    EXPECT_EQ(CharacterListRecord[100], 7);
    EXPECT_EQ(CharacterListRecord[335], 9);
    EXPECT_EQ(std::string(LoginPinPrefix, 4), "1234");
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneSelChar);
    // The fixture's TearDown does not reset this global, so the test clears it itself.
    std::memset(LoginPinPrefix, 0, sizeof(LoginPinPrefix));
}

// ---- the move login's answer ----

TEST_F(ServerMoveTest, TheMoveLoginSetsTheClockIdAndOffsetAndPingsWhenTheServerHasANation) {
    // The local clock stands still at 1000 and the message says 1500, which makes the offset 1500
    // - 1000 = 500.
    platform::SetWallClockSource([] { return int64_t{1000}; });
    g_ServerTable[0][3].nNation = 2;
    world->m_nServerMoveChannel = 3;
    world->m_dwServerMoveStart = 5;
    world->m_cServerMovePhase = 10;
    g_bMovingServer = 1;
    Deliver(ts::MoveServerLoginMessage(
        {.time = 500000, .value = 8, .own_id = 6, .wall_clock = 1500, .answer_panel = 20}));
    EXPECT_EQ(g_bMovingServer, 0);
    // The tolerance leaves room for the time that passes between the delivery and this reading.
    EXPECT_NEAR(static_cast<double>(GameTime()), 500000.0, 100.0);
    EXPECT_EQ(OwnCharacterId, 6);
    EXPECT_EQ(g_nMoveLoginValue, 8);
    EXPECT_EQ(CurrentChannelIndex, 3);
    EXPECT_EQ(world->m_dwServerMoveStart, 0u);
    EXPECT_EQ(world->m_cServerMovePhase, 0);
    EXPECT_EQ(ServerClockOffset, 500);
    EXPECT_THAT(move->answer_panels, IsEmpty()) << "+24 = 20 keeps the answer panel";
    EXPECT_THAT(SentTypes(), Contains(0x3CBE));
    EXPECT_NE(world->m_dwPingSendTime, 0u);

    // The answer panel field is left at the builder's default, which is not 20, so this time the
    // panel is finished.
    Deliver(ts::MoveServerLoginMessage({.time = 600000, .own_id = 6}));
    EXPECT_THAT(move->answer_panels, ElementsAre("T2123"));
}

TEST_F(ServerMoveTest, AServerWithoutANationEndsTheMoveLoginWithTheLogLine) {
    ts::LogCapture log;
    world->m_nServerMoveChannel = 3;
    Deliver(ts::MoveServerLoginMessage({.time = 500000, .own_id = 6}));
    EXPECT_THAT(log.Lines(), testing::HasSubstr("OnPacketCharacterMoveServerLogin Nation:-1"));
    EXPECT_THAT(SentTypes(), Not(Contains(0x3CBE)));

    // The special servers skip the check.
    world->m_nServerMoveChannel = 16;
    // Channel 16 has no nation in the table either, so the ping shows that the check was skipped
    // and not passed.
    Deliver(ts::MoveServerLoginMessage({.time = 500000, .own_id = 6}));
    EXPECT_THAT(SentTypes(), Contains(0x3CBE));
}

// ---- the table check ----

class TableCheckTest : public ServerMoveTest {
protected:
    void SetUp() override {
        ServerMoveTest::SetUp();
        system_list = new SListBox(-1, 16, 5, 0, 0, 400, 100, 0, 6, 0, 0, 0, -1, -1);
        world->m_pControlContainer->AddControl(system_list);
        world->m_pSystemMessageList = system_list;
    }
    void TearDown() override {
        // The world's pointer is cleared first, so it no longer refers to the list while the base
        // fixture takes the world down.
        world->m_pSystemMessageList = nullptr;
        ServerMoveTest::TearDown();
    }
    // The count is written as given and need not match the number of records, which lets a case
    // claim more or fewer than the file holds.
    void WriteLocal(int32_t count, const std::vector<ts::TableChecksum>& records) {
        WriteBytes(kTableChecksumFile, ts::TableChecksumFile(count, records));
    }
    // An empty list gives an empty string instead of asking for row -1.
    std::string LastRow() {
        return system_list->m_sCount > 0 ? system_list->GetItem(system_list->m_sCount - 1)->GetText() : "";
    }
    SListBox* system_list = nullptr;
    const ts::TableChecksum a{.size = 100, .modified = 1700000000, .sum = 0xABCD};
    const ts::TableChecksum b{.size = 200, .modified = 1700000100, .sum = 0x1234};
};

TEST_F(TableCheckTest, TheResultComparesSizeTimeAndSumOfEveryLocalRecord) {
    const std::string same = "All that Tables are Same";
    const std::string differ = "Some Tables are Different, Check VeylClient.log Files";
    ts::TableChecksum other = b;
    other.unread4 = 7;
    other.unread20 = 9;
    ts::TableChecksum size = b, time = b, sum = b;
    size.size += 1;
    // This changes only the upper half of the 64-bit time, so a comparison cut to 32 bits would
    // wrongly find the two equal.
    time.modified += 1LL << 40;
    sum.sum ^= 1;
    struct Case {
        int32_t count;
        std::vector<ts::TableChecksum> local, theirs;
        std::string text;
    };
    // The local records drive the comparison. With a count of zero or less there is none to
    // compare, so the result is "same" whatever the message holds.
    const Case cases[] = {
        {2, {a, b}, {a, b}, same},
        {2, {a, b}, {a, other}, same},
        {2, {a, b}, {a, size}, differ},
        {2, {a, b}, {a, time}, differ},
        {2, {a, b}, {a, sum}, differ},
        {2, {a, b}, {a}, differ},  // a local record the message lacks
        {0, {a}, {}, same},        // the message is not read
        {-1, {a}, {}, same},
        {INT32_MIN, {a}, {}, same},
        {5, {a, b}, {a, b}, same},     // the file holds two whole records
        {1, {a, b}, {a, size}, same},  // bytes past the count are not records
    };
    for (const Case& c : cases) {
        WriteLocal(c.count, c.local);
        Deliver(ts::TableCheckSumMessage(c.theirs));
        EXPECT_EQ(LastRow(), c.text) << c.count << " " << c.local.size() << " " << c.theirs.size();
    }
}

TEST_F(TableCheckTest, AMissingFileShowsTheErrorBoxAndReportsNothing) {
    ts::RecordingMessageBox boxes;
    Deliver(ts::TableCheckSumMessage({a}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Can't read ServerTableCheckSum.bin");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(system_list->m_sCount, 0);
}

TEST(TableChecksumFile, ReadsNoMoreRecordsThanTheCountNamesOrTheBytesHold) {
    const std::vector<uint8_t> two = ts::TableChecksumFile(2, {{.size = 1}, {.size = 2}});
    EXPECT_EQ(ParseTableChecksums(two).size(), 2u);
    // One byte less leaves the second record incomplete, and a partial record is not counted.
    EXPECT_EQ(ParseTableChecksums({two.data(), two.size() - 1}).size(), 1u);
    // Three bytes cannot even hold the 4-byte count.
    EXPECT_EQ(ParseTableChecksums({two.data(), 3}).size(), 0u);
    // The largest count must end at the bytes present, so working out the size from the count must
    // not overflow.
    EXPECT_EQ(ParseTableChecksums(ts::TableChecksumFile(INT32_MAX, {{.size = 1}})).size(), 1u);
    EXPECT_EQ(ParseTableChecksums(ts::TableChecksumFile(-1, {{.size = 1}})).size(), 0u);
}

}  // namespace
}  // namespace field_messages_test
