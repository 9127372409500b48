// Map memos and the minimap marker: a click on the region picture places a memo with the place
// button checked, the memo menu (11825) edits or deletes the memo under it, the editor (11809: the
// seven type buttons, list 11813 with its edit line) stores it into "UI\Memo.bin", and a click on
// the minimap (11847) with a marker kind chosen sends the marker's world point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/message_types.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/interface_files.h"
#include "field/windows/region_map.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace {

using S = JFieldSceneAB;

constexpr int kPlaceButton = 11;  // 11805 among 11794..11806
// Must match case 11827 in RunMessageBoxPurpose, which hands the box's value to SaveMemo when the
// question is confirmed.
constexpr int kMemoPurpose = 11827;
constexpr int kTextDeleteMemo = 284;
constexpr int kMemoLines = 5;
// A line holds 35 bytes and its terminator.
constexpr int kMemoLineBytes = sizeof(S::MapMemo::szLines[0]) - 1;
constexpr int16_t kMemoRowWidth = 300;
constexpr int16_t kMemoRowHeight = 16;

#pragma pack(push, 1)
// The packing and the asserts below fix the layout as sent: a 12-byte header, then 4 + 2 + 2
// bytes, 20 in all. Padding or a reordered field would stop the build.
struct MinimapMarkerMessage {
    MSG_Header Header;
    int32_t nKind;
    int16_t sX;
    int16_t sZ;
};
#pragma pack(pop)
static_assert(sizeof(MinimapMarkerMessage) == 20);
static_assert(offsetof(MinimapMarkerMessage, nKind) == 12);
static_assert(offsetof(MinimapMarkerMessage, sX) == 16);
static_assert(offsetof(MinimapMarkerMessage, sZ) == 18);
// The marker must lie within the minimap's circle of 64 pixels.
constexpr float kMinimapRadius = 64;
// Minimap pixels per world unit at zoom 0, 1 and 2: 32 pixels from the centre are 16 units at zoom
// 0 and 64 units at zoom 2.
constexpr float kZoomFactor[3] = {2.0f, 1.0f, 0.5f};

// A null control, or one that is not an SButton, counts as unchecked, so callers pass button
// pointers without testing them.
bool Checked(SControl* pControl) {
    auto* button = dynamic_cast<SButton*>(pControl);
    return button != nullptr && button->m_bSelected != 0;
}

// Null when the list or its edit line is missing; callers have to test the result.
SEditableText* MemoInput(S& s) {
    return s.m_pMiniMapBoxList != nullptr ? s.m_pMiniMapBoxList->m_pEditBox : nullptr;
}

void AddMemoRow(SListBox* pList, const char* szText) {
    auto* row =
        new SListBoxItem(szText, pList->m_dwMemoTextColor, 0, 0, kMemoRowWidth, kMemoRowHeight, 0, 0, 0, 0);
    row->m_bHighlightable = 0;
    pList->AddItem(row);
}

// Both the rows and the edit line must go, because SaveMemoEntry stores whatever they hold and
// leftovers would end up in the next memo.
void EmptyEditor(S& s) {
    if (s.m_pMiniMapBoxList != nullptr) s.m_pMiniMapBoxList->Clear();
    if (SEditableText* input = MemoInput(s)) input->SetText("");
}

// A memo line takes at most 35 bytes, cut where a character starts.
void CopyMemoLine(char* szLine, const char* szText) {
    int length = static_cast<int>(std::strlen(szText));
    if (length > kMemoLineBytes) {
        // If a two-byte character fills bytes 34 and 35, cutting at 35 would split it, so the
        // length steps back to 34.
        length = kMemoLineBytes;
        while (length > 0 && !IsCharBoundary(szText, length)) --length;
    }
    std::memcpy(szLine, szText, static_cast<size_t>(length));
    szLine[length] = '\0';
}

