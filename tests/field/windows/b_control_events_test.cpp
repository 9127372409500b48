// The B layer's control events: the result pages' ends, the mount change's confirm and drop, the
// sort pop-up, the event request, the Esc step's order, the party match's level drop-down and its
// registration. Messages are read by the scripted server on loopback.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "control_events_fixture.h"
#include "data/item_record.h"
#include "ui/scursor.h"
#include "ui/smessage_box.h"

namespace control_events_test {
namespace {

// Runs the B layer's handler by itself on the world scene. BReport names JFieldSceneB in the call,
// which switches off virtual dispatch, so its result is this layer's answer and not one changed by
// a derived scene. Tests that expect messages open their own PacketSink and drain it between
// steps, since anything left over would be counted in the next one.
class BControlEventTest : public ControlEventTest {
protected:
    // The B layer's own answer, without the later stages.
    int BReport(int nId, int nCode = 0) { return world->JFieldSceneB::OnControlEvent(nId, nCode); }
    // The offset counts from the start of the frame, so the first field after the 12-byte header
    // is at 12. Nothing checks the length here; callers assert the frame size first.
    static int16_t Short(const test_support::PeerFrame& frame, size_t offset) {
        int16_t value = 0;
        std::memcpy(&value, frame.plain.data() + offset, sizeof(value));
        return value;
    }
    // Item `id` as a mount of group `group` whose look may change.
    void Mount(int slot, int id, int group) {
        // The group is carried in nLevel, so two mounts are of different kinds when their nLevel
        // differs. Calling this again with the same id rewrites the shared record as well as the
        // bag slot.
        ItemRecord& item = Item(id, 30);
        item.nLevel = group;
        item.nSlotMask = 512;
        Record().Bag[slot].wItemId = static_cast<uint16_t>(id);
    }
};

TEST_F(BControlEventTest, ThePageButtonsStopAtTheFirstAndLastPageAndSendNothing) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    world->m_nPmChoice[0] = world->m_nPmChoice[1] = world->m_nPmChoice[2] = 0;
    struct Case {
        int button, page, result, page_after;
    };
    // Pages run from 0 to 99. Button 22278 goes back and 22279 forward; at its own end each
    // returns 0 and leaves the page alone, and the step from 98 shows that 99 can still be
    // reached.
    for (const Case& c :
         {Case{22278, 0, 0, 0}, Case{22279, 99, 0, 99}, Case{22278, 5, 1, 4}, Case{22279, 98, 1, 99}}) {
        SCOPED_TRACE(c.button * 100 + c.page);
        world->m_cPmPage = static_cast<uint8_t>(c.page);
        EXPECT_EQ(BReport(c.button), c.result);
        EXPECT_EQ(world->m_cPmPage, c.page_after);
        if (c.result == 0) {
            EXPECT_TRUE(sink.Drain(20).empty());
        }
        // A page that did change may have sent a request; it is taken out here so that the next
        // case starts with nothing waiting.
        sink.Drain(20);
    }
}

TEST_F(BControlEventTest, TheMountChangeConfirmSendsItsCellOrMinusOneForThePlainLook) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    // Switches on the peer's check of each message against its catalogue; what it objects to
    // collects in catalogue_flags, which has to be empty at the end.
    sink.peer.CheckAgainstCatalogue();
    struct Case {
        int look;
        int16_t cell;
        const char* notice;
        size_t rows;
    };
    // Look 999 is the plain look: the request carries -1 for the cell although cell 5 is chosen,
    // and no line is added to the system list. Look 1234 sends the cell itself and adds one line.
    for (const Case& c : {Case{999, -1, "T1611", 0}, Case{1234, 5, "T1602", 1}}) {
        SCOPED_TRACE(c.look);
        ForgetNotice();
        const int rows = system_list->m_sCount;
        // The values 3, 5, 7 and 2 all differ, so a field written at the wrong offset shows up.
        // They are set on every pass because a confirm that goes out resets the first slot to -1.
        world->m_nProcessSlot[0] = 3;
        world->m_nProcessSlot[1] = 5;
        world->m_wServiceItemSlot = 7;
        world->m_wMountLookPage = 2;
        world->m_wMountLookItem = static_cast<int16_t>(c.look);
        EXPECT_EQ(BReport(19509), 1);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(static_cast<size_t>(system_list->m_sCount - rows), c.rows);
        EXPECT_EQ(world->m_nProcessSlot[0], -1);
        const auto sent = sink.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, 0x305D);
        ASSERT_EQ(sent[0].size, 20);
        EXPECT_EQ(Short(sent[0], 12), 3);
        EXPECT_EQ(Short(sent[0], 14), 7);
        EXPECT_EQ(Short(sent[0], 16), 2);
        EXPECT_EQ(Short(sent[0], 18), c.cell);
    }
    // No look chosen, or a request still waiting: refused, nothing sent.
    world->m_nProcessSlot[1] = -1;
    BReport(19509);
    EXPECT_EQ(Notice(), "T1601");
    // With the cell chosen again T1601 no longer applies, which leaves the close time as the
    // reason for the refusal.
    world->m_nProcessSlot[1] = 5;
    world->m_dwItemServiceCloseTime = now;
    BReport(19509);
    EXPECT_EQ(Notice(), "T1610");
    EXPECT_TRUE(sink.Drain(20).empty());
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(BControlEventTest, AMountOfTheOtherKindIsRefusedAndGoesBackToTheBag) {
    SGridBox* slot = Grid(19492);
    world->m_pMountChangeControls[0] = slot;
    world->m_pMountChangeControls[2] = List(19504);
    Mount(7, 800, 1);  // the service item
    world->m_wServiceItemSlot = 7;
    struct Case {
        int group;
        bool taken;
    };
    // The service item is of group 1. Group 2 brings T347 and the slot stays at -1; group 1 is
    // taken and the slot holds bag slot 3. The drag ends in both cases, so a refused mount does
    // not stay on the cursor.
    for (const Case& c : {Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.group);
        ForgetNotice();
        world->m_nProcessSlot[0] = -1;
        Mount(3, 801, c.group);
        SCursor* cursor = world->m_pControlContainer->m_pCursor;
        cursor->m_nDragKind = 1;
        cursor->m_nDragSlot = 3;
        // The drop is described by state, not by the event code, which is 0: the cursor holds bag
        // slot 3 and the grid's last action is 2.
        slot->m_nLastAction = 2;
        EXPECT_EQ(BReport(19492, 0), 1);
        EXPECT_EQ(Notice(), c.taken ? blank : "T347");
        EXPECT_EQ(cursor->m_nDragKind, kDragNothing);
        EXPECT_EQ(world->m_nProcessSlot[0], c.taken ? 3 : -1);
    }
}

