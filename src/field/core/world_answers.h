// The in-game scene's answers to the controls: the lower layer answers what every world scene
// knows, the upper layer the navigation target and the party-matching table.
#pragma once

#include "ui/world_controls.h"

// Forward declarations are enough because only references are named here; the casts need the
// complete classes and sit in the source file.
class JFieldSceneAB;
class JFieldSceneB;

// Meant only as a base of JFieldSceneAB: the accessors cast this object to that class, so an
// instance of another type would break the methods.
class FieldWorldControls : public IWorldControls {
public:
    void ShowItemTooltip(SControl* pSource, int nOwnerId, int nExtra, int nSet) override;
    void PressMinimap(SPanel* pPanel, int x, int y) override;
    void ScrollTicker() override;
    void WorldNotice(int nText) override;
    int CounterSkillCount() const override;
    bool TitleChoiceCaption() const override;
    int BattleState() const override;
    const uint8_t* QuestLogBlock() const override;
    bool OwnGroundPosition(float* pX, float* pZ) const override;
    void RemoveOwnEffect(int nEffect) override;
    int TitleCondition1() const override;
    int TitleCondition2() const override;
    void SetTitleClickedDisplayed(uint8_t bDisplayed) override;
    SMessageBox* WorldMessageBox() const override;
    SControl* WorldControl(int nId) override;

private:
    // Two overloads, so that the const answers reach the scene without casting const away.
    JFieldSceneAB& ControlsScene();
    const JFieldSceneAB& ControlsScene() const;
};

// Works in the same way for the upper layer, with JFieldSceneB as the target of the cast.
class FieldWorldGuide : public IWorldGuide {
public:
    int NaviTarget() const override;
    void SetNaviTarget(int16_t sEntry) override;
    void SetNaviMarker(uint8_t bShown) override;
    uint8_t NaviNpcListed() const override;
    void SetNaviNpcListed(uint8_t byListed) override;
    SControl* NaviWindow() const override;
    void PlaceNaviMarker(float x, float z) override;
    bool PartyMatchRow(int nIndex, const char** pszName, int16_t* pSubEntries) const override;

private:
    JFieldSceneB& GuideScene();
    const JFieldSceneB& GuideScene() const;
};
