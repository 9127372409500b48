// The login scene's life: construction, the backdrop and the interface, the intro and the frame.
#include "scene/login_scene.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "base/app_state.h"
#include "base/cpsock.h"
#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/launcher.h"
#include "base/loading_state.h"
#include "base/log.h"
#include "base/login_state.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jsky.h"
#include "environment/jsnow.h"
#include "environment/jsun_moon.h"
#include "environment/terrain_settings.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "scene/voice_login_action.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"

// Default port; the JLoginScene constructor changes it to 80 for edition 1.
int g_nHttpsPort = 8090;

namespace {

constexpr int kNoticePanelHeight = 42;
constexpr uint32_t kSceneColor = 0x553D4D;
constexpr int kFadeScale = 9;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// Milliseconds since the intro began: black until 3000, fading until 4000, form fading in from
// 8000 to 12000. FrameMove divides by literal 1000 and 4000, the lengths of those two spans, so a
// change here needs the same change there.
constexpr DWORD kFadeStartMs = 3000;
constexpr DWORD kFadeEndMs = 4000;
constexpr DWORD kFormFadeStartMs = 8000;
constexpr DWORD kFormShownMs = 12000;
constexpr DWORD kSignInDelayMs = 1000;
constexpr DWORD kSignInTimeoutMs = 10000;
constexpr DWORD kChannelTimerMs = 500;
constexpr DWORD kConnectFailDelayMs = 3000;
constexpr int kTextShownMs = 3000;
constexpr int kEmdNoticeMs = 9000;
// g_EMD is read as 100 texts of 128 bytes each, so text n begins at n * 128. Both numbers must
// match the table, or FrameMove copies from the wrong place.
constexpr int kEmdTextCount = 100;
constexpr int kEmdTextSize = 128;

constexpr float kCameraDistance = 15.0f;
// Three quarters of a full turn, in radians.
constexpr float kCameraYaw = 4.712389f;
constexpr float kCameraPitch = 0.3f;
constexpr int kLoginMusic = 28;
constexpr int kBackdropFarDistance = 130;
constexpr int kBackdropObjectDistance = 32;

// The caption colours carry a full alpha byte for the finished form; during a fade WithAlpha
// replaces that byte.
constexpr uint32_t kCaptionColor = 0xFFDED9BE;
constexpr uint32_t kExitCaptionColor = 0xFF999999;
constexpr uint32_t kServerRowColor = 0xFFFFFF66;
// Both the fade in FrameMove and the final colours in ShowForm go through this many rows from the
// top of the server list, so the two stay in step.
constexpr int kServerRowsFaded = 7;

constexpr int kTextReturnedFromWorld = 1946;
constexpr int kTextConnectFailed = 13;
constexpr int kTextIdle = 902;

// Replaces whatever alpha the colour had: WithAlpha(0xFFDED9BE, 0x80) gives 0x80DED9BE. The alpha
// has to lie in 0 to 255, because higher bits are shifted out and 256 would come out as
// transparent.
uint32_t WithAlpha(uint32_t rgb, uint32_t alpha) {
    return (alpha << 24) | (rgb & 0x00FFFFFFu);
}

// Sizes the panel to a multiple of the screen and centres it, so a scale above 1 gives a negative
// position. At 1024x768 and scale 9 it is 9216x6912 and sits at -4096, -3072. The sprite gets the
// unrounded size while the control gets whole coordinates.
void CentreFadePanel(SPanel& fade, float fScale) {
    const float w = static_cast<float>(BackBufferWidth()) * fScale;
    const float h = static_cast<float>(BackBufferHeight()) * fScale;
    fade.SetSize(ToControlCoord(static_cast<int64_t>(w)), ToControlCoord(static_cast<int64_t>(h)));
    fade.m_Sprite.fWidth = w;
    fade.m_Sprite.fHeight = h;
    fade.SetPosition(ToControlCoord(static_cast<int64_t>((static_cast<float>(BackBufferWidth()) - w) / 2)),
                     ToControlCoord(static_cast<int64_t>((static_cast<float>(BackBufferHeight()) - h) / 2)));
}

// Null while there is no object manager, and possibly after that too, so callers test the result
// before using it.
SPanel* FadePanel() {
    return g_pObjectManager != nullptr ? g_pObjectManager->m_pFadePanel : nullptr;
}

// Both options and the blur object are needed. The same answer decides where InitObject warps to,
// whether InitializeScene enables the blur and whether FrameMove shows the overlay instead.
bool BlurAvailable() {
    return g_Options.Effect != 0 && g_Options.BlurEffect != 0 && g_pBlur != nullptr;
}

// A layout may lack a button, so null is skipped here and callers can pass members straight from
// InitUI.
void SetButtonLook(SButton* button, uint32_t dwFrame, uint32_t dwCaption) {
    if (button == nullptr) return;
    button->SetColor(dwFrame);
    button->SetTextColor(dwCaption);
}

// ShowForm also passes buttons here when only the frame colour should change and the caption
// should keep its own.
void SetPanelColor(SPanel* panel, uint32_t dwColor) {
    if (panel != nullptr) panel->SetColor(dwColor);
}

void SetTextColor(SText* text, uint32_t dwColor) {
    if (text != nullptr) text->SetColor(dwColor);
}

}  // namespace

