// The Pran's windows over its record: the Pran window 15105 (status page, skill lists, equipment
// and bag), the Pran bars of the head-up display, the Pran quick bar, the window 14849 of the two
// stored Prans and the Pran panel 14929 with its hair shop.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/abilities.h"
#include "data/character_record.h"
#include "data/exp_tables.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_slots.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "platform/text/code_page.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"

namespace {

using S = JFieldSceneAB;

// The ids run on without gaps: 104 is the first form, 105 to 110 the second, 111 to 116 the third.
// FormOf and the portrait arithmetic both rely on these bounds.
constexpr int kFirstForm = 104;
constexpr int kLastSecondForm = 110;
constexpr int kLastThirdForm = 116;
constexpr int kNoPortraitTexture = 51;
constexpr int kPortraitImage = 93;

// The Pran window and its labels (the layout's order), the head-up display's Pran controls.
constexpr int kPranWindow = 15105;
constexpr int kNameLabel = 15121;
constexpr int kShortNameLabel = 15122;
constexpr int kOwnerLabel = 15123;
constexpr int kClassLabel = 15124;
constexpr int kTabLabel = 15125;
constexpr int kLevelLabel = 15126;
constexpr int kExpLabel = 15127;
constexpr int kHpLabel = 15128;
constexpr int kMpLabel = 15129;
constexpr int kGaugeLabel = 15130;
constexpr int kTemperamentLabel = 15131;
constexpr int kGrowthLabel = 15132;
constexpr int kItemByteLabel = 15133;
constexpr int kStatusLabels[2] = {15110, 15111};
constexpr int kGaugeBar = 15134;
constexpr int kExpBar = 15135;
constexpr int kBagPages[2] = {15143, 15144};
constexpr int kExtraBagGrid = 15145;
constexpr int kFirstEquipPlace = 15137;
constexpr int kSkillLists[2] = {15188, 15186};
constexpr int kSkillPanel = 15185;
constexpr int kHudPran = 8513;
constexpr int kHudPranPanel = 8517;
constexpr int kHudPranExtra = 8518;
constexpr int kHudPranBand = 8523;
constexpr int kHudPranSwitch = 4099;
constexpr int kHudHpBar = 8514;
constexpr int kHudMpBar = 8515;
constexpr int kHudHpLabel = 8519;
constexpr int kHudMpLabel = 8520;
constexpr int kHudNameLabel = 8521;
constexpr int kHudFormImages[4] = {8529, 8530, 8550, 8551};
constexpr int kBarLevelLabel = 25371;
constexpr int kBarGauge = 25372;
constexpr int kBarGaugeLabel = 25373;
constexpr int kQuickBar = 25364;
constexpr int kSecondFormControl = 12063;
constexpr int kThirdFormControl = 12064;
constexpr int kFormControl = 12065;
constexpr int kThirdFormExtra = 12067;
constexpr int kCharacterBottomWindow = 12033;

// The window of the two stored Prans.
constexpr int kSlotsWindow = 14849;
// Each pair in this group is indexed by side, 0 for the left and 1 for the right, the same order
// as the two storage entries from kStoredPranSlot on.
constexpr int kSlotGrids[2] = {14852, 14853};
constexpr int kSlotShown[2] = {14854, 14855};
constexpr int kSlotActions[2] = {14856, 14857};
constexpr int kSlotResting[2] = {14858, 14859};
constexpr int kSlotExtras[2] = {14860, 14861};
constexpr int kSlotSummon[2] = {29639, 29640};
constexpr int kLeftFormGroup[2] = {14870, 14871};
constexpr int kRightForm = 14868;
constexpr int kLeftFormSwitch = 14862;
constexpr int kRightFormSwitch = 14863;

// The Pran panel with the hair shop.
constexpr int kPranPanel = 14929;
constexpr int kPanelName = 14933;
constexpr int kHairName = 14935;
constexpr int kHairPageBack = 14936;
constexpr int kHairList = 14939;
constexpr int kHairPrice = 14941;
constexpr int kHairPurpose = 14942;
constexpr int kHairsPerPage = 3;
constexpr int kHairContainer = 7;
constexpr int kHairAppearancePart = 6;

constexpr int kNameCut = 10;
constexpr int kNameKeep = 8;
constexpr int kBarWidth = 230;
constexpr int kHudBarWidth = 82;
constexpr int kBarGaugeWidth = 136;
// The record's gauge byte is full at 120 and the growth word at 225, so both are scaled to percent
// before they are shown.
constexpr int kGaugeTop = 120;
constexpr int kGrowthTop = 225;
constexpr int kSkillLines = 10;
constexpr int kSkillRowsFirstList = 6;
constexpr int16_t kSkillRowWidth = 142;
constexpr int kPlaceholderContainer = 31;
constexpr int kPlaceholderIndex = 2;
constexpr int kLevelUpMotion = 24;
constexpr int kLevelUpEffect = 130;

// Follows the object manager without a check, so a caller has to test g_pObjectManager first.
PranRecord& Pran() {
    return g_pObjectManager->m_PranRecord;
}

// Without the object manager the answer is 0, which FormOf and the range tests treat like an empty
// Pran slot.
int PranItem(S& s) {
    return g_pObjectManager != nullptr ? s.OwnRecord().Equip[kEquipSlotPran].wItemId : 0;
}

// A format with a single %d simply leaves b unused, so the same helper serves "5" and "5/10"
// labels.
void SetNumberText(SControl* pLabel, const char* szFormat, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof(text), szFormat, a, b);
    field_ui::SetText(pLabel, text);
}

