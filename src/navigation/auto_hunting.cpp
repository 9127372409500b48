#include "navigation/auto_hunting.h"
#include "base/message_types.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/movement_messages.h"
#include "ui/sbutton.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {
constexpr int kStateAnswerSize = 28;

constexpr int kTickStep = 150;
constexpr float kSearchYawStep = 0.015f;
constexpr float kHeightTolerance = 5.0f;
constexpr int kStuckWindow = 6000;
constexpr int kStuckCountLimit = 15;
constexpr int kNoTargetLimit = 600000;
constexpr int kFourthValueNotice = 82800;
constexpr int kRepairDurability = 5;
constexpr int kRepairUnpaid = 5;

constexpr int kTextStopped = 2017;
constexpr int kTextHunting = 2018;
constexpr int kTextRange = 2019;
constexpr int kTextStarted = 2023;
constexpr int kTextEnded = 2025;
constexpr int kTextTimeLeft = 2030;
constexpr int kTextNoTime = 2033;
constexpr int kTextNotPremium = 2057;
constexpr int kTextFourthValue = 2062;
constexpr int kTextNoPotion = 2064;
constexpr int kTextNoTarget = 2065;
constexpr int kTextUnpaidRepair = 2066;
constexpr int kTextRevived = 2067;
constexpr int kTextRefused = 2130;
constexpr int kTextSeconds = 78;
constexpr int kTextMinutes = 79;

constexpr uint32_t kChatColour = 0xFFAAAAAA;

constexpr int kSkillListChains = 4;
constexpr int kFirstRepairSlot = 2;
constexpr int kLastRepairSlot = 7;

#pragma pack(push, 1)
struct MSG_AutoHuntState {
    MSG_Header Header;
    int32_t nState;
};
struct MSG_AutoHuntAnswer {
    MSG_Header Header;
    int32_t nActive;
    int32_t nRemaining1;
    int32_t nRemaining2;
    int32_t nFourthValue;
};
struct MSG_ObjectValue {
    MSG_Header Header;
    int32_t nCharacterId;
    int32_t nStance;
    int32_t nMode;
};
struct MSG_RepairRequest {
    MSG_Header Header;
    int32_t nKind;
    uint8_t bySlots[10];
    uint8_t byContainers[10];
};
#pragma pack(pop)
// These structs are copied to and from raw message bytes, so a shifted field would be misread
// without any error. The header takes 12 bytes: the repair request is 12 + 4 + 10 + 10 = 36.
static_assert(sizeof(MSG_AutoHuntState) == 16);
static_assert(sizeof(MSG_AutoHuntAnswer) == kStateAnswerSize);
static_assert(offsetof(MSG_AutoHuntAnswer, nRemaining1) == 16);
static_assert(offsetof(MSG_AutoHuntAnswer, nFourthValue) == 24);
static_assert(offsetof(MSG_ObjectValue, nMode) == 20);
static_assert(sizeof(MSG_RepairRequest) == 36);
static_assert(offsetof(MSG_RepairRequest, byContainers) == 26);

// The game time as the signed millisecond count the hunting keeps its times in.
int32_t Signed(DWORD dwTime) {
    return static_cast<int32_t>(dwTime);
}
// Whether `t` has reached `due` (wrap-safe).
bool Passed(int32_t t, int32_t due) {
    // The unsigned difference read as signed survives the wrap: t = -2147483646 and due =
    // 2147483647 differ by 3, so the time is reached. This holds while the two lie less than 2^31
    // ms, about 24 days, apart.
    return static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(due)) >= 0;
}
// Whether `t` is more than `ms` past `since` (wrap-safe).
bool MorePast(int32_t t, int32_t since, int32_t ms) {
    return static_cast<int64_t>(
               static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(since))) > ms;
}

const SkillRecord* SkillOf(int nSkillId) {
    return game_tables::FindSkill(nSkillId);
}

// A Pran skill: its class family is 6, 7 or 8.
bool IsPranSkill(int nSkillId) {
    const SkillRecord* skill = SkillOf(nSkillId);
    if (skill == nullptr) return false;
    // The class number without its last digit is the family: class 73 gives 7.
    const int family = skill->nClass / 10;
    return family >= 6 && family <= 8;
}

// The whole seconds of a time difference, 64-bit so that huge values cannot overflow.
int32_t ElapsedSeconds(int32_t t, int32_t since) {
    return static_cast<int32_t>((static_cast<int64_t>(t) - since) / 1000);
}

}  // namespace

