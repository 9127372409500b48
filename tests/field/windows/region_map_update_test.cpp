// The minimap and the region window following the character: the cut of the zone picture, the
// coordinates and special areas, the region switch with its exclusions and layout, the own marker,
// the nearby-NPC scan, the opening animation, the zone-entry notices and the region picker rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/map_tables.h"
#include "hud_fixture.h"
#include "render/render_device.h"
#include "ui/slist_box_item.h"

namespace {

// Checks what the scene's per-frame minimap update does to the quad, the labels, the region window
// and its markers, along with the zone-entry check and the region picker. The fixture stands the
// character at (300, 300) inside region 0; tests move it, change the tables or advance the clock,
// then run one update and read the controls back. This scene records entity requests in a list
// instead of passing them on, so the NPC scan can be checked by its calls. Much of the state is
// global and is reset after each test.
class RegionScene : public hud_test::HudScene {
public:
    void RequestEntityInfo(int nId, int nKind) override { requests.push_back({nId, nKind}); }
    std::vector<std::pair<int, int>> requests;
};

class RegionMapTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Both pointers name the same scene: r gives access to the recorded requests. The
        // replacement comes first because the slots filled below belong to the new scene.
        s = r = ReplaceScene(new RegionScene);
        s->m_pMiniMapWnd = window = Panel(11793, 600, 400);
        SControl** b = s->m_pMiniMapButtons;
        b[0] = Text(11794);
        b[2] = picture = Panel(11796, 256, 256);
        b[3] = own_marker = Panel(11797, 16, 16);
        b[5] = description = List(11799);
        b[12] = opening = Panel(11806);
        s->m_pQuestInfoListControls[0] = Text(19648);
        coordinates = Text(11787);
        pointer = Panel(11782);
        s->m_pBuffWnd2 = skills = Panel(10576);
        Region(0, 0, 0, 512, 512, "Meadow");
        s->m_nZoneX = s->m_nZoneZ = 1;
        own->m_fX = own->m_fZ = 300;
        // Moves the clock on so that tests can set start times back from now, such as now - 10001.
        Advance(20000);
    }
    // The tables, the edition, its switch and the channel index are globals, so a value left
    // behind would change the widths or regions that the next test sees.
    void TearDown() override {
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_szMapRegionName, 0, sizeof(g_szMapRegionName));
        std::memset(g_szMapRegionDesc, 0, sizeof(g_szMapRegionDesc));
        std::memset(g_byMapRegionId, 0, sizeof(g_byMapRegionId));
        std::memset(g_NpcPos, 0, sizeof(g_NpcPos));
        g_nNpcPosCount = 0;
        EditionSwitches[12] = 0;
        g_nEdition = 0;
        CurrentChannelIndex = 0;
        HudTest::TearDown();
    }
    void Region(int n, int left, int top, int right, int bottom, const char* szName) {
        g_MapRegionRect[n] = MapRect{left, top, right, bottom};
        std::snprintf(g_szMapRegionName[n], sizeof(g_szMapRegionName[n]), "%s", szName);
    }
    // Passes the fixture's clock, so time stands still between updates unless a test calls
    // Advance.
    void Update() { s->UpdateMinimap(now); }

    RegionScene* r = nullptr;
    SPanel* window = nullptr;
    SPanel* picture = nullptr;
    SPanel* own_marker = nullptr;
    SListBox* description = nullptr;
    SPanel* opening = nullptr;
    SText* coordinates = nullptr;
    SPanel* pointer = nullptr;
    SPanel* skills = nullptr;
};

