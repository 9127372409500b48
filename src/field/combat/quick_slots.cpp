// The four quick-slot bars of eight cells: where each slot word comes from (the character record
// for slots 0 to 23, the character's skill set for 24 to 31, the battle set for all 32 while the
// battle keys are in use), how the cells are rebuilt, counted and shaded, the skill-set files saved
// after each rebuild, and what using a slot does (a bag item, a skill, an emotion, an item by id).
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/abilities.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/object_manager_tables.h"
#include "data/skill_record.h"
#include "field/combat/quick_slot_messages.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/hotkey_party_messages.h"
#include "field/messages/motion_messages.h"
#include "scene/event_translator_state.h"
#include "ui/hotkey_rows.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {
void UseQuickSlotSkill(JFieldSceneAB& scene, int nSlot, int nSkillId);
}  // namespace

namespace {
void PlayQuickSlotEmotion(JFieldSceneAB& scene, int nIndex);
}  // namespace

namespace {
void UseQuickSlotBagItem(JFieldSceneAB& scene, int nId);
}  // namespace

namespace {
// The cells of one slot (0..31) or of all (negative) rebuilt from the normal or the battle words
// (0 when a one-slot rebuild found nothing to show).
int RebuildQuickSlotCells(JFieldSceneAB& scene, int nSlot, bool bBattle);
}  // namespace

using namespace field_rules;

