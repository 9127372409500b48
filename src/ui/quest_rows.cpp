#include "ui/quest_rows.h"

#include <cstdio>
#include <cstring>

#include "data/item_record.h"
#include "data/item_values.h"
#include "data/map_tables.h"
#include "data/quest_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "render/colours.h"
#include "ui/control_host.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/spanel.h"

namespace {

constexpr uint32_t kRowTint = 0x66FFFFAA;
constexpr uint32_t kSpriteFrameType = 6;
constexpr int kTrackedQuestNumbers = 33;
constexpr int kCouponTextSize = 100;

bool IsTrackedQuest(int nQuestIndex) {
    const uint8_t* tracked = ControlApplication().TrackedQuests();
    if (tracked == nullptr) return false;
    for (int i = 0; i < kTrackedQuestNumbers; ++i) {
        int32_t number = 0;
        std::memcpy(&number, &tracked[i * sizeof(number)], sizeof(number));
        if (number == nQuestIndex) return true;
    }
    return false;
}

int QuestLevel(int nQuestIndex) {
    if (g_pQuestTable == nullptr || nQuestIndex < 0 || nQuestIndex >= kQuestRecordCount) return 0;
    // Read as signed, so a byte of 0xFF is level -1. An index outside the table, or no table,
    // gives 0 and the row still gets a tag.
    return static_cast<int8_t>(g_pQuestTable[nQuestIndex].byLevel);
}

// Places the row's text sprite and appends it when its colour shows.
void PlaceRowText(SText& row, UISpriteLayer* pLayers, float x, float y, int nLayer) {
    // The position is stored even when the text is left out, because the alignment switch in both
    // callers starts from the stored x. Alpha 0 keeps the sprite off the layer, and a scale of 1
    // or less leaves the font's own scale alone.
    row.m_TextSprite.fX = x;
    row.m_TextSprite.fY = y;
    row.m_TextSprite.fWidth = row.m_sW;
    row.m_TextSprite.fHeight = row.m_sH;
    if (row.m_fScale > 1.0f) row.m_Font.fTextScale = row.m_fScale;
    if ((row.m_Font.dwTextColor >> 24) != 0) AddSpriteToLayer(pLayers, &row.m_TextSprite, nLayer);
}

}  // namespace

// ---- quest ----

