// Item-work results that show the craft result window (craft results A, B and C, the combination
// window's result), the relic lists, the 25-slot list, the random item board, the roulette board
// and the shuffle of the 5 x 5 puzzle board.
#include "field/messages/crafting_messages.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/game_clock.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/text_rows.h"

namespace {

using namespace field_controls;

constexpr int kResultWindow = 8346;
constexpr int kResultIcon = 8347;
constexpr int kResultName = 8348;
constexpr int kResultText = 8349;
constexpr int kResultDetail = 8350;
constexpr int kResultTitle = 8448;
constexpr int kResultTitleText = 1723;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int kRelicWindow = 17969;
constexpr int kRelicDataBytes = 700;
constexpr int kRelicPairs = 50;
constexpr int kBoardCategories = 5;
constexpr int kBoardRows = 100;
// The strip's last five rows are not drawn separately: OnPacketRandomBoard subtracts them from the
// row count and fills them with the first cells again.
constexpr int kBoardSpareRows = 5;
constexpr int kBoardTypeFixed = 2;
constexpr int kBoardFixedItem = 4273;
// Upper bound on tries per position in DrawBoardCells. It lets the loop end even when the category
// has no unused item left; the position then places nothing.
constexpr int kBoardDraws = 1000;
constexpr int kBoardSound = 2240;
constexpr int kBoardTickWidth = 50;
constexpr int kBoardSeconds = 5;
constexpr int kRouletteRefusedText = 661;
constexpr int kRouletteResult = 4;
constexpr int kPuzzleCells = 25;
constexpr int kPuzzleSwaps = 200;

#pragma pack(push, 1)
// Shared by the three craft results and the window result, but the number is read differently: 1
// is the success of A and B, while in C both 0 and 1 are failures.
struct MSG_Result32 {
    MSG_Header Header;
    int32_t nResult;
};
struct MSG_RelicList {
    MSG_Header Header;
    uint8_t Data[kRelicDataBytes];
};
// Starts with the same header and 700 data bytes as MSG_RelicList, which lets OnPacketRelicData
// hand the same buffer on to OnPacketRelicList. Keep the two beginnings alike.
struct MSG_RelicMaterials {
    MSG_Header Header;
    uint8_t Data[kRelicDataBytes];
    int16_t sPairs[kRelicPairs][2];
    char szText[16];
    int32_t nValue928;
    uint8_t Unused932[4];
    int32_t nValue936;
    int32_t nValue940;
};
struct MSG_SlotList {
    MSG_Header Header;
    uint8_t Blocks[3][16];
    int16_t sValue;
    uint8_t byMode;
};
struct MSG_RandomBoard {
    MSG_Header Header;
    uint8_t byType;
    uint8_t byMode;   // +13
    uint8_t byValue;  // +14
    uint8_t Unused15;
    int32_t nItemId;
    int32_t nValue;
};
struct MSG_Roulette {
    MSG_Header Header;
    int32_t nItemId;
};
#pragma pack(pop)
static_assert(sizeof(MSG_RelicMaterials) == 944);
// 12 bytes of header and 700 of data put the pairs at 712; 50 pairs of two 16-bit values take 200
// bytes more, so the text starts at 912.
static_assert(offsetof(MSG_RelicMaterials, sPairs) == 712);
static_assert(offsetof(MSG_RelicMaterials, szText) == 912);
static_assert(offsetof(MSG_RelicMaterials, nValue928) == 928);
static_assert(offsetof(MSG_RelicMaterials, nValue936) == 936);
static_assert(sizeof(MSG_SlotList) == 63);
static_assert(offsetof(MSG_SlotList, sValue) == 60);
static_assert(sizeof(MSG_RandomBoard) == 24);
// OnPacketRelicList copies sizeof(m_RelicData) bytes out of the message's Data, so the two sizes
// must stay equal or the copy would run past one of them.
static_assert(sizeof(JFieldSceneAB::m_RelicData) == kRelicDataBytes);

// The craft result window for an item: its quoted name, the result text, the detail, the icon's
// tint and picture, the title; then shown.
void ShowCraftResult(JFieldSceneAB& scene, int nItemId, const char* szText, const char* szDetail,
                     uint32_t dwTint) {
    // The buffer starts zeroed because an id of 0 or below skips the name lookup; the window then
    // shows just the two quotes.
    char name[256] = {};
    if (nItemId > 0) GetItemDisplayName(nItemId, name, sizeof name);
    // Room for the longest name, both quotes and the terminator.
    char quoted[sizeof name + 3];
    std::snprintf(quoted, sizeof quoted, "'%s'", name);
    SetText(Find(scene, kResultName), quoted);
    SetText(Find(scene, kResultText), szText);
    SetText(Find(scene, kResultDetail), szDetail);
    SControl* icon = Find(scene, kResultIcon);
    if (auto* panel = dynamic_cast<SPanel*>(icon)) panel->SetColor(dwTint);
    // An id without a record falls back to picture 0, so the icon does not keep the one of an
    // earlier result.
    const ItemRecord* record = game_tables::FindItem(nItemId);
    SetFrame(icon, record != nullptr ? record->sIcon : 0);
    SetText(Find(scene, kResultTitle), StrDef(kResultTitleText));
    Show(Find(scene, kResultWindow), true);
}

// The item of the over-core row whose group is the pending id; 0 when none.
int OverCoreItemOf(int nPending) {
    // The first matching row wins if several share the group.
    for (const OverCoreEntry& row : g_OverCore) {
        if (row.sGroup == nPending) return row.sItemId;
    }
    return 0;
}

// A draw of the C library generator below n (n above 0).
int RandBelow(int n) {
    // The remainder takes the sign of the dividend in C++, so a negative draw is moved up by n: -7
    // with n = 5 gives -2 and then 3. The result is within 0 .. n - 1 and can be used as an index.
    const int r = platform::Rand() % n;
    return r < 0 ? r + n : r;
}

// Picks the item table's category for a draw: positions 0 to 2 take category 0, 3 to 5 take
// category 1, and from 6 on the mode decides. A mode outside 0..2 goes on with category 1.
int BoardCategory(int nPosition, int nMode) {
    if (nPosition < 3) return 0;
    if (nPosition < 6) return 1;
    switch (nMode) {
        case 0:
            return 3;
        case 1:
            return 4;
        case 2:
            return 5;
        default:
            return 1;
    }
}

}  // namespace

