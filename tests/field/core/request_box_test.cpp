// The request boxes of the world scene: choosing a box (the same type again, no free box),
// countdowns that decline when they run out and switch from minutes to seconds, the code boxes'
// checks, the key reassignment's writes into the key table, and the replies, read by the scripted
// server peer on loopback as the game server would see them.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "field_core_fixture.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "scene/cmsgbox.h"
#include "support/packet_sink.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_core_test {
namespace {

using test_support::PeerFrame;

// Records what the answers ask of the world scene.
class RecordingWorld : public JFieldScene {
public:
    // Keeps only a reference, so the trace has to outlive this world. The fixture's own trace
    // does, since TearDown() destroys the world while the fixture still exists.
    explicit RecordingWorld(Trace& trace) : trace_(trace) {}
    int CloseAllWindows() override {
        trace_.push_back("CloseAllWindows");
        return 1;
    }
    int CloseAllAndReset() override {
        trace_.push_back("CloseAllAndReset");
        return 1;
    }
    int OnEscapeKey() override {
        trace_.push_back("OnEscapeKey");
        return 1;
    }
    void RefreshPartyMatchMembers() override { trace_.push_back("RefreshPartyMatchMembers"); }
    void FinishAnswerPanel(const char* szText) override { trace_.push_back(std::string("Finish ") + szText); }
    void UpdateHotKeyCaption(int nSlot) override { trace_.push_back("Caption " + std::to_string(nSlot)); }
    // Traces the code in decimal with the modifier in the high byte: modifier 3 with key 0x41 is
    // 0x0341 and reads as 833. The box gets row_result back, which is 1 unless a test changes it.
    int SetKeyBindingRow(int nRow, uint16_t wCode) override {
        trace_.push_back("Row " + std::to_string(nRow) + " " + std::to_string(wCode));
        return row_result;
    }
    int row_result = 1;

private:
    Trace& trace_;
};

// The three tables run in parallel: index n names the panel, accept button and decline button of
// box n, the same n that ShowRequest() returns.
constexpr int kBoxes[3] = {18032, 18336, 18652};
constexpr int kAccept[3] = {18041, 18345, 18677};
constexpr int kDecline[3] = {18042, 18346, 18678};

// Builds by hand the controls that the three boxes look up, so the tests drive CMSGBox without a
// layout file. Game state is set through Record() and m_RequestInputs, time moves only through
// Advance(), and results are read from the controls, the trace or the packets at the peer.
class RequestBoxTest : public FieldCoreTest {
protected:
    void SetUp() override {
        FieldCoreTest::SetUp();
        // Each string names its own index, so an expected "T1618" means string 1618 was chosen.
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        // Two entries have to be real formats, because numbers are printed through them; "%%d %%s"
        // is stored as "%d %s", which gives texts such as "30 T78". They are written after the
        // loop, which would otherwise overwrite them.
        std::snprintf(StrDefTable[1110], kStrDefLength, "%%d %%s");
        std::snprintf(StrDefTable[1978], kStrDefLength, "%%d left");
        world = std::make_unique<RecordingWorld>(trace);
        OwnCharacterId = 5;
        Record().nHP = 100;
        Record().cNation = 1;
        // The key test dereferences the global translator, so one has to exist. It is made here
        // only when there is none, and an existing one is left in place.
        if (g_pEventTranslator == nullptr) translator = std::make_unique<EventTranslator>();
        // Each row lists the text lines of one box in the order of m_pLines[box]: index 4 is the
        // countdown and index 6 shows the code to type back. The last id of a row does not follow
        // the run, so the ids are listed and not computed.
        const int lines[3][7] = {{18035, 18036, 18037, 18038, 18039, 18040, 18045},
                                 {18339, 18340, 18341, 18342, 18343, 18344, 18191},
                                 {18655, 18656, 18657, 18658, 18659, 18660, 18681}};
        const int titles[3] = {18033, 18337, 18653};
        const int thirds[3] = {18043, 18347, 18679};
        const int codes[3] = {18044, 18348, 18680};
        for (int i = 0; i < 3; ++i) {
            Add(new SPanel(-1, 0, 0, 300, 135, 0xFF000000, 6, 1, 0), kBoxes[i]);
            Add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 280, 16, 0, 0, 0, 0), titles[i]);
            for (int j = 0; j < 7; ++j) Add(new SMulitColorText("", 0, 20 * j, 280, 16, 0, 0), lines[i][j]);
            for (int id : {kAccept[i], kDecline[i], thirds[i]})
                Add(new SButton(1, -1, 0, 0, 80, 20, 0xFFFFFFFF, 0, "_", 0xFFFFFFFF, 0, nullptr), id);
            Add(new SEditableText(-1, "", 8, 0, 0xFFFFFFFF, 0, 0, 80, 16, 0, 0, 0, 0), codes[i]);
        }
        Add(new SPanel(-1, 0, 0, 340, 200, 0xFF000000, 6, 1, 0), 21792);
        // Comes after all the controls, because the boxes bind them when they are constructed. A
        // control added later is not seen until a new CMSGBox is made, as the item panel test
        // does.
        boxes = std::make_unique<CMSGBox>(world.get());
        now = Tick(0);
    }
    // The boxes point at the world and its controls, so they go before it. The string and skill
    // tables are global and outlive the fixture; they are zeroed so that no text or skill leaks
    // into the next test.
    void TearDown() override {
        boxes.reset();
        world.reset();
        translator.reset();
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        FieldCoreTest::TearDown();
    }
    // Returns the pointer with its own type, so a test can go on using, for example, the SListBox
    // it just added. The id is set first, so the container receives a control that already has it.
    template <typename T>
    T* Add(T* control, int id) {
        control->m_nId = id;
        world->m_pControlContainer->AddControl(control);
        return control;
    }
    bool Shown(int box) { return boxes->m_pBox[box]->m_bVisible != 0; }
    std::string Line(int box, int line) {
        char text[256] = {};
        boxes->m_pLines[box][line]->GetPlainText(text, sizeof(text));
        return text;
    }
    // Row 0 holds the latest notice: the code test reads T1618 there and later T27.
    std::string Notice() { return world->m_pNoticePanel->m_pPlainRows[0]->GetText(); }
    // The step is relative to the current time: 29000 and then 2000 bring the clock to 31000 ms
    // after the start. The result is the new time that UpdateCountdowns() expects.
    DWORD Advance(uint32_t ms) { return now = Tick(ms); }
    // Lays the values out as a packet body does, four bytes each with the lowest first: 300
    // becomes 44, 1, 0, 0. The cast to unsigned makes a negative value come out as its two's
    // complement bytes.
    static std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
        std::vector<uint8_t> out;
        for (int32_t v : values)
            for (int k = 0; k < 4; ++k)
                out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        return out;
    }

    std::unique_ptr<RecordingWorld> world;
    std::unique_ptr<CMSGBox> boxes;
    std::unique_ptr<EventTranslator> translator;
    DWORD now = 0;
};

