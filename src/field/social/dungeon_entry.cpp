// The dungeon entry window (15361, its small twin 15380): the server's offer named and described
// from the dungeon texts, the difficulties the dungeon table holds, the leader's refusal and the
// answer 0x3034 after the level and class-family checks; and the teleport window's two buttons,
// which ask before saving the position or travelling to a saved one.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/abilities.h"
#include "data/exp_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene_b.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/social/social_requests.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "world/jhuman.h"

using field_controls::Find;
using field_controls::SetText;
using field_controls::Show;
using field_controls::Shown;

namespace {

// Turns a server offer into a filled window and the player's choice back into a request.
// ShowDungeonEntry keeps the offered index in m_nTabGroup, and m_nTabOf4 holds the chosen
// difficulty; AnswerDungeonEntry reads both to find the table record it checks the player against.
// The teleport buttons are a separate path: each calls CanUseTeleportRow first, which stores the
// selected row in m_nTeleportRow, and then opens a question box without sending anything itself.
constexpr int kEntryWindow = 15361;
constexpr int kSmallWindow = 15380;
constexpr int kDungeons = 56;
constexpr int kDifficulties = 4;
// A complete table is dungeons times difficulties times this size: 56 * 4 * 40 = 8960 bytes.
constexpr size_t kDungeonRecordSize = 40;
constexpr int kMinimumLevelByte = 21;
constexpr int kSpecialFirst = 30;
constexpr int kLoneDungeon = 10;
constexpr int kFamilyDungeon = 12;
constexpr int kDungeonImage = 240;
constexpr int kDungeonWindowKind = 11;
constexpr int kDescriptionRows = 9;
constexpr uint32_t kDescriptionColour = 0xFFBBBBBB;
constexpr int kTeleportList = 16389;
constexpr int kTeleportWindow = 16385;
constexpr int kTeleportAbility = 166;
constexpr int kSavedPositions = 5;
// Byte offset of the saved positions inside the character record: five pairs of int16_t, 4 bytes a
// pair, so bytes 2920 to 2939.
constexpr size_t kSavedPositionsAt = 2920;

// The controls of m_pTeleportControls by their place.
enum { kTitle, kEnter, kRefuse, kPicture, kName, kDescription, kValueA, kCountdown, kValueB };

#pragma pack(push, 1)
// Filled by a raw copy of the message bytes, so packing and field order are the wire layout: a
// 12-byte header, then 12 bytes of values.
struct MSG_DungeonOffer {
    MSG_Header Header;
    int32_t nIndex;
    int8_t cState;
    int8_t cValue;
    int16_t sValue;
    int32_t nSeconds;
};
#pragma pack(pop)
static_assert(sizeof(MSG_DungeonOffer) == 24);
static_assert(offsetof(MSG_DungeonOffer, nSeconds) == 20);

// The table record of a dungeon and difficulty, null outside the table.
const uint8_t* DifficultyRecord(const JFieldSceneAB& s, int nDungeon, int nDifficulty) {
    if (nDungeon < 0 || nDungeon >= kDungeons || nDifficulty < 0 || nDifficulty >= kDifficulties)
        return nullptr;
    // Records lie dungeon by dungeon, four difficulties each: dungeon 3 with difficulty 2 is
    // record 14 and starts at byte 560.
    const size_t at = (static_cast<size_t>(nDungeon) * kDifficulties + static_cast<size_t>(nDifficulty)) *
                      kDungeonRecordSize;
    // The loaded table may be shorter than a complete one, so the record's end is checked against
    // its real size before a pointer is handed out.
    if (at + kDungeonRecordSize > s.m_TabValueTable.size()) return nullptr;
    return s.m_TabValueTable.data() + at;
}

bool DifficultyExists(const JFieldSceneAB& s, int nDungeon, int nDifficulty) {
    const uint8_t* record = DifficultyRecord(s, nDungeon, nDifficulty);
    if (record == nullptr) return false;
    int16_t value = 0;
    // A zero in the 16-bit value at byte 2 marks a difficulty the dungeon does not have. It is
    // copied out because the record is a plain byte pointer.
    std::memcpy(&value, record + 2, sizeof(value));
    return value != 0;
}

void SetNumber(SControl* pText, int nValue) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    SetText(pText, text);
}

// Image 240 holds the dungeon pictures: special offers from sub-image 0, the others by index,
// past index 10 from sub-image index + 408.
void ShowPicture(SControl* pPicture, int nIndex, bool bSpecial) {
    field_ui::SetImage(pPicture, kDungeonImage);
    // Index 33 as a special offer gives frame 3, index 5 gives 245, and index 10 already takes the
    // second offset and gives 418.
    field_ui::SetFrame(pPicture, bSpecial      ? nIndex - kSpecialFirst
                                 : nIndex < 10 ? nIndex + 240
                                               : nIndex + 408);
}