// Fills the board by drawing one item per position and dropping it into a random free cell. The
// position i only selects the category; where the item lands is a separate draw, so the result is
// already shuffled. No item appears twice, and a cell that got nothing holds 0. With nPositions at
// 0 or below the result is empty and RandBelow is never reached with 0.
std::vector<int16_t> DrawBoardCells(const int16_t (&table)[5][100][4], int nPositions, int nType, int nMode,
                                    int nItemId) {
    std::vector<int16_t> cells(nPositions > 0 ? static_cast<size_t>(nPositions) : 0, 0);
    std::vector<int16_t> placed;
    for (int i = 0; i < nPositions; ++i) {
        const int category = BoardCategory(i, nMode);
        // Category 5 lies past the table's five: such a position stays empty.
        if (category >= kBoardCategories) continue;
        for (int draw = 0; draw < kBoardDraws; ++draw) {
            const int row = RandBelow(kBoardRows);
            const int cell = RandBelow(nPositions);
            int item = table[category][row][0];
            // The first position places the announced item instead of a table item. All cells are
            // still free then, so a nonzero item lands on the first draw, and later table draws of
            // the same item are rejected as duplicates.
            if (i == 0) item = nType == kBoardTypeFixed ? kBoardFixedItem : nItemId;
            // An empty table entry or a taken cell costs one try, and both row and cell are drawn
            // anew.
            if (item == 0 || cells[cell] != 0) continue;
            bool twice = false;
            for (int16_t other : placed) twice = twice || other == item;
            if (twice) continue;
            cells[cell] = static_cast<int16_t>(item);
            placed.push_back(static_cast<int16_t>(item));
            break;
        }
    }
    return cells;
}

// Shows the first pending item on result 1 and the second on any other result. The pending recipe
// is cleared only after the window is filled, because the window reads its item from there.
void JFieldScene::OnPacketCraftResultA(char* pMsg) {
    const auto msg = ReadMessage<MSG_Result32>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const bool success = msg.nResult == 1;
    ShowCraftResult(*this, success ? m_nPendingRecipeItems[0] : m_nPendingRecipeItems[1],
                    StrDef(success ? 1721 : 1722), "", success ? kWhite : kRed);
    m_nPendingRecipe = -1;
    m_nPendingRecipeItems[0] = m_nPendingRecipeItems[1] = 0;
}

