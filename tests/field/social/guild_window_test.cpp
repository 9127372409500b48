// The guild window and its neighbours: the notice split into two display lines, the guild rights
// before and after the member list, the storage drops and what each refusal shows, one storage
// slot redrawn, the territory
// cell texts and the upgrade plan, the NPC choice pages and the typed confirmation dialog.
#include <gmock/gmock.h>

#include <memory>

#include "data/crafting_records.h"
#include "field/items/item_slots.h"
#include "field/messages/item_fixture.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "platform/text/code_page.h"
#include "support/peer_fields.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Tests the guild window with its storage, the territory window, the typed dialog and the NPC
// talk, all on one scene. A test adds the controls it needs, sets the scene's fields, and then
// calls a method or sends a control event as a click would. Results are read from the controls,
// the notice line and the frames in the sink. Notices and unread frames stay until they are
// cleared or read, so steps that expect the same notice, or none, have to be separated.
class GuildWindowTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        AddText(10843);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        box->Show(0);
        world->m_pMessageBox = box;
        ClearNotice();
    }
    // Notice() would otherwise still return the text of an earlier step and let a missing notice
    // pass.
    void ClearNotice() { world->m_pNoticePanel->m_pPlainRows[0]->SetText(""); }
    // Writes one member entry and returns a reference to it in the scene's own table. The index is
    // the place in that table and need not match the id; the name is made from the id.
    GuildMemberEntry& Member(int index, int id, int rank) {
        GuildMemberEntry& member = world->m_GuildMembers[index];
        member.nId = id;
        std::snprintf(member.szName, sizeof(member.szName), "M%d", id);
        member.cRank = static_cast<int8_t>(rank);
        return member;
    }

    SMessageBox* box = nullptr;
};

TEST_F(GuildWindowTest, TheNoticeIsSplitAtByteFiftyNineOrSixtyBesideADoubleByteCharacter) {
    struct Case {
        std::string text;
        size_t first;
        size_t second;
    };
    std::string wide(58, 'a');
    wide += "\xB0\xA1";  // one double-byte character at 58..59 (edition 1)
    wide += "b";
    // Up to 60 bytes stay on one line, and 61 single-byte letters split into 59 and 2. The wide
    // text also has 61 bytes, but a cut after 59 would halve its double-byte character, so the
    // first line takes 60 and leaves 1.
    const Case cases[] = {
        {std::string(60, 'a'), 60, 0},
        {std::string(61, 'a'), 59, 2},
        {wide, 60, 1},
    };
    const int kept = platform::text::ActiveCodePage();
    // B0 A1 is one character only in a double-byte code page such as 949. The setting reaches
    // beyond this test, so the previous one is put back after the loop.
    platform::text::SetActiveCodePage(949);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        world->SetGuildNoticeText(c.text.c_str());
        EXPECT_EQ(std::strlen(world->m_szAltCaptions[0]), c.first);
        EXPECT_EQ(std::strlen(world->m_szAltCaptions[1]), c.second);
        // The control shows only the first of the two lines.
        EXPECT_EQ(TextOf(10843), std::string(world->m_szAltCaptions[0]));
    }
    platform::text::SetActiveCodePage(kept);
}

TEST_F(GuildWindowTest, RightsNeedTheMemberListAndTheMasterHoldsEveryRight) {
    // Bit 0 in the settings of rank 2 grants right 0 and nothing else.
    world->m_GuildBlock.bySettings[2] = 0x01;
    EXPECT_EQ(world->HasGuildRight(0), 0) << "before the member list";
    Member(100, kOwnId, 2);
    // This finds the player's own entry by id and stores its index. Until then the rank is
    // unknown, and the right is denied although its bit is set.
    world->RefreshGuildMemberList();
    EXPECT_EQ(world->m_nOwnGuildMemberIndex, 100);
    EXPECT_EQ(world->HasGuildRight(0), 1);
    EXPECT_EQ(world->HasGuildRight(1), 0);
    // Rank 4 holds every right tested even though no bit was set for it.
    world->m_GuildMembers[100].cRank = 4;
    for (int n : {0, 1, 4, 7}) EXPECT_EQ(world->HasGuildRight(n), 1) << n;
    // Rank 9 has no settings of its own and must give no right.
    world->m_GuildMembers[100].cRank = 9;
    EXPECT_EQ(world->HasGuildRight(0), 0) << "a rank outside 0..4";
}

