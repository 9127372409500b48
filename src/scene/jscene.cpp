// The scene base: construction and destruction, the default input handling with the paste command,
// the messages common to every scene, the per-frame update and the world's and the interface's
// drawing passes. The layout readers, the camera paths and the zone window have their own files.
#include "scene/jscene.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/msg_header.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/text_rules.h"
#include "data/ui_tables.h"
#include "effect/effect_manager.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jrain.h"
#include "environment/jsky.h"
#include "environment/jsnow.h"
#include "environment/jwater.h"
#include "environment/terrain_settings.h"
#include "platform/text/code_page.h"
#include "platform/window/clipboard.h"
#include "platform/window/cursor.h"
#include "platform/window/main_window.h"
#include "platform/window/message_queue.h"
#include "render/jfont.h"
#include "render/render_answers.h"
#include "render/render_device.h"
#include "render/text_boundary.h"
#include "render/texture_manager.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "scene/frame_device.h"
#include "scene/scene_control_answers.h"
#include "scene/scene_field_state.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jobject.h"
#include "world/jobject_container.h"
#include "world/jskin_mesh.h"
#include "world/jvehicle.h"

namespace {

// The render device's questions to the current scene; with none current, no zone load waits and no
// minimap is drawn.
class SceneRenderAnswers final : public IRenderScene {
public:
    bool ZoneLoadPending() const override {
        JScene* scene = g_pCurrentScene.load();
        return scene != nullptr && scene->m_nLoadRequest.load() != 0;
    }
    void UpdateMinimap() override {
        if (JScene* scene = g_pCurrentScene.load()) scene->UpdateMinimap();
    }
};

SceneRenderAnswers g_SceneRenderAnswers;
[[maybe_unused]] const bool g_bSceneRenderAnswersSet = (g_pRenderScene = &g_SceneRenderAnswers, true);

}  // namespace
char ZoneNameTable[kZoneNameCount][kZoneNameLength] = {};
int32_t g_bSpecialView = 0;
int32_t g_nPendingLoginNotice = 0;
char g_szBannerText[kBannerTextSize] = {};

