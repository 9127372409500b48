// The siege window's own controls (15728): the slot, entry, item and tab choices, the posts put on
// their two positions and the chosen entries (0x3C2C), the question before an upgrade, and the
// production panel with its material list filled from the material query's answer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/message_types.h"
#include "data/battle_tables.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_requests.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "render/jfont.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"

using field_controls::Find;
using field_controls::SetText;
using field_controls::Show;

namespace {

constexpr int kFirstSlot = 15738;
constexpr int kSlots = 10;
// Slots 0 to 4 hold units and slots 5 to 9 are the posts 0 to 4. Code that works on a post
// subtracts this count first, so slot 7 is post 2.
constexpr int kUnitSlots = 5;
constexpr int kFirstTab = 15731;
constexpr int kFirstTabPage = 15734;
constexpr int kTabs = 3;
constexpr int kFirstEntry = 15763;
constexpr int kEntries = 7;
constexpr int kFirstItem = 15828;
constexpr int kItems = 5;
constexpr int kSlotCaption = 15748;
constexpr int kProduceButton = 15755;
constexpr int kUpgradeA = 15756;
constexpr int kUpgradeB = 15757;
constexpr int kPostPosition1 = 15758;
constexpr int kPostPosition2 = 15759;
constexpr int kEntryCaption = 15770;
constexpr int kItemCaption = 15833;
constexpr int kItemName = 15835;
constexpr int kProductionPanel = 15784;
constexpr int kProductionTitle = 15788;
constexpr int kUnitName = 15790;
constexpr int kFirstValue = 15799;
constexpr int kSecondValue = 15801;
constexpr int kPriceText = 15812;
constexpr int kLevelText = 15810;
constexpr int kPageText = 15821;
constexpr int kFirstPageMarker = 15815;
constexpr int kLaterPageMarker = 15816;
constexpr int kFirstMaterialList = 15817;
constexpr int kMaterialLists = 4;
constexpr int kGuildLevelText = 10761;
constexpr int kWindow = 15728;
constexpr int kPostRecord = 20;
constexpr int kFirstItemRecord = 21;
constexpr int kProductionRows = 10;
constexpr int kMaterials = 12;
constexpr uint8_t kNoPost = 255;
constexpr int kMaxLevel = 5;
constexpr int kEntryMaxSecondLevel = 4;
constexpr int kMaterialContainer = 20;

// The siege record's fields, as offsets of the whole message.
constexpr int kSlotUnits = 12;
// The blocks follow each other without a gap: five bytes for each slot, post and item block, seven
// for each entry block, two post positions at 68 and three chosen entries from 70. A block that
// grows moves the offsets of those behind it.
constexpr int kSlotLevelsA = 17;
constexpr int kSlotLevelsB = 22;
constexpr int kPostLevelsA = 27;
constexpr int kPostLevelsB = 32;
constexpr int kEntryUnits = 37;
constexpr int kEntryLevelsA = 44;
constexpr int kEntryLevelsB = 51;
constexpr int kItemLevelsA = 58;
constexpr int kItemLevelsB = 63;
constexpr int kPostPositions = 68;
constexpr int kChosenEntries = 70;

// The byte is read as signed, so a stored 255 comes back as -1. AskSiegeUpgrade relies on this
// when it takes a negative unit or level as nothing to upgrade.
int At(const JFieldSceneAB& s, int nOffset) {
    return static_cast<int8_t>(s.m_SiegeRecord[nOffset]);
}

// An id outside the range gives 0 and so falls back to the first control, which keeps the result
// usable as an index. With a first id of 15738, id 15740 gives 2 and id 15760 gives 0 for ten
// slots.
int IndexIn(int nId, int nFirst, int nCount) {
    const int index = nId - nFirst;
    return index >= 0 && index < nCount ? index : 0;
}

void PressOnly(JFieldSceneAB& s, int nFirst, int nCount, int nChosen) {
    for (int k = 0; k < nCount; ++k) field_ui::SetSelected(Find(s, nFirst + k), k == nChosen ? 1 : 0);
}

void SetFormatted(JFieldSceneAB& s, int nId, int nText, int nValue) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), nValue);
    SetText(Find(s, nId), text);
}

void SetGrouped(JFieldSceneAB& s, int nId, int64_t llValue) {
    char text[40];
    FormatGroupedNumber(text, sizeof(text), llValue);
    SetText(Find(s, nId), text);
}

