// The frame's facilities that nothing calls: the tree walks, the blocked-cell drawings on a
// recording device, the position readout, the threadless loading step, the first free name slot
// and the cut-scene actor helper.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/options.h"
#include "data/map_attribute.h"
#include "environment/jcamera.h"
#include "environment/jwater.h"
#include "frame/idle_facilities.h"
#include "frame_fixture.h"
#include "render/render_device.h"
#include "support/gfx_devices.h"
#include "support/writers/effect_writers.h"
#include "support/writers/mesh_writers.h"
#include "ui/tree_node.h"
#include "world/jhuman.h"
#include "world/mesh_manager.h"

namespace frame_test {
namespace {

// A node that writes its name down when rendered and answers whether to enter its children.
class NamedNode : public TreeNode {
public:
    // The node keeps a reference to the caller's vector, so that vector must outlive every node
    // built on it. Tree declares its vector first for this reason: members are destroyed in
    // reverse order, so the vector goes last.
    NamedNode(std::vector<std::string>& rendered, std::string name, bool hidden = false, int enter = 1)
        : rendered_(rendered), name_(std::move(name)), enter_(enter) {
        m_bHidden = hidden ? 1 : 0;
    }
    int Render() override {
        rendered_.push_back(name_);
        return enter_;
    }

private:
    std::vector<std::string>& rendered_;
    std::string name_;
    int enter_;
};

// Appends at the end of the sibling list, so siblings keep the order of the calls. The old last
// child must be linked forward before m_pLastChild moves on; with no last child yet, the new node
// also becomes the first. The child's own m_pNext is not touched, so it must be a fresh node that
// has no next one.
TreeNode* AddChild(TreeNode* parent, TreeNode* child) {
    child->m_pParent = parent;
    child->m_pPrev = parent->m_pLastChild;
    if (parent->m_pLastChild != nullptr) {
        parent->m_pLastChild->m_pNext = child;
    } else {
        parent->m_pFirstChild = child;
    }
    parent->m_pLastChild = child;
    return child;
}

// root { a (hidden) { a1 }, b (children only when it says so) { b1, b2 (hidden) { b21 } }, c },
// and a sibling of the root that no walk reaches.
struct Tree {
    // b_enters is what b answers from Render: 1 lets a walk go on to b1, 0 keeps it out. There are
    // eight nodes below and including the root, plus the sibling.
    explicit Tree(int b_enters) {
        root = std::make_unique<NamedNode>(rendered, "root");
        sibling = std::make_unique<NamedNode>(rendered, "sibling");
        root->m_pNext = sibling.get();
        TreeNode* a = AddChild(root.get(), new NamedNode(rendered, "a", true));
        AddChild(a, new NamedNode(rendered, "a1"));
        TreeNode* b = AddChild(root.get(), new NamedNode(rendered, "b", false, b_enters));
        AddChild(b, new NamedNode(rendered, "b1"));
        TreeNode* b2 = AddChild(b, new NamedNode(rendered, "b2", true));
        AddChild(b2, new NamedNode(rendered, "b21"));
        AddChild(root.get(), new NamedNode(rendered, "c"));
    }
    // The sibling has its own unique_ptr and, being declared last, is destroyed before the root.
    // Cutting the link first keeps the root from pointing at a destroyed node during its own
    // destruction.
    ~Tree() { root->m_pNext = nullptr; }

