// The timed prompt (one at a time, its countdown, who may ask what), its cancellation, the kept
// confirmation prompt, the pending requester's name and the item result displays.
#include <gmock/gmock.h>

#include <climits>
#include <cstring>

#include "data/item_record.h"
#include "render/jfont.h"
#include "small_message_fixture.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;

constexpr uint16_t kPrompt = 0x3036;
constexpr uint16_t kBob = 7;

// Bob stands near the own character as the requester. The windows 8337, 8342 and 8346 start
// hidden, so a visible one later proves that a message showed it.
class PromptTest : public SmallMessageTest {
protected:
    void SetUp() override {
        SmallMessageTest::SetUp();
        test_support::SpawnFields bob = Near(kBob);
        bob.name = "bob";
        Spawn(bob);
        ASSERT_NE(Find(kBob), nullptr);
        progress = AddControl(NewPanel(), 8337);
        progress->Show(0);
        panel = AddControl(NewPanel(), 8342);
        panel->Show(0);
        for (int id : {8338, 8339, 8316, 8348, 8349, 8350, 8448, 9736}) AddText(id);
        icon = AddControl(NewPanel(), 8347);
        result = AddControl(NewPanel(), 8346);
        result->Show(0);
        // The doubled percent sign leaves "%s asks" in the table, which the handler fills with the
        // requester's name: bob gives "bob asks".
        std::snprintf(StrDefTable[259], kStrDefLength, "%%s asks");
        // Drops the calls recorded while setting up, so that a test comparing the list sees just
        // those its own messages caused.
        items->TakeCalls();
    }
    void TearDown() override {
        // This global outlives the fixture; left at bob's id it would reach the next test.
        g_sPendingPranId = 0;
        SmallMessageTest::TearDown();
    }
    // The message carries three 32-bit values in this order: requester, seconds, kind.
    void Ask(int32_t requester, int32_t seconds, int32_t kind) {
        Deliver(ts::Int32Message(kPrompt, {requester, seconds, kind}));
    }
    // Ends a prompt by hand, without the cancel message. A running prompt makes the handler ignore
    // the next one, so a test that asks repeatedly calls this in between.
    void EndPrompt() {
        world->m_dwTimedActionStart = 0;
        progress->Show(0);
    }

    SPanel* progress = nullptr;
    SPanel* panel = nullptr;
    SPanel* icon = nullptr;
    SPanel* result = nullptr;
};

TEST_F(PromptTest, APromptRunsAloneAndCountsItsSecondsDown) {
    // Seconds become milliseconds: 3 gives 3000. Each negative count gives -1, even INT_MIN, and
    // INT_MAX stays INT_MAX, since multiplying either by 1000 would overflow 32 bits.
    const struct {
        int32_t seconds;
        int32_t length;
    } cases[] = {{3, 3000}, {-5, -1}, {INT_MIN, -1}, {0, 0}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        EndPrompt();
        SetGameTime(5000);
        Ask(kBob, c.seconds, 1);
        EXPECT_EQ(world->m_nTimedActionLength, c.length) << c.seconds;
        EXPECT_EQ(world->m_dwTimedActionStart, 5000u);
        // 12342 is 0x3036, the number of the prompt message itself.
        EXPECT_EQ(world->m_nTimedActionType, 12342);
        EXPECT_EQ(world->m_nTimedActionValues[0], kBob);
        EXPECT_TRUE(progress->m_bVisible);
    }
    // The last prompt of the loop is still running here, and its kind 1 chose the texts 293 and
    // 294.
    EXPECT_EQ(TextOf(8338), "T293");
    EXPECT_EQ(TextOf(8339), "T294");
    SetGameTime(6000);
    // Asked a second later with another kind, this one must change neither the start time of 5000
    // nor the text of the first.
    Ask(kBob, 9, 2);
    EXPECT_EQ(world->m_dwTimedActionStart, 5000u) << "a second prompt is ignored";
    EXPECT_EQ(TextOf(8339), "T294");
}