TEST_F(RequestBoxTest, ATradeRequestTimesOutDeclinedAndAcceptsWithOne) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    EXPECT_EQ(boxes->ShowRequest(0, 7, 0, 0), 0);
    EXPECT_EQ(Line(0, 4), "30 T78");
    EXPECT_EQ(boxes->ShowRequest(0, 9, 1, 0), 0) << "the same type again: the same box";
    EXPECT_EQ(boxes->m_nA[0], 7) << "and nothing changed";
    boxes->UpdateCountdowns(Advance(29000));
    EXPECT_TRUE(Shown(0));
    // 31 s have now passed against the 30 s shown at opening. Running out goes the same way as a
    // refusal: the box closes, its type returns to -1 and a reply of 0 is sent.
    boxes->UpdateCountdowns(Advance(2000));
    EXPECT_FALSE(Shown(0)) << "declined when its time ran out";
    EXPECT_EQ(boxes->m_nType[0], -1);

    EXPECT_EQ(boxes->ShowRequest(0, 7, 0, 0), 0);
    EXPECT_EQ(boxes->OnControlEvent(kAccept[0], 0), 1);
    EXPECT_FALSE(Shown(0));
    const std::vector<PeerFrame> sent = sink.Drain();
    // One frame from the timeout and one from the accept button. Their size of 16 is a 12-byte
    // header plus one 32-bit answer, 0 for declined and 1 for accepted.
    ASSERT_EQ(sent.size(), 2u);
    for (const PeerFrame& frame : sent) {
        EXPECT_EQ(frame.type, 9276);
        EXPECT_EQ(frame.size, 16);
        EXPECT_EQ(frame.sender_id, 5);
    }
    EXPECT_EQ(sent[0].Body(), Ints({0}));
    EXPECT_EQ(sent[1].Body(), Ints({1}));
    // The message after << is evaluated only when the check fails, that is when there is at least
    // one flag, so reading element 0 is valid there.
    EXPECT_TRUE(sink.peer.catalogue_flags.empty()) << sink.peer.catalogue_flags[0];
}