// A bar of at most its full width, never negative.
void SizeBar(SControl* pBar, int64_t nWidth, int nFull, int nHeight) {
    field_ui::Resize(pBar, std::clamp<int64_t>(nWidth, 0, nFull), nHeight);
}

// value x full / maximum; an empty bar for a maximum of 0 or less.
int64_t Part(int64_t nValue, int nFull, int64_t nMaximum) {
    // The product is formed in 64 bits, so large values do not overflow before the division. 50 of
    // 200 on a bar of 82 gives 4100 / 200 = 20, rounded down.
    return nMaximum > 0 ? nValue * nFull / nMaximum : 0;
}

// Anything outside 104 to 116, an empty slot's 0 included, has form 0.
int FormOf(int nItem) {
    if (nItem > kFirstForm && nItem <= kLastSecondForm) return 2;
    if (nItem > kLastSecondForm && nItem <= kLastThirdForm) return 3;
    return nItem == kFirstForm ? 1 : 0;
}

SGridBox* Grid(S& s, int nId) {
    // Null both for a missing control and for one that is not a grid, so callers need only one
    // test.
    return dynamic_cast<SGridBox*>(s.ControlById(nId));
}

// The hair item ids of the current page's three cells, from the scene's table.
int HairItem(const S& s, int i) {
    // Page 0 reads table row 1. RefreshPranHairList skips the first three entries of its item
    // array in the same way, so the two offsets must change together.
    const int row = s.m_nPranHairPage + 1;
    if (row < 0 || row >= kPranHairRows || i < 0 || i >= kHairsPerPage) return 0;
    return static_cast<uint16_t>(s.m_PranHairTable[row][i]);
}

// The hair part of the Pran's model from a hair item (its first mesh and texture pair).
void WearHair(JHuman& pran, int nItem) {
    const ItemRecord* item = game_tables::FindItem(nItem);
    // An unknown item leaves the model with the hair it has.
    if (item == nullptr) return;
    pran.m_PartRecord.wMesh[kHairAppearancePart] = static_cast<uint16_t>(item->sAppearanceA[0]);
    pran.m_PartRecord.wTexture[kHairAppearancePart] = static_cast<uint16_t>(item->sAppearanceB[0]);
    // The new mesh and texture have to be in the part record before the model is built again.
    pran.BuildModel();
}

