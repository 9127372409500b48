#include "ui/social_rows.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/login_state.h"
#include "data/mail_entry.h"
#include "data/map_tables.h"
#include "data/party_match_records.h"
#include "data/shared_rules.h"
#include "data/social_records.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "render/colours.h"
#include "ui/control_host.h"
#include "ui/list_rows.h"
#include "ui/row_parts.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/tooltip_panels.h"
#include "ui/world_controls.h"

namespace {

constexpr uint32_t kGrey = 0xFF888888;
constexpr uint32_t kHpColor = 0xFFFF0000;
constexpr uint32_t kMpColor = 0xFF5555FF;
constexpr uint32_t kLeaderColor = 0xFFFFBBFF;
// White with a zero top byte, the alpha: a mark in this colour keeps its image and size but does
// not show, so turning it on is just a change of colour.
constexpr uint32_t kHiddenWhite = 0x00FFFFFF;
constexpr uint32_t kLevelColor = 0xFFFFAA00;
constexpr uint32_t kSpriteFrameType = 6;
constexpr uint32_t kIconType = 14;
// Also serves as a marker: the friend row's Draw compares its icon's image set with this value to
// choose the layout.
constexpr int kClassIconImage = 186;
constexpr int kLeaderMarkImage = 307;
constexpr int kBadgeImage = 435;
constexpr int kBarWidth = 88;
// The party-match table is flat, with 17 consecutive rows for each of the 3 categories, so both
// limits must hold before a row number is computed from them.
constexpr int kEntriesPerCategory = 17;
constexpr int kCategories = 3;
constexpr uint32_t kMatchColor = 0xFFBEBCB3;
constexpr int kGuildRanks = 5;
constexpr int kOfficerRank = 4;
constexpr uint32_t kOnlineColor = 0xFFFFFFEE;
constexpr uint32_t kFriendColor = 0xFFDED9BE;
constexpr int kFriendCount = 50;

// Scales a value to pixels, rounding down: 450 of 1200 with a full width of 88 gives 39600 / 1200
// = 33. The product is taken in 64 bits because a large value times the width could overflow 32. A
// maximum below 1 gives an empty bar instead of a division by zero.
int BarWidth(int32_t nValue, int32_t nMax, int nFull) {
    if (nMax < 1) return 0;
    return static_cast<int>(static_cast<int64_t>(nValue) * nFull / nMax);
}

// The present buff slots (icon frame above 0) are numbered in slot order without gaps; the k-th
// stands in column k / 2, row k mod 2.
float BuffColumnX(int k) {
    // For k = 5 this is column 2, x = 2 * 20 + 147 = 187, and BuffRowY gives row 1, y = 25. Draw
    // and OnMouse both take positions from this pair, so the hit areas move with the icons.
    return static_cast<float>((k / 2) * 20 + 147);
}
float BuffRowY(int k) {
    return static_cast<float>((k % 2) * 20 + 5);
}

}  // namespace

// ---- party member ----

SListBoxPartyItem::SListBoxPartyItem(PartyGroupRecord* pGroup, std::map<int16_t, int32_t>* pNumbers,
                                     int nMode, int nMember, const int16_t* pMemberFlags, int16_t x,
                                     int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                     uint32_t dwBackgroundColor, int, uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, 2, byAlignment),
      m_pGroup(pGroup),
      m_sMember(static_cast<int16_t>(nMember)),
      m_pMemberFlags(pMemberFlags),
      m_pNumbers(pNumbers),
      m_nMode(nMode) {
    m_nKind = kControlKindPartyRow;
    // A null group or an index outside the party still makes a usable row: it has no name, shows
    // level 1 and uses class frame 0.
    const bool member = pGroup != nullptr && nMember >= 0 && nMember < kPartyGroupMembers;
    if (member) {
        char name[17];
        CopyField(name, sizeof(name), pGroup->szNames[nMember], sizeof(pGroup->szNames[nMember]));
        SetText(name);
    }
    m_BackgroundSprite.nImageSet = 189;
    m_BackgroundSprite.dwColor = kWhite;
    m_LeaderMark.Init(kSpriteFrameType, kLeaderMarkImage, 0, 0, 17, 18, kHiddenWhite);
    // IsLeader reads m_pGroup and m_sMember, which the initialiser list has already set. The mark
    // starts out hidden and is shown here; UpdateStateColor later changes text and bars but not
    // the mark.
    if (IsLeader()) {
        SetColor(kLeaderColor);
        m_LeaderMark.dwColor = kWhite;
    }
    char level[256];
    // Levels are stored from zero, so a stored 0 is shown as L1 and a stored 49 as L50.
    FormatLevelText(level, sizeof(level), "L%d", member ? pGroup->byLevel[nMember] + 1 : 1);
    m_pLevel = new SText(0, level, kLevelColor, 2, 24, 40, 12, 0, 0, 2, kAlignCentre);
    m_ClassIcon.Init(kSpriteFrameType, kClassIconImage, 0, 0, 0, 0, kWhite);
    // The icon frame is the class number without its last digit: classes 20 to 29 all use frame 2.
    m_ClassIcon.nFrame = member ? pGroup->cClass[nMember] / 10 : 0;
    // The bars get just a colour here; Draw supplies their position and size from the current
    // values.
    m_HpBar.Init(kSpriteFrameType, -1, 0, 0, 0, 0, kHpColor);
    m_MpBar.Init(kSpriteFrameType, -1, 0, 0, 0, 0, kMpColor);
    // Comes after the leader's colour so that grey wins for a flagged leader, the same precedence
    // as in UpdateStateColor.
    if (Flagged()) {
        m_HpBar.dwColor = m_MpBar.dwColor = kGrey;
        SetColor(kGrey);
    }
    for (int i = 0; i < kPartyBuffSlots; ++i) {
        m_BuffIcons[i].Init(kIconType, 6, 0, 0, 18, 18, kWhite);
        // Frame colour 0 means no frame, and Draw then skips it until SetBuff gives the slot a
        // colour.
        m_BuffFrames[i].Init(kSpriteFrameType, 0, 0, 0, 20, 20, 0);
    }
    // Only mode 2 has the badge and number. In other modes m_pNumber stays null, which is why Draw
    // tests it. The negative x puts the number to the left of the row.
    if (m_nMode == 2) {
        m_Badge.Init(kSpriteFrameType, kBadgeImage, 0, 0, 0, 0, kWhite);
        char number[32];
        std::snprintf(number, sizeof(number), "%d", Number());
        m_pNumber = new SText(0, number, kWhite, -22, 13, 19, 13, 0, 0, 2, kAlignCentre);
    }
}

