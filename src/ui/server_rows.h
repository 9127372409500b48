// The rows of the login scene's lists: a server of the server list, and a channel or channel group
// with its load. The in-game channel list shows the channel rows too.
#pragma once

#include <cstdint>

#include "ui/slist_box_item.h"

// Above this many players a channel counts as busy.
inline constexpr int ChannelBusyThreshold = 200;
// A channel row shows at most this population.
inline constexpr int kChannelPopulationCap = 1800;

// Load levels of a channel row.
inline constexpr uint8_t kLoadNormal = 0;
inline constexpr uint8_t kLoadBusy = 1;
inline constexpr uint8_t kLoadFull = 2;

// Row alignments the login scene gives: channels show their status text, groups do not.
inline constexpr uint8_t kChannelRow = 0;
inline constexpr uint8_t kChannelGroupRow = 1;

class SListBoxServerItem : public SListBoxItem {
public:
    // `nState`: 0 or more is the state icon's frame; -2 loads the row with extra A + B; other
    // negative states load it with population - A - B.
    SListBoxServerItem(const char* szText, int nPopulation, int nExtraA, int nExtraB, int nIndex,
                       uint8_t byAlignment, int nState);
    ~SListBoxServerItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int16_t m_sLoad = 0;
    int16_t m_sIndex;
    uint8_t m_byLoadLevel = kLoadNormal;
    int8_t m_cState;
    // Set by the owner on the remembered entry.
    int16_t m_sMarked = 0;
    SText* m_pStatus = nullptr;
    UISprite m_StateIcon;
    UISprite m_Mark;
    UISprite m_IconBack;
};

// A server of the login scene's server list, with the account's count on it when there is one. It
// starts transparent: the owner fades it in with SetColor.
class SListWorldItem : public SListBoxItem {
public:
    SListWorldItem(const char* szText, int nValue, int nCount);
    ~SListWorldItem() override;

    void SetColor(uint32_t dwColor) override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int16_t m_sServer;
    int16_t m_sCount;
    SText* m_pCount = nullptr;
};
