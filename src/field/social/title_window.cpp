// The title window's list (22449): the titles of one of eight tabs, twelve a page, with the
// featured title first among the obtained ones; and the title points of the third class tier in
// panel 29621 beside the character window, asked for and exchanged with 0x30A5.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/message_types.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/title_records.h"
#include "field/core/field_scene_b.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/social/social_requests.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/navigation_rows.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "world/jhuman.h"

using field_controls::Find;
using field_controls::SetText;
using field_controls::Show;
using field_controls::Shown;

namespace {

constexpr int kPerPage = 12;
// Shorter lists are filled up to this many rows with blank ones at the end of RefreshTitleList.
constexpr int kLeastRows = 4;
// Tabs count from 1. Tabs 7 and 8 are chosen by the character's own state, the others by a field
// of the title's record.
constexpr int kObtainedTab = 7;
constexpr int kActiveTab = 8;
constexpr int kTitleList = 22449;
constexpr int kCountText = 29627;
constexpr int kRankText = 29626;
constexpr int kPointsWindow = 29621;
constexpr int kPointsText = 29622;
// The three buttons have ids in sequence, and OnTitlePointsButton works out the action from the
// distance to this one.
constexpr int kFirstPointsButton = 29623;
constexpr int kActiveTitles = 11;

#pragma pack(push, 1)
struct MSG_TitlePointsAnswer {
    MSG_Header Header;
    int32_t nA;
    int32_t nB;
    int32_t nC;
};
// Eleven single bytes follow the 12-byte header, giving 23. Packing keeps padding from being added
// at the end.
struct MSG_ActiveTitles {
    MSG_Header Header;
    uint8_t byTitles[kActiveTitles];
};
#pragma pack(pop)
static_assert(sizeof(MSG_TitlePointsAnswer) == 24);
static_assert(sizeof(MSG_ActiveTitles) == 23);

// The four bits of title k: bit 0 obtained, bits 1..3 the levels reached.
int TitleBits(const CharacterRecord& r, int nTitle) {
    if (nTitle < 0 || nTitle >= kTitleCount) return 0;
    // A byte holds two titles, the even one in the low half. Title 5 is the high half of byte 2,
    // so a byte of 0xB0 gives 0x0B: obtained, with levels 1 and 3 set and 2 not.
    return (r.TitleBits[nTitle / 2] >> (4 * (nTitle % 2))) & 0x0F;
}

// The highest of bits 1..3 set, 0 when none.
int HighestLevel(int nBits) {
    // Gaps do not matter here: bits 1011 give 3, where RunLevel stops at 1 because bit 2 is
    // missing.
    for (int b = 3; b >= 1; --b) {
        if ((nBits >> b) & 1) return b;
    }
    return 0;
}

// The last bit of the unbroken run of set bits from bit 0.
int RunLevel(int nBits) {
    // Bit 0 is not tested itself, so the result is 0 both for a title that is not obtained and for
    // one with no first level.
    int level = 0;
    while (level < 3 && ((nBits >> (level + 1)) & 1) != 0) ++level;
    return level;
}

bool TierThree(const CharacterRecord& r) {
    // The last decimal digit of the class is its tier, so 23 is of the third tier and 22 is not.
    return r.cClass % 10 == 3;
}

bool InTab(const CharacterRecord& r, int nTitle, int nTab) {
    const TitleLevelRecord* first = game_tables::FindTitleLevel(nTitle, 0);
    if (first == nullptr || first->byField48 != nTab) return false;
    // A title whose first field is 1 stays out of its tab until at least one of its bits is set;
    // the others are listed from the start.
    return first->byField0 != 1 || TitleBits(r, nTitle) != 0;
}

int ActiveCount(const CharacterRecord& r) {
    int n = 0;
    // Empty places hold 0 and are not counted. byActiveTitle is kept outside this list and is not
    // counted either.
    for (uint8_t title : r.byTitleList) n += title != 0;
    return n;
}

void SendTitlePoints(int nAction) {
    MSG_TitlePoints msg{};
    msg.nAction = nAction;
    SendTypedRecord(msg, kMsgTitlePoints);
}

// The rank text (the points per rank from the settings table; a table without a count shows no
// rank) and the count text, both shown for the third tier only.
void ShowRankAndCount(JFieldSceneAB& s) {
    const CharacterRecord& r = s.OwnRecord();
    char text[kStrDefLength * 2];
    // The test also guards the division. Ranks count from 1: with 10 points a rank, 25 points give
    // 25 / 10 + 1 = 3.
    if (g_TCC.byTitlePointsPerSlot != 0) {
        FormatTableText(text, sizeof(text), StrDef(2322),
                        s.m_nTitlePoints[2] / g_TCC.byTitlePointsPerSlot + 1);
        SetText(Find(s, kRankText), text);
    }
    FormatTableText(text, sizeof(text), StrDef(2323), ActiveCount(r));
    SetText(Find(s, kCountText), text);
    Show(Find(s, kRankText), TierThree(r));
    Show(Find(s, kCountText), TierThree(r));
}

void ShowPointsText(JFieldSceneAB& s) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(2318), s.m_nTitlePoints[0], s.m_nTitlePoints[1],
                    s.m_nTitlePoints[2]);
    SetText(Find(s, kPointsText), text);
}