// Kinds 1 and 2 are asked although one side is busy, while kind 0 is refused when either side is.
// Kind 9 is refused when the own character is busy.
TEST_F(PromptTest, WhoIsBusyDecidesWhichKindsAreAsked) {
    const struct {
        int requester_busy, own_busy;
        int32_t kind;
        bool asked;
    } cases[] = {{1, 0, 1, true}, {1, 0, 0, false}, {0, 1, 0, false}, {0, 0, 0, true},
                 {0, 1, 2, true}, {0, 1, 9, false}, {0, 0, 11, true}};
    for (const auto& c : cases) {
        EndPrompt();
        // Idle is -1, so 0 already counts as an interaction; the own character's busy value below
        // tests that edge.
        Find(kBob)->m_nInteraction = c.requester_busy ? 3 : -1;
        own->m_nInteraction = c.own_busy ? 0 : -1;
        Ask(kBob, 3, c.kind);
        EXPECT_EQ(progress->m_bVisible != 0, c.asked) << c.kind << " " << c.requester_busy << c.own_busy;
    }
    // The table's last row leaves the kind 11 prompt showing, so its label has to be read before
    // the next prompt replaces it.
    EXPECT_EQ(TextOf(8339), "") << "kind 11 has no texts";
    EndPrompt();
    Find(kBob)->m_nInteraction = -1;
    own->m_nInteraction = -1;
    // Rows above have already asked with kind 0, so the sound is compared with the count before
    // this prompt, not with a fixed number.
    const int calls = FlatSounds(65);
    Ask(kBob, 3, 0);
    EXPECT_EQ(TextOf(8338), "bob asks");
    EXPECT_EQ(FlatSounds(65), calls + 1) << "kind 0 calls for attention";
    EXPECT_EQ(own->m_nMotion, 66);
}

TEST_F(PromptTest, KindFourFromTheEscapingRequesterClosesWindowsFirst) {
    test_support::SpawnFields npc = Near(2342);
    Spawn(npc);
    Ask(2342, 4, 4);
    // The windows are closed through a single escape key call, which the recorded list shows; the
    // prompt itself still runs, for 4 seconds or 4000 ms.
    EXPECT_THAT(items->TakeCalls(), ElementsAre("OnEscapeKey()"));
    EXPECT_EQ(world->m_byPromptEscaped, 1);
    EXPECT_EQ(world->m_bPromptFollowUp, 1);
    EXPECT_EQ(world->m_nTimedActionLength, 4000);
}

TEST_F(PromptTest, ACancelledPromptStopsItsSoundAndStandsTheCharacterUp) {
    // Kind 0 is refused while the own character is busy, and it is the kind that starts sound 65
    // and motion 66, which the cancellation must undo.
    own->m_nInteraction = -1;
    Ask(kBob, 3, 0);
    ASSERT_EQ(FlatSounds(65), 1);
    Deliver(ts::HeaderOnly(0x303A));
    EXPECT_EQ(FlatSounds(65), 0);
    EXPECT_NE(own->m_nMotion, 66) << "back to the standing motion";
    EXPECT_EQ(world->m_dwTimedActionStart, 0u);
    EXPECT_FALSE(progress->m_bVisible);
}

TEST_F(PromptTest, TheConfirmationPromptIsKeptAndAskedOrClosed) {
    std::snprintf(StrDefTable[122], kStrDefLength, "pay %%d for %%d?");
    std::vector<int32_t> values = {1, 300, 4};
    // Nine values of 4 bytes after the 12-byte header make 48 bytes, so the comparison below
    // covers the whole message, header included.
    for (int32_t v = 0; v < 6; ++v) values.push_back(100 + v);
    const std::vector<uint8_t> message = ts::Int32Message(0x3041, values);
    Deliver(message);
    EXPECT_EQ(std::memcmp(world->m_KeptPrompt, message.data(), 48), 0);
    EXPECT_EQ(world->m_bPromptKept, 1);
    // 12353 is 0x3041: the message box remembers which message it answers.
    EXPECT_EQ(world->MessageBoxPurpose(), 12353);
    EXPECT_STREQ(world->m_pMessageBox->m_pYesButton->m_Sprite.szCaption, "T123");
    // Clears the purpose of the first box, so that a second box would be noticed if kind 2 opened
    // one.
    world->SetMessageBoxPurpose(0);
    Deliver(ts::Int32Message(0x3041, {2, 0, 0}));
    EXPECT_EQ(world->MessageBoxPurpose(), 0) << "other kinds ask nothing";
}

