// What acts on skills without casting them: learning a skill at a trainer (the guild's too),
// moving points in the skill-reset window's working copy of the learned bits, the action buttons
// over the learned skills, and the emote panel.
#include <cstdint>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/message_types.h"
#include "data/abilities.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/object_manager_tables.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/motion_messages.h"
#include "field/windows/chat_input.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// Skill ids are grouped in sixteens and the ranks of one skill lie in consecutive ids, so this is
// both the divisor that finds a group and the limit on the bits searched in it.
constexpr int kRunLength = 16;
constexpr int kLearnedBytes = 120;
// 960 bits, so the valid bit numbers are 0 to 959.
constexpr int kLearnedBits = kLearnedBytes * 8;
constexpr int kGuildTrainer = 14;
// The comparison refuses this rank itself as well, so a guild member needs rank 4 or higher to
// learn.
constexpr int kLowestLearningRank = 3;
constexpr int kRequestGuildSkill = 15455;
constexpr int kPurposeLearnSkill = 10244;
constexpr int kTextLearnCaption = 57;
constexpr int kTextRankTooLow = 1393;
constexpr int kTextNoMoney = 913;
constexpr int kTextNoPoints = 942;
constexpr int kTextLevelTooLow = 943;
constexpr int kTextWrongClass = 1050;
constexpr int kTextCannotRemove = 1148;
constexpr int kTextAtMaximum = 1149;
constexpr int kTextMountWorn = 1359;
constexpr int kUnremovablePlace = 97;
constexpr int kTimedSkill = 4849;
constexpr int kTimedSkillLength = 4000;
constexpr int kActionButtons = 36;
constexpr int kLearnedListRows = 20;
constexpr int kLearnedLists = 3;
constexpr int kEquipSlotMountItem = 9;
constexpr int kMountSkills = 2;
constexpr int kEmotionPanel = 16644;
constexpr int kMotionWithValue = 65;
constexpr int kEquipSlotMount = 6;
constexpr int kMountKind = 1019;
constexpr int kEmoteDrag = kDragRowIcon;

// Bits count from the lowest of each byte: bit 33 is bit 1 of byte 4. A number outside the 960
// bits reads as not learned, so callers need no range check before asking.
bool TestBit(const uint8_t* pBits, int nBit) {
    return nBit >= 0 && nBit < kLearnedBits && (pBits[nBit / 8] & (1 << (nBit % 8))) != 0;
}

// The first bit of skill b's run of learned ranks.
int RunStart(int nSkill) {
    // Each id of a group leads to the same start: ids 32 to 47 give 33 before the remainder is
    // taken. The remainder turns a full skill id into a bit number within its family.
    return ((nSkill / kRunLength) * kRunLength + 1) % field_rules::kSkillsPerFamily;
}

// The ranks learned of skill b's run; the run ends with the bits.
int LearnedRanks(const uint8_t* pBits, int nSkill) {
    // A start below 1 counts as no ranks, and the bits are not read.
    const int start = RunStart(nSkill);
    return start >= 1 ? BASE_CountBitRun16(pBits, kLearnedBytes, start) : 0;
}

// The tens digit must match and the units digit must be reached. A skill of class 12 fits
// characters of class 12 to 19, but neither 11 nor 22.
bool ClassFits(const SkillRecord& skill, const CharacterRecord& record) {
    return skill.nClass / 10 == record.cClass / 10 && skill.nClass <= record.cClass;
}

// Finds the skill record behind a list row. A missing list, a row out of range or a row of another
// type gives null and leaves the outputs alone, so callers set them to zero first. An id without a
// record also gives null, but by then the outputs are written.
const SkillRecord* RowSkill(SListBox* pList, int nRow, int* pSkillId, int* pMode = nullptr) {
    if (pList == nullptr || nRow < 0 || nRow >= pList->m_sCount) return nullptr;
    auto* row = dynamic_cast<SListBoxSkillItem*>(pList->GetItem(nRow));
    if (row == nullptr) return nullptr;
    *pSkillId = row->m_sSkillId;
    if (pMode != nullptr) *pMode = row->m_byMode;
    return game_tables::FindSkill(row->m_sSkillId);
}

