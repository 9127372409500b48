// The search tab of the sale market: the seven filter drop-downs (category, sub-category, grade,
// level and refine ranges) filled from the sale-type table, the item-name suggestions and the
// search request 0x3F0D with its page.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/message_types.h"
#include "data/exp_tables.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_requests.h"
#include "field/items/name_search.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_sending.h"
#include "field/ui/ab_interface_steps.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/stext.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// These tables run side by side, so one index picks the parts of one drop-down. Index 2, for
// example, gives button 18989, panel 18990, list 18991 and caption 18988. The ids keep no fixed
// step, so they are listed and not computed.
constexpr int kGroups = 7;
// By group: the button, its panel, its list and its caption.
constexpr int kButtons[kGroups] = {18979, 18984, 18989, 18997, 18998, 19005, 19010};
constexpr int kPanels[kGroups] = {18980, 18985, 18990, 18999, 19000, 19006, 19011};
constexpr int kLists[kGroups] = {18981, 18986, 18991, 19001, 19002, 19007, 19012};
constexpr int kCaptions[kGroups] = {18978, 18983, 18988, 18995, 18996, 19004, 19009};
// The values index the four tables above and m_pShopLists, so a moved group has to move in each of
// them. OnSaleFilterChosen handles the refine pair in its default branch; a group added without a
// case of its own would be treated as refine.
enum Group { kCategory, kSubCategory, kGrade, kLevelFrom, kLevelTo, kRefineFrom, kRefineTo };

constexpr int kSearchButton = 19015;
constexpr int kBuyButton = 19016;
constexpr int kNameField = 19075;
constexpr int kSuggestionPanel = 19076;
constexpr int kSuggestionList = 19077;
constexpr int kSuggestionRows = 10;
constexpr int kSubCategories = 24;
constexpr int kFirstSuggestedItem = 1000;
constexpr uint32_t kRowColour = 0xFFF0F0F0;
constexpr uint32_t kHitColour = 0xFFFFAA00;
constexpr int kShortCaption = 16;

// The four accessors return references into m_nShopValues, so an assignment through them changes
// the scene's own filter range. OnSaleFilterChosen keeps each lower bound at or below its upper
// one, and SendSaleSearch sends the pairs without testing them again.
int& LevelFrom(S& s) {
    return s.m_nShopValues[0];
}
int& LevelTo(S& s) {
    return s.m_nShopValues[1];
}
int& RefineFrom(S& s) {
    return s.m_nShopValues[2];
}
int& RefineTo(S& s) {
    return s.m_nShopValues[3];
}

int GroupOfButton(int nButtonId) {
    for (int g = 0; g < kGroups; ++g)
        if (kButtons[g] == nButtonId) return g;
    return -1;
}
int GroupOfList(int nListId) {
    for (int g = 0; g < kGroups; ++g)
        if (kLists[g] == nListId) return g;
    return -1;
}

bool AnyPanelShown(S& s) {
    for (int panel : kPanels)
        if (s.IsControlShown(panel)) return true;
    return false;
}

// The search and buy buttons are not pressed while a drop-down covers them.
void SetButtonsState(S& s) {
    // The state is read from the panels at the moment of the call. Callers therefore show or hide
    // panels first and call this last; called earlier, it would leave the buttons as they were
    // before the change.
    const uint8_t enabled = AnyPanelShown(s) ? 0 : 1;
    for (int id : {kSearchButton, kBuyButton}) {
        if (SControl* button = s.ControlById(id)) button->Enable(enabled);
    }
}

// The level and refine filters apply in categories 0 to 2 and 0 to 1.
bool LevelApplies(int nCategory) {
    return nCategory >= 0 && nCategory <= 2;
}
bool RefineApplies(int nCategory) {
    return nCategory == 0 || nCategory == 1;
}

void SetNumberCaption(S& s, Group group, int nValue) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    SetTextOf(s, kCaptions[group], text);
}