// The five queries ignore their arguments: three answer with the running state, two with 0.
int AutoHunting::QueryActiveA(int) {
    return m_bRunning;
}
int AutoHunting::QueryActiveB(int) {
    return m_bRunning;
}
int AutoHunting::QueryNoneA(int, int) {
    return 0;
}
int AutoHunting::QueryActiveC(int, int, int, int) {
    return m_bRunning;
}
int AutoHunting::QueryNoneB(int) {
    return 0;
}

JFieldScene* AutoHunting::World() const {
    return dynamic_cast<JFieldScene*>(m_pScene);
}

SButton* AutoHunting::Check25379() const {
    JFieldScene* world = World();
    return world != nullptr ? world->m_pButton25379 : nullptr;
}

bool AutoHunting::NoAttack() const {
    return (m_Settings.byFlags & kHuntNoAttack) != 0;
}

// A cast counts as busy when its skill has a cast time; an instant skill, or a number outside
// 1..11999, leaves the hunt free to go on.
bool AutoHunting::BusyWithSkill() const {
    if (m_pScene == nullptr || m_pScene->m_dwCastStartTime == 0) return false;
    const int skill = m_pScene->m_nCastingSkill;
    if (skill < 1 || skill > 11999) return false;
    const SkillRecord* record = SkillOf(skill);
    return record != nullptr && record->nCastTime > 0;
}

void AutoHunting::Notice(const char* szText) {
    if (m_pScene != nullptr && m_pScene->m_pNoticePanel != nullptr)
        m_pScene->m_pNoticePanel->ShowNotice(szText, 0, 0, 3000);
}

void AutoHunting::ChatLine(const char* szText) {
    if (m_pScene != nullptr) m_pScene->AddSystemRow(szText, kChatColour);
}

void AutoHunting::SetStartCaptions(int nText) {
    for (SButton* button : m_pStartButtons) {
        if (button != nullptr) button->SetText(StrDef(nText));
    }
}

void AutoHunting::ShowTime(SText* pText, int nSeconds) {
    if (pText == nullptr) return;
    char text[64];
    if (g_nEdition == 1) {
        // Edition 1 shows minutes alone and lifts 1 to 59 seconds to 1 minute; the others switch
        // to seconds there. 45 seconds shows as 1 minute or as 45 seconds, 150 as 2 minutes in
        // both.
        const int minutes = nSeconds > 0 && nSeconds < 60 ? 1 : nSeconds / 60;
        std::snprintf(text, sizeof(text), "%d%s", minutes, StrDef(kTextMinutes));
    } else if (nSeconds >= 60) {
        std::snprintf(text, sizeof(text), "%d%s", nSeconds / 60, StrDef(kTextMinutes));
    } else {
        std::snprintf(text, sizeof(text), "%d%s", nSeconds, StrDef(kTextSeconds));
    }
    pText->SetText(text);
}

void AutoHunting::ShowZero(SText* pText) {
    if (pText == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof(text), "0%s", StrDef(kTextMinutes));
    pText->SetText(text);
}

int AutoHunting::FirstSkillOfList(int nList) {
    if (m_pScene == nullptr || nList < 0 || nList >= 8) return 0;
    SListBox* list = m_pScene->m_pSkillLists[nList];
    if (list == nullptr || list->m_sCount < 1) return 0;
    auto* row = dynamic_cast<SListBoxSkillItem*>(list->GetItem(0));
    return row != nullptr ? row->m_sSkillId : 0;
}

void AutoHunting::UseStopItem() {
    // A negative slot means that there is nothing to use. m_pScene is not checked here:
    // OnStatePacket and RefreshTimes check it before they call OnStopped, which leads here.
    const int slot = FindBagSlot(m_Settings.sStopItem);
    if (slot >= 0) m_pScene->UseInventoryItem(slot, 1);
}

// ---- the messages ----

