// The automatic hunting of the own character as the in-game scene owns and drives it: made with
// the scene, stepped once a frame, offered the controls of its window. The navigation subsystem
// builds the hunting behind these; until then it never runs and takes no control.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class JFieldSceneAB;
class JHuman;

class AutoHunting {
public:
    explicit AutoHunting(JFieldSceneAB* pScene) : m_pScene(pScene) {}
    virtual ~AutoHunting() = default;
    AutoHunting(const AutoHunting&) = delete;
    AutoHunting& operator=(const AutoHunting&) = delete;

    // One step of the hunting, given the game time.
    virtual void FrameMove(DWORD /*dwTime*/) {}
    // A control of the auto-hunting window (24959..25461); 1 when taken.
    virtual int OnEvent(int /*nControlId*/, int /*nEventCode*/) { return 0; }
    // The in-game scene offers it each message its first link did not take: it takes the
    // hunting state 0x3097 and the object value update 0x1014 (1), nothing else (0).
    virtual int OnPacket(int nType, char* pMsg);
    // The hunting state message 0x3097.
    virtual void OnStatePacket(char* /*pMsg*/) {}
    // Whether the hunting's target filter takes a character the fan search found.
    virtual int IsValidTarget(JHuman* /*pHuman*/) { return 1; }
    // An equipment slot's durability changed: while hunting with repair on, a worn-out slot is
    // sent for repair. Seam: the auto-hunting work gives it its effect.
    virtual void AutoRepairEquipment(int /*nSlot*/) {}
    // Shows (1) or hides (0) the auto-hunting window; the first show loads its settings. Seam: the
    // auto-hunting work gives it its window; until then only the shown flag follows.
    virtual void Show(int bShow) { m_bWindowShown = bShow != 0 ? 1 : 0; }
    bool IsShown() const { return m_bWindowShown != 0; }
    // The quest monsters the hunting may pick: with the clear flag the list is emptied, else the
    // monster id is added. Seam: the auto-hunting work keeps the list.
    virtual void AddQuestMonsterKind(int /*nMonsterId*/, int /*bClear*/) {}

    JFieldSceneAB* m_pScene = nullptr;
    // Non-zero while the hunting runs; the head-up display's hunting toggles are ignored meanwhile.
    int32_t m_bRunning = 0;
    // Whether the auto-hunting window is shown.
    int32_t m_bWindowShown = 0;
};
