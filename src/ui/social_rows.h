// The rows of the social windows: a party member with bars and buffs, a member of the instance
// window, a party-matching room or member, a guild member, a friend, a blocked player, a mail and
// a ranking entry. Each shows an entry of a record its window keeps.
#pragma once

#include <cstdint>
#include <map>

#include "ui/slist_box_item.h"

class SPanel;
struct FriendEntry;
struct GuildMemberEntry;
struct MailEntry;
struct PartyGroupRecord;
struct PartyMatchMember;
struct PartyMatchRoom;

inline constexpr int kPartyBuffSlots = 60;

class SListBoxPartyItem : public SListBoxItem {
public:
    SListBoxPartyItem(PartyGroupRecord* pGroup, std::map<int16_t, int32_t>* pNumbers, int nMode, int nMember,
                      const int16_t* pMemberFlags, int16_t x, int16_t y, int16_t w, int16_t h,
                      uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    ~SListBoxPartyItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;
    // Shows the tooltip of the buff under the point; takes every message.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    // Grey while the member is flagged; else the bars' colours and the leader's text colour.
    void UpdateStateColor();
    // The window fills the buff slots: id, icon frame (0 none) and frame colour (0 none).
    void SetBuff(int nSlot, int16_t sBuffId, int nIconFrame, uint32_t dwFrameColor);

    SText* m_pLevel = nullptr;
    PartyGroupRecord* m_pGroup;
    int16_t m_sMember;
    const int16_t* m_pMemberFlags;
    UISprite m_ClassIcon;
    UISprite m_LeaderMark;
    UISprite m_HpBar;
    UISprite m_MpBar;
    UISprite m_BuffIcons[kPartyBuffSlots];
    UISprite m_BuffFrames[kPartyBuffSlots];
    int16_t m_sBuffIds[kPartyBuffSlots] = {};
    std::map<int16_t, int32_t>* m_pNumbers;
    int32_t m_nMode;
    UISprite m_Badge;
    SText* m_pNumber = nullptr;

private:
    bool Flagged() const;
    bool IsLeader() const;
    int32_t Number() const;
};

class SListBoxDimensionalItem : public SListBoxItem {
public:
    SListBoxDimensionalItem(PartyGroupRecord* pGroup, int nMember, int16_t x, int16_t y, int16_t w, int16_t h,
                            uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                            uint8_t byAlignment);
    ~SListBoxDimensionalItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pName = nullptr;
    SText* m_pClass = nullptr;
    SText* m_pLevel = nullptr;
    PartyGroupRecord* m_pGroup;
    int16_t m_sMember;
};

class SListBoxPMATCHItem : public SListBoxItem {
public:
    // A room of the room list.
    SListBoxPMATCHItem(const PartyMatchRoom* pRoom, int nUnused, int16_t x, int16_t y, int16_t w, int16_t h,
                       uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    // A member of a room.
    SListBoxPMATCHItem(const PartyMatchMember* pMember, int bLeader, int nUnused, int16_t x, int16_t y,
                       int16_t w, int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                       uint8_t byAlignment);
    ~SListBoxPMATCHItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pTexts[5] = {};
    int16_t m_sRoom = 0;
    uint8_t m_byCategory = 0;
    uint8_t m_byEntry = 0;
    uint8_t m_byLevelBand = 0;
    uint8_t m_byMembers = 0;
    UISprite m_LeaderMark;
    // The room record, or the member's name and level.
    uint8_t m_Record[24] = {};
};

class SListBoxGuildItem : public SListBoxItem {
public:
    SListBoxGuildItem(GuildMemberEntry* pEntries, int nIndex);
    ~SListBoxGuildItem() override;

    // Reads the member's entry again.
    void Refresh() override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int16_t m_sIndex;
    int16_t m_sRank = 0;
    SText* m_pLevel = nullptr;
    SText* m_pRank = nullptr;
    SText* m_pClass = nullptr;
    SText* m_pContribution = nullptr;
    GuildMemberEntry* m_pEntries;
    UISprite m_OfficerBar;

private:
    void Fill();
};

class SListBoxBuddyItem : public SListBoxItem {
public:
    // Index -1 and -2 are the two summary rows (with the count), 0..49 a friend.
    SListBoxBuddyItem(const FriendEntry* pEntries, int nIndex, int nCount);
    ~SListBoxBuddyItem() override;

    void SetBuddy(const FriendEntry* pEntries, int nIndex, int nCount);
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    UISprite m_ClassIcon;
    SText* m_pLevel = nullptr;
    int32_t m_nIndex = 0;
};

class SListBoxBlockListItem : public SListBoxItem {
public:
    SListBoxBlockListItem(int nIndex, int16_t x, int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                          uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    ~SListBoxBlockListItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pDate = nullptr;
    int16_t m_sIndex;
    UISprite m_RemoveMark;
};

class SListBoxMailItem : public SListBoxItem {
public:
    SListBoxMailItem();
    ~SListBoxMailItem() override;

    void SetMail(const MailEntry* pEntries, int nIndex);
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pSubLine = nullptr;
    SPanel* m_pAttachment = nullptr;
};

class SListBoxGiveRankingItem : public SListBoxItem {
public:
    SListBoxGiveRankingItem(const char* szName, int nValue, int nRank, int16_t x, int16_t y, int16_t w,
                            int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                            uint8_t byAlignment);
    ~SListBoxGiveRankingItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pRankName = nullptr;
    SText* m_pValue = nullptr;
    int32_t m_nValue;
    char m_szName[16] = {};
    int16_t m_sRank;
};
