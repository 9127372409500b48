// The in-game scene's action permission checks: whether the own character may start a service
// action, use a skill, take an item or use one from a slot now. They only answer (and tell the
// player why with a notice or a grey row of the system list); the requests that follow them are
// sent by their callers.
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_loaders.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using namespace field_rules;

namespace {

// Answers permission questions from the own record, the pran record, the selected target and the
// running events, and in some cases clears the held icon or the target on a refusal. The meaning
// of the result differs by method. CheckActionAllowed, CheckSkillBlockedByState and CanUseSkill
// return 1 when the action may go on, while RefusePassiveSkill, IsItemKindRestricted,
// CheckItemUsable and IsItemUseRefused return 1 when it is refused. CanUseSkill also asks
// CanUseSkillOnTargetHp, where only 0 refuses. The tests run in a fixed order and the first
// failure returns, so moving one can change which notice the player sees.
constexpr int kRevivalGuardMs = 5100;
constexpr int kItemPaceMs = 1000;
constexpr uint32_t kSystemRowColor = 0xFFAAAAAA;
// The longest row text in bytes; buffers built for a row add one byte for the terminator.
constexpr int kSystemRowLength = 127;

// The windows whose open item exchange keeps skills from being used.
constexpr int kWndExchangeA = 9825;
constexpr int kWndExchangeB = 9841;
constexpr int kWndTrade = 9729;

// Searches depth first and tests a control before its children, so if an id occurs twice, the
// outer or earlier control is found. The cast below relies on the tree holding nothing but
// controls.
SControl* FindInTree(SControl* pControl, int nId) {
    if (pControl == nullptr) return nullptr;
    if (pControl->m_nId == nId) return pControl;
    for (TreeNode* child = pControl->m_pFirstChild; child != nullptr; child = child->m_pNext) {
        if (SControl* found = FindInTree(static_cast<SControl*>(child), nId)) return found;
    }
    return nullptr;
}

bool SlotTaken(const ItemInstance& item) {
    return item.wItemId != 0;
}

}  // namespace

// ---- what the checks and requests share ----

void JFieldSceneAB::ShowNoticeText(int nText) {
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(StrDef(nText), 0, 0, 3000);
}

void JFieldSceneAB::AddSystemRow(const char* szText) {
    AddSystemRow(szText, kSystemRowColor);
}

void JFieldSceneAB::AddSystemRow(const char* szText, uint32_t dwColour) {
    if (m_pSystemMessageList == nullptr) return;
    char text[kSystemRowLength + 1];
    std::strncpy(text, szText, kSystemRowLength);
    // strncpy writes no terminator when the text fills all 127 bytes, so it is set here and longer
    // texts are cut.
    text[kSystemRowLength] = '\0';
    m_pSystemMessageList->AddItem(new SListBoxItem(text, dwColour, 0, 0, 0, 0, 0, 0, 0, 0));
}

SControl* JFieldSceneAB::ControlById(int nId) {
    if (m_pControlContainer == nullptr) return nullptr;
    return FindInTree(m_pControlContainer->m_pRoot, nId);
}

bool JFieldSceneAB::IsControlShown(int nId) {
    const SControl* control = ControlById(nId);
    // Looks at the control's own flag alone; a control inside a hidden window still counts as
    // shown if its own flag is set.
    return control != nullptr && control->m_bVisible != 0;
}

void JFieldSceneAB::DropHeldIcon() {
    if (m_pControlContainer != nullptr && m_pControlContainer->m_pCursor != nullptr)
        m_pControlContainer->m_pCursor->StopDragging();
}

CharacterRecord& JFieldSceneAB::OwnRecord() {
    // This is the live record inside the object manager, not a copy, and the manager must exist
    // before any check here runs.
    return g_pObjectManager->m_CharacterRecord;
}

int JFieldSceneAB::OwnFamily() {
    // The tens digit of the class is the family: class 23 belongs to family 2.
    return OwnRecord().cClass / 10;
}

