// Small item operations of the event and battle-room windows: the battle item column beside the
// portrait (panel 10576), the event trade reward check with the bag slot a reward would take, the
// end of the entry answer panel, window 26548's confirmation, the title list membership test and
// the button that targets the own character.
#include <cstring>

#include "base/login_state.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/spanel.h"

namespace {

using S = JFieldSceneAB;

constexpr int kColumnEntries = 25;
constexpr int kCell = 20;
// The column's frame (the picture of the entry moved out), its marker and its second frame.
constexpr int kColumnFrame = 10602;
constexpr int kColumnMarker = 10603;
constexpr int kColumnSecondFrame = 10604;
constexpr int kMarkerImages[2] = {600, 599};
constexpr int kTailEntries = 5;
constexpr int kMovedFirst = 6455;
constexpr int kMovedLast = 6458;
constexpr int kOwnIconFirst = 20082;
constexpr int kOwnIconLast = 20084;
constexpr int kWarChannel = 15;

constexpr int kWindow26548 = 26548;
constexpr int kConfirmText26548 = 2243;
constexpr int kConfirmPurpose26548 = 26562;

constexpr int kRewardGroups = 2;
constexpr int kRewardsPerGroup = 8;
constexpr int kClaimFlags = 7;
constexpr int kNoSlot = 80;

bool IsEntry(int nId) {
    return nId > 0 && nId <= kLastItemId;
}

int ItemIcon(int nId) {
    const ItemRecord* item = game_tables::FindItem(nId);
    return item != nullptr ? item->sIcon : 0;
}

// The picture of a column entry: in modes 1 and 2 the entry table's, else the item's own.
int EntryImage(S& s, int nId, int nMode) {
    if ((nMode == 1 || nMode == 2) && (nId < kOwnIconFirst || nId > kOwnIconLast))
        return s.GetReliqueIcon(nId, nMode);
    return ItemIcon(nId);
}

void SetPicture(SControl* pControl, int nImage) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->m_Sprite.nFrame = nImage;
}

// Lays the shown entries out two to a row from one cell down; the number shown.
int LayOut(S& s, int nMode) {
    int shown = 0;
    for (int k = 0; k < kColumnEntries; ++k) {
        SControl* icon = s.m_pBuffSlots2[k];
        const int id = s.m_sSkillPanelIds[k];
        if (!IsEntry(id)) {
            field_ui::Hide(icon);
            continue;
        }
        SetPicture(icon, EntryImage(s, id, nMode));
        field_ui::Place(icon, kCell * (shown % 2), kCell * (shown / 2 + 1));
        field_ui::Show(icon, 1);
        ++shown;
    }
    return shown;
}

// The entry of a kind the frame shows, among the last five shown, leaves the column: the last
// shown entry takes its place and the column ends one earlier. Its id, 0 when none was found.
int MoveOutFramedEntry(S& s) {
    int shown[kColumnEntries];
    int count = 0;
    for (int k = 0; k < kColumnEntries; ++k) {
        if (IsEntry(s.m_sSkillPanelIds[k])) shown[count++] = k;
    }
    for (int n = count > kTailEntries ? count - kTailEntries : 0; n < count; ++n) {
        const int k = shown[n];
        const int id = s.m_sSkillPanelIds[k];
        if (id < kMovedFirst || id > kMovedLast) continue;
        const int last = shown[count - 1];
        s.m_sSkillPanelIds[k] = s.m_sSkillPanelIds[last];
        s.m_sSkillPanelIds[last] = -1;
        s.m_sSkillPanelIds[kColumnEntries - 1] = static_cast<int16_t>(id);
        s.m_sSkillPanelExtra = static_cast<int16_t>(id);
        return id;
    }
    return 0;
}

bool PanelHiddenByEvent(int nEventA, int nEventB, int nEventC) {
    return (nEventA >= 0 && nEventA <= 5) || (nEventA >= 7 && nEventA <= 9) ||
           (nEventB >= 0 && nEventB <= 4) || (nEventC >= 0 && nEventC <= 2);
}

// On the war channel the zone entry check takes the column away when both its flags fell; once
// that check has run, a refresh must not bring the column back.
bool HiddenByWarZone(const S& s) {
    return CurrentChannelIndex == kWarChannel && s.m_bZoneFlagA == 0 && s.m_bZoneFlagB == 0 &&
           s.m_nZoneChangePending == -1;
}

struct RewardEntry {
    int16_t sRequired;
    int16_t sItemId;
    int16_t sCount;
};

RewardEntry Reward(int nGroup, int nIndex) {
    RewardEntry entry{};
    const EventTradeRecord& record = g_EventTradeReward[nGroup * kRewardsPerGroup + nIndex];
    std::memcpy(&entry.sRequired, record.Data, sizeof(entry.sRequired));
    std::memcpy(&entry.sItemId, record.Data + 2, sizeof(entry.sItemId));
    std::memcpy(&entry.sCount, record.Data + 4, sizeof(entry.sCount));
    return entry;
}

}  // namespace

