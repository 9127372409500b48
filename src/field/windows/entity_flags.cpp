// The bit fields the server sends about a character turned into what it shows (effects, the
// attached model, the display bytes, the nation effect and the hostile mark), the own character's
// request to end two buff abilities, and the observer mode of a battle room, which hides and
// restores the head-up display.
#include <cstdint>

#include "base/message_types.h"
#include "data/abilities.h"
#include "data/object_manager_state.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/scontrol.h"
#include "ui/slist_box.h"
#include "world/jhuman.h"

using field_ui::Hide;
using field_ui::Show;

namespace {

constexpr int kNationEffects[2] = {1378, 1379};
constexpr int kEndedBuffEffect = 77;
constexpr uint8_t kEndedBuffBit = 0x02;
constexpr int kEndedAbilities[2] = {72, 241};
constexpr int kFirstMonsterId = 2048;
constexpr int kUseEffect = 11;
constexpr int kUseMotion = 24;
constexpr int kPranEffect = 130;
constexpr int kFlagEffect = 543;
constexpr int kTimedActionObserved = 6;
constexpr int kHiddenSkinType = -2;

// The panels the observer mode hides and shows again as they are; the Pran panels keep the
// visibility they had.
constexpr int kObservedPanels[] = {8193, 8208, 8209, 8498, 11777, 10576};
constexpr int kMenuBar = 8193;
constexpr int kPranWindow = 8513;
constexpr int kPranPanel = 8517;
constexpr int kPranPanelB = 25360;
constexpr int kProgressWindow = 8337;

// The two-bit nation value of a state byte: bits 5 and 6 of the byte read as signed.
int NationValue(int nByte) {
    return (static_cast<int8_t>(nByte) >> 5) & 3;
}

void ApplyNationEffect(JHuman& human, int nValue) {
    for (int effect : kNationEffects) human.RemoveEffect(effect);
    if (nValue == 2) human.AddEffect(kNationEffects[0]);
    if (nValue == 3) human.AddEffect(kNationEffects[1]);
}

// Effect 77 taken off; with the flag bit the own character asks the server to end its buffs of
// abilities 72 and 241, and a player shows effect 77.
void ApplyBuffEnding(JFieldSceneAB& scene, JHuman& human, bool bFlag) {
    human.RemoveEffect(kEndedBuffEffect);
    human.m_cEntityFlags = static_cast<uint8_t>(human.m_cEntityFlags & ~kEndedBuffBit);
    if (!bFlag) return;
    if (&human == scene.m_pMyHuman) {
        for (int ability : kEndedAbilities) {
            const int buff = BASE_FindBuffByAbility(&scene.OwnRecord(), ability, 0);
            if (buff > 0) {
                MSG_CancelBuff msg{};
                msg.nBuffIndex = buff;
                SendTypedRecord(msg, kMsgAction);
            }
        }
    }
    if (human.m_nId < kFirstMonsterId) {
        human.AddEffect(kEndedBuffEffect);
        human.m_cEntityFlags = static_cast<uint8_t>(human.m_cEntityFlags | kEndedBuffBit);
    }
}

// The system list and the chat panel stand with their bottom edge on the top of the menu bar.
void SetOnMenuBar(SControl* pControl, const SControl* pBar) {
    if (pControl != nullptr && pBar != nullptr)
        field_ui::Place(pControl, pControl->m_sX, pBar->m_sY - pControl->m_sH);
}

}  // namespace

void JFieldSceneB::OnItemUseResult(JHuman* pHuman, int nValue) {
    if (pHuman == nullptr) return;
    JHuman& human = *pHuman;
    if ((nValue & 0x01) != 0) {
        human.AddEffect(kUseEffect);
        human.SetMotion(kUseMotion);
    }
    int kind = 0;
    if ((nValue & 0x02) != 0) kind = 1;
    if ((nValue & 0x04) != 0) kind = 2;
    if ((nValue & 0x08) != 0) kind = 3;
    human.SetAttachedModel(kind);
    ApplyNationEffect(human, NationValue(human.m_cEntityFlags));
    human.m_byDisplayFlag = static_cast<uint8_t>((nValue >> 4) & 1);
    ApplyBuffEnding(*this, human, (nValue & 0x20) != 0);
    if ((nValue & 0x40) != 0) {
        human.AddEffect(kPranEffect);
        if (m_pOwnPran != nullptr) m_pOwnPran->SetMotion(1);
    }
    human.SetHostileMark((nValue >> 8) & 1);
}

