// The dispatchers' small messages (the exchange announcement, stored Pran names, the table notice,
// the consent request, the timed question, the verification prompt, the arrangement and the value
// pairs) and the own character's small values (gains, cooldown blocks, markers, the target
// selection and the class).
#include <gmock/gmock.h>

#include <cstring>

#include "base/edition.h"
#include "base/options.h"
#include "data/crafting_rules.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "small_message_fixture.h"
#include "ui/smessage_box.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

// Checks handlers by delivering hand-built messages to the fixture's scene and comparing what they
// leave behind: scene fields, records, system list rows, window text, recorded calls and frames
// sent back. Most cases pair a valid message with values just outside the accepted range, which
// must change nothing. Both the call log and the sent frames are emptied by reading them, so a
// test reads them once beforehand when earlier traffic would spoil a count. Many values live in
// globals that outlast a test, and they are put back either in TearDown or at the end of the case
// that set them.
constexpr uint16_t kBob = 7;

class SmallTest : public SmallMessageTest {
protected:
    // These tables and switches are globals, so text or an edition switch left by one test would
    // change the next one.
    void TearDown() override {
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
        std::memset(g_EMD, 0, sizeof(g_EMD));
        g_nExtractEvent = 0;
        SmallMessageTest::TearDown();
    }
};

TEST_F(SmallTest, TheExchangeAnnouncementNeedsTwoItemsOfTheTable) {
    // snprintf turns each doubled percent sign into one, so the table holds the format "%s gave %d
    // %s" for the handler to fill.
    std::snprintf(StrDefTable[1670], kStrDefLength, "%%s gave %%d %%s");
    std::snprintf(StrDefTable[1671], kStrDefLength, "for %%s x%%d");
    std::snprintf(Item(30).szName, 64, "Axe");
    std::snprintf(Item(31).szName, 64, "Orb");
    // Each bad number is tried as the given item and as the returned one. One bad side is enough
    // to drop both lines, not just its own.
    for (int16_t bad : {int16_t{26000}, int16_t{-1}}) {
        Deliver(ts::ExchangeAnnouncementMessage("ann", bad, 1, 31, 2));
        Deliver(ts::ExchangeAnnouncementMessage("ann", 30, 1, bad, 2));
    }
    EXPECT_THAT(SystemRows(), IsEmpty());
    // The name is exactly sixteen characters and must come out whole, with nothing from the
    // neighbouring fields behind it.
    Deliver(ts::ExchangeAnnouncementMessage("sixteen-letters!", 30, 3, 31, 2));
    EXPECT_THAT(SystemRows(), ElementsAre("sixteen-letters! gave 3 Axe", "for Orb x2"));
}

TEST_F(SmallTest, AStoredPranNameKeepsFourteenCharactersInOneOfTwoPlaces) {
    // Twenty letters are sent, a to t, and the stored name ends at n, the fourteenth.
    Deliver(ts::PranNameMessage(1, "abcdefghijklmnopqrst"));
    EXPECT_STREQ(app.m_pObjectManager->m_szStoredPranNames[1], "abcdefghijklmn");
    EXPECT_EQ(world->m_bInventoryChanged, 1);
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshPranSlotsWindow()"));
    // Places 0 and 1 exist, so 2 and -1 are the nearest values on either side. They must not even
    // cause a window refresh.
    for (int32_t index : {2, -1}) Deliver(ts::PranNameMessage(index, "x"));
    EXPECT_THAT(items->TakeCalls(), IsEmpty());
}