TEST_F(BControlEventTest, TheSortSendsNothingWhileTheThirdOptionIsPressed) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    for (int k = 0; k < 3; ++k) world->m_pSortButtons[k] = Button(25414 + k);
    // The first two combine; the third releases them, and either of them releases the third.
    BReport(25414);
    BReport(25415);
    EXPECT_EQ(world->m_pSortButtons[0]->m_bSelected + world->m_pSortButtons[1]->m_bSelected, 2);
    EXPECT_EQ(BReport(29607, 0), 0);
    auto sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x202E);
    // The first two bytes are the first two options. The last byte tells which button sent the
    // request: 0 for 29607 and 1 for 25417, as the second request below shows.
    EXPECT_EQ(sent[0].Body(), (std::vector<uint8_t>{1, 1, 0, 0}));
    BReport(25416);
    EXPECT_EQ(world->m_pSortButtons[0]->m_bSelected + world->m_pSortButtons[1]->m_bSelected, 0);
    EXPECT_EQ(world->m_pSortButtons[2]->m_bSelected, 1);
    // Both buttons answer 0 whether or not they send, so only the empty drain proves that the
    // request was held back.
    for (int button : {29607, 25417}) EXPECT_EQ(BReport(button, 0), 0);
    EXPECT_TRUE(sink.Drain(20).empty());
    BReport(25415);
    EXPECT_EQ(world->m_pSortButtons[2]->m_bSelected, 0);
    EXPECT_EQ(BReport(25417, 0), 0);
    sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Body(), (std::vector<uint8_t>{0, 1, 0, 1}));
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(BControlEventTest, TheEventRequestGoesOutOncePerScene) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    // Not while a team event runs.
    world->m_cEventMode1099 = 2;
    EXPECT_EQ(BReport(24640), 1);
    EXPECT_TRUE(sink.Drain(20).empty());
    world->m_cEventMode1099 = -1;
    EXPECT_EQ(BReport(24640), 1);
    const auto sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3064);
    EXPECT_EQ(sent[0].size, 12);
    for (int press = 0; press < 2; ++press) {
        ForgetNotice();
        // The clock moves on before each press and the notice still comes, so the refusal is not a
        // waiting time that runs out.
        Advance(60000);
        BReport(24640);
        EXPECT_EQ(Notice(), "T1913");
        EXPECT_TRUE(sink.Drain(20).empty());
    }
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(BControlEventTest, EscTakesOneStepPerPressInItsOrder) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* entries = Window(20992);
    // Everything Esc can end is active at once, so each press must choose one thing and leave the
    // rest. The order is the open window, the cast cursor, the reel with its gauge, and then the
    // re-cast wait.
    world->m_pFishingWnd = Window(22016);
    world->m_bFishCastCursor = 1;
    world->m_dwFishSwingStart = world->m_dwFishReelStart = now;
    world->m_dwFishRecastWait = now;
    own->m_vAimPoint[0] = 5;
    // Takes all that was sent since the last call and returns the value each message carries; an
    // empty result means that the step sent nothing.
    auto answers = [&] {
        std::vector<int32_t> values;
        for (const auto& frame : sink.Drain()) {
            EXPECT_EQ(frame.type, 0x3063);
            int32_t value = 0;
            std::memcpy(&value, frame.plain.data() + 12, sizeof(value));
            values.push_back(value);
        }
        return values;
    };

    EXPECT_EQ(world->OnEscapeStep(), 1);
    EXPECT_EQ(entries->m_bVisible, 0);
    EXPECT_EQ(world->m_bFishCastCursor, 1);
    EXPECT_EQ(world->OnEscapeStep(), 1);
    EXPECT_EQ(world->m_bFishCastCursor, 0);
    EXPECT_EQ(world->m_dwFishReelStart, now);
    EXPECT_TRUE(answers().empty());
    // The reel ends with no catch and the gauge goes.
    EXPECT_EQ(world->OnEscapeStep(), 1);
    EXPECT_EQ(world->m_dwFishReelStart, 0u);
    EXPECT_EQ(world->m_dwFishSwingStart, 0u);
    EXPECT_EQ(world->m_pFishingWnd->m_bVisible, 0);
    // The wait outlives the end of the reel, which is why a fourth press is needed and why that
    // press sends a second -1.
    EXPECT_EQ(world->m_dwFishRecastWait, now);
    EXPECT_EQ(answers(), std::vector<int32_t>{-1});
    // The re-cast wait ends, the target point with it.
    EXPECT_EQ(world->OnEscapeStep(), 1);
    EXPECT_EQ(world->m_dwFishRecastWait, 0u);
    EXPECT_EQ(own->m_vAimPoint[0], 0.0f);
    EXPECT_EQ(answers(), std::vector<int32_t>{-1});
    EXPECT_EQ(world->m_dwFishGaugeFade, 0u);
}

