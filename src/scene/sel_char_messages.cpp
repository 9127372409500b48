// What the game server answers in character selection: the character list, the enter-world answer
// and data, the account block, the speed cap, the rename and deletion-check answers and the return
// flag. A message shorter than the fields its handler reads is ignored.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/log.h"
#include "base/login_state.h"
#include "base/outgoing_messages.h"
#include "base/timer_manager.h"
#include "base/world_entry.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "platform/system/system.h"
#include "scene/event_translator_state.h"
#include "scene/scene_field_state.h"
#include "scene/sel_char_scene.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

int32_t g_bMovingServer = 0;

namespace {

// Turns the server's answers into scene state and, at the end, into the switch to the field scene.
// OnPacket offers a message to the base scene first and tests its size wherever fields are read.
// Entering the world takes two answers: the first accepts or refuses and clears the selection, the
// second carries the data that OnEnterWorld stores for the next scene, using the slot remembered
// with the request. The rename and deletion-check answers count only while a character is
// selected.
constexpr size_t kRenameAnswerSize = 32;
constexpr size_t kDeleteCheckAnswerSize = 19;
constexpr int kTextEnteringWorld = 1205;
constexpr int kTextWrongPin = 868;
constexpr int kTextWorldFull = 1422;
constexpr int kTextNameRefused = 18;
constexpr int kTextRenameRefused = 1382;
constexpr int kTextRenameOpen = 1380;
constexpr int kTextDeleteQuestion = 26;
constexpr int kTextDeleteBlocked = 2290;
constexpr int kSpeedCapItemFirst = 10;
constexpr int kSpeedCapItemLast = 69;
constexpr int16_t kSpeedCapValue = 45;
// What the rename failure says; kept as the original's code page 949 bytes.
constexpr char kRenameFailed[] = "\xBA\xAF\xB0\xE6\xBD\xC7\xC6\xD0";

}  // namespace

