// Service windows the server opens and closes by kind, the NPC talk and menu, the dialogue's
// choices with their page inserts and the talk's end.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "base/edition.h"
#include "data/map_tables.h"
#include "data/startup_records.h"
#include "data/trade_entries.h"
#include "environment/jcamera.h"
#include "field/messages/item_cells.h"
#include "field/messages/npc_talk_messages.h"
#include "field/messages/service_window_messages.h"
#include "object_update_fixture.h"
#include "render/render_device.h"
#include "ui/item_rows.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/tooltip_panels.h"

namespace field_messages_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// None of these overrides calls the base method, so the tests see that a message reached the call
// and with which value, not what the call would do. Where a result is expected, 1 is returned.
class ServiceWorld : public UpdateWorld {
public:
    int ToggleChannelList(int nValue) override {
        channel_lists.push_back(nValue);
        return 1;
    }
    int SetPranInteractionMode(int nMode) override {
        pran_modes.push_back(nMode);
        return 1;
    }
    int OpenWindow8449() override {
        ++repair_sets;
        return 1;
    }
    void RefreshSkillTrainerList() override { ++trainer_lists; }

    std::vector<int> channel_lists;
    std::vector<int> pran_modes;
    int repair_sets = 0;
    int trainer_lists = 0;
};

class ServiceWindowTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        service = dynamic_cast<ServiceWorld*>(world);
        ASSERT_NE(service, nullptr);
        SentTypes();
    }
    // These globals are shared by the whole test program. A leftover edition, nation or region
    // would change which windows and talks the next test is allowed to open.
    void TearDown() override {
        g_bTooltipShown = 0;
        g_bCinematic = 0;
        g_nEdition = 0;
        g_sAlliedNation = 0;
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        UpdateTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return UpdateTest::MakeScene(state);
        auto* scene = new ServiceWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }
    // The control of the id, added as a panel (or the given control) when the layout lacks it.
    SControl* Control(int id, SControl* make = nullptr) {
        if (SControl* control = world->ControlById(id)) {
            // This method owns make from the moment it is passed: it is freed here when the id is
            // already taken, or handed to AddControl below. Callers must use the returned pointer,
            // and those that need a certain type cast and check it, since an existing control may
            // be of another type.
            delete make;
            return control;
        }
        return AddControl(make != nullptr ? make : NewPanel(), id);
    }
    SControl* Active() { return world->m_pControlContainer->m_pActiveWindow; }
    // Draining empties the sink, so each call returns only the frames sent since the last one.
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }

    ServiceWorld* service = nullptr;
};

// ---- close ----

TEST_F(ServiceWindowTest, TheRepairCloseWithTheWindowHiddenClearsOnlyItsOpenFlag) {
    SControl* repair = Control(29600);
    repair->Show(0);
    world->m_bRepairMode = 1;
    // The shown tooltip and the active window are what the common tail of a close clears. Both
    // surviving the delivery proves that a close with the window hidden stops before that tail.
    g_bTooltipShown = 1;
    SControl* active = Control(9217);
    world->m_pControlContainer->m_pActiveWindow = active;
    Deliver(test_support::CloseWindowMessage(14));
    EXPECT_EQ(world->m_bRepairMode, 0);
    EXPECT_EQ(g_bTooltipShown, 1);
    EXPECT_EQ(Active(), active);

    // Shown, it is hidden with its cost text reset, the equipment's in-repair marks and the
    // repair sum cleared, and the tail runs.
    auto* cost = dynamic_cast<SText*>(Control(29603, NewText()));
    ASSERT_NE(cost, nullptr);
    cost->SetText("120");
    auto* weapon = dynamic_cast<SGridBox*>(Control(8712, new SGridBox(1, 1, 0, 0, 32, 32)));
    ASSERT_NE(weapon, nullptr);
    Record().Equip[6].wItemId = 40;
    SListBoxIconItem* icon = item_cells::PutItemCell(weapon, 0, 0, Record().Equip, 6, 1);
    ASSERT_NE(icon, nullptr);
    // The mark, the cost text and the repair sum all start with values other than zero, so that
    // each reset can be seen on its own.
    icon->m_byMark = 2;
    world->m_fRepairValue = 5;
    repair->Show(1);
    world->m_bRepairMode = 1;
    Deliver(test_support::CloseWindowMessage(14));
    EXPECT_EQ(repair->m_bVisible, 0);
    EXPECT_EQ(world->m_bRepairMode, 0);
    EXPECT_STREQ(cost->GetText(), "0");
    EXPECT_EQ(icon->m_byMark, 0);
    EXPECT_EQ(world->m_fRepairValue, 0);
    EXPECT_EQ(g_bTooltipShown, 0);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_THAT(Sent(), IsEmpty()) << "the server's close is not answered";
}