TEST_F(RegionMapTest, TheMinimapQuadShowsACutOfItsZoomAroundTheViewCentreInCornerOrder) {
    // Creating the device also makes it the global one, as the next check confirms; its quad is
    // where the update writes the texture coordinates.
    auto device = std::make_unique<RenderDevice>(64, 64, 32, 0);
    ASSERT_EQ(g_pRenderDevice, device.get());
    const UIVertex2* quad = device->m_UIQuad2[2];
    // Zone (1, 1): the view centre is x - 0 and 768 - z texels into the 3 x 3 picture.
    own->m_fX = 512;
    own->m_fZ = 256;
    s->m_nMinimapZoom = 1;
    Update();
    EXPECT_FLOAT_EQ(s->m_fMinimapViewX, 512);
    EXPECT_FLOAT_EQ(s->m_fMinimapViewZ, 512);
    // Zoom 1 shows 128 texels of the 1024-wide texture. The centre 512 is 0.5 and half the cut is
    // 64 / 1024 = 0.0625, giving 0.4375 and 0.5625, in the order top left, top right, bottom
    // right, bottom left.
    const float u[4] = {0.4375f, 0.5625f, 0.5625f, 0.4375f};
    const float v[4] = {0.4375f, 0.4375f, 0.5625f, 0.5625f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].u1, u[i]) << i;
        EXPECT_FLOAT_EQ(quad[i].v1, v[i]) << i;
    }
    for (const auto& [zoom, units] : {std::pair{0, 64.0f}, std::pair{2, 256.0f}}) {
        s->m_nMinimapZoom = zoom;
        Update();
        EXPECT_FLOAT_EQ((quad[1].u1 - quad[0].u1) * 1024, units) << zoom;
        EXPECT_FLOAT_EQ((quad[2].v1 - quad[1].v1) * 1024, units) << zoom;
    }
    EXPECT_FLOAT_EQ(pointer->m_Sprite.fRotation, own->m_fFacing - 3.14159265f / 2);
}

TEST_F(RegionMapTest, CoordinatesShowOutsideSpecialAreasWhichHideTheWindowAndTellTheServer) {
    Update();
    // Each number is padded to four places, with one space between them.
    EXPECT_STREQ(coordinates->GetText(), " 300  300");
    window->Show(1);
    // With this flag set, hiding the window also sends the one message checked below; the second
    // half of the test clears it and expects no message.
    s->m_bQuestInfoOpenedByClient = 1;
    EditionSwitches[12] = 1;
    Region(1, 2048, 3328, 2304, 3584, "Special");  // block (8, 13)
    g_byMapRegionId[1] = 100;
    own->m_fX = 2100;
    own->m_fZ = 3400;
    Update();
    EXPECT_STREQ(coordinates->GetText(), "T1970");
    EXPECT_EQ(window->m_bVisible, 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3048);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 27);
    // The caption shows once per stay; without the flag the window hides silently.
    coordinates->SetText("x");
    window->Show(1);
    s->m_bQuestInfoOpenedByClient = 0;
    Update();
    EXPECT_STREQ(coordinates->GetText(), "x");
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RegionMapTest, TheWindowFollowsTheRegionButRegion10DoesNotCountInsideRectangle7) {
    Region(7, 1000, 1000, 1200, 1200, "Seven");
    Region(10, 1100, 1100, 1300, 1300, "Ten");
    Update();
    EXPECT_EQ(s->m_nTargetRegion, 0);
    EXPECT_STREQ(static_cast<SText*>(s->m_pMiniMapButtons[0])->GetText(), "Meadow");
    EXPECT_EQ(s->m_bRegionChanged, 1);
    // The changed flag stays up after the update until this call takes it down.
    s->CheckRegionChange();
    EXPECT_EQ(s->m_bRegionChanged, 0);
    own->m_fX = own->m_fZ = 1150;  // in 7 and 10
    Update();
    EXPECT_EQ(s->m_nTargetRegion, 7);
    // The character has not moved. A plain search for some region other than the current one would
    // switch to 10 here and back again on the next update.
    Update();
    EXPECT_EQ(s->m_nTargetRegion, 7) << "no switch to 10 inside 7";
    own->m_fX = own->m_fZ = 1250;  // in 10 only
    Update();
    EXPECT_EQ(s->m_nTargetRegion, 10);
    // While this flag is set the region stays 10, although the character is back inside the Meadow
    // rectangle.
    s->m_bMapQuestInfoShown = 1;
    own->m_fX = own->m_fZ = 300;
    Update();
    EXPECT_EQ(s->m_nTargetRegion, 10) << "a view holds the picture";
}

