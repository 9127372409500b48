// The login scene (state 30002): a piece of the world drawn behind the interface through a camera
// path, the server list, the sign-in form with the login server (second connection), the channel
// groups and channels fetched over HTTP, and the game login with the chosen game server (main
// connection). When the game server accepts, the scene switches to character selection.
#pragma once

#include <cstdint>

#include "data/web_requests.h"
#include "platform/win/win_types.h"
#include "scene/jscene.h"

class SPanel;
class SButton;
class SText;
class SEditableText;
class SListBox;
class SControl;

// Control ids of the login layout.
enum LoginControl : int {
    kLoginForm = 17,
    kLoginAccount = 20,
    kLoginPassword = 21,
    kLoginSignIn = 23,
    kLoginExit = 24,
    kLoginWebPage = 25,
    kLoginRemember = 26,
    kLoginBackdrop = 27,
    kLoginLogo = 28,
    kLoginTopBar = 29,
    kLoginBottomBar = 30,
    kLoginBack = 31,
    kLoginCornerA = 35,
    kLoginCornerB = 36,
    kLoginServerPanel = 37,
    kLoginServerList = 38,
    kLoginServerCaption = 39,
    kLoginChannelList = 40,
    kLoginButton41 = 41,
    kLoginReplay = 42,
    kLoginChannelPanel = 43,
    kLoginGroupPanel = 46,
    kLoginGroupList = 49,
    kLoginGroupButton = 50,
    kLoginChannelButton = 51,
    kLoginBlurOverlay = 52,
    kLoginDomainCaption = 53,
    kLoginDomainChosen = 54,
    kLoginDomainToggle = 55,
    kLoginDomainList = 56,
    kLoginDomainPanel = 57,
    kLoginEdition3Button = 58,
    kLoginKeypad = 81,
    kLoginKeypadCaption = 83,
    kLoginKeypadMask = 87,
    kLoginKeypadShuffle = 88,
    kLoginKeypadDigit0 = 96,
    kLoginKeypadCode0 = 107,
    kLoginKeypadBack = 111,
    kLoginKeypadOk = 112,
    kLoginKeypadClose = 113,
    kLoginEditionText = 25552,
    kLoginEditionCheck = 25553,
};

// Message box purposes of the scene.
inline constexpr int kPurposeExit = 24;
inline constexpr int kPurposeQueue = 134;
inline constexpr int kPurposeOtherSession = 6156;

// The file that remembers the account (never the password) and the remembered channel groups.
inline constexpr const char* kSavedAccountFile = "ID.dat";
inline constexpr const char* kRememberedGroupsFile = "UI/RN.dat";
// The channel list reply: 25 populations, then 15 + 15 channel values.
inline constexpr int kChannelReplyValues = 55;
inline constexpr int kChannelReplySize = 1023;

// Reads the channel list reply's decimal numbers, one a line, into `values` (at most `count`): the
// number read. Reading stops at the first line that is not a whole 32-bit number, leaving the rest
// of `values` as it was.
int ParseChannelListReply(const char* reply, int32_t* values, int count);

// The HTTPS port of the channel list and account services (80 in edition 1).
extern int g_nHttpsPort;

// Asks the web service of server group `nServerIndex` for its channel populations and channel
// values (a blocking POST within the HTTP layer's time limits) and stores the whole numbers of the
// reply; values the reply lacks keep what they were, as they do when the request fails.
void QueryChannelPopulations(int nServerIndex);

class JLoginScene : public JScene, public WebLoginData {
public:
    JLoginScene();
    ~JLoginScene() override;

    int InitializeScene() override;
    int OnPacket(int nType, char* pMsg) override;
    int OnMouse(int nMessage, int nKeyState, int x, int y) override;
    int OnChar(int nChar, int nKeyData) override;
    int OnCommand(int nCommand) override;
    int OnControlEvent(int nControlId, int nEventCode) override;
    int FrameMove(DWORD dwTime) override;
    // The scene's own fog stands in for every zone's while it is current.
    bool SceneFog(uint32_t* pColor, float* pStart, float* pEnd) const override {
        *pColor = m_dwFogColor;
        *pStart = m_fFogStart;
        *pEnd = m_fFogEnd;
        return true;
    }
    // The world render preset; nothing calls it.
    virtual int ApplyWorldPreset();
    // Every message of the login-server connection while this scene is current.
    virtual int OnLoginServerReply(int nType, char* pMsg);

    // What the account web requests read.
    const char* ServerWebHost(int index) const override;
    int CurrentServerIndex() const override { return m_nServerIndex; }
    int WebPort() const override { return g_nHttpsPort; }
    const char* DomainPrefix() const override;
    const char* TypedAccountId() const override;