TEST_F(ServiceWindowTest, KindsWithoutAWindowAndKindsOutsideTheTableRunOnlyTheCommonTail) {
    SControl* storage = Control(9217);
    world->m_pWnd9217 = storage;
    for (int32_t kind : {3, 25, 31, 32, 36, 40, 42, 43, 0, -1, 0x7FFFFFFF}) {
        // Set again for each kind, because the tail of the round before has cleared the tooltip
        // and the active window. The storage window stays shown throughout, which proves that no
        // kind in the list is taken for another window's.
        storage->Show(1);
        g_bTooltipShown = 1;
        world->m_pControlContainer->m_pActiveWindow = storage;
        Deliver(test_support::CloseWindowMessage(kind));
        EXPECT_EQ(g_bTooltipShown, 0) << kind;
        EXPECT_EQ(Active(), nullptr) << kind;
        EXPECT_EQ(storage->m_bVisible, 1) << kind;
    }
    // The message needs 16 bytes. The short one has to go first, since the whole one hides the
    // window and would leave nothing to tell them apart.
    Deliver(test_support::Resized(test_support::CloseWindowMessage(1), 15));
    EXPECT_EQ(storage->m_bVisible, 1) << "one byte short: ignored";
    Deliver(test_support::CloseWindowMessage(1));
    EXPECT_EQ(storage->m_bVisible, 0);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ServiceWindowTest, KindFortyOneOpensModeOnesWindowUnderItsOwnMode) {
    SControl* window = Control(13057);
    window->Show(0);
    auto* title = dynamic_cast<SText*>(Control(13058, NewText()));
    ASSERT_NE(title, nullptr);
    Deliver(test_support::OpenWindowMessage(41));
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_STREQ(title->GetText(), "T176") << "mode 1's title, as kind 6 shows it";
    // The window and its title are shared with mode 1, so the mode kept here is what tells kind 41
    // apart.
    EXPECT_EQ(world->m_nProcessMode, 24);
}

TEST_F(ServiceWindowTest, Window10833ClosedByTheServerSendsTheBareNoticeUnlessFlagged) {
    world->m_pWnd10833 = Control(10833);
    world->m_pWnd10833->Show(1);
    Deliver(test_support::CloseWindowMessage(10));
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3C2F);
    // Twelve bytes are the header alone, so the notice carries no value.
    EXPECT_EQ(sent[0].size, 12);
    EXPECT_EQ(world->m_pWnd10833->m_bVisible, 0);

    world->m_bWnd10833Silent = 1;
    Deliver(test_support::CloseWindowMessage(10));
    EXPECT_THAT(Sent(), IsEmpty());
}

// ---- open ----

