// The service-window closers: each closing tells the server with the close-window notice of its
// window's kind (read by the scripted server on loopback), the order and early stops of closing
// everything, the cancelled trade, the premium shop's row order and the amount dialog's layout.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "data/premium_record.h"
#include "field_actions_fixture.h"
#include "frame/object_manager.h"
#include "support/packet_sink.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_core_test {
namespace {

// The type of the close-window notice. The whole message is 16 bytes, with the kind as a 32-bit
// number at byte 12.
constexpr uint16_t kCloseWindow = 0x3048;

// Copies the bytes because the offset need not be aligned for an int32_t. There is no range check:
// the caller must make sure that offset + 4 bytes exist.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

class ClosersTest : public ActionsTest {
protected:
    SPanel* Window(int id, bool shown = true) {
        auto* window = AddControl(new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), id);
        window->Show(shown ? 1 : 0);
        return window;
    }
    // The kinds of the close-window notices among the messages, in order; any other message, or a
    // notice of the wrong size, fails the test.
    std::vector<int> NoticeKinds(const std::vector<test_support::PeerFrame>& sent) {
        std::vector<int> kinds;
        for (const test_support::PeerFrame& frame : sent) {
            EXPECT_EQ(frame.type, kCloseWindow);
            EXPECT_EQ(frame.size, 16);
            // EXPECT_EQ records a failure and carries on, so type and size are tested again before
            // the kind is read from bytes 12 to 15.
            if (frame.type == kCloseWindow && frame.size == 16) kinds.push_back(Int32At(frame.plain, 12));
        }
        return kinds;
    }
};

TEST_F(ClosersTest, EachProcessingModeClosesWithItsOwnNotice) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* process = Window(13057);
    struct Case {
        // The mode does not give the kind by a formula: 0 to 3 map to 5 to 8, but 4 maps to 4 and
        // 11 to 23. Modes 6 and -1 send nothing and still have to close the window.
        int mode;
        std::vector<int> kinds;
    } cases[] = {{0, {5}},   {1, {6}},   {2, {7}},   {3, {8}}, {4, {4}}, {11, {23}},
                 {12, {24}}, {13, {35}}, {24, {41}}, {6, {}},  {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The previous case left the window hidden and the state reset, so each case starts again
        // from a shown window and used values.
        process->Show(1);
        scene->m_nProcessMode = c.mode;
        scene->m_nProcessSlot[0] = 7;
        scene->m_dwProcessStart = 100;
        scene->m_bProcessLocked = 1;
        scene->CloseItemServiceWindow();
        EXPECT_EQ(NoticeKinds(sink.Drain()), c.kinds);
        EXPECT_EQ(process->m_bVisible, 0);
        EXPECT_EQ(scene->m_nProcessMode, -1) << "the processing state is reset with or without a notice";
        EXPECT_EQ(scene->m_nProcessSlot[0], -1);
        EXPECT_EQ(scene->m_dwProcessStart, 0u);
        EXPECT_EQ(scene->m_bProcessLocked, 0);
    }
}

TEST_F(ClosersTest, ModeFiveClosesOnlyTheWorkWindowAndTheMountWindowSendsItsKindAlone) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* process = Window(13057);
    SPanel* work = Window(13233);
    // Mode 5 is the exception to the table above: while it is set, closing acts on work window
    // 13233 and sends that window's notice.
    scene->m_nProcessMode = 5;
    scene->m_nProcessSlot[0] = 7;
    scene->m_nItemWork13233Kind = 0;
    scene->m_wServiceItemSlot = 12;
    scene->CloseItemServiceWindow();
    EXPECT_EQ(NoticeKinds(sink.Drain()), std::vector<int>{17});
    EXPECT_EQ(work->m_bVisible, 0);
    EXPECT_EQ(scene->m_nItemWork13233Kind, -1);
    EXPECT_EQ(scene->m_wServiceItemSlot, -1);
    EXPECT_EQ(scene->m_nProcessMode, 5) << "the processing state stays";
    EXPECT_EQ(scene->m_nProcessSlot[0], 7);

    // A work window of another work type closes silently.
    process->Show(1);
    work->Show(1);
    // Only the work kind differs from the first call, where kind 0 sent notice 17.
    scene->m_nItemWork13233Kind = 3;
    scene->CloseItemServiceWindow();
    EXPECT_TRUE(sink.Drain().empty());

    // The mount window with the processing window closed.
    SPanel* mount = Window(19488);
    scene->m_nProcessMode = 1;
    scene->CloseItemServiceWindow();
    // With the processing window shown, mode 1 would send kind 6. Here only the mount window's 24
    // arrives, yet the processing mode is reset all the same.
    EXPECT_EQ(NoticeKinds(sink.Drain()), std::vector<int>{24});
    EXPECT_EQ(mount->m_bVisible, 0);
    EXPECT_EQ(scene->m_nProcessMode, -1);
}