const char* MonsterName(int nId) {
    const char* name = BASE_GetMobName(nId);
    return name != nullptr ? name : "";
}

bool PostAssigned(const JFieldSceneAB& s, int nPost) {
    return s.m_SiegeRecord[kPostPositions] == nPost || s.m_SiegeRecord[kPostPositions + 1] == nPost;
}

// The post of a position as it travels: 0..4, or 255 for none.
uint8_t PostByte(uint8_t byPost) {
    return byPost <= 4 ? byPost : kNoPost;
}

void SendSetting(int32_t nKind, const uint8_t (&fields)[4]) {
    MSG_SiegeSetting msg{};
    msg.nKind = nKind;
    std::memcpy(msg.byFields, fields, sizeof(msg.byFields));
    SendTypedRecord(msg, kMsgSiegeBytes);
}

// The production record of the panel's mode and row; null for a row outside the table.
const Siege02Record* ProductionRecord(const JFieldSceneAB& s) {
    // The table keeps ten records for each mode, so mode 1 with row 3 is record 13. The row has to
    // be checked before the sum: row 10 in mode 0 would otherwise read the first record of mode 1.
    if (s.m_nSiegeProductionRow < 0 || s.m_nSiegeProductionRow >= kProductionRows) return nullptr;
    return game_tables::FindSiege02(s.m_nSiegeProductionMode * kProductionRows + s.m_nSiegeProductionRow);
}

void QueryMaterials(JFieldSceneAB& s) {
    s.SendSelectedEntry(s.m_nSiegeProductionRow, s.m_nSiegeProductionMode);
}

void ShowPageMarkers(JFieldSceneAB& s) {
    Show(Find(s, kFirstPageMarker), s.m_nSiegeMaterialPage == 0);
    Show(Find(s, kLaterPageMarker), s.m_nSiegeMaterialPage != 0);
}

// The guild level as the guild window's level text shows it (its leading number).
int ShownGuildLevel(JFieldSceneAB& s) {
    // The number is read from the text of another window's control, so it is as current as that
    // text. Reading stops at the first character that is no digit, and a text without a leading
    // number gives 0.
    return static_cast<int>(std::strtol(control_events::TextOf(s, kGuildLevelText), nullptr, 10));
}

}  // namespace

void JFieldSceneAB::SelectSiegeSlot(int nSlotId) {
    const int slot = IndexIn(nSlotId, kFirstSlot, kSlots);
    // m_nColourChoices holds the three current choices: the slot at 0, the entry at 1 and the item
    // at 2. The setting and upgrade methods read them from there, because their own buttons do not
    // tell which one is meant.
    m_nColourChoices[0] = slot;
    PressOnly(*this, kFirstSlot, kSlots, slot);
    if (slot < kUnitSlots) {
        Show(Find(*this, kPostPosition1), false);
        Show(Find(*this, kPostPosition2), false);
        for (int id : {kProduceButton, kUpgradeA, kUpgradeB}) Show(Find(*this, id), true);
        SetFormatted(*this, kSlotCaption, 309, slot + 1);
    } else {
        if (auto* button = dynamic_cast<SButton*>(Find(*this, kFirstSlot + slot));
            button != nullptr && button->m_pFont)
            SetText(Find(*this, kSlotCaption), button->m_pFont->GetText());
        // A post is first put on one of the two positions and can be upgraded after that. The
        // position buttons and the upgrade buttons therefore exclude each other, and production is
        // offered for unit slots alone.
        const bool assigned = PostAssigned(*this, slot - kUnitSlots);
        Show(Find(*this, kPostPosition1), !assigned);
        Show(Find(*this, kPostPosition2), !assigned);
        Show(Find(*this, kProduceButton), false);
        Show(Find(*this, kUpgradeA), assigned);
        Show(Find(*this, kUpgradeB), assigned);
    }
    Show(Find(*this, kProductionPanel), false);
    RefreshSiegeWindow();
}

void JFieldSceneAB::SelectSiegeTab(int nButtonId) {
    const int tab = IndexIn(nButtonId, kFirstTab, kTabs);
    // Tab button and page share the index k, so 15732 belongs to page 15735. Each pair is reset
    // first and the chosen one is set afterwards, which works whichever tab was open before.
    for (int k = 0; k < kTabs; ++k) {
        Show(Find(*this, kFirstTabPage + k), false);
        SetTabButtonLook(dynamic_cast<SButton*>(Find(*this, kFirstTab + k)), 0);
    }
    Show(Find(*this, kFirstTabPage + tab), true);
    SetTabButtonLook(dynamic_cast<SButton*>(Find(*this, kFirstTab + tab)), 1);
    Show(Find(*this, kProductionPanel), false);
}

