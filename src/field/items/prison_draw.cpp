// The prison reward draw window (26548): the reel of prize icons, the draw request 0x2033 and the
// keep request 0x2034, the server's draw answer that starts the reel, and the window-kind notices
// (kind 37) of its opening and closing. The server decides every reward; the reel only shows it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "data/battle_tables.h"
#include "data/inventory.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/items/item_requests.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

using field_controls::SetText;
using field_controls::Show;

namespace {

// m_pWnd26548Controls by place.
enum { kTopText, kCaption, kBottomText, kKeepButton, kFinalKeepButton, kDrawButton, kTicketButton };
constexpr int kWindowKind = 37;
constexpr int kEmptyIcon = 10756;
constexpr int kLastFreeDraw = 4;
// Draw values below this offer another draw; from this value on, the final keep button is the one
// shown.
constexpr int kShownPositions = 10;
constexpr int kRewardRow = 2;
constexpr int kReelStep = 50;
constexpr int kDrawSound = 2240;
// A prize table with too few distinct ids cannot fill the reel: after this many draws the rest of
// it stays empty.
constexpr int kMostDraws = 2000;
constexpr int16_t kRowSize = 28;
constexpr int16_t kRewardRowSize = 44;

#pragma pack(push, 1)
// Packed so that the fields lie at the message's own offsets: a 12-byte header, then four 4-byte
// values at 12, 16, 20 and 24, 28 bytes in all.
struct MSG_PrisonDrawAnswer {
    MSG_Header Header;
    int32_t nDraw;
    int32_t nValue2;
    int32_t nItemId;
    int32_t nCount;
};
#pragma pack(pop)
static_assert(sizeof(MSG_PrisonDrawAnswer) == 28);

// Gives null for a missing strip or a row of another type; ShowRow accepts that, so callers need
// no test.
SListBoxImageItem* ReelRow(JFieldSceneAB& s, int nRow) {
    return s.m_pWnd26548Strip != nullptr ? dynamic_cast<SListBoxImageItem*>(s.m_pWnd26548Strip->GetItem(nRow))
                                         : nullptr;
}

// Stores the id as 16 bits and writes the count as the row's text. A count of 0 or less leaves the
// text blank, which the reel's filler rows use.
void ShowRow(SListBoxImageItem* pRow, int nItemId, int nCount) {
    if (pRow == nullptr) return;
    pRow->m_sItemId = static_cast<int16_t>(nItemId);
    char count[16] = "";
    if (nCount > 0) std::snprintf(count, sizeof(count), "%d", nCount);
    pRow->SetText(count);
}

void SendWindowKind(uint16_t wType) {
    MSG_WindowKind msg{};
    msg.nWindowKind = kWindowKind;
    SendTypedRecord(msg, wType);
}

// Opening the window and showing a result both start from these values, so a later spin does not
// inherit counters from the last one.
void ResetReelState(JFieldSceneAB::RouletteTimer& reel) {
    reel.nSecondsLeft = 2;
    reel.nGlow = 0;
    reel.nStep = 3;
}

int PrisonReelLength(const JFieldSceneAB& scene) {
    const int capacity = scene.m_pWnd26548Strip != nullptr ? scene.m_pWnd26548Strip->m_nCapacity : 0;
    const int n = capacity - 5;
    return n < 0 ? 0 : n > JFieldSceneAB::kPrisonReelLength ? JFieldSceneAB::kPrisonReelLength : n;
}

}  // namespace

void JFieldSceneAB::FillPrisonReel() {
    std::memset(m_nPrisonReel, 0, sizeof(m_nPrisonReel));
    const int n = PrisonReelLength(*this);
    if (n == 0) return;
    m_nPrisonReel[platform::Rand() % n] = m_nPrisonRewardId;
    int placed = 1;
    for (int draws = 0; placed < n && draws < kMostDraws; ++draws) {
        const PrisonRewardEntry* entry = game_tables::FindPrisonReward(platform::Rand() % kPrisonRewardCount);
        const int position = platform::Rand() % n;
        const int id = entry != nullptr ? entry->sItemId : 0;
        if (id == 0 || m_nPrisonReel[position] != 0) continue;
        bool onReel = false;
        for (int k = 0; k < n && !onReel; ++k) onReel = m_nPrisonReel[k] == id;
        if (onReel) continue;
        m_nPrisonReel[position] = id;
        ++placed;
    }
}

// Sets the window back to its first draw: value 0, the draw button alone, blank rows. The key is
// taken from the selected target only when none is held, so a key set beforehand wins.
void JFieldSceneAB::OpenPrisonDraw() {
    ResetReelState(m_ItemRoulette);
    m_wWnd26548Value = 0;
    Show(m_pWnd26548, true);
    if (m_nPrisonDrawKey == 0 && m_pSelectedTarget != nullptr) m_nPrisonDrawKey = m_pSelectedTarget->m_nId;
    SendWindowKind(kMsgOpenWindow);
    SControl** c = m_pWnd26548Controls;
    for (int k : {kKeepButton, kTicketButton, kFinalKeepButton}) Show(c[k], false);
    Show(c[kDrawButton], true);
    SetText(c[kTopText], "");
    SetText(c[kBottomText], "");
    SetText(c[kCaption], StrDef(2173));
    if (SListBox* list = m_pWnd26548Strip) {
        for (int row = 0; row < list->m_sCount; ++row) ShowRow(ReelRow(*this, row), -1, 0);
        list->SetTopIndex(0);
        for (int k = 0; k < list->m_nVisibleRows; ++k) {
            // The list was scrolled to the top, so row k is also the k-th visible one. The third,
            // where the reward is shown, is 44 wide and high and the others 28.
            const int16_t size = k == kRewardRow ? kRewardRowSize : kRowSize;
            if (SListBoxItem* row = list->GetItem(k)) row->SetSize(size, size);
        }
    }
}

