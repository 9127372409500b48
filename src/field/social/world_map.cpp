// The world map window (11921): its five views sized to the screen height, the five nation markers
// with their description pages, the nation list whose Devir information the server is asked for
// (at most once per 5000 ms), and in the war zone the war standings with their grade letters and
// the war table's percentage.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/login_state.h"
#include "base/world_entry.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"

using field_controls::Find;
using field_controls::SetText;
using field_controls::Show;
using field_controls::Shown;
using field_ui::Place;
using field_ui::Resize;

namespace {

constexpr int kWorldMap = 11921;
constexpr int kTitleBar = 11922;
constexpr int kPicture = 11924;
constexpr int kNationText = 11927;
constexpr int kNationPanel = 11929;
constexpr int kNationList = 11930;
constexpr int kViewText = 11932;
constexpr int kViewPanel = 11934;
constexpr int kViewList = 11935;
// OnVisibleWorldMap does not touch this button. SelectWorldMapView shows it only in view 0, and
// SizeWorldMap places the marker window to its left.
constexpr int kMarkerButton = 11995;
constexpr int kMarkerWindow = 11997;
constexpr int kFurtherControl = 11996;
// The description panels of the five markers.
constexpr int kDescriptionPanels[5] = {11986, 11988, 11990, 11992, 11994};
constexpr int kGradeA = 19426;
constexpr int kGradeB = 19427;
constexpr int kGradeBest = 19428;
constexpr int kStagePicture = 19429;
constexpr int kTimeText = 19430;
constexpr int kPercentText = 19431;
constexpr int kRefusedText = 1011;
constexpr int kWarZone = 15;
constexpr int kSecondWarZone = 16;
constexpr int kOwnNationZone = 17;
// In milliseconds, compared with differences of GameTime().
constexpr DWORD kDevirSpacing = 5000;
// The height from which the window has its full size. On lower screens it is also the divisor of
// the width scale in SizeWorldMap.
constexpr int kFullHeight = 879;
constexpr int kMarkers = 5;
// The war table's percentages run backwards from byte 46, two bytes a grade.
constexpr int kPercentBase = 46;

// The grade letter of a standing: 0 is "D", each step one letter towards "A".
int GradeLetter(int nGrade) {
    // 68 is the character 'D'. Grade 0 gives 68, 'D', grade 1 gives 67, 'C', and grade 3 gives 65,
    // 'A'. There is no range check, so a grade outside 0 to 3 yields a character beyond those four
    // letters.
    return 68 - nGrade;
}

// The frame stands for the open view, since SelectWorldMapView sets it: 0 for view 0, 1 for views
// 1 to 3, 2 for view 4. A missing picture gives -1, which matches none of the frames
// ToggleWorldMapNationList refuses.
int PictureFrame(JFieldSceneAB& s) {
    const auto* picture = dynamic_cast<const SPanel*>(Find(s, kPicture));
    return picture != nullptr ? picture->m_Sprite.nFrame : -1;
}

bool MapKindIs(int nKind, std::initializer_list<int> kinds) {
    for (int k : kinds) {
        if (nKind == k) return true;
    }
    return false;
}

// The war table's percentage of grade g, 0 for a grade whose bytes lie outside the table.
int WarPercent(int nGrade) {
    // Grade 0 reads bytes 46 and 47, grade 3 reads bytes 40 and 41. Grade 24 would start at byte
    // -2 and is turned away by the check below, which also covers the second byte at the upper
    // end.
    const int at = kPercentBase - 2 * nGrade;
    if (at < 0 || at + 1 >= static_cast<int>(sizeof(g_BK))) return 0;
    int16_t value = 0;
    // Copied bytewise, so the read does not depend on how the table is aligned. The two bytes are
    // taken in the machine's own byte order.
    std::memcpy(&value, g_BK + at, sizeof(value));
    return value;
}

// Two layouts share the same controls. While a war stage is running, the stage picture appears
// with a fixed time and percentage. Otherwise the grades are written, and EditionSwitches[9]
// chooses between three grade lines without a percentage and one grade line with the time and
// percentage.
void ShowWarStandings(JFieldSceneAB& s) {
    char text[kStrDefLength * 2];
    SControl* stage = Find(s, kStagePicture);
    if (s.m_cWarStage > 0) {
        Show(stage, true);
        // Stages count from 1 and picture frames from 0, so stage 1 shows frame 0.
        field_controls::SetFrame(stage, s.m_cWarStage - 1);
        SetText(Find(s, kPercentText), "0%");
        FormatTableText(text, sizeof(text), "%d %s ", 10, StrDef(79));
        SetText(Find(s, kTimeText), text);
        return;
    }
    Show(stage, false);
    // Cleared here because the three-grade layout below returns without writing a time, and the
    // text of an earlier stage would otherwise stay.
    SetText(Find(s, kTimeText), "");
    // The standings are bytes of the war information; a grade B of 0x80 and above stands for none.
    const auto* world = dynamic_cast<const JFieldScene*>(&s);
    // The signed cast turns a byte of 0x80 into -128, so the test for a missing grade B is simply
    // b < 0. When the scene is not a JFieldScene, a is 0 and b is -1, which display as 'D' and
    // 'X'.
    const int a = world != nullptr ? static_cast<int8_t>(world->m_byWarStanding[0]) : 0;
    const int b = world != nullptr ? static_cast<int8_t>(world->m_byWarStanding[1]) : -1;
    if (EditionSwitches[9] != 0) {
        FormatTableText(text, sizeof(text), StrDef(1958), GradeLetter(a));
        SetText(Find(s, kGradeA), text);
        FormatTableText(text, sizeof(text), StrDef(1959), b < 0 ? 'X' : GradeLetter(b));
        SetText(Find(s, kGradeB), text);
        // The higher number is the better grade. With a = 2 and b = -128 the three lines show 'B',
        // 'X' and 'B', because a missing b loses to any grade from 0 up.
        FormatTableText(text, sizeof(text), StrDef(1960), GradeLetter(a > b ? a : b));
        SetText(Find(s, kGradeBest), text);
        SetText(Find(s, kPercentText), "");
        Show(Find(s, kMarkerWindow), false);
        return;
    }
    FormatTableText(text, sizeof(text), StrDef(1904), GradeLetter(a));
    SetText(Find(s, kGradeA), text);
    const int seconds = g_pObjectManager != nullptr ? g_pObjectManager->m_nWarCounts[3] : 0;
    // None of the branches below runs from 86400 seconds up, so this empty string is what the time
    // control then shows.
    text[0] = '\0';
    // The largest unit that fits is used and the remainder is dropped: 59 stays 59 with text 78,
    // 3599 becomes 59 with text 79, and 5400 becomes 1 with text 80.
    if (seconds < 60)
        FormatTableText(text, sizeof(text), "%d %s", seconds, StrDef(78));
    else if (seconds < 3600)
        FormatTableText(text, sizeof(text), "%d %s", seconds / 60, StrDef(79));
    else if (seconds < 86400)
        FormatTableText(text, sizeof(text), "%d %s", seconds / 3600, StrDef(80));
    SetText(Find(s, kTimeText), text);
    FormatTableText(text, sizeof(text), "%d%%", WarPercent(a));
    SetText(Find(s, kPercentText), text);
}

// The Devir information of the nation, at most once per 5000 ms; a nation outside the five is
// logged and not asked for (false: the opening goes no further).
bool RequestDevirSpaced(JFieldSceneAB& s, int nNation) {
    const DWORD now = GameTime();
    // The difference is unsigned, so it stays right when the clock wraps round. Exactly 5000 ms
    // still counts as too soon. This test comes before the range check, so within the spacing the
    // result is true whatever the nation, and the opening carries on with no new request.
    if (now - s.m_dwDevirRequestTime <= kDevirSpacing) return true;
    if (nNation < 0 || nNation > 4) {
        WriteLog("OnVisibleWorldMap Nation:%d\r\n", nNation);
        return false;
    }
    // Stamped only when a request really goes out, so a refused nation does not use up the 5000
    // ms.
    s.m_dwDevirRequestTime = now;
    s.RequestDevirInfo(nNation);
    return true;
}

// Gives the nation number of the current channel's table entry, counted from 1 as the caller
// subtracts one. For channel 17 or an index outside the table it gives -1, which becomes -2 in the
// caller and fails the range check of RequestDevirSpaced.
int ChannelNation() {
    if (CurrentChannelIndex == kOwnNationZone || g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount ||
        CurrentChannelIndex < 0 || CurrentChannelIndex >= kServerChannelCount)
        return -1;
    return g_ServerTable[g_nServerGroup][CurrentChannelIndex].nNation;
}

// An end time of 0 means that no countdown runs. Once the end has passed, the field is set back to
// 0, so later calls leave at the first line.
void ShowCountdown(JFieldSceneAB& s) {
    if (s.m_nWarCountdownEnd == 0) return;
    // Worked out in 64 bits, so that neither the clock offset nor the system time can overflow the
    // subtraction.
    const int64_t left =
        int64_t{s.m_nWarCountdownEnd} - ServerClockOffset - static_cast<int64_t>(std::time(nullptr));
    if (left < 0) {
        s.m_nWarCountdownEnd = 0;
        Show(s.m_pWarCountdownText, false);
        return;
    }
    // Rounded up to whole minutes: 61 seconds left show 2 and 1 second shows 1. With exactly 0
    // left the result is 0, which hides the text below while the end time is kept until the next
    // call finds it past.
    const int64_t minutes = (left + 59) / 60;
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(1147), static_cast<int>(minutes));
    SetText(s.m_pWarCountdownText, text);
    Show(s.m_pWarCountdownText, minutes >= 1);
}