int JFieldSceneAB::CooldownGroupOf(int nSkillId) {
    // The basic attack paces itself with group 0; two skills share group 5 whatever their number.
    if (nSkillId == 0) return 0;
    // Numbers outside the skill table have no group, and -1 tells the caller so.
    if (nSkillId < 1 || nSkillId >= kSkillRecordCount) return -1;
    if (nSkillId == 7259 || nSkillId == 6169) return 5;
    // Skills count from 1 within a family, hence the - 1: skill 1 and skill kSkillsPerFamily + 1
    // both fall into group 0. Positions past the last cooldown group give -1 in the next line.
    const int group = ((nSkillId - 1) % kSkillsPerFamily) / kSkillsPerGroup;
    return group < kCooldownGroupCount ? group : -1;
}

JHuman* JFieldSceneAB::FindHumanById(int nId) {
    if (m_pHumanContainer == nullptr) return nullptr;
    const int index = m_pHumanContainer->FindIndexById(nId);
    // A negative index means that nobody with this id is in the container, and the caller gets
    // null as it does without a container.
    return index < 0 ? nullptr : m_pHumanContainer->GetHuman(index);
}

// ---- the checks ----

int JFieldSceneAB::CheckActionAllowed(int, bool bQuiet) {
    const CharacterRecord& record = OwnRecord();
    if (record.cNation == 0) {
        ShowNoticeText(749);
        return 0;
    }
    const bool onVehicle = m_pMyHuman != nullptr && m_pMyHuman->m_cVehicleKey != 0;
    if (m_nRegionId >= kFirstInstanceRegion || g_sOwnBattleTeam != 0 || onVehicle || InWarZone(*this)) {
        ShowNoticeText(1011);
        return 0;
    }
    // The mask covers bits 0 to 4, 7 and 8, so bits 5 and 6 of the buff state alone don't refuse.
    if ((m_wBuffStateBits & 0x19F) != 0 || EventMode1094Runs(m_cEventMode1094)) {
        ShowNoticeText(1015);
        return 0;
    }
    // bQuiet leaves out just this test for region 0; the refusals above show their notice either
    // way.
    if (!bQuiet && m_nRegionId == 0) {
        ShowNoticeText(1011);
        return 0;
    }
    return 1;
}

int JFieldSceneAB::CheckSkillBlockedByState(int nSkillId) {
    const SkillRecord* skill = game_tables::FindSkill(nSkillId);
    // A nonzero nField716 lets the skill pass the transformation, input lock and buff tests. The
    // exchange windows, the revival guard and death still stop it. A result of 0 means blocked.
    const bool anyState = skill != nullptr && skill->nField716 != 0;
    if (IsControlShown(kWndExchangeA) || IsControlShown(kWndExchangeB)) return 0;
    if (!anyState && ((m_pMyHuman != nullptr && m_pMyHuman->m_bTransformed != 0) || m_bInputLockBuff != 0))
        return 0;
    if (!anyState) {
        const CharacterRecord* record = &OwnRecord();
        if (BASE_GetBuffAbility(record, 73) != 0) {
            ShowNoticeText(349);
            return 0;
        }
        if (BASE_GetBuffAbility(record, 219) != 0) {
            ShowNoticeText(955);
            return 0;
        }
        if (BASE_GetBuffAbility(record, 235) != 0) {
            ShowNoticeText(1040);
            return 0;
        }
        if (BASE_GetBuffAbility(record, 151) != 0 || BASE_GetBuffAbility(record, 139) != 0 ||
            BASE_GetBuffAbility(record, 153) != 0)
            return 0;
    }
    // A self-revival confirmed by the death handling lifts the guard at once.
    if (m_bAutoRevived != 0 && m_dwSkillBlockTime != 0) {
        m_bAutoReviveArmed = 0;
        m_bAutoRevived = 0;
        m_nAutoReviveState = 0;
    } else if (m_dwSkillBlockTime != 0 && TimeBefore(GameTime(), m_dwSkillBlockTime + kRevivalGuardMs)) {
        // A block time of 0 means no guard. Otherwise skills wait 5100 ms: a block time of 20000
        // holds them back until 25100.
        return 0;
    }
    if (m_pMyHuman != nullptr && m_pMyHuman->m_nHP <= 0) return 0;
    return 1;
}