void JFieldSceneAB::StartPrisonDraw() {
    if (BASE_CountEmptyInvenSlots(&OwnRecord()) <= 0) {
        if (SMessageBox* box = m_pMessageBox2) {
            box->ShowMessage(StrDef(1566), 0, StrDef(1573), 0xFFFAAB00, StrDef(1574), 0xFFFAAB00,
                             StrDef(1575), 0xFFFAAB00, nullptr, 0);
            box->Show(1);
        }
        return;
    }
    SControl** c = m_pWnd26548Controls;
    for (int k : {kKeepButton, kTicketButton, kDrawButton, kFinalKeepButton}) Show(c[k], false);
    MSG_PrisonDraw msg{};
    msg.dwWindowValue = static_cast<uint16_t>(m_wWnd26548Value);
    msg.nDrawKey = m_nPrisonDrawKey;
    SendTypedRecord(msg, kMsgItemWindowTimer);
    m_nPrisonDrawKey = 0;
    FillPrisonReel();
    if (SListBox* list = m_pWnd26548Strip) {
        for (int row = 0; row < list->m_sCount; ++row) {
            const int id = m_nPrisonReel[row % kShownPositions];
            ShowRow(ReelRow(*this, row), id != 0 ? id : kEmptyIcon, 0);
        }
    }
}

// Presents the stored answer, so OnPacketItemWindowTimer must have filled the reward fields first.
// It names the prize, offers the fitting buttons and redraws the visible rows around the reward.
void JFieldSceneAB::ShowPrisonDrawResult() {
    char name[128] = "";
    GetItemDisplayName(m_nPrisonRewardId, name, sizeof(name));
    char caption[kStrDefLength + sizeof(name)];
    FormatTableText(caption, sizeof(caption), StrDef(2172), static_cast<const char*>(name));
    SControl** c = m_pWnd26548Controls;
    SetText(c[kCaption], caption);
    SetText(c[kTopText], "");
    SetText(c[kBottomText], "");
    // A draw value of 3 shows the keep and ticket buttons; a value of 4 shows the final keep
    // button alone.
    const bool more = m_wWnd26548Value < kLastFreeDraw;
    Show(c[kKeepButton], more);
    Show(c[kTicketButton], more);
    Show(c[kDrawButton], false);
    Show(c[kFinalKeepButton], !more);
    platform::SRand(static_cast<uint32_t>(std::time(nullptr)));
    FillPrisonReel();
    if (SListBox* list = m_pWnd26548Strip) {
        for (int k = 0; k < list->m_nVisibleRows; ++k) {
            // The strip may have stopped anywhere, so visible rows are counted from its top index,
            // while the reel array is read from its start.
            SListBoxImageItem* row = ReelRow(*this, list->m_nTopIndex + k);
            if (k == kRewardRow)
                ShowRow(row, m_nPrisonRewardId, m_nPrisonRewardCount);
            else
                ShowRow(row, k < kPrisonReelLength && m_nPrisonReel[k] != 0 ? m_nPrisonReel[k] : kEmptyIcon,
                        0);
        }
    }
    m_ItemRoulette.dwStart = 0;
    ResetReelState(m_ItemRoulette);
}

void JFieldSceneAB::KeepPrisonReward() {
    MSG_PrisonDrawKeep msg{};
    msg.dwWindowValue = static_cast<uint16_t>(m_wWnd26548Value);
    msg.nAnswerValue = m_nPrisonAnswerValue;
    msg.nRewardId = m_nPrisonRewardId;
    msg.nRewardCount = m_nPrisonRewardCount;
    SendTypedRecord(msg, kMsgPrisonDrawKeep);
    SendWindowKind(kMsgCloseWindow);
    Show(m_pWnd26548, false);
}

// Closes without a keep request, so the server hears only that the window has gone.
void JFieldSceneAB::ClosePrisonDraw() {
    SendWindowKind(kMsgCloseWindow);
    Show(m_pWnd26548, false);
}

// Stores the answer before the reel's start time is set, because the result display reads these
// fields. A message that Reaches turns down changes nothing. The draw value kept here decides the
// buttons shown later and goes out with the next request.
void JFieldScene::OnPacketItemWindowTimer(char* pMsg) {
    MSG_PrisonDrawAnswer msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (!field_controls::Reaches(msg.Header, sizeof(msg))) return;
    m_wWnd26548Value = static_cast<int16_t>(msg.nDraw);
    m_nPrisonAnswerValue = msg.nValue2;
    m_nPrisonRewardId = msg.nItemId;
    m_nPrisonRewardCount = msg.nCount;
    m_nWnd26548Value = kReelStep;
    m_ItemRoulette.nTickWidth = kReelStep;
    m_ItemRoulette.dwStart = GameTime();
    field_controls::PlayFlatSound(kDrawSound);
}