int AutoHunting::OnPacket(int, char* pMsg) {
    if (pMsg == nullptr) return 0;
    MSG_Header header{};
    std::memcpy(&header, pMsg, sizeof(header));
    switch (header.Type) {
        case kMsgAutoHuntState:
            OnStatePacket(pMsg, header.Size);
            return 1;
        case kMsgObjectValue: {
            // The message is taken whatever it holds; one too short for its mode, or naming a
            // character not in view, changes nothing.
            if (header.Size < sizeof(MSG_ObjectValue)) return 1;
            MSG_ObjectValue msg{};
            std::memcpy(&msg, pMsg, sizeof(msg));
            JHuman* human = m_pScene != nullptr ? m_pScene->FindHumanById(msg.nCharacterId) : nullptr;
            if (human != nullptr) {
                human->SetStance(msg.nStance);
                // The mode is wrapped in an object-mode message made up here, so that the world's
                // own handler for that message applies it.
                MSG_ObjectMode mode{};
                mode.Header.Size = sizeof(mode);
                mode.Header.SenderId = static_cast<uint16_t>(msg.nCharacterId);
                mode.Header.Type = 0x3007;
                mode.cState = static_cast<int8_t>(msg.nMode);
                if (JFieldScene* world = World()) world->OnPacketObjectMode(reinterpret_cast<char*>(&mode));
            }
            return 1;
        }
        default:
            return 0;
    }
}

void AutoHunting::OnStatePacket(const char* pMsg, int nSize) {
    if (pMsg == nullptr || nSize != kStateAnswerSize || m_pScene == nullptr) return;
    MSG_AutoHuntAnswer answer{};
    std::memcpy(&answer, pMsg, sizeof(answer));
    // Compared below, so that an answer repeating the current state refreshes the times without
    // starting or stopping anything twice.
    const int32_t old = m_bRunning;
    m_bRunning = answer.nActive;
    CharacterRecord& record = m_pScene->OwnRecord();
    // The order is crossed: the first remaining time goes to index 1, the second to index 0.
    // CountDownTimes spends index 1 first.
    record.nAutoHuntValue[1] = answer.nRemaining1;
    record.nAutoHuntValue[0] = answer.nRemaining2;
    m_nFourthValue = answer.nFourthValue;

    if (m_nFourthValue >= kFourthValueNotice && m_bRunning == 0) {
        char text[512];
        FormatTableText(text, sizeof(text), StrDef(kTextFourthValue), 0, 1);
        SControl* chat = m_pScene->ControlById(8224);
        if (auto* list = dynamic_cast<SListBox*>(chat)) AddWrappedTextLines(text, 256, list, 0);
        Notice(StrDef(kTextFourthValue));
    }
    m_nTimeBase1 = Signed(GameTime());
    // 0 means that no time is left; RefreshTimes has then already called OnStopped.
    if (RefreshTimes(1) == 0) return;
    if (m_bRunning == old) return;

    if (m_bRunning == 0) {
        OnStopped(0);
        Notice(StrDef(kTextEnded));
        return;
    }
    // The first timed pass and the first walk back come a second after the start.
    const int32_t start = Signed(GameTime()) + 1000;
    if (!ReadWindow(1)) {
        // This just asks; m_bRunning stays set until the server's answer comes back through
        // OnStatePacket.
        SendAutoHuntState(0);
        return;
    }
    for (int slot = kFirstRepairSlot; slot <= kLastRepairSlot; ++slot) {
        const ItemInstance& item = record.Equip[slot];
        if (item.wItemId == 0 || item.wItemId >= kItemRecordCount) continue;
        if (g_ItemList[item.wItemId].byNoRefine != 0) continue;
        // A positive answer means that a due repair was held back, and the start is called off.
        // -1, nothing to do, and 0, repair requested, let the loop go on.
        if (AutoRepairEquipment(slot) > 0) {
            SendAutoHuntState(0);
            return;
        }
    }
    if (JHuman* own = m_pScene->m_pMyHuman) {
        // The spot where hunting starts becomes the centre of the square that IsValidTarget checks
        // and the point ReturnToAnchor walks to.
        m_fAnchorX = own->m_fX;
        m_fAnchorZ = own->m_fZ;
    }
    m_bRevivePending = 0;
    m_nNextReturnTime = m_nTickTime = start;
    m_bPotionWarned[0] = m_bPotionWarned[1] = m_bAreaWarned = 0;

    // The button states are saved before being switched off; OnStopped puts them back.
    m_bySavedAutoAttack = static_cast<uint8_t>(m_pScene->m_bAutoAttackOn != 0);
    m_pScene->SetAutoAttackButton(0);
    if (SButton* check = Check25379()) {
        m_bySaved25379 = static_cast<uint8_t>(check->m_bSelected != 0);
        check->SetSelected(0);
    }
    m_bySaved8242 = static_cast<uint8_t>(m_pScene->m_bAutoRun != 0);
    if (m_bySaved8242 != 0) {
        if (SButton* run = m_pScene->m_pAutoRunButton) run->SetSelected(0);
        m_pScene->m_bAutoRun = 0;
    }
    Notice(StrDef(kTextStarted));
    SetStartCaptions(kTextHunting);
}

