// The crafting window 13153 and the recipe window 13201. The crafting window has three tabs, each
// with its own catalogue of makeable items (up to 72, on three pages of 24 icons), three
// drop-down selectors that narrow the catalogue, and a material panel for the chosen item (up to
// twelve materials, six to a page). The order asks first; its acceptance starts the five-second
// crafting action, whose end sends the request. The recipe window lists the materials of the
// recipe of one bag item.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/inventory.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/items/item_windows.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "render/colours.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"

namespace {

using S = JFieldSceneAB;
using item_windows::kItemLineColour;

// Arrays of three among these ids share one index. For the selectors, k means button 13160 + k,
// list kSelectorLists[k], drop-down kDropDowns[k] and caption kCaptions[k]. For the pages,
// kPageGrids[k] holds catalogue entries k * 24 to k * 24 + 23.
constexpr int kCraftWindow = 13153;
constexpr int kCaptions[3] = {13157, 13158, 13159};
constexpr int kDropDownButtons = 13160;
constexpr int kSelectorLists[3] = {13163, 13164, 13165};
constexpr int kDropDowns[3] = {13183, 13184, 13185};
constexpr int kPageGrids[3] = {13166, 13167, 13168};
constexpr int kPageText = 13171;
constexpr int kMaterialPanels[2] = {13173, 13174};
// A material goes to row index / 3, so materials 0 to 5 fill the first two lists and 6 to 11 the
// last two. The two panels are shown in turn as the material pages.
constexpr int kMaterialRows[4] = {13175, 13176, 13177, 13178};
constexpr int kMaterialPageText = 13181;
constexpr int kOrderConfirm = 13186;
constexpr int kCostText = 13187;
constexpr int kLevelText = 13192;
// The page handlers compare with the "previous" id alone and treat any other id they are given as
// "next".
constexpr int kPreviousPage = 13169;
constexpr int kPreviousMaterialPage = 13179;
constexpr int kOrderPurpose = 13182;
constexpr int kOrderText = 166;
constexpr int kAmountCaption = 658;
constexpr int kAmountDigits = 4;

constexpr int kRecipeWindow = 13201;
constexpr int kRecipePanels[2] = {13206, 13207};
constexpr int kRecipeRows[4] = {13208, 13209, 13210, 13211};
constexpr int kRecipePageText = 13214;
constexpr int kRecipeRateButton = 13216;

constexpr int kPageCells = 24;
constexpr int kCatalogueSize = ObjectManagerState::kCraftListCount;
constexpr int kMaterials = ObjectManagerState::kCraftMaterialSlots;
constexpr int kMaterialsPerRow = 3;
constexpr int kMaterialsPerPage = 6;
// The container codes the catalogue, material and recipe icons report.
constexpr int kCatalogueContainer = 16;
constexpr int kMaterialContainer = kContainerNamedA;
constexpr int kRecipeContainer = kContainerNamedC;
constexpr int16_t kMaterialRowWidth = 134;
constexpr int16_t kMaterialRowHeight = 44;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kSelectorRowColour = 0xFFAAAAFF;
constexpr int16_t kSelectorRowWidth = 90;
constexpr int16_t kSelectorRowHeight = 16;

// The category texts of each tab: first text and count.
constexpr int kCategoryTexts[3][2] = {{20, 6}, {377, 6}, {388, 4}};
constexpr int kGroupTexts = 149;
constexpr int kGroupCount = 3;

// The first tab's armour parts: the first id of each 30-id range by class and part.
constexpr int kArmourBase[6][4] = {
    {1660, 1690, 1720, 1750}, {1780, 1810, 1840, 1870}, {1900, 1930, 1960, 1990},
    {2020, 2050, 2080, 2110}, {2140, 2170, 2200, 2230}, {2260, 2290, 2320, 2350},
};
// AddRange includes both ends, so a range runs from base to base + 29, for example 1660 to 1689.
constexpr int kArmourSpan = 30;
// The first tab's weapons: the first id of each 35-id range by class and sub-selection.
constexpr int kWeaponBase[6][2] = {{1035, 1105}, {1000, 1070}, {1175, 1175},
                                   {1140, 1140}, {1245, 1245}, {1210, 1210}};
constexpr int kWeaponSpan = 35;
// How many entries of a class's row in kWeaponTexts are real. It bounds m_nCraftSub, which also
// indexes kWeaponBase, so the three tables have to change together.
constexpr int kWeaponSubs[6] = {2, 2, 1, 1, 1, 1};
// Weapon texts of the classes with one weapon; classes 0 and 1 have two.
constexpr int kWeaponTexts[6][2] = {{157, 158}, {159, 160}, {162, 0}, {161, 0}, {164, 0}, {163, 0}};
constexpr int kArmourTexts = 153;
constexpr int kArmourParts = 4;
constexpr int kOtherRange[2] = {1280, 1309};
constexpr int kOtherText = 151;

// Item id ranges, both ends listed.
struct IdRange {
    // AddRange visits nLast as well, so a range of one id has both ends equal.
    int nFirst;
    int nLast;
};
// Indexed by the category of the second tab. The number of rows has to match that tab's count in
// kCategoryTexts, since BeginCatalogue clamps the category to that count and nothing else checks
// it.
constexpr IdRange kSecondTab[6] = {{4630, 4779}, {4780, 4877}, {4930, 5079},
                                   {5100, 5159}, {5080, 5099}, {5160, 5249}};
// The third tab uses these kinds as a filter in both directions: one category keeps just these,
// another leaves them out.
constexpr int kMaterialKinds[3] = {60, 61, 508};

bool IsMaterialKind(int nKind) {
    return std::find(std::begin(kMaterialKinds), std::end(kMaterialKinds), nKind) != std::end(kMaterialKinds);
}

SListBox* List(S& s, int nId) {
    return control_events::ListById(s, nId);
}

void SetTextOf(S& s, int nId, const char* szText) {
    field_ui::SetText(s.ControlById(nId), szText);
}

void SetStrDefOf(S& s, int nId, int nText) {
    SetTextOf(s, nId, StrDef(nText));
}

void ShowId(S& s, int nId, bool bShow) {
    field_ui::Show(s.ControlById(nId), bShow ? 1 : 0);
}

void SetPair(S& s, int nId, int nFirst, int nSecond) {
    // Two ints of up to 11 characters each, the separator and the terminator need 26 bytes, so the
    // text fits.
    char text[32];
    std::snprintf(text, sizeof(text), "%d / %d", nFirst, nSecond);
    SetTextOf(s, nId, text);
}

// A selector list refilled with consecutive table texts.
void FillSelector(S& s, int nList, const int* pTexts, int nCount) {
    SListBox* list = List(s, nList);
    if (list == nullptr) return;
    // The lists are refilled on later builds too, so without this the old rows would stay above
    // the new ones.
    list->Clear();
    for (int k = 0; k < nCount; ++k)
        list->AddItem(new SListBoxItem(StrDef(pTexts[k]), kSelectorRowColour, 0, 0, kSelectorRowWidth,
                                       kSelectorRowHeight, 0, 0, 0, 0));
}

// Writes out the consecutive text numbers so that FillSelector can serve both runs and the weapon
// table, whose texts are not all consecutive.
void FillRun(S& s, int nList, int nFirstText, int nCount) {
    int texts[8] = {};
    for (int k = 0; k < nCount && k < 8; ++k) texts[k] = nFirstText + k;
    FillSelector(s, nList, texts, nCount);
}

// Shows the tab's first category as the caption. When a catalogue build follows, BeginCatalogue
// replaces it with the category actually in use, which may have been kept from the previous tab.
void FillCategories(S& s, int nTab) {
    const int first = kCategoryTexts[nTab][0];
    FillRun(s, kSelectorLists[0], first, kCategoryTexts[nTab][1]);
    SetStrDefOf(s, kCaptions[0], first);
}

// The first tab's group and sub-selection lists for the current class and group; the selections
// are clamped to what the lists hold.
void FillGroupAndSub(S& s) {
    // Clamping comes before the lists and captions, because the group and the sub-selection are
    // added to text numbers here and index the id tables in BuildCraftCatalogueA afterwards.
    s.m_nCraftGroup = std::clamp(s.m_nCraftGroup, 0, kGroupCount - 1);
    FillRun(s, kSelectorLists[1], kGroupTexts, kGroupCount);
    SetStrDefOf(s, kCaptions[1], kGroupTexts + s.m_nCraftGroup);
    // A local clamp that leaves m_nCraftCategory as it is. It keeps the six-row weapon tables in
    // range when this runs without BeginCatalogue before it, as in FillItemWindowSelectors.
    const int category = std::clamp(s.m_nCraftCategory, 0, 5);
    switch (s.m_nCraftGroup) {
        case 0:
            s.m_nCraftSub = std::clamp(s.m_nCraftSub, 0, kArmourParts - 1);
            FillRun(s, kSelectorLists[2], kArmourTexts, kArmourParts);
            SetStrDefOf(s, kCaptions[2], kArmourTexts + s.m_nCraftSub);
            break;
        case 1: {
            const int subs = kWeaponSubs[category];
            // A sub-selection left from another class may not exist here. With sub 1 chosen under
            // class 0, a change to class 2, which has one weapon, brings it back to 0.
            s.m_nCraftSub = std::clamp(s.m_nCraftSub, 0, subs - 1);
            FillSelector(s, kSelectorLists[2], kWeaponTexts[category], subs);
            SetStrDefOf(s, kCaptions[2], kWeaponTexts[category][s.m_nCraftSub]);
            break;
        }
        default:
            // This group has a single text and one id range that ignores the class, so any earlier
            // sub-selection is dropped.
            s.m_nCraftSub = 0;
            FillRun(s, kSelectorLists[2], kOtherText, 1);
            SetStrDefOf(s, kCaptions[2], kOtherText);
            break;
    }
}

// The catalogue being built: entries are added in id order while the list has room.
class Catalogue {
public:
    // Creating a Catalogue already empties the shared list and the three grids. The icons point
    // into m_CraftList, so the entries and the grids are reset together.
    explicit Catalogue(S& s) : m_Scene(s) {
        for (ItemInstance& entry : g_pObjectManager->m_CraftList) entry = {};
        for (int id : kPageGrids) field_ui::ClearGrid(s.ControlById(id));
    }
    // Ids of the range whose item has an icon and whose recipe names a first material; with a
    // kind filter, only (or all but) the material kinds.
    void AddRange(int nFirst, int nLast, int nKindFilter = 0) {
        // The count runs on over several AddRange calls, so ranges added one after another share
        // the same room. When the list is full, the remaining higher ids are left out without
        // notice.
        for (int id = nFirst; id <= nLast && m_nCount < kCatalogueSize; ++id) {
            const ItemRecord* item = game_tables::FindItem(id);
            const MakeItemRecord* make = game_tables::FindMakeItem(id);
            if (item == nullptr || make == nullptr || item->sIcon <= 0 || make->sMaterial[0] <= 0) continue;
            // The sign of the filter chooses the direction: above 0 keeps the material kinds,
            // below 0 keeps the others, and 0 lets both through.
            if (nKindFilter > 0 && !IsMaterialKind(item->sKind)) continue;
            if (nKindFilter < 0 && IsMaterialKind(item->sKind)) continue;
            Add(id);
        }
    }
    int Count() const { return m_nCount; }

private:
    // The position in the list decides the place on screen. With a grid of 6 columns, entry 32
    // goes to page 1, cell 8, which is column 2, row 1. SelectCraftEntry turns page and cell back
    // into the index, so both must use the same arithmetic.
    void Add(int nItemId) {
        // The entry is counted before the grid is looked up, so a missing grid leaves out the icon
        // but does not shift the later entries.
        const int i = m_nCount++;
        g_pObjectManager->m_CraftList[i].wItemId = static_cast<uint16_t>(nItemId);
        auto* grid = dynamic_cast<SGridBox*>(m_Scene.ControlById(kPageGrids[i / kPageCells]));
        if (grid == nullptr || grid->m_nColumns < 1) return;
        const int cell = i % kPageCells;
        if (SListBoxIconItem* icon =
                item_cells::PutItemCell(grid, cell % grid->m_nColumns, cell / grid->m_nColumns,
                                        g_pObjectManager->m_CraftList, i, kCatalogueContainer))
            icon->m_pItem = &g_pObjectManager->m_CraftList[i];
    }