namespace {

constexpr int kSlotsPerBar = 8;
// Four bars of eight cells give the slots 0 to 31; a slot's bar is slot / 8 and its column slot %
// 8.
constexpr int kBars = 4;
constexpr int kLastBagSlot = 79;
// Kind-1 ids of 512 to 551 and 552 to 591 name the potions 4350.. and 4390.. wherever they lie.
constexpr int kFirstSpecialEntry = 512;
// The two ranges meet without a gap, so 551 still maps to item 4389 while 552 maps to 4390.
// SpecialItem picks the base by range.
constexpr int kSecondSpecialEntry = 552;
constexpr int kLastSpecialEntry = 591;
constexpr int kFirstSpecialItem = 4350;
constexpr int kSecondSpecialItem = 4390;
constexpr int kEmotionCountLimit = 11;
constexpr int kMotionWithValue = 65;
constexpr int kReagentItem = 5100;
// The three spacings are in the units of GameTime and are added to a stored stamp; a stamp of 0
// means that nothing has to be waited for.
constexpr DWORD kSpellSpacing = 500;
constexpr DWORD kItemUseSpacing = 1000;
constexpr DWORD kAfterSpecialAction = 5100;

constexpr int kWndQuickBlockA = 26501;
constexpr int kWndQuickBlockB = 26526;
constexpr int kWndItemBlockA = 9825;
constexpr int kWndItemBlockB = 9841;
constexpr int kTextActionsLocked = 2130;
constexpr int kTextItemKindLock = 2133;
constexpr int kTextNoMana = 263;
constexpr int kTextNoHp = 264;
constexpr int kTextNoReagent = 1048;
constexpr int kTextEffect166 = 1015;
constexpr int kTextEffect166Here = 751;
constexpr int kTextEmotionWithRod = 1359;
constexpr int kBuffActionLock = 139;
constexpr int kEffect166 = 166;
constexpr uint16_t kAttrHostileGuard = 0x0004;
constexpr uint16_t kAttrEffect166 = 0x0100;
// The fifth class family gives ranks of one chain back as it grows: lower ranks leave the bars.
constexpr int kChainFamily = 5;
constexpr int kChainBit = 497;
constexpr int kChainFirstSkill = 5297;
constexpr int kChainLastOffset = 5295;
constexpr uint16_t kMsgHotKeySlotType = kMsgHotkeySlot;
// Indexed by bit number: bits 0, 1 and 2 of m_wBuffStateBits each have their own refusal text. The
// bits in the mask below refuse without one.
constexpr int kItemLockTexts[3] = {349, 955, 1040};
constexpr int16_t kSilentItemLocks = 0x08 | 0x10 | 0x100;
constexpr uint32_t kShadedColour = 0xFF707070;
constexpr uint32_t kNormalColour = 0xFFFFFFFF;
// ANDing a slot word with this clears its low 21 bits and leaves the upper 11 as they were.
constexpr uint32_t kKeptBits = ~0x1FFFFFu;

bool InRange(int n, int a, int b) {
    return n >= a && n <= b;
}

// The item a kind-1 special entry or a kind-6 word names; 0 for a plain bag slot.
int SpecialItem(int nId) {
    // Worked values: 512 gives 4350 and 530 gives 4368; in the second range 552 gives 4390 and 591
    // gives 4429.
    if (InRange(nId, kFirstSpecialEntry, kSecondSpecialEntry - 1))
        return kFirstSpecialItem + nId - kFirstSpecialEntry;
    if (InRange(nId, kSecondSpecialEntry, kLastSpecialEntry))
        return kSecondSpecialItem + nId - kSecondSpecialEntry;
    return 0;
}
bool IsSpecialEntry(int nId) {
    return InRange(nId, kFirstSpecialEntry, kLastSpecialEntry);
}

EventTranslatorState* Keys() {
    return g_pEventTranslator;
}
bool BattleKeys() {
    return Keys() != nullptr && Keys()->m_bBattleHotKeyMode != 0;
}

// Null when the control is absent or is not a grid, so callers test the result. nBar indexes the
// table unchecked and must be 0 to 3.
SGridBox* Bar(JFieldSceneAB& scene, int nBar) {
    return dynamic_cast<SGridBox*>(scene.ControlById(kQuickSlotGrids[nBar]));
}

// Slot 13, for example, is column 5 of bar 1. The caller must have checked the slot against 0 to
// 31; an empty place or a missing grid gives null.
SListBoxHotKeyItem* Cell(JFieldSceneAB& scene, int nSlot) {
    SGridBox* grid = Bar(scene, nSlot / kSlotsPerBar);
    return grid != nullptr ? dynamic_cast<SListBoxHotKeyItem*>(grid->GetIconAt(nSlot % kSlotsPerBar, 0))
                           : nullptr;
}

// The enabled flag is the shading state itself: Shaded reads it back, and ActivateQuickSlot
// refuses a shaded cell. Changing the colour alone would leave the key working.
void SetShaded(SListBoxHotKeyItem& cell, bool bShaded) {
    cell.Enable(bShaded ? 0 : 1);
    if (cell.m_pIcon != nullptr) cell.m_pIcon->SetColor(bShaded ? kShadedColour : kNormalColour);
}
bool Shaded(const SListBoxHotKeyItem& cell) {
    return cell.m_bEnabled == 0;
}

// The writable word of a slot: the record's (0..23) or the set's (24..31, all 32 in battle).
uint32_t* SlotWord(CharacterRecord& record, int nSlot, bool bBattle) {
    EventTranslatorState* keys = Keys();
    if (nSlot < 0 || nSlot >= kHotKeySlotCount) return nullptr;
    if (bBattle) {
        if (keys == nullptr) return nullptr;
        const int set = keys->FindBASkillSet(record.szName);
        return set >= 0 ? &keys->m_BASkillSets[set].dwSlot[nSlot] : nullptr;
    }
    if (nSlot < kRecordHotKeySlots) return reinterpret_cast<uint32_t*>(record.SkillPreset) + nSlot;
    if (keys == nullptr) return nullptr;
    const int set = keys->FindSkillSet(record.szName);
    return set >= 0 ? &keys->m_SkillSets[set].dwSlot[nSlot - kRecordHotKeySlots] : nullptr;
}
static_assert(sizeof(CharacterRecord::SkillPreset) == 4 * kRecordHotKeySlots);

// The count a cell shows: the bag's copies, and the ammunition slot's when it holds the same
// bait or ammunition.
int CountOf(const CharacterRecord& record, int nItemId) {
    // The equipped stack is added only for bait kinds with the same item id: 3 in the bag and 20
    // equipped show 23.
    int count = BASE_CountItemInInven(&record, nItemId);
    const ItemInstance& ammo = record.Equip[kEquipSlotAmmunition];
    if (ammo.wItemId == nItemId && IsBaitKind(ItemKind(nItemId))) count += ammo.wCount;
    return count;
}

void SetCount(SListBoxHotKeyItem& cell, const char* szText) {
    if (cell.m_pCount != nullptr) cell.m_pCount->SetText(szText);
}

void SendSlotClear(int nSlot) {
    MSG_HotKeySlot msg{};
    msg.nSlot = nSlot;
    SendTypedRecord(msg, kMsgHotKeySlotType);
}

// The lower ranks of the fifth family's growing chain leave the bars.
void DropLowerChainRanks(CharacterRecord& record) {
    // The tens of the class number give the family, so this goes on only for classes 50 to 59.
    if (record.cClass / 10 != kChainFamily) return;
    const int learned =
        BASE_CountBitRun16(record.LearnedSkillBits, sizeof(record.LearnedSkillBits), kChainBit);
    // With three ranks counted the loop covers 5297 and 5298 and leaves 5299 alone. With none or
    // one the upper bound lies below the start and nothing is dropped.
    for (int skill = kChainFirstSkill; skill <= kChainLastOffset + learned; ++skill) {
        for (int slot = 0; slot < kHotKeySlotCount; ++slot) {
            uint32_t* word = SlotWord(record, slot, false);
            if (word == nullptr || HotKeySlotKind(*word) != 2 || HotKeySlotId(*word) != skill) continue;
            // Record slots are given up by a request to the server. Slots 24 to 31 live in the
            // local skill set, so their word is cleared in place and reaches the file with the
            // next save.
            if (slot < kRecordHotKeySlots)
                SendSlotClear(slot);
            else
                *word &= kKeptBits;
        }
    }
}

// True for a kind-1 word whose plain bag slot is empty or out of range. Special entries stay even
// with no copies left, since they name an item and not a place. The range test must come before
// the Bag access.
bool SkipsCell(const CharacterRecord& record, uint32_t dwWord) {
    if (HotKeySlotKind(dwWord) != 1) return false;
    const int id = HotKeySlotId(dwWord);
    if (IsSpecialEntry(id)) return false;
    return id > kLastBagSlot || record.Bag[id].wItemId == 0;
}

// Works from the word the cell itself holds, so the cell must already be built for its slot. Item
// cells get a count and shade, skill cells a shade, and other kinds are left as they are.
void DecorateCell(JFieldSceneAB& scene, SListBoxHotKeyItem& cell, const CharacterRecord& record) {
    const int kind = HotKeySlotKind(cell.m_dwSlotWord);
    const int id = HotKeySlotId(cell.m_dwSlotWord);
    if (kind == 1 || kind == 6) {
        const int item = kind == 6 ? id : SpecialItem(id);
        if (item != 0 && cell.m_pCount != nullptr) {
            char text[16];
            std::snprintf(text, sizeof(text), "%d", CountOf(record, item));
            SetCount(cell, text);
        }
        // Shading goes by the bag's copies alone: with none in the bag and 5 matching bait
        // equipped, the cell shows 5 but is shaded. A plain bag slot has item 0 here and is never
        // shaded.
        SetShaded(cell, item != 0 && BASE_CountItemInInven(&record, item) == 0);
        return;
    }
    if (kind != 2) return;
    const int family = record.cClass / 10;
    // For families 2 and 3 the skill at offset 1 of the family's range shows the equipped
    // ammunition instead of a count of its own.
    if ((family == 2 || family == 3) && id == family * kSkillsPerFamily + 1) {
        const ItemInstance& ammo = record.Equip[kEquipSlotAmmunition];
        const ItemRecord* item = game_tables::FindItem(ammo.wItemId);
        char text[16] = " ";
        if (item != nullptr && item->byNoRefine != 0)
            std::snprintf(text, sizeof(text), "1000");
        else if (ammo.wItemId != 0 && ammo.wCount > 0)
            std::snprintf(text, sizeof(text), "%d", ammo.wCount);
        // Comes last so that equipped bait blanks whatever the branches above wrote. An empty slot
        // keeps the single space.
        if (IsBaitKind(ItemKind(ammo.wItemId))) std::snprintf(text, sizeof(text), " ");
        SetCount(cell, text);
    }
    // The same test as in UpdateHotKeySkillStates; the two must agree, or a rebuild and a state
    // update would shade the same cell differently.
    SetShaded(cell, scene.CanUseSkill(id) == 0);
}

}  // namespace