int JFieldSceneAB::CanUseSkillOnTargetHp(int nSkillId) {
    const int v = BASE_GetSkillEffectValue(nSkillId, 161);
    // 2 says that the skill has no HP condition, so callers must compare with 0 and not with 1.
    if (v < 1) return 2;
    const JHuman* target = m_pSelectedTarget;
    if (target == nullptr || target->m_nHPMax == 0) return 0;
    int bonus = 0;
    for (int16_t buff : target->m_Buffs) {
        const int value = BASE_GetSkillBuffValue(buff, 264);
        // Only the first buff with a positive value raises the limit; further ones are not added
        // up.
        if (value >= 1) {
            bonus = value;
            break;
        }
    }
    // HP is widened to 64 bits because HP * 100 passes the 32-bit range above about 21 million.
    // The fraction is dropped, so 305 of 1000 HP counts as 30 percent and meets a limit of 30. The
    // test for a maximum of 0 above keeps the division valid.
    const int64_t percent = static_cast<int64_t>(target->m_nHP) * 100 / target->m_nHPMax;
    return v + bonus >= percent ? 1 : 0;
}

int JFieldSceneAB::CanUseSkill(int nSkillId) {
    JHuman* own = m_pMyHuman;
    // Most refusals below are silent; only the weapon and bait tests show a notice. A stealthed
    // target makes this check change the selection as well.
    if (own == nullptr) return 0;
    const CharacterRecord& record = OwnRecord();
    const PranRecord* pran = &g_pObjectManager->m_PranRecord;
    const SkillView skill(nSkillId);
    const bool attack = skill.IsAttack();
    const int family = record.cClass / 10;
    JHuman* target = m_pSelectedTarget;

    if (g_bBattleRunning != 0 && m_nBattleRoomKind == 2 && m_bBattleRoomFlag != 0 &&
        (attack || (nSkillId >= 1521 && nSkillId <= 1536)))
        return 0;
    // Skill 0, the basic attack, is treated like a skill of attack kind 1 in the vehicle and event
    // tests that follow.
    const bool firstKindAttack = nSkillId == 0 || skill.AttackKind() == 1;
    if ((g_pObjectManager->m_cEventSequence != -1 || own->m_cVehicleKey != 0) && firstKindAttack) return 0;
    if ((m_cEventMode1099 == 0 || m_cEventMode1099 == 2 || m_cEventMode1099 == 4) &&
        (firstKindAttack || skill.FirstBuff() == 251))
        return 0;
    if ((family == 2 || family == 3) && skill.FirstBuff() != kFishingAbility) {
        const int weaponKind = ItemKind(record.Equip[kEquipSlotWeapon].wItemId);
        // Families 2 and 3 need a real weapon for all but the fishing skill; kind 0 and a fishing
        // rod don't count. The notice is left out for NPC targets that IsNpcAtOrAbove2048 accepts,
        // but the refusal stands.
        if (weaponKind == 0 || weaponKind == kFishingRodKind) {
            if (!IsNpcAtOrAbove2048(target)) ShowNoticeText(127);
            return 0;
        }
        // Bait in the ammunition slot refuses too, even with a proper weapon in hand.
        if (IsBaitKind(ItemKind(record.Equip[kEquipSlotAmmunition].wItemId))) {
            ShowNoticeText(1860);
            return 0;
        }
    }
    const int ownBuff73 = BASE_GetBuffAbility(&record, 73);
    // The basic attack and the family's first skill are stopped by ability 73 alone, and AnyState
    // doesn't help them. Other skills are stopped by 73, 140 or 141 unless AnyState exempts them.
    if (nSkillId == 0 || nSkillId == family * kSkillsPerFamily + 1) {
        if (ownBuff73 != 0) return 0;
    } else if (!skill.AnyState() && (ownBuff73 != 0 || BASE_GetBuffAbility(&record, 140) != 0 ||
                                     BASE_GetBuffAbility(&record, 141) != 0)) {
        return 0;
    }
    // A skill with effect 123 is refused on a target that still has HP; having no target passes
    // this test.
    if (skill.HasEffect(123) && target != nullptr && target->m_nHP > 0) return 0;
    if (EventMode10AARuns(m_cEventMode10AA) && nSkillId >= 3969 && nSkillId <= 3978) return 0;
    if (skill.FirstBuff() == 262) {
        const int mountItem = own->m_sEquip[9];
        const ItemRecord* item = game_tables::FindItem(mountItem);
        uint16_t lockWord = 0;
        // Reads the 16-bit word at byte 18 of the equipped item. Its top bit blocks the skill only
        // if the item record also has byNoRefine set.
        std::memcpy(&lockWord, reinterpret_cast<const uint8_t*>(&record.Equip[9]) + 18, sizeof(lockWord));
        if (mountItem == 0 || (item != nullptr && item->byNoRefine != 0 && (lockWord & 0x8000) != 0) ||
            m_nRegionId >= kFirstInstanceRegion ||
            BASE_GetTotalAbility(&record, pran, 263, m_EquippedSets) != 0)
            return 0;
    }
    if (skill.FirstBuff() == kFishingAbility && ItemKind(own->m_sEquip[kEquipSlotWeapon]) != kFishingRodKind)
        return 0;
    // Effects 244 and 42 need a total of at least 1 in the ability of the same number, while any
    // total of ability 226 stops skills that AnyState doesn't exempt.
    if ((skill.FirstEffect() == 244 && BASE_GetTotalAbility(&record, pran, 244, m_EquippedSets) < 1) ||
        (!skill.AnyState() && BASE_GetTotalAbility(&record, pran, 226, m_EquippedSets) > 0) ||
        (skill.FirstEffect() == 42 && BASE_GetTotalAbility(&record, pran, 42, m_EquippedSets) < 1))
        return 0;
    if (target != nullptr) {
        const int state = target->m_byNameState;
        if (skill.HasEffect(236) &&
            (state == 2 || state == 3 || state == 6 || state == 10 || state == 16 || state == 17))
            return 0;
        // This applies to attacks on other players only: ids from kFirstMonsterId up and the own
        // character are left out.
        if (target->m_nId < kFirstMonsterId && target->m_nId != own->m_nId && attack &&
            HasStealthBuff(*target)) {
            // A stealthed player is hidden as soon as someone tries to hit it.
            if (target->m_bHidden == 0) HideStealthedTarget(*target, GameTime());
            // The target is dropped as part of the refusal, so a repeated request doesn't run into
            // the same hidden player.
            SelectTarget(nullptr);
            return 0;
        }
    }
    if (skill.IsPassive() || (skill.HasEffect(160) && own->m_bHidden == 0)) return 0;
    if (skill.HasEffect(70)) {
        // On a nation's channel a character of another nation needs the alliance: nation 1 on the
        // channel of nation 2 passes only if g_sAlliedNation is 2. On a channel without a nation,
        // riding a vehicle refuses instead.
        const int channelNation = CurrentChannelNation();
        if (m_nRegionId >= kFirstInstanceRegion || (channelNation == 0 && own->m_cVehicleKey != 0) ||
            (channelNation != 0 && record.cNation != 0 && record.cNation != channelNation &&
             g_sAlliedNation != channelNation) ||
            AnyTimedEventRuns(*this) || IsControlShown(kWndTrade))
            return 0;
    }
    if (skill.HasEffect(166) && AnyTimedEventRuns(*this)) return 0;
    if (skill.FirstBuff() == 162) {
        bool full = true;
        // One zero entry is enough, as the new buff needs a free place in the list.
        for (int16_t buff : record.sBuff1) full = full && buff != 0;
        if (full) return 0;
    }
    // Both 1, limit met, and 2, no limit, let the skill pass.
    if (CanUseSkillOnTargetHp(nSkillId) == 0) return 0;
    if (GetPlayerRegion() == kRegionNoTravel &&
        (skill.HasEffect(70) || skill.HasEffect(166) || skill.HasEffect(123) || skill.HasBuff(391)))
        return 0;
    return 1;
}

