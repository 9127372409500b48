/*
 * Answers questions and orders from the user interface with the members and methods of the in-game
 * scene. Both classes are bases of a scene layer: a private accessor casts the object to that
 * layer, and an answer then reads a member, writes one or passes the call on. The classes hold no
 * state of their own, so a caller gets the scene's values as they stand at the call.
 */
#include "field/core/world_answers.h"

#include "field/core/field_scene.h"
#include "world/jhuman.h"

// Two constants give the size of the quest log block. The build stops if they part, since
// QuestLogBlock hands out a bare pointer without a length.
static_assert(kQuestLogBlockBytes == kQuestLogBlockSize);

// The cast is not checked at run time, so the object must really be a JFieldSceneAB.
JFieldSceneAB& FieldWorldControls::ControlsScene() {
    return static_cast<JFieldSceneAB&>(*this);
}

const JFieldSceneAB& FieldWorldControls::ControlsScene() const {
    return static_cast<const JFieldSceneAB&>(*this);
}

void FieldWorldControls::ShowItemTooltip(SControl* pSource, int nOwnerId, int nExtra, int nSet) {
    ControlsScene().ShowControlTooltip(pSource, nOwnerId, nExtra, nSet);
}

void FieldWorldControls::PressMinimap(SPanel* pPanel, int x, int y) {
    ControlsScene().StopSkillCast(1);
    ControlsScene().OnMinimapClick(pPanel, x, y);
}

void FieldWorldControls::ScrollTicker() {
    // The ticker belongs to JFieldScene, a class derived from this layer, so the cast is checked
    // and any other scene does nothing.
    if (auto* scene = dynamic_cast<JFieldScene*>(&ControlsScene())) scene->ScrollTickerText();
}

void FieldWorldControls::WorldNotice(int nText) {
    ControlsScene().ShowNoticeText(nText);
}

int FieldWorldControls::CounterSkillCount() const {
    return ControlsScene().m_nCounterSkillCount;
}

bool FieldWorldControls::TitleChoiceCaption() const {
    return ControlsScene().m_bTitleChoiceCaption == 1;
}

int FieldWorldControls::BattleState() const {
    return ControlsScene().m_cBattleState;
}

const uint8_t* FieldWorldControls::QuestLogBlock() const {
    return ControlsScene().m_QuestLog;
}

// False means there is no own character, and the outputs then keep their old values. Either
// pointer may be null when one coordinate is enough.
bool FieldWorldControls::OwnGroundPosition(float* pX, float* pZ) const {
    const JHuman* own = ControlsScene().m_pMyHuman;
    if (own == nullptr) return false;
    if (pX != nullptr) *pX = own->m_fX;
    if (pZ != nullptr) *pZ = own->m_fZ;
    return true;
}

void FieldWorldControls::RemoveOwnEffect(int nEffect) {
    if (JHuman* own = ControlsScene().m_pMyHuman) own->RemoveEffect(nEffect);
}

int FieldWorldControls::TitleCondition1() const {
    return ControlsScene().m_nTitleCondition1;
}

int FieldWorldControls::TitleCondition2() const {
    return ControlsScene().m_byTitleCondition2;
}

void FieldWorldControls::SetTitleClickedDisplayed(uint8_t bDisplayed) {
    ControlsScene().m_bTitleClickedDisplayed = bDisplayed;
}

SMessageBox* FieldWorldControls::WorldMessageBox() const {
    return ControlsScene().m_pMessageBox;
}

SControl* FieldWorldControls::WorldControl(int nId) {
    return ControlsScene().ControlById(nId);
}

JFieldSceneB& FieldWorldGuide::GuideScene() {
    return static_cast<JFieldSceneB&>(*this);
}

const JFieldSceneB& FieldWorldGuide::GuideScene() const {
    return static_cast<const JFieldSceneB&>(*this);
}

int FieldWorldGuide::NaviTarget() const {
    return GuideScene().m_sNaviEntry;
}

void FieldWorldGuide::SetNaviTarget(int16_t sEntry) {
    GuideScene().m_sNaviEntry = sEntry;
}

void FieldWorldGuide::SetNaviMarker(uint8_t bShown) {
    GuideScene().m_bNaviMarker = bShown;
}

uint8_t FieldWorldGuide::NaviNpcListed() const {
    return GuideScene().m_bNaviNpcListed;
}

void FieldWorldGuide::SetNaviNpcListed(uint8_t byListed) {
    GuideScene().m_bNaviNpcListed = byListed;
}

SControl* FieldWorldGuide::NaviWindow() const {
    return GuideScene().m_pNaviWnd;
}

void FieldWorldGuide::PlaceNaviMarker(float x, float z) {
    GuideScene().AddMarkerEffect(x, z);
}

// The name is a pointer into the scene's table, while the sub-entry value is copied. A bad index
// returns false and leaves both outputs untouched; neither pointer may be null.
bool FieldWorldGuide::PartyMatchRow(int nIndex, const char** pszName, int16_t* pSubEntries) const {
    if (nIndex < 0 || nIndex >= kPartyMatchEntries) return false;
    const PartyMatchEntry& entry = GuideScene().m_PartyMatchTable[nIndex];
    *pszName = entry.szName;
    *pSubEntries = entry.sSubEntries;
    return true;
}