// Undoes what OnStatePacket changed at the start; m_pScene must be set. bUseStopItem is 1 when the
// time ran out; after a server answer it is 0, because RequestStop uses the item itself.
void AutoHunting::OnStopped(int bUseStopItem) {
    SetStartCaptions(kTextStopped);
    m_pScene->SelectTarget(nullptr);
    m_pScene->SetAutoAttackButton(m_bySavedAutoAttack);
    if (SButton* check = Check25379()) check->SetSelected(m_bySaved25379);
    if (SButton* run = m_pScene->m_pAutoRunButton) run->SetSelected(m_bySaved8242);
    m_pScene->m_bAutoRun = m_bySaved8242;
    if (m_pScene->m_pSelectedTarget != nullptr && !BusyWithSkill()) {
        if (const int skill = FirstSkillOfList(kSkillListChains); skill != 0)
            m_pScene->UseSkillIfReady(skill);
    }
    m_nTimeBase1 = m_nTimeBase2 = m_nNoTargetSince = 0;
    if (bUseStopItem != 0) UseStopItem();
}

// Drops the target and the stuck watch and, if it gets that far, asks the server to stop. A dead
// character or no-attack mode returns before the request, so hunting goes on there.
void AutoHunting::RequestStop() {
    if (m_bRunning == 0 || m_pScene == nullptr) return;
    m_pScene->SelectTarget(nullptr);
    m_pStuckTarget = nullptr;
    m_nStuckCheckTime = m_nSecondCheckTime = m_nStuckCount = m_nStuckHealth = m_nRestartCountdown = 0;
    JHuman* own = m_pScene->m_pMyHuman;
    if (own == nullptr || own->m_nHP <= 0 || NoAttack()) return;
    const int slot = FindBagSlot(m_Settings.sStopItem);
    // An item that is there but could not be used holds the request back until a later call
    // manages it.
    if (slot >= 0 && m_pScene->UseInventoryItem(slot, 1) == 0) return;
    SendAutoHuntState(0);
    m_nNoTargetSince = 0;
}

void AutoHunting::SendAutoHuntState(int nState) {
    if (m_pScene == nullptr) return;
    if (m_pScene->m_bActionLockBuff != 0) {
        m_pScene->ShowNoticeText(kTextRefused);
        return;
    }
    MSG_AutoHuntState msg{};
    msg.nState = nState;
    SendTypedRecord(msg, kMsgAutoHuntState);
}

int8_t AutoHunting::AutoRepairEquipment(int nSlot) {
    if (m_bRunning == 0 || (m_Settings.byFlags & kHuntAutoRepair) == 0 || m_pScene == nullptr) return -1;
    if (nSlot < 0 || nSlot >= kEquipSlotCount) return -1;
    const int durability = m_pScene->OwnRecord().Equip[nSlot].byDurability;
    if (durability > kRepairDurability) return -1;
    const int answer = m_pScene->AskRepairItem(0, nSlot, 1);
    if (answer > 0) {
        if (answer == kRepairUnpaid && durability == 0) {
            Notice(StrDef(kTextUnpaidRepair));
            ChatLine(StrDef(kTextUnpaidRepair));
            RequestStop();
        }
        return static_cast<int8_t>(answer > 127 ? 127 : answer);
    }
    MSG_RepairRequest msg{};
    msg.nKind = 2;
    msg.bySlots[0] = static_cast<uint8_t>(nSlot);
    msg.byContainers[0] = 0;
    SendTypedRecord(msg, kMsgRepairResult);
    return 0;
}

int AutoHunting::RefreshTimes(int bAnnounce) {
    if (m_pScene == nullptr) return 1;
    const CharacterRecord& record = m_pScene->OwnRecord();
    ShowTime(m_pTimeTexts[0], record.nAutoHuntValue[1]);
    ShowTime(m_pTimeTexts[1], record.nAutoHuntValue[0]);
    if (bAnnounce != 1) return 1;
    // Added in 64 bits, since two large remaining times could overflow 32.
    const int64_t total = static_cast<int64_t>(record.nAutoHuntValue[1]) + record.nAutoHuntValue[0];
    if (total <= 0) {
        OnStopped(1);
        Notice(StrDef(kTextNoTime));
        // The premium shop would open here in the other editions; it has no window of its own yet.
        return 0;
    }
    const int64_t minutes = total / 60;
    char text[512];
    // 150 seconds announces 2 minutes; 40 seconds announces 1 minute in edition 1 and 40 seconds
    // elsewhere.
    if (minutes > 0) {
        FormatTableText(text, sizeof(text), StrDef(kTextTimeLeft), static_cast<int>(minutes),
                        StrDef(kTextMinutes));
        if (g_pObjectManager != nullptr && g_pObjectManager->m_byServiceGrade < 1)
            Notice(StrDef(kTextNotPremium));
    } else if (g_nEdition == 1) {
        FormatTableText(text, sizeof(text), StrDef(kTextTimeLeft), 1, StrDef(kTextMinutes));
    } else {
        FormatTableText(text, sizeof(text), StrDef(kTextTimeLeft), static_cast<int>(total),
                        StrDef(kTextSeconds));
    }
    Notice(text);
    return 1;
}

