// Small services of the in-game scene that windows and message handlers call: the own and the
// Pran's skill cooldowns corrected from the server's remaining times, the start of the Pran
// interaction, the hot-key caption controls, the mail table, the main-menu pop-ups, the relic
// window 17990, the memos, the party target marks, bag-page items and relic requirements.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "base/app_state.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/abilities.h"
#include "data/crafting_rules.h"
#include "data/inventory.h"
#include "data/mail_entry.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_slots.h"
#include "field/messages/message_sending.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"

using namespace field_rules;

namespace {

// Brings local state in line with what the server or the player has just changed: cooldown times,
// the mail table, the memo file, the party marks, and the windows that show them. The methods
// stand alone and need no order among themselves; they meet in the own record, the object manager
// and the controls found by id. Server cooldowns arrive in seconds and are compared or converted
// in milliseconds. Mails and party marks are kept as raw bytes, so they are read and written at
// fixed offsets through memcpy.
constexpr int kCooldownSlots = 20;
constexpr int kMaxCooldownReduction = 70;
constexpr int kShortestCooldownMs = 1000;
constexpr int kFullCooldownAbility = 181;
constexpr int kPranSkills = 10;
constexpr int kMailEntrySize = 80;
constexpr int kMailRowsPerPage = 8;
constexpr int kBagContainer = 1;
constexpr int kBagPageItem = 5300;

// The controls whose captions show hot keys, by caption index.
constexpr int kHotKeyCaptionIds[] = {
    4131,  4130,  4146,  4147,  4148,  4162,  4163,  4194,  4210,  4211,  4178,  4179,  4180,  4181,
    4226,  4227,  4228,  18640, 4243,  4132,  8317,  8318,  8241,  8242,  11788, 11789, 4229,  4230,
    20736, 4149,  4150,  26464, 26465, 26466, 26467, 26468, 26469, 26470, 26471, 26472, 26473, 26474,
    26475, 26476, 26477, 26478, 26479, 26480, 26481, 26482, 26483, 26484, 26485, 26486, 26487, 26488,
    26489, 26490, 26491, 26492, 26493, 26494, 26495, 26496, 26497, 26498, 26499};
// The position in the table is the caption index, so inserting or removing an id shifts all later
// ones, kHiddenCaptionIndex included.
static_assert(std::size(kHotKeyCaptionIds) == 67);
constexpr int kHiddenCaptionIndex = 28;

// Copies the bytes because a position inside a message need not be aligned for a 32-bit read.
int32_t ReadInt32(const char* p) {
    int32_t value = 0;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// The cast gives null both for a missing control and for one that is not a text, so callers can
// pass the result of ControlById directly.
void SetControlText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}

}  // namespace

// ---- cooldowns ----

void JFieldSceneB::ApplyServerCooldowns() {
    if (ClearLearnedCooldowns() == 1) return;
    const CharacterRecord& record = OwnRecord();
    const int reduction = std::min(GetCooldownReduction(), kMaxCooldownReduction);
    const int family = record.cClass / 10;
    const int firstSlot = g_nServerGroup == 6 || family == 3 ? 0 : 1;
    for (int slot = firstSlot; slot < kCooldownSlots; ++slot) {
        const int64_t remaining = record.nSkillCheck[slot];
        for (int position = 17; position < kSkillsPerFamily; position += kSkillsPerGroup) {
            const int id = family * kSkillsPerFamily + position;
            const SkillView line(id);
            if (line.Record() == nullptr || line.CooldownSlot() != slot) continue;
            const int learned =
                BASE_CountBitRun16(record.LearnedSkillBits, sizeof(record.LearnedSkillBits), position);
            if (learned <= 0) continue;
            const int highest = id - 1 + learned;
            const int group = CooldownGroupOf(highest);
            if (group >= 0) {
                const int64_t cooldown = SkillView(highest).Cooldown();
                if (remaining > 0 && cooldown > remaining * 1000) {
                    int64_t shortened = BASE_GetSkillEffectValue(highest, kFullCooldownAbility) != 0
                                            ? cooldown
                                            : (100 - reduction) * cooldown / 100;
                    shortened = std::max<int64_t>(shortened, kShortestCooldownMs);
                    m_dwGroupEnd[group] = m_dwGroupStart[group] + static_cast<DWORD>(shortened);
                } else if (remaining == 0 && m_dwGroupEnd[group] != 0) {
                    m_dwGroupStart[group] = 0;
                    m_dwGroupEnd[group] = 0;
                    g_pObjectManager->m_nGroupCooldown[group] = 0;
                }
            }
            // Slot 0 serves every line that names it; the others their first line only.
            if (slot > 0) break;
        }
    }
}

