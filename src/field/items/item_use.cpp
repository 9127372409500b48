// Using a bag item: one operation decides, from the item's kind and record and from the own
// character's state, whether the use is refused, asks first, opens a window, runs as a timed
// action, plays locally or goes to the server. The server performs the effect and answers with the
// changed slot; nothing here changes the bag.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_slots.h"
#include "field/items/item_use_messages.h"
#include "field/messages/spell_messages.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "scene/cmsgbox.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using namespace field_rules;
using combat::Rides;
using combat::RidingBuffIndex;
using combat::SendCancelBuff;

namespace {

using S = JFieldSceneAB;

// Used twice: as the pause between two uses at the top of UseInventoryItem, and as the least wait
// of a potion group, whose own cooldown may be shorter or zero.
constexpr DWORD kUseSpacing = 1000;
// From a sBandCount of 4 on, step 4 of UseInventoryItem lets only kinds 238 and 239 through.
constexpr int kPenaltyLimit = 4;
constexpr int kRegionNoItems = 59;
constexpr int kBuffListLength = 20;
// Bits 0 to 4, 7 and 8 of m_wBuffStateBits. One of them set is enough to hold back kinds 302, 303,
// 304 and 400, and the potions whose nField444 is 0.
constexpr uint16_t kRestrainingStates = 0x19F;
// Added to m_dwSkillBlockTime: with a block time of 1000, potions are refused until the clock
// reaches 6100.
constexpr DWORD kAfterSpecialAction = 5100;
constexpr int kEquipSlotMount = 9;
constexpr int kRidingAbility = 262;
// The value does not fit in 32 bits, so the constant and the comparison with llExp must stay 64
// bits wide.
constexpr int64_t kClassStepExp = 18404506826LL;
constexpr int kClassStepLevel = 99;
constexpr uint32_t kPriceNameColour = 0xFFFFFF88;
constexpr uint32_t kSecondBoxTitleColour = 0xFFFAAB00;
constexpr DWORD kPanel209Spacing = 2000;

// Windows and panels by id.
constexpr int kWndTradeA = 28835;
constexpr int kWndTradeB = 28967;
constexpr int kWndOfferA = 9825;
constexpr int kWndOfferB = 9841;
constexpr int kWndOptionPanel4 = 26526;
constexpr int kWndOptionPanel1 = 26501;
constexpr int kWndService19713 = 19713;
constexpr int kWndPreset = 10241;
constexpr int kWndLetter = 18800;
constexpr int kLetterCaption = 18802;
constexpr int kLetterName = 18803;
constexpr int kPanelAppearance = 18350;
constexpr int kAppearanceNumbers[3] = {18365, 18367, 18369};
constexpr int kPanelMoney = 10641;
constexpr int kMoneyInput = 10642;

bool OneOf(std::initializer_list<int> values, int n) {
    return std::find(values.begin(), values.end(), n) != values.end();
}

// Both ends belong to the range, so Between(id, 15532, 15536) takes five ids.
bool Between(int n, int lo, int hi) {
    return n >= lo && n <= hi;
}

void NoticeWith(S& s, int nText, const char* szArgument) {
    if (s.m_pNoticePanel == nullptr) return;
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), szArgument);
    s.m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
}

// An unknown id yields an empty string instead of null, so the result can go straight into a text
// format.
const char* SkillName(int nSkillId) {
    const SkillRecord* skill = game_tables::FindSkill(nSkillId);
    return skill != nullptr ? skill->szName : "";
}

// The parameter is a reference to an array of exactly kBuffListLength entries, so the search
// bounds come from the type and a list of another length does not compile.
bool InBuffList(const int16_t (&list)[kBuffListLength], int nSkillId) {
    return std::find(std::begin(list), std::end(list), nSkillId) != std::end(list);
}

bool EventARuns(const S& s) {
    return EventMode1094Runs(s.m_cEventMode1094);
}
bool EventBRuns(const S& s) {
    return EventMode1099Runs(s.m_cEventMode1099);
}
bool EventCRuns(const S& s) {
    return EventMode10AARuns(s.m_cEventMode10AA);
}

