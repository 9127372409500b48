// The items with windows of their own and the two combination windows: which class opens what,
// the drops and their refusals, the confirmation, the 3000 ms progress and its request, and the
// server's answers that refill the windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core_windows_fixture.h"
#include "data/strdef_table.h"
#include "scene/cmsgbox.h"
#include "ui/smessage_box.h"

namespace control_events_test {
namespace {

class CombineTest : public CoreWindowTest {
protected:
    void SetUp() override {
        CoreWindowTest::SetUp();
        // The box panels are made first and the scene's CMSGBox is then built anew, so that it is
        // constructed with them in place and hidden. The old one is deleted here because its
        // pointer is overwritten.
        for (int id : {18032, 18336, 18652}) Window(id, false);
        delete s->m_pMsgBox;
        s->m_pMsgBox = new CMSGBox(s);
        // Item 560 gets class 5, which the five-slot window accepts, so the tests below can drop
        // it.
        Kind(560, 5);
    }
    // Gives the type of the first visible request box, not its index, and -1 when none is open.
    // Boxes without a panel are skipped.
    int OpenType() const {
        const CMSGBox* boxes = s->m_pMsgBox;
        for (int i = 0; i < kRequestBoxCount; ++i)
            if (boxes->m_pBox[i] != nullptr && boxes->m_pBox[i]->m_bVisible != 0) return boxes->m_nType[i];
        return -1;
    }
    // A server message of the type: the head, then the body bytes from +12.
    std::vector<char> Message(uint16_t wType, size_t nSize) {
        // The buffer has 20000 zero bytes whatever size the head claims. A test can therefore
        // claim too little or too much by the head alone, and bytes that are not set read as zero.
        std::vector<char> msg(20000, 0);
        MSG_Header header{};
        header.Size = static_cast<uint16_t>(nSize);
        header.Type = wType;
        std::memcpy(msg.data(), &header, sizeof(header));
        return msg;
    }
    template <typename T>
    static void Put(std::vector<char>& msg, size_t nOffset, T value) {
        // Copying the bytes lets a value stand at any offset without regard to alignment. There is
        // no bounds check, so the offset and the value's size must stay within the buffer. The
        // type is named at the call because it fixes how many bytes are written.
        std::memcpy(msg.data() + nOffset, &value, sizeof(value));
    }
    static void PutItems(std::vector<char>& msg, size_t nOffset, int nCount) {
        // Items lie 20 bytes apart and only the leading 16-bit id is set. Five of them from offset
        // 48 end at 48 + 5 * 20 = 148.
        for (int k = 0; k < nCount; ++k) Put<uint16_t>(msg, nOffset + 20 * k, 560);
    }
    int Icons(int nFirstGrid, int nGrids) {
        int icons = 0;
        // The grids' ids must be consecutive from the first one.
        for (int k = 0; k < nGrids; ++k) icons += GridItem(nFirstGrid + k);
        return icons;
    }
};

TEST_F(CombineTest, UsedItemsOpenTheWindowOfTheirClass) {
    // Each row gives the class, the kind within it and the flag of the call, then the expected
    // answer, the window to be shown and the message type, where 0 means none. Class 733 with flag
    // 0 answers 0 and sends nothing, while the same item with flag 1 sends 0x3F2F.
    const struct {
        int cls, kind, flag, answer, window;
        uint16_t sent;
    } cases[] = {
        {243, 0, 1, 1, 20784, 0}, {305, 0, 1, 1, 0, 0}, {729, 4, 1, 1, 27008, 0},  {732, 1, 1, 1, 28835, 0},
        {732, 2, 1, 1, 28967, 0}, {732, 3, 1, 0, 0, 0}, {733, 1, 1, 1, 0, 0x3F2F}, {733, 2, 1, 1, 0, 0x3F33},
        {733, 1, 0, 0, 0, 0},     {739, 0, 1, 1, 0, 0}, {12, 0, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The trace joins both numbers: class 732 with kind 2 shows as 7322.
        SCOPED_TRACE(c.cls * 10 + c.kind);
        // The windows are hidden before each row, so one found shown afterwards was opened by this
        // use.
        for (int id : {20784, 27008, 28835, 28967}) s->ControlById(id)->Show(0);
        s->m_pInventoryWnd->Show(0);
        Kind(400, c.cls, 0, c.kind);
        Bag(7, 400);
        EXPECT_EQ(s->UseSpecialItem(400, 7, c.flag), c.answer);
        if (c.window != 0) {
            EXPECT_TRUE(Shown(c.window));
        }
        const std::vector<test_support::PeerFrame> sent = Sent();
        if (c.sent == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, c.sent);
        // Offsets in Body count from the start of the message, head included, so 12 is the first
        // byte of the body. The used bag slot 7 stands at 16.
        EXPECT_EQ(sent[0].Body(), Body(24).At<int32_t>(12, 5).At<uint8_t>(16, 7).Bytes());
        EXPECT_TRUE(Shown(29585));
    }
    // Class 732 keeps the used slot, marks it and shows the window in its first mode.
    EXPECT_EQ(s->m_nCombine10UsedSlot, 7);
    EXPECT_EQ(s->m_nItemWnd28967Mode, 0);
    EXPECT_EQ(TextAt(28994), "T2278");
}

TEST_F(CombineTest, DropsFillTheFirstFreeGridAndRefusalsKeepTheDrag) {
    // The doubled percent sign leaves %s in the table: the entry is itself a format that the
    // client fills, and item 561 gives "I561 refused".
    std::snprintf(StrDefTable[2260], kStrDefLength, "%%s refused");
    for (int k = 0; k < 11; ++k) Bag(k, 560, 1);
    s->OpenCombineWindow10(0);
    // Every drop aims at the first grid, yet the items spread over all ten, because a drop takes
    // the first free grid. Bag slot 9 thus ends in grid 9.
    for (int k = 0; k < 10; ++k) Drop(&JFieldScene::OnCombine10Slot, 28979, 0, k);
    EXPECT_EQ(s->m_nCombine10Slots[9], 9);
    EXPECT_EQ(Icons(28979, 10), 10);
    EXPECT_EQ(Mark(4), kMarkCyan);
    // All ten grids are taken, so the eleventh item is refused wherever it is dropped, and the
    // drag goes on.
    Drop(&JFieldScene::OnCombine10Slot, 28979, 3, 10);
    EXPECT_EQ(Refusal(), "T2288");
    EXPECT_TRUE(Dragging());

    // The first two rows are refused for their class. The last two have class 5, which is
    // accepted, so only the move value or the refine flag can be the reason.
    const struct { int cls, move, refine; } refused[] = {{733, 0, 0}, {10, 0, 0}, {5, 1, 0}, {5, 0, 1}};
    for (const auto& c : refused) {
        ItemRecord& r = Kind(561, c.cls);
        r.byMoveValue = static_cast<uint8_t>(c.move);
        r.byNoRefine = static_cast<uint8_t>(c.refine);
        Bag(12, 561);
        Drop(&JFieldScene::OnCombine5Slot, 28842, 0, 12);
        EXPECT_EQ(Refusal(), "I561 refused") << c.cls;
        EXPECT_TRUE(Dragging());
    }
    EXPECT_TRUE(JFieldSceneAB::CanDropOnCombine5(5));
    EXPECT_FALSE(JFieldSceneAB::CanDropOnCombine10(724));
}

TEST_F(CombineTest, TheConfirmationAsksAndTheProgressSendsAfterThreeSeconds) {
    Bag(20, 560, 1);
    Bag(3, 560, 1);
    Kind(401, 732, 0, 1);
    Bag(21, 401);
    s->UseSpecialItem(401, 21, 1);
    // A combiner alone is not enough: without a dropped item the confirmation gives a notice,
    // opens no box and sends nothing.
    s->ConfirmCombine5();
    EXPECT_EQ(Refusal(), "T2262");
    EXPECT_EQ(OpenType(), -1);
    EXPECT_TRUE(Sent().empty());

    // The drop aims at grid 2 but lands in grid 0, which is why slot 3 is the first of the five
    // slots in the request below.
    Drop(&JFieldScene::OnCombine5Slot, 28842, 2, 3);
    s->ConfirmCombine5();
    EXPECT_EQ(OpenType(), 28849);
    EXPECT_EQ(s->m_RequestInputs.nWorldState, 0);
    EXPECT_EQ(s->m_RequestInputs.bySlot, 21);

    // The countdown and its start are set by hand, so that the times passed below decide
    // everything and no real time has to pass.
    s->m_nItemWnd28835Countdown = 3000;
    s->m_dwCombine5ProgressTime = 10000;
    // 1500 of 3000 ms have gone, so the bar is half of its full 150 pixels, 75.
    s->UpdateCombineProgress5(11500);
    EXPECT_EQ(s->ControlById(28847)->m_sW, 75);
    // At 2999 ms nothing may be sent; the request goes out when exactly 3000 ms are reached.
    s->UpdateCombineProgress5(12999);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Shown(28835));
    s->UpdateCombineProgress5(13000);
    // The used slot 21 is followed by the five grids: slot 3, then four bytes of 0xFF for the
    // empty ones.
    ExpectOne(0x3F2F, Body(24).At<int32_t>(12, 1).At<uint8_t>(16, 21).At<uint8_t>(17, 3).At<uint32_t>(
                          18, 0xFFFFFFFF));
    EXPECT_FALSE(Shown(28835));
    EXPECT_EQ(s->ControlById(28847)->m_sW, 150);
    // A later update must not send the request a second time.
    s->UpdateCombineProgress5(14000);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CombineTest, AnswersRefillTheWindowsAndOpenThemByTheirSubKind) {
    auto five = Message(0x3F2F, 48 + 5 * 20);
    // The value at 24 is 9, but the message holds five items and the window has five grids. All
    // five must fill.
    Put<int32_t>(five, 24, 9);
    PutItems(five, 48, 5);
    // With 4 at offset 22 the grids are filled but the window stays hidden; with 1, further down,
    // it opens in mode 2.
    Put<uint8_t>(five, 22, 4);
    s->OnCombine5Answer(five.data());
    EXPECT_EQ(Icons(28842, 5), 5);
    EXPECT_FALSE(Shown(28835));

    Put<uint8_t>(five, 22, 1);
    // The used bag slot is a signed byte at offset 16.
    Put<int8_t>(five, 16, 6);
    Bag(6, 560, 1);
    s->ControlById(9729)->Show(0);
    s->OnCombine5Answer(five.data());
    EXPECT_TRUE(Shown(28835));
    EXPECT_EQ(s->m_nItemWnd28835Mode, 2);
    EXPECT_EQ(s->m_nCombine5UsedSlot, 6);
    EXPECT_EQ(Mark(6), kMarkCyan);
    // A used slot outside the bag is ignored.
    s->ControlById(28835)->Show(0);
    Put<int8_t>(five, 16, 90);
    s->OnCombine5Answer(five.data());
    EXPECT_FALSE(Shown(28835));
    EXPECT_EQ(s->m_nCombine5UsedSlot, 6);
    // Shorter than its items: ignored.
    auto cut = five;
    // Size is the head's first field. The head now claims 60 bytes, while five items need 148; the
    // buffer itself still holds them all, so only the head tells that the message is short.
    Put<uint16_t>(cut, 0, 60);
    Put<int8_t>(cut, 16, 6);
    s->ControlById(9729)->Show(1);
    s->OnCombine5Answer(cut.data());
    EXPECT_FALSE(Shown(28835));
    s->OnCombine5Answer(five.data());
    EXPECT_FALSE(Shown(28835));

    std::snprintf(StrDefTable[2282], kStrDefLength, "from %%s");
    // This answer has its count at 28 and its items from 72. Ten places of 20 bytes end at 272,
    // where the name starts.
    auto ten = Message(0x3F33, 300);
    Put<int32_t>(ten, 28, 3);
    PutItems(ten, 72, 3);
    Put<uint8_t>(ten, 27, 6);
    Put<int8_t>(ten, 16, 6);
    // Six letters are copied without a terminator; the zeroed buffer ends the name.
    std::memcpy(ten.data() + 272, "Dealer", 6);
    s->OnCombine10Answer(ten.data());
    EXPECT_EQ(Icons(28979, 10), 3);
    EXPECT_EQ(s->m_nItemWnd28967Mode, 1);
    EXPECT_EQ(TextAt(28994), "from Dealer");

    std::snprintf(StrDefTable[2290], kStrDefLength, "%%d left");
    auto summary = Message(0x3F33, 20);
    // Kind 8 at offset 12 is the short answer without items. With the bytes at 16 and 18 still
    // zero it only lays out the list text with the value kept, 44; once they are 1 and 2 it opens
    // the message box.
    Put<uint8_t>(summary, 12, 8);
    s->m_nListTextValue = 44;
    s->OnCombine10Answer(summary.data());
    EXPECT_EQ(s->calls.back(), "LayoutListText(0,44)");
    Put<uint8_t>(summary, 16, 1);
    Put<uint8_t>(summary, 18, 2);
    s->OnCombine10Answer(summary.data());
    EXPECT_EQ(box->m_nPurpose, 28998);
    EXPECT_TRUE(box->m_bVisible != 0);
}

}  // namespace
}  // namespace control_events_test
