// The three skill lists filled from the learned-skill bits: the skill window (the highest learned
// rank of each chain, by tab), an NPC trainer's list (the next rank of each offered chain, red when
// it cannot be learned yet) and the skill-reset window over its working copy of the bits.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/abilities.h"
#include "data/skill_record.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/service_window_messages.h"
#include "field/ui/interface_binding.h"
#include "frame/object_manager.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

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

// Adds a row to the list, which owns it from then on; a list that refuses it leaves it deleted.
void AddRow(SListBox* pList, SListBoxSkillItem* pRow) {
    if (pList == nullptr || pList->AddItem(pRow) == 0) delete pRow;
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

void JFieldSceneAB::RefreshSkillTrainerList() {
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