// ---- the target filter ----

int AutoHunting::IsValidTarget(JHuman* pHuman) {
    // With hunting off nothing is filtered, not even a null target.
    if (m_bRunning == 0) return 1;
    if (pHuman == nullptr && m_pScene != nullptr) pHuman = m_pScene->m_pSelectedTarget;
    if (pHuman == nullptr || m_pScene == nullptr) return 0;
    if (pHuman->m_nId < kFirstMonsterId) return 0;
    // The borders count as inside: with half 10 and the anchor at 100, x from 90 to 110 passes. It
    // is a square, so its corners lie farther away than `half`.
    const float half = m_Settings.byHalfSize;
    if (pHuman->m_fX < m_fAnchorX - half || pHuman->m_fX > m_fAnchorX + half) return 0;
    if (pHuman->m_fZ < m_fAnchorZ - half || pHuman->m_fZ > m_fAnchorZ + half) return 0;
    if (JHuman* own = m_pScene->m_pMyHuman) {
        if (std::fabs(pHuman->m_fHeight - own->m_fHeight) > kHeightTolerance) return 0;
    }
    switch (m_Settings.byTargetMode) {
        case 3: {
            bool listed = false;
            for (int16_t kind : m_sQuestMonsters)
                listed = listed || (kind != -1 && kind == pHuman->m_sMobNumber);
            if (!listed) return 0;
            break;
        }
        case 2:
            if (pHuman->m_byType != 1) return 0;
            break;
        case 1:
            if (pHuman->m_byType != 5) return 0;
            break;
        default:
            break;
    }
    const char* name = pHuman->m_NameLabel.GetText();
    for (int16_t index : m_Settings.sExcludedNames) {
        if (index < 0 || index >= kMonsterNameCount) continue;
        const char* excluded = g_szMonsterName[index];
        // The length limits the comparison, so an excluded name also shuts out longer names
        // starting with it: "Wolf" covers "Wolf Leader". strnlen stops at the row's end should a
        // name fill it without a terminator.
        const size_t length = strnlen(excluded, sizeof(g_szMonsterName[0]));
        // An empty name would exclude every monster.
        if (length > 0 && std::strncmp(name, excluded, length) == 0) return 0;
    }
    // A monster with an owner is left alone; ids from kFirstPranId on are exempt from this test.
    if (pHuman->m_sOwner != 0 && pHuman->m_nId >= kFirstMonsterId && pHuman->m_nId < kFirstPranId) return 0;
    return 1;
}

void AutoHunting::AddQuestMonsterKind(int nKind, int bClear) {
    if (bClear != 0) {
        for (int16_t& kind : m_sQuestMonsters) kind = -1;
        return;
    }
    // Entries fill from the front, so the first -1 ends the used part: a kind found before it is a
    // duplicate, and reaching it means the kind is new. A full list drops the kind silently.
    for (int16_t& kind : m_sQuestMonsters) {
        if (kind == nKind) return;
        if (kind == -1) {
            kind = static_cast<int16_t>(nKind);
            return;
        }
    }
}

// ---- the frame ----

