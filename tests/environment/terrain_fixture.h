// What the terrain and camera tests stand on: a temporary program folder, the sample zone keys, a
// game clock on a fake tick, a recording render device (textures are made on it), recorded message
// boxes and notices, and a current scene whose ground is a terrain tile the test gives it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/timer_manager.h"
#include "data/zone_checksum.h"
#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/table_writers.h"
#include "support/writers/zone_writers.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace terrain_test {

// The centre notice panel; Shown() lists the rows it has filled, newest first, each with the
// newest notice's duration.
class RecordingNotices : public SMessagePanel {
public:
    RecordingNotices() : SMessagePanel(0, 0, 100, 20) {}
    struct Notice {
        std::string text;
        int duration;
    };
    std::vector<Notice> Shown() const {
        std::vector<Notice> out;
        for (int i = 0; i < kNoticeRowCount; ++i) {
            if (m_dwRowTimes[i] != 0) out.push_back({m_pPlainRows[i]->GetText(), m_nDuration});
        }
        return out;
    }
};

// A scene whose ground is the terrain tile it is given (-1000 elsewhere, as the scene answers
// outside its loaded zones).
class TerrainScene : public JScene {
public:
    explicit TerrainScene(int nSceneId = kSceneField) { m_nSceneID = nSceneId; }
    int OnControlEvent(int, int) override { return 0; }
    float GetHeight(float x, float z, JGround**, int, int) override {
        if (ground == nullptr) return flat_height;
        const float h = ground->GetSurfaceHeight(x, z, 1, 1, nullptr);
        return h <= kGroundOutside ? kGroundNoHit : h;
    }
    JGround* ground = nullptr;
    // The height everywhere while no tile is given.
    float flat_height = kGroundNoHit;
};

// The program folder, sample keys, clock, recorded boxes and notices, render device and current
// scene of a terrain test, on the Direct3D device it is given.
class TerrainWorld {
protected:
    // Takes one reference of `device`.
    void StartWorld(IDirect3DDevice9* device, UINT width, UINT height) {
        platform::ResetMessageQueue();
        test_support::UseSampleKeys();
        ResetZoneLightTable();
        MapFileInvalid.store(0);
        clock.SetServerTime(1000);
        render = std::make_unique<RenderDevice>(static_cast<int>(width), static_cast<int>(height), 32, 0);
        render->m_pd3dDevice = device;
        scene.m_pNoticePanel = &notices;
        g_pCurrentScene.store(&scene);
    }
    void StopWorld() {
        // The tiles' textures go before the device.
        for (auto& row : scene.m_pGround) {
            for (JGround*& tile : row) {
                delete tile;
                tile = nullptr;
            }
        }
        scene.ground = nullptr;
        scene.m_pCurrentGround = nullptr;
        g_pCurrentScene.store(nullptr);
        scene.m_pNoticePanel = nullptr;
        scene.m_pMyHuman = nullptr;
        if (render != nullptr && render->m_pd3dDevice != nullptr) render->m_pd3dDevice->Release();
        if (render != nullptr) render->m_pd3dDevice = nullptr;
        render.reset();
        ResetZoneLightTable();
        MapFileInvalid.store(0);
        platform::ResetMessageQueue();
    }

    // Lists the checksums of the zone files written so far and reads the table as the client does.
    void ListChecksums() {
        ASSERT_TRUE(test_support::WriteZoneCheckSums(folder.Path(), 0));
        ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
    }
    // The sample folder's zone as the scene loads the centre of its window: made, placed, its map
    // file and textures, then its two grid files; the scene owns it.
    JGround* LoadSampleCentreZone() {
        auto* tile = new JGround;
        scene.m_pGround[1][1] = tile;
        tile->SetZone(test_support::kSampleZoneX, test_support::kSampleZoneZ);
        EXPECT_EQ(tile->LoadMinimap("Env\\Z010808.akm"), 1);
        EXPECT_EQ(tile->Load(), 1);
        EXPECT_EQ(tile->LoadHeightMap("Env\\Z010808.hgt", 1, 1), 1);
        EXPECT_EQ(tile->LoadAttributeMap("Env\\Z010808.att", 1, 1), 1);
        return tile;
    }
    // The messages queued, taken from the queue.
    std::vector<UINT> TakePosted() {
        std::vector<UINT> out;
        MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) out.push_back(msg.message);
        return out;
    }

    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
    test_support::FakeClock tick{5000};
    TimerManager clock;
    std::unique_ptr<RenderDevice> render;
    RecordingNotices notices;
    TerrainScene scene;
};

// On the recording device.
class TerrainTest : public ::testing::Test, protected TerrainWorld {
protected:
    void SetUp() override { StartWorld(test_support::MakeRecordingDevice(), 640, 480); }
    void TearDown() override { StopWorld(); }
};

}  // namespace terrain_test
