// The sale list, auction, mail, option-change, crafting, board and small store messages.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "data/crafting_records.h"
#include "data/trade_entries.h"
#include "field/messages/crafting_messages.h"
#include "trade_message_fixture.h"
#include "ui/shop_rows.h"
#include "ui/text_rows.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

// A scripted generator: the values in turn, then 0.
void ScriptRand(std::vector<int> values) {
    // The position sits behind a shared pointer because the lambda is not mutable and may be
    // copied: every copy then goes on from the same place in the script instead of restarting with
    // its own counter.
    auto at = std::make_shared<size_t>(0);
    platform::SetRandSource(
        [values = std::move(values), at] { return *at < values.size() ? values[(*at)++] : 0; });
}

// Copies the first two bytes of the entry, so this holds only while the 16-bit state is the first
// thing in AuctionEntry.
int16_t StateOf(const AuctionEntry& entry) {
    int16_t state;
    std::memcpy(&state, &entry, sizeof(state));
    return state;
}

// ---- sale list ----

class SaleListTest : public TradeMessageTest {
protected:
    // The base set-up must run first because it makes the world that the lists are attached to.
    // The page list gets its 40 rows here, row i reading sale record i, so a page message only has
    // to change the records. The own list starts empty because its handler adds the rows itself.
    void SetUp() override {
        TradeMessageTest::SetUp();
        page_list = AddControl(new SListBox(-1, 64, 10, 0, 0, 400, 300, 0, 6, 1, 0, 0, -1, -1), 19017);
        const auto* records = reinterpret_cast<const SaleEntry*>(Manager().m_PersonalShop.SaleRecords);
        for (int i = 0; i < 40; ++i) page_list->AddItem(new SListBoxSaleItem(records, "", i));
        own_list = AddControl(new SListBox(-1, 64, 10, 0, 0, 400, 300, 0, 6, 1, 0, 0, -1, -1), 19048);
        world->m_pShopSaleLists[0] = page_list;
        world->m_pShopSaleLists[1] = own_list;
        AddText(19018);
    }
    // A row without an item reads as 0, so a test can tell an empty row from a filled one. The
    // cast is not checked: r must be one of the 40 sale rows made in SetUp.
    uint16_t PageRowItem(int r) {
        const ItemInstance* item = dynamic_cast<SListBoxSaleItem*>(page_list->GetItem(r))->Item();
        return item != nullptr ? item->wItemId : 0;
    }
    SListBox* page_list = nullptr;
    SListBox* own_list = nullptr;
};

// The page count is the total divided by 40 rows and rounded up, but at least 1: 81 offers need 40
// + 40 + 1, so 3 pages, 40 fit on one, and 0 still reads "1 / 1" and brings the notice T1500.
TEST_F(SaleListTest, APageShowsItsRowsAndPageCount) {
    struct Case {
        int16_t total;
        const char* text;
        bool empty_notice;
    };
    for (const Case& c : {Case{81, "1 / 3", false}, Case{40, "1 / 1", false}, Case{0, "1 / 1", true}}) {
        SCOPED_TRACE(c.total);
        // The notice row outlives a case, so it is emptied first; otherwise a text from an earlier
        // delivery could answer for this one.
        world->m_pNoticePanel->m_pPlainRows[0]->SetText("");
        Deliver(ts::SalePageMessage({{1, 2, 500, "Ann", 30}, {3, 4, 9, "Bo", 31}}, c.total, 0));
        EXPECT_EQ(TextOf(19018), c.text);
        EXPECT_EQ(Notice() == "T1500", c.empty_notice);
        EXPECT_EQ(world->m_nSaleTotal, c.total);
    }
    // The last case announced a total of 0 yet carried two entries, so the rows follow the entries
    // in the message and not the total.
    EXPECT_EQ(PageRowItem(0), 30);
    EXPECT_EQ(PageRowItem(1), 31);
    EXPECT_EQ(world->m_SaleEntryItems[1].wItemId, 31);
}

