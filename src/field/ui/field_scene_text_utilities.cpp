// Small services the in-game windows call by name: chat rows from a long text, the coloured line of
// a dialogue step, the buff icons' tooltip, the Pran windows' two layouts, the tab of a Pran item and
// the emote word of a chat line.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/login_state.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/interface_binding.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

namespace {

// Counts bytes without the terminator. A remainder longer than 255 bytes is cut there when it is
// copied for the second chat row.
constexpr int kTailLimit = 255;
constexpr uint32_t kMessageColour = 0xFFAAAAAA;
constexpr uint32_t kRowShadow = 0xFF535353;
// Inclusive bounds: dialogue 10239 and step 39 are still accepted, anything above gives an empty
// line.
constexpr unsigned kLastDialog = 10239;
constexpr unsigned kLastStep = 39;
constexpr int kPlaceholders = 4;

uint32_t KindColour(int nKind) {
    switch (nKind) {
        case 0:
            return 0xFFAAAAAA;
        case 1:
            return 0xFFFFFFAA;
        default:
            return 0xFFFFFFFF;
    }
}

// The caller's colour goes only into the row's sender part. The message itself is drawn in
// kMessageColour whatever is passed.
void AddChatRow(SListBox* pList, const char* szMessage, uint32_t dwSenderColour) {
    pList->AddItem(new SListBoxChatItem("", dwSenderColour, szMessage, kMessageColour, -10, 0, 30, 16, 0, 0,
                                        kRowShadow, 0, 0));
}

// Appends to a bounded, terminated text.
void Append(char* szOut, int nOutSize, const char* szFormat, ...) __attribute__((format(printf, 3, 4)));
// The length is measured afresh on each call, so szOut must already hold a terminated text. With a
// size of 10 and 7 bytes used, 3 bytes remain and at most two characters are added; with 9 used,
// nothing is.
void Append(char* szOut, int nOutSize, const char* szFormat, ...) {
    const size_t used = strnlen(szOut, static_cast<size_t>(nOutSize));
    if (used + 1 >= static_cast<size_t>(nOutSize)) return;
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szOut + used, static_cast<size_t>(nOutSize) - used, szFormat, args);
    va_end(args);
}

// A fixed-width name field as a terminated text.
template <size_t N>
void CopyName(char (&szOut)[N], const char* szField, size_t nFieldSize) {
    // The field may fill its whole width without a terminator, so the scan stops at the field's
    // end or at N - 1, whichever is smaller. That leaves room for the terminator written below.
    const size_t length = strnlen(szField, nFieldSize < N - 1 ? nFieldSize : N - 1);
    std::memcpy(szOut, szField, length);
    szOut[length] = '\0';
}

}  // namespace

// Cuts the caller's own buffer, so szText must be writable and holds only the first part
// afterwards. A text that fits becomes one row with sender colour 0, and nKind matters only when
// the text is split.
void AddWrappedTextLines(char* szText, int nMaxLen, SListBox* pList, int nKind) {
    if (szText == nullptr || pList == nullptr) return;
    // A negative limit would turn into a huge size_t in the length test below and let every text
    // through as a single row.
    if (nMaxLen < 0) nMaxLen = 0;
    const uint32_t colour = KindColour(nKind);
    if (std::strlen(szText) <= static_cast<size_t>(nMaxLen)) {
        AddChatRow(pList, szText, 0);
        return;
    }
    // Never half a double-byte character.
    const int cut = nMaxLen > 0 && !IsCharBoundary(szText, nMaxLen) ? nMaxLen - 1 : nMaxLen;
    char tail[kTailLimit + 1];
    // The remainder is saved before the terminator goes in, because that terminator overwrites its
    // first byte. If nMaxLen is 10 and byte 10 falls inside a double-byte character, cut is 9: the
    // first row gets nine bytes and the second starts with the whole character.
    std::snprintf(tail, sizeof(tail), "%s", szText + cut);
    szText[cut] = '\0';
    AddChatRow(pList, szText, colour);
    AddChatRow(pList, tail, colour);
}