TEST_F(SmallTest, ThePranStageTakesItsBytesAndResetsAPranDisplaySettingOutsideItsRange) {
    const int kept = g_Options.Pran;
    // Settings 0 to 2 are kept; 3 and -1 fall outside and become 0.
    const struct { int before, after; } cases[] = {{2, 2}, {0, 0}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        g_Options.Pran = c.before;
        // Bytes 12..15: the own Pran byte, the temperament, the gauge, the record word.
        Deliver(ts::Int32Message(0x186B, {0x04036405}));
        EXPECT_EQ(g_Options.Pran, c.after) << c.before;
    }
    g_Options.Pran = kept;
    // The word travels low byte first, so 0x04036405 arrives as 05, 64, 03, 04, which gives the
    // four values checked here in turn.
    EXPECT_EQ(world->m_byOwnPranByte, 5);
    EXPECT_EQ(app.m_pObjectManager->m_PranRecord.byTemperament, 0x64);
    EXPECT_EQ(app.m_pObjectManager->m_PranRecord.byGauge, 3);
    EXPECT_EQ(app.m_pObjectManager->m_dwPranRecordWord, 4u);
}

TEST_F(SmallTest, TheTableNoticeShowsEntriesOfTheFirstHundredOnly) {
    // All 128 bytes of entry 5 are filled, leaving no terminator inside the entry.
    std::memset(g_EMD + 5 * 128, 'e', 128);
    // Calls the handler directly instead of through Deliver, because its return value is under
    // test: 0 for a refused index, 1 for a shown entry.
    const auto notice = [this](int32_t index) {
        const std::vector<uint8_t> message = ts::Int32Message(0x1098, {index});
        std::memcpy(buffer.data(), message.data(), message.size());
        return world->OnPacketTableNotice(buffer.data());
    };
    EXPECT_EQ(notice(100), 0);
    EXPECT_EQ(notice(-1), 0);
    EXPECT_THAT(SystemRows(), IsEmpty());
    EXPECT_EQ(notice(5), 1);
    ASSERT_EQ(SystemRows().size(), 1u);
    EXPECT_EQ(SystemRows()[0], std::string(127, 'e')) << "an unterminated entry ends at the row's width";
}

TEST_F(SmallTest, TheConsentRequestIsAnsweredAtOnceOutsideEditionOne) {
    g_nEdition = 2;
    // Discards frames sent so far, so the count of one below covers the answer alone.
    Sent();
    Deliver(ts::HeaderOnly(0x3C6A));
    const std::vector<ts::PeerFrame> frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 0x3C6A);
    // Twelve bytes of header and one four-byte answer make 16.
    ASSERT_EQ(frames[0].plain.size(), 16u);
    int32_t answer = 0;
    std::memcpy(&answer, frames[0].plain.data() + 12, sizeof(answer));
    EXPECT_EQ(answer, 1);
}

TEST_F(SmallTest, TheTimedQuestionOpensTheSecondBoxInItsEditions) {
    SMessageBox* box = world->m_pMessageBox2;
    ASSERT_NE(box, nullptr);
    std::snprintf(StrDefTable[1945], kStrDefLength, "in %%d minutes");
    Deliver(ts::Int32Message(0x1090, {2}));
    EXPECT_FALSE(box->m_bVisible) << "the edition switch is off";
    EditionSwitches[8] = 1;
    Deliver(ts::Int32Message(0x1090, {2}));
    EXPECT_TRUE(box->m_bVisible);
    EXPECT_EQ(box->GetPurpose(), 24928);
    // The message carries a kind, not a time: kind 2 is what yields the 5 minutes in the text.
    EXPECT_STREQ(box->m_pLines[0]->GetText(), "in 5 minutes");
    EXPECT_EQ(box->m_sW, 340);
    EXPECT_EQ(world->m_nTimedQuestionKind, 2);
    Deliver(ts::Int32Message(0x1090, {5}));
    EXPECT_FALSE(box->m_bVisible) << "a kind above 4 only hides the box";
}