void SetActive(JFieldSceneAB& s, SControl* pWindow) {
    if (s.m_pControlContainer != nullptr) s.m_pControlContainer->m_pActiveWindow = pWindow;
}

// The window, its title bar and the picture sized for the screen height and the view's title
// height, and the marker window and labels placed by what they follow.
void SizeWorldMap(JFieldSceneAB& s, int nTitleHeight) {
    SControl* window = Find(s, kWorldMap);
    SControl* picture = Find(s, kPicture);
    if (window == nullptr) return;
    const field_ui::Screen screen = field_ui::CurrentScreen();
    if (screen.H >= kFullHeight) {
        // The sizes are set before Place because the centring below reads the window's own width
        // and height.
        Resize(window, 1032, kFullHeight - nTitleHeight);
        Resize(picture, 1024, 818 - nTitleHeight);
        Place(window, (screen.W - window->m_sW) / 2, (screen.H - window->m_sH) / 2);
    } else {
        // The scale (H - 64) / 879 applied in whole numbers, so that 879 lines scaled are exactly
        // H - 64 (a floating scale came out one line short for some heights).
        const int lines = screen.H - 64;
        // The multiplication comes first so that the integer division loses less than one pixel.
        // At a screen height of 768, lines is 704 and 1024 * 704 / 879 is 820, so the window is
        // 828 wide and the picture 820.
        const int width = 8 + 1024 * lines / kFullHeight;
        const int height = lines - nTitleHeight;
        Resize(window, width, height);
        Resize(Find(s, kTitleBar), width, 18);
        Resize(picture, width - 8, height - nTitleHeight - 64);
        Place(window, (screen.W - width) / 2, 0);
    }
    SControl* button = Find(s, kMarkerButton);
    SControl* marker = Find(s, kMarkerWindow);
    // Has to follow the resizing above, since the marker window hangs 20 above the lower edge of
    // the picture, and 5 to the left of the button.
    if (button != nullptr && marker != nullptr && picture != nullptr)
        Place(marker, button->m_sX - marker->m_sW - 5, picture->m_sY + picture->m_sH - marker->m_sH - 20);
    for (int k = 0; k < kMarkers; ++k) {
        const SControl* point = s.m_pWorldMapPoints[k];
        if (point != nullptr) Place(s.m_pWorldMapLabels[k], point->m_sX - 100, point->m_sY - 20);
    }
}

}  // namespace