// The sprites are members of the row, so they have to leave the layers before its memory goes. A
// sprite member added to Draw needs a matching line here.
SListBoxPartyItem::~SListBoxPartyItem() {
    RemoveFromCurrentLayers(m_ClassIcon);
    RemoveFromCurrentLayers(m_LeaderMark);
    RemoveFromCurrentLayers(m_HpBar);
    RemoveFromCurrentLayers(m_MpBar);
    RemoveFromCurrentLayers(m_Badge);
    for (int i = 0; i < kPartyBuffSlots; ++i) {
        RemoveFromCurrentLayers(m_BuffIcons[i]);
        RemoveFromCurrentLayers(m_BuffFrames[i]);
    }
    DeleteAndNull(&m_pLevel);
    DeleteAndNull(&m_pNumber);
}

// Reads the window's flag array afresh at each call, so a changed flag counts at once. Without an
// array no member is flagged.
bool SListBoxPartyItem::Flagged() const {
    return m_pMemberFlags != nullptr && m_sMember >= 0 && m_sMember < kPartyGroupMembers &&
           m_pMemberFlags[m_sMember] != 0;
}

// Compares ids and not slot numbers, so the answer stays right when members change places within
// the group.
bool SListBoxPartyItem::IsLeader() const {
    return m_pGroup != nullptr && m_sMember >= 0 && m_sMember < kPartyGroupMembers &&
           m_pGroup->sIds[m_sMember] == m_pGroup->sLeaderId;
}

int32_t SListBoxPartyItem::Number() const {
    if (m_pNumbers == nullptr || m_pGroup == nullptr || m_sMember < 0 || m_sMember >= kPartyGroupMembers)
        return 0;
    // The map is keyed by member id, not by slot. Using find keeps a lookup from adding an entry,
    // and a member without one counts as 0.
    const auto found = m_pNumbers->find(m_pGroup->sIds[m_sMember]);
    return found != m_pNumbers->end() ? found->second : 0;
}

// Draw does not choose these colours itself, so this has to run after a member's flag or the
// party's leader changes.
void SListBoxPartyItem::UpdateStateColor() {
    if (Flagged()) {
        m_HpBar.dwColor = m_MpBar.dwColor = kGrey;
        SetColor(kGrey);
        // Leaving here keeps the leader or white text colour below from replacing the grey.
        return;
    }
    m_HpBar.dwColor = kHpColor;
    m_MpBar.dwColor = kMpColor;
    SetColor(IsLeader() ? kLeaderColor : kWhite);
}

void SListBoxPartyItem::SetBuff(int nSlot, int16_t sBuffId, int nIconFrame, uint32_t dwFrameColor) {
    // A slot outside the arrays is ignored. Slots may be filled with gaps between them, as Draw
    // and OnMouse close the gaps when they number the icons.
    if (nSlot < 0 || nSlot >= kPartyBuffSlots) return;
    m_sBuffIds[nSlot] = sBuffId;
    m_BuffIcons[nSlot].nFrame = nIconFrame;
    m_BuffFrames[nSlot].dwColor = dwFrameColor;
}

void SListBoxPartyItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    const float px = fParentX;
    const float py = fParentY;
    // The background and the text add the row's own m_sX and m_sY; the icon, mark, bars and buffs
    // stand at fixed offsets from the parent position.
    PlaceSprite(pLayers, m_ClassIcon, px + 3, py + 1, 36, 36, nLayer);
    PlaceSprite(pLayers, m_BackgroundSprite, m_sX + px, m_sY + py, m_sW, m_sH, nLayer);
    PlaceSprite(pLayers, m_TextSprite, m_sX + px + 48, m_sY + py + 10, m_sW, m_sH, nLayer);
    PlaceSprite(pLayers, m_LeaderMark, px + 31, py + 22, 17, 18, nLayer);
    // The bars are computed from the record at each draw, so new values show without any call to
    // the row. The check is needed because the row can exist without a valid member.
    if (m_pGroup != nullptr && m_sMember >= 0 && m_sMember < kPartyGroupMembers) {
        const int hp = BarWidth(m_pGroup->nHP[m_sMember], m_pGroup->nHPMax[m_sMember], kBarWidth);
        const int mp = BarWidth(m_pGroup->nMP[m_sMember], m_pGroup->nMPMax[m_sMember], kBarWidth);
        PlaceSprite(pLayers, m_HpBar, px + 51, py + 26, static_cast<float>(hp), 6, nLayer);
        PlaceSprite(pLayers, m_MpBar, px + 51, py + 35, static_cast<float>(mp), 5, nLayer);
    }
    if (!Flagged()) {
        // Counts the icons drawn, not the slots passed. With slots 0, 3 and 7 filled, k is 0, 1
        // and 2, and the icons stand at (147, 5), (147, 25) and (167, 5).
        int k = 0;
        for (int i = 0; i < kPartyBuffSlots; ++i) {
            if (m_BuffIcons[i].nFrame <= 0) continue;
            m_BuffIcons[i].dwColor = kWhite;
            const float x = px + BuffColumnX(k);
            const float y = py + BuffRowY(k);
            // The frame is 20 pixels wide and starts one pixel up and left of the 18-pixel icon,
            // leaving a one-pixel edge all round.
            if (m_BuffFrames[i].dwColor != 0)
                PlaceSprite(pLayers, m_BuffFrames[i], x - 1, y - 1, 20, 20, nLayer);
            PlaceSprite(pLayers, m_BuffIcons[i], x, y, 18, 18, nLayer);
            ++k;
        }
    }
    const IWorldControls* world = CurrentWorldControls(WorldSceneIds::kWorld);
    // The level is left out while the world reports a battle state of 0 or more. With no world
    // controls it is drawn.
    if (world == nullptr || world->BattleState() < 0) DrawChild(m_pLevel, pLayers, px, py, nLayer, 0);
    if (m_nMode == 2) {
        PlaceSprite(pLayers, m_Badge, px - 25, py + 10, 27, 24, nLayer);
        if (m_pNumber != nullptr) {
            char number[32];
            // Formatted again at each draw because the value in the map can change while the row
            // exists.
            std::snprintf(number, sizeof(number), "%d", Number());
            m_pNumber->SetText(number);
            m_pNumber->Draw(pLayers, px, py, nLayer, 0);
        }
    }
}

// The compact form: the name, then the level and a small class icon starting where the text ends.
// It changes the row's background flag and style, and those settings stay on the row afterwards.
void SListBoxPartyItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                 int nState) {
    m_bHasBackground = nState == kCellSelected ? 1 : 0;
    SetStyle(nState == kCellSelected ? 7 : 1);
    SText::Draw(pLayers, fParentX, fParentY, nLayer, nState);
    const float x = fParentX + static_cast<float>(GetTextWidth());
    DrawChild(m_pLevel, pLayers, x, fParentY, nLayer, nState);
    PlaceSprite(pLayers, m_ClassIcon, x, fParentY, 8, 8, nLayer);
}

int SListBoxPartyItem::OnMouse(int32_t, int32_t, int32_t x, int32_t y) {
    // Must number the present icons exactly as Draw does, or the tooltip would belong to a
    // different buff than the one under the cursor. The point is relative to the same origin as
    // Draw's offsets, since no parent position is added.
    int k = 0;
    for (int i = 0; i < kPartyBuffSlots; ++i) {
        if (m_BuffIcons[i].nFrame <= 0) continue;
        const int left = static_cast<int>(BuffColumnX(k));
        const int top = static_cast<int>(BuffRowY(k));
        // Advanced before the hit test, because a miss continues the loop and must still use up
        // its place.
        ++k;
        if (x < left || x >= left + 20 || y < top || y >= top + 20) continue;
        // The tooltip's content is requested when another control owns it or it is marked stale;
        // its position follows the cursor on every hit.
        if (TooltipSource != this || TooltipStale == 1) {
            if (IWorldControls* world = CurrentWorldControls(WorldSceneIds::kWorld))
                world->ShowItemTooltip(this, m_sBuffIds[i], 0, 0);
        }
        PlaceTooltipAtCursor();
        break;
    }
    return kMouseTaken;
}

// ---- instance window member ----