// The scene message box asking about the item, keeping the use (1, slot) for its answer.
void Ask(S& s, int nPurpose, const char* szText, const char* szLine2 = nullptr,
         uint32_t dwColour2 = 0xFFFFFFFF, const char* szLine3 = nullptr, const char* szLine4 = nullptr) {
    control_events::OpenMessageBox(s, nPurpose, szText, szLine2, dwColour2, szLine3, 0xFFFFFFFF, szLine4);
    if (s.m_pMessageBox == nullptr) return;
    s.m_pMessageBox->m_nValue = kUseFromBag;
    // Zeroed so that a box that only informs does not keep the slot of an earlier question. AskFor
    // puts its slot in afterwards.
    s.m_nMessageBoxValue2 = 0;
}
void AskFor(S& s, int nSlot, int nPurpose, const char* szText, const char* szLine2 = nullptr,
            uint32_t dwColour2 = 0xFFFFFFFF, const char* szLine3 = nullptr, const char* szLine4 = nullptr) {
    // Ask must run first, because it sets m_nMessageBoxValue2 to 0; a slot written before it would
    // be lost.
    Ask(s, nPurpose, szText, szLine2, dwColour2, szLine3, szLine4);
    if (s.m_pMessageBox != nullptr) s.m_nMessageBoxValue2 = nSlot;
}

// The second message box with its title and lines.
void ShowSecondBox(S& s, std::initializer_list<int> texts) {
    SMessageBox* box = s.m_pMessageBox2;
    if (box == nullptr) return;
    const int* t = texts.begin();
    // A text the caller did not give becomes a null line. With {1606, 1607} the first two lines
    // are filled and the third is null.
    const auto line = [&](size_t n) { return n < texts.size() ? StrDef(t[n]) : nullptr; };
    box->ShowMessage(StrDef(1566), 0, line(0), kSecondBoxTitleColour, line(1), 0xFFFFFFFF, line(2),
                     0xFFFFFFFF, nullptr, 0);
    box->Show(1);
}

// The request box of a type for the slot; the call is handled whatever the box manager answers.
int AskInRequestBox(S& s, int nType, int nSlot) {
    control_events::OpenRequest(s, nType, kUseFromBag, nSlot);
    return 1;
}

// A channel owned by a nation that is neither the character's nor its ally's.
bool ForeignChannel(const CharacterRecord& record) {
    const int owner = CurrentChannelNation();
    // A channel with an owner of 0 or less belongs to nobody, and a character without a nation is
    // foreign nowhere.
    if (owner <= 0 || record.cNation == 0 || record.cNation == owner) return false;
    // For a character of nation 1 on a channel of nation 2, the channel is foreign while
    // g_sAlliedNation is 0 or 3, and open once it is 2.
    return !(g_sAlliedNation > 0 && g_sAlliedNation == owner);
}

int32_t ExpiryOf(const ItemInstance& item) {
    int32_t expiry;
    // The four bytes at offset 12 of the item are copied out as one signed number, which avoids
    // reading them through a pointer of another type.
    std::memcpy(&expiry, reinterpret_cast<const uint8_t*>(&item) + 12, sizeof(expiry));
    return expiry;
}

bool RequestBoxOpen(const S& s, int nType) {
    const CMSGBox* boxes = s.m_pMsgBox;
    if (boxes == nullptr) return false;
    for (int i = 0; i < kRequestBoxCount; ++i) {
        // A matching type alone is not enough: the box must also exist and be visible to count as
        // open.
        if (boxes->m_nType[i] == nType && boxes->m_pBox[i] != nullptr && boxes->m_pBox[i]->m_bVisible != 0)
            return true;
    }
    return false;
}

// These kinds take the potion branch of step 22 in place of the general state check, and wait on
// the timers of step 24. Kind 726 shares only the timers.
bool IsPotionKind(int nKind) {
    return OneOf({29, 700, 701, 800}, nKind);
}