    std::vector<std::string> rendered;
    std::unique_ptr<TreeNode> root;
    std::unique_ptr<TreeNode> sibling;
};

TEST(TreeWalks, CountingSkipsTheChildrenOfHiddenNodes) {
    Tree tree(1);
    // The results come back in two globals. Of the eight nodes, a1 and b21 sit under hidden
    // parents, which leaves 6; a and b2 are counted but hidden themselves, which leaves 4 visible.
    CountTreeNodes(tree.root.get());
    EXPECT_EQ(g_nTreeNodeCount, 6) << "root, a, b, b1, b2 and c; not a1, b21 or the root's sibling";
    EXPECT_EQ(g_nTreeVisibleCount, 4) << "a and b2 are hidden";

    // The root's last child is c, a leaf. A result of 1 and not 7 also shows that the totals start
    // again at each call.
    CountTreeNodes(tree.root->m_pLastChild);
    EXPECT_EQ(g_nTreeNodeCount, 1) << "a walk from a node stays in its subtree";
    EXPECT_TRUE(tree.rendered.empty()) << "counting renders nothing";
}

TEST(TreeWalks, RenderingVisitsVisibleNodesAndEntersOnlyWhereTheHookSaysSo) {
    struct Case {
        int b_enters;
        std::vector<std::string> rendered;
    } cases[] = {
        {1, {"root", "b", "b1", "c"}},
        {0, {"root", "b", "c"}},
    };
    // A fresh tree for each case keeps the recorded names apart. With 0 as its answer b is still
    // recorded, since Render has to run to give that answer; only b1 drops out, and the walk goes
    // on to c.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b_enters);
        Tree tree(c.b_enters);
        RenderTreeVisible(tree.root.get());
        EXPECT_EQ(tree.rendered, c.rendered);
    }
}

TEST(PositionReadout, FormatsThePositionTheZoneAndItsName) {
    // Nine bytes are the eight characters of the name and its terminator.
    std::memcpy(ZoneNameTable[8 * 16 + 4], "_Harbour", 9);
    std::memset(ZoneNameTable[0], 'N', kZoneNameLength);  // no terminator
    struct Case {
        const char* name;
        float x, z;
        int water;
        std::string text;
    } cases[] = {
        {"a zone of the map", 1030.5f, 2100.5f, 1, "1030.5,2100.5(8244,16804)[04 08] : WATER:1 _Harbour"},
        {"a name that fills its field", 12.5f, 3.5f, 0,
         "12.5,3.5(100,28)[00 00] : WATER:0 " + std::string(kZoneNameLength, 'N')},
        {"beyond the map", 5000.0f, 300.0f, 0, "5000.0,300.0(40000,2400)[19 01] : WATER:0"},
        {"a huge coordinate", 3.0e9f, 1.5f, 0, "3000000000.0,1.5(2147483647,12)[11718750 00] : WATER:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[256];
        FormatPositionReadout(c.x, c.z, c.water, text, sizeof(text));
        EXPECT_EQ(text, c.text);
    }
    // Twelve bytes hold eleven characters and the terminator, so the text breaks off inside the
    // second coordinate.
    char small[12];
    FormatPositionReadout(1030.5f, 2100.5f, 1, small, sizeof(small));
    EXPECT_STREQ(small, "1030.5,2100") << "cut to the buffer";
    // The table is global. Names left in it would appear in the readout of later tests, such as
    // the drawn one below, which expects no name after the water flag.
    std::memset(ZoneNameTable, 0, sizeof(ZoneNameTable));
}

using IdleFacilities = AppFixture;

TEST_F(IdleFacilities, ThePositionReadoutIsDrawnForTheOwnCharacter) {
    test_support::RecordingScene scene(trace, kSceneField, "world");
    g_pCurrentScene.store(&scene);
    // Only the text drawing reaches the trace, so the comparisons below can ask for an exact list
    // without naming other device calls.
    device->filter = [](const std::string& entry) {
        return entry.find("DrawDebugText") != std::string::npos;
    };
    trace.clear();
    app.DrawPositionReadout();
    EXPECT_TRUE(trace.empty()) << "no own character";

    JHuman me;
    // The height of 7 must not show up in the text: the readout takes x and z only.
    me.SetPositionRaw(1030.5f, 7.0f, 2100.5f);
    scene.m_pMyHuman = &me;
    g_bWaterDrawn = 1;
    trace.clear();
    app.DrawPositionReadout();
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "device.DrawDebugText(10,10,FFFFFFFF,1030.5,2100.5(8244,16804)[04 08] : WATER:1)"}));
    // The scene and the character are locals, so the global pointer to the scene and the scene's
    // pointer to the character are taken back before both go out of scope.
    g_bWaterDrawn = 0;
    scene.m_pMyHuman = nullptr;
    g_pCurrentScene.store(nullptr);
}