// Rejects -1, the mark for no memo, as well as kMemoRecordCount and above; it has to pass before
// m_Memos is indexed.
bool ValidMemo(int nIndex) {
    return nIndex >= 0 && nIndex < kMemoRecordCount;
}

}  // namespace

// The cursor is made relative to the picture's corner before use. A left click always closes the
// memo menu and forgets the hovered memo, and picks a point just when the place button is checked.
int JFieldSceneAB::OnWorldMapClick(int nEventCode) {
    SControl* picture = MapPicture();
    if (picture == nullptr) return 1;
    int cx = 0, cy = 0, px = 0, py = 0;
    region_map::CursorPosition(&cx, &cy);
    picture->GetAbsolutePosition(&px, &py);
    if (nEventCode == kPanelLeftClick) {
        field_ui::Hide(m_pMiniMapBox11825);
        m_nHoveredMapLabel = -1;
        if (Checked(m_pMiniMapButtons[kPlaceButton])) {
            // With no entry being edited, SaveMemoEntry looks for a free record instead of
            // overwriting the memo edited before.
            m_nMemoEditEntry = -1;
            PickMapPoint(cx - px, cy - py);
        }
    } else if (nEventCode == kPanelMouseMove) {
        OnWorldMapMouseMove(cx - px, cy - py);
    }
    return 1;
}

int JFieldSceneAB::SetMemoPlaceMode() {
    field_ui::SetSelected(m_pMiniMapButtons[kPlaceButton], 1);
    // The picture follows the state read back from the button, so a missing place button leaves
    // the picture non-interactive.
    if (SControl* picture = MapPicture())
        picture->m_bInteractive = Checked(m_pMiniMapButtons[kPlaceButton]) ? 1 : 0;
    return 1;
}

int JFieldSceneAB::AskDeleteMemo() {
    field_ui::Hide(m_pMiniMapBox11825);
    const int memo = m_nHoveredMapLabel;
    if (!ValidMemo(memo)) return 1;
    control_events::OpenMessageBox(*this, kMemoPurpose, StrDef(kTextDeleteMemo));
    // The index travels in the box, since m_nHoveredMapLabel may change while the question is
    // open.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = memo;
    return 1;
}

int JFieldSceneAB::EditMemo() {
    const int index = m_nHoveredMapLabel;
    if (!ValidMemo(index)) return 1;
    field_ui::Hide(m_pMiniMapBox11825);
    const MapMemo& memo = m_Memos[index];
    // SaveMemoEntry writes to this entry and takes the position from the goal fields, so both are
    // loaded here; otherwise saving an edited memo would move it.
    m_nMemoEditEntry = index;
    m_nMapGoalX = memo.nX;
    m_nMapGoalZ = memo.nZ;
    // A stored type that matches no button leaves them all unselected, and saving then stores type
    // 0.
    for (int k = 0; k < static_cast<int>(std::size(m_pMiniMapBoxControls)); ++k)
        field_ui::SetSelected(m_pMiniMapBoxControls[k], k == memo.nType ? 1 : 0);
    EmptyEditor(*this);
    // Every line followed by a written one is a row; the last written line goes into the input.
    int last = -1;
    for (int line = 0; line < kMemoLines; ++line) {
        if (memo.szLines[line][0] != '\0') last = line;
    }
    char text[sizeof(memo.szLines[0])];
    // With lines "a", "b", "c" the last index is 2: "a" and "b" become rows and "c" goes into the
    // input, the same split SaveMemoEntry joins again.
    for (int line = 0; line + 1 < kMemoLines && m_pMiniMapBoxList != nullptr; ++line) {
        if (memo.szLines[line + 1][0] == '\0') continue;
        CopyField(text, sizeof(text), memo.szLines[line], sizeof(memo.szLines[line]));
        AddMemoRow(m_pMiniMapBoxList, text);
    }
    SEditableText* input = MemoInput(*this);
    if (input != nullptr && last >= 0) {
        CopyField(text, sizeof(text), memo.szLines[last], sizeof(memo.szLines[last]));
        input->SetText(text);
    }
    if (SControl* editor = m_pMiniMapBox11809) {
        editor->Show(1);
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(editor);
    }
    return 1;
}