namespace {

constexpr float kFarPlane = 540.0f;
constexpr float kNearFactor = 0.7f;

// The two message boxes: centred across a 266-pixel box, 160 pixels down on a 768-line screen.
constexpr int kMessageBoxWidth = 266;
constexpr float kMessageBoxTop = 160.0f;
constexpr int kMessageBoxSlot = 0;
constexpr int kMessageBox2Slot = 6;

// Tiles farther than 500 units from the viewer are neither updated nor drawn.
constexpr float kNearTileDistanceSq = 250000.0f;
constexpr float kTileHalf = 128.0f;
constexpr float kWindowHalf = 256.0f;
constexpr float kWindowSize = 768.0f;
// The window's corner slots stay empty in this load state.
constexpr uint8_t kCornerlessLoadState = 33;

// System notices: the text at 16 ends at 142; flags and the information box.
constexpr int kNoticeTextOffset = 16;
// The text field spans bytes 16 to 141, so a notice carries at most 126 bytes; the terminator is
// written at this offset.
constexpr int kNoticeTextEnd = 142;
constexpr uint8_t kNoticeStyleMask = 0x0F;
constexpr uint8_t kNoticeOnPanel = 0x10;
constexpr uint8_t kNoticeAsBanner = 0x20;
constexpr uint8_t kNoticeInformationBox = 4;
constexpr int kNoticeDuration = 6000;
constexpr int kOptionalNotice = 1;
constexpr int kBannerTextLimit = 40;
constexpr DWORD kBannerLabelColor = 0x00FFFFFF;
constexpr uint32_t kListColorBright = 0xFFFFFFAA;
constexpr uint32_t kListColorPlain = 0xFFAAAAAA;
constexpr int kRowLimit = 56;
constexpr int kRowLimitEdition4 = 46;
constexpr uint32_t kRowBackground = 0xFF535353;
constexpr int kCreateCharacterButton = 292;
constexpr int kTableNoticeCount = 1024;
constexpr int kTableNoticeList = 0;
constexpr int kTableNoticePanel = 1;
constexpr int kLoginNoticeText = 4;

// Paste: at most 510 bytes of the clipboard go between the two halves of the box's text.
constexpr int kPasteLimit = 510;
constexpr size_t kPasteBuffer = 1280;
constexpr int kRefusedPasteBoxA = 291;
constexpr int kRefusedPasteBoxB = 18796;
constexpr int kAmountBox = 8324;
constexpr int kRefusedAmountPurposeA = 12353;
constexpr int kRefusedAmountPurposeB = 14858;

// Whether the device can draw the terrain's four texture sets.
bool TerrainHasFourSets() {
    // The frame device answers first when it exists; the render device's flag is the fallback, and
    // with neither the answer is no, which selects the two-set vertex format.
    if (g_pFrameDevice != nullptr) return g_pFrameDevice->HasPixelShader11();
    return g_pRenderDevice != nullptr && g_pRenderDevice->m_bPixelShader11 != 0;
}

JCamera* SceneCamera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// A hidden modal message box reporting to the container, registered in a window slot.
SMessageBox* AddMessageBox(SControlContainer& container, uint8_t byBoxType, int nSlot) {
    // The box is centred by its fixed width and its top scales with the screen height. On a 1024
    // by 768 back buffer this gives x = (1024 - 266) / 2 = 379 and y = 160; at a height of 1080 y
    // becomes 225. A screen narrower than the box gives x = 0 instead of a negative position.
    const int x = std::max(0, (BackBufferWidth() - kMessageBoxWidth) / 2);
    const int y = static_cast<int>(static_cast<float>(BackBufferHeight()) / 768.0f * kMessageBoxTop);
    auto* box =
        new (std::nothrow) SMessageBox(1, "Message Box", byBoxType, ToControlCoord(x), ToControlCoord(y));
    if (box == nullptr) return nullptr;
    // Hidden without SMessageBox::Show, which would take the focus of the scene still current.
    box->SControl::Show(0);
    box->m_bModal = 1;
    box->SetListener(container.Listener());
    container.m_pWindowSlots[nSlot] = box;
    container.AddControl(box);
    return box;
}

// The world scene's own parts, when this is the world scene.
SceneFieldState* AsWorld(JScene* pScene) {
    return pScene->m_nSceneID == kSceneField ? pScene->SceneField() : nullptr;
}

// Copies the two bytes instead of casting the pointer, because a field inside a message buffer
// need not be aligned for a 16-bit read.
int16_t ReadInt16(const char* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

}  // namespace

JScene::JScene() {
    g_fFarPlane = kFarPlane;
    g_fNearFactor = kNearFactor;
    // The controls of each scene are numbered from 0 in the order they are made.
    ControlSerialCounter = 0;
    g_dwTerrainFVF = TerrainHasFourSets() ? kTerrainFvfFourSets : kTerrainFvfTwoSets;
    g_szBannerText[0] = '\0';
    g_bCinematic = 0;
    g_bSpecialView = 0;
    AnswerControlsFromScenes();

    m_pControlContainer = new (std::nothrow) SControlContainer(this);
    m_pHumanContainer = new (std::nothrow) JHumanContainer;
    if (m_pControlContainer != nullptr) {
        m_pMessageBox = AddMessageBox(*m_pControlContainer, kBoxYesNo, kMessageBoxSlot);
        m_pMessageBox2 = AddMessageBox(*m_pControlContainer, kBoxSingle, kMessageBox2Slot);
    }
    if (g_pApp != nullptr && g_pApp->m_pEffectManager != nullptr) g_pApp->m_pEffectManager->StopAll();
}

// Tears the scene down in dependency order: sky and weather first, then the controls, the tile
// window, the camera's target, and last the objects, characters and vehicles.
JScene::~JScene() {
    DeleteAndNull(&m_pSun);
    DeleteAndNull(&m_pMoon);
    DeleteAndNull(&m_pSky);
    DeleteAndNull(&m_pRain);
    DeleteAndNull(&m_pSnow);
    DeleteAndNull(&m_pWater);
    for (JSkinMesh*& mesh : m_pExtraMeshes) DeleteAndNull(&mesh);
    // The message boxes, the notice panel and the indicator go with the controls.
    DeleteAndNull(&m_pControlContainer);
    m_pMessageBox = m_pMessageBox2 = nullptr;
    m_pNoticePanel = nullptr;
    m_pImeIndicator = nullptr;
    if (g_pObjectManager != nullptr) g_pObjectManager->ClearEventFlag();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A block borrows its tile: it goes first.
            delete m_pObjectContainer[row][col].exchange(nullptr);
            DeleteAndNull(&m_pGround[row][col]);
        }
    }
    // This pointer refers to one of the tiles just deleted and owns nothing, so it is only
    // cleared.
    m_pCurrentGround = nullptr;
    // The camera outlives the scene: it must not keep following one of the scene's characters.
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera != nullptr && camera->m_pTarget != nullptr) {
        // The target may be one of the scene's characters or one of its slot objects. The test has
        // to run before the deletions below, while the container can still be asked and the slot
        // pointers still hold their addresses. A target the scene does not own is left in place.
        bool owned = m_pHumanContainer != nullptr && m_pHumanContainer->Holds(camera->m_pTarget);
        for (const JObject* object : m_pObjectSlots) owned = owned || object == camera->m_pTarget;
        if (owned) camera->m_pTarget = nullptr;
    }
    for (JObject*& object : m_pObjectSlots) DeleteAndNull(&object);
    DeleteAndNull(&m_pHumanContainer);
    for (JVehicle*& vehicle : m_pVehicles) DeleteAndNull(&vehicle);
    DeleteAndNull(&m_pWaterRenderer);
}

