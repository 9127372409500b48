/*
 * Builds and draws picture rows: item slots as grid cells or named list lines, gesture cells, and
 * check box lines. An item row finds its slot and item record once, at construction, and turns
 * them into child pictures, a name, a count text and flags; drawing then works from those stored
 * results. Windows change a live row through UpdateUsable, SetCount and the mark functions, which
 * the next cell draw picks up. The list draw and the cell draw share the same child panels, so a
 * size, colour or image set by one stays in force for the other until it is set again.
 */
#include "ui/item_rows.h"

#include <cstdio>
#include <cstring>

#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_fields.h"
#include "data/item_record.h"
#include "data/trade_entries.h"
#include "render/colours.h"
#include "ui/row_parts.h"
#include "ui/spanel.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kDark = 0xAA444444;
constexpr uint32_t kUnselectedCell = 0xFFAAAAAA;
constexpr uint32_t kRedRowIcon = 0xFFFF3333;
constexpr int kIconImage = 5;
constexpr int kFrameImage = 0;
constexpr int kBrokenImage = 360;
constexpr int kGestureImage = 7;
constexpr int kCheckBoxImage = 215;
constexpr int16_t kIconSize = 42;
constexpr int16_t kRealIconSize = 14;
constexpr int16_t kRealFrameSize = 16;
constexpr int16_t kCountY = 14;
constexpr int16_t kSetCountY = 23;
constexpr int kNamedRowShift = 30;

constexpr int kKindStateWord = 9;
constexpr int kKindFirstMarked = 19;
constexpr int kKindLastMarked = 23;
constexpr int kKindCharge = 205;
constexpr int kKindLevelBounded = 716;

// The own trade offer: ten items from byte 12 of the pending trade, then the bag slot of each.
constexpr int kOfferItems = 10;
// Entry k of the item array pairs with byte k of the slot list behind it. The static_assert keeps
// both arrays inside the pending trade buffer if the item size ever changes.
constexpr size_t kOfferItemsAt = 12;
constexpr size_t kOfferSlotsAt = kOfferItemsAt + kOfferItems * sizeof(ItemInstance);
static_assert(kOfferSlotsAt + kOfferItems <= kPendingTradeSize);

// List rows of these containers get the best refine value after the name, an icon tinted to match
// red text, and text moved right by kNamedRowShift.
bool IsNamedContainer(int container) {
    return container == kContainerNamedA || container == kContainerNamedB || container == kContainerNamedC;
}

// What a slot's bytes 16-19 hold decides whether the item shows a stack count.
bool ShowsStackCount(const ItemRecord& item) {
    return item_fields::IsCounted(item) && !item_fields::IsFixed(item);
}

uint16_t StateWord(const ItemInstance& slot) {
    return item_fields::Word(slot, 18);
}

// The own character's array of a container and its length; null for the other containers.
const ItemInstance* OwnArray(int container, int* pLength) {
    // The length is set even when the record is null, so callers must test the returned pointer
    // and not the length.
    const CharacterRecord* own = g_pCharacterRecord;
    const PranRecord* pran = g_pPranRecord;
    switch (container) {
        case kContainerEquipment:
            *pLength = kEquipSlotCount;
            return own != nullptr ? own->Equip : nullptr;
        case kContainerBag:
            *pLength = kBagSlotCount;
            return own != nullptr ? own->Bag : nullptr;
        case kContainerPranEquipment:
            *pLength = kPranEquipSlotCount;
            return pran != nullptr ? pran->Equip : nullptr;
        case kContainerPranBag:
            *pLength = kPranBagSlotCount;
            return pran != nullptr ? pran->Bag : nullptr;
        default:
            *pLength = 0;
            return nullptr;
    }
}

// The offer item that came from the bag slot; false when the slot is not offered.
bool OfferedFromSlot(int slot, ItemInstance* pItem) {
    // The first entry that names the slot wins. The item is copied out of the raw byte buffer, so
    // the caller's copy does not change with later trade updates.
    for (int k = 0; k < kOfferItems; ++k) {
        if (g_PendingTrade[kOfferSlotsAt + k] != slot) continue;
        std::memcpy(pItem, g_PendingTrade + kOfferItemsAt + k * sizeof(ItemInstance), sizeof(ItemInstance));
        return true;
    }
    return false;
}

}  // namespace

