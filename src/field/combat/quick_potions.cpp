// Potions used straight from a quick slot by their item id, with the three potion timers shared
// by the quick slots and the bag; and the small requests beside the combat code: the text post, the
// confirmed option change and the range settings, with the quest preview panel beside the message
// box and the texture swap of an interface image.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/premium_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/combat/quick_slot_messages.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/item_cells.h"
#include "field/windows/control_events.h"
#include "render/texture_manager.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using namespace field_rules;

namespace {

constexpr int kLastBagSlot = 79;
// In milliseconds. It is the shortest pause between two potions of one timer and also the pause
// between two package entries.
constexpr DWORD kPotionSpacing = 1000;
constexpr int kWndPotionBlockA = 28835;
constexpr int kWndPotionBlockB = 28967;
constexpr int kTextPotionWindow = 2289;
constexpr int kTextPotionLand = 1359;
constexpr int16_t kPotionStateBits = 0x19F;
constexpr int kFirstInstanceLand = 100;
constexpr int kPotionSound = 58;
constexpr float kFlatSound = -100000.0f;

// The values are indexes into m_PotionTimers, so their order is tied to that array.
enum PotionRoutine { kPotionA = 0, kPotionB = 1, kPotionC = 2 };

// A potion kind both of the first two routines serve.
bool SharedKind(int nKind) {
    return nKind == 29 || nKind == 800;
}

bool TimerRuns(const JFieldSceneAB::PotionTimer& timer, DWORD dwNow) {
    // Unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFF00 and a present
    // time of 0x100 give 512 elapsed. Even a timer of length 0 blocks for the first second.
    const DWORD elapsed = dwNow - timer.dwStart;
    return elapsed < kPotionSpacing || elapsed < timer.dwLength;
}

void StartTimer(JFieldSceneAB::PotionTimer& timer, DWORD dwNow, DWORD dwLength) {
    timer.dwStart = dwNow;
    timer.dwLength = dwLength;
    // TimerRuns does not read the shown pair; it repeats the span as start and end times.
    timer.dwShownStart = dwNow;
    timer.dwShownEnd = dwNow + dwLength;
}

// Fills a fixed text field from a control's text, cut before a double-byte character that would
// not fit whole; the field always ends in a zero.
void CopyField(char* pField, size_t nSize, const char* szText) {
    std::memset(pField, 0, nSize);
    if (szText == nullptr) return;
    // At most nSize - 1 bytes are taken, so the last zero survives. In a field of 20, a
    // double-byte character starting at byte 18 does not fit, and the cut moves back from 19 to
    // 18.
    size_t length = strnlen(szText, nSize - 1);
    while (length > 0 && IsCharBoundary(szText, static_cast<int>(length)) == 0) --length;
    std::memcpy(pField, szText, length);
}

const char* ControlText(JFieldSceneAB& scene, int nId) {
    auto* text = dynamic_cast<SText*>(scene.ControlById(nId));
    // A missing control and one that is not a text both give null, which CopyField turns into an
    // empty field.
    return text != nullptr ? text->GetText() : nullptr;
}

}  // namespace

// ---- potions ----