bool JScene::IsCurrent() const {
    // The pointer is atomic and read afresh on each call, so a scene stops accepting input and
    // packets as soon as another one is stored there.
    return g_pCurrentScene.load() == this;
}

SControlContainer* JScene::GetControlContainer() {
    return m_pControlContainer;
}

int JScene::InitializeScene() {
    m_bInitialized = 1;
    return 1;
}

int JScene::Preload() {
    return 1;
}

// ---- input ----

int JScene::OnKeyDown(int nKey) {
    // Only an answer of exactly 1 from the container counts as handled; any other value is turned
    // into 0 for the caller. The other key and character handlers follow the same rule.
    if (!IsCurrent() || m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->DispatchKeyDown(nKey) == 1 ? 1 : 0;
}

int JScene::OnMouse(int nMessage, int nKeyState, int x, int y) {
    // Being the current scene is not enough for the mouse: the object manager's state must also
    // equal this scene's id, so clicks are dropped while the two differ.
    if (!IsCurrent() || g_pObjectManager == nullptr || g_pObjectManager->m_nState != m_nSceneID) return 0;
    // The controls are asked first, so a click on a window that takes it does not also pick the
    // character label behind it.
    if (m_pControlContainer != nullptr && m_pControlContainer->DispatchMouse(nMessage, nKeyState, x, y) == 1)
        return 1;
    if (m_pHumanContainer != nullptr && m_pHumanContainer->PickByLabel(nMessage, nKeyState, x, y) == 1)
        return 1;
    return 0;
}

int JScene::OnKeyUp(int nKey) {
    if (!IsCurrent() || m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->DispatchKeyUp(nKey) == 1 ? 1 : 0;
}

int JScene::OnChar(int nChar, int nKeyData) {
    if (!IsCurrent() || m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->ForwardChar(nChar, nKeyData) == 1 ? 1 : 0;
}

int JScene::OnImeComposition(char* szComposition) {
    if (!IsCurrent() || m_pControlContainer == nullptr) return 0;
    // A null composition is passed on as an empty string, so the container receives a valid
    // pointer either way.
    return m_pControlContainer->OnImeComposition(szComposition != nullptr ? szComposition : "") == 1 ? 1 : 0;
}

int JScene::UpdateImeMode() {
    if (m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->UpdateImeMode() == 1 ? 1 : 0;
}

// Editions 0 and 8 answer 0 to the paste command, which leaves it unhandled; in the other editions
// PasteClipboard takes it.
int JScene::OnCommand(int nCommand) {
    if (nCommand != kCommandPaste || g_nEdition == 0 || g_nEdition == 8) return 0;
    return PasteClipboard();
}

int JScene::PasteClipboard() {
    // Another window of the process with the keyboard focus pastes for itself.
    const HWND focused = platform::GetFocus();
    const HWND main = g_pApp != nullptr ? g_pApp->m_hWnd : platform::GetMainWindow();
    if (focused != nullptr && focused != main) {
        platform::SendMessage(focused, WM_PASTE, 0, 0);
        return 1;
    }
    SControl* focus = m_pControlContainer != nullptr ? m_pControlContainer->m_pFocus : nullptr;
    if (focus == nullptr || focus->m_nKind != kControlKindEditBox) return 1;
    auto* box = static_cast<SEditableText*>(focus);
    if (g_nEdition == 7) {
        const int id = box->GetId();
        if (id == kRefusedPasteBoxA || id == kRefusedPasteBoxB) return 1;
        const SceneFieldState* world = AsWorld(this);
        if (world != nullptr && id == kAmountBox &&
            (world->m_AmountDialog.nPurpose == kRefusedAmountPurposeA ||
             world->m_AmountDialog.nPurpose == kRefusedAmountPurposeB))
            return 1;
    }

    const std::string clipboard =
        platform::GetClipboardText(platform::text::CodePageForEdition(g_nEdition)).c_str();
    if (clipboard.empty()) return 1;
    int pasted = std::min(static_cast<int>(clipboard.size()), kPasteLimit);
    // Never half a double-byte character at the cut.
    while (pasted > 0 && !IsCharBoundary(clipboard.c_str(), pasted)) --pasted;

    const int length = static_cast<int>(strnlen(box->m_szBuffer, sizeof(box->m_szBuffer)));
    const int caret = std::clamp(box->m_nCaret, 0, length);
    std::string text(box->m_szBuffer, static_cast<size_t>(caret));
    text.append(clipboard, 0, static_cast<size_t>(pasted));
    text.append(box->m_szBuffer + caret);
    if (text.size() >= kPasteBuffer) text.resize(kPasteBuffer - 1);
    box->SetText(text.c_str());

    // The caret stays within the box's limit and the text the box kept, at a character start.
    const int kept = static_cast<int>(strnlen(box->m_szBuffer, sizeof(box->m_szBuffer)));
    int moved = std::min({caret + pasted, static_cast<int>(box->m_sMaxLength), kept});
    while (moved > 0 && !IsCharBoundary(box->m_szBuffer, moved)) --moved;
    box->m_nCaret = std::max(moved, 0);
    box->Refresh();
    return 1;
}

int JScene::OnWindowsKey() {
    return 1;
}

int JScene::OnMouseWheel(int) {
    return 0;
}

void JScene::Spare() {}

void JScene::UpdateSpecialCamera() {}

// Deletes the whole control tree and runs InitializeScene again, whose result is returned.
// Pointers to controls taken before this call are dangling afterwards. The base InitializeScene
// makes no new container, so after it alone the container stays null.
int JScene::RebuildUI() {
    DeleteAndNull(&m_pControlContainer);
    // These were controls of the container just deleted.
    m_pMessageBox = m_pMessageBox2 = nullptr;
    m_pNoticePanel = nullptr;
    m_pImeIndicator = nullptr;
    return InitializeScene();
}

HCURSOR JScene::SetCursor(HCURSOR hCursor) {
    m_hCursor = hCursor;
    return platform::SetCursor(hCursor);
}

// ---- messages common to every scene ----

int JScene::OnPacket(int, char* pMsg) {
    if (!IsCurrent() || pMsg == nullptr) return 0;
    MSG_Header header;
    // The header is copied out because the raw buffer need not be aligned for its fields.
    std::memcpy(&header, pMsg, sizeof(header));
    switch (header.Type) {
        case kMsgSystemNotice:
            // The handler reads and writes at fixed offsets up to byte 143, so a message that
            // declares a smaller size has to be dropped before it gets there.
            if (header.Size < kSystemNoticeSize) {
                DebugTrace("system notice of %u bytes ignored", header.Size);
                return 0;
            }
            return OnSystemNotice(pMsg);
        case kMsgWorldTableNotice:
            // The table notice needs the header and the 16-bit record index behind it; anything
            // shorter is ignored.
            if (header.Size < sizeof(MSG_Header) + sizeof(int16_t)) return 0;
            return OnTableNotice(pMsg);
        case kMsgLoginNotice:
            g_nPendingLoginNotice = kLoginNoticeText;
            return 1;
        default:
            return 0;
    }
}

int JScene::OnSystemNotice(char* pMsg) {
    const auto colorClass = static_cast<int8_t>(pMsg[12]);
    const auto flags = static_cast<uint8_t>(pMsg[13]);
    const int value = ReadInt16(pMsg + 14);
    SceneFieldState* world = AsWorld(this);

    if (flags == kNoticeInformationBox && world != nullptr) {
        if (m_pControlContainer == nullptr || world->m_pMsgBox == nullptr) return 0;
        const int index = world->m_pMsgBox->ShowRequest(kRequestInformation, 0, 0, 2);
        SControl* box = index >= 0 && index < kRequestBoxCount ? world->m_pMsgBox->m_pBox[index] : nullptr;
        if (box != nullptr) {
            m_pControlContainer->m_pActiveWindow = box;
            m_pControlContainer->SetFocus(box);
        }
    }
    if (m_pNoticePanel == nullptr) return 1;
    // Written into the dispatch copy: the text never runs past its field.
    pMsg[kNoticeTextEnd] = 0;
    pMsg[kNoticeTextEnd + 1] = 0;
    const char* text = pMsg + kNoticeTextOffset;
    const int style = flags & kNoticeStyleMask;

    if ((flags & kNoticeOnPanel) && (value != kOptionalNotice || g_Options.Devir != 0))
        m_pNoticePanel->ShowNotice(text, style, value, kNoticeDuration);
    if (flags & kNoticeAsBanner) {
        if (std::strlen(text) > kBannerTextLimit) {
            m_pNoticePanel->ShowNotice(text, style, value, kNoticeDuration);
        } else {
            std::snprintf(g_szBannerText, sizeof(g_szBannerText), "%s", text);
            g_pBannerText = g_szBannerText;
            if (g_pApp != nullptr && g_pApp->m_pTimerManager != nullptr) g_dwBannerTime = GameTime();
            if (g_pRenderDevice != nullptr && g_pRenderDevice->m_pLabelFont != nullptr)
                g_pRenderDevice->m_pLabelFont->SetText(g_szBannerText, kBannerLabelColor);
        }
    }
    if (m_nSceneID == kSceneSelChar && value == kOptionalNotice && m_pControlContainer != nullptr) {
        SControl* create = m_pControlContainer->FindControl(kCreateCharacterButton);
        if (create != nullptr && !create->m_bEnabled) create->Enable(1);
    }
    if (world != nullptr) AddSystemMessageRows(text, colorClass > 15 ? kListColorBright : kListColorPlain);
    return 1;
}

void JScene::AddSystemMessageRows(const char* szText, uint32_t dwColor) {
    SceneFieldState* world = AsWorld(this);
    SListBox* list = world != nullptr ? world->m_pSystemMessageList : nullptr;
    if (list == nullptr) return;
    const int limit = g_nEdition == 4 ? kRowLimitEdition4 : kRowLimit;
    auto add = [list, dwColor](const std::string& row) {
        // The list owns the row (and drops it when it can hold none).
        list->AddItem(new SListBoxItem(row.c_str(), dwColor, 0, -10, 30, 16, 0, kRowBackground, 1, 0));
    };
    const std::string text = szText;
    if (static_cast<int>(text.size()) < limit) {
        add(text);
        return;
    }
    const int first = IsSafeCutAt(szText, limit - 1) ? limit : limit - 1;
    add(text.substr(0, static_cast<size_t>(first)));
    add(text.substr(static_cast<size_t>(first)));
}

int JScene::OnTableNotice(const char* pMsg) {
    SceneFieldState* world = AsWorld(this);
    if (world == nullptr) return 0;
    const int index = ReadInt16(pMsg + sizeof(MSG_Header));
    if (index < 0 || index >= kTableNoticeCount) return 0;
    const MMRecord& record = g_MM[index];
    char texts[2][sizeof(record.szText[0]) + 1];
    for (int i = 0; i < 2; ++i) {
        std::memcpy(texts[i], record.szText[i], sizeof(record.szText[i]));
        texts[i][sizeof(record.szText[i])] = '\0';
    }
    const auto color = static_cast<uint32_t>(record.nValue);
    if (record.sValue == kTableNoticeList) {
        SListBox* list = world->m_pSystemMessageList;
        for (int i = 0; i < 2 && list != nullptr; ++i) {
            list->AddItem(new SListBoxItem(texts[i], color, 0, -10, 30, 16, 0, kRowBackground, 1, 0));
        }
    } else if (record.sValue == kTableNoticePanel && world->m_pEventNoticePanel != nullptr) {
        for (int i = 0; i < 2; ++i) {
            if (world->m_pEventNoticeLines[i] != nullptr) world->m_pEventNoticeLines[i]->SetText(texts[i]);
        }
        world->m_dwEventNoticeTime = GameTime();
        world->m_dwEventNoticeColor = color;
    }
    return 0;
}

// ---- the frame ----

void JScene::UpdateImeAutoClose(DWORD dwNow) {
    if (g_nEdition != 2 && g_nEdition != 3) return;
    const DWORD delay = g_nEdition == 2 ? 500 : 50;
    EventTranslatorState* translator = g_pEventTranslator;
    if (m_dwImeStatusTime == 0 || m_pControlContainer == nullptr || translator == nullptr) return;
    if (static_cast<int32_t>(dwNow - m_dwImeStatusTime) <= static_cast<int32_t>(delay)) return;
    const SControl* focus = m_pControlContainer->m_pFocus;
    if (focus == nullptr || focus->m_nKind != kControlKindEditBox) translator->SetImeOpen(0);
    m_dwImeStatusTime = 0;
}

// Gives the player's position, or the camera's eye when the scene has no player, or 0, 0 when
// there is neither. Zone crossing and tile distance both rely on it.
void JScene::ViewerPosition(float* pX, float* pZ) const {
    *pX = *pZ = 0;
    if (m_pMyHuman != nullptr) {
        *pX = m_pMyHuman->m_fX;
        *pZ = m_pMyHuman->m_fZ;
    } else if (const JCamera* camera = SceneCamera()) {
        *pX = camera->m_vEye.x;
        *pZ = camera->m_vEye.z;
    }
}

int JScene::FrameMove(DWORD dwTime) {
    if (!IsCurrent()) return 1;
    UpdateImeAutoClose(dwTime);
    if (m_pControlContainer != nullptr) m_pControlContainer->Draw();
    m_pPickedHuman = nullptr;

    if (m_nSceneID == kSceneField && m_pCurrentGround != nullptr) {
        float x = 0, z = 0;
        ViewerPosition(&x, &z);
        StreamZones();
        CheckZoneCrossing(x, z);
        // Tested again because the streaming and crossing calls above may have changed the current
        // tile.
        if (m_pCurrentGround != nullptr) {
            // Position inside the 768-unit window, whose corner lies one 256-unit tile before the
            // current one; z is flipped to run the other way. With the tile's origin at 1280, 1280
            // and the viewer at 1300, 1300, x is 1300 - 1024 = 276 and z is 768 - 1300 + 1024 =
            // 492.
            m_fWindowPosX = x - (m_pCurrentGround->m_fOriginX - kWindowHalf);
            m_fWindowPosZ = kWindowSize - z + (m_pCurrentGround->m_fOriginZ - kWindowHalf);
        }
    }
    // Modes from 0 up play a camera path, -3 runs the special camera, and other negative modes do
    // nothing here.
    if (m_nCameraMode >= 0) PlayCameraPath();
    if (m_nCameraMode == -3) UpdateSpecialCamera();
    if (m_nZoneX >= 0 && m_nZoneZ >= 0) {
        UpdateVehicles(dwTime);
        UpdateGroundTiles();
    }
    // A pending warp is carried out last, when the vehicles, tiles and characters have finished
    // this frame's update.
    if (m_bWarpPending) Warp(m_nWarpArgs[0], m_nWarpArgs[1], m_nWarpArgs[2], 0);
    return 1;
}

void JScene::UpdateVehicles(DWORD dwNow) {
    for (JVehicle* vehicle : m_pVehicles) {
        if (vehicle != nullptr && vehicle->m_cKey > 0) vehicle->FrameMove(dwNow);
    }
}

// Measures from the tile's centre to the viewer and compares squares, which needs no root. For a
// tile at origin 0, 0 a viewer at 628, 128 is exactly 500 away and still near; at 629, 128 the
// square is 251001 and the tile is far. The tile must not be null: the caller checks it.
int JScene::UpdateTileVisibility(int nRow, int nColumn) {
    JGround* tile = m_pGround[nRow][nColumn];
    float x = 0, z = 0;
    ViewerPosition(&x, &z);
    const float dx = tile->m_fOriginX + kTileHalf - x;
    const float dz = tile->m_fOriginZ + kTileHalf - z;
    tile->m_bNear = dx * dx + dz * dz > kNearTileDistanceSq ? 0 : 1;
    return tile->m_bNear;
}

void JScene::UpdateGroundTiles() {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // True for the four tiles that touch the centre tile only at a corner, such as row 0,
            // column 2.
            const bool corner = row != 1 && col != 1;
            if (corner && m_byZoneLoadState == kCornerlessLoadState) continue;
            JGround* tile = m_pGround[row][col];
            // The order of the tests matters: the distance is taken only for a tile that exists
            // and is valid. The call also stores m_bNear, which RenderZoneContainers reads when
            // drawing.
            if (tile != nullptr && tile->m_bValid.load() && UpdateTileVisibility(row, col)) tile->FrameMove();
            JObjectContainer* objects = m_pObjectContainer[row][col];
            if (objects != nullptr && objects->m_bLoaded.load()) objects->FrameMove();
        }
    }
    // The characters belong to the scene and not to a tile, so they move once, after the loop.
    if (m_pHumanContainer != nullptr) m_pHumanContainer->FrameMove();
}

void JScene::RenderTerrainPass() {
    if (g_pFrameDevice != nullptr) {
        g_pFrameDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        g_pFrameDevice->SetRenderState(D3DRS_LIGHTING, 1);
    }
    for (auto& row : m_pGround) {
        for (JGround* ground : row) {
            // Both flags are needed, because a tile can be valid before its textures are loaded.
            if (ground != nullptr && ground->m_bValid && ground->m_bTexturesLoaded) ground->Render(0);
        }
    }
}

int JScene::Render() {
    if (m_pCurrentGround == nullptr) return 0;
    if (g_pFrameDevice != nullptr) g_pFrameDevice->ApplyRenderPreset(kPresetWorld);
    // The slot objects advance here and not in FrameMove, so a second call of Render in one frame
    // would move them twice.
    UpdateObjectSlots();
    RenderObjectSlots(0);
    for (JVehicle* vehicle : m_pVehicles) {
        if (vehicle != nullptr && vehicle->m_cKey > 0) vehicle->Draw();
    }
    RenderZoneContainers(0);
    if (m_pHumanContainer != nullptr) m_pHumanContainer->Render();
    return RenderZoneObjects();
}

void JScene::UpdateObjectSlots() {
    for (JObject* object : m_pObjectSlots) {
        if (object != nullptr) object->FrameMove();
    }
}

void JScene::RenderObjectSlots(int) {
    for (JObject* object : m_pObjectSlots) {
        if (object != nullptr) object->Render();
    }
}

void JScene::RenderZoneContainers(int nPass) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const JGround* tile = m_pGround[row][col];
            JObjectContainer* objects = m_pObjectContainer[row][col];
            if (tile == nullptr || !tile->m_bValid.load() || !tile->m_bNear || objects == nullptr) continue;
            // A container must be loaded and not loading again, so a block is not drawn while its
            // contents are changing.
            if (!objects->m_bLoaded.load() || objects->m_bLoading.load()) continue;
            if (nPass != 0) {
                objects->RenderLargePass();
            } else {
                objects->Render();
            }
        }
    }
}