SListBoxDimensionalItem::SListBoxDimensionalItem(PartyGroupRecord* pGroup, int nMember, int16_t x, int16_t y,
                                                 int16_t w, int16_t h, uint8_t bHasBackground,
                                                 uint32_t dwBackgroundColor, int, uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, 2, byAlignment),
      m_pGroup(pGroup),
      m_sMember(static_cast<int16_t>(nMember)) {
    m_nKind = kControlKindControl;
    char name[17] = {};
    // These defaults stay when the group or index is not valid, giving a row with an empty name,
    // class 0 and level 1.
    int cls = 0;
    int level = 0;
    if (pGroup != nullptr && nMember >= 0 && nMember < kPartyGroupMembers) {
        CopyField(name, sizeof(name), pGroup->szNames[nMember], sizeof(pGroup->szNames[nMember]));
        cls = pGroup->cClass[nMember];
        level = pGroup->byLevel[nMember];
    }
    char level_text[256];
    FormatTableText(level_text, sizeof(level_text), StrDef(1089), level + 1);
    m_pName = new SText(0, name, 0xFFDED9BE, 2, 2, 100, 20, 0, 0, 2, kAlignLeft);
    m_pClass = new SText(0, ClassNameText(cls), 0xFFFF8888, 100, 2, 100, 20, 0, 0, 2, kAlignRight);
    m_pLevel = new SText(0, level_text, kLevelColor, 100, 22, 100, 20, 0, 0, 2, kAlignRight);
    m_BackgroundSprite.nImageSet = 283;
    m_BackgroundSprite.nFrame = 0;
    m_BackgroundSprite.dwColor = kWhite;
    m_BackgroundSprite.fWidth = m_sW;
    m_BackgroundSprite.fHeight = m_sH;
}

SListBoxDimensionalItem::~SListBoxDimensionalItem() {
    DeleteAndNull(&m_pName);
    DeleteAndNull(&m_pClass);
    DeleteAndNull(&m_pLevel);
}

void SListBoxDimensionalItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                   int bSelected) {
    // Only the exact value 1 counts as selected; for anything else the background is dimmed with a
    // partly transparent grey.
    m_BackgroundSprite.dwColor = bSelected == 1 ? kWhite : 0xAA888888;
    PlaceSprite(pLayers, m_BackgroundSprite, fParentX + 1, fParentY + 1, m_sW, m_sH, nLayer);
    DrawChild(m_pName, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pClass, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pLevel, pLayers, fParentX, fParentY, nLayer, bSelected);
}

// ---- party matching ----

SListBoxPMATCHItem::SListBoxPMATCHItem(const PartyMatchRoom* pRoom, int, int16_t x, int16_t y, int16_t w,
                                       int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor,
                                       int nStyle, uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment) {
    m_nKind = kControlKindPartyMatchRow;
    // Starts zeroed so that a null room gives defined values: category 0, entry 0 and no members.
    PartyMatchRoom room = {};
    if (pRoom != nullptr) room = *pRoom;
    m_sRoom = room.sRoom;
    m_byCategory = room.byCategory;
    m_byEntry = room.byEntry;
    m_byLevelBand = room.byLevelBand;
    m_byMembers = room.byMembers;
    // Copies the raw record with its own size, so PartyMatchRoom has to fit in the 24 bytes of
    // m_Record. This and the fields above are filled before the table lookup, so the row still
    // identifies its room when the lookup fails.
    std::memcpy(m_Record, &room, sizeof(room));
    const IWorldGuide* guide = CurrentWorldGuide();
    const char* entry_name = nullptr;
    int16_t sub_entries = 0;
    // The table row is category * 17 + entry, so category 2, entry 5 is row 39. Without the entry
    // check, entry 17 of category 0 would run into category 1. On failure the row is left without
    // texts, and the m_pTexts pointers stay null.
    if (guide == nullptr || m_byCategory >= kCategories || m_byEntry >= kEntriesPerCategory ||
        !guide->PartyMatchRow(m_byCategory * kEntriesPerCategory + m_byEntry, &entry_name, &sub_entries)) {
        WriteLog("PAMA Data Read 001.\r\n");
        return;
    }
    char name[32];
    CopyField(name, sizeof(name), entry_name, 32);
    // Category 2 and entries with a sub-entry count of -1 have no level band and show a dash.
    // Otherwise the band selects consecutive strings: band 3 is string 355.
    const char* band = m_byCategory == 2 || sub_entries == -1 ? "-" : StrDef(352 + m_byLevelBand);
    char members[16];
    std::snprintf(members, sizeof(members), "%d/6", m_byMembers);
    char title[17];
    CopyField(title, sizeof(title), room.szTitle, sizeof(room.szTitle));
    // The three category names are consecutive strings, 1866 to 1868; the check above keeps the
    // category within them.
    m_pTexts[0] = new SText(0, StrDef(1866 + m_byCategory), kMatchColor, 0, 0, 57, 18, 0, 0, 1, kAlignCentre);
    m_pTexts[1] = new SText(0, name, kMatchColor, 59, 0, 128, 18, 0, 0, 1, kAlignCentre);
    m_pTexts[2] = new SText(0, band, kMatchColor, 158, 0, 117, 18, 0, 0, 1, kAlignCentre);
    m_pTexts[3] = new SText(0, members, kMatchColor, 247, 0, 53, 18, 0, 0, 1, kAlignCentre);
    m_pTexts[4] = new SText(0, title, kMatchColor, 302, 0, 131, 18, 0, 0, 1, kAlignCentre);
}

