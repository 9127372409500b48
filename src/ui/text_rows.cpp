#include "ui/text_rows.h"

#include <cstdio>
#include <cstring>

#include "render/colours.h"
#include "ui/spanel.h"
#include "ui/world_controls.h"

namespace {

constexpr int kLitStyle = 7;
constexpr int kPlainStyle = 1;
constexpr int kFixedStyle = 3;
// Or-ing this into a colour turns it white and keeps its alpha: 0x80FF0000 becomes 0x800000FF's
// opposite case only in alpha, that is 0x80FFFFFF.
constexpr uint32_t kWhiteChannels = 0x00FFFFFF;
constexpr char kHighlightOpen[] = "<C>";
constexpr char kHighlightClose[] = "</C>";

constexpr int kChatIconImage = 499;
constexpr int kChatTooltipMode = 2;

constexpr uint32_t kPictureSpriteType = 14;
constexpr int kItemIconSet = 5;
constexpr int kPictureOverlayImage = 361;
// White with zero alpha, so the overlay can be added to the layers and still not show.
constexpr uint32_t kOverlayHidden = 0x00FFFFFF;
constexpr uint32_t kPictureDim = 0xAAFFFFFF;

constexpr int kTreeToggleImage = 458;
constexpr uint32_t kTreeBackground = 0xFF535353;
constexpr uint32_t kMarkedLeafColor = 0xFFF1B695;

constexpr uint32_t kFullRoomColor = 0xFF666666;
constexpr int kRoomLockImage = 33;
constexpr int kRoomBackImage = 9;
constexpr uint32_t kRoomBackColor = 0x44FFFFFF;

void DrawChild(SControl* child, UISpriteLayer* pLayers, float x, float y, int nLayer, int nFlag) {
    // Optional children such as the chat icon, the tree toggle and the room lock may be null; the
    // draw methods rely on this test instead of making their own.
    if (child != nullptr) child->Draw(pLayers, x, y, nLayer, nFlag);
}

// A row's own look for a selected or plain draw.
void LightRow(SText& row, bool bLit) {
    // Both styles give draw type 1 and leave the font alone, so the letters look the same; what
    // changes is the background flag, and style 7 also turns the box into a plain one. The flag
    // given to the constructor is lost here.
    row.m_bHasBackground = bLit ? 1 : 0;
    row.SetStyle(bLit ? kLitStyle : kPlainStyle);
}

}  // namespace

void SetLabelColor(SText& text, uint32_t dwColor) {
    // Sets the colour as given, without the brightness darkening of SText::SetColor. Both copies
    // are needed: StoreText renders with the record's colour, while SText::Draw checks the label's
    // alpha to decide whether to add the text.
    text.m_TextSprite.dwColor = dwColor;
    text.m_Font.dwTextColor = dwColor;
}

// ---- SListBoxColorItem ----

SListBoxColorItem::SListBoxColorItem(const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w,
                                     int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor,
                                     int nStyle, uint8_t byAlignment, uint8_t byHighlightMode)
    : SListBoxItem(szText, dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_Markup(nullptr, x, y, w, h, nStyle, byAlignment),
      m_byHighlightMode(byHighlightMode) {
    // The markup member was built without a text, so it is filled here: mode 0 reads colour
    // markup, and other modes go through the highlight rules.
    if (byHighlightMode != 0) {
        SetTextWithHighlight(szText, dwColor);
    } else {
        CopyControlText(m_Markup.m_szSource, szText, kControlTextLimit);
        ParseMarkup(m_Markup.m_szSource);
    }
    // While the base constructor ran, its SetStyle call reached only the plain text version,
    // because the markup did not exist yet. This call passes the style on to the markup.
    SetStyle(nStyle);
}

void SListBoxColorItem::SetText(const char* szText) {
    // Only the markup changes; the row's own caption, which DrawCell shows, keeps its earlier
    // text. The source is parsed as colour markup even if the row was built with a highlight mode.
    CopyControlText(m_Markup.m_szSource, szText, kControlTextLimit);
    ParseMarkup(m_Markup.m_szSource);
}

void SListBoxColorItem::SetStyle(int nStyle) {
    // The row's own text keeps the plain text's styles.
    SText::SetStyle(nStyle);
    switch (nStyle) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
            m_Markup.SetStyle(nStyle);
            return;
        default:
            // Unlike the colour text control, no other style picks a font here.
            m_Markup.m_byStyle = static_cast<uint8_t>(nStyle);
            for (JFont& label : m_Markup.m_Labels) label.nTextStyle = 0;
            return;
    }
}

