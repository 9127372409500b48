// The window procedure of the client's window: input to the translator, commands to the current
// scene, the socket notifications of both connections, the close with its deferrals, and keeping
// the screen saver, the system menu key and suspension from interrupting the game.
#include <cstring>

#include "base/edition.h"
#include "base/embedded_browser.h"
#include "base/game_clock.h"
#include "base/timer_manager.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "frame/event_translator.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/packet_recorder.h"
#include "frame/veyl_app.h"
#include "platform/input/key_state.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "scene/frame_device.h"
#include "scene/jscene.h"
#include "ui/scontrol_container.h"

namespace {

constexpr LPARAM kImeContextAll = static_cast<LPARAM>(0xC000000F);
// Edition 1 keeps the low four flag bits of the full set and drops its two highest ones.
constexpr LPARAM kImeContextEdition1 = 0xF;
constexpr int kExitPageText = 1752;

// GetKeyState reports a held key in the high bit and a toggled one in the low bit. The mask drops
// the toggle, so 0x0001 counts as up and 0x8000 as down.
bool KeyDown(int vk) {
    return (static_cast<uint16_t>(platform::GetKeyState(vk)) & 0xFF00) != 0;
}

// Takes the modifier from the live key state and keeps a single one: Ctrl wins over Shift, Shift
// over Alt. It runs before OnKeyDown and OnKeyUp, so the translator handles the key with the
// current modifier.
void SetModifier(EventTranslator& translator) {
    if (KeyDown(VK_CONTROL)) {
        translator.m_nModifier = kModifierCtrl;
        translator.m_bCtrlDown = 1;
        return;
    }
    translator.m_bCtrlDown = 0;
    if (KeyDown(VK_SHIFT)) {
        translator.m_nModifier = kModifierShift;
    } else if (KeyDown(VK_MENU)) {
        translator.m_nModifier = kModifierAlt;
    } else {
        translator.m_nModifier = kModifierNone;
    }
}

// Edition 7: Alt must not reach a few amount and name fields as a typed key.
void ReleaseAltFocusedField() {
    if (g_nEdition != 7 || !KeyDown(VK_MENU) || KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT)) return;
    JScene* scene = g_pCurrentScene.load();
    SControlContainer* container = scene != nullptr ? scene->m_pControlContainer : nullptr;
    if (container == nullptr) return;
    SControl* focus = container->m_pFocus;
    if (focus == nullptr || focus->m_nKind != kControlKindEditBox) return;
    int id = focus->GetId();
    // Two edit boxes qualify in whatever scene they have the focus; 8324 qualifies just in the
    // field scene and while window 12353 or 14858 is the active one.
    bool clear = id == 291 || id == 18796;
    if (!clear && scene->m_nSceneID == kSceneField && id == 8324) {
        SControl* active = container->m_pActiveWindow;
        int window = active != nullptr ? active->GetId() : 0;
        clear = window == 12353 || window == 14858;
    }
    if (clear) container->SetFocus(nullptr);
}

void ForwardMouse(EventTranslator& translator, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    translator.OnMouse(uMessage, wParam, LOWORD(static_cast<uintptr_t>(lParam)),
                       HIWORD(static_cast<uintptr_t>(lParam)));
}

}  // namespace