void AutoHunting::Update(DWORD dwTime) {
    const int32_t t = Signed(dwTime);
    if (m_pScene == nullptr) return;
    // Ends the pause StuckCheck made: it sets the countdown to 1 and m_bRunning to 0, and the next
    // frame raises the countdown to 2 and resumes here. This has to precede the m_bRunning test
    // below, which would otherwise return first.
    if (m_nRestartCountdown > 0 && ++m_nRestartCountdown >= 2) {
        m_nStuckCount = m_nRestartCountdown = 0;
        m_pScene->ToggleHudButton8242();
        m_bRunning = 1;
    }
    JHuman* own = m_pScene->m_pMyHuman;
    if (m_bRunning == 0 || own == nullptr) return;

    if (own->m_nHP <= 0 && !NoAttack()) {
        // While the character is dead the tick time paces the revive steps; 0 means they are over.
        if (m_nTickTime == 0 || !Passed(t, m_nTickTime)) return;
        // Set on an earlier pass: the revive box has had its 1.5 seconds and is now confirmed,
        // after which a stop is requested.
        if (m_bRevivePending != 0) {
            m_pScene->OnMessageBoxOk();
            ChatLine(StrDef(kTextRevived));
            SendAutoHuntState(0);
        }
        if (m_pScene->OnOwnDeath() != 0) {
            m_bRevivePending = 1;
            m_nTickTime = t + 1500;
        } else if (m_pScene->m_bRevivePromptShown == 0) {
            // There is neither a revive step nor a prompt, so a stop is requested, and a tick time
            // of 0 keeps this from repeating.
            SendAutoHuntState(0);
            m_nTickTime = 0;
        }
        return;
    }

    // The area edit is read again every frame, so that a running hunt follows it.
    if (m_pAreaEdit != nullptr) {
        const char* area = m_pAreaEdit->GetText();
        if (area == nullptr || area[0] == '\0') {
            RequestStop();
            return;
        }
        // strtol stops at the first character that is no digit: "20m" gives 20, and text without a
        // leading number gives 0 and fails the range.
        const long value = std::strtol(area, nullptr, 10);
        if (value < 10 || value > 30) {
            // In no-attack mode RequestStop leaves hunting on, so the flag holds the notice to one
            // instead of one per frame.
            if (!NoAttack() || m_bAreaWarned == 0) {
                char text[512];
                FormatTableText(text, sizeof(text), StrDef(kTextRange), 10, 30);
                Notice(text);
            }
            m_bAreaWarned = 1;
            RequestStop();
            return;
        }
        m_bAreaWarned = 0;
        m_Settings.byHalfSize = static_cast<uint8_t>(value);
    }

    UsePotion(0, dwTime, own->m_nHP, own->m_nHPMax);
    UsePotion(1, dwTime, own->m_nMP, own->m_nMPMax);

    if (!NoAttack()) {
        if (m_pScene->m_pSelectedTarget == nullptr) {
            m_pScene->TargetInFront(0);
            if (m_pScene->m_pSelectedTarget == nullptr && Passed(t, m_nNextReturnTime))
                ReturnToAnchor(dwTime);
            if (g_pObjectManager != nullptr) {
                if (JCamera* camera = g_pObjectManager->GetCamera()) camera->Orbit(kSearchYawStep, 0);
            }
        } else if (IsValidTarget(m_pScene->m_pSelectedTarget) == 0) {
            m_pScene->SelectTarget(nullptr);
        }
        StuckCheck(dwTime);
        if (MorePast(t, m_nSecondCheckTime, 1000)) {
            m_nSecondCheckTime = t;
            if (m_pScene->m_pSelectedTarget != nullptr) {
                m_nNoTargetSince = 0;
            } else {
                // 0 means not counting; the ten minutes start with the first check that finds no
                // target.
                if (m_nNoTargetSince == 0) m_nNoTargetSince = t;
                if (MorePast(t, m_nNoTargetSince, kNoTargetLimit)) {
                    Notice(StrDef(kTextNoTarget));
                    ChatLine(StrDef(kTextNoTarget));
                    RequestStop();
                    // RequestStop can return early without resetting this; the reset here keeps
                    // the notice from coming again each second.
                    m_nNoTargetSince = 0;
                }
            }
        }
    }

    if (!Passed(t, m_nTickTime)) return;
    m_nTickTime = t + kTickStep;
    CountDownTimes(dwTime);
    // StuckCheck may have let the target go, so it is tested again.
    if (!NoAttack() && m_pScene->m_pSelectedTarget != nullptr) UseSkillSlots(dwTime);
    UseItemSlots(dwTime);
}

