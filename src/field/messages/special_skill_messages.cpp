// The own special skills from the server: the six running special slots (each ends at a time of
// the wall clock), the learned set, the special points, the window mode and the special total.
// Every change is told in the notice panel and as a grey row of the system list.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "field/messages/guild_messages.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "platform/system/system.h"
#include "ui/row_parts.h"

namespace {

using community_messages::AnnounceText;
using community_messages::SystemText;
using field_controls::ReadMessage;
using field_controls::SetText;
using field_controls::Show;

// The numbers from here to kTotalText select table texts. All but the total's row texts go through
// Tell or AnnounceText, so they also reach the notice panel.
constexpr int kAppliedText = 1471;
constexpr int kLearnedFirstText = 1468;
constexpr int kLearnedText = 1469;
constexpr int kLearnedItemText = 1470;
constexpr int kResetText = 1462;
constexpr int kPointsGainText = 1466;
constexpr int kPointsText = 1464;
constexpr int kTotalOwnText = 1472;
constexpr int kTotalOwnSecondText = 1474;
constexpr int kTotalMemberText = 1475;
constexpr int kTotalLossText = 1476;
constexpr int kTotalText = 1473;
constexpr int kPointsControl = 10029;
constexpr int kTotalControl = 10031;
// The window mode shows exactly one of these two controls and hides the other.
constexpr int kModeOnControl = 10750;
constexpr int kModeOffControl = 10759;

#pragma pack(push, 1)
struct MSG_SpecialBuffApplied {
    MSG_Header Header;
    int32_t nSkillId;
    int32_t nSeconds;
};
struct MSG_SpecialValue {
    MSG_Header Header;
    int32_t nValue;
};
// With the 12-byte header, the reason sits at byte 14 and the subject at byte 16. The subject is a
// character number for reasons 1 and 2 and is looked up among the guild members for reason 3.
struct MSG_SpecialTotal {
    MSG_Header Header;
    uint8_t Unused12[2];
    int8_t cReason;
    uint8_t Unused15;
    int32_t nSubject;
    int32_t nTotal;
};
#pragma pack(pop)
static_assert(sizeof(MSG_SpecialBuffApplied) == 20);
static_assert(sizeof(MSG_SpecialValue) == 16);
static_assert(offsetof(MSG_SpecialTotal, nSubject) == 16);
static_assert(sizeof(MSG_SpecialTotal) == 24);

bool IsSpecialSkill(int32_t nId) {
    return nId >= kFirstSpecialSkill && nId <= kLastSpecialSkill;
}

// The special skill (0..31) a level's id belongs to.
int SpecialOf(int32_t nId) {
    // Only meaningful for ids that passed IsSpecialSkill. The division rounds toward zero, so an
    // id just below the first special skill would also give 0. Ids that differ only in level give
    // the same number, which is how a running special is recognised at another level.
    return (nId - kFirstSpecialSkill) / kSpecialLevels;
}

// Table text n formatted with the arguments, in the notice panel and as a system row.
template <typename... Args>
void Tell(JFieldSceneAB& scene, int nText, Args... args) {
    // The arguments are used twice, so they are passed on as plain copies and not forwarded. A
    // string argument is only a pointer and must stay valid until both calls are done.
    AnnounceText(scene, nText, args...);
    SystemText(scene, nText, args...);
}

// The buffer is one byte longer than the record's name field, which leaves room for a terminator
// when a name fills the field. An id without a record passes an empty string on.
void SkillName(int nId, char (&szName)[sizeof(SkillRecord::szName) + 1]) {
    const SkillRecord* skill = game_tables::FindSkill(nId);
    CopyField(szName, sizeof(szName), skill != nullptr ? skill->szName : "", sizeof(skill->szName));
}

void ShowNumber(JFieldSceneAB& scene, int nControl, int nValue) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    SetText(scene.ControlById(nControl), text);
}