// ---- the bars ----

void JFieldSceneAB::RefreshHotKeyBars(int nSlot) {
    if (BattleKeys()) {
        RefreshBattleHotKeyBars(nSlot);
        return;
    }
    if (nSlot >= kHotKeySlotCount) return;
    CharacterRecord& record = OwnRecord();
    DropLowerChainRanks(record);
    if (RebuildQuickSlotCells(*this, nSlot, false) == 0) return;
    if (Keys() != nullptr) Keys()->SaveSkillSets(kSkillSetFile);
}

void JFieldSceneAB::RefreshBattleHotKeyBars(int nSlot) {
    if (nSlot >= kHotKeySlotCount) return;
    if (RebuildQuickSlotCells(*this, nSlot, true) == 0) return;
    if (Keys() != nullptr) Keys()->SaveBASkillSets(kBattleSkillSetFile);
}

namespace {

int RebuildQuickSlotCells(JFieldSceneAB& scene, int nSlot, bool bBattle) {
    CharacterRecord& record = scene.OwnRecord();
    const int first = nSlot < 0 ? 0 : nSlot;
    const int last = nSlot < 0 ? kHotKeySlotCount - 1 : nSlot;
    if (nSlot < 0) {
        for (int bar = 0; bar < kBars; ++bar) {
            if (SGridBox* grid = Bar(scene, bar)) grid->Clear();
        }
    }
    for (int slot = first; slot <= last; ++slot) {
        SGridBox* grid = Bar(scene, slot / kSlotsPerBar);
        const int column = slot % kSlotsPerBar;
        if (nSlot >= 0 && grid != nullptr) delete grid->RemoveIconAt(column, 0);
        uint32_t* word = SlotWord(record, slot, bBattle);
        if (bBattle && word != nullptr && CanClassUseSkill(record.cClass, HotKeySlotId(*word)) == 0)
            *word = 0;
        const uint32_t value = word != nullptr ? *word : 0;
        if (SkipsCell(record, value)) {
            if (nSlot >= 0) return 0;
            continue;
        }
        if (grid == nullptr) continue;
        auto* cell = new SListBoxHotKeyItem(slot, kHotKeyBarCell);
        if (grid->AddIconAt(cell, column, 0) == 0) {
            delete cell;
            continue;
        }
        DecorateCell(scene, *cell, record);
    }
    return 1;
}

}  // namespace

