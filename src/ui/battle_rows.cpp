#include "ui/battle_rows.h"

#include <cstdio>

#include "base/login_state.h"
#include "data/battle_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "render/colours.h"
#include "ui/list_rows.h"
#include "ui/row_parts.h"
#include "ui/spanel.h"

namespace {

constexpr uint32_t kRowColor = 0xFFDED9BE;
constexpr uint32_t kGrey = 0xFF888888;
constexpr uint32_t kSpriteFrameType = 6;
constexpr uint32_t kIconType = 14;
constexpr int kStateMarkImage = 276;
// Member indices 0 to 23 get one side's tint and 24 upwards the other's.
constexpr int kSideACount = 24;
constexpr int kBarWidth = 75;
// Together with kGroupNames this bounds the index into g_szNationName, which holds five
// consecutive names for each server group.
constexpr int kServerGroups = 7;
constexpr int kGroupNames = 5;

// Scales a value to a bar of 75 pixels, rounding down: 50 of 200 gives 3750 / 200 = 18. The
// product is taken in 64 bits because a value above about 28 million times 75 no longer fits 32. A
// maximum below 1, as in a zeroed record, gives 0 instead of a division by zero.
int BarWidth(int32_t nValue, int32_t nMax) {
    if (nMax < 1) return 0;
    return static_cast<int>(static_cast<int64_t>(nValue) * kBarWidth / nMax);
}

// Makes one text column of a room row, 36 high like the row itself. The caller owns the result;
// the room row deletes its columns in its destructor.
SText* Column(const char* szText, uint32_t dwColor, int16_t x, int16_t w, uint8_t byAlignment) {
    return new SText(-1, szText, dwColor, x, 0, w, 36, 0, 0, 1, byAlignment);
}

}  // namespace

// Two cases have their own table, kind 1 and, in server group 6 only, kind 2; a size code outside
// those tables gives 0. Everything else grows by six players for each code.
int BattleRoomSideSize(int nKind, int nSizeCode) {
    if (nKind == 1) {
        switch (nSizeCode) {
            case 0:
                return 2;
            case 1:
                return 6;
            case 2:
                return 12;
            case 3:
                return 24;
            default:
                return 0;
        }
    }
    if (nKind == 2 && g_nServerGroup == 6) {
        switch (nSizeCode) {
            case 0:
                return 3;
            case 1:
                return 6;
            case 2:
                return 8;
            default:
                return 0;
        }
    }
    // Kind 2 outside server group 6 ends up here too. Code 0 gives 6 and code 3 gives 24; there is
    // no upper limit on the code.
    return (nSizeCode + 1) * 6;
}

// ---- room ----

SListBoxBFRoomItem::SListBoxBFRoomItem(const BattleRoomEntry* pEntries, int nIndex)
    : SListBoxItem("", kRowColor, 0, 0, 756, 36, 1, 0, 0, kAlignLeft),
      m_nIndex(nIndex),
      m_pEntries(pEntries) {
    m_pBack = new SPanel(303, 0, 0, m_sW, m_sH, kWhite, kSpriteFrameType, 0, 0);
    BattleRoomEntry room = {};
    // Without a valid entry the record stays zeroed and the row still gets all its children, so
    // Draw can use m_pBack without a check.
    if (pEntries != nullptr && nIndex >= 0) room = pEntries[nIndex];
    char title[35];
    CopyField(title, sizeof(title), room.szTitle, sizeof(room.szTitle));
    char text[256];
    m_pTitle = Column(title, 0xFFB0B0B0, 55, 185, kAlignLeft);
    // The stored number counts from 0, so 0 is shown as "No.01".
    std::snprintf(text, sizeof(text), "No.%02d", room.byNumber + 1);
    m_pNumber = Column(text, kRowColor, 5, 50, kAlignCentre);
    // The kind is an offset into consecutive strings that start at 958.
    m_pKind = Column(StrDef(958 + room.byKind), kRowColor, 263, 90, kAlignCentre);
    // Both sides share one capacity. A room of kind 1 and size code 1 with four players on a side
    // shows "[4/6]" there.
    const int side = BattleRoomSideSize(room.byKind, room.bySize);
    std::snprintf(text, sizeof(text), "[%d/%d]", room.bySideA, side);
    m_pSideA = Column(text, kWhite, 355, 50, kAlignRight);
    std::snprintf(text, sizeof(text), "[%d/%d]", room.bySideB, side);
    m_pSideB = Column(text, kWhite, 510, 50, kAlignLeft);
    m_pLabelA = Column(StrDef(1093), 0xFFAAAAFF, 411, 40, kAlignCentre);
    m_pLabelB = Column(StrDef(1094), 0xFFFF8888, 474, 40, kAlignCentre);
    // States 0 and 1 share one text and higher states the other. The state mark's frame below uses
    // the same threshold, so a change here has to be made there as well.
    m_pState = Column(StrDef(room.byState <= 1 ? 992 : 993), kWhite, 585, 40, kAlignLeft);
    // The first column shows bOption2 and the second bOption1, and the two flags have opposite
    // senses: bOption2 at 0 and bOption1 not at 0 both give string 1781. The option marks follow
    // the same tests, with frame 0 beside string 1781 and frame 1 beside 1782.
    m_pOptions[0] = Column(StrDef(room.bOption2 == 0 ? 1781 : 1782), kWhite, 647, 40, kAlignLeft);
    m_pOptions[1] = Column(StrDef(room.bOption1 != 0 ? 1781 : 1782), kWhite, 706, 40, kAlignLeft);
    m_Lock.Init(kSpriteFrameType, 383, 0, 0, 16, 16, kWhite);
    m_SidePicture.Init(kSpriteFrameType, 274, 0, 0, 26, 16, kWhite);
    m_SidePicture.nFrame = 1;
    m_StateMark.Init(kSpriteFrameType, kStateMarkImage, 0, 0, 16, 16, kWhite);
    m_StateMark.nFrame = room.byState > 1 ? 1 : 0;
    for (UISprite& mark : m_OptionMarks) mark.Init(kSpriteFrameType, kStateMarkImage, 0, 0, 16, 16, kWhite);
    m_OptionMarks[0].nFrame = room.bOption2 != 0 ? 1 : 0;
    m_OptionMarks[1].nFrame = room.bOption1 == 0 ? 1 : 0;
}

