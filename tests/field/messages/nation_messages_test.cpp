// The nation messages: the schedule's adjusted times and rows, the territory owners by index, the
// own nation's figures only on a server a nation owns, the war countdown in started minutes, the
// siege record's places; and the government: its deadline, the alliance's labels and the windows
// closed without one, the alliance name and the edition's local time.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "community_fixture.h"
#include "render/texture_manager.h"
#include "support/log_capture.h"
#include "ui/sbutton.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace ct = ts::community_type;
using testing::ElementsAre;
using testing::IsEmpty;

// Delivers nation and government messages to a test world and checks what they leave in its
// fields, texts, pictures and buttons. The set-up creates the nation names N1 to N5 and the
// schedule's two columns of text controls. Each test adds the other controls it needs before it
// delivers a message, since the results are read back from those controls. GovernmentTest builds
// on this set-up with its own labels and deadline text. String table entries that a test doesn't
// write show as T and their number, so an expected text also tells which entry was used.
class NationTest : public CommunityTest {
protected:
    void SetUp() override {
        CommunityTest::SetUp();
        // Control ids run in step with the race index k: 26592 + k is the time column and 26587 +
        // k the prize column.
        for (int k = 0; k < 5; ++k) {
            std::snprintf(g_szNationName[k], sizeof(g_szNationName[k]), "N%d", k + 1);
            AddText(26592 + k);
            AddText(26587 + k);
        }
    }
    void TearDown() override {
        // The edition is a global that one of the tests sets to 8; left there, it would shift the
        // local time in later tests.
        g_nEdition = 0;
        CommunityTest::TearDown();
    }
};

// A time of 0 stays 0, while 5 becomes 6. Both 1798 and 1799 end at 1800, and 1800 itself isn't
// raised further. The value 1800 marks a race not started, so rows 1 to 3 show dashes in both
// columns, while row 0, with no seconds left, still shows a time.
TEST_F(NationTest, TheScheduleAdjustsItsTimesAndShowsRacesNotStartedAsDashes) {
    Deliver(ts::EventScheduleMessage(0, {0, 1798, 1799, 1800, 5}, -1, 0));
    EXPECT_THAT(std::vector<int16_t>(world->m_wRaceLeft, world->m_wRaceLeft + 5),
                ElementsAre(0, 1800, 1800, 1800, 6));
    EXPECT_EQ(world->m_wRaceState, 5);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(TextOf(26592 + k), "- -") << k;
        EXPECT_EQ(TextOf(26587 + k), "- -") << k;
    }
    EXPECT_EQ(TextOf(26592), "0 T78 ");
    EXPECT_EQ(TextOf(26596), "6 T78 ");

    Deliver(ts::EventScheduleMessage(0, {0, 0, 1800, 0, 0}, -1, 0));
    EXPECT_EQ(world->m_wRaceState, 6);
    // Times past the hour, and the server's largest.
    Deliver(ts::EventScheduleMessage(0, {3600, 32767, 125, -1, 0}, -1, 0));
    // 3600 is the first value refused for being an hour or more. 32767 is the largest int16_t,
    // where one more second no longer fits, and its row must give the error text too.
    EXPECT_EQ(TextOf(26592), "Time Error");
    EXPECT_EQ(TextOf(26593), "Time Error");
    // 125 is raised to 126 seconds, which is 2 minutes and 6 seconds.
    EXPECT_EQ(TextOf(26594), "2T79 6T78");
    // -1 is raised to 0, so this row reads like a race with no time left.
    EXPECT_EQ(TextOf(26595), "0 T78 ");
}

// The nation in the message counts from 0: nation 1 puts the item's name in 26587 + 1 and leaves
// the first row on dashes. The later deliveries must also take Crown out of that row again.
TEST_F(NationTest, AHeldRaceNamesThePrizeOnlyInTheRowOfANationOfTheFive) {
    Item(3000);
    std::snprintf(g_ItemList[3000].szName, sizeof(g_ItemList[3000].szName), "Crown");
    Record().cNation = 2;
    Deliver(ts::EventScheduleMessage(3000, {600, 600, 600, 600, 600}, 1, 1));
    EXPECT_EQ(world->m_wRaceState, 2);
    EXPECT_EQ(TextOf(26588), "Crown");
    EXPECT_EQ(TextOf(26587), "- -");
    // 5 is the first index past the rows. Used unchecked, it would reach 26587 + 5 = 26592, which
    // is the first control of the time column.
    for (int16_t nation : {int16_t{5}, int16_t{127}}) {
        Deliver(ts::EventScheduleMessage(3000, {600, 600, 600, 600, 600}, nation, 1));
        for (int k = 0; k < 5; ++k) EXPECT_EQ(TextOf(26587 + k), "- -") << nation << " " << k;
    }
}