// The page message must be exactly 2584 bytes and the own list exactly 784. One byte less or more
// drops the whole message, so rows, list and page text keep their starting state.
TEST_F(SaleListTest, SizedMessagesOneByteOffAreIgnored) {
    for (size_t size : {2583u, 2585u})
        Deliver(ts::Resized(ts::SalePageMessage({{1, 2, 5, "A", 30}}, 81, 0), size));
    for (size_t size : {783u, 785u}) Deliver(ts::Resized(ts::OwnSaleListMessage({{1, 2, 5, "", 30}}), size));
    EXPECT_EQ(PageRowItem(0), 0);
    EXPECT_EQ(own_list->m_sCount, 0);
    EXPECT_EQ(TextOf(19018), "");
}

TEST_F(SaleListTest, APageEntryGoesOnlyWhenTheAnswerSaysSo) {
    Deliver(ts::SalePageMessage({{1, 2, 5, "A", 30}, {3, 4, 5, "B", 31}}, 2, 0));
    // The last two arguments are separate answer bytes. For 0x3F0C the final one decides: (1, 0)
    // leaves the entry with key 3, 4 in place, while (0, 1) empties its row and leaves the
    // neighbour alone.
    Deliver(ts::SaleEntryGoneMessage(0x3F0C, 3, 4, 1, 0));
    EXPECT_EQ(PageRowItem(1), 31) << "+25 = 0 changes nothing";
    Deliver(ts::SaleEntryGoneMessage(0x3F0C, 3, 4, 0, 1));
    EXPECT_EQ(PageRowItem(1), 0);
    EXPECT_EQ(PageRowItem(0), 30);
}

// Four entries give two rows, since ids 0 and 26000 are out of range and 30 and 32 remain. The
// list is then cleared by hand so that a rebuild from the kept entries can be seen even when the
// key 99, 99 matches none of them.
TEST_F(SaleListTest, TheOwnListIsRebuiltEvenForAnUnknownEntry) {
    Deliver(ts::OwnSaleListMessage(
        {{1, 2, 5, "", 30}, {0, 0, 0, "", 0}, {5, 6, 7, "", 26000}, {7, 8, 9, "", 32}}));
    EXPECT_EQ(own_list->m_sCount, 2) << "item ids outside 1..25999 get no row";
    own_list->Clear();
    Deliver(ts::SaleEntryGoneMessage(0x3F10, 99, 99, 1, 0));
    EXPECT_EQ(own_list->m_sCount, 2);
    // Here the answer bytes are (1, 0), the pair that changes nothing for 0x3F0C. With a key that
    // matches, the entry for item 30 goes and the rebuild leaves only item 32.
    Deliver(ts::SaleEntryGoneMessage(0x3F10, 1, 2, 1, 0));
    EXPECT_EQ(own_list->m_sCount, 1);
}

// ---- auction ----

TEST_F(TradeMessageTest, TheAuctionListsGroupsWithTheLaterGroupWinning) {
    ts::AuctionListFields f;
    // Five thousand million does not fit in 32 bits, so the proceeds must stay 64-bit all the way
    // from the message to the area.
    f.proceeds = 5000000000LL;
    f.listed[3] = 30;
    f.listed[4] = 33;
    // Slot 3 is also in the first group with item 30. The second group is applied later, so item
    // 31 and state 2 replace it, whereas slot 4 appears only in the first group and keeps state 1
    // with its end time and price.
    f.second[3] = 31;
    f.third[0] = 32;
    f.named_slot = 4;
    f.name = "Ann";
    Deliver(ts::AuctionListMessage(f));
    const auto& area = world->m_AuctionArea;
    EXPECT_EQ(area.llProceeds, 5000000000LL);
    EXPECT_EQ(StateOf(area.Entries[3]), 2);
    EXPECT_EQ(area.Entries[3].Item.wItemId, 31);
    EXPECT_EQ(area.Entries[3].nEndTime, 0) << "group 2 clears the values";
    EXPECT_EQ(StateOf(area.Entries[4]), 1);
    EXPECT_EQ(area.Entries[4].nEndTime, 104);
    EXPECT_EQ(area.Entries[4].llPrice, 5000);
    EXPECT_EQ(world->m_AuctionSecondEntries[0].Item.wItemId, 32);
    EXPECT_EQ(Notice(), "Auction List of [Ann]");
    EXPECT_THAT(trade->TakeCalls(), ElementsAre("RefreshAuctionList(0)", "SelectAuctionWindowTab(1)"));
}

