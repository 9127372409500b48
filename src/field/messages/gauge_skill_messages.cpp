// The class skill played as a timing game: the start shows the acting character's motion and
// effects and opens the gauge window for the own character (the fishing window, with its target
// range); the result plays the ending and, for the own character, marks a hit within the range;
// the proficiency message keeps the own skill value.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_slots.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "field/windows/follow_target.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

using field_messages::HasSize;
using field_messages::HoldsFields;

// The last field read is the flag at byte 24, so the handler's reads end at byte 28, inside this
// size.
constexpr size_t kStartSize = 32;
// The equipment place the bait goes into; the kind of the item there also decides what the result
// handler keeps.
constexpr int kGaugeSlot = 15;
constexpr int kBagPages = 4;
constexpr int kBagPageSlots = 20;
constexpr int kAutoBaitKind = 103;
constexpr int kGaugeEffect = 1480;
constexpr int kFlagEffect = 1479;
constexpr int kResultEffectToRemove = 1380;
constexpr uint32_t kHitColour = 0xFFFFFF00;
constexpr int kProficiencyRows = 6;
constexpr int kClassSkillKind = 337;
constexpr int kProficiencyMax = 800;

// What the class skill's record gives the timing game.
struct GaugeSkill {
    // Class skill ids lie 960 apart: class value 0 gives 65, class value 2 gives 1985. An id
    // outside the table leaves r null but is still kept in nId.
    explicit GaugeSkill(int nClassValue) {
        const int id = 960 * nClassValue + 65;
        nId = id;
        r = id >= 1 && id < kSkillRecordCount ? &g_SkillData[id] : nullptr;
    }
    // Without a record the getters give 0. The callers take 0 as no effect and no sound, while a
    // motion of 0 is still set on the character.
    int Motion() const { return r ? r->nField332 : 0; }
    int SuccessMotion() const { return r ? r->nField340 : 0; }
    int Delay() const { return r ? r->nField324 : 0; }
    int GroundEffect() const { return r ? r->nField360 : 0; }
    int SecondEffect() const { return r ? r->nField356 : 0; }
    int ResultEffect() const { return r ? r->nField352 : 0; }
    int StartSound() const { return r ? r->nField372 : 0; }
    int ResultSound() const { return r ? r->nField376 : 0; }
    int nId = 0;
    const SkillRecord* r = nullptr;
};

// The header is copied out because pMsg is a plain byte buffer with no promise of alignment.
uint16_t Sender(const char* pMsg) {
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    return header.SenderId;
}

// The point is x, height, z. A delay of 500 at game time 10000 gives a start time of 10500;
// without a delay the start time stays 0. Effect numbers below 1 are skipped, which covers a skill
// with no record.
void PlayPointEffect(JFieldSceneAB& s, int nEffect, const float (&point)[3], int nDelay) {
    if (nEffect <= 0) return;
    EffectPlacement placement{};
    placement.dwEffect = static_cast<uint32_t>(nEffect);
    placement.x = point[0];
    placement.fHeight = point[1];
    placement.z = point[2];
    placement.dwStartTime = nDelay > 0 ? GameTime() + static_cast<DWORD>(nDelay) : 0;
    s.PlayEffectAt(placement);
}

// An empty slot passes item id 0 on to the kind lookup.
int SlotKind(const CharacterRecord& record) {
    return field_rules::ItemKind(record.Equip[kGaugeSlot].wItemId);
}

// The rows of the class skills (kind 337) among the first six of the skill list show the value.
void ShowProficiencyRows(JFieldSceneB& s, int nValue) {
    SListBox* list = s.m_pSkillLists[0];
    if (list == nullptr) return;
    // Both limits are needed, since the list may hold fewer than six rows.
    for (int i = 0; i < kProficiencyRows && i < list->m_sCount; ++i) {
        auto* row = dynamic_cast<SListBoxSkillItem*>(list->GetItem(i));
        if (row == nullptr) continue;
        // Read as unsigned, so that an id above 32767 does not turn into a negative index.
        const int id = static_cast<uint16_t>(row->m_sSkillId);
        if (id > kSkillRecordCount) break;
        // The range test stands before the lookup, so the table is not read at or past its end.
        if (id >= kSkillRecordCount || g_SkillData[id].nKind != kClassSkillKind) continue;
        char text[kStrDefLength * 2];
        // With a value of 120 the caption is text 1828 followed by " : 120/800".
        std::snprintf(text, sizeof(text), "%s : %d/%d", StrDef(1828), nValue, kProficiencyMax);
        if (row->m_pCaption != nullptr) row->m_pCaption->SetText(text);
    }
}

}  // namespace