// The price of the selected hair and, in the panel view, the Pran's model wearing it.
void ShowSelectedHair(S& s) {
    auto* list = dynamic_cast<SGridBox*>(s.ControlById(kHairList));
    // A missing list counts as row -1, which HairItem answers with 0, just as it does for a list
    // with nothing selected.
    const int row = list != nullptr ? list->m_nSelected : -1;
    const int item = HairItem(s, row);
    const ItemRecord* record = game_tables::FindItem(item);
    if (record == nullptr) return;
    char digits[32], grouped[48];
    std::snprintf(digits, sizeof(digits), "%d", record->nBuyPrice);
    FormatThousands(digits, grouped, sizeof(grouped));
    field_ui::SetText(s.ControlById(kHairPrice), grouped);
    // The price is shown in every mode, but the hair is tried on only in interaction mode 3 and
    // with a Pran in the scene.
    if (g_nPranInteractionMode != 3 || s.m_pOwnPran == nullptr) return;
    WearHair(*s.m_pOwnPran, item);
    if (JSkinMesh* model = s.m_pOwnPran->m_pSkinModel) {
        model->m_bShaping = 1;
        model->m_fLookPitch = s.m_pOwnPran->m_sSkinType == 28 ? 0.3f : 0.2f;
    }
}

}  // namespace

// A name of more than ten bytes keeps its first eight (nine when the eighth starts a double-byte
// character) and "..".
void CutPranName(const char* szName, char* szOut, size_t nSize) {
    // With no room at all not even the closing zero could be written, so the buffer is left alone.
    if (nSize == 0) return;
    // The count stops at the size of the record's name field, so a name that fills it without a
    // zero is not read past its end.
    const size_t length = strnlen(szName, sizeof(PranRecord::szName));
    if (length <= static_cast<size_t>(kNameCut)) {
        std::snprintf(szOut, nSize, "%.*s", static_cast<int>(length), szName);
        return;
    }
    const int page = platform::text::ActiveCodePage();
    size_t keep = 0;
    while (keep < static_cast<size_t>(kNameKeep)) {
        // A double-byte character is taken whole. After seven single bytes such a character moves
        // keep from 7 to 9, so the longest result is nine bytes, two dots and the zero, twelve in
        // all.
        keep +=
            platform::text::IsLeadByte(page, static_cast<uint8_t>(szName[keep])) && keep + 1 < length ? 2 : 1;
    }
    std::snprintf(szOut, nSize, "%.*s..", static_cast<int>(keep), szName);
}

// Rebuilds everything that depends on having a Pran, then hands over to the level, gauge and
// status refreshes. Those three can also run alone when only their values change.
void JFieldSceneAB::RefreshPranWindow() {
    if (g_pObjectManager == nullptr) return;
    PranRecord& pran = Pran();
    // An empty name in the record is the mark of having no Pran: its controls and windows are
    // hidden, the switch is disabled and the rest of the refresh is skipped.
    if (pran.szName[0] == '\0') {
        for (int id : {kHudPran, kHudPranPanel, kHudPranExtra, kHudPranBand}) field_ui::Hide(ControlById(id));
        if (SControl* panel = ControlById(kHudPranSwitch)) panel->Enable(0);
        for (int id : {kPranWindow, kSkillPanel}) {
            if (IsControlShown(id)) field_ui::Hide(ControlById(id));
        }
        // Only the pointer is dropped here; the human object itself is not deleted.
        m_pOwnPran = nullptr;
        RefreshQuestList(3);
        return;
    }
    field_ui::Show(ControlById(kHudPranBand), 1);
    field_ui::Show(ControlById(kHudPranPanel), 1);
    if (SControl* panel = ControlById(kHudPranSwitch)) panel->Enable(1);

    const int item = PranItem(*this);
    // The record can name a Pran while none stands in the scene. In that case the portrait falls
    // back to texture 51 and the form images are hidden.
    if (m_pOwnPran != nullptr) {
        SetPranPortraitImages(kPortraitImage, item, pran.Equip[6].wItemId);
        // Item 112 gives form 3, which shows 12064, 12067 and 12065 and turns 12063 off; the first
        // form turns all four off.
        const int form = FormOf(item);
        field_ui::Show(ControlById(kSecondFormControl), form == 2 ? 1 : 0);
        field_ui::Show(ControlById(kThirdFormControl), form == 3 ? 1 : 0);
        field_ui::Show(ControlById(kThirdFormExtra), form == 3 ? 1 : 0);
        field_ui::Show(ControlById(kFormControl), form >= 2 ? 1 : 0);
    } else {
        SetUIImageTexture(kPortraitImage, kNoPortraitTexture);
        for (int id : {kSecondFormControl, kThirdFormControl}) field_ui::Hide(ControlById(id));
        for (int id : kHudFormImages) field_ui::Hide(ControlById(id));
    }
    // This has to follow the form choice above, which may just have shown these controls. While
    // window 12033 is open on a page other than 2, they stay hidden.
    if (IsControlShown(kCharacterBottomWindow) && m_nPranPage != 2) {
        for (int id : {kSecondFormControl, kThirdFormControl, kFormControl}) field_ui::Hide(ControlById(id));
    }

    // The copy is one byte longer than the record's field and starts zeroed, so a name that fills
    // the field still ends in a zero. The owner's name below is copied the same way.
    char name[sizeof(pran.szName) + 1] = {};
    std::memcpy(name, pran.szName, sizeof(pran.szName));
    field_ui::SetText(ControlById(kNameLabel), name);
    char cut[16];
    CutPranName(name, cut, sizeof(cut));
    field_ui::SetText(ControlById(kHudNameLabel), cut);
    field_ui::SetText(ControlById(kShortNameLabel), cut);
    char owner[sizeof(OwnRecord().szName) + 1] = {};
    std::memcpy(owner, OwnRecord().szName, sizeof(OwnRecord().szName));
    field_ui::SetText(ControlById(kOwnerLabel), owner);
    // The tens of the class choose the text: class 71 gives family 7 and text 234. Outside
    // families 6 to 8 the label is emptied.
    const int family = pran.cClass / 10;
    field_ui::SetText(ControlById(kClassLabel), family >= 6 && family <= 8 ? StrDef(233 + family - 6) : "");
    field_ui::SetText(ControlById(kTabLabel), StrDef(339 + ItemClassToTab(item)));

    RefreshPranLevel();
    RefreshPranGauges();
    RefreshPranStatus();
}

