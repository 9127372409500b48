// The in-game interface built from synthetic layouts on a render device of a chosen size: the
// layouts written for the current edition, the scene made and its interface built.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/battle_tables.h"
#include "data/text_tables.h"
#include "field_core_fixture.h"
#include "frame/veyl_app.h"
#include "render/render_device.h"
#include "support/writers/field_interface_layouts.h"

namespace field_core_test {

class InterfaceBuildTest : public FieldCoreTest {
protected:
    using FieldControlKind = test_support::FieldControlKind;
    using FieldLayoutEntry = test_support::FieldLayoutEntry;

    void SetUp() override {
        FieldCoreTest::SetUp();
        SetScreen(1024, 768);
        std::memset(g_szNationName, 0, sizeof(g_szNationName));
        std::memset(g_Battlefield, 0, sizeof(g_Battlefield));
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
    }
    void TearDown() override {
        world.reset();
        render.reset();
        g_nEdition = 0;
        FieldCoreTest::TearDown();
    }
    // The back buffer and the configured resolution.
    void SetScreen(int w, int h, int aw = -1, int ah = -1) {
        render.reset();
        render = std::make_unique<RenderDevice>(w, h, 32, 0);
        app.m_nScreenWidth = aw < 0 ? w : aw;
        app.m_nScreenHeight = ah < 0 ? h : ah;
    }
    void WriteLayouts(const std::vector<FieldLayoutEntry>& manifest) {
        const std::string edition = std::to_string(g_nEdition);
        WriteBytes("UI/FieldScene" + edition + ".bin", test_support::FieldLayoutFile(manifest));
        WriteBytes("UI/FieldSceneB" + edition + ".bin", {});
    }
    // The earlier builders' tests see their own form: by default the B layer's share is left out.
    template <class Scene = SceneBeforeBLayer>
    Scene& Build(const std::vector<FieldLayoutEntry>& manifest = test_support::FieldInterfaceManifest()) {
        WriteLayouts(manifest);
        world.reset();
        auto* scene = new Scene;
        world.reset(scene);
        world->InitUI();
        return *scene;
    }
    SControl* Find(int id) { return world->m_pControlContainer->FindControl(id); }

    std::unique_ptr<RenderDevice> render;
    std::unique_ptr<JFieldScene> world;
};

}  // namespace field_core_test