SListBoxQuestItem::SListBoxQuestItem(int nQuestIndex, int nValue, const char* szText, uint32_t dwColor,
                                     int16_t x, int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                     uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
    : SListBoxItem(szText, dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_sQuestIndex(static_cast<int16_t>(nQuestIndex)),
      m_sValue(static_cast<int16_t>(nValue)) {
    m_BackgroundSprite.nImageSet = 192;
    m_BackgroundSprite.dwColor = kRowTint;
    char tag[256];
    std::snprintf(tag, sizeof(tag), "[%s.%d]", StrDef(1704), QuestLevel(nQuestIndex));
    m_pLevelTag = new SText(0, tag, dwColor, 20, -11, 40, 15, 0, 0, 3, kAlignLeftNarrow);
    m_pTrackButton = new SButton(1, 13, 0, -11, 17, 17, kWhite, 0, " ", kWhite, 0, nullptr);
    if (IsTrackedQuest(nQuestIndex)) m_pTrackButton->SetSelected(1);
}

SListBoxQuestItem::~SListBoxQuestItem() {
    DeleteAndNull(&m_pLevelTag);
    DeleteAndNull(&m_pTrackButton);
}

void SListBoxQuestItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                             int bSelected) {
    SetStyle(m_byStyle);
    const float left = m_sX + fParentX;
    const float top = m_sY + fParentY;
    if (m_bHasBackground == 1 || bSelected == 1)
        PlaceSprite(pLayers, m_BackgroundSprite, left, top, m_sW, m_sH, nLayer);
    const int text_width = GetTextWidth();
    float x = m_TextSprite.fX;
    // The texts begin past the track button and the level tag, which ends at 20 + 40 = 60; left
    // alignment adds 8 more. A centred text 50 wide in a row 200 wide starts at left + 60 + 75. An
    // unlisted alignment keeps the x of the last draw.
    switch (m_byAlignment) {
        case kAlignLeft:
            x = left + 68;
            break;
        case kAlignLeftNarrow:
            x = left + 62;
            break;
        case kAlignRight:
            x = left + 60 + static_cast<float>(m_sW - text_width - 2);
            break;
        case kAlignCentre:
            x = left + 60 + static_cast<float>((m_sW - text_width) / 2);
            break;
        default:
            break;
    }
    PlaceRowText(*this, pLayers, x, top + static_cast<float>((m_sH - 16) / 2 + 2), nLayer);
    DrawChild(m_pLevelTag, pLayers, fParentX, fParentY, nLayer, bSelected);
    if (m_pTrackButton != nullptr) m_pTrackButton->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}

// ---- quest information ----

SListBoxQuestInfoItem::SListBoxQuestInfoItem(int nValue, const char* szText, uint32_t dwColor, int16_t x,
                                             int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                             uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
    : SListBoxItem(szText, dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_sValue(static_cast<int16_t>(nValue)) {
    m_BackgroundSprite.nImageSet = 341;
    m_BackgroundSprite.dwColor = kRowTint;
}

void SListBoxQuestInfoItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                 int bSelected) {
    SetStyle(m_byStyle);
    if (m_bHasBackground == 1 || bSelected == 1) m_BackgroundSprite.dwColor = 0x9A7FFF00;
    const float left = m_sX + fParentX;
    const float top = m_sY + fParentY;
    PlaceSprite(pLayers, m_BackgroundSprite, left, top, m_sW, m_sH, nLayer);
    const int text_width = GetTextWidth();
    float x = m_TextSprite.fX;
    // Narrow left alignment is centred here, unlike in the quest row. In a row 200 wide, text 50
    // wide starts at 75 when centred and 148 when right aligned.
    switch (m_byAlignment) {
        case kAlignLeft:
            x = left + 8;
            break;
        case kAlignRight:
            x = left + static_cast<float>(m_sW - text_width - 2);
            break;
        case kAlignCentre:
        case kAlignLeftNarrow:
            x = left + static_cast<float>((m_sW - text_width) / 2);
            break;
        default:
            break;
    }
    PlaceRowText(*this, pLayers, x, top + 1, nLayer);
}

// ---- teleport destination ----

SListBoxTeleportItem::SListBoxTeleportItem(const int16_t* pPositions, int nIndex, int nValue)
    : SListBoxItem("", 0xFFDED9BE, 0, -8, 194, 41, 1, 0, 0, kAlignLeft),
      m_sValue(static_cast<int16_t>(nValue)),
      m_sIndex(static_cast<int16_t>(nIndex)) {
    m_pBack = new SPanel(209, 0, 0, m_sW, m_sH, kWhite, kSpriteFrameType, 0, 0);
    // A non-zero value shows a red text in place of the destination and skips the region lookup,
    // so no coordinates are made.
    if (m_sValue != 0) {
        SetText(StrDef(742));
        SetColor(0xFFFF0000);
        return;
    }
    // Positions are x, z pairs: index 3 reads elements 6 and 7. The array's length is not known
    // here, so the caller must pass an index inside it. A missing array or negative index gives 0,
    // 0, which is then looked up like other positions.
    const int x = pPositions != nullptr && nIndex >= 0 ? pPositions[2 * nIndex] : 0;
    const int z = pPositions != nullptr && nIndex >= 0 ? pPositions[2 * nIndex + 1] : 0;
    for (int r = 0; r < kMapRegionCount; ++r) {
        const MapRect& rect = g_MapRegionRect[r];
        // Left and top edges belong to the region, right and bottom edges do not, so regions that
        // share an edge do not both claim it. The first match in table order is taken if regions
        // overlap.
        if (x < rect.nLeft || x >= rect.nRight || z < rect.nTop || z >= rect.nBottom) continue;
        char name[29];
        CopyField(name, sizeof(name), g_szMapRegionName[r], sizeof(g_szMapRegionName[r]));
        SetText(name);
        char line[256];
        FormatTableText(line, sizeof(line), StrDef(740), x, z);
        m_pCoordinates = new SText(-2, line, 0xFFF0F0F0, 0, 22, m_sW, 12, 0, 0, 1, kAlignLeft);
        return;
    }
    SetText(StrDef(741));
    SetColor(0xFF888888);
}

SListBoxTeleportItem::~SListBoxTeleportItem() {
    DeleteAndNull(&m_pCoordinates);
    DeleteAndNull(&m_pBack);
}

void SListBoxTeleportItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                int bSelected) {
    m_pBack->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pCoordinates, pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    // The selection picture stands 8 pixels below the row's top from the next draw on.
    m_BackgroundSprite.nImageSet = 210;
    m_BackgroundSprite.dwColor = kWhite;
    m_BackgroundSprite.fY += 8;
}

// ---- puzzle reward ----

SListBoxPuzzleItem::SListBoxPuzzleItem(int nItemId, int nCoupon, int nCount)
    : SListBoxItem("", 0xFFDED9BE, 0, 0, 370, 42, 1, 0, 0, kAlignLeft),
      m_nItemId(nItemId),
      m_nCoupon(nCoupon),
      m_nCount(nCount) {
    m_nKind = kControlKindPuzzleRow;
    const ItemRecord* record = game_tables::FindItem(nItemId);
    m_Picture.Init(kSpriteFrameType, 5, 0, 0, 42, 42, kWhite);
    // An item without a record still gets a row, with icon 0 and, further down, durability 0.
    m_Picture.nFrame = record != nullptr ? record->sIcon : 0;
    char name[256] = {};
    GetItemDisplayName(nItemId, name, sizeof(name));
    SetText(name);
    // A coupon outside the coupon table has no reward text.
    char coupon[kCouponTextSize + 1] = {};
    // Each coupon text takes 100 bytes, so coupon 3 starts at byte 300, and the count comes from
    // the array's size. The extra zeroed byte in the buffer holds the terminator for a full field.
    if (nCoupon >= 0 && nCoupon < static_cast<int>(sizeof(g_PuzzleCoupon)) / kCouponTextSize) {
        CopyField(coupon, sizeof(coupon),
                  reinterpret_cast<const char*>(&g_PuzzleCoupon[nCoupon * kCouponTextSize]), kCouponTextSize);
    }
    m_pCoupon = new SText(0, coupon, 0xFFF0F0F0, 255, 10, 30, 18, 0, 0, 1, kAlignCentre);
    char count[16];
    std::snprintf(count, sizeof(count), "%d", nCount);
    m_pCount = new SText(0, count, 0xFFF0F0F0, 357, 10, 30, 18, 0, 0, 1, kAlignCentre);
    // The row owns this instance and deletes it in its destructor. The braces value-initialise the
    // fields that are not set below.
    m_pItem = new ItemInstance{};
    m_pItem->wItemId = static_cast<uint16_t>(nItemId);
    m_pItem->wAppearanceId = static_cast<uint16_t>(nItemId);
    const uint8_t durability = record != nullptr ? static_cast<uint8_t>(record->sDurability) : 0;
    m_pItem->byDurability = durability;
    m_pItem->byMaxDurability = durability;
}

SListBoxPuzzleItem::~SListBoxPuzzleItem() {
    RemoveFromCurrentLayers(m_Picture);
    DeleteAndNull(&m_pCoupon);
    DeleteAndNull(&m_pCount);
    delete m_pItem;
}

void SListBoxPuzzleItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                              int bSelected) {
    // Shifted right by the picture's width so the name starts beside it.
    SListBoxItem::Draw(pLayers, fParentX + 42, fParentY, nLayer, bSelected);
    m_BackgroundSprite.nImageSet = 208;
    m_BackgroundSprite.dwColor = kWhite;
    m_Picture.dwColor = bSelected == 1 ? kWhite : 0x88FFFFFF;
    PlaceSprite(pLayers, m_Picture, fParentX, fParentY, 42, 42, nLayer);
    DrawChild(m_pCount, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pCoupon, pLayers, fParentX, fParentY, nLayer, bSelected);
}

void SListBoxPuzzleItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    // Draws the picture alone, in the tint the last full Draw left. It is the same sprite Draw
    // places, so each call moves it.
    PlaceSprite(pLayers, m_Picture, fParentX, fParentY, 42, 42, nLayer);
}
