// The hot-key slots the server confirms (kept in the own record, the character's skill hot-key set
// or the Pran's bar), the Pran's learned skill ranks, and the party: whole groups with their marks
// and colours on the members in view, the members' states and places, and invitations.
#include "field/messages/hotkey_party_messages.h"

#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_support.h"
#include "field/messages/spawn_messages.h"
#include "render/colours.h"
#include "scene/event_translator_state.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

namespace {

using namespace field_controls;

// The own party is group 0, and its members take the two own colours. Members of the other groups
// take the ally colours. Both pairs are applied in OnPacketPartyGroup.
constexpr uint32_t kOwnLeader = 0xFF4DABE4;
constexpr uint32_t kOwnMember = 0xAA88AAFF;
constexpr uint32_t kAllyLeader = 0xFF46DC19;
constexpr uint32_t kAllyMember = 0xAAAAFFAA;
constexpr uint32_t kPartyName = 0xFFBBCCFF;
// The mark kinds: hostile, ordinary, the own party, an allied party.
constexpr uint8_t kMarkHostile = 0;
constexpr uint8_t kMarkOrdinary = 1;
constexpr uint8_t kMarkOwnParty = 2;
constexpr uint8_t kMarkAlly = 8;

// Index 0 is shown for share mode 1, index 1 for any other value.
constexpr int kShareTexts[] = {794, 795};
// Indexed by loot mode minus one, so only modes 1 to 4 have a text.
constexpr int kLootTexts[] = {796, 797, 798, 799};
constexpr int kInviteText = 88;
constexpr int kInviteList = 11281;
constexpr int kRequestWindow = 13393;
constexpr int kRequestSound = 113;
// Invitations are not taken in this zone block.
constexpr float kQuietBlockX0 = 256;
constexpr float kQuietBlockX1 = 512;
constexpr float kQuietBlockZ1 = 256;
constexpr int kLabelChars = 15;
// The low 21 bits of a slot word, which hold the packed kind and id. Its complement keeps the
// upper bits when a slot is rewritten.
constexpr uint32_t kSlotKindAndId = 0x1FFFFF;

// A negative mode means that no event runs. nLast is inclusive, so callers choose how many of the
// modes count.
bool FirstEventRuns(const JFieldSceneAB& scene, int nLast) {
    return scene.m_cEventMode1099 >= 0 && scene.m_cEventMode1099 <= nLast;
}

// The character's skill hot-key set (slots 24..31), found by the own name; null without a
// translator.
uint32_t* OwnSetSlots(JFieldSceneAB& scene) {
    if (g_pEventTranslator == nullptr) return nullptr;
    // One byte longer than the record's field, because the name may fill the field without a
    // terminator. The precision stops the read at the field's end.
    char name[sizeof(CharacterRecord::szName) + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof(CharacterRecord::szName)),
                  scene.OwnRecord().szName);
    const int set = g_pEventTranslator->FindSkillSet(name);
    // A name without a set gives null, which callers must test. Otherwise the result leads into
    // the kept set itself, so writing through it changes that set.
    if (set < 0 || set >= static_cast<int>(g_pEventTranslator->m_SkillSets.size())) return nullptr;
    return g_pEventTranslator->m_SkillSets[static_cast<size_t>(set)].dwSlot;
}

// Slot n occupies bytes 4n to 4n+3 of SkillPreset, so slot 3 is bytes 12 to 15. The index is not
// checked here: the caller keeps it at 0 or above and below kRecordHotKeySlots.
uint32_t ReadRecordSlot(const CharacterRecord& record, int nSlot) {
    uint32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(record.SkillPreset) + 4 * nSlot, sizeof(word));
    return word;
}

// Counterpart of ReadRecordSlot with the same precondition. It replaces the whole word, so a
// caller that wants to keep bits must merge them first.
void WriteRecordSlot(CharacterRecord& record, int nSlot, uint32_t dwWord) {
    std::memcpy(reinterpret_cast<uint8_t*>(record.SkillPreset) + 4 * nSlot, &dwWord, sizeof(dwWord));
}