TEST_F(SmallTest, TheVerificationPromptBuildsItsTextFromFourMobNames) {
    SPanel* prompt = AddControl(NewPanel(), 18401);
    prompt->Show(0);
    AddText(18405);
    std::snprintf(g_szMonsterName[1], sizeof(g_szMonsterName[1]), "ab-mob");
    std::snprintf(g_szMonsterName[2], sizeof(g_szMonsterName[2]), "cd");
    SetGameTime(8000);
    // The four indices give "ab", nothing, "cd" and nothing. Only the "ab" of "ab-mob" is used,
    // and 4096 and -3 lie outside the table.
    Deliver(ts::VerificationPromptMessage(0, {1, 4096, 2, -3}));
    EXPECT_TRUE(prompt->m_bVisible);
    EXPECT_EQ(TextOf(18405), "abcd") << "an index outside the table leaves its piece empty";
    EXPECT_EQ(world->m_dwVerificationTime, 8000u);
    // A first field of 1 closes the prompt and clears its start time, where 0 opened it.
    Deliver(ts::VerificationPromptMessage(1, {}));
    EXPECT_FALSE(prompt->m_bVisible);
    EXPECT_EQ(world->m_dwVerificationTime, 0u);
    // The name table is global and TearDown does not clear it, so the two names are removed here.
    std::memset(g_szMonsterName[1], 0, sizeof(g_szMonsterName[1]));
    std::memset(g_szMonsterName[2], 0, sizeof(g_szMonsterName[2]));
}

TEST_F(SmallTest, SwitchesAndPairsLandInTheirSceneFields) {
    Deliver(ts::Int32Message(0x106B, {3}));
    EXPECT_EQ(g_nExtractEvent, 3);
    const uint16_t pairs[] = {0x109A, 0x109B, 0x10AB, 0x10AC};
    // All four pairs are sent before any is checked, and their values differ, so a message writing
    // into another's row would show: the last row must hold 3 and 30.
    for (int i = 0; i < 4; ++i) Deliver(ts::Int32Message(pairs[i], {i, 10 * i}));
    for (int i = 0; i < 4; ++i) EXPECT_THAT(world->m_nScorePairs[i], ElementsAre(i, 10 * i));
    // Set to 1 first, so that the zeros below prove a change.
    world->m_bExtraChatChannel = world->m_bSkillRestriction = world->m_nPeriodicRequest = 1;
    for (uint16_t type : {0x1033, 0x1024, 0x3059, 0x109D}) Deliver(ts::HeaderOnly(type));
    EXPECT_EQ(world->m_bExtraChatChannel, 0);
    EXPECT_EQ(world->m_bSkillRestriction, 0);
    EXPECT_EQ(world->m_nPeriodicRequest, 0);
    EXPECT_EQ(world->m_bInEvent1099, 1);
    Deliver(ts::Int32Message(0x10A5, {1}));
    Deliver(ts::Int32Message(0x10A5, {2}));
    Deliver(ts::Int32Message(0x10A3, {0}));
    // Neither the order nor further lines matter here; of the count updates, just those for 0 and
    // 79 are named.
    EXPECT_THAT(items->TakeCalls(),
                testing::IsSupersetOf({"ShowServerPanel(1)", "ShowServerPanel(0)",
                                       "UpdateInventoryCounts(0, 0)", "UpdateInventoryCounts(79, 0)"}));
    Deliver(ts::Int32Message(0x10A3, {1}));
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshPranBag()"));
}

// ---- own values ----

TEST_F(SmallTest, GainsRiseAsTextsAndGoToTheSystemList) {
    std::snprintf(StrDefTable[282], kStrDefLength, "exp %%d");
    std::snprintf(StrDefTable[1358], kStrDefLength, "gold %%d");
    world->m_pRootWindow = AddControl(NewPanel(), 8192);
    // The comma expression deletes the old manager before the new one is made and assigned.
    world->m_pFloatingTexts = (delete world->m_pFloatingTexts, new JFont3Manager);
    const auto risen = [this] {
        int n = 0;
        for (int i = 0; i < 128; ++i) n += world->m_pFloatingTexts->m_pFonts[i].bActive;
        return n;
    };
    const int before = risen();
    // A zero second amount gives neither a row nor a rising text. The next message has both
    // amounts and adds two, hence three more than at the start.
    Deliver(ts::Int32Message(0x101B, {40, 0}));
    EXPECT_THAT(SystemRows(), ElementsAre("exp 40"));
    EXPECT_EQ(risen(), before + 1);
    Deliver(ts::Int32Message(0x101B, {5, 300}));
    EXPECT_THAT(SystemRows(), ElementsAre("exp 40", "exp 5", "gold 300"));
    EXPECT_EQ(risen(), before + 3);
}