TEST_F(PromptTest, TheGuildNamePromptOpensTheTypedDialogAndSendsTheTypedName) {
    auto* dialog = AddControl(NewPanel(), 10961);
    dialog->Show(0);
    for (int id = 10962; id <= 10971; ++id) AddText(id);
    SText* input = AddText(10972);
    std::snprintf(StrDefTable[122], kStrDefLength, "pay %%d for %%d?");
    // The first value, 0, selects the typed dialog, where 1 in the test above selected the message
    // box.
    Deliver(ts::Int32Message(0x3041, {0, 0, 0}));
    ASSERT_TRUE(dialog->m_bVisible);
    EXPECT_EQ(TextOf(10962), "T813");
    // The 50000 cannot come from the message, whose values are all zero.
    EXPECT_EQ(TextOf(10968), "pay 50000 for 0?");
    EXPECT_EQ(TextOf(10970), "T808");
    EXPECT_EQ(world->m_pControlContainer->m_pFocus, input);
    // Empties the list of sent frames, so the single frame counted below is the one the button
    // event sends.
    Sent();
    input->SetText("Wolves");
    world->OnControlEvent(10964, 0);
    const std::vector<ts::PeerFrame> frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 0x3041);
    EXPECT_EQ(frames[0].plain.size(), 48u);
    // The name starts at byte 24, after the 12-byte header and three 32-bit values.
    EXPECT_STREQ(reinterpret_cast<const char*>(frames[0].plain.data() + 24), "Wolves");
    EXPECT_FALSE(dialog->m_bVisible);
}

TEST_F(PromptTest, TheRequesterNamedGreysTheButtonAndShowsItsName) {
    auto* button = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 9738);
    g_sPendingPranId = kBob;
    // The message is a bare header, so the name has to be found through the pending id set above.
    Deliver(ts::HeaderOnly(0x3016));
    EXPECT_EQ(TextOf(9736), "bob");
    EXPECT_EQ(button->m_pFont->dwTextColor, 0xFFAAAAAAu);
}

TEST_F(PromptTest, TheOfferOpensTheItemWorkWindowAfresh) {
    SPanel* work = AddControl(NewPanel(), 13233);
    work->Show(0);
    // The handler reaches this window through pointers kept in the world, so the test sets them
    // itself besides adding the controls.
    world->m_pItemWorkWnd13233 = work;
    world->m_pItemWork13233Controls[0] = AddText(13234);
    // A kind left from earlier use: the offer must set it back to 0, or the window would open in
    // the wrong form.
    world->m_nItemWork13233Kind = 7;
    std::snprintf(Item(700, 61).szName, 64, "Gem");
    Deliver(ts::Int32Message(0x302E, {5, 700, 0, 0}));
    EXPECT_TRUE(work->m_bVisible);
    EXPECT_EQ(world->m_nItemWork13233Kind, 0);
    EXPECT_EQ(TextOf(13234), "T944") << "the plain item-work form";
}

TEST_F(PromptTest, ItemDisplaysReadNoRecordOutsideTheItemTable) {
    std::snprintf(Item(700, 61).szName, 64, "Gem");
    Deliver(ts::Int32Message(0x302E, {5, 700, 0, 0}));
    EXPECT_EQ(TextOf(8348), "'Gem'");
    EXPECT_EQ(TextOf(8349), "T1460");
    EXPECT_TRUE(result->m_bVisible);
    // One id far too large, one negative and zero: each must leave the name empty between its
    // quotes, not read a record.
    for (int32_t id : {26000, -1, 0}) {
        Deliver(ts::Int32Message(0x302E, {9, id, 8, 3}));
        EXPECT_EQ(TextOf(8348), "''") << id;
        EXPECT_EQ(TextOf(8350), "T668");
        EXPECT_EQ(icon->GetSprite()->dwColor, 0xFFFF0000u);
    }
    // A valid item with a last value of 1 reads text 665, where the refused ids with a last value
    // of 3 read 668.
    Deliver(ts::Int32Message(0x302E, {9, 700, 8, 1}));
    EXPECT_EQ(TextOf(8350), "T665");
    EXPECT_EQ(TextOf(8448), "T1448");
}

}  // namespace
}  // namespace field_messages_test
