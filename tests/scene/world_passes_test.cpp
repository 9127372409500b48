// The scene's world steps: the frame updates the vehicles, the tiles near the viewer (far ones are
// neither updated nor drawn), the loaded object blocks and the characters while the player's zone
// is known; the world render and its order; moving the own character on a vehicle; rebuilding the
// interface; the bounded short-text formatter.
#include <gmock/gmock.h>

#include "environment/jground.h"
#include "scene_fixture.h"
#include "world/jhuman.h"
#include "world/jobject.h"
#include "world/jobject_container.h"
#include "world/jvehicle.h"

namespace scene_test {
namespace {

using ::testing::ElementsAre;

// Stands in for a terrain tile and writes its calls to the shared trace, so a test can check which
// tiles the scene reached and in what order.
class TraceTile : public JGround {
public:
    // The origin is the tile's low corner. Both flags are set by hand so that the tile counts as
    // loaded although no zone file was read.
    TraceTile(Trace& trace, std::string name, float x, float z) : trace_(trace), name_(std::move(name)) {
        m_fOriginX = x;
        m_fOriginZ = z;
        m_bValid.store(1);
        m_bTexturesLoaded.store(1);
    }
    int FrameMove() override {
        trace_.push_back(name_ + ".FrameMove");
        return 1;
    }
    int Render(int nPass) override {
        trace_.push_back(name_ + ".Render(" + std::to_string(nPass) + ")");
        return 1;
    }

private:
    // A reference to the fixture's trace, which therefore has to outlive the tile.
    Trace& trace_;
    std::string name_;
};

class TraceBlock : public JObjectContainer {
public:
    TraceBlock(Trace& trace, std::string name)
        : JObjectContainer(nullptr), trace_(trace), name_(std::move(name)) {
        // Marked as loaded and no longer loading, the state a block has once its objects are in;
        // nothing is read here.
        m_bLoaded.store(1);
        m_bLoading.store(0);
    }
    int FrameMove() override {
        trace_.push_back(name_ + ".FrameMove");
        return 1;
    }
    int Render() override {
        trace_.push_back(name_ + ".Render");
        return 1;
    }

private:
    Trace& trace_;
    std::string name_;
};

// Entries carry the vehicle's key, not its slot: key 2 placed in slot 3 is traced as
// "vehicle2.FrameMove".
class TraceVehicle : public JVehicle {
public:
    TraceVehicle(Trace& trace, int8_t key) : trace_(trace) { m_cKey = key; }
    int FrameMove(DWORD) override {
        trace_.push_back("vehicle" + std::to_string(m_cKey) + ".FrameMove");
        return 1;
    }
    int Draw() override {
        trace_.push_back("vehicle" + std::to_string(m_cKey) + ".Draw");
        return 1;
    }

private:
    Trace& trace_;
};

class TraceHuman : public JHuman {
public:
    explicit TraceHuman(Trace& trace) : trace_(trace) {}
    void MoveTo(float x, float z, int nKind, int nSpeed, int nFlags) override {
        // The coordinates are cut to whole numbers to keep the entry short, so a fraction in a
        // target would not show in the trace.
        trace_.push_back("MoveTo(" + std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(z)) + "," + std::to_string(nKind) + "," +
                         std::to_string(nSpeed) + "," + std::to_string(nFlags) + ")");
    }

private:
    Trace& trace_;
};

class WorldPasses : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SwitchTo(kSceneField);
        RecordCharacters();
        own = new TraceHuman(trace);
        own->m_fX = 1000;
        own->m_fZ = 1000;
        // The character sits in slot 0 and is also the own character. It must be put in after the
        // switch, because scene() has to be the field scene by then.
        scene().m_pObjectSlots[0] = own;  // owned by the scene
        scene().m_pMyHuman = own;
    }
    // The centre tile under the own character, one neighbour 500 units away from it and one past
    // that, each with a loaded object block.
    void Window() {
        JScene& s = scene();
        // Distance counts from a tile's middle, 128 units in from its origin. The centre's middle
        // is 872 + 128 = 1000, right under the character; east's is 1500, exactly 500 away; west's
        // is 499, which makes 501.
        s.m_pGround[1][1] = new TraceTile(trace, "centre", 872, 872);
        s.m_pGround[1][2] = new TraceTile(trace, "east", 1372, 872);
        s.m_pGround[1][0] = new TraceTile(trace, "west", 371, 872);
        s.m_pObjectContainer[1][1] = new TraceBlock(trace, "centreBlock");
        s.m_pObjectContainer[1][2] = new TraceBlock(trace, "eastBlock");
        s.m_pObjectContainer[1][0] = new TraceBlock(trace, "westBlock");
        s.m_pCurrentGround = s.m_pGround[1][1];
    }
    std::vector<std::string> Without(const char* prefix) {
        std::vector<std::string> out;
        for (const std::string& entry : trace) {
            // Drops the entries that begin with the prefix and keeps the rest in their order, so
            // that moves of the own character do not disturb a check of the passes.
            if (entry.rfind(prefix, 0) != 0) out.push_back(entry);
        }
        return out;
    }

    TraceHuman* own = nullptr;
};

