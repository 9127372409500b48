// The markers over the region picture and the zone map, drawn as sprite records on a recording
// frame device: NPC frames by quest state and toggle, blinking, party colours, event pulses, the
// memo labels' hover list and the zone map's quarter of region 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/map_tables.h"
#include "data/text_tables.h"
#include "hud_fixture.h"
#include "platform/window/main_window_state.h"
#include "render/text_measure.h"
#include "support/frame_fakes.h"
#include "ui/slist_box_item.h"

namespace {

class SpriteDevice : public test_support::RecordingFrameDevice {
public:
    explicit SpriteDevice(test_support::Trace& trace) : RecordingFrameDevice(trace) {}
    void DrawSprite(UISprite& sprite) override { sprites.push_back(sprite); }
    std::vector<UISprite> sprites;
};

class MapMarkersTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        saved_device = g_pFrameDevice;
        g_pFrameDevice = &device;
        SControl** b = s->m_pMiniMapButtons;
        b[2] = picture = Panel(11796, 256, 256);
        picture->SetPosition(100, 50);
        b[8] = hover_label = Text(11802);
        b[9] = npc_toggle = Button(11803);
        b[11] = label_toggle = Button(11805);
        s->m_pWorldMapPicture = picture;
        s->m_nTargetPictureW = s->m_nTargetPictureH = 256;
        s->m_pControl11823 = hover_list = List(11823);
        for (int i = 0; i < 7; ++i) {
            s->m_pMiniMapBoxControls[i] = Button(11816 + i);
            static_cast<SPanel*>(s->m_pMiniMapBoxControls[i])->m_Sprite.dwColor = 0xFF000010 + i;
        }
        g_MapRegionRect[0] = MapRect{0, 0, 512, 512};
        platform::window_state::SetPointer(-100, -100);
        At(600);  // (now / 300) even
    }
    void TearDown() override {
        g_pFrameDevice = saved_device;
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_NpcPos, 0, sizeof(g_NpcPos));
        std::memset(g_szMonsterName, 0, sizeof(g_szMonsterName));
        g_nNpcPosCount = 0;
        EditionSwitches[10] = EditionSwitches[11] = 0;
        HudTest::TearDown();
    }
    SButton* Button(int id) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), id);
    }
    void At(DWORD t) { Advance(t - now); }
    void Npc(int n, int id, int x, int z) {
        g_NpcPos[n] = NpcPosition{id, x, z};
        g_nNpcPosCount = std::max(g_nNpcPosCount, n + 1);
    }
    std::vector<UISprite> Draw() {
        device.sprites.clear();
        s->DrawWorldMapMarkers();
        return device.sprites;
    }
    std::vector<UISprite> OfTexture(int nTexture) {
        std::vector<UISprite> found;
        for (const UISprite& sprite : Draw())
            if (sprite.nImageSet == nTexture) found.push_back(sprite);
        return found;
    }

    test_support::Trace trace;
    SpriteDevice device{trace};
    FrameDevice* saved_device = nullptr;
    SPanel* picture = nullptr;
    SText* hover_label = nullptr;
    SButton* npc_toggle = nullptr;
    SButton* label_toggle = nullptr;
    SListBox* hover_list = nullptr;
};

TEST_F(MapMarkersTest, NpcFramesFollowTheQuestStateAndTheTwoDisplayFlags) {
    struct Case {
        int a, b, state, frame;
    };
    const Case cases[] = {{0, 0, 8, 4},   {0, 1, 8, 9}, {0, 0, 9, 4}, {0, 0, 11, 4},
                          {0, 0, 3, 5},   {0, 0, 5, 3}, {1, 0, 8, 9}, {1, 0, 9, 11},
                          {1, 0, 11, 10}, {1, 0, 2, 4}, {0, 0, 0, 3}};
    Npc(0, 77, 100, 100);
    npc_toggle->SetSelected(1);
    for (const Case& c : cases) {
        EditionSwitches[10] = static_cast<uint8_t>(c.a);
        EditionSwitches[11] = static_cast<uint8_t>(c.b);
        s->m_sQuestNpcIds[5] = 77;
        s->m_byQuestNpcStates[5] = static_cast<uint8_t>(c.state);
        const auto sprites = OfTexture(187);
        ASSERT_EQ(sprites.size(), 1u) << c.state;
        EXPECT_EQ(sprites[0].nFrame, c.frame) << c.a << c.b << " state " << c.state;
        EXPECT_EQ(sprites[0].nType, 14u);
        // (100, 100) maps to (50, 206), the corner 7 left.
        EXPECT_FLOAT_EQ(sprites[0].fX, 100 + 50 - 7);
        EXPECT_FLOAT_EQ(sprites[0].fY, 50 + 206);
        EXPECT_FLOAT_EQ(sprites[0].fWidth, 15);
    }
}