// Only reshades cells that exist, without rebuilding or saving, so it costs far less than a
// refresh. Item cells are left alone.
void JFieldSceneAB::UpdateHotKeySkillStates() {
    for (int slot = 0; slot < kHotKeySlotCount; ++slot) {
        SListBoxHotKeyItem* cell = Cell(*this, slot);
        if (cell != nullptr && cell->m_dwKind == kHotKeySkill)
            SetShaded(*cell, CanUseSkill(static_cast<int>(cell->m_dwId)) == 0);
    }
}

// ---- using a slot ----

int JFieldSceneAB::ActivateQuickSlot(int nSlot) {
    JHuman* own = m_pMyHuman;
    CharacterRecord& record = OwnRecord();
    if (own == nullptr || record.nHP <= 0) return 1;
    if (nSlot < 0) {
        for (int bar = 0; bar < kBars; ++bar) {
            if (SGridBox* grid = Bar(*this, bar)) grid->m_nSelected = bar == 0 ? 0 : -1;
        }
        nSlot = 0;
    }
    if (nSlot >= kHotKeySlotCount) return 1;
    const bool battle = BattleKeys();
    const uint32_t word = QuickSlotWord(record, nSlot);
    if (IsControlShown(kWndQuickBlockA) || IsControlShown(kWndQuickBlockB)) return 1;
    if (BASE_GetBuffAbility(&record, kBuffActionLock) != 0) {
        ShowNoticeText(kTextActionsLocked);
        return 1;
    }
    if (m_bEntryWait != 0) return 1;
    if (const SListBoxHotKeyItem* cell = Cell(*this, nSlot); cell != nullptr && Shaded(*cell)) return 1;
    const int kind = HotKeySlotKind(word);
    const int id = HotKeySlotId(word);
    if (record.sBandCount >= 4) {
        const int itemKind = ItemKind(id);
        if (itemKind != 238 && itemKind != 239) {
            ShowNoticeText(kTextItemKindLock);
            return 0;
        }
    }
    if (battle) {
        uint32_t* battleWord = SlotWord(record, nSlot, true);
        if (battleWord != nullptr && CanClassUseSkill(record.cClass, HotKeySlotId(*battleWord)) == 0) {
            *battleWord = 0;
            RefreshBattleHotKeyBars(-1);
            return 1;
        }
    }
    if (kind == 1 && id > kLastBagSlot && !IsSpecialEntry(id)) return 1;
    switch (kind) {
        case 2:
            UseQuickSlotSkill(*this, nSlot, id);
            return 1;
        case 1:
            UseQuickSlotBagItem(*this, id);
            return 1;
        case 4:
            PlayQuickSlotEmotion(*this, id);
            return 1;
        case 6:
            return UseQuickSlotItem(id);
        default:
            return 1;
    }
}

