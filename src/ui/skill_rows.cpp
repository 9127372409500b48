#include "ui/skill_rows.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "data/item_record.h"
#include "data/relic_records.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/trade_entries.h"
#include "render/colours.h"
#include "ui/control_host.h"
#include "ui/row_parts.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/world_controls.h"

int32_t g_nSkillCapGaugeImage = 319;
int32_t g_nSkillLevelGaugeImage = 325;
// Row list ids are 16 bits wide, so this start value matches none of them and the first list line
// made sets both counters.
int32_t g_nSkillGaugeListId = INT32_MIN;

namespace {

constexpr uint32_t kRowText = 0xFFCCCCCC;
constexpr uint32_t kShadeColor = 0xAA000000;
constexpr uint32_t kUnselectedCell = 0xFFAAAAAA;
constexpr uint32_t kIdleCaption = 0xAA888888;
constexpr int kSkillImage = 6;
constexpr int kCardImage = 331;
constexpr int kGaugeFrameImage = 318;
constexpr int kFirstCapGauge = 319;
constexpr int kFirstLevelGauge = 325;
// The seventh line's pictures: later lines share them rather than take other interface images.
constexpr int kLastCapGauge = 325;
constexpr int kLastLevelGauge = 331;
constexpr int kGaugeSpriteType = 14;
constexpr int16_t kGaugeHeight = 9;
// One level is 13 pixels wide, so the highest cap of 16 levels fills the frame exactly: 16 * 13 =
// 208.
constexpr int kGaugeStep = 13;
constexpr int16_t kGaugeFullWidth = 208;
constexpr int kLevelCapLimit = 16;
constexpr int kCounterAbility = 337;
constexpr int kCounterFull = 800;
// Cool-downs are shared by groups of 16 ids, and the groups repeat every 960 ids, which makes 60
// groups. Ids 1 and 961 both fall in group 0.
constexpr int kSkillsPerFamily = 960;
constexpr int kSkillsPerGroup = 16;
constexpr int kLevelText = 58;
constexpr int kCounterText = 1828;
constexpr int kLearnFirstText = 140;
constexpr int kLearnMoreText = 141;
constexpr int kCaptionText = 1395;

// Saturates rather than wraps: 40000 from a table becomes 32767, where a plain cast would make it
// negative.
int16_t ToInt16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

int CounterSkillCount() {
    const IWorldControls* world = CurrentWorldControls();
    return world != nullptr ? world->CounterSkillCount() : 0;
}

// A gauge picture of its own width: the image's first frame and the panel take it.
void SizeGauge(SPanel* pGauge, int64_t llWidth) {
    const int16_t w = ToControlCoord(std::max<int64_t>(llWidth, 0));
    pGauge->SetImageSize(w, kGaugeHeight);
    pGauge->SetSize(w, kGaugeHeight);
}

// Frame, cap and level gauge are all made at the same spot, 55, 30 in the row, so they lie on one
// another and DrawGauges must keep their order.
SPanel* NewGauge(int nImage, int16_t w) {
    auto* gauge = new SPanel(nImage, 55, 30, w, kGaugeHeight, kWhite, kGaugeSpriteType, 0, 0);
    return gauge;
}

}  // namespace

// ---- skill ----

