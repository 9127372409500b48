// Entering the world: the interface built ahead of time, the world prepared around the own
// character, the account's quest log and block list, and the end of the intro and cut-scene
// camera paths.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/app_state.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "base/options.h"
#include "data/abilities.h"
#include "data/object_manager_state.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jdecal.h"
#include "environment/jrain.h"
#include "environment/jsky.h"
#include "environment/jsnow.h"
#include "environment/jsun_moon.h"
#include "field/core/field_scene.h"
#include "navigation/auto_hunting.h"
#include "navigation/grid_map.h"
#include "navigation/path_finding.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "scene/cmsgbox.h"
#include "ui/scontrol_container.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

// Preload takes the presence of this control as the sign that the interface is built, so InitUI
// has to create it or each Preload call would build again.
constexpr int kMainInterfaceControl = 8192;
constexpr int kCharacterNameLabel = 9737;
constexpr int kPathSearchCells = 128;
constexpr int kDecalCapacity = 1000;
// The target ring: effect texture 5, turning once every 12 s.
constexpr int kRingTexture = 5;
constexpr float kRingSize = 1.4f;
constexpr int16_t kRingSpin = 10;
constexpr D3DCOLOR kOpaqueBlack = 0xFF000000;
// The own character is dressed from equipment slots 0 to 6; higher slots of the record are not
// passed to SetEquip here.
constexpr int kBodySlotsDressed = 7;

// A null container counts as a control that is not there, so callers test one pointer only.
SControl* Control(SControlContainer* container, int nId) {
    return container != nullptr ? container->FindControl(nId) : nullptr;
}

void ShowControl(SControlContainer* container, int nId, uint8_t bVisible) {
    if (SControl* control = Control(container, nId)) control->Show(bVisible);
}

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

}  // namespace

// May be called repeatedly: once the main control exists it answers 1 at once. That early path
// makes no AutoHunting, but InitializeScene tests m_pAutoHunting again and fills the gap.
int JFieldScene::Preload() {
    if (Control(m_pControlContainer, kMainInterfaceControl) != nullptr) return 1;
    InitUI();
    if (m_pAutoHunting == nullptr) m_pAutoHunting = new (std::nothrow) AutoHunting(this);
    return 1;
}

