// The B layer's timed displays: the skill-wait gauge, the event countdowns' texts, the hourly play
// notice, the option-change panels' hint rotation, the sliding banner, the entry answer that
// declines itself, the team event's gauge and the duel countdown.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "field_actions_fixture.h"
#include "platform/system/system.h"
#include "render/texture_manager.h"
#include "support/gfx_devices.h"
#include "ui/sbutton.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_core_test {
namespace {

// Records what the timers hand to the entry and state code.
class TimerScene : public JFieldScene {
public:
    // The decline text is kept in a list instead of going out, so a test can check both the text
    // and how many times it was sent.
    void SendEntryDecline(const char* szText) override { declines.push_back(szText); }
    // Both arguments are packed into one number, so a call with 0 and 1 is recorded as 1.
    // Returning 1 answers the caller without making any request.
    int RequestToggleCharacterState(int a, int b) override {
        states.push_back(a * 10 + b);
        return 1;
    }
    std::vector<std::string> declines;
    std::vector<int> states;
};

// Runs the timer tests on a TimerScene put in place of the base fixture's scene. The tests set end
// or start times directly, call UpdateGauges or UpdateTimers with a chosen time, and read the
// controls, so no real waiting is needed.
class BTimersTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The new scene brings its own notice panel, so the notice must be forgotten and the blank
        // text read again below; the values from the base SetUp belong to the replaced scene.
        world = ReplaceScene(new TimerScene);
        ForgetNotice();
        blank = Notice();
        // These must follow the base SetUp, which fills the whole table with "T<n>" and would
        // overwrite them.
        SetText(1223, "%d min");
        SetText(1224, "%d sec");
    }
    SText* Label(int id) { return AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id); }
    SPanel* Panel(int id, int w = 10, int h = 10) {
        return AddControl(
            new SPanel(0, 0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h), 0xFFFFFFFF, 6, 0, 0), id);
    }
    std::string Row(int k) { return scene->m_pNoticePanel->m_pPlainRows[k]->GetText(); }
    // The text is copied through "%s", so a format such as "%d min" lands in the table unexpanded.
    static void SetText(int n, const char* szText) {
        std::snprintf(StrDefTable[n], kStrDefLength, "%s", szText);
    }
    // The same object that the base fixture's scene pointer owns, kept under its own type to reach
    // the recorded lists; it must not be deleted here.
    TimerScene* world = nullptr;
};

