// The per-frame interface step: the stage hints and results, the waiting gauge of the zone event,
// the status countdown, the megaphone panel, the revive boxes that answer themselves and the
// buffs the team event cancels every frame. Messages are read by the scripted server on loopback.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/options.h"
#include "data/ui_tables.h"
#include "field_actions_fixture.h"
#include "support/packet_sink.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_core_test {
namespace {

// Calls the scene's UpdateUI with chosen times and checks the labels, panels and messages that
// come out of it. The tests hang their own controls on the scene's pointers, set a start time or
// an end on the scene and then step past the limit, mostly once just before it and once just
// after. In most of these timers 0 means not running, so a timer that has fired is expected to
// read 0 again. Texts without a replacement read as T and their number, which is how a check tells
// which one was used.
class UpdateUITest : public ActionsTest {
protected:
    // The gauge table is global and is cleared here instead of at the end of a test, so it is also
    // cleared when a failed assertion leaves the test early.
    void TearDown() override {
        std::memset(g_ETSSCMsg, 0, sizeof(g_ETSSCMsg));
        ActionsTest::TearDown();
    }
    SText* Label(int id) { return AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id); }
    SPanel* Panel(int id, int w = 10) {
        return AddControl(new SPanel(0, 0, 0, w, 10, 0xFFFFFFFF, 6, 0, 0), id);
    }
    std::string Row(int k) { return scene->m_pNoticePanel->m_pPlainRows[k]->GetText(); }
    // The text is passed as an argument, not as the format, so a %d in it is stored as it stands
    // for the scene to fill in later. Longer texts are cut to kStrDefLength.
    static void SetText(int n, const char* szText) {
        std::snprintf(StrDefTable[n], kStrDefLength, "%s", szText);
    }
};