// Owners count from 0, so 0, 2 and 4 become N1, N3 and N5. The owners 7 and 9 match no nation, and
// their territories keep both the old text and the old flag frame. The panel starts hidden, which
// shows that the message itself opens it.
TEST_F(NationTest, TerritoryOwnersChangeOnlyTheTerritoriesOfAKnownIndex) {
    AddControl(NewPanel(), 19434)->Show(0);
    std::vector<SPanel*> flags;
    for (int t = 0; t < 5; ++t) {
        flags.push_back(AddControl(NewPanel(), 19451 + t));
        // The flags' picture has a frame for each nation.
        TextureSet* image = g_pTextureManager->GetTextureSet(flags.back()->m_Sprite.nImageSet);
        // Only a set with fewer than five frames is replaced, so flags that share one set don't
        // rebuild it for each other.
        if (image->nFrameCount < 5) {
            image->nFrameCount = 5;
            image->pFrames = std::make_unique<TextureSetFrame[]>(5);
        }
        // Frame 3 differs from the owners checked below, 0 and 2, so a flag that was written can
        // be told from one left alone.
        flags.back()->SetFrame(3);
        AddText(19456 + t)->SetText("old");
    }
    Deliver(ts::TerritoryOwnersMessage({0, 7, 2, 9, 4}));
    EXPECT_TRUE(world->ControlById(19434)->m_bVisible);
    const std::vector<std::string> names = {TextOf(19456), TextOf(19457), TextOf(19458), TextOf(19459),
                                            TextOf(19460)};
    EXPECT_THAT(names, ElementsAre("N1", "old", "N3", "old", "N5"));
    EXPECT_EQ(flags[0]->m_Sprite.nFrame, 0);
    EXPECT_EQ(flags[1]->m_Sprite.nFrame, 3);
    EXPECT_EQ(flags[2]->m_Sprite.nFrame, 2);
}

// The server table counts nations from 1, with 0 for no owner: 0 is logged as -1 and 2 gives N2.
// Without an owner the rank is still stored, but the text stays empty.
TEST_F(NationTest, OwnNationFiguresNeedAServerANationOwns) {
    AddText(11996);
    AddText(11994);
    ts::LogCapture log;
    g_ServerTable[0][0].nNation = 0;
    Deliver(ts::OwnNationFiguresMessage({.sum = 1234567, .rank = -3}));
    EXPECT_EQ(log.Lines(), "OnPacketCurNationInfo Nation:-1\r\n");
    EXPECT_EQ(g_cNationRank, -3);
    EXPECT_EQ(TextOf(11996), "");
    g_ServerTable[0][0].nNation = 2;
    // The doubled percent sign leaves a plain %s in the table, to be filled when the message is
    // handled.
    std::snprintf(StrDefTable[660], kStrDefLength, "of %%s");
    Deliver(ts::OwnNationFiguresMessage({.sum = 1234567}));
    EXPECT_EQ(TextOf(11996), "of N2");
    EXPECT_EQ(TextOf(11994), "1,234,567");
}

// The time left is the end minus the local clock and the server's offset. 61 seconds count as two
// started minutes. Exactly 0 still shows, and one second past hides the text and stores 0 instead
// of the end time.
TEST_F(NationTest, TheWarCountdownShowsStartedMinutesAndHidesWhenOver) {
    std::snprintf(StrDefTable[1147], kStrDefLength, "%%d min");
    SText* countdown = AddText(30000);
    world->m_pWarCountdownText = countdown;
    ServerClockOffset = 100;
    const struct {
        int32_t end;
        const char* shown;  // null: hidden
    } cases[] = {{static_cast<int32_t>(kNow + 100 + 61), "2 min"},
                 {static_cast<int32_t>(kNow + 100), "0 min"},
                 {static_cast<int32_t>(kNow + 99), nullptr},
                 {0, nullptr}};
    for (const auto& c : cases) {
        Deliver(ts::Int32Message(ct::kWarCountdown, {c.end}));
        EXPECT_EQ(countdown->m_bVisible != 0, c.shown != nullptr) << c.end;
        if (c.shown != nullptr) {
            EXPECT_STREQ(countdown->GetText(), c.shown);
        }
        EXPECT_EQ(world->m_nWarCountdownEnd, c.shown != nullptr ? c.end : 0);
    }
}