void AutoHunting::UsePotion(int nKind, DWORD dwTime, int nValue, int nMax) {
    const int32_t t = Signed(dwTime);
    const int threshold = nKind == 0 ? m_Settings.byHpThreshold : m_Settings.byMpThreshold;
    int32_t& next = nKind == 0 ? m_nNextHpPotionTime : m_nNextMpPotionTime;
    const int16_t* ids = nKind == 0 ? m_Settings.sHpPotions : m_Settings.sMpPotions;
    if (IconId(m_pPotionMirrors[nKind]) < 0 || threshold <= 0 || !Passed(t, next)) return;
    if (nMax <= 0) return;
    // 240 of 800 is 30 percent and not below a threshold of 30; 239 gives 29.875 and takes a
    // potion.
    const float percent = static_cast<float>(nValue) * 100.0f / static_cast<float>(nMax);
    if (!(percent < static_cast<float>(threshold))) {
        m_bPotionWarned[nKind] = 0;
        return;
    }
    for (int i = 0; i < kHuntPotionSlots; ++i) {
        // Slots are tried in order, and the first potion found in the bag ends the search even
        // when using it fails. Just a success starts the one-second wait, so a failure is retried
        // on the next frame.
        const int slot = FindBagSlot(ids[i]);
        if (slot < 0) continue;
        if (m_pScene->UseInventoryItem(slot, 1) != 0) next = t + 1000;
        m_bPotionWarned[nKind] = 0;
        return;
    }
    // In no-attack mode hunting goes on, so the warning shows once until a potion is found again.
    if (!NoAttack() || m_bPotionWarned[nKind] == 0) {
        Notice(StrDef(kTextNoPotion));
        ChatLine(StrDef(kTextNoPotion));
    }
    m_bPotionWarned[nKind] = 1;
    RequestStop();
}

// Watches the target over windows of 6 seconds. A window without loss of health raises the count;
// the next call then pauses hunting and drops the target, and Update resumes a frame later.
void AutoHunting::StuckCheck(DWORD dwTime) {
    const int32_t t = Signed(dwTime);
    JHuman* target = m_pScene->m_pSelectedTarget;
    if (target == nullptr) {
        m_pStuckTarget = nullptr;
        m_nStuckCheckTime = m_nStuckHealth = m_nStuckCount = 0;
        return;
    }
    if (m_nStuckCheckTime == 0) {
        m_pStuckTarget = target;
        m_nStuckHealth = target->m_nHP;
        m_nStuckCheckTime = t;
    }
    if (m_nStuckCount > 0 && m_bRunning != 0) {
        // A target that stopped losing health pauses hunting for one frame and is let go.
        m_bRunning = 0;
        m_nRestartCountdown = 1;
        m_pScene->ToggleHudButton8242();
        // A cast in progress keeps its target, and the check goes on with it below.
        if (!BusyWithSkill()) m_pScene->SelectTarget(nullptr);
        target = m_pScene->m_pSelectedTarget;
        if (target == nullptr) return;
    }
    if (!MorePast(t, m_nStuckCheckTime, kStuckWindow)) return;
    if (target == m_pStuckTarget) {
        // Health is compared at the end of a window with the last value kept; a drop of a single
        // point is progress and clears the count.
        if (target->m_nHP < m_nStuckHealth) {
            m_nStuckHealth = target->m_nHP;
            m_nStuckCount = 0;
        } else if (m_nStuckCount < kStuckCountLimit) {
            ++m_nStuckCount;
        }
        m_nStuckCheckTime = t;
    } else {
        m_pStuckTarget = target;
        m_nStuckHealth = target->m_nHP;
        m_nStuckCheckTime = t;
        m_nStuckCount = 0;
    }
}

void AutoHunting::CountDownTimes(DWORD dwTime) {
    const int32_t t = Signed(dwTime);
    CharacterRecord& record = m_pScene->OwnRecord();
    int32_t& remaining1 = record.nAutoHuntValue[1];
    int32_t& remaining2 = record.nAutoHuntValue[0];
    const int32_t elapsed = ElapsedSeconds(t, m_nTimeBase1);
    // The base time stays, so parts of a second add up over the ticks until a whole one can be
    // spent.
    if (elapsed == 0) return;
    const int64_t r1 = static_cast<int64_t>(remaining1) - elapsed;
    if (r1 < 0) {
        // m_nTimeBase1 is left alone here: the elapsed time then stays above 0, and later ticks
        // get past the return above to reach the second time.
        ShowZero(m_pTimeTexts[0]);
        remaining1 = 0;
    } else {
        ShowTime(m_pTimeTexts[0], static_cast<int>(r1));
        remaining1 = static_cast<int32_t>(r1);
        m_nTimeBase1 = t;
    }
    if (remaining1 == 0) {
        const int32_t e2 = ElapsedSeconds(t, m_nTimeBase2);
        if (e2 != 0) {
            const int64_t r2 = static_cast<int64_t>(remaining2) - e2;
            if (r2 >= 1) {
                ShowTime(m_pTimeTexts[1], static_cast<int>(r2 > INT32_MAX ? INT32_MAX : r2));
                remaining2 = static_cast<int32_t>(r2 > INT32_MAX ? INT32_MAX : r2);
            } else if (remaining2 < 1) {
                ShowZero(m_pTimeTexts[1]);
                remaining2 = 0;
            }
            m_nTimeBase2 = t;
        }
    }
}

