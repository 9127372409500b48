// The controls of the special skill window 10017 and of its slot panel 10654: the four page tabs,
// a press on a learned special skill (asked as request 11 when the guild rank allows it) and a
// click on a running special slot (its timed action or its confirmation).
#include <cstdint>

#include "data/character_record.h"
#include "data/skill_record.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

using S = JFieldScene;

constexpr int kFirstTab = 10020;
constexpr int kFirstList = 10024;
constexpr int kPages = 4;
constexpr int kRowsPerPage = 7;
constexpr int kMenuLockText = 2130;
constexpr int kNoRightText = 726;
constexpr uint32_t kGreyRow = 0xFFAAAAAA;
constexpr int kSkillRequest = 11;
constexpr int kMasterRank = 4;
constexpr int kUseRight = 2;
constexpr int kTimedSkill = 4849;
constexpr int kTimedSkillMs = 4000;
constexpr int kPassiveKind = 5;
constexpr int kSlotPurpose = 15458;
constexpr int kSlotRows = 6;
constexpr int kOfferWindows[] = {9825, 9841};
constexpr int kInertSlotSkills[] = {6600, 6601, 6602, 6648};

// Guards the index into m_GuildMembers. An index below 0 or at kGuildMemberCount and above means
// there is no own entry, and OwnRank then answers -1, which can't equal kMasterRank.
bool OwnMemberKnown(const S& s) {
    return s.m_nOwnGuildMemberIndex >= 0 && s.m_nOwnGuildMemberIndex < kGuildMemberCount;
}

int OwnRank(const S& s) {
    return OwnMemberKnown(s) ? s.m_GuildMembers[s.m_nOwnGuildMemberIndex].cRank : -1;
}

// The skill of a row of a page's list, 0 for none.
int RowSkill(S& s, int nPage, int nRow) {
    SListBox* list = control_events::ListById(s, kFirstList + nPage);
    // The row is checked against the list's own count before GetItem is called, and the cast below
    // turns a row of another item type into 0 as well.
    if (list == nullptr || nRow < 0 || nRow >= list->m_sCount) return 0;
    const auto* row = dynamic_cast<const SListBoxSkillItem*>(list->GetItem(nRow));
    return row != nullptr ? row->m_sSkillId : 0;
}

bool OwnBusy(const S& s) {
    return s.m_pMyHuman != nullptr && s.m_pMyHuman->m_bBusy.load(std::memory_order_acquire) != 0;
}

}  // namespace

void JFieldSceneB::SetControlEnabledLook(SControl* pControl, int bEnabled) {
    auto* text = dynamic_cast<SText*>(pControl);
    if (text == nullptr) return;
    text->SetColor(bEnabled != 0 ? 0xFFFFFFFF : 0xFF666666);
    text->SetBackgroundColor(bEnabled != 0 ? 0xAAAAAAAA : 0xAA888888);
}

int JFieldScene::SelectSpecialSkillPage(int nPage) {
    // Every page is switched off before one is switched on, so at most one list stays visible. A
    // page outside 0..3 leaves all four tabs grey and their lists hidden.
    for (int k = 0; k < kPages; ++k) {
        SetControlEnabledLook(ControlById(kFirstTab + k), 0);
        field_ui::Show(ControlById(kFirstList + k), 0);
    }
    if (nPage < 0 || nPage >= kPages) return 1;
    SetControlEnabledLook(ControlById(kFirstTab + nPage), 1);
    field_ui::Show(ControlById(kFirstList + nPage), 1);
    return 1;
}

int JFieldScene::OnSpecialSkillRow(int nPage, int nRow) {
    if (m_bActionLockBuff != 0) {
        ShowNoticeText(kMenuLockText);
        return 1;
    }
    if (!OwnMemberKnown(*this)) return 1;
    // Rank 4 passes without a look at its rights; another rank needs right 2. A refusal is told
    // twice, as a notice and as a grey system row.
    if (OwnRank(*this) != kMasterRank && HasGuildRight(kUseRight) == 0) {
        ShowNoticeText(kNoRightText);
        AddSystemRow(StrDef(kNoRightText), kGreyRow);
        return 1;
    }
    if (nPage < 0 || nPage >= kPages || nRow < 0 || nRow >= kRowsPerPage) return 1;
    // Goes on only when the list's last action was a left press; other list actions end here,
    // before the held icon is touched.
    if (control_events::LastListAction(*this, kFirstList + nPage) != control_events::kListLeftDown) return 1;
    // The held icon is dropped before the remaining checks, so it is gone even when the press ends
    // up asking nothing.
    DropHeldIcon();
    // With one of these windows open the press returns 0, the only path here that does not return
    // 1.
    for (int id : kOfferWindows)
        if (IsControlShown(id)) return 0;
    if (OwnBusy(*this)) return 1;
    const int skillId = RowSkill(*this, nPage, nRow);
    const SkillRecord* skill = game_tables::FindSkill(skillId);
    // Ends without a request for an id that has no record and for a skill whose first passive
    // ability is set.
    if (skill == nullptr || skill->nPassiveAbility[0] != 0) return 1;
    if (OwnRecord().nHP < 1 || m_bTimedPromptActive != 0) return 1;
    control_events::OpenRequest(*this, kSkillRequest, skillId, 0);
    return 1;
}

int JFieldScene::OnSpecialSlotRow(int nRow) {
    // Only rank 4 gets through. Right 2, which is enough for a press on a learned skill, does not
    // help here.
    if (OwnRank(*this) != kMasterRank || nRow < 0 || nRow >= kSlotRows) return 1;
    const int skillId = m_sSpecialSlotIds[nRow];
    const SkillRecord* skill = game_tables::FindSkill(skillId);
    if (skill == nullptr || skill->nField216 != 0 || skill->nField224 == kPassiveKind) return 1;
    for (int inert : kInertSlotSkills)
        if (skillId == inert) return 1;
    if (skillId == kTimedSkill) {
        // This skill skips the confirmation box: 4000 ms run in the progress window first, and the
        // request carrying 4849 goes out when they are over.
        StartTimedAction(kTimedSkill, kTimedSkillMs, 0, 0);
        return 1;
    }
    control_events::OpenMessageBox(*this, kSlotPurpose, StrDef(1427), StrDef(1428), 0xFFFFFFFF, StrDef(1429));
    // The box is opened first and given the skill id afterwards, so that its answer can be tied to
    // the slot's skill. The pointer is checked because the box may not exist.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = skillId;
    return 1;
}