SListBoxSkillItem::SListBoxSkillItem(int nSkillId, int nMode, int nListId, int16_t w)
    : SListBoxItem("", kRowText, 0, 14, 0, 0, 0, 0x77777777, 1, kAlignLeft),
      m_sSkillId(static_cast<int16_t>(nSkillId)),
      m_sListId(static_cast<int16_t>(nListId)),
      m_byMode(static_cast<uint8_t>(nMode)) {
    m_nKind = kControlKindSkillRow;
    // The card starts with image -1, which Draw takes as no card; the reset layouts with a known
    // skill give it an image.
    m_Card.Init(kPanelSpriteType, -1, 0, 0, 58, 73, kWhite);
    m_pShade = new SProgressBar2(0, -1, 43, 43, kShadeColor);
    const SkillRecord* skill = game_tables::FindSkill(m_sSkillId);
    // An unknown id leaves level and cap at 0, and the layouts below have to cope with a null
    // record.
    if (skill != nullptr) {
        m_sLevel = ToInt16(skill->nLevel);
        // A maximum above 16 counts as 16, which keeps the cap gauge within its frame.
        m_sLevelCap = ToInt16(std::min(skill->nMaxLevel, kLevelCapLimit));
    }
    char text[kControlTextLimit + 1];

    // The three reset layouts have the values 2 to 4, so a range test picks them, and Draw makes
    // the same test. They return early and get no side text or gauges.
    if (m_byMode >= kSkillResetNext && m_byMode <= kSkillResetHigher) {
        if (skill == nullptr) {
            m_pEmptyCard = NewPicture(kCardImage, -2, -10, 58, 73);
            return;
        }
        // For a skill at level 5 the card shows 4 in the lower layout and 6 in the higher one;
        // both keep the skill's own picture.
        int level = m_sLevel;
        int icon = skill->nField0;
        if (m_byMode == kSkillResetLower) {
            level = m_sLevel - 1;
        } else if (m_byMode == kSkillResetHigher) {
            level = m_sLevel + 1;
        } else {
            // The card of the next level: its level less one and its picture.
            const SkillRecord* next = game_tables::FindSkill(m_sSkillId + 1);
            // When id + 1 is not in the table the skill's own record is used. A next record of
            // level 6 shows 5; with no next record, a skill of level 10 shows 9.
            const SkillRecord& shown = next != nullptr ? *next : *skill;
            level = shown.nLevel - 1;
            icon = shown.nField0;
        }
        m_pIcon = NewPicture(kSkillImage, 8, 1, 39, 39);
        SetPictureFrame(m_pIcon, icon);
        std::snprintf(text, sizeof(text), "%d", level);
        SetText(text);
        SetPosition(16, 50);
        m_Card.nImageSet = kCardImage;
        return;
    }

    if (skill != nullptr) {
        CopyField(text, sizeof(text), skill->szName, sizeof(skill->szName));
        SetText(text);
        m_pIcon = NewPicture(kSkillImage, 4, 0, 42, 42);
        SetPictureFrame(m_pIcon, skill->nField0);
    }
    // Wide rows have the side text near the right edge on the first line, narrow ones further in
    // and 20 pixels lower: a width of 250 gives 224, 0 and a width of 150 gives 84, 20.
    const int16_t side_x = ToControlCoord(w >= 200 ? w - 26 : w - 66);
    const int16_t side_y = w >= 200 ? 0 : 20;
    switch (m_byMode) {
        case kSkillTrainerLine:
            // Level 1 counts as learning the skill for the first time and gets its own badge text;
            // other levels, also the 0 of an unknown id, get the second text.
            m_pSideText = new SText(130, StrDef(m_sLevel == 1 ? kLearnFirstText : kLearnMoreText), kRowText,
                                    side_x, side_y, 60, 20, 1, kWhite, 1, kAlignCentre);
            break;
        case kSkillSpecialLine:
            std::snprintf(text, sizeof(text), "%s : %d", StrDef(kLevelText), m_sLevel);
            m_pSideText = new SText(0, text, kRowText, 47, 15, 60, 20, 0, 0, 1, kAlignLeft);
            m_pSidePicture = NewPicture(35, 230, 1, 38, 38);
            m_pSidePicture->SetImage(308);
            // The caption is for a known skill whose first passive ability is 0; otherwise
            // m_pCaption stays null and Draw leaves it out.
            if (skill != nullptr && skill->nPassiveAbility[0] == 0)
                m_pCaption = new SText(273, StrDef(kCaptionText), kWhite, 160, 11, 60, 20, 1, kIdleCaption, 1,
                                       kAlignLeft);
            break;
        default: {
            // A row of another list restarts both picture counters, so the rows of one list have
            // to be made in a run to be numbered through.
            if (m_sListId != g_nSkillGaugeListId) {
                g_nSkillCapGaugeImage = kFirstCapGauge;
                g_nSkillLevelGaugeImage = kFirstLevelGauge;
                g_nSkillGaugeListId = m_sListId;
            }
            if (IsCounterSkill())
                std::snprintf(text, sizeof(text), "%s : %d/%d", StrDef(kCounterText), CounterSkillCount(),
                              kCounterFull);
            else
                std::snprintf(text, sizeof(text), "%s : %d", StrDef(kLevelText), m_sLevel);
            m_pSideText = new SText(0, text, kRowText, side_x, side_y, 60, 20, 0, 0, 1, kAlignRight);
            // The gauges are made whatever the list id is, but Draw shows them just for ids from 0
            // up.
            m_pGaugeFrame = NewGauge(kGaugeFrameImage, kGaugeFullWidth);
            // Seven lines get pictures of their own, caps 319 to 325 and levels 325 to 331. The
            // eighth line finds the counters at 326 and 332 and is held to 325 and 331.
            m_pGaugeCap = NewGauge(std::min(g_nSkillCapGaugeImage, kLastCapGauge), kGaugeFullWidth);
            m_pGaugeLevel = NewGauge(std::min(g_nSkillLevelGaugeImage, kLastLevelGauge), kGaugeFullWidth);
            // The counters stop one past the last picture, so a long list cannot push them on
            // without end.
            g_nSkillCapGaugeImage = std::min(g_nSkillCapGaugeImage + 1, kLastCapGauge + 1);
            g_nSkillLevelGaugeImage = std::min(g_nSkillLevelGaugeImage + 1, kLastLevelGauge + 1);
            break;
        }
    }
}