void SListBoxColorItem::ParseMarkup(const char* szText) {
    m_Markup.ParseMarkup(szText);
}

void SListBoxColorItem::SetSingleRun(const char* szText, uint32_t dwColor) {
    // Puts the whole text in the first run and sets the count to 1, so runs left from an earlier,
    // longer text no longer count. The font style is noted after rendering, so the record matches
    // what the label was rendered with.
    UISprite& run = m_Markup.m_Runs[0];
    CopyControlText(run.szCaption, szText, kControlTextLimit);
    run.dwColor = dwColor;
    m_Markup.m_Labels[0].SetText(run.szCaption, dwColor);
    m_Markup.m_sRenderedFont[0] = m_Markup.m_Labels[0].nTextStyle;
    m_Markup.m_sRunCount = 1;
}

void SListBoxColorItem::SetTextWithHighlight(const char* szText, uint32_t dwColor) {
    const char* text = szText != nullptr ? szText : "";
    // Null and empty texts end up here: the source is cleared too, and one empty run remains
    // rather than none.
    if (text[0] == '\0') {
        m_Markup.m_szSource[0] = '\0';
        SetSingleRun("", dwColor | kWhiteChannels);
        return;
    }
    // Handles a text that begins with the closing tag and has no opening tag anywhere, such as
    // "</C>abc". It becomes one white run with the tag still in it. The size minus 1 leaves out
    // the terminating zero, so just the tag's four characters are compared.
    if (std::strncmp(text, kHighlightClose, sizeof(kHighlightClose) - 1) == 0 &&
        std::strstr(text, kHighlightOpen) == nullptr) {
        CopyControlText(m_Markup.m_szSource, text, kControlTextLimit);
        SetSingleRun(m_Markup.m_szSource, dwColor | kWhiteChannels);
        return;
    }
    m_Markup.SetTextWithHighlight(text, dwColor);
}

void SListBoxColorItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    // The markup has its own rectangle, so the row's is copied before each draw; otherwise a moved
    // or resized row would leave its runs behind. The flag passed on is 0, so a selected row does
    // not force a box through the markup.
    m_Markup.m_sX = m_sX;
    m_Markup.m_sY = m_sY;
    m_Markup.m_sW = m_sW;
    m_Markup.m_sH = m_sH;
    m_Markup.Draw(pLayers, fParentX, fParentY, nLayer, 0);
}

void SListBoxColorItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                 int nState) {
    // Draws the row's own plain caption rather than the coloured runs; state 1 forces the
    // background box.
    SText::Draw(pLayers, fParentX, fParentY, nLayer, nState);
}

// ---- SListBoxCountItem ----

