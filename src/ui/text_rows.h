// The list rows that carry plain or marked-up text, a chat line, a value, an item picture or a tree
// node, and the two chat-room rows. A row owns its child texts and panels outside the control tree:
// it draws them in its own Draw and deletes them with itself.
#pragma once

#include <cstdint>

#include "data/item_instance.h"
#include "ui/slist_box_item.h"
#include "ui/smulticolor_text.h"

class SPanel;

// A text's label colour set as it stands, without the brightness option's darkening.
void SetLabelColor(SText& text, uint32_t dwColor);

// A line with colour mark-up; its runs are drawn, never the raw text (but by the grid's cell draw).
class SListBoxColorItem : public SListBoxItem {
public:
    SListBoxColorItem(const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w, int16_t h,
                      uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment,
                      uint8_t byHighlightMode);

    // Parses the text as mark-up, whatever the highlight mode.
    void SetText(const char* szText) override;
    // Styles 0 to 5, 7 and 8 pick the runs' draw type and font; others only reset the font.
    void SetStyle(int nStyle) override;
    void ParseMarkup(const char* szText);
    // The highlight form; an empty text is one empty run, and a text that starts with "</C>" and has
    // no "<C>" shows whole in the plain colour.
    void SetTextWithHighlight(const char* szText, uint32_t dwColor);

    // The runs only: no background and no selection look.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // The raw text and its background.
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    // The runs, their labels and the source text.
    SMulitColorText m_Markup;
    uint8_t m_byHighlightMode;

private:
    void SetSingleRun(const char* szText, uint32_t dwColor);
};

// A plain line that keeps one value for its owner.
class SListBoxCountItem : public SListBoxItem {
public:
    SListBoxCountItem(const char* szText, int32_t nValue, uint32_t dwColor, int16_t x, int16_t y, int16_t w,
                      int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                      uint8_t byAlignment);

    int32_t m_nCount;
};

// One chat line: the sender (the row's own text) and the message after it; kind 40 with an item
// link whose tooltip a left press opens.
class SListBoxChatItem : public SListBoxItem {
public:
    SListBoxChatItem(const char* szSender, uint32_t dwSenderColor, const char* szMessage,
                     uint32_t dwMessageColor, int16_t x, int16_t y, int16_t w, int16_t h, int bIcon,
                     uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    SListBoxChatItem(const ItemInstance* pItem, const char* szSender, uint32_t dwSenderColor,
                     const char* szMessage, uint32_t dwMessageColor, int16_t x, int16_t y, int16_t w,
                     int16_t h, int bIcon, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                     uint8_t byAlignment);
    ~SListBoxChatItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;

    int32_t m_bIcon;
    SText* m_pMessage = nullptr;
    SPanel* m_pIcon = nullptr;
    ItemInstance* m_pLinkedItem = nullptr;

private:
    void DrawLine(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected);
};

// An item picture cell of a grid box.
class SListBoxImageItem : public SListBoxItem {
public:
    SListBoxImageItem(int16_t sItemId, const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w,
                      int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                      uint8_t byAlignment);
    ~SListBoxImageItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;
    // 0 and 2: plain; 1: lit.
    void SetHighlightMode(int nMode);

    int16_t m_sItemId;
    SControl* m_pChild = nullptr;
    UISprite m_Overlay;

private:
    void PlacePicture(UISprite& sprite, float x, float y, UISpriteLayer* pLayers, int nLayer);
};

inline constexpr int kTreeNode = 1;
inline constexpr int kTreeLeaf = 2;

// A node (with its expand toggle) or a leaf of a two-level tree list.
class SListBoxTreeItem : public SListBoxItem {
public:
    SListBoxTreeItem(const char* szText, int32_t nValue, int32_t nLevel, int16_t x, int16_t y, int16_t w,
                     int16_t h);
    ~SListBoxTreeItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // A node flips on the button's release.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;

    int32_t m_bExpanded = 0;
    int32_t m_bMarked = 0;
    SPanel* m_pToggle = nullptr;
    int32_t m_nLevel;
    int32_t m_nEntry;
};

// A chat room of the room list: number, name, members and a lock. Nothing makes these rows.
class SListBoxChatRoomItem : public SListBoxItem {
public:
    SListBoxChatRoomItem(int nNumber, const char* szName, int nMembers, int nCapacity, int bLocked);
    ~SListBoxChatRoomItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pName = nullptr;
    SText* m_pMembers = nullptr;
    SPanel* m_pLock = nullptr;
    SPanel* m_pBack = nullptr;
};

// A member of a chat room. Nothing makes these rows.
class SListBoxChatMemberItem : public SListBoxItem {
public:
    explicit SListBoxChatMemberItem(const char* szName);
    ~SListBoxChatMemberItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SPanel* m_pBack = nullptr;
};