// m_Card is part of the row itself, so its sprite must leave the layers before the row's memory
// goes.
SListBoxSkillItem::~SListBoxSkillItem() {
    RemoveFromCurrentLayers(m_Card);
    DeleteAndNull(&m_pEmptyCard);
    DeleteAndNull(&m_pIcon);
    DeleteAndNull(&m_pGaugeFrame);
    DeleteAndNull(&m_pGaugeCap);
    DeleteAndNull(&m_pGaugeLevel);
    DeleteAndNull(&m_pSideText);
    DeleteAndNull(&m_pShade);
    DeleteAndNull(&m_pSidePicture);
    DeleteAndNull(&m_pCaption);
}

bool SListBoxSkillItem::IsCounterSkill() const {
    const SkillRecord* skill = game_tables::FindSkill(m_sSkillId);
    return skill != nullptr && skill->nBuffAbility[0] == kCounterAbility;
}

void SListBoxSkillItem::SetIcon(int nFrame) {
    SetPictureFrame(m_pIcon, nFrame);
}

void SListBoxSkillItem::DrawShade(UISpriteLayer* pLayers, float x, float y, int nLayer) {
    // Only a skill has a cool-down: an empty card or an unknown id would show group 0's.
    const SkillCooldownDisplay* cooldowns = ControlApplication().SkillCooldowns();
    if (cooldowns == nullptr || game_tables::FindSkill(m_sSkillId) == nullptr) return;
    const int group = ((m_sSkillId - 1) % kSkillsPerFamily) / kSkillsPerGroup;
    if (group < 0 || group >= kCooldownGroupCount) return;
    const CooldownShadeEntry& entry = cooldowns->Groups[group];
    m_pShade->m_fFraction = entry.fFraction;
    if (entry.fFraction <= 0) return;
    char text[sizeof(entry.szText) + 1];
    CopyField(text, sizeof(text), entry.szText, sizeof(entry.szText));
    if (std::strcmp(m_pShade->GetSprite()->szCaption, text) != 0) m_pShade->SetText(text);
    m_pShade->Draw(pLayers, x, y, nLayer, 0);
}