SListBoxPMATCHItem::SListBoxPMATCHItem(const PartyMatchMember* pMember, int bLeader, int, int16_t x,
                                       int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                       uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment) {
    m_nKind = kControlKindPartyMatchRow;
    PartyMatchMember member = {};
    if (pMember != nullptr) member = *pMember;
    // The member record shares the buffer used for rooms, so it too has to fit in 24 bytes.
    // Nothing in the row records which of the two kinds it holds.
    std::memcpy(m_Record, &member, sizeof(member));
    char name[17];
    CopyField(name, sizeof(name), member.szName, sizeof(member.szName));
    char level[16];
    std::snprintf(level, sizeof(level), "%d", member.sLevel + 1);
    // A member row fills three of the five texts; the last two stay null and Draw passes them to
    // DrawChild as they are.
    m_pTexts[0] = new SText(0, name, kMatchColor, 0, 0, 107, 15, 0, 0, 1, kAlignCentre);
    m_pTexts[1] =
        new SText(0, ClassNameText(member.cClass), kMatchColor, 112, 0, 77, 15, 0, 0, 1, kAlignCentre);
    m_pTexts[2] = new SText(0, level, kMatchColor, 194, 0, 29, 15, 0, 0, 1, kAlignCentre);
    // Set up for each member, leader or not, with the hidden colour for the others, so Draw can
    // place it without a test.
    m_LeaderMark.Init(kSpriteFrameType, kLeaderMarkImage, 0, 0, 17, 18, bLeader != 0 ? kWhite : kHiddenWhite);
}

SListBoxPMATCHItem::~SListBoxPMATCHItem() {
    RemoveFromCurrentLayers(m_LeaderMark);
    // The loop variable is a reference to the array element, so DeleteAndNull clears the pointer
    // in m_pTexts and not a copy.
    for (SText*& text : m_pTexts) DeleteAndNull(&text);
}

void SListBoxPMATCHItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                              int bSelected) {
    for (SText* text : m_pTexts) DrawChild(text, pLayers, fParentX, fParentY, nLayer, bSelected);
    PlaceSprite(pLayers, m_LeaderMark, fParentX - 20, fParentY, m_LeaderMark.fWidth, m_LeaderMark.fHeight,
                nLayer);
    SText::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}

// ---- guild member ----

SListBoxGuildItem::SListBoxGuildItem(GuildMemberEntry* pEntries, int nIndex)
    : SListBoxItem("", kWhite, 0, -10, 303, 20, 0, 0, 0, kAlignLeft),
      m_sIndex(static_cast<int16_t>(nIndex)),
      m_pEntries(pEntries) {
    // The four texts have to exist before Fill runs, as it uses them without a null check. They
    // start empty because Fill supplies both text and colour.
    m_pLevel = new SText(-1, "", kWhite, 95, 0, 30, 0, 0, 0, 1, kAlignCentre);
    m_pRank = new SText(-1, "", kWhite, 122, 0, 50, 0, 0, 0, 1, kAlignCentre);
    m_pClass = new SText(-1, "", 0xFFFFAA88, 171, 0, 82, 0, 0, 0, 1, kAlignCentre);
    m_pContribution = new SText(-1, "", kWhite, 253, 0, 56, 0, 0, 0, 1, kAlignCentre);
    m_OfficerBar.Init(kSpriteFrameType, 208, 0, 0, 303, 20, 0xFFFFAAFF);
    // The name is set here and not in Fill, so Refresh updates the other columns but leaves the
    // name as it was.
    if (pEntries != nullptr && nIndex >= 0) {
        char name[17];
        CopyField(name, sizeof(name), pEntries[nIndex].szName, sizeof(pEntries[nIndex].szName));
        SetText(name);
    }
    Fill();
}

SListBoxGuildItem::~SListBoxGuildItem() {
    RemoveFromCurrentLayers(m_OfficerBar);
    DeleteAndNull(&m_pLevel);
    DeleteAndNull(&m_pRank);
    DeleteAndNull(&m_pClass);
    DeleteAndNull(&m_pContribution);
}

void SListBoxGuildItem::Fill() {
    // The list holds at most 640 members, index 0 to 639. On a null list or an index outside it
    // the texts keep what they had.
    if (m_pEntries == nullptr || m_sIndex < 0 || m_sIndex > 639) return;
    const GuildMemberEntry& entry = m_pEntries[m_sIndex];
    // Kept for Draw, which decides on the officer bar from this copy; a changed rank therefore
    // shows after the next Refresh.
    m_sRank = entry.cRank;
    // Zero and negative values both count as not online, matching the test in CompareGuildRows, so
    // the grey rows are the ones sorted last.
    const uint32_t state = entry.cOnline > 0 ? kOnlineColor : kGrey;
    SetColor(state);
    char text[32];
    std::snprintf(text, sizeof(text), "%3d", entry.cLevel + 1);
    m_pLevel->SetText(text);
    m_pLevel->SetColor(state);
    // A rank outside the five named ones shows no rank text.
    m_pRank->SetText(entry.cRank >= 0 && entry.cRank < kGuildRanks ? StrDef(103 + entry.cRank) : "");
    m_pRank->SetColor(state);
    // Only the text is replaced: the class keeps the colour from the constructor and does not turn
    // grey with the other columns.
    m_pClass->SetText(ClassNameText(entry.cClass));
    std::snprintf(text, sizeof(text), "%d", entry.nContribution);
    m_pContribution->SetText(text);
    m_pContribution->SetColor(state);
}

void SListBoxGuildItem::Refresh() {
    Fill();
}

void SListBoxGuildItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                             int bSelected) {
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pLevel, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pRank, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pClass, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pContribution, pLayers, fParentX, fParentY, nLayer, bSelected);
    // Ranks of 4 and above get the bar, even those above 4 that have no rank text. The offset of
    // -10 is the y the row itself is built with.
    if (m_sRank >= kOfficerRank) PlaceSprite(pLayers, m_OfficerBar, fParentX, fParentY - 10, 303, 20, nLayer);
}

// ---- friend ----

SListBoxBuddyItem::SListBoxBuddyItem(const FriendEntry* pEntries, int nIndex, int nCount)
    : SListBoxItem("", kFriendColor, 0, -10, 264, 16, 1, 0, 0, kAlignLeft) {
    // Created before SetBuddy, which writes to it. The icon starts with colour 0 and an image set
    // other than the class icons, so the row begins in the layout without an icon.
    m_pLevel = new SText(0, " ", 0xFFE49335, 3, -6, 16, 12, 0, 0, 9, kAlignCentre);
    m_ClassIcon.Init(kSpriteFrameType, 5, 0, 0, 15, 15, 0);
    SetBuddy(pEntries, nIndex, nCount);
}

SListBoxBuddyItem::~SListBoxBuddyItem() {
    RemoveFromCurrentLayers(m_ClassIcon);
    DeleteAndNull(&m_pLevel);
}

// Can be called again to show another entry in the same row. An index that is neither a summary
// row nor a valid friend leaves the text empty in the default colour.
void SListBoxBuddyItem::SetBuddy(const FriendEntry* pEntries, int nIndex, int nCount) {
    char text[256] = {};
    uint32_t color = kFriendColor;
    if (nIndex == -1 || nIndex == -2) {
        FormatTableText(text, sizeof(text), StrDef(nIndex == -1 ? 733 : 734), nCount);
        m_pLevel->SetText("");
        if (nIndex == -2) {
            m_ClassIcon.dwColor = 0;
            m_ClassIcon.nImageSet = 5;
        }
    } else if (pEntries != nullptr && nIndex >= 0 && nIndex < kFriendCount) {
        const FriendEntry& entry = pEntries[nIndex];
        char name[17];
        CopyField(name, sizeof(name), entry.szName, sizeof(entry.szName));
        // Tested before the online bit, so an entry without the listed bit is shown in red with
        // string 738 whatever its online state.
        if ((entry.byState & kFriendListed) == 0) {
            std::snprintf(text, sizeof(text), "%s - %s", name, StrDef(738));
            color = 0xFFFF0000;
        } else if ((entry.byState & kFriendOnline) != 0) {
            // Regions are stored from 1: a stored 5 is index 4. A stored 0 gives -1, which like
            // any other index outside the table falls back to region 0, so the lookups below stay
            // in range.
            int region = entry.cRegion - 1;
            if (region < 0 || region >= kMapRegionCount) region = 0;
            // The kind of area decides what stands in the brackets: a fixed string for kinds 3,
            // 103, 4 and 104, otherwise the channel's name in the current server group. If none
            // applies, location stays empty and the brackets have nothing between them.
            const int kind = g_nMapAreaKind[region];
            char location[64] = {};
            if (kind == 3 || kind == 103) {
                CopyField(location, sizeof(location), StrDef(870), kStrDefLength);
            } else if (kind == 4 || kind == 104) {
                CopyField(location, sizeof(location), StrDef(2004), kStrDefLength);
            } else if (g_nServerGroup >= 0 && g_nServerGroup < kServerGroupCount && entry.cChannel >= 0 &&
                       entry.cChannel < kServerChannelCount) {
                // A channel outside the server table names no channel.
                const ServerEntry& channel = g_ServerTable[g_nServerGroup][entry.cChannel];
                CopyField(location, sizeof(location), channel.szName, sizeof(channel.szName));
            }
            char region_name[29];
            CopyField(region_name, sizeof(region_name), g_szMapRegionName[region],
                      sizeof(g_szMapRegionName[0]));
            std::snprintf(text, sizeof(text), "%s (%s) - %s", name, location, region_name);
            color = 0xFFF0F0F0;
            char level[16];
            std::snprintf(level, sizeof(level), "%d", entry.byLevel + 1);
            m_pLevel->SetText(level);
            m_ClassIcon.nType = kIconType;
            // This image set makes Draw switch to the layout with the icon. The type is changed as
            // well, because the constructor set the icon up as a frame sprite.
            m_ClassIcon.nImageSet = kClassIconImage;
            m_ClassIcon.dwColor = kWhite;
            m_ClassIcon.nFrame = entry.cClass / 10;
        } else {
            std::snprintf(text, sizeof(text), "%s", name);
            color = kGrey;
            m_pLevel->SetText("");
            m_ClassIcon.dwColor = 0;
            // Moves the image set away from the class icons so that Draw returns to the layout
            // without an icon; the colour alone would leave the text indented.
            m_ClassIcon.nImageSet = 5;
        }
    }
    SetText(text);
    SetColor(color);
    m_nIndex = nIndex;
}

void SListBoxBuddyItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                             int bSelected) {
    // The image set acts as the state flag. With a class icon the text moves 26 pixels right to
    // make room for the icon and the level over it.
    if (m_ClassIcon.nImageSet == kClassIconImage) {
        SListBoxItem::Draw(pLayers, fParentX + 26, fParentY, nLayer, bSelected);
        PlaceSprite(pLayers, m_ClassIcon, fParentX + 5, fParentY - 10, 15, 15, nLayer);
        DrawChild(m_pLevel, pLayers, fParentX + 16, fParentY, nLayer, bSelected);
    } else {
        SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
        DrawChild(m_pLevel, pLayers, fParentX + 14, fParentY, nLayer, bSelected);
    }
}

// ---- blocked player ----

SListBoxBlockListItem::SListBoxBlockListItem(int nIndex, int16_t x, int16_t y, int16_t w, int16_t h,
                                             uint8_t bHasBackground, uint32_t dwBackgroundColor, int,
                                             uint8_t byAlignment)
    : SListBoxItem("", 0xFFFF2222, x, static_cast<int16_t>(y - 2), w, h, bHasBackground, dwBackgroundColor, 2,
                   byAlignment),
      m_sIndex(static_cast<int16_t>(nIndex)) {
    const char* slot_name = nullptr;
    int32_t slot_time = 0;
    if (nIndex < 0 || nIndex >= kNameSlotCount ||
        !ControlApplication().NameSlot(nIndex, &slot_name, &slot_time))
        return;
    char name[kNameSlotLength + 1];
    CopyField(name, sizeof(name), slot_name, kNameSlotLength);
    SetText(name);
    m_RemoveMark.Init(kSpriteFrameType, 214, 0, 0, 12, 12, 0xFFFF2222);
    const int64_t when = slot_time;
    char date[32] = "00/00/00";
    // A time before 1970 is one the local-time conversion refuses.
    if (when >= 0) {
        const std::tm t = EditionLocalTime(&when);
        if (t.tm_mday != 0)
            std::snprintf(date, sizeof(date), "%d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    m_pDate = new SText(0, date, 0xFFAAAAAA, 100, -3, 80, 12, 0, 0, 2, kAlignRight);
}

SListBoxBlockListItem::~SListBoxBlockListItem() {
    RemoveFromCurrentLayers(m_RemoveMark);
    DeleteAndNull(&m_pDate);
}

void SListBoxBlockListItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                 int bSelected) {
    SText::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    if (m_pDate == nullptr) return;
    m_pDate->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    // The selection state doubles as the frame number, so only 0 and 1 are accepted; any other
    // state keeps the last frame and colour. The red from the constructor lasts until the first
    // draw with one of these.
    if (bSelected == 0 || bSelected == 1) {
        m_RemoveMark.nFrame = bSelected;
        m_RemoveMark.dwColor = bSelected == 1 ? kGrey : kWhite;
    }
    PlaceSprite(pLayers, m_RemoveMark, fParentX + 185, fParentY - 2, 12, 12, nLayer);
}

// ---- mail ----

SListBoxMailItem::SListBoxMailItem() : SListBoxItem("", kFriendColor, 0, 0, 344, 46, 1, 0, 0, kAlignLeft) {
    m_nKind = kControlKindListRow;
    SetStyle(5);
    m_TextSprite.nType = 2;
    m_Font.nTextStyle = 2;
    // The attachment panel and the sub-line are created once and reused; SetMail fills them for
    // whichever mail the row shows.
    m_pAttachment = new SPanel(311, 307, 4, 32, 32, kWhite, kSpriteFrameType, 1, 0);
    m_pSubLine = new SText(0, "", 0xFF777467, 28, 30, 0, 0, 0, 0x77777777, 1, kAlignLeft);
}

SListBoxMailItem::~SListBoxMailItem() {
    DeleteAndNull(&m_pSubLine);
    DeleteAndNull(&m_pAttachment);
}

void SListBoxMailItem::SetMail(const MailEntry* pEntries, int nIndex) {
    // With no list or an index outside it, the row keeps the mail it showed before.
    if (pEntries == nullptr || nIndex < 0 || nIndex >= kMailEntryCount) return;
    const MailEntry& mail = pEntries[nIndex];
    // Read takes precedence over marked: a mail that is both gets the read colour, yet its title
    // still carries the suffix added below.
    SetColor(mail.bRead != 0 ? 0xFF46594B : mail.bMarked != 0 ? 0xFF31AE96 : kFriendColor);
    char title[33];
    CopyField(title, sizeof(title), mail.szTitle, sizeof(mail.szTitle));
    char text[256];
    if (mail.bMarked != 0)
        std::snprintf(text, sizeof(text), "%s [%s]", title, StrDef(1454));
    else
        std::snprintf(text, sizeof(text), "%s", title);
    SetText(text);
    char sender[17];
    CopyField(sender, sizeof(sender), mail.szSender, sizeof(mail.szSender));
    char second[21];
    CopyField(second, sizeof(second), mail.szSecond, sizeof(mail.szSecond));
    // The buffer still holds the title, so it is cleared first; a mail without a sender then gets
    // an empty sub-line instead of its title again.
    text[0] = '\0';
    if (sender[0] != '\0')
        std::snprintf(text, sizeof(text), "%s [%s : %s]", sender, StrDef(mail.bKind != 0 ? 1451 : 1491),
                      second);
    m_pSubLine->SetText(text);
    m_pAttachment->Show(mail.bAttachment != 0 ? 1 : 0);
}

void SListBoxMailItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                            int bSelected) {
    m_BackgroundSprite.nImageSet = 313;
    // The selection value is used directly as the background's frame number.
    m_BackgroundSprite.nFrame = bSelected;
    m_BackgroundSprite.dwColor = kWhite;
    PlaceSprite(pLayers, m_BackgroundSprite, fParentX + m_sX, fParentY + m_sY, m_sW, m_sH, nLayer);
    // The background has just been placed by hand, so the flag is cleared before SText::Draw runs
    // for the title.
    m_bHasBackground = 0;
    DrawChild(m_pSubLine, pLayers, fParentX, fParentY, nLayer, 0);
    if (m_pAttachment->m_bVisible) m_pAttachment->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    SText::Draw(pLayers, fParentX + 28, fParentY - 11, nLayer, 0);
}