// Returns 1 for a consumed message, a short one included, and 0 for a null message, another scene
// state or a type without a case here.
int JSelCharScene::OnPacket(int nType, char* pMsg) {
    if (JScene::OnPacket(nType, pMsg) == 1) return 1;
    if (pMsg == nullptr || CurrentSceneState() != kSceneSelChar) return 0;
    const size_t size = MessageSize(pMsg);
    // True means too short; the callers then return 1, so the message counts as taken.
    auto refuse = [nType, size](size_t needed) {
        if (size >= needed) return false;
        WriteLog("Short message %d (%u bytes) ignored in character selection.\r\n", nType,
                 static_cast<unsigned>(size));
        return true;
    };
    switch (nType) {
        case kMsgCharacterList:
            if (refuse(sizeof(MSG_CharacterList))) return 1;
            TakeCharacterList(pMsg);
            return 1;
        case kMsgEnterWorld: {
            if (refuse(sizeof(MSG_EnterWorld))) return 1;
            MSG_EnterWorld answer;
            std::memcpy(&answer, pMsg, sizeof(answer));
            // Result 1 accepts, 0 or less is a wrong PIN, 2 locks the character and 3 is a refusal
            // with a notice except in editions 5 and 11. Larger values only run the common steps
            // at the end.
            if (answer.nResult == 1) {
                if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
                NoticeText(kTextEnteringWorld);
            } else if (answer.nResult <= 0) {
                // Also clears the typed digits, so the next try starts empty on a rearranged
                // keypad.
                ShufflePin();
                m_nPinMode = kPinVerifyMode;
                NoticeText(kTextWrongPin);
                if (m_pMessageBox2 != nullptr) {
                    m_pMessageBox2->ShowMessage(StrDef(kTextWrongPin), kPinVerifyMode, nullptr, 0, nullptr, 0,
                                                nullptr, 0, nullptr, 0);
                    m_pMessageBox2->Show(1);
                }
            } else if (answer.nResult == 2) {
                m_nPinMode = kPinLocked;
                if (m_pPinPanel != nullptr) m_pPinPanel->Show(1);
                for (int id : {kSelStart, kSelDelete, kSelCancelDelete}) Show(id, false);
            } else if (answer.nResult == 3) {
                if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
                if (g_nEdition != 5 && g_nEdition != 11) NoticeText(kTextWorldFull);
            }
            // Only an accepted request is followed by the world's data: the world built ahead
            // holds the black fade and the switch flag, which would hide the keypad asked again.
            if (answer.nResult != 1 && g_pObjectManager != nullptr) g_pObjectManager->DiscardPreloadedScene();
            // Cleared whatever the result; the data that follows an acceptance finds its character
            // through m_nRequestSlot.
            SelectedCharacterSlot = -1;
            if (g_pObjectManager != nullptr) g_pObjectManager->StopEventScene(0);
            return 1;
        }
        case kMsgAccountBlock:
            if (refuse(sizeof(MSG_AccountBlock)) || g_pObjectManager == nullptr) return 1;
            ApplyAccountBlock(pMsg, size, g_pObjectManager->m_PranRecord,
                              g_pObjectManager->m_dwPranRecordWord);
            return 1;
        case kMsgSpeedCap: {
            if (refuse(sizeof(MSG_SpeedCap))) return 1;
            MSG_SpeedCap cap;
            std::memcpy(&cap, pMsg, sizeof(cap));
            g_nSpeedCap = cap.nValue;
            // Zero or less is stored but leaves the items alone; any positive cap, 1 or 100 alike,
            // writes the same 45.
            if (g_nSpeedCap > 0) {
                for (int id = kSpeedCapItemFirst; id <= kSpeedCapItemLast; ++id)
                    g_ItemList[id].sBaseAbility46 = kSpeedCapValue;
            }
            return 1;
        }
        case kMsgEnterWorldData:
            if (refuse(sizeof(MSG_EnterWorldData))) return 1;
            OnEnterWorld(pMsg);
            return 1;
        case kMsgRenameCharacter:
            if (refuse(kRenameAnswerSize)) return 1;
            OnRenameResult(pMsg);
            return 1;
        case kMsgReturnToSelection:
            if (g_pObjectManager != nullptr) g_pObjectManager->m_bReturnedFromWorld = 1;
            return 1;
        case kMsgDeleteCheck: {
            if (refuse(kDeleteCheckAnswerSize)) return 1;
            // Only the answer to this slot's own question opens the deletion question.
            const bool asked = m_nDeleteCheckSlot >= 0 && m_nDeleteCheckSlot == SelectedCharacterSlot;
            // Forgotten before the test below, so one question accepts one answer and a repeated
            // one is dropped.
            m_nDeleteCheckSlot = -1;
            if (!asked) return 1;
            // The casts keep bytes above 127 positive: 200, 0 and 3 add up to 203, where signed
            // chars would give -53. Zero leads to the question, anything else to the blocked text.
            const int sum = static_cast<uint8_t>(pMsg[16]) + static_cast<uint8_t>(pMsg[17]) +
                            static_cast<uint8_t>(pMsg[18]);
            const CharacterListEntry* entry = SelectedEntry();
            if (sum == 0) {
                // A character still carrying a placeholder name is sent to the rename instead of
                // the deletion question.
                if (entry != nullptr && IsPlaceholderName(entry->szName)) {
                    OpenRename();
                } else if (m_pMessageBox != nullptr) {
                    m_pMessageBox->ShowMessage(StrDef(kTextDeleteQuestion), kPurposeDelete, nullptr, 0,
                                               nullptr, 0, nullptr, 0, nullptr, 0);
                    m_pMessageBox->Show(1);
                }
            } else if (m_pMessageBox != nullptr) {
                char text[160];
                FormatTableText(text, sizeof(text), StrDef(kTextDeleteBlocked), sum);
                m_pMessageBox->ShowMessage(text, kPurposeDelete, StrDef(kTextDeleteQuestion), 0xFFFFFFFF,
                                           nullptr, 0, nullptr, 0, nullptr, 0);
                m_pMessageBox->Show(1);
            }
            return 1;
        }
        default:
            return 0;
    }
}