void SListBoxSkillItem::DrawGauges(UISpriteLayer* pLayers, float x, float y, int nLayer) {
    // The three gauges are made together, so testing the frame covers the other two.
    if (m_pGaugeFrame == nullptr) return;
    if (IsCounterSkill()) {
        SizeGauge(m_pGaugeCap, kGaugeFullWidth);
        // Turns a count from 0 to 800 into 1 to 16 steps: 0 gives 800 / 800 = 1, 400 gives 6800 /
        // 800 = 8 and 800 gives 12800 / 800 = 16, the full 208 pixels. The product is 64 bits wide
        // so a large count cannot overflow.
        const int64_t steps = (static_cast<int64_t>(CounterSkillCount()) * 15 + kCounterFull) / kCounterFull;
        SizeGauge(m_pGaugeLevel, steps * kGaugeStep);
    } else {
        // A skill at level 4 with a cap of 10 has a cap gauge of 130 pixels and a level gauge of
        // 52.
        SizeGauge(m_pGaugeCap, static_cast<int64_t>(m_sLevelCap) * kGaugeStep);
        SizeGauge(m_pGaugeLevel, static_cast<int64_t>(m_sLevel) * kGaugeStep);
    }
    m_pGaugeFrame->Draw(pLayers, x, y, nLayer, 0);
    m_pGaugeCap->Draw(pLayers, x, y, nLayer, 0);
    m_pGaugeLevel->Draw(pLayers, x, y, nLayer, 0);
}

// Reset cards have a drawing path of their own that ends early. For the other layouts most
// children are tested for null first, since the constructor made just those its mode needs.
void SListBoxSkillItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                             int bSelected) {
    DrawShade(pLayers, fParentX, fParentY, nLayer);
    if (m_byMode >= kSkillResetNext && m_byMode <= kSkillResetHigher) {
        if (m_pEmptyCard != nullptr) m_pEmptyCard->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
        if (m_Card.nImageSet >= 0) PlaceSprite(pLayers, m_Card, fParentX - 2, fParentY - 10, 58, 73, nLayer);
        if (m_pIcon != nullptr) m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
        SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
        return;
    }
    if (m_pSidePicture != nullptr) m_pSidePicture->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    if (m_pCaption != nullptr) {
        m_pCaption->SetBackgroundColor(bSelected == 1 ? kWhite : kIdleCaption);
        m_pCaption->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    }
    if (m_pIcon != nullptr) m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    if (m_sListId >= 0) DrawGauges(pLayers, fParentX, fParentY, nLayer);
    DrawChild(m_pSideText, pLayers, fParentX, fParentY, nLayer, bSelected);
    // Text normally starts at 47, right of the icon, which ends at 4 + 42 = 46. A side text at x
    // 32, which a row 98 wide gets from 98 - 66, moves it to 43.
    const float text_x = m_pSideText != nullptr && m_pSideText->m_sX == 32 ? 43 : 47;
    SListBoxItem::Draw(pLayers, fParentX + text_x, fParentY, nLayer, bSelected);
}

void SListBoxSkillItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                 int nState) {
    if (m_pIcon == nullptr) return;
    // The size is forced to 42 because the reset layouts make the icon 39 wide. The colour is set
    // in both cases because the panel keeps the last one.
    m_pIcon->SetSize(42, 42);
    m_pIcon->SetColor(nState == kCellUnselected ? kUnselectedCell : kWhite);
    m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, nState);
}

// ---- relic ----