TEST_F(MapMarkersTest, WithTheToggleOffOnlyQuestAndLocatedNpcsRemainAndTheyBlink) {
    Npc(0, 10, 100, 100);  // plain
    Npc(1, 11, 200, 100);  // quest
    Npc(2, 12, 300, 100);  // located
    Npc(3, 13, 600, 100);  // outside the region
    s->m_sQuestNpcIds[0] = 11;
    s->m_byQuestNpcStates[0] = 1;
    s->m_nTargetNpc = 12;
    std::snprintf(g_szMonsterName[12], sizeof(g_szMonsterName[12]), "Keeper");
    EXPECT_EQ(OfTexture(187).size(), 2u) << "toggle off";
    EXPECT_EQ(hover_label->m_bVisible, 1);
    EXPECT_STREQ(hover_label->GetText(), "Keeper");
    EXPECT_EQ(hover_label->m_sY, 50 + 206 - 12);
    npc_toggle->SetSelected(1);
    EXPECT_EQ(OfTexture(187).size(), 3u);
    At(900);  // (now / 300) odd: the blinking ones are off
    const auto odd = OfTexture(187);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].nFrame, 3);
}

TEST_F(MapMarkersTest, PartyMembersTakeTheirColoursAndTheRightEdgeIsOutside) {
    OwnCharacterId = 5;
    auto member = [&](int p, int m, int id, float x) {
        s->m_PartyValues[p][m] = PartyValueEntry{id, x, 100};
    };
    s->m_PartyTable.Groups[0].sLeaderId = 21;
    s->m_PartyTable.Groups[1].sLeaderId = 31;
    s->m_PartyTable.Groups[2].sLeaderId = 41;
    s->m_bPartyShown[1] = 1;
    member(0, 0, 5, 10);    // the own character
    member(0, 1, 21, 20);   // own leader
    member(0, 2, 22, 30);   // own member
    member(0, 3, 23, 512);  // on the right edge
    member(1, 0, 31, 40);   // leader of a shown party
    member(2, 0, 41, 50);   // leader of a party not shown
    member(2, 1, 42, 60);
    const auto sprites = OfTexture(187);
    std::vector<std::pair<uint32_t, int>> seen;
    for (const UISprite& sprite : sprites) seen.push_back({sprite.dwColor, sprite.nFrame});
    EXPECT_EQ(seen,
              (std::vector<std::pair<uint32_t, int>>{
                  {0xFF4DABE4, 2}, {0xAA88AAFF, 2}, {0xFF46DC19, 8}, {0xAAAAFFAA, 8}, {0xAAAAFFAA, 8}}));
}

TEST_F(MapMarkersTest, EventPointsPulseFromNothingToThirtyAndBackOver2000Ms) {
    s->m_RadarPings[1].dwStartTime = now;
    s->m_RadarPings[1].fX = 200;
    s->m_RadarPings[1].fZ = 200;
    const DWORD start = now;
    for (const auto& [ms, size] : {std::pair{0u, 0.0f}, std::pair{1000u, 30.0f}, std::pair{2000u, 0.0f}}) {
        At(start + ms);
        const auto sprites = OfTexture(42);
        ASSERT_EQ(sprites.size(), 1u) << ms;
        EXPECT_NEAR(sprites[0].fWidth, size, 0.01f) << ms;
        EXPECT_EQ(sprites[0].nFrame, 4);
        EXPECT_NEAR(sprites[0].fX, 100 + 100 - size / 2, 0.01f) << ms;
    }
    At(start + 1000);
    EXPECT_GE(OfTexture(42)[0].dwColor >> 24, 254u);
}