void JFieldScene::OnPacketCraftResultB(char* pMsg) {
    const auto msg = ReadMessage<MSG_Result32>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    if (msg.nResult == 1) {
        const int value = m_byPendingWorkValue;
        // The detail line gets the new value first and the old one second. With a pending value of
        // 5, grade 2 of the work item gives 9 and 5, any other grade 8 and 5.
        const int raise = GetConvertCoreGrade(m_nPendingWorkItem) == 2 ? 4 : 3;
        char detail[256];
        FormatTableText(detail, sizeof detail, StrDef(2193), value + raise, value);
        ShowCraftResult(*this, m_nPendingWorkTarget, StrDef(2192), detail, kWhite);
    } else {
        ShowCraftResult(*this, m_nPendingWorkItem, StrDef(2194), "", kRed);
    }
    // Cleared after both branches, since each still needs a pending id: success shows the target,
    // failure the work item.
    m_nPendingWorkItem = m_nPendingWorkTarget = 0;
    m_byPendingWorkValue = 0;
}

// Here 0 and 1 both fail and every other number succeeds. A failure shows the item looked up from
// the over-core table by the pending id, a success shows the pending id itself as the item. The
// window is reset with 2 for result 0, 3 for result 1 and 1 for success.
void JFieldScene::OnPacketCraftResultC(char* pMsg) {
    const auto msg = ReadMessage<MSG_Result32>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    if (msg.nResult == 0 || msg.nResult == 1) {
        ShowCraftResult(*this, OverCoreItemOf(m_nPendingWorkItem), StrDef(2207), "", kRed);
        ResetOverCoreWindow(msg.nResult == 0 ? 2 : 3);
    } else {
        ShowCraftResult(*this, m_nPendingWorkItem, StrDef(2206), "", kWhite);
        ResetOverCoreWindow(1);
    }
}

// Results 0 and 2 differ only in their notice and reset the window; result 1 reloads its item
// instead. Other numbers change nothing.
void JFieldScene::OnPacketWindowResult(char* pMsg) {
    const auto msg = ReadMessage<MSG_Result32>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    switch (msg.nResult) {
        case 0:
            ShowNoticeText(2298);
            ResetWindow29024();
            return;
        case 2:
            ShowNoticeText(2297);
            ResetWindow29024();
            return;
        case 1:
            ShowNoticeText(2299);
            ReloadItemWindow29024();
            return;
        default:
            return;
    }
}

void JFieldScene::OnPacketRelicList(char* pMsg) {
    const auto msg = ReadMessage<MSG_RelicList>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    std::memcpy(m_RelicData, msg.Data, sizeof(m_RelicData));
    Show(Find(*this, kRelicWindow), true);
    // The refresh follows the copy, so it works on the new data.
    RefreshRelicList();
}

void JFieldScene::OnPacketRelicData(char* pMsg) {
    const auto msg = ReadMessage<MSG_RelicMaterials>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    for (int k = 0; k < kRelicPairs; ++k) {
        ItemInstance& slot = g_pObjectManager->m_RelicStore[k];
        // The slot is emptied first, so no other field of the item stored there before survives
        // beside the new id and count.
        slot = ItemInstance{};
        slot.wItemId = static_cast<uint16_t>(msg.sPairs[k][0]);
        slot.wCount = static_cast<uint16_t>(msg.sPairs[k][1]);
    }
    std::memcpy(m_szRelicMaterialText, msg.szText, sizeof(msg.szText));
    // The received text need not be terminated, so the last byte is forced to zero.
    m_szRelicMaterialText[sizeof(m_szRelicMaterialText) - 1] = '\0';
    m_nRelicMaterialValues[0] = msg.nValue928;
    m_nRelicMaterialValues[1] = msg.nValue936;
    m_nRelicMaterialValues[2] = msg.nValue940;
    RefreshRelicMaterials();
    // The same buffer is read again as the shorter list record, which stores the 700 data bytes
    // and opens the relic window. The materials are already in place by then.
    OnPacketRelicList(pMsg);
}