void JFieldSceneAB::SelectSiegeEntry(int nButtonId) {
    const int entry = IndexIn(nButtonId, kFirstEntry, kEntries);
    m_nColourChoices[1] = entry;
    PressOnly(*this, kFirstEntry, kEntries, entry);
    SetFormatted(*this, kEntryCaption, 311, entry + 1);
    Show(Find(*this, kProductionPanel), false);
    RefreshSiegeWindow();
}

void JFieldSceneAB::SelectSiegeItem(int nButtonId) {
    const int item = IndexIn(nButtonId, kFirstItem, kItems);
    m_nColourChoices[2] = item;
    PressOnly(*this, kFirstItem, kItems, item);
    SetFormatted(*this, kItemCaption, 312, item + 1);
    if (const Siege01Record* record = game_tables::FindSiege01(kFirstItemRecord + item))
        SetText(Find(*this, kItemName), MonsterName(record->sField0));
    RefreshSiegeWindow();
}

int JFieldSceneAB::SetSiegePostPosition(int nButtonId) {
    const int slot = m_nColourChoices[0];
    if (slot < kUnitSlots || slot >= kSlots) return 1;
    // The message carries both positions, so the one not pressed is sent back with its present
    // value. With post 3 on the first position and none on the second, putting slot 6 on the
    // second sends 3, 1, 0, 0. The record itself is not touched here.
    uint8_t fields[4] = {PostByte(m_SiegeRecord[kPostPositions]), PostByte(m_SiegeRecord[kPostPositions + 1]),
                         0, 0};
    fields[nButtonId == kPostPosition2 ? 1 : 0] = static_cast<uint8_t>(slot - kUnitSlots);
    SendSetting(1, fields);
    return 1;
}

int JFieldSceneAB::SetSiegeEntryChoice(int nButtonId) {
    const int entry = m_nColourChoices[1];
    if (entry < 0 || entry >= kEntries) return 1;
    // The record lists the chosen entries by number, while the message wants one bit for each.
    // Entries 0 and 4 give 0x11, and adding entry 2 gives 0x15. A number of 7 or more names no
    // entry and sets no bit.
    int32_t bits = 0;
    for (int k = 0; k < 3; ++k) {
        const int chosen = m_SiegeRecord[kChosenEntries + k];
        if (chosen < kEntries) bits |= 1 << chosen;
    }
    // Button 15778 adds the current entry; another button takes it out. Adding an entry that is
    // already chosen, or removing one that is not, sends the mask unchanged.
    if (nButtonId == 15778)
        bits |= 1 << entry;
    else
        bits &= ~(1 << entry);
    uint8_t fields[4];
    std::memcpy(fields, &bits, sizeof(fields));
    SendSetting(4, fields);
    return 1;
}