void JFieldSceneAB::RefreshPranLevel() {
    if (g_pObjectManager == nullptr) return;
    const PranRecord& pran = Pran();
    // The equipped Pran item carries the level in byDurability, counted from 0, so a stored 4 is
    // shown as level 5.
    const int level = OwnRecord().Equip[kEquipSlotPran].byDurability;
    SetNumberText(ControlById(kLevelLabel), "%d", level + 1);
    char line[kStrDefLength];
    FormatTableText(line, sizeof(line), StrDef(1089), level + 1);
    field_ui::SetText(ControlById(kBarLevelLabel), line);
    // Motion and effect play only when the level has risen above the one shown last. A negative
    // m_nPranShownLevel means none was shown yet, so the first refresh stays quiet.
    if (m_nPranShownLevel >= 0 && m_nPranShownLevel < level && m_pOwnPran != nullptr) {
        m_pOwnPran->SetMotion(kLevelUpMotion);
        m_pOwnPran->AddEffect(kLevelUpEffect);
    }
    // Stored after the comparison above; stored earlier, a rise would never be noticed.
    m_nPranShownLevel = level;

    // The level indexes the table only within it; at the top the bar is full.
    const int at = std::clamp(level, 0, kExpLevelCount - 1);
    const int next = std::min(at + 1, kExpLevelCount - 1);
    // The table holds running totals, so the bar shows progress between two entries. With entries
    // 1000 and 1500 and 1250 points, the width is 250 * 230 / 500 = 115. At the last entry both
    // indexes are equal, the step is 0 and the bar is full.
    const int64_t base = g_PranExpTable[at];
    const int64_t step = static_cast<int64_t>(g_PranExpTable[next]) - base;
    const int64_t width = step > 0 ? (static_cast<int64_t>(pran.nExp) - base) * kBarWidth / step : kBarWidth;
    SizeBar(ControlById(kExpBar), width, kBarWidth, 8);
    // Below level 98 the label's second number is the next level's total. From 98 on it stops
    // advancing, so in a table that long levels 97, 98 and 99 all show entry 98.
    const uint32_t shown = g_PranExpTable[level >= 98 ? std::min(at, 98) : next];
    SetNumberText(ControlById(kExpLabel), "%d/%d", pran.nExp, static_cast<int>(shown));
}