TEST_F(RequestBoxTest, ThreeBoxesAtMostAndTheTopmostClosesFirst) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    EXPECT_EQ(boxes->ShowRequest(0, 1, 0, 0), 0);
    EXPECT_EQ(boxes->ShowRequest(1, 1, 0, 0), 1);
    EXPECT_EQ(boxes->ShowRequest(9, 0, 0, 0), 2);
    // Types 0, 1 and 9 hold the three boxes, so a fourth type gets kNoRequestBox and no open
    // request is pushed out.
    EXPECT_EQ(boxes->ShowRequest(5, 0, 0, 0), kNoRequestBox);
    EXPECT_EQ(boxes->FindSlotByType(1), 1);
    EXPECT_EQ(boxes->FindSlotByType(5), kNoRequestBox);
    // Box 0 goes first although box 1 was opened after it. Closing this way counts as declining,
    // so the server still gets its answer.
    EXPECT_EQ(boxes->CloseTopmost(), 1);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    const std::vector<PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 9276) << "box 0 declined";
    EXPECT_EQ(sent[0].Body(), Ints({0}));
    EXPECT_EQ(boxes->Close(18099), 0) << "not a decline button";
}

TEST_F(RequestBoxTest, ACountdownShowsMinutesUntilAMinuteIsLeft) {
    // A request of type 2 opens only while this value is set; with 0 the same call is refused
    // further down.
    world->m_RequestInputs.nPending2 = 1;
    EXPECT_EQ(boxes->ShowRequest(2, 90, 0, 0), 0);
    EXPECT_EQ(Line(0, 4), "1 T79") << "90 s at opening: one minute";
    boxes->UpdateCountdowns(Advance(29000));
    EXPECT_EQ(Line(0, 4), "1 T79") << "61 s left";
    // Exactly 60 s remain. The switch to seconds includes that moment, while 61 s still divides
    // down to one minute.
    boxes->UpdateCountdowns(Advance(1000));
    EXPECT_EQ(Line(0, 4), "60 T78") << "a minute left shows seconds";

    // Refusals leave the box free.
    boxes->Close(-1, 0);
    world->m_RequestInputs.nPending2 = 0;
    EXPECT_EQ(boxes->ShowRequest(2, 90, 0, 0), kNoRequestBox);
    Record().nHP = 0;
    EXPECT_EQ(boxes->ShowRequest(18645, 0, 100, 0), kNoRequestBox);
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(boxes->m_nType[0], -1);
}

// Three presses give two packets. The press 500 ms after the first send returns 0 and leaves the
// box open; the one at exactly 1000 ms goes through, so the limit is a full second, inclusive.
TEST_F(RequestBoxTest, AnItemRequestIsSentOnceASecond) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    EXPECT_EQ(boxes->ShowRequest(17427, 44, 0, 0), 0);
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1);
    EXPECT_EQ(boxes->ShowRequest(17427, 44, 0, 0), 0);
    Advance(500);
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 0);
    EXPECT_TRUE(Shown(0)) << "a second press within a second keeps the box";
    Advance(500);
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1);
    const std::vector<PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 8201);
    EXPECT_EQ(sent[0].Body(), Ints({44}));
}