TEST_F(UpdateUITest, TheStageHintShowsItsNoticesAfterThreeSecondsAndOnlyForItsKinds) {
    struct Case {
        int kind;
        std::vector<std::string> rows;  // newest first
    };
    const Case cases[] = {
        {0, {"T1882"}}, {1, {"T1883"}}, {2, {"T1887", "T1884"}}, {3, {"T1887", "T1885"}}, {4, {"T1886"}},
        {5, {}},        {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ForgetNotice();
        // Most kinds write one row only, so a second row left from the case before would be taken
        // for this case's.
        scene->m_pNoticePanel->m_pPlainRows[1]->SetText("");
        scene->m_wStageHintKind = static_cast<int16_t>(c.kind);
        scene->m_dwStageHintTime = now;
        // The limit is exclusive: at exactly 3000 ms nothing happens yet, and one millisecond
        // later the hint fires.
        scene->UpdateUI(now + 3000);
        EXPECT_EQ(scene->m_dwStageHintTime, now);
        EXPECT_EQ(Notice(), blank);
        scene->UpdateUI(now + 3001);
        // The timer is used up even for kinds 5 and -1, which show no notice; otherwise they would
        // be tried again in every frame.
        EXPECT_EQ(scene->m_dwStageHintTime, 0u);
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(Row(static_cast<int>(k)), k < c.rows.size() ? c.rows[k] : "");
    }
}

TEST_F(UpdateUITest, TheRunningStageCountsDownAndShowsEachStepOnceItsSecondHasPassed) {
    SetText(1979, "left %d");
    SText* time = Label(24951);
    scene->m_pIndexWnd24949Controls[1] = time;
    SText* lines[2] = {Label(20775), Label(20776)};
    scene->m_pEventNoticeLines[0] = lines[0];
    scene->m_pEventNoticeLines[1] = lines[1];
    SPanel* picture = Panel(20774);
    scene->m_pEventNoticePanel = picture;
    // Two steps of the stage's table: the first due 150 s into the stage, the second at 250 s.
    auto step = [](int k, int32_t value, int16_t second, int16_t mode, const char* a, const char* b) {
        // A record is 200 bytes: a 4-byte colour, two 16-bit numbers at 4 and 6, then two texts of
        // 96 bytes at 8 and 104. The fields are copied in byte by byte because the table is plain
        // bytes.
        uint8_t* record = g_ETSMsg + 200 * k;
        std::memcpy(record, &value, 4);
        std::memcpy(record + 4, &second, 2);
        std::memcpy(record + 6, &mode, 2);
        std::snprintf(reinterpret_cast<char*>(record + 8), 96, "%s", a);
        std::snprintf(reinterpret_cast<char*>(record + 104), 96, "%s", b);
    };
    step(0, static_cast<int32_t>(0xFF102030), 150, 2, "first", "step");
    step(1, static_cast<int32_t>(0xFF405060), 250, 2, "second", "step");
    // The stage's end is kept in seconds, while UpdateUI takes milliseconds.
    const DWORD s = now / 1000;
    scene->m_cEventMode1094 = 2;
    scene->m_wEventStageSeconds = 300;
    scene->m_cEventStep = 0;
    scene->m_dwEventStageEnd = s + 100;  // 200 s into the stage

    scene->UpdateUI(now);
    EXPECT_STREQ(time->GetText(), "left 100");
    EXPECT_STREQ(lines[0]->GetText(), "first");
    EXPECT_STREQ(lines[1]->GetText(), "step");
    EXPECT_EQ(picture->m_Sprite.dwColor, 0xFF102030u);
    EXPECT_EQ(scene->m_dwBannerStart, now);
    EXPECT_EQ(scene->m_cEventStep, 1);
    // The second step is not due before 250 s, and a step is shown once.
    scene->UpdateUI(now + 10);
    EXPECT_EQ(scene->m_cEventStep, 1);
    EXPECT_STREQ(lines[0]->GetText(), "first");

    // Past the end the text holds 0; the mode that runs without a time text empties it.
    scene->m_dwEventStageEnd = s - 5;
    scene->UpdateUI(now);
    EXPECT_STREQ(time->GetText(), "left 0");
    // With the end 5 s ago the stage is 305 s old, past the second step's 250, while the remaining
    // time of -5 is shown as 0.
    EXPECT_EQ(scene->m_cEventStep, 2) << "the second step is due at the stage's end";
    scene->m_cEventMode1094 = 4;
    scene->UpdateUI(now);
    EXPECT_STREQ(time->GetText(), "");
    std::memset(g_ETSMsg, 0, sizeof(g_ETSMsg));
}

TEST_F(UpdateUITest, TheHourlyNoticeBlinksInEditionOneAndComesBackAnHourLater) {
    SPanel* notice = Panel(8240);
    notice->Show(0);
    scene->m_pWnd8240 = notice;
    scene->m_dwBlinkTime = now;
    g_nEdition = 0;
    scene->UpdateUI(now + 500);
    EXPECT_EQ(notice->m_bVisible, 0) << "other editions do not blink";
    g_nEdition = 1;
    // The blink takes 3000 ms in three equal parts. The sample in the middle of each part has
    // alpha 0x7F, half of 255, and just before the end the alpha is down to 0.
    struct Case {
        DWORD at;
        uint32_t colour;
    } cases[] = {
        {500, 0x7FFFFFFF},   // fading in
        {1500, 0x7FFFFFFF},  // held
        {2500, 0x7FFFFFFF},  // fading out
        {2999, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        scene->UpdateUI(now + c.at);
        EXPECT_EQ(notice->m_bVisible, 1);
        EXPECT_EQ(notice->m_Sprite.dwColor, c.colour);
    }
    scene->UpdateUI(now + 3001);
    EXPECT_EQ(notice->m_bVisible, 0);
    // The next blink is set an hour after the frame that ended this one, not an hour after its
    // start, so the 3001 ms are part of the sum.
    EXPECT_EQ(scene->m_dwBlinkTime, now + 3001 + 3600000);
}

TEST_F(UpdateUITest, TheStageResultCapsTheStageAtTwentySix) {
    SetText(1889, "gain %d");
    SetText(1890, "stage %d");
    struct Case {
        int stage, gain;
        const char* shown;
    };
    // 10 + 3 gives stage 13, while 20 + 10 would be 30 and is held at 26. The gain line still
    // shows the full 10, not the 6 that took effect.
    for (const Case& c : {Case{10, 3, "stage 13"}, Case{20, 10, "stage 26"}}) {
        ForgetNotice();
        scene->m_wStage = static_cast<int16_t>(c.stage);
        scene->m_wStageGain = static_cast<int16_t>(c.gain);
        scene->m_bStageCleared = 0;
        scene->m_dwStageResultTime = now;
        scene->UpdateUI(now + 6000);
        EXPECT_EQ(scene->m_bStageCleared, 0);
        scene->UpdateUI(now + 6001);
        // Row 0 is the newest, so the gain is announced first and the stage after it.
        EXPECT_EQ(Row(0), c.shown);
        EXPECT_EQ(Row(1), "gain " + std::to_string(c.gain));
        EXPECT_EQ(scene->m_dwStageResultTime, 0u);
        EXPECT_EQ(scene->m_bStageCleared, 1);
    }
}

TEST_F(UpdateUITest, TheWaitingGaugeFollowsItsRowAndStaysFullWithoutOne) {
    const int16_t length = 100;
    // Rows are 64 bytes with the length as a 16-bit number at offset 2; this gives row 2 a wait of
    // 100 seconds.
    std::memcpy(g_ETSSCMsg + 64 * 2 + 2, &length, sizeof(length));
    scene->m_pWnd24945 = Panel(24945);
    scene->m_pWnd24945Controls[1] = Label(24947);
    SPanel* gauge = Panel(24948);
    scene->m_pWnd24945Controls[2] = gauge;
    struct Case {
        int row, left, width;
    };
    // Row 3 has no length; rows 6 and -1 lie outside the table.
    for (const Case& c : {Case{2, 50, 105}, Case{2, 100, 210}, Case{2, 400, 210}, Case{3, 50, 210},
                          Case{6, 50, 210}, Case{-1, 50, 210}}) {
        SCOPED_TRACE(c.row * 1000 + c.left);
        scene->m_cEventMode1094 = -1;
        scene->m_wEventGaugeTable = static_cast<int16_t>(c.row);
        scene->m_dwEventStageEnd = now / 1000 + c.left;
        scene->UpdateUI(now);
        // The full width is 210, so 50 of 100 seconds give 105 and 400 of 100 are held at 210. A
        // length of 0 must not be divided by, and a row outside the table must not be read; both
        // leave the gauge full.
        EXPECT_EQ(gauge->m_sW, c.width);
        EXPECT_EQ(gauge->m_sH, 18);
        EXPECT_EQ(std::string(dynamic_cast<SText*>(scene->m_pWnd24945Controls[1])->GetText()),
                  std::to_string(c.left) + "T78");
    }
    // The stage's wait runs out: the window goes and the stage is idle again.
    scene->m_pWnd24945->Show(1);
    scene->m_dwEventStageEnd = now / 1000;
    scene->UpdateUI(now);
    EXPECT_EQ(scene->m_pWnd24945->m_bVisible, 0);
    EXPECT_EQ(scene->m_cEventMode1094, -2);
}

TEST_F(UpdateUITest, TheStatusCountdownCountsMinutesThenSecondsAndStopsWhenItWraps) {
    SText* label = Label(1);
    scene->m_pStatusCountdownLabel = label;
    scene->m_dwStatusCountdown = 90000;
    scene->m_dwStatusCountdownTick = now;
    scene->UpdateUI(now + 1000);
    EXPECT_STREQ(label->GetText(), "1T79");
    // Each frame takes off the time since the last tick, not since the start: 90000 - 1000 - 30000
    // = 59000, shown as 59 seconds. The frame before had 89000 left, which is one whole minute.
    scene->UpdateUI(now + 31000);
    EXPECT_STREQ(label->GetText(), "59T78");
    EXPECT_EQ(scene->m_dwStatusCountdownTick, now + 31000);
    // The clock went back past the countdown: it wraps and ends with its closing text.
    scene->m_dwStatusCountdown = 1000;
    scene->m_dwStatusCountdownTick = now;
    // 1000 - 2000 wraps around in unsigned arithmetic to a huge rest. That has to count as the
    // end, or the label would show a countdown of weeks.
    scene->UpdateUI(now + 2000);
    EXPECT_STREQ(label->GetText(), "T2292");
    EXPECT_EQ(scene->m_dwStatusCountdown, 0u);
    // A finished countdown leaves its closing text alone in later frames.
    scene->UpdateUI(now + 3000);
    EXPECT_STREQ(label->GetText(), "T2292");
}

TEST_F(UpdateUITest, TheMegaphonePanelFollowsItsOptionWithinAFrame) {
    SPanel* panel = Panel(24645);
    scene->m_pMegaphonePanel = panel;
    // The list has both changes and a repeated 1, so the panel must follow the option's value and
    // not flip each time.
    for (int option : {0, 1, 1, 0, 1}) {
        g_Options.MegaPhone = option;
        scene->UpdateUI(now);
        EXPECT_EQ(panel->m_bVisible, option);
    }
    // Without the panel in the layouts the option changes nothing.
    scene->m_pMegaphonePanel = nullptr;
    scene->UpdateUI(now);
}

TEST_F(UpdateUITest, TheRevivesAnswerThemselvesAfterTenSeconds) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    struct Case {
        int mode;
        uint16_t type;
        int mode_after;
    };
    // Mode 1 sends its own message type and goes back to -1. The modes -1 and 3 share the other
    // type and keep their value.
    for (const Case& c : {Case{1, 0x2032, -1}, Case{-1, 0x202F, -1}, Case{3, 0x202F, 3}}) {
        scene->m_cEventMode10AA = static_cast<int8_t>(c.mode);
        scene->m_bEventReviveReady = 0;
        scene->m_dwEventDeathTime = now;
        scene->UpdateUI(now + 9999);
        EXPECT_TRUE(sink.Drain().empty());
        // This limit is inclusive, unlike those of the stage hint and the stage result: the answer
        // goes out at exactly 10000 ms and not at 9999.
        scene->UpdateUI(now + 10000);
        const auto sent = sink.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, c.type);
        EXPECT_EQ(sent[0].size, 12);
        EXPECT_EQ(scene->m_cEventMode10AA, c.mode_after);
        EXPECT_EQ(scene->m_bEventReviveReady, 1);
        EXPECT_EQ(scene->m_dwEventDeathTime, 0u);
    }
    // Map state 3's box answers only inside its region (none here).
    scene->m_cMapState3C81 = 3;
    scene->m_bRegionDeathBox = 1;
    scene->m_dwRegionDeathTime = now;
    scene->UpdateUI(now + 10000);
    EXPECT_TRUE(sink.Drain().empty());
    EXPECT_EQ(scene->m_bRegionDeathBox, 1);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(UpdateUITest, TheTeamEventCancelsItsForbiddenBuffsEveryFrame) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    // Only 1377 and 1392 are forbidden. Their neighbours 1376 and 1393 are there to catch a test
    // for a range or for an id that is off by one.
    const int16_t buffs[] = {1376, 1377, 1392, 1393, 500};
    for (size_t k = 0; k < std::size(buffs); ++k) Record().sBuff1[k] = buffs[k];
    auto cancelled = [&] {
        std::vector<int32_t> ids;
        for (const auto& frame : sink.Drain()) {
            EXPECT_EQ(frame.type, 0x3029);
            int32_t id = 0;
            // The cancelled id is the first field after the 12-byte header.
            std::memcpy(&id, frame.plain.data() + 12, sizeof(id));
            ids.push_back(id);
        }
        return ids;
    };
    for (int mode : {2, 3}) {
        scene->m_cEventMode1099 = static_cast<int8_t>(mode);
        scene->UpdateUI(now);
        scene->UpdateUI(now + 16);
        // Sending the cancel does not take the buff out of the record, so the second frame finds
        // both again and repeats the same two messages.
        EXPECT_EQ(cancelled(), (std::vector<int32_t>{1377, 1392, 1377, 1392}));
    }
    for (int mode : {-1, 1, 4}) {
        scene->m_cEventMode1099 = static_cast<int8_t>(mode);
        scene->UpdateUI(now);
        EXPECT_TRUE(cancelled().empty());
    }
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

}  // namespace
}  // namespace field_core_test
