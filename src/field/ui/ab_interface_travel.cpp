// The AB layer's random board, world map with its schedule window, pop-up menu 12545, server list,
// the pass that hides and centres windows of the earlier groups, the cinematic frames of NPC talks
// and camera scenes, the teleport and slot selection windows and four more windows.
#include <cstdio>

#include "base/edition.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/ab_interface_steps.h"
#include "field/ui/interface_steps.h"
#include "render/colours.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"

namespace field_ui::ab {
namespace {

// Fills one group of scene members by looking controls up by numeric id, then sizes, places and
// mostly hides the windows. BuildBoardMapAndTravel runs the steps in turn on the same scene,
// binder and screen, and a step that finds its main window missing leaves the following steps
// unaffected. The world map, menu 12545, the server list and the cinematic band are not looked up
// here, so their members must be set before this group runs. Within a step the order matters:
// controls are bound first, then sized, and positions derived from those sizes come last.
constexpr uint32_t kBoardCaptionColour = 0xAAAAAAAA;
// Index into m_BoardState, not a value: RandomBoard starts that element at -1 and prints it plus
// one.
constexpr int kBoardStep = 6;
// The places of the world map's controls among its members.
constexpr int kMapTitle = 0;     // 11922
constexpr int kMapClose = 1;     // 11923
constexpr int kMapButton = 3;    // 11925
constexpr int kNamesFrame = 5;   // 11929
constexpr int kNames = 6;        // 11930
constexpr int kLegendFrame = 8;  // 11934
constexpr int kLegend = 9;       // 11935
// An index into m_pWorldMapControls2; in the first control array 5 means kNamesFrame, so the two
// must not be mixed.
constexpr int kMapButton11995 = 5;
// Below this height the map is shrunk to fit.
constexpr int kFullMapHeight = 879;
// Positions on the map at its full 1024 by 879 size; WorldMap scales them by the same factor as
// the map.
constexpr int kMapPoints[5][2] = {{790, 224}, {440, 230}, {190, 250}, {530, 410}, {200, 580}};
// Numbers of table texts in row order, not sorted: the first one, 874, becomes the row selected at
// the start.
constexpr int kLegendTexts[5] = {874, 871, 872, 870, 2004};
// The places of the cinematic parts among their members.
constexpr int kCinemaBack = 0;  // 12038
// These two curtain places hold ids 12046 and 12047. Places 7 and 9 of the array (12059 and 12061)
// are bound as well but have no constant, because no step here touches them.
constexpr int kCinemaCurtain1 = 1;
constexpr int kCinemaCurtain2 = 2;
constexpr int kCinemaTitle = 3;       // 12055
constexpr int kCinemaTitle2 = 4;      // 12056
constexpr int kCinemaTop = 5;         // 12057
constexpr int kCinemaTopMark = 6;     // 12058
constexpr int kCinemaBottomMark = 8;  // 12060
constexpr int kCinemaLine = 10;       // 12062
constexpr int kCinemaMiddle = 11;     // 12063
constexpr int kCinemaFront = 12;      // 12064
constexpr int kCinemaSide = 13;       // 12065
constexpr int kCinemaMark = 14;       // 12066
constexpr int kCinemaMark2 = 15;      // 12067

// The board state is reset before the window is looked up, so it has its starting values even when
// window 19713 is missing.
void RandomBoard(JFieldSceneAB& w, const Binder& b) {
    static constexpr int32_t kState[8] = {50, -1, -1, -1, -1, 0, -1, 0};
    static constexpr int32_t kState2[3] = {5, 0, 3};
    for (int i = 0; i < 8; ++i) w.m_BoardState[i] = kState[i];
    for (int i = 0; i < 3; ++i) w.m_BoardState2[i] = kState2[i];
    SControl* board = b.Bind(w.m_pBoardWnd, 19713);
    if (board == nullptr) return;
    RegisterSlot(w.m_pControlContainer, board, 26);
    SControl** controls = w.m_pBoardControls;
    b.BindIds(w.m_pBoardControls, {19714, 19746, 19747, 19753});
    SListBox* strip = b.Bind(w.m_pBoardStrip, 19712);
    b.BindRange(w.m_pBoardTriple, 19728);
    // The rows must exist before their tooltips and sizes are set, so AddStripRows comes first.
    if (strip != nullptr) {
        AddStripRows(strip);
        SetRowTooltips(strip);
        SizeStripRows(strip);
    }
    b.BindRange(w.m_pBoardButtons, 19720);
    for (SControl* button : w.m_pBoardButtons) Hide(button);
    b.BindRange(w.m_pBoardButtons2, 19725);
    for (SControl* button : w.m_pBoardButtons2) SetCaptionColour(button, kBoardCaptionColour);
    // Of the buttons just hidden, the ones from ids 19720 and 19724 come back.
    Show(w.m_pBoardButtons[0], 1);
    Show(w.m_pBoardButtons[4], 1);
    ResizeStrip(strip);
    for (int k = 0; k < 2; ++k) {
        SControl** frames = w.m_pBoardFrames[k];
        // The two sets interleave in the id space: k = 0 takes 19741, 19743, 19748 and 19750, k =
        // 1 the id after each of these.
        b.BindIds(w.m_pBoardFrames[k], {19741 + k, 19743 + k, 19748 + k, 19750 + k});
        SetFrame(frames[0], 3);
        SetFrame(frames[1], 3);
    }
    SetFrame(controls[1], 5);
    Hide(controls[2]);
    SControl** pieces = w.m_pBoardPieces;
    b.BindRange(w.m_pBoardPieces, 19732);
    // The other pieces are laid out from this frame, so it is placed and sized before its
    // coordinates are read.
    if (SControl* frame = pieces[0]) {
        SetFrame(pieces[2], 1);
        Place(frame, 9, 135);
        Resize(frame, 166, 216);
        Resize(pieces[1], 166, 166);
        Resize(pieces[2], 166, 166);
        Place(pieces[1], frame->m_sX, frame->m_sY);
        // Aligns piece 2 with the bottom of the frame: 135 + 216 - 166 = 185. It therefore
        // overlaps piece 1, which covers 135 to 301.
        if (pieces[1] != nullptr) Place(pieces[2], frame->m_sX, frame->m_sY + frame->m_sH - pieces[1]->m_sH);
        if (pieces[3] != nullptr) {
            // Lands at y = 135 + 82 = 217, which puts the 81 x 55 piece close to the middle of the
            // frame.
            Place(pieces[3], 51, frame->m_sY + 82);
            Resize(pieces[3], 81, 55);
        }
    }
    if (SControl* step = controls[3]) {
        char text[kStrDefLength * 2];
        // The stored step counts from -1, so a freshly built board prints 0.
        FormatTableText(text, sizeof(text), StrDef(1592), w.m_BoardState[kBoardStep] + 1);
        SetText(step, text);
    }
    Hide(board);
}

void NameList(JFieldSceneAB& w) {
    SControl** c = w.m_pWorldMapControls;
    auto* names = dynamic_cast<SListBox*>(c[kNames]);
    // Editions 11 and 2 set their own row count; other editions keep the size from the layout.
    // With 2 visible rows the list is 32 high and its frame 42, with 5 rows 80 and 90.
    if (g_nEdition == 11 || g_nEdition == 2) {
        const int rows = g_nEdition == 11 ? 2 : 5;
        SetListRows(names, rows, rows);
        if (names != nullptr) {
            Resize(names, names->m_sW, names->m_nVisibleRows * 16);
            Resize(c[kNamesFrame], 130, names->m_nVisibleRows * 16 + 10);
        }
    }
    char name[40];
    for (int i = 0; i < 5; ++i) {
        // Edition 11 lists groups 0 and 4, which matches its two rows. Group 4 then sits on row 1,
        // so a row number is not a group number.
        if (g_nEdition == 11 && i != 0 && i != 4) continue;
        ServerGroupName(i, name, sizeof(name));
        // A group without a name gets no row, which also moves the later groups up.
        if (name[0] != '\0') AddTextRow(names, name, kWhite, 130, 16);
    }
}

// Returns at once without the map window, and then the schedule window at the end is not bound
// either.
void WorldMap(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* map = w.m_pWorldMapWnd;
    if (map == nullptr) return;
    SControl** c = w.m_pWorldMapControls;
    b.BindIds(w.m_pWorldMapControls, {11922, 11923, 11924, 11925, 11927, 11929, 11930, 11932, 11934, 11935});
    Hide(c[kNamesFrame]);
    Hide(c[kLegendFrame]);
    SetHoverSelection(c[kNames]);
    if (auto* legend = dynamic_cast<SListBox*>(c[kLegend])) {
        SetHoverSelection(legend);
        SetListRows(legend, 5, 5);
        // The height follows the capacity set on the line before: 5 rows give 5 * 15 + 8 = 83 for
        // the list and 88 for its frame.
        Resize(legend, legend->m_sW, legend->m_nCapacity * 15 + 8);
        Resize(c[kLegendFrame], legend->m_sW, legend->m_nCapacity * 15 + 13);
        for (int text : kLegendTexts) AddTextRow(legend, StrDef(text), kWhite, 130, 16);
        legend->SetSelection(0);
    }
    NameList(w);

    // Stays exactly 1 at full size, and the placing of the points below tests for that exact
    // value.
    float f = 1.0f;
    if (screen.H > kFullMapHeight - 1) {
        Centre(map, screen);
    } else {
        // A screen 768 high gives 704 / 879, about 0.80: the map becomes 828 wide and about 704
        // high, and 64 units of screen height stay free below it.
        f = static_cast<float>(screen.H - 64) / static_cast<float>(kFullMapHeight);
        Resize(map, 8 + Scaled(1024, f), Scaled(kFullMapHeight, f));
        Resize(c[kMapTitle], map->m_sW, 18);
        // Uses the map's new size, so it must follow the resize of the map; the button and window
        // positions further down are taken from this area.
        Resize(c[kWorldMapArea], map->m_sW - 8, map->m_sH - 64);
        Place(map, (screen.W - map->m_sW) / 2, 0);
    }
    for (int k = 0; k < 5; ++k) {
        SControl* point = w.m_pWorldMapPoints[k] = b.Find(11937 + k);
        SControl* label = w.m_pWorldMapLabels[k] = b.Find(12001 + k);
        // Without its point a label stays where the layout put it, since its place is derived from
        // the point.
        if (point == nullptr) continue;
        const int y = Scaled(kMapPoints[k][1], f);
        // On a shrunk map the points move up 10 more units. At a height of 768, point 3 goes from
        // (530, 410) to about (424, 318).
        Place(point, Scaled(kMapPoints[k][0], f), f == 1.0f ? y : y - 10);
        Place(label, point->m_sX - 100, point->m_sY - 20);
    }
    SControl** c2 = w.m_pWorldMapControls2;
    b.BindIds(w.m_pWorldMapControls2, {11986, 11988, 11990, 11992, 11994, 11995, 11996});
    // Measured from the right edge of the map, so this has to wait until the map has its final
    // width.
    if (SControl* button = c[kMapButton]) Place(button, map->m_sW - button->m_sW - 10, 30);
    Place(c[kMapClose], map->m_sW - 21, 2);
    Hide(map);
    const SControl* area = c[kWorldMapArea];
    SControl* button = c2[kMapButton11995];
    if (area != nullptr && button != nullptr)
        Place(button, area->m_sW - button->m_sW - 20, area->m_sH - button->m_sH - 20);
    // Window 11997 goes 5 units to the left of button 11995, which must already be in place
    // because its m_sX is read here.
    if (SControl* window = b.Bind(w.m_pWnd11997, 11997)) {
        b.BindIds(w.m_pWnd11997Controls, {11998, 12000});
        if (area != nullptr && button != nullptr)
            Place(window, button->m_sX - window->m_sW - 5, area->m_sH - window->m_sH - 20);
    }

    SControl* schedule = b.Bind(w.m_pScheduleWnd, 26576);
    if (schedule == nullptr) return;
    SControl** sc = w.m_pScheduleControls;
    b.BindIds(w.m_pScheduleControls, {26577, 26578, 26579, 26580, 26581, 26602, 26603, 26609});
    char name[40];
    for (int k = 0; k < 5; ++k) {
        SControl** row = w.m_pScheduleRows[k];
        // Five columns of ids with one entry per row: row 2 takes 26584, 26589, 26594, 26599 and
        // 26606.
        b.BindIds(w.m_pScheduleRows[k], {26582 + k, 26587 + k, 26592 + k, 26597 + k, 26604 + k});
        ServerGroupName(k, name, sizeof(name));
        SetText(row[0], name);
        // The row number doubles as the frame number, so each row shows a different frame of its
        // fifth control.
        SetFrame(row[4], k);
    }
    Hide(sc[5]);
    if (area != nullptr) {
        // The bottom edge of the schedule ends 40 units above that of the map area, the one of
        // control 26603 20 units above it.
        Place(schedule, 20, area->m_sH - schedule->m_sH - 40);
        if (sc[6] != nullptr) Place(sc[6], 20, area->m_sH - sc[6]->m_sH - 20);
    }
    Hide(schedule);
    Hide(sc[7]);
}

// Menu and server list are handled independently; either may be missing.
void PopupMenuAndServerList(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    if (SControl* menu = w.m_pPopupMenu12545) {
        Hide(menu);
        w.m_byPopupMenuValue = 0;
        SControl** items = w.m_pPopupMenuItems;
        // The places used below follow this list, not the ids: place 8 is 12554, 9 is 12560, 11 is
        // 12562, 12 is 24750 and 13 is 25089.
        b.BindIds(w.m_pPopupMenuItems, {12546, 12547, 12548, 12549, 12550, 12551, 12552, 12553, 12554, 12560,
                                        12561, 12562, 24750, 25089, 25104});
        SetText(items[9], "");
        Show(items[8], 1);
        Hide(items[2]);
        // Item 12562 stays visible in edition 3 alone, and item 24750 depends on switch 16,
        // whatever the edition.
        if (g_nEdition != 3) Hide(items[11]);
        if (EditionSwitches[16] == 0) Hide(items[12]);
        Hide(items[13]);
        RegisterSlot(w.m_pControlContainer, menu, 31);
    }
    if (SControl* list = w.m_pServerListWnd) {
        // The offset from the top grows with the screen scale and is cut to a whole number: a
        // scale of 1.5 gives 210.
        Place(list, (screen.W - list->m_sW) / 2, static_cast<int>(screen.s * 140));
        Hide(list);
        RegisterSlot(w.m_pControlContainer, list, 2);
    }
}

// Works on members that this group does not bind, so it relies on the groups that set them having
// run before.
void HideAndCentre(JFieldSceneAB& w, const Screen& screen) {
    Hide(w.m_pItemProcessWnd);
    Hide(w.m_pWnd13313);
    Centre(w.m_pWnd13393, screen);
    Hide(w.m_pWnd13393);
    Hide(w.m_pQuestWnd);
}

// The part keeps its layout offset and size, both scaled on screens wider than 1024.
void PlaceScaled(SControl* pPart, int nBaseY, bool bWide, float u) {
    if (pPart == nullptr) return;
    if (bWide) {
        // The offset is read from the part itself and then overwritten, so a second call would
        // scale it twice. nBaseY is added unscaled because the caller passes a final position:
        // offset 10, scale 1.5 and base -50 give -35.
        Place(pPart, Scaled(pPart->m_sX, u), Scaled(pPart->m_sY, u) + nBaseY);
        ResizeBy(pPart, u);
    } else {
        Place(pPart, pPart->m_sX, pPart->m_sY + nBaseY);
    }
}

// Stacks the parts on the back part, whose bottom edge is aligned with the bottom of the band, and
// records the resulting rectangles. The parts must be bound and still have their layout positions
// and sizes when this is called.
void CinemaFrameParts(JFieldSceneAB& w, int nBandHeight, bool bWide, float u) {
    SControl** p = w.m_pCinemaParts;
    SControl* back = p[kCinemaBack];
    SControl* middle = p[kCinemaMiddle];
    SControl* front = p[kCinemaFront];
    SControl* mark = p[kCinemaMark];
    SControl* mark2 = p[kCinemaMark2];
    Hide(mark);
    Hide(mark2);
    // The marks keep their layout offset from the back part.
    int dx = 0, dy = 0;
    // Must be taken before the back part is resized and moved, otherwise the layout offset is
    // lost.
    OffsetFrom(mark, back, bWide, u, &dx, &dy);
    if (back != nullptr) {
        Hide(back);
        SetFrame(front, 1);
        Hide(middle);
        Hide(front);
        // The height difference in layout units, read before any resize and scaled separately
        // below. It lowers the front part so that, at the middle part's height, it ends level with
        // the back.
        int d = back->m_sH - (middle != nullptr ? middle->m_sH : 0);
        if (bWide) {
            ResizeBy(back, u);
            ResizeBy(middle, u);
            // Runs after the middle part was scaled, so the front takes the scaled size and needs
            // no ResizeBy of its own.
            if (middle != nullptr) Resize(front, middle->m_sW, middle->m_sH);
            d = Scaled(d, u);
        }
        // With a band of 210, a back part 300 high and a middle part 200 high, the back and middle
        // go to y = -90 and the front to -90 + 100 = 10.
        Place(back, 0, nBandHeight - back->m_sH);
        Place(middle, 0, back->m_sY);
        Place(front, 0, d + back->m_sY);
        if (SControl* side = p[kCinemaSide]) {
            PlaceScaled(side, back->m_sY, bWide, u);
            Hide(side);
        }
    }
    if (mark != nullptr) {
        if (bWide) ResizeBy(mark, u);
        if (back != nullptr) Place(mark, back->m_sX + dx, back->m_sY + dy);
    }
    if (mark2 != nullptr) {
        SetFrame(mark2, 1);
        if (bWide) ResizeBy(mark2, u);
        // Uses the offset measured for the first mark, so both marks share one position.
        if (back != nullptr) Place(mark2, back->m_sX + dx, back->m_sY + dy);
    }
    static constexpr int kSaved[6] = {kCinemaBack, kCinemaMiddle, kCinemaFront,
                                      kCinemaSide, kCinemaMark,   kCinemaMark2};
    // Rows of m_CinemaRects follow kSaved, not the part numbers: row 3 belongs to part 13. A
    // missing part leaves its row untouched.
    for (int i = 0; i < 6; ++i) {
        const SControl* part = p[kSaved[i]];
        if (part == nullptr) continue;
        int32_t* rect = w.m_CinemaRects[i];
        rect[0] = part->m_sX;
        rect[1] = part->m_sY;
        rect[2] = part->m_sW;
        rect[3] = part->m_sH;
    }
}

void CinemaFrames(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* band = w.m_pCinemaWnd;
    if (band == nullptr) return;
    // Heights and line spacing follow the screen scale, while the picture parts follow
    // g_fInterfaceScale and change size only on screens wider than 1024.
    const int bottom = Scaled(210, screen.s);
    const int top_height = Scaled(50, screen.s);
    const int pitch = Scaled(25, screen.s);
    const int line_height = Scaled(20, screen.s);
    const float u = g_fInterfaceScale;
    const bool wide = screen.W > 1024;
    SControl** p = w.m_pCinemaParts;
    b.BindIds(w.m_pCinemaParts, {12038, 12046, 12047, 12055, 12056, 12057, 12058, 12059, 12060, 12061, 12062,
                                 12063, 12064, 12065, 12066, 12067});
    SControl* top = p[kCinemaTop];
    Resize(top, screen.W, top_height);
    Resize(band, screen.W, bottom);
    Place(band, 0, screen.H - bottom);
    Hide(top);
    Hide(band);
    g_bNpcTalkView = 0;
    w.m_nCinemaValues[0] = w.m_nCinemaValues[1] = 0;
    Resize(p[kCinemaLine], screen.W, 18);
    Place(p[kCinemaLine], 0, Scaled(10, screen.s));
    Hide(p[kCinemaLine]);
    Resize(p[kCinemaCurtain1], screen.W, 74);
    Place(p[kCinemaCurtain1], 0, 0);
    Resize(p[kCinemaCurtain2], screen.W, 74);
    Place(p[kCinemaCurtain2], 0, 0);
    Hide(p[kCinemaCurtain2]);
    w.m_nCinemaIndex = -1;
    // Needs the bound parts and the scaled band height, hence its place after both.
    CinemaFrameParts(w, bottom, wide, u);

    // Both sets of lines start at the same height. At scale 1 the first runs 50, 75, 100, 125 and
    // the second goes on to 175.
    int y = top_height;
    for (int i = 0; i < 4; ++i) {
        SControl* line = w.m_pCinemaLines[i] = b.Find(12034 + i);
        Resize(line, screen.W - 20, 16);
        Place(line, 10, y);
        y += pitch;
    }
    y = top_height;
    for (int j = 0; j < 6; ++j) {
        SControl* line = w.m_pCinemaLines2[j] = b.Find(12049 + j);
        Resize(line, screen.W - 20, line_height);
        Place(line, 10, y);
        SetFontClass(line, 2);
        y += pitch;
    }
    const int title_y[2] = {3 * top_height, 3 * top_height + pitch};
    // The order is swapped on purpose of position: 12056 takes the upper place and 12055 the one a
    // line below, at scale 1 y = 150 and 175.
    const int title_part[2] = {kCinemaTitle2, kCinemaTitle};
    for (int k = 0; k < 2; ++k) {
        SControl* title = p[title_part[k]];
        Resize(title, screen.W - 80, line_height);
        Place(title, 40, title_y[k]);
        SetFontClass(title, 2);
        // Comes after the resize and the font change, so that the text is drawn with both.
        RenderTextAgain(title);
    }
    // A negative y lifts the mark by half its height over the edge: a height of 30 gives -15.
    if (SControl* mark = p[kCinemaBottomMark]) Place(mark, (screen.W - mark->m_sW) / 2, -mark->m_sH / 2);
    SControl* top_mark = p[kCinemaTopMark];
    // With a top strip 50 high and a mark 30 high, y is 50 - 15 - 2 = 33.
    if (top_mark != nullptr && top != nullptr)
        Place(top_mark, (screen.W - top_mark->m_sW) / 2, top->m_sH - top_mark->m_sH / 2 - 2);
}

void TeleportWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    if (SControl* panel = b.Bind(w.m_pTeleportPanel, 15380)) {
        b.Bind(w.m_pControl15382, 15382);
        Place(panel, screen.W - panel->m_sW, 0);
        Hide(panel);
    }
    if (SControl* window = b.Bind(w.m_pSlotSelectWnd, 17825)) {
        b.BindIds(w.m_pSlotSelectControls, {17826, 17833});
        b.BindRange(w.m_pSlotSelectSlots, 17829);
        Centre(window, screen);
        Hide(window);
        w.m_fSlotSelectValue = 0;
        RegisterSlot(w.m_pControlContainer, window, 20);
    }
    if (SControl* window = b.Bind(w.m_pTeleportWnd, 15361)) {
        b.BindIds(w.m_pTeleportControls, {15362, 15364, 15365, 15367, 15368, 15369, 15375, 15377, 15379});
        b.BindRange(w.m_pTeleportTabs, 15383);
        for (SButton* tab : w.m_pTeleportTabs) SetSelected(tab, 0);
        b.BindRange(w.m_pTeleportPages, 15370);
        // Opens the first tab once tabs and pages are bound and every tab has been unselected.
        w.SelectTabOf4(0);
        Centre(window, screen);
        Hide(window);
        w.LoadDungeonTable();
    }
    if (SControl* window = b.Bind(w.m_pWnd16385, 16385)) {
        Centre(window, screen);
        b.BindIds(w.m_pWnd16385Controls, {16386, 16389});
        Hide(window);
    }
}

void LastWindows(JFieldSceneAB& w, const Binder& b) {
    if (SControl* window = b.Bind(w.m_pWnd16897, 16897)) {
        // Place 2 is id 28945, shown below, and place 3 is 28946, hidden.
        b.BindIds(w.m_pWnd16897Controls, {16900, 16901, 28945, 28946, 28947, 28948});
        Show(w.m_pWnd16897Controls[2], 1);
        Hide(w.m_pWnd16897Controls[3]);
        b.BindRange(w.m_pWnd16897Rows, 28949);
        const CharacterRecord* record =
            g_pObjectManager != nullptr ? &g_pObjectManager->m_CharacterRecord : nullptr;
        for (int k = 0; k < 2; ++k) {
            char text[kStrDefLength + 16];
            // Whole division drops the remainder: 150 gives 2 and 59 gives 0. Without an object
            // manager the number is 0 as well.
            FormatNumberAndText(text, sizeof(text), record != nullptr ? record->nTimeLimit[k] / 60 : 0, 79);
            // The two texts go to rows 16 and 17 of the range, ids 28965 and 28966.
            SetText(w.m_pWnd16897Rows[16 + k], text);
        }
        Hide(window);
    }
    BindHiddenWindow(b, w.m_pWnd25857, 25857, w.m_pControl25859, 25859);
    BindHiddenWindow(b, w.m_pWnd29632, 29632, w.m_pControl29634, 29634);
}

}  // namespace

// The map, menu and cinematic steps use windows bound earlier, so this group cannot run first.
void BuildBoardMapAndTravel(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    RandomBoard(w, b);
    WorldMap(w, b, screen);
    PopupMenuAndServerList(w, b, screen);
    HideAndCentre(w, screen);
    CinemaFrames(w, b, screen);
    TeleportWindows(w, b, screen);
    LastWindows(w, b);
}

}  // namespace field_ui::ab