SListBoxCountItem::SListBoxCountItem(const char* szText, int32_t nValue, uint32_t dwColor, int16_t x,
                                     int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                     uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
    : SListBoxItem(szText, dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_nCount(nValue) {}

// ---- SListBoxChatItem ----

SListBoxChatItem::SListBoxChatItem(const char* szSender, uint32_t dwSenderColor, const char* szMessage,
                                   uint32_t dwMessageColor, int16_t x, int16_t y, int16_t w, int16_t h,
                                   int bIcon, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                                   uint8_t byAlignment)
    : SListBoxChatItem(nullptr, szSender, dwSenderColor, szMessage, dwMessageColor, x, y, w, h, bIcon,
                       bHasBackground, dwBackgroundColor, nStyle, byAlignment) {
    m_nKind = kControlKindChatRow;
}

SListBoxChatItem::SListBoxChatItem(const ItemInstance* pItem, const char* szSender, uint32_t dwSenderColor,
                                   const char* szMessage, uint32_t dwMessageColor, int16_t x, int16_t y,
                                   int16_t w, int16_t h, int bIcon, uint8_t bHasBackground,
                                   uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
    : SListBoxItem(szSender, dwSenderColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle,
                   byAlignment),
      m_bIcon(bIcon) {
    m_nKind = kControlKindChatRow;
    // The message gets the same x, y and style as the sender and is shifted only when drawn, in
    // DrawLine.
    m_pMessage = new SText(0, szMessage, dwMessageColor, x, y, w, h, 0, 0, nStyle, byAlignment);
    if (bIcon != 0) m_pIcon = new SPanel(kChatIconImage, 2, -7, 17, 14, kWhite, kPanelSpriteType, 0, 0);
    if (pItem != nullptr) {
        // The row keeps its own copy, so the caller's item may go away first. Only here does the
        // kind become the linked one, which OnMouse needs before it takes a click.
        m_pLinkedItem = new ItemInstance(*pItem);
        m_nKind = kControlKindLinkedChatRow;
    }
}

SListBoxChatItem::~SListBoxChatItem() {
    delete m_pLinkedItem;
    DeleteAndNull(&m_pMessage);
    DeleteAndNull(&m_pIcon);
}

void SListBoxChatItem::DrawLine(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                int bSelected) {
    SText::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    // Moves the message right by the sender's rendered width. With left alignment both have the
    // same inset of 8, so a 60-pixel sender ends at x + 68, just where the message starts.
    DrawChild(m_pMessage, pLayers, fParentX + static_cast<float>(GetTextWidth()), fParentY, nLayer,
              bSelected);
}

void SListBoxChatItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                            int bSelected) {
    if (m_bIcon != 0) DrawChild(m_pIcon, pLayers, fParentX, fParentY, nLayer, bSelected);
    // Rows of style 3 keep their own style and background flag, though a selected one still gets a
    // box through the force flag. DrawCell makes no such exception: it changes the style to 1 or
    // 7, and from then on this line lights the row as well.
    if (m_byStyle != kFixedStyle) LightRow(*this, bSelected == 1);
    DrawLine(pLayers, fParentX, fParentY, nLayer, bSelected);
}

void SListBoxChatItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                int nState) {
    LightRow(*this, nState == 1);
    DrawLine(pLayers, fParentX, fParentY, nLayer, nState);
}

int SListBoxChatItem::OnMouse(int32_t nMessage, int32_t, int32_t, int32_t) {
    // The point is not checked, so the caller must have found this row under the cursor already.
    // Chat rows without a linked item let the message pass.
    if (m_nKind != kControlKindLinkedChatRow || nMessage != kLeftButtonDown) return kMouseNotTaken;
    // Without the item's copy there is nothing to show, but the click is still the row's.
    if (m_pLinkedItem != nullptr) {
        if (IWorldControls* world = CurrentWorldControls())
            world->ShowItemTooltip(this, m_nId, 0, kChatTooltipMode);
    }
    return kMouseTaken;
}

// ---- SListBoxImageItem ----

SListBoxImageItem::SListBoxImageItem(int16_t sItemId, const char* szText, uint32_t dwColor, int16_t x,
                                     int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                                     uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
    : SListBoxItem(szText, dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_sItemId(sItemId) {
    // These lines replace the type and image the base constructor gave the background record, so
    // they must come after it. Neither draw method here uses SText::Draw, so the style is not
    // reapplied over them, and the caption is not drawn.
    m_BackgroundSprite.dwColor = dwBackgroundColor;
    m_BackgroundSprite.nType = kPictureSpriteType;
    m_BackgroundSprite.nImageSet = kItemIconSet;
    SetBackgroundItemIcon(sItemId);
    // The size starts at 0 because PlacePicture sets it from the row at each draw.
    m_Overlay.Init(kPictureSpriteType, kPictureOverlayImage, 0, 0, 0, 0, kOverlayHidden);
    m_Overlay.nFrame = 0;
}

SListBoxImageItem::~SListBoxImageItem() {
    // The base destructor knows only its own two records, so this class must take out the overlay
    // it added.
    RemoveFromCurrentLayers(m_Overlay);
    DeleteAndNull(&m_pChild);
}

void SListBoxImageItem::PlacePicture(UISprite& sprite, float x, float y, UISpriteLayer* pLayers, int nLayer) {
    sprite.fX = x;
    sprite.fY = y;
    sprite.fWidth = m_sW;
    sprite.fHeight = m_sH;
    AddSpriteToLayer(pLayers, &sprite, nLayer);
}

void SListBoxImageItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                             int bSelected) {
    // The row's own y is not added: the grid places its cells.
    PlacePicture(m_BackgroundSprite, static_cast<float>(m_sX) + fParentX, fParentY, pLayers, nLayer);
    // The child is placed from the parent's point alone, without the row's x that the picture
    // gets.
    DrawChild(m_pChild, pLayers, fParentX, fParentY, nLayer, bSelected);
}

void SListBoxImageItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    const float x = static_cast<float>(m_sX) + fParentX;
    const float y = static_cast<float>(m_sY) + fParentY;
    // Here the row's own y does count, unlike in Draw, and the overlay is added as well, even
    // while its colour hides it.
    PlacePicture(m_BackgroundSprite, x, y, pLayers, nLayer);
    PlacePicture(m_Overlay, x, y, pLayers, nLayer);
}

void SListBoxImageItem::SetHighlightMode(int nMode) {
    // Modes 0 and 2 look the same: the picture at alpha 0xAA, about two thirds, with the overlay
    // hidden. Mode 1 shows both in full, and any other number leaves the colours as they are.
    if (nMode == 0 || nMode == 2) {
        m_BackgroundSprite.dwColor = kPictureDim;
        m_Overlay.dwColor = kOverlayHidden;
    } else if (nMode == 1) {
        m_BackgroundSprite.dwColor = kWhite;
        m_Overlay.dwColor = kWhite;
    }
}

// ---- SListBoxTreeItem ----

SListBoxTreeItem::SListBoxTreeItem(const char* szText, int32_t nValue, int32_t nLevel, int16_t x, int16_t y,
                                   int16_t w, int16_t h)
    : SListBoxItem(szText, kWhite, x, y, w, h, 0, kTreeBackground, kPlainStyle, kAlignLeftNarrow),
      m_nLevel(nLevel),
      m_nEntry(nValue) {
    m_nKind = kControlKindTreeRow;
    // Only nodes get a toggle; leaves keep a null one. At x -17 and 15 wide, it ends 2 pixels left
    // of the row's box: for a row at 20 it covers 3 to 18.
    if (nLevel == kTreeNode)
        m_pToggle = new SPanel(kTreeToggleImage, -17, 0, 15, 16, kWhite, kPanelSpriteType, 0, 0);
}

SListBoxTreeItem::~SListBoxTreeItem() {
    DeleteAndNull(&m_pToggle);
}

void SListBoxTreeItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                            int bSelected) {
    // The colour is chosen again at each draw, so a changed mark shows on the next frame. Nodes
    // keep the colour they have.
    if (m_nLevel == kTreeLeaf) SetLabelColor(*this, m_bMarked != 0 ? kMarkedLeafColor : kWhite);
    SText::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pToggle, pLayers, fParentX + static_cast<float>(m_sX), fParentY + static_cast<float>(m_sY),
              nLayer, bSelected);
}