// ---- ranking ----

SListBoxGiveRankingItem::SListBoxGiveRankingItem(const char* szName, int nValue, int nRank, int16_t x,
                                                 int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                                 uint32_t dwBackgroundColor, int, uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, 2, byAlignment),
      m_nValue(nValue),
      m_sRank(static_cast<int16_t>(nRank)) {
    m_nKind = kControlKindControl;
    // Takes at most 15 characters, leaving room for the terminator in the 16-byte field. It must
    // come before the text below, which is formatted from this copy.
    CopyField(m_szName, sizeof(m_szName), szName, sizeof(m_szName) - 1);
    static constexpr uint32_t kRankColors[3] = {0xFF00E83A, 0xFF00BD37, 0xFF009629};
    // Ranks count from 0: the first three have their own greens and are shown as 1 to 3, while the
    // rest, including a negative rank, use the common colour.
    const uint32_t color = nRank >= 0 && nRank < 3 ? kRankColors[nRank] : kFriendColor;
    char text[256];
    FormatTableText(text, sizeof(text), StrDef(1085), nRank + 1, static_cast<const char*>(m_szName));
    m_pRankName = new SText(0, text, color, 2, 1, 120, 18, 0, 0, 2, kAlignLeft);
    std::snprintf(text, sizeof(text), "%d", nValue);
    m_pValue = new SText(0, text, color, 100, 1, 100, 18, 0, 0, 2, kAlignRight);
    m_BackgroundSprite.nImageSet = 286;
    m_BackgroundSprite.nFrame = 0;
    m_BackgroundSprite.dwColor = kWhite;
}

SListBoxGiveRankingItem::~SListBoxGiveRankingItem() {
    DeleteAndNull(&m_pRankName);
    DeleteAndNull(&m_pValue);
}

void SListBoxGiveRankingItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    PlaceSprite(pLayers, m_BackgroundSprite, fParentX + 1, fParentY + 1, m_sW, m_sH, nLayer);
    DrawChild(m_pRankName, pLayers, fParentX, fParentY, nLayer, 0);
    DrawChild(m_pValue, pLayers, fParentX, fParentY, nLayer, 0);
}

// Orders two guild rows for a sort: negative puts a first, positive puts b first. It compares the
// list entries themselves and not the displayed texts, so the order follows the current data even
// before a Refresh.
int CompareGuildRows(const SListBoxItem* a, const SListBoxItem* b) {
    const auto* ra = dynamic_cast<const SListBoxGuildItem*>(a);
    const auto* rb = dynamic_cast<const SListBoxGuildItem*>(b);
    const auto entry = [](const SListBoxGuildItem* row) -> const GuildMemberEntry* {
        if (row == nullptr || row->m_pEntries == nullptr || row->m_sIndex < 0) return nullptr;
        return &row->m_pEntries[row->m_sIndex];
    };
    const GuildMemberEntry* ea = entry(ra);
    const GuildMemberEntry* eb = entry(rb);
    // A row of another type, or one without an entry, compares as equal instead of being read
    // through a null pointer.
    if (ea == nullptr || eb == nullptr) return 0;
    // Members who are not online sort after the others, whatever the column.
    const bool off_a = ea->cOnline < 1;
    const bool off_b = eb->cOnline < 1;
    // Returns before the sort direction is applied, so reversing a column does not bring the
    // offline members to the top.
    if (off_a != off_b) return off_a ? 1 : -1;
    const int column = g_nSortColumn;
    int result;
    switch (column) {
        case 0:
            // Limited to the field's size, so a name that fills the whole field is not read past
            // its end.
            result = strncmp(ea->szName, eb->szName, sizeof(ea->szName));
            break;
        case 1:
            // Subtracts a from b so that higher levels come first: for 80 against 50 the result is
            // -30 and a leads. A direction of -1 turns that into 30 and b leads.
            result = eb->cLevel - ea->cLevel;
            break;
        case 2:
            result = eb->cRank - ea->cRank;
            break;
        case 3:
            result = eb->cClass - ea->cClass;
            break;
        case 4:
            // Compared instead of subtracted, because the difference of two large contributions
            // could overflow; the small fields above cannot.
            result = eb->nContribution < ea->nContribution   ? -1
                     : eb->nContribution > ea->nContribution ? 1
                                                             : 0;
            break;
        default:
            // Leaves before the direction table is read, so that table is indexed with columns 0
            // to 4 only.
            return 0;
    }
    return result * g_nSortDirection[column];
}