// Valid indexes are 0 to 11. The values tried are the first one past the end, a negative one, and
// 255, which must not be taken for -1. Each leaves the entries untouched, but the count text still
// falls from "4" to "0" and stays there; index 11 is then stored as the last valid slot.
TEST_F(TradeMessageTest, AnAuctionEntryOutsideTheTwelveOnlyEmptiesTheGrid) {
    AddGrid(17239, 5, 2);
    AddText(17243)->SetText("4");
    for (int16_t index : {int16_t{12}, int16_t{-1}, int16_t{255}}) {
        Deliver(ts::AuctionEntryMessage({1, index, 0, 30}));
        EXPECT_EQ(TextOf(17243), "0");
    }
    for (const AuctionEntry& entry : world->m_AuctionArea.Entries) EXPECT_EQ(entry.Item.wItemId, 0);
    Deliver(ts::AuctionEntryMessage({1, 11, 0, 30}));
    EXPECT_EQ(world->m_AuctionArea.Entries[11].Item.wItemId, 30);
}

TEST_F(TradeMessageTest, TheAuctionAreaClaimsEachExpiredListing) {
    // Takes away the frames sent during set-up, so that the next call returns only what the area
    // message caused.
    Sent();
    // Only the first entry qualifies: state 1 with end time 1, long past. The second is in state 1
    // but ends far in the future, and the third has an old end time but is in state 2. One claim
    // therefore goes out, for index 0.
    Deliver(ts::AuctionAreaMessage(7, {{1, 0, 1, 30}, {1, 1, 2000000000, 31}, {2, 2, 1, 32}}));
    const std::vector<ts::PeerFrame> frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 0x2449);
    ASSERT_EQ(frames[0].plain.size(), 16u);
    // Starts at -1 because the expected index is 0; a variable that was never filled must not
    // pass. The claim is a 12-byte head followed by this 32-bit index.
    int32_t entry = -1;
    std::memcpy(&entry, frames[0].plain.data() + 12, sizeof(entry));
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(world->m_AuctionArea.llProceeds, 7);
    EXPECT_EQ(world->m_dwAuctionRefreshTime, GameTime());
}

// ---- mail ----

class MailTest : public TradeMessageTest {
protected:
    void SetUp() override {
        TradeMessageTest::SetUp();
        icon = AddText(17363);
        reading = AddControl(NewPanel(), 17345);
    }
    // Three mails under the keys 1, 1 to 3, 3, stored in slots 0 to 2. The third title is 32
    // characters long on purpose, longer than the 30 that are kept.
    void ListMails() {
        Deliver(
            ts::MailListMessage({{1, 1, "one", 1}, {2, 2, "two", 0}, {3, 3, std::string(32, 't'), 1}}, 3));
    }
    SText* icon = nullptr;
    SPanel* reading = nullptr;
};

TEST_F(MailTest, TheListEndsEveryTitleInsideItsField) {
    ListMails();
    EXPECT_EQ(world->m_wMailCount, 3);
    // The title begins at byte 24 of a stored mail. Of the 32 characters sent 30 remain, and the
    // string ends there instead of running into the bytes that follow.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(world->m_Mails[2] + 24)), std::string(30, 't'));
    Deliver(ts::Resized(ts::MailListMessage({{9, 9, "x", 0}}, 1), 2583));
    EXPECT_EQ(world->m_wMailCount, 3) << "a list below 2584 bytes is ignored";
}

// The number already shown on the icon is the old count. Against "5", a count of 3 is silent, 6 is
// silent with the option off, and 6 with the option on brings both sound and notice. An empty text
// with a count of 0 is silent too. The text is updated in every case, and the icon is hidden at 0.
TEST_F(MailTest, ACountAboveTheShownOneAnnouncesNewMail) {
    struct Case {
        const char* shown;
        int32_t count;
        int notice_option;
        bool announced;
    };
    for (const Case& c :
         {Case{"5", 3, 1, false}, Case{"5", 6, 0, false}, Case{"5", 6, 1, true}, Case{"", 0, 1, false}}) {
        SCOPED_TRACE(c.count);
        g_Options.MailNotice = c.notice_option;
        icon->SetText(c.shown);
        world->m_pNoticePanel->m_pPlainRows[0]->SetText("");
        // Compared with the number before the delivery, because a sound started by an earlier case
        // may still be counted.
        const int before = FlatSounds(2152);
        Deliver(ts::Int32Message(0x3F1B, {c.count}));
        EXPECT_EQ(FlatSounds(2152) > before, c.announced);
        EXPECT_EQ(Notice() == "T1508", c.announced);
        EXPECT_EQ(TextOf(17363), std::to_string(c.count));
        EXPECT_EQ(icon->m_bVisible != 0, c.count != 0);
    }
}