int JFieldSceneAB::AskSiegeUpgrade(int nButtonId) {
    int record = -1;
    int level = 0;
    bool second = false;
    int limit = kMaxLevel;
    switch (nButtonId) {
        case kUpgradeA:
        case kUpgradeB: {
            const int slot = m_nColourChoices[0];
            second = nButtonId == kUpgradeB;
            if (slot >= 0 && slot < kUnitSlots) {
                record = At(*this, kSlotUnits + slot);
                if (record < 0) return 1;
                level = At(*this, (second ? kSlotLevelsB : kSlotLevelsA) + slot);
            } else if (slot >= kUnitSlots && slot < kSlots) {
                // The five posts share one unit record, so the slot decides just which level byte
                // is read.
                record = kPostRecord;
                level = At(*this, (second ? kPostLevelsB : kPostLevelsA) + slot - kUnitSlots);
            }
            break;
        }
        case 15781:
        case 15782: {
            const int entry = m_nColourChoices[1];
            second = nButtonId == 15782;
            if (entry < 0 || entry >= kEntries) return 1;
            // Entry units are numbered from 0 in the siege record but stand ten places further in
            // the table, so unit 3 is record 13. This matches mode 1 of the production panel.
            record = At(*this, kEntryUnits + entry) + 10;
            level = At(*this, (second ? kEntryLevelsB : kEntryLevelsA) + entry);
            if (second) limit = kEntryMaxSecondLevel;
            break;
        }
        case 15840:
        case 15841: {
            const int item = m_nColourChoices[2];
            second = nButtonId == 15841;
            if (item < 0 || item >= kItems) return 1;
            record = kFirstItemRecord + item;
            level = At(*this, (second ? kItemLevelsB : kItemLevelsA) + item);
            break;
        }
        default:
            return 1;
    }
    const Siege01Record* unit = game_tables::FindSiege01(record);
    if (unit == nullptr) return 1;
    // A level of the record below 0 has no value to read; it is refused as the top is.
    if (level >= limit || level < 0) {
        ShowNoticeText(326);
        return 1;
    }
    // The second button of each pair works on its own column of values and amounts. The gain is
    // the step to the next level: at level 2 it is values[3] - values[2], and the message names
    // level 3. The limit check above keeps level + 1 at 5 or below.
    const int32_t* values = second ? unit->nSecond : unit->nFirst;
    const int64_t* pairs = second ? unit->llSecond : unit->llFirst;
    char gain[40];
    FormatGroupedNumber(gain, sizeof(gain), int64_t{values[level + 1]} - values[level]);
    char message[kStrDefLength * 2];
    FormatTableText(message, sizeof(message), StrDef(second ? 325 : 324), level + 1,
                    static_cast<const char*>(gain));
    char current[40];
    FormatGroupedNumber(current, sizeof(current), level < 5 ? pairs[level] : 0);
    char line[kStrDefLength + 48];
    std::snprintf(line, sizeof(line), "%s : %s", StrDef(37), current);
    if (SMessageBox* box = m_pMessageBox) {
        box->ShowMessage(MonsterName(unit->sField0), nButtonId, message, 0xFFFFFFAA, line, 0xFFAAAAFF,
                         nullptr, 0, nullptr, 0);
        // The box carries the button id as its purpose and the level asked for as its value.
        // Nothing is sent from here.
        box->m_nValue = level + 1;
        box->Show(1);
    }
    return 1;
}

namespace {

void OpenSiegeProductionPanel(JFieldSceneAB& scene, int nMode) {
    SControl* panel = Find(scene, kProductionPanel);
    Show(panel, true);
    const int captions[4] = {15785, 15787, 15789, 15793};
    for (int k = 0; k < 4; ++k) SetText(Find(scene, captions[k]), StrDef(313 + 2 * k + nMode));
    SetText(Find(scene, kProductionTitle), control_events::TextOf(scene, nMode == 0 ? 15750 : 15772));
    SControl* window = Find(scene, kWindow);
    if (window != nullptr && panel != nullptr) {
        const field_ui::Screen screen = field_ui::CurrentScreen();
        const int x = std::max(0, (screen.W - window->m_sW - panel->m_sW) / 2);
        field_ui::Place(window, x, window->m_sY);
        field_ui::Place(panel, x + window->m_sW - 1, window->m_sY);
    }
    scene.m_nSiegeProductionMode = nMode;
    scene.m_nSiegeProductionRow = 0;
    QueryMaterials(scene);
}

}  // namespace

int JFieldSceneAB::OpenSiegeProduction() {
    OpenSiegeProductionPanel(*this, 0);
    return 1;
}

int JFieldSceneAB::OpenSiegeEntryProduction() {
    OpenSiegeProductionPanel(*this, 1);
    return 1;
}

int JFieldSceneAB::StepSiegeProductionRow(int nButtonId) {
    int& row = m_nSiegeProductionRow;
    if (nButtonId == 15791) {
        row = std::max(0, row - 1);
    } else {
        row = std::min(kProductionRows - 1, row + 1);
        // A record whose sField0 is 0 marks the end of the filled rows, so the step is taken back.
        // The variable row refers to the member itself, which lets ProductionRecord see the new
        // row before it is accepted.
        const Siege02Record* record = ProductionRecord(*this);
        if (record != nullptr && record->sField0 == 0) --row;
    }
    QueryMaterials(*this);
    return 1;
}

int JFieldSceneAB::StepSiegeMaterialPage(int nButtonId) {
    if (nButtonId == 15822)
        m_nSiegeMaterialPage = std::max(0, m_nSiegeMaterialPage - 1);
    else
        m_nSiegeMaterialPage = std::min(m_nSiegeMaterialPages - 1, m_nSiegeMaterialPage + 1);
    ShowPageMarkers(*this);
    return 1;
}