    S& m_Scene;
    int m_nCount = 0;
};

// What every catalogue build shares before its ranges: no selection, the category clamped to the
// tab's categories and shown as the title.
void BeginCatalogue(S& s) {
    // With no index chosen, the refresh at the end of EndCatalogue clears the material rows and
    // the cost and then stops.
    s.m_nCraftListIndex = -1;
    const int categories = kCategoryTexts[s.m_nCraftTab][1];
    // The category survives a change of tab, but the tabs differ in size. Category 5 of the first
    // tab does not exist in the third, which has 4, so it falls back to 0.
    if (s.m_nCraftCategory < 0 || s.m_nCraftCategory >= categories) s.m_nCraftCategory = 0;
    SetStrDefOf(s, kCaptions[0], kCategoryTexts[s.m_nCraftTab][0] + s.m_nCraftCategory);
}

// ... and after them: the first page shown, the counter, the material panel emptied.
void EndCatalogue(S& s, const Catalogue& catalogue) {
    s.m_nCraftPage = 0;
    // The last page counts from 0: 24 entries give page 0, 25 give page 1. The text adds 1, so an
    // empty catalogue reads "1 / 1".
    s.m_nCraftLastPage = catalogue.Count() > 0 ? (catalogue.Count() - 1) / kPageCells : 0;
    for (int k = 0; k < 3; ++k) ShowId(s, kPageGrids[k], k == 0);
    SetPair(s, kPageText, 1, s.m_nCraftLastPage + 1);
    ShowId(s, kOrderConfirm, false);
    // Comes last because it relies on the index that BeginCatalogue set to -1.
    s.RefreshItemWindowCounters();
}

// Tabs other than 1 and 2 build the first tab's catalogue.
void BuildTab(S& s) {
    if (s.m_nCraftTab == 1) {
        s.BuildCraftCatalogueB();
    } else if (s.m_nCraftTab == 2) {
        s.BuildCraftCatalogueC();
    } else {
        s.BuildCraftCatalogueA();
    }
}

// One material of a panel: its icon with the held and needed counts, red while short. The slots
// are the object manager's material arrays.
void AddMaterialRow(SListBox* pList, const ItemInstance* pSlots, int nIndex, int nContainer, int nHeld,
                    int nNeeded) {
    if (pList == nullptr) return;
    char count[32];
    // For example "3/10", drawn in red because 3 is less than 10.
    std::snprintf(count, sizeof(count), "%d/%d", nHeld, nNeeded);
    auto* row = new SListBoxIconItem(pSlots, nIndex, nContainer, nHeld < nNeeded ? kRed : kWhite, kWhite, 0,
                                     0, kMaterialRowWidth, kMaterialRowHeight, -1);
    // The row points into the object manager's array and not at a local copy, so the refreshing
    // methods empty the array and the rows together.
    row->m_pItem = &pSlots[nIndex];
    row->SetText(count);
    pList->AddItem(row);
}

void ClearRows(S& s, const int (&rows)[4]) {
    for (int id : rows) {
        if (SListBox* list = List(s, id)) list->Clear();
    }
}

// Centres the window and the bag as one block. On a back buffer 1024 wide, a window of 300 and a
// bag of 200 give x = 262 and put the bag at 562. Both get the same y, taken from the window's
// height. The window must not be null.
void PlaceBesideInventory(S& s, SControl* pWindow) {
    SControl* bag = s.m_pInventoryWnd != nullptr ? s.m_pInventoryWnd : s.ControlById(29585);
    const int bagWidth = bag != nullptr ? bag->m_sW : 0;
    const int x = (BackBufferWidth() - pWindow->m_sW - bagWidth) / 2;
    const int y = (BackBufferHeight() - pWindow->m_sH) / 2;
    field_ui::Place(pWindow, x, y);
    if (bag != nullptr) {
        field_ui::Place(bag, x + pWindow->m_sW, y);
        bag->Show(1);
    }
}

}  // namespace