void JFieldSceneAB::RefreshPranStatus() {
    if (g_pObjectManager == nullptr) return;
    const PranRecord& pran = Pran();
    for (int k = 0; k < 2; ++k) SetNumberText(ControlById(kStatusLabels[k]), "%d", pran.sStatus[k]);
    // The bars depend on the maximum values as well as on the current ones, so they are redrawn
    // together with the status.
    RefreshPranHpMp();
    if (m_pOwnPran != nullptr) {
        m_pOwnPran->SetHitPoints(pran.nMaxHP, pran.nMaxHP);
        m_pOwnPran->SetManaPoints(pran.nMaxMP, pran.nMaxMP);
    }
}

void JFieldSceneAB::RefreshPranHpMp() {
    if (g_pObjectManager == nullptr) return;
    const PranRecord& pran = Pran();
    // 300 of 400 points give 300 * 82 / 400 = 61 pixels. Points above the maximum are cut to a
    // full bar by SizeBar, though the labels still show the raw numbers.
    SizeBar(ControlById(kHudHpBar), Part(pran.nHP, kHudBarWidth, pran.nMaxHP), kHudBarWidth, 9);
    SizeBar(ControlById(kHudMpBar), Part(pran.nMP, kHudBarWidth, pran.nMaxMP), kHudBarWidth, 5);
    for (int id : {kHudHpLabel, kHpLabel}) SetNumberText(ControlById(id), "%d/%d", pran.nHP, pran.nMaxHP);
    for (int id : {kHudMpLabel, kMpLabel}) SetNumberText(ControlById(id), "%d/%d", pran.nMP, pran.nMaxMP);
}

void JFieldSceneAB::RefreshPranGauges() {
    if (g_pObjectManager == nullptr) return;
    const PranRecord& pran = Pran();
    SetNumberText(ControlById(kItemByteLabel), "%d", OwnRecord().Equip[kEquipSlotPran].byOptionValue[1]);
    // Capping first keeps the percentage at 100 or less. A gauge of 90 reads 75% and gives bars of
    // 172 and 102 pixels.
    const int gauge = std::min<int>(pran.byGauge, kGaugeTop);
    for (int id : {kGaugeLabel, kBarGaugeLabel})
        SetNumberText(ControlById(id), "%d%%", gauge * 100 / kGaugeTop);
    SizeBar(ControlById(kGaugeBar), gauge * kBarWidth / kGaugeTop, kBarWidth, 8);
    SizeBar(ControlById(kBarGauge), gauge * kBarGaugeWidth / kGaugeTop, kBarGaugeWidth, 5);
    // The remainder keeps the text number within the six from 240 to 245, whatever the byte holds.
    field_ui::SetText(ControlById(kTemperamentLabel), StrDef(240 + pran.byTemperament % 6));
    // The comparison is unsigned, so a very large word is cut to 225 instead of turning negative.
    // A word of 90 shows as 40%.
    const int64_t growth = std::min<uint32_t>(g_pObjectManager->m_dwPranRecordWord, kGrowthTop);
    SetNumberText(ControlById(kGrowthLabel), "%d%%", static_cast<int>(growth * 100 / kGrowthTop));
}

void JFieldSceneAB::RefreshPranSkillList() {
    if (g_pObjectManager == nullptr) return;
    const PranRecord& pran = Pran();
    SListBox* lists[2];
    for (int k = 0; k < 2; ++k) {
        lists[k] = dynamic_cast<SListBox*>(ControlById(kSkillLists[k]));
        // Both lists are emptied before a row is added, since the rows are shared out again from
        // the start.
        if (lists[k] != nullptr) lists[k]->Clear();
    }
    const int family = pran.cClass / 10 - 6;
    // Class families 6, 7 and 8 start at 5760, 5860 and 5960; any other family falls back to 5760.
    const int base = 5760 + (family >= 0 && family <= 2 ? 100 * family : 0);
    int rows = 0;
    for (int n = 0; n < kSkillLines; ++n) {
        // Each skill line owns ten bits of the learned field, and the length of its run is the
        // rank reached. A line without a rank gets no row and does not count towards the split
        // between the lists.
        const int ranks = BASE_CountBitRun10(pran.LearnedSkillBits, sizeof(pran.LearnedSkillBits), 10 * n);
        if (ranks <= 0) continue;
        // The first six learned lines go to the first list and the others to the second.
        SListBox* list = lists[rows < kSkillRowsFirstList ? 0 : 1];
        ++rows;
        auto* row = new SListBoxSkillItem(base + 10 * n + ranks, 0, -1, kSkillRowWidth);
        row->m_sH = 42;
        if (list != nullptr)
            list->AddItem(row);
        else
            delete row;
    }
}

