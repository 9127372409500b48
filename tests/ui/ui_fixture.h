// The controls under test hang in the control container of a real current scene, made by the
// real scene manager (application, clock and render device recorded as in the frame's tests). The
// scene records its control events and the world's hooks the panels call; interface images are
// defined by the test in a texture store without a device.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "frame/event_translator.h"
#include "frame/frame_fixture.h"
#include "render/texture_manager.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

namespace ui_test {

using test_support::Trace;

// A world-derived scene of any id: control events, the skill-cast stop, the minimap click, the
// ticker step and the tooltip fills are recorded.
class UiScene : public JFieldScene {
public:
    UiScene(Trace& trace, int nSceneId) : trace_(trace) {
        m_nSceneID = nSceneId;
        // The tests build their own trees: the world's notice panel would stand among them.
        delete m_pNoticePanel;
        m_pNoticePanel = nullptr;
    }

    int OnControlEvent(int nControlId, int nEventCode) override {
        trace_.push_back("event(" + std::to_string(nControlId) + "," + std::to_string(nEventCode) + ")");
        return on_event ? on_event(nControlId, nEventCode) : 0;
    }
    void StopSkillCast(int bNotify) override {
        trace_.push_back("StopSkillCast(" + std::to_string(bNotify) + ")");
    }
    void OnMinimapClick(SPanel* pPanel, int x, int y) override {
        trace_.push_back("OnMinimapClick(" + std::to_string(pPanel->m_nId) + "," + std::to_string(x) + "," +
                         std::to_string(y) + ")");
    }
    void ScrollTickerText() override { trace_.push_back("ScrollTickerText"); }
    void ShowControlTooltip(SControl* pSource, int nControlId, int, int) override {
        auto* text = dynamic_cast<SText*>(pSource);
        trace_.push_back("tooltip(" + std::string(text != nullptr ? text->GetText() : "?") + "," +
                         std::to_string(nControlId) + ")");
    }

    std::function<int(int, int)> on_event;

private:
    Trace& trace_;
};

// A control that records the mouse and key messages offered to it (with the coordinates it saw)
// and answers with a set result.
class Probe : public SControl {
public:
    Probe(Trace& trace, std::string name, int16_t x = 0, int16_t y = 0, int16_t w = 10, int16_t h = 10)
        : SControl(x, y, w, h), name_(std::move(name)), trace_(trace) {}

    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override {
        trace_.push_back(name_ + "(" + std::to_string(x) + "," + std::to_string(y) + ")");
        if (on_mouse) on_mouse(*this, nMessage);
        return mouse_result;
    }
    int OnKeyDown(int32_t nKey) override {
        trace_.push_back(name_ + ".down(" + std::to_string(nKey) + ")");
        return key_result;
    }
    int OnKeyUp(int32_t nKey) override {
        trace_.push_back(name_ + ".up(" + std::to_string(nKey) + ")");
        return key_result;
    }
    int OnChar(int32_t nChar, int32_t) override {
        trace_.push_back(name_ + ".char(" + std::to_string(nChar) + ")");
        return 1;
    }
    int OnImeComposition(const char* szComposition) override {
        trace_.push_back(name_ + ".compose(" + szComposition + ")");
        return 1;
    }
    void SetFocused(uint8_t bFocused) override {
        trace_.push_back(name_ + ".SetFocused(" + std::to_string(bFocused) + ")");
        SControl::SetFocused(bFocused);
    }
    void Draw(UISpriteLayer*, float x, float y, int nLayer, int) override {
        trace_.push_back(name_ + ".draw(" + std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)) + ")@" + std::to_string(nLayer));
    }

    int mouse_result = 0;
    int key_result = 0;
    std::function<void(Probe&, int)> on_mouse;

private:
    std::string name_;
    Trace& trace_;
};

class UiFixture : public frame_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ResetGlobals();
        store = std::make_unique<TextureManager>(nullptr);
        // The scene switches draw a fade frame; the tests follow the scenes' events only.
        device->filter = [](const std::string&) { return false; };
        StartSceneManager();
        // The controls under test stand alone under the root: the scene's own message boxes go.
        DeleteAndNull(&g_pCurrentScene.load()->m_pMessageBox);
        DeleteAndNull(&g_pCurrentScene.load()->m_pMessageBox2);
        // A running game clock: a button's first click counts only once the clock is well past 0.
        app.m_pTimerManager->SetServerTime(1000000);
        Tick(0);
    }
    void TearDown() override {
        delete app.m_pObjectManager;
        app.m_pObjectManager = nullptr;
        store.reset();
        ResetGlobals();
        AppFixture::TearDown();
    }

    JScene* MakeScene(int state) override { return new UiScene(trace, state); }

    static void ResetGlobals() {
        g_nEdition = 0;
        g_Options = GameOptions{};
        MouseOverInterface = 0;
        g_bTooltipShown = 0;
        g_bTooltip2Shown = 0;
        for (TooltipPanel* tooltip : {&g_Tooltip, &g_Tooltip2, &g_CompareTooltip, &g_CompareTooltip2,
                                      &g_FixedTooltip, &g_FixedTooltip2})
            *tooltip = TooltipPanel{};
        g_fTickerOffset = 0;
        g_dwTickerStepTime = 0;
        TooltipSource = nullptr;
        TooltipStale = 0;
        g_nTooltipLastSkillId = -1;
        g_nTooltipLastItemId = -1;
        g_nTooltipLastPremiumKey = -1;
    }

    UiScene& scene() { return *dynamic_cast<UiScene*>(g_pCurrentScene.load()); }
    SControlContainer& container() { return *g_pCurrentScene.load()->m_pControlContainer; }
    template <class T>
    T* Add(T* control) {
        container().AddControl(control);
        return control;
    }
    int Mouse(int message, int x, int y, int wParam = 0) {
        return container().DispatchMouse(message, wParam, x, y);
    }
    // A left click: button down and up at the point.
    void Click(int x, int y) {
        Mouse(kLeftButtonDown, x, y, 1);
        Mouse(kLeftButtonUp, x, y);
    }
    // Moves the clock on and recomputes the game time.
    DWORD Tick(uint32_t ms) {
        clock.Advance(ms);
        app.m_pTimerManager->Update();
        return GameTime();
    }
    // An interface image of frames of the given widths (height 10 each).
    void AddImage(int image, std::vector<int> widths) {
        TextureSet& set = store->m_TextureSets[image];
        set.nFrameCount = static_cast<int32_t>(widths.size());
        set.pFrames = std::make_unique<TextureSetFrame[]>(widths.size());
        for (size_t i = 0; i < widths.size(); ++i) set.pFrames[i] = {0, 0, 0, widths[i], 10, 0, 0};
    }
    // The records of one layer, head to tail.
    std::vector<UISprite*> Layer(int layer) {
        std::vector<UISprite*> out;
        for (UISprite* s = container().m_Layers[layer].pHead; s != nullptr; s = s->pNext) {
            out.push_back(s);
            if (s == container().m_Layers[layer].pTail) break;
        }
        return out;
    }
    // Empties every layer list, as the interface pass does after drawing.
    void ClearLayers() {
        for (UISpriteLayer& layer : container().m_Layers) {
            for (UISprite* s = layer.pHead; s != nullptr;) {
                UISprite* next = s->pNext;
                s->pNext = nullptr;
                s = next;
            }
            layer = UISpriteLayer{};
        }
    }

    std::unique_ptr<TextureManager> store;
};

}  // namespace ui_test