// The number of rows of a level list: "1", the tens below the cap and the cap.
int LevelRows() {
    // Adding 9 rounds up for a cap that is no multiple of ten. A cap of 95 gives 104 / 10 + 1 = 11
    // rows: 1, 10 to 90 and 95. A cap of 100 gives 11 as well, with 100 as the last row.
    const int cap = MaxLevel;
    return (cap + 9) / 10 + 1;
}
// The last row is tested before the general rule, because its index times ten can pass the cap:
// with a cap of 95, row 10 has to give 95 and not 100.
int LevelOfRow(int nRow) {
    if (nRow == 0) return 1;
    if (nRow == LevelRows() - 1) return MaxLevel;
    return nRow * 10;
}

// The name lies in the table entry right behind the id. The copy takes 64 bytes whatever the
// name's length, and the 65th closes a name of full width. The result points into the caller's
// buffer, so the next call with that buffer overwrites it.
const char* SubCategoryName(int nCategory, int nSub, char (&szOut)[65]) {
    std::memcpy(szOut, &g_SaleType[nCategory][nSub][1], 64);
    szOut[64] = '\0';
    return szOut;
}
int SubCategoryId(int nCategory, int nSub) {
    return g_SaleType[nCategory][nSub][0];
}

// Chooses between six grade rows and the single row of text 276, for both the list and its
// caption. SendSaleSearch writes out the same condition itself, so the two have to change
// together.
bool GradeRows(int nCategory, int nSub) {
    return nCategory == 1 && nSub < 4;
}

// A caption of 16 bytes or more shows its first 12 bytes and three dots in editions 1 and 6, the
// whole text in its balloon.
void SetCaption(S& s, int nCaptionId, const char* szText) {
    SControl* caption = s.ControlById(nCaptionId);
    if (caption == nullptr) return;
    const size_t length = std::strlen(szText);
    if ((g_nEdition != 1 && g_nEdition != 6) || length < kShortCaption) {
        field_ui::SetText(caption, szText);
        return;
    }
    char shown[kShortCaption + 1];
    std::memcpy(shown, szText, kShortCaption);
    shown[kShortCaption] = '\0';
    int cut = 12;
    // A double-byte character is not split at the dots.
    while (cut > 0 && IsCharBoundary(szText, cut) == 0) --cut;
    // Dots run from the cut up to position 14 and a blank fills position 15. A cut at 12 gives
    // three dots; when the cut moves back to 11 there are four, and the shown length stays 16.
    for (int i = cut; i < kShortCaption; ++i) shown[i] = i < 15 ? '.' : ' ';
    field_ui::SetText(caption, shown);
    if (auto* text = dynamic_cast<SText*>(caption)) text->SetBalloonText(szText);
}

// An id of 0 stands for an empty row. While the selected row still has an item id, SendSaleSearch
// looks for that item and not for the chosen category, so a new filter choice takes effect only
// once the ids are cleared.
void ClearSuggestions(S& s) {
    std::memset(s.m_sSaleSuggestIds, 0, sizeof(s.m_sSaleSuggestIds));
}

// An item offered by name: named, listable and sold for money in this edition.
bool Suggestible(const ItemRecord& record) {
    return record.szName[0] != '\0' && record.byField393 == 0 && record.nCountWidth == 0 &&
           record.nBuyPrice != 0 && (record.dwField456 & (1u << (g_nEdition % 32))) == 0;
}

// The nation names a walk meets (one server group's), each looked at once per walk.
struct NationHeads {
    // The kept hits depend on the typed text as well as on the nation, so one set serves a single
    // walk and has to be built anew for the next text.
    static constexpr int kCapacity = 8;
    const char* szNation[kCapacity] = {};
    name_search::HeadHits Hits[kCapacity];
    int nCount = 0;
};