TEST_F(ServiceWindowTest, TheChannelListTakesItsValueFromTheRegionAndLandCodeFourKeeps19) {
    std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
    const int x = static_cast<int>(own->m_fX), z = static_cast<int>(own->m_fZ);
    // A rectangle reaching 50 units to each side of the own character, so that region 7 holds its
    // position. That region gives the list the value 23.
    g_MapRegionRect[7] = {x - 50, z - 50, x + 50, z + 50};
    Deliver(test_support::OpenWindowMessage(9));
    EXPECT_EQ(world->m_nChannelListKind, 23);
    // Land code 4 changes only the value that is kept. The list itself is still opened with 23,
    // which is why the two recorded calls are equal while m_nChannelListKind ends at 19.
    world->m_wLandKind = 4;
    Deliver(test_support::OpenWindowMessage(9));
    EXPECT_THAT(service->channel_lists, ElementsAre(23, 23));
    EXPECT_EQ(world->m_nChannelListKind, 19);
    // The rectangle is emptied and the land code put back, so neither of them can supply the value
    // and the fallback of 1 shows.
    g_MapRegionRect[7] = {};
    world->m_wLandKind = 0;
    Deliver(test_support::OpenWindowMessage(9));
    EXPECT_EQ(service->channel_lists.back(), 1) << "no region holds the point";
}

TEST_F(ServiceWindowTest, TheAuctionOpensOnlyOnAServerOfTheOwnNationOrItsAlly) {
    SControl* auction = Control(17153);
    g_ServerTable[0][3].nNation = 2;
    struct Case {
        int group, server, own, ally;
        bool opens;
    };
    // Server 3 of group 0 belongs to nation 2. A player of nation 0 or 2 gets in, and one of
    // nation 1 only while the ally is 2. Group 7 and server 32 are refused even for nation 0,
    // which the same nation is not on server 3, so there the place itself decides.
    const Case cases[] = {
        {7, 3, 0, 0, false}, {0, 32, 0, 0, false}, {0, 3, 0, 0, true},
        {0, 3, 2, 0, true},  {0, 3, 1, 0, false},  {0, 3, 1, 2, true},
    };
    for (const Case& c : cases) {
        // Hidden before each case, or a window opened by an earlier one would count as opened by
        // this one.
        auction->Show(0);
        g_nServerGroup = c.group;
        CurrentChannelIndex = c.server;
        Record().cNation = static_cast<int8_t>(c.own);
        g_sAlliedNation = static_cast<int16_t>(c.ally);
        Deliver(test_support::OpenWindowMessage(18));
        EXPECT_EQ(auction->m_bVisible != 0, c.opens) << c.group << " " << c.server << " " << c.own;
    }
    // The fixture's TearDown does not put this one back, so the test does.
    g_nServerGroup = 0;
}

TEST_F(ServiceWindowTest, TheOpenedAuctionShowsItsOwnAuctionsAndBecomesTheActiveWindow) {
    SControl* auction = Control(17153);
    auction->Show(0);
    auto* own = dynamic_cast<SListBox*>(
        Control(17256, new SListBox(-1, 64, 6, 0, 0, 300, 120, 0, 6, 0, 0, 0, -1, -1)));
    ASSERT_NE(own, nullptr);
    // Two of the player's auctions and one item waiting to be collected, which the list leaves out.
    for (int k : {1, 4, 7}) {
        // The used entries are 1, 4 and 7, with gaps before and between them. Finding two rows
        // shows that the list passes over empty entries instead of stopping at the first.
        AuctionEntry& entry = world->m_AuctionArea.Entries[k];
        const int16_t state = k == 7 ? 2 : 1;
        // The state is an int16_t at the start of nField0, so only those two bytes are written.
        std::memcpy(&entry.nField0, &state, sizeof(state));
        entry.Item.wItemId = 40;
    }
    Deliver(test_support::OpenWindowMessage(18));
    EXPECT_EQ(auction->m_bVisible, 1);
    EXPECT_EQ(own->m_sCount, 2);
    EXPECT_EQ(Active(), auction);
    // Already shown, a second open leaves the window and its list as they are.
    world->m_AuctionArea.Entries[1] = {};
    // With entry 1 emptied, a rebuilt list would hold one row. The count of 2 shows that it was
    // not built again.
    Deliver(test_support::OpenWindowMessage(18));
    EXPECT_EQ(own->m_sCount, 2);
}

