// The world scene's request-box manager: three question boxes that can be open at once (a player
// asks to trade or to join, the server asks for a confirmation, the player confirms an action of
// his own), each with a title, up to seven lines, two or three buttons and often a countdown; a
// code-box form that makes the player type a four-digit code the box shows; an information panel;
// and an item panel. The boxes are windows of the world scene's layout; the manager binds them by
// id, opens them for a request type and sends the type's reply when the player answers.
#pragma once

#include <cstdint>

#include "data/item_instance.h"
#include "platform/win/win_types.h"

class JScene;
class SceneFieldState;
class SButton;
class SControl;
class SEditableText;
class SListBox;
class SMulitColorText;
class SText;

inline constexpr int kRequestBoxCount = 3;
inline constexpr int kRequestLineCount = 7;
// The answer of the openers when no box is free or the request is refused.
inline constexpr int kNoRequestBox = 255;
// The information box the system notice opens.
inline constexpr int kRequestInformation = 18;

// Button layouts of ShowRequest.
inline constexpr int kLayoutTwoButtons = 0;
inline constexpr int kLayoutThreeButtons = 1;
inline constexpr int kLayoutThirdOnly = 2;
inline constexpr int kLayoutAcceptOnly = 3;

class CMSGBox {
public:
    // Binds the owner's controls by id; the boxes the layout holds are centred, hidden, modal and
    // registered in window slots 23 to 25 (the information panel in slot 30).
    explicit CMSGBox(JScene* pOwner = nullptr);
    // The controls belong to the scene's control tree.
    virtual ~CMSGBox() = default;

    // The box index (0..2), the index of the box already showing this type (unchanged), or 255
    // when no box is free or the request is refused.
    int ShowRequest(int nType, int nA, int nB, int nLayout);
    int ShowCodeRequest(int nType, int nLength, int nA, int nB, int nLayout);
    int ShowInfo(int nType, int nValue, int nValue1, int nValue2);
    int ShowItemRequest(int nMode, const ItemInstance* pItem, int nItemId, int nCount);
    // 1 when the id is one of the manager's controls.
    virtual int OnControlEvent(int nControlId, int nEventCode);
    // 1 when the box answered and closed; 0 for another id or when a check kept it open.
    int OnAnswer(int nAcceptId);
    // A decline button's id, or -1 with the box index; 1 when a box was closed.
    int Close(int nDeclineId, int nBox = -1);
    int CloseTopmost();
    int UpdateCountdowns(DWORD dwTime);
    int FindSlotByType(int nType);
    // The 16-bit item id of entry `nIndex` of the scene manager's item list `nList`; -1 outside.
    int GetRequestListId(int nIndex, int nList);
    void LayoutButtons(int nBox, int nLines, int nLayout);

    JScene* m_pOwner;
    SControl* m_pBox[kRequestBoxCount] = {};
    SControl* m_pTextArea[kRequestBoxCount] = {};
    SText* m_pTitle[kRequestBoxCount] = {};
    SMulitColorText* m_pLines[kRequestBoxCount][kRequestLineCount] = {};
    SButton* m_pAccept[kRequestBoxCount] = {};
    SButton* m_pDecline[kRequestBoxCount] = {};
    SButton* m_pThird[kRequestBoxCount] = {};
    int32_t m_nType[kRequestBoxCount] = {-1, -1, -1};
    int32_t m_nA[kRequestBoxCount] = {-1, -1, -1};
    int32_t m_nB[kRequestBoxCount] = {-1, -1, -1};
    int32_t m_nC[kRequestBoxCount] = {-1, -1, -1};
    // Game milliseconds, or system seconds for type 24736; 0 without a countdown.
    DWORD m_dwCountdownEnd[kRequestBoxCount] = {};
    int32_t m_nLastShown[kRequestBoxCount] = {};
    SEditableText* m_pCodeBox[kRequestBoxCount] = {};
    // The four digits a code box shows.
    char m_szCode[kRequestBoxCount][5] = {};

    SControl* m_pInfoPanel = nullptr;
    SControl* m_pInfoArea = nullptr;
    SText* m_pInfoTitle = nullptr;
    SMulitColorText* m_pInfoLines[kRequestLineCount] = {};
    SButton* m_pInfoAccept = nullptr;
    SButton* m_pInfoClose = nullptr;
    SButton* m_pInfoExtra = nullptr;
    int32_t m_nInfoType = -1;
    int32_t m_nInfoValue = -1;
    int32_t m_nInfoValues[2] = {-1, -1};
    SControl* m_pCodePanel = nullptr;

    SControl* m_pItemPanel = nullptr;
    SText* m_pItemText = nullptr;
    SListBox* m_pItemList = nullptr;
    SText* m_pItemText2 = nullptr;
    int32_t m_nItemMode = -1;
    // The item the panel's row shows.
    ItemInstance m_ItemShown{};
    int32_t m_bItemTextsRaised = 0;

    // Game times of the last sent 8201 (request 17427 and the information panel).
    DWORD m_dwLast17427 = 0;
    DWORD m_dwLastInfo17427 = 0;

private:
    int ChooseBox(int nType);
    void ResetBox(int nBox);
    void ClearBoxState(int nBox);
    void HideBox(int nBox);
    void FillTexts(int nBox, int nType, int nA, int nB);
    void SetLine(int nBox, int nLine, const char* szText);
    void WriteCountdown(int nBox, int nLine, int nSeconds, bool bOpening);
    int CodeCheck(int nBox);
    int AnswerKeyReassignment(int nBox);
    int AnswerSkillConfirmation(int nBox);
    void ThirdButton(int nBox);
    void HideAsker();
    void ClearFocus();
    int BoxOfId(const int32_t (&ids)[kRequestBoxCount], int nId) const;
    // The owner's in-game parts; null without an owner or in another scene.
    SceneFieldState* World() const;
};