void JFieldSceneAB::RefreshSlotList25(int nMode) {
    m_wBuffWnd2Value = static_cast<int16_t>(nMode);
    field_ui::Hide(ControlById(kColumnMarker));
    // The column's entries are the 25 ids of the last slot list message.
    for (int k = 0; k < kColumnEntries - 1; ++k)
        std::memcpy(&m_sSkillPanelIds[k], &m_SlotListBlocks[0][0] + 2 * k, sizeof(int16_t));
    m_sSkillPanelIds[kColumnEntries - 1] = m_sSlotListValue;
    m_sSkillPanelExtra = 0;
    int shown = LayOut(*this, nMode);
    SControl* secondFrame = ControlById(kColumnSecondFrame);
    if (nMode == 1 || nMode == 2) {
        const int moved = MoveOutFramedEntry(*this);
        if (moved != 0) {
            // The moved entry keeps the last place, which the column no longer shows.
            shown = LayOut(*this, nMode);
            if (IsEntry(m_sSkillPanelIds[kColumnEntries - 1])) {
                field_ui::Hide(m_pBuffSlots2[kColumnEntries - 1]);
                --shown;
            }
            SControl* frame = ControlById(kColumnFrame);
            SetPicture(frame, GetReliqueIcon(moved, nMode));
            field_ui::Place(frame, 0, shown * 10 + 40);
            field_ui::Show(frame, 1);
            SControl* marker = ControlById(kColumnMarker);
            SetPicture(marker, kMarkerImages[nMode - 1]);
            field_ui::Place(marker, kCell, shown * 10 + 40);
            field_ui::Show(marker, 1);
        }
        field_ui::Place(secondFrame, 0, shown * 10 + 22);
        field_ui::Show(secondFrame, 1);
    } else {
        field_ui::Hide(secondFrame);
    }
    const bool hidden = g_nBattleRoom != 0 ||
                        PanelHiddenByEvent(m_cEventMode1094, m_cEventMode1099, m_cEventMode10AA) ||
                        HiddenByWarZone(*this);
    field_ui::Show(m_pBuffWnd2, shown > 0 && g_bObserverMode == 0 && !hidden ? 1 : 0);
}

int JFieldSceneAB::FindBagSlotFor(int nItemId, int nCount) {
    const CharacterRecord& own = OwnRecord();
    const ItemRecord* item = game_tables::FindItem(nItemId);
    auto enabled = [&own](int slot) {
        return own.BagPage[slot / (kBagSlotCount / kBagPageCount)].wItemId != 0;
    };
    if (item != nullptr && item->sStackKind > 0) {
        for (int slot = 0; slot < kBagSlotCount; ++slot) {
            const ItemInstance& held = own.Bag[slot];
            if (enabled(slot) && held.wItemId == nItemId && held.wCount + nCount <= item->sMaxStack)
                return slot;
        }
    }
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        if (enabled(slot) && own.Bag[slot].wItemId == 0) return slot;
    }
    return kNoSlot;
}

int JFieldSceneAB::CheckEventTradeReward(int nGroup, int nIndex) {
    if (nGroup < 0 || nGroup >= kRewardGroups || nIndex < 0 || nIndex >= kRewardsPerGroup) return 4;
    const RewardEntry reward = Reward(nGroup, nIndex);
    if (m_nEventTradeValues[nGroup] < reward.sRequired) return 1;
    if (nIndex > 0 && nIndex <= kClaimFlags && m_bEventTradeClaimed[nGroup][nIndex - 1] == 0) return 2;
    if (FindBagSlotFor(reward.sItemId, reward.sCount) == kNoSlot) return 3;
    return 0;
}

void JFieldSceneAB::FinishAnswerPanel(const char* szText) {
    if (field_ui::Shown(m_pEntryAnswerPanel)) {
        field_ui::Show(m_pEntryPanelControls[1], 1);  // 26436
        field_ui::Hide(m_pEntryPanelControls[2]);     // 26437
        SendEntryDecline(szText);
        return;
    }
    if (m_bEntryWait == 0) return;
    m_bEntryWait = 0;
    SendEntryDecline(szText);
    field_ui::Hide(m_pEntryAnswerPanel);
    field_ui::Hide(m_pEntryPanelControls[0]);  // 26433
    field_ui::Hide(m_pEntryPanel);
}

int JFieldSceneAB::ConfirmWindow26548() {
    if (!IsControlShown(kWindow26548)) return 0;
    control_events::OpenMessageBox(*this, kConfirmPurpose26548, StrDef(kConfirmText26548));
    return 1;
}

int JFieldSceneAB::IsInCharacterList11(int nValue) {
    for (uint8_t entry : OwnRecord().byTitleList) {
        if (entry == nValue) return 1;
    }
    return 0;
}

int JFieldSceneAB::TargetSelf() {
    if (m_pMyHuman == nullptr) return 0;
    SelectTarget(m_pMyHuman);
    return 1;
}