TEST_F(GuildWindowTest, TheMenuLockKeepsTheGuildAndTerritoryWindowsShut) {
    SPanel* guild = AddControl(NewPanel(), 10753);
    SPanel* territory = AddControl(NewPanel(), 11009);
    guild->Show(0);
    territory->Show(0);
    // With a guild and a nation set, the lock is the one thing keeping the windows shut, as the
    // second half shows by opening both with the same record.
    Record().sGuildId = 5;
    Record().cNation = 1;
    world->m_bActionLockBuff = 1;
    world->ToggleGuildWindow();
    EXPECT_EQ(Notice(), "T2130");
    EXPECT_EQ(guild->m_bVisible, 0);
    // Both windows refuse with T2130, so the first notice must go before the second is checked.
    ClearNotice();
    world->ToggleTerritoryWindow();
    EXPECT_EQ(Notice(), "T2130");
    EXPECT_EQ(territory->m_bVisible, 0);

    world->m_bActionLockBuff = 0;
    world->ToggleGuildWindow();
    world->ToggleTerritoryWindow();
    EXPECT_EQ(guild->m_bVisible, 1);
    EXPECT_EQ(territory->m_bVisible, 1);
}

TEST_F(GuildWindowTest, StorageDropsSendTheMoveOrTheRefusalOfTheItem) {
    SGridBox* grid = AddGrid(10836, 10, 5);
    world->m_bGuildStorageOpen = 1;
    SCursor cursor(-1, 0, 0, 32, 32);
    SCursor* kept = g_pCursor;
    // The cursor is a local object, so the global pointer must return to the old one before the
    // test ends.
    g_pCursor = &cursor;
    struct Case {
        int container;
        int item_id;
        int flag;  // 1: +328, 2: +343, 3: kind 71
        const char* notice;
        bool sends;
    };
    // The first case drags from a container the storage does not take from: no notice, no frame.
    // The next three each carry one property that forbids storing, with its own notice. The last
    // carries none and is sent.
    const Case cases[] = {
        {10, 0, 0, "", false},       {1, 900, 1, "T1151", false}, {1, 901, 2, "T1537", false},
        {1, 902, 3, "T1927", false}, {1, 903, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item_id);
        ClearNotice();
        if (c.item_id != 0) {
            ItemRecord& record = Item(c.item_id, c.flag == 3 ? 71 : 1);
            record.byNoRefine = c.flag == 1 ? 1 : 0;
            record.byMoveValue = c.flag == 2 ? 1 : 0;
            Record().Bag[4] = Instance(static_cast<uint16_t>(c.item_id));
        }
        cursor.m_nDragKind = c.container;
        cursor.m_nDragSlot = 4;
        // Action 2 makes the event a drop, with the event's value, 7, as the target slot. Action 1
        // is a pick-up.
        grid->m_nLastAction = 2;
        world->OnControlEvent(10836, 7);
        EXPECT_EQ(Notice(), c.notice);
        // The drag must end after a refusal too, or the item would stay on the cursor.
        EXPECT_EQ(cursor.m_nDragKind, kDragNothing) << "the drag ends";
        auto frames = sink->Drain();
        if (c.sends) {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].type, 0x340F);
            // The target comes first: container 3, slot 7. The source follows: container 1, the
            // bag, slot 4.
            EXPECT_EQ(test_support::FrameField<uint16_t>(frames[0], 12), 3);
            EXPECT_EQ(test_support::FrameField<uint16_t>(frames[0], 14), 7);
            EXPECT_EQ(test_support::FrameField<uint16_t>(frames[0], 16), 1);
            EXPECT_EQ(test_support::FrameField<uint16_t>(frames[0], 18), 4);
        } else {
            EXPECT_TRUE(frames.empty());
        }
    }
    g_pCursor = kept;
}

