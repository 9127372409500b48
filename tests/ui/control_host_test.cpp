// Controls standing in a container that only the answers of ui/control_host.h tie to a scene and
// an application: no scene, no scene manager, no input translator is made. A window takes a
// press only while a scene answers with its container, drags within the screen the application
// answers and reaches the world's answers only in a world scene; the edit box's input-method mode
// lands on the answered indicator and container; the own bar reads the hot-key sets the input
// answers for the own character's name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "ui/control_host.h"
#include "ui/hotkey_rows.h"
#include "ui/scene_ids.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/world_controls.h"

namespace {

class Scene final : public IControlScene, public IControlOwner, public IWorldControls {
public:
    SControlContainer* ControlContainer() const override { return container; }
    SControl* ImeIndicator() const override { return indicator; }
    int SceneId() const override { return id; }
    bool HasOwnCharacter() const override { return false; }
    IWorldControls* WorldControls() const override { return const_cast<Scene*>(this); }
    IWorldGuide* WorldGuide() const override { return nullptr; }
    int OnControlEvent(int, int) override { return 0; }

    void PressMinimap(SPanel*, int x, int y) override {
        presses.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    void ShowItemTooltip(SControl*, int, int, int) override {}
    void ScrollTicker() override {}
    void WorldNotice(int) override {}
    int CounterSkillCount() const override { return 0; }
    bool TitleChoiceCaption() const override { return false; }
    int BattleState() const override { return 0; }
    const uint8_t* QuestLogBlock() const override { return nullptr; }
    bool OwnGroundPosition(float*, float*) const override { return false; }
    void RemoveOwnEffect(int) override {}
    int TitleCondition1() const override { return 0; }
    int TitleCondition2() const override { return 0; }
    void SetTitleClickedDisplayed(uint8_t) override {}
    SMessageBox* WorldMessageBox() const override { return nullptr; }
    SControl* WorldControl(int) override { return nullptr; }

    SControlContainer* container = nullptr;
    SControl* indicator = nullptr;
    int id = kSceneField;
    std::vector<std::string> presses;
};

class Input final : public IControlInput {
public:
    int IsImeOpen() override { return 1; }
    int IsImeNative() override { return native; }
    void SetImeAlphanumeric() override {}
    void SetImeNative() override {}
    void SetImeOpen(int) override {}
    void SetImeFont() override {}
    void SetImeWindowPos() override {}
    void ReleaseKey(int) override {}
    bool BattleHotKeyMode() const override { return battle; }
    const uint32_t* SkillSetSlots(const char* szName) override {
        asked = szName;
        return skill;
    }
    const uint32_t* BattleSkillSetSlots(const char* szName) override {
        asked = szName;
        return battle_set;
    }

    int native = 0;
    bool battle = false;
    uint32_t skill[8] = {};
    uint32_t battle_set[32] = {};
    std::string asked;
};

class Application final : public IControlApplication {
public:
    int SceneState() const override { return kSceneField; }
    const uint8_t* TrackedQuests() const override { return nullptr; }
    int TitleCondition3() const override { return 0; }
    const SkillCooldownDisplay* SkillCooldowns() const override { return nullptr; }
    bool NameSlot(int, const char**, int32_t*) const override { return false; }
    IControlInput* Input() const override { return input; }
    bool ScreenSize(int* pnWidth, int* pnHeight) const override {
        if (!screen) return false;
        *pnWidth = 800;
        *pnHeight = 600;
        return true;
    }

    IControlInput* input = nullptr;
    bool screen = true;
};

class ControlHost : public ::testing::Test {
protected:
    void SetUp() override {
        SetControlScene(&scene);
        SetControlApplication(&application);
        container = new SControlContainer(&scene);
        scene.container = container;
    }
    void TearDown() override {
        delete container;
        SetControlScene(saved_scene_);
        SetControlApplication(saved_application_);
    }