TEST_F(ClosersTest, TheDescriptionWindowTellsItsModeOnce) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* window = Window(11953);
    scene->m_nWnd11953Mode = 5;
    scene->CloseWindow11953();
    // The window is shown again but its mode is already -1 from the first closing. The second call
    // therefore hides it without a second notice.
    window->Show(1);
    scene->CloseWindow11953();
    EXPECT_EQ(NoticeKinds(sink.Drain()), std::vector<int>{16});
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(scene->m_nWnd11953Mode, -1);
}

TEST_F(ClosersTest, ClosingEverythingIsRefusedWhileAResultIsPendingAndStopsAtAnAnimatingWindow) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    scene->m_pWnd9217 = Window(9217);
    scene->m_pInventoryWnd = Window(29585);
    scene->m_pItemWnd27008 = Window(27008);
    scene->m_pItemWnd28999 = Window(28999);
    scene->m_pItemWnd28673 = Window(28673);

    for (int pending : {0, 1}) {
        SCOPED_TRACE(pending);
        // One of the two start times is set per pass, which proves that either alone blocks the
        // closing.
        scene->m_dwProcessStart = pending == 0 ? 500 : 0;
        scene->m_dwTimedActionStart = pending == 1 ? 500 : 0;
        // A return of 0 means refused: no message goes out and no window changes.
        EXPECT_EQ(scene->CloseAllWindows(), 0);
        EXPECT_TRUE(sink.Drain().empty());
        EXPECT_EQ(scene->m_pWnd9217->m_bVisible, 1);
        EXPECT_EQ(scene->m_pInventoryWnd->m_bVisible, 1);
    }
    // The last pass left only this start time set; clearing it lifts the refusal.
    scene->m_dwTimedActionStart = 0;

    // 28999's result still animates: steps 1 to 14 run, the rest stays open.
    scene->m_dwItemWnd28999ResultTime = 700;
    scene->m_wItemWnd27008Slot = 4;
    // 1 says that the closing ran, not that everything is closed, since 28999 and 28673 are still
    // open afterwards.
    EXPECT_EQ(scene->CloseAllWindows(), 1);
    // The single notice belongs to 9217. Window 27008 closes and gives up its slot without telling
    // the server.
    EXPECT_EQ(NoticeKinds(sink.Drain()), std::vector<int>{1});
    EXPECT_EQ(scene->m_pWnd9217->m_bVisible, 0);
    EXPECT_EQ(scene->m_pInventoryWnd->m_bVisible, 0);
    EXPECT_EQ(scene->m_pItemWnd27008->m_bVisible, 0);
    EXPECT_EQ(scene->m_wItemWnd27008Slot, -1);
    EXPECT_EQ(scene->m_pItemWnd28999->m_bVisible, 1);
    EXPECT_EQ(scene->m_pItemWnd28673->m_bVisible, 1);

    // Without the result 28999 closes and the run ends there.
    scene->m_dwItemWnd28999ResultTime = 0;
    scene->m_nItemWnd28999Slots[1] = 9;
    // The same call again now gets as far as 28999, sends its kind 40 and stops, so 28673 would
    // need one more call.
    EXPECT_EQ(scene->CloseAllWindows(), 1);
    EXPECT_EQ(NoticeKinds(sink.Drain()), std::vector<int>{40});
    EXPECT_EQ(scene->m_nItemWnd28999Slots[1], -1);
    EXPECT_EQ(scene->m_pItemWnd28673->m_bVisible, 1);
}

