// The skill rows (a skill list line with its level gauge, a trainer line with a learn badge, a card
// of the skill-reset window, a special-skill line), each under the skill's cool-down shade; and the
// relic rows of the relic windows: a relic with its two gauges and a material line with its count.
#pragma once

#include <cstdint>

#include "ui/slist_box_item.h"

class SPanel;
class SProgressBar2;
struct RelicSlotEntry;

// Layouts of the skill row.
inline constexpr uint8_t kSkillListLine = 0;
inline constexpr uint8_t kSkillTrainerLine = 1;
inline constexpr uint8_t kSkillResetNext = 2;
inline constexpr uint8_t kSkillResetLower = 3;
inline constexpr uint8_t kSkillResetHigher = 4;
inline constexpr uint8_t kSkillSpecialLine = 5;

// The two gauge pictures the next list line takes, handed out from 319 and 325 and restarted by a
// line of another list.
extern int32_t g_nSkillCapGaugeImage;
extern int32_t g_nSkillLevelGaugeImage;
extern int32_t g_nSkillGaugeListId;

class SListBoxSkillItem : public SListBoxItem {
public:
    // Skill id -1 makes an empty reset card; list id -1 a list without gauges.
    SListBoxSkillItem(int nSkillId, int nMode, int nListId, int16_t w);
    ~SListBoxSkillItem() override;

    void SetIcon(int nFrame);
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // The icon only, greyed while another cell is selected.
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    int16_t m_sSkillId;
    int16_t m_sLevel = 0;
    int16_t m_sLevelCap = 0;
    int16_t m_sListId;
    uint8_t m_byMode;
    SPanel* m_pEmptyCard = nullptr;
    SPanel* m_pIcon = nullptr;
    SPanel* m_pGaugeFrame = nullptr;
    SPanel* m_pGaugeCap = nullptr;
    SPanel* m_pGaugeLevel = nullptr;
    SText* m_pSideText = nullptr;
    SProgressBar2* m_pShade = nullptr;
    UISprite m_Card;
    SPanel* m_pSidePicture = nullptr;
    SText* m_pCaption = nullptr;

private:
    bool IsCounterSkill() const;
    void DrawShade(UISpriteLayer* pLayers, float x, float y, int nLayer);
    void DrawGauges(UISpriteLayer* pLayers, float x, float y, int nLayer);
};

class SListBoxReliqueItem : public SListBoxItem {
public:
    // The window's relic slot (its stored value is cleared for an inactive relic); `nPoints` the
    // points put into it.
    SListBoxReliqueItem(RelicSlotEntry* pRecord, int nValue, int nPoints, int16_t x, int16_t y);
    ~SListBoxReliqueItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pName = nullptr;
    SText* m_pPointsLabel = nullptr;
    SText* m_pValueLabel = nullptr;
    SText* m_pPoints = nullptr;
    SText* m_pValue = nullptr;
    RelicSlotEntry* m_pRecord;
    int16_t m_sItemId = 0;
    UISprite m_Icon;
    UISprite m_Frame;
    UISprite m_GaugeBack[2];
    UISprite m_GaugeFill[2];
    int32_t m_nPointsShown = 0;
    int32_t m_nPointsRequired = 0;
    int16_t m_sUpgradeIndex = 0;
    int32_t m_nCallerValue;
};

class SListBoxReliqueMaterialItem : public SListBoxItem {
public:
    // The material word: item id in the low 16 bits, the required count in the high 16 bits.
    SListBoxReliqueMaterialItem(uint32_t dwMaterial, int nHeld, int16_t x, int16_t y);
    ~SListBoxReliqueMaterialItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pName = nullptr;
    SText* m_pCount = nullptr;
    uint32_t m_dwMaterial;
    int16_t m_sHeld;
    int16_t m_sItemId;
    UISprite m_Icon;
    UISprite m_Frame;
    UISprite m_GaugeBack;
    UISprite m_GaugeFill;
};