// Shared by the bag-item and item-by-id paths. It is more than a query: once the wait after
// m_dwSkillBlockTime is over it clears that stamp. Refusals are silent.
bool JFieldSceneAB::PassesItemUseGuards() {
    const DWORD now = GameTime();
    if (IsControlShown(kWndItemBlockA) || IsControlShown(kWndItemBlockB)) return false;
    if (m_dwSkillBlockTime != 0 && TimeBefore(now, m_dwSkillBlockTime + kAfterSpecialAction)) return false;
    if (OwnRecord().nHP <= 0) return false;
    // Reached only when the wait has run out and the character lives, so a refused call leaves the
    // stamp standing.
    m_dwSkillBlockTime = 0;
    // With a last use at 20000, calls are refused until 21000.
    if (m_dwItemUseTime != 0 && TimeBefore(now, m_dwItemUseTime + kItemUseSpacing)) return false;
    return true;
}

// True means refused, the opposite sense to PassesItemUseGuards. The lowest of the three bits with
// a text wins, so at most one notice appears.
bool JFieldSceneAB::ItemLockRefuses() {
    for (int bit = 0; bit < 3; ++bit) {
        if ((m_wBuffStateBits & (1 << bit)) == 0) continue;
        ShowNoticeText(kItemLockTexts[bit]);
        return true;
    }
    return (m_wBuffStateBits & kSilentItemLocks) != 0;
}