TEST_F(RegionMapTest, TheDescriptionIsCutIntoRowsOfTheEditionsWidthAndWideUnderAWidePicture) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "abcdefghijklmnopqrstuvwxyz0123456789";
    std::snprintf(g_szMapRegionDesc[0], sizeof(g_szMapRegionDesc[0]), "%s", text.c_str());
    // The length is read back from the table, so the expected row count follows the text as stored
    // there.
    const size_t length = std::strlen(g_szMapRegionDesc[0]);
    struct Case {
        int nEdition;
        int16_t w;
        size_t width;
    };
    for (const Case& c : {Case{0, 512, 34}, Case{3, 512, 32}, Case{6, 512, 40}, Case{2, 512, 35},
                          Case{0, 1024, 100}, Case{4, 1024, 85}}) {
        g_nEdition = c.nEdition;
        picture->SetSize(c.w, 256);
        // No region is current, so the next update counts as a region switch and cuts the text
        // again. The picture's size is set before it, because that width chooses between narrow
        // and wide rows.
        s->m_nTargetRegion = -1;
        Update();
        const size_t rows = std::min<size_t>(16, (length + c.width - 1) / c.width);
        ASSERT_EQ(description->m_sCount, static_cast<int>(rows)) << c.nEdition << " " << c.w;
        EXPECT_EQ(std::strlen(description->GetItem(0)->GetText()), c.width) << c.nEdition << " " << c.w;
    }
    EXPECT_EQ(window->m_sW, 778) << "the wide picture puts the list under it";
    EXPECT_EQ(window->m_sH, 256 + 166);
}

TEST_F(RegionMapTest, TheOwnMarkerSitsOnThePictureAndTheOpeningMarkerShrinksOntoIt) {
    Update();
    // (300, 300) in (0, 0)..(512, 512) on 256 x 256: (150, 106), less 8.
    EXPECT_EQ(own_marker->m_bVisible, 1);
    EXPECT_EQ(own_marker->m_sX, 142);
    EXPECT_EQ(own_marker->m_sY, 98);
    // Half a second into an opening that lasts one second, so position, size and opacity are all
    // halfway.
    s->m_dwMapOpenTime = now - 500;
    opening->Show(1);
    Update();
    EXPECT_EQ(opening->m_sX, 76);  // (142 + 10) / 2
    EXPECT_EQ(opening->m_sY, 54);
    // The width is the right edge less the left one: half of the own marker's right edge, 158, is
    // 79, plus 248 makes 327, less 76 leaves 251.
    EXPECT_EQ(opening->m_sW, static_cast<int16_t>((142 + 16) * 0.5f + 248 - 76));
    EXPECT_EQ(opening->m_Sprite.dwColor >> 24, 127u);
    EXPECT_FLOAT_EQ(opening->m_Sprite.fRotation, 3 * 3.14159265f / 4);
    // 1001 milliseconds have now passed, so the animation ends: the marker hides and the zeroed
    // time marks that none is running.
    Advance(501);
    Update();
    EXPECT_EQ(opening->m_bVisible, 0);
    EXPECT_EQ(s->m_dwMapOpenTime, 0u);

    // Placing the marker divides by the rectangle's width, so an empty rectangle has to hide it
    // instead.
    g_MapRegionRect[0] = MapRect{0, 0, 0, 512};  // no width
    Update();
    EXPECT_EQ(own_marker->m_bVisible, 0);
}