// ---- the crafting window ----

int JFieldSceneAB::ShowItemWindow13153(int bShow) {
    SControl* window = ControlById(kCraftWindow);
    if (window == nullptr) return 0;
    if (bShow != 0) {
        PlaceBesideInventory(*this, window);
        window->Show(1);
        control_events::Focus(*this, window);
        return 1;
    }
    // Closing a window that is already hidden ends here, so the close notice is not sent again and
    // the focus and held icon stay as they are.
    if (window->m_bVisible == 0) return 1;
    window->Show(0);
    SendCloseNotice(4);
    control_events::ClearFocus(*this);
    DropHeldIcon();
    return 1;
}

void JFieldSceneB::FillItemWindowSelectors() {
    FillCategories(*this, 0);
    FillGroupAndSub(*this);
}

int JFieldSceneAB::OnItemWindowButton13188(int nControlId) {
    // The tab buttons have the ids 13188 to 13190, giving tabs 0 to 2. Another id returns 0 and
    // changes nothing.
    const int tab = nControlId - 13188;
    if (tab < 0 || tab > 2) return 0;
    m_nCraftTab = tab;
    for (int k = 0; k < 3; ++k) SetTabButtonLook(m_pItemWnd13153Tabs[k], k == tab ? 1 : 0);
    // Must run before BuildTab, which sets the caption to the clamped category. In the opposite
    // order the caption would show the first category whatever was chosen.
    FillCategories(*this, tab);
    BuildTab(*this);
    return 1;
}

