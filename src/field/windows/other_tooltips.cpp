// The control tooltip's dispatch by the kind of the row under the cursor, and the tooltips that are
// not about an item instance: skill rows and skill records, hot-key cells, emotions, the item rows
// of two plain lists and the help button.
#include <cstdio>
#include <ctime>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/premium_record.h"
#include "data/shared_rules.h"
#include "data/skill_record.h"
#include "data/social_records.h"
#include "data/special_items.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/tooltip_text_builders.h"
#include "field/windows/tooltip_fill.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/navigation_rows.h"
#include "ui/shop_rows.h"
#include "ui/skill_rows.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/stext.h"

using namespace tooltip;

namespace {

constexpr uint32_t kSkillNameColor = 0xFFDED9BE;
constexpr uint32_t kHotKeyNameColor = 0xFFFFAAFF;
constexpr uint32_t kSkillPriceColor = 0xFFFFEA00;
constexpr uint32_t kHelpTitleColor = 0xFFFFFF55;
constexpr int kLastSkillId = 11999;
constexpr int kItemIdLimit = 26000;
constexpr int kPremiumModeList = 17442;
constexpr int kEmotionNameBytes = 64;
constexpr int kGuildMemberList = 10777;
constexpr uint32_t kLastLoginColor = 0x88FFFFFF;

// The skill windows whose rows colour what the character does not meet and show the next level.
bool IsSkillWindowList(int nListId) {
    // Both ranges include their ends and cover seven list ids each.
    return (nListId >= 10515 && nListId <= 10521) || (nListId >= 19210 && nListId <= 19216);
}

// The item a hot-key cell of a bag or item kind stands for; -1 for none.
int HotKeyItem(uint32_t dwKind, uint32_t dwValue) {
    // For this kind the value is the item id itself; one above INT32_MAX would turn negative in
    // the cast, so it names no item. For the other kind the value is tried as a special entry
    // first, where 0 means it is not one, and only then as a bag slot.
    if (dwKind == kHotKeyItem) return dwValue <= INT32_MAX ? static_cast<int>(dwValue) : -1;
    if (const int special = SpecialEntryItem(dwValue); special != 0) return special;
    // The slot value indexes the bag and its page items only; anything else names no item.
    CharacterRecord* own = g_pCharacterRecord;
    // The comparison is unsigned and comes before the cast, so a value such as 0xFFFFFFFF fails it
    // and never reaches BagSlot as a negative index.
    const ItemInstance* slot = own != nullptr && dwValue < static_cast<uint32_t>(kBagSlotsWithPages)
                                   ? BagSlot(*own, static_cast<int>(dwValue))
                                   : nullptr;
    return slot != nullptr ? slot->wItemId : -1;
}

void HideMainLines() {
    HideLines(g_Tooltip);
}

// Name, type line and description of an item id in the main set; sized by rule 3.
void ItemDescriptionTooltip(int nItemId, uint32_t dwNameColor, bool bSetPanel, JFieldSceneAB& world) {
    // The lines are hidden before the lookup, so an unknown id leaves no text of the previous
    // tooltip behind.
    HideMainLines();
    const ItemRecord* item = game_tables::FindItem(nItemId);
    if (item == nullptr) return;
    char name[kTooltipNameBytes];
    GetItemDisplayName(nItemId, name, sizeof(name));
    WriteTitle(g_Tooltip, name, dwNameColor);
    if (bSetPanel && item->nSetFlag != 0 && item->nField448 != -1)
        world.ShowSetItemPanel(nItemId, dwNameColor, 0, kMainSet);
    int n = 1;
    if (item->sKind != 10) n = TypeLine(g_Tooltip, n, FieldText(item->szSecondName).c_str(), dwNameColor);
    n = AddItemDescriptionLines(static_cast<int16_t>(nItemId), n);
    SizeByRule3(g_Tooltip, n);
}

void SkillRowTooltip(const SListBoxSkillItem& row, int nListId) {
    const bool window_list = IsSkillWindowList(nListId);
    // Consecutive ids are consecutive levels of a skill, so a row in this mode describes the
    // record after its own: with m_sSkillId 120 the tooltip shows 121.
    const int id = row.m_byMode == kSkillResetHigher ? row.m_sSkillId + 1 : row.m_sSkillId;
    HideMainLines();
    if (id < 0 && window_list) {
        if (g_Tooltip.pPanel != nullptr) g_Tooltip.pPanel->Show(0);
        return;
    }
    const SkillRecord* skill = game_tables::FindSkill(id);
    if (skill == nullptr) return;
    WriteTitle(g_Tooltip, FieldText(skill->szName).c_str(), kSkillNameColor);
    int n = TypeLine(g_Tooltip, 1, FieldText(skill->szFirstName).c_str(), kSkillNameColor);
    n = AddSkillTooltipLines(static_cast<int16_t>(id), n, window_list ? 1 : 0);
    if (window_list) {
        // The bound keeps id + 1 within 11999, the last id looked up.
        const SkillRecord* next = id < kLastSkillId ? game_tables::FindSkill(id + 1) : nullptr;
        const bool no_next = row.m_byMode == kSkillResetLower || row.m_byMode == kSkillResetHigher;
        // The next record counts as the next level only if it shares nField0 with this one;
        // otherwise id + 1 already belongs to something else. The level must also be below both
        // its maximum and 16, so level 15 of 20 shows the next level and level 16 does not.
        if (next != nullptr && skill->nLevel < skill->nMaxLevel && skill->nLevel < 16 &&
            next->nField0 == skill->nField0 && !no_next) {
            // Skips one line, which stays hidden and leaves a gap above the next level's heading.
            ++n;
            n = WriteLine(g_Tooltip, n, StrDef(147), kRed);
            n = AddSkillTooltipLines(static_cast<int16_t>(id + 1), n, 1);
        }
    }
    n = WriteLine(g_Tooltip, n, " ", kWhite);
    if (window_list && row.m_byMode == kSkillTrainerLine) {
        char digits[24], grouped[40], text[kTooltipTextBytes];
        std::snprintf(digits, sizeof(digits), "%d", skill->nReqValue64);
        FormatThousands(digits, grouped, sizeof(grouped));
        std::snprintf(text, sizeof(text), "%s : %s", StrDef(274), grouped);
        const CharacterRecord* own = g_pCharacterRecord;
        const int64_t money = own != nullptr ? own->llMoney : 0;
        // The integer division exempts classes 90 to 99 from the money check. Money equal to the
        // price is enough, and without a character record money counts as 0, so any price above 0
        // turns red.
        const bool short_of_money = skill->nClass / 10 != 9 && money < skill->nReqValue64;
        n = WriteLine(g_Tooltip, n, text, short_of_money ? kRed : kSkillPriceColor);
    }
    if (window_list)
        SizePanel(g_Tooltip, n, FitWidth(g_Tooltip, n, 30, false));
    else
        SizeByRule3(g_Tooltip, n);
}

// A guild member row: nothing while the member is online, else when it last left the game.
void GuildMemberTooltip(const SControl& source) {
    const auto* row = dynamic_cast<const SListBoxGuildItem*>(&source);
    // The index is checked against the member count before it is used, because the row only points
    // into a shared array of entries.
    if (row == nullptr || row->m_pEntries == nullptr || row->m_sIndex < 0 ||
        row->m_sIndex >= kGuildMemberCount)
        return;
    const GuildMemberEntry& member = row->m_pEntries[row->m_sIndex];
    if (member.cOnline >= 1) {
        if (g_Tooltip.pPanel != nullptr) g_Tooltip.pPanel->Show(0);
        return;
    }
    HideMainLines();
    WriteTitle(g_Tooltip, StrDef(1386), kSkillNameColor);
    int n = BlankLine(g_Tooltip, 1);
    // A time before the epoch does not convert to a calendar date.
    if (const int64_t seconds = member.nLogoutValue; seconds > 0) {
        // tm_year counts from 1900 and tm_mon from 0, hence the additions: 124 and 0 print as
        // 2024/01.
        const std::tm t = EditionLocalTime(&seconds);
        char text[kTooltipTextBytes];
        std::snprintf(text, sizeof(text), "%s : %d/%02d/%02d", StrDef(1387), t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday);
        n = WriteLine(g_Tooltip, n, text, kLastLoginColor);
        std::snprintf(text, sizeof(text), "%s : %02d:%02d", StrDef(1388), t.tm_hour, t.tm_min);
        n = WriteLine(g_Tooltip, n, text, kLastLoginColor);
    } else {
        n = WriteLine(g_Tooltip, n, StrDef(276), kLastLoginColor);
    }
    SizeByRule3(g_Tooltip, n);
}

}  // namespace