TEST_F(MailTest, DeletionsSkipBadIndexesAndFlagsAndProcessTheOthers) {
    ListMails();
    // Each deletion holds the two key halves, the list index and a flag, and counts only if all of
    // them fit. The first names mail 1 correctly but with index 32, so it tests the index check
    // alone; the fourth has a valid index whose mail carries another key. Only mail 3 goes.
    std::array<ts::MailDeletion, 8> d{};
    d[0] = {1, 1, 32, 1};  // index past the list
    d[1] = {2, 2, 1, 0};   // flag 0
    d[2] = {3, 3, 2, 1};
    d[3] = {9, 9, 0, 1};  // another key
    d[4] = {0, 0, 5, 1};  // an empty key
    Deliver(ts::MailsDeletedMessage(d));
    EXPECT_EQ(world->m_wMailCount, 2);
    // The deleted slot is zeroed where it stands and the other mails keep their places, so an
    // index stays valid for the rest of the same message.
    EXPECT_EQ(world->m_Mails[2][0], 0);
    EXPECT_EQ(world->m_Mails[1][0], 2);
    EXPECT_EQ(world->m_Mails[0][0], 1);
    // Key, index and flag would all fit mail 1 here, so only the size can be what keeps it.
    Deliver(ts::Resized(ts::MailsDeletedMessage({{{1, 1, 0, 1}}}), 103));
    EXPECT_EQ(world->m_Mails[0][0], 1) << "a deletion of 103 bytes is ignored";
}

TEST_F(MailTest, TakingTheLastAttachmentClearsTheMailsFlag) {
    ListMails();
    // Both halves of the key mark mail 1 as the one being read; attachment answers for another
    // mail are passed over.
    world->m_nReadMailId[0] = world->m_nReadMailId[1] = 1;
    world->m_MailAttachments[0].wItemId = 30;
    world->m_MailAttachments[2].wItemId = 31;
    AddGrid(17356, 5, 1);
    SPanel* send_back = AddControl(NewPanel(), 17362);
    Deliver(ts::AttachmentTakenMessage(1, 1, 5, 1));
    Deliver(ts::AttachmentTakenMessage(2, 2, 0, 1));
    EXPECT_EQ(world->m_MailAttachments[0].wItemId, 30) << "index 5 and another mail change nothing";
    EXPECT_TRUE(send_back->m_bVisible);
    Deliver(ts::AttachmentTakenMessage(1, 1, 0, 1));
    // Slot 2 still holds item 31, so the flag at byte 77 stays set after the first item is taken.
    // It is cleared only when slot 2 is emptied as well, while the send-back panel is hidden from
    // the first item on.
    EXPECT_EQ(world->m_Mails[0][77], 1);
    EXPECT_FALSE(send_back->m_bVisible) << "a mail that gave an attachment cannot be sent back";
    Deliver(ts::AttachmentTakenMessage(1, 1, 2, 1));
    EXPECT_EQ(world->m_Mails[0][77], 0);
    Deliver(ts::AttachmentTakenMessage(1, 1, 2, 0));
    EXPECT_EQ(Notice(), "T1453");
}

TEST_F(MailTest, TheSendAnswerAndTheCloseReleaseTheComposeWindow) {
    // The controls are disabled first, so that finding them enabled later can only come from the
    // handler.
    for (int id : {17317, 17319, 17325, 17328}) AddText(id)->Enable(0);
    // The fifth value is the result: 1 leads on to SendTextPost, while 0 shows T1486 and gives the
    // four controls back.
    Deliver(ts::Int32Message(0x3F16, {0, 0, 0, 0, 1}));
    EXPECT_THAT(trade->TakeCalls(), ElementsAre("SendTextPost()"));
    Deliver(ts::Int32Message(0x3F16, {0, 0, 0, 0, 0}));
    EXPECT_EQ(Notice(), "T1486");
    for (int id : {17317, 17319, 17325, 17328}) {
        EXPECT_EQ(world->ControlById(id)->m_bEnabled, 1);
        // Disabled again, so that the close message 0x3F15 has to release the window on its own
        // and not profit from the failed send.
        world->ControlById(id)->Enable(0);
    }
    Deliver(ts::HeaderOnly(0x3F15));
    EXPECT_EQ(world->ControlById(17328)->m_bEnabled, 1);
    EXPECT_THAT(trade->TakeCalls(), ElementsAre("OnControlEvent17299(0)"));
}