// Draw hands these member sprites to the layers, so they are taken out before the row's storage
// goes away.
SListBoxBFRoomItem::~SListBoxBFRoomItem() {
    RemoveFromCurrentLayers(m_SidePicture);
    RemoveFromCurrentLayers(m_StateMark);
    RemoveFromCurrentLayers(m_Lock);
    for (UISprite& mark : m_OptionMarks) RemoveFromCurrentLayers(mark);
    DeleteAndNull(&m_pBack);
    for (SText** text : {&m_pTitle, &m_pNumber, &m_pKind, &m_pSideA, &m_pSideB, &m_pState, &m_pLabelA,
                         &m_pLabelB, &m_pOptions[0], &m_pOptions[1]})
        DeleteAndNull(text);
}

// Children carry their own column offset and get the bare parent position, while the sprites have
// none and are placed from the row's left and top. Apart from the lock, what is shown was fixed in
// the constructor; a room that changes later needs its texts and marks set again.
void SListBoxBFRoomItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                              int bSelected) {
    const float left = m_sX + fParentX;
    const float top = m_sY + fParentY;
    m_pBack->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    m_BackgroundSprite.nImageSet = 208;
    m_BackgroundSprite.dwColor = 0xFFAAFFAA;
    DrawChild(m_pTitle, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pNumber, pLayers, fParentX, fParentY, nLayer, bSelected);
    // The lock is read from the live entry on each draw, so it appears and disappears without a
    // new row.
    const bool locked = m_pEntries != nullptr && m_nIndex >= 0 && m_pEntries[m_nIndex].bLocked != 0;
    if (locked) PlaceSprite(pLayers, m_Lock, left + 250, top + 10, 16, 16, nLayer);
    for (SText* text : {m_pKind, m_pSideA, m_pSideB, m_pState})
        DrawChild(text, pLayers, fParentX, fParentY, nLayer, bSelected);
    PlaceSprite(pLayers, m_SidePicture, left + 450, top + 10, 26, 16, nLayer);
    DrawChild(m_pLabelA, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pLabelB, pLayers, fParentX, fParentY, nLayer, bSelected);
    PlaceSprite(pLayers, m_StateMark, left + 573, top + 12, 16, 16, nLayer);
    DrawChild(m_pOptions[0], pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pOptions[1], pLayers, fParentX, fParentY, nLayer, bSelected);
    PlaceSprite(pLayers, m_OptionMarks[0], left + 634, top + 12, 16, 16, nLayer);
    PlaceSprite(pLayers, m_OptionMarks[1], left + 693, top + 12, 16, 16, nLayer);
}

// ---- member slot ----