void JFieldSceneB::SyncPranSkillCooldowns() {
    if (OwnRecord().Equip[kEquipSlotPran].wItemId == 0) return;
    const PranRecord& pran = g_pObjectManager->m_PranRecord;
    const DWORD now = GameTime();
    const int family = pran.cClass / 10;
    const int first = family == 6 ? 5761 : family == 7 ? 5861 : family == 8 ? 5961 : 0;
    for (int k = 0; k < kPranSkills; ++k) {
        const int64_t cooldown = SkillView(first + 10 * k).Cooldown();
        const int64_t remainingMs = static_cast<int64_t>(pran.nSkillCooldown[k]) * 1000;
        const int64_t elapsed = cooldown - remainingMs;
        if (remainingMs > 0 && elapsed > 0) {
            m_dwPranSkillStart[k] = now - static_cast<DWORD>(elapsed);
            m_dwPranSkillEnd[k] = m_dwPranSkillStart[k] + static_cast<DWORD>(cooldown);
        } else {
            m_dwPranSkillStart[k] = 0;
            m_dwPranSkillEnd[k] = 0;
        }
    }
}

// ---- the Pran interaction ----

void JFieldSceneAB::StartPranInteraction() {
    if (m_pOwnPran == nullptr) return;
    const PranRecord& pran = g_pObjectManager->m_PranRecord;
    m_pOwnPran->SetMotion(0, 1, 1, 0, 1, 0, 1.0f);
    for (int id = 20233; id <= 20238; ++id) {
        if (SControl* control = ControlById(id)) control->Show(1);
    }
    // The gauge takes whole tenths, cut off rather than rounded: 57 gives 5.
    SetPranTouchGauge(static_cast<int>(pran.cInteraction * 0.1));
    m_fPranTouchAccum = 0;
    SetPranProgressGauge(0.0f);
    SetPranCaptionLines(0);
    m_nPranTouchStep = 0;
    g_nPranTool = 6;
    g_PranInteraction.bActive = 1;
    ReleaseSelfEffects();
    // Runs after the resets above because it replaces their step, caption lines and, with room in
    // the bag, the motion. A free bag slot leads to step 22; a full bag gives a notice and step
    // 25.
    if (pran.cInteraction >= 100) {
        if (BASE_CountEmptyInvenSlots(&OwnRecord()) > 0) {
            SetPranCaptionLines(4);
            m_pOwnPran->SetMotion(66, 0, 1, 0, 1, 0, 1.0f);
            m_nPranTouchStep = 22;
        } else {
            ShowNoticeText(998);
            SetPranCaptionLines(3);
            m_nPranTouchStep = 25;
        }
    }
    // New settings for the touch game: each (minimum, maximum, value) triple draws its value.
    for (int at : {0, 6, 10, 13, 22, 25, 32}) {
        const uint32_t minimum = static_cast<uint32_t>(m_PranTouchRanges[at]);
        const uint32_t span = static_cast<uint32_t>(m_PranTouchRanges[at + 1]) - minimum;
        // The added 0.5 followed by truncation rounds to the nearest whole number. For a range of
        // 10 to 20, a draw of 0 gives 10 and a draw of 16384 gives 15.
        const double drawn = platform::Rand() / 32768.0 * span + minimum + 0.5;
        m_PranTouchRanges[at + 2] = static_cast<int32_t>(static_cast<int64_t>(drawn));
    }
    const float zero = 0.0f;
    // Element 9 lies between two triples and takes the bit pattern of a float, so it is copied
    // bytewise instead of assigned, which would convert the value.
    std::memcpy(&m_PranTouchRanges[9], &zero, sizeof(zero));
    m_bBgmHold = 1;
    if (g_pFModManager != nullptr && g_pFModManager->m_bMusicOn != 0) g_pFModManager->PlayBGM(37, 1);
}

// ---- controls ----