void JFieldSceneAB::RefreshPranEquipment() {
    if (g_pObjectManager == nullptr) return;
    PranRecord& pran = Pran();
    // Places 1 to 5 map to controls 15137 to 15141. Place 6, the hair, has no cell here. Each grid
    // is cleared first, so an emptied place does not keep its old icon.
    for (int place = 1; place <= 5; ++place) {
        SControl* grid = ControlById(kFirstEquipPlace + place - 1);
        item_cells::ClearGrid(grid);
        item_cells::PutItemCell(grid, 0, 0, pran.Equip, place, kItemPranEquipment);
    }
}

void JFieldSceneAB::RefreshPranBag() {
    if (g_pObjectManager == nullptr) return;
    PranRecord& pran = Pran();
    for (int id : kBagPages) item_cells::ClearGrid(ControlById(id));
    for (int n = 0; n < kPranBagSlotCount; ++n) {
        // Pages hold 20 slots in rows of five: slot 27 lands on the second page, column 2, row 1.
        // With two page controls, kPranBagSlotCount must not go above 40.
        item_cells::PutItemCell(ControlById(kBagPages[n / 20]), n % 5, (n % 20) / 5, pran.Bag, n,
                                kItemPranBag);
    }
    SControl* extra = ControlById(kExtraBagGrid);
    item_cells::ClearGrid(extra);
    for (int k = 0; k < kPranBagPageCount; ++k) {
        if (SListBoxIconItem* icon = item_cells::PutItemCell(extra, 0, k, pran.BagPage, k, kItemPranBag)) {
            // The extra places are numbered on from the bag's slots, so their indexes cannot be
            // mistaken for a slot on the pages.
            icon->m_sSlotIndex = static_cast<int16_t>(kPranBagSlotCount + k);
        } else if (SListBoxIconItem* placeholder =
                       item_cells::PutPlaceholderCell(extra, 0, k, kPlaceholderContainer, kMarkDark)) {
            placeholder->m_sSlotIndex = kPlaceholderIndex;
        }
    }
}

void JFieldSceneAB::RefreshPranQuickBar() {
    if (g_pObjectManager == nullptr) return;
    // The stored grid pointer comes first; the lookup by id serves while it is not set.
    SGridBox* bar = m_pPranQuickGrid != nullptr ? m_pPranQuickGrid : Grid(*this, kQuickBar);
    if (bar == nullptr) return;
    bar->Clear();
    for (int k = 0; k < kPranQuickBarSlots; ++k) {
        // A zero byte is an empty quick slot and gets no cell, so later slots keep their own
        // column.
        if (Pran().byQuickBar[k] == 0) continue;
        auto* cell = new SListBoxHotKeyItem(k, kPranBarCell);
        // A refused cell has not been taken over by the grid and has to be deleted here.
        if (bar->AddIconAt(cell, k, 0) == 0) delete cell;
    }
}

