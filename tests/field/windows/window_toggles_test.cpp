// The small toggles and routines of the in-game windows: the inventory and its refusals, the
// channel list, the party-match and emotion windows, window 8449, the request confirmation, the
// world map's label tooltip, shop slot clicks with the sell-price question, and the item link.
#include <gmock/gmock.h>

#include <memory>

#include "base/login_state.h"
#include "chat_input_fixture.h"
#include "data/item_record.h"
#include "data/map_tables.h"
#include "data/startup_records.h"
#include "render/texture_manager.h"
#include "render/texture_set.h"
#include "ui/sbutton.h"
#include "ui/scursor.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_windows_test {
namespace {

using test_support::PeerFrame;

// Calls the world's window routines directly and checks what a player would notice: which windows
// are visible, which one is active, the last notice, the lines of the message box and the frames
// sent. The fixture adds a hidden inventory panel and hands it to the world, since several
// routines open or move it along with their own window. A test creates the other controls it needs
// under the numbers the routines look up. Tables filled by a test are process-wide and are emptied
// again, either in TearDown or at the end of the test itself.
class WindowTogglesTest : public ChatInputTest {
protected:
    void SetUp() override {
        ChatInputTest::SetUp();
        inventory = AddControl(NewPanel(), 29585);
        inventory->Show(0);
        world->m_pInventoryWnd = inventory;
    }
    void TearDown() override {
        // The channel list test fills the server table and the map test fills a region; neither
        // may reach the next test.
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        ChatInputTest::TearDown();
    }
    // Null when no window is active, which is what closing the active window leaves behind.
    SControl* Active() { return world->m_pControlContainer->m_pActiveWindow; }
    std::string BoxLine(int i) { return world->m_pMessageBox->m_pLines[i]->GetText(); }

