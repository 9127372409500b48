// The in-game scene as the application frame, the scene manager, the window procedure and the
// message road reach it: the scene for state 30005, the flags they read and the actions they ask
// for. The in-game subsystems build the layers of the scene on these declarations.
#pragma once

#include <cstdint>

#include "scene/jscene.h"

// The message-box purpose whose confirmed action closes the client.
inline constexpr int kPurposeExitGame = 12806;

class JFieldSceneAB : public JScene {
public:
    JFieldSceneAB();

    // Runs the confirmed action of the scene message box's purpose.
    virtual void OnMessageBoxOk();
    // Writes the tracked quests; run before the client closes.
    virtual void SaveQuestLog();
    // Closes the premium-shop window and the embedded browser.
    virtual void ClosePremiumShop();

    // Set by the in-game windows when the next close is to ask the player first.
    int32_t m_bPendingExit = 0;
    // While non-zero a close of the window is ignored.
    DWORD m_dwCloseDelayTime = 0;
    int32_t m_nMessageBoxPurpose = 0;
    int32_t m_bPremiumShopShown = 0;
};

class JFieldScene : public JFieldSceneAB {
public:
    JFieldScene();

    int OnControlEvent(int nControlId, int nEventCode) override;
};

// Set while the client moves to another server; losing the game connection then keeps the scene.
extern int32_t g_bMovingServer;
// Cleared by a cinematic camera action and set again at its end; the banner shows only while set.
extern int32_t g_bInterfaceShown;
