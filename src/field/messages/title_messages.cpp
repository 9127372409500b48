// Titles: a title gained (its bit, a notice unless the own character has only just arrived), all
// title bits at once, the title shown over a player; the six skill presets, which also empty the
// character's skill hot-key set; and single values of the own record that the tooltips read when
// they next draw.
#include "field/messages/title_messages.h"

#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/title_records.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_support.h"
#include "scene/event_translator_state.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

namespace {

using namespace field_controls;

constexpr int kTitleLevels = 4;
constexpr int kTitles = 256;
// Title notices wait this long after the own character arrived.
constexpr int32_t kArrivalQuietMs = 3000;
constexpr int kGainedText = 1872;
constexpr int kRaisedText = 1873;
constexpr uint32_t kGainedColour = 0xFF99FF99;
constexpr int kRowLength = 127;
// Kind 25's notice names title 80 at level 0.
constexpr int kValueTitle = 80;
constexpr int kValueText = 2200;

constexpr int kValueRuns = 4084;  // 96 16-bit values, 4084..4275
constexpr int kValueRunEnd = 4276;
constexpr int kTitleProgress = 4200;      // kind 16, indexes 0..4
constexpr int kTitleProgressHigh = 4418;  // kind 16, indexes 5..29
constexpr int kTitleProgressHighEnd = 4478;
constexpr int kTitleStateByte = 4479;

// The name of a title's level (the table's field may fill all its bytes).
void TitleNameOf(int nTitle, int nLevel, char* szOut, size_t nSize) {
    // An unknown title or level gives an empty name. The precision is needed because the name is a
    // view without a terminator of its own.
    const TitleLevelRecord* record = game_tables::FindTitleLevel(nTitle, nLevel);
    const std::string_view name = record != nullptr ? game_tables::TitleName(*record) : std::string_view{};
    std::snprintf(szOut, nSize, "%.*s", static_cast<int>(name.size()), name.data());
}

void AddColouredRow(JFieldSceneAB& scene, const char* szText, uint32_t dwColour) {
    if (scene.m_pSystemMessageList == nullptr) return;
    char row[kRowLength + 1];
    // Longer texts are cut to 127 bytes, leaving one for the terminator.
    std::snprintf(row, sizeof row, "%.*s", kRowLength, szText);
    scene.m_pSystemMessageList->AddItem(new SListBoxItem(row, dwColour, 0, 0, 0, 0, 0, 0, 0, 0));
}

void ShowTextNotice(JFieldSceneAB& scene, const char* szText) {
    if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(szText, 0, 0, 3000);
}

}  // namespace

// Gives the byte offset in CharacterRecord where a kind's value is stored, or -1 for an unknown
// kind or an index outside its run. Kinds with a fixed place ignore the index.
int CharacterValueOffset(int nKind, int nIndex) {
    auto run = [nIndex](int nFirst, int nEnd) {
        // In 64 bits: the index is the server's.
        const int64_t at = nFirst + 2 * static_cast<int64_t>(nIndex);
        // The whole 16-bit value must end within the run. For kind 8, index 95 gives 4274 and ends
        // exactly at 4276, while index 96 gives -1.
        return nIndex >= 0 && at + 2 <= nEnd ? static_cast<int>(at) : -1;
    };
    switch (nKind) {
        case 4:
            return 4186;
        case 7:
            return 4190;
        case 8:
            return run(kValueRuns, kValueRunEnd);
        case 9:
            return 4184;
        case 10:
            return 4188;
        case 11:
            return 4192;
        case 12:
            return 4194;
        case 13:
            return 4196;
        case 14:
            // This run shares the end of kind 8's, so it holds 33 values, indexes 0 to 32, and
            // both kinds can reach the same bytes.
            return run(4210, kValueRunEnd);
        case 15:
            return 4198;
        case 16:
            // The higher indexes lie apart from the first five but are not renumbered: index 4 is
            // at 4208, index 5 at 4428 and index 29 at 4476. A negative index falls to the run
            // below, which refuses it.
            if (nIndex > 4) return nIndex <= 29 ? kTitleProgressHigh + 2 * nIndex : -1;
            return run(kTitleProgress, kTitleProgress + 10);
        case 19:
            return static_cast<int>(offsetof(CharacterRecord, wSkillWindowValue));
        case 23:
            return 4246;
        case 25:
            return kTitleStateByte;
        default:
            return -1;
    }
}
static_assert(kTitleProgressHigh + 2 * 29 + 2 == kTitleProgressHighEnd);

// ---- titles ----