SListBoxBFMemberItem::SListBoxBFMemberItem(const BattleMemberEntry* pEntries, int nIndex,
                                           uint32_t dwNameColor, uint8_t bAlternate)
    : SListBoxItem("", 0xFFDED9AE, 0, 0, 126, 22, 1, 0, 0, kAlignLeft),
      m_nIndex(nIndex),
      m_pEntries(pEntries),
      m_bAlternate(bAlternate) {
    BattleMemberEntry member = {};
    if (pEntries != nullptr && nIndex >= 0) member = pEntries[nIndex];
    char name[18];
    CopyField(name, sizeof(name), member.szName, sizeof(member.szName));
    // An empty name marks an empty slot, which shows a blank instead of a number. Slots are stored
    // from 0, so slot 0 reads "1".
    char number[16] = " ";
    if (name[0] != '\0') std::snprintf(number, sizeof(number), "%d", member.bySlot + 1);
    SetText(number);
    // Image 427 is only for an empty slot of the alternate look; the other three combinations use
    // 275.
    const int image = name[0] == '\0' && bAlternate != 0 ? 427 : 275;
    m_pPanel = new SPanel(image, 0, 0, m_sW, m_sH, kWhite, kSpriteFrameType, 0, 0);
    m_pName = new SText(-1, name, dwNameColor, 36, 0, 86, 22, 0, 0, 3, kAlignLeft);
    // The image set and frame given here are provisional: Draw chooses both again before it places
    // the icon.
    m_ClassIcon.Init(kIconType, 186, 0, 0, 16, 16, kWhite);
}

SListBoxBFMemberItem::~SListBoxBFMemberItem() {
    RemoveFromCurrentLayers(m_ClassIcon);
    DeleteAndNull(&m_pPanel);
    DeleteAndNull(&m_pName);
}

// Reads the live entry, so a slot can fill or empty after the row was made. A true result also
// proves that the pointer and index can be used, which Draw relies on when it reads the class.
bool SListBoxBFMemberItem::Occupied() const {
    return m_pEntries != nullptr && m_nIndex >= 0 && m_pEntries[m_nIndex].szName[0] != '\0';
}

// Occupancy, side and class come from the live entry, but the name and number texts are those of
// the constructor. The selection argument is ignored and the children are drawn as unselected.
void SListBoxBFMemberItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    const bool occupied = Occupied();
    const bool side = m_pEntries != nullptr && m_nIndex >= 0 && m_pEntries[m_nIndex].bySide != 0;
    // For an entry with bySide set, the tint follows the position in the list, not the value of
    // bySide: without the alternate look, index 5 gets 0xFF8888FF and index 30 gets 0xFFFF8888. An
    // occupied slot of the alternate look has one colour for both halves.
    uint32_t color;
    if (!side)
        color = occupied ? 0xFF555555 : m_bAlternate != 0 ? kWhite : 0xFF444444;
    else if (m_bAlternate != 0 && occupied)
        color = 0xFF917045;
    else
        color = m_nIndex < kSideACount ? 0xFF8888FF : 0xFFFF8888;
    m_pPanel->SetColor(color);
    m_pPanel->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    if (occupied) {
        DrawChild(m_pName, pLayers, fParentX, fParentY, nLayer, 0);
        if (m_bAlternate != 0) {
            m_ClassIcon.nImageSet = 428;
            m_ClassIcon.nFrame = 0;
        } else {
            m_ClassIcon.nImageSet = 186;
            // The tens of the class number pick the frame, so class 23 shows frame 2.
            m_ClassIcon.nFrame = m_pEntries[m_nIndex].cClass / 10;
        }
        m_ClassIcon.nType = kIconType;
        m_ClassIcon.dwColor = kWhite;
        PlaceSprite(pLayers, m_ClassIcon, m_sX + fParentX + 5, m_sY + fParentY + 3, 16, 16, nLayer);
    }
    // Clears the background and returns to style 1 before the text is drawn, so no highlight shows
    // on the row. Rows of style 3, or not highlightable, keep what they have.
    if (m_byStyle != 3 && m_bHighlightable) {
        m_bHasBackground = 0;
        SetStyle(1);
    }
    // Goes straight to SText::Draw and so bypasses SListBoxItem's own drawing. The number is moved
    // 18 pixels right to make room for the class icon.
    SText::Draw(pLayers, fParentX + 18, fParentY, nLayer, 0);
}

// ---- battle party member ----