int JFieldSceneAB::ToggleCraftDropDown(int nControlId) {
    const int k = nControlId - kDropDownButtons;
    if (k < 0 || k > 2) return 0;
    // Toggles the clicked drop-down and hides the other two, so at most one is open after a click.
    for (int other = 0; other < 3; ++other) {
        SControl* dropDown = ControlById(kDropDowns[other]);
        if (other == k)
            field_ui::Show(dropDown, field_ui::Shown(dropDown) ? 0 : 1);
        else
            field_ui::Hide(dropDown);
    }
    return 1;
}

int JFieldSceneAB::SelectCraftCategory(int nRow) {
    field_ui::Hide(ControlById(kDropDowns[0]));
    // A negative row closes the drop-down and keeps the current category and catalogue.
    if (nRow < 0) return 1;
    m_nCraftCategory = nRow;
    BuildTab(*this);
    return 1;
}

int JFieldSceneAB::SelectCraftGroup(int nRow) {
    field_ui::Hide(ControlById(kDropDowns[1]));
    // Groups exist in the first tab. In the others the click just closes the drop-down.
    if (nRow < 0 || m_nCraftTab != 0) return 1;
    m_nCraftGroup = nRow;
    // The sub-selection means an armour part in one group and a weapon in another, so it starts
    // again at 0 before the rebuild.
    m_nCraftSub = 0;
    BuildCraftCatalogueA();
    return 1;
}