// ---- option change ----

class OptionChangeTest : public TradeMessageTest {
protected:
    // Sets up an axe in bag slot 4, the slot the handler works on, with option 7 at value 5,
    // option 8 at value 2 and no third option. Group 1 holds the labels and group 3 the result
    // marks. The doubled percent signs survive snprintf as single ones, so the stored texts are
    // themselves formats that the handler fills in.
    void SetUp() override {
        TradeMessageTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            world->m_OptionChangeFirst[0].pGroups[1][i] = AddText(26511 + i);
            world->m_OptionChangeFirst[0].pGroups[3][i] = AddText(26522 + i);
        }
        std::snprintf(g_szEffectDesc[7], sizeof(g_szEffectDesc[7]), "Power %%d");
        std::snprintf(g_szEffectDesc[8], sizeof(g_szEffectDesc[8]), "Guard %%d");
        std::snprintf(Item(30).szName, 64, "Axe");
        std::snprintf(StrDefTable[2152], kStrDefLength, "%%s: %%s up %%d");
        std::snprintf(StrDefTable[2153], kStrDefLength, "%%s: %%s down %%d");
        ItemInstance item = Instance(30);
        item.byOptionId[0] = 7;
        item.byOptionValue[0] = 5;
        item.byOptionId[1] = 8;
        item.byOptionValue[1] = 2;
        Record().Bag[4] = item;
        world->m_nWorkItemSlot = 4;
    }
};

TEST_F(OptionChangeTest, AChangeShowsTwiceItsValueAndLogsItsSize) {
    // Sound 53 is started by hand so that its absence after the result shows that the handler
    // stopped it.
    sound->PlaySound(53, 0, kFlatSoundCoordinate, kFlatSoundCoordinate, kFlatSoundCoordinate);
    world->m_nOptionChangeRequest = 1;
    // Values and changes are both doubled for display: 5 with change -3 reads "Power 10 (-6)", and
    // 2 with change +2 reads "Guard 4 (+4)". The sign picks the "down" or "up" text, which then
    // gets the size without a sign. The third option has id 0 and gets neither label nor row.
    Deliver(ts::OptionChangeResultMessage(17, 30, {-3, 2, 0}, {0, 0, 1}));
    EXPECT_EQ(TextOf(26511), "Power 10 (-6)");
    EXPECT_EQ(TextOf(26512), "Guard 4 (+4)");
    EXPECT_EQ(TextOf(26513), "") << "option id 0 lies outside the ability texts";
    EXPECT_THAT(SystemRows(), ElementsAre("Axe: Power 10 (-6) down 6", "Axe: Guard 4 (+4) up 4"));
    EXPECT_EQ(SystemRowColour(0), 0xFFFFFF90);
    EXPECT_EQ(FlatSounds(53), 0);
    EXPECT_EQ(world->m_nOptionChangeRequest, 0);
}

TEST_F(OptionChangeTest, ALongLineIsSplitAtTheSpaceNearestItsMiddle) {
    std::snprintf(StrDefTable[2154], kStrDefLength, "%%s has gained the special option %%s for good now");
    // A result of 2 for the first option selects the special-option text even though its change is
    // 0. The other two, with change 0 and result 0, add no rows, so both rows found belong to this
    // one line.
    Deliver(ts::OptionChangeResultMessage(17, 30, {0, 0, 0}, {2, 0, 0}));
    const std::vector<std::string> rows = SystemRows();
    ASSERT_EQ(rows.size(), 2u);
    // The second row starts at the cut, so the blank there stays with it.
    EXPECT_EQ(rows[0] + rows[1], "Axe has gained the special option Power 10 for good now");
    EXPECT_EQ(world->ControlById(26522)->m_bVisible, 1) << "the option's result mark";
    EXPECT_EQ(world->m_byOptionChangeSpecial[0], 1);
    char first[64], second[64];
    // With no space to cut at, the text is still divided in two, and the lengths must add up to 51
    // so that no character is lost at the cut.
    EXPECT_EQ(JFieldSceneAB::SplitTextTwoLines(std::string(51, 'a').c_str(), first, 64, second, 64), 2);
    EXPECT_EQ(std::strlen(first) + std::strlen(second), 51u);
}