// The alliance requests: the answers to an alliance offer, leaving, and what the leader sends about
// the guild at the chosen position (every one a listed client message of its own size).
TEST_F(GuildWindowTest, AllianceRequestsCarryTheChosenGuild) {
    world->m_GuildBlock.wGuildId = 40;
    world->m_GuildRanks[0].sValue = 40;  // the own guild leads the alliance
    world->m_GuildRanks[0].sIndex = 0;
    world->m_GuildRanks[1].sValue = 77;
    world->m_GuildRanks[1].sIndex = 2;
    world->m_nAlliancePosition = 2;
    struct Case {
        const char* name;
        void (*send)(JFieldSceneB& scene);
        uint16_t type;
        uint16_t size;
        int32_t guild;  // at +12 when the message has a body
    };
    const Case cases[] = {
        {"accept", [](JFieldSceneB& scene) { scene.AnswerAllianceRequest(10851); }, 0x2413, 12, 0},
        {"refuse", [](JFieldSceneB& scene) { scene.AnswerAllianceRequest(10852); }, 0x3C14, 12, 0},
        {"leave", [](JFieldSceneB& scene) { scene.SendLeaveAlliance(); }, 0x2416, 12, 0},
        {"lead", [](JFieldSceneB& scene) { scene.TransferAllianceLead(); }, 0x2415, 16, 77},
        {"expel", [](JFieldSceneB& scene) { scene.SendExpelAlly(); }, 0x2417, 16, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send(*world);
        const auto frames = sink->Drain();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].type, c.type);
        EXPECT_EQ(frames[0].size, c.size);
        EXPECT_EQ(frames[0].sender_id, OwnCharacterId);
        if (c.size > 12) {
            EXPECT_EQ(test_support::FrameField<int32_t>(frames[0], 12), c.guild);
        }
    }
}

TEST_F(GuildWindowTest, AStoragePickUpLinksOnlyWithTheLinkKeyAndReservedWorkRefusesADrop) {
    SGridBox* grid = AddGrid(10836, 10, 5);
    world->m_bGuildStorageOpen = 1;
    Item(903, 1);
    g_pObjectManager->m_GuildStorage[12] = Instance(903);
    world->RefreshGuildFunds();
    SCursor cursor(-1, 0, 0, 32, 32);
    SCursor* kept = g_pCursor;
    g_pCursor = &cursor;
    std::unique_ptr<EventTranslator> translator;
    // Created only when none exists; the constructor registers the object in the global, as the
    // next check confirms. The unique_ptr then removes it at the end of the test.
    if (g_pEventTranslator == nullptr) translator = std::make_unique<EventTranslator>();
    ASSERT_NE(g_pEventTranslator, nullptr);
    sink->Drain();

    // Without a modifier the click starts a drag and sends nothing. With Ctrl the same click sends
    // one 0x202D frame.
    g_pEventTranslator->m_nModifier = kModifierNone;
    grid->m_nLastAction = 1;
    world->OnControlEvent(10836, 12);
    EXPECT_NE(cursor.m_nDragKind, kDragNothing) << "the item is picked up";
    EXPECT_TRUE(sink->Drain().empty()) << "and not said in the chat";
    // The drag is ended first, so the Ctrl click starts with an empty cursor.
    cursor.StopDragging();
    g_pEventTranslator->m_nModifier = kModifierCtrl;
    world->OnControlEvent(10836, 12);
    auto frames = sink->Drain();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 0x202D);
    g_pEventTranslator->m_nModifier = kModifierNone;

    Record().Bag[4] = Instance(903);
    const struct {
        // Pointers to the scene's two reservation fields let one loop check both kinds of work.
        int32_t* slot;
        const char* notice;
    } cases[] = {{&world->m_nItemWorkBagSlot, "T1014"}, {&world->m_nTypeChangeSlot, "T2078"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        ClearNotice();
        *c.slot = 2;
        // The reserved slot is 2 but the dragged item lies in 4: any reservation blocks the drop,
        // not only one of the same slot.
        cursor.m_nDragKind = 1;
        cursor.m_nDragSlot = 4;
        grid->m_nLastAction = 2;
        world->OnControlEvent(10836, 7);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(cursor.m_nDragKind, kDragNothing);
        EXPECT_TRUE(sink->Drain().empty());
        *c.slot = -1;
    }
    g_pCursor = kept;
}