// 0 is the answer both for an unknown item and for a class without a tab of its own, so callers
// can't tell the two apart.
int ItemClassToTab(int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    if (item == nullptr) return 0;
    switch (item->sClass) {
        case 100:
            return 2;
        case 101:
            return 3;
        case 102:
            return 4;
        default:
            return 0;
    }
}

int FindChatEmote(const char* szText) {
    if (szText == nullptr || g_pObjectManager == nullptr) return 0;
    for (const ObjectManagerState::EmoteEntry& emote : g_pObjectManager->m_Emotes) {
        if (emote.nMotion <= 0) continue;
        char word[sizeof(emote.szWord) + 1];
        CopyName(word, emote.szWord, sizeof(emote.szWord));
        // An empty word would match every line.
        if (word[0] != '\0' && std::strstr(szText, word) != nullptr) return emote.nMotion;
    }
    return 0;
}

// Each "%s" in the step's text is replaced by a word chosen through byAddString, plain parts going
// into W tags and words into G tags. "Hi %s!" with code 1 and the name Ann becomes "<W>Hi
// </W><G>Ann</G><W>!</W>".
void JFieldSceneAB::BuildTooltipText(char* szOut, unsigned nDialogId, unsigned nStep, int nOutSize) {
    if (szOut == nullptr || nOutSize <= 0) return;
    // Append looks for the end of the existing text, so the buffer must start empty. It also means
    // the early returns below leave a valid empty string.
    std::memset(szOut, 0, static_cast<size_t>(nOutSize));
    if (nDialogId > kLastDialog || nStep > kLastStep) return;
    if (!LoadDialogRecord(nDialogId)) return;
    const DialogLine& line = m_DialogRecord.Line[nStep];
    if (line.szText[0] == '\0') return;

    const CharacterRecord* record =
        g_pObjectManager != nullptr ? &g_pObjectManager->m_CharacterRecord : nullptr;
    const char* rest = line.szText;
    for (int i = 0; i < kPlaceholders; ++i) {
        const char* at = std::strstr(rest, "%s");
        if (at == nullptr) {
            // A piece that starts with '<' brings its own opening tag, so none is added. The text
            // is passed as an argument, never as the format, so other percent signs in it stay
            // literal.
            Append(szOut, nOutSize, rest[0] == '<' ? "%s" : "<W>%s</W>", rest);
            return;
        }
        // Starts empty, so an unlisted code or a null object manager yields an empty G pair
        // instead of stale bytes.
        char word[64] = {};
        switch (line.byAddString[i]) {
            case 1:
                if (record != nullptr) CopyName(word, record->szName, sizeof(record->szName));
                break;
            case 2:
                // Integer division gives ten neighbouring class values one string: classes 20 to
                // 29 all read StrDef(22).
                if (record != nullptr)
                    std::snprintf(word, sizeof(word), "%s", StrDef(20 + record->cClass / 10));
                break;
            case 3:
                CopyName(word, m_GuildBlock.szName, sizeof(m_GuildBlock.szName));
                break;
            case 5:
                if (g_pObjectManager != nullptr)
                    CopyName(word, g_pObjectManager->m_PranRecord.szName,
                             sizeof(g_pObjectManager->m_PranRecord.szName));
                break;
            case 4: {
                // A nation outside the server group's five ends the line here.
                const int nation = g_nCurrentNation;
                if (nation < 1 || nation > 5 || g_nServerGroup < 0 || g_nServerGroup >= 7) return;
                // Names lie in one flat table, five per server group, and nations count from 1.
                // Group 2 with nation 3 reads entry 2 * 5 + 3 - 1 = 12.
                CopyName(word, g_szNationName[g_nServerGroup * 5 + nation - 1], sizeof(g_szNationName[0]));
                break;
            }
            default:
                break;
        }
        const int part_length = static_cast<int>(at - rest);
        Append(szOut, nOutSize, rest[0] == '<' ? "%.*s</W><G>%s</G>" : "<W>%.*s</W><G>%s</G>", part_length,
               rest, word);
        rest = at + 2;
    }
}