// The difference of two 32-bit totals can need 33 bits. For example, 2147483647 less -1 is
// 2147483648, which is cut to 2147483647 instead of turning negative.
int Clamped(int64_t llValue) {
    return static_cast<int>(std::clamp<int64_t>(llValue, INT32_MIN, INT32_MAX));
}

}  // namespace

void JFieldScene::OnPacketSpecialBuffApplied(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SpecialBuffApplied))) return;
    const auto msg = ReadMessage<MSG_SpecialBuffApplied>(pMsg);
    if (!IsSpecialSkill(msg.nSkillId)) return;
    // The message carries a remaining time, while a slot keeps the moment of its end. It is worked
    // out once here, for both a refreshed and a new slot.
    const int64_t expiry = platform::GetWallClockSeconds() + msg.nSeconds;
    SpecialSlot* slots = m_Special.Slots;
    // First look for a slot that already runs this special at whatever level, so that one special
    // does not take two places. A match takes the new id and end time and returns without a
    // notice, because only a newly started special is told.
    for (int i = kSpecialSlotCount - 1; i >= 0; --i) {
        if (!IsSpecialSkill(slots[i].sSkillId) || SpecialOf(slots[i].sSkillId) != SpecialOf(msg.nSkillId))
            continue;
        slots[i].sSkillId = static_cast<int16_t>(msg.nSkillId);
        slots[i].llExpiry = expiry;
        SortSpecialSlots();
        return;
    }
    // With all six places held by other special skills there is no place for it: it is left out.
    SpecialSlot* free =
        std::find_if(slots, slots + kSpecialSlotCount, [](const SpecialSlot& s) { return s.sSkillId == 0; });
    if (free == slots + kSpecialSlotCount) return;
    free->sSkillId = static_cast<int16_t>(msg.nSkillId);
    free->llExpiry = expiry;
    // The message's id is used for the name below, and free is not touched again, since sorting
    // can move the entry to another place.
    SortSpecialSlots();
    char name[sizeof(SkillRecord::szName) + 1];
    SkillName(msg.nSkillId, name);
    Tell(*this, kAppliedText, static_cast<const char*>(name));
}

void JFieldScene::OnPacketSpecialBuffRemoved(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SpecialValue))) return;
    const int32_t id = ReadMessage<MSG_SpecialValue>(pMsg).nValue;
    // Zero marks a free slot, so without this test a message with 0 would match the first empty
    // place.
    if (id == 0) return;
    for (SpecialSlot& slot : m_Special.Slots) {
        // Removal compares the whole id, level included, unlike the applying handler. A message
        // naming another level of the running special changes nothing.
        if (slot.sSkillId != id) continue;
        // An emptied slot has skill id 0 again, which the search for a free place looks for. The
        // sort comes after, so that it works on the cleared entry.
        slot = SpecialSlot{};
        SortSpecialSlots();
        return;
    }
}

void JFieldScene::OnPacketSpecialSkillLearned(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SpecialValue))) return;
    const int32_t id = ReadMessage<MSG_SpecialValue>(pMsg).nValue;
    if (!IsSpecialSkill(id)) return;
    // Each id, and so each level, has its own bit, counted from the lowest bit of the first byte.
    // The twelfth id gives bit 11, which is byte 1 and mask 8. Bits set earlier stay, and learning
    // the same id again leaves the set unchanged.
    const int bit = id - kFirstSpecialSkill;
    m_GuildFlags[bit / 8] = static_cast<uint8_t>(m_GuildFlags[bit / 8] | (1 << (bit % 8)));
    RefreshSpecialSkillWindow();
    RefreshSpecialBuffSlots();
    const SkillRecord* skill = game_tables::FindSkill(id);
    char name[sizeof(SkillRecord::szName) + 1];
    SkillName(id, name);
    // A skill without a record gets the general text, since its level is unknown.
    Tell(*this, skill != nullptr && skill->nLevel == 1 ? kLearnedFirstText : kLearnedText,
         static_cast<const char*>(name));
    // The item row needs a positive nField164, which is also the number shown in it, and an item
    // record for nField160. The learned bit and the first notice stand even when this part is
    // skipped.
    if (skill == nullptr || skill->nField164 <= 0) return;
    const ItemRecord* item = game_tables::FindItem(skill->nField160);
    if (item == nullptr) return;
    char itemName[sizeof(item->szName) + 1];
    CopyField(itemName, sizeof(itemName), item->szName, sizeof(item->szName));
    Tell(*this, kLearnedItemText, static_cast<const char*>(itemName), skill->nField164);
}