// Skill items: the mount skills run their cast here as if the server had started it; the others
// ask the server at once.
int UseSkillItem(S& s, int nSlot, int nSkillId) {
    const DWORD now = GameTime();
    CharacterRecord& record = s.OwnRecord();
    JHuman* own = s.m_pMyHuman;
    if (nSkillId == 6169 || nSkillId == 7259) {
        // The spacing starts before the checks below, so a refused mount skill also costs the
        // pause. The other skills set the time only after their request is sent.
        s.m_dwItemUseTime = now;
        if (own == nullptr || record.Equip[kEquipSlotMount].wItemId == 0) {
            s.ShowNoticeText(1359);
            return 1;
        }
        // While the character rides, the same item serves to dismount: the riding buff is
        // cancelled if the skill's first buff is ability 262, and no new cast starts either way.
        if (Rides(*own)) {
            if (SkillView(nSkillId).FirstBuff() == kRidingAbility) SendCancelBuff(RidingBuffIndex());
            return 1;
        }
        if (s.CanUseSkill(nSkillId) == 0) {
            s.ShowNoticeText(1359);
            return 0;
        }
        MSG_SpellStart start{};
        start.Header.Size = sizeof(start);
        start.Header.SenderId = static_cast<uint16_t>(OwnCharacterId);
        start.Header.Type = 0;
        start.wSkillId = static_cast<uint16_t>(nSkillId);
        start.nTargetId = OwnCharacterId;
        // The casts through int drop the fraction, so a position of 103.7 goes into the message as
        // 103.0.
        start.fX = static_cast<float>(static_cast<int>(s.m_fServerPosX));
        start.fZ = static_cast<float>(static_cast<int>(s.m_fServerPosZ));
        if (auto* world = dynamic_cast<JFieldScene*>(&s); world != nullptr && s.m_nSceneID == kSceneField) {
            // Handlers read what they are given as a received message: a zeroed copy of the
            // largest size.
            std::vector<char> copy(MAX_MESSAGE_SIZE, 0);
            std::memcpy(copy.data(), &start, sizeof(start));
            world->OnPacketSpellStart(copy.data());
        }
        // Written after the spell start handler has run, so whatever the handler leaves in this
        // field is replaced by the slot of this item.
        s.m_nCastItemSlot = nSlot;
        return 1;
    }
    // Three answers are told apart: 0 means no conflict, 1 ends the use without a word, and
    // another value is taken as the id of the skill to name in the notice. Step 25 of
    // UseInventoryItem reads it the same way.
    const int conflict = BASE_FindConflictBuff(&record, nSkillId);
    if (conflict == 1) return 1;
    if (conflict != 0) {
        NoticeWith(s, 1516, SkillName(conflict));
        return 1;
    }
    if (own != nullptr) own->AddEffect(20);
    SendUseSkillItem(nSlot);
    s.m_dwItemUseTime = now;
    return 1;
}

// The letter window 18800 for the item: its name field takes the selected player's name.
int OpenLetterWindow(S& s, int nSlot, int nKind) {
    // The refusals come before the slot and variant are stored, so a refused use leaves the state
    // of an earlier letter as it was.
    const CharacterRecord& record = s.OwnRecord();
    if (record.cNation == 0) {
        s.ShowNoticeText(749);
        return 0;
    }
    if (ForeignChannel(record)) {
        s.ShowNoticeText(750);
        return 0;
    }
    if (record.nHP <= 0) {
        s.ShowNoticeText(1359);
        return 0;
    }
    s.m_wLetterItemSlot = static_cast<int16_t>(nSlot);
    s.m_byLetterItemVariant = nKind == 401 ? 0 : 1;
    SControl* window = s.ControlById(kWndLetter);
    if (window == nullptr) return 1;
    JHuman* target = s.m_pSelectedTarget;
    // A target counts as a player if its id is below 2048 or its m_sNpcIndex is 0. For another
    // target, or none, the name field is emptied so that no earlier name stays in it.
    const bool player = target != nullptr && (target->m_nId < 2048 || target->m_sNpcIndex == 0);
    control_events::SetTextOf(s, kLetterName, player ? target->m_NameLabel.GetText() : "");
    control_events::SetTextOf(s, kLetterCaption, StrDef(nKind == 401 ? 1383 : 1384));
    window->Show(1);
    if (s.m_pControlContainer != nullptr) s.m_pControlContainer->SetFocus(s.ControlById(kLetterName));
    return 1;
}

}  // namespace