// The name colour a member returns to when it leaves a party: white while a zone event runs, else
// its own colour; a player-kill state colours it over.
void RestoreNameColour(const JFieldSceneAB& scene, JHuman& human) {
    const bool event = FirstEventRuns(scene, 5) || scene.m_cEventMode10AA >= 0;
    human.m_NameLabel.SetColor(event ? kWhite : human.GetBaseNameColour());
    if (human.m_byNameState != 0) human.m_NameLabel.SetColor(human.GetNameColor());
}

}  // namespace

// The slot functions address SkillPreset by byte offset, so the bound kRecordHotKeySlots protects
// the record only while the array has exactly this size.
static_assert(sizeof(CharacterRecord::SkillPreset) == kRecordHotKeySlots * sizeof(uint32_t));

// Factions 1 to 1000 use the first text of a pair with their own number, 1001 to 2000 the second
// with 1000 taken off. Faction 1350 during the first event gives text 1999 with 350. When the
// answer is false szOut is untouched, and the callers rely on that to keep the name already there.
bool PartyFactionLabel(int nFaction, bool bFirstEvent, char* szOut, size_t nSize) {
    if (nFaction < 1 || nFaction > 2000 || g_nEdition == 6 || nSize == 0) return false;
    const bool first = nFaction <= 1000;
    const int text = bFirstEvent ? (first ? 1998 : 1999) : (first ? 2115 : 2116);
    char label[kStrDefLength * 2];
    FormatTableText(label, sizeof label, StrDef(text), first ? nFaction : nFaction - 1000);
    // The label is cut to 15 characters, or to fewer if szOut is smaller, and is terminated either
    // way.
    std::snprintf(szOut, nSize, "%.*s", kLabelChars, label);
    return true;
}

// ---- hot-key slots and the Pran's skills ----

void JFieldScene::OnPacketHotkeySlot(char* pMsg) {
    const auto msg = ReadMessage<MSG_HotKeySlot>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    CharacterRecord& record = OwnRecord();
    // A negative slot clears everything: the record's slots and, if one is found, the character's
    // set. It returns early, so a held icon is not dropped.
    if (msg.nSlot < 0) {
        std::memset(record.SkillPreset, 0, sizeof(record.SkillPreset));
        if (uint32_t* set = OwnSetSlots(*this)) std::fill_n(set, kSkillSetSlots, 0u);
        RefreshHotKeyBars(msg.nSlot);
        return;
    }
    // With the negative case gone, this leaves 0 to kHotKeySlotCount - 1. The set index below is
    // derived from the slot without a further check.
    if (msg.nSlot >= kHotKeySlotCount) return;
    if (msg.nKind == kHotKeyKindPran) {
        // The Pran's bar has its own, smaller range. A slot beyond it stores nothing, but the held
        // icon is still dropped at the end.
        if (msg.nSlot < kPranQuickSlots) {
            // One byte is kept per slot, so only the low 8 bits of the id survive: 300 would be
            // stored as 44.
            g_pObjectManager->m_PranRecord.byQuickBar[msg.nSlot] = static_cast<uint8_t>(msg.nId & 0xFF);
            RefreshPranQuickBar();
        }
    } else {
        // Bits 21..31 of the word stay as they were.
        const uint32_t packed = PackHotKeySlot(msg.nKind, msg.nId);
        if (msg.nSlot < kRecordHotKeySlots) {
            const uint32_t word = ReadRecordSlot(record, msg.nSlot);
            WriteRecordSlot(record, msg.nSlot, (word & ~kSlotKindAndId) | packed);
        } else if (uint32_t* set = OwnSetSlots(*this)) {
            // Set slots count from 0 after the record's slots: with 24 slots in the record, slot
            // 26 is entry 2 of the set.
            uint32_t& word = set[msg.nSlot - kRecordHotKeySlots];
            word = (word & ~kSlotKindAndId) | packed;
        }
        RefreshHotKeyBars(msg.nSlot);
    }
    DropHeldIcon();
}

