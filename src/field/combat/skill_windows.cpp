// The skill lists filled from the learned-skill bits: the skill window (the highest learned rank of
// each chain, by tab), an NPC trainer's list (the next rank of each offered chain, red when it cannot
// be learned yet), the skill-reset window over its working copy of the bits; and the special skills:
// the book's next levels, window 10017's learned special skills with the points and the total, and
// the panel of the six running special slots, ordered by their end, with its tooltip.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/abilities.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/social_records.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/service_window_messages.h"
#include "field/ui/interface_binding.h"
#include "ui/scontrol_container.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

using namespace field_rules;

namespace {

constexpr int kChainLength = 16;
constexpr int kLastChainStart = 945;
constexpr int16_t kRowWidth = 236;
constexpr int16_t kResetRowWidth = 55;
constexpr int kTrainerKindGuild = 14;
constexpr int kResetEntries = 40;
constexpr int kResetRowsPerList = 6;
constexpr int kResetLists = 7;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kPassiveColour = 0xAA505050;
constexpr int kPassiveKind = 1;
constexpr int kLearnedBits = 120;

// The skill window's list for a chain starting at bit n.
int SkillWindowList(int n) {
    if (n <= 96) return 4;
    if (n <= 192) return 0;
    if (n <= 288) return 1;
    if (n <= 384) return 2;
    if (n <= 480) return 3;
    if (n <= 576) return 5;
    if (n <= 672) return 6;
    if (n <= 768) return 7;
    return 4;
}

// The trainer's list for a skill's place (id mod 960) in its family.
int TrainerList(int nPlace) {
    if (nPlace <= 192) return 0;
    if (nPlace > 768) return 0;
    return (nPlace - 1) / 96 - 1;
}

// Adds a row to the list, which owns it from then on (even when it refuses it).
void AddRow(SListBox* pList, SListBoxSkillItem* pRow) {
    if (pList != nullptr)
        pList->AddItem(pRow);
    else
        delete pRow;
}

void SetNumber(SControl* pLabel, int nValue) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    field_ui::SetText(pLabel, text);
}

// The learned ranks of the chain holding skill id `nId`, counted in the bits by place.
int LearnedRanks(const uint8_t* pBits, int nId, int* pStart) {
    const int start = (nId / kChainLength) * kChainLength + 1;
    if (pStart != nullptr) *pStart = start;
    const int place = start % kSkillsPerFamily;
    return place >= 1 ? BASE_CountBitRun16(pBits, kLearnedBits, place) : 0;
}

// The class code fits the character: same family, and not above its class byte.
bool ClassFits(const SkillRecord& skill, const CharacterRecord& record) {
    return skill.nClass / 10 == record.cClass / 10 && skill.nClass <= record.cClass;
}

constexpr int kSpecialBits = (kLastSpecialSkill - kFirstSpecialSkill + 1);
constexpr int kBookLimit = 16;
constexpr int kWindowLimit = 7;
constexpr int kSpecialSkills = kSpecialBits / kSpecialLevels;
constexpr int kMenuLockText = 2130;
constexpr int kSlotRowHeight = 27;
constexpr int kSlotAreaTop = 16;
constexpr int kSlotAreaWidth = 81;
constexpr int kSlotAreaHeight = 324;

// The number of consecutive learned levels from the first level of the skill `nSkillId` belongs
// to, at most `nLimit`; the run ends with the learned bits.
int SpecialLevel(const uint8_t (&bits)[32], int nSkillId, int nLimit) {
    const int first = (nSkillId - kFirstSpecialSkill) & ~(kSpecialLevels - 1);
    int level = 0;
    for (int bit = first; bit >= 0 && bit < kSpecialBits && level < nLimit; ++bit, ++level) {
        if ((bits[bit / 8] & (1 << (bit % 8))) == 0) break;
    }
    return level;
}

bool IsSpecialSkill(int nId) {
    return nId >= kFirstSpecialSkill && nId <= kLastSpecialSkill;
}