// Dispatches on m_nKind, and each cast is checked, so a row whose class does not fit its kind adds
// no text. nSet selects the line set that is reset and is passed on to FillItemTooltip; the skill,
// hot-key and emotion builders write to g_Tooltip whatever its value.
void JFieldSceneAB::ShowControlTooltip(SControl* pSource, int nOwnerId, int nExtra, int nSet) {
    if (pSource == nullptr) return;
    PutLinesAt(Panel(nSet), kLineX);
    g_bTooltip2Shown = 0;
    // Only a new main tooltip closes the comparison panel; filling another set leaves it open.
    if (nSet == kMainSet && g_CompareTooltip.pPanel != nullptr) g_CompareTooltip.pPanel->Show(0);
    switch (pSource->m_nKind) {
        case kControlKindIconRow:
        case kControlKindAuctionRow:
        case kControlKindSaleRow:
        case kControlKindLinkedChatRow:
        case kControlKindPuzzleRow:
            g_nTooltipLastPremiumKey = -1;
            FillItemTooltip(*this, pSource, nOwnerId, nExtra, nSet);
            return;
        case kControlKindSkillRow:
            g_nTooltipLastPremiumKey = -1;
            if (const auto* row = dynamic_cast<const SListBoxSkillItem*>(pSource))
                SkillRowTooltip(*row, nOwnerId);
            return;
        case kControlKindHotKeyRow: {
            g_nTooltipLastPremiumKey = -1;
            const auto* row = dynamic_cast<const SListBoxHotKeyItem*>(pSource);
            if (row == nullptr) return;
            if (row->m_dwKind == kHotKeyBagItem || row->m_dwKind == kHotKeyItem) {
                const int item = HotKeyItem(row->m_dwKind, row->m_dwId);
                // HotKeyItem gives -1 when the cell names no item. The limit itself is accepted,
                // so 26000 still goes to the lookup.
                if (item < 0 || item > kItemIdLimit) {
                    HideMainLines();
                    return;
                }
                ItemDescriptionTooltip(item, kHotKeyNameColor, false, *this);
            } else if (row->m_dwKind == kHotKeySkill) {
                // The mask clears the top bit so that the id cannot turn negative: 0x80000005
                // becomes 5.
                ShowSkillRecordTooltip(static_cast<int>(row->m_dwId & INT32_MAX));
            } else if (row->m_dwKind == kHotKeyAction) {
                ShowEmotionTooltip(static_cast<int>(row->m_dwId & INT32_MAX));
            }
            return;
        }
        case kControlKindMountHotKeyRow:
            g_nTooltipLastPremiumKey = -1;
            if (const auto* row = dynamic_cast<const SListBoxMountHotKeyItem*>(pSource))
                ShowSkillRecordTooltip(row->m_sSkillId);
            return;
        case kControlKindPartyRow:
            g_nTooltipLastPremiumKey = -1;
            // For party rows the owner argument carries the skill id, not the id of a list.
            ShowSkillRecordTooltip(nOwnerId);
            return;
        case kControlKindEmotionRow:
            g_nTooltipLastPremiumKey = -1;
            if (const auto* row = dynamic_cast<const SListBoxEmotionItem*>(pSource))
                ShowEmotionTooltip(row->m_sGesture);
            return;
        case kControlKindPremiumRow:
        case kControlKindPremiumRow2: {
            const auto* row = dynamic_cast<const SListBoxPremiumItem*>(pSource);
            if (row == nullptr) return;
            // Lists other than 17442 use mode 1. In 17442 the record decides: 2 when byField2 is
            // non-zero, otherwise 0, which also covers an entry with no record.
            int mode = 1;
            if (nOwnerId == kPremiumModeList) {
                const PremiumItemRecord* record = game_tables::FindPremiumItem(row->m_nEntry);
                mode = record != nullptr && record->byField2 != 0 ? 2 : 0;
            }
            ShowPremiumItemTooltip(row->m_nEntry, mode);
            return;
        }
        case kControlKindRelicRow:
            if (const auto* row = dynamic_cast<const SListBoxReliqueItem*>(pSource))
                ShowRelicTooltip(row->m_sUpgradeIndex, row->m_sItemId);
            return;
        case kControlKindListRow:
            // Plain list rows carry no content type of their own, so the owning list decides how a
            // row is read.
            if (nOwnerId == kGuildMemberList) {
                GuildMemberTooltip(*pSource);
                return;
            }
            // The item lists name their rows by item id.
            if ((nOwnerId == 19508 || nOwnerId == 19712) && pSource->m_nId >= 1) {
                const ItemRecord* item = game_tables::FindItem(pSource->m_nId);
                if (item != nullptr)
                    ItemDescriptionTooltip(pSource->m_nId, GradeColor(item->byGrade), true, *this);
            }
            return;
        case kControlKindNaviRow:
            // The cast decides here: only a title row fills a tooltip, and its title and level
            // come from the row itself.
            if (const auto* row = dynamic_cast<const SListBoxTitleListItem*>(pSource))
                FillTitleTooltip(row->m_sTitle, row->m_cLevel);
            return;
        default:
            return;
    }
}