TEST_F(WorldPasses, TheFrameUpdatesTheNearTilesWhileTheZoneIsKnown) {
    Window();
    // Key 0 in slot 0 does not appear in the order expected below, while key 2 in slot 3 does.
    scene().m_pVehicles[0] = new TraceVehicle(trace, 0);
    scene().m_pVehicles[3] = new TraceVehicle(trace, 2);
    scene().FrameMove(Tick(10));
    EXPECT_TRUE(Without("MoveTo").empty()) << "no zone known yet";

    scene().m_nZoneX = scene().m_nZoneZ = 3;
    trace.clear();
    scene().FrameMove(Tick(10));
    // Columns go from west to east, each tile before its block. The west tile is too far to be
    // updated, yet its block still is.
    EXPECT_THAT(trace, ElementsAre("vehicle2.FrameMove", "westBlock.FrameMove", "centre.FrameMove",
                                   "centreBlock.FrameMove", "east.FrameMove", "eastBlock.FrameMove",
                                   "characters.FrameMove"));
    EXPECT_EQ(scene().m_pGround[1][0]->m_bNear, 0) << "a tile just beyond 500 units";
    EXPECT_EQ(scene().m_pGround[1][2]->m_bNear, 1) << "a tile exactly 500 units away";
    // The window starts one tile west and south of the centre tile, at 872 - 256 = 616, so x is
    // 384. Z is counted from the opposite edge of the 768 units: 768 - 384, again 384.
    EXPECT_FLOAT_EQ(scene().m_fWindowPosX, 1000 - (872 - 256));
    EXPECT_FLOAT_EQ(scene().m_fWindowPosZ, 768 - 1000 + (872 - 256));

    // With the corners left empty, the corner slots are passed over.
    scene().m_pGround[0][0] = new TraceTile(trace, "corner", 900, 900);
    // The corner tile's middle is at (1028, 1028), about 40 units from the character, so distance
    // cannot be what keeps it out. It is passed over in load state 33 and updated once in state 0.
    scene().m_byZoneLoadState = 33;
    trace.clear();
    scene().FrameMove(Tick(10));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "corner.FrameMove"), 0);
    scene().m_byZoneLoadState = 0;
    trace.clear();
    scene().FrameMove(Tick(10));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "corner.FrameMove"), 1);
}

TEST_F(WorldPasses, TheWorldIsDrawnInOrder) {
    EXPECT_EQ(scene().Render(), 0) << "no centre tile";
    Window();
    scene().m_pVehicles[1] = new TraceVehicle(trace, 4);
    scene().m_nZoneX = scene().m_nZoneZ = 3;
    // The frame comes first because it sets the near marks that the drawing goes by; its own
    // entries are then cleared away.
    scene().FrameMove(Tick(10));
    trace.clear();
    scene().RenderTerrainPass();
    EXPECT_EQ(scene().Render(), 1);
    // The west tile's ground is drawn although it is 501 units away; only its block is left out.
    // The vehicle comes between the ground and the blocks.
    EXPECT_THAT(Without("MoveTo"), ElementsAre("west.Render(0)", "centre.Render(0)", "east.Render(0)",
                                               "vehicle4.Draw", "centreBlock.Render", "eastBlock.Render"))
        << "far tiles' blocks are not drawn";
}

TEST_F(WorldPasses, TheOwnCharacterMovesRelativeToItsVehicle) {
    auto* vehicle = new TraceVehicle(trace, 5);
    vehicle->m_fX = 100;
    vehicle->m_fZ = 200;
    // A vehicle with another key in an earlier slot: the search has to go by key 5, not take the
    // first vehicle it meets.
    scene().m_pVehicles[2] = new TraceVehicle(trace, 4);
    scene().m_pVehicles[4] = vehicle;
    scene().MovePlayerOnVehicle(130, 7, 260);
    EXPECT_TRUE(trace.empty()) << "not on a vehicle";
    own->m_cVehicleKey = 5;
    scene().MovePlayerOnVehicle(130, 7, 260);
    // The target is taken relative to the vehicle's position: 130 - 100 = 30 and 260 - 200 = 60.
    // The height 7 is not part of the move and is kept in m_vVehicleMoveTarget.
    EXPECT_THAT(trace, ElementsAre("MoveTo(30,60,4,0,0)"));
    EXPECT_FLOAT_EQ(scene().m_vVehicleMoveTarget.y, 7);
    own->m_cVehicleKey = 9;
    trace.clear();
    scene().MovePlayerOnVehicle(130, 7, 260);
    EXPECT_TRUE(trace.empty()) << "no vehicle of that key";
}

TEST_F(WorldPasses, RebuildingTheInterfaceLetsGoOfTheOldControls) {
    EXPECT_EQ(scene().RebuildUI(), 1);
    EXPECT_EQ(scene().m_pControlContainer, nullptr);
    EXPECT_EQ(scene().m_pMessageBox, nullptr);
    EXPECT_EQ(scene().m_pNoticePanel, nullptr);
    // The qualified call runs JScene's own handler and not an override, with no control container
    // to pass the key to.
    EXPECT_EQ(scene().JScene::OnKeyDown('A'), 0);
    // No result is checked: the frame and the interface drawing just have to get through with the
    // controls gone.
    scene().FrameMove(Tick(10));
    scene().RenderInterface();
}

TEST(ShortText, AtMostFiveCharactersAlwaysTerminated) {
    char field[6];
    EXPECT_EQ(FormatShortText(field, "%04d", 42), 4);
    EXPECT_STREQ(field, "0042");
    // The result counts the characters kept, 5, and not the 7 the full number needs, which is what
    // snprintf would return. The sixth byte holds the terminator.
    EXPECT_EQ(FormatShortText(field, "%d", 1234567), 5);
    EXPECT_STREQ(field, "12345");
}

}  // namespace
}  // namespace scene_test