// The book's list for a skill of tab code `nTab` with `nListed` skills listed before it.
int BookList(int nTab, int nListed) {
    if (nListed <= 5 && nTab == 91) return 0;
    if (nTab == 92) return nListed <= 11 ? 1 : 5;
    if (nTab == 93) return 2;
    if (nListed >= 18 && nListed <= 23) return 3;
    if (nListed >= 24 && nListed <= 29) return 4;
    return 5;
}

// Window 10017's list for a special skill's first level.
int LearnedList(int nFirstId) {
    if (nFirstId <= 7343) return 0;
    if (nFirstId <= 7391) return 1;
    if (nFirstId <= 7439) return 2;
    return 3;
}

struct SlotColours {
    uint32_t dwText;
    uint32_t dwShade;
};

SlotColours ColoursOfKind(int nKind) {
    if (nKind >= 2 && nKind <= 4) return {0xFFFF0000, 0xFFD26565};
    if (nKind == 5) return {0xFFAA00FF, 0xFFAF54DC};
    if (nKind < 2) return {0xFFFFFFFF, 0xFFCCCCCC};
    return {0xFFAAFFAA, 0xFF88AA88};
}

}  // namespace

void JFieldSceneAB::RefreshSkillList(int) {
    for (SListBox* list : m_pSkillLists) {
        if (list != nullptr) list->Clear();
    }
    const CharacterRecord& record = OwnRecord();
    const int base = (record.cClass / 10) * kSkillsPerFamily;
    for (int n = 1; n <= kLastChainStart; n += kChainLength) {
        const int learned = BASE_CountBitRun16(record.LearnedSkillBits, kLearnedBits, n);
        if (learned < 1) continue;
        const int list = SkillWindowList(n);
        AddRow(m_pSkillLists[list],
               new SListBoxSkillItem(base + n + learned - 1, kSkillListLine, list, kRowWidth));
    }
    SetNumber(m_pSkillPointText, record.sSkillPoints);
}

void JFieldSceneB::RefreshSkillTrainerList() {
    for (SListBox* list : m_pSkillTrainerLists) {
        if (list != nullptr) list->Clear();
    }
    // The trainer's offer is the NPC menu message the whole scene keeps.
    const auto* scene = dynamic_cast<const JFieldScene*>(this);
    if (scene == nullptr) return;
    static_assert(sizeof(scene->m_NpcMenuRecord) >= sizeof(MSG_NpcMenu));
    MSG_NpcMenu menu;
    std::memcpy(&menu, scene->m_NpcMenuRecord, sizeof(menu));
    const CharacterRecord& record = OwnRecord();
    uint8_t bits[kLearnedBits] = {};
    if (menu.wMenuKind == kTrainerKindGuild && g_pObjectManager != nullptr)
        std::copy(std::begin(g_pObjectManager->m_InGameBlock), std::end(g_pObjectManager->m_InGameBlock),
                  bits);
    else
        std::copy(std::begin(record.LearnedSkillBits), std::end(record.LearnedSkillBits), bits);
    for (int16_t offered : menu.sEntries) {
        if (offered <= 0) continue;
        int start = 0;
        const int learned = LearnedRanks(bits, offered, &start);
        const SkillRecord* chain = game_tables::FindSkill(start);
        if (chain == nullptr || chain->nMaxLevel <= learned) continue;
        const int next = offered + learned;
        const SkillRecord* skill = game_tables::FindSkill(next);
        const int list = TrainerList(next % kSkillsPerFamily);
        auto* row = new SListBoxSkillItem(next, kSkillTrainerLine, list, kRowWidth);
        if (skill != nullptr) {
            const bool refused = skill->nReqLevel - 1 > record.sLevel ||
                                 int64_t{skill->nReqValue64} > record.llMoney ||
                                 skill->nReqValue > record.sSkillPoints || !ClassFits(*skill, record);
            if (refused) field_ui::SetColour(row, kRed);
        }
        AddRow(m_pSkillTrainerLists[list], row);
    }
}