// ---- item icon ----

SListBoxIconItem::SListBoxIconItem(const ItemInstance* pSlots, int nSlot, int nContainer,
                                   uint32_t dwTextColor, uint32_t dwFrameColor, int16_t x, int16_t y,
                                   int16_t sFrameWidth, int16_t sFrameHeight, int nCountOverride)
    : SListBoxItem("", dwTextColor, x, y, 0, 0, 0, 0x77777777, 0, kAlignLeft),
      m_sSlotIndex(static_cast<int16_t>(nSlot)),
      m_sContainer(static_cast<int16_t>(nContainer)) {
    // The frame is made before the item lookup, so an empty slot still has a frame for the list
    // draw, while its null icon makes DrawCell draw nothing. The later order matters: UpdateUsable
    // and AppendBestRefine read m_sItemId, ApplyLook needs the icon panel to exist, and
    // AppendBestRefine replaces the plain name set earlier.
    m_nKind = kControlKindIconRow;
    m_pFrame =
        new SPanel(kFrameImage, 5, -9, sFrameWidth, sFrameHeight, dwFrameColor, kPanelSpriteType, 1, 0);
    const ItemInstance* slot = SlotOf(pSlots);
    const ItemRecord* item = slot != nullptr ? game_tables::FindItem(slot->wItemId) : nullptr;
    if (item == nullptr) return;
    SetItemName(*item);
    m_sItemId = static_cast<int16_t>(slot->wItemId);
    m_pIcon = NewPicture(kIconImage, 4, -9, kIconSize, kIconSize);

    // Only items with this field set can be broken. Which value must be zero depends on the item
    // kind or the container: the state word for kind 9 or container 18, the whole count field for
    // the rest.
    if (item->byField460 != 0) {
        const bool state_word = item->sKind == kKindStateWord || nContainer == kContainerStateWord;
        m_bBroken = (state_word ? StateWord(*slot) == 0 : slot->dwCount == 0) ? 1 : 0;
    }
    UpdateUsable(pSlots);
    MakeCount(*slot, *item, nCountOverride);
    ApplyLook(*slot, *item);
    if (IsNamedContainer(nContainer)) AppendBestRefine(*item);
}

SListBoxIconItem::SListBoxIconItem(int nContainer, const ItemInstance* pSlots, int nSlot, int nCellWidth,
                                   int nCellHeight, uint32_t dwCellColor)
    : SListBoxItem("", kWhite, 0, 0, 0, 0, 0, 0xFF535353, 1, kAlignLeft),
      m_sSlotIndex(static_cast<int16_t>(nSlot)),
      m_sContainer(static_cast<int16_t>(nContainer)),
      m_nCellWidth(nCellWidth),
      m_nCellHeight(nCellHeight),
      m_dwCellColor(dwCellColor) {
    // Icon and frame start at size 0 because DrawCell sizes them on each draw. m_bBroken keeps its
    // default of 0 here, so a preview never shows the broken overlay.
    m_nKind = kControlKindIconRow;
    m_pFrame = new SPanel(kFrameImage, 5, -9, 0, 0, dwCellColor, kPanelSpriteType, 1, 0);
    const ItemInstance* slot = SlotOf(pSlots);
    const ItemRecord* item = slot != nullptr ? game_tables::FindItem(slot->wItemId) : nullptr;
    if (item == nullptr) return;
    SetItemName(*item);
    m_sItemId = static_cast<int16_t>(slot->wItemId);
    m_pIcon = NewPicture(kIconImage, 4, -9, 0, 0, dwCellColor);
    UpdateUsable(pSlots);
    ApplyLook(*slot, *item);
}

// The row owns these four children. m_pItem points into an array owned elsewhere and must not be
// deleted here.
SListBoxIconItem::~SListBoxIconItem() {
    DeleteAndNull(&m_pIcon);
    DeleteAndNull(&m_pFrame);
    DeleteAndNull(&m_pRealIcon);
    DeleteAndNull(&m_pCount);
}