TEST_F(GuildWindowTest, OneStorageSlotIsRedrawnInItsCellAndSlotsPastTheGridKeepNothing) {
    // Only 40 cells for 50 storage slots, so slots 40 to 49 have no cell to be drawn in.
    SGridBox* grid = AddGrid(10836, 10, 4);
    Item(903, 1);
    ItemInstance* storage = Manager().m_GuildStorage;
    storage[23] = Instance(903);
    // Ten cells to a row put slot 23 in column 3, row 2. The qualified name calls the version of
    // JFieldSceneAB, whatever a derived class declares.
    world->JFieldSceneAB::RefreshGuildStorageSlot(23);
    auto* cell = dynamic_cast<SListBoxIconItem*>(grid->GetIconAt(3, 2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_sSlotIndex, 23);
    EXPECT_EQ(cell->m_sContainer, kItemGuildStorage);
    storage[23] = ItemInstance{};
    // An emptied slot must lose its icon on redraw.
    world->JFieldSceneAB::RefreshGuildStorageSlot(23);
    EXPECT_EQ(grid->GetIconAt(3, 2), nullptr);
    // Row 4 lies past a grid of four rows; slots outside 0..49 name no cell.
    storage[45] = Instance(903);
    for (int slot : {45, 50, -1}) world->JFieldSceneAB::RefreshGuildStorageSlot(slot);
    // Every cell is checked, because a wrongly computed position could put the icon anywhere.
    for (int cell = 0; cell < 40; ++cell) EXPECT_EQ(grid->GetIconAt(cell % 10, cell / 10), nullptr) << cell;
    storage[45] = ItemInstance{};
}

TEST_F(GuildWindowTest, TerritoryCellsShowTheirTimeAndThePlanRepeatsTheLastLevel) {
    AddText(11110);
    for (int id : {11114, 11115, 11088, 11116, 11120, 11124}) AddText(id);
    AddControl(NewPanel(), 11121)->Show(1);
    AddControl(NewPanel(), 11117);
    world->m_nTerritoryRow = 1;
    world->m_nTerritoryColumn = 2;
    // The territory table has 6 columns and 8 bytes a cell, so row 1, column 2 is cell 8 at byte
    // 64. Its first byte is the level.
    uint8_t* cell = world->m_TerritoryUpgrades + 8 * (1 * 6 + 2);
    cell[0] = 3;
    // Each cell has four upgrade records, one per level: cell 8 at level 3 uses record 8 * 4 + 3 =
    // 35.
    const int record = (1 * 6 + 2) * 4 + 3;
    const int64_t cost = 1234567;
    // The cost is a 64-bit number at the start of the record and the value a 32-bit one at byte 8.
    // They appear below as "1,234,567" and "77".
    std::memcpy(g_DevirGuardUpgrade[record].Data, &cost, sizeof(cost));
    const int32_t value = 77;
    std::memcpy(g_DevirGuardUpgrade[record].Data + 8, &value, sizeof(value));
    world->RefreshTerritoryUpgradeTable();
    EXPECT_EQ(TextOf(11110), "T370 T584") << "level 3 labelled 4";
    EXPECT_EQ(TextOf(11114), "77");
    EXPECT_EQ(TextOf(11120), "1,234,567");
    EXPECT_EQ(TextOf(11124), " ");
    // The upgrade table is global, so the record is emptied for the tests that follow.
    g_DevirGuardUpgrade[record] = DevirGuardUpgradeRecord{};

    // Each planned column becomes one bit of a single byte: columns 0 and 5 give 0x01 + 0x20 =
    // 0x21. The byte before it carries the row.
    world->m_bTerritoryPlan[0] = 1;
    world->m_bTerritoryPlan[5] = 1;
    world->SendTerritoryUpgradePlan();
    auto frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x244D);
    EXPECT_EQ(frame->plain[12], 1);
    EXPECT_EQ(frame->plain[13], 0x21);
    // Shown at the start of the test; sending the plan closes it.
    EXPECT_EQ(world->ControlById(11121)->m_bVisible, 0);
}

TEST_F(GuildWindowTest, TheTypedDialogWantsTheExactWordAndCutsAGuildNameToEighteenLetters) {
    AddControl(NewPanel(), 10961);
    AddText(10962);
    for (int i = 0; i < 7; ++i) AddText(10965 + i);
    auto* input = AddText(10972);
    world->OpenTypedConfirmation(0, 0);
    // The space at the end is the only difference from the expected word, and it is enough to
    // refuse.
    input->SetText("T1694 ");
    world->OnControlEvent(10964, 0);
    EXPECT_EQ(Notice(), "T1696");
    EXPECT_THAT(SentTypes(), testing::IsEmpty());

    world->OpenTypedConfirmation(1, 0);
    // 25 letters, of which the first 18, "a" to "r", reach the frame, where the name starts at
    // byte 24.
    input->SetText("abcdefghijklmnopqrstuvwxy");
    world->OnControlEvent(10964, 0);
    auto frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x3041);
    EXPECT_EQ(frame->plain.size(), 48u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame->plain.data() + 24)), "abcdefghijklmnopqr");

    world->OpenTypedConfirmation(1, 0);
    // A name that starts with a digit is refused with T18, and the typed text stays so that the
    // player can correct it.
    input->SetText("9lives");
    ClearNotice();
    world->OnControlEvent(10964, 0);
    EXPECT_EQ(Notice(), "T18");
    EXPECT_EQ(TextOf(10972), "9lives");
}