TEST_F(MapMarkersTest, AHoveredMemoLabelListsItsLinesSizedToTheWidestRow) {
    JFieldSceneAB::MapMemo& memo = s->m_Memos[3];
    memo = JFieldSceneAB::MapMemo{2, 200, 300, {"short", "", "a much longer line", "", ""}};
    s->m_Memos[4] = JFieldSceneAB::MapMemo{1, 400, 100, {"other"}};
    // (200, 300) maps to (100, 106): the label spans 93..108 x 99..114 of the picture.
    platform::window_state::SetPointer(100 + 95, 50 + 100);
    const auto labels = OfTexture(194);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].nFrame, 4) << "under the cursor";
    EXPECT_EQ(labels[0].dwColor, 0xFF000012u) << "the colour of type button 2";
    EXPECT_EQ(labels[1].nFrame, 0);
    EXPECT_EQ(hover_list->m_bVisible, 1);
    ASSERT_EQ(hover_list->m_sCount, 2);
    EXPECT_STREQ(hover_list->GetItem(1)->GetText(), "a much longer line");
    const int widest = std::max(GetTextWidth("short", 0), GetTextWidth("a much longer line", 0));
    EXPECT_EQ(hover_list->m_sW, widest + 16);
    EXPECT_EQ(hover_list->m_sH, 40);
    EXPECT_EQ(hover_list->m_sX, 100 + 100 + 20);
    EXPECT_EQ(hover_list->m_sY, 50 + 106 + 20);
    EXPECT_EQ(picture->m_bInteractive, 1) << "the label toggle is off: the picture takes the click";
    platform::window_state::SetPointer(0, 0);
    Draw();
    EXPECT_EQ(hover_list->m_bVisible, 0);
    EXPECT_EQ(picture->m_bInteractive, 0);
}

TEST_F(MapMarkersTest, TheZoneMapShowsAQuarterOfRegion2From217PixelsDown) {
    SPanel* window = Panel(15665, 300, 500);
    window->SetPosition(20, 30);
    SPanel* map = Panel(15697, 256, 256);
    map->SetPosition(20, 40);
    s->m_pWnd15665 = window;
    s->m_pZoneMapPicture = map;
    g_MapRegionRect[2] = MapRect{0, 0, 1024, 1024};
    // The area: x 256..767, z 280..791.
    own->m_fX = 512;
    own->m_fZ = 536;
    own->m_fFacing = 1.0f;
    OwnCharacterId = 5;
    s->m_PartyValues[1][0] = PartyValueEntry{31, 300, 300};
    s->m_PartyValues[1][1] = PartyValueEntry{32, 800, 300};  // outside the area
    device.sprites.clear();
    s->DrawZoneMapMarkers();
    ASSERT_EQ(device.sprites.size(), 2u);
    const UISprite& arrow = device.sprites[0];
    EXPECT_EQ(arrow.nType, 4u);
    EXPECT_EQ(arrow.nImageSet, 65);
    EXPECT_FLOAT_EQ(arrow.fWidth, 18);
    EXPECT_FLOAT_EQ(arrow.fX, 20 + 128 - 9);
    EXPECT_FLOAT_EQ(arrow.fY, 40 + 89);
    EXPECT_FLOAT_EQ(arrow.fRotation, 1.0f - 1.5707964f);
    EXPECT_FLOAT_EQ(device.sprites[1].fX, 20 + 22 - 7);
    EXPECT_FLOAT_EQ(device.sprites[1].fY, 40 + 207);

    window->Show(0);
    device.sprites.clear();
    s->DrawZoneMapMarkers();
    EXPECT_TRUE(device.sprites.empty()) << "only while the window is shown";
}

}  // namespace