namespace {

void UseQuickSlotBagItem(JFieldSceneAB& scene, int nId) {
    if (!scene.PassesItemUseGuards()) return;
    if (InRange(nId, kFirstSpecialEntry, kSecondSpecialEntry - 1)) {
        scene.UsePotionA(SpecialItem(nId));
        return;
    }
    if (InRange(nId, kSecondSpecialEntry, kLastSpecialEntry)) {
        scene.UsePotionB(SpecialItem(nId));
        return;
    }
    if (scene.ItemLockRefuses() || nId < 0 || nId > kLastBagSlot) return;
    // An empty bag slot has no cell on the bars; its key asks nothing of the server either.
    if (scene.OwnRecord().Bag[nId].wItemId == 0) return;
    SendUseItem(kUseFromBag, nId, 0);
    scene.m_dwItemUseTime = GameTime();
}

void PlayQuickSlotEmotion(JFieldSceneAB& scene, int nIndex) {
    if (scene.CheckSkillBlockedByState(0) == 0 || nIndex < 0 || nIndex >= kEmotionCountLimit) return;
    if (ItemKind(scene.OwnRecord().Equip[kEquipSlotWeapon].wItemId) == kFishingRodKind) {
        scene.ShowNoticeText(kTextEmotionWithRod);
        return;
    }
    if (g_pObjectManager == nullptr) return;
    MSG_Motion msg{};
    msg.nMotion = g_pObjectManager->m_Emotion[nIndex].nMotion;
    msg.nVariant = msg.nMotion == kMotionWithValue ? 1 : 0;
    SendTypedRecord(msg, kMsgMotion);
    scene.OnPacketMotion(reinterpret_cast<char*>(&msg));
}

void UseQuickSlotSkill(JFieldSceneAB& scene, int nSlot, int nSkillId) {
    if (scene.CheckSkillBlockedByState(nSkillId) == 0) return;
    scene.m_dwSkillBlockTime = 0;
    if (scene.m_pAutoRunButton != nullptr && scene.m_pAutoRunButton->m_bSelected != 0)
        scene.ToggleHudButton8242();
    const SkillView skill(nSkillId);
    const CharacterRecord& record = scene.OwnRecord();
    const int cost = skill.CostAmount();
    const bool manaShort = skill.CostKind() == 0 && cost > record.nMP;
    const bool hpShort = skill.CostKind() == 1 && cost > record.nHP;
    if (manaShort || hpShort) {
        scene.ShowNoticeText(manaShort ? kTextNoMana : kTextNoHp);
        if (scene.m_bAutoAttackOn != 0 && scene.m_cAutoMode == 0) scene.m_cAutoMode = 1;
        return;
    }
    const int reagents = skill.ReagentCount();
    if (!BattleKeys() && reagents > 0 && scene.m_cItem5100Exempt <= 0 &&
        BASE_CountItemInInven(&record, kReagentItem) < reagents) {
        scene.ShowNoticeText(kTextNoReagent);
        return;
    }
    JHuman* own = scene.m_pMyHuman;
    if (own == nullptr) return;
    const uint16_t attr = BASE_GetMapAttr(static_cast<int>(own->m_fX), static_cast<int>(own->m_fZ));
    // The target's own exemption is not kept by the characters: a target is what is asked here.
    if (skill.AttackKind() != 0 && (attr & kAttrHostileGuard) != 0 && scene.m_pSelectedTarget == nullptr)
        return;
    if (BASE_GetSkillEffectValue(nSkillId, kEffect166) != 0) {
        if (scene.m_bEffect166Blocked != 0) {
            scene.ShowNoticeText(kTextEffect166);
            return;
        }
        if (InRange(scene.m_nZoneKind, 0, 5) || InRange(scene.m_nZoneKind, 7, 9))
            scene.ShowNoticeText(kTextEffect166);
        if ((attr & kAttrEffect166) != 0) {
            scene.ShowNoticeText(kTextEffect166Here);
            return;
        }
    }
    if (scene.IsSkillGroupReady(nSkillId) == 0) return;
    for (int bar = 0; bar < kBars; ++bar) {
        if (SGridBox* grid = Bar(scene, bar))
            grid->m_nSelected = bar == nSlot / kSlotsPerBar ? nSlot % kSlotsPerBar : -1;
    }
    if (scene.CanStartSkill(nSkillId) == 0) return;
    const DWORD now = GameTime();
    if (scene.m_dwLastSpellTime != 0 && TimeBefore(now, scene.m_dwLastSpellTime + kSpellSpacing)) {
        scene.m_cAutoMode = scene.m_bAutoAttackOn != 0 ? 1 : 2;
        return;
    }
    JHuman* target = scene.m_pSelectedTarget;
    const int aim = skill.TargetType();
    if (scene.IsSelfCastSkill(nSkillId) == 0 && target != nullptr) {
        if (skill.AttackKind() == 0 && aim != 1) {
            if (target->IsTargetable() != 0) {
                if (aim == 2 || aim == 3 || InRange(aim, 11, 14))
                    scene.SelectTarget(nullptr);
                else
                    return;
            }
        } else if (skill.CostKind() == 4) {
            scene.SelectTarget(nullptr);
        }
    }
    if (scene.m_bWorldClickBlocked != 0) {
        if (TimeBefore(now, scene.m_dwWorldClickBlockedUntil)) return;
        scene.m_bWorldClickBlocked = 0;
    }
    scene.BeginSkillCast(nSkillId);
    if (aim == 1 && (own->m_nMotion == 3 || own->m_nMotion == 4)) scene.m_bAutoAttack = 0;
}

}  // namespace
