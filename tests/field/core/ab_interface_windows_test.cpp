// The AB layer's later windows: the world map's size by the screen height and its name list by
// edition, the cinematic frames scaled on wide screens, the durations shown in minutes, the board's
// start state, the level lists of the trade windows by the level cap, the cash shop's first tab by
// edition, the balloons of the personal shop, the code list filled from "UI\TK.dat" up to its
// capacity, the loading picture scaled to the screen, and the placements of the JFieldScene layer
// that need the AB layer's bottom bar and world map.
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/options.h"
#include "data/exp_tables.h"
#include "data/strdef_table.h"
#include "data/table_scramble.h"
#include "data/ui_tables.h"
#include "frame/object_manager.h"
#include "interface_build_fixture.h"
#include "platform/system/system.h"
#include "render/texture_manager.h"
#include "support/gfx_devices.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/text_rows.h"

namespace field_core_test {
namespace {

using Manifest = std::vector<test_support::FieldLayoutEntry>;

// Builds the whole field interface under chosen globals, screen sizes, layout entries and data
// files, then checks the positions, texts, lists and start states that the construction leaves.
// Each test sets its inputs first and calls Build after, because the values are read while the
// windows are made; a loop that changes an input builds again and takes a new scene reference.
// Controls are reached through scene members or by id through Find, and the helpers here turn an
// id into a list, a text or its rows. The inputs are process-wide, so they must be put back before
// the next test.
class ABInterfaceWindows : public InterfaceBuildTest {
protected:
    // Puts back the globals that several tests change, so that the order of the tests does not
    // matter. Globals used by a single test, such as the server group or the loading tips, are
    // reset at the end of that test instead. The base class runs last.
    void TearDown() override {
        for (int text : {79, 80, 1592}) StrDefTable[text][0] = '\0';
        g_fInterfaceScale = 1.0f;
        MaxLevel = saved_cap;
        std::memset(g_szSaleTypeName, 0, sizeof(g_szSaleTypeName));
        InterfaceBuildTest::TearDown();
    }
    // Passes the text as an argument and not as the format, so "Step %d" is stored with its
    // placeholder intact. Text longer than kStrDefLength - 1 is cut.
    static void Text(int n, const char* szText) {
        std::snprintf(StrDefTable[n], kStrDefLength, "%s", szText);
    }
    // Gives null when the id is not found or names a control of another type.
    SListBox* List(int id) { return dynamic_cast<SListBox*>(Find(id)); }
    // Needs an id that names an existing SText, since the cast result is used without a check.
    const char* TextOf(int id) { return dynamic_cast<SText*>(Find(id))->GetText(); }
    // Reads the captions in list order. A missing list gives an empty vector, so the comparison in
    // the test fails with a message instead of the run crashing on a null list.
    std::vector<std::string> Rows(int id) {
        std::vector<std::string> rows;
        SListBox* list = List(id);
        for (int i = 0; list != nullptr && i < list->m_sCount; ++i)
            rows.emplace_back(list->GetItem(i)->GetText());
        return rows;
    }