int JFieldSceneAB::UseInventoryItem(int nSlot, int nContainer) {
    S& s = *this;
    const DWORD now = GameTime();
    // 1. The spacing between uses; a forced use passes once.
    if (now - m_dwItemUseTime < kUseSpacing && m_bForceNextItemUse == 0) return 0;
    m_bForceNextItemUse = 0;
    // 2-3. Only the bag's own slots, and only items the tables hold.
    if (nContainer != kItemBag) {
        ShowNoticeText(2016);
        return 0;
    }
    if (nSlot < 0 || nSlot >= kBagSlotCount) return 0;
    CharacterRecord& record = OwnRecord();
    const ItemInstance& instance = record.Bag[nSlot];
    const int id = instance.wItemId;
    if (id > kLastItemId) return 0;
    const ItemRecord* item = game_tables::FindItem(id);
    if (item == nullptr) return 0;
    const int kind = item->sKind;
    const int value = item->nLevel;
    const int region = GetPlayerRegion();

    // 4. A character under a penalty uses only its remedies.
    if (record.sBandCount >= kPenaltyLimit && kind != 238 && kind != 239) {
        ShowNoticeText(2133);
        return 0;
    }
    // 5. Travel and summoning items are of no use in region 59.
    if (OneOf({202, 204, 208, 734, 302, 303, 304, 400, 405, 746, 703}, kind) && region == kRegionNoItems) {
        ShowNoticeText(1011);
        return 1;
    }
    // 6. An item a window holds.
    if (GetInventorySlotMark(nSlot) != 0) return 0;
    // 7. Leaving items while the leave is blocked.
    if (OneOf({400, 302, 303, 304, 206, 208, 202, 204, 405, 746, 734}, kind) && m_dwActionBusyTime != 0) {
        ShowNoticeText(2038);
        return 1;
    }
    // 8. The trade windows leave only their own items usable.
    if ((IsControlShown(kWndTradeA) || IsControlShown(kWndTradeB)) && kind != 732 && kind != 733) {
        ShowNoticeText(2289);
        return 1;
    }
    // 9. Without the use flag only the listed kinds are usable at all.
    if (item->sStackKind != 1 &&
        !OneOf({71, 207, 215, 224, 225, 226, 231, 239, 244, 300, 305, 401, 402, 714, 715, 716, 733, 737},
               kind))
        return 0;
    // 10. The kind-802 question.
    if (kind == 802) {
        m_nKind802Slot = nSlot;
        m_bKind802Pending = 1;
        return AskKind802Item();
    }
    // 11. The class step: experience and level, a nation and a tier below the last.
    if (kind == 803) {
        if (record.llExp < kClassStepExp || record.sLevel == kClassStepLevel)
            Ask(s, 29637, StrDef(2351));
        else if (record.cNation == 0)
            Ask(s, 29637, StrDef(2352));
        else if (record.cClass % 10 == 3)
            Ask(s, 29637, StrDef(2353));
        else {
            AskFor(s, nSlot, 29638, StrDef(2354));
            m_dwItemUseTime = now;
        }
        return 1;
    }
    // 12. A buff item asks before it replaces its own buff; otherwise it says what it gives.
    if (kind == 741) {
        char text[kStrDefLength * 2];
        FormatTableText(
            text, sizeof(text),
            StrDef(InBuffList(record.sBuff1, value) || InBuffList(record.sBuff2, value) ? 2355 : 2356),
            SkillName(value));
        if (InBuffList(record.sBuff1, value) || InBuffList(record.sBuff2, value)) {
            AskFor(s, nSlot, 29648, text);
            m_dwItemUseTime = now;
            return 1;
        }
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
        AddSystemRow(text);
    }
    // 13. Event B forbids the event's own buffs.
    if (EventBRuns(s) && ((kind == 702 && SkillView(value).HasBuff(139)) || OneOf({224, 225, 226}, kind))) {
        ShowNoticeText(1011);
        return 1;
    }
    // 14. The service grade the item asks for.
    const int grade = g_pObjectManager != nullptr ? g_pObjectManager->m_byServiceGrade : 0;
    if (item->nStateReq > grade) {
        if (kind == 90) ShowNoticeText(2056);
        return 0;
    }
    // 15. Option-change materials open their panel while the other form's panel is hidden.
    if (kind == 727 && !IsControlShown(kWndOptionPanel4)) {
        switch (value) {
            case 17:
                OpenOptionChangePanel1();
                return 1;
            case 19:
                OpenOptionChangePanel3();
                return 1;
            case 21:
                OpenOptionChangePanel2();
                return 1;
            case 25:
                OpenOptionChangePanel8();
                return 1;
            default:
                break;
        }
    }
    if (kind == 728 && !IsControlShown(kWndOptionPanel1)) {
        switch (value) {
            case 18:
                OpenOptionChangePanel4();
                return 1;
            case 20:
                OpenOptionChangePanel6();
                return 1;
            case 22:
                OpenOptionChangePanel5();
                return 1;
            case 26:
                OpenOptionChangePanel7();
                return 1;
            default:
                break;
        }
    }
    // 16. Items an ability-356 buff forbids.
    if (OneOf({4496, 4503, 4504, 4530, 4539, 5299, 10864, 15514, 15515, 15516}, id) &&
        BASE_GetBuffAbility(&record, 356) != 0) {
        ShowNoticeText(2130);
        return 0;
    }
    // 17. Items of no use on a mount.
    if (Between(id, 15532, 15536) && record.Equip[kEquipSlotMount].wItemId != 0 && m_pMyHuman != nullptr &&
        Rides(*m_pMyHuman)) {
        ShowNoticeText(2131);
        return 0;
    }
    // 18. The event items.
    if (kind == 702 && id == 18589 && (EventBRuns(s) || g_bBattleRunning == 1)) {
        ShowNoticeText(1011);
        return 0;
    }
    if (EventBRuns(s) &&
        (OneOf({15529, 15535, 15536, 17155, 18914, 18915}, id) || Between(id, 17001, 17004) ||
         Between(id, 18746, 18751) || Between(id, 18780, 18782) || Between(id, 18992, 18998))) {
        ShowNoticeText(1011);
        return 0;
    }
    // 19. The summoning kinds wait for the events and stay out of three regions.
    if (OneOf({224, 225, 215}, kind)) {
        if (EventARuns(s)) {
            ShowNoticeText(1011);
            return 0;
        }
        if (EventCRuns(s) || EventBRuns(s) || OneOf({12, 26, 31}, region)) {
            ShowNoticeText(1011);
            return 1;
        }
        if (g_nEdition == 1 && region == 44) {
            ShowNoticeText(1150);
            return 0;
        }
    }
    // 20. The level range (shown levels count from 1); a Pran item measures the Pran.
    int level = record.sLevel;
    if (kind == 404 && item->nField448 != 0) {
        const ItemInstance& pran = record.Equip[kEquipSlotPran];
        if (pran.byMaxDurability > 1) return 0;
        level = pran.byDurability;
    }
    if (item->sReqLevel > 0 && item->sReqLevel > level + 1) {
        ShowNoticeText(943);
        return 0;
    }
    if (item->nMaxUseLevel > 0 && item->nMaxUseLevel < level + 1) {
        ShowNoticeText(1695);
        return 0;
    }
    // 21.
    if (kind == 736) {
        AskFor(s, nSlot, 12317, StrDef(940), "");
        return 1;
    }
    // 22. The own character's state.
    if (IsPotionKind(kind)) {
        if (IsControlShown(kWndOfferA) || IsControlShown(kWndOfferB)) return 0;
        if (m_dwSkillBlockTime != 0 && TimeBefore(now, m_dwSkillBlockTime + kAfterSpecialAction)) return 0;
        if (record.nHP <= 0) return 0;
        m_dwSkillBlockTime = 0;
        if (item->nField444 == 0 && (static_cast<uint16_t>(m_wBuffStateBits) & kRestrainingStates) != 0)
            return 0;
        if (item->nField448 != 0 && m_sLandNumber >= kFirstInstanceRegion) {
            ShowNoticeText(1359);
            return 0;
        }
    } else {
        const auto* world = dynamic_cast<const JFieldScene*>(this);
        if (world != nullptr && world->m_bPranInteractionBlocked != 0) {
            ShowNoticeText(1967);
            return 0;
        }
        if (CheckSkillBlockedByState(0) == 0) return 0;
    }
    // 23. Travel items and their places.
    if (kind == 202 && m_sLandNumber != 0 && m_sLandNumber != kFirstInstanceRegion) {
        ShowNoticeText(1011);
        return 0;
    }
    if (OneOf({202, 204, 208}, kind) && (m_bMoveLockBuff != 0 || EventARuns(s))) {
        ShowNoticeText(1015);
        return 0;
    }
    if (OneOf({302, 303, 304, 400}, kind)) {
        if ((static_cast<uint16_t>(m_wBuffStateBits) & kRestrainingStates) != 0 || m_bMoveLockBuff != 0 ||
            EventARuns(s)) {
            ShowNoticeText(1015);
            return 0;
        }
        if (kind == 302 || kind == 304) {
            const int area = GetAreaKind();
            if ((area == 24 || area == 25) && g_nBattleRoom == 0) {
                ShowNoticeText(1011);
                return 0;
            }
            if (ForeignChannel(record)) {
                ShowNoticeText(750);
                return 0;
            }
        }
    }
    // 24. The potion groups: each group the kind serves waits its own cooldown.
    if (IsPotionKind(kind) || kind == 726) {
        const DWORD cooldown = item->nUseValue > 0 ? static_cast<DWORD>(item->nUseValue) * 1000u : 0;
        for (int group = 0; group < 3; ++group) {
            const bool serves = group == 0   ? OneOf({700, 29, 800}, kind)
                                : group == 1 ? OneOf({701, 29, 800}, kind)
                                             : kind == 726;
            if (!serves) continue;
            PotionTimer& timer = m_PotionTimers[group];
            const DWORD since = now - timer.dwStart;
            if (since < kUseSpacing || since < timer.dwLength) return 0;
            timer.dwStart = now;
            timer.dwLength = cooldown;
            timer.dwShownStart = now;
            timer.dwShownEnd = now + cooldown;
            if (m_pMyHuman != nullptr) m_pMyHuman->AddEffect(group == 0 ? 18 : 19);
            if ((group == 0 || (kind != 29 && kind != 800)) && g_pFModManager != nullptr)
                g_pFModManager->PlaySound(58, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                          kFlatSoundCoordinate);
        }
    }
    // 25. A buff item of the same group as a running buff.
    if (kind == 702 && game_tables::FindSkill(value) != nullptr) {
        const int conflict = BASE_FindConflictBuff(&record, value);
        if (conflict == 1) return 0;
        if (conflict != 0) {
            NoticeWith(s, 1516, SkillName(conflict));
            return 0;
        }
        if (m_pMyHuman != nullptr) m_pMyHuman->AddEffect(20);
    }
    // 26. The world scene's own kind tables.
    if (m_nSceneID == kSceneField) {
        const int answer = UseItemKind(id, nSlot, kItemBag);
        if (answer == -1) return 0;
        if (answer == 1) return 1;
        const int more = UseSpecialItem(id, nSlot, kItemBag);
        if (more == -1) return 0;
        if (more == 1) return 1;
    }

    // 27. The kind's own action.
    char name[kStrDefLength];
    switch (kind) {
        case 207:
            if (g_nBattleRoom != 0) return 0;
            if (RequestBoxOpen(s, 18645) || EventARuns(s)) {
                ShowNoticeText(1971);
                return 0;
            }
            return AskInRequestBox(s, 7, nSlot);
        case 231: {
            char owner[sizeof(record.szName) + 1];
            CopyField(owner, sizeof(owner), record.szName, sizeof(record.szName));
            char text[kStrDefLength * 2];
            FormatTableText(text, sizeof(text), StrDef(1052), owner);
            AskFor(s, nSlot, 12317, text, StrDef(1053));
            return 1;
        }
        case 32:
            if (m_pMessageBox != nullptr) m_nMessageBoxValue2 = nSlot;
            SetPranInteractionMode(2);
            return 1;
        case 301:
            if (IsControlShown(kWndService19713)) break;
            if (BASE_CountEmptyInvenSlots(&record) < 1)
                ShowSecondBox(s, {1573, 1574, 1575});
            else if (g_pObjectManager == nullptr || g_pObjectManager->m_byKind301Enabled == 0)
                ShowSecondBox(s, {1606, 1607});
            else {
                SendUseItem(kUseFromBag, nSlot, 0);
                m_dwItemUseTime = now;
            }
            return 1;
        case 209: {
            SControl* panel = ControlById(kPanelAppearance);
            if (panel == nullptr || m_pMyHuman == nullptr) return 1;
            if (now - m_dwItemUseTime < kPanel209Spacing) return 0;
            const int look = record.Equip[0].wItemId;
            if (!Between(look, 7700, 7724)) return 0;
            m_nAppearanceItemSlot = nSlot;
            const ItemRecord* lookItem = game_tables::FindItem(look);
            m_nWnd18350Values[0] = ((look - 7700) % 24) / 4 + 1;
            m_nWnd18350Values[1] = lookItem != nullptr ? lookItem->sAppearanceB[0] : 0;
            m_nWnd18350Values[2] = (((record.Equip[1].wItemId - OwnFamily() * 10 - 10) % 5) + 5) % 5 + 1;
            char owner[sizeof(record.szName) + 1];
            CopyField(owner, sizeof(owner), record.szName, sizeof(record.szName));
            control_events::SetTextOf(s, 18353, owner);
            for (int k = 0; k < 3; ++k) {
                char number[16];
                std::snprintf(number, sizeof(number), "%d", m_nWnd18350Values[k]);
                control_events::SetTextOf(s, kAppearanceNumbers[k], number);
            }
            panel->Show(1);
            FocusCameraOnEntity(m_pMyHuman);
            m_dwItemUseTime = now;
            return 1;
        }
        case 513:
        case 514:
        case 515:
        case 516:
            if (value == 1)
                OpenItemWorkWindow26113(kind - 513);
            else
                OpenItemWorkWindowKind(kind - 513);
            return 1;
        case 524:
        case 525:
            if (value == 1)
                OpenWindow26113(kind == 524 ? 9 : 10, nSlot);
            else
                OpenItemWorkWindow(kind == 524 ? 9 : 10, nSlot);
            return 1;
        case 517:
            OpenItemWorkWindow(5, nSlot);
            return 1;
        case 520:
            OpenItemWorkWindow(6, nSlot);
            return 1;
        case 35:
            OpenItemWorkWindow(8, nSlot);
            return 1;
        case 718:
            OpenItemWorkWindow(7, nSlot);
            return 1;
        case 208:
            m_nItemUseSlot = nSlot;
            OpenStartPositionList();
            return 1;
        case 734:
            m_nItemUseSlot = nSlot;
            OpenBattlePositionList();
            return 1;
        case 245:
            ToggleDungeonWeeklyWindow();
            m_nItemUseSlot = nSlot;
            return 1;
        case 738:
            ToggleDungeonDailyWindow();
            m_nItemUseSlot = nSlot;
            return 1;
        case 750:
            OpenItemTypeChangeWindow();
            m_nItemUseSlot = nSlot;
            RefreshInventorySlot(nSlot, kMarkCyan);
            return 1;
        case 24:
            ShowNoticeText(2357);
            return 1;
        case 90: {
            if (m_bHuntingOn != 0) {
                ShowNoticeText(2055);
                return 1;
            }
            char text[kStrDefLength * 2];
            FormatTableText(text, sizeof(text), StrDef(2054), value / 60);
            if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
            break;
        }
        case 206:
            m_nSlotListSlot = nSlot;
            SendSlotList();
            return 1;
        case 232:
            if (IsControlShown(kWndPreset)) {
                ShowNoticeText(1182);
                return 1;
            }
            m_nPresetItemSlot = nSlot;
            ShowPresetWindow();
            return 1;
        case 715:
            return UseSkillItem(s, nSlot, value);
        case 716:
            SendUseSkillItem(nSlot);
            m_dwItemUseTime = now;
            return 1;
        case 238:
            if (record.sBandCount < 1) {
                ShowNoticeText(1379);
                return 0;
            }
            break;
        case 401:
        case 402:
            return OpenLetterWindow(s, nSlot, kind);
        case 705:
        case 714:
            if (item->nField444 > 0) {
                char text[kStrDefLength * 2];
                FormatTableText(text, sizeof(text), StrDef(1376), item->nField444);
                GetItemDisplayName(id, name, sizeof(name));
                AskFor(s, nSlot, 12317, text, name, kPriceNameColour);
                return 1;
            }
            if (item->nField448 != 0) {
                StartTimedAction(12317, 3000, kUseFromBag, nSlot);
                return 1;
            }
            break;
        case 300:
            if (record.cNation != 0) return 1;
            if (m_sLandNumber == 4 || m_sLandNumber == 104) {
                ShowNoticeText(750);
                return 1;
            }
            return AskInRequestBox(s, 12, nSlot);
        case 304:
            if (CheckActionAllowed(15, true) == 0) return 0;
            return AskInRequestBox(s, 17, nSlot);
        case 302:
            if (CheckActionAllowed(16, true) == 0) return 0;
            return AskInRequestBox(s, 14, nSlot);
        case 303:
            if (CheckActionAllowed(-1, false) == 0) return 0;
            return AskInRequestBox(s, 15, nSlot);
        case 731:
            if (BASE_CountEmptyInvenSlots(&record) < 1) {
                ShowNoticeText(998);
                return 1;
            }
            m_sWindow28800Slot = static_cast<int16_t>(nSlot);
            RefreshInventorySlot(nSlot, kMarkCyan);
            ShowNumberWindow();
            return 1;
        default:
            break;
    }

    // 28. The request.
    if (kind == 202 || kind == 204) {
        if (CurrentChannelIndex == 15) {
            ShowNoticeText(1011);
            return 0;
        }
        if (SControl* panel = ControlById(kPanelMoney)) {
            panel->Show(0);
            control_events::SetTextOf(s, kMoneyInput, "");
            if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
        }
        if (auto* world = dynamic_cast<JFieldScene*>(this)) world->EndFishingGame(now);
    }
    if (kind == 735) {
        if (region != 1) {
            ShowNoticeText(1011);
            return 1;
        }
        return AskInRequestBox(s, 28944, nSlot);
    }
    if (kind == 737 && ExpiryOf(instance) > platform::GetWallClockSeconds()) {
        ShowNoticeText(2277);
        return 1;
    }
    SendUseItem(kUseFromBag, nSlot, 0);
    m_dwItemUseTime = now;
    return 1;
}