// Icons sit in 20-pixel cells, two columns by ten rows, starting 20 pixels below the panel's top.
// With the panel at (100, 50) and the cursor at (125, 95), rx and ry are both 25: column 1, row 1,
// so the fourth active buff is shown.
void JFieldSceneAB::ShowBuffIconTooltip(int x, int y) {
    SControl* panel = m_pBuffWnd3;
    if (panel == nullptr || !panel->m_bVisible) return;
    int px = 0, py = 0;
    panel->GetAbsolutePosition(&px, &py);
    const int rx = x - px;
    const int ry = y - py - 20;
    // Negative offsets must go before the division, since -5 / 20 is 0 and would hit the first
    // cell.
    if (rx < 0 || rx >= 40 || ry < 0 || ry >= 200) return;
    int n = 0;
    for (int16_t skill : m_BuffIconSkills) {
        // Empty entries don't advance n, because the cells are counted over active buffs without
        // gaps.
        if (skill == 0) continue;
        if (n % 2 == rx / 20 && n / 2 == ry / 20) {
            ShowSkillRecordTooltip(skill);
            PlaceTooltipAtCursor();
            return;
        }
        ++n;
    }
}

// Rectangles hold x, y, width and height. Both layouts start from these stored values, not from
// the controls' present size, so repeated switching doesn't shrink them further.
void JFieldSceneAB::LayoutPranSlotPanels(bool bSetB, bool bShrink) {
    const int set = bSetB ? 1 : 0;
    for (int i = 0; i < 5; ++i) {
        SControl* control = m_pPranSlotControls[set][i];
        const int32_t* r = m_PranSlotRects[set][i];
        if (control == nullptr) continue;
        if (!bShrink) {
            field_ui::Place(control, r[0], r[1]);
            field_ui::Resize(control, r[2], r[3]);
            continue;
        }
        // Takes 30 percent off each side length and moves the control by half the cut to keep it
        // centred across. A rectangle at y 200 with height 40 loses 12 and lands at 200 + 6 + 25 =
        // 231, or 223 for the third control.
        const int cut_w = static_cast<int>(static_cast<float>(r[2]) * 0.3f);
        const int cut_h = static_cast<int>(static_cast<float>(r[3]) * 0.3f);
        int y = r[1] + cut_h / 2 + 25;
        if (i == 2) y -= 8;
        field_ui::Place(control, r[0] + cut_w / 2, y);
        field_ui::Resize(control, r[2] - cut_w, r[3] - cut_h);
    }
}

void JFieldSceneAB::LayoutPanels(SControl* c1, SControl* c2, SControl* c3, SControl* c4, SControl* c5,
                                 SControl* c6) {
    if (g_pObjectManager == nullptr || g_pObjectManager->m_CharacterRecord.Equip[kEquipSlotPran].wItemId == 0)
        return;
    SControl* controls[6] = {c1, c2, c3, c4, c5, c6};
    // Below item id 111 only the first four controls are placed, at full size, and c5 and c6 keep
    // their position and size. From 111 on, all six are placed and shrunk.
    if (g_pObjectManager->m_PranRecord.Equip[0].wItemId < 111) {
        for (int i = 0; i < 4; ++i) {
            field_ui::Place(controls[i], m_PranDialogRects[i][0], m_PranDialogRects[i][1]);
            field_ui::Resize(controls[i], m_PranDialogRects[i][2], m_PranDialogRects[i][3]);
        }
        return;
    }
    const int32_t* first = m_PranDialogRects[0];
    // The first rectangle's lower edge is the fixed line the shrunken layout contracts towards.
    const int bottom = first[1] + first[3];
    for (int i = 0; i < 6; ++i) {
        const int32_t* r = m_PranDialogRects[i];
        const int cut_w = static_cast<int>(static_cast<float>(r[2]) * 0.3f);
        const int cut_h = static_cast<int>(static_cast<float>(r[3]) * 0.3f);
        // With the first rectangle at y 100 and height 200, bottom is 300. The first control moves
        // to 160 with height 140 and still ends at 300; one at y 200 moves 30 percent of its
        // distance, to 230.
        const int y =
            i == 0 ? r[1] + cut_h : r[1] + static_cast<int>(static_cast<float>(bottom - r[1]) * 0.3f);
        field_ui::Place(controls[i], r[0] + cut_w / 2, y);
        field_ui::Resize(controls[i], r[2] - cut_w, r[3] - cut_h);
    }
}
