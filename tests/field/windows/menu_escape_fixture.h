// The chat world with the windows the main menu, the escape key and the character, skill and Pran
// toggles reach, each added hidden when a test asks for it; the world records the neighbours'
// operations that these call but that belong to other windows. The chat input starts without the
// focus and the chat mode menu starts hidden, so the escape key does not stop at them.
#pragma once

#include <string>
#include <vector>

#include "chat_input_fixture.h"
#include "ui/sbutton.h"
#include "ui/spanel.h"

namespace field_windows_test {

class MenuEscapeWorld : public field_messages_test::ChatWorld {
public:
    int CloseNumberWindow() override {
        calls.push_back("CloseNumberWindow");
        if (SControl* window = ControlById(28800)) window->Show(0);
        return 1;
    }
    int ActivateQuickSlot(int nSlot) override {
        calls.push_back("ActivateQuickSlot " + std::to_string(nSlot));
        return 1;
    }
    int SetPranInteractionMode(int bOn) override {
        calls.push_back("SetPranInteractionMode " + std::to_string(bOn));
        return 1;
    }
    void RefreshSkillList(int nPage) override {
        calls.push_back("RefreshSkillList " + std::to_string(nPage));
    }
    int RefreshSkillResetWindow() override {
        calls.push_back("RefreshSkillResetWindow");
        return 1;
    }
    std::vector<std::string> calls;
};

class MenuEscapeTest : public ChatInputTest {
protected:
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return ChatInputTest::MakeScene(state);
        auto* scene = new MenuEscapeWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new field_messages_test::SpawnHumans;
        return scene;
    }
    void SetUp() override {
        ChatInputTest::SetUp();
        world->m_pControlContainer->SetFocus(nullptr);
        menu->Show(0);
        SentFrames();
    }
    MenuEscapeWorld& W() { return *dynamic_cast<MenuEscapeWorld*>(world); }
    // A window of the given id and size (the one added before when there is one), hidden unless asked.
    SPanel* Window(int id, int w = 10, int h = 10, bool shown = false) {
        auto* panel = dynamic_cast<SPanel*>(world->ControlById(id));
        if (panel == nullptr)
            panel = AddControl(
                new SPanel(0, 0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h), 0xFFFFFFFF, 6, 0, 0),
                id);
        panel->Show(shown ? 1 : 0);
        return panel;
    }
    SButton* Button(int id) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), id);
    }
    int Escape() { return world->OnEscapeKey(); }
    SControl* Active() { return world->m_pControlContainer->m_pActiveWindow; }
    // The window kinds of the close-window notices the client sent since the last call.
    std::vector<int32_t> CloseNotices() {
        std::vector<int32_t> kinds;
        for (const auto& frame : SentFrames()) {
            if (frame.type == 0x3048) kinds.push_back(ValueAt<int32_t>(frame, 12));
        }
        return kinds;
    }
};

}  // namespace field_windows_test