TEST_F(OptionChangeTest, ASingleOptionWindowChangesOnlyThePickedOption) {
    auto* options = AddControl(new SListBox(-1, 8, 3, 0, 0, 200, 60, 0, 6, 0, 0, 0, -1, -1), 26531);
    for (int i = 0; i < 3; ++i) options->AddItem(new SListBoxItem("", 0xFFFFFFFF, 0, 0, 200, 16, 0, 0, 0, 0));
    world->m_OptionChangeSecond[0].pList = options;
    world->m_OptionChangeSecond[0].pText = AddText(26545);
    // All three options carry a change of 1 in the message, but the window works on the one
    // picked, so only Guard is shown, with 1 doubled to +2, and a single row is logged.
    trade->picked_option = 1;
    Deliver(ts::OptionChangeResultMessage(18, 30, {1, 1, 1}, {0, 0, 0}));
    EXPECT_EQ(TextOf(26545), "Guard 4 (+2)") << "the chosen label";
    EXPECT_STREQ(world->m_szOptionChangeLabels[0][1], "Guard 4 (+2)") << "and the row's kept label";
    EXPECT_STREQ(options->GetItem(1)->GetText(), "") << "the list rows stay";
    EXPECT_THAT(SystemRows(), ElementsAre("Axe: T2157 up 2")) << "the label names the option";
    EXPECT_THAT(trade->TakeCalls(), ElementsAre("OptionChangeSelection(4)"));
}

TEST_F(OptionChangeTest, AnItemRequestResultFillsThePendingSlot) {
    // The second value is the result, and 2 is a failure that plays sound 55. The pending slot is
    // still 0 here, which must not be read as a request for bag slot 0.
    Deliver(ts::Int32Message(0x302E, {2, 2}));
    EXPECT_EQ(Record().Bag[0].wItemId, 0) << "no request pending writes nothing";
    EXPECT_EQ(FlatSounds(55), 1);
    world->m_PendingItemRequest.nBagSlot = 9;
    const uint16_t id = 30;
    // The item is kept as raw bytes with its id in the first two. On success it is copied to bag
    // slot 9, the pending value 3 becomes the count, and the request is cleared so that a repeated
    // answer finds nothing to store.
    std::memcpy(world->m_PendingItemRequest.Item, &id, sizeof(id));
    world->m_PendingItemRequest.nValue = 3;
    Item(30).sIcon = 12;
    Deliver(ts::Int32Message(0x302E, {2, 0}));
    EXPECT_EQ(Record().Bag[9].wItemId, 30);
    EXPECT_EQ(Record().Bag[9].dwCount, 3u);
    EXPECT_EQ(Notice(), "T210");
    EXPECT_EQ(FlatSounds(57), 1);
    EXPECT_EQ(world->m_PendingItemRequest.nBagSlot, 0);
    EXPECT_EQ(world->m_bInventoryChanged, 1);
}

// ---- crafting, boards and the puzzle ----