// Objects held in members are built only while their pointer is null, so a second entry reuses
// them. The answer is 0 only when Warp answers -2; the steps after it, from the own character to
// the block list, have then not run.
int JFieldScene::InitializeScene() {
    if (g_pRenderDevice != nullptr) g_pRenderDevice->m_dwClearColor = kOpaqueBlack;
    g_fFieldOfView = 0.28f;
    // Null without an object manager: the label keeps its text, the saved position counts as 0, 0
    // and the own character is not set up.
    CharacterRecord* record = g_pObjectManager != nullptr ? &g_pObjectManager->m_CharacterRecord : nullptr;
    if (auto* label = dynamic_cast<SText*>(Control(m_pControlContainer, kCharacterNameLabel))) {
        if (record != nullptr) {
            // One byte longer than the field and zeroed, so a name that fills the field without a
            // terminator still ends properly.
            char name[sizeof(record->szName) + 1] = {};
            std::memcpy(name, record->szName, sizeof(record->szName));
            label->SetText(name);
        }
    }
    if (g_pBlur != nullptr) g_pBlur->Disable();
    g_nMinimapRegion = -1;
    LoadActionText();
    g_PathGridMap.SetSize(kPathSearchCells, kPathSearchCells);
    g_PathSearchResult.Reset();
    m_nMinimapZoom = 1;

    // The assignment sits inside the condition: InitObject runs only on an object just created,
    // and a failed allocation leaves the member null instead of throwing.
    if (m_pSun == nullptr && (m_pSun = new (std::nothrow) JSun) != nullptr) m_pSun->InitObject();
    if (m_pMoon == nullptr && (m_pMoon = new (std::nothrow) JMoon) != nullptr) m_pMoon->InitObject();
    if (m_pSky == nullptr) m_pSky = new (std::nothrow) JSky;
    // The weather stays off until the ground under the player asks for it.
    if (m_pRain == nullptr && (m_pRain = new (std::nothrow) JRain) != nullptr) m_pRain->m_bVisible = 0;
    if (m_pSnow == nullptr && (m_pSnow = new (std::nothrow) JSnow(1)) != nullptr) m_pSnow->m_bVisible = 0;
    if (m_pMsgBox == nullptr) m_pMsgBox = new (std::nothrow) CMSGBox(this);
    if (m_pAutoHunting == nullptr) m_pAutoHunting = new (std::nothrow) AutoHunting(this);
    if (m_pSelectDecal == nullptr && (m_pSelectDecal = new (std::nothrow) JDecal) != nullptr) {
        m_pSelectDecal->AllocateBuffers(kDecalCapacity);
        m_pSelectDecal->Reset(kRingTexture, kRingSize, 0, 0xFFFFFFFF);
        m_pSelectDecal->m_sSpin = kRingSpin;
        m_pSelectDecal->m_sPoolIndex = m_pSelectDecal->m_sOwner = JDecal::kTargetRingSlot;
    }
    if (m_pAreaDecal == nullptr && (m_pAreaDecal = new (std::nothrow) JDecal) != nullptr) {
        m_pAreaDecal->AllocateBuffers(kDecalCapacity);
        m_pAreaDecal->m_sPoolIndex = m_pAreaDecal->m_sOwner = JDecal::kAreaCursorSlot;
        m_pAreaDecal->m_sFlatQuad = 1;
    }

    // The camera's look-at point, the Warp target and the character's place below all use these
    // two values, so they agree.
    const int x = record != nullptr ? record->sSavedX : 0;
    const int z = record != nullptr ? record->sSavedZ : 0;
    if (record != nullptr) record->nMaxHP = record->nHP = 1;

    if (JCamera* camera = Camera()) {
        camera->m_fLookAtX = static_cast<float>(x);
        camera->m_fLookAtZ = static_cast<float>(z);
        camera->SetDistance(5.0f);
        camera->m_fEyeHeightOffset = 0.2f;
        camera->m_fMoveYaw = camera->m_fYaw = kPi / 2;
        camera->m_fPitch = 0.1f;
        D3DVECTOR eye{};
        camera->GetEyePosition(&eye);
    }

    LoadMapNames(0);
    LoadZoneConnections(0);
    // -2 is the one answer that stops the entry; any other lets it go on.
    if (Warp(0, x, z, 1) == -2) return 0;

    // Reset before the container is emptied, so the member does not keep pointing at an entry that
    // Clear has dropped. It stays null without a container, and the block below is then skipped.
    m_pMyHuman = nullptr;
    if (m_pHumanContainer != nullptr) {
        m_pHumanContainer->Clear();
        m_pMyHuman = m_pHumanContainer->GetHuman(m_pHumanContainer->FindFreeSlot(0, 0));
    }
    if (m_pMyHuman != nullptr && record != nullptr) {
        JHuman* own = m_pMyHuman;
        own->m_nId = OwnCharacterId;
        own->m_byMotionSet = 5;
        for (int slot = 0; slot < kBodySlotsDressed; ++slot) {
            // Body slot 1 stays empty whatever equipment slot 1 holds.
            const ItemInstance& item = record->Equip[slot];
            // An item id outside 1..25999 leaves the slot bare. The refine value passed on is the
            // upper four bits of its byte: 0x95 gives 9.
            const bool dressed = slot != 1 && item.wItemId >= 1 && item.wItemId <= 25999;
            own->SetEquip(slot, dressed ? item.wItemId : 0, dressed ? item.byRefine >> 4 : 0);
        }
        own->BuildModel();
        own->SetAngle(0, 0, 0);
        BASE_CollectEquippedSets(record, m_EquippedSets, 10, g_pPranRecord);
        own->UpdateShadow();
        const float fx = static_cast<float>(x);
        const float fz = static_cast<float>(z);
        // The record supplies only x and z, so the height is looked up at that point.
        own->SetPosition(fx, GetHeight(fx, fz, nullptr, 1, OwnCharacterId), fz);
        if (JCamera* camera = Camera()) camera->m_pTarget = own;
    }

    if (g_pRenderDevice != nullptr) {
        // The length is the square root of 137, about 11.70; dividing by it gives the unit vector
        // (-0.854, 0.085, -0.513).
        const float length = std::sqrt(10.0f * 10.0f + 1.0f + 6.0f * 6.0f);
        g_pRenderDevice->m_vKeyLightDir = D3DXVECTOR3(-10.0f / length, 1.0f / length, -6.0f / length);
    }
    JScene::InitializeScene();
    m_byKind233Count = static_cast<uint8_t>(CountBagItemsOfKind(233));
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    if (g_pApp != nullptr) g_pApp->m_bEffectPause = 0;
    // Has to precede ReadQuestLog, which picks the character's block by m_cCharSlot; an old value
    // would load another character's quests.
    m_cCharSlot = static_cast<int8_t>(g_nSelectedSlot);
    ReadQuestLog();
    if (g_pObjectManager != nullptr) {
        std::memcpy(g_pObjectManager->m_szAccountName, LoginAccountName,
                    sizeof(g_pObjectManager->m_szAccountName));
        // The copy fills the whole field, so the last byte is overwritten to guarantee an end.
        g_pObjectManager->m_szAccountName[sizeof(g_pObjectManager->m_szAccountName) - 1] = '\0';
    }
    ReadBlockList();
    RequestTitlePoints();
    return 1;
}