TEST_F(BTimersTest, TheSkillWaitCountsDownOnItsButtonAndFillsItsGauge) {
    SPanel* gauge = Panel(25477);
    auto* button = AddControl(new SButton(1, -1, 0, 0, 60, 20, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 25475);
    world->m_pWnd25472Controls[0] = gauge;
    world->m_pWnd25472Controls[1] = button;
    // A wait of 10 s that began 4 s ago.
    world->m_nSkillWaitTotal = 10;
    // This end time is in milliseconds, while the total above is in seconds.
    world->m_dwSkillWaitEnd = now + 6000;
    EXPECT_EQ(world->UpdateGauges(now), 1);
    // Six seconds are left, followed by text 78 as the unit.
    EXPECT_STREQ(button->m_Sprite.szCaption, "6T78");
    EXPECT_EQ(button->m_bEnabled, 0);
    // The full gauge is 147 wide and 4 of 10 s have passed: 147 * 4 / 10 = 58.8, cut to 58.
    EXPECT_EQ(gauge->m_sW, 58);
    EXPECT_EQ(gauge->m_sH, 9);
    world->UpdateGauges(now + 6000);
    EXPECT_STREQ(button->m_Sprite.szCaption, "T2044");
    EXPECT_EQ(button->m_bEnabled, 1);
    EXPECT_EQ(gauge->m_sW, 147);
    EXPECT_EQ(world->m_nSkillWaitTotal, 0u);
    world->ResetGaugeTimers();
    EXPECT_EQ(world->m_dwSkillWaitEnd, 0u);
}

TEST_F(BTimersTest, EventCountdownsReadMinutesAboveAMinuteAndSecondsUpToIt) {
    SText* text = Label(20771);
    world->m_pWnd20768Controls[1] = text;
    // Event end times are held in whole seconds, so the game time is divided before the cases add
    // to it.
    const DWORD s = now / 1000;
    struct Case {
        int left;
        const char* shown;
    };
    // Minutes are cut, not rounded: 90 s reads 1 min. At exactly 60 s the text is already in
    // seconds, and 0 s left still counts as running.
    for (const Case& c : {Case{90, "1 min"}, Case{61, "1 min"}, Case{60, "60 sec"}, Case{0, "0 sec"}}) {
        world->m_dwEventEndA = s + c.left;
        world->UpdateGauges(now);
        EXPECT_STREQ(text->GetText(), c.shown);
    }
    // One second past the end clears the end time to 0, which also keeps this countdown from
    // writing to the label shared with the next check.
    world->m_dwEventEndA = s - 1;
    world->UpdateGauges(now);
    EXPECT_EQ(world->m_dwEventEndA, 0u);
    // The third countdown ends at "0%".
    world->m_dwEventEndC = s - 1;
    world->UpdateGauges(now);
    EXPECT_STREQ(text->GetText(), "0%");
    EXPECT_EQ(world->m_dwEventEndC, 0u);
}

TEST_F(BTimersTest, TheHourlyNoticeNeedsAnHourOfUpdatesAndItsTime) {
    SetText(2047, "%d hours");
    struct Case {
        bool due;
        DWORD accum;
        int edition;
        size_t rows;
        int hours;
    };
    // One update adds 500 ms, and a stored 3600000 is not yet enough while 3600500 is. A notice
    // that is not due keeps its accumulated time. Edition 5 counts the hour and restarts the sum
    // but adds no rows.
    for (const Case& c : {Case{true, 3600500, 0, 2, 1}, Case{false, 3600500, 0, 0, 0},
                          Case{true, 3600000, 0, 0, 0}, Case{true, 3600500, 5, 0, 1}}) {
        SCOPED_TRACE(c.edition * 10 + (c.due ? 1 : 0));
        g_nEdition = c.edition;
        // The list is not emptied between cases, so the rows are counted as a difference.
        const int before = system_list->m_sCount;
        world->m_nPlayHours = 0;
        world->m_dwPlayTimeAccum = c.accum;
        world->m_dwPlayNoticeTime = c.due ? now - 1 : now + 10;
        world->UpdateGauges(now);
        EXPECT_EQ(static_cast<size_t>(system_list->m_sCount - before), c.rows);
        EXPECT_EQ(world->m_nPlayHours, c.hours);
        if (c.rows != 0) {
            EXPECT_EQ(LastRow(), "1 hours");
        }
        // Counting an hour drops the sum to 0, with no remainder carried over; otherwise the
        // update's 500 ms stay added.
        EXPECT_EQ(world->m_dwPlayTimeAccum, c.hours == 1 ? 0u : c.accum + 500);
    }
}

TEST_F(BTimersTest, TheHintPanelRotatesSixPairsAndFreezesAfterALongGap) {
    SPanel* panel = Panel(26501);
    world->m_pOptionChangePanel1 = panel;
    SText* first = Label(26516);
    SText* second = Label(26517);
    world->m_OptionChangeFirst[0].pCaptions[0] = first;
    world->m_OptionChangeFirst[0].pCaptions[1] = second;
    const DWORD start = now;
    world->m_dwHintTime1 = start;
    struct Case {
        DWORD at;
        const char *a, *b;
    };
    // Each pair stands for 5 s, chosen by whole division: 14999 / 5000 is 2, the third pair, and
    // 15000 gives the fourth. The text numbers are not evenly spaced: after 2140 come 2144 and
    // 2169.
    for (const Case& c :
         {Case{0, "T2134", "T2135"}, Case{5000, "T2136", "T2137"}, Case{14999, "T2138", "T2139"},
          Case{15000, "T2140", "T2141"}, Case{20000, "T2144", "T2145"}, Case{29999, "T2169", "T2170"}}) {
        world->UpdateTimers(start + c.at);
        EXPECT_STREQ(first->GetText(), c.a);
        EXPECT_STREQ(second->GetText(), c.b);
    }
    // After 30 s it starts again.
    world->UpdateTimers(start + 30000);
    // At 30 s the start time moves to the current time, so the next update at the same moment has
    // 0 ms elapsed and shows the first pair.
    EXPECT_EQ(world->m_dwHintTime1, start + 30000);
    world->UpdateTimers(start + 30000);
    EXPECT_STREQ(first->GetText(), "T2134");
    // A gap of 35 s or more leaves the texts as they are.
    world->m_dwHintTime1 = start;
    world->UpdateTimers(start + 35000);
    EXPECT_STREQ(first->GetText(), "T2134");
    EXPECT_EQ(world->m_dwHintTime1, start);
    // A hidden panel does not rotate.
    panel->Show(0);
    // A visible panel would show T2136 at 5 s, so the unchanged text proves that hiding stops the
    // rotation.
    world->UpdateTimers(start + 5000);
    EXPECT_STREQ(first->GetText(), "T2134");
}

TEST_F(BTimersTest, TheBannerSlidesInStandsInTheMiddleLeavesAndIsReset) {
    SPanel* banner = Panel(20774);
    SPanel* line = Panel(20777, 100, 20);
    world->m_pWnd20768Controls[5] = banner;
    world->m_pWnd20768Controls[8] = line;
    // Hidden beforehand, so that the later visibility check proves the update itself shows it.
    banner->Show(0);
    const int W = BackBufferWidth();
    const int H = BackBufferHeight();
    const int centre = (W - 100) / 2;
    // The distance from the middle to just outside either edge. With a width of 800 the centre is
    // 350 and the travel 450: the line starts at 800, passes 575 at 250 ms, and leaves towards
    // -100.
    const int travel = (W + 100) / 2;
    const DWORD start = now;
    world->m_dwBannerStart = start;
    struct Case {
        DWORD at;
        int x;
    };
    // Sliding in takes 500 ms, the line then stands until 5000 ms, and sliding out takes another
    // 500 ms.
    for (const Case& c : {Case{0, centre + travel}, Case{250, centre + travel / 2}, Case{500, centre},
                          Case{5000, centre}, Case{5250, centre - travel / 2}}) {
        SCOPED_TRACE(c.at);
        world->UpdateTimers(start + c.at);
        EXPECT_EQ(line->m_sX, c.x);
        EXPECT_EQ(line->m_sY, H / 2 - 20 - 10);
        EXPECT_EQ(line->m_bVisible, 1);
    }
    EXPECT_EQ(banner->m_bVisible, 1);
    world->UpdateTimers(start + 5500);
    EXPECT_EQ(line->m_bVisible, 0);
    // The start time outlives the line: it is still kept at exactly 6000 ms and is cleared one
    // millisecond later, together with the banner.
    world->UpdateTimers(start + 6000);
    EXPECT_EQ(world->m_dwBannerStart, start);
    world->UpdateTimers(start + 6001);
    EXPECT_EQ(world->m_dwBannerStart, 0u);
    EXPECT_EQ(banner->m_bVisible, 0);
}

TEST_F(BTimersTest, TheEntryAnswerDeclinesItselfOnceTwentyOneSecondsHavePassed) {
    SPanel* panel = Panel(26438);
    SText* text = Label(26444);
    world->m_pEntryAnswerPanel = panel;
    world->m_pEntryAnswerText = text;
    world->m_pEntryPanelControls[1] = Panel(26436);
    world->m_pEntryPanelControls[2] = Panel(26437);
    world->m_pEntryPanelControls[1]->Show(0);
    // The doubled percent sign leaves "%d left" in the buffer, which the update then uses as the
    // format for the seconds.
    std::snprintf(world->m_szEntryPromptFormat, sizeof(world->m_szEntryPromptFormat), "%%d left");
    world->m_dwEntryPromptStart = now;
    world->UpdateTimers(now + 1000);
    EXPECT_STREQ(text->GetText(), "19 left");
    // The number is 20 minus the whole seconds passed: 20999 ms gives 20 - 20 = 0, and nothing is
    // declined yet. At 21000 ms it reaches -1 and the decline goes out.
    world->UpdateTimers(now + 20999);
    EXPECT_STREQ(text->GetText(), "0 left");
    EXPECT_TRUE(world->declines.empty());
    world->UpdateTimers(now + 21000);
    EXPECT_STREQ(text->GetText(), "-1 left");
    EXPECT_EQ(world->declines, std::vector<std::string>{"T2099"});
    EXPECT_EQ(world->m_pEntryPanelControls[1]->m_bVisible, 1);
    EXPECT_EQ(world->m_pEntryPanelControls[2]->m_bVisible, 0);
}

TEST_F(BTimersTest, ATeamEventOfThirtySecondsKeepsItsGaugeFullAndAShorterOneHasNone) {
    world->m_pWnd18645 = Panel(18645);
    world->m_pWnd18645Controls[1] = Label(18648);
    SPanel* gauge = Panel(18649);
    world->m_pWnd18645Controls[2] = gauge;
    // The end times here are built from the platform's tick count in whole seconds, not from the
    // fixture's game time.
    const DWORD seconds = platform::GetTickMs() / 1000;
    struct Case {
        int total, left, width;
    };
    // Thirty seconds are taken off both the time left and the length: 210 * (60 - 30) / (90 - 30)
    // = 105. A length of 30 leaves nothing to divide by, and the gauge stays at its full 210.
    for (const Case& c : {Case{90, 60, 105}, Case{30, 60, 210}}) {
        world->m_nEvent10AATotal = c.total;
        world->m_dwEvent10AAEnd = seconds + c.left;
        world->UpdateTimers(now);
        EXPECT_EQ(gauge->m_sW, c.width);
        EXPECT_STREQ(dynamic_cast<SText*>(world->m_pWnd18645Controls[1])->GetText(), "30T78");
    }
    // The gauge's time runs out: the window goes; so it does at once for a length below 30 s.
    for (const Case& c : {Case{90, 30, 0}, Case{20, 60, 0}}) {
        // Shown again for each case, since the case before has hidden it.
        world->m_pWnd18645->Show(1);
        world->m_nEvent10AATotal = c.total;
        world->m_dwEvent10AAEnd = seconds + c.left;
        world->UpdateTimers(now);
        EXPECT_EQ(world->m_pWnd18645->m_bVisible, 0) << c.total << " " << c.left;
    }
}

TEST_F(BTimersTest, TheTwoEventBarsFillAsTheirTimeRunsAndTheWindowGoesAtTheirEnd) {
    SetText(1754, "first %d");
    SetText(1755, "second %d");
    world->m_pWnd20803 = Panel(20803);
    SPanel* bar = Panel(20804);
    SPanel* knob = Panel(20805);
    SText* text = Label(20806);
    world->m_pWnd20803Controls[0] = bar;
    world->m_pWnd20803Controls[1] = knob;
    world->m_pWnd20803Controls[2] = text;
    // The bar's image needs a texture set to be resized.
    TextureManager* const savedStore = g_pTextureManager;
    IDirect3DDevice9* device = test_support::MakeRecordingDevice();
    auto store = std::make_unique<TextureManager>(device);
    // The set must be the one the bar's sprite refers to, and one frame is enough for it.
    TextureSet& set = store->m_TextureSets[bar->m_Sprite.nImageSet];
    set.nFrameCount = 1;
    set.pFrames = std::make_unique<TextureSetFrame[]>(1);
    g_pTextureManager = store.get();
    const int32_t seconds = static_cast<int32_t>(now / 1000);
    const struct {
        bool first;
        int32_t total, left;
        const char* text;
        int width, knobX;
    } cases[] = {
        {true, 100, 75, "first 75", 61, 53},  // a quarter of 244, truncated
        {true, 100, 0, "first 0", 244, 236},    {false, 40, 10, "second 10", 183, 175},
        {true, 0, 20, "first 20", 0, 0},  // no length: nothing filled
        {false, -5, 20, "second 20", 244, 236},
    };
    // Width is 244 * (total - left) / total, so 40 with 10 left gives 183. A length of -5 with 20
    // left works out at 1220 and is held to 244. The knob sits 8 left of the bar's end, but not
    // below 0.
    for (const auto& c : cases) {
        // Both bars write to the same controls, so all four values are cleared to let just one bar
        // run in each case.
        world->m_nBarTotal1 = world->m_dwBarEnd1 = world->m_nBarTotal2 = world->m_dwBarEnd2 = 0;
        (c.first ? world->m_nBarTotal1 : world->m_nBarTotal2) = c.total;
        (c.first ? world->m_dwBarEnd1 : world->m_dwBarEnd2) = seconds + c.left;
        // Puts the bar back to a width of 1, so a width left by the previous case cannot pass the
        // check.
        bar->SetImageSize(1, 26);
        world->UpdateTimers(now);
        EXPECT_STREQ(text->GetText(), c.text);
        EXPECT_EQ(bar->m_sW, c.width) << c.text;
        EXPECT_EQ(knob->m_sX, c.knobX) << c.text;
    }
    // Past its end a bar closes the window; only the first forgets its length.
    for (const bool first : {true, false}) {
        world->m_pWnd20803->Show(1);
        world->m_nBarTotal1 = world->m_nBarTotal2 = 50;
        world->m_dwBarEnd1 = world->m_dwBarEnd2 = 0;
        (first ? world->m_dwBarEnd1 : world->m_dwBarEnd2) = seconds - 1;
        world->UpdateTimers(now);
        EXPECT_EQ(world->m_pWnd20803->m_bVisible, 0) << first;
        EXPECT_EQ(first ? world->m_dwBarEnd1 : world->m_dwBarEnd2, 0) << first;
        EXPECT_EQ(world->m_nBarTotal1, first ? 0 : 50);
        EXPECT_EQ(world->m_nBarTotal2, 50);
    }
    // The global pointer is restored before the store it pointed to is destroyed, and the device
    // is released last because the store was built on it.
    g_pTextureManager = savedStore;
    store.reset();
    device->Release();
}

TEST_F(BTimersTest, TheDuelCountsDownASecondApartAndThenFights) {
    HostileHuman* opponent = Human(40);
    // Starts in a colour other than the hostile one, so the check after the countdown shows a real
    // change.
    opponent->m_HpBar.dwColor = 0x8800AA00;
    world->m_nDuelOpponent = 40;
    world->m_dwDuelTick = now;
    world->m_nDuelCount = 3;
    // One millisecond short of a second, so the count of 3 must not move and no notice may appear.
    world->UpdateTimers(now + 999);
    EXPECT_EQ(Notice(), blank);
    for (const char* count : {"2", "1"}) {
        world->UpdateTimers(now += 1000);
        EXPECT_EQ(Notice(), count);
        EXPECT_EQ(world->m_bDuelFighting, 0);
    }
    world->UpdateTimers(now += 1000);
    // The newest notice takes row 0 and pushes the older one down, so "0" was shown just before
    // "Fight!" in the same update.
    EXPECT_EQ(Row(0), "Fight!");
    EXPECT_EQ(Row(1), "0");
    EXPECT_EQ(world->m_bDuelFighting, 1);
    EXPECT_EQ(opponent->m_HpBar.dwColor, 0xAAFF2200u) << "the opponent is marked hostile";
    // A tick of 0 ends the countdown, which is why the update a second later makes no further
    // state request.
    EXPECT_EQ(world->m_dwDuelTick, 0u);
    EXPECT_EQ(world->states, std::vector<int>{1});
    world->UpdateTimers(now += 1000);
    EXPECT_EQ(world->states.size(), 1u);
}

}  // namespace
}  // namespace field_core_test