void JFieldSceneAB::OnPacketTitleGained(char* pMsg) {
    const auto msg = ReadMessage<MSG_TitleGained>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // The bits hold 256 titles of four levels: anything else would write past them.
    if (msg.nTitle < 0 || msg.nTitle >= kTitles || msg.nLevel < 0 || msg.nLevel >= kTitleLevels) return;
    // Each title takes four neighbouring bits, one per level. Title 5 at level 2 is bit 22, which
    // is byte 2 and mask 64.
    const int bit = kTitleLevels * msg.nTitle + msg.nLevel;
    OwnRecord().TitleBits[bit / 8] = static_cast<uint8_t>(OwnRecord().TitleBits[bit / 8] | (1 << (bit % 8)));
    // Subtracting first and reading the result as signed keeps the elapsed time right when the
    // clock wraps between the two moments.
    const int32_t since = static_cast<int32_t>(GameTime() - m_dwArrivalTime);
    // An arrival time of 0 does not hold notices back. Otherwise exactly 3000 ms is still quiet
    // and 3001 is not. The bit above and the list below are updated either way.
    if (m_dwArrivalTime == 0 || since > kArrivalQuietMs) {
        char name[64];
        TitleNameOf(msg.nTitle, msg.nLevel, name, sizeof name);
        char text[kStrDefLength * 2];
        FormatTableText(text, sizeof text, StrDef(msg.nLevel > 0 ? kRaisedText : kGainedText),
                        static_cast<const char*>(name));
        ShowTextNotice(*this, text);
        AddColouredRow(*this, text, kGainedColour);
    }
    // Set before the refresh, so that the list is rebuilt with the new title already known as the
    // last one.
    m_sLastTitle = static_cast<int16_t>(msg.nTitle);
    RefreshTitleList(m_cTitleTab, m_cTitlePage, 1);
}

void JFieldSceneAB::OnPacketTitleFlags(char* pMsg) {
    const auto msg = ReadMessage<MSG_TitleFlags>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    static_assert(sizeof(CharacterRecord::TitleBits) == sizeof(msg.byBits));
    // The message replaces the whole set, so a bit set earlier but missing here is lost. No notice
    // is given, and no title counts as the last gained.
    std::memcpy(OwnRecord().TitleBits, msg.byBits, sizeof(msg.byBits));
    m_sLastTitle = -1;
    RefreshTitleList(m_cTitleTab, m_cTitlePage, 1);
}

void JFieldSceneAB::OnPacketObjectTitleText(char* pMsg) {
    const auto msg = ReadMessage<MSG_ObjectTitleText>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int id = msg.Header.SenderId;
    // Only player ids carry a title here; 0 and ids from the first monster on are ignored.
    if (id < 1 || id >= kFirstMonsterId) return;
    JHuman* human = InView(*this, id);
    if (human == nullptr) return;
    // The own record keeps just the low byte of the title, while the figure gets the full number.
    // The record changes only when the own figure is in view, because the handler has returned
    // otherwise.
    if (id == OwnCharacterId && g_pObjectManager != nullptr)
        OwnRecord().byActiveTitle = static_cast<uint8_t>(msg.nTitle & 0xFF);
    human->SetTitleText(msg.nTitle, msg.nLevel);
}

// ---- skill presets ----

void JFieldSceneAB::OnPacketSkillPresets(char* pMsg) {
    const auto msg = ReadMessage<MSG_SkillPresets>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    CharacterRecord& record = OwnRecord();
    static_assert(sizeof(record.SkillPreset) == sizeof(msg.byPresets));
    std::memcpy(record.SkillPreset, msg.byPresets, sizeof(msg.byPresets));
    // The presets also empty the words of the character's skill hot-key set, as the server expects.
    if (g_pEventTranslator != nullptr) {
        // Hot-key sets are found by character name. The extra byte and the precision allow for a
        // name that fills its field without a terminator.
        char name[sizeof(record.szName) + 1];
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof(record.szName)), record.szName);
        const int set = g_pEventTranslator->FindSkillSet(name);
        // The index is checked at both ends before use, so a name without a set, or one past the
        // list, clears nothing.
        if (set >= 0 && set < static_cast<int>(g_pEventTranslator->m_SkillSets.size()))
            std::fill_n(g_pEventTranslator->m_SkillSets[static_cast<size_t>(set)].dwSlot, kSkillSetSlots, 0u);
    }
    // Runs after the slots are cleared, and also when no set was found, since the presets
    // themselves have changed.
    RefreshHotKeyBars(-3);
}

// ---- single values of the own record ----

void JFieldSceneAB::OnPacketCharacterValue(char* pMsg) {
    const auto msg = ReadMessage<MSG_CharacterValue>(pMsg);
    // The size is checked in two steps, because only kinds 8, 14 and 16 use the index. A message
    // of another kind may end before it.
    if (!Reaches(msg.Header, offsetof(MSG_CharacterValue, nIndex)) || g_pObjectManager == nullptr) return;
    const bool indexed = msg.nKind == 8 || msg.nKind == 14 || msg.nKind == 16;
    if (indexed && !Reaches(msg.Header, sizeof(msg))) return;
    const int offset = CharacterValueOffset(msg.nKind, msg.nIndex);
    if (offset < 0) return;
    auto* bytes = reinterpret_cast<uint8_t*>(&OwnRecord());
    if (msg.nKind != 25) {
        // Only the low 16 bits are kept, so 70000 is stored as 4464. The copy goes by bytes
        // because the target is a plain offset into the record, not a typed field.
        const auto value = static_cast<int16_t>(msg.nValue);
        std::memcpy(bytes + offset, &value, sizeof(value));
        return;
    }
    // Kind 25 owns a single byte; a 16-bit write would also change the byte after it. The notice
    // below still shows the full value from the message.
    bytes[offset] = static_cast<uint8_t>(msg.nValue);
    char name[64];
    TitleNameOf(kValueTitle, 0, name, sizeof name);
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof text, StrDef(kValueText), static_cast<const char*>(name), msg.nValue);
    ShowTextNotice(*this, text);
    AddSystemRow(text);
}
// This is the highest of the numeric offsets above. The 16-bit values end at 4478 at the latest,
// so this one check keeps them all inside the record.
static_assert(kTitleStateByte < static_cast<int>(sizeof(CharacterRecord)));