// The reset window's list and row of a point control, from the first control of its range.
bool PointRow(S& s, int nControlId, int nFirst, int nLists, SListBox** pList, int* pRow) {
    // Control ids run six to a list, so an index of 8 means list 1, row 2. An index outside the
    // range is refused before it can reach the control array.
    const int index = nControlId - nFirst;
    if (index < 0 || index >= nLists * 6) return false;
    *pList = dynamic_cast<SListBox*>(s.m_pSkillResetControls[index / 6]);
    *pRow = index % 6;
    return *pList != nullptr;
}

// The window has two sets of controls, and the id alone tells which: ids from the newer start
// upward belong to seven lists, lower ones to four. The newer add range covers 19236 to 19277 and
// ends just before the remove range at 19278.
bool ResetPointRow(S& s, int nControlId, bool bAdd, SListBox** pList, int* pRow) {
    const int older = bAdd ? 18217 : 18256;
    const int newer = bAdd ? 19236 : 19278;
    return nControlId >= newer ? PointRow(s, nControlId, newer, 7, pList, pRow)
                               : PointRow(s, nControlId, older, 4, pList, pRow);
}

}  // namespace

// Handles a press on a trainer's row, where the event code is the row number. Guild skills are
// checked against the member's rank and the guild's points; a character's own skills against
// money, points, level and class. The character's bits and money are not changed here.
int JFieldSceneAB::AskLearnSkill(int nEventCode) {
    SListBox* list = nullptr;
    // The first visible list is the one the event belongs to; with none visible the lookup below
    // gets null and ends the call.
    for (SListBox* candidate : m_pSkillTrainerLists) {
        if (candidate != nullptr && candidate->m_bVisible != 0) {
            list = candidate;
            break;
        }
    }
    int id = 0;
    const SkillRecord* skill = RowSkill(list, nEventCode, &id);
    // A found skill proves the list is not null, so its button state may be read. Events other
    // than the left press do nothing.
    if (skill == nullptr || list->m_nButtonState != kListLeftDown) return 1;
    const CharacterRecord& record = OwnRecord();
    if (m_cNpcMenuKind == kGuildTrainer) {
        const int place = m_nOwnGuildMemberIndex;
        // An index outside the member table gives rank 0, which the next test refuses.
        const int rank = place >= 0 && place < kGuildMemberCount ? m_GuildMembers[place].cRank : 0;
        if (rank <= kLowestLearningRank) {
            ShowNoticeText(kTextRankTooLow);
            AddSystemRow(StrDef(kTextRankTooLow));
            return 1;
        }
        const uint8_t* bits = g_pObjectManager != nullptr ? g_pObjectManager->m_InGameBlock : nullptr;
        const int learned =
            bits != nullptr ? BASE_CountBitRun16(bits, sizeof(g_pObjectManager->m_InGameBlock), RunStart(id))
                            : 0;
        const SkillRecord* first = game_tables::FindSkill(RunStart(id));
        // The maximum comes from the first record of the run, not from the clicked row. A guild
        // skill already there ends the call without a notice.
        if (first != nullptr && learned >= first->nMaxLevel) return 1;
        if (m_GuildBlock.nPoints < skill->nReqValue) {
            ShowNoticeText(kTextNoPoints);
            return 1;
        }
        OpenRequest(*this, kRequestGuildSkill, id, m_nTalkNpcId);
        return 1;
    }
    // The order decides which notice appears, since only the first failed condition is told:
    // someone short of both money and level hears about the money.
    if (int64_t{skill->nReqValue64} > record.llMoney) {
        ShowNoticeText(kTextNoMoney);
    } else if (skill->nReqValue > record.sSkillPoints) {
        ShowNoticeText(kTextNoPoints);
    } else if (record.sLevel < skill->nReqLevel) {
        ShowNoticeText(kTextLevelTooLow);
    } else if (!ClassFits(*skill, record)) {
        ShowNoticeText(kTextWrongClass);
    } else {
        // One byte more than the record's field leaves room for a terminator when the name fills
        // it.
        char name[sizeof(skill->szName) + 1];
        CopyField(name, sizeof(name), skill->szName, sizeof(skill->szName));
        OpenMessageBox(*this, kPurposeLearnSkill, StrDef(kTextLearnCaption), name);
        // The box's texts hold only the name, so the id is stored on the box itself.
        if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = id;
    }
    return 1;
}

