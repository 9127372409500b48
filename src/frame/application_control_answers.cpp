#include "frame/application_control_answers.h"

#include <cstddef>

#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "ui/control_host.h"
#include "ui/scene_ids.h"

namespace {

// Asked only while g_pEventTranslator is set (Input() hands it out then).
class InputControlAnswers final : public IControlInput {
public:
    int IsImeOpen() override { return g_pEventTranslator->IsImeOpen(); }
    int IsImeNative() override { return g_pEventTranslator->IsImeNative(); }
    void SetImeAlphanumeric() override { g_pEventTranslator->SetImeAlphanumeric(); }
    void SetImeNative() override { g_pEventTranslator->SetImeNative(); }
    void SetImeOpen(int bOpen) override { g_pEventTranslator->SetImeOpen(bOpen); }
    void SetImeFont() override { g_pEventTranslator->SetImeFont(); }
    void SetImeWindowPos() override { g_pEventTranslator->SetImeWindowPos(); }
    void ReleaseKey(int nKey) override {
        if (nKey >= 0 && nKey < kKeyStateCount) g_pEventTranslator->m_nKeyState[nKey] = 0;
    }
    bool BattleHotKeyMode() const override { return g_pEventTranslator->m_bBattleHotKeyMode == 1; }
    const uint32_t* SkillSetSlots(const char* szName) override {
        EventTranslatorState& input = *g_pEventTranslator;
        const int set = input.FindSkillSet(szName);
        if (set < 0 || static_cast<size_t>(set) >= input.m_SkillSets.size()) return nullptr;
        return input.m_SkillSets[static_cast<size_t>(set)].dwSlot;
    }
    const uint32_t* BattleSkillSetSlots(const char* szName) override {
        EventTranslatorState& input = *g_pEventTranslator;
        const int set = input.FindBASkillSet(szName);
        if (set < 0 || static_cast<size_t>(set) >= input.m_BASkillSets.size()) return nullptr;
        return input.m_BASkillSets[static_cast<size_t>(set)].dwSlot;
    }
};

InputControlAnswers g_InputControlAnswers;

class ApplicationControlAnswers final : public IControlApplication {
public:
    int SceneState() const override {
        return g_pObjectManager != nullptr ? g_pObjectManager->m_nState : kSceneNone;
    }
    const uint8_t* TrackedQuests() const override {
        return g_pObjectManager != nullptr ? g_pObjectManager->m_TrackedQuests : nullptr;
    }
    int TitleCondition3() const override {
        return g_pObjectManager != nullptr ? g_pObjectManager->m_byTitleCondition3 : 0;
    }
    const SkillCooldownDisplay* SkillCooldowns() const override {
        return g_pObjectManager != nullptr ? &g_pObjectManager->m_SkillCooldowns : nullptr;
    }
    bool NameSlot(int nIndex, const char** pszName, int32_t* pnTime) const override {
        if (g_pObjectManager == nullptr || nIndex < 0 || nIndex >= kNameSlotCount) return false;
        if (pszName != nullptr) *pszName = g_pObjectManager->m_szNameSlot[nIndex];
        if (pnTime != nullptr) *pnTime = g_pObjectManager->m_nNameSlotTime[nIndex];
        return true;
    }
    IControlInput* Input() const override {
        return g_pEventTranslator != nullptr ? &g_InputControlAnswers : nullptr;
    }
    bool ScreenSize(int* pnWidth, int* pnHeight) const override {
        if (g_pApp == nullptr) return false;
        if (pnWidth != nullptr) *pnWidth = g_pApp->m_nScreenWidth;
        if (pnHeight != nullptr) *pnHeight = g_pApp->m_nScreenHeight;
        return true;
    }
};

ApplicationControlAnswers g_ApplicationControlAnswers;

}  // namespace

void AnswerControlsFromApplication() {
    SetControlApplication(&g_ApplicationControlAnswers);
}