// Whether the item's shown name (its nation name and a blank, then its own name, as ItemShownName
// puts it together) can hold the typed text, without putting it together.
bool MayShowHit(const ItemRecord& record, NationHeads& heads, const char* szTyped, size_t nTypedLength) {
    const size_t own = strnlen(record.szName, sizeof(record.szName));
    const char* nation = ItemNationName(record);
    if (nation == nullptr) return name_search::MayHold(record.szName, own, szTyped, nTypedLength);
    int k = 0;
    while (k < heads.nCount && heads.szNation[k] != nation) ++k;
    if (k == heads.nCount) {
        // A needless yes costs one full name comparison in UpdateSaleNameSuggestions, while a
        // wrong no would lose a suggestion. A ninth nation name therefore lets its items through
        // untested.
        if (k == NationHeads::kCapacity) return true;  // the exact search decides
        char head[sizeof(g_szNationName[0]) + 1];
        const size_t n = strnlen(nation, sizeof(g_szNationName[0]));
        std::memcpy(head, nation, n);
        head[n] = ' ';
        heads.szNation[k] = nation;
        heads.Hits[k] = name_search::HeadMayHold(head, n + 1, szTyped, nTypedLength);
        ++heads.nCount;
    }
    return name_search::MayHoldAfter(heads.Hits[k], record.szName, own, szTyped, nTypedLength);
}

}  // namespace

void JFieldSceneAB::CloseSaleFilterLists(int nButtonId) {
    // The pressed button's own panel is left as it is, so that ToggleSaleFilterList can still find
    // it open and close it. Hidden here, it would open again on the second press. An id in no
    // group gives -1, which spares no panel.
    const int keep = GroupOfButton(nButtonId);
    for (int g = 0; g < kGroups; ++g) {
        if (g != keep) Hide(*this, kPanels[g]);
    }
    SetButtonsState(*this);
}

int JFieldSceneAB::ToggleSaleFilterList(int nButtonId) {
    const int group = GroupOfButton(nButtonId);
    if (group < 0) return 1;
    CloseSaleFilterLists(nButtonId);
    const bool level = group == kLevelFrom || group == kLevelTo;
    const bool refine = group == kRefineFrom || group == kRefineTo;
    if ((!level || LevelApplies(m_nSaleCategory)) && (!refine || RefineApplies(m_nSaleCategory)))
        ToggleShown(*this, kPanels[group]);
    SetButtonsState(*this);
    return 1;
}

int JFieldSceneAB::OnSaleFilterChosen(int nListId, int nRow) {
    const int group = GroupOfList(nListId);
    SListBox* list = ListById(*this, nListId);
    if (group < 0 || list == nullptr) return 1;
    if (list->m_nButtonState != kListLeftDown && list->m_nButtonState != kListLeftUp) return 1;
    switch (group) {
        case kCategory: {
            if (nRow < 0 || nRow >= kSaleTypeCount) return 1;
            SListBoxItem* row = list->GetItem(nRow);
            if (row != nullptr && row->GetText() != nullptr)
                SetTextOf(*this, kCaptions[kCategory], row->GetText());
            m_nSaleCategory = nRow;
            // A sub-category index means something else in another category, so it starts again at
            // 0. The grade is kept just for category 1, the one that can have six grade rows.
            m_nSaleSubCategory = 0;
            if (nRow != 1) m_nSaleGrade = 0;
            // Ranges that do not apply go back to their full width because the search may still
            // send them. In category 2 SendSaleSearch sends the refine values along with the
            // levels, and they then have to read 0 to 15.
            if (!LevelApplies(nRow)) {
                LevelFrom(*this) = 1;
                LevelTo(*this) = MaxLevel;
                SetNumberCaption(*this, kLevelFrom, 1);
                SetNumberCaption(*this, kLevelTo, MaxLevel);
            }
            if (!RefineApplies(nRow)) {
                RefineFrom(*this) = 0;
                RefineTo(*this) = 15;
                SetNumberCaption(*this, kRefineFrom, 0);
                SetNumberCaption(*this, kRefineTo, 15);
            }
            break;
        }
        case kSubCategory:
            if (nRow < 0 || nRow >= kSubCategories) return 1;
            m_nSaleSubCategory = nRow;
            if (m_nSaleCategory != 1) m_nSaleGrade = 0;
            break;
        case kGrade:
            if (nRow < 0 || nRow >= 6) return 1;
            m_nSaleGrade = nRow;
            break;
        case kLevelFrom:
        case kLevelTo: {
            if (nRow < 0 || nRow >= LevelRows()) return 1;
            const int level = LevelOfRow(nRow);
            // The new bound is stopped at the other one, which stays where it is. With an upper
            // level of 50, picking 70 as the lower level stores 50, and the caption shows the
            // stored value rather than the row's.
            if (group == kLevelFrom)
                LevelFrom(*this) = level < LevelTo(*this) ? level : LevelTo(*this);
            else
                LevelTo(*this) = level > LevelFrom(*this) ? level : LevelFrom(*this);
            SetNumberCaption(*this, static_cast<Group>(group),
                             group == kLevelFrom ? LevelFrom(*this) : LevelTo(*this));
            break;
        }
        default:
            if (nRow < 0 || nRow > 15) return 1;
            if (group == kRefineFrom)
                RefineFrom(*this) = nRow < RefineTo(*this) ? nRow : RefineTo(*this);
            else
                RefineTo(*this) = nRow > RefineFrom(*this) ? nRow : RefineFrom(*this);
            SetNumberCaption(*this, static_cast<Group>(group),
                             group == kRefineFrom ? RefineFrom(*this) : RefineTo(*this));
            break;
    }
    // The choice closes the drop-down: the list stays in its panel for the next time, but takes no
    // further row until it is pressed again.
    list->m_nButtonState = 0;
    Hide(*this, kPanels[group]);
    ClearSuggestions(*this);
    // This has to follow the switch, since it rebuilds the lists and captions from the category,
    // sub-category and grade stored there.
    RefreshSaleCategoryLists();
    SetButtonsState(*this);
    return 1;
}