// Stores the list's rows and then the typed text as one memo. With neither present it returns
// early and leaves the editor open.
int JFieldSceneAB::SaveMemoEntry() {
    SListBox* list = m_pMiniMapBoxList;
    SEditableText* input = MemoInput(*this);
    const char* typed = input != nullptr ? input->GetText() : "";
    const int rows = list != nullptr ? list->m_sCount : 0;
    if (typed[0] == '\0' && rows == 0) return 1;
    int entry = ValidMemo(m_nMemoEditEntry) ? m_nMemoEditEntry : -1;
    // A record whose nX is 0 counts as free, and the first such record is taken. When an entry is
    // being edited the loop does not run; when all records are used nothing is stored.
    for (int k = 0; entry < 0 && k < kMemoRecordCount; ++k) {
        if (m_Memos[k].nX == 0) entry = k;
    }
    if (entry < 0) return 1;
    MapMemo& memo = m_Memos[entry];
    memo.nX = m_nMapGoalX;
    memo.nZ = m_nMapGoalZ;
    memo.nType = 0;
    for (int k = 0; k < static_cast<int>(std::size(m_pMiniMapBoxControls)); ++k) {
        if (Checked(m_pMiniMapBoxControls[k])) {
            memo.nType = k;
            break;
        }
    }
    // Old text must be wiped first, because EditMemo finds the end of a memo by its empty lines.
    std::memset(memo.szLines, 0, sizeof(memo.szLines));
    int line = 0;
    for (int r = 0; r < rows && line < kMemoLines; ++r) {
        SListBoxItem* row = list->GetItem(r);
        CopyMemoLine(memo.szLines[line++], row != nullptr ? row->GetText() : "");
    }
    // The test keeps the write inside szLines when the rows have already filled all five lines.
    if (line < kMemoLines) CopyMemoLine(memo.szLines[line], typed);
    // An index outside the memos only writes the file.
    SaveMemo(kMemoRecordCount);
    field_ui::Hide(m_pMiniMapBox11809);
    EmptyEditor(*this);
    m_nMemoEditEntry = -1;
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    return 1;
}

int JFieldSceneAB::SendMinimapMarker(int) {
    const int kind = m_nMinimapMarkerKind;
    if (kind < 0 || kind > 2) return 1;
    SControl* map = ControlById(11847);
    const JHuman* own = m_pMyHuman;
    const int zoom = m_nMinimapZoom;
    const float scale = g_fInterfaceScale;
    if (map != nullptr && own != nullptr && zoom >= 0 && zoom <= 2 && scale > 0) {
        int cx = 0, cy = 0, mx = 0, my = 0;
        region_map::CursorPosition(&cx, &cy);
        map->GetAbsolutePosition(&mx, &my);
        const float dx = static_cast<float>(cx - mx) / scale - kMinimapRadius;
        const float dz = kMinimapRadius - static_cast<float>(cy - my) / scale;
        const float x = own->m_fX + dx / kZoomFactor[zoom];
        const float z = own->m_fZ + dz / kZoomFactor[zoom];
        // A point that a 16-bit world coordinate cannot hold (or a lost own position) sends nothing.
        const bool placeable = std::isfinite(x) && std::isfinite(z) && x > -32769.0f && x < 32768.0f &&
                               z > -32769.0f && z < 32768.0f;
        if (dx * dx + dz * dz <= kMinimapRadius * kMinimapRadius && placeable) {
            MinimapMarkerMessage msg{};
            msg.nKind = kind;
            msg.sX = static_cast<int16_t>(x);
            msg.sZ = static_cast<int16_t>(z);
            SendTypedRecord(msg, kMsgMarker);
        }
    }
    m_nMinimapMarkerKind = -1;
    for (int id = 11841; id <= 11843; ++id) field_ui::SetSelected(ControlById(id), 0);
    return 1;
}