int JFieldSceneAB::UsePotion(int nRoutine, int nItemId) {
    // The routine is used as an index unchecked; UsePotionA, UsePotionB and UsePotionC pass 0 to
    // 2.
    PotionTimer& own = m_PotionTimers[nRoutine];
    const DWORD now = GameTime();
    if (TimerRuns(own, now)) return 1;
    const int kind = ItemKind(nItemId);
    if (nRoutine == kPotionA) {
        if (IsControlShown(kWndPotionBlockA) || IsControlShown(kWndPotionBlockB)) {
            ShowNoticeText(kTextPotionWindow);
            return 1;
        }
        // A shared kind used through A also waits for B's timer, even when that was started by a
        // kind outside the shared two.
        if (SharedKind(kind) && TimerRuns(m_PotionTimers[kPotionB], now)) return 1;
    }
    CharacterRecord& record = OwnRecord();
    int slot = -1;
    if (nItemId >= 1 && nItemId <= kLastItemId) {
        // The search runs from the last slot down, so of several stacks the one in the highest
        // slot is used. It ends at -1 when the item is not in the bag.
        slot = kLastBagSlot;
        while (slot >= 0 && record.Bag[slot].wItemId != nItemId) --slot;
    }
    if (slot < 0) {
        // A failed search still starts the timer with length 0, so repeated presses are ignored
        // for a second.
        StartTimer(own, now, 0);
        return 1;
    }
    const ItemRecord* item = game_tables::FindItem(nItemId);
    // The two item rules below apply only to these kinds, and routine C has a list of its own.
    // Being refused by a rule does not start a timer.
    const bool ruled = nRoutine == kPotionC ? kind == 726 : (kind == 29 || kind == 700 || kind == 701);
    if (ruled && item != nullptr) {
        if (item->nField444 == 0 && (m_wBuffStateBits & kPotionStateBits) != 0) return 1;
        if (item->nField448 == 1 && m_sLandNumber >= kFirstInstanceLand) {
            ShowNoticeText(kTextPotionLand);
            return 1;
        }
    }
    SendUseItem(kUseFromBag, slot, 0);
    if (m_pMyHuman != nullptr) m_pMyHuman->AddEffect(nRoutine == kPotionA ? 18 : 19);
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(kPotionSound, 0, kFlatSound, kFlatSound, kFlatSound);
    // The item's use value is in seconds: 30 becomes 30000. An unknown item or a value of 0 leaves
    // just the one-second pause.
    const DWORD length =
        item != nullptr && item->nUseValue > 0 ? static_cast<DWORD>(item->nUseValue) * 1000u : 0;
    StartTimer(own, now, length);
    // A shared kind starts the other routine's timer with the same start and length, so A and B
    // cannot be used in turn to get around the wait.
    if (nRoutine != kPotionC && SharedKind(kind))
        StartTimer(m_PotionTimers[nRoutine == kPotionA ? kPotionB : kPotionA], now, length);
    return 1;
}

int JFieldSceneAB::UsePotionA(int nItemId) {
    return UsePotion(kPotionA, nItemId);
}
int JFieldSceneAB::UsePotionB(int nItemId) {
    return UsePotion(kPotionB, nItemId);
}
int JFieldSceneAB::UsePotionC(int nItemId) {
    return UsePotion(kPotionC, nItemId);
}

// ---- small requests ----

void JFieldSceneAB::TakePackageEntry(int nIndex) {
    if (nIndex < 0 || nIndex >= kPremiumListEntries || g_pObjectManager == nullptr) return;
    const DWORD now = GameTime();
    if (m_dwLastItemCastTime != 0 && now - m_dwLastItemCastTime < kPotionSpacing) return;
    const PremiumItemRecord* package = game_tables::FindPremiumItem(
        static_cast<int>(g_pObjectManager->m_PremiumShopList[nIndex][0] & 0xFFFF));
    if (package == nullptr) return;
    // A package row keeps its eight item ids where a shop row keeps its price.
    int16_t contents[kPremiumContentCount];
    std::memcpy(contents, reinterpret_cast<const uint8_t*>(package) + offsetof(PremiumItemRecord, nPrice),
                sizeof(contents));
    for (int16_t itemId : contents) {
        if (itemId != 0 && CheckItemUsable(itemId) != 0) return;
    }
    MSG_UseItem msg{};
    msg.nFrom = kUseFromPackages;
    msg.nSlot = nIndex;
    SendTypedRecord(msg, kMsgUseItem);
    m_dwLastItemCastTime = RunningTime(now);
}