void JFieldSceneAB::RefreshSaleCategoryLists() {
    const int category = m_nSaleCategory;
    if (category < 0 || category >= kSaleTypeCount) return;
    char name[65];
    if (SListBox* sub = m_pShopLists[kSubCategory]) {
        sub->Clear();
        for (int k = 0; k < kSubCategories; ++k) {
            if (SubCategoryId(category, k) != 0)
                field_ui::ab::AddTextRow(sub, SubCategoryName(category, k, name), kRowColour, 110, 16);
        }
    }
    const bool six = GradeRows(category, m_nSaleSubCategory);
    if (SListBox* grade = m_pShopLists[kGrade]) {
        grade->Clear();
        if (six) {
            for (int text = 20; text <= 25; ++text)
                field_ui::ab::AddTextRow(grade, StrDef(text), kRowColour, 110, 16);
        } else {
            field_ui::ab::AddTextRow(grade, StrDef(276), kRowColour, 110, 16);
        }
    }
    // A grade outside 0 to 5, or one that meets the single-row case, shows the first text. Grade 3
    // with six rows shows text 23. The stored grade is not changed.
    const int grade = six && m_nSaleGrade >= 0 && m_nSaleGrade < 6 ? m_nSaleGrade : 0;
    SetCaption(*this, kCaptions[kGrade], six ? StrDef(20 + grade) : StrDef(276));
    if (m_nSaleSubCategory >= 0 && m_nSaleSubCategory < kSubCategories)
        SetCaption(*this, kCaptions[kSubCategory], SubCategoryName(category, m_nSaleSubCategory, name));
}