// Takes the top rank off a skill in the working copy and gives one point back. Nothing is sent
// from here.
int JFieldSceneAB::RemoveSkillPoint(int nControlId) {
    SListBox* list = nullptr;
    int row = 0;
    int id = 0;
    if (!ResetPointRow(*this, nControlId, false, &list, &row) || RowSkill(list, row, &id) == nullptr)
        return 1;
    const int start = RunStart(id);
    // A clear first bit means no rank is learned. Past this test at least one rank exists, so the
    // highest bit worked out below cannot fall under the start.
    if (!TestBit(m_SkillResetBits, start) || id % field_rules::kSkillsPerFamily == kUnremovablePlace) {
        ShowNoticeText(kTextCannotRemove);
        return 1;
    }
    // Clearing from the top keeps the run without gaps, which counting depends on. With start 33
    // and three ranks the highest is bit 35, bit 3 of byte 4.
    const int highest = start + LearnedRanks(m_SkillResetBits, id) - 1;
    m_SkillResetBits[highest / 8] =
        static_cast<uint8_t>(m_SkillResetBits[highest / 8] & ~(1 << (highest % 8)));
    ++m_sSkillResetPoints;
    RefreshSkillResetWindow();
    g_bTooltipShown = 0;
    return 1;
}

// Adds one rank in the working copy once maximum, points, level and class allow it. The conditions
// are read from the record of the rank to be gained, which is not always the row's own.
int JFieldSceneAB::AddSkillPoint(int nControlId) {
    SListBox* list = nullptr;
    int row = 0;
    int id = 0;
    int mode = 0;
    const SkillRecord* skill =
        ResetPointRow(*this, nControlId, true, &list, &row) ? RowSkill(list, row, &id, &mode) : nullptr;
    if (skill == nullptr) return 1;
    const int start = RunStart(id);
    const int level = LearnedRanks(m_SkillResetBits, id);
    const SkillRecord* first = game_tables::FindSkill(start);
    // The row's own record supplies the maximum only when the run's first record is not found.
    if (level >= (first != nullptr ? first->nMaxLevel : skill->nMaxLevel)) {
        ShowNoticeText(kTextAtMaximum);
        return 1;
    }
    // In the lower mode the row already names the rank to learn; otherwise it is the following id.
    const SkillRecord* next = mode == kSkillResetLower ? skill : game_tables::FindSkill(id + 1);
    if (next == nullptr) return 1;
    const CharacterRecord& record = OwnRecord();
    if (m_sSkillResetPoints < next->nReqValue) {
        ShowNoticeText(kTextNoPoints);
        return 1;
    }
    // The stored level counts as one higher here: 49 passes a requirement of 50, while 48 does
    // not.
    if (record.sLevel + 1 < next->nReqLevel) {
        ShowNoticeText(kTextLevelTooLow);
        return 1;
    }
    if (!ClassFits(*next, record)) {
        ShowNoticeText(kTextWrongClass);
        return 1;
    }
    // The lowest clear bit of the run, which ends with the bits.
    for (int bit = start; bit < start + kRunLength && bit < kLearnedBits; ++bit) {
        if (TestBit(m_SkillResetBits, bit)) continue;
        m_SkillResetBits[bit / 8] = static_cast<uint8_t>(m_SkillResetBits[bit / 8] | (1 << (bit % 8)));
        // The point goes only together with a newly set bit; a run without a clear bit costs
        // nothing.
        --m_sSkillResetPoints;
        break;
    }
    RefreshSkillResetWindow();
    return 1;
}