// The message has no fields that matter here, so it is not read. The learned bits and the running
// slots are both cleared before the refreshes, which would otherwise still find old data.
void JFieldScene::OnPacketSpecialSkillsReset(char*) {
    std::memset(m_GuildFlags, 0, sizeof(m_GuildFlags));
    for (SpecialSlot& slot : m_Special.Slots) slot = SpecialSlot{};
    RefreshSpecialBuffSlots();
    RefreshSpecialSkillWindow();
    SortSpecialSlots();
    Tell(*this, kResetText);
}

void JFieldScene::OnPacketSpecialPoints(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SpecialValue))) return;
    // Only the low byte counts, so a value of 256 is stored and shown as 0.
    const auto points = static_cast<uint8_t>(ReadMessage<MSG_SpecialValue>(pMsg).nValue & 0xFF);
    // The old points must be read before they are overwritten, because the gain is the difference.
    const int before = m_Special.byPoints;
    m_Special.byPoints = points;
    RefreshSpecialSkillWindow();
    ShowNumber(*this, kPointsControl, points);
    // Going from 3 to 5 tells a gain of 2 and then the new value 5. Going from 5 to 3 tells only
    // the new value 3.
    if (points > before) Tell(*this, kPointsGainText, points - before);
    Tell(*this, kPointsText, static_cast<int>(points));
}

void JFieldScene::OnPacketSpecialWindowMode(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SpecialValue))) return;
    m_Special.byMode = static_cast<uint8_t>(ReadMessage<MSG_SpecialValue>(pMsg).nValue & 0xFF);
    Show(ControlById(kModeOnControl), m_Special.byMode != 0);
    Show(ControlById(kModeOffControl), m_Special.byMode == 0);
}

void JFieldScene::OnPacketSpecialTotal(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_SpecialTotal)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_SpecialTotal>(pMsg);
    // The old total is kept in 64 bits, so that both differences below are exact before they are
    // clamped.
    const int64_t before = m_Special.nTotal;
    m_Special.nTotal = msg.nTotal;
    // Storing and showing the total comes before the reason is looked at, so it also happens for
    // messages that end without a notice.
    ShowNumber(*this, kTotalControl, msg.nTotal);
    const int gain = Clamped(int64_t{msg.nTotal} - before);
    switch (msg.cReason) {
        case 1:
        case 2:
            // A total changed by another character ends here and skips the closing notice as well.
            if (msg.nSubject != OwnRecord().nCharacterNumber) return;
            SystemText(*this, msg.cReason == 1 ? kTotalOwnText : kTotalOwnSecondText, gain);
            break;
        case 3:
            // A subject who is not found among the guild members gets no system row, but the new
            // total is still announced below.
            if (const int place = community_messages::FindGuildMember(*this, msg.nSubject); place >= 0) {
                char name[sizeof(GuildMemberEntry::szName) + 1];
                CopyField(name, sizeof(name), m_GuildMembers[place].szName, sizeof(GuildMemberEntry::szName));
                SystemText(*this, kTotalMemberText, static_cast<const char*>(name), gain);
            }
            break;
        case 4:
            // The loss is told as a positive number: a total falling from 500 to 420 gives 80.
            SystemText(*this, kTotalLossText, Clamped(before - msg.nTotal));
            break;
        default:
            break;
    }
    // The notice panel alone gets the new total. An unknown reason reaches this line too, without
    // a system row.
    AnnounceText(*this, kTotalText, msg.nTotal);
}