    // Initialised with the fixture object, which GoogleTest makes anew for each test, so it holds
    // the cap from before the test body changes MaxLevel.
    const int saved_cap = MaxLevel;
};

TEST_F(ABInterfaceWindows, TheWorldMapShrinksBelowItsHeightAndIsCentredOtherwise) {
    for (int h : {878, 879}) {
        SCOPED_TRACE(h);
        SetScreen(1024, h);
        JFieldScene& scene = Build();
        SControl* map = scene.m_pWorldMapWnd;
        ASSERT_NE(map, nullptr);
        SControl* area = scene.m_pWorldMapControls[2];
        SControl* point = scene.m_pWorldMapPoints[0];
        if (h == 878) {
            const float f = 814.0f / 879.0f;
            EXPECT_EQ(map->m_sW, 8 + static_cast<int>(1024 * f));
            EXPECT_EQ(map->m_sH, static_cast<int>(879 * f));
            EXPECT_EQ(area->m_sW, map->m_sW - 8);
            EXPECT_EQ(area->m_sH, map->m_sH - 64);
            EXPECT_EQ(point->m_sX, static_cast<int>(790 * f));
            EXPECT_EQ(point->m_sY, static_cast<int>(224 * f) - 10);
        } else {
            EXPECT_EQ(map->m_sW, 1032);
            EXPECT_EQ(map->m_sH, 879);
            EXPECT_EQ(area->m_sH, 815);
            EXPECT_EQ(point->m_sX, 790);
            EXPECT_EQ(point->m_sY, 224);
        }
        // The default layout centres the window on the screen.
        EXPECT_EQ(map->m_sY, (h - map->m_sH) / 2);
        EXPECT_EQ(map->m_sX, (1024 - map->m_sW) / 2);
        EXPECT_EQ(scene.m_pWorldMapLabels[0]->m_sX, point->m_sX - 100);
        EXPECT_EQ(map->m_bVisible, 0);
        // The schedule window stands at the bottom left of the map area.
        EXPECT_EQ(scene.m_pScheduleWnd->m_sY, area->m_sH - 200 - 40);
    }
}

TEST_F(ABInterfaceWindows, TheNameListOfTheWorldMapByEdition) {
    g_nServerGroup = 1;
    // Each server group owns five consecutive names, so group 1 starts at index 5 and its row 2 is
    // entry 7.
    for (int n = 0; n < 5; ++n) std::snprintf(g_szNationName[5 + n], 32, "Name%d", n);
    struct Case {
        int edition;
        int rows;
        std::vector<std::string> names;
    };
    const std::vector<std::string> all = {"Name0", "Name1", "Name2", "Name3", "Name4"};
    // Edition 11 lists just the first and last name of the group; the other two editions list all
    // five.
    for (const Case& c : {Case{0, 5, all}, Case{2, 5, all}, Case{11, 2, {"Name0", "Name4"}}}) {
        SCOPED_TRACE(c.edition);
        g_nEdition = c.edition;
        JFieldScene& scene = Build();
        EXPECT_EQ(Rows(11930), c.names);
        EXPECT_EQ(List(11930)->m_nVisibleRows, c.rows);
        // The heights follow the visible rows at 16 pixels each, with 10 more for the surrounding
        // control: 80 and 90 for five rows, 32 and 42 for two. Edition 0 is left out of this rule.
        if (c.edition != 0) {
            EXPECT_EQ(List(11930)->m_sH, c.rows * 16);
            EXPECT_EQ(scene.m_pWorldMapControls[5]->m_sH, c.rows * 16 + 10);
        }
        // Holds in edition 11 as well, where the map's own list leaves Name2 out.
        EXPECT_STREQ(TextOf(26584), "Name2") << "the schedule's rows name the group too";
        EXPECT_EQ(scene.m_pWorldMapControls[5]->m_bVisible, 0);
    }
    // TearDown does not restore the group. The EXPECT checks above do not leave the function on
    // failure, so this line is still reached.
    g_nServerGroup = 0;
}

TEST_F(ABInterfaceWindows, CinematicFramesScaleTheirPartsOnlyOnScreensWiderThan1024) {
    for (int w : {1024, 1025}) {
        SCOPED_TRACE(w);
        SetScreen(w, 768);
        // Each build ends with the scale the window positions keep (1.0 without them).
        g_fInterfaceScale = 1.5f;
        JFieldScene& scene = Build();
        SControl* band = scene.m_pCinemaWnd;
        EXPECT_EQ(band->m_sW, w);
        EXPECT_EQ(band->m_sH, 210);
        EXPECT_EQ(band->m_sY, 768 - 210);
        EXPECT_EQ(scene.m_pCinemaParts[5]->m_sH, 50) << "the top band";
        SControl* back = scene.m_pCinemaParts[0];
        SControl* side = scene.m_pCinemaParts[13];
        const bool wide = w > 1024;
        EXPECT_EQ(back->m_sW, wide ? 90 : 60);
        EXPECT_EQ(back->m_sY, 210 - back->m_sH);
        EXPECT_EQ(side->m_sW, wide ? 150 : 100);
        EXPECT_EQ(side->m_sX, wide ? 45 : 30);
        EXPECT_EQ(side->m_sY, (wide ? 18 : 12) + back->m_sY);
        EXPECT_EQ(scene.m_CinemaRects[3][2], side->m_sW);
        EXPECT_EQ(scene.m_pCinemaLines[1]->m_sY, 50 + 25);
        EXPECT_EQ(scene.m_pCinemaLines2[5]->m_sW, w - 20);
        EXPECT_EQ(scene.m_nCinemaIndex, -1);
    }
}

TEST_F(ABInterfaceWindows, DurationsShowInWholeMinutes) {
    Text(79, "min");
    // The division cuts toward zero: 119 seconds give 1 and -61 give -1, not -2. The first entry
    // spells out std::pair so that the element type can be deduced for the bare braces after it.
    for (auto [seconds, shown] : {std::pair{119, "1 min"}, {120, "2 min"}, {-61, "-1 min"}}) {
        SCOPED_TRACE(seconds);
        Record().nTimeLimit[0] = seconds;
        Record().nTimeLimit[1] = 3600;
        Build();
        EXPECT_STREQ(TextOf(28965), shown);
        EXPECT_STREQ(TextOf(28966), "60 min");
    }
}

TEST_F(ABInterfaceWindows, TheBoardStartsBeforeItsFirstStep) {
    // Must be set before Build, which formats the caption with the start value 0 and so gives
    // "Step 0".
    Text(1592, "Step %d");
    JFieldScene& scene = Build();
    EXPECT_EQ(scene.m_BoardState[0], 50);
    EXPECT_EQ(scene.m_BoardState2[2], 3);
    EXPECT_STREQ(TextOf(19753), "Step 0");
    EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[26], scene.m_pBoardWnd);
    EXPECT_EQ(scene.m_pBoardButtons[0]->m_bVisible, 1);
    EXPECT_EQ(scene.m_pBoardButtons[1]->m_bVisible, 0);
    EXPECT_EQ(scene.m_pBoardPieces[0]->m_sX, 9);
    EXPECT_EQ(scene.m_pBoardPieces[0]->m_sH, 216);
    // Works out to 185, measured from the lower edge of a 216 high area that starts at 135.
    EXPECT_EQ(scene.m_pBoardPieces[2]->m_sY, 135 + 216 - 166);
    EXPECT_EQ(scene.m_pBoardStrip->m_bTooltips, 1);
    EXPECT_EQ(scene.m_pBoardWnd->m_bVisible, 0);
    // The pop-up menu and the server list sit in their modal slots.
    EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[31], scene.m_pPopupMenu12545);
    EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[2], scene.m_pServerListWnd);
    EXPECT_EQ(scene.m_pServerListWnd->m_sY, 140);
    EXPECT_EQ(scene.m_pPopupMenuItems[2]->m_bVisible, 0);
    EXPECT_EQ(scene.m_pPopupMenuItems[11]->m_bVisible, 0) << "shown in edition 3 only";
}