    SControl* inventory = nullptr;
};

TEST_F(WindowTogglesTest, TheInventoryTogglesUnlessALockHoldsIt) {
    world->ToggleInventoryWindow();
    EXPECT_EQ(inventory->m_bVisible, 1);
    EXPECT_EQ(Active(), inventory);
    world->ToggleInventoryWindow();
    EXPECT_EQ(inventory->m_bVisible, 0);
    EXPECT_EQ(Active(), nullptr);

    // Three separate locks are tried one at a time, each released before the next: the buff lock,
    // a running service reel and the inventory lock. The window is checked once at the end,
    // because a single call that got through would have left it open.
    world->m_bActionLockBuff = 1;
    world->ToggleInventoryWindow();
    EXPECT_EQ(LastNotice(), "T2130");
    world->m_bActionLockBuff = 0;
    world->m_dwServiceReelStart = 5;
    world->ToggleInventoryWindow();
    world->m_dwServiceReelStart = 0;
    Tick(600);
    world->m_bInventoryLock = 1;
    world->ToggleInventoryWindow();
    EXPECT_EQ(LastNotice(), "T1011");
    world->m_bInventoryLock = 0;
    EXPECT_EQ(inventory->m_bVisible, 0) << "refused three times";
}

TEST_F(WindowTogglesTest, AWorkWindowWhoseCountHasRunOutClosesAndTheInventoryStaysToggled) {
    SControl* work = AddControl(NewPanel(), 28835);
    // A count of 0 means the work window has finished, so the toggle closes it along with opening
    // the inventory.
    world->m_nItemWnd28835Countdown = 0;
    world->ToggleInventoryWindow();
    EXPECT_EQ(work->m_bVisible, 0);
    EXPECT_EQ(inventory->m_bVisible, 1);
    EXPECT_EQ(Active(), nullptr) << "the routine ends before the active window follows";

    work->Show(1);
    // With 1500 still on the count the work window must stay, while the inventory is toggled as
    // usual, this time to hidden.
    world->m_nItemWnd28835Countdown = 1500;
    world->ToggleInventoryWindow();
    EXPECT_EQ(work->m_bVisible, 1) << "still counting";
    EXPECT_EQ(inventory->m_bVisible, 0);
}

TEST_F(WindowTogglesTest, TheChannelListShowsTheChannelsOfTheGroup) {
    SControl* window = AddControl(NewPanel(), 14593);
    window->Show(0);
    auto* list = AddControl(NewList(), 14594);
    SText* caption = AddControl(NewText(), 14596);
    SControl* panel = AddControl(NewPanel(), 12801);
    // Without a nation the list is refused with a notice and stays closed.
    Record().cNation = 0;
    world->ToggleChannelList(1);
    EXPECT_EQ(LastNotice(), "T395");
    EXPECT_EQ(window->m_bVisible, 0);

    Record().cNation = 2;
    g_nServerGroup = 1;
    CurrentChannelIndex = 3;
    ServerEntry* channels = g_ServerTable[1];
    for (int k = 0; k < kServerChannelCount; ++k) {
        std::snprintf(channels[k].szName, sizeof(channels[k].szName), "ch%d", k);
        channels[k].nCurrent = 10;
        // The types repeat 0, 1, 2 along the channels, so 4 and 7 are of type 1, and 5 and 8 of
        // type 2.
        channels[k].nNation = k % 3;  // channel 3 is of type 0
    }
    channels[1].nChannel = 1;   // hidden
    channels[2].nCurrent = -1;  // closed
    // The 24 letters fill the name field without a terminating zero, so the row's text has to be
    // bounded by the field and not by the end of a string.
    std::memcpy(channels[4].szName, "abcdefghijklmnopqrstuvwx", 24);
    world->ToggleChannelList(1);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(Active(), window);
    EXPECT_STREQ(caption->GetText(), "T1002");
    std::vector<int> rows, styles;
    for (int i = 0; i < list->m_sCount; ++i) {
        auto* row = dynamic_cast<SListBoxServerItem*>(list->m_pRows[i]);
        ASSERT_NE(row, nullptr);
        rows.push_back(row->m_sIndex);
        styles.push_back(row->m_cState);
    }
    // Left out are the channels of type 0 (0, 3, 6 and so on), the hidden channel 1 and the closed
    // channel 2. In the styles, type 1 gives -2 and type 2 gives -3.
    EXPECT_THAT(rows, testing::ElementsAre(4, 5, 7, 8, 10, 11, 13, 14));
    EXPECT_THAT(styles, testing::ElementsAre(-2, -3, -2, -3, -2, -3, -2, -3)) << "the own channel's type";
    EXPECT_STREQ(list->m_pRows[0]->GetText(), "abcdefghijklmnopqrstuvwx") << "the name ends with its field";

    // An open window is closed by the same call, so the next one, with 99, starts from a closed
    // window.
    world->ToggleChannelList(1);
    EXPECT_EQ(window->m_bVisible, 0);
    world->ToggleChannelList(99);
    ASSERT_EQ(list->m_sCount, 1);
    EXPECT_EQ(dynamic_cast<SListBoxServerItem*>(list->m_pRows[0])->m_sIndex, 3) << "the own row only";
    EXPECT_STREQ(caption->GetText(), "T1003");
    EXPECT_EQ(panel->m_bVisible, 0);
    world->ToggleChannelList(1);
    // Channel 7 is of type 1, unlike channel 3 of type 0; here the single row carries index 1 and
    // not the channel's own number.
    CurrentChannelIndex = 7;
    world->ToggleChannelList(99);
    ASSERT_EQ(list->m_sCount, 1);
    EXPECT_EQ(dynamic_cast<SListBoxServerItem*>(list->m_pRows[0])->m_sIndex, 1) << "channel byte - 1";
}

// Opened, the window starts a fresh search; a registered party sees its own registration, with
// the search choices it made kept.
TEST_F(WindowTogglesTest, ThePartyMatchWindowOpensOnAFreshSearchOrTheOwnRegistration) {
    SControl* window = AddControl(NewPanel(), 22272);
    window->Show(0);
    world->m_pPmResultList = AddControl(NewList(), 22423);
    // A leftover row and selection from an earlier search, which opening the window has to clear.
    world->m_pPmResultList->AddItem(new SListBoxItem("room", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0));
    world->m_pPmResultList->m_nSelection = 0;
    auto* enroll = AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "", 0, 0, nullptr), 22400);
    world->m_pPmButtons[0] = enroll;
    SText* page = AddControl(NewText(), 22280);
    // The close panel's picture has frames enough for both looks.
    ASSERT_NE(g_pTextureManager, nullptr);
    TextureSet* frames = g_pTextureManager->GetTextureSet(701);
    // The higher of the two pictures checked below is frame 137, so 140 frames hold both.
    frames->nFrameCount = 140;
    frames->pFrames = std::make_unique<TextureSetFrame[]>(140);
    SPanel* close = AddControl(new SPanel(701, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), 22273);
    world->m_pPmPageControls[2] = page;
    world->m_pPmPageControls[4] = close;
    SText* purpose = AddControl(NewText(), 22304);
    world->m_pPmSelectors[0] = purpose;
    // Away from block (1, 0), where the window does not open, as the next test shows.
    own->SetPosition(600, 0, 100);
    struct Case {
        int registered;
        int frame;
        int tab;
        int choice;
        const char* purpose;
    };
    // Unregistered, the window opens on tab 0 with the choice reset to -1 and no purpose text.
    // Registered, it opens on tab 2, takes the choice 1 and shows its text, T675.
    for (const Case& c : {Case{0, 23, 0, -1, ""}, Case{1, 137, 2, 1, "T675"}}) {
        SCOPED_TRACE(c.registered);
        world->m_bPmRegistered = c.registered;
        // Both the search choice and the registered choice start at 1, so -1 afterwards proves a
        // reset and 1 proves that the choice was kept.
        world->m_nPmChoice[0] = world->m_nPmRegChoice[0] = 1;
        // Page, texts and button are put into a used state before each round, so that the checks
        // see what the opening itself changed.
        world->m_cPmPage = 3;
        page->SetText("4");
        purpose->SetText("old");
        enroll->SetEnabled(1, 0xFFFFFFFF);
        world->TogglePartyMatchWindow();
        EXPECT_EQ(window->m_bVisible, 1);
        EXPECT_EQ(world->m_pPmResultList->m_sCount, 0);
        EXPECT_EQ(world->m_pPmResultList->m_nSelection, -1);
        EXPECT_EQ(world->m_cPmPage, 0);
        EXPECT_EQ(enroll->m_bEnabled, 0);
        EXPECT_STREQ(page->GetText(), "");
        EXPECT_EQ(close->m_Sprite.nFrame, c.frame);
        EXPECT_EQ(world->m_wPmTab, c.tab);
        EXPECT_EQ(world->m_nPmChoice[0], c.choice);
        EXPECT_STREQ(purpose->GetText(), c.purpose);
        // Closes the window, so that the next round's toggle opens it again.
        world->TogglePartyMatchWindow();
    }
    // The texture set belongs to the shared manager, so the made-up frames are taken out again.
    frames->pFrames.reset();
    frames->nFrameCount = 0;
}