// Clears what an earlier login left in the globals, builds the notice panel and registers the
// scene. The layout and the world objects come later, in InitializeScene, so the control members
// filled by InitUI are not usable yet.
JLoginScene::JLoginScene() {
    m_nSceneID = kSceneLogin;
    // The generator starts at a different point on each run.
    const int skips = static_cast<int>(std::time(nullptr) % 10);
    // Throws away 0 to 9 numbers, by the last digit of the clock's seconds: a time ending in 7
    // skips seven.
    for (int i = 0; i < skips; ++i) platform::Rand();

    std::memset(LoginAccountName, 0, sizeof(LoginAccountName));
    std::memset(CharacterListRecord, 0, sizeof(CharacterListRecord));
    std::memset(g_szUserGroup, 0, sizeof(g_szUserGroup));
    g_nUserGroup = 0;
    std::memset(LauncherSecondaryId, 0, sizeof(LauncherSecondaryId));

    if (m_pControlContainer != nullptr) {
        // 80 pixels on a 768-high screen, scaled with the height: 1080 gives 112.5, cut to 112.
        const int16_t y =
            ToControlCoord(static_cast<int64_t>(static_cast<float>(BackBufferHeight()) / 768.0f * 80.0f));
        auto* panel = new SMessagePanel(0, y, ToControlCoord(BackBufferWidth()), kNoticePanelHeight);
        // The qualified call goes to the base Show and bypasses any override. The panel stays
        // hidden and takes no input until Notice or FrameMove gives it a text.
        panel->SControl::Show(0);
        panel->m_bInteractive = 0;
        m_pControlContainer->AddControl(panel);
        m_pNoticePanel = panel;
    }
    if (g_nEdition == 1) g_nHttpsPort = 80;
    // The backdrop is drawn as far as the terrain and the objects reach; the character list puts
    // back the player's choice.
    g_nFarDistance = kBackdropFarDistance;
    g_nObjectDistance = kBackdropObjectDistance;
    // These are only the scene's own values; InitializeScene copies them to the render device, so
    // they must be set before it runs.
    if (g_nEdition == 11) {
        m_fFogStart = 20.0f;
        m_fFogEnd = 180.0f;
        m_dwFogColor = 0x6C7A80;
    }
    g_pWebLoginData = this;
    // The voice client's login lists the servers in place of the account form.
    SetVoiceLoginSceneAction([](JLoginScene& scene) {
        // The action captures nothing and works on the scene it is handed, so it keeps no pointer
        // to this object after the scene is gone.
        scene.FillServerList();
        scene.ShowControl(scene.m_pForm, false);
        scene.ShowControl(scene.m_pServerPanel, true);
    });
}

JLoginScene::~JLoginScene() {
    // Only the scene still registered clears the pointer. If a new login scene was built before
    // this one is destroyed, the new registration stays.
    if (g_pWebLoginData == this) g_pWebLoginData = nullptr;
}

int JLoginScene::ApplyWorldPreset() {
    if (g_pRenderDevice != nullptr) g_pRenderDevice->ApplyRenderPreset(kPresetWorld);
    return 1;
}

// StartCameraAction stamps m_dwConnectFailTime from this clock and FrameMove compares it with its
// own dwTime, so both have to run on the same time base.
DWORD JLoginScene::Now() const {
    return GameTime();
}

// InitUI puts the result through dynamic_cast, which passes null on, so a missing control and one
// of the wrong type both end up as a null member.
SControl* JLoginScene::Find(int nId) const {
    return m_pControlContainer != nullptr ? m_pControlContainer->FindControl(nId) : nullptr;
}

void JLoginScene::ShowControl(SControl* pControl, bool bShown) {
    if (pControl != nullptr) pControl->Show(bShown ? 1 : 0);
}

// Does nothing when the constructor had no container to put the panel in. The text is set before
// the panel is shown, since it starts hidden.
void JLoginScene::Notice(int nText, int nDurationMs) {
    if (m_pNoticePanel == nullptr) return;
    m_pNoticePanel->ShowNotice(StrDef(nText), 0, 0, nDurationMs);
    m_pNoticePanel->SControl::Show(1);
}