TEST_F(GuildWindowTest, NpcChoicesSendTheirKindAndPageThroughTheThreePages) {
    for (int i = 0; i < 6; ++i)
        AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "x", 0, 0, nullptr), 12049 + i);
    AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "x", 0, 0, nullptr), 12056);
    world->m_sDialoguePartner = 2100;
    // Writes one entry of the choice table directly. The kind is a character code that decides
    // what a click does.
    auto choice = [&](int index, int kind, int value) {
        JFieldScene::DialogueChoice& entry = world->m_DialogueChoices[index];
        std::snprintf(entry.szText, sizeof(entry.szText), "C%d", index);
        entry.nKind = kind;
        entry.nValue = value;
    };
    choice(0, ';', 4);
    // A page has six buttons, so choice 5 sits on the last one of the first page. Its kind '7'
    // turns the page and sends nothing. Choice 6 is then the first on the second page.
    choice(5, '7', 0);
    choice(6, 'a', 9);
    // Any step but 0 would do; it makes the reset after a sent choice visible.
    world->m_wDialogueStep = 5;
    world->OnControlEvent(12049, 0);
    EXPECT_EQ(world->m_wDialogueStep, 0) << "a sent choice starts the dialogue over";
    auto frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x300F);
    // The frame holds the partner at 12, the choice's kind at 16 and its value at 20, each as a
    // 32-bit number.
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 12), 2100);
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 16), ';');
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 20), 4);

    world->OnControlEvent(12054, 0);  // the next page
    EXPECT_EQ(world->m_cNpcChoicePage, 1);
    EXPECT_EQ(world->ControlById(12049)->m_bVisible, 1);
    // The second page holds a single choice, so its other five buttons are hidden.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(world->ControlById(12049 + i)->m_bVisible, 0) << "spare button " << i;
    world->OnControlEvent(12049, 0);
    frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 16), 'a');
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 20), 9);
}

TEST_F(GuildWindowTest, TheTalkButtonsSkipToTheEndPageOrStopTheCutSceneThatHoldsTheTalk) {
    SText* speaker = AddText(12046);
    SText* end = AddText(12047);
    world->m_wDialogueId = 3;
    world->m_wDialogueStep = 2;
    // With no cut scene running, the button jumps from step 2 to the end page, step 40, without
    // asking the server.
    world->OnControlEvent(12055, 0);
    EXPECT_EQ(world->m_wDialogueStep, 40);
    EXPECT_EQ(speaker->m_bVisible, 0);
    EXPECT_EQ(end->m_bVisible, 1);
    EXPECT_FALSE(sink->Next().has_value());

    // A cut-scene step holds the talk: the server is asked once to stop it, the page stays.
    ObjectManager& manager = Manager();
    // Together these four fields describe a cut scene that is still running and can be stopped.
    manager.m_dwEventStepStart = 100;
    manager.m_dwEventWaitUntil = 900;
    manager.m_cEventStep = 0;
    manager.m_bEventObject = 1;
    // The earlier skip left the talk on its end page; going back to step 2 and hiding that text
    // lets the test see that the page does not move.
    world->m_wDialogueStep = 2;
    end->Show(0);
    world->OnControlEvent(12056, 0);
    auto frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x305C);
    // The request is a bare 12-byte header.
    EXPECT_EQ(frame->plain.size(), 12u);
    EXPECT_EQ(manager.m_bEventObject, 0);
    EXPECT_EQ(world->m_wDialogueStep, 2);
    EXPECT_EQ(end->m_bVisible, 0);
    // The first click cleared m_bEventObject, so a second one has nothing left to stop and sends
    // nothing.
    world->OnControlEvent(12056, 0);
    EXPECT_FALSE(sink->Next().has_value());
    // Ends the pretended cut scene in the manager, so that nothing after this test finds one
    // running.
    manager.m_dwEventStepStart = manager.m_dwEventWaitUntil = 0;
    manager.m_cEventStep = -1;
}

}  // namespace
}  // namespace field_social_test