int JFieldSceneAB::SelectCraftSub(int nRow) {
    field_ui::Hide(ControlById(kDropDowns[2]));
    if (nRow < 0 || m_nCraftTab != 0) return 1;
    m_nCraftSub = nRow;
    BuildCraftCatalogueA();
    return 1;
}

void JFieldSceneAB::BuildCraftCatalogueA() {
    if (g_pObjectManager == nullptr) return;
    BeginCatalogue(*this);
    // BeginCatalogue has brought the category into range and this call does the same for the group
    // and the sub-selection. Both must run before the tables below are indexed.
    FillGroupAndSub(*this);
    Catalogue catalogue(*this);
    const int category = m_nCraftCategory;
    if (m_nCraftGroup == 0) {
        // Category 1 with part 2 gives base 1840 and the range 1840 to 1869.
        const int base = kArmourBase[category][m_nCraftSub];
        catalogue.AddRange(base, base + kArmourSpan - 1);
    } else if (m_nCraftGroup == 1) {
        // Category 2 gives base 1175 and the range 1175 to 1209.
        const int base = kWeaponBase[category][m_nCraftSub];
        catalogue.AddRange(base, base + kWeaponSpan - 1);
    } else {
        catalogue.AddRange(kOtherRange[0], kOtherRange[1]);
    }
    EndCatalogue(*this, catalogue);
}

