// The in-game scene's layers: construction with the defaults of each layer, the objects they own,
// destruction in the reverse order, and the relic count.
#include "field/core/field_scene.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/msg_header.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "environment/jdecal.h"
#include "environment/jsky.h"
#include "field/ui/ab_interface_steps.h"
#include "field/ui/interface_steps.h"
#include "field/windows/dev_commands.h"
#include "field/windows/follow_target.h"
#include "field/windows/navi_guide.h"
#include "field/windows/preview_window.h"
#include "navigation/auto_hunting.h"
#include "navigation/move_guard.h"
#include "navigation/route_navigator.h"
#include "platform/system/system.h"
#include "render/jfont3_manager.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/model_preview.h"

int32_t g_bConfirmClose = 0;
int32_t g_nMinimapRegion = -1;
int32_t g_nPrevChannel = -1;
int32_t g_nPrevChannelAux = -1;
int32_t g_nPendingItemRequest[2] = {-1, -1};
int32_t g_nBlurBuffValue = 0;
uint8_t g_bBattleTeamsStale = 0;

const int32_t kPranTouchRangeDefaults[kPranTouchRangeCount] = {
    500, 1500, 0, 60, 100, 0,  1000, 3000, 0, 0, 2,  3, 0, 5, 8, 0,  10, 7,
    5,   5,    3, 1,  5,   10, 0,    1,    3, 0, 10, 2, 2, 3, 5, 10, 0};
const int32_t kPranTouchValueDefaults[kPranTouchValueCount] = {20, 10, 15, 25, 30,  15,  130, 130, 70,
                                                               30, 45, 50, 50, 130, 150, 130, 150};

namespace {

constexpr int kNoticePanelY = 40;
constexpr int kNoticePanelHeight = 90;
constexpr int kNoticePanelDuration = 2000;
constexpr uint16_t kPartyMarkMessageType = 0x3038;
// [MaxHuman] -> the visible-character limit.
int VisibleCharacterLimit(int nOption) {
    // Options 0 to 5 give 120 to 270 in steps of 30, and 6 or more stays at 300. A negative option
    // counts like option 3, 120 + 30 * 3 = 210.
    if (nOption < 0) return 210;
    if (nOption >= 6) return 300;
    return 120 + 30 * nOption;
}

}  // namespace

// ---- construction ----

JFieldSceneABCD::~JFieldSceneABCD() = default;

JFieldSceneABC::JFieldSceneABC() {
    // The byte count comes from the destination, so the member and the default table must keep the
    // same element type and length.
    std::memcpy(m_PranTouchRanges, kPranTouchRangeDefaults, sizeof(m_PranTouchRanges));
    std::memcpy(m_PranTouchValues, kPranTouchValueDefaults, sizeof(m_PranTouchValues));
    // Each layer's constructor overwrites this id, so it names the layer built last; a finished
    // JFieldScene ends with kSceneField.
    m_nSceneID = kSceneFieldBuildB;
    m_nTargetInFrontCount = 2 * VisibleCharacterLimit(g_Options.MaxHuman);
    // Zero-filled by the trailing parentheses; a limit of 210 gives 420 entries. A failed
    // allocation leaves null while the count keeps its value, so test the pointer and not the
    // count.
    m_pTargetInFrontWork = new (std::nothrow) int16_t[m_nTargetInFrontCount]();
}

JFieldSceneABC::~JFieldSceneABC() {
    delete[] m_pTargetInFrontWork;
    m_pTargetInFrontWork = nullptr;
}

JFieldSceneAB* CurrentWorldScene() {
    // The pointer is loaded once, so the id test and the cast look at the same scene. The caller
    // gets a borrowed pointer.
    JScene* scene = g_pCurrentScene.load();
    return scene != nullptr && IsWorldSceneId(scene->m_nSceneID) ? dynamic_cast<JFieldSceneAB*>(scene)
                                                                 : nullptr;
}

void JFieldSceneAB::StopRoute() {
    if (m_pRouteNavigator != nullptr) m_pRouteNavigator->StartRoute(0, 0, 0, 0, 0);
}

void JFieldSceneAB::ForgetFollowTarget(JHuman* pHuman) {
    if (m_pFollowTarget != nullptr) m_pFollowTarget->ClearIf(pHuman);
}

JFieldSceneAB::JFieldSceneAB() {
    m_nSceneID = kSceneFieldBuildA;
    // The helpers receive this scene while only its AB part exists. A virtual call made from their
    // constructors or from Init would not reach the overrides of B or JFieldScene.
    m_pFollowTarget = new (std::nothrow) FollowTarget(this);
    m_pNaviGuide = new (std::nothrow) NaviGuide(this);
    m_pRouteNavigator = new (std::nothrow) RouteNavigator(this);
    m_pMoveGuard = new (std::nothrow) MoveGuard(this);
    if (m_pMoveGuard != nullptr) m_pMoveGuard->Init();
    m_pDevCommands = new (std::nothrow) DevCommands(this);
}