void SetRows(JFieldSceneAB& s, int nFirstText) {
    for (int r = 0; r < 4; ++r) SetText(s.m_pTeleportPages[r], StrDef(nFirstText + r));
}

// The description cut into rows of the edition's width, never inside a double-byte character.
void FillDescription(JFieldSceneAB& s, int nIndex) {
    auto* list = dynamic_cast<SListBox*>(s.m_pTeleportControls[kDescription]);
    if (list == nullptr) return;
    // Cleared before the index is checked, so an unknown index leaves an empty description instead
    // of the previous dungeon's.
    list->Clear();
    if (nIndex < 0 || nIndex >= kDungeons) return;
    const char* text = s.m_szDungeonTexts[nIndex];
    // The length is bounded by the field, so a text that fills it without a terminator is still
    // read correctly.
    const int length = static_cast<int>(strnlen(text, sizeof(s.m_szDungeonTexts[nIndex])));
    const int width = g_nEdition == 3 || g_nEdition == 4 ? 32 : 36;
    // At width 36 a text of 80 bytes gives rows of 36, 36 and 8; what does not fit into nine rows
    // is dropped.
    for (int at = 0, rows = 0; at < length && rows < kDescriptionRows; ++rows) {
        int take = std::min(width, length - at);
        // Just a full-width row can split a character; a shorter one ends with the text. Giving up
        // one byte moves the lead byte to the next row, so the row takes 35 instead of 36.
        if (take == width && IsCharBoundary(text + at, take) == 0) --take;
        if (take <= 0) break;
        // Zeroed and longer than the widest row of 36 bytes, which is what terminates the copied
        // text.
        char row[40] = {};
        std::memcpy(row, text + at, static_cast<size_t>(take));
        auto* item = new SListBoxItem(row, kDescriptionColour, 0, 0, 170, 16, 0, 0, 0, 0);
        list->AddItem(item);
        at += take;
    }
}

int ClassFamily(int nClass) {
    // The tens digit is the family: classes 21 and 29 both belong to family 2.
    return nClass / 10;
}

// Two of the party's places hold the same class family; empty places (class 0) are not counted.
bool SameFamilyTwice(const JFieldSceneAB& s) {
    const int8_t* classes = s.m_PartyTable.Groups[0].cClass;
    for (int i = 0; i < kPartyGroupMembers; ++i) {
        if (classes[i] == 0) continue;
        // Starting at i + 1 compares each pair once and keeps a member from matching itself.
        for (int j = i + 1; j < kPartyGroupMembers; ++j) {
            if (classes[j] != 0 && ClassFamily(classes[i]) == ClassFamily(classes[j])) return true;
        }
    }
    return false;
}

void OpenPositionBox(JFieldSceneAB& s, int nText, int nPurpose, int x, int z) {
    char position[32];
    std::snprintf(position, sizeof(position), "%4d %4d", x, z);
    control_events::OpenMessageBox(s, nPurpose, StrDef(nText), position, 0xFFFFFF00);
}

}  // namespace

void JFieldSceneB::ShowDungeonEntry(const char* pMsg) {
    MSG_DungeonOffer msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    // An index outside the table names no dungeon; the offer is not shown.
    if (msg.nIndex < 0 || msg.nIndex >= kDungeons) return;
    const int index = msg.nIndex;
    SControl** c = m_pTeleportControls;
    m_nDungeonState = msg.cState;
    Show(c[kRefuse], m_wPartyLeader == OwnCharacterId);
    Show(c[kEnter], msg.cState != 0);
    m_nTabGroup = index;
    const bool special = index >= kSpecialFirst || msg.cState == 2;
    for (int d = 0; d < kDifficulties; ++d)
        Show(m_pTeleportTabs[d], !special && DifficultyExists(*this, index, d));
    if (msg.cState == 2)
        Show(c[kRefuse], false);
    else
        SelectTabOf4(0);

    SetNumber(m_pControl15382, msg.sValue);
    SetNumber(c[kValueB], msg.sValue);
    SetText(c[kCountdown], "0");
    m_llDungeonOfferEnd = msg.nSeconds != 0 ? int64_t{msg.nSeconds} + std::time(nullptr) : 0;
    SetNumber(c[kValueA], msg.cValue);
    char name[kInterfaceNameSize + 1] = {};
    std::memcpy(name, m_szDungeonNames[index], kInterfaceNameSize);
    SetText(c[kName], name);

    if (index >= kSpecialFirst) {
        SetText(c[kTitle], StrDef(780));
        ShowPicture(c[kPicture], index, true);
        SetRows(*this, 771);
        if (index == 33 && g_nEdition >= 0 && g_nEdition <= 2) SetText(m_pTeleportPages[0], StrDef(2100));
    } else if (msg.cState == 2 || index == kLoneDungeon) {
        SetText(c[kTitle], StrDef(352));
        ShowPicture(c[kPicture], index, false);
        SetRows(*this, 775);
    } else {
        SetText(c[kTitle], StrDef(779));
        ShowPicture(c[kPicture], index, false);
        SetRows(*this, 767);
    }
    if (index == kLoneDungeon) {
        for (SButton* tab : m_pTeleportTabs) Show(tab, false);
        Show(c[kRefuse], false);
    }
    FillDescription(*this, index);
}