TEST_F(IdleFacilities, BlockedCellsAroundTheCameraTargetAreDrawnAsQuads) {
    StartSceneManager();
    JCamera* camera = app.m_pObjectManager->GetCamera();
    camera->m_fLookAtX = 300.5f;
    camera->m_fLookAtZ = 400.5f;
    const int origin_x = g_nWindowOriginX;
    const int origin_z = g_nWindowOriginZ;
    // With the origin at 0, world coordinates serve directly as grid indices, row z times
    // kWindowSize plus x. The old origin is put back at the end because it is shared by the whole
    // program.
    g_nWindowOriginX = 0;
    g_nWindowOriginZ = 0;
    struct Cell {
        int x, z;
        uint16_t attribute;
    } cells[] = {
        {250, 350, 128},                   // the near corner of the range
        {350, 400, 128},                   // its far edge
        {310, 405, 128}, {351, 400, 128},  // one beyond
        {300, 349, 128}, {300, 400, 129},  // other attributes are not drawn
        {301, 401, 1},
    };
    // The camera target (300.5, 400.5) gives a range from 50 cells before cell (300, 400); in x it
    // runs to 350 inclusive. The attribute must equal 128 exactly: 129 contains the same bit and
    // is still left out.
    for (const Cell& c : cells) WindowAttributeGrid[c.z * kWindowSize + c.x] = c.attribute;
    // Heights are stored in tenths, so 25 becomes 2.5. Only this cell gets a height here, yet all
    // four corners of its quad are expected at 2.5: the quad lies flat at the height of its own
    // cell.
    WindowHeightGrid[405 * kWindowSize + 310] = 25;

    auto* recorder = test_support::MakeRecordingDevice();
    auto render = std::make_unique<RenderDevice>(64, 64, 32, 0);
    render->m_pd3dDevice = recorder;
    for (void (*draw)() : {&DrawBlockedCells, &DrawBlockedCells2}) {
        // Each function is expected to switch lighting off itself. The remembered states are
        // dropped before each run so that the value set by the first function cannot make the
        // second one's call look redundant.
        render->ResetStateCache();
        recorder->ClearCalls();
        draw();
        EXPECT_EQ(
            recorder->Calls({platform::gfx::rec::Op::kSetRenderState}),
            (std::vector<platform::gfx::rec::Call>{platform::gfx::rec::RenderState(D3DRS_LIGHTING, 0)}));
        auto draws = recorder->Draws();
        ASSERT_EQ(draws.size(), 3u);
        std::vector<std::pair<float, float>> corners;
        for (const auto& d : draws) {
            EXPECT_EQ(d->type, D3DPT_TRIANGLEFAN);
            EXPECT_EQ(d->primitive_count, 2u);
            EXPECT_EQ(d->fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
            corners.emplace_back(d->Vertices()[0].x, d->Vertices()[0].z);
        }
        // The order is that of a scan by rows, z outside and x inside: 350, 400, 405. A scan by
        // columns would put the cell at x 310 before the one at 350.
        EXPECT_EQ(corners, (std::vector<std::pair<float, float>>{{250, 350}, {350, 400}, {310, 405}}));
        auto quad = draws[2]->Vertices();
        ASSERT_EQ(quad.size(), 4u);
        const float expected[4][3] = {{310, 2.5f, 405}, {311, 2.5f, 405}, {311, 2.5f, 406}, {310, 2.5f, 406}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(quad[i].x, expected[i][0]);
            EXPECT_FLOAT_EQ(quad[i].y, expected[i][1]);
            EXPECT_FLOAT_EQ(quad[i].z, expected[i][2]);
            EXPECT_EQ(quad[i].diffuse, 0xFF775555u);
        }
    }

    // Every ordered comparison with NaN is false and its conversion to an integer is undefined in
    // C++, so such a target has to be caught before a cell range is worked out from it.
    camera->m_fLookAtX = std::numeric_limits<float>::quiet_NaN();
    recorder->ClearCalls();
    DrawBlockedCells();
    EXPECT_TRUE(recorder->Draws().empty()) << "a camera target that is not a number draws nothing";

    // The recorder is detached before the RenderDevice is destroyed, so its destructor finds no
    // device, and the test gives up the recorder itself.
    render->m_pd3dDevice = nullptr;
    recorder->Release();
    render.reset();
    for (const Cell& c : cells) WindowAttributeGrid[c.z * kWindowSize + c.x] = 0;
    WindowHeightGrid[405 * kWindowSize + 310] = 0;
    g_nWindowOriginX = origin_x;
    g_nWindowOriginZ = origin_z;
}

TEST_F(IdleFacilities, TheLoadStepWalksTheLoadingStagesWithoutAThread) {
    ASSERT_TRUE(test_support::WriteMeshStoreFiles(folder.Path()));
    ASSERT_TRUE(test_support::WriteEffectTables(folder.Path(), false));
    g_Options.BlurEffect = 0;
    g_nBlurEffectAtStart = 0;
    g_nLoadingProgress = 0;
    std::vector<int> seen;
    // Ten calls are more than the stages need: 99 is reached on the eighth, and the last two show
    // that further steps leave it there. This function never reports 100 in the run.
    for (int i = 0; i < 10; ++i) {
        app.LoadStep();
        seen.push_back(g_nLoadingProgress.load());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 40, 60, 70, 80, 95, 99, 99, 99}))
        << "the first step makes the store";
    EXPECT_NE(app.m_pEffectManager, nullptr);

    g_nLoadingProgress = -1;
    app.LoadStep();
    EXPECT_EQ(g_nLoadingProgress.load(), -1) << "a failed load stays failed";
    g_nLoadingProgress = 100;
}