TEST_F(RegionMapTest, NearbyNpcsNotInViewAreAskedForEveryTenSeconds) {
    g_nNpcPosCount = 4;
    g_NpcPos[0] = NpcPosition{0, 0, 0};
    g_NpcPos[1] = NpcPosition{1, 310, 290};
    // The character is at (300, 300) and the scan reaches 15 cells on each axis. (310, 290) is
    // inside, (285, 315) is exactly 15 away on both and still counts, and 316 is 16 away.
    g_NpcPos[2] = NpcPosition{2, 285, 315};  // on the square's corner
    g_NpcPos[3] = NpcPosition{3, 316, 300};  // one cell beyond it
    s->m_dwNpcScanTime = now - 10001;
    Update();
    EXPECT_EQ(r->requests, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    // The first scan restarted the wait. Exactly 10000 later is not enough; more than ten seconds
    // must pass.
    Advance(10000);
    Update();
    EXPECT_EQ(r->requests.size(), 2u) << "within ten seconds";
}

TEST_F(RegionMapTest, ZoneEntryFlagsNoticesAndTheSkillWindow) {
    struct Case {
        int p, zone;
        int8_t first, second;
        int region;  // rectangle holding the character, -1 none
        int a, b;    // flags before
        bool skills_before;
        int a_after, b_after;
        const char* notice;
        bool skills_after;
    };
    // Neighbouring rows often differ in one input. In region 32 the notice T2268 comes only if the
    // skill window was hidden; in region 5 a visible window is closed with T2267, while a hidden
    // one leaves both flags alone. Kind 7 in the last row changes neither flags nor window.
    const Case cases[] = {
        {0, 15, 0, -1, -1, 0, 0, true, 0, 1, "", true},
        {16, 15, -1, -1, -1, 1, 1, true, 0, 0, "T2267", false},
        {-1, 15, -1, 3, -1, 0, 0, true, 0, 1, "", true},
        {15, 15, -1, -1, 32, 0, 1, false, 1, 0, "T2268", true},
        {15, 15, -1, -1, 32, 0, 1, true, 1, 0, "", true},
        {15, 15, -1, -1, 52, 1, 1, false, 0, 0, "", true},
        {15, 15, -1, -1, 5, 1, 1, true, 0, 0, "T2267", false},
        {15, 15, -1, -1, 5, 1, 1, false, 1, 1, "", false},
        {15, 3, -1, -1, -1, 0, 0, true, 0, 0, "T2268", true},
        {15, 3, -1, -1, -1, 1, 1, true, 1, 0, "", true},
        {7, 15, -1, -1, -1, 1, 1, true, 1, 1, "", true},
    };
    for (const Case& c : cases) {
        // Also removes the region 0 that SetUp placed round the character, so that -1 really means
        // no region.
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        if (c.region >= 0) g_MapRegionRect[c.region] = MapRect{0, 0, 1000, 1000};
        s->m_nZoneChangePending = 1;
        s->m_nZoneChangeKind = c.p;
        CurrentChannelIndex = c.zone;
        s->m_cBattleMode = c.first;
        s->m_cBattleMode2 = c.second;
        s->m_bZoneFlagA = c.a;
        s->m_bZoneFlagB = c.b;
        skills->Show(c.skills_before ? 1 : 0);
        const int rows = system_list->m_sCount;
        ForgetNotice();
        s->CheckZoneEntry();
        const std::string label =
            std::to_string(c.p) + "/" + std::to_string(c.zone) + "/" + std::to_string(c.region);
        EXPECT_EQ(s->m_bZoneFlagA, c.a_after) << label;
        EXPECT_EQ(s->m_bZoneFlagB, c.b_after) << label;
        // A notice counts only if the system list grew; otherwise its last row would be left from
        // an earlier case.
        EXPECT_EQ(system_list->m_sCount > rows ? LastRow() : "", c.notice) << label;
        EXPECT_EQ(skills->m_bVisible, c.skills_after ? 1 : 0) << label;
        // The request is used up in every case, even where nothing else changed, which is why the
        // call after the loop leaves the flag alone.
        EXPECT_EQ(s->m_nZoneChangePending, -1) << label;
    }
    s->m_bZoneFlagB = 1;
    s->CheckZoneEntry();
    EXPECT_EQ(s->m_bZoneFlagB, 1) << "nothing pending";
}

TEST_F(RegionMapTest, TheRegionPickerListsNamedRegionsExceptTheExcludedOnes) {
    std::memset(g_szMapRegionName, 0, sizeof(g_szMapRegionName));
    for (int n : {0, 1, 2, 3, 12, 30, 40, 55, 58, 60})
        Region(n, 0, 0, 1, 1, ("R" + std::to_string(n)).c_str());
    SListBox* list = List(19650);
    s->m_pQuestInfoList = list;
    EXPECT_EQ(s->FillRegionList(), 6);
    std::vector<int> regions;
    for (int i = 0; i < list->m_sCount; ++i) regions.push_back(list->GetItem(i)->m_nValue);
    // Of the ten named regions 2, 12, 40 and 60 are left out. Each row keeps its region number as
    // its value, because the gaps make row and region differ: row 2 is region 3.
    EXPECT_EQ(regions, (std::vector<int>{0, 1, 3, 30, 55, 58}));
    EXPECT_STREQ(list->GetItem(2)->GetText(), "R3");
    EXPECT_EQ(list->GetItem(0)->m_sH, 100 / 5);
}

}  // namespace