void JFieldSceneB::OnPacketGaugeSkillStart(char* pMsg) {
    if (!HasSize(pMsg, kStartSize)) return;
    float tx = 0, tz = 0;
    int16_t lo = 0, hi = 0;
    int32_t flag = 0;
    std::memcpy(&tx, pMsg + 12, sizeof(tx));
    std::memcpy(&tz, pMsg + 16, sizeof(tz));
    std::memcpy(&lo, pMsg + 20, sizeof(lo));
    std::memcpy(&hi, pMsg + 22, sizeof(hi));
    std::memcpy(&flag, pMsg + 24, sizeof(flag));
    const int sender = Sender(pMsg);
    const bool own = sender == OwnCharacterId;
    if (own) {
        m_bMoveToGoal = 0;
        if (m_pFollowTarget != nullptr) m_pFollowTarget->Set(nullptr, 0, 1, 2.0f);
    }

    JHuman* human = field_controls::InView(*this, sender);
    const DWORD now = GameTime();
    int startSound = 0;
    if (human != nullptr) {
        const GaugeSkill skill(human->m_sClassValue);
        m_wFishSkill = static_cast<int16_t>(skill.nId);
        if (std::isfinite(tx) && std::isfinite(tz)) {
            human->SetTargetAngle(std::atan2(tx - human->m_fX, tz - human->m_fZ));
            human->m_fGaugeTarget[0] = tx;
            human->m_fGaugeTarget[2] = tz;
        }
        human->m_fGaugeTarget[1] = human->m_fGroundHeight;
        human->SetMotion(skill.Motion());
        human->UpdateAnimation(1);
        PlayPointEffect(*this, skill.GroundEffect(), human->m_fGaugeTarget, skill.Delay());
        if (skill.SecondEffect() > 0) human->AddEffect(skill.SecondEffect());
        human->AddEffect(kGaugeEffect);
        if (flag == 1 && human->m_bGaugeEffect == 0) {
            human->AddEffect(kFlagEffect);
            human->m_bGaugeEffect = 1;
        }
        startSound = skill.StartSound();
    }
    if (!own || g_pObjectManager == nullptr) return;

    // Reseeded from the calendar time, as the game has always done here.
    platform::SRand(static_cast<uint32_t>(platform::GetWallClockSeconds()));
    m_bFishCastCursor = 0;
    const CharacterRecord& record = g_pObjectManager->m_CharacterRecord;
    if (record.Equip[kGaugeSlot].wItemId == 0 && m_nFishBaitItem != 0) {
        for (int page = 0; page < kBagPages; ++page) {
            if (record.BagPage[page].wItemId == 0) continue;
            bool sent = false;
            for (int k = 0; k < kBagPageSlots && !sent; ++k) {
                const int slot = page * kBagPageSlots + k;
                if (record.Bag[slot].wItemId != m_nFishBaitItem) continue;
                MSG_ItemMove move{};
                move.Dest = ItemSlotRef{kItemEquipment, kGaugeSlot};
                move.Source = ItemSlotRef{kItemBag, static_cast<uint16_t>(slot)};
                SendTypedRecord(move, kMsgMoveItem);
                sent = true;
            }
            if (sent) break;
        }
    }

    SControl** c = m_pFishingControls;  // 22017 marker, 22020 zone, 22018 gauge, 22019 text, 22021 pulse
    if (c[0] != nullptr) c[0]->SetPosition(30, 6);
    m_nFishSpeed = 6;
    if (c[1] != nullptr) c[1]->SetSize(static_cast<int16_t>(int32_t{hi} - lo), 20);
    m_nFishDir = 1;
    m_nFishSwingPeriod = 1000;
    m_nFishTargetX = lo + 30;
    m_nFishTravel = 295;
    m_nFishZoneStart = lo;
    m_nFishZoneEnd = hi;
    m_dwFishGaugeFade = 0;
    for (SControl* part : {m_pFishingWnd, c[0], c[1], c[2]}) field_ui::SetColour(part, kWhite);
    field_controls::Show(c[3], true);
    field_controls::Show(c[4], false);
    field_controls::Show(c[1], false);
    field_controls::Show(c[0], hi >= lo);
    field_controls::Show(m_pFishingWnd, true);
    m_dwFishSwingStart = m_dwFishReelStart = now;
    if (startSound > 0) field_controls::PlayFlatSound(startSound);
}