TEST_F(RequestBoxTest, CodeBoxesTakeFourDigits) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    EXPECT_EQ(boxes->ShowCodeRequest(17676, 4, 33, 0, 0), 0);
    EXPECT_EQ(boxes->m_pCodeBox[0]->m_bVisible, 1);
    // Right length but one letter, so it is the digit check that refuses it. Nothing is sent and
    // the box stays open for another try.
    boxes->m_pCodeBox[0]->SetText("12a4");
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 0);
    EXPECT_EQ(Notice(), "T1618");
    EXPECT_TRUE(Shown(0));
    boxes->m_pCodeBox[0]->SetText("4321");
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1);
    std::vector<PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 8205);
    EXPECT_EQ(sent[0].size, 24);
    std::vector<uint8_t> body = Ints({33});
    for (char c : std::string("4321")) body.push_back(static_cast<uint8_t>(c));
    // The code field is eight bytes wide: 4 bytes for 33, 4 digits and 4 zero bytes make the
    // 12-byte body, and the header brings the frame to 24.
    body.resize(12);
    EXPECT_EQ(sent[0].Body(), body);

    // The shown code must be typed back.
    world->m_RequestInputs.cStateByte = -1;
    EXPECT_EQ(boxes->ShowCodeRequest(24945, 4, 0, 1000, 0), 0);
    // The box makes up this code itself, so the test reads it instead of expecting a fixed one.
    const std::string code = boxes->m_szCode[0];
    EXPECT_EQ(Line(0, 6), code);
    // Picks a well-formed code that is sure to differ from the shown one, even when that happens
    // to be "0000". The refusal is then about the mismatch, with notice T27 and not T1618.
    boxes->m_pCodeBox[0]->SetText(code == "0000" ? "1111" : "0000");
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 0);
    EXPECT_EQ(Notice(), "T27");
    trace.clear();
    boxes->m_pCodeBox[0]->SetText(code.c_str());
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1);
    EXPECT_THAT(trace, ::testing::ElementsAre("RefreshPartyMatchMembers", "CloseAllAndReset", "OnEscapeKey",
                                              "Finish T2122"));
    // Drain() gives only the frames that arrived since the previous call, so the reply to 17676 is
    // not counted again.
    sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 12435);
    EXPECT_EQ(sent[0].size, 12);

    world->m_RequestInputs.nZoneNumber = 100;
    EXPECT_EQ(boxes->ShowCodeRequest(24945, 4, 0, 1000, 0), kNoRequestBox);
    // End times of any sign from the server: the box opens and its countdown declines it.
    world->m_RequestInputs.nZoneNumber = 0;
    EXPECT_EQ(boxes->ShowCodeRequest(24945, 4, 0, -5, 0), 0);
    // Box 0 is still open with the other type, so this one lands in box 1. INT32_MIN is the
    // extreme end time, where a plain signed subtraction of the current time would overflow.
    EXPECT_EQ(boxes->ShowCodeRequest(24736, 4, 0, INT32_MIN, 0), 1);
    boxes->UpdateCountdowns(Advance(16));
    EXPECT_FALSE(Shown(0)) << "an end in the past";
}

