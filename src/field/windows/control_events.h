// The control-event stages of the in-game scene: what every stage's routing table is made of, and
// the small window services that the stages' inline actions share. A stage finds the first row that
// takes the pair (control id, event code), runs its action and answers as the row says; a pair that
// no row takes goes on to the next stage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class JFieldSceneAB;
class SButton;
class SControl;
class SListBox;
class SListBoxItem;
struct ItemInstance;

namespace control_events {

// Which event codes a row takes: every code, the one code, or every code but that one.
enum class Codes : uint8_t { kAny, kOnly, kOther };
// What the stage answers once the row ran: the action's own answer, or a fixed 1 or 0.
enum class Answer : uint8_t { kOwn, kOne, kZero };

template <class Scene>
struct Row {
    // An action whose answer the stage gives, and an action after which the stage answers a fixed
    // value; a row holds one of them.
    using Act = int (*)(Scene& scene, int nId, int nCode);
    using Do = void (*)(Scene& scene, int nId, int nCode);

    int32_t nFirst;
    int32_t nLast;
    Codes codes;
    int32_t nCode;
    Answer answer;
    Act pAct;
    Do pDo;

    static constexpr Row Own(int nFirst, int nLast, Act pAct) {
        return {nFirst, nLast, Codes::kAny, 0, Answer::kOwn, pAct, nullptr};
    }
    static constexpr Row Own(int nId, Act pAct) { return Own(nId, nId, pAct); }
    static constexpr Row One(int nFirst, int nLast, Do pDo) {
        return {nFirst, nLast, Codes::kAny, 0, Answer::kOne, nullptr, pDo};
    }
    static constexpr Row One(int nId, Do pDo) { return One(nId, nId, pDo); }
    static constexpr Row Zero(int nId, Do pDo) {
        return {nId, nId, Codes::kAny, 0, Answer::kZero, nullptr, pDo};
    }
    // The same, for one event code of the control or for every code but that one.
    static constexpr Row OwnOnCode(int nId, int nCode, Act pAct) {
        return {nId, nId, Codes::kOnly, nCode, Answer::kOwn, pAct, nullptr};
    }
    static constexpr Row OneOnCode(int nId, int nCode, Do pDo) {
        return {nId, nId, Codes::kOnly, nCode, Answer::kOne, nullptr, pDo};
    }
    static constexpr Row OneOnOtherCode(int nId, int nCode, Do pDo) {
        return {nId, nId, Codes::kOther, nCode, Answer::kOne, nullptr, pDo};
    }
    static constexpr Row OwnOnOtherCode(int nId, int nCode, Act pAct) {
        return {nId, nId, Codes::kOther, nCode, Answer::kOwn, pAct, nullptr};
    }