TEST_F(SmallTest, TheServersTargetSelectionAsksBackWithTheCurrentTarget) {
    test_support::SpawnFields bob = Near(kBob);
    Spawn(bob);
    Sent();
    // A first field of 0 asks for the current target, while a character's id, as in the next
    // message, selects that character.
    Deliver(ts::Int32Message(0x3039, {0, 9}));
    EXPECT_THAT(Sent(), IsEmpty()) << "no target, nothing to tell";
    Deliver(ts::Int32Message(0x3039, {kBob, 0}));
    ASSERT_EQ(world->m_pSelectedTarget, Find(kBob));
    // Clears anything the selection itself sent, so the single frame below is the reply.
    Sent();
    Deliver(ts::Int32Message(0x3039, {0, 9}));
    const std::vector<ts::PeerFrame> frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 0x3039);
    ASSERT_EQ(frames[0].plain.size(), 20u);
    int32_t fields[2];
    std::memcpy(fields, frames[0].plain.data() + 12, sizeof(fields));
    // The reply names the selected character and returns the 9 from the request unchanged.
    EXPECT_THAT(fields, ElementsAre(kBob, 9));
}

TEST_F(SmallTest, TheInteractionResetEndsTheBannerCountdown) {
    world->m_dwNationWarEnd = 99000;
    Deliver(ts::Int32Message(0x1023, {3}));
    EXPECT_EQ(world->m_dwNationWarEnd, 0u);
}

TEST_F(SmallTest, CooldownBlocksMarkersAndTheClass) {
    Deliver(ts::CooldownBlockMessage(0, {4, 5}));
    EXPECT_EQ(Record().nSkillCheck[0], 4);
    EXPECT_EQ(Record().nSkillCheck[1], 5);
    // Block 1 goes to the Pran, and the character's own first value must still be 4 afterwards.
    Deliver(ts::CooldownBlockMessage(1, {6}));
    EXPECT_EQ(Pran().nSkillCooldown[0], 6);
    EXPECT_EQ(Record().nSkillCheck[0], 4);

    SetGameTime(9100);
    Deliver(ts::MarkerMessage(2, 120, -4));
    EXPECT_EQ(world->m_dwMapMarkerTime[2], 9100u);
    EXPECT_THAT(world->m_fMapMarker[2], ElementsAre(120.0f, -4.0f));
    // Three markers exist, 0 to 2. Numbers 3 and -1 are ignored, so the times stay 0, 0 and 9100.
    Deliver(ts::MarkerMessage(3, 1, 1));
    Deliver(ts::MarkerMessage(-1, 1, 1));
    EXPECT_THAT(world->m_dwMapMarkerTime, ElementsAre(0u, 0u, 9100u));

    Deliver(ts::ClassChangeMessage(23));
    EXPECT_EQ(Record().cClass, 23);
    Deliver(ts::Int32Message(0x102A, {7, 8}));
    EXPECT_EQ(Record().nPoint1, 7);
    EXPECT_EQ(Record().nPoint2, 8);
    // The log is read once, at the end, so these two lines are everything the whole test recorded.
    EXPECT_THAT(items->TakeCalls(), ElementsAre("UpdateStatDetailText()", "UpdateStatDetailText()"));
}

}  // namespace
}  // namespace field_messages_test