void JFieldSceneAB::BuildCraftCatalogueB() {
    if (g_pObjectManager == nullptr) return;
    BeginCatalogue(*this);
    Catalogue catalogue(*this);
    // The category is in range once BeginCatalogue has run. Category 3, for example, gives 5100 to
    // 5159.
    const IdRange& range = kSecondTab[m_nCraftCategory];
    catalogue.AddRange(range.nFirst, range.nLast);
    EndCatalogue(*this, catalogue);
}

void JFieldSceneAB::BuildCraftCatalogueC() {
    if (g_pObjectManager == nullptr) return;
    BeginCatalogue(*this);
    Catalogue catalogue(*this);
    switch (m_nCraftCategory) {
        case 0:
            // Both ranges go into the same list, so the entries of the second follow directly
            // after those of the first.
            catalogue.AddRange(4350, 4519);
            catalogue.AddRange(4876, 4929);
            break;
        case 1:
            catalogue.AddRange(4520, 4539);
            break;
        case 2:
            // The filter applies to this call alone. The next range is added without one.
            catalogue.AddRange(4540, 4629, 1);
            catalogue.AddRange(5320, 5499);
            break;
        default:
            catalogue.AddRange(8300, 8698, -1);
            break;
    }
    EndCatalogue(*this, catalogue);
}

int JFieldSceneAB::SelectCraftEntry(int nPage, int nCell) {
    if (nPage < 0 || nPage > 2 || nCell < 0 || nCell >= kPageCells) return 1;
    // While a timed action runs, clicks are ignored, so the chosen entry cannot change under it.
    if (m_dwTimedActionStart != 0) return 1;
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kPageGrids[nPage]));
    if (grid == nullptr || grid->m_nColumns < 1) return 1;
    // An empty cell is refused, which keeps the index off the unused end of the list.
    if (grid->GetIconAt(nCell % grid->m_nColumns, nCell / grid->m_nColumns) == nullptr) return 1;
    // Each page is a grid with its own selection, so the marks on the other two are removed by
    // hand to leave one chosen entry.
    for (int k = 0; k < 3; ++k) {
        if (k == nPage) continue;
        if (auto* other = dynamic_cast<SGridBox*>(ControlById(kPageGrids[k]))) other->m_nSelected = -1;
    }
    // The reverse of the placement in Catalogue::Add: page 1, cell 5 is entry 29.
    m_nCraftListIndex = nPage * kPageCells + nCell;
    RefreshItemWindowCounters();
    return 1;
}

int JFieldSceneAB::TurnCraftPage(int nControlId) {
    if (nControlId == kPreviousPage) {
        if (m_nCraftPage > 0) --m_nCraftPage;
    } else if (m_nCraftPage < m_nCraftLastPage && m_nCraftPage < 2) {
        ++m_nCraftPage;
    }
    for (int k = 0; k < 3; ++k) ShowId(*this, kPageGrids[k], k == m_nCraftPage);
    SetPair(*this, kPageText, m_nCraftPage + 1, m_nCraftLastPage + 1);
    return 1;
}

int JFieldSceneAB::TurnCraftMaterialPage(int nControlId) {
    if (nControlId == kPreviousMaterialPage)
        m_nCraftMaterialPage = 0;
    else if (m_nCraftMaterialPages > 1)
        m_nCraftMaterialPage = 1;
    SetPair(*this, kMaterialPageText, m_nCraftMaterialPage + 1, m_nCraftMaterialPages);
    ShowId(*this, kMaterialPanels[0], m_nCraftMaterialPage == 0);
    ShowId(*this, kMaterialPanels[1], m_nCraftMaterialPage == 1);
    return 1;
}