namespace {

constexpr uint32_t kRelicTitle = 0xFFFFAA00;
constexpr uint32_t kRelicRowText = 0xFFFFBBFF;
constexpr uint32_t kRelicText = 0xFFF0F0F0;
constexpr int kItemImage = 5;
constexpr int kRelicBackImage = 283;
constexpr int kRelicFrameImage = 103;
constexpr int kGaugeBackImage = 282;
constexpr int kGaugeFillImage = 284;
constexpr int kDefaultRelic = 5790;
constexpr int kPointsLabelText = 1033;
constexpr int kValueLabelText = 1034;
constexpr float kRelicGaugeWidth = 110;
constexpr float kMaterialGaugeWidth = 170;

SText* NewRelicText(const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w, int16_t h,
                    uint8_t byAlignment) {
    return new SText(0, szText, dwColor, x, y, w, h, 0, 0, 2, byAlignment);
}

// The part of a gauge a value fills: value of max (both as at least 0 and 1) of the full width.
float GaugeWidth(int64_t llValue, int64_t llMax, float fFull) {
    llMax = std::max<int64_t>(llMax, 1);
    // Limiting the value first means that too many points fill the gauge and no more. With a
    // maximum of 0, taken as 1, a value above 0 fills it whole.
    llValue = std::clamp<int64_t>(llValue, 0, llMax);
    // Multiplying before dividing keeps the precision: 30 of 120 on a width of 110 is 3300 / 120 =
    // 27, in whole pixels.
    return static_cast<float>(llValue * static_cast<int64_t>(fFull) / llMax);
}

void ItemName(char* szOut, size_t nSize, int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    if (item == nullptr) {
        szOut[0] = '\0';
        return;
    }
    CopyField(szOut, nSize, item->szName, sizeof(item->szName));
}

}  // namespace

SListBoxReliqueItem::SListBoxReliqueItem(RelicSlotEntry* pRecord, int nValue, int nPoints, int16_t x,
                                         int16_t y)
    : SListBoxItem("", kRelicTitle, x, y, 274, 63, 1, 0x77777777, 0, kAlignCentre),
      m_pRecord(pRecord),
      m_nCallerValue(nValue) {
    SetColor(kRelicRowText);
    m_nKind = kControlKindRelicRow;
    m_BackgroundSprite.nImageSet = kRelicBackImage;
    m_BackgroundSprite.nFrame = 0;
    m_BackgroundSprite.dwColor = kWhite;
    m_Frame.Init(kPanelSpriteType, kRelicFrameImage, 0, 0, 46, 46, kWhite);
    m_Icon.Init(kPanelSpriteType, -1, 0, 0, 42, 42, kWhite);
    for (int k = 0; k < 2; ++k) {
        m_GaugeBack[k].Init(kPanelSpriteType, kGaugeBackImage, 0, 0, 114, 24, kWhite);
        m_GaugeFill[k].Init(kPanelSpriteType, kGaugeFillImage, 0, 0, 0, 11, kWhite);
        // Both fills use one image, and the frame number picks the picture for the upper or the
        // lower gauge. Their width is 0 here and worked out in Draw.
        m_GaugeFill[k].nFrame = k;
    }
    // Without a record the row is just its background and frame, as Draw stops at a null record
    // before the gauges.
    if (pRecord == nullptr) return;
    // An empty slot shows the default relic's icon.
    m_sItemId = pRecord->bHasRelic != 0 ? pRecord->sItemId : static_cast<int16_t>(kDefaultRelic);
    // The upgrade row is found by the record's own item id; a miss falls back to row 0, so the
    // index never goes negative.
    m_sUpgradeIndex = static_cast<int16_t>(std::max(game_tables::FindRuRowById(pRecord->sItemId), 0));
    if (const ItemRecord* item = game_tables::FindItem(m_sItemId); item != nullptr && m_sItemId != 0) {
        m_Icon.nImageSet = kItemImage;
        m_Icon.nFrame = std::max<int>(item->sIcon, 0);
    }
    // An empty slot gets no texts, and Draw leaves early on the same test, so it does not reach
    // their null pointers.
    if (pRecord->bHasRelic == 0) return;

    const RelicUpgradeRow& upgrade = g_RelicUpgrade[m_sUpgradeIndex];
    int required = 0;
    for (int16_t points : upgrade.sCount) required += points;
    m_nPointsRequired = std::max(required, 0);
    m_nPointsShown = std::max(std::min(nPoints, m_nPointsRequired), 0);
    // This must come before the texts are made, so that an inactive relic reads 0 in both lines.
    // It writes to the caller's record, not to a copy.
    if (pRecord->bActive == 0) {
        m_nPointsShown = 0;
        pRecord->nStoredValue = 0;
    }
    char text[kControlTextLimit + 1];
    ItemName(text, sizeof(text), m_sItemId);
    m_pName = NewRelicText(text, kRelicTitle, 48, 7, 120, 13, kAlignLeft);
    m_pPointsLabel = NewRelicText(StrDef(kPointsLabelText), kRelicText, 48, 24, 40, 13, kAlignLeft);
    m_pValueLabel = NewRelicText(StrDef(kValueLabelText), kRelicText, 48, 42, 40, 13, kAlignLeft);
    std::snprintf(text, sizeof(text), "%d / %d", m_nPointsShown, m_nPointsRequired);
    m_pPoints = NewRelicText(text, kRelicText, 80, 24, 110, 13, kAlignCentre);
    // The numbers become text once, here, while Draw reads the stored value from the record again
    // for the gauge.
    std::snprintf(text, sizeof(text), "%d / %d", pRecord->nStoredValue, upgrade.nRequirement);
    m_pValue = NewRelicText(text, kRelicText, 80, 42, 110, 13, kAlignCentre);
}