void JFieldScene::OnPacketPranSkillState(char* pMsg) {
    const auto msg = ReadMessage<MSG_PranSkillValues>(pMsg);
    // The message need only reach up to Unused25, as nothing from there on is read.
    if (!Reaches(msg.Header, offsetof(MSG_PranSkillValues, Unused25)) || g_pObjectManager == nullptr) return;
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    static_assert(sizeof(pran.LearnedSkillBits) == sizeof(msg.byLearnedSkills));
    std::memcpy(pran.LearnedSkillBits, msg.byLearnedSkills, sizeof(pran.LearnedSkillBits));
    RefreshPranSkillList();
}

// ---- members' states and places ----

void JFieldScene::OnPacketPartyMemberState(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyMemberState>(pMsg);
    // No member is listed with the id of an empty place.
    if (!Reaches(msg.Header, sizeof(msg)) || msg.sId == 0) return;
    // The break leaves only the inner loop, so the search goes on and an id listed in several
    // groups is updated in each. An unknown id changes nothing.
    for (PartyGroupRecord& group : m_PartyTable.Groups) {
        for (int place = 0; place < kPartyGroupMembers; ++place) {
            if (group.sIds[place] != msg.sId) continue;
            group.cClass[place] = msg.cClass;
            group.byLevel[place] = msg.byLevel;
            group.nHP[place] = msg.nHP;
            group.nHPMax[place] = msg.nHPMax;
            break;
        }
    }
    RefreshPartyList();
}

void JFieldScene::OnPacketPartyMemberValue(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyMemberValue>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || msg.nId == 0) return;
    const int index = FindPartyMemberIndex(msg.nId);
    if (index < 0) return;
    // The index counts places through all groups in a row: the quotient is the group, the
    // remainder the place in it.
    PartyValueEntry& entry = m_PartyValues[index / kPartyGroupMembers][index % kPartyGroupMembers];
    entry.nId = msg.nId;
    entry.fX = msg.fX;
    entry.fZ = msg.fZ;
}

// ---- whole groups ----

void JFieldScene::OnPacketPartyGroup(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyGroup>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int index = msg.Group.byGroupIndex;
    if (index >= kPartyGroups) {
        DebugTrace("party group %d ignored\n", index);
        return;
    }
    PartyGroupRecord& group = m_PartyTable.Groups[index];

    // The members the group had go back to their own colours.
    for (int16_t id : group.sIds) {
        // This must run before the group is overwritten, since the old ids are read from it.
        // Members who stay in the party get their marks back in the last loop.
        JHuman* human = InView(*this, id);
        if (human == nullptr) continue;
        human->m_byMarkKind = human->IsHostile() != 0 ? kMarkHostile : kMarkOrdinary;
        human->m_bPartyMember = 0;
        RestoreNameColour(*this, *human);
    }

    // Both modes are saved before the assignment below replaces them, so that a change can be told
    // from a repeat.
    const uint8_t share = group.byShareMode;
    const uint8_t loot = group.byLootMode;
    // The flags of all groups are cleared although one group arrived, because the loop further
    // down works them out again for every group.
    std::memset(m_PartyTable.sOutOfView, 0, sizeof(m_PartyTable.sOutOfView));
    group = msg.Group;

    // During these events the received names are overwritten in the kept record with faction
    // labels. A place whose faction gives no label keeps the name the server sent.
    if ((FirstEventRuns(*this, 4) || (m_cEventMode10AA >= 0 && m_cEventMode10AA <= 2)) && !g_bBattleRunning) {
        for (int place = 0; place < kPartyGroupMembers; ++place)
            PartyFactionLabel(group.sFaction[place], m_cEventMode1099 >= 0, group.szNames[place],
                              sizeof(group.szNames[place]));
    }

    // Only the own party's changes are announced. Loot mode 3, for example, shows text 798, and a
    // mode outside 1 to 4 shows none.
    if (index == 0) {
        if (group.byShareMode != share) ShowNoticeText(kShareTexts[group.byShareMode == 1 ? 0 : 1]);
        if (group.byLootMode != loot && group.byLootMode >= 1 && group.byLootMode <= 4)
            ShowNoticeText(kLootTexts[group.byLootMode - 1]);
    }

    for (int g = 0; g < kPartyGroups; ++g) {
        for (int place = 0; place < kPartyGroupMembers; ++place) {
            const int id = m_PartyTable.Groups[g].sIds[place];
            // Empty places, ids from kFirstMonsterId up and the own character are never flagged as
            // out of view.
            if (id >= 1 && id < kFirstMonsterId && id != OwnCharacterId && InView(*this, id) == nullptr)
                m_PartyTable.sOutOfView[g][place] = 1;
        }
    }
    // The list is refreshed once the names and the out-of-view flags are final.
    RefreshPartyList();

    // The members in view take their party's marks; the leaders stand out.
    for (int g = 0; g < kPartyGroups; ++g) {
        const PartyGroupRecord& members = m_PartyTable.Groups[g];
        for (int place = 0; place < kPartyGroupMembers; ++place) {
            const int id = members.sIds[place];
            JHuman* human = InView(*this, id);
            if (human == nullptr) continue;
            const bool leader = members.sLeaderId == id;
            if (g == 0) {
                human->m_byMarkKind = kMarkOwnParty;
                human->m_dwMarkColour = leader ? kOwnLeader : kOwnMember;
            } else {
                human->m_byMarkKind = kMarkAlly;
                // An allied leader stands out only if the group's leader flag is set as well;
                // otherwise the member colour is used.
                human->m_dwMarkColour = leader && members.byLeaderFlag != 0 ? kAllyLeader : kAllyMember;
            }
            human->m_bPartyMember = 1;
            human->m_NameLabel.SetColor(kPartyName);
            UpdatePartyMemberIcons(human);
        }
    }
    RefreshMenuButtons();
}

