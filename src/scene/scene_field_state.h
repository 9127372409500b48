// What the in-game scene holds and does for the scene layer: the state the scene base and the
// request boxes read and write (the world's interface parts, the amount dialog, the request boxes'
// inputs) and the operations the boxes' answers call. The in-game scene's AB layer inherits it and
// defines the operations; every member keeps its name there. The scene layer reaches it through
// JScene::SceneField(), null while another scene is current.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class CMSGBox;
class SControl;
class SListBox;
class SPanel;
class SText;

// Set while the client moves to another server; losing the game connection then keeps the scene.
extern int32_t g_bMovingServer;

// The in-game scene's state of what the request boxes read and ask of the world scene.
struct RequestBoxState {
    // ---- what the request boxes read and ask of the world scene ----
    // The openers fill these before they open a box; the boxes read them when the player answers.
    struct RequestBoxInputs {
        // The five-per-page list of request types 3 and 4 (and the rows of 18197), and its page.
        int16_t sListIds[100] = {};
        int32_t nListPage = 0;
        // Type 2 is refused while this is below 1.
        int32_t nPending2 = 0;
        // The key-binding page's pending target and source slots (255 none) and its page (0..4).
        int32_t nHotKeyTarget = 255;
        int32_t nHotKeySource = 255;
        int32_t nKeyPage = 0;
        // The text of 18216 and 19235, the name of 17492 (and of 24945's line), values of 18354,
        // 20798, 27029, 28697, 28813 and 28849/28991.
        char szText[120] = {};
        char szName[32] = {};
        uint8_t byNameValue = 0;
        int16_t sValues[6] = {};
        uint8_t byValues[6] = {};
        int16_t sInfoValues[2] = {};
        uint8_t byDigits[4] = {};
        int32_t nWorldState = 0;
        uint8_t bySlot = 0;
        // The zone number and the state byte the code boxes test; 12049's restricted skill mode.
        int32_t nZoneNumber = 0;
        int8_t cStateByte = -1;
        // The window that asked (hidden by the answers that close it); none when null.
        SControl* pAsker = nullptr;
    };
    RequestBoxInputs m_RequestInputs;
    // What the answers leave: the time an answer was noted and the revival flag of 18645.
    DWORD m_dwRequestAnswerTime = 0;
    int32_t m_bRevivalAccepted = 0;
};

class SceneFieldState : public RequestBoxState {
public:
    // ---- what the scene base reads of the world's interface ----
    // The in-game windows set them; each may be null: the system-message list, the event-notice
    // panel (control 20774) with its two lines (20775, 20776), the game time it was filled at and
    // its colour, the request-box manager, and the world and region map pictures after whose
    // records the interface pass draws their markers.
    SListBox* m_pSystemMessageList = nullptr;
    SControl* m_pEventNoticePanel = nullptr;
    SText* m_pEventNoticeLines[2] = {};
    DWORD m_dwEventNoticeTime = 0;
    uint32_t m_dwEventNoticeColor = 0;
    CMSGBox* m_pMsgBox = nullptr;
    SPanel* m_pWorldMapPicture = nullptr;
    SPanel* m_pZoneMapPicture = nullptr;
    // The amount dialog: its purpose (0 closed; a paste into its box is refused for some), two
    // arguments by purpose and the largest count the maximum button writes.
    struct AmountDialogState {
        int32_t nPurpose = 0;
        int32_t nArg1 = 0;
        int32_t nArg2 = 0;
        int32_t nMaximum = 0;
    };
    AmountDialogState m_AmountDialog;
    // The move to another server's countdown start (0 while none runs); the code boxes refuse
    // while it runs.
    DWORD m_dwServerMoveStart = 0;
    // The key settings' capture marks (a row waiting for a key, a clash to confirm); -1 none.
    int16_t m_sHotKeyCaptureMarks[2] = {-1, -1};

    // ---- what the scene base and the request boxes' answers ask of the world scene ----
    virtual void DrawWorldMapMarkers() = 0;
    virtual void DrawZoneMapMarkers() = 0;
    virtual void ShowNoticeText(int nText) = 0;
    virtual int CheckActionAllowed(int nUnused, bool bQuiet) = 0;
    virtual int CheckChannelEntry(int nChannel) = 0;
    virtual int IsRestrictedSkill(int nSkillId, int bShowNotice) = 0;
    virtual void SendRequest3063(int nValue) = 0;
    virtual void ClearInventoryMarks(int nKeep) = 0;
    virtual int RefreshInventorySlot(int nSlot, int nFlag) = 0;
    virtual int CloseAllWindows() = 0;
    virtual int CloseAllAndReset() = 0;
    virtual int OnEscapeKey() = 0;
    virtual int StartTimedAction(int nType, int nDuration, int nValue1, int nValue2) = 0;
    virtual void FinishAnswerPanel(const char* szText) = 0;
    virtual void RefreshPartyMatchMembers() = 0;
    virtual void UpdateHotKeyCaption(int nSlot) = 0;
    virtual int SetKeyBindingRow(int nRow, uint16_t wCode) = 0;
    virtual void OnRequest13085Third() = 0;
    // The five- or ten-slot combination window (request 28849 or 28991) starts the 3000 ms wait of
    // its progress bar at the game time `dwNow`.
    virtual void StartCombineCountdown(int nRequestType, DWORD dwNow) = 0;

protected:
    ~SceneFieldState() = default;
};