TEST_F(ServiceWindowTest, ThePranInteractionOpensOrIsRefusedWithTheCloseNotice) {
    Deliver(test_support::OpenWindowMessage(34));
    EXPECT_THAT(service->pran_modes, ElementsAre(4));
    world->m_bPranInteractionBlocked = 1;
    Deliver(test_support::OpenWindowMessage(34));
    EXPECT_THAT(service->pran_modes, ElementsAre(4));
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3048);
    // The refusal names the window kind it turns down, 34, right after the header, and the player
    // is told by a notice as well.
    EXPECT_EQ(test_support::ReadAt<int32_t>(sent[0].plain, 12), 34);
    EXPECT_EQ(Notice(), "T1967");

    // Unknown kinds get no answer at all; the close notice belongs to the refusal of a known
    // window.
    for (int32_t kind : {-1, 43, 0x7FFFFFFF}) Deliver(test_support::OpenWindowMessage(kind));
    EXPECT_THAT(Sent(), IsEmpty());
}

// ---- NPC talk and menu ----

TEST_F(ServiceWindowTest, ATalkWithAPlayerIdOnlyStopsTheOwnCharacter) {
    SControl* hud = Control(8192);
    hud->Show(1);
    // Read before the delivery, as the check is for one more stop and not for a total.
    const int stops = update->stops;
    // 2047 counts as a player's id, while 3000 in the tests below is an NPC's. The partner is kept
    // in both cases, but the HUD and the view change only for the NPC.
    Deliver(test_support::NpcTalkMessage(2047));
    EXPECT_EQ(update->stops, stops + 1);
    EXPECT_EQ(hud->m_bVisible, 1);
    EXPECT_EQ(g_bCinematic, 0);
    EXPECT_EQ(world->m_nTalkNpcId, 2047);
}

TEST_F(ServiceWindowTest, TheTalkTurnsTheViewToTheNpcAndTheTalkEndGivesItBack) {
    JHuman* npc = SpawnNear(3000);
    ASSERT_NE(npc, nullptr);
    SControl* hud = Control(8192);
    SControl* top = Control(12057);
    SControl* bottom = Control(12033);
    hud->Show(1);
    JCamera* camera = app.m_pObjectManager->m_pCamera;
    ASSERT_NE(camera, nullptr);
    // The view starts on the own character, so that both the turn to the NPC and the way back can
    // be seen.
    camera->m_pTarget = own;
    Deliver(test_support::NpcTalkMessage(3000));
    EXPECT_EQ(camera->m_pTarget, npc);
    EXPECT_FLOAT_EQ(g_fFieldOfView, 0.28f);
    EXPECT_EQ(hud->m_bVisible, 0);
    EXPECT_EQ(top->m_bVisible, 1);
    EXPECT_EQ(bottom->m_bVisible, 1);
    // The top bar begins at minus its own height, just above the upper edge and out of sight.
    EXPECT_EQ(top->m_sY, -top->m_sH);
    EXPECT_EQ(g_bCinematic, 1);

    // The end carries nothing but the header, so what it restores comes from the client's own
    // state and not from the message.
    Deliver(test_support::HeaderOnly(test_support::service_type::kNpcTalkEnd));
    EXPECT_EQ(camera->m_pTarget, own);
    EXPECT_EQ(hud->m_bVisible, 1);
    EXPECT_EQ(top->m_bVisible, 0);
    EXPECT_EQ(bottom->m_bVisible, 0);
    EXPECT_EQ(g_bCinematic, 0);
}