void JSelCharScene::OnEnterWorld(const char* pMsg) {
    MSG_EnterWorldData data;
    std::memcpy(&data, pMsg, sizeof(data));
    g_bMovingServer = 0;

    MSG_Header ping{};
    ping.Size = sizeof(ping);
    ping.SenderId = data.wOwnId;
    ping.Type = kMsgPing;
    SendRecord(ping);

    SetPingRoundTrip(static_cast<int32_t>(Now() - m_dwLastEnterRequest));
    m_dwLastEnterRequest = 0;
    if (g_pTimerManager != nullptr) g_pTimerManager->SetServerTime(static_cast<int>(data.Header.TimeStamp));

    if (g_pObjectManager != nullptr) {
        std::memcpy(&g_pObjectManager->m_CharacterRecord, &data.Record, sizeof(CharacterRecord));
        std::memcpy(g_pObjectManager->m_InGameBlock, data.BlockA, sizeof(data.BlockA));
        std::memcpy(g_pObjectManager->m_InGameBlock + sizeof(data.BlockA), data.BlockB, sizeof(data.BlockB));
        std::memcpy(g_pObjectManager->m_byInGameValues, data.byValues, sizeof(data.byValues));
    }
    std::memcpy(&g_dwCharacterOptionValue, reinterpret_cast<const uint8_t*>(&data.Record) + 76, 4);
    OwnCharacterId = data.wOwnId;
    g_nSessionNumber = data.nSession;

    // The answer that came first cleared the selection; the slot asked for still names the character.
    const int slot = SelectedCharacterSlot >= 0 && SelectedCharacterSlot < kCharacterSlots
                         ? SelectedCharacterSlot
                         : m_nRequestSlot;
    if (const CharacterListEntry* entry = Entry(slot)) {
        g_cIntroFlag = entry->cIntro;
        g_nSelectedSlot = static_cast<uint8_t>(slot);
    }
    ServerClockOffset =
        static_cast<int32_t>(static_cast<int64_t>(data.nServerTime) - platform::GetWallClockSeconds());

    if (g_pEventTranslator != nullptr) g_pEventTranslator->SetImeAlphanumeric();
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    // The scene is gone once the switch returns.
    if (g_pObjectManager != nullptr) g_pObjectManager->SetCurrentState(kSceneField, 1, 1);
}

void JSelCharScene::OnRenameResult(const char* pMsg) {
    if (SelectedCharacterSlot < 0) return;
    m_bRenameMode = 0;
    MSG_RenameCharacter answer;
    std::memcpy(&answer, pMsg, sizeof(answer));
    char name[sizeof(answer.szName) + 1] = {};
    std::memcpy(name, answer.szName, sizeof(answer.szName));
    const size_t length = std::strlen(name);
    const bool valid = (length >= 4 && length <= 14) || name[0] != '-';
    const int slot = answer.bySlot;

    auto rename = [this, name](int nSlot) {
        CharacterListEntry* entry = Entry(nSlot);
        std::memset(entry->szName, 0, sizeof(entry->szName));
        std::memcpy(entry->szName, name, std::min(std::strlen(name), sizeof(entry->szName) - 1));
        if (JHuman* model = Model(kSlotModel0 + nSlot)) model->m_NameLabel.SetText(name);
    };

    if (answer.byStatus == 0) {
        NoticeText(kTextNameRefused);
    } else if (answer.byStatus == 2) {
        NoticeText(kTextNameRefused);
    } else if (slot == SelectedCharacterSlot && valid) {
        rename(slot);
        if (auto* label = dynamic_cast<SText*>(Find(kSelInfoName))) label->SetText(name);
        if (EventTranslatorState* translator = g_pEventTranslator) {
            translator->ClearSkillSet(name);
            translator->ClearBASkillSet(name);
            translator->SaveSkillSets(kSkillSetFile);
            translator->SaveBASkillSets(kBattleSkillSetFile);
        }
        EnterWorld();
        return;
    } else if (slot < kCharacterSlots && valid) {
        rename(slot);
        NoticeText(kTextNameRefused);
    }
    if (answer.byStatus == 2)
        NoticeText(kTextRenameRefused);
    else
        Notice(kRenameFailed);
}
