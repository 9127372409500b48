// The tall rows that act on the world when clicked: an entry of the quest navigation list (the
// quest, the distance to its goal, the goal marker on a click) and a title of the title window at
// one of its levels (its abilities, the current and displayed marks, the confirmation on a click).
// Both follow the world scene's state at every draw.
#pragma once

#include <cstdint>

#include "ui/slist_box_item.h"

class SPanel;
class SPanel3;

inline constexpr int kNaviMarkerEffect = 1640;
inline constexpr int kTitleChoicePurpose = 12385;
inline constexpr int kTitleWindowId = 22433;

class SListBoxNaviListItem : public SListBoxItem {
public:
    // Entry `nEntry` (0 to 99) of the navigation table; -1 or an entry without a quest makes an
    // empty row.
    SListBoxNaviListItem(int nEntry, int16_t x, int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                         uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    ~SListBoxNaviListItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // A left release in the world makes the entry the navigation target (or clears it when it is
    // the target) and gives the navigation window the focus. Every message is taken.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;

    SText* m_pLevel = nullptr;
    SText* m_pName = nullptr;
    SText* m_pLine1 = nullptr;
    SText* m_pLine2 = nullptr;
    SPanel* m_pMarker = nullptr;
    UISprite m_Background;
    int16_t m_sEntry;
    uint8_t m_bHighlighted = 0;
    uint8_t m_byQuestState = 0;

private:
    void SetHighlight(bool bHighlighted);
};

class SListBoxTitleListItem : public SListBoxItem {
public:
    // Title `nTitle` (0 to 255) at level `nLevel` (0 to 3); -1 makes an empty row.
    SListBoxTitleListItem(int nTitle, int nLevel, int16_t x, int16_t y, int16_t w, int16_t h,
                          uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                          uint8_t byAlignment);
    ~SListBoxTitleListItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // A left release in the world on an owned title other than the current one asks for the
    // choice in the scene's message box; the title window gets the focus. Every message is taken.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;

    SText* m_pLevel = nullptr;
    SText* m_pName = nullptr;
    SText* m_pLines[3] = {};
    SPanel* m_pMarker = nullptr;
    SPanel3* m_pBack = nullptr;
    UISprite m_Background;
    int16_t m_sTitle;
    int8_t m_cLevel;
    uint8_t m_byState = 0;
    SPanel* m_pDisplayedMarker = nullptr;

private:
    // 0 normal, 1 the current title, 2 owned at this level (as the draw tells them apart).
    int CurrentState() const;
    void Recolor(int nState);
};

// Whether title `nTitle` at level `nLevel` is owned by the own character.
bool IsTitleOwned(int nTitle, int nLevel);
// Whether the title is one of the own character's eleven displayed titles.
bool IsTitleDisplayed(int nTitle);