void JFieldSceneB::OnPacketGaugeSkillResult(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    int32_t result = 0;
    std::memcpy(&result, pMsg + 12, sizeof(result));
    m_nGaugeResult = result;
    const int sender = Sender(pMsg);
    JHuman* human = field_controls::InView(*this, sender);
    int resultSound = 0;
    if (human != nullptr) {
        const GaugeSkill skill(human->m_sClassValue);
        // A negative result is a failure and returns to motion 0; zero and above plays the success
        // motion.
        if (result < 0)
            human->SetMotion(0, 1);
        else
            human->SetMotion(skill.SuccessMotion());
        human->RemoveEffect(kResultEffectToRemove);
        // The emitter must be stopped before its number is reset to -1 below, which stands for no
        // sound.
        if (human->m_nGaugeSound >= 0 && g_pFModManager != nullptr)
            g_pFModManager->StopEmitter(skill.StartSound(), human->m_nGaugeSound);
        human->m_nGaugeSound = -1;
        // Uses the point stored by the start message, so it has to run before that point is
        // cleared further down.
        if (result >= 0) PlayPointEffect(*this, skill.ResultEffect(), human->m_fGaugeTarget, skill.Delay());
        human->RemoveEffect(kGaugeEffect);
        human->RemoveEffect(kFlagEffect);
        human->m_bGaugeEffect = 0;
        resultSound = skill.ResultSound();
    }
    if (sender != OwnCharacterId || g_pObjectManager == nullptr) return;
    // Both bounds count as a hit: with a range of 100 to 140 a result of 140 hits and 141 does
    // not. The test must come before the bounds are reset.
    if (human != nullptr && result >= m_nFishZoneStart && result <= m_nFishZoneEnd)
        field_controls::FloatText(*this, *human, "P", kHitColour, 0, 1000, 1.5f);
    m_nFishZoneStart = m_nFishZoneEnd = 0;
    const bool autoBait = SlotKind(g_pObjectManager->m_CharacterRecord) == kAutoBaitKind;
    // With auto bait the target stays, so a further result without a new start still has its
    // point.
    if (!autoBait && human != nullptr) std::memset(human->m_fGaugeTarget, 0, sizeof(human->m_fGaugeTarget));
    if (field_controls::Shown(m_pFishingWnd)) m_dwFishGaugeFade = GameTime();
    // A result of -1 shows a notice in place of the result sound, with a text of its own for auto
    // bait.
    if (result == -1) {
        ShowNoticeText(autoBait ? 1871 : 1830);
    } else if (resultSound > 0) {
        field_controls::PlayFlatSound(resultSound);
    }
}

void JFieldSceneB::OnPacketGaugeSkillLevel(char* pMsg) {
    // Twelve bytes of header and the two of the value.
    if (!HoldsFields(pMsg, 14) || g_pObjectManager == nullptr) return;
    int16_t value = 0;
    std::memcpy(&value, pMsg + 12, sizeof(value));
    // The value is kept in the character record and in the scene, then shown as a notice, a system
    // row and in the skill list.
    g_pObjectManager->m_CharacterRecord.wSkillWindowValue = static_cast<uint16_t>(value);
    m_nGaugeProficiency = value;
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(1829), static_cast<int>(value));
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    AddSystemRow(text);
    ShowProficiencyRows(*this, value);
}