void JScene::RenderBlockObjectPass() {
    // The tile window is not walked while it is being shifted.
    if (m_bShiftingWindow) return;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            JGround* ground = m_pGround[row][col];
            JObjectContainer* objects = m_pObjectContainer[row][col];
            if (ground == nullptr || !ground->m_bValid || objects == nullptr || objects->m_bLoading.load())
                continue;
            objects->RenderSpecialObjects();
        }
    }
}

void JScene::RenderInterface() {
    FrameDevice* device = g_pFrameDevice;
    if (g_bSceneSwitching || m_pControlContainer == nullptr || device == nullptr) return;
    device->SetUIViewProjection();
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    for (DWORD stage = 0; stage < 3; ++stage) device->ClearTexture(stage);

    const bool hidden = m_bHideInterface != 0 && m_nHideInterfaceStage != 2;
    JHumanContainer* characters = m_pHumanContainer;
    if (!hidden && characters != nullptr) characters->RenderOverlays();
    SceneFieldState* world = AsWorld(this);
    const UISprite* worldMap = world != nullptr && world->m_pWorldMapPicture != nullptr
                                   ? &world->m_pWorldMapPicture->m_Sprite
                                   : nullptr;
    const UISprite* zoneMap = world != nullptr && world->m_pZoneMapPicture != nullptr
                                  ? &world->m_pZoneMapPicture->m_Sprite
                                  : nullptr;

    for (UISpriteLayer& layer : m_pControlContainer->m_Layers) {
        for (UISprite* sprite = layer.pHead; sprite != nullptr;) {
            UISprite* next = sprite->pNext;
            if (!hidden || sprite->bShowWhenHidden) {
                device->SetRenderState(D3DRS_FOGENABLE, 0);
                device->DrawSprite(*sprite);
                if (!hidden) {
                    if (sprite->nType == kSpriteMaskedFrame && sprite->sTargetSlot == -1 &&
                        characters != nullptr)
                        characters->RenderRadarMarks();
                    if (sprite == worldMap) {
                        world->DrawWorldMapMarkers();
                    } else if (sprite == zoneMap) {
                        world->DrawZoneMapMarkers();
                    }
                }
            }
            sprite->pNext = nullptr;
            sprite = next;
        }
        layer.pHead = nullptr;
        layer.pTail = nullptr;
    }
}

