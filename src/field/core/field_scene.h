// The in-game scene as the application frame, the scene manager, the window procedure and the
// message road reach it: the scene for state 30005, the flags they read and the actions they ask
// for. The in-game subsystems build the layers of the scene on these declarations.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"
#include "scene/jscene.h"

// The message-box purpose whose confirmed action closes the client.
inline constexpr int kPurposeExitGame = 12806;

class CMSGBox;
class JHuman;
class ModelPreviewList;
class SListBox;
class SPanel;
class SText;

class JFieldSceneAB : public JScene {
public:
    JFieldSceneAB();
    // Releases and deletes the model-preview list when one is set.
    ~JFieldSceneAB() override;

    // The preview window and the developer commands reach the model previews through these; each
    // does nothing (0, false) while the scene has no preview list.
    int AddModelPreview(JHuman* pModel, int nWidth, int nHeight, int nPreset);
    void RotateModelPreview(int nId, float fAngle);
    bool RemoveModelPreview(int nId);

    // Runs the confirmed action of the scene message box's purpose.
    virtual void OnMessageBoxOk();
    // Writes the tracked quests; run before the client closes.
    virtual void SaveQuestLog();
    // Closes the premium-shop window and the embedded browser.
    virtual void ClosePremiumShop();

    // The hot-key dispatcher: matches the key with the current modifier against the hot-key
    // table; 1 when it consumed the key.
    virtual int ProcessHotKey(int nKey);
    // Takes key-downs instead of the dispatcher while the number-entry page is active; its result
    // is not used.
    virtual int OnNumberEntryKey(int nKey);
    // The key capture of the hot-key settings window; 1 when it took the key.
    virtual int OnHotKeyCapture(int nKey, int nModifier);
    // Toggles the head-up display's auto-run check button.
    virtual void ToggleHudButton8242();

    // What a cut-scene asks of the world scene; the in-game subsystems give them their effect.
    virtual void BeginCinematic() {}
    virtual void EndCinematic() {}
    virtual void StartDialogue(int /*nDialogue*/) {}
    virtual void ShowDialogueStep() {}
    virtual void UpdateHotKeySkillStates() {}
    // The party members in view are marked for the cut-scene or released.
    virtual void MarkPartyForCutScene() {}
    virtual void ReleasePartyFromCutScene() {}
    // What the interface's panels ask of the world scene: a click on a draggable window outside
    // its handle stops the own skill cast in progress, and is offered to the route navigator's
    // minimap handler (which acts only for the minimap control). Seams: the combat and navigation
    // subsystems give them their effect.
    virtual void StopSkillCast(int /*bNotify*/) {}
    virtual void OnMinimapClick(SPanel* /*pPanel*/, int /*x*/, int /*y*/) {}
    // Fills the main tooltip panel for a grid cell's item or a list row, by its kind, with the id
    // of the grid or list that holds it. Seam: the in-game windows build the tooltips.
    virtual void ShowControlTooltip(SControl* /*pSource*/, int /*nControlId*/, int /*a*/, int /*b*/) {}

    // Set by the in-game windows when the next close is to ask the player first.
    int32_t m_bPendingExit = 0;
    // While non-zero a close of the window is ignored.
    DWORD m_dwCloseDelayTime = 0;
    int32_t m_nMessageBoxPurpose = 0;
    // 1: the third button of the title confirmation (purpose 12385) offers the other choice.
    int32_t m_bTitleChoiceCaption = 0;
    int32_t m_bPremiumShopShown = 0;

    // Full-screen input windows (the key settings and one more): while either is shown, key-downs
    // are dropped.
    SControl* m_pInputWindows[2] = {};
    // The key settings' capture marks (a row waiting for a key, a clash to confirm); -1 none.
    int16_t m_sHotKeyCaptureMarks[2] = {-1, -1};
    // The chat input field: Enter there does not reach the scene as a key-down.
    SControl* m_pChatInput = nullptr;
    // Set while the number-entry page takes the key-downs.
    int32_t m_bNumberEntryPage = 0;
    // Game time from which the middle button may toggle auto-run again.
    DWORD m_dwNextAutoRunToggle = 0;