LRESULT VeylApp::WndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    VeylApp* app = App();
    if (app == nullptr) return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
    // A scene switched by a message stays alive until the message has been handled.
    SceneCallScope scope;
    EventTranslator* translator = app->m_pEventTranslator;

    switch (uMessage) {
        case WM_DESTROY:
        case WM_CLOSE:
            return app->OnClose(hWnd, uMessage, wParam, lParam);

        case WM_ACTIVATE:
            if (translator != nullptr) {
                std::memset(translator->m_nKeyState, 0, sizeof(translator->m_nKeyState));
                translator->m_bAltDown = 0;
            }
            platform::SendMessage(hWnd, WM_IME_SETCONTEXT, 0, kImeContextAll);
            break;

        case WM_SETCURSOR:
            if (JScene* scene = g_pCurrentScene.load()) scene->SetCursor(scene->m_hCursor);
            break;

        case WM_KEYDOWN:
            if (translator == nullptr) break;
            SetModifier(*translator);
            translator->OnKeyDown(static_cast<int>(wParam));
            break;

        case WM_SYSKEYDOWN:
            if (translator == nullptr) break;
            if (wParam == VK_MENU) {
                translator->m_nModifier = kModifierAlt;
                translator->m_bAltDown = 1;
            }
            ReleaseAltFocusedField();
            SetModifier(*translator);
            translator->OnKeyDown(static_cast<int>(wParam));
            break;

        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (translator == nullptr) break;
            if (uMessage == WM_SYSKEYUP && wParam == VK_MENU) {
                translator->m_bAltDown = 0;
                translator->m_nModifier = kModifierNone;
            }
            if (wParam == VK_SNAPSHOT && app->m_pFrameDevice != nullptr) app->m_pFrameDevice->CaptureScreen();
            SetModifier(*translator);
            translator->OnKeyUp(static_cast<int>(wParam));
            break;

        case WM_CHAR:
            if (translator != nullptr) translator->OnChar(wParam, lParam);
            break;

        case WM_IME_COMPOSITION:
            if (translator != nullptr) translator->OnImeComposition(wParam, lParam);
            break;

        case WM_COMMAND:
            if (JScene* scene = g_pCurrentScene.load()) scene->OnCommand(LOWORD(wParam));
            break;

        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
            if ((wParam & 0xFFF0) == SC_KEYMENU) {
                // A lone Alt or F10 opens no system menu: it arrives as the left Alt key.
                platform::SendMessage(hWnd, WM_KEYDOWN, VK_LMENU, 0);
                return 0;
            }
            break;

        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            if (translator != nullptr) ForwardMouse(*translator, uMessage, wParam, lParam);
            break;

        case WM_RBUTTONDOWN:
            if (translator == nullptr) break;
            translator->OnRightButtonDown();
            ForwardMouse(*translator, uMessage, wParam, lParam);
            break;

        case WM_POWERBROADCAST:
            if (wParam == PBT_APMQUERYSUSPEND) return BROADCAST_QUERY_DENY;
            break;

        case WM_IME_SETCONTEXT:
            return platform::DefWindowProc(hWnd, uMessage, 1,
                                           g_nEdition == 1 ? kImeContextEdition1 : kImeContextAll);

        case WM_IME_NOTIFY:
            if (wParam == IMN_SETOPENSTATUS) {
                JScene* scene = g_pCurrentScene.load();
                if (scene != nullptr && g_pTimerManager != nullptr) scene->m_dwImeStatusTime = GameTime();
            }
            if ((wParam == IMN_SETOPENSTATUS || wParam == IMN_SETCONVERSIONMODE) &&
                g_pObjectManager != nullptr) {
                g_pObjectManager->OnImeNotify();
            }
            break;

        case kLoginSocketMessage:
            return app->OnLoginSocket(hWnd, uMessage, wParam, lParam);

        case MainSocketMessage(0):
        case MainSocketMessage(1):
            return app->OnMainSocket(hWnd, uMessage, wParam, lParam);

        default:
            break;
    }
    return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
}

// Works in two stages: first the reasons to put the close off, where returning 0 leaves the window
// open, then the teardown. DestroyWindow below sends WM_DESTROY, which leads here again, so the
// steps must stand a second run.
LRESULT VeylApp::OnClose(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    JScene* scene = g_pCurrentScene.load();
    if (scene != nullptr && scene->m_nSceneID == kSceneField) {
        if (auto* field = dynamic_cast<JFieldSceneAB*>(scene)) {
            if (g_bConfirmClose) {
                // The in-game windows asked to confirm leaving: the confirmed action closes later.
                g_bConfirmClose = 0;
                // OnMessageBoxOk takes no argument, so the purpose must be set first for it to
                // know that the answer means leaving the game.
                field->SetMessageBoxPurpose(kPurposeExitGame);
                field->OnMessageBoxOk();
                return 0;
            }
            if (field->m_dwExitCountdownStart != 0) return 0;
            field->SaveQuestLog();
        }
    }

    // Nothing has been torn down up to here, so the game can run on until the loader is done.
    if (g_bObjectLoadBusy.load() || g_bHumanLoadBusy.load()) {
        // The loader posts the close again once its pass ends.
        g_bLoaderExitRequest.store(1);
        return 0;
    }

    if (m_pBrowser != nullptr) m_pBrowser->CloseChildWindow();

    // The flag is cleared before the page opens, so it opens once. The WM_CLOSE test leaves out a
    // WM_DESTROY arriving by itself.
    if (uMessage == WM_CLOSE && g_nEdition == 7 && m_bExitPagePending) {
        m_bExitPagePending = 0;
        platform::OpenUrl(StrDef(kExitPageText));
    }

    CloseRecordFile();
    platform::DestroyWindow(hWnd);
    platform::PostQuitMessage(0);
    m_hWnd = nullptr;
    if (g_hWnd == hWnd) g_hWnd = nullptr;
    return platform::DefWindowProc(hWnd, uMessage, wParam, lParam);
}
