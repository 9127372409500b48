// The character-selection scene (state 30003): the account's three characters standing in a small
// piece of the world, picked by a click; the four-digit character PIN; entering the world (with a
// story sequence for a new character); creating a character from six class models; deleting a
// character or cancelling its pending deletion; renaming a character with a placeholder name; and
// the way back to the login scene.
//
// sel_char_scene.cpp: construction, the interface, the world, the models and cameras, the frame;
// sel_char_pin.cpp: the PIN keypad, entering the world and the story; sel_char_messages.cpp: the
// game server's answers and the enter-world data; sel_char_controls.cpp: the controls, creation,
// deletion, rename and the message boxes.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"
#include "scene/jscene.h"
#include "scene/login_messages.h"

class SButton;
class SControl;
class SEditableText;
class SListBox;
class SPanel;
class SText;

// Control ids of the selection layout.
enum SelCharControl : int {
    kSelPinPanel = 81,
    kSelPinCaption = 83,
    kSelPinMask = 87,
    kSelPinClear = 88,
    kSelPinChange = 89,
    kSelPinDigit0 = 96,
    kSelSelectionView = 257,
    kSelCreate = 258,
    kSelStart = 260,
    kSelBack = 261,
    kSelCharacterPanel = 262,
    kSelDeselect = 264,
    kSelDelete = 265,
    kSelCancelDelete = 266,
    kSelCreationView = 267,
    kSelLeaveCreation = 268,
    kSelCreateFrame = 270,
    kSelCreationText1 = 273,
    kSelCreationText2 = 275,
    kSelClassPanel = 289,
    kSelNameBox = 291,
    kSelCreateCharacter = 292,
    kSelResetCreation = 293,
    kSelClassInfo0 = 294,
    kSelHairStyleText = 303,
    kSelHairColourText = 305,
    kSelFaceText = 307,
    kSelHairStylePrev = 308,
    kSelHairStyleNext = 309,
    kSelHairColourPrev = 310,
    kSelHairColourNext = 311,
    kSelFacePrev = 312,
    kSelFaceNext = 313,
    kSelOptionPanel = 314,
    kSelOption0 = 317,
    kSelOption1 = 318,
    kSelDeletePanel = 321,
    kSelDeleteNumberBox = 324,
    kSelDeleteOk = 325,
    kSelDeleteCancel = 326,
    kSelTopBar = 327,
    kSelBottomBar = 328,
    kSelOptionClose = 329,
    kSelDeleteNumberText = 330,
    kSelInfoName = 338,
    kSelInfoClass = 340,
    kSelInfoLevel = 342,
    kSelInfoExperience = 344,
    kSelInfoMoney = 346,
    // Every second id from here shows one attribute of the entry; the panel has four such texts,
    // the next id being the bottom bar's panel, so the entry's fifth attribute is not shown.
    kSelInfoAttribute0 = 348,
    kSelTopPanel = 355,
    kSelBottomPanel = 356,
    kSelTurnLeft = 357,
    kSelTurnRight = 358,
    kSelZoomIn = 359,
    kSelZoomOut = 360,
    kSelCloseUpOn = 361,
    kSelCloseUpOff = 362,
    kSelStoryCover = 512,
    kSelStoryBand0 = 513,
    kSelStoryList = 529,
    kSelStoryAbove = 530,
    kSelStoryBelow = 531,
    kSelStoryBlack = 532,
    kSelRenamePanel = 18794,
    kSelRenameBox = 18796,
    kSelRenameOk = 18797,
    kSelRenameCancel = 18798,
};

// PIN modes.
inline constexpr int kPinChoose = 0;
inline constexpr int kPinVerifyMode = 1;
inline constexpr int kPinLocked = 2;
inline constexpr int kPinDelete = 7;
inline constexpr int kPinCancelDelete = 8;
inline constexpr int kPinRepeat = 10;
inline constexpr int kPinChangeRepeat = 30;
inline constexpr int kPinChangeCurrent = 31;
inline constexpr int kPinChangeDone = 32;
inline constexpr int kPinChangeNew = 50;

// Message box purposes of the scene.
inline constexpr int kPurposeBackToLogin = 261;
inline constexpr int kPurposeDelete = 265;
inline constexpr int kPurposeCancelDelete = 266;
inline constexpr int kPurposeChoosePin = 15362;

// The selection and class models: six class models, then the three slots' models.
// The view's vertical field, in units of pi as the projection takes it: the scene's own and the
// creation close-up's.
inline constexpr float kSelectionFieldOfView = 0.4f;
inline constexpr float kCloseUpFieldOfView = 0.14f;

inline constexpr int kShownAttributes = 4;

inline constexpr int kClassModels = 6;
inline constexpr int kSlotModel0 = 6;
inline constexpr int kSelectionModels = 9;
// The story runs this long before the world is entered; Escape skips it after the first part.
inline constexpr DWORD kStoryLengthMs = 37000;
inline constexpr DWORD kStorySkipMs = 3000;
// A second enter-world request waits this long.
inline constexpr DWORD kEnterWorldGuardMs = 5000;

// A slot's position record of "UI\SelPos.bin".
struct SelPosition {
    float fX;
    float fZ;
    float fFacing;
};
static_assert(sizeof(SelPosition) == 12);