SListBoxBFPartyItem::SListBoxBFPartyItem(const BattlePartyMember* pMember, int nMode, int nBackgroundFrame,
                                         int16_t x, int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                         uint32_t dwBackgroundColor, int, uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, 2, byAlignment),
      m_pMember(pMember),
      m_nMode(nMode),
      m_nBackgroundFrame(nBackgroundFrame) {
    m_nKind = kControlKindPartyRow;
    BattlePartyMember member = {};
    if (pMember != nullptr) member = *pMember;
    // The id is taken once; Draw does not update it when the record behind m_pMember changes.
    m_nMemberId = member.nId;
    char name[261];
    CopyField(name, sizeof(name), member.szName, sizeof(member.szName));
    SetText(name);
    m_BackgroundSprite.nImageSet = 432;
    m_BackgroundSprite.nFrame = nBackgroundFrame;
    m_BackgroundSprite.dwColor = kWhite;
    char level[256];
    // Levels are stored from 0, so a missing member reads "LV1".
    FormatLevelText(level, sizeof(level), "LV%d", member.byLevel + 1);
    m_pLevel = new SText(0, level, 0xFFFFAA00, 10, 16, 40, 12, 0, 0, 2, kAlignCentre);
    m_ClassIcon.Init(kSpriteFrameType, 434, 0, 0, 24, 24, kWhite);
    m_ClassIcon.nFrame = member.cClass / 10;
    // Both bars start with width 0; each Draw works out their length.
    m_HpBar.Init(kSpriteFrameType, -1, 0, 0, 0, 6, 0xFFFF0000);
    m_MpBar.Init(kSpriteFrameType, -1, 0, 0, 0, 5, 0xFF5555FF);
    // Only mode 2 has a badge and a number. In other modes m_pNumber stays null, and Draw tests
    // the same mode before it touches either.
    if (nMode == 2) {
        m_Badge.Init(kSpriteFrameType, 435, 0, 0, 27, 24, kWhite);
        char number[16];
        std::snprintf(number, sizeof(number), "%d", member.byNumber);
        m_pNumber = new SText(0, number, kWhite, -3, 9, 19, 13, 0, 0, 2, kAlignCentre);
    }
}

SListBoxBFPartyItem::~SListBoxBFPartyItem() {
    RemoveFromCurrentLayers(m_ClassIcon);
    RemoveFromCurrentLayers(m_Badge);
    RemoveFromCurrentLayers(m_HpBar);
    RemoveFromCurrentLayers(m_MpBar);
    DeleteAndNull(&m_pLevel);
    DeleteAndNull(&m_pNumber);
}

// The background and the name add the row's own position; the class icon, bars, badge and child
// texts are placed from the parent position alone. The name is drawn by placing m_TextSprite
// directly, 50 pixels in, without the base class's Draw.
void SListBoxBFPartyItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    const float px = fParentX;
    const float py = fParentY;
    PlaceSprite(pLayers, m_BackgroundSprite, m_sX + px, m_sY + py, m_sW, m_sH, nLayer);
    PlaceSprite(pLayers, m_ClassIcon, px + 16, py, 24, 24, nLayer);
    PlaceSprite(pLayers, m_TextSprite, m_sX + px + 50, m_sY + py, m_sW, m_sH, nLayer);
    // A fresh copy on each draw keeps health, mana and number current. With no member the copy is
    // all zero, which gives the grey look and empty bars.
    BattlePartyMember member = {};
    if (m_pMember != nullptr) member = *m_pMember;
    // Without health the name and both bars turn grey, but the mana bar keeps its length. The
    // colours are set in both branches so that a revived member gets them back.
    if (member.nHP < 1) {
        SetColor(kGrey);
        m_HpBar.dwColor = m_MpBar.dwColor = kGrey;
    } else {
        SetColor(kWhite);
        m_HpBar.dwColor = 0xFFFF0000;
        m_MpBar.dwColor = 0xFF5555FF;
    }
    // With 450 of 600 health the bar is 450 * 75 / 600 = 56 pixels long.
    PlaceSprite(pLayers, m_HpBar, px + 51, py + 15, static_cast<float>(BarWidth(member.nHP, member.nHPMax)),
                6, nLayer);
    PlaceSprite(pLayers, m_MpBar, px + 51, py + 22, static_cast<float>(BarWidth(member.nMP, member.nMPMax)),
                5, nLayer);
    if (m_nMode == 2) {
        PlaceSprite(pLayers, m_Badge, px - 6, py + 4, 27, 24, nLayer);
        if (m_pNumber != nullptr) {
            char number[16];
            std::snprintf(number, sizeof(number), "%d", member.byNumber);
            m_pNumber->SetText(number);
            m_pNumber->Draw(pLayers, px, py, nLayer, 0);
        }
    }
    DrawChild(m_pLevel, pLayers, px, py, nLayer, 0);
}

// ---- result line ----