// ---- the party's target marks ----

// The server's marks replace the kept ones; the mark effects move to the characters they name.
void JFieldScene::OnPacketPartyTargetMarks(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyTargetMarks>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    uint8_t record[sizeof(msg)];
    std::memcpy(record, &msg, sizeof(record));
    ApplyPartyTargetMarks(record);
}

// ---- invitations ----

void JFieldScene::OnPacketPartyInvite(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyInvite>(pMsg);
    // The label may be missing from a shorter message, so only the part before it is required.
    if (!Reaches(msg.Header, offsetof(MSG_PartyInvite, szLabel))) return;
    if (const JHuman* own = m_pMyHuman) {
        // The test comes before any state changes, so an ignored invitation leaves the earlier
        // inviter and label in place. At x 300, z 100 it is ignored; at x 512 it is taken.
        if (own->m_fX >= kQuietBlockX0 && own->m_fX < kQuietBlockX1 && own->m_fZ < kQuietBlockZ1) return;
    }
    m_nPartyInviterId = msg.nInviterId;
    char label[sizeof(msg.szLabel)] = {};
    std::snprintf(label, sizeof label, "%.*s", kLabelChars, msg.szLabel);
    // An id outside 1 to 65535 is not looked up. Without an inviter in view the label stays as
    // sent.
    const JHuman* inviter =
        msg.nInviterId > 0 && msg.nInviterId <= 0xFFFF ? InView(*this, msg.nInviterId) : nullptr;
    if (inviter != nullptr && !g_bBattleRunning && (m_cEventMode1099 >= 0 || m_cEventMode10AA >= 0))
        PartyFactionLabel(inviter->m_sFaction, m_cEventMode1099 >= 0, label, sizeof label);
    // The label is kept only from a message of exactly full size; a shorter one leaves the stored
    // text alone.
    if (msg.Header.Size == sizeof(msg))
        std::memcpy(m_PartyTable.szInvitation, label, sizeof(m_PartyTable.szInvitation));

    if (auto* list = dynamic_cast<SListBox*>(Find(*this, kInviteList))) list->Clear();
    ShowNoticeText(kInviteText);
    SControl* window = Find(*this, kRequestWindow);
    // With the popup option on, the request window opens at once with a sound. With it off, the
    // request is only marked as waiting.
    if (g_Options.PopupMsg != 0) {
        if (g_pFModManager != nullptr) g_pFModManager->PlaySound(kRequestSound, 0, -100000.0f, 0, 0);
        Show(window, true);
        if (window != nullptr && m_pControlContainer != nullptr)
            m_pControlContainer->m_pActiveWindow = window;
    } else {
        MarkRequestWaiting();
    }
}