int JFieldSceneAB::UpdateSaleNameSuggestions() {
    char typed[kControlTextLimit + 1];
    const size_t length =
        name_search::Lowered(TextOf(*this, kNameField), kControlTextLimit, typed, sizeof(typed));
    if (length < 2) {
        Hide(*this, kSuggestionPanel);
        return 1;
    }
    SListBox* list = ListById(*this, kSuggestionList);
    int rows = 0;
    NationHeads heads;
    char name[kStrDefLength];
    char lowered[kStrDefLength];
    char row[3 * kStrDefLength];
    // The walk climbs from id 1000 and stops at the tenth hit, so lower ids win when more items
    // match.
    for (int id = kFirstSuggestedItem; id < kItemRecordCount && rows < kSuggestionRows; ++id) {
        const ItemRecord& record = g_ItemList[id];
        if (!Suggestible(record)) continue;
        // The cheap test first: most names of the table cannot hold the typed text at all.
        if (!MayShowHit(record, heads, typed, length)) continue;
        GetItemDisplayName(id, name, sizeof(name));
        name_search::Lowered(name, sizeof(name), lowered, sizeof(lowered));
        // The hit is found in the lowered name but marked in the original one, so lowering has to
        // keep each byte at its place.
        const int at = name_search::FindHit(lowered, typed, length);
        if (at < 0) continue;
        name_search::MarkHit(name, at, TextOf(*this, kNameField), length, row, sizeof(row));
        // The list's existing rows are rewritten in place. If the row cannot be written, its id is
        // still stored, so that ids and rows share one index.
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(rows)) : nullptr)
            item->SetTextWithHighlight(row, kHitColour);
        m_sSaleSuggestIds[rows++] = static_cast<int16_t>(id);
    }
    // Rows left from a longer result are blanked and their ids zeroed, or a click on one would
    // still pick the old item. After three hits, rows 3 to 9 are cleared.
    for (; rows < kSuggestionRows; ++rows) {
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(rows)) : nullptr)
            item->SetTextWithHighlight(" ", kHitColour);
        m_sSaleSuggestIds[rows] = 0;
    }
    Show(*this, kSuggestionPanel);
    return 1;
}

// The id stays in m_sSaleSuggestIds after the name has gone into the field. SendSaleSearch finds
// it there through the list's selected row and does not read the name back.
int JFieldSceneAB::PickSaleNameSuggestion(int nRow) {
    if (nRow < 0 || nRow >= kSuggestionRows) return 1;
    const int id = m_sSaleSuggestIds[nRow];
    if (!item_cells::IsItem(id)) return 1;
    char name[kStrDefLength];
    GetItemDisplayName(id, name, sizeof(name));
    SetTextOf(*this, kNameField, name);
    Hide(*this, kSuggestionPanel);
    FocusId(*this, kNameField);
    return 1;
}

int JFieldSceneAB::SendSaleSearch() {
    if (IsControlShown(kPanels[kLevelFrom]) || IsControlShown(kPanels[kLevelTo])) return 1;
    int itemId = 0;
    int from = 1, to = MaxLevel, refineFrom = 0, refineTo = 15, byCategory = 0, grade = 0;
    SListBox* suggestions = ListById(*this, kSuggestionList);
    const int row = suggestions != nullptr ? suggestions->m_nSelection : -1;
    const int picked = row >= 0 && row < kSuggestionRows ? m_sSaleSuggestIds[row] : 0;
    if (item_cells::IsItem(picked)) {
        itemId = picked;
        SetTextOf(*this, kNameField, "");
        const ItemRecord& record = g_ItemList[picked];
        if (record.nSlotMask >= 4 && record.nSlotMask <= 128) {
            from = LevelFrom(*this);
            to = LevelTo(*this);
            refineFrom = RefineFrom(*this);
            refineTo = RefineTo(*this);
            if (record.nSlotMask < 64) grade = record.sClass / 10 + 1;
        }
    } else {
        byCategory = 1;
        ClearSuggestions(*this);
        const int category = m_nSaleCategory;
        const int sub = m_nSaleSubCategory;
        if (category < 0 || category >= kSaleTypeCount || sub < 0 || sub >= kSubCategories) return 1;
        itemId = SubCategoryId(category, sub);
        if (category == 1 && sub < 4) grade = m_nSaleGrade + 1;
        if (LevelApplies(category)) {
            from = LevelFrom(*this);
            to = LevelTo(*this);
            refineFrom = RefineFrom(*this);
            refineTo = RefineTo(*this);
        }
    }
    MSG_SalePageRequest msg{};
    msg.nItemId = itemId;
    msg.sLevelFrom = static_cast<int16_t>(from);
    msg.sLevelTo = static_cast<int16_t>(to);
    msg.sPage = static_cast<int16_t>(m_nSalePage);
    msg.byRefineFrom = static_cast<uint8_t>(refineFrom);
    msg.byRefineTo = static_cast<uint8_t>(refineTo);
    msg.byCategory = static_cast<uint8_t>(byCategory);
    msg.byGrade = static_cast<uint8_t>(grade);
    SendTypedRecord(msg, kMsgSalePage);
    g_bTooltipShown = 0;
    return 1;
}
