// Scenes under test made by the real scene manager (application, clock and render device recorded
// as in the frame's tests), in a temporary program folder the tests write their layout and camera
// path files into. The scene records its control events and camera-path ends; the character
// container records what the interface pass asks of it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "data/ui_tables.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/frame_fixture.h"
#include "platform/text/code_page.h"
#include "render/texture_manager.h"
#include "scene/jscene.h"
#include "support/writers.h"
#include "support/writers/layout_writers.h"
#include "ui/scontrol_container.h"
#include "world/jhuman_container.h"

namespace scene_test {

using test_support::Trace;

// A scene of any id; the world's parts exist when its id is 30005.
class TestScene : public JFieldScene {
public:
    TestScene(Trace& trace, int nSceneId) : trace_(trace) { m_nSceneID = nSceneId; }

    int OnControlEvent(int nControlId, int nEventCode) override {
        trace_.push_back("event(" + std::to_string(nControlId) + "," + std::to_string(nEventCode) + ")");
        return 0;
    }
    void OnCameraPathEnd(int nEndAction) override {
        trace_.push_back("OnCameraPathEnd(" + std::to_string(nEndAction) + ")");
        JScene::OnCameraPathEnd(nEndAction);
    }
    void DrawWorldMapMarkers() override { trace_.push_back("world map markers"); }
    void DrawZoneMapMarkers() override { trace_.push_back("region map target"); }

private:
    Trace& trace_;
};

// The characters' overlay, radar and label calls, recorded.
class TraceCharacters : public JHumanContainer {
public:
    explicit TraceCharacters(Trace& trace) : trace_(trace) {}
    void RenderOverlays() override { trace_.push_back("overlays"); }
    void RenderRadarMarks() override { trace_.push_back("radar marks"); }
    int PickByLabel(int nMessage, int, int x, int y) override {
        trace_.push_back("PickByLabel(" + std::to_string(nMessage) + "," + std::to_string(x) + "," +
                         std::to_string(y) + ")");
        return pick_result;
    }
    int FrameMove() override {
        trace_.push_back("characters.FrameMove");
        return 1;
    }

    int pick_result = 0;

private:
    Trace& trace_;
};

class SceneFixture : public frame_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_nEdition = 0;
        platform::text::SetActiveCodePage(1252);
        g_Options = GameOptions{};
        g_bCinematic = g_bSpecialView = 0;
        g_nPendingLoginNotice = 0;
        store = std::make_unique<TextureManager>(nullptr);
        device->filter = [](const std::string&) { return false; };
        StartSceneManager();
        app.m_pTimerManager->SetServerTime(1000000);
        Tick(0);
    }
    void TearDown() override {
        delete app.m_pObjectManager;
        app.m_pObjectManager = nullptr;
        store.reset();
        g_nEdition = 0;
        platform::text::SetActiveCodePage(1252);
        g_Options = GameOptions{};
        AppFixture::TearDown();
    }

    JScene* MakeScene(int state) override { return new TestScene(trace, state); }

    // Switches the scene manager to the scene of that id.
    void SwitchTo(int state) {
        app.m_pObjectManager->SetCurrentState(state, 0, 0);
        trace.clear();
    }
    // A new scene of that id, also when one is current already.
    void Renew(int state) {
        if (app.m_pObjectManager->m_nState == state)
            SwitchTo(state == kSceneField ? kSceneSelChar : kSceneField);
        SwitchTo(state);
    }
    TestScene& scene() { return *dynamic_cast<TestScene*>(g_pCurrentScene.load()); }
    SControlContainer& container() { return *scene().m_pControlContainer; }
    // Moves the clock on and recomputes the game time.
    DWORD Tick(uint32_t ms) {
        clock.Advance(ms);
        app.m_pTimerManager->Update();
        return GameTime();
    }
    bool Write(std::string_view relative, std::span<const uint8_t> bytes) {
        return test_support::WriteFileBytes(folder.Path(), relative, bytes);
    }
    // The scene manager's control-name table holds these names (from the table's file layout).
    void ResourceNames(const std::vector<std::pair<std::string, int32_t>>& names) {
        const std::vector<uint8_t> table = test_support::ResourceTableFile(names);
        std::memcpy(app.m_pObjectManager->m_LayoutResource, table.data(), table.size());
    }
    // Replaces the scene's characters with recording ones.
    TraceCharacters& RecordCharacters() {
        JCamera* camera = app.m_pObjectManager->GetCamera();
        if (camera != nullptr && scene().m_pHumanContainer != nullptr &&
            scene().m_pHumanContainer->Holds(camera->m_pTarget))
            camera->m_pTarget = nullptr;
        delete scene().m_pHumanContainer;
        auto* characters = new TraceCharacters(trace);
        scene().m_pHumanContainer = characters;
        return *characters;
    }
    // The ids of a control's children, first child first.
    static std::vector<int> ChildIds(const TreeNode* parent) {
        std::vector<int> ids;
        for (const TreeNode* child = parent->m_pFirstChild; child != nullptr; child = child->m_pNext)
            ids.push_back(static_cast<const SControl*>(child)->m_nId);
        return ids;
    }

    std::unique_ptr<TextureManager> store;
};

}  // namespace scene_test