void JFieldScene::ApplyEntityFlags(JHuman* pHuman, int nFlags, int nSecondFlags) {
    if (pHuman == nullptr) return;
    JHuman& human = *pHuman;
    const int flags = nFlags & 0xFF;
    human.m_byDisplayValue = static_cast<uint8_t>((flags >> 7) & 1);
    human.SetAttachedModel((flags / 16) % 4);
    human.m_byDisplayByte2 = static_cast<uint8_t>(flags / 64);
    if ((flags & 0x04) != 0) human.AddEffect(kFlagEffect);
    if (human.m_bKeepNationEffect == 0) ApplyNationEffect(human, NationValue(nSecondFlags));
    human.m_byDisplayFlag = static_cast<uint8_t>(nSecondFlags & 1);
    ApplyBuffEnding(*this, human, (nSecondFlags & 0x02) != 0);
    human.SetHostileMark((nSecondFlags >> 4) & 1);
}

int JFieldSceneB::SetObserverMode(int nValue) {
    JHuman* own = m_pMyHuman;
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    SControl* bar = ControlById(kMenuBar);
    SControl* pran = ControlById(kPranWindow);
    SControl* pranPanel = ControlById(kPranPanel);
    SControl* pranPanelB = ControlById(kPranPanelB);
    if (nValue > 0) {
        const bool wasOn = g_bObserverMode != 0;
        g_bObserverMode = nValue;
        if (g_pBlur != nullptr) {
            g_pBlur->m_bTrailWanted = 0;
            g_pBlur->m_bWarmTint = 0;
        }
        if (m_nTimedActionType == kTimedActionObserved) {
            Hide(ControlById(kProgressWindow));
            m_dwTimedActionStart = 0;
            m_nTimedActionLength = 0;
            m_dwRevivePendingTime = 0;
            m_nTimedActionType = 0;
        }
        if (own != nullptr) {
            own->m_byObserver = static_cast<uint8_t>(nValue);
            // A second entry keeps what the first one saved, so leaving still gives it back.
            if (nValue > 1 && own->m_sSavedSkinType == -1) {
                own->m_sSavedSkinType = own->m_sSkinType;
                own->m_sSkinType = kHiddenSkinType;
                own->ShowEquipmentEffects(0);
                delete own->m_pSavedAttachedModel;
                own->m_pSavedAttachedModel = own->m_pAttachedModel;
                own->m_pAttachedModel = nullptr;
            }
        }
        if (camera != nullptr) {
            camera->m_pTarget = nullptr;
            camera->m_bFreeMode = 1;
        }
        for (int id : kObservedPanels) Hide(ControlById(id));
        if (!wasOn) {
            m_bObserverKeptPran = field_ui::Shown(pran) ? 1 : 0;
            m_bObserverKeptPranPanel = field_ui::Shown(pranPanel) ? 1 : 0;
        }
        Hide(pran);
        Hide(pranPanel);
        Hide(pranPanelB);
        SetOnMenuBar(m_pSystemMessageList, bar);
        SetOnMenuBar(m_pChatWnd, bar);
        CloseAllAndReset();
        return 0;
    }

    if (g_bObserverMode > 1 && own != nullptr && own->m_sSavedSkinType != -1) {
        own->m_sSkinType = own->m_sSavedSkinType;
        own->m_sSavedSkinType = -1;
        own->m_byObserver = 0;
        own->ShowEquipmentEffects(1);
        if (own->m_pAttachedModel == nullptr) {
            own->m_pAttachedModel = own->m_pSavedAttachedModel;
        } else {
            delete own->m_pSavedAttachedModel;
        }
        own->m_pSavedAttachedModel = nullptr;
    }
    g_bObserverMode = 0;
    if (camera != nullptr) {
        camera->m_bFreeMode = 0;
        camera->m_pTarget = own;
    }
    for (int id : kObservedPanels) Show(ControlById(id), 1);
    Show(pran, m_bObserverKeptPran);
    Show(pranPanel, m_bObserverKeptPranPanel);
    Show(pranPanelB, m_bObserverKeptPranPanel);
    SetSystemListSize(m_nSystemListStep);
    SetChatListSize(m_nChatListStep);
    Show(m_pSystemMessageList, 1);
    Show(m_pChatWnd, 1);
    RefreshPartyList();
    return 1;
}