// The label under a slot model's name: its text and colour (0 plain).
struct SlotLabel {
    char szText[128];
    uint32_t dwColor;
};
// What a slot model shows under its name, `tNow` the local time in seconds.
SlotLabel DeletionLabel(const CharacterListEntry& entry, int64_t tNow);
// A placeholder name: it starts with '-' and its length lies outside 4..14.
bool IsPlaceholderName(const char* szName);
// More failed PIN entries than the edition allows.
bool PinLocked(const CharacterListEntry& entry);
// The hair style number (1..6), the hair colour number (the hair item's colour value) and the face
// number (1..5) shown in the creation view.
int HairStyleNumber(int nHair);
int HairColourNumber(int nHair);
int FaceNumber(int nFace, int nClass);
// The next hair style (nStep +1 or -1) within 7700..7723.
int StepHairStyle(int nHair, int nStep);
// The next face of the class (nStep +1 or -1) within 10 x class + 10 .. + 14.
int StepFace(int nFace, int nClass, int nStep);

class JSelCharScene : public JScene {
public:
    JSelCharScene();
    ~JSelCharScene() override;

    int InitializeScene() override;
    int OnPacket(int nType, char* pMsg) override;
    int OnMouse(int nMessage, int nKeyState, int x, int y) override;
    int OnChar(int nChar, int nKeyData) override;
    int OnCommand(int nCommand) override;
    int OnControlEvent(int nControlId, int nEventCode) override;
    int FrameMove(DWORD dwTime) override;
    void OnCameraPathEnd(int nEndAction) override;
    int Render() override;

    // The mouse's hold on the models: turn the chosen class model by an angle (radians), zoom the
    // close-up camera by an amount, and step it in (+1) or out (-1).
    virtual void RotatePreview(float fAngle);
    virtual void MovePreview(float fAmount);
    virtual void StepPreviewCamera(int nDirection);

    // Builds the interface from the scene's layout; false when the layout could not be read whole.
    bool InitUI();
    void InitWorld();
    void LoadSlotPositions();
    void BuildCharacterModels();
    // The character list: the message (or the kept record) taken as the account's characters.
    void TakeCharacterList(const char* pMsg);
    void PlaySelectCamera(int nView);
    void SetCameraPreset(float fDelta);
    void ShowCharacterInfo();
    void OnPinDigit(int nDigit);
    void ShowResult(int nMode);
    void OnMessageBoxAnswer(int nAnswer);
    void OnRenameResult(const char* pMsg);
    // The enter-world request with the entered PIN: at most one per 5000 ms.
    void SendEnterWorld();
    void SendEnterWorldFlagged(int32_t nFlag);
    // The request without the 5000 ms guard (the PIN flows): flag, PIN and current PIN (4 bytes
    // each, null for none).
    void SendEnterWorldRequest(int32_t nFlag, const char* pPin, const char* pCurrentPin);
    void OnEnterWorld(const char* pMsg);

    // Selection.
    void SelectSlot(int nSlot);
    void Deselect();
    // Start button or a second click on the selected model.
    void EnterWorld();
    // Step 4 of entering: the request, or the story for a new character.
    void ContinueEnterWorld();
    void StartStory();
    void RunStory(DWORD dwNow);
    // Creation view.
    void EnterCreationView();
    void LeaveCreationView();
    void ResetCreationView();
    void ChooseClass(int nClass);
    void PutClassModelsBack();
    void RebuildClassModel();
    void ShowClassValues();
    void StartCloseUp();
    void EndCloseUp();
    void CreateCharacter();
    // 0 and the text shown when the name breaks a rule; 1 when it may be used.
    int CheckName(const char* szName);
    // Deletion.
    void AskDelete();
    // The deletion requests of the selected slot: ask (0) or cancel (1) with a PIN (null none), and
    // delete a character whose deletion is pending with a PIN or the login key (4 bytes).
    void SendDeleteRequest(int32_t nCancel, const char* pPin);
    void SendDeleteCharacter(const void* pPin);
    void DeleteByNumber();
    void OpenRename();

    SControl* Find(int nId) const;
    void Show(int nId, bool bShown);
    bool Shown(int nId) const;
    void Notice(const char* szText);
    void NoticeText(int nText);
    void ShufflePin();
    void ClearPin();
    void UpdatePinMask();
    const CharacterListEntry* SelectedEntry() const;
    CharacterListEntry* Entry(int nSlot);
    JHuman* Model(int nIndex) const;
    DWORD Now() const;

    SPanel* m_pPinPanel = nullptr;
    SText* m_pPinCaption = nullptr;
    SText* m_pPinMask = nullptr;
    SButton* m_pPinDigits[10] = {};
    int16_t m_PinHome[10][2] = {};
    SEditableText* m_pNameBox = nullptr;
    SEditableText* m_pDeleteNumberBox = nullptr;
    SEditableText* m_pRenameBox = nullptr;
    SListBox* m_pClassInfo[kClassModels] = {};
    SListBox* m_pStoryList = nullptr;

    int m_nSelectedClass = -1;
    int m_nPreviousClass = -1;
    int m_bCreationView = 0;
    int m_nCreationOption = 1;
    int m_bCloseUp = 0;
    CameraKey m_SavedKeys[2] = {};
    // Press times of the hold buttons 357..361 (0 released).
    DWORD m_dwHoldStart[5] = {};
    DWORD m_dwStoryStart = 0;
    // The entered PIN (up to four characters), the first entry of a new PIN, the digit count.
    char m_Pin[kPinLength + 2] = {};
    char m_FirstPin[kPinLength + 2] = {};
    int m_nPinDigits = 0;
    int m_nPinMode = kPinChoose;
    int m_bRenameMode = 0;
    SelPosition m_Positions[kSelectionModels] = {};
    DWORD m_dwLastEnterRequest = 0;
    // The slot of the last enter-world request, kept past the answer that clears the selection.
    int m_nRequestSlot = -1;
    // The slot whose deletion check was asked and not yet answered (-1 none): an answer taken
    // without one would open the question for nothing.
    int m_nDeleteCheckSlot = -1;
    int m_nStoryFontHeight = 12;
};