JFieldSceneAB::~JFieldSceneAB() {
    // The preview window and the developer commands reach the model previews through this scene,
    // so both go before the preview list is released below.
    if (m_pPreviewWindow != nullptr) m_pPreviewWindow->Close();
    DeleteAndNull(&m_pPreviewWindow);
    DeleteAndNull(&m_pDevCommands);
    DeleteAndNull(&m_pMoveGuard);
    DeleteAndNull(&m_pRouteNavigator);
    delete m_pNaviGuide;
    m_pNaviGuide = nullptr;
    DeleteAndNull(&m_pFollowTarget);
    if (m_pModelPreviews != nullptr) {
        m_pModelPreviews->Release();
        delete m_pModelPreviews;
        m_pModelPreviews = nullptr;
    }
    field_ui::ab::ReleaseTooltipBars(this);
    // These globals survive the scene; back at -1, they carry no request or previous channel into
    // the next one.
    g_nPendingItemRequest[0] = g_nPendingItemRequest[1] = -1;
    g_nPrevChannel = g_nPrevChannelAux = -1;
}

JFieldSceneB::JFieldSceneB() {
    m_nSceneID = kSceneFieldBuildC;
    // The flag lives in the shared translator, not in the scene, so a new scene has to switch it
    // off itself.
    if (g_pEventTranslator != nullptr) g_pEventTranslator->m_bBattleHotKeyMode = 0;
}

JFieldSceneB::~JFieldSceneB() = default;

JFieldScene::JFieldScene() {
    m_nSceneID = kSceneField;

    MSG_Header header{};
    header.Size = sizeof(m_PartyMarkMessage);
    header.Type = kPartyMarkMessageType;
    std::memcpy(m_PartyMarkMessage, &header, sizeof(header));

    if (ObjectManagerState* manager = g_pObjectManager) {
        std::memset(manager->m_TrackedQuests, 0, sizeof(manager->m_TrackedQuests));
        std::memset(manager->m_szNameSlot, 0, sizeof(manager->m_szNameSlot));
        std::memset(manager->m_nNameSlotTime, 0, sizeof(manager->m_nNameSlotTime));
        // The lists the server fills per world start empty, not with an earlier world's items.
        std::memset(manager->m_DevirItems, 0, sizeof(manager->m_DevirItems));
    }
    ClearRepairList();

    // An earlier scene's panel in the tree is replaced, not kept beside the new one.
    if (m_pNoticePanel != nullptr) {
        delete m_pNoticePanel;
        m_pNoticePanel = nullptr;
    }
    if (m_pControlContainer != nullptr) {
        m_pNoticePanel = new (std::nothrow)
            SMessagePanel(0, kNoticePanelY, ToControlCoord(BackBufferWidth()), kNoticePanelHeight);
        if (m_pNoticePanel != nullptr) {
            m_pNoticePanel->m_nDuration = kNoticePanelDuration;
            m_pNoticePanel->Show(1);
            m_pNoticePanel->m_bInteractive = 0;
            m_pControlContainer->AddControl(m_pNoticePanel);
        }
    }
    if (g_pFModManager != nullptr) g_pFModManager->StopAllVoices();
    m_nHourlyNoticeOffset = 2 * (platform::Rand() % 10);
    g_nBlurBuffValue = 0;

    ResetFieldState();
    ResetGaugeTimers();
    ResetTransactionState();
}

// ---- destruction ----

JFieldScene::~JFieldScene() {
    // Positions are written only from a built interface: an unbuilt one would overwrite the
    // player's saved places with the defaults.
    if (m_bInterfaceBuilt) SaveWindowPositions();
    // These pointers are declared in the AB layer but freed here; that layer's destructor runs
    // later and does not free them again.
    DeleteAndNull(&m_pSun);
    DeleteAndNull(&m_pMoon);
    DeleteAndNull(&m_pSky);
    DeleteAndNull(&m_pSelectDecal);
    DeleteAndNull(&m_pAreaDecal);
    DeleteAndNull(&m_pFloatingTexts);
    DeleteAndNull(&m_pMsgBox);
    DeleteAndNull(&m_pAutoHunting);
    // The quest log data belongs to the AB layer, which is still intact at this point. Called from
    // a destructor, the virtual call cannot reach an override in a class derived from JFieldScene.
    SaveQuestLog();
    // The tooltip panels this scene's interface made go with it.
    field_ui::ReleaseTooltipPanels(this);
}

// ---- the relic store ----

int16_t JFieldSceneAB::CountRelicItem(int nItemId) const {
    if (g_pObjectManager == nullptr) return 0;
    int total = 0;
    // An item may fill several slots, so their counts are added: slots of 30 and 12 give 42. The
    // sum is kept as an int and narrowed only on return, where the range ends at 32767.
    for (const ItemInstance& item : g_pObjectManager->m_RelicStore) {
        if (item.wItemId == nItemId) total += item.wCount;
    }
    return static_cast<int16_t>(total);
}

// ---- the model previews ----

int JFieldSceneAB::AddModelPreview(JHuman* pModel, int nWidth, int nHeight, int nPreset) {
    // 0 stands for no preview added.
    if (m_pModelPreviews == nullptr) return 0;
    return m_pModelPreviews->Add(nullptr, pModel, nWidth, nHeight, nPreset);
}

void JFieldSceneAB::RotateModelPreview(int nId, float fAngle) {
    if (m_pModelPreviews != nullptr) m_pModelPreviews->Rotate(nId, fAngle);
}

bool JFieldSceneAB::RemoveModelPreview(int nId) {
    // False covers both a missing list and a Remove that reports failure; the list is tested
    // first, so Remove is never called through null.
    return m_pModelPreviews != nullptr && m_pModelPreviews->Remove(nId);
}