// The record is not deleted: it stays with the caller and must outlive the row, since Draw reads
// it.
SListBoxReliqueItem::~SListBoxReliqueItem() {
    for (UISprite* sprite :
         {&m_Icon, &m_Frame, &m_GaugeBack[0], &m_GaugeBack[1], &m_GaugeFill[0], &m_GaugeFill[1]})
        RemoveFromCurrentLayers(*sprite);
    for (SText** text : {&m_pName, &m_pPointsLabel, &m_pValueLabel, &m_pPoints, &m_pValue})
        DeleteAndNull(text);
}

void SListBoxReliqueItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    const float x = fParentX;
    const float y = fParentY;
    PlaceSprite(pLayers, m_BackgroundSprite, x + 1, y + 1, m_sW, m_sH, nLayer);
    PlaceSprite(pLayers, m_Frame, x + 10, y + 10, 46, 46, nLayer);
    if (m_Icon.nImageSet >= 0) PlaceSprite(pLayers, m_Icon, x + 13, y + 13, 42, 42, nLayer);
    if (m_pRecord == nullptr || m_pRecord->bHasRelic == 0 || m_sItemId == 0) return;
    if (m_pRecord->nStoredValue < 0) m_pRecord->nStoredValue = 0;
    const RelicUpgradeRow& upgrade = g_RelicUpgrade[m_sUpgradeIndex];
    // The back is 114 wide and the fill starts 2 pixels in, so a full fill of 110 leaves 2 at each
    // side. The second gauge repeats this 18 pixels lower.
    PlaceSprite(pLayers, m_GaugeBack[0], x + 79, y + 25, 114, 24, nLayer);
    PlaceSprite(pLayers, m_GaugeFill[0], x + 81, y + 26,
                GaugeWidth(m_nPointsShown, m_nPointsRequired, kRelicGaugeWidth), 11, nLayer);
    PlaceSprite(pLayers, m_GaugeBack[1], x + 79, y + 43, 114, 24, nLayer);
    PlaceSprite(pLayers, m_GaugeFill[1], x + 81, y + 44,
                GaugeWidth(m_pRecord->nStoredValue, upgrade.nRequirement, kRelicGaugeWidth), 11, nLayer);
    for (SText* text : {m_pName, m_pPointsLabel, m_pValueLabel, m_pPoints, m_pValue})
        DrawChild(text, pLayers, x, y, nLayer, 0);
}

