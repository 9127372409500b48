// The puzzle board: a coupon that needs one piece twice, the exchange's maximum, a full piece
// refused, the tree's rest position, and the counts the server's answers write.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/ui_tables.h"
#include "field/messages/item_fixture.h"
#include "ui/smessage_box.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Drives the board through the server's answers and through direct calls. Dialog 29525 being
// visible means that an exchange was opened.
class PuzzleWindowTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        AddControl(NewPanel(), 29056);
        AddControl(NewPanel(), 29057);
        AddControl(NewPanel(), 29058);
        dialog = AddControl(NewPanel(), 29525);
        dialog->Show(0);
        AddText(29527);
        AddText(29534);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        box->Show(0);
        world->m_pMessageBox = box;
        // The table must be filled before the window is built. Coupon 0 needs piece 3 twice and
        // piece 5 once, and the other coupons list no pieces.
        Coupon(0, {3, 3, 5});
        world->BuildPuzzleWindow();
        sink->Drain();
    }
    void TearDown() override {
        std::memset(g_PuzzleCoupon, 0, sizeof(g_PuzzleCoupon));
        ItemTest::TearDown();
    }
    // A coupon's record takes 100 bytes, with its 32-bit piece numbers from byte 4: coupon 1 would
    // start at byte 104.
    static void Coupon(int k, std::vector<int32_t> pieces) {
        std::memcpy(g_PuzzleCoupon + 100 * k + 4, pieces.data(), 4 * pieces.size());
    }
    // Builds a 100-byte answer with the size at byte 0, the type at 6 and the kind at 12. `words`
    // writes 32-bit values and `bytes` single ones, both at offsets from the start of the message.
    void Answer(int32_t kind, const std::vector<std::pair<int, int32_t>>& words,
                const std::vector<std::pair<int, uint8_t>>& bytes = {}) {
        std::vector<uint8_t> msg(100, 0);
        const uint16_t size = 100, type = 0x3F34;
        std::memcpy(msg.data(), &size, 2);
        std::memcpy(msg.data() + 6, &type, 2);
        std::memcpy(msg.data() + 12, &kind, 4);
        for (auto [at, value] : words) std::memcpy(msg.data() + at, &value, 4);
        for (auto [at, value] : bytes) msg[at] = value;
        Deliver(msg);
    }
    std::string PieceText(int k) {
        auto* text = dynamic_cast<SText*>(world->m_pPuzzlePieceTexts[k]);
        return text != nullptr ? text->GetText() : "(none)";
    }

    SControl* dialog = nullptr;
    SMessageBox* box = nullptr;
};

TEST_F(PuzzleWindowTest, ACouponNeedingAPieceTwiceIsReadyWithTwo) {
    // In kind 2, the count of piece n is the byte at 28 + n. One of piece 3 is not enough as the
    // coupon lists it twice.
    Answer(2, {}, {{28 + 2, 1}, {28 + 4, 1}});
    EXPECT_EQ(world->m_bPuzzleCouponReady[0], 0);
    Answer(2, {}, {{28 + 2, 2}, {28 + 4, 1}});
    EXPECT_EQ(world->m_bPuzzleCouponReady[0], 1);
    EXPECT_EQ(world->m_bPuzzleCouponReady[1], 0) << "a coupon that lists no piece";

    // The scarcest piece decides: 7 / 2 gives 3 for piece 3 and 10 / 1 gives 10 for piece 5, so
    // three coupons can be made.
    Answer(2, {}, {{28 + 2, 7}, {28 + 4, 10}});
    world->OpenPuzzleCouponExchange(0, 0);
    EXPECT_EQ(world->m_nPuzzleExchangeMax, 3) << "7 of piece 3 make three";
    EXPECT_EQ(world->m_nPuzzleExchangeMode, 1);
    EXPECT_TRUE(dialog->m_bVisible);
    // The second argument is the number of coupons already held: 250 - 249 leaves room for one.
    world->OpenPuzzleCouponExchange(0, 249);
    EXPECT_EQ(world->m_nPuzzleExchangeMax, 1) << "no more than 250 coupons";
}