void AutoHunting::UseSkillSlots(DWORD dwTime) {
    const int32_t t = Signed(dwTime);
    JHuman* own = m_pScene->m_pMyHuman;
    JHuman* target = m_pScene->m_pSelectedTarget;
    // Slots are tried in order, and the first ordinary skill that goes out ends the pass; a Pran
    // skill does not.
    for (int k = 0; k < kHuntSkillSlots; ++k) {
        const int skill = m_Settings.sSkills[k];
        if (skill < 0 || !Passed(t, m_nSkillNextTimes[k])) continue;
        if (IsPranSkill(skill)) {
            m_pScene->SendPranSpell(skill, own->m_nId, own->m_fX, own->m_fZ);
            continue;
        }
        if (BusyWithSkill()) return;
        const SkillRecord* record = SkillOf(skill);
        // Target type 4 is used just within its radius: at dx 3 and dz 4 the distance is 5, which
        // a radius of 5 does not cover and 6 does.
        if (record != nullptr && record->nTargetType == 4) {
            const float dx = target->m_fX - own->m_fX;
            const float dz = target->m_fZ - own->m_fZ;
            if (!(static_cast<float>(record->nAreaRadius) > std::sqrt(dx * dx + dz * dz))) continue;
        }
        if (m_pScene->UseSkillIfReady(skill) == 1) {
            m_nSkillNextTimes[k] = t + m_Settings.sSkillIntervals[k] * 1000 + 500;
            return;
        }
    }
    // Reached when no ordinary slot skill went out; falls back on the first skill of the list.
    if (const int chain = FirstSkillOfList(kSkillListChains); chain != 0) m_pScene->UseSkillIfReady(chain);
}

void AutoHunting::UseItemSlots(DWORD dwTime) {
    const int32_t t = Signed(dwTime);
    for (int k = 0; k < kHuntItemSlots; ++k) {
        if (m_Settings.sItems[k] < 1 || !Passed(t, m_nItemNextTimes[k])) {
            // The flag lets one of several neighbouring due slots through: with slots 0 and 1 due,
            // 0 is used now; on the next tick 0 is no longer due and clears the flag, and 1 is
            // used.
            m_bItemUsed = 0;
            continue;
        }
        const int slot = FindBagSlot(m_Settings.sItems[k]);
        if (slot < 0) continue;
        m_pScene->m_bForceNextItemUse = 1;
        if (m_bItemUsed == 0 && m_pScene->UseInventoryItem(slot, 1) != 0) {
            ++m_bItemUsed;
            m_nItemNextTimes[k] = t + m_Settings.sItemIntervals[k] * 1000 + 500;
        }
    }
}

void AutoHunting::ReturnToAnchor(DWORD dwTime) {
    // Set before the checks, so a try that is turned down also waits a second.
    m_nNextReturnTime = Signed(dwTime) + 1000;
    JHuman* own = m_pScene->m_pMyHuman;
    if (own == nullptr || m_pScene->m_dwCastStartTime != 0 || own->IsActionMotion() != 0) return;
    if (m_pScene->PlanPath(m_fAnchorX, m_fAnchorZ, true, false) == 0) {
        m_pScene->WalkTo(m_fAnchorX, m_fAnchorZ);
        return;
    }
    const float height = m_pScene->GetHeight(m_fAnchorX, m_fAnchorZ, nullptr, 1, own->m_nId);
    m_pScene->m_fMoveGoalX = m_fAnchorX;
    m_pScene->m_fMoveGoalY = height;
    m_pScene->m_fMoveGoalZ = m_fAnchorZ;
    uint32_t x = 0;
    uint32_t y = 0;
    // The bit patterns are packed, not the values: x in the low and height in the high 32 bits, so
    // 1.0 and 2.0 give 0x400000003F800000.
    std::memcpy(&x, &m_fAnchorX, sizeof(x));
    std::memcpy(&y, &height, sizeof(y));
    m_pScene->SetPendingDestination(static_cast<uint64_t>(x) | (static_cast<uint64_t>(y) << 32), m_fAnchorZ);
    m_pScene->MovePlayerTo(m_fAnchorX, m_fAnchorZ, 4);
}