    // The scripted dialogue: its state (0 or 40 while none runs), and the dialogue a cut-scene
    // step starts later with the game time it starts at.
    int32_t m_nDialogueState = 0;
    int32_t m_nPendingDialogue = 0;
    DWORD m_dwPendingDialogueTime = 0;
    int32_t m_bCinematicPanelShown = 0;

    // The model previews; nothing in the client fills it.
    ModelPreviewList* m_pModelPreviews = nullptr;

    // What the scene base reads of the world's interface (the in-game windows set them; each may be
    // null): the system-message list, the event-notice panel (control 20774) with its two lines
    // (20775, 20776), the game time it was filled at and its colour, the amount dialog's purpose,
    // the request-box manager, and the world and region map pictures after whose records the
    // interface pass draws their markers.
    SListBox* m_pSystemMessageList = nullptr;
    SControl* m_pEventNoticePanel = nullptr;
    SText* m_pEventNoticeLines[2] = {};
    DWORD m_dwEventNoticeTime = 0;
    uint32_t m_dwEventNoticeColor = 0;
    int32_t m_nAmountPurpose = 0;
    CMSGBox* m_pMsgBox = nullptr;
    SPanel* m_pWorldMapPicture = nullptr;
    SPanel* m_pRegionMapPicture = nullptr;
    // The markers drawn right after the world map's picture and the current target's marker drawn
    // right after the region map's picture. Seams: the in-game windows draw them.
    virtual void DrawWorldMapMarkers() {}
    virtual void DrawWorldMapTarget() {}

    // What the character container reads and asks of the world scene. Seams: the in-game
    // subsystems fill the values and give the operations their effect.
    // Sends the service request (0x301A) for an NPC whose label was clicked.
    virtual void RequestNpcAction(JHuman* /*pHuman*/) {}
    // Drops the scene's references to a character being removed.
    virtual void ForgetEntity(JHuman* pHuman) {
        if (m_pSelectedTarget == pHuman) m_pSelectedTarget = nullptr;
        if (m_pPickedHuman == pHuman) m_pPickedHuman = nullptr;
    }
    JHuman* m_pSelectedTarget = nullptr;
    int16_t m_sLandNumber = 0;
    // Negative while no event phase runs.
    int8_t m_cEventPhase[2] = {-1, -1};
    // The minimap's zoom (0..2) and its control's absolute position.
    int32_t m_nMinimapZoom = 0;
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
    // What the characters ask of the world scene. Seams: the in-game subsystems give them their
    // effect.
    // 1 when the id is a member of the scene's first four team records.
    virtual int IsTeamMember(int /*nCharacterId*/) { return 0; }
    // The own character died.
    virtual void OnOwnDeath() {}
    // The automatic action step; 1 when it took over the own character's next motion.
    virtual int UpdateAutoAction() { return 0; }
    // 1 when the own character's next attack may follow the one ending.
    virtual int MayFollowAttack() { return 1; }
    // Opens (1) or closes (0) the mount panel.
    virtual void ShowMountPanel(int /*bShow*/) {}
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
};

class JFieldScene : public JFieldSceneAB {
public:
    JFieldScene();

    int OnControlEvent(int nControlId, int nEventCode) override;
    // Advances the in-game ticker by one line; the ticker texts call it each time their scroll
    // reaches their height. Seam: the in-game windows give it its effect.
    virtual void ScrollTickerText() {}
};

// World-scene values the character overlays and colours test (set by the in-game windows, the
// camera modes and the message handlers): the NPC-talk view, the Pran interaction mode, observer
// mode, the minimap size factor, the zone-event and battle-running flags, the own battle team,
// the current-nation value and the edition flag that shows team monsters' HP bars.
extern int32_t g_bNpcTalkView;
extern int32_t g_nPranInteractionMode;
extern int32_t g_bObserverMode;
extern float g_fMinimapScale;
extern int32_t g_bZoneEvent;
extern int32_t g_bBattleRunning;
extern int16_t g_sOwnBattleTeam;
extern int32_t g_nCurrentNation;
extern uint8_t g_bTeamHpBars;
// The allied nation of the current server.
extern int16_t g_sAlliedNation;

// Set while the client moves to another server; losing the game connection then keeps the scene.
extern int32_t g_bMovingServer;
// Cleared by a cinematic camera action and set again at its end; the banner shows only while set.
extern int32_t g_bInterfaceShown;