void JFieldSceneB::SendTextPost() {
    auto* body = dynamic_cast<SListBox*>(ControlById(17320));
    if (ControlById(17317) == nullptr || body == nullptr) return;
    MSG_TextPost msg{};
    CopyField(msg.szRecipient, sizeof(msg.szRecipient), ControlText(*this, 17317));
    CopyField(msg.szTitle, sizeof(msg.szTitle), ControlText(*this, 17319));
    // Rows are appended whole while they fit with their line end; a longer row is left out.
    size_t used = 0;
    for (int row = 0; row < body->m_sCount; ++row) {
        SListBoxItem* item = body->GetItem(row);
        const char* text = item != nullptr ? item->GetText() : "";
        const size_t length = std::strlen(text);
        if (used + length + 1 >= sizeof(msg.szBody)) break;
        std::memcpy(msg.szBody + used, text, length);
        msg.szBody[used + length] = '\n';
        used += length + 1;
    }
    int64_t amount = 0;
    if (!control_events::ReadDecimal(ControlText(*this, 17325), &amount) || amount < 0) amount = 0;
    msg.nAmount = static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX));
    std::memset(msg.byAttachments, 255, sizeof(msg.byAttachments));
    int packed = 0;
    for (uint8_t slot : m_MailComposeSlots) {
        if (slot != 255) msg.byAttachments[packed++] = slot;
    }
    SendTypedRecord(msg, kMsgMailClosed);
}

void JFieldSceneAB::ConfirmOptionChange() {
    MSG_OptionChange msg{};
    msg.nMode = m_nProcessMode;
    for (int k = 0; k < 3; ++k) msg.nSlot[k] = m_nProcessSlot[k];
    // A third reinforce item that ran short keeps its id in the slot: only a placed one is sent.
    if (m_nProcessMode == 0 && !item_cells::IsItem(m_ProcessArea[11].wItemId)) msg.nSlot[2] = -1;
    SendTypedRecord(msg, kMsgOptionChange);
}

int JFieldSceneAB::SendRangeSettings() {
    int64_t first = 0, second = 0;
    const bool firstRead = control_events::ReadDecimal(ControlText(*this, 11080), &first);
    const bool secondRead = control_events::ReadDecimal(ControlText(*this, 11081), &second);
    const auto refuse = [&](int nText, int low, int high) {
        char text[256];
        FormatTableText(text, sizeof(text), StrDef(nText), low, high);
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    };
    if (!firstRead || first < 5 || first > 15) {
        refuse(817, 5, 15);
        return 1;
    }
    if (!secondRead || second < 10 || second > 20) {
        refuse(822, 10, 20);
        return 1;
    }
    MSG_RangeSettings msg{};
    msg.wFirst = static_cast<uint16_t>(first);
    msg.wSecond = static_cast<uint16_t>(second);
    SendTypedRecord(msg, kMsgRangeSettings);
    if (SControl* window = ControlById(11073)) window->Show(0);
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    return 1;
}

void JFieldSceneAB::ShowQuestPreviewPanel(int bShow) {
    SControl* panel = ControlById(12401);
    SMessageBox* box = m_pMessageBox;
    if (panel == nullptr) return;
    const int width = BackBufferWidth();
    panel->Show(bShow != 0 ? 1 : 0);
    if (bShow != 0) {
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(panel);
        if (box == nullptr) return;
        // Panel and box are centred as one block. On a width of 1024 with a box of 300 and a panel
        // of 200, the panel goes to 262 and the box to 462.
        const auto x = static_cast<int16_t>((width - box->m_sW - panel->m_sW) / 2);
        panel->SetPosition(x, box->m_sY);
        box->SetPosition(static_cast<int16_t>(x + panel->m_sW), box->m_sY);
        return;
    }
    // With the panel gone the box is centred alone, at 362 in the same example.
    if (box != nullptr) box->SetPosition(static_cast<int16_t>((width - box->m_sW) / 2), box->m_sY);
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
}

void SetUIImageTexture(int nSet, int nTexture) {
    if (g_pTextureManager == nullptr || nSet < 0 || nSet >= kTextureSetCount) return;
    TextureSet& set = g_pTextureManager->m_TextureSets[nSet];
    if (set.nFrameCount < 1 || set.pFrames == nullptr) return;
    // Every frame gets the same texture, so a set with several frames shows the new picture
    // throughout.
    for (int k = 0; k < set.nFrameCount; ++k) set.pFrames[k].nTexture = nTexture;
}