void AddRow(SListBox& list, int nTitle, int nLevel) {
    auto* row = new SListBoxTitleListItem(nTitle, nLevel, 0, 0, 289, 85, 0, 0, 0, 0);
    list.AddItem(row);
}

}  // namespace

int JFieldSceneAB::RefreshTitleList(int nTab, int nPage, int bForce) {
    if (nTab > kActiveTab) return 0;
    // A repeated request for the same tab and page does nothing unless forced, so a caller whose
    // title data has changed must set bForce. A page of -2 never equals the stored page, which is
    // at least 0, and so always rebuilds the list.
    if (bForce == 0 && nTab == m_cTitleTab && nPage == m_cTitlePage) return 1;
    const CharacterRecord& r = OwnRecord();
    // The answer comes later and rewrites the rank and count. Until then the next line shows the
    // points already stored.
    if (TierThree(r)) SendTitlePoints(0);
    ShowRankAndCount(*this);
    for (int j = 0; j < 8; ++j) field_ui::SetSelected(m_pTitleControls[j], j == nTab - 1 ? 1 : 0);

    auto* list = dynamic_cast<SListBox*>(Find(*this, kTitleList));
    if (list == nullptr) return 1;
    list->Clear();
    int n = 0;
    for (int k = 0; k < kTitleCount && nTab != kActiveTab; ++k) {
        // The count uses the same tests as the row loops below. If they differed, the page total
        // would not fit the rows.
        n += nTab == kObtainedTab ? (TitleBits(r, k) & 1) : InTab(r, k, nTab) ? 1 : 0;
    }
    int last = n / kPerPage;
    // An exact multiple would give one page too many: 24 titles make 24 / 12 = 2, lowered to last
    // page 1, while 25 keep 2. Without titles the last page is 0 and the text reads 1/1.
    if (n > 0 && n % kPerPage == 0) --last;
    // -2 asks for the last page. Other values are brought into range, so a page that no longer
    // exists falls back to the last one.
    int page = nPage == -2 ? last : nPage;
    if (page > last) page = last;
    if (page < 0) page = 0;
    m_cTitleTab = static_cast<int8_t>(nTab);
    m_cTitlePage = static_cast<int8_t>(page);
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", page + 1, last + 1);
    SetText(Find(*this, 22455), text);

    if (nTab == kActiveTab) {
        // The title in byActiveTitle comes first, then the eleven of the list, which together fill
        // one page at most.
        const uint8_t* active[1 + kActiveTitles] = {&r.byActiveTitle};
        for (int i = 0; i < kActiveTitles; ++i) active[1 + i] = &r.byTitleList[i];
        for (const uint8_t* title : active) {
            if (*title != 0) AddRow(*list, *title, RunLevel(TitleBits(r, *title)));
        }
    } else if (nTab == kObtainedTab) {
        // A title number outside the table counts as no featured title.
        const int featured = m_sLastTitle >= 0 && m_sLastTitle < kTitleCount ? m_sLastTitle : -1;
        // The featured title takes a row of page 0; the later pages go on with the titles page 0
        // did not show, twelve a page.
        int skip = page * kPerPage;
        // Page 0 has room for 11 others beside the featured title, so page 1 passes over 12 - 1 =
        // 11 of them and page 2 over 23.
        if (featured >= 0) {
            if (page == 0)
                AddRow(*list, featured, HighestLevel(TitleBits(r, featured)));
            else
                skip -= 1;
        }
        for (int k = 0; k < kTitleCount && list->m_sCount < kPerPage; ++k) {
            const int bits = TitleBits(r, k);
            // The featured title is left out here, before skip is counted down, so it is neither
            // shown twice nor taken for one of the titles already passed.
            if ((bits & 1) == 0 || k == featured) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            AddRow(*list, k, RunLevel(bits));
        }
    } else {
        // Titles are skipped after the tab test, so page 2 passes over 24 titles of this tab and
        // not the first 24 of the table.
        int skip = page * kPerPage;
        for (int k = 0; k < kTitleCount && list->m_sCount < kPerPage; ++k) {
            if (!InTab(r, k, nTab)) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            AddRow(*list, k, HighestLevel(TitleBits(r, k)));
        }
    }
    while (list->m_sCount < kLeastRows) {
        const int before = list->m_sCount;
        AddRow(*list, -1, -1);
        // If the list does not take the row, its count stays the same and the loop would not end
        // without this.
        if (list->m_sCount == before) break;
    }
    list->SetTopIndex(0);
    return 1;
}