void JFieldSceneAB::RefreshItemWindowCounters() {
    if (g_pObjectManager == nullptr) return;
    // The clearing and the defaults come before the early returns, so when nothing is chosen the
    // panel ends up empty and does not keep the previous item's materials.
    for (ItemInstance& material : g_pObjectManager->m_CraftMaterials) material = {};
    ClearRows(*this, kMaterialRows);
    m_nCraftMaterialPage = 0;
    m_nCraftMaterialPages = 1;
    ShowId(*this, kMaterialPanels[0], true);
    ShowId(*this, kMaterialPanels[1], false);
    SetTextOf(*this, kCostText, "0");
    const int index = m_nCraftListIndex;
    if (index < 0 || index >= kCatalogueSize) return;
    const int item = g_pObjectManager->m_CraftList[index].wItemId;
    const MakeItemRecord* record = item <= kLastItemId ? game_tables::FindMakeItem(item) : nullptr;
    if (record == nullptr) return;
    const CharacterRecord& own = OwnRecord();
    char text[32];
    // The record's level counts from 0 and is shown from 1: a stored 39 reads "40". The colour
    // test below compares the stored values without the added 1.
    std::snprintf(text, sizeof(text), "%d", record->byShownLevel + 1);
    SetTextOf(*this, kLevelText, text);
    field_ui::SetColour(ControlById(kLevelText), own.sLevel < record->byShownLevel ? kRed : kWhite);
    int count = 0;
    // The first zero ends the list of materials, so a recipe with fewer than twelve needs no
    // separate count.
    for (; count < kMaterials && record->sMaterial[count] != 0; ++count) {
        const int id = record->sMaterial[count];
        g_pObjectManager->m_CraftMaterials[count].wItemId = static_cast<uint16_t>(id);
        const int held = BASE_CountItemInInven(&own, id);
        // Material 7, for example, goes to list 7 / 3 = 2, the first row of the second panel.
        AddMaterialRow(List(*this, kMaterialRows[count / kMaterialsPerRow]),
                       g_pObjectManager->m_CraftMaterials, count, kMaterialContainer, held,
                       record->byCount[count]);
    }
    std::snprintf(text, sizeof(text), "%d ", record->nShownValue);
    SetTextOf(*this, kCostText, text);
    // Six materials still fit on one page; the seventh brings the second.
    if (count > kMaterialsPerPage) m_nCraftMaterialPages = 2;
    SetTextOf(*this, kMaterialPageText, m_nCraftMaterialPages == 2 ? "1 / 2" : "1 / 1");
}

// Only asks. Nothing is started here: the box gets the item's name as text and its id as m_nValue.
// Without a chosen entry no box opens.
int JFieldSceneAB::OrderCraftItem() {
    const int index = m_nCraftListIndex;
    if (g_pObjectManager == nullptr || index < 0 || index >= kCatalogueSize) return 1;
    const int item = g_pObjectManager->m_CraftList[index].wItemId;
    char name[kStrDefLength];
    GetItemDisplayName(item, name, sizeof(name));
    control_events::OpenMessageBox(*this, kOrderPurpose, StrDef(kOrderText), name, kItemLineColour);
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = item;
    return 1;
}

void JFieldSceneAB::ConfirmCraftOrder() {
    // The index is read and checked again, since the question was opened by an earlier call.
    const int index = m_nCraftListIndex;
    if (g_pObjectManager == nullptr || index < 0 || index >= kCatalogueSize) return;
    // Items of the first tab are made one at a time, so the action starts at once. The other tabs
    // ask for an amount first.
    if (m_nCraftTab == 0) {
        m_nCraftAmount = 1;
        StartCraftItem();
        return;
    }
    const int item = g_pObjectManager->m_CraftList[index].wItemId;
    const ItemRecord* record = game_tables::FindItem(item);
    const MakeItemRecord* make = game_tables::FindMakeItem(item);
    if (record == nullptr || make == nullptr) return;
    const CharacterRecord& own = OwnRecord();
    // The bound is the smallest of what the materials allow, one full stack and what the money
    // pays for. With materials for 12, a stack of 10 and 5000 money at a price of 800, it is 6.
    // The stack limit also keeps the value small enough for the casts to int below.
    int64_t largest = std::min<int64_t>(BASE_GetMakeItemMaxCount(&own, item), record->sMaxStack);
    // A recipe without a price leaves the money out of the bound.
    if (make->nShownValue > 0) largest = std::min<int64_t>(largest, own.llMoney / make->nShownValue);
    // A negative bound becomes 0 before it reaches the dialog.
    largest = std::max<int64_t>(largest, 0);
    OpenAmountDialog(kOrderPurpose, kAmountCaption, kAmountCaption, kAmountDigits, static_cast<int>(largest));
    char name[kStrDefLength];
    GetItemDisplayName(item, name, sizeof(name));
    SetTextOf(*this, 8322, name);
    m_AmountDialog.nMaximum = static_cast<int32_t>(largest);
}