// Bit n of the value belongs to button 11158 + n, so 0b101 selects the first and third. The second
// message must also clear a button, not just select more.
TEST_F(NationTest, TheServersSwitchesCheckTheTerritoryOptionsTheirTogglesSend) {
    std::vector<SButton*> buttons;
    for (int id = 11158; id <= 11160; ++id)
        buttons.push_back(AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "", 0, 0, nullptr), id));
    Deliver(ts::Int32Message(0x3C33, {0b101}));
    EXPECT_EQ(world->m_nWnd11152Mask, 0b101);
    EXPECT_EQ(buttons[0]->m_bSelected, 1);
    EXPECT_EQ(buttons[1]->m_bSelected, 0);
    EXPECT_EQ(buttons[2]->m_bSelected, 1);
    Deliver(ts::Int32Message(0x3C33, {0b010}));
    EXPECT_EQ(buttons[0]->m_bSelected, 0);
    EXPECT_EQ(buttons[1]->m_bSelected, 1);
}

TEST_F(NationTest, SiegeUpdatesWriteOnlyTheRecordsPlaces) {
    Deliver(ts::Int32Message(ct::kSiegeBytes, {1, 0x0A37}));
    // Of the low byte 0x37 only 7 arrives here, without bits 4 and 5; the next byte, 0x0A, goes
    // whole into place 69.
    EXPECT_EQ(world->m_SiegeRecord[68], 7);
    EXPECT_EQ(world->m_SiegeRecord[69], 0x0A);
    Deliver(ts::Int32Message(ct::kSiegeBytes, {4, 0b1010110}));
    // Places 70 to 72 take the positions of the lowest three set bits. 0b1010110 has bits 1, 2, 4
    // and 6 set, so 6 finds no place.
    EXPECT_THAT(std::vector<int>(world->m_SiegeRecord + 70, world->m_SiegeRecord + 73), ElementsAre(1, 2, 4));
    Deliver(ts::Int32Message(ct::kSiegeBytes, {4, 0b1}));
    // With a single bit set, the places left over are filled with 0xFF, since 0 is itself a valid
    // position.
    EXPECT_THAT(std::vector<int>(world->m_SiegeRecord + 70, world->m_SiegeRecord + 73),
                ElementsAre(0, 0xFF, 0xFF));
    Deliver(ts::Int32Message(ct::kSiegeValue, {2, 4, 3, 9}));
    EXPECT_EQ(world->m_SiegeRecord[67], 9);
    Deliver(ts::Int32Message(ct::kSiegeValue, {4, 79, 0, 5}));
    EXPECT_EQ(world->m_SiegeRecord[79], 5);
    uint8_t before[80];
    std::memcpy(before, world->m_SiegeRecord, sizeof(before));
    // Kind 4 addresses a place directly, so 80 and -1 fall just outside the record. For kind 1 the
    // second number may not be 5 or -1, nor the third 4. Kind 3 isn't accepted here at all.
    for (const std::vector<int32_t>& bad : std::vector<std::vector<int32_t>>{
             {4, 80, 0, 1}, {4, -1, 0, 1}, {1, 5, 1, 1}, {1, -1, 2, 1}, {1, 0, 4, 1}, {3, 0, 1, 1}})
        Deliver(ts::Int32Message(ct::kSiegeValue, bad));
    EXPECT_EQ(std::memcmp(before, world->m_SiegeRecord, sizeof(before)), 0);
}

class GovernmentTest : public NationTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it writes the nation names the alliance label shows.
        NationTest::SetUp();
        std::snprintf(StrDefTable[1147], kStrDefLength, "%%d min");
        deadline = AddText(30001);
        world->m_pDeadlineText = deadline;
        for (int id : {11138, 11140, 11146}) AddText(id);
    }
    SText* deadline = nullptr;
};