int JFieldSceneAB::UseMountSkill(int nIndex) {
    const JHuman* own = m_pMyHuman;
    if (nIndex < 0 || nIndex >= kMountSkills || m_bMountSkillsOn == 0 || own == nullptr) return 1;
    if (OwnRecord().Equip[kEquipSlotMountItem].wItemId == 0 || own->m_nHP <= 0) return 1;
    const MountRecord* mount = game_tables::FindMount(own->m_sMountIndex);
    if (mount == nullptr) return 1;
    const int skill = mount->sSkill[nIndex];
    if (m_nMountSkillCooldown[nIndex] != 0 ||
        (m_dwMountSkillStart[nIndex] != 0 && m_dwMountSkillEnd[nIndex] != 0)) {
        combat::ShowCooldownNotice(*this);
        return 1;
    }
    if (skill <= 0) return 1;
    m_nSelectedMountSkill = nIndex;
    if (RefuseWhileMenuLocked()) return 1;
    if (m_dwCastStartTime != 0 || CanUseSkill(skill) == 0) return 1;
    window_requests::SendValue(kMsgMountSkill, nIndex);
    m_dwLastSpellTime = field_rules::RunningTime(GameTime());
    m_wLastSentSkill = static_cast<int16_t>(skill);
    return 1;
}

int JFieldSceneB::UseActionButton(int nButton) {
    if (nButton < 0 || nButton >= kActionButtons) return 1;
    const int slot = m_byActionButtonSlots[nButton];
    int id = 0;
    const SkillRecord* skill = nullptr;
    if (slot < kLearnedLists * kLearnedListRows)
        skill = RowSkill(m_pSkillLists[slot / kLearnedListRows], slot % kLearnedListRows, &id);
    if (skill == nullptr || skill->nField216 != 0 || skill->nField224 == 5 || skill->nField224 == 6) return 1;
    if (id == kTimedSkill) {
        StartTimedAction(kTimedSkill, kTimedSkillLength, 0, 0);
        return 1;
    }
    if ((id >= 6600 && id <= 6602) || id == 6648) return 1;
    MSG_CancelBuff msg{};
    msg.nBuffIndex = id;
    SendTypedRecord(msg, kMsgAction);
    return 1;
}

int JFieldSceneAB::OnEmotePanel(int nEventCode) {
    if (nEventCode < 0 || nEventCode >= kEmotionCount || g_pObjectManager == nullptr) return 1;
    const EmotionRecord& emotion = g_pObjectManager->m_Emotion[nEventCode];
    SCursor* cursor = m_pControlContainer != nullptr ? m_pControlContainer->m_pCursor : nullptr;
    const auto* grid = dynamic_cast<SGridBox*>(ControlById(kEmotionPanel));
    const int action = grid != nullptr ? grid->m_nLastAction : 0;
    if (action == kGridLeftDown) {
        if (g_nEdition != 5 && cursor != nullptr) cursor->StartDrag(kEmoteDrag, nEventCode, nullptr, "");
        return 1;
    }
    if (action != kGridLeftUp && action != kGridRightDown && action != kGridRightUp) return 1;
    SControl* input = m_pChatInput;
    const SControl* focus = m_pControlContainer != nullptr ? m_pControlContainer->m_pFocus : nullptr;
    if (input != nullptr && focus == input) {
        // The keyword joins the typed text as far as the input's limit allows.
        char keyword[sizeof(emotion.szKeyword) + 1];
        CopyField(keyword, sizeof(keyword), emotion.szKeyword, sizeof(emotion.szKeyword));
        char joined[2 * (kChatInputLimit + 1)];
        CopyChatText(joined, TextOf(*this, kChatInputId), kChatInputLimit);
        const size_t used = std::strlen(joined);
        CopyChatText(joined + used, keyword, kChatInputLimit - static_cast<int>(used));
        SetTextOf(*this, kChatInputId, joined);
    } else if (CheckSkillBlockedByState(0) != 0) {
        if (field_rules::ItemKind(OwnRecord().Equip[kEquipSlotMount].wItemId) == kMountKind) {
            ShowNoticeText(kTextMountWorn);
        } else {
            MSG_Motion msg{};
            msg.nMotion = emotion.nMotion;
            msg.nVariant = emotion.nMotion == kMotionWithValue ? 1 : 0;
            SendTypedRecord(msg, kMsgMotion);
            OnPacketMotion(reinterpret_cast<char*>(&msg));
        }
    }
    if (cursor != nullptr) cursor->StopDragging();
    return 1;
}