    Scene scene;
    Application application;
    SControlContainer* container = nullptr;

private:
    IControlScene* saved_scene_ = &ControlScene();
    IControlApplication* saved_application_ = &ControlApplication();
};

TEST_F(ControlHost, AWindowTakesPressesDragsAndReachesTheWorldOnlyThroughTheAnswers) {
    // A window at (100, 100), 50 x 50, its drag handle a strip outside the point pressed below.
    auto* window = new SPanel(-1, 100, 100, 50, 50, 0xFFFFFFFF, 6, 1, kPanelWindow);
    window->m_sHandleBottom = 10;
    container->AddControl(window);

    EXPECT_EQ(window->OnMouse(kLeftButtonDown, 1, 120, 130), kMouseTaken);
    EXPECT_EQ(container->m_pActiveWindow, window);
    EXPECT_EQ(scene.presses, std::vector<std::string>{"120,130"}) << "a world scene gets the press";
    scene.id = kSceneSelChar;
    window->OnMouse(kLeftButtonDown, 1, 121, 131);
    EXPECT_EQ(scene.presses.size(), 1u) << "no other scene does";

    // Dragged by its handle far to the lower right, it keeps 20 pixels on the 800 x 600 screen.
    EXPECT_EQ(window->OnMouse(kLeftButtonDown, 1, 105, 105), kMouseTakenFinal);
    EXPECT_EQ(window->OnMouse(kMouseMove, 1, 2000, 2000), kMouseTaken);
    EXPECT_EQ(window->m_sX, 780);
    EXPECT_EQ(window->m_sY, 580);
    application.screen = false;
    const int16_t x = window->m_sX;
    window->OnMouse(kMouseMove, 1, 1000, 1000);
    EXPECT_EQ(window->m_sX, x) << "without an application nothing drags";

    // Without a scene answering there is no container: the press is not taken.
    SetControlScene(nullptr);
    container->m_pActiveWindow = nullptr;
    EXPECT_EQ(window->OnMouse(kLeftButtonDown, 1, 120, 130), kMouseNotTaken);
    EXPECT_EQ(container->m_pActiveWindow, nullptr);
    SetControlScene(&scene);

    // Deleted, the window leaves the answered container's active slot.
    container->m_pActiveWindow = window;
    delete window;
    EXPECT_EQ(container->m_pActiveWindow, nullptr);
}

TEST_F(ControlHost, TheEditBoxInputModeLandsOnTheAnsweredIndicatorAndContainer) {
    Input input;
    input.native = 1;
    application.input = &input;
    auto* indicator = new SText(-1, "-", 0xFFFFFFFF, 0, 0, 20, 12, 0, 0, 0, kAlignLeft);
    container->AddControl(indicator);
    scene.indicator = indicator;
    auto* box = new SEditableText(-1, "", 20, 0, 0xFFFFFFFF, 0, 20, 100, 12, 0, 0, 0, kAlignLeft);
    container->AddControl(box);
    box->SetFocused(1);

    EXPECT_EQ(box->UpdateImeMode(), 1);
    EXPECT_EQ(box->GetImeMode(), 1);
    EXPECT_EQ(container->m_nImeMode, 1);
    EXPECT_STRNE(indicator->GetText(), "-") << "the indicator shows the mode's text";

    application.input = nullptr;
    box->UpdateImeMode();
    EXPECT_EQ(box->GetImeMode(), 0) << "without input the box is alphanumeric";
    EXPECT_EQ(container->m_nImeMode, 0);
}

TEST(ControlHostBar, TheOwnBarReadsThePresetThenTheSetsOfTheOwnName) {
    IControlApplication* saved = &ControlApplication();
    Application application;
    Input input;
    application.input = &input;
    SetControlApplication(&application);
    CharacterRecord own{};
    std::memcpy(own.szName, "Ash", 3);
    const uint32_t preset_word = 0x1234;
    std::memcpy(own.SkillPreset, &preset_word, sizeof(preset_word));
    CharacterRecord* saved_record = g_pCharacterRecord;
    g_pCharacterRecord = &own;
    for (int i = 0; i < 8; ++i) input.skill[i] = 100 + i;
    for (int i = 0; i < 32; ++i) input.battle_set[i] = 200 + i;

    EXPECT_EQ(OwnBarWord(0), preset_word) << "the first 24 slots are the preset's";
    EXPECT_EQ(OwnBarWord(24), 100u);
    EXPECT_EQ(OwnBarWord(31), 107u);
    EXPECT_EQ(input.asked, "Ash");
    input.battle = true;
    EXPECT_EQ(OwnBarWord(0), 200u) << "the battle bars take every slot from the battle set";
    EXPECT_EQ(OwnBarWord(31), 231u);
    EXPECT_EQ(OwnBarWord(32), 0u);
    application.input = nullptr;
    EXPECT_EQ(OwnBarWord(24), 0u) << "without input the set slots are empty";
    EXPECT_EQ(OwnBarWord(0), preset_word);

    g_pCharacterRecord = saved_record;
    SetControlApplication(saved);
}

}  // namespace
