// What the controls ask of the in-game scene. The scene's layers implement these two interfaces;
// a control reaches them through the current scene and acts on nothing while another scene is
// current, so no control knows the scene's classes.
#pragma once

#include <cstdint>

inline constexpr int kQuestLogBlockBytes = 1452;

class SControl;
class SMessageBox;
class SPanel;

// The answers of the scene's lower layer (every world scene has them).
class IWorldControls {
public:
    // The tooltip of an item a control shows (a grid cell, a list row, a buff mark, a chat line).
    virtual void ShowItemTooltip(SControl* pSource, int nOwnerId, int nExtra, int nSet) = 0;
    // A press on the minimap: the running cast stops, then the map takes the press.
    virtual void PressMinimap(SPanel* pPanel, int x, int y) = 0;
    // The ticker line moves on (the full scene only).
    virtual void ScrollTicker() = 0;
    virtual void WorldNotice(int nText) = 0;
    virtual int CounterSkillCount() const = 0;
    // The title choice box shows the second caption.
    virtual bool TitleChoiceCaption() const = 0;
    virtual int BattleState() const = 0;
    // The playing character's block of the quest log (its tracked quests), kQuestLogBlockBytes long.
    virtual const uint8_t* QuestLogBlock() const = 0;
    // The own character's ground position; false (and nothing written) while there is none.
    virtual bool OwnGroundPosition(float* pX, float* pZ) const = 0;
    virtual void RemoveOwnEffect(int nEffect) = 0;
    // The title conditions of kinds 1 and 2, and the displayed flag of the title last clicked.
    virtual int TitleCondition1() const = 0;
    virtual int TitleCondition2() const = 0;
    virtual void SetTitleClickedDisplayed(uint8_t bDisplayed) = 0;
    virtual SMessageBox* WorldMessageBox() const = 0;
    virtual SControl* WorldControl(int nId) = 0;

protected:
    ~IWorldControls() = default;
};

// The answers of the scene's upper layer: the navigation list's target and the party-matching
// table.
class IWorldGuide {
public:
    virtual int NaviTarget() const = 0;
    virtual void SetNaviTarget(int16_t sEntry) = 0;
    virtual void SetNaviMarker(uint8_t bShown) = 0;
    virtual uint8_t NaviNpcListed() const = 0;
    virtual void SetNaviNpcListed(uint8_t byListed) = 0;
    virtual SControl* NaviWindow() const = 0;
    virtual void PlaceNaviMarker(float x, float z) = 0;
    // Entry `nIndex` of the party-matching table: its name (32 bytes, not always terminated) and
    // its sub-entry count; false for an index outside the table.
    virtual bool PartyMatchRow(int nIndex, const char** pszName, int16_t* pSubEntries) const = 0;

protected:
    ~IWorldGuide() = default;
};

// Which current scenes answer: any scene implementing the interface, only one carrying a world
// scene id (30005 to 30008), or only one carrying the world's own id (30005).
enum class WorldSceneIds { kAny, kWorld, kFieldOnly };

// The current scene's answers, or null while the current scene does not answer.
IWorldControls* CurrentWorldControls(WorldSceneIds eIds = WorldSceneIds::kAny);
IWorldGuide* CurrentWorldGuide(WorldSceneIds eIds = WorldSceneIds::kAny);