// Toggles the window. The steps after the toggle run for opening and closing alike unless they
// test visible, and an unusable nation ends an opening before the countdown is updated, with the
// window already shown.
int JFieldSceneAB::OnVisibleWorldMap() {
    SControl* window = Find(*this, kWorldMap);
    // This mode blocks the map silently, while the refusals below show a notice. In both modes a
    // negative value means not active.
    if (window == nullptr || m_cEventMode1099 >= 0) return 1;
    auto* world = dynamic_cast<JFieldScene*>(this);
    if (m_cEventMode10AA >= 0 || (world != nullptr && world->IsInMapRegion59())) {
        ShowNoticeText(kRefusedText);
        return 1;
    }
    const bool visible = !Shown(window);
    window->Show(visible ? 1 : 0);
    if (visible) {
        SetActive(*this, window);
        RequestEventSchedule();
    } else if (m_pControlContainer != nullptr && m_pControlContainer->m_pActiveWindow == window) {
        SetActive(*this, nullptr);
    }
    if (visible && CurrentChannelIndex == kWarZone) ShowWarStandings(*this);

    const int kind = m_sLandNumber;
    // Read as unsigned so that a high byte does not become negative. Nations 1 to 5 turn into 0 to
    // 4 for the request, and 0 turns into -1, which is refused.
    const int ownNation = static_cast<uint8_t>(OwnRecord().cNation);
    // On these lands the player's own nation is asked for. Elsewhere it is the nation of the
    // channel, except in channel 17, where it is again the player's own.
    if (MapKindIs(kind, {1, 2, 101, 102})) {
        if (visible && !RequestDevirSpaced(*this, ownNation - 1)) return 1;
    } else {
        SControl* marker = Find(*this, kMarkerWindow);
        if (!MapKindIs(kind, {4, 104}) && marker != nullptr && !Shown(marker)) marker->Show(1);
        const int nation = CurrentChannelIndex == kOwnNationZone ? ownNation : ChannelNation();
        if (visible && !RequestDevirSpaced(*this, nation - 1)) return 1;
    }
    // The pages are opened separately by OnWorldMapMarker. Hiding them on closing means that the
    // map does not come back with an old page open.
    if (!visible) {
        for (int id : kDescriptionPanels) Show(Find(*this, id), false);
    }
    ShowCountdown(*this);
    return 1;
}