TEST_F(WindowTogglesTest, ThePartyMatchWindowOpensWhereTheMatchAllows) {
    SControl* window = AddControl(NewPanel(), 22272);
    window->Show(0);
    // The event mode refuses with 0 and a notice. The block at x 300 also keeps the window closed,
    // yet the call returns 1, so the result does not tell whether the window opened.
    world->m_cEventMode1099 = 2;
    EXPECT_EQ(world->TogglePartyMatchWindow(), 0);
    EXPECT_EQ(LastNotice(), "T1011");
    world->m_cEventMode1099 = -1;
    own->SetPosition(300, 0, 100);
    EXPECT_EQ(world->TogglePartyMatchWindow(), 1);
    EXPECT_EQ(window->m_bVisible, 0) << "standing in block (1, 0)";
    own->SetPosition(600, 0, 100);
    world->TogglePartyMatchWindow();
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(Active(), window);
    // Opening gives the window the keyboard focus as well as making it the active one.
    EXPECT_EQ(world->m_pControlContainer->m_pFocus, window);
    world->TogglePartyMatchWindow();
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(Active(), nullptr);

    SControl* emotions = AddControl(NewPanel(), 16641);
    emotions->Show(0);
    world->ToggleWindow16641();
    EXPECT_EQ(Active(), emotions);
}

TEST_F(WindowTogglesTest, Window8449OpensInTheMiddleWithTheInventoryBesideIt) {
    SControl* window = AddControl(NewPanel(), 8449);
    window->SetSize(200, 100);
    inventory->SetSize(150, 80);
    window->Show(0);
    world->OpenWindow8449();
    EXPECT_EQ(window->m_bVisible, 1);
    // The window's left edge, not its middle, lies on the screen's centre line; vertically it is
    // centred and then raised by 30. On a back buffer of 1024 by 768 that is x 512 and y (768 -
    // 100) / 2 - 30 = 304.
    EXPECT_EQ(window->m_sX, BackBufferWidth() / 2);
    EXPECT_EQ(window->m_sY, (BackBufferHeight() - 100) / 2 - 30);
    // The inventory's right edge touches the window: its x is the window's less its own width of
    // 150.
    EXPECT_EQ(inventory->m_sX, window->m_sX - 150);
    EXPECT_EQ(inventory->m_sY, window->m_sY);
    EXPECT_EQ(inventory->m_bVisible, 1);
    // Opening this window also switches repair mode on.
    EXPECT_EQ(world->m_bRepairMode, 1);
}