void JFieldSceneB::ReadQuestLog() {
    std::memset(&m_QuestLogFile, 0, sizeof(m_QuestLogFile));
    if (g_pObjectManager != nullptr)
        std::memset(g_pObjectManager->m_TrackedQuests, 0, sizeof(g_pObjectManager->m_TrackedQuests));
    m_bQuestLogDirty = 0;
    // Every slot read from the file stays unconfirmed until the server reports its quest.
    std::memset(m_QuestIds, 0, sizeof(m_QuestIds));

    char path[64];
    std::snprintf(path, sizeof(path), "UI\\QuestLog%010d%03d.bin", g_nAccountNumber, g_nServerGroup);
    if (std::FILE* file = platform::fs::OpenFile(path, "rb")) {
        const size_t read = std::fread(&m_QuestLogFile, 1, sizeof(m_QuestLogFile), file);
        std::fclose(file);
        const int slot = m_cCharSlot;
        const bool whole = read == sizeof(m_QuestLogFile);
        if (whole && g_nAccountNumber > 0 && m_QuestLogFile.nOwner == g_nAccountNumber && slot >= 0 &&
            slot < kCharacterSlots) {
            if (g_pObjectManager != nullptr) {
                std::memcpy(g_pObjectManager->m_TrackedQuests, m_QuestLogFile.Tracked[slot],
                            sizeof(g_pObjectManager->m_TrackedQuests));
            }
            std::memcpy(m_QuestLog, m_QuestLogFile.Blocks[slot], sizeof(m_QuestLog));
        } else {
            // Another account's log (or one cut short) is not this player's: the next save writes
            // a fresh file instead of carrying the other blocks along.
            std::memset(&m_QuestLogFile, 0, sizeof(m_QuestLogFile));
        }
    }
    m_QuestLogFile.nOwner = g_nAccountNumber;
}

void JFieldSceneB::ReadBlockList() {
    uint8_t buffer[kBlockListFileSize] = {};
    if (std::FILE* file = platform::fs::OpenFile("UI\\BlockList2.bin", "rb")) {
        std::fread(buffer, 1, sizeof(buffer), file);
        std::fclose(file);
    }
    char owner[33] = {};
    std::memcpy(owner, buffer, 32);
    // An empty account name would match the cleared buffer of a missing file.
    if (LoginAccountName[0] == '\0' || std::strncmp(owner, LoginAccountName, sizeof(LoginAccountName)) != 0)
        return;
    if (g_pObjectManager != nullptr) {
        static_assert(sizeof(g_pObjectManager->m_szNameSlot) == 1024);
        static_assert(sizeof(g_pObjectManager->m_nNameSlotTime) == 256);
        std::memcpy(g_pObjectManager->m_szNameSlot, buffer + 32, 1024);
        std::memcpy(g_pObjectManager->m_nNameSlotTime, buffer + 1056, 256);
    }
    RebuildBlockList();
}

// End actions 1 and 2 bring back the whole interface and clear m_bBgmHold. Action 3 only returns
// the camera to the own character and shows the main control. Other values get just the base
// scene's handling.
void JFieldScene::OnCameraPathEnd(int nEndAction) {
    JScene::OnCameraPathEnd(nEndAction);
    if (nEndAction == 1 || nEndAction == 2) {
        ShowControl(m_pControlContainer, kMainInterfaceControl, 1);
        ShowControl(m_pControlContainer, 12033, 0);
        ShowControl(m_pControlContainer, 12057, 0);
        ShowControl(m_pControlContainer, 12056, 1);
        ShowControl(m_pControlContainer, 12055, 1);
        m_bBgmHold = 0;
        g_bInterfaceShown = 1;
        ShowControl(m_pControlContainer, 12062, 0);
        // The tint a camera focus gave the blur ends with the cut-scene.
        if (g_Options.BlurEffect != 0 && g_pBlur != nullptr) g_pBlur->m_bCustomTint = 0;
    } else if (nEndAction == 3) {
        // Without an own character the camera keeps its current target, while the main control is
        // shown in either case.
        if (m_pMyHuman != nullptr) {
            if (JCamera* camera = Camera()) camera->m_pTarget = m_pMyHuman;
        }
        ShowControl(m_pControlContainer, kMainInterfaceControl, 1);
    }
}