SListBoxBFResultItem::SListBoxBFResultItem(const BattleResultEntry* pEntries, int nIndex, int nPlace,
                                           uint32_t dwNameColor, int nMode)
    : SListBoxItem("", 0xFFDED9AE, 0, 0, 368, 22, 1, 0, 0, kAlignLeft),
      m_nIndex(nIndex),
      m_pEntries(pEntries) {
    char text[256];
    // The place is the row's own text and comes from the caller. It is written once, so sorting
    // the rows afterwards does not renumber them.
    FormatTableText(text, sizeof(text), StrDef(972), nPlace);
    SetText(text);
    BattleResultEntry entry = {};
    if (pEntries != nullptr && nIndex >= 0) entry = pEntries[nIndex];
    char name[17];
    CopyField(name, sizeof(name), entry.szName, sizeof(entry.szName));
    m_pName = new SText(-1, name, dwNameColor, 60, 0, 86, 22, 0, 0, 3, kAlignLeft);
    std::snprintf(text, sizeof(text), "%d", entry.byLevel + 1);
    m_pLevel = new SText(-1, text, dwNameColor, 180, 0, 24, 22, 0, 0, 3, kAlignCentre);
    // Mode 2 turns sScore2 into one of two texts, split at 1, and gives sScore1 its own column. It
    // returns early, so m_pScores and m_pKindName stay null; in other modes m_pWin and
    // m_pFirstScore do.
    if (nMode == 2) {
        m_pWin = new SText(-1, StrDef(entry.sScore2 >= 1 ? 1786 : 1787), dwNameColor, 230, 0, 75, 22, 0, 0, 3,
                           kAlignCentre);
        std::snprintf(text, sizeof(text), "%d", entry.sScore1);
        m_pFirstScore = new SText(-1, text, dwNameColor, 305, 0, 70, 22, 0, 0, 3, kAlignCentre);
        return;
    }
    std::snprintf(text, sizeof(text), "%d/%d", entry.sScore1, entry.sScore2);
    m_pScores = new SText(-1, text, dwNameColor, 230, 0, 75, 22, 0, 0, 3, kAlignCentre);
    // Both parts of the index are checked before the table is read. Group 2 with kind 3 reads
    // entry 2 * 5 + 3 - 1 = 12; the largest index that passes is 34. Outside these ranges the row
    // has no name in this column.
    if (entry.sKind >= 1 && entry.sKind <= kGroupNames && g_nServerGroup >= 0 &&
        g_nServerGroup < kServerGroups) {
        char group[33];
        const char* field = g_szNationName[g_nServerGroup * kGroupNames + entry.sKind - 1];
        CopyField(group, sizeof(group), field, sizeof(g_szNationName[0]));
        m_pKindName = new SText(-1, group, dwNameColor, 305, 0, 70, 22, 0, 0, 3, kAlignCentre);
    }
}

SListBoxBFResultItem::~SListBoxBFResultItem() {
    for (SText** text : {&m_pName, &m_pLevel, &m_pScores, &m_pKindName, &m_pWin, &m_pFirstScore})
        DeleteAndNull(text);
}

void SListBoxBFResultItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    // Which of the six texts exist depends on the mode and the entry, so null pointers are passed
    // to DrawChild here.
    for (SText* text : {m_pName, m_pLevel, m_pScores, m_pKindName, m_pWin, m_pFirstScore})
        DrawChild(text, pLayers, fParentX, fParentY, nLayer, 0);
    // As in the member slot, the highlight is removed before the row's own text is drawn.
    if (m_byStyle != 3 && m_bHighlightable) {
        m_bHasBackground = 0;
        SetStyle(1);
    }
    SText::Draw(pLayers, fParentX, fParentY, nLayer, 0);
}

// A positive result puts b before a: scores 3 and 8 give 5. Rows of another type, or without a
// valid entry, count as 0, and equal scores give 0, which leaves their order to the sort.
int CompareBattleResultRows(const SListBoxItem* a, const SListBoxItem* b) {
    const auto* ra = dynamic_cast<const SListBoxBFResultItem*>(a);
    const auto* rb = dynamic_cast<const SListBoxBFResultItem*>(b);
    const auto score = [](const SListBoxBFResultItem* row) -> int {
        if (row == nullptr || row->m_pEntries == nullptr || row->m_nIndex < 0) return 0;
        // Read from the live array, not from the row's texts, so the array must still exist when
        // the list is sorted.
        return row->m_pEntries[row->m_nIndex].sScore1;
    };
    // Higher scores first.
    return score(rb) - score(ra);
}