TEST_F(IdleFacilities, TheFirstFreeNameSlotIsTheFirstWithoutATimeStamp) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;
    EXPECT_EQ(manager.FirstFreeNameSlot(), 0);
    ASSERT_EQ(manager.AddNameSlot("one"), 0);
    ASSERT_EQ(manager.AddNameSlot("two"), 1);
    EXPECT_EQ(manager.FirstFreeNameSlot(), 2);
    // Clearing the time stamp alone frees the slot; the name stored there plays no part in the
    // search. The lowest free index wins, so 0 comes before 2.
    manager.m_nNameSlotTime[0] = 0;
    EXPECT_EQ(manager.FirstFreeNameSlot(), 0) << "a freed slot is taken again first";
    // With a stamp in every slot the search has nothing to return and answers -1, which callers
    // must check before using it as an index.
    for (int i = 0; i < kNameSlotCount; ++i) manager.m_nNameSlotTime[i] = 1;
    EXPECT_EQ(manager.FirstFreeNameSlot(), -1);
}

TEST_F(IdleFacilities, StartingAnActorMarksItAndTheEventObjectFlag) {
    StartSceneManager();
    ObjectManager& manager = *app.m_pObjectManager;
    JHuman actor;
    manager.StartEventStepActors(&actor);
    EXPECT_EQ(actor.m_bEventActive, 1);
    EXPECT_EQ(manager.m_bEventObject, 1);
    // The flag is cleared between the two calls, so the last check proves that the call without an
    // actor sets it again and does not just find it set.
    manager.ClearEventFlag();
    manager.StartEventStepActors(nullptr);
    EXPECT_EQ(manager.m_bEventObject, 1) << "without an actor only the flag is set";
}

}  // namespace
}  // namespace frame_test