int JFieldSceneAB::RefreshSkillResetWindow() {
    SControl* label = m_pSkillResetExtra;
    if (m_pSkillResetWnd == nullptr || label == nullptr) return 1;
    SListBox* lists[kResetLists] = {};
    for (int k = 0; k < kResetLists; ++k) {
        lists[k] = dynamic_cast<SListBox*>(m_pSkillResetControls[k]);
        if (lists[k] != nullptr) {
            lists[k]->Clear();
            lists[k]->Show(0);
        }
    }
    m_sSkillResetRanks = 0;
    const CharacterRecord& record = OwnRecord();
    for (int i = 0; i < kResetEntries; ++i) {
        SListBox* list = lists[i / kResetRowsPerList];
        const int chain = m_sSkillResetChains[i];
        if (chain <= 0) {
            AddRow(list, new SListBoxSkillItem(-1, kSkillResetHigher, 2 * i, kResetRowWidth));
            field_ui::Show(m_pSkillResetRowsA[i], 0);
            field_ui::Show(m_pSkillResetRowsB[i], 0);
            continue;
        }
        int start = 0;
        const int learned = LearnedRanks(m_SkillResetBits, chain, &start);
        const int next = chain + learned;
        const SkillRecord* nextRecord = game_tables::FindSkill(next);
        int shown = next;
        int tested = next;
        uint8_t mode = kSkillResetLower;
        if (nextRecord == nullptr || nextRecord->nMaxLevel <= learned) {
            mode = kSkillResetHigher;
            shown = next - 2;
            tested = next - 1;
        } else if (next != start) {
            mode = kSkillResetNext;
            shown = tested = next - 1;
            m_sSkillResetRanks = static_cast<int16_t>(m_sSkillResetRanks + learned);
        }
        auto* row = new SListBoxSkillItem(shown, mode, 2 * i, kResetRowWidth);
        if (const SkillRecord* skill = game_tables::FindSkill(tested)) {
            if (skill->nLevel == kPassiveKind)
                field_ui::SetColour(row, kPassiveColour);
            else if (skill->nReqLevel > record.sLevel + 1 || !ClassFits(*skill, record))
                field_ui::SetColour(row, kRed);
        }
        AddRow(list, row);
        if (list != nullptr) list->Show(1);
        field_ui::Show(m_pSkillResetRowsA[i], 1);
        field_ui::Show(m_pSkillResetRowsB[i], 1);
    }
    m_sSkillResetRanks = static_cast<int16_t>(m_sSkillResetRanks - 1);
    SetNumber(label, m_sSkillResetPoints);
    return 1;
}

void JFieldScene::RefreshSpecialSkillWindow() {
    for (SListBox* list : m_pSkillTrainerLists) {
        if (list != nullptr) list->Clear();
    }
    MSG_NpcMenu menu;
    static_assert(sizeof(m_NpcMenuRecord) >= sizeof(menu));
    std::memcpy(&menu, m_NpcMenuRecord, sizeof(menu));
    // Special skills are the guild's: its level is what their required levels are compared with.
    const int specialLevel = m_GuildBlock.byLevel;
    int listed = 0;
    for (const int16_t offered : menu.sEntries) {
        if (!IsSpecialSkill(offered)) continue;
        const SkillRecord* first = game_tables::FindSkill(offered);
        if (first == nullptr) continue;
        const int level = SpecialLevel(m_GuildFlags, offered, kBookLimit);
        if (level == first->nMaxLevel) continue;
        const int next = offered + level;
        const SkillRecord* skill = game_tables::FindSkill(next);
        if (skill == nullptr) continue;
        const int list = BookList(first->nClass, listed);
        auto* row = new SListBoxSkillItem(next, kSkillTrainerLine, list, kRowWidth);
        if (specialLevel < skill->nReqLevel - 1 || m_Special.byPoints < skill->nReqValue)
            field_ui::SetColour(row, kRed);
        AddRow(m_pSkillTrainerLists[list], row);
        ++listed;
    }
}