void JFieldSceneAB::InitTitlePoints() {
    // The zero in the third place also tells OnPacketTitlePoints that no total has been received
    // yet.
    m_nTitlePoints[0] = m_nTitlePoints[1] = m_nTitlePoints[2] = 0;
    SControl* window = Find(*this, kPointsWindow);
    if (window == nullptr) return;
    window->Show(0);
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(2325), g_TCC.byButtonValue[0]);
    field_ui::SetText(Find(*this, kFirstPointsButton), text);
    FormatTableText(text, sizeof(text), StrDef(2326), g_TCC.byButtonValue[1]);
    field_ui::SetText(Find(*this, kFirstPointsButton + 1), text);
    // The third button gets no value in its caption, just the grey colours.
    if (auto* button = dynamic_cast<SButton*>(Find(*this, kFirstPointsButton + 2))) {
        field_ui::SetCaptionColour(button, 0xFF808080);
        field_ui::SetColour(button, 0xFF444444);
    }
}

int JFieldSceneAB::ShowTitlePoints() {
    SControl* window = Find(*this, kPointsWindow);
    if (!TierThree(OwnRecord())) {
        if (Shown(window)) window->Show(0);
        return 0;
    }
    SendTitlePoints(0);
    const SControl* character = m_pCharacterWnd;
    // The panel stands against the right edge of the character window with the bottoms level. A
    // character window at y 100 with height 500 puts a panel of height 200 at y 400.
    if (window != nullptr && character != nullptr)
        field_ui::Place(window, character->m_sX + character->m_sW,
                        character->m_sY + character->m_sH - window->m_sH);
    ShowPointsText(*this);
    // The panel takes its visibility from the character window, so calling this while that window
    // is closed does not leave the panel alone on screen.
    Show(window, Shown(character));
    return 1;
}

void JFieldSceneB::RequestTitlePoints() {
    if (g_pCharacterRecord != nullptr && TierThree(*g_pCharacterRecord)) {
        SendTitlePoints(0);
        return;
    }
    SControl* window = Find(*this, kPointsWindow);
    if (Shown(window)) window->Show(0);
}

int JFieldSceneAB::OnTitlePointsButton(int nControlId) {
    // An exchange needs at least one point in the first count. The stored points are not lowered
    // here; they change when the answer comes.
    if (m_nTitlePoints[0] < 1) {
        ShowNoticeText(2341);
        return 0;
    }
    // Button 29624 gives 29624 - 29623 + 1 = action 2. Ids outside the three buttons are turned
    // away, which also keeps action 0, the plain request, from being sent here.
    const int action = nControlId - kFirstPointsButton + 1;
    if (action < 1 || action > 3) return 0;
    SendTitlePoints(action);
    return 1;
}

void JFieldSceneAB::OnPacketTitlePoints(char* pMsg) {
    MSG_TitlePointsAnswer msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (!field_controls::Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    m_nTitlePoints[0] = msg.nA;
    m_nTitlePoints[1] = msg.nB;
    // The effect and motion mark a growing total. A stored 0 is left out, so the first answer
    // after InitTitlePoints does not set them off. The test has to come before the new total is
    // stored.
    if (m_nTitlePoints[2] != 0 && m_nTitlePoints[2] < msg.nC && m_pMyHuman != nullptr) {
        m_pMyHuman->AddEffect(11);
        m_pMyHuman->SetMotion(24);
    }
    m_nTitlePoints[2] = msg.nC;
    ShowRankAndCount(*this);
    ShowPointsText(*this);
}

void JFieldSceneAB::OnPacketActiveTitles(char* pMsg) {
    MSG_ActiveTitles msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (!field_controls::Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    CharacterRecord& r = OwnRecord();
    // The message carries the whole list, so the old one is cleared first and titles no longer in
    // it disappear.
    std::memset(r.byTitleList, 0, sizeof(r.byTitleList));
    for (int i = 0; i < kActiveTitles && i < static_cast<int>(sizeof(r.byTitleList)); ++i) {
        if (msg.byTitles[i] != 0) r.byTitleList[i] = msg.byTitles[i];
    }
    // This renews the count text. The rows of the title list stay as they are until
    // RefreshTitleList runs.
    ShowRankAndCount(*this);
}