// ---- relic material ----

SListBoxReliqueMaterialItem::SListBoxReliqueMaterialItem(uint32_t dwMaterial, int nHeld, int16_t x, int16_t y)
    : SListBoxItem("", kRelicTitle, x, y, 245, 50, 1, 0x77777777, 0, kAlignCentre),
      m_dwMaterial(dwMaterial),
      m_sHeld(static_cast<int16_t>(nHeld)),
      m_sItemId(static_cast<int16_t>(dwMaterial & 0xFFFF)) {
    SetColor(kRelicRowText);
    char text[kControlTextLimit + 1];
    ItemName(text, sizeof(text), m_sItemId);
    m_pName = NewRelicText(text, kRelicText, 54, 11, 100, 12, kAlignLeft);
    // For the word 0x00050064 the item id is 100 and the shift gives the 5 pieces needed. The word
    // is unsigned, so a count from 32768 up does not turn negative.
    std::snprintf(text, sizeof(text), "%d / %u", m_sHeld, dwMaterial >> 16);
    m_pCount = NewRelicText(text, kRelicText, 60, 28, 170, 13, kAlignCentre);
    m_BackgroundSprite.nImageSet = kRelicBackImage;
    m_BackgroundSprite.nFrame = 0;
    m_BackgroundSprite.dwColor = kWhite;
    const ItemRecord* item = game_tables::FindItem(m_sItemId);
    // An unknown item gets image -1 and so no icon in Draw; its name is empty as well.
    m_Icon.Init(kPanelSpriteType, item != nullptr ? kItemImage : -1, 0, 0, 38, 38, kWhite);
    m_Icon.nFrame = item != nullptr ? std::max<int>(item->sIcon, 0) : 0;
    m_Frame.Init(kPanelSpriteType, kRelicFrameImage, 0, 0, 42, 42, kWhite);
    m_GaugeBack.Init(kPanelSpriteType, kGaugeBackImage, 0, 0, 174, 24, kWhite);
    m_GaugeFill.Init(kPanelSpriteType, kGaugeFillImage, 0, 0, 0, 11, kWhite);
}

SListBoxReliqueMaterialItem::~SListBoxReliqueMaterialItem() {
    for (UISprite* sprite : {&m_Icon, &m_Frame, &m_GaugeBack, &m_GaugeFill}) RemoveFromCurrentLayers(*sprite);
    DeleteAndNull(&m_pName);
    DeleteAndNull(&m_pCount);
}

void SListBoxReliqueMaterialItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                       int) {
    const float x = fParentX;
    // The whole row is drawn 10 pixels higher than the parent asks, and the offsets below count
    // from this raised y.
    const float y = fParentY - 10;
    if (m_sHeld < 0) m_sHeld = 0;
    PlaceSprite(pLayers, m_BackgroundSprite, x, y + 1, static_cast<float>(m_sW - 2), m_sH, nLayer);
    PlaceSprite(pLayers, m_Frame, x + 9, y + 3, 42, 42, nLayer);
    if (m_Icon.nImageSet >= 0) PlaceSprite(pLayers, m_Icon, x + 12, y + 6, 38, 38, nLayer);
    PlaceSprite(pLayers, m_GaugeBack, x + 58, y + 29, 174, 24, nLayer);
    // Holding 3 of 5 fills 3 * 170 / 5 = 102 pixels; holding more than needed stays at 170.
    PlaceSprite(pLayers, m_GaugeFill, x + 60, y + 30,
                GaugeWidth(m_sHeld, m_dwMaterial >> 16, kMaterialGaugeWidth), 11, nLayer);
    DrawChild(m_pName, pLayers, x, y, nLayer, 0);
    DrawChild(m_pCount, pLayers, x, y, nLayer, 0);
}