TEST_F(ABInterfaceWindows, LevelListsEndWithTheLevelCap) {
    struct Case {
        int cap;
        std::vector<std::string> auction, shop;
    };
    // With a cap of 95 the auction list drops 90 and goes from 80 straight to 95, while the shop
    // list keeps both. With a cap of 80 the last step equals the cap and is listed once.
    const Case cases[] = {
        {95,
         {"1", "10", "20", "30", "40", "50", "60", "70", "80", "95"},
         {"1", "10", "20", "30", "40", "50", "60", "70", "80", "90", "95"}},
        {80,
         {"1", "10", "20", "30", "40", "50", "60", "70", "80"},
         {"1", "10", "20", "30", "40", "50", "60", "70", "80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        MaxLevel = c.cap;
        JFieldScene& scene = Build();
        EXPECT_EQ(Rows(17209), c.auction);
        EXPECT_EQ(Rows(17210), c.auction);
        EXPECT_EQ(Rows(19001), c.shop);
        EXPECT_EQ(Rows(19002), c.shop);
        EXPECT_STREQ(TextOf(17204), std::to_string(c.cap).c_str());
        EXPECT_STREQ(TextOf(18995), "1");
        EXPECT_STREQ(TextOf(18996), std::to_string(c.cap).c_str());
        // Counts the rows before the cap. For cap 95 it is 9, which gives a capacity of 10, a list
        // height of 170 and a frame height of 175; for cap 80 it is 8, giving 9, 153 and 158.
        const int n = static_cast<int>(c.auction.size()) - 1;
        EXPECT_EQ(List(17209)->m_nCapacity, n + 1);
        EXPECT_EQ(List(17209)->m_sH, 17 * n + 17);
        EXPECT_EQ(Find(17207)->m_sH, 17 * n + 22);
        // The numeric upper bound must agree with the text shown for it, so both start at the cap.
        EXPECT_EQ(scene.m_nAuctionLevels[1], c.cap);
        EXPECT_EQ(scene.m_nShopValues[1], c.cap);
    }
}

TEST_F(ABInterfaceWindows, TheAuctionAndShopChoiceListsAndSaleRows) {
    Text(80, "h");
    // The sale-type table as the construction reads it first.
    std::vector<uint8_t> names(sizeof(g_szSaleTypeName), 0), types(sizeof(g_SaleType), 0);
    // Names lie in 64-byte rows. The copies carry no terminator and rely on the zero-filled
    // buffer. Rows 1 and 2 stay empty to show that the list skips blank names.
    std::memcpy(names.data(), "Weapons", 7);
    std::memcpy(names.data() + 3 * 64, "Armour", 6);
    // The two tables are scrambled separately and joined afterwards, names first, which is the
    // layout the construction reads.
    table_scramble::ScrambleSale(names);
    table_scramble::ScrambleSale(types);
    names.insert(names.end(), types.begin(), types.end());
    WriteBytes("UI/SaleType.bin", names);
    // Fills the shop data with a non-zero pattern, so the zeros checked later prove that the
    // construction cleared it.
    std::memset(&app.m_pObjectManager->m_PersonalShop, 0x5A, sizeof(app.m_pObjectManager->m_PersonalShop));
    JFieldScene& scene = Build();
    EXPECT_EQ(Rows(17247), (std::vector<std::string>{"4 h", "12 h", "24 h"}));
    EXPECT_EQ(List(17247)->GetItem(0)->m_bHasBackground, 210);
    EXPECT_STREQ(TextOf(17245), "24 h");
    EXPECT_EQ(List(17189)->m_sCount, 7);
    EXPECT_EQ(scene.m_pAuctionTabs[0]->m_bSelected, 1);
    EXPECT_EQ(scene.m_pAuctionPages[0]->m_bVisible, 1);
    EXPECT_EQ(scene.m_pAuctionPages[1]->m_bVisible, 0);
    // The numeric duration has to match the "24 h" shown as the chosen text.
    EXPECT_EQ(scene.m_nAuctionDuration, 24);

    EXPECT_EQ(Rows(18981), (std::vector<std::string>{"Weapons", "Armour"}));
    EXPECT_EQ(List(18981)->m_nCapacity, 17);
    EXPECT_STREQ(TextOf(18978), "Weapons");
    EXPECT_EQ(Rows(19007).size(), 16u);
    EXPECT_EQ(Rows(19039), (std::vector<std::string>{"6 h", "12 h", "24 h", "48 h", "72 h"}));
    SListBox* sales = List(19017);
    EXPECT_EQ(sales->m_sCount, 40);
    EXPECT_EQ(sales->m_bySortMode, kSortAuction);
    EXPECT_EQ(dynamic_cast<SEditableText*>(Find(19035))->m_bDigitsOnly, 1);
    EXPECT_EQ(List(19077)->m_sCount, 10);
    const auto& shop = app.m_pObjectManager->m_PersonalShop;
    // Looks at record 39, the last of the 40 sale rows, so clearing just the front of the array
    // would not pass.
    EXPECT_EQ(shop.SaleRecords[39][63], 0);
    EXPECT_EQ(shop.nValue, 0);

    EXPECT_EQ(List(17303)->m_sCount, 8);
    EXPECT_EQ(scene.m_pMailTabs[1]->m_bSelected, 0);
    EXPECT_EQ(scene.m_pMailWnd->m_bVisible, 0);
}

TEST_F(ABInterfaceWindows, PersonalShopTextsGetBalloonsInEditionsSixAndOne) {
    // Edition 0 stands for the case without balloons. The check below compares with zero, so it
    // fits these three editions; another edition added here needs its own expectation.
    for (int edition : {0, 1, 6}) {
        SCOPED_TRACE(edition);
        g_nEdition = edition;
        Build();
        for (int id : {18978, 18983, 18988})
            EXPECT_EQ(dynamic_cast<SText*>(Find(id))->m_pBalloon != nullptr, edition != 0) << id;
    }
}

TEST_F(ABInterfaceWindows, TheCashShopOpensOnItsTabByEdition) {
    struct Case {
        int edition, tab, sub_tab;
        const char* title;
    };
    // The title follows the open tab: 20488 plus the tab number, so tab 3 shows 20491.
    for (Case c :
         {Case{0, 0, 2, ":: 20488 ::"}, Case{2, 3, 1, ":: 20491 ::"}, Case{7, 0, 1, ":: 20488 ::"}}) {
        SCOPED_TRACE(c.edition);
        g_nEdition = c.edition;
        JFieldScene& scene = Build();
        EXPECT_EQ(scene.m_nCashShopTab, c.tab);
        EXPECT_EQ(scene.m_pCashShopTabs[c.tab]->m_bSelected, 1);
        EXPECT_STREQ(TextOf(17425), c.title);
        EXPECT_EQ(scene.m_nCashShopSubTab, c.sub_tab);
        EXPECT_EQ(scene.m_pCashShopSubTabs[c.sub_tab]->m_pFont->dwTextColor, 0xFFFFFFFFu);
        // Subtracting from 3 picks the other one of sub-tabs 1 and 2, which must be grey while the
        // chosen one is white.
        EXPECT_EQ(scene.m_pCashShopSubTabs[3 - c.sub_tab]->m_pFont->dwTextColor, 0xFF666666u);
        // The search box has the keyboard focus until the world is entered.
        EXPECT_EQ(scene.m_pControlContainer->m_pFocus, Find(20484));
        EXPECT_EQ(scene.m_pCashShopPageButtons[0]->m_bGreyCaption, 1);
        EXPECT_EQ(Find(17427)->m_sX, 8);
        EXPECT_EQ(Find(17428)->m_sX, 242);
        EXPECT_EQ(scene.m_pCashShopWnd->m_bVisible, 0);
    }
}

TEST_F(ABInterfaceWindows, TheCodeListStopsAtItsCapacity) {
    Manifest manifest = test_support::FieldInterfaceManifest();
    // Changes the entry inside the local manifest, so it must happen before the manifest is handed
    // to Build.
    test_support::FindFieldEntry(manifest, 17942)->capacity = 3;
    // Line "3" has no name and takes no row, so "4 four" becomes the third row and fills the list;
    // "5 five" is dropped.
    const std::string tk = "1 gift\n2 event\n3\n4 four\n5 five\n";
    ASSERT_TRUE(Write("UI/TK.dat", std::vector<uint8_t>(tk.begin(), tk.end())));
    JFieldScene& scene = Build(manifest);
    EXPECT_EQ(Rows(17942), (std::vector<std::string>{"gift", "event", "four"}));
    auto* row = dynamic_cast<SListBoxCountItem*>(List(17942)->GetItem(2));
    ASSERT_NE(row, nullptr);
    // The row keeps the code from the file, 4, and not its position in the list.
    EXPECT_EQ(row->m_nCount, 4);
    EXPECT_EQ(scene.m_wCodeCount, 3);
    EXPECT_EQ(List(17942)->m_nVisibleRows, 3);
    // Integer division comes first: 100 / 3 gives rows of 33, so the list is 99 high and shows no
    // partial row.
    EXPECT_EQ(List(17942)->m_sH, (100 / 3) * 3);
    EXPECT_EQ(dynamic_cast<SEditableText*>(scene.m_pCodeEdits[3])->m_sMaxLength, 4);
    EXPECT_EQ(dynamic_cast<SEditableText*>(scene.m_pCodeEdits[3])->m_byChangeReports, 0);
    EXPECT_EQ(dynamic_cast<SEditableText*>(scene.m_pCodeEdits[0])->m_byChangeReports, 1);
}

TEST_F(ABInterfaceWindows, TheLoadingPictureIsScaledToTheScreen) {
    constexpr int kPicture = 9;
    IDirect3DDevice9* device = test_support::MakeRecordingDevice();
    auto store = std::make_unique<TextureManager>(device);
    // Gives the set a single frame of known size, since the expected scaling starts from the
    // picture's own width and height.
    TextureSet& set = store->m_TextureSets[kPicture];
    set.nFrameCount = 1;
    set.pFrames = std::make_unique<TextureSetFrame[]>(1);
    set.pFrames[0].nWidth = 1820;
    set.pFrames[0].nHeight = 1024;
    Manifest manifest = test_support::FieldInterfaceManifest();
    test_support::FindFieldEntry(manifest, 8200)->image = kPicture;
    // At 1820 by 1024 the picture fits exactly and starts at 0, 0. At 910 by 1024 it is halved to
    // 910 by 512, keeping its proportions, and is centred at y 256.
    for (auto [w, h, iw, ih] : {std::tuple{1820, 1024, 1820, 1024}, {910, 1024, 910, 512}}) {
        SCOPED_TRACE(w);
        SetScreen(w, h);
        JFieldScene& scene = Build(manifest);
        SControl* picture = scene.m_pLoadingImage;
        EXPECT_EQ(picture->m_sW, iw);
        EXPECT_EQ(picture->m_sH, ih);
        EXPECT_EQ(picture->m_sX, (w - iw) / 2);
        EXPECT_EQ(picture->m_sY, (h - ih) / 2);
        EXPECT_EQ(scene.m_pLoadingPanel->m_sW, w);
        // Multiplies before dividing: 3 * 1024 / 5 gives 614, and the text above it stands at 574.
        EXPECT_EQ(scene.m_pLoadingTipList->m_sY, 3 * h / 5);
        EXPECT_EQ(scene.m_pLoadingText->m_sY, scene.m_pLoadingTipList->m_sY - 40);
        EXPECT_EQ(scene.m_pLoadingPanel->m_bVisible, 0);
    }
    // Taken down in reverse order of creation: the built interface first, then the texture
    // manager, and last the device it was given.
    world.reset();
    store.reset();
    device->Release();
}

TEST_F(ABInterfaceWindows, TheLoadingTipFillsItsRows) {
    app.m_nLoadingTip = 2;
    std::snprintf(g_szLoadTip[2][0], 128, "Rest at the inn.");
    // Leaves row 1 of the tip blank. Blank rows are kept here, so this text must stay in the third
    // row and the list always has five.
    std::snprintf(g_szLoadTip[2][2], 128, "Mind the river.");
    JFieldScene& scene = Build();
    EXPECT_EQ(Rows(8201), (std::vector<std::string>{"Rest at the inn.", "", "Mind the river.", "", ""}));
    EXPECT_EQ(scene.m_pLoadingTipList->GetItem(0)->m_byStyle, 3);
    EXPECT_EQ(scene.m_pLoadingTipList->GetItem(1)->m_TextSprite.dwColor, 0xFFB7B7B7u);
    // The tip table and the chosen tip are not covered by TearDown, so they are cleared here.
    std::memset(g_szLoadTip, 0, sizeof(g_szLoadTip));
    app.m_nLoadingTip = 0;
}

TEST_F(ABInterfaceWindows, TheRandomValueIsEvenAndBelowTwenty) {
    for (int seed : {1, 7, 12345}) {
        // Seeds before Build because the value is drawn during construction. The test checks the
        // property for several seeds, not an exact number. An empty manifest is enough, as the
        // value needs no control.
        platform::SRand(seed);
        JFieldScene& scene = Build({});
        EXPECT_EQ(scene.m_byRandomEven % 2, 0) << seed;
        EXPECT_LT(scene.m_byRandomEven, 20) << seed;
    }
}

TEST_F(ABInterfaceWindows, TheBrowserFrameStandsWhereThePageWouldAndTheLastWindowsStartHidden) {
    JFieldScene& scene = Build();
    SControl* frame = scene.m_pWebFrameWnd;
    // On the 1024 by 768 screen this gives x 224 and y 66 - 30 = 36, both halves cut to whole
    // pixels. The frame is 10 wider and 50 higher than the 565 by 635 page area.
    EXPECT_EQ(frame->m_sX, (1024 - 565 - 10) / 2);
    EXPECT_EQ(frame->m_sY, (768 - 635) / 2 - 30);
    EXPECT_EQ(frame->m_sW, 575);
    EXPECT_EQ(frame->m_sH, 685);
    EXPECT_EQ(scene.m_pWebFrameControls[2]->m_sX, 565 - 14);
    EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[19], frame);
    EXPECT_EQ(frame->m_bVisible, 0);
    EXPECT_EQ(scene.m_pWnd8240->m_sX, 1024 - 200);
    EXPECT_EQ(scene.m_pWnd25088->m_sX, 1024 - 20);
    EXPECT_EQ(scene.m_pWnd18618->m_sY, scene.m_pMenuBar->m_sY - 60);
    EXPECT_EQ(scene.m_pItemTypeChangeControls[12]->m_bVisible, 0);
    // These windows must exist after construction and yet be hidden; Find has to return a control
    // for each id.
    for (int id : {28704, 29621, 17489, 13233, 26113, 17921, 17936, 18048, 18620, 22433, 26417})
        EXPECT_EQ(Find(id)->m_bVisible, 0) << id;
    EXPECT_EQ(scene.m_RequestInputs.nHotKeyTarget, 255);
}

TEST_F(ABInterfaceWindows, TheWarWindowsNowStandByTheBottomBarAndTheWorldMap) {
    JFieldScene& scene = Build();
    // Where the construction put the bottom bar, before the default layout moved it.
    const int bar_x = (1024 - 200) / 2;
    const int bar_y = 768 - 180 - 11;
    SControl* status = scene.m_pWarStatusWnd;
    EXPECT_EQ(status->m_sX, bar_x - status->m_sW - 20);
    EXPECT_EQ(status->m_sY, bar_y);
    const SControl* area = scene.m_pWorldMapControls[2];
    EXPECT_EQ(scene.m_pWnd19424->m_sY, area->m_sH - scene.m_pWnd19424->m_sH - 20);
    EXPECT_EQ(Find(19344)->m_sY, bar_y + 10);
}

}  // namespace
}  // namespace field_core_test