void JFieldSceneAB::SetPranPortraitImages(int nImage, int nItem, int nAppearance) {
    const ItemRecord* look = game_tables::FindItem(nAppearance);
    const int e = look != nullptr ? look->sAppearanceA[0] : 0;
    const int f = look != nullptr ? look->sAppearanceB[0] : 0;
    if (nItem <= 102) {
        SetUIImageTexture(nImage, kNoPortraitTexture);
    } else if (nItem == kFirstForm) {
        // Zero appearance values count as 1, so a first form without a known hair uses 3 + 1 + 48
        // = 52, just after the empty portrait 51. Values e = 2 and f = 1 give 53.
        SetUIImageTexture(nImage, (f != 0 ? f : 1) * 3 + (e != 0 ? e : 1) + 48);
    } else if (nItem > kFirstForm && nItem <= kLastSecondForm) {
        // Both later forms end up on textures 61 to 66: 105 - 44 and 111 - 50 are each 61. The
        // hair image picks its own from e and f: e = 3 and f = 2 give 1 + 8 + 71 = 80.
        SetUIImageTexture(nImage, nItem - 44);
        SetUIImageTexture(nImage + 3, (f - 1) + (e - 1) * 4 + 71);
        SetUIImageTexture(99, nItem - 44);
    } else if (nItem > kLastSecondForm && nItem <= kLastThirdForm) {
        SetUIImageTexture(nImage, nItem - 50);
        SetUIImageTexture(nImage + 3, (f - 1) + (e - 1) * 4 + 71);
        SetUIImageTexture(99, nItem - 50);
        // Only the third form has this extra image, with textures 82 to 87.
        SetUIImageTexture(nImage + 389, nItem - 29);
    }
}

void JFieldSceneAB::RefreshPranSlotsWindow() {
    if (g_pObjectManager == nullptr) return;
    // The two stored Prans lie next to each other in the storage, so the side serves as the index.
    const ItemInstance* slots = &g_pObjectManager->m_Storage[kStoredPranSlot];
    for (int side = 0; side < 2; ++side) {
        SControl* grid = ControlById(kSlotGrids[side]);
        item_cells::ClearGrid(grid);
        const ItemInstance& entry = slots[side];
        // An empty side hides its controls and disables its form switch, then the loop goes on,
        // because the other side may still be filled.
        if (!item_cells::IsItem(entry.wItemId)) {
            for (int id : {kSlotResting[side], kSlotExtras[side], kSlotShown[side]})
                field_ui::Hide(ControlById(id));
            field_ui::Hide(ControlById(side == 0 ? kSlotSummon[0] : kRightForm));
            if (SControl* group = ControlById(side == 0 ? kLeftFormSwitch : kRightFormSwitch))
                group->Enable(0);
            continue;
        }
        item_cells::PutItemCell(grid, 0, 0, slots, side, kItemStorage);
        field_ui::Show(ControlById(kSlotShown[side]), 1);
        field_ui::Show(ControlById(kSlotSummon[side]), 1);
        field_ui::Hide(ControlById(kSlotResting[side]));
        // The scene manager keeps no state byte for a stored Pran: it counts as awake.
        if (slots[0].byOptionValue[1] > 0 && slots[0].byOptionValue[2] != 0) {
            field_ui::Show(ControlById(kSlotActions[0]), 1);
        } else if (slots[0].byOptionValue[1] == 0 && slots[1].byOptionValue[2] != 0) {
            field_ui::Show(ControlById(kSlotActions[1]), 1);
        }
        const int item = entry.wItemId;
        // True for the second and third forms, items 105 to 116. The left group below narrows this
        // to the third form alone.
        const bool later = item > kFirstForm && item <= kLastThirdForm;
        if (side == 0) {
            if (SControl* group = ControlById(kLeftFormSwitch)) group->Enable(later ? 1 : 0);
            for (int id : kLeftFormGroup)
                field_ui::Show(ControlById(id), item > kLastSecondForm && later ? 1 : 0);
        } else {
            if (SControl* group = ControlById(kRightFormSwitch)) group->Enable(later ? 1 : 0);
            field_ui::Show(ControlById(kRightForm), later ? 1 : 0);
        }
    }
}

// Opens or closes the panel. The answer is 0 only when the control is missing or when closing a
// panel that is already hidden.
int JFieldSceneAB::ShowPranPanel(int bShow) {
    SControl* panel = ControlById(kPranPanel);
    if (panel == nullptr) return 0;
    if (bShow != 0) {
        const int item = PranItem(*this);
        // Only an equipped Pran of kind 104 to 116 can open the panel. Otherwise a notice appears
        // and the call still answers 1.
        if (item < kFirstForm || item > kLastThirdForm) {
            ShowNoticeText(307);
            return 1;
        }
        panel->Show(1);
        char name[sizeof(PranRecord::szName) + 1] = {};
        std::memcpy(name, Pran().szName, sizeof(Pran().szName));
        field_ui::SetText(ControlById(kPanelName), name);
        // The page is reset before the list is filled, as the refresh reads it.
        m_nPranHairPage = 0;
        RefreshPranHairList();
        return 1;
    }
    if (panel->m_bVisible == 0) return 0;
    panel->Show(0);
    if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = nullptr;
    if (g_nPranInteractionMode != 0) {
        // A hair that was only tried on is replaced by the one in equipment place 6 before the
        // mode is left.
        if (m_pOwnPran != nullptr && g_pObjectManager != nullptr)
            WearHair(*m_pOwnPran, Pran().Equip[6].wItemId);
        SetPranInteractionMode(0);
        // Dropping the selection keeps the next opening from trying on a row chosen earlier.
        if (auto* list = Grid(*this, kHairList)) list->m_nSelected = -1;
    }
    return 1;
}