TEST_F(BControlEventTest, TheLevelDropDownOpensOnlyForPurposeZeroWithADetail) {
    ASSERT_NE(world->m_pMessageBox2, nullptr);
    for (int k = 0; k < 3; ++k) {
        world->m_pPmLists[k] = List(22352 + k);
        world->m_pPmLists[k]->Show(0);
    }
    struct Case {
        int purpose, detail;
        bool opens;
    };
    // The purpose has to be exactly 0 and the detail above 0: a detail of 0 is refused just like
    // -1, and a valid detail does not help purpose 1.
    for (const Case& c :
         {Case{-1, -1, false}, Case{0, -1, false}, Case{0, 0, false}, Case{1, 2, false}, Case{0, 2, true}}) {
        SCOPED_TRACE(c.purpose * 10 + c.detail);
        world->m_pMessageBox2->Show(0);
        world->m_pPmLists[2]->Show(0);
        world->m_nPmChoice[0] = c.purpose;
        world->m_nPmChoice[1] = c.detail;
        // The answer is 1 for a refusal too, so the test looks at what is visible: either the list
        // or the message box with T1535, not both.
        EXPECT_EQ(BReport(22322), 1);
        EXPECT_EQ(world->m_pPmLists[2]->m_bVisible, c.opens ? 1 : 0);
        EXPECT_EQ(world->m_pMessageBox2->m_bVisible, c.opens ? 0 : 1);
        if (!c.opens) {
            EXPECT_STREQ(world->m_pMessageBox2->m_pLines[0]->GetText(), "T1535");
        }
    }
}

TEST_F(BControlEventTest, ARegistrationOfPurposeOneAlwaysSendsBandOne) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    world->m_pPmTabs[1] = Button(22277);
    world->m_pPmTabs[1]->SetSelected(1);
    struct Case {
        int purpose, detail, band;
        std::vector<uint8_t> body;
    };
    // The body is the purpose plus one, the detail, the band and a zero. Choices 0, 4, 2 become 1,
    // 4, 2, 0, while purpose 1 with band 3 sends band 1.
    for (const Case& c :
         {Case{1, 2, 0, {2, 2, 1, 0}}, Case{1, 3, 3, {2, 3, 1, 0}}, Case{0, 4, 2, {1, 4, 2, 0}}}) {
        world->m_nPmChoice[0] = c.purpose;
        world->m_nPmChoice[1] = c.detail;
        world->m_nPmChoice[2] = c.band;
        EXPECT_EQ(BReport(22400), 1);
        const auto sent = sink.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, 0x308F);
        EXPECT_EQ(sent[0].Body(), c.body);
        // The forced band is also written back into the choice, so the scene's state agrees with
        // what was sent.
        EXPECT_EQ(world->m_nPmChoice[2], c.purpose == 1 ? 1 : c.band);
    }
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

}  // namespace
}  // namespace control_events_test