// Brings the label, the markers, the picture frame and the window size in line with one view. The
// refusal for channel 16 comes before any change, so the previous view stays complete.
int JFieldSceneAB::SelectWorldMapView(int nView) {
    if (nView < 0 || nView >= 5) return 1;
    if (CurrentChannelIndex == kSecondWarZone && nView == 1) {
        ShowNoticeText(kRefusedText);
        return 1;
    }
    if (auto* list = dynamic_cast<SListBox*>(Find(*this, kViewList))) {
        // The label takes its text from the list row, so row order and view numbers must match.
        if (SListBoxItem* row = list->GetItem(nView)) SetText(Find(*this, kViewText), row->GetText());
    }
    Show(Find(*this, kViewPanel), false);
    const bool markers = nView == 0;
    for (int k = 0; k < kMarkers; ++k) {
        Show(m_pWorldMapPoints[k], markers);
        Show(m_pWorldMapLabels[k], markers);
    }
    Show(Find(*this, kMarkerButton), markers);
    SControl* further = Find(*this, kFurtherControl);
    const bool furtherShown = (nView == 1 || nView == 3) && g_nEdition != 1;
    Show(further, furtherShown);
    field_controls::SetFrame(Find(*this, kPicture), nView == 0 ? 0 : nView == 4 ? 2 : 1);
    // View 0 uses no title height, the others use 18. The frame set above is what
    // ToggleWorldMapNationList later reads back through PictureFrame.
    SizeWorldMap(*this, markers ? 0 : 18);
    return 1;
}

int JFieldSceneAB::OnWorldMapMarker(int nIndex) {
    if (nIndex < 0 || nIndex >= kMarkers || m_pWorldMapPoints[nIndex] == nullptr) return 1;
    SControl* panel = Find(*this, kDescriptionPanels[nIndex]);
    if (panel == nullptr) return 1;
    const bool shown = !Shown(panel);
    panel->Show(shown ? 1 : 0);
    // The first child of the marker is hidden on each click, whether the page opens or closes.
    if (auto* child = static_cast<SControl*>(m_pWorldMapPoints[nIndex]->m_pFirstChild)) child->Show(0);
    ShowDevirDescPage(nIndex, -1);
    m_nDevirLastPage = nIndex;
    SetActive(*this, shown ? panel : nullptr);
    return 1;
}

int JFieldSceneAB::ToggleWorldMapViewList() {
    if (CurrentChannelIndex == kWarZone || CurrentChannelIndex == kSecondWarZone) {
        SControl* panel = Find(*this, kViewPanel);
        Show(panel, !Shown(panel));
    } else {
        ShowNoticeText(kRefusedText);
    }
    return 1;
}

int JFieldSceneAB::ToggleWorldMapNationList() {
    const int kind = m_sLandNumber;
    const int frame = PictureFrame(*this);
    // Lands 4 and 104 refuse the list in view 4, which has frame 2. Lands 1 to 3 and 101 to 103
    // refuse it in views 1 to 3, which share frame 1.
    if ((MapKindIs(kind, {4, 104}) && frame == 2) ||
        (MapKindIs(kind, {1, 101, 2, 102, 3, 103}) && frame == 1)) {
        ShowNoticeText(kRefusedText);
        return 1;
    }
    SControl* panel = Find(*this, kNationPanel);
    Show(panel, !Shown(panel));
    return 1;
}

int JFieldSceneAB::SelectWorldMapNation(int nRow) {
    if (nRow < 0 || nRow > 4) return 1;
    if (auto* list = dynamic_cast<SListBox*>(Find(*this, kNationList))) {
        if (SListBoxItem* row = list->GetItem(nRow)) SetText(Find(*this, kNationText), row->GetText());
    }
    Show(Find(*this, kNationPanel), false);
    // Kept for OnWorldMapDevirButton, which passes it on as the nation to ask about. It is counted
    // from 0, unlike the nation numbers in the player's record.
    m_nWorldMapNation = nRow;
    // In these editions row 1 stands for nation 4 and every other row for nation 0.
    if (g_nEdition == 4 || g_nEdition == 8 || g_nEdition == 11) m_nWorldMapNation = nRow == 1 ? 4 : 0;
    return 1;
}

int JFieldSceneAB::OnWorldMapDevirButton() {
    RequestDevirInfo(m_nWorldMapNation);
    return 1;
}