// A null array falls back to the own character's array for the container. The length check also
// applies when the caller passes that same array explicitly; for any other array the caller must
// guarantee that the index is in range.
const ItemInstance* SListBoxIconItem::SlotOf(const ItemInstance* pSlots) const {
    if (m_sSlotIndex < 0) return nullptr;
    int length = 0;
    const ItemInstance* own = OwnArray(m_sContainer, &length);
    if (pSlots == nullptr) pSlots = own;
    if (pSlots == nullptr) return nullptr;
    // A window's own array is as long as the window says; the character's arrays are known.
    if (pSlots == own && m_sSlotIndex >= length) return nullptr;
    return &pSlots[m_sSlotIndex];
}

// The buffer is one byte longer than the record's field, which leaves room for a terminator when
// the name fills the field.
void SListBoxIconItem::SetItemName(const ItemRecord& item) {
    char name[sizeof(item.szName) + 1];
    CopyField(name, sizeof(name), item.szName, sizeof(item.szName));
    SetText(name);
}

// The appearance item is used only if its id is set, differs from the slot's own id, the kind is
// not 205 and the record exists. Otherwise the item's own icon is shown.
void SListBoxIconItem::ApplyLook(const ItemInstance& slot, const ItemRecord& item) {
    const ItemRecord* look = nullptr;
    if (slot.wAppearanceId >= 1 && slot.wAppearanceId != slot.wItemId && item.sKind != kKindCharge)
        look = game_tables::FindItem(slot.wAppearanceId);
    if (look == nullptr) {
        SetPictureFrame(m_pIcon, item.sIcon);
        return;
    }
    // The frame moves so that it surrounds the small icon: 16 wide from x 3 against 14 wide from x
    // 4 leaves a border of 1 on each side, and y works the same way. A non-null m_pRealIcon is
    // also what makes DrawCell draw this pair.
    m_pFrame->SetPosition(3, -10);
    DeleteAndNull(&m_pRealIcon);
    m_pRealIcon = NewPicture(kIconImage, 4, -9, kRealIconSize, kRealIconSize);
    SetPictureFrame(m_pRealIcon, item.sIcon);
    SetPictureFrame(m_pIcon, look->sIcon);
}

void SListBoxIconItem::MakeCount(const ItemInstance& slot, const ItemRecord& item, int nCountOverride) {
    char text[32] = {};
    // A trade cell shows the count held in the offer and not the one in the bag slot. It ignores
    // the override and gets no text when the slot is not offered.
    if (m_sContainer == kContainerTradeOffer) {
        ItemInstance offered{};
        if (!OfferedFromSlot(m_sSlotIndex, &offered) || !ShowsStackCount(item)) return;
        const uint32_t count = item_fields::Count(offered, item);
        if (count < 2) return;
        std::snprintf(text, sizeof(text), "%u", count);
    } else {
        const uint32_t count = item_fields::Count(slot, item);
        // The slot's own count decides whether text appears, and the override only replaces the
        // number. A stack of 5 with override 0 shows "0", while a single item with override 3
        // shows nothing, unless a later branch applies.
        if (ShowsStackCount(item) && count >= 2) {
            if (nCountOverride >= 0)
                std::snprintf(text, sizeof(text), "%d", nCountOverride);
            else
                std::snprintf(text, sizeof(text), "%u", count);
        } else if (item.sKind == kKindCharge) {
            std::snprintf(text, sizeof(text), "%u/%u", count, count);
        } else if (m_sContainer == kContainerCountAll) {
            // This container shows a number for counts of 0 and 1 too, and for items that do not
            // stack.
            if (nCountOverride >= 0)
                std::snprintf(text, sizeof(text), "%d", nCountOverride);
            else
                std::snprintf(text, sizeof(text), "%u", count);
        } else {
            return;
        }
    }
    m_pCount = NewCountText(text, kCountY);
}