TEST_F(RequestBoxTest, KeyReassignmentMovesTheKeyAndNeverWritesPastTheTable) {
    EventTranslatorState& keys = *g_pEventTranslator;
    auto& in = world->m_RequestInputs;
    in.nKeyPage = 1;  // slots 9 to 26
    in.nHotKeyTarget = 12;
    in.nHotKeySource = 20;
    keys.m_HotKey[20] = {0x41, 3, {}};
    EXPECT_EQ(boxes->ShowRequest(10, 3, 0x41, 0), 0);
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1);
    EXPECT_EQ(keys.m_HotKey[12].byKey, 0x41);
    EXPECT_EQ(keys.m_HotKey[12].byModifier, 3);
    EXPECT_EQ(keys.m_HotKey[20].byKey, 0x41);
    EXPECT_EQ(keys.m_HotKey[20].byModifier, 0) << "the source has no key now";
    EXPECT_THAT(trace, ::testing::ElementsAre("Row 3 833", "Row 11 65", "Caption 20", "Caption 12"));
    EXPECT_EQ(in.nHotKeyTarget, 255);
    EXPECT_EQ(in.nHotKeySource, 255);

    // A second answer with both pending values cleared writes nothing.
    trace.clear();
    EXPECT_EQ(boxes->ShowRequest(10, 3, 0x42, 0), 0);
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1);
    EXPECT_TRUE(trace.empty());
    // A source off the table is never written.
    in.nHotKeyTarget = 30;
    in.nHotKeySource = 400;
    in.nKeyPage = 2;
    EXPECT_EQ(boxes->ShowRequest(10, 1, 0x43, 0), 0);
    EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1);
    EXPECT_EQ(keys.m_HotKey[30].byKey, 0x43);
    // Declining clears the pending source.
    in.nHotKeySource = 7;
    EXPECT_EQ(boxes->ShowRequest(10, 1, 0x43, 0), 0);
    EXPECT_EQ(boxes->OnControlEvent(kDecline[0], 0), 1);
    EXPECT_EQ(in.nHotKeySource, 255);
}