void JFieldSceneAB::StartCraftCount(int nCount) {
    // StartCraftItem takes no argument, so the amount has to be stored before the call, as
    // ConfirmCraftOrder does for a single item.
    m_nCraftAmount = nCount;
    StartCraftItem();
}

// ---- the recipe window ----

void JFieldSceneAB::RefreshItemWindow13201() {
    if (g_pObjectManager == nullptr) return;
    // The window remembers a bag slot and not an item, so each refresh reads what lies in that
    // slot now and looks up its recipe again.
    const int slot = m_nRecipeSlot;
    if (slot < 0 || slot >= kBagSlotCount) return;
    const CharacterRecord& own = OwnRecord();
    const int item = own.Bag[slot].wItemId;
    if (item < 1 || item > kLastItemId) return;
    const int row = BASE_FindRecipeIndex(item);
    // An item without a recipe row closes the window, for example when the slot's content has
    // changed since it was opened. The test also guards the index into g_Recipe.
    if (row < 0 || row >= kRecipeCount) {
        CloseItemProcessSubWindow(m_nProcessMode);
        return;
    }
    for (ItemInstance& material : g_pObjectManager->m_RecipeMaterials) material = {};
    ClearRows(*this, kRecipeRows);
    m_nRecipePage = 0;
    m_nRecipePages = 1;
    ShowId(*this, kRecipePanels[0], true);
    ShowId(*this, kRecipePanels[1], false);
    // The button is shown just for items that have an entry of their own in the rate table.
    ShowId(*this, kRecipeRateButton, BASE_FindRecipeRateIndex(item) >= 0);
    const RecipeRecord& recipe = g_Recipe[row];
    int count = 0;
    for (; count < kMaterials && recipe.sMaterial[count] != 0; ++count) {
        const int id = recipe.sMaterial[count];
        g_pObjectManager->m_RecipeMaterials[count].wItemId = static_cast<uint16_t>(id);
        int held = BASE_CountItemInInven(&own, id);
        // An item that carries one value instead of a count is held once however it is counted.
        const ItemRecord* material = game_tables::FindItem(id);
        // A count of 7 becomes 1 here, so the row reads "1/1" when one is needed. With none held
        // the 0 stays and the row is red.
        if (material != nullptr && material->byNoRefine == 1 && held > 0) held = 1;
        AddMaterialRow(List(*this, kRecipeRows[count / kMaterialsPerRow]),
                       g_pObjectManager->m_RecipeMaterials, count, kRecipeContainer, held,
                       recipe.nCount[count]);
    }
    // The same page rule as in the crafting window: more than six materials need the second panel.
    if (count > kMaterialsPerPage) m_nRecipePages = 2;
    SetTextOf(*this, kRecipePageText, m_nRecipePages == 2 ? "1 / 2" : "1 / 1");
}

// The mode passed in is ignored; the recipe window is closed whatever it is.
void JFieldSceneAB::CloseItemProcessSubWindow(int) {
    SControl* window = ControlById(kRecipeWindow);
    // With the window already hidden, the bag marks, the focus and the held icon are left alone,
    // as they may belong to another window.
    if (!field_ui::Shown(window)) return;
    window->Show(0);
    ClearInventoryMarks(-1);
    control_events::ClearFocus(*this);
    DropHeldIcon();
}
