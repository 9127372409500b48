// The rows of the battle-room windows: a room of the room list, a member slot of a room, a member
// of a running battle's party and a line of the result table.
#pragma once

#include <cstdint>

#include "ui/slist_box_item.h"

class SPanel;
struct BattleMemberEntry;
struct BattlePartyMember;
struct BattleResultEntry;
struct BattleRoomEntry;

// Players per side of a room of this kind and size code.
int BattleRoomSideSize(int nKind, int nSizeCode);

class SListBoxBFRoomItem : public SListBoxItem {
public:
    SListBoxBFRoomItem(const BattleRoomEntry* pEntries, int nIndex);
    ~SListBoxBFRoomItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int32_t m_nIndex;
    SPanel* m_pBack = nullptr;
    SText* m_pTitle = nullptr;
    SText* m_pNumber = nullptr;
    SText* m_pKind = nullptr;
    SText* m_pSideA = nullptr;
    SText* m_pSideB = nullptr;
    SText* m_pState = nullptr;
    SText* m_pLabelA = nullptr;
    SText* m_pLabelB = nullptr;
    UISprite m_SidePicture;
    UISprite m_StateMark;
    UISprite m_Lock;
    const BattleRoomEntry* m_pEntries;
    // The column at 647 first, then the one at 706; the mark at 634 first, then the one at 693.
    SText* m_pOptions[2] = {};
    UISprite m_OptionMarks[2];
};

class SListBoxBFMemberItem : public SListBoxItem {
public:
    SListBoxBFMemberItem(const BattleMemberEntry* pEntries, int nIndex, uint32_t dwNameColor,
                         uint8_t bAlternate);
    ~SListBoxBFMemberItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int32_t m_nIndex;
    UISprite m_ClassIcon;
    SPanel* m_pPanel = nullptr;
    SText* m_pName = nullptr;
    const BattleMemberEntry* m_pEntries;
    uint8_t m_bAlternate;

private:
    bool Occupied() const;
};

class SListBoxBFPartyItem : public SListBoxItem {
public:
    SListBoxBFPartyItem(const BattlePartyMember* pMember, int nMode, int nBackgroundFrame, int16_t x,
                        int16_t y, int16_t w, int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor,
                        int nStyle, uint8_t byAlignment);
    ~SListBoxBFPartyItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer*, float, float, int, int) override {}
    // Takes every message.
    int OnMouse(int32_t, int32_t, int32_t, int32_t) override { return kMouseTaken; }

    const BattlePartyMember* m_pMember;
    int32_t m_nMemberId = 0;
    int32_t m_nMode;
    int32_t m_nBackgroundFrame;
    SText* m_pLevel = nullptr;
    UISprite m_ClassIcon;
    UISprite m_Badge;
    SText* m_pNumber = nullptr;
    UISprite m_HpBar;
    UISprite m_MpBar;
};

class SListBoxBFResultItem : public SListBoxItem {
public:
    SListBoxBFResultItem(const BattleResultEntry* pEntries, int nIndex, int nPlace, uint32_t dwNameColor,
                         int nMode);
    ~SListBoxBFResultItem() override;

    // Never shows a selection.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int32_t m_nIndex;
    SText* m_pName = nullptr;
    SText* m_pLevel = nullptr;
    SText* m_pScores = nullptr;
    SText* m_pKindName = nullptr;
    const BattleResultEntry* m_pEntries;
    SText* m_pWin = nullptr;
    SText* m_pFirstScore = nullptr;
};