TEST_F(TradeMessageTest, CraftResultsNameTheirItemInTheResultWindow) {
    for (int id : {8448, 8348, 8349, 8350}) AddText(id);
    SPanel* icon = AddControl(NewPanel(), 8347);
    std::snprintf(Item(30).szName, 64, "Axe");
    std::snprintf(Item(31).szName, 64, "Ore");
    struct Case {
        int32_t result;
        const char* name;
        const char* text;
        uint32_t tint;
    };
    for (const Case& c : {Case{1, "'Axe'", "T1721", 0xFFFFFFFF}, Case{0, "'Ore'", "T1722", 0xFFFF0000}}) {
        // The pending recipe is set again for each case because the handler resets it to -1. Item
        // 0 of the pair is named on success and item 1 on failure, where the icon is also tinted
        // red.
        world->m_nPendingRecipe = 2;
        world->m_nPendingRecipeItems[0] = 30;
        world->m_nPendingRecipeItems[1] = 31;
        Deliver(ts::Int32Message(0x305F, {c.result}));
        EXPECT_EQ(TextOf(8348), c.name);
        EXPECT_EQ(TextOf(8349), c.text);
        EXPECT_EQ(TextOf(8448), "T1723");
        EXPECT_EQ(icon->m_Sprite.dwColor, c.tint);
        EXPECT_EQ(world->m_nPendingRecipe, -1);
    }
    // The results map to window states out of order: 0 gives 2, 1 gives 3, and the unknown 7 falls
    // back to 1.
    for (int32_t result : {0, 1, 7}) Deliver(ts::Int32Message(0x30A0, {result}));
    EXPECT_THAT(trade->TakeCalls(),
                ElementsAre("ResetOverCoreWindow(2)", "ResetOverCoreWindow(3)", "ResetOverCoreWindow(1)"));
}

TEST(BoardDrawTest, PositionsDrawTheirCategoryAndNeverRepeat) {
    // Each value tells where it came from: category c, row r holds 1000 * (c + 1) + r, so 2003 is
    // row 3 of category 1 and 5006 is row 6 of category 4.
    static int16_t table[5][100][4] = {};
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 100; ++r) table[c][r][0] = static_cast<int16_t>(1000 * (c + 1) + r);
    // Draws come as (row, cell) pairs; position 1 first meets a taken cell, position 2 a taken item.
    const std::vector<int> draws = {0, 0, 1, 0, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    ScriptRand(draws);
    // Position 0 takes (0, 0) and puts 777 there. Position 1 draws (1, 0), finds cell 0 taken, and
    // draws again to get (1, 1). Position 2 draws (1, 2), whose item 1001 is already placed, and
    // then gets (2, 2). The other six succeed at once, three positions to a category.
    const std::vector<int16_t> cells = DrawBoardCells(table, 9, 0, 1, 777);
    EXPECT_THAT(cells, ElementsAre(777, 1001, 1002, 2003, 2004, 2005, 5006, 5007, 5008))
        << "categories 0, 1 and, for mode 1, 4";
    // The script was used up by the first board and must be loaded again. Positions 6 to 8 now
    // give 0 three times, so the rule against repeated items does not hold up these empty cells.
    ScriptRand(draws);
    const std::vector<int16_t> mode2 = DrawBoardCells(table, 9, 0, 2, 777);
    EXPECT_THAT(std::vector<int16_t>(mode2.begin() + 6, mode2.end()), ElementsAre(0, 0, 0))
        << "mode 2's category 5 lies past the table";
    ScriptRand({0, 4});
    EXPECT_EQ(DrawBoardCells(table, 9, 2, 0, 777)[4], 4273) << "type 2 places 4273 at the first drawn cell";
    EXPECT_TRUE(DrawBoardCells(table, 0, 0, 0, 777).empty());
    // This test has no fixture whose TearDown restores the random source, so it does so itself; a
    // script left in place would feed later tests.
    platform::SetRandSource({});
}

TEST_F(TradeMessageTest, ABoardListOfFiveRowsStaysEmpty) {
    // The system list stands in for the board strip, with five rows that all start at item 0. The
    // rows must stay as they are, while the board value, the board state and the sound still
    // follow the message.
    world->m_pBoardStrip = system_list;
    for (int i = 0; i < 5; ++i)
        system_list->AddItem(new SListBoxImageItem(0, "", 0, 0, 0, 10, 10, 0, 0, 1, 0));
    Deliver(ts::RandomBoardMessage(2, 0, 0, 30, 9));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dynamic_cast<SListBoxImageItem*>(system_list->GetItem(i))->m_sItemId, 0);
    EXPECT_EQ(world->m_nBoardValue, 9);
    EXPECT_EQ(world->m_BoardState[4], 4273);
    EXPECT_EQ(FlatSounds(2240), 1);
}