// Returns at once while the same skill stays under the cursor. The id is stored before the lookup,
// so an unknown id is not searched for again either, and the old lines remain because they are
// hidden only after a record is found. ShowEmotionTooltip sets the stored id to -1 when it
// overwrites the lines, so the same skill is built anew afterwards.
void JFieldSceneAB::ShowSkillRecordTooltip(int nSkillId) {
    if (nSkillId == g_nTooltipLastSkillId) return;
    g_nTooltipLastSkillId = nSkillId;
    const SkillRecord* skill = nSkillId <= kLastSkillId ? game_tables::FindSkill(nSkillId) : nullptr;
    if (skill == nullptr) return;
    HideMainLines();
    WriteTitle(g_Tooltip, FieldText(skill->szName).c_str(), kSkillNameColor);
    int n = TypeLine(g_Tooltip, 1, FieldText(skill->szFirstName).c_str(), kSkillNameColor);
    // Records of class 0 get no level line.
    if (skill->nClass != 0) {
        char text[kTooltipTextBytes];
        std::snprintf(text, sizeof(text), "%s : %d", StrDef(273), skill->nLevel);
        n = WriteLine(g_Tooltip, n, text, kWhite);
    }
    n = AddSkillTooltipLines(static_cast<int16_t>(nSkillId), n, 0);
    SizeByRule3(g_Tooltip, n);
    g_Tooltip.nDecorationRow = -1;
    g_nTooltipLastItemId = -1;
    g_nTooltipLastPremiumKey = -1;
    g_bTooltip2Shown = 0;
}