int SListBoxTreeItem::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    // The toggle flips on release anywhere the caller sends it, as the point is not checked here.
    // Only the flag and the panel's frame change, 1 for expanded and 0 for folded; the base
    // handler then decides whether the message is taken.
    if (nMessage == kLeftButtonUp && m_nLevel == kTreeNode) {
        m_bExpanded = m_bExpanded != 0 ? 0 : 1;
        if (m_pToggle != nullptr) static_cast<SPanel*>(m_pToggle)->SetFrame(m_bExpanded != 0 ? 1 : 0);
    }
    return SListBoxItem::OnMouse(nMessage, wParam, x, y);
}

// ---- SListBoxChatRoomItem, SListBoxChatMemberItem ----

SListBoxChatRoomItem::SListBoxChatRoomItem(int nNumber, const char* szName, int nMembers, int nCapacity,
                                           int bLocked)
    : SListBoxItem("", kWhite, 0, 0, 240, 20, 0, 0, kPlainStyle, kAlignLeft) {
    // The colour is settled once, when the row is built: 8 of 8 members gives grey, 7 of 8 white.
    // Later changes to the room do not reach this row by themselves.
    const uint32_t color = nMembers >= nCapacity ? kFullRoomColor : kWhite;
    char text[kControlTextLimit + 1];
    // Numbers are padded to three digits but not cut: 7 gives "No.007" and 1234 gives "No.1234".
    // SetText copies the result, so the buffer can be reused for the member count below.
    std::snprintf(text, sizeof(text), "No.%03d", nNumber);
    SText::SetText(text);
    SetLabelColor(*this, color);
    // The columns fill the 240-pixel row side by side: the name from 56 to 176, the count from 176
    // to 220 and the lock from 222 to 237. A change to one width means moving its neighbours.
    m_pName = new SText(0, szName, color, 56, 0, 120, 20, 0, 0, kPlainStyle, kAlignLeft);
    std::snprintf(text, sizeof(text), "%d/%d", nMembers, nCapacity);
    m_pMembers = new SText(0, text, color, 176, 0, 44, 20, 0, 0, kPlainStyle, kAlignCentre);
    if (bLocked != 0) m_pLock = new SPanel(kRoomLockImage, 222, 2, 15, 15, kWhite, kPanelSpriteType, 0, 0);
    m_pBack = new SPanel(kRoomBackImage, 0, 0, 240, 20, kRoomBackColor, kPanelSpriteType, 0, 0);
}