TEST_F(TradeMessageTest, ARouletteOfNoItemIsRefused) {
    // Starts at 4 so that the drop to 0 on refusal is visible. The second message must then bring
    // the state back to 4 itself.
    world->m_byWnd24673State = 4;
    Deliver(ts::Int32Message(0x108F, {0}));
    EXPECT_EQ(Notice(), "T661");
    EXPECT_EQ(world->m_byWnd24673State, 0);
    Deliver(ts::Int32Message(0x108F, {30}));
    EXPECT_EQ(world->m_byWnd24673State, 4);
    EXPECT_EQ(world->m_sPuzzlePrize, 30);
    EXPECT_THAT(trade->TakeCalls(), ElementsAre("ShowRouletteBoard(0)", "ShowRouletteBoard(1)"));
}

TEST_F(TradeMessageTest, ThePuzzleShuffleSwapsExactlyTwoHundredPairs) {
    int draws = 0;
    // The counter has already moved on when the second branch reads it: the third call sees 3 and
    // returns 2, the fourth sees 4 and returns 1. Every pair after the first is therefore (2, 1),
    // and an odd number of such swaps leaves the two exchanged.
    platform::SetRandSource([&draws] { return draws++ < 2 ? 7 : 1 + (draws % 2); });
    world->m_bPuzzleSkip = 1;
    world->ShufflePuzzle();
    EXPECT_EQ(draws, 400);
    EXPECT_EQ(world->m_bPuzzleSkip, 0);
    // The first pair swaps 7 with itself; the 199 swaps of 2 and 1 leave them swapped.
    EXPECT_EQ(world->m_nPuzzleOrder[7], 7);
    EXPECT_EQ(world->m_nPuzzleOrder[1], 2);
    EXPECT_EQ(world->m_nPuzzleOrder[2], 1);
}

// ---- small stores ----

TEST_F(TradeMessageTest, ThePagedListStoresFivePagesOnly) {
    // The first value is the page, with 5 being one past the last. 0x00020001 is read as the
    // 16-bit values 1 and 2, and 0x04030201 as the bytes 1, 2, 3, 4, which is why index 1 holds 2
    // and byte index 3 holds 4.
    std::vector<int32_t> body = {5, 0x00020001, 0, 0, 0, 0, 0, 0x04030201, 0, 0, 0};
    Deliver(ts::Int32Message(0x303D, body));
    for (const auto& page : world->m_sPagedValues) EXPECT_EQ(page[0], 0);
    body[0] = 2;
    Deliver(ts::Int32Message(0x303D, body));
    EXPECT_EQ(world->m_sPagedValues[2][1], 2);
    EXPECT_EQ(world->m_byPagedBytes[2][3], 4);
    body[0] = 0;
    Deliver(ts::Int32Message(0x303D, body));
    EXPECT_EQ(world->m_sPagedValues[2][1], 0) << "page 0 clears the others";
    EXPECT_EQ(world->m_sPagedValues[0][0], 1);
}

TEST_F(TradeMessageTest, PranPortraitsFollowTheStoredPrans) {
    world->portraits.clear();
    Deliver(ts::Int32Message(0x101F, {0x00090008}));
    EXPECT_THAT(world->portraits, IsEmpty());
    // Without an item in storage slot 85 the same message makes no portrait. With it, portraits 94
    // and 95 both get item 40 and the value 9, the upper half of 0x00090008.
    Manager().m_Storage[85].wItemId = 40;
    Deliver(ts::Int32Message(0x101F, {0x00090008}));
    EXPECT_THAT(world->portraits, ElementsAre(std::array<int, 3>{94, 40, 9}, std::array<int, 3>{95, 40, 9}));
}

TEST_F(TradeMessageTest, AZonePairIndexOutsideTheFiveSavedPointsIsRefused) {
    // The first index past the end and a negative one must both leave the record alone; only then
    // does index 0 store 7 and 8 as X and Z and show the notice.
    for (int32_t index : {5, -1}) Deliver(ts::Int32Message(0x304A, {index, 7, 8}));
    EXPECT_EQ(Record().sSavedX, 0);
    Deliver(ts::Int32Message(0x304A, {0, 7, 8}));
    EXPECT_EQ(Record().sSavedX, 7);
    EXPECT_EQ(Record().sSavedZ, 8);
    EXPECT_EQ(Notice(), "T748");
}

}  // namespace
}  // namespace field_messages_test