// The item panel shows its item in an item cell (the cell's tooltip and count are the item's): the
// count asked for in mode 1, the id alone for an item the player does not hold; closing it lets go
// of the pending item.
TEST_F(RequestBoxTest, TheItemPanelShowsItsItemInAnItemCell) {
    Add(new SPanel(-1, 0, 0, 200, 120, 0xFF000000, 6, 1, 0), 21889);
    auto* list = Add(new SListBox(-1, 4, 1, 0, 0, 100, 40, 0, 6, 1, 0, 0, -1, -1), 21891);
    Add(new SText(-1, "", 0xFFFFFFFF, 0, 20, 180, 16, 0, 0, 0, 0), 21894);
    Add(new SText(-1, "", 0xFFFFFFFF, 0, 40, 180, 16, 0, 0, 0, 0), 28832);
    // SetUp() built its boxes before the item panel's controls existed, so a new CMSGBox is needed
    // to bind them.
    boxes = std::make_unique<CMSGBox>(world.get());
    std::snprintf(g_ItemList[1500].szName, sizeof(g_ItemList[1500].szName), "Stone");

    // A zeroed instance stands for an item the player does not hold. The cell then has to take its
    // item from the id argument, 1500, and the pending item stays empty.
    const ItemInstance not_held{};
    ASSERT_EQ(boxes->ShowItemRequest(1, &not_held, 1500, 7), 1);
    auto* cell = dynamic_cast<SListBoxIconItem*>(list->GetItem(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_sItemId, 1500);
    ASSERT_NE(cell->m_pCount, nullptr);
    EXPECT_STREQ(cell->m_pCount->GetText(), "7");
    ASSERT_NE(cell->m_pItem, nullptr);
    EXPECT_EQ(cell->m_pItem->wItemId, 1500);
    EXPECT_EQ(app.m_pObjectManager->m_PendingItem.wItemId, 0);

    boxes->OnControlEvent(21892, 0);
    EXPECT_FALSE(boxes->m_pItemPanel->m_bVisible);
    ItemInstance held{};
    held.wItemId = 1500;
    ASSERT_EQ(boxes->ShowItemRequest(0, &held, 1500, 0), 1);
    EXPECT_EQ(app.m_pObjectManager->m_PendingItem.wItemId, 1500);
    boxes->OnControlEvent(21892, 0);
    EXPECT_EQ(app.m_pObjectManager->m_PendingItem.wItemId, 0);
    // The fixture's TearDown() does not clear the item table, so the test restores the entry it
    // named.
    std::memset(&g_ItemList[1500], 0, sizeof(g_ItemList[1500]));
}

TEST_F(RequestBoxTest, RepliesCarryTheirValuesWhereTheServerReadsThem) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    auto& in = world->m_RequestInputs;
    // Fills the buffer to its last byte with no terminator, so the reply has to copy a fixed
    // length: 120 bytes after the 4-byte id, 136 with the header.
    std::memset(in.szText, 'x', sizeof(in.szText));
    in.byValues[0] = 9;
    const uint8_t digits[4] = {1, 2, 3, 4};
    std::memcpy(in.byDigits, digits, 4);
    std::snprintf(in.szName, sizeof(in.szName), "AVeryLongNameIndeed");
    struct Case {
        int type, a, b;
        uint16_t reply, size;
    } cases[] = {
        {5, 7, 9, 8218, 20},      {7, 7, 9, 12317, 24},    {18216, 7, 0, 8214, 136},
        {28813, 0, 0, 15482, 24}, {11, 300, 0, 12480, 48},
    };
    // Each box is answered before the next opens, which frees slot 0 again; that is why every case
    // expects slot 0 and the frames arrive in table order.
    for (const Case& c : cases) {
        ASSERT_EQ(boxes->ShowRequest(c.type, c.a, c.b, 0), 0) << c.type;
        EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1) << c.type;
    }
    boxes->ShowInfo(17492, 0, 0x1234, 0x0567);
    EXPECT_EQ(boxes->OnControlEvent(21803, 0), 1);
    const std::vector<PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 6u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(sent[i].type, cases[i].reply);
        EXPECT_EQ(sent[i].size, cases[i].size) << cases[i].reply;
    }
    EXPECT_EQ(sent[0].Body(), Ints({9, 7})) << "B, then A";
    EXPECT_EQ(sent[1].Body(), Ints({7, 9, 0}));
    EXPECT_EQ(sent[2].Body(), [] {
        std::vector<uint8_t> body = Ints({7});
        body.insert(body.end(), 120, 'x');
        return body;
    }());
    // The digits 1, 2, 3, 4 are sent as the number 1234, which is 0x04D2, low byte first. It sits
    // two bytes into the body, and the leading 9 is byValues[0].
    EXPECT_EQ(sent[3].Body(), std::vector<uint8_t>({9, 0, 0xD2, 0x04, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "1234 at +14";
    EXPECT_EQ(sent[4].plain[30], 44);
    EXPECT_EQ(sent[4].plain[31], 1) << "skill 300 at +30";
    EXPECT_EQ(sent[5].type, 12374);
    EXPECT_EQ(sent[5].size, 32);
    EXPECT_EQ(std::vector<uint8_t>(sent[5].plain.begin() + 12, sent[5].plain.begin() + 16),
              std::vector<uint8_t>({0x34, 0x12, 0x67, 0x05}));
    // The string is read up to its first zero byte, so this also checks the terminator: 15
    // characters and a zero fill the 16 bytes from +16 to the frame's end at 32.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[5].plain.data()) + 16), "AVeryLongNameIn")
        << "at most 15 characters, terminated";
    EXPECT_TRUE(sink.peer.catalogue_flags.empty()) << sink.peer.catalogue_flags[0];
}

// Every answer whose bytes no other test reads: its reply type, size and the fields after the
// header, byte for byte, so a field written one place off fails.
TEST_F(RequestBoxTest, EveryAnswerSendsItsTypeWithItsFieldsInPlace) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    auto& in = world->m_RequestInputs;
    in.nPending2 = 1;
    in.nListPage = 1;
    in.sListIds[2] = 0x0304;
    in.sListIds[7] = 0x1234;
    const int16_t values[6] = {-2, 300, 3, 4, 5, 6};
    std::memcpy(in.sValues, values, sizeof(values));
    const uint8_t bytes[6] = {9, 1, 2, 3, 4, 5};
    std::memcpy(in.byValues, bytes, sizeof(bytes));
    in.bySlot = 17;
    Record().BagPage[0].wItemId = 1;  // room in the bag for 12049
    using Bytes = std::vector<uint8_t>;
    struct Case {
        int type, a, b, c;
        uint16_t reply, size;
        Bytes body;
    };
    const Case cases[] = {
        {1, 0, 0, -1, 9279, 16, Ints({1})},
        {2, 0, 0, -1, 8215, 12, {}},
        {3, 2, 0, -1, 9295, 16, Ints({0x1234})},
        {4, 2, 0, -1, 9296, 16, Ints({0x1234})},
        {16, 7, 9, -1, 8234, 20, Ints({9, 7})},
        {6, 7, 0, -1, 12291, 12, {}},
        {13, 0, 0, -1, 15466, 16, Ints({1})},
        {10750, 0, 0, -1, 15451, 12, {}},
        {11145, 7, 0, -1, 15419, 16, Ints({7})},
        {12049, 7, 9, 11, 12303, 24, Ints({11, 7, 9})},
        {15455, 7, 9, -1, 15455, 20, Ints({7, 9})},
        {15456, 0, 0, -1, 15456, 12, {}},
        {18197, 2, 9, -1, 12317, 24, Ints({1, 9, 0x0304})},
        {18299, 0, 0, -1, 15422, 16, Ints({0})},
        {18300, 0, 1, -1, 15422, 16, Ints({1})},
        {18354, 0, 0, -1, 12379, 20, Ints({-2, 300})},
        {18645, 0, 60, -1, 8217, 12, {}},
        {20798, 0, 0, -1, 12383, 24, {0xFE, 0xFF, 0x2C, 0x01, 3, 0, 4, 0, 5, 0, 6, 0}},
        {27029, 0, 0, -1, 12428, 20, {9, 1, 2, 3, 4, 5, 0, 0}},
        {28697, 0, 0, -1, 12448, 16, {9, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(boxes->ShowRequest(c.type, c.a, c.b, 0), 0) << c.type;
        if (c.c != -1) boxes->m_nC[0] = c.c;
        EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1) << c.type;
    }
    // The world state 2 of the combination confirmations: sub-kind 3, the slot, source 1.
    in.nWorldState = 2;
    for (int type : {28849, 28991}) {
        ASSERT_EQ(boxes->ShowRequest(type, 0, 0, 0), 0) << type;
        EXPECT_EQ(boxes->OnAnswer(kAccept[0]), 1) << type;
    }
    // The third button of the death box: an item use of A.
    ASSERT_EQ(boxes->ShowRequest(6, 7, 0, 1), 0);
    EXPECT_EQ(boxes->OnControlEvent(18043, 0), 1);

    const std::vector<PeerFrame> sent = sink.Drain();
    std::string types;
    for (const PeerFrame& frame : sent) types += std::to_string(frame.type) + " ";
    ASSERT_EQ(sent.size(), std::size(cases) + 3) << types;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(sent[i].type, cases[i].reply) << cases[i].type;
        EXPECT_EQ(sent[i].size, cases[i].size) << cases[i].type;
        EXPECT_EQ(sent[i].Body(), cases[i].body) << cases[i].type;
    }
    const Bytes combine = {3, 0, 0, 0, 17, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(sent[std::size(cases)].type, 16175);
    EXPECT_EQ(sent[std::size(cases)].Body(), combine);
    EXPECT_EQ(sent[std::size(cases) + 1].type, 16179);
    EXPECT_EQ(sent[std::size(cases) + 1].Body(), combine);
    EXPECT_EQ(sent[std::size(cases) + 2].type, 12317);
    EXPECT_EQ(sent[std::size(cases) + 2].Body(), Ints({1, 7, 0}));
    EXPECT_TRUE(sink.peer.catalogue_flags.empty()) << sink.peer.catalogue_flags[0];
}

}  // namespace
}  // namespace field_core_test