    bool Takes(int nId, int nEventCode) const {
        if (nId < nFirst || nId > nLast) return false;
        if (codes == Codes::kOnly) return nEventCode == nCode;
        if (codes == Codes::kOther) return nEventCode != nCode;
        return true;
    }
    int Run(Scene& scene, int nId, int nEventCode) const {
        if (pAct != nullptr) return pAct(scene, nId, nEventCode);
        if (pDo != nullptr) pDo(scene, nId, nEventCode);
        return answer == Answer::kOne ? 1 : 0;
    }
};

// Runs the first row of the table that takes the pair into *pResult; false when none takes it.
template <class Scene, size_t N>
bool RunRow(const Row<Scene> (&rows)[N], Scene& scene, int nId, int nCode, int* pResult) {
    for (const Row<Scene>& row : rows) {
        if (!row.Takes(nId, nCode)) continue;
        *pResult = row.Run(scene, nId, nCode);
        return true;
    }
    return false;
}

// A row's ids and codes, as the overlap check compares them.
struct RowKey {
    int32_t nFirst;
    int32_t nLast;
    Codes codes;
    int32_t nCode;
};

template <class Scene, size_t N>
std::vector<RowKey> KeysOf(const Row<Scene> (&rows)[N]) {
    std::vector<RowKey> keys;
    for (const Row<Scene>& row : rows) keys.push_back({row.nFirst, row.nLast, row.codes, row.nCode});
    return keys;
}

// True when some pair (id, code) would be taken by both rows.
bool Overlap(const RowKey& a, const RowKey& b);

// The rows of a stage: 0 the early stage, 1 the late dispatcher, 2 to 5 the later stages; none for
// any other number.
std::vector<RowKey> StageKeys(int nStage);
std::vector<RowKey> EarlyKeys();
std::vector<RowKey> MoreKeys();
std::vector<RowKey> Stage2Keys();
std::vector<RowKey> Stage3Keys();
std::vector<RowKey> Stage4Keys();
std::vector<RowKey> Stage5Keys();
// The rows of the B layer's stage, which the scene offers a report before the others.
std::vector<RowKey> BLayerKeys();

// ---- what the inline actions share ----

// A control of the scene's tree by id; windows a layout lacks are skipped.
void Hide(JFieldSceneAB& scene, int nId);
void Show(JFieldSceneAB& scene, int nId);
void ToggleShown(JFieldSceneAB& scene, int nId);
// No control has the keyboard focus; the control (when there is one) takes it.
void ClearFocus(JFieldSceneAB& scene);
void Focus(JFieldSceneAB& scene, SControl* pControl);
void FocusId(JFieldSceneAB& scene, int nId);
// The focused control is the window or lies inside it.
bool FocusWithin(JFieldSceneAB& scene, int nWindowId);
// The text of a text or edit control ("" for none or another kind), and setting it.
const char* TextOf(JFieldSceneAB& scene, int nId);
void SetTextOf(JFieldSceneAB& scene, int nId, const char* szText);
void HideAndClearFocus(JFieldSceneAB& scene, int nId);
// A line in the scene's notice panel for the usual 3000 ms.
void ShowNoticeLine(JFieldSceneAB& scene, const char* szText);
// The checked state of a button (0 for none or another kind), and flipping it; the new state.
int Checked(JFieldSceneAB& scene, int nId);
int ToggleChecked(JFieldSceneAB& scene, int nId);

// The last mouse action that list reported (1 left press ... 5 left double click, 6 right double
// click), and its selected row; 0 and null for none or a control of another kind.
inline constexpr int kListLeftDown = 1;
inline constexpr int kListLeftUp = 2;
inline constexpr int kListRightDown = 3;
inline constexpr int kListRightUp = 4;
inline constexpr int kListDoubleClick = 5;
int LastListAction(JFieldSceneAB& scene, int nListId);
SListBoxItem* SelectedRow(JFieldSceneAB& scene, int nListId);
SListBox* ListById(JFieldSceneAB& scene, int nListId);
SButton* ButtonById(JFieldSceneAB& scene, int nId);

// Opens the request box of that kind and gives it the focus; the box index, or a negative value or
// 255 when none opened.
int OpenRequest(JFieldSceneAB& scene, int nKind, int nA, int nB);
// Shows text n in the scene's second message box (control 5) with its purpose.
void ShowSecondMessageBox(JFieldSceneAB& scene, int nText, int nPurpose);
// Opens the scene message box (control 1) with a purpose and up to four more lines.
void OpenMessageBox(JFieldSceneAB& scene, int nPurpose, const char* szText, const char* szLine2 = nullptr,
                    uint32_t dwColor2 = 0xFFFFFFFF, const char* szLine3 = nullptr,
                    uint32_t dwColor3 = 0xFFFFFFFF, const char* szLine4 = nullptr,
                    uint32_t dwColor4 = 0xFFFFFFFF);

// Typed numbers are decimal: an optional sign and digits, nothing else; false for anything else and
// for a number that does not fit 64 bits.
bool ReadDecimal(const char* szText, int64_t* pValue);

// The item-use answers 0x3F2F and 0x3F33 of a grid or list row: an item of type 733 whose value
// field is 1 sends the first, value field 2 the second; nothing for any other item. True when one
// went out.
bool SendItemRowRequest(const ItemInstance& item, int nRow, int16_t sSource, int32_t nValue);

// Ends the appearance preview 18350 as its close button does: hidden, the own model back in its real
// equipment and state, the preview values forgotten.
void CloseAppearancePreview(JFieldSceneAB& scene, int nId, int nCode);

// Re-sorts a list by one column, flipping that column's direction.
void SortListByColumn(JFieldSceneAB& scene, int nListId, int nColumn);

}  // namespace control_events