TEST_F(ClosersTest, AnOpenMailboxRunsTheWholeClosingOnceMore) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* mailbox = Window(17297);
    scene->m_pItemWnd28999 = Window(28999);
    scene->m_pItemWnd28673 = Window(28673);
    scene->m_wItemWnd28673Slot = 3;
    scene->m_wItemWnd28673Value = 2;
    // The inner run stops at 28999; the outer one goes on past it and closes 28673 too.
    EXPECT_EQ(scene->CloseAllWindows(), 1);
    // The order shows the nesting: 40 comes from the inner run, which ends at 28999, and 38 from
    // the outer run once it reaches 28673.
    EXPECT_EQ(NoticeKinds(sink.Drain()), (std::vector<int>{40, 38}));
    EXPECT_EQ(mailbox->m_bVisible, 0);
    EXPECT_EQ(scene->m_pItemWnd28673->m_bVisible, 0);
    // The two fields have different empty values, -1 for the slot and 0 for the value.
    EXPECT_EQ(scene->m_wItemWnd28673Slot, -1);
    EXPECT_EQ(scene->m_wItemWnd28673Value, 0);
}

TEST_F(ClosersTest, CancellingATradeResetsThePendingOfferAndTellsTheServerOnlyWhenOneIsShown) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    app.m_pObjectManager->m_nTradeValues[0] = 5;
    app.m_pObjectManager->m_nTradeValues[1] = 6;
    // The 0x55 pattern makes untouched bytes recognisable: it has to survive the first cancel and
    // give way to zeros and -1 in the second.
    std::memset(g_PendingTrade, 0x55, sizeof(g_PendingTrade));
    scene->CancelTrade();
    EXPECT_TRUE(sink.Drain().empty());
    // The object manager's trade values are cleared even when no trade window is shown; the rest
    // of the cancelling depends on the window.
    EXPECT_EQ(app.m_pObjectManager->m_nTradeValues[0], 0);
    EXPECT_EQ(app.m_pObjectManager->m_nTradeValues[1], 0);
    EXPECT_EQ(g_PendingTrade[100], 0x55) << "nothing to cancel";

    scene->m_pTradeWnd = Window(9729);
    auto* lock = AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "", 0, 0, nullptr), 9741);
    // The lock and the money text start in a used state so that their reset shows.
    lock->SetSelected(1);
    auto* money = AddControl(new SText(0, "500", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 9734);
    scene->CancelTrade();
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3018);
    EXPECT_EQ(sent[0].size, 16);
    EXPECT_EQ(sent[0].Body(), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(scene->m_pTradeWnd->m_bVisible, 0);
    EXPECT_EQ(lock->m_bSelected, 0);
    EXPECT_STREQ(money->GetText(), "0");
    const std::vector<uint8_t> trade(g_PendingTrade, g_PendingTrade + sizeof(g_PendingTrade));
    // Bytes 12 to 211 are zeroed as a block, while the fields at 212, 216 and 220 become -1,
    // because 0 is not their empty value. The bytes between the checked ranges are left out on
    // purpose of any expectation.
    EXPECT_EQ(std::count(trade.begin() + 12, trade.begin() + 212, 0), 200);
    EXPECT_EQ(Int32At(trade, 212), -1);
    EXPECT_EQ(Int32At(trade, 216), -1);
    EXPECT_EQ(trade[220], 0xFF);
    EXPECT_EQ(trade[221], 0xFF);
    EXPECT_EQ(std::count(trade.begin() + 224, trade.begin() + 232, 0), 8);
    EXPECT_EQ(trade[234], 0);
    EXPECT_EQ(trade[235], 0);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(ClosersTest, PremiumRowsSortByKeyAndDirectionAndTiesKeepTableOrder) {
    auto item = [](int index, int price, int discount, const char* name, int order) {
        PremiumItemRecord& record = g_PremiumItem[index];
        record.nPrice = price;
        record.sDiscount = static_cast<int16_t>(discount);
        std::snprintf(record.szName, sizeof(record.szName), "%s", name);
        record.sContentSecond[0] = static_cast<int16_t>(order);
    };
    item(1, 1000, 15, "beta", 3);
    item(2, 900, 0, "alpha", 1);
    // 0xE0 is negative where char is signed, and would then sort before "alpha". The escape ends
    // at the g, which is no hexadecimal digit.
    item(3, 850, 0, "\xE0gamma", 2);
    // Row 4 repeats row 2 in price, name and order, so the two tie under every key.
    item(4, 900, 0, "alpha", 1);
    auto sorted = [](int key, int flag) {
        // The comparison takes only two rows; key and direction reach it through these globals and
        // must be set before sorting.
        g_nCashShopSortKey = key;
        g_bCashShopSortFlag = flag;
        // The rows start in reverse order. A stable sort would keep 4 before 2 if the comparison
        // called them equal, so a result of 2 before 4 shows that the comparison itself falls back
        // to the table index.
        std::vector<int> rows = {4, 3, 2, 1};
        std::stable_sort(rows.begin(), rows.end(),
                         [](const int& a, const int& b) { return CompareCashShopRows(&a, &b) < 0; });
        return rows;
    };
    // 1000 less 15 % sorts as 850, tied with row 3: the table order decides.
    EXPECT_EQ(sorted(2, 0), (std::vector<int>{1, 3, 2, 4}));
    // Flag 1 puts the higher price first, 900 before 850, but leaves ties in ascending table
    // order: the direction does not apply to them.
    EXPECT_EQ(sorted(2, 1), (std::vector<int>{2, 4, 1, 3}));
    // Names as unsigned bytes: the high byte sorts last ascending.
    EXPECT_EQ(sorted(1, 1), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(sorted(1, 0), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(sorted(3, 0), (std::vector<int>{2, 4, 3, 1}));
    // With a key that names no column each pair counts as a tie, which leaves plain table order.
    EXPECT_EQ(sorted(9, 0), (std::vector<int>{1, 2, 3, 4}));
    // Missing rows compare as equal instead of being read.
    EXPECT_EQ(CompareCashShopRows(nullptr, nullptr), 0);
    // Covers records 0 to 4, all that this test wrote; the sort globals are put back as well.
    std::memset(g_PremiumItem, 0, sizeof(PremiumItemRecord) * 5);
    g_nCashShopSortKey = g_bCashShopSortFlag = 0;
}

TEST_F(ClosersTest, TheAmountDialogIsLaidOutForItsDigitsLabelAndMaximum) {
    SPanel* dialog = Window(8321);
    dialog->SetSize(200, 100);
    auto* text = new SText(0, "", 0xFFFFFFFF, 10, 20, 150, 14, 0, 0, 0, 0);
    auto* label = new SText(0, "old", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0);
    auto* field = new SEditableText(0, "123", 20, 0, 0xFFFFFFFF, 0, 60, 10, 10, 0, 0, 0, 0);
    SPanel* button = new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0);
    for (SControl* control : std::vector<SControl*>{text, label, field, button}) dialog->AddChild(control);
    scene->m_pAmountDlg = dialog;
    scene->m_pAmountControls[1] = text;
    // The dialog's controls are reached through these fixed places, with index 1 the text, 2 the
    // label, 3 the input field and 4 the button.
    scene->m_pAmountControls[2] = label;
    scene->m_pAmountControls[3] = field;
    scene->m_pAmountControls[4] = button;

    // No label text is given; the null pointer must clear the "old" label, and the previous input
    // "123" goes too.
    scene->LayoutAmountDialog(9, nullptr, 0, 0);
    EXPECT_STREQ(field->GetText(), "");
    EXPECT_EQ(field->m_sMaxLength, 9);
    EXPECT_STREQ(label->GetText(), "");
    // The field is centred with 6 pixels per digit: 9 digits take 54, so it starts at (200 - 54) /
    // 2 = 73.
    EXPECT_EQ(field->m_sX, (200 - 54) / 2);
    EXPECT_EQ(field->m_sW, 70);
    EXPECT_EQ(field->m_sH, 20);
    EXPECT_EQ(button->m_bVisible, 0);

    scene->LayoutAmountDialog(4, "Amount", 1, 50);
    EXPECT_STREQ(label->GetText(), "Amount");
    EXPECT_EQ(label->m_sX, 10);
    // The label goes directly under the text, at 20 + 14 = 34, and takes over the text's left edge
    // and width.
    EXPECT_EQ(label->m_sY, 34);
    EXPECT_EQ(label->m_sW, 150);
    // Four digits take 24 pixels, which gives (200 - 24) / 2 = 88. The button follows at 88 + 24 +
    // 20 = 132.
    EXPECT_EQ(field->m_sX, 88);
    EXPECT_EQ(button->m_bVisible, 1);
    EXPECT_EQ(button->m_sX, 88 + 24 + 20);
    EXPECT_EQ(button->m_sY, 60);
    EXPECT_EQ(scene->m_AmountDialog.nMaximum, 50);

    // A label beside the field moves the field past it.
    scene->LayoutAmountDialog(4, "Gold", 0, 0);
    EXPECT_EQ(label->m_sX, 8);
    EXPECT_EQ(label->m_sY, 60);
    EXPECT_EQ(label->m_sW, 42);
    // The field now starts at 28 instead of the centred 88 it had with the same four digits.
    EXPECT_EQ(field->m_sX, 6 * 4 + 4);
    EXPECT_EQ(button->m_bVisible, 0);
}

// The type of each message and, for the close-window notice, its kind (-1 for other messages).
std::vector<std::pair<int, int>> Messages(const std::vector<test_support::PeerFrame>& sent) {
    std::vector<std::pair<int, int>> out;
    // The kind is read only from close-window notices. Other messages may end before byte 16, so
    // reading there would go past their data.
    for (const test_support::PeerFrame& frame : sent)
        out.emplace_back(frame.type, frame.type == kCloseWindow ? Int32At(frame.plain, 12) : -1);
    return out;
}

TEST_F(ClosersTest, SingleClosersTellTheirKindOnlyWhenTheirWindowWasShown) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    // Windows start hidden; the loop below shows and hides them as each case requires.
    scene->m_pWnd10833 = Window(10833, false);
    scene->m_pWnd9217 = Window(9217, false);
    Window(17153, false);
    Window(14849, false);
    Window(29597, false);
    Window(10512, false);
    Window(21841, false);
    struct Case {
        const char* name;
        int window;
        // The closing is a function rather than a plain method pointer, so a case can set the
        // scene state it needs just before the call.
        std::function<void(JFieldScene&)> close;
        std::vector<std::pair<int, int>> shown;
        std::vector<std::pair<int, int>> hidden;
    } cases[] = {
        {"auction", 17153, [](JFieldScene& s) { s.CloseWindow17153(); }, {{kCloseWindow, 26}}, {}},
        {"10833",
         10833,
         [](JFieldScene& s) { s.CloseWindow10833(); },
         {{0x3C2F, -1}, {kCloseWindow, 10}},
         {}},
        {"10833 silent",
         10833,
         [](JFieldScene& s) {
             // The silent flag suppresses only the 0x3C2F message; the close-window notice is
             // still sent.
             s.m_bWnd10833Silent = 1;
             s.CloseWindow10833();
         },
         {{kCloseWindow, 10}},
         {}},
        {"Pran slots", 14849, [](JFieldScene& s) { s.CloseWindow14849(); }, {{kCloseWindow, 2}}, {}},
        {"NPC menu", 29597, [](JFieldScene& s) { s.CloseWindow29597(); }, {{kCloseWindow, 28}}, {}},
        {"9217", 9217, [](JFieldScene& s) { s.CloseWindow9217(); }, {{kCloseWindow, 1}}, {}},
        {"trainer 11",
         10512,
         [](JFieldScene& s) {
             // The NPC menu kind chooses the notice: 11 gives 29, 14 gives 30, and 3 closes the
             // window without one. The window shown is 10512, although the method is named after
             // 10241.
             s.m_cNpcMenuKind = 11;
             s.CloseWindow10241();
         },
         {{kCloseWindow, 29}},
         {}},
        {"trainer 14",
         10512,
         [](JFieldScene& s) {
             s.m_cNpcMenuKind = 14;
             s.CloseWindow10241();
         },
         {{kCloseWindow, 30}},
         {}},
        {"trainer 3",
         10512,
         [](JFieldScene& s) {
             s.m_cNpcMenuKind = 3;
             s.CloseWindow10241();
         },
         {},
         {}},
        {"service 21841",
         21841,
         [](JFieldScene& s) { s.CloseWindow21841(); },
         {{kCloseWindow, 7}},
         {{kCloseWindow, 7}}},
        {"kind 34",
         0,
         [](JFieldScene& s) { EXPECT_EQ(s.SendCloseNotice34(), 1); },
         {{kCloseWindow, 34}},
         {{kCloseWindow, 34}}},
        {"0x2025",
         0,
         [](JFieldScene& s) { EXPECT_EQ(s.SendRequest2025(), 1); },
         {{0x2025, -1}},
         {{0x2025, -1}}},
    };
    for (const Case& c : cases) {
        // The cases marked with window 0 have nothing to show or hide. Like 21841, they are
        // expected to send the same message in both passes.
        SCOPED_TRACE(c.name);
        // The shown pass comes first, so the hidden pass also proves that a second closing stays
        // quiet where the table expects no message.
        for (bool shown : {true, false}) {
            SControl* window = c.window != 0 ? scene->ControlById(c.window) : nullptr;
            if (window != nullptr) window->Show(shown ? 1 : 0);
            c.close(*scene);
            EXPECT_EQ(Messages(sink.Drain()), shown ? c.shown : c.hidden);
            if (window != nullptr) {
                EXPECT_EQ(window->m_bVisible, 0);
            }
        }
        // The flag outlives its case and is cleared here, so that later cases start without it.
        scene->m_bWnd10833Silent = 0;
    }
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(ClosersTest, TheRelicWindowsCloseTogetherAndThePremiumShopSaysSo) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* sub = Window(17999);
    SPanel* work = Window(17990);
    SPanel* materials = Window(18022);
    SPanel* relic = Window(17969);
    scene->m_pInventoryWnd = Window(29585);
    scene->m_wRelicWorkValue = 3;
    scene->m_nRelicWnd17990Value = 8;
    // Closing the sub window takes the other three relic windows and the inventory with it, but
    // the server gets one notice for the whole group.
    scene->CloseWindow17999();
    EXPECT_EQ(Messages(sink.Drain()), (std::vector<std::pair<int, int>>{{kCloseWindow, 22}}));
    for (SControl* window : std::vector<SControl*>{sub, work, materials, relic, scene->m_pInventoryWnd})
        EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(scene->m_wRelicWorkValue, -1);
    EXPECT_EQ(scene->m_nRelicWnd17990Value, 0);

    SPanel* shop = Window(17473);
    EXPECT_TRUE(scene->PremiumShopOpen());
    scene->ClosePremiumShop();
    EXPECT_FALSE(scene->PremiumShopOpen());
    EXPECT_EQ(shop->m_bVisible, 0);
    // The shop reports its closing with a message type of its own, not with a close-window notice.
    EXPECT_EQ(Messages(sink.Drain()), (std::vector<std::pair<int, int>>{{0x200A, -1}}));
}

TEST_F(ClosersTest, ClosingEverythingAndResettingAlsoClosesTheOwnWindows) {
    scene->m_pCharacterWnd = Window(8449);
    // These windows have no scene member set here, so the closing has to find them by id, as the
    // check below does.
    for (int id : {14081, 11793, 16641, 12289, 15185, 11921, 10065}) Window(id);
    // The active window is one of those being closed; left in place, the container would go on
    // pointing at a hidden window.
    scene->m_pControlContainer->m_pActiveWindow = scene->m_pCharacterWnd;
    EXPECT_EQ(scene->CloseAllAndReset(), 1);
    EXPECT_EQ(scene->m_pCharacterWnd->m_bVisible, 0);
    for (int id : {14081, 11793, 16641, 12289, 15185, 11921, 10065}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(scene->ControlById(id)->m_bVisible, 0);
    }
    EXPECT_EQ(scene->m_pControlContainer->m_pActiveWindow, nullptr);
}

TEST_F(ClosersTest, ANewSceneStartsWithEmptyTransactionsAndOwnEffectsAreReleased) {
    // A second scene next to the fixture's own, examined straight after construction and before
    // any method has run.
    const JFieldScene fresh;
    EXPECT_EQ(fresh.m_nProcessMode, -1);
    EXPECT_EQ(Int32At(std::vector<uint8_t>(g_PendingTrade, g_PendingTrade + 240), 212), -1);
    for (int entry = 0; entry < kRequest3019Entries; ++entry) {
        int16_t first = 0;
        // Entries lie kRequest3019EntrySize bytes apart behind a leading part of
        // kRequest3019EntryOffset bytes. A first 16-bit field of -1 marks an entry as empty, since
        // 0 would not.
        std::memcpy(&first, fresh.m_Request3019 + kRequest3019EntryOffset + entry * kRequest3019EntrySize, 2);
        EXPECT_EQ(first, -1);
    }
    scene->m_wSelfEffects[0] = 3;
    // A negative handle is put next to a valid one: 3 has to be released and zeroed, while -2 must
    // be passed over and kept.
    scene->m_wSelfEffects[5] = -2;
    scene->m_bSelfEffectsOn = 1;
    scene->ReleaseSelfEffects();
    EXPECT_EQ(scene->m_wSelfEffects[0], 0);
    EXPECT_EQ(scene->m_wSelfEffects[5], -2) << "only handles above 0 are released";
    EXPECT_EQ(scene->m_bSelfEffectsOn, 0);
}

}  // namespace
}  // namespace field_core_test
