// What the in-game scene holds and does for the world's characters and vehicles: the state they
// read and write (the battle, party, minimap and vehicle-deck values, the own character's feedback)
// and the scene's operations they call when a character dies, is picked or leaves. The in-game
// scene's AB layer inherits it and defines the operations; every member keeps its name there. The
// world reaches it through the current scene (CurrentWorldField), null while another scene is
// current.
#pragma once

#include <cstdint>

#include "data/social_records.h"
#include "platform/win/win_types.h"
#include "render/ui_sprite.h"
#include "ui/scene_ids.h"
#include "world/character_feedback_state.h"
#include "world/world_scene_base.h"

class JHuman;
class SControl;

class WorldFieldState : public CharacterFeedbackState {
public:
    // ---- what the scene does for the characters ----
    virtual void ShowMountPanel(int bShow) = 0;
    virtual void ToggleHudButton8242() = 0;
    virtual void RequestNpcAction(JHuman* pHuman) = 0;
    virtual int IsTeamMember(int nCharacterId) = 0;
    virtual void OnDeathTimeNotice() = 0;
    virtual void ForgetEntity(JHuman* pHuman) = 0;
    virtual void CancelTimedAction() = 0;
    virtual void OnMessageBoxOk() = 0;
    virtual void RefreshHpMpText() = 0;
    virtual void UpdateHotKeySkillStates() = 0;
    virtual void StopSkillCast(int bSendStop) = 0;
    virtual int OnOwnDeath() = 0;
    virtual int MayFollowAttack() = 0;
    virtual int UpdateAutoAction() = 0;
    virtual void QueueDeathFlight(JHuman* pAttacker, uint16_t wTargetId, int nUnused) = 0;
    virtual int MessageBoxPurpose() const = 0;
    virtual void SetMessageBoxPurpose(int nPurpose) = 0;
    virtual void SelectTarget(JHuman* pTarget) = 0;
    virtual int GetPlayerRegion() = 0;
    // The route navigator's route ends (nothing without a navigator).
    virtual void StopRoute() = 0;
    // The followed target lets go of the character if it is the one followed.
    virtual void ForgetFollowTarget(JHuman* pHuman) = 0;

    // ---- what the characters read and write ----
    float m_fMoveGoalX = 0;
    float m_fMoveGoalZ = 0;
    int32_t m_nTurnKey[2] = {4, 5};
    float m_fServerPosX = 0;
    float m_fServerPosZ = 0;
    float m_fDeckPosX = 0;
    float m_fDeckPosZ = 0;
    float m_vDeckStep[3] = {};
    int16_t m_sLandNumber = 0;
    // Negative while no event phase runs.
    int8_t m_cEventPhase[2] = {-1, -1};
    // The minimap's zoom (0..2, 1 by default) and its control's absolute position.
    int32_t m_nMinimapZoom = 1;
    int16_t m_sMinimapX = 0;
    int16_t m_sMinimapY = 0;
    // Radar pings set by the marker message: start time (0 none) and ground position.
    struct RadarPing {
        DWORD dwStartTime = 0;
        float fX = 0;
        float fZ = 0;
        UISprite sprite;
    };
    RadarPing m_RadarPings[3];
    // Damage areas of the area message: time word (0 none), half-size and centre.
    struct DamageArea {
        uint32_t dwTime = 0;
        int16_t sHalfSize = 0;
        int16_t sX = 0;
        int16_t sZ = 0;
    };
    DamageArea m_DamageAreas[20];
    // The interface root window (control 8192); null until the interface is built.
    SControl* m_pRootWindow = nullptr;
    // The own character's attack combo field; -1 none.
    int32_t m_nComboState = -1;
    // Boats (move mode 24) keep their own motion while set.
    int32_t m_bBoatFlag = 0;
    // Hides the weapon effects of every character.
    int32_t m_bHideWeaponEffects = 0;
    // 3: the siege mode in which the own death is always handled.
    int32_t m_nSiegeMode = 0;
    int32_t m_bBattleRunning = 0;
    // The battle mode of the battle-state message; -1 until one sets it. Weapon glows are not
    // started in modes 1 to 5.
    int8_t m_cBattleState = -1;
    // The camera's height factor: 0.28 on foot, 0.38 riding.
    float m_fCameraHeightFactor = 0.28f;
    // The four party groups (the first the own party) with the marks of members out of view, and
    // the party member table beside them; the characters' relations, points and places read and
    // write both.
    PartyTable m_PartyTable = {};
    PartyValueEntry m_PartyValues[kPartyGroups][kPartyGroupMembers] = {};
    DWORD m_dwRevivePendingTime = 0;
    int32_t m_bOwnActionFlag = 0;
    int32_t m_bAutoReviveArmed = 0;

protected:
    ~WorldFieldState() = default;
};

// The current scene's in-game part while the current scene is the world scene; null otherwise.
inline WorldFieldState* CurrentWorldField() {
    WorldSceneBase* scene = CurrentSceneBase();
    return scene != nullptr && IsWorldSceneId(scene->m_nSceneID) ? scene->WorldField() : nullptr;
}

// World-scene values the character overlays and colours test (set by the in-game windows, the
// camera modes and the message handlers): the NPC-talk view, the Pran interaction mode, observer
// mode, the zone-event and battle-running flags, the own battle team, the current-nation value
// and the edition flag that shows team monsters' HP bars.
extern int32_t g_bNpcTalkView;
extern int32_t g_nPranInteractionMode;
extern int32_t g_bObserverMode;
extern int32_t g_bZoneEvent;
extern int32_t g_bBattleRunning;
extern int16_t g_sOwnBattleTeam;
extern int32_t g_nCurrentNation;
extern uint8_t g_bTeamHpBars;
// The allied nation of the current server.
extern int16_t g_sAlliedNation;
extern int32_t g_bBattle;