int JFieldSceneAB::BindMenuHotKeyControls() {
    // A control that is not found leaves a null entry, so readers of the table must test for it.
    for (size_t i = 0; i < std::size(kHotKeyCaptionIds); ++i) {
        m_pHotKeyCaptionCtrls[i] = ControlById(kHotKeyCaptionIds[i]);
    }
    // Index 28 is control 20736.
    if (SControl* hidden = m_pHotKeyCaptionCtrls[kHiddenCaptionIndex]) hidden->Show(0);
    return 1;
}

// Hides the pop-ups 4129, 4145 and so on up to 4241, except pKeep, which is left as it is and not
// shown here. A null pKeep hides them all. Found controls are remembered; missing ones are looked
// up again on the next call.
void JFieldSceneAB::ShowOnePanel(SControl* pKeep) {
    for (int k = 0; k < 8; ++k) {
        if (m_pMenuPopup[k] == nullptr) m_pMenuPopup[k] = ControlById(4129 + 16 * k);
        if (m_pMenuPopup[k] != nullptr && m_pMenuPopup[k] != pKeep) m_pMenuPopup[k]->Show(0);
    }
}

int JFieldSceneAB::ResetRelicWindow17990() {
    SControl* window = ControlById(17990);
    // Returns 0 without touching the stored value or the work item when the window is missing or
    // hidden; 1 means the reset was done.
    if (window == nullptr || window->m_bVisible == 0) return 0;
    SetControlText(ControlById(17994), StrDef(1035));
    SetControlText(ControlById(17995), StrDef(1036));
    if (auto* grid = dynamic_cast<SGridBox*>(ControlById(17993))) grid->Clear();
    m_nRelicWnd17990Value = 0;
    g_pObjectManager->m_RelicWorkItem = ItemInstance{};
    return 1;
}

// ---- mail ----

void JFieldSceneB::MarkMailRead(const char* pMail) {
    if (SControl* button = ControlById(17359)) button->Enable(1);
    SControl* listControl = ControlById(17303);
    if (pMail == nullptr || pMail[30] == 0 || listControl == nullptr) return;
    auto* list = dynamic_cast<SListBox*>(listControl);
    const int32_t id[2] = {ReadInt32(pMail + 16), ReadInt32(pMail + 20)};
    MailEntry entries[kMailEntryCount];
    static_assert(sizeof(entries) == sizeof(m_Mails));
    std::memcpy(entries, m_Mails, sizeof(entries));
    for (int row = 0; row < kMailRowsPerPage; ++row) {
        const int entry = m_sMailPage * kMailRowsPerPage + row;
        if (entry < 0 || entry >= kMailEntryCount) continue;
        if (entries[entry].nId[0] != id[0] || entries[entry].nId[1] != id[1]) continue;
        // The mail's attachments are gone: its flag clears and its row loses the attachment mark.
        entries[entry].bAttachment = 0;
        std::memcpy(m_Mails[entry], &entries[entry], sizeof(MailEntry));
        if (list != nullptr && row < list->m_sCount) {
            if (auto* item = dynamic_cast<SListBoxMailItem*>(list->GetItem(row)))
                item->SetMail(entries, entry);
        }
        break;
    }
    SetControlText(ControlById(17358), "0");
}

// The two buttons and the reopening of the mailbox happen for every answer; the table changes only
// when pMail is given and its byte 30 is not 0.
void JFieldSceneAB::RemoveMail(const char* pMail) {
    if (SControl* button = ControlById(17311)) button->Enable(1);
    if (SControl* button = ControlById(17360)) button->Enable(1);
    if (pMail != nullptr && pMail[30] != 0) {
        const int32_t id[2] = {ReadInt32(pMail + 16), ReadInt32(pMail + 20)};
        SControl* reading = ControlById(17345);
        // The reading window closes only if it shows the very mail being removed.
        if (reading != nullptr && reading->m_bVisible != 0 && std::memcmp(m_nReadMailId, id, sizeof(id)) == 0)
            reading->Show(0);
        for (auto& mail : m_Mails) {
            if (std::memcmp(mail, id, sizeof(id)) != 0) continue;
            // The entry is emptied in place and later ones do not move up. The check on the next
            // line keeps the count from dropping below zero.
            std::memset(mail, 0, kMailEntrySize);
            if (m_wMailCount > 0) --m_wMailCount;
            break;
        }
    }
    OpenMailbox();
}