int JFieldSceneAB::RefusePassiveSkill(int nSkillId) {
    // The held icon is dropped only for a passive skill; for any other the method changes nothing
    // and returns 0.
    if (!SkillView(nSkillId).IsPassive()) return 0;
    DropHeldIcon();
    ShowNoticeText(880);
    return 1;
}

int JFieldSceneAB::IsItemKindRestricted(int nItemId) {
    const int kind = ItemKind(nItemId);
    // Without the list no kind is restricted. A match also ends the dragging, so asking about a
    // held item can make the cursor let go of it.
    if (g_pNQT == nullptr) return 0;
    for (int i = 0; i < g_nNQTCount; ++i) {
        if (g_pNQT[i] == kind) {
            DropHeldIcon();
            return 1;
        }
    }
    return 0;
}

int JFieldSceneAB::CheckItemUsable(int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    // 1 means refused here, with a notice. An id without an item record gives 0, so this is no
    // test that the item exists.
    if (item == nullptr) return 0;
    const CharacterRecord& record = OwnRecord();
    const PranRecord& pran = g_pObjectManager->m_PranRecord;
    const ItemInstance* storage = g_pObjectManager->m_Storage;
    switch (item->sKind) {
        case kStoragePageKind:
            // Slots 80 to 83 of the storage hold its page items; one empty slot among them is
            // enough to use another page.
            for (int i = 80; i < 84; ++i) {
                if (!SlotTaken(storage[i])) return 0;
            }
            ShowNoticeText(973);
            return 1;
        case kPranBagPageKind:
            if (!SlotTaken(record.Equip[kEquipSlotPran])) {
                ShowNoticeText(976);
                return 1;
            }
            if (SlotTaken(pran.BagPage[0]) && SlotTaken(pran.BagPage[1])) {
                ShowNoticeText(975);
                return 1;
            }
            return 0;
        case kBagPageKind: {
            // Normally a taken last page, index 3, stands for a full set. Edition 4 fills full
            // only if the other pages are taken too, so one gap there allows the item.
            bool full = SlotTaken(record.BagPage[3]);
            if (g_nEdition == 4) {
                for (const ItemInstance& page : record.BagPage) full = full && SlotTaken(page);
            }
            if (!full) return 0;
            ShowNoticeText(974);
            return 1;
        }
        default:
            break;
    }
    if (g_nEdition != 1 && g_nEdition != 3 && g_nEdition != 4 && g_nEdition != 6) return 0;
    // nField452 puts items into groups of which one may be held; 0 or less means no group and no
    // limit.
    const int group = item->nField452;
    if (group <= 0) return 0;
    auto sameGroup = [group](const ItemInstance& held) {
        const ItemRecord* heldItem = game_tables::FindItem(held.wItemId);
        return heldItem != nullptr && heldItem->nField452 == group;
    };
    bool held = false;
    // The bag counts as well as the equipment from slot 2 up, without slot 9 and the pran slot.
    // Nothing exempts the asked item, so one that already lies there matches itself.
    for (const ItemInstance& slot : record.Bag) held = held || sameGroup(slot);
    for (int i = 2; i < kEquipSlotCount; ++i) {
        if (i != 9 && i != kEquipSlotPran) held = held || sameGroup(record.Equip[i]);
    }
    if (!held) return 0;
    ShowNoticeText(1525);
    return 1;
}

