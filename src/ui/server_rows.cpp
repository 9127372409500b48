#include "ui/server_rows.h"

#include <algorithm>
#include <cstdio>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "render/colours.h"
#include "ui/text_rows.h"

namespace {

constexpr int kRowImage = 9;
constexpr int kLoadTextBase = 40;
constexpr uint32_t kLoadColors[3] = {0xFF0CF2EF, 0xFFF2A40C, 0xFFFF0000};

constexpr uint32_t kIconSpriteType = 6;
constexpr int kStateIconImage = 254;
constexpr int kMarkImage = 33;
constexpr int kMarkFrame = 3;

constexpr uint32_t kWorldTextColor = 0x00FFFFAA;
constexpr uint32_t kWorldCountBackground = 0x77777777;

// The marker flag of the current server's entry: such channels are full by their population.
bool MarkedEntry(int nIndex) {
    // With no valid group or index the entry counts as unmarked, and the row falls back to the
    // limits chosen by its state.
    if (g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount) return false;
    if (nIndex < 0 || nIndex >= kServerChannelCount) return false;
    return g_ServerTable[g_nServerGroup][nIndex].nChannel != 0;
}

}  // namespace

SListBoxServerItem::SListBoxServerItem(const char* szText, int nPopulation, int nExtraA, int nExtraB,
                                       int nIndex, uint8_t byAlignment, int nState)
    : SListBoxItem(szText, kWhite, 0, 0, 180, 30, 0, 0, 0, byAlignment),
      m_sIndex(static_cast<int16_t>(nIndex)),
      m_cState(static_cast<int8_t>(nState)) {
    m_bHasBackground = 1;
    m_TextSprite.nImageSet = kRowImage;
    m_BackgroundSprite.nImageSet = kRowImage;

    // The server's figures are 32-bit values of any sign: the sums are taken wide.
    const int64_t population = std::min(nPopulation, kChannelPopulationCap);
    // With population 500, A 100 and B 50, state 0 gives a load of 500, state -2 gives 150 and
    // state -1 gives 350.
    int64_t load;
    if (nState >= 0)
        load = population;
    else if (nState == -2)
        load = static_cast<int64_t>(nExtraA) + nExtraB;
    else
        load = population - nExtraB - nExtraA;
    // Only the stored copy is narrowed to 16 bits; the tests below use the wide value.
    m_sLoad = static_cast<int16_t>(std::clamp<int64_t>(load, INT16_MIN, INT16_MAX));

    // Busy is judged by the population whatever the state. Full is tested afterwards and overrides
    // it.
    if (population > ChannelBusyThreshold) m_byLoadLevel = kLoadBusy;
    bool full;
    if (MarkedEntry(nIndex))
        full = population > ChannelFullLimitSpecial;
    else if (nState == -1 || nState == -3)
        full = load > ChannelFullLimit;
    else
        full = load > static_cast<int64_t>(ChannelCapacity) - ChannelFullLimit;
    if (full) m_byLoadLevel = kLoadFull;

    // The level is an offset into both tables: kLoadFull (2) takes string 42 and the third colour,
    // so strings, colours and levels must keep the same order.
    m_pStatus = new SText(-1, StrDef(kLoadTextBase + m_byLoadLevel), kLoadColors[m_byLoadLevel], 126, 14, 0,
                          0, 0, 0, 3, kAlignLeft);
    m_StateIcon.Init(kIconSpriteType, kStateIconImage, 0, 0, 0, 0, kWhite);
    m_StateIcon.nFrame = nState;
    m_Mark.Init(kIconSpriteType, kMarkImage, 0, 0, 15, 15, kWhite);
    m_Mark.nFrame = kMarkFrame;
    m_IconBack.Init(kIconSpriteType, 0, 0, 0, 0, 0, 0xFF000000);
}

// Draw hands the layers the addresses of these member sprites, so they must be taken out before
// the row's memory goes.
SListBoxServerItem::~SListBoxServerItem() {
    RemoveFromCurrentLayers(m_StateIcon);
    RemoveFromCurrentLayers(m_Mark);
    RemoveFromCurrentLayers(m_IconBack);
    DeleteAndNull(&m_pStatus);
}

void SListBoxServerItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                              int bSelected) {
    const bool marked = m_sMarked != 0;
    if (bSelected == 1) {
        SetLabelColor(*this, marked ? 0xFF77FF77 : 0xFFFFFFFF);
        m_BackgroundSprite.dwColor = 0xAAFFFFFF;
        m_StateIcon.dwColor = 0xFFFFFFFF;
    } else {
        SetLabelColor(*this, marked ? 0xFF88DD88 : 0xFFAAAAAA);
        m_BackgroundSprite.dwColor = 0x44FFFFFF;
        m_StateIcon.dwColor = 0x66FFFFFF;
    }
    // Keep this ahead of the mark: mark_x is computed from m_TextSprite.fX, and the mark's code
    // never adds fParentX itself.
    SText::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);

    float mark_x;
    if (m_byAlignment == kChannelRow) {
        if (m_pStatus != nullptr) m_pStatus->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
        mark_x = m_TextSprite.fX + static_cast<float>(GetTextWidth()) + 4.0f;
    } else {
        mark_x = m_TextSprite.fX - 20.0f;
    }
    if (marked) {
        m_Mark.fX = mark_x;
        m_Mark.fY = fParentY + 8.0f;
        m_Mark.fWidth = 15;
        m_Mark.fHeight = 15;
        AddSpriteToLayer(pLayers, &m_Mark, nLayer);
    }
    // A negative state has no icon. The back covers x 4 to 36 and the icon 5 to 35, which leaves a
    // one-pixel border.
    if (m_cState >= 0) {
        m_IconBack.fX = fParentX + 4.0f;
        m_IconBack.fY = fParentY + 4.0f;
        m_IconBack.fWidth = 32;
        m_IconBack.fHeight = 22;
        AddSpriteToLayer(pLayers, &m_IconBack, nLayer);
        m_StateIcon.fX = fParentX + 5.0f;
        m_StateIcon.fY = fParentY + 5.0f;
        m_StateIcon.fWidth = 30;
        m_StateIcon.fHeight = 20;
        AddSpriteToLayer(pLayers, &m_StateIcon, nLayer);
    }
}

SListWorldItem::SListWorldItem(const char* szText, int nValue, int nCount)
    : SListBoxItem(szText, kWorldTextColor, 0, 0, 180, 16, 0, 0, 3, kAlignCentre),
      m_sServer(static_cast<int16_t>(nValue)),
      m_sCount(static_cast<int16_t>(nCount)) {
    m_nValue = nValue;
    // A count of 0 leaves m_pCount null, which is why SetColor and Draw test it.
    if (nCount != 0) {
        char text[32];
        std::snprintf(text, sizeof(text), " [%d]", nCount);
        m_pCount =
            new SText(-2, text, kWorldTextColor, 140, 0, 40, 16, 0, kWorldCountBackground, 1, kAlignLeft);
    }
}

SListWorldItem::~SListWorldItem() {
    DeleteAndNull(&m_pCount);
}

void SListWorldItem::SetColor(uint32_t dwColor) {
    if (m_pCount != nullptr) m_pCount->SetColor(dwColor);
    SListBoxItem::SetColor(dwColor);
}

void SListWorldItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) {
    if (m_pCount != nullptr) m_pCount->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}