void JFieldSceneAB::RefreshPranHairList() {
    SGridBox* list = Grid(*this, kHairList);
    if (list == nullptr || g_pObjectManager == nullptr) return;
    list->Clear();
    for (int i = 0; i < kHairsPerPage; ++i) {
        // Page 2 shows entries 9, 10 and 11, because the first three entries belong to no page.
        // Entries past the array's end are skipped and leave their cell empty.
        const int index = m_nPranHairPage * kHairsPerPage + kHairsPerPage + i;
        if (index < 0 || index >= static_cast<int>(std::size(g_pObjectManager->m_PranHairItems))) continue;
        if (SListBoxIconItem* icon =
                item_cells::PutItemCell(list, i, 0, g_pObjectManager->m_PranHairItems, index, kHairContainer))
            icon->m_pItem = &g_pObjectManager->m_PranHairItems[index];
    }
    char name[kStrDefLength] = {};
    // The name label describes the first hair of the page, not the selected one, and is empty when
    // the table has no known item there.
    if (game_tables::FindItem(HairItem(*this, 0)) != nullptr)
        GetItemDisplayName(HairItem(*this, 0), name, sizeof(name));
    field_ui::SetText(ControlById(kHairName), name);
    // The selection is a row number and not an item, so while it is set the same row on a new page
    // stands for another hair, which is priced and tried on again.
    if (list->m_nSelected >= 0) ShowSelectedHair(*this);
}

int JFieldSceneAB::OnPranHairPage(int nButton) {
    if (nButton == kHairPageBack) {
        if (m_nPranHairPage > 0) --m_nPranHairPage;
    } else if (m_nPranHairPage + 1 < m_nPranHairLastRow) {
        ++m_nPranHairPage;
    }
    RefreshPranHairList();
    return 1;
}

int JFieldSceneAB::OnPranHairSelect(int nRow) {
    SGridBox* list = Grid(*this, kHairList);
    // A row without an icon cannot be selected, and the earlier selection stays.
    if (list == nullptr || nRow < 0 || nRow >= kHairsPerPage || list->GetIconAt(nRow, 0) == nullptr) return 1;
    list->m_nSelected = nRow;
    ShowSelectedHair(*this);
    return 1;
}

int JFieldSceneAB::OnPranHairBuy() {
    SGridBox* list = Grid(*this, kHairList);
    const int item = list != nullptr ? HairItem(*this, list->m_nSelected) : 0;
    const ItemRecord* record = game_tables::FindItem(item);
    // Without a selection HairItem gives 0, and an unknown item or one above kLastItemId ends
    // here, before a box opens.
    if (record == nullptr || item > kLastItemId) return 1;
    char name[kStrDefLength] = {};
    GetItemDisplayName(item, name, sizeof(name));
    char digits[32], grouped[48], line[kStrDefLength + 64];
    std::snprintf(digits, sizeof(digits), "%d", record->nBuyPrice);
    FormatThousands(digits, grouped, sizeof(grouped));
    std::snprintf(line, sizeof(line), "%s : %s", StrDef(37), grouped);
    control_events::OpenMessageBox(*this, kHairPurpose, StrDef(306), name, 0xFFFFFFFF, line);
    // Nothing is bought yet: the box only asks. The item id is kept in the box and in the scene,
    // and can be put into the box only after OpenMessageBox has run.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = item;
    m_nWnd14942Value = item;
    return 1;
}