    // Builds the interface from the scene's layout; false when the layout could not be read whole.
    bool InitUI();
    int InitObject();
    void StartCameraAction(DWORD dwStartTime);
    void ShowForm();
    void ResetForm();
    void FillServerList();
    void ShowChannels();
    void ShowChannelList(int nGroup);
    int ConnectLoginServer();
    void SendAccount();
    void SendGameLogin(uint32_t dwLoginKey);
    void ShowLoginError(int nCode);
    void LoadSavedAccount();
    void SaveAccount();
    void ShuffleKeypad();
    void OnKeypadDigit(int nDigit);
    void OnKeypadOk();
    void UpdateKeypadDisplay();
    // Sign-in by the form (button 23 or Enter in the password box).
    void SignIn();
    // Shows or hides an optional control.
    static void ShowControl(SControl* pControl, bool bShown);

    // The scene manager stores the account query's result here when it opens the scene.
    int m_nWebAccountResult = 0;

    SPanel* m_pForm = nullptr;
    SText* m_pCaptions[4] = {};  // 18, 19, 33, 34
    SEditableText* m_pAccount = nullptr;
    SEditableText* m_pPassword = nullptr;
    SButton* m_pSignIn = nullptr;
    SButton* m_pExit = nullptr;
    SButton* m_pWebPage = nullptr;
    SButton* m_pRemember = nullptr;
    SPanel* m_pBackdrop = nullptr;
    SPanel* m_pLogo = nullptr;
    SPanel* m_pTopBar = nullptr;
    SPanel* m_pBottomBar = nullptr;
    SButton* m_pBack = nullptr;
    SPanel* m_pCornerA = nullptr;
    SPanel* m_pCornerB = nullptr;
    SPanel* m_pServerPanel = nullptr;
    SListBox* m_pServerList = nullptr;
    SText* m_pServerCaption = nullptr;
    SListBox* m_pChannelList = nullptr;
    SButton* m_pButton41 = nullptr;
    SButton* m_pReplay = nullptr;
    SPanel* m_pChannelPanel = nullptr;
    SPanel* m_pGroupPanel = nullptr;
    SListBox* m_pGroupList = nullptr;
    SPanel* m_pBlurOverlay = nullptr;
    SText* m_pDomainCaption = nullptr;
    SText* m_pDomainChosen = nullptr;
    SButton* m_pDomainToggle = nullptr;
    SListBox* m_pDomainList = nullptr;
    SPanel* m_pDomainPanel = nullptr;
    SButton* m_pEdition3Button = nullptr;
    SPanel* m_pKeypad = nullptr;
    SText* m_pKeypadCaption = nullptr;
    SText* m_pKeypadMask = nullptr;
    SButton* m_pKeypadShuffle = nullptr;
    SButton* m_pKeypadDigits[10] = {};
    SText* m_pKeypadCodes[3] = {};
    SButton* m_pKeypadBack = nullptr;
    SButton* m_pKeypadOk = nullptr;
    SButton* m_pKeypadClose = nullptr;
    SText* m_pEditionText = nullptr;
    SButton* m_pEditionCheck = nullptr;

    int m_bFormShown = 0;
    int m_bAccountSent = 0;
    DWORD m_dwSignInTime = 0;
    DWORD m_dwChannelListTime = 0;
    DWORD m_dwChannelTimer = 0;
    int m_nServerIndex = 0;
    int16_t m_sForce = 0;
    int8_t m_cQueue = 0;
    int m_nAccountGroup = 0;
    char m_KeypadCode[12] = {};
    int m_nKeypadDigits = 0;
    int16_t m_KeypadHome[10][2] = {};
    int8_t m_cRememberedGroup[7] = {-1, -1, -1, -1, -1, -1, -1};
    DWORD m_dwConnectFailTime = 0;
    DWORD m_dwLastGameLoginTime = 0;
    int m_bBackdropReady = 0;
    // The web host of the server the web requests last asked for.
    mutable char m_szWebHost[32] = {};
    float m_fFogStart = 120.0f;
    float m_fFogEnd = 400.0f;
    uint32_t m_dwFogColor = 0x1F233D;

private:
    // A text of the text table in the notice panel.
    void Notice(int nText, int nDurationMs);
    void Ask(int nText, int nPurpose);
    SControl* Find(int nId) const;
    void EnableSignIn(bool bEnabled);
    void CloseLoginConnection();
    void CloseGameConnection();
    // Connects the login-server connection; a failure enables the sign-in button again.
    int ConnectSecondConnection();
    // Back to the server list: logo and server panel shown, groups and channels hidden, the list at
    // its top with row 0 chosen, the password cleared and the focus on the form.
    void BackToServerList();
    void ClearPassword();
    void FocusForm();
    void SetFormAlpha(uint32_t dwAlpha);
    void ChooseServer(int nRow);
    void ChooseDomain(int nRow);
    void ChooseGroup();
    void ChooseChannel(int nRow);
    void OnMessageBoxAnswer(int nAnswer);
    void ToggleDomainPanel(bool bOpen);
    void WriteOrDeleteSavedAccount();
    void LoadRememberedGroups();
    int DomainRow() const;
    DWORD Now() const;
};