void JFieldSceneAB::ShowEmotionTooltip(int nIndex) {
    const ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr || nIndex < 0 || nIndex >= kEmotionCount) return;
    // The keyword field holds the name in its first 64 bytes and the description after it.
    const char* keyword = manager->m_Emotion[nIndex].szKeyword;
    const size_t field = sizeof(manager->m_Emotion[nIndex].szKeyword);
    HideMainLines();
    const std::string name(keyword, strnlen(keyword, kEmotionNameBytes));
    WriteTitle(g_Tooltip, name.c_str(), kHotKeyNameColor);
    const char* rest = keyword + kEmotionNameBytes;
    const std::string description(rest, strnlen(rest, field - kEmotionNameBytes));
    const int n = WriteCutLines(g_Tooltip, 1, description.c_str(), kPieceBytes, kDescriptionColor);
    g_Tooltip.nDecorationRow = -1;
    g_nTooltipLastSkillId = -1;
    g_nTooltipLastItemId = -1;
    g_nTooltipLastPremiumKey = -1;
    SizeByRule3(g_Tooltip, n);
}

void JFieldSceneAB::ShowHelpTooltip() {
    constexpr int kHelpLines = 7;
    constexpr int16_t kHelpLineX = 30;
    HideMainLines();
    WriteTitle(g_Tooltip, StrDef(1950), kHelpTitleColor);
    for (int k = 2; k < kHelpLines; ++k) {
        if (SText* line = g_Tooltip.pLines[k]) {
            line->SetPosition(kHelpLineX, line->m_sY);
            line->m_Font.nLineMode = 0;
        }
        WriteLine(g_Tooltip, k, StrDef(1949 + k), kWhite);
    }
    const int width = FitWidth(g_Tooltip, kHelpLines, 60, false);
    SizePanel(g_Tooltip, kHelpLines, width);
    // Runs after SizePanel so that the fixed height of 113 replaces the computed one, while the
    // fitted width is kept.
    if (g_Tooltip.pPanel != nullptr) g_Tooltip.pPanel->SetSize(static_cast<int16_t>(width), 113);
    g_bTooltip2Shown = 0;
    for (SPanel* bar : g_pTooltipBars) {
        if (bar != nullptr) bar->Show(0);
    }
    PlaceTooltipAtCursor();
}
