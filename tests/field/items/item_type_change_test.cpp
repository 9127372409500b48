// The item type change window: an item of kind 10 dropped, a group chosen, the request sent, and
// the server's bag record for that item stepping its type letter into the chosen group.
#include <gtest/gtest.h>

#include <cstring>

#include "field/items/item_fixture.h"
#include "field/messages/item_messages.h"
#include "frame/object_manager.h"

namespace item_test {
namespace {

constexpr int kItem = 600;
constexpr int kSlot = 3;
constexpr int kTypeByte = 5;
constexpr int kTicket = 9;

class TypeChangeTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        window = Window(26417, false);
        grid = Grid(26421);
        Window(26430, false);
        for (int id : {26423, 26424, 26425}) Button(id);
        Item(kItem, 10);
        Bag(kSlot, kItem).byMaxDurability = kTypeByte;
        Letters()[kTypeByte] = 0x48;  // second group, second place
        s->m_nItemUseSlot = kTicket;
    }
    void TearDown() override {
        std::memset(Letters(), 0, 256);
        ItemTest::TearDown();
    }
    static uint8_t* Letters() { return g_pObjectManager->m_TypeLetters; }
    void Place(int nSlot) {
        Cursor().m_nDragKind = 1;
        Cursor().m_nDragSlot = nSlot;
        grid->m_nLastAction = kGridLeftUp;
        s->OnControlEvent(26421, 0);
    }
    // The server's bag record of a slot.
    void Answer(int nSlot) {
        MSG_ItemSlot msg{};
        msg.Header.Size = sizeof(msg);
        msg.Header.Type = 0x3088;
        msg.byContainer = 1;
        msg.sSlot = static_cast<int16_t>(nSlot);
        msg.Item = ItemTest::Record().Bag[nSlot];
        s->OnPacketItemSlot(reinterpret_cast<char*>(&msg));
    }
    void Request(int nChoice) {
        s->OpenItemTypeChangeWindow();
        Place(kSlot);
        s->OnControlEvent(nChoice == 0 ? 26424 : nChoice == 1 ? 26423 : 26425, 0);
        ASSERT_EQ(s->OnControlEvent(26429, 0), 1);
        ASSERT_EQ(box->m_nPurpose, 26431);
        s->OnMessageBoxOk();
    }

    SPanel* window = nullptr;
    SGridBox* grid = nullptr;
};

TEST_F(TypeChangeTest, TheAnswerForTheItemStepsItsLetterIntoTheChosenGroup) {
    Request(2);
    ExpectOne(0x309A,
              Body(28).At<int32_t>(12, 2).At<int32_t>(16, kSlot).At<int32_t>(20, kTicket).At<int32_t>(24, 0));
    ASSERT_EQ(s->m_bTypeChangeWaiting, 1);

    // A record of another slot leaves the request waiting.
    Bag(4, kItem);
    Answer(4);
    EXPECT_EQ(Letters()[kTypeByte], 0x48);
    EXPECT_NE(window->m_bVisible, 0);

    Answer(kSlot);
    EXPECT_EQ(Letters()[kTypeByte], 0x52);
    EXPECT_EQ(Notice(), "T2076");
    EXPECT_EQ(window->m_bVisible, 0);
}

TEST_F(TypeChangeTest, NothingChangesBeforeTheRequestOrAfterTheCloseAll) {
    s->OpenItemTypeChangeWindow();
    Place(kSlot);
    // The item's own group cannot be chosen; asking without a choice is refused.
    s->OnControlEvent(26423, 0);
    EXPECT_EQ(s->m_nTypeChangeChoice, -1);
    s->OnControlEvent(26429, 0);
    EXPECT_EQ(Notice(), "T2074");
    Answer(kSlot);
    EXPECT_NE(window->m_bVisible, 0) << "no request was sent";
    EXPECT_EQ(s->m_nTypeChangeSlot, kSlot);

    s->OnControlEvent(26425, 0);
    s->OnControlEvent(26429, 0);
    s->OnMessageBoxOk();
    Sent();
    s->CloseItemTypeChangeWindow(0);
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(Letters()[kTypeByte], 0x48);
    EXPECT_EQ(s->m_bTypeChangeWaiting, 0);
}

TEST_F(TypeChangeTest, OtherItemsAndAnEmptyWindowAskNothing) {
    s->OpenItemTypeChangeWindow();
    Item(601, 3);
    Bag(5, 601);
    Place(5);
    EXPECT_EQ(s->m_nTypeChangeSlot, -1) << "another kind is refused silently";
    EXPECT_EQ(s->AskTypeChange(), 0) << "without an item the change button is not consumed";
}

}  // namespace
}  // namespace item_test