void JFieldScene::RefreshSpecialBuffSlots() {
    SListBox* lists[4] = {};
    for (int k = 0; k < 4; ++k) {
        lists[k] = dynamic_cast<SListBox*>(m_pWnd10017Pages[k]);
        if (lists[k] != nullptr) lists[k]->Clear();
    }
    for (int n = 0; n < kSpecialSkills; ++n) {
        const int first = kFirstSpecialSkill + n * kSpecialLevels;
        const int level = SpecialLevel(m_GuildFlags, first, kWindowLimit);
        if (level < 1) continue;
        const int list = LearnedList(first);
        AddRow(lists[list], new SListBoxSkillItem(first + level - 1, kSkillSpecialLine, list, kRowWidth));
    }
    SetNumber(ControlById(10031), m_Special.nTotal);
    SetNumber(ControlById(10029), m_Special.byPoints);
}

void JFieldScene::SortSpecialSlots() {
    int order[kSpecialSlotCount];
    for (int i = 0; i < kSpecialSlotCount; ++i) order[i] = i;
    // Only a smaller first value swaps, so slots of equal ends keep their order.
    for (int pass = 0; pass < kSpecialSlotCount - 1; ++pass) {
        for (int i = 0; i + 1 < kSpecialSlotCount - pass; ++i) {
            if (m_Special.Slots[order[i]].llExpiry < m_Special.Slots[order[i + 1]].llExpiry)
                std::swap(order[i], order[i + 1]);
        }
    }
    bool any = false;
    for (int i = 0; i < kSpecialSlotCount; ++i) {
        const SpecialSlot& slot = m_Special.Slots[order[i]];
        m_SpecialSlotOrder[i] = static_cast<uint8_t>(order[i]);
        SControl* icon = m_pSpecialSlots[0][i];
        SControl* text = m_pSpecialSlots[2][i];
        const SkillRecord* skill = slot.sSkillId != 0 ? game_tables::FindSkill(slot.sSkillId) : nullptr;
        if (skill == nullptr) {
            field_ui::Show(icon, 0);
            field_ui::Show(text, 0);
            m_sSpecialSlotIds[i] = 0;
            continue;
        }
        any = true;
        field_ui::Show(icon, 1);
        field_ui::Show(text, 1);
        field_ui::SetFrame(icon, skill->nField0);
        const SlotColours colours = ColoursOfKind(skill->nField224);
        if (auto* label = dynamic_cast<SText*>(text)) {
            label->SetColor(colours.dwText);
            label->SetBackgroundColor(colours.dwShade);
        }
        m_sSpecialSlotIds[i] = slot.sSkillId;
    }
    field_ui::Show(m_pSpecialSlotWnd, any ? 1 : 0);
}

int JFieldScene::ShowSpecialSlotTooltip(int x, int y) {
    SControl* panel = m_pSpecialSlotWnd;
    if (panel == nullptr || !panel->m_bVisible) return 0;
    int px = 0, py = 0;
    panel->GetAbsolutePosition(&px, &py);
    const int rx = x - px;
    const int ry = y - py - kSlotAreaTop;
    if (rx < 0 || rx >= kSlotAreaWidth || ry < 0 || ry >= kSlotAreaHeight) return 0;
    const int row = ry / kSlotRowHeight;
    if (row >= kSpecialSlotCount || m_sSpecialSlotIds[row] <= 0) return 0;
    ShowSkillRecordTooltip(m_sSpecialSlotIds[row]);
    PlaceTooltipAtCursor();
    return 1;
}

int JFieldScene::ToggleSpecialSkillWindow() {
    if (m_bActionLockBuff != 0) {
        ShowNoticeText(kMenuLockText);
        return 1;
    }
    SControl* window = ControlById(10017);
    if (window == nullptr) return 1;
    if (window->m_bVisible == 0) {
        window->Show(1);
        if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
    } else {
        window->Show(0);
        CloseWindow10241();
    }
    return 1;
}
