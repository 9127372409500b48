// The cells of the hot-key bars (a bag item, a special item, a skill, an action or an item by id,
// with its frame, count and the pulsing highlight of the selected cell), the mount skill cell of
// the item information page, the line of the key-binding list, and the names of keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/slist_box_item.h"

class SPanel;

// Hot-key slot kinds.
inline constexpr uint32_t kHotKeyEmpty = 0;
inline constexpr uint32_t kHotKeyBagItem = 1;
inline constexpr uint32_t kHotKeySkill = 2;
inline constexpr uint32_t kHotKeyAction = 4;
inline constexpr uint32_t kHotKeyItem = 6;

// Cell modes: a hot-key bar cell, a Pran quick-bar cell; other values are the large layout without
// a frame.
inline constexpr int16_t kHotKeyBarCell = 0;
inline constexpr int16_t kPranBarCell = 1;

// The name of a hot-key code (low byte a virtual key, high byte the modifier: 0 no key, 1 none,
// 2 Alt, 3 Ctrl, 4 Shift) in the long ("Ctrl+") or the short ("C+") form, cut to the buffer.
// Returns 1 when the key may be bound, 0 when not.
int GetKeyName(uint32_t dwKeyCode, char* szBuffer, int bShort, int nBufferSize);

// The slot word of slot 0..31 of the own bar, read as the bar's cells read it (see below); 0 when
// there is nothing to read.
uint32_t OwnBarWord(int nSlot);

class SListBoxHotKeyItem : public SListBoxItem {
public:
    // Cell `nSlot` of the own bar: slots 0 to 23 from the character record, 24 to 31 from the skill
    // set of the character's name, all 32 from the battle set while it is in use; a slot outside
    // 0..31 reads slot 0. A Pran cell shows the Pran's skill of that slot.
    SListBoxHotKeyItem(int nSlot, int nMode);
    // A small cell of a window's own list: `dwTag` is kept as the slot word.
    SListBoxHotKeyItem(uint32_t dwTag, uint32_t dwKind, uint32_t dwId, int nMode);
    ~SListBoxHotKeyItem() override;

    // Actions and the second special list show a frame the bar picks.
    void SetIcon(int nFrame);

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // State 1 (the selected cell) adds the pulsing highlight.
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    uint32_t m_dwId = 0;
    uint32_t m_dwKind = kHotKeyEmpty;
    int16_t m_sMode;
    int16_t m_sFromSet = 0;
    uint32_t m_dwSlotWord = 0;
    SPanel* m_pIcon = nullptr;
    SPanel* m_pFrame = nullptr;
    SText* m_pCount = nullptr;
    UISprite m_Highlight;

private:
    struct Layout {
        int16_t sSize, sX, sY;
        int16_t sTextX, sTextY;
        int16_t sFrameSize, sFrameX, sFrameY;
    };
    void BuildVisual(int nFamily, const Layout& layout);
    void MakeCount(const char* szText, const Layout& layout, int16_t w, uint8_t byAlignment);
};

class SListBoxMountHotKeyItem : public SListBoxItem {
public:
    SListBoxMountHotKeyItem(int nSkillId, int nFlags);
    ~SListBoxMountHotKeyItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    int16_t m_sSkillId;
    int16_t m_sConstant = 5;
    int16_t m_sFlags;
    SPanel* m_pIcon = nullptr;
    SPanel* m_pFrame = nullptr;
    UISprite m_Highlight;
};

class SListBoxUIHotKeyItem : public SListBoxItem {
public:
    SListBoxUIHotKeyItem(int nAction, uint32_t dwKeyCode, int16_t w, int16_t h);
    ~SListBoxUIHotKeyItem() override;

    // Shows the key of the code; a modifier byte of 0xFF means the action has no key (the code is
    // not stored). Returns 1 for a key that may be bound or no key, 0 for one that may not.
    int SetKey(uint32_t dwKeyCode);
    // A left release shows the prompt while the page waits for a key; every message is taken.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int16_t m_sAction;
    uint32_t m_dwKeyCode = 0;
    SText* m_pActionText = nullptr;
    SText* m_pKeyText = nullptr;
};