TEST_F(ServiceWindowTest, TheNationCheckRefusesTheTalkUnlessTheNpcServesEveryone) {
    JHuman* npc = SpawnNear(3000);
    ASSERT_NE(npc, nullptr);
    g_nEdition = 1;
    // The server's nation is 2 and the player's is 1, which is the mismatch that refuses the talk.
    g_ServerTable[0][0].nNation = 2;
    Record().cNation = 1;
    npc->m_sNpcIndex = 5;
    Deliver(test_support::NpcTalkMessage(3000));
    EXPECT_EQ(Notice(), "T1011");
    EXPECT_EQ(g_bCinematic, 0);
    EXPECT_EQ(world->m_nTalkNpcId, 3000) << "the partner stays set";

    // Only the NPC's index changes, from 5 to 82, while the nations still differ. The index alone
    // therefore lifts the check.
    npc->m_sNpcIndex = 82;
    Deliver(test_support::NpcTalkMessage(3000));
    EXPECT_EQ(g_bCinematic, 1);
}

TEST_F(ServiceWindowTest, AnItemListMenuOfEmptyEntriesEmptiesTheGridAndShowsBothWindows) {
    auto* grid = dynamic_cast<SGridBox*>(Control(29599, new SGridBox(5, 8, 0, 0, 220, 352)));
    ASSERT_NE(grid, nullptr);
    SControl* list = Control(29597);
    SControl* inventory = Control(29585);
    world->m_pInventoryWnd = inventory;
    std::array<int16_t, 40> entries{};
    // Entry 39 is the last of the forty and lands in the last cell of the grid of five columns and
    // eight rows: 39 = 7 * 5 + 4, so column 4, row 7.
    entries[39] = 1234;
    Deliver(test_support::NpcMenuMessage(2100, 12, entries));
    EXPECT_EQ(world->m_NpcItemList[39].wItemId, 1234);
    const auto* cell = dynamic_cast<SListBoxIconItem*>(grid->GetIconAt(4, 7));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_sContainer, kContainerShopList)
        << "the shop's cells name the shop list, not a worn slot";
    // A list of empty entries must also wipe the one before it, in the stored list as well as in
    // the grid, or entry 39 would stay on sale.
    Deliver(test_support::NpcMenuMessage(2100, 12, {}));
    EXPECT_EQ(world->m_NpcItemList[39].wItemId, 0);
    EXPECT_EQ(grid->m_nIconCount, 0);
    EXPECT_EQ(list->m_bVisible, 1);
    EXPECT_EQ(inventory->m_bVisible, 1);
    EXPECT_EQ(Active(), inventory);
    EXPECT_EQ(world->m_nTalkNpcId, 2100);
    EXPECT_EQ(world->m_cNpcMenuKind, 12);

    // Kind 13 is only kept; unknown kinds only set the partner and the kind's low byte.
    Deliver(test_support::NpcMenuMessage(-5, 13, entries));
    EXPECT_EQ(world->m_NpcMenuStoredRecord[6], 0x06);
    EXPECT_EQ(world->m_nTalkNpcId, -5) << "sign-extended";
    // 0xFFFF has to come last, because the check below expects its low byte, 0xFF, to be the kind
    // that remains.
    for (uint16_t kind : {0, 15, 0xFFFF}) Deliver(test_support::NpcMenuMessage(2100, kind, entries));
    EXPECT_EQ(world->m_cNpcMenuKind, 0xFF);
    EXPECT_EQ(service->trainer_lists, 0);
}

// ---- the dialogue's choices ----

class DialogueTest : public ServiceWindowTest {
protected:
    void SetUp() override {
        ServiceWindowTest::SetUp();
        // The ids 12049 to 12054 are the six choice buttons, which make up one page; the page
        // inserts in the tests below follow from that six.
        for (int i = 0; i < 6; ++i) {
            buttons[i] = dynamic_cast<SText*>(Control(12049 + i, NewText()));
            ASSERT_NE(buttons[i], nullptr);
        }
    }
    // The value is 100 plus the kind, so a plain choice has kind 1 and value 101 and differs from
    // an inserted page choice, whose value is -1.
    void Choice(const std::string& text, int32_t kind = 1) {
        Deliver(test_support::DialogueChoiceMessage(kind, 100 + kind, text, 0xFF112233));
    }
    std::string Stored(int i) { return world->m_DialogueChoices[i].szText; }
    SText* buttons[6] = {};
};