int JFieldSceneAB::IsItemUseRefused(int16_t sContainer, int16_t sSlot) {
    const DWORD now = GameTime();
    // Walking and the motions 3, 4 and 25 refuse first; without an own human the motion counts as
    // 0 and passes.
    const int motion = m_pMyHuman != nullptr ? m_pMyHuman->m_nMotion : 0;
    if (m_wPathMoving != 0 || motion == 3 || motion == 4 || motion == 25) {
        AddSystemRow(StrDef(1437));
        return 1;
    }
    // Each of the three last actions holds items back for 1000 ms, and the first one still running
    // gives the text.
    for (DWORD stamp : {m_dwLastTargetActionTime, m_dwLastSpellTime, m_dwLastItemActionTime}) {
        if (TimeBefore(now, stamp + kItemPaceMs)) {
            char text[kSystemRowLength + 1];
            // Adding 1 keeps the text from saying 0 seconds: with a stamp of 10000 and a time of
            // 10400, 600 ms are left and 600 / 1000 + 1 = 1.
            const DWORD seconds = (stamp + kItemPaceMs - now) / 1000 + 1;
            FormatTableText(text, sizeof(text), StrDef(1436), static_cast<int>(seconds));
            AddSystemRow(text);
            return 1;
        }
    }
    CharacterRecord& record = OwnRecord();
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    const ItemInstance* instance = nullptr;
    switch (sContainer) {
        case 1:
            // Slot numbers past the bag's last slot go on into its page items, so slot
            // kBagSlotCount is the first page. Container 6 works the same way for the pran's bag.
            // A slot out of range leaves the pointer null and is refused below.
            if (sSlot >= 0 && sSlot < kBagSlotCount) instance = &record.Bag[sSlot];
            if (sSlot >= kBagSlotCount && sSlot < kBagSlotCount + kBagPageCount)
                instance = &record.BagPage[sSlot - kBagSlotCount];
            break;
        case 5:
            if (sSlot >= 0 && sSlot < kPranEquipSlotCount) instance = &pran.Equip[sSlot];
            break;
        case 6:
            if (sSlot >= 0 && sSlot < kPranBagSlotCount) instance = &pran.Bag[sSlot];
            if (sSlot >= kPranBagSlotCount && sSlot < kPranBagSlotCount + kPranBagPageCount)
                instance = &pran.BagPage[sSlot - kPranBagSlotCount];
            break;
        default:
            // Every container number other than 1, 5 and 6 is taken as the own equipment.
            if (sSlot >= 0 && sSlot < kEquipSlotCount) instance = &record.Equip[sSlot];
            break;
    }
    // An empty slot has nothing to use either.
    const ItemRecord* item = instance != nullptr ? game_tables::FindItem(instance->wItemId) : nullptr;
    if (item == nullptr) return 1;
    const int itemId = instance->wItemId;
    const int equipKind = EquipKindOf(item->sKind);

    // Both entries must be negative before another item may be used; 0 or more marks a request
    // that is still pending.
    if (g_nPendingItemRequest[0] >= 0 || g_nPendingItemRequest[1] >= 0) {
        ShowNoticeText(1509);
        DropHeldIcon();
        return 1;
    }
    if (itemId >= 100 && itemId <= 199 && EventMode10AARuns(m_cEventMode10AA)) {
        AddSystemRow(StrDef(1011));
        return 1;
    }
    const struct {
        int nWork;
        int nText;
    } works[] = {{kWorkItemProcessing, 1014},
                 {kWork13233, 1014},
                 {kWork26113, 2077},
                 {kWork26417, 2078},
                 {kWorkCrafting, 1509}};
    // The order of the table decides which notice appears when several of these works run at once.
    for (const auto& work : works) {
        if (IsWorkSlotInUse(work.nWork)) {
            ShowNoticeText(work.nText);
            DropHeldIcon();
            return 1;
        }
    }
    const int requirement = item->sClass;
    const int requiredFamily = requirement / 10;
    // Only equipment kinds 1 to 9 are bound to a class, and 0 asks for none. A requirement of 23
    // accepts class 25, but refuses 21 as too low and 35 as another family.
    if (equipKind >= 1 && equipKind <= 9 && requirement != 0 &&
        (requiredFamily != record.cClass / 10 || requirement > record.cClass)) {
        ShowNoticeText(1050);
        return 1;
    }
    if (requiredFamily == 2 || requiredFamily == 3) {
        const ItemRecord* ammunition = game_tables::FindItem(record.Equip[kEquipSlotAmmunition].wItemId);
        const ItemRecord* weapon = game_tables::FindItem(record.Equip[kEquipSlotWeapon].wItemId);
        // Ammunition may not have a higher second grade than the weapon. The test runs both ways:
        // a weapon of grade 3 is refused over ammunition of grade 4, and so is a grade 4 item with
        // mask bit 15 for a grade 3 weapon. An empty partner slot passes.
        if ((equipKind == kEquipSlotWeapon && ammunition != nullptr &&
             item->cSecondGrade < ammunition->cSecondGrade) ||
            ((item->nSlotMask & 0x8000) != 0 && weapon != nullptr &&
             item->cSecondGrade > weapon->cSecondGrade)) {
            ShowNoticeText(1378);
            return 1;
        }
    }
    int level = item->sReqLevel;
    // Refining lowers the needed level by the low four bits of byRefine. A required level of 50
    // with byRefine 0x35 gives 50 - 5 = 45, and the test below then accepts an sLevel of 44 or
    // more.
    if (item->byNoRefine == 0 && item->byField425 == 0) level -= instance->byRefine & 0x0F;
    if (record.sLevel < level - 1) {
        ShowNoticeText(943);
        return 1;
    }
    // The open mail attachment and shop slots come last, so an item that fails on class, grade or
    // level reports that reason first.
    if (IsWorkSlotInUse(kWorkMailAttachment)) {
        ShowNoticeText(1501);
        return 1;
    }
    if (IsWorkSlotInUse(kWork13233Second) || IsWorkSlotInUse(kWorkPersonalShop)) {
        ShowNoticeText(1509);
        return 1;
    }
    return 0;
}