SListBoxChatRoomItem::~SListBoxChatRoomItem() {
    DeleteAndNull(&m_pName);
    DeleteAndNull(&m_pMembers);
    DeleteAndNull(&m_pLock);
    DeleteAndNull(&m_pBack);
}

void SListBoxChatRoomItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                int bSelected) {
    // The back panel is added before the texts that belong on it. The children are placed from the
    // parent's point and not from the row's x and y, which start at 0, so moving the row itself
    // would shift only its number.
    DrawChild(m_pBack, pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pName, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pMembers, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pLock, pLayers, fParentX, fParentY, nLayer, bSelected);
}

SListBoxChatMemberItem::SListBoxChatMemberItem(const char* szName)
    : SListBoxItem(szName, kWhite, 0, 0, 160, 20, 0, 0, kPlainStyle, kAlignLeft) {
    // The panel has the same 160 by 20 size as the row, so the two must be changed together.
    m_pBack = new SPanel(kRoomBackImage, 0, 0, 160, 20, kRoomBackColor, kPanelSpriteType, 0, 0);
}

SListBoxChatMemberItem::~SListBoxChatMemberItem() {
    DeleteAndNull(&m_pBack);
}

void SListBoxChatMemberItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                  int bSelected) {
    // As in the room row, the back panel goes in first and follows the parent's point only.
    DrawChild(m_pBack, pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}
