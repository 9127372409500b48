// The input translator's state that the scenes read and change: the keyboard and mouse state of
// the frame, the keyboard turn, the switches the in-game scene keeps there, the hot-key table and
// the skill hot-key sets with their stores. The application's EventTranslator derives from it and
// translates the window's input; the input method switches the scenes use are its overrides.
#pragma once

#include <cstdint>
#include <vector>

#include "base/hot_keys.h"
#include "data/skill_sets.h"
#include "platform/win/win_types.h"

class IDirectInput8;
class IDirectInputDevice8;

inline constexpr int kKeyStateCount = 256;
inline constexpr int kImeCompositionSize = 512;

// Modifier codes of m_nModifier.
inline constexpr int kModifierNone = 1;
inline constexpr int kModifierAlt = 2;
inline constexpr int kModifierCtrl = 3;
inline constexpr int kModifierShift = 4;

// The repeat of held arrow and Delete keys in edit fields: first after 500 ms, then every 40 ms.
inline constexpr DWORD kKeyRepeatDelay = 500;
inline constexpr DWORD kKeyRepeatInterval = 40;

// The keyboard turn rate of the in-game scene's turn keys: 2 radians a second.
inline constexpr float kKeyboardTurnRate = 0.000002f;

class EventTranslatorState {
public:
    EventTranslatorState() = default;
    virtual ~EventTranslatorState() = default;
    EventTranslatorState(const EventTranslatorState&) = delete;
    EventTranslatorState& operator=(const EventTranslatorState&) = delete;

    // The input method: its open status, whether it converts to native text, and the switches the
    // controls and scenes use (most apply to the East-Asian editions only).
    virtual int IsImeOpen() = 0;
    virtual int IsImeNative() = 0;
    virtual void SetImeAlphanumeric() = 0;
    virtual void SetImeNative() = 0;
    virtual void SetImeOpen(int bOpen) = 0;
    virtual void SetImeFont() = 0;
    virtual void SetImeWindowPos() = 0;

    // Hot keys.
    int SetDefaultHotKeys();
    // Zeroes the table and reads the file; the defaults when it cannot be read. 1.
    int ReloadHotKeys(const char* szFileName);
    // 1 when the whole table was written; the table in memory never changes.
    int SaveHotKeys(const char* szFileName);
    // The lowest entry other than `nSkip` bound to the key (low byte) with the modifier (high
    // byte); -1 when none.
    int FindHotKey(int nKeyWord, int nSkip);
    // True when the key with the current modifier is the key of the entry.
    bool IsHotKey(int nEntry, int nKey) const;

    // Skill hot-key sets.
    int LoadSkillSets(const char* szFileName);
    int LoadBASkillSets(const char* szFileName);
    int FindSkillSet(const char* szName);
    int FindBASkillSet(const char* szName);
    int ClearSkillSet(const char* szName);
    // Zeroes the first bar (words 0 to 7) of the battle set of that name.
    int ClearBASkillSet(const char* szName);
    // 1 when the whole list was written.
    int SaveSkillSets(const char* szFileName);
    int SaveBASkillSets(const char* szFileName);
    void AddPlaceholderSkillSet();
    void AddPlaceholderBASkillSet(int bSkip);

    IDirectInput8* m_pDirectInput = nullptr;
    IDirectInputDevice8* m_pMouse = nullptr;
    // The mouse of this frame: movement (x negated), wheel, and the buttons (0 or 0x80).
    int32_t m_nMouseX = 0;
    int32_t m_nMouseY = 0;
    int32_t m_nMouseZ = 0;
    uint8_t m_byLButton = 0;
    uint8_t m_byRButton = 0;
    uint8_t m_byMButton = 0;
    uint8_t m_byPrevLButton = 0;
    uint8_t m_byPrevRButton = 0;
    uint8_t m_byPrevMButton = 0;
    // 1 while the key is held (the 1024-byte area the window procedure clears on activation).
    int32_t m_nKeyState[kKeyStateCount] = {};
    HotKeyEntry m_HotKey[kHotKeyCount] = {};
    std::vector<SkillHotKeySet> m_SkillSets;
    std::vector<BattleSkillHotKeySet> m_BASkillSets;
    int32_t m_nModifier = kModifierNone;
    int32_t m_bAltDown = 0;
    int32_t m_bCtrlDown = 0;
    int32_t m_bCameraDrag = 0;
    int32_t m_bCursorShown = 1;
    int32_t m_bMouseAcquired = 0;
    WPARAM m_dwLastMouseFlags = 0;
    char m_szComposition[kImeCompositionSize] = {};
    // The keyboard turn: its start (0 none), the last key-down, the repeat delay and the rate in
    // radians per 1000 ms-ticks.
    DWORD m_dwTurnStart = 0;
    DWORD m_dwLastKeyDown = 0;
    DWORD m_dwRepeatDelay = kKeyRepeatDelay;
    float m_fTurnRate = 0;
    // Game time of the last right-button press; the in-game scene tells a click from a drag by it.
    DWORD m_dwRightButtonTime = 0;
    int32_t m_nParkX = 0;
    int32_t m_nParkY = 0;
    // While set mouse messages are dropped (the in-game scene sets and clears it).
    int32_t m_bIgnoreMouse = 0;
    // While set the hot-key bars show the battle sets.
    int32_t m_bBattleHotKeyMode = 0;
    // Set once the world scene has kept the own Pran's record for a team event.
    int32_t m_bPranRecordSaved = 0;
    // The match entry's key state; cleared whenever the entry closes.
    int32_t m_bEntryKeyState = 0;
    HWND m_hWnd = nullptr;
    HWND m_hImeWnd = nullptr;
    DWORD m_dwImeConversion = 0;
    DWORD m_dwImeSentence = 0;
};

// The one instance (null until the second loading stage creates the application's translator).
extern EventTranslatorState* g_pEventTranslator;
