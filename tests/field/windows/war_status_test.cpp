// The war status panel's kinds and numbers, the countdown window and its request at the end, the
// progress indicator with its refresh lock, and the two-choice window's answers; the requests are
// read by the scripted peer on loopback.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "base/edition.h"
#include "data/strdef_table.h"
#include "event_panels_fixture.h"
#include "field/ui/interface_binding.h"
#include "render/texture_manager.h"
#include "ui/spanel.h"

namespace control_events_test {
namespace {

class WarStatusTest : public EventPanelTest {
protected:
    void SetUp() override {
        EventPanelTest::SetUp();
        // The doubled percent sign leaves "%d" in the table, so this entry works as a number
        // format, unlike entries such as 2273 that the tests see as plain "T2273".
        std::snprintf(StrDefTable[2275], kStrDefLength, "%%d");
        // Panels of image 0 show eight frames.
        TextureSet& panels = store->m_TextureSets[0];
        // The count and the array must agree. Eight is needed because edition 0 is expected to
        // reach frame 7.
        panels.nFrameCount = 8;
        panels.pFrames = std::make_unique<TextureSetFrame[]>(8);
    }
    // Gives -1 for a missing control or one that is not a panel, which no expected frame equals.
    int FrameOf(int nId) {
        auto* panel = dynamic_cast<SPanel*>(s->ControlById(nId));
        return panel != nullptr ? panel->m_Sprite.nFrame : -1;
    }
    // 28916 to 28920 show the five kinds, 28921 to 28925 their marks, 28926 to 28930 the numbers,
    // and 28931 a label.
    void StatusPanel() {
        Window(28915, false);
        for (int id = 28916; id <= 28925; ++id) Window(id);
        for (int id = 28926; id <= 28931; ++id) Text(id);
    }
};

TEST_F(WarStatusTest, TheCountdownCountsDownAndAsksOnceAtItsEnd) {
    SControl* window = Window(28932, false);
    Text(28936);
    SPanel* bar = Window(28937);
    Window(28934);
    s->InitCountdownWindow();
    const DWORD start = now;
    s->OpenCountdownWindow(10000);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(TextAt(28936), "10");
    // 4500 of 10000 ms remain: the text shows 5, not 4, and the bar gets 180 * 4500 / 10000 = 81
    // pixels.
    s->UpdateCountdownWindow(start + 5500);
    EXPECT_EQ(TextAt(28936), "5");
    EXPECT_EQ(bar->m_sW, 81);
    // At exactly the full length the window is still open and nothing is sent; the end comes one
    // millisecond later.
    s->UpdateCountdownWindow(start + 10000);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(window->m_bVisible, 1);
    s->UpdateCountdownWindow(start + 10001);
    ExpectOne(0x3003, Body(12));
    EXPECT_EQ(window->m_bVisible, 0);
    // The cleared length marks the countdown as over.
    EXPECT_EQ(s->m_dwTimedGaugeLength, 0u);

    // A length of -1 draws the full bar and never ends; 0 divides nothing.
    for (int length : {-1, 0}) {
        SCOPED_TRACE(length);
        window->Show(1);
        // A width of 5 beforehand shows that the 180 below comes from the update.
        bar->m_sW = 5;
        s->m_dwTimedGaugeStart = now;
        s->m_dwTimedGaugeLength = static_cast<DWORD>(length);
        s->UpdateCountdownWindow(now + 20000);
        EXPECT_EQ(bar->m_sW, 180);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(WarStatusTest, RefreshesWaitFiveSecondsButTheIndicatorAlwaysAsks) {
    SControl* indicator = Window(28913, false);
    SControl* detail = Window(28895, false);
    for (int id : {28897, 28898}) Button(id);
    for (int id : {28900, 28901, 28902}) Text(id);
    s->InitProgressPanels();
    EXPECT_EQ(indicator->m_sX, 20);
    EXPECT_EQ(indicator->m_sY, 200);

    // The first four values are shown as two pairs, the fifth alone; a fifth value other than zero
    // also brings up the indicator.
    s->SetProgressValues(1, 2, 3, 4, 5);
    EXPECT_EQ(TextAt(28900), "1  /  2");
    EXPECT_EQ(TextAt(28901), "3  /  4");
    EXPECT_EQ(TextAt(28902), "5");
    EXPECT_EQ(indicator->m_bVisible, 1);

    Report(28897, 0);
    ExpectOne(0x3C7C, Body(16).At<int32_t>(12, 1));
    // Only 900 ms have passed, so the same button gives a notice instead of a request.
    Advance(900);
    Report(28897, 0);
    EXPECT_EQ(Notice(), "T2273");
    EXPECT_TRUE(Sent().empty());
    // The indicator asks although the lock still holds, and opens the detail window as well.
    Report(28913, 0);
    ExpectOne(0x3C7C, Body(16).At<int32_t>(12, 1));
    EXPECT_EQ(detail->m_bVisible, 1);
    EXPECT_EQ(detail->m_sY, 50);
    Report(28898, 0);
    EXPECT_EQ(detail->m_bVisible, 0);

    // No fifth value: both hidden and the values forgotten.
    detail->Show(1);
    s->SetProgressValues(1, 2, 3, 4, 0);
    EXPECT_EQ(indicator->m_bVisible + detail->m_bVisible, 0);
    EXPECT_EQ(s->m_nProgressValues[0], 0);
}

TEST_F(WarStatusTest, TheStatusPanelMarksOneKindAndShowsItsNumbers) {
    // The frames expected on the five kind panels: edition 1 takes them in order, edition 5 swaps
    // the second and third, and edition 0 starts three frames later.
    const struct {
        int edition;
        int frames[5];
    } editions[] = {{1, {0, 1, 2, 3, 4}}, {5, {0, 2, 1, 3, 4}}, {0, {3, 4, 5, 6, 7}}};
    StatusPanel();
    for (const auto& e : editions) {
        SCOPED_TRACE(e.edition);
        g_nEdition = e.edition;
        s->InitStatusPanel();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(FrameOf(28916 + i), e.frames[i]) << i;
    }
    g_nEdition = 0;
    EXPECT_EQ(TextAt(28931), "T2292");
    EXPECT_EQ(s->ControlById(28915)->m_sY, 30);

    s->ShowStatusPanel();
    EXPECT_EQ(s->ControlById(28915)->m_bVisible, 1);
    // Kinds count from 1, so kind 2 marks 28922, the second of the marks, with frame 5 and leaves
    // the others at 0.
    s->SetStatusPanelType(2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FrameOf(28921 + i), i == 1 ? 5 : 0) << i;
    // 6 and 0 lie outside the five kinds and must leave the earlier mark standing.
    s->SetStatusPanelType(6);
    s->SetStatusPanelType(0);
    EXPECT_EQ(FrameOf(28922), 5);
    s->SetStatusPanelNumbers(9, -1, 0, 12, 7);
    EXPECT_EQ(TextAt(28926), "9");
    EXPECT_EQ(TextAt(28927), "-1");
    EXPECT_EQ(TextAt(28930), "7");
}

TEST_F(WarStatusTest, TheTwoChoiceWindowAnswersClosesAndRefreshes) {
    SControl* window = Window(28870, false);
    for (int id : {28871, 28872, 28873}) Button(id);
    s->OpenChoiceWindow();
    EXPECT_EQ(window->m_bVisible, 1);
    // A quarter of the free height goes above the window: on a screen 768 high, a window of 100
    // would stand at 167.
    EXPECT_EQ(window->m_sY, (field_ui::CurrentScreen().H - window->m_sH) / 4);

    // The second button sends choice 2, then the close notice with window kind 39, then the
    // refresh. The size is asserted first because the frames are indexed.
    Report(28872, 0);
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, 0x2035);
    EXPECT_EQ(sent[0].Body(), Body(16).At<int32_t>(12, 2).Bytes());
    EXPECT_EQ(sent[1].type, 0x3048);
    EXPECT_EQ(sent[1].Body(), Body(16).At<int32_t>(12, 39).Bytes());
    EXPECT_EQ(sent[2].type, 0x3C7C);
    EXPECT_EQ(window->m_bVisible, 0);

    // The third button only closes; the lock keeps the refresh back for a while.
    window->Show(1);
    // No time is advanced after the previous click, so its refresh still holds the lock and the
    // close notice is the one frame expected.
    Report(28873, 0);
    ExpectOne(0x3048, Body(16).At<int32_t>(12, 39));
    EXPECT_EQ(window->m_bVisible, 0);
}

}  // namespace
}  // namespace control_events_test