void JScene::MovePlayerOnVehicle(float x, float y, float z) {
    if (m_pMyHuman == nullptr || m_pMyHuman->m_cVehicleKey == 0) return;
    for (JVehicle* vehicle : m_pVehicles) {
        if (vehicle == nullptr || vehicle->m_cKey != m_pMyHuman->m_cVehicleKey) continue;
        // The target is relative to the vehicle in x and z, while y is kept as given. A point at x
        // 110, z 60 on a vehicle at 100, 50 becomes the offset 10, 10. A vehicle key of 0 on the
        // player means no vehicle and ends the method above.
        m_vVehicleMoveTarget = {x - vehicle->m_fX, y, z - vehicle->m_fZ};
        m_pMyHuman->MoveTo(m_vVehicleMoveTarget.x, m_vVehicleMoveTarget.z, 4, 0, 0);
        return;
    }
}

void JScene::QueryMemoryStatus() {
    int total = 0;
    GetTotalMemoryKB(&total);
}

// Formats into a field that must hold at least 6 bytes, and keeps at most 5 characters and the
// terminator. The result is the stored length, not the length the full text would have: "123456"
// is stored as "12345" and gives 5. A null field or format gives 0.
int FormatShortText(char* szField, const char* szFormat, ...) {
    constexpr size_t kFieldSize = 6;
    if (szField == nullptr) return 0;
    szField[0] = '\0';
    if (szFormat == nullptr) return 0;
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szField, kFieldSize, szFormat, args);
    va_end(args);
    return static_cast<int>(strnlen(szField, kFieldSize));
}