// 30 seconds already count as one started minute and 61 as two. A deadline one second past is
// stored as 0.
TEST_F(GovernmentTest, TheDeadlineShowsStartedMinutesAndHidesOncePast) {
    const struct {
        int64_t ahead;
        const char* shown;
    } cases[] = {{30, "1 min"}, {61, "2 min"}, {-1, nullptr}};
    for (const auto& c : cases) {
        // Every case starts with the text visible, so the last one shows that the message hides
        // it.
        deadline->Show(1);
        Deliver(ts::GovernmentMessage({.deadline = static_cast<int32_t>(kNow + c.ahead)}));
        EXPECT_EQ(deadline->m_bVisible != 0, c.shown != nullptr) << c.ahead;
        if (c.shown != nullptr) {
            EXPECT_STREQ(deadline->GetText(), c.shown);
        }
        EXPECT_EQ(world->m_nGovernmentDeadline, c.shown != nullptr ? kNow + c.ahead : 0);
    }
}

// Nation 0 means no alliance. The expected frames follow the order of closing: one notice for each
// of the three windows, two of them of type 0x3048 and told apart by their kind.
TEST_F(GovernmentTest, NoAllianceClosesTheWindowsThatNeedOneWithTheirNotices) {
    world->m_pWnd9217 = AddControl(NewPanel(), 9217);
    SControl* auction = AddControl(NewPanel(), 17153);
    world->m_pTradeWnd = AddControl(NewPanel(), 9761);
    for (SControl* window : {world->m_pWnd9217, auction, world->m_pTradeWnd}) window->Show(1);
    // Takes out what was sent so far, so the list below holds just the frames this message causes.
    Sent();
    Deliver(ts::AllianceMessage(0, 0, ""));
    EXPECT_FALSE(world->m_pWnd9217->m_bVisible);
    EXPECT_FALSE(auction->m_bVisible);
    EXPECT_FALSE(world->m_pTradeWnd->m_bVisible);
    std::vector<std::pair<int, int32_t>> sent;
    for (const auto& frame : Sent()) {
        int32_t kind = 0;
        // The kind is the four bytes after the first twelve, hence the least size of 16.
        if (frame.plain.size() >= 16) std::memcpy(&kind, frame.plain.data() + 12, sizeof(kind));
        sent.emplace_back(frame.type, frame.type == 0x3048 ? kind : 0);
    }
    EXPECT_THAT(sent, ElementsAre(std::pair{0x3048, 1}, std::pair{0x3018, 0}, std::pair{0x3048, 26}));
    EXPECT_EQ(TextOf(11138), "T1097");
    EXPECT_EQ(g_sAlliedNation, 0);
}

// The allied nation counts from 1, so 3 is N3. Hours run on a twelve-hour clock: 22:13 shows as
// 10:13, and in edition 8 it becomes 18:13, shown as 6:13. Both fall on the same day and after
// noon, so the date and both words stay.
TEST_F(GovernmentTest, AnAllianceNamesTheNationAndItsTimeInTheEditionsClock) {
    std::snprintf(StrDefTable[1100], kStrDefLength, "%%d-%%d-%%d %%s %%s %%d:%%d");
    // 2023-11-14 22:13:20 UTC, a Tuesday.
    Deliver(ts::AllianceMessage(3, static_cast<int32_t>(kNow), "Pact"));
    EXPECT_EQ(TextOf(11138), "N3");
    EXPECT_EQ(TextOf(11140), "Pact");
    EXPECT_EQ(TextOf(11146), "2023-11-14 T1103 T1109 10:13");
    g_nEdition = 8;
    Deliver(ts::AllianceMessage(3, static_cast<int32_t>(kNow), "Pact"));
    EXPECT_EQ(TextOf(11146), "2023-11-14 T1103 T1109 6:13") << "four hours behind";
    // A nation past the five has no name.
    Deliver(ts::AllianceMessage(6, 0, "Pact"));
    // The label is emptied, not left on the N3 of the message before.
    EXPECT_EQ(TextOf(11138), "");
}

// Without an allied nation the name reaches neither the label nor the stored field. With one, a
// name of 40 characters is cut to 28.
TEST_F(GovernmentTest, AnAllianceNameNeedsAnAlliance) {
    Deliver(ts::AllianceNameMessage("Lone"));
    EXPECT_EQ(TextOf(11140), "");
    EXPECT_STREQ(world->m_szAllianceName, "");
    g_sAlliedNation = 2;
    Deliver(ts::AllianceNameMessage(std::string(40, 'x')));
    EXPECT_EQ(TextOf(11140), std::string(28, 'x'));
}

}  // namespace
}  // namespace field_messages_test