TEST_F(WindowTogglesTest, TheRequestConfirmationAsksWithTheKeptText) {
    SControl* requests = AddControl(NewPanel(), 13393);
    // The kept text has no terminating zero, so the box line must end after 32 characters by the
    // length alone.
    std::memset(world->m_szRequest16148Text, 'r', sizeof(world->m_szRequest16148Text));  // no end
    world->OnControl16148();
    EXPECT_EQ(requests->m_bVisible, 0);
    // The box carries the control's number as its purpose, which tells the answer to this question
    // from answers to others.
    EXPECT_EQ(world->MessageBoxPurpose(), 16148);
    EXPECT_EQ(world->m_pMessageBox->m_bVisible, 1);
    EXPECT_EQ(BoxLine(0), "T728");
    EXPECT_EQ(BoxLine(1), std::string(32, 'r'));
}

TEST_F(WindowTogglesTest, AMapLabelUnderTheCursorShowsItsTooltipBesideIt) {
    auto* picture = AddControl(NewPanel(), 11921);
    picture->SetSize(200, 100);
    // The picture's frame number picks the region: frame 3 uses g_MapRegionRect[3].
    picture->GetSprite()->nFrame = 3;
    world->m_pWorldMapPicture = picture;
    SControl* tooltip = AddControl(NewPanel(), 11825);
    auto* toggle = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 11805);
    toggle->m_bSelected = 1;
    // The region of 1000 by 500 on a picture of 200 by 100 pixels makes 5 map units a pixel, which
    // puts the label at (500, 250) on pixel (100, 50).
    g_MapRegionRect[3] = MapRect{0, 0, 1000, 500};
    world->m_Memos[7].nX = 500;
    world->m_Memos[7].nZ = 250;
    world->m_Memos[8].nX = 2000;  // outside the region
    int ax = 0, ay = 0;
    picture->GetAbsolutePosition(&ax, &ay);
    // The map's z grows upwards while the pixel's y grows downwards: x is 102 * 5 = 510 and z is
    // (100 - 48) * 5 = 260, near enough to the label at (500, 250).
    world->OnWorldMapMouseMove(102, 48);
    EXPECT_EQ(toggle->m_bSelected, 0);
    EXPECT_EQ(picture->m_bInteractive, 0);
    EXPECT_EQ(world->m_nMapCursor[0], 510);
    EXPECT_EQ(world->m_nMapCursor[1], 260);
    EXPECT_EQ(world->m_nHoveredMapLabel, 7);
    EXPECT_EQ(tooltip->m_bVisible, 1);
    // The tooltip is placed 20 pixels from the label's own pixel, not from the cursor, so it stays
    // put while the cursor moves over the label.
    EXPECT_EQ(tooltip->m_sX, ax + 100 + 20);
    EXPECT_EQ(tooltip->m_sY, ay + 50 + 20);
    world->OnWorldMapMouseMove(10, 10);
    EXPECT_EQ(world->m_nHoveredMapLabel, -1);
    EXPECT_EQ(tooltip->m_bVisible, 0);
    // A region without width or depth gives no scale between map units and pixels, so the search
    // has to end before it places a label.
    g_MapRegionRect[3] = MapRect{5, 5, 5, 5};
    world->OnWorldMapMouseMove(100, 50);
    EXPECT_EQ(world->m_nHoveredMapLabel, -1) << "an empty region holds no label";
}