// Needs m_sItemId to be set already. A negative result keeps the plain name, while 0 is a real
// result and gives "name + 0". The 16 extra bytes hold " + " and the ten digits of the largest
// int.
void SListBoxIconItem::AppendBestRefine(const ItemRecord& item) {
    char name[sizeof(item.szName) + 1];
    CopyField(name, sizeof(name), item.szName, sizeof(item.szName));
    if (item.byField426 != 0 || item_fields::IsFixed(item) || item.sKind == kKindStateWord) return;
    const int best = BASE_FindBestRefinedItem(g_pCharacterRecord, m_sItemId, nullptr);
    if (best < 0) return;
    char text[sizeof(name) + 16];
    std::snprintf(text, sizeof(text), "%s + %d", name, best);
    SetText(text);
}

// The flag is cleared first, so every early return leaves the cell usable. The item kind comes
// from the id stored at construction, but the state is read from the slot as it is now, so a row
// must be rebuilt when its slot receives a different item.
void SListBoxIconItem::UpdateUsable(const ItemInstance* pSlots) {
    m_bUnusable = 0;
    if (pSlots == nullptr) {
        int length = 0;
        if (OwnArray(m_sContainer, &length) == nullptr) return;
    }
    const ItemInstance* slot = SlotOf(pSlots);
    const ItemRecord* item = game_tables::FindItem(m_sItemId);
    if (slot == nullptr || item == nullptr) return;
    const bool fixed = item_fields::IsFixed(*item);
    if (item->sKind == kKindStateWord) {
        if (fixed && (StateWord(*slot) & 0x8000) != 0) m_bUnusable = 1;
    } else if (item->sKind >= kKindFirstMarked && item->sKind <= kKindLastMarked) {
        if (fixed && (slot->byDurability & 1) != 0) m_bUnusable = 1;
    } else if (item->sKind == kKindLevelBounded) {
        // Limits are compared with the stored level plus one, and a limit of 0 means no limit.
        // With 49 stored the level is 50: a required level of 50 passes, 51 marks the cell, and so
        // does a maximum of 49.
        const int level = (g_pCharacterRecord != nullptr ? g_pCharacterRecord->sLevel : 0) + 1;
        if ((item->sReqLevel != 0 && item->sReqLevel > level) ||
            (item->nMaxUseLevel != 0 && item->nMaxUseLevel < level))
            m_bUnusable = 1;
    }
}

// The old text is deleted before the test, so a value below 2 simply clears it. Neither the slot
// nor the item kind is consulted here.
void SListBoxIconItem::SetCount(int n) {
    DeleteAndNull(&m_pCount);
    if (n < 2) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", n);
    m_pCount = NewCountText(text, kSetCountY);
}

void SListBoxIconItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                            int bSelected) {
    float text_x = fParentX + 14;
    // The icon colour is set on each draw, in white as well, because the text colour may change
    // between draws and DrawCell tints the same panel.
    if (IsNamedContainer(m_sContainer)) {
        text_x += kNamedRowShift;
        if (m_pIcon != nullptr) m_pIcon->SetColor(m_Font.dwTextColor == kRed ? kRedRowIcon : kWhite);
    }
    if (m_pFrame != nullptr) m_pFrame->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    if (m_pIcon != nullptr) m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pCount, pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, text_x, fParentY - 2, nLayer, bSelected);
}

void SListBoxIconItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                int nState) {
    // An empty cell draws nothing, not even its frame.
    if (m_pIcon == nullptr) return;
    int16_t w = kIconSize;
    int16_t h = kIconSize;
    uint32_t colour = nState == kCellUnselected ? kUnselectedCell : kWhite;
    // A mark replaces the selection colour and hides the unusable state: an unusable cell marked
    // dark is drawn dark. Red for unusable appears only when no known mark is set.
    switch (m_byMark) {
        case kMarkRed:
            colour = kRed;
            break;
        case kMarkCyan:
            colour = kCyan;
            break;
        case kMarkDark:
            colour = kDark;
            break;
        default:
            if (m_bUnusable) colour = kRed;
            break;
    }
    // The custom size and colour come last and so override selection, marks and the unusable red.
    if (m_nValue != 0) {
        w = ToControlCoord(m_nCellWidth);
        h = ToControlCoord(m_nCellHeight);
        colour = m_dwCellColor;
    }
    m_pIcon->SetSize(w, h);
    m_pIcon->SetColor(colour);
    m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, nState);
    // The small icon takes precedence over the broken overlay, since both use the one frame panel.
    // A cell with neither draws no frame.
    if (m_pRealIcon != nullptr) {
        m_pFrame->SetSize(kRealFrameSize, kRealFrameSize);
        m_pFrame->Draw(pLayers, fParentX, fParentY, nLayer, nState);
        m_pRealIcon->Draw(pLayers, fParentX, fParentY, nLayer, nState);
    } else if (m_bBroken) {
        // From here on the frame is the broken overlay, in the list draw as well.
        m_pFrame->SetImage(kBrokenImage);
        m_pFrame->m_Sprite.nFrame = 0;
        m_pFrame->SetColor(kWhite);
        m_pFrame->SetSize(kIconSize, kIconSize);
        m_pFrame->Draw(pLayers, fParentX, fParentY, nLayer, nState);
    }
    DrawChild(m_pCount, pLayers, fParentX, fParentY, nLayer, nState);
}

// Rows of other types, and a null row, give 0. The byte is read back as signed, so a mark set as
// -1 is stored as 255 and returned as -1.
int GetIconRowMark(SListBoxItem* pRow) {
    auto* icon = dynamic_cast<SListBoxIconItem*>(pRow);
    return icon != nullptr ? static_cast<int8_t>(icon->m_byMark) : 0;
}

// Rows of other types are left alone, and only the low byte of the mark is kept, so 256 would
// clear it.
void SetIconRowMark(SListBoxItem* pRow, int nMark) {
    if (auto* icon = dynamic_cast<SListBoxIconItem*>(pRow)) icon->m_byMark = static_cast<uint8_t>(nMark);
}

// ---- gesture ----

SListBoxEmotionItem::SListBoxEmotionItem(int nGesture)
    : SListBoxItem("", kWhite, 0, 0, 0, 0, 0, 0x77777777, 1, kAlignLeft),
      m_sGesture(static_cast<int16_t>(nGesture)) {
    // The picture is created unconditionally, which is why both draw methods use it without a null
    // test. The gesture number is used directly as the picture's frame.
    m_nKind = kControlKindEmotionRow;
    m_pGesture = NewPicture(kGestureImage, 4, 0, kIconSize, kIconSize);
    SetPictureFrame(m_pGesture, m_sGesture);
}

SListBoxEmotionItem::~SListBoxEmotionItem() {
    DeleteAndNull(&m_pGesture);
}

void SListBoxEmotionItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                               int bSelected) {
    m_pGesture->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}

void SListBoxEmotionItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                   int nState) {
    m_pGesture->Draw(pLayers, fParentX, fParentY, nLayer, nState);
}

// ---- check box line ----

SListBoxCheckItem::SListBoxCheckItem(const char* szText, int nValue, int nState, int16_t x, int16_t y,
                                     int16_t w, int16_t h)
    : SListBoxItem(szText, 0xFFF0F0F0, x, y, w, h, 1, kWhite, 0, kAlignLeft),
      m_sValue(static_cast<int16_t>(nValue)),
      m_sState(static_cast<int16_t>(nState)) {
    // The state doubles as the frame number of the check box image, so any state passed in needs a
    // matching frame.
    m_pCheckBox = NewPicture(kCheckBoxImage, 0, -10, 17, 18);
    SetPictureFrame(m_pCheckBox, m_sState);
}

SListBoxCheckItem::~SListBoxCheckItem() {
    DeleteAndNull(&m_pCheckBox);
}

// State and frame must change together; writing m_sState directly would leave the old box on
// screen.
void SListBoxCheckItem::SetState(int nState) {
    m_sState = static_cast<int16_t>(nState);
    SetPictureFrame(m_pCheckBox, m_sState);
}

void SListBoxCheckItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                             int bSelected) {
    // The box is 17 wide from x 0, so text shifted by 20 clears it by 3.
    m_pCheckBox->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX + 20, fParentY, nLayer, bSelected);
}