TEST_F(PuzzleWindowTest, APieceAt250IsRefusedWithTheBox) {
    // The item's level is the index of the piece it adds, here piece 4.
    Item(900, 739).nLevel = 4;
    Record().Bag[6].wItemId = 900;
    world->m_nPuzzlePieceCounts[4] = 250;
    world->OpenPuzzlePieceExchange(6, 10);
    EXPECT_TRUE(box->m_bVisible);
    EXPECT_FALSE(dialog->m_bVisible);
    // 250 - 245 leaves room for 5, so only 5 of the 10 offered can be exchanged.
    world->m_nPuzzlePieceCounts[4] = 245;
    box->Show(0);
    world->OpenPuzzlePieceExchange(6, 10);
    EXPECT_TRUE(dialog->m_bVisible);
    EXPECT_EQ(world->m_nPuzzleExchangeMax, 5);
    // Index 27 is the first one past the board. The exchange must not open, as the count would be
    // read outside the pieces.
    Item(900, 739).nLevel = 27;
    dialog->Show(0);
    world->OpenPuzzlePieceExchange(6, 10);
    EXPECT_FALSE(dialog->m_bVisible) << "a piece index past the board";
}

TEST_F(PuzzleWindowTest, UsingAPieceOpensItsExchangeForTheStack) {
    Item(900, 739).nLevel = 4;
    Record().Bag[6].wItemId = 900;
    // The maximum is the smaller of the stack and the room left: 3 against 250 - 200 = 50.
    Record().Bag[6].wCount = 3;
    world->m_nPuzzlePieceCounts[4] = 200;
    EXPECT_EQ(world->UseSpecialItem(900, 6, 1), 1);
    EXPECT_TRUE(dialog->m_bVisible);
    EXPECT_EQ(world->m_nPuzzleExchangeMax, 3) << "the stack is smaller than the room left";
    // The target is the bag slot the piece was used from.
    EXPECT_EQ(world->m_nPuzzleExchangeTarget, 6);
}

TEST_F(PuzzleWindowTest, TheTreeRestsAtPositionsZeroAndOne) {
    // The top follows 77 - 27 * position but never passes 50: position 1 gives exactly 50, and
    // position 0 is held there instead of 77.
    for (int position : {0, 1}) {
        world->ScrollPuzzleTree(position);
        EXPECT_EQ(world->m_nPuzzleTreeTop, 50) << position;
    }
    world->ScrollPuzzleTree(3);
    EXPECT_EQ(world->m_nPuzzleTreeTop, 77 - 81);
}

TEST_F(PuzzleWindowTest, AFullUpdateWritesPlainCountsAndASingleOneTheMost) {
    // A full update carries piece counts from byte 28 and coupon counts from byte 56, one byte
    // each.
    Answer(2, {}, {{28, 12}, {56 + 5, 9}});
    EXPECT_EQ(PieceText(0), "12");
    EXPECT_EQ(world->m_nPuzzleCouponCounts[5], 9);
    // Kind 4 reports a single piece, with the index at byte 28 and the new count at 32. Its text
    // adds the limit, and a notice is shown.
    Answer(4, {{28, 0}, {32, 12}});
    EXPECT_EQ(PieceText(0), "12/250");
    EXPECT_EQ(Notice(), "T2316");
    Answer(4, {{28, 27}, {32, 99}});
    // Kind 8 reports a single coupon, with the index at byte 32 and the count at 36. Index -1 must
    // write nothing.
    Answer(8, {{32, -1}, {36, 99}});
    EXPECT_EQ(world->m_nPuzzleCouponCounts[5], 9) << "indexes outside the board are ignored";
}

}  // namespace
}  // namespace field_social_test