TEST_F(WindowTogglesTest, SellingAsksTheNetPriceOfTheStack) {
    constexpr int kPotion = 1300;
    g_ItemList[kPotion].sStackKind = 1;
    g_ItemList[kPotion].nSellPrice = 100;
    std::snprintf(g_ItemList[kPotion].szName, sizeof(g_ItemList[kPotion].szName), "Potion");
    Record().Bag[5].wItemId = kPotion;
    Record().Bag[5].wCount = 3;
    // The seller belongs to the taxing nation, so the first rate applies: 3 * 100 = 300 less 10
    // percent is 270. The second rate of 40 would give 180.
    world->m_nTaxNation = Record().cNation;
    world->m_nTaxRates[0] = 10;
    world->m_nTaxRates[1] = 40;
    world->m_nShopMode = 2;
    SCursor* cursor = world->m_pControlContainer->m_pCursor;
    ASSERT_NE(cursor, nullptr);
    // Kind 1 is a drag out of the bag, and the drag slot is then the index into Bag.
    cursor->m_nDragKind = 1;
    cursor->m_nDragSlot = 5;
    world->OnShopSlotClick(0);
    EXPECT_EQ(world->MessageBoxPurpose(), 12308);
    // The box keeps the bag slot, so the answer can find the item after the drag has been ended.
    EXPECT_EQ(world->m_pMessageBox->m_nValue, 5);
    EXPECT_EQ(BoxLine(0), "T38");
    EXPECT_EQ(BoxLine(1), "Potion[3]");
    EXPECT_EQ(BoxLine(2), "T37 : 270");
    EXPECT_EQ(cursor->m_nDragKind, kDragNothing) << "the drag ends";

    // A slot outside the shop only ends the drag; a drag that is not a bag item too.
    world->m_pMessageBox->Show(0);
    cursor->m_nDragKind = 1;
    world->OnShopSlotClick(128);
    EXPECT_EQ(cursor->m_nDragKind, kDragNothing);
    EXPECT_EQ(world->m_pMessageBox->m_bVisible, 0);
    cursor->m_nDragKind = kDragGridCell;
    world->OnShopSlotClick(3);
    EXPECT_EQ(cursor->m_nDragKind, kDragNothing);
    EXPECT_EQ(world->m_pMessageBox->m_bVisible, 0);
    // Called directly, AskSellPrice has to turn away bag slots out of range on its own: below 0,
    // at 84 and far beyond.
    for (int slot : {-1, 84, 100000}) world->AskSellPrice(slot);
    EXPECT_EQ(world->m_pMessageBox->m_bVisible, 0);
    // TearDown does not reset the item table, so the potion is removed here.
    g_ItemList[kPotion] = ItemRecord{};
}

TEST_F(WindowTogglesTest, TheItemLinkCarriesTheSlotModeAddresseeAndText) {
    // One line typed into the chat input: the mode and match state it is sent under, the frame
    // fields expected from it, and what the input holds afterwards.
    struct Case {
        int mode;
        std::string typed;
        int8_t match_state;
        bool sent;
        int sent_mode;
        std::string name, text, input_after;
    } cases[] = {
        {1, "/bob look", -1, true, 1, "bob", "look", "/bob "},
        {1, "/bob", -1, true, 1, "bob", "", "/bob "},
        {1, "/" + std::string(17, 'n') + " look", -1, true, 0, "", "", "/" + std::string(16, 'n') + " "},
        {1, "/", -1, true, 0, "", "", "/ "},
        {2, "!ab", -1, true, 2, "", "ab", "!"},
        {2, "!a", -1, true, 2, "", "", "!"},
        {0, "hello", -1, true, 0, "", "hello", ""},
        {0, "hello", 3, false, 0, "", "", "hello"},
    };
    // In mode 1 the name runs from the slash to the first space, and the input keeps "/name " for
    // the next message. A name of 17 letters or none falls back to mode 0 with both fields empty,
    // and the long one is cut to 16 in the input. In mode 2 the text needs two characters after
    // the mark: "!ab" sends "ab", "!a" sends an empty text. Match state 3 sends nothing and leaves
    // the input alone.
    for (const auto& c : cases) {
        world->m_cEventMode1099 = c.match_state;
        world->m_nChatMode = c.mode;
        input->SetText(c.typed.c_str());
        Focus();
        world->SendItemChat(1, 7);
        std::vector<PeerFrame> sent = SentFrames();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.typed;
        EXPECT_EQ(InputText(), c.input_after) << c.typed;
        if (!c.sent) continue;
        EXPECT_EQ(box->m_bVisible, 0) << c.typed;
        // The name takes 16 bytes from offset 16 and the text 128 from offset 32, which ends the
        // frame at 160. The two arguments of SendItemChat stand in bytes 12 and 13, and the mode
        // in byte 14.
        EXPECT_EQ(sent[0].plain.size(), 160u);
        EXPECT_EQ(ValueAt<uint8_t>(sent[0], 12), 1);
        EXPECT_EQ(ValueAt<uint8_t>(sent[0], 13), 7);
        EXPECT_EQ(ValueAt<uint8_t>(sent[0], 14), c.sent_mode) << c.typed;
        EXPECT_EQ(TextAt(sent[0], 16, 16), c.name) << c.typed;
        EXPECT_EQ(TextAt(sent[0], 32, 128), c.text) << c.typed;
    }
    // A 128-byte text fills its field without an end.
    world->m_cEventMode1099 = -1;
    world->m_nChatMode = 3;
    input->SetText(("@" + std::string(200, 't')).c_str());
    world->SendItemChat(1, 2);
    std::vector<PeerFrame> sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    // The mark "@" is dropped and the 200 letters are cut to the field's 128, so a reader of this
    // field has to stop at its length.
    EXPECT_EQ(TextAt(sent[0], 32, 128), std::string(128, 't'));
}

}  // namespace
}  // namespace field_windows_test