// The purpose goes with the question, so code that later finds the box open, such as the idle
// check in FrameMove, can tell which question it holds.
void JLoginScene::Ask(int nText, int nPurpose) {
    if (m_pMessageBox == nullptr) return;
    m_pMessageBox->ShowMessage(StrDef(nText), nPurpose, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    m_pMessageBox->Show(1);
}

// Sets up the scene in order: device colours and fog, layout, black cover, world objects, then the
// base class. Returns 0 as soon as the layout or the world fails, which leaves the later steps
// undone.
int JLoginScene::InitializeScene() {
    if (g_pRenderDevice != nullptr) {
        g_pRenderDevice->m_dwClearColor = kSceneColor;
        g_pRenderDevice->m_dwFogColor = m_dwFogColor;
        g_pRenderDevice->m_fFogStart = m_fFogStart;
        g_pRenderDevice->m_fFogEnd = m_fFogEnd;
    }
    std::memset(LoginPinPrefix, 0, sizeof(LoginPinPrefix));
    // The result is tested only after the check for the server list and the form, so a layout
    // lacking both gets the more specific message.
    const bool read = InitUI();
    char layout[64];
    std::snprintf(layout, sizeof(layout), "UI/LoginScene%d.bin", g_nEdition);
    // Without its server list and its form the scene offers the player no way on.
    if (m_pServerList == nullptr && m_pForm == nullptr) {
        ReportFatal("%s: %s, the login layout has neither the server list nor the account form", layout,
                    FileFailureWords(layout));
        return 0;
    }
    // Part of a layout leaves controls missing that the way on may need.
    if (!read) {
        ReportFatal("%s: %s, the login layout cannot be read whole", layout, FileFailureWords(layout));
        return 0;
    }
    if (SPanel* fade = FadePanel()) {
        // The cover is opaque and larger than the screen before the first frame, so the backdrop
        // stays hidden until FrameMove starts to fade it at three seconds.
        fade->SetColor(kOpaqueBlack);
        fade->SControl::Show(1);
        CentreFadePanel(*fade, kFadeScale);
    }
    if (!InitObject()) return 0;
    JScene::InitializeScene();
    if (BlurAvailable()) g_pBlur->Enable();
    SetCursor(g_hCursors[0]);
    if (g_pRenderDevice != nullptr) {
        // Scales (-10, 1, -6) to length 1: the length is the root of 137, about 11.70, which gives
        // roughly (-0.854, 0.085, -0.513).
        const float length = std::sqrt(10.0f * 10.0f + 1.0f + 6.0f * 6.0f);
        g_pRenderDevice->m_vKeyLightDir = {-10.0f / length, 1.0f / length, -6.0f / length};
    }
    return 1;
}

// Loads the edition's layout, looks up its controls, places them for the screen size and puts them
// in their starting state. It carries on after a partial read and returns that failure at the end,
// so any control member may be null and each use has to allow for it.
bool JLoginScene::InitUI() {
    char layout[64];
    std::snprintf(layout, sizeof(layout), "UI/LoginScene%d.txt", g_nEdition);
    const bool read = LoadLayout(layout) != 0;
    LoadRememberedGroups();

    m_pForm = dynamic_cast<SPanel*>(Find(kLoginForm));
    const int caption_ids[4] = {18, 19, 33, 34};
    for (int i = 0; i < 4; ++i) m_pCaptions[i] = dynamic_cast<SText*>(Find(caption_ids[i]));
    m_pAccount = dynamic_cast<SEditableText*>(Find(kLoginAccount));
    m_pPassword = dynamic_cast<SEditableText*>(Find(kLoginPassword));
    m_pSignIn = dynamic_cast<SButton*>(Find(kLoginSignIn));
    m_pExit = dynamic_cast<SButton*>(Find(kLoginExit));
    m_pWebPage = dynamic_cast<SButton*>(Find(kLoginWebPage));
    m_pRemember = dynamic_cast<SButton*>(Find(kLoginRemember));
    m_pBackdrop = dynamic_cast<SPanel*>(Find(kLoginBackdrop));
    m_pLogo = dynamic_cast<SPanel*>(Find(kLoginLogo));
    m_pTopBar = dynamic_cast<SPanel*>(Find(kLoginTopBar));
    m_pBottomBar = dynamic_cast<SPanel*>(Find(kLoginBottomBar));
    m_pBack = dynamic_cast<SButton*>(Find(kLoginBack));
    m_pCornerA = dynamic_cast<SPanel*>(Find(kLoginCornerA));
    m_pCornerB = dynamic_cast<SPanel*>(Find(kLoginCornerB));
    m_pServerPanel = dynamic_cast<SPanel*>(Find(kLoginServerPanel));
    m_pServerList = dynamic_cast<SListBox*>(Find(kLoginServerList));
    m_pServerCaption = dynamic_cast<SText*>(Find(kLoginServerCaption));
    m_pChannelList = dynamic_cast<SListBox*>(Find(kLoginChannelList));
    m_pButton41 = dynamic_cast<SButton*>(Find(kLoginButton41));
    m_pReplay = dynamic_cast<SButton*>(Find(kLoginReplay));
    m_pChannelPanel = dynamic_cast<SPanel*>(Find(kLoginChannelPanel));
    m_pGroupPanel = dynamic_cast<SPanel*>(Find(kLoginGroupPanel));
    m_pGroupList = dynamic_cast<SListBox*>(Find(kLoginGroupList));
    m_pBlurOverlay = dynamic_cast<SPanel*>(Find(kLoginBlurOverlay));
    m_pDomainCaption = dynamic_cast<SText*>(Find(kLoginDomainCaption));
    m_pDomainChosen = dynamic_cast<SText*>(Find(kLoginDomainChosen));
    m_pDomainToggle = dynamic_cast<SButton*>(Find(kLoginDomainToggle));
    m_pDomainList = dynamic_cast<SListBox*>(Find(kLoginDomainList));
    m_pDomainPanel = dynamic_cast<SPanel*>(Find(kLoginDomainPanel));
    m_pEdition3Button = dynamic_cast<SButton*>(Find(kLoginEdition3Button));
    m_pEditionText = dynamic_cast<SText*>(Find(kLoginEditionText));
    m_pEditionCheck = dynamic_cast<SButton*>(Find(kLoginEditionCheck));

    // Other editions, and the account field of edition 6, keep the lengths that came with the
    // layout.
    if (g_nEdition == 3) {
        if (m_pAccount != nullptr) m_pAccount->m_sMaxLength = 54;
        if (m_pPassword != nullptr) m_pPassword->m_sMaxLength = 22;
    } else if (g_nEdition == 6 && m_pPassword != nullptr) {
        m_pPassword->m_sMaxLength = 24;
    }

    ShowControl(m_pDomainPanel, false);
    if (m_pDomainList != nullptr) {
        // The constructor blanked g_szUserGroup, so the names have to be loaded before the rows
        // are built from them.
        BASE_LoadUserGroup();
        for (int row = 0; row < kUserGroupCount; ++row) {
            auto* item = new SListBoxItem(g_szUserGroup[row][2], 0xFFDDDDDD, 0, 0, 96, 17, 0, 0xFF535353, 1,
                                          kAlignLeft);
            item->m_BackgroundSprite.dwColor = 0x6699DDAA;
            m_pDomainList->AddItem(item);
        }
        // The selected row and g_nUserGroup start together at 0.
        m_pDomainList->SetSelection(0);
        g_nUserGroup = 0;
    }
    ShowControl(m_pEditionText, false);
    ShowControl(m_pEditionCheck, false);

    const int width = BackBufferWidth();
    const int height = BackBufferHeight();
    // Sizes are scaled by width against a 1024-wide design. At 1280 the scale is 1.25, the bar is
    // 82 high (82.5 cut) and k is 20, the margin that centres something 42 high within the bar.
    const float s = static_cast<float>(width) / 1024.0f;
    const int bar = static_cast<int>(s * 66.0f);
    const int k = (bar - 42) / 2;
    if (m_pButton41 != nullptr) {
        m_pButton41->SetPosition(5, ToControlCoord(height - k - 30));
        m_pButton41->Show(0);
    }
    if (m_pReplay != nullptr) {
        // The replay button stands above button 41 by that button's height, or takes its place
        // when the layout has none.
        const int h41 = m_pButton41 != nullptr ? m_pButton41->m_sH : 0;
        m_pReplay->SetPosition(5, ToControlCoord(height - h41 - k - 30));
        m_pReplay->Show(0);
    }
    for (SPanel* full : {m_pBackdrop, m_pBlurOverlay}) {
        if (full != nullptr) full->SetSize(ToControlCoord(width), ToControlCoord(height));
    }
    if (m_pLogo != nullptr) {
        // The scaling starts from the size the layout gave the logo. The two lowest resolution
        // settings get a logo a fifth larger and another overlay frame.
        float scale = s;
        if (g_Options.Resolution < 2) {
            scale = 1.2f * s;
            if (m_pBlurOverlay != nullptr) m_pBlurOverlay->SetFrame(28);
        }
        const int w = static_cast<int>(static_cast<float>(m_pLogo->m_sW) * scale);
        const int h = static_cast<int>(static_cast<float>(m_pLogo->m_sH) * scale);
        m_pLogo->SetSize(ToControlCoord(w), ToControlCoord(h));
        // The part of the logo's height that lies above the middle of the screen. On a 768-high
        // screen a logo 200 high starts at 384 - 140 = 244, or at 204 in edition 3.
        const float rise = g_nEdition == 3 ? 0.9f : 0.7f;
        m_pLogo->SetPosition(ToControlCoord((width - w) / 2),
                             ToControlCoord(static_cast<int64_t>(static_cast<float>(height) / 2 - rise * h)));
    }
    // The account form, the server panel and the keypad share this height, a little below the
    // middle, so one can replace another in the same spot.
    const int form_y = static_cast<int>(static_cast<float>(height) / 2 + 40.0f * s);
    if (m_pForm != nullptr)
        m_pForm->SetPosition(ToControlCoord((width - m_pForm->m_sW) / 2), ToControlCoord(form_y));
    if (m_pTopBar != nullptr) {
        m_pTopBar->SetSize(ToControlCoord(width), ToControlCoord(bar));
        m_pTopBar->SetPosition(0, 0);
    }
    if (m_pBottomBar != nullptr) {
        m_pBottomBar->SetSize(ToControlCoord(width), ToControlCoord(bar));
        m_pBottomBar->SetPosition(0, ToControlCoord(height - bar));
    }
    if (m_pCornerB != nullptr) {
        m_pCornerB->SetPosition(ToControlCoord(width - m_pCornerB->m_sW), 10);
        m_pCornerB->Show(0);
    }
    if (m_pCornerA != nullptr)
        m_pCornerA->SetPosition(ToControlCoord(width - 174), ToControlCoord(static_cast<int64_t>(24 * s)));
    if (m_pServerPanel != nullptr)
        m_pServerPanel->SetPosition(ToControlCoord((width - m_pServerPanel->m_sW) / 2),
                                    ToControlCoord(form_y));
    // The group panel and the channel panel below it are centred as one block, and a missing one
    // counts as height 0. With a height of 768 and panels of 100 and 300, the block starts at 184
    // and the channel panel at 284.
    const int h43 = m_pChannelPanel != nullptr ? m_pChannelPanel->m_sH : 0;
    const int h46 = m_pGroupPanel != nullptr ? m_pGroupPanel->m_sH : 0;
    const int group_y = (height - h43 - h46) / 2;
    if (m_pGroupPanel != nullptr) {
        m_pGroupPanel->SetPosition(ToControlCoord((width - m_pGroupPanel->m_sW) / 2),
                                   ToControlCoord(group_y));
        m_pGroupPanel->Show(0);
    }
    if (m_pChannelPanel != nullptr) {
        m_pChannelPanel->SetPosition(ToControlCoord((width - m_pChannelPanel->m_sW) / 2),
                                     ToControlCoord(group_y + h46));
        m_pChannelPanel->Show(0);
    }
    if (m_pChannelList != nullptr) m_pChannelList->m_bShowSelection = 1;

    // Edition 4 begins at the account form, visible but fully transparent until ShowForm colours
    // it. The other editions begin at the server list with the form hidden.
    if (g_nEdition == 4) {
        ShowControl(m_pServerPanel, false);
        SetFormAlpha(0);
        // With no server list to go back to, the back button takes the exit button's caption.
        if (m_pBack != nullptr && m_pExit != nullptr) m_pBack->SetText(m_pExit->m_Sprite.szCaption);
    } else {
        if (g_nEdition == 6) std::memcpy(LoginAccountName, LauncherUserId, sizeof(LoginAccountName));
        ShowControl(m_pForm, false);
        FillServerList();
    }

    m_pKeypad = dynamic_cast<SPanel*>(Find(kLoginKeypad));
    // Without the keypad panel its parts are not looked up, so code using them should test
    // m_pKeypad first, as OnCommand does.
    if (m_pKeypad != nullptr) {
        m_pKeypadCaption = dynamic_cast<SText*>(Find(kLoginKeypadCaption));
        m_pKeypadMask = dynamic_cast<SText*>(Find(kLoginKeypadMask));
        // The three code texts are found by counting up from the first id, as are the ten digit
        // buttons below, so their ids must stay consecutive.
        for (int i = 0; i < 3; ++i) m_pKeypadCodes[i] = dynamic_cast<SText*>(Find(kLoginKeypadCode0 + i));
        m_pKeypadShuffle = dynamic_cast<SButton*>(Find(kLoginKeypadShuffle));
        m_pKeypadBack = dynamic_cast<SButton*>(Find(kLoginKeypadBack));
        m_pKeypadOk = dynamic_cast<SButton*>(Find(kLoginKeypadOk));
        m_pKeypadClose = dynamic_cast<SButton*>(Find(kLoginKeypadClose));
        for (int d = 0; d < 10; ++d) {
            SButton* digit = dynamic_cast<SButton*>(Find(kLoginKeypadDigit0 + d));
            m_pKeypadDigits[d] = digit;
            if (digit == nullptr) continue;
            char caption[4];
            std::snprintf(caption, sizeof(caption), "%d", d);
            digit->SetText(caption);
            // The home positions are noted before the first ShuffleKeypad, while the digits still
            // stand where the layout put them.
            m_KeypadHome[d][0] = digit->m_sX;
            m_KeypadHome[d][1] = digit->m_sY;
        }
        m_pKeypad->Show(0);
        m_pKeypad->SetPosition(ToControlCoord((width - m_pKeypad->m_sW) / 2), ToControlCoord(form_y));
        ShuffleKeypad();
    }
    // No code digits carry over from an earlier use of the keypad.
    std::memset(m_KeypadCode, 0, sizeof(m_KeypadCode));
    m_nKeypadDigits = 0;
    return read;
}

// Creates the sky objects, warps to the backdrop's place, aims the camera and starts the intro.
// Each object is created only when its member is null, so a repeated call keeps the ones already
// there. Returns 0 only when Warp reports -2.
int JLoginScene::InitObject() {
    if (m_pSun == nullptr) {
        m_pSun = new JSun;
        m_pSun->InitObject();
    }
    if (m_pSky == nullptr) {
        m_pSky = new JSky;
        m_pSky->StopTransition();
    }
    if (m_pMoon == nullptr) {
        m_pMoon = new JMoon;
        m_pMoon->InitObject();
    }
    if (m_pSnow == nullptr) {
        // The backdrop has no weather: its snow stays off.
        m_pSnow = new JSnow(1);
        m_pSnow->m_bVisible = 0;
    }
    ShowControl(m_pBackdrop, false);
    if (g_nEdition == 6 && m_pBackdrop != nullptr) m_pBackdrop->SetColor(0x55FFFFFF);

    const int x = g_nEdition == 11 ? 3452 : 1080;
    const int z = g_nEdition == 11 ? 727 : 600;
    const int result = BlurAvailable() ? Warp(0, x, z, 0) : Warp(0, 127, 127, 0);
    // Other results let the scene go on, which is why the current ground is still tested for null
    // below.
    if (result == -2) return 0;
    // The sky always shows the backdrop's zone.
    if (m_pSky != nullptr && m_pCurrentGround != nullptr) {
        m_pSky->m_nForcedZoneX = m_pCurrentGround->m_nZoneX;
        m_pSky->m_nForcedZoneZ = m_pCurrentGround->m_nZoneZ;
    }

    if (g_pObjectManager != nullptr) {
        std::memset(&g_pObjectManager->m_PranRecord, 0, sizeof(g_pObjectManager->m_PranRecord));
        g_pObjectManager->m_dwPranRecordWord = 0;
        if (JCamera* camera = g_pObjectManager->GetCamera()) {
            // The camera is aimed after the warp, at the point chosen above for the edition.
            camera->m_fLookAtX = static_cast<float>(x);
            camera->m_fLookAtZ = static_cast<float>(z);
            camera->SetDistance(kCameraDistance);
            camera->m_fYaw = kCameraYaw;
            camera->m_fPitch = kCameraPitch;
        }
    }
    if (g_pTimerManager != nullptr) {
        g_pTimerManager->SetServerTime(1);
        g_pTimerManager->Update();
    }
    // The intro counts from 1 because FrameMove takes a start time of 0 to mean that it has not
    // begun.
    m_dwCameraPathStart = 1;
    m_bBackdropReady = 1;
    SetCursor(g_hCursors[0]);
    if (g_pFModManager != nullptr) g_pFModManager->StopAll();
    // A trail left by the world must not fade over the backdrop.
    if (JBlur* blur = g_pBlur) {
        blur->m_bTrailWanted = 0;
        blur->m_nStrength = 0;
    }
    StartCameraAction(1);
    return 1;
}

// Starts the music and the camera path and makes the server panel, its caption and the exit button
// transparent, ready for the fade in FrameMove. dwStartTime is what the intro's times are measured
// from and must not be 0.
void JLoginScene::StartCameraAction(DWORD dwStartTime) {
    const bool edition11 = g_nEdition == 11;
    g_fFieldOfView = edition11 ? 0.4f : 0.5f;
    if (g_Options.Music != 0 && g_pFModManager != nullptr) g_pFModManager->PlayBGM(kLoginMusic, 1);
    LoadCameraPath(edition11 ? "UI/LoginCamAction" : "UI/EPIC31CamAction");
    StartCameraPath(0);
    m_dwCameraPathStart = dwStartTime;
    ShowControl(m_pLogo, true);
    // The leading 00 is the alpha byte. FrameMove raises it from eight seconds on, or ShowForm
    // sets it to full at once.
    SetPanelColor(m_pServerPanel, 0x00FFFFFF);
    SetButtonLook(m_pExit, 0x00FFFFFF, 0x00FFFFFF);
    SetTextColor(m_pServerCaption, 0x00DED9BE);
    // Starts the three-second wait in FrameMove, after which the player is told about the return
    // from the world.
    if (g_pObjectManager != nullptr && g_pObjectManager->m_bReturnedFromWorld == 1)
        m_dwConnectFailTime = Now();
}

// Gives the account form and its controls one common alpha and keeps their colours. InitUI uses it
// with 0 to hide the form of edition 4 without switching the controls off.
void JLoginScene::SetFormAlpha(uint32_t dwAlpha) {
    SetPanelColor(m_pForm, WithAlpha(0xFFFFFF, dwAlpha));
    for (SText* caption : m_pCaptions) SetTextColor(caption, WithAlpha(kCaptionColor, dwAlpha));
    SetButtonLook(m_pRemember, WithAlpha(0xFFFFFF, dwAlpha), WithAlpha(0xFFFFFF, dwAlpha));
    for (SButton* button : {m_pBack, m_pSignIn, m_pWebPage, m_pEdition3Button})
        SetButtonLook(button, WithAlpha(0xFFFFFF, dwAlpha), WithAlpha(kCaptionColor, dwAlpha));
}

// Runs the intro and then the login's timers, one step after another. A timer member of 0 means
// that it is off. Elapsed times are unsigned differences, so they stay right when the clock wraps.
// Waiting for the loading and a failed connect both return early and skip the base FrameMove.
int JLoginScene::FrameMove(DWORD dwTime) {
    const DWORD now = dwTime;
    // 1. The intro waits for the loading to end.
    if (m_dwCameraPathStart == 0) {
        // If now happened to be 0, the start time would still read as not begun; the second test
        // then simply waits for the next frame.
        if (g_nLoadingProgress.load() == 100) StartCameraAction(now);
        if (m_dwCameraPathStart == 0) return 1;
    }
    const DWORD t = now - m_dwCameraPathStart;
    SPanel* fade = FadePanel();
    // 2. The fade from black.
    if (fade != nullptr) {
        if (t < kFadeStartMs) {
            CentreFadePanel(*fade, kFadeScale);
        } else if (t <= kFadeEndMs) {
            // The share of the fade second still left drives both opacity and size. At t = 3250 it
            // is 0.75, so the alpha is 191 and the panel is 6.75 times the screen.
            const float left = static_cast<float>(kFadeEndMs - t) / 1000.0f;
            fade->SControl::Show(1);
            fade->SetColor(static_cast<uint32_t>(left * 255.0f) << 24);
            CentreFadePanel(*fade, kFadeScale * left);
        } else {
            fade->SetColor(0);
        }
    }
    // 3. The overlay stands in for the blur where there is none.
    if (BlurAvailable()) {
        ShowControl(m_pBlurOverlay, false);
    } else {
        ShowControl(m_pBlurOverlay, true);
    }
    // 4. The form fades in.
    if (!m_bFormShown && t > kFormFadeStartMs) {
        // At t = 10000 the part is 0.5 and the alpha 127. The 64-bit cast matters past 12000,
        // where an unsigned difference would wrap to a huge number; as it is, 13000 gives 1.25,
        // which is then clamped to 1.
        const float part = 1.0f - static_cast<float>(static_cast<int64_t>(kFormShownMs) - t) / 4000.0f;
        const auto alpha = static_cast<uint32_t>(std::fmin(std::fmax(part, 0.0f), 1.0f) * 255.0f);
        SetPanelColor(m_pLogo, WithAlpha(0xFFFFFF, alpha));
        SetPanelColor(m_pServerPanel, WithAlpha(0xFFFFFF, alpha));
        SetTextColor(m_pServerCaption, WithAlpha(0xDED9BE, alpha));
        SetButtonLook(m_pExit, WithAlpha(0xFFFFFF, alpha), WithAlpha(0x999999, alpha));
        if (m_pServerList != nullptr) {
            for (int row = 0; row < kServerRowsFaded; ++row) {
                // The list may hold fewer rows than are faded, so each item is tested.
                if (SListBoxItem* item = m_pServerList->GetItem(row))
                    item->SetColor(WithAlpha(0xFFFF66, alpha));
            }
        }
        // ShowForm sets the final colours and m_bFormShown, which keeps this block from running
        // again.
        if (t > kFormShownMs) ShowForm();
    }
    // 5.
    UpdateAreaFlags();
    // 6. The channel list left open too long starts over.
    const DWORD idle = (g_nEdition == 7 || g_nEdition >= 9) ? 55000 : 60000;
    if (m_dwChannelListTime != 0 && now - m_dwChannelListTime > idle) {
        // The question about the other session belongs to the attempt now being dropped, so it is
        // closed together with the game connection.
        if (m_pMessageBox != nullptr && m_pMessageBox->m_bVisible &&
            m_pMessageBox->GetPurpose() == kPurposeOtherSession) {
            m_pMessageBox->Show(0);
            CloseGameConnection();
        }
        WebNotifyAccount();
        ShuffleKeypad();
        Notice(kTextIdle, kTextShownMs);
        BackToServerList();
        // Cleared so that the idle reset runs once and not on each following frame.
        m_dwChannelListTime = 0;
        CloseLoginConnection();
    }
    // 7. A notice kept for this scene.
    if (g_nPendingLoginNotice > 0) {
        if (g_nEdition >= 1 && g_nEdition <= 3 && g_nPendingLoginNotice < kEmdTextCount) {
            // One byte longer than a table entry and zeroed, so the text is terminated even when
            // the entry fills all 128 bytes.
            char text[kEmdTextSize + 1] = {};
            std::memcpy(text, g_EMD + g_nPendingLoginNotice * kEmdTextSize, kEmdTextSize);
            if (m_pNoticePanel != nullptr) {
                m_pNoticePanel->ShowNotice(text, 0, 0, kEmdNoticeMs);
                m_pNoticePanel->SControl::Show(1);
            }
        }
        // Cleared whether or not a text was shown, so a number outside the table or in another
        // edition is dropped rather than tried again each frame.
        g_nPendingLoginNotice = 0;
    }
    // 8. Sign in a second after it was asked for.
    if (m_dwSignInTime != 0 && !m_bAccountSent && now - m_dwSignInTime > kSignInDelayMs) {
        if (g_pLoginSock == nullptr) {
            // Without a login connection the sign-in fails as a refused connect does.
            m_dwSignInTime = 0;
            EnableSignIn(true);
        } else if (!ConnectLoginServer()) {
            // A failed connect ends the frame here; the steps below and the base class get their
            // turn in the next one.
            return 1;
        }
    }
    // 9. No answer in time.
    if (m_bAccountSent && now - m_dwSignInTime > kSignInTimeoutMs) {
        // Both members are reset so that neither this timeout nor the delayed sign-in above fires
        // again, and the button is enabled for another try.
        m_bAccountSent = 0;
        m_dwSignInTime = 0;
        CloseGameConnection();
        EnableSignIn(true);
    }
    // 10. The channels, a moment after the login server accepted.
    if (m_dwChannelTimer != 0 &&
        static_cast<int32_t>(now - m_dwChannelTimer) > static_cast<int32_t>(kChannelTimerMs)) {
        // The difference above is compared as signed because the timer may be stamped slightly
        // later than this frame's now: -5 keeps waiting, where an unsigned value would be huge and
        // fire at once.
        m_dwChannelTimer = 0;
        ShowChannels();
    }
    // 11. A failed game connect, told after a while.
    if (m_dwConnectFailTime != 0 && now - m_dwConnectFailTime >= kConnectFailDelayMs) {
        if (g_pObjectManager != nullptr && g_pObjectManager->m_bReturnedFromWorld == 1) {
            Notice(kTextReturnedFromWorld, kTextShownMs);
            g_pObjectManager->m_bReturnedFromWorld = 0;
        } else {
            // The lists, the keypad and the sign-in button go back to a state from which the
            // player can try again, and the timer is cleared so this happens once.
            Notice(kTextConnectFailed, kTextShownMs);
            BackToServerList();
            m_dwChannelListTime = 0;
            m_dwConnectFailTime = 0;
            ShuffleKeypad();
            EnableSignIn(true);
        }
    }
    return JScene::FrameMove(dwTime) != 0 ? 1 : 0;
}

// Ends the intro's fade: FrameMove calls it when the time is up, and an unhandled click or key
// calls it early. It changes colours, not visibility, so a form hidden by InitUI stays hidden.
// Then it sets the focus and loads the saved account.
void JLoginScene::ShowForm() {
    m_bFormShown = 1;
    SetPanelColor(m_pLogo, 0xFFFFFFFF);
    SetPanelColor(m_pServerPanel, 0xFFFFFFFF);
    SetPanelColor(m_pForm, 0xFFFFFFFF);
    for (SText* caption : m_pCaptions) SetTextColor(caption, kCaptionColor);
    for (SText* caption : {m_pDomainCaption, m_pDomainChosen, m_pEditionText})
        SetTextColor(caption, kCaptionColor);
    for (SButton* check : {m_pRemember, m_pEditionCheck, m_pDomainToggle}) SetPanelColor(check, 0xFFFFFFFF);
    for (SButton* button : {m_pBack, m_pSignIn, m_pWebPage, m_pEdition3Button})
        SetButtonLook(button, 0xFFFFFFFF, kCaptionColor);
    SetButtonLook(m_pExit, 0xFFFFFFFF, kExitCaptionColor);
    SetTextColor(m_pServerCaption, kCaptionColor);
    if (m_pServerList != nullptr) {
        for (int row = 0; row < kServerRowsFaded; ++row) {
            if (SListBoxItem* item = m_pServerList->GetItem(row)) item->SetColor(kServerRowColor);
        }
    }
    SetCursor(g_hCursors[0]);
    FocusForm();
    LoadSavedAccount();
}

// Goes back to the server list and drops the attempt in progress. With m_bAccountSent cleared, the
// answer timeout in FrameMove no longer applies.
void JLoginScene::ResetForm() {
    ShuffleKeypad();
    BackToServerList();
    m_dwLastGameLoginTime = 0;
    m_bAccountSent = 0;
}

// Shows the server panel in place of the group and channel panels, with the list scrolled to the
// top and its first row selected. The password is emptied, but the account name stays, so
// FocusForm can go straight to the password.
void JLoginScene::BackToServerList() {
    ShowControl(m_pLogo, true);
    ShowControl(m_pServerPanel, true);
    ShowControl(m_pGroupPanel, false);
    ShowControl(m_pChannelPanel, false);
    if (m_pServerList != nullptr) {
        m_pServerList->SetTopIndex(0);
        m_pServerList->SetSelection(0);
    }
    ClearPassword();
    FocusForm();
}

void JLoginScene::ClearPassword() {
    if (m_pPassword != nullptr) m_pPassword->SetText("");
}

// Puts the cursor where typing is needed next: in the password when an account name is already
// there, otherwise in the account. With no account field, nothing gets the focus.
void JLoginScene::FocusForm() {
    if (m_pControlContainer == nullptr) return;
    const bool has_account = m_pAccount != nullptr && m_pAccount->GetText()[0] != '\0';
    SEditableText* target = has_account && m_pPassword != nullptr ? m_pPassword : m_pAccount;
    if (target != nullptr) m_pControlContainer->SetFocus(target);
}

void JLoginScene::EnableSignIn(bool bEnabled) {
    if (m_pSignIn != nullptr) m_pSignIn->SetEnabled(bEnabled ? 1 : 0, kCaptionColor);
}

// The login server has a socket of its own, apart from the game connection closed below. Either
// call does nothing when its socket object does not exist.
void JLoginScene::CloseLoginConnection() {
    if (g_pLoginSock != nullptr) g_pLoginSock->CloseSocket();
}

void JLoginScene::CloseGameConnection() {
    if (g_pApp != nullptr && g_pApp->m_pSock != nullptr) g_pApp->m_pSock->CloseSocket();
}

// Controls get the mouse first. A button press that none of them took skips the rest of the intro,
// but 0 is still returned, so the press counts as unhandled.
int JLoginScene::OnMouse(int nMessage, int nKeyState, int x, int y) {
    if (JScene::OnMouse(nMessage, nKeyState, x, y) != 0) return 1;
    if (CurrentSceneState() == kSceneLogin && (nMessage == kLeftButtonDown || nMessage == kRightButtonDown) &&
        !m_bFormShown)
        ShowForm();
    return 0;
}

// A key that the base class did not take also skips the intro and is likewise reported as
// unhandled.
int JLoginScene::OnChar(int nChar, int nKeyData) {
    if (JScene::OnChar(nChar, nKeyData) != 0) return 1;
    if (CurrentSceneState() == kSceneLogin && !m_bFormShown) ShowForm();
    return 0;
}

// Escape goes back one step, taking the innermost thing first: the domain list, then the keypad,
// then the account form, and last the question about leaving.
int JLoginScene::OnCommand(int nCommand) {
    if (JScene::OnCommand(nCommand) != 0) return 1;
    if (nCommand != kCommandEscape) return 0;
    if (m_pDomainPanel != nullptr && m_pDomainPanel->m_bVisible) {
        // Closing the domain list returns here, before the login connection is closed, because the
        // player is still filling in the form.
        ToggleDomainPanel(false);
        return 1;
    }
    if (m_pKeypad == nullptr || !m_pKeypad->m_bVisible) {
        if (m_pForm != nullptr && m_pForm->m_bVisible) {
            ShowControl(m_pServerPanel, true);
            ShowControl(m_pForm, false);
            ClearPassword();
        } else if (m_pMessageBox == nullptr || !m_pMessageBox->m_bVisible) {
            Ask(14, kPurposeExit);
        }
    } else {
        m_pKeypad->Show(0);
        // Leaving the keypad gives up the sign-in, so the form state is reset as well as the panel
        // hidden.
        ResetForm();
        WebNotifyAccount();
    }
    // Reached from the keypad, the form and the server list alike, even when only the question
    // about leaving was asked.
    CloseLoginConnection();
    return 1;
}
