// What the control-event stages share: the overlap rule of their rows and the small window services
// of their inline actions.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/item_instance.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_requests.h"
#include "field/messages/message_sending.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "scene/cmsgbox.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

int16_t g_sPendingPranId = 0;

namespace control_events {

namespace {

constexpr int kItemRowKind = 733;
constexpr uint8_t kItemRowSubKind = 5;

// Tells whether some event code could match both rows. The answer is the same with a and b
// swapped. A row on code 0 and a row on every code but 0 do not meet; a row on code 1 and that
// second row do.
bool CodesMeet(const RowKey& a, const RowKey& b) {
    if (a.codes == Codes::kAny || b.codes == Codes::kAny) return true;
    if (a.codes == Codes::kOnly && b.codes == Codes::kOnly) return a.nCode == b.nCode;
    // Each row leaves out a single code, so plenty of codes remain that both accept, even when the
    // two left-out codes differ.
    if (a.codes == Codes::kOther && b.codes == Codes::kOther) return true;
    // One code against every code but one: they meet unless it is that code.
    return a.nCode != b.nCode;
}

// Climbs the parent chain starting at the control itself, so a window counts as within itself. A
// null control gives false.
bool Within(const SControl* pControl, const SControl* pWindow) {
    for (const TreeNode* node = pControl; node != nullptr; node = node->m_pParent) {
        if (node == pWindow) return true;
    }
    return false;
}

}  // namespace

// Ranges include both ends: 10020 to 10023 and 10024 to 10027 stay apart because 10023 is less
// than 10024. Rows that share an id can still be apart by their codes.
bool Overlap(const RowKey& a, const RowKey& b) {
    if (a.nLast < b.nFirst || b.nLast < a.nFirst) return false;
    return CodesMeet(a, b);
}

// Stage 0 is the table of DispatchEventEarly and stage 1 that of DispatchEventMore. A number
// outside 0 to 5 gives an empty list, not an error.
std::vector<RowKey> StageKeys(int nStage) {
    switch (nStage) {
        case 0:
            return EarlyKeys();
        case 1:
            return MoreKeys();
        case 2:
            return Stage2Keys();
        case 3:
            return Stage3Keys();
        case 4:
            return Stage4Keys();
        case 5:
            return Stage5Keys();
        default:
            return {};
    }
}

// An id that has no control is passed over silently, here and in the two helpers below, so callers
// need not test first.
void Hide(JFieldSceneAB& scene, int nId) {
    if (SControl* control = scene.ControlById(nId)) control->Show(0);
}

void Show(JFieldSceneAB& scene, int nId) {
    if (SControl* control = scene.ControlById(nId)) control->Show(1);
}

void ToggleShown(JFieldSceneAB& scene, int nId) {
    if (SControl* control = scene.ControlById(nId)) control->Show(control->m_bVisible != 0 ? 0 : 1);
}

void ClearFocus(JFieldSceneAB& scene) {
    if (scene.m_pControlContainer != nullptr) scene.m_pControlContainer->SetFocus(nullptr);
}

// A null control leaves the focus where it is. Taking the focus away needs ClearFocus, which hands
// the null to the container on purpose.
void Focus(JFieldSceneAB& scene, SControl* pControl) {
    if (pControl != nullptr && scene.m_pControlContainer != nullptr)
        scene.m_pControlContainer->SetFocus(pControl);
}

void FocusId(JFieldSceneAB& scene, int nId) {
    Focus(scene, scene.ControlById(nId));
}

bool FocusWithin(JFieldSceneAB& scene, int nWindowId) {
    const SControl* window = scene.ControlById(nWindowId);
    const SControlContainer* container = scene.m_pControlContainer;
    return window != nullptr && container != nullptr && container->m_pFocus != nullptr &&
           Within(container->m_pFocus, window);
}

// Gives "" for a missing control, a control of another kind or a null text, so callers may read
// the first character without a test. Otherwise the pointer is the one GetText returned, so copy
// the text before changing the control.
const char* TextOf(JFieldSceneAB& scene, int nId) {
    SControl* control = scene.ControlById(nId);
    // The kind is checked before the cast, since static_cast itself verifies nothing; edit boxes
    // are handled as SText too.
    if (control == nullptr ||
        (control->m_nKind != kControlKindText && control->m_nKind != kControlKindEditBox))
        return "";
    const char* text = static_cast<SText*>(control)->GetText();
    return text != nullptr ? text : "";
}

void SetTextOf(JFieldSceneAB& scene, int nId, const char* szText) {
    SControl* control = scene.ControlById(nId);
    if (control != nullptr &&
        (control->m_nKind == kControlKindText || control->m_nKind == kControlKindEditBox))
        static_cast<SText*>(control)->SetText(szText);
}

// Drops the focus whoever holds it, even a control outside the window.
void HideAndClearFocus(JFieldSceneAB& scene, int nId) {
    Hide(scene, nId);
    ClearFocus(scene);
}

void ShowNoticeLine(JFieldSceneAB& scene, const char* szText) {
    if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(szText, 0, 0, 3000);
}

SListBox* ListById(JFieldSceneAB& scene, int nListId) {
    SControl* control = scene.ControlById(nListId);
    return control != nullptr && control->m_nKind == kControlKindListBox ? static_cast<SListBox*>(control)
                                                                         : nullptr;
}

SButton* ButtonById(JFieldSceneAB& scene, int nId) {
    SControl* control = scene.ControlById(nId);
    return control != nullptr && control->m_nKind == kControlKindButton ? static_cast<SButton*>(control)
                                                                        : nullptr;
}

// A missing list answers 0, which a caller cannot tell from a stored state of 0.
int LastListAction(JFieldSceneAB& scene, int nListId) {
    const SListBox* list = ListById(scene, nListId);
    return list != nullptr ? list->m_nButtonState : 0;
}

SListBoxItem* SelectedRow(JFieldSceneAB& scene, int nListId) {
    SListBox* list = ListById(scene, nListId);
    // A negative selection means that no row is chosen; the upper bound keeps GetItem from being
    // asked for a row past the limit.
    if (list == nullptr || list->m_nSelection < 0 || list->m_nSelection >= kListRowLimit) return nullptr;
    return list->GetItem(list->m_nSelection);
}

int Checked(JFieldSceneAB& scene, int nId) {
    const SButton* button = ButtonById(scene, nId);
    return button != nullptr && button->m_bSelected != 0 ? 1 : 0;
}

int ToggleChecked(JFieldSceneAB& scene, int nId) {
    SButton* button = ButtonById(scene, nId);
    if (button == nullptr) return 0;
    button->SetSelected(button->m_bSelected != 0 ? 0 : 1);
    // Read back after SetSelected, so the answer is the state the button really ended in. A
    // missing button also answers 0, the same as unchecked.
    return button->m_bSelected != 0 ? 1 : 0;
}

// Returns the box number that ShowRequest gave, or -1 when there is no message box object.
int OpenRequest(JFieldSceneAB& scene, int nKind, int nA, int nB) {
    if (scene.m_pMsgBox == nullptr) return -1;
    const int box = scene.m_pMsgBox->ShowRequest(nKind, nA, nB, kLayoutTwoButtons);
    // The number indexes m_pBox, so it is tested against both ends before the new box takes the
    // focus.
    if (box >= 0 && box < kRequestBoxCount) Focus(scene, scene.m_pMsgBox->m_pBox[box]);
    return box;
}

void OpenMessageBox(JFieldSceneAB& scene, int nPurpose, const char* szText, const char* szLine2,
                    uint32_t dwColor2, const char* szLine3, uint32_t dwColor3, const char* szLine4,
                    uint32_t dwColor4) {
    SMessageBox* box = scene.m_pMessageBox;
    if (box == nullptr) return;
    // ShowMessage wants the text before the purpose, the reverse of this function's own
    // parameters.
    box->ShowMessage(szText, nPurpose, szLine2, dwColor2, szLine3, dwColor3, szLine4, dwColor4, nullptr, 0);
    box->Show(1);
}

void ShowSecondMessageBox(JFieldSceneAB& scene, int nText, int nPurpose) {
    SMessageBox* box = scene.m_pMessageBox2;
    if (box == nullptr) return;
    box->ShowMessage(StrDef(nText), nPurpose, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    box->Show(1);
}

// The whole text must be one number: "12a", " 5", "" and a lone "+" fail, and so does a value
// beyond 64 bits. On failure *pValue keeps its old value.
bool ReadDecimal(const char* szText, int64_t* pValue) {
    if (szText == nullptr) return false;
    const char* end = szText + std::strlen(szText);
    const char* first = szText;
    // from_chars takes a minus sign but no plus sign.
    if (first != end && *first == '+') ++first;
    if (first == end) return false;
    int64_t value = 0;
    const auto [ptr, error] = std::from_chars(first, end, value);
    if (error != std::errc() || ptr != end) return false;
    *pValue = value;
    return true;
}

bool SendItemRowRequest(const ItemInstance& item, int nRow, int16_t sSource, int32_t nValue) {
    const ItemRecord* record = game_tables::FindItem(item.wItemId);
    if (record == nullptr || record->sKind != kItemRowKind) return false;
    int type = 0;
    if (record->nLevel == 1) type = kMsgCombine5Answer;
    if (record->nLevel == 2) type = kMsgCombine10Answer;
    if (type == 0) return false;
    MSG_CombineAnswer msg{};
    msg.nSubKind = kItemRowSubKind;
    msg.bySlot = static_cast<uint8_t>(nRow);
    msg.sSource = sSource;
    msg.nValue = nValue;
    SendTypedRecord(msg, type);
    return true;
}

void SortListByColumn(JFieldSceneAB& scene, int nListId, int nColumn) {
    if (nColumn < 0 || nColumn >= kSortColumnCount) return;
    g_nSortColumn = nColumn;
    // The sign flips on each call, so sorting the same column twice turns 1 into -1 and back.
    // Column and direction are globals shared by the lists, and they change even when the list id
    // is not found.
    g_nSortDirection[nColumn] = -g_nSortDirection[nColumn];
    if (SListBox* list = ListById(scene, nListId)) list->Sort(0);
}

}  // namespace control_events