int JFieldSceneAB::AnswerDungeonEntry(int nChoice) {
    const uint8_t* record = DifficultyRecord(*this, m_nTabGroup, m_nTabOf4 < 0 ? 0 : m_nTabOf4);
    const int minimum = record != nullptr ? record[kMinimumLevelByte] : 0;
    if (OwnRecord().sLevel < minimum - 1 || MaxLevel < minimum) {
        ShowNoticeText(943);
        return 1;
    }
    if (m_nTabGroup == kFamilyDungeon && nChoice == 0 && SameFamilyTwice(*this)) {
        ShowNoticeText(2227);
        return 1;
    }
    const int32_t value = nChoice < 0 ? nChoice : (m_nTabOf4 < 0 ? 0 : m_nTabOf4);
    MSG_MatchingState msg{};
    msg.nValue = value;
    SendTypedRecord(msg, kMsgMatchingState);
    return 1;
}

int JFieldSceneAB::OnDungeonCloseButton() {
    Show(Find(*this, kSmallWindow), false);
    CloseDungeonEntryWindow();
    // CloseDungeonEntryWindow clears the active window just when the entry window was shown; this
    // covers the case where the small one stood alone.
    if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = nullptr;
    return 1;
}

int JFieldSceneAB::RestoreDungeonWindow() {
    Show(Find(*this, kSmallWindow), false);
    SControl* window = Find(*this, kEntryWindow);
    Show(window, true);
    if (m_pControlContainer != nullptr && window != nullptr) m_pControlContainer->m_pActiveWindow = window;
    return 1;
}

int JFieldSceneAB::OnDungeonDifficultyTab(int nControlId) {
    // Tab control ids run on from 15383, so control 15385 selects difficulty 2.
    SelectTabOf4(nControlId - 15383);
    return 1;
}

int JFieldSceneAB::CloseDungeonEntryWindow() {
    SControl* window = Find(*this, kEntryWindow);
    if (Shown(window)) {
        window->Show(0);
        SendCloseNotice(kDungeonWindowKind);
        if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = nullptr;
    }
    return 1;
}

// Returns 1 when the selected row may be used and 0 after showing the reason. It also refreshes
// m_nTeleportRow, which both buttons read after a 1; a refusal for the buff bits comes before that
// and closes the window as well.
int JFieldSceneAB::CanUseTeleportRow() {
    if (m_wBuffStateBits != 0) {
        ShowNoticeText(1011);
        Show(Find(*this, kTeleportWindow), false);
        return 0;
    }
    auto* list = dynamic_cast<SListBox*>(Find(*this, kTeleportList));
    m_nTeleportRow = list != nullptr ? list->m_nSelection : -1;
    if (m_nTeleportRow < 0) {
        ShowNoticeText(745);
        return 0;
    }
    // With no teleport skill the row limit and the land check below do not apply, and any selected
    // row is accepted.
    if (m_nTeleportSkill < 0) return 1;
    const int usable = BASE_GetSkillEffectValue(m_nTeleportSkill, kTeleportAbility);
    // The skill's value is a count of rows: with 3 usable, rows 0 to 2 pass and row 3 is refused.
    if (m_nTeleportRow > usable - 1) {
        ShowNoticeText(742);
        return 0;
    }
    if (m_sLandNumber != 0) {
        ShowNoticeText(1011);
        return 0;
    }
    return 1;
}

int JFieldSceneAB::OnTeleportSaveButton() {
    if (CanUseTeleportRow() == 0) return 1;
    // The casts drop the fraction, so 1203.9 is shown as 1203; without an own character the box
    // shows 0 and 0.
    const int x = m_pMyHuman != nullptr ? static_cast<int>(m_pMyHuman->m_fX) : 0;
    const int z = m_pMyHuman != nullptr ? static_cast<int>(m_pMyHuman->m_fZ) : 0;
    OpenPositionBox(*this, 743, 16390, x, z);
    return 1;
}

int JFieldSceneAB::OnTeleportTravelButton() {
    if (CanUseTeleportRow() == 0) return 1;
    // The list may hold more rows than the record has positions; a row past the fifth is held at
    // index 4 so the read below stays inside the saved pairs.
    const int row = m_nTeleportRow < kSavedPositions ? m_nTeleportRow : kSavedPositions - 1;
    int16_t position[2] = {};
    // Row 2 is read from byte 2920 + 4 * 2 = 2928, x first and then z.
    std::memcpy(position, reinterpret_cast<const uint8_t*>(&OwnRecord()) + kSavedPositionsAt + 4 * row,
                sizeof(position));
    OpenPositionBox(*this, 744, 16391, position[0], position[1]);
    return 1;
}