void JFieldSceneAB::RefreshSiegeProduction() {
    std::memset(m_SiegeMaterialSlots, 0, sizeof(m_SiegeMaterialSlots));
    SListBox* lists[kMaterialLists] = {};
    for (int k = 0; k < kMaterialLists; ++k) {
        lists[k] = dynamic_cast<SListBox*>(Find(*this, kFirstMaterialList + k));
        if (lists[k] != nullptr) lists[k]->Clear();
    }
    m_nSiegeMaterialPage = 0;
    m_nSiegeMaterialPages = 1;
    ShowPageMarkers(*this);
    SetText(Find(*this, kPriceText), "0");
    const Siege02Record* record = ProductionRecord(*this);
    if (record == nullptr) return;
    m_bSiegeMaterialsLacking = 0;

    // The answer holds twelve 16-bit ids from byte 12 and their twelve counts from byte 36, 24
    // bytes later.
    int16_t answerIds[kMaterials];
    int16_t answerCounts[kMaterials];
    std::memcpy(answerIds, m_ColourRecord + 12, sizeof(answerIds));
    std::memcpy(answerCounts, m_ColourRecord + 36, sizeof(answerCounts));
    // The materials are packed from the front, so the first id of 0 or less ends the list.
    for (int i = 0; i < kMaterials && record->sItem[i] > 0; ++i) {
        const int16_t id = record->sItem[i];
        m_SiegeMaterialSlots[i].wItemId = static_cast<uint16_t>(id);
        // An answer whose id at this place differs from the table's counts as having none. With 3
        // of 5 in hand the row reads "3/5" in red and the lacking flag is set, which
        // ConfirmSiegeProduction tests later.
        const int have = answerIds[i] == id ? answerCounts[i] : 0;
        const int need = record->byItem[i];
        const bool lacking = have < need;
        if (lacking) m_bSiegeMaterialsLacking = 1;
        char count[32];
        std::snprintf(count, sizeof(count), "%d/%d", have, need);
        if (SListBox* list = lists[i / 3]) {
            auto* row =
                new SListBoxIconItem(m_SiegeMaterialSlots, i, kMaterialContainer,
                                     lacking ? 0xFFFF0000 : 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 134, 44, -1);
            row->m_pItem = &m_SiegeMaterialSlots[i];
            row->SetText(count);
            list->AddItem(row);
        }
        // Each list takes three materials, so the seventh, at index 6, starts the third list and
        // brings in the second page.
        if (i == 6) m_nSiegeMaterialPages = 2;
    }

    SetGrouped(*this, kPriceText, record->llField8);
    // The table counts the needed guild level from 0: a stored 2 asks for level 3. The text turns
    // red when the shown guild level is lower.
    const int required = record->byField3 + 1;
    SetFormatted(*this, kLevelText, 327, required);
    field_controls::SetTextColour(Find(*this, kLevelText),
                                  ShownGuildLevel(*this) < required ? 0xFFFF3333 : 0xFFAAAAFF);
    SetText(Find(*this, kPageText), m_nSiegeMaterialPages == 2 ? "1 / 2" : "1 / 1");
    SetText(Find(*this, kUnitName), MonsterName(record->sField0));
    if (const Siege01Record* unit =
            game_tables::FindSiege01(m_nSiegeProductionMode * kProductionRows + m_nSiegeProductionRow)) {
        SetGrouped(*this, kFirstValue, unit->nFirst[0]);
        SetGrouped(*this, kSecondValue, unit->nSecond[0]);
    }
}

int JFieldSceneAB::ConfirmSiegeProduction() {
    // The flag dates from the last refresh of the material list. While something is lacking, the
    // notice takes the place of the question.
    if (m_bSiegeMaterialsLacking != 0) {
        ShowNoticeText(824);
        return 1;
    }
    const char* name = control_events::TextOf(*this, kUnitName);
    if (SMessageBox* box = m_pMessageBox) {
        box->ShowMessage(StrDef(m_nSiegeProductionMode == 0 ? 328 : 329), 15825, name, 0xFFFFFFAA, nullptr, 0,
                         nullptr, 0, nullptr, 0);
        box->Show(1);
    }
    return 1;
}