// ---- memos ----

void JFieldSceneAB::SaveMemo(int nIndex) {
    // An index in range empties that memo before saving; one outside it, such as -1, saves the
    // table unchanged. The whole array is written as raw bytes, so the layout of MapMemo is also
    // the file's format.
    if (nIndex >= 0 && nIndex < kMemoRecordCount) m_Memos[nIndex] = MapMemo{};
    // Written beside the file and moved over it, so a failed write never loses the memos on disk.
    platform::fs::WriteFileReplacing(
        kMemoFileName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(m_Memos), sizeof(m_Memos)));
}

// ---- party marks ----

void JFieldSceneAB::RemovePartyTargetMark(int nId) {
    // Goes on only for the leader of a party, and only while the marks are switched on.
    const JHuman* own = m_pMyHuman;
    if (own == nullptr || own->m_bPartyMember == 0 || m_wPartyLeader != own->m_nId || m_bPartyMarksOn == 0)
        return;
    uint8_t marks[sizeof(m_PartyMarkMessage)];
    std::memcpy(marks, m_PartyMarkMessage, sizeof(marks));
    for (int i = 0; i < 8; ++i) {
        int16_t id = 0;
        // Eight 16-bit ids start at byte 24 and their eight mark bytes at byte 16, so i = 3 means
        // the id at 30 and the mark at 19. Both are cleared together, in the local copy.
        std::memcpy(&id, marks + 24 + 2 * i, sizeof(id));
        if (id != nId) continue;
        std::memset(marks + 24 + 2 * i, 0, sizeof(id));
        marks[16 + i] = 0;
        ApplyPartyTargetMarks(marks);
        MSG_Header header{};
        // The header is copied out, changed and copied back, which keeps the fields not set here.
        std::memcpy(&header, m_PartyMarkMessage, sizeof(header));
        header.Size = sizeof(m_PartyMarkMessage);
        header.SenderId = OwnCharacterId;
        header.Type = kMsgPartyMarks;
        std::memcpy(m_PartyMarkMessage, &header, sizeof(header));
        SendClientMessage(m_PartyMarkMessage, sizeof(m_PartyMarkMessage));
        return;
    }
}

// ---- bag pages ----

void JFieldSceneAB::DropBagPageItem() {
    SCursor* cursor = m_pControlContainer != nullptr ? m_pControlContainer->m_pCursor : nullptr;
    if (cursor == nullptr || cursor->m_nDragKind != kBagContainer) return;
    const int slot = cursor->m_nDragSlot;
    CharacterRecord& record = OwnRecord();
    // The slot is checked against the bag before it indexes the record, and the dragged item must
    // be the bag page item itself.
    if (slot < 0 || slot >= kBagSlotCount || record.Bag[slot].wItemId != kBagPageItem) return;
    if (RefuseWhileItemReserved()) return;
    int page = 0;
    while (page < kBagPageCount && record.BagPage[page].wItemId != 0) ++page;
    // With every page slot taken nothing is sent, and the icon stays on the cursor.
    if (page == kBagPageCount) return;
    MSG_ItemMove msg{};
    msg.Header.Size = sizeof(msg);
    msg.Header.SenderId = OwnCharacterId;
    msg.Header.Type = kMsgMoveItem;
    // Page slots are numbered straight after the bag's own slots, so page 0 is slot kBagSlotCount.
    msg.Dest = {kItemBag, static_cast<uint16_t>(kBagSlotCount + page)};
    msg.Source = {static_cast<uint16_t>(cursor->m_nDragKind), static_cast<uint16_t>(slot)};
    // The move is sent only when CanCombineItemSlots answers false; the held icon is dropped in
    // both cases.
    if (!CanCombineItemSlots(reinterpret_cast<const char*>(&msg))) SendRecord(msg);
    DropHeldIcon();
}

// ---- relics ----

int JFieldSceneAB::CheckRelicRequirement(int16_t sRelicId, int nValue, int, int, int, int) {
    // The leading :: is needed, since the plain name would find this method instead of the free
    // function. The last four arguments play no part, and items are counted through the scene's
    // CountRelicItem.
    return ::CheckRelicRequirement(sRelicId, nValue, [this](int nItemId) { return CountRelicItem(nItemId); });
}