TEST_F(DialogueTest, SevenChoicesPutThePageForwardChoiceOnTheLastButton) {
    // Six slots make a page. c0 to c4 keep slots 0 to 4, the page choice takes slot 5, and c5 and
    // c6 follow in slots 6 and 7, so seven choices use eight slots.
    for (int i = 0; i < 7; ++i) Choice("c" + std::to_string(i));
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(buttons[i]->GetText(), ("c" + std::to_string(i)).c_str());
        EXPECT_EQ(buttons[i]->m_bVisible, 1);
    }
    EXPECT_STREQ(buttons[5]->GetText(), "T1560");
    EXPECT_EQ(world->m_DialogueChoices[5].nKind, kChoicePageForward);
    EXPECT_EQ(world->m_DialogueChoices[5].nValue, -1);
    EXPECT_EQ(Stored(6), "c5");
    EXPECT_EQ(Stored(7), "c6");
    EXPECT_EQ(world->m_sDialogueChoiceCount, 8);
}

TEST_F(DialogueTest, TheChoicesStopAtSixteenAndAPageBackAtFifteenLeavesNoRoom) {
    // Sixteen slots hold thirteen of the twenty choices, c0 to c12, next to three page choices at
    // 5, 11 and 12. The remaining c13 to c19 are dropped.
    for (int i = 0; i < 20; ++i) Choice("c" + std::to_string(i));
    EXPECT_EQ(world->m_sDialogueChoiceCount, 16);
    // The second page's inserts at 12: page back, page forward, the former 11 at 13.
    EXPECT_EQ(world->m_DialogueChoices[11].nKind, kChoicePageBack);
    EXPECT_EQ(world->m_DialogueChoices[12].nKind, kChoicePageForward);
    EXPECT_EQ(Stored(13), "c10");
    EXPECT_EQ(Stored(14), "c11");
    EXPECT_EQ(Stored(15), "c12");

    // Only slot 15 is free now. The page back takes it, so the choice that asked for it is not
    // stored and the count stops at 16.
    world->m_sDialogueChoiceCount = 15;
    Choice("last", kChoiceAsksPageBack);
    EXPECT_EQ(world->m_DialogueChoices[15].nKind, kChoicePageBack);
    EXPECT_EQ(world->m_sDialogueChoiceCount, 16);
}

TEST_F(DialogueTest, AnEmptyChoiceHidesItsButtonAndAnUnterminatedTextStaysInItsField) {
    Choice("a");
    Choice("b");
    // Shown beforehand, so that the hiding by the empty choice can be seen. That choice still
    // takes slot 2 and raises the count to 3.
    buttons[2]->Show(1);
    Choice("");
    EXPECT_EQ(buttons[2]->m_bVisible, 0);
    EXPECT_EQ(world->m_sDialogueChoiceCount, 3);
    EXPECT_EQ(world->m_DialogueChoices[2].nKind, 1);

    // The 64 characters leave no room for a terminator. The stored copy is cut to 63 and ended
    // there, while the button shows all 64, so its text does not come from the stored copy.
    Choice(std::string(64, 'x'));
    EXPECT_EQ(Stored(3), std::string(63, 'x'));
    EXPECT_STREQ(buttons[3]->GetText(), std::string(64, 'x').c_str());

    // Clearing must reset the count as well as the button texts, or the next dialogue's choices
    // would be added behind the old ones.
    Deliver(test_support::HeaderOnly(test_support::service_type::kDialogueCleared));
    EXPECT_EQ(world->m_sDialogueChoiceCount, 0);
    EXPECT_STREQ(buttons[0]->GetText(), "");
}

}  // namespace
}  // namespace field_messages_test