void JFieldScene::OnPacketSlotList(char* pMsg) {
    const auto msg = ReadMessage<MSG_SlotList>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    std::memcpy(m_SlotListBlocks, msg.Blocks, sizeof(m_SlotListBlocks));
    m_sSlotListValue = msg.sValue;
    m_bySlotListMode = msg.byMode;
    // The mode is kept in two members; both must be set together.
    m_sSlotListMode = msg.byMode;
    RequestEventSchedule();
    RefreshSlotList25(msg.byMode);
}

void JFieldScene::OnPacketRandomBoard(char* pMsg) {
    const auto msg = ReadMessage<MSG_RandomBoard>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    m_nBoardValue = msg.nValue;
    // The seed changes once a second, so two equal messages within the same second draw the same
    // cells for an unchanged strip and table.
    platform::SRand(static_cast<uint32_t>(platform::GetWallClockSeconds()));
    SListBox* strip = m_pBoardStrip;
    const int positions = strip != nullptr ? strip->m_sCount - kBoardSpareRows : 0;
    if (positions >= 1) {
        const std::vector<int16_t> cells =
            DrawBoardCells(m_BoardItemTable, positions, msg.byType, msg.byMode, msg.nItemId);
        for (int r = 0; r < strip->m_sCount; ++r) {
            // The modulo wraps the spare rows to the start: a strip of 25 rows has 20 positions,
            // and rows 20 to 24 repeat cells 0 to 4. The check for at least one position above
            // keeps it from dividing by zero.
            if (auto* row = dynamic_cast<SListBoxImageItem*>(strip->GetItem(r)))
                row->m_sItemId = cells[r % positions];
        }
    }
    for (SControl* marker : m_pBoardButtons) Show(marker, false);
    for (SControl* cell : m_pBoardTriple) SetFrame(cell, 3);
    // Repeats the choice DrawBoardCells makes for its first position, so the stored item matches
    // the one placed on the strip. Change both together.
    const int item = msg.byType == kBoardTypeFixed ? kBoardFixedItem : msg.nItemId;
    const int32_t state[5] = {50, msg.byType, msg.byMode, msg.byValue, item};
    std::memcpy(m_BoardState, state, sizeof(state));
    const int32_t counters[3] = {5, 0, 3};
    std::memcpy(m_BoardState2, counters, sizeof(counters));
    SetFrame(m_pBoardControls[1], 5);
    Show(m_pBoardControls[2], false);
    if (SControl* digits = m_pBoardControls[1]) {
        digits->Show(1);
        digits->SetPosition(258, 41);
        digits->SetSize(82, 82);
    }
    m_dwBoardStart = GameTime();
    // The strip turns from now in 50 ms ticks and counts five seconds down; then the try shows.
    m_BoardRoulette = RouletteTimer{};
    // Takes the stored start time instead of asking the clock again, so the board and its timer
    // count from the same moment.
    m_BoardRoulette.dwStart = m_dwBoardStart;
    m_BoardRoulette.nTickWidth = kBoardTickWidth;
    m_BoardRoulette.nSecondsLeft = kBoardSeconds;
    PlayFlatSound(kBoardSound);
}

void JFieldScene::OnPacketRoulette(char* pMsg) {
    const auto msg = ReadMessage<MSG_Roulette>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // Only 1 to 25999 counts as a prize; 0 or 26000 brings the refusal notice and sets the state
    // back to 0. The upper bound also keeps the id within the 16 bits of m_sPuzzlePrize.
    if (msg.nItemId < 1 || msg.nItemId > 25999) {
        ShowNoticeText(kRouletteRefusedText);
        ShowRouletteBoard(0);
        m_byWnd24673State = 0;
        return;
    }
    m_byWnd24673State = kRouletteResult;
    m_dwWnd24673StepTime = GameTime();
    m_sPuzzlePrize = static_cast<int16_t>(msg.nItemId);
    ShowRouletteBoard(1);
}

void JFieldSceneB::ShufflePuzzle() {
    for (int i = 0; i < kPuzzleCells; ++i) m_nPuzzleOrder[i] = i;
    for (int k = 0; k < kPuzzleSwaps; ++k) {
        const int a = RandBelow(kPuzzleCells);
        const int b = RandBelow(kPuzzleCells);
        std::swap(m_nPuzzleOrder[a], m_nPuzzleOrder[b]);
    }
    m_bPuzzleSkip = 0;
}
