// The texture store: list files, fetches by table and index, statuses, lookups, eviction by the
// game clock, the minimap copy and the Pran face names.
#include "render/texture_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/edition.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "scene/jscene.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/texture_writers.h"

namespace {

using test_support::MakeJitDxt;
using test_support::MakeJitTga;
using test_support::TextureNameList;

// A 4 by 4 picture of one colour in 32 bits. Most tests only need a file that loads; different
// colours let a test tell which of two files was used.
std::vector<uint8_t> SmallJit(uint32_t colour = 0xFF3060C0) {
    return MakeJitTga(test_support::MakePixels(4, 4, [=](uint32_t, uint32_t) { return colour; }), 32);
}

// A scene without behaviour. It serves to carry m_nLoadRequest while it is the current scene,
// which is what eviction looks at.
class WaitingScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
};

// A program folder with every list the store reads; names are set per test before the store is
// made.
class TextureStoreTest : public ::testing::Test {
protected:
    // The names start empty, so a test fills in just the entries it needs. The small effect list
    // has the length of the main one because both are addressed by the same effect index.
    TextureStoreTest()
        : ui_names_(kUITextureCount),
          effect_names_(kEffectTextureCount),
          small_names_(kEffectTextureCount),
          mesh_names_(kMeshTextureCount) {}

    // The clock starts at 1000, so a stamped use time differs from the 0 of a record that was
    // never stamped.
    void SetUp() override {
        g_nEdition = 0;
        g_nTerrainDetail = 0;
        At(1000);
    }
    // The store goes first because it holds textures made by the device. The globals are put back
    // since they outlive the fixture, and the scene pointer is cleared because it may point to an
    // object on a test's stack.
    void TearDown() override {
        store_.reset();
        device_->Release();
        g_nEdition = 0;
        g_nTerrainDetail = 0;
        g_pCurrentScene.store(nullptr);
    }

    void WriteLists() {
        // Gives image set 181 a single frame; the fetch test reads that count back.
        folder_.Write("UI/TextureSet.bin", test_support::TextureSetFile({{181, {{7, 0, 0, 8, 8, 0, 0}}}}));
        folder_.Write("UI/UITextureList.bin", TextureNameList(ui_names_, kUITextureCount));
        folder_.Write("Effect/EffectTextureList.bin", TextureNameList(effect_names_, kEffectTextureCount));
        folder_.Write("Effect/EffectSTextureList.bin", TextureNameList(small_names_, kEffectTextureCount));
        folder_.Write("Texture/MeshTextureList.bin", TextureNameList(mesh_names_, kMeshTextureCount));
    }
    // Init reads the name lists from disk, so names changed after this call have no effect on the
    // store. Picture files can still be written later, since they are opened at the first fetch of
    // their entry.
    void MakeStore() {
        WriteLists();
        store_ = std::make_unique<TextureManager>(device_);
        ASSERT_TRUE(store_->Init());
    }
    void At(int ms) { clock_.SetServerTime(ms); }
    // Asking for the memory total is what triggers the eviction here: the tests see idle textures
    // disappear after this call. The total itself only has to be above zero.
    void Evict() {
        int kb = 0;
        EXPECT_EQ(GetTotalMemoryKB(&kb), 1);
        EXPECT_GT(kb, 0);
    }
    uint8_t UIStatus(int i) { return store_->m_UITextureName[i].byStatus; }
    uint8_t MeshStatus(int i) { return store_->m_MeshTextureName[i].byStatus; }

    // Members are destroyed in reverse order, so the folder outlives the clock and the store
    // declared after it.
    test_support::TempProgramFolder folder_;
    test_support::FakeClock ticks_;
    TimerManager clock_;
    // The fixture owns this reference and gives it back in TearDown, after the store has been
    // destroyed.
    IDirect3DDevice9* device_ = test_support::MakeRecordingDevice();
    std::vector<std::string> ui_names_, effect_names_, small_names_, mesh_names_;
    std::unique_ptr<TextureManager> store_;
};

// The effect list and the model list must have exactly the expected number of records, one short
// or one long being refused, while a UI list of a single record passes. Edition 3 accepts an
// effect list of any of these lengths, here 10 records, and does without the small list.
TEST_F(TextureStoreTest, InitStopsAtTheFirstMissingOrWronglySizedList) {
    const size_t kRecord = sizeof(TextureNameRecord);
    struct Case {
        const char* what;
        int edition;
        std::function<void(test_support::TempProgramFolder&)> spoil;
        bool ok;
    } cases[] = {
        {"all lists", 0, [](auto&) {}, true},
        {"short UI list (not checked)", 0,
         [&](auto& f) { f.Write("UI/UITextureList.bin", std::vector<uint8_t>(kRecord)); }, true},
        {"no UI list", 0, [](auto& f) { std::filesystem::remove(f.Path() / "UI/UITextureList.bin"); }, false},
        {"no image table", 0, [](auto& f) { std::filesystem::remove(f.Path() / "UI/TextureSet.bin"); },
         false},
        {"effect list one record short", 0,
         [&](auto& f) {
             f.Write("Effect/EffectTextureList.bin", TextureNameList({}, kEffectTextureCount - 1));
         },
         false},
        {"no small effect list", 0,
         [](auto& f) { std::filesystem::remove(f.Path() / "Effect/EffectSTextureList.bin"); }, false},
        {"edition 3: short effect list, no small list", 3,
         [&](auto& f) {
             f.Write("Effect/EffectTextureList.bin", TextureNameList({}, 10));
             std::filesystem::remove(f.Path() / "Effect/EffectSTextureList.bin");
         },
         true},
        {"model list one record long", 0,
         [&](auto& f) { f.Write("Texture/MeshTextureList.bin", TextureNameList({}, kMeshTextureCount + 1)); },
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All lists are written again before each case, so the damage of one case does not reach
        // the next.
        WriteLists();
        c.spoil(folder_);
        g_nEdition = c.edition;
        TextureManager store(device_);
        // The constructor registers the store before Init has run, so the pointer is set even for
        // a store whose Init fails. The destructor at the end of each turn clears it again.
        EXPECT_EQ(g_pTextureManager, &store);
        EXPECT_EQ(store.Init(), c.ok);
    }
    EXPECT_EQ(g_pTextureManager, nullptr);
}

// The last valid indexes are 255 for UI, 2047 for effects, 5799 for models, 4099 for Tile and
// MTile and 39 for TTile. The index equal to the count and -1 must both give null instead of
// reading beside the table.
TEST_F(TextureStoreTest, FetchesServeEachTableUpToItsLastIndexAndNothingBeyond) {
    ui_names_[255] = "UI\\last.jit";
    effect_names_[2047] = "Effect\\last.jit";
    mesh_names_[5799] = "Texture\\last.jit";
    for (const char* path : {"UI/last.jit", "Effect/last.jit", "Texture/last.jit", "Env/STile/Tile39394.jit",
                             "Env/STile/MTile39394.jit", "Env/STile/TTile39.jit", "Env/STile/Tile00000.jit"})
        folder_.Write(path, SmallJit());
    MakeStore();
    struct Case {
        const char* table;
        std::function<IDirect3DTexture9*(int)> fetch;
        int count;
    } cases[] = {
        {"UI", [&](int i) { return store_->GetUITexture(i); }, kUITextureCount},
        {"effect", [&](int i) { return store_->GetEffectTexture(i); }, kEffectTextureCount},
        {"model", [&](int i) { return store_->GetMeshTexture(i); }, kMeshTextureCount},
        {"Tile", [&](int i) { return store_->GetTileTexture(i); }, kTileTextureCount},
        {"MTile", [&](int i) { return store_->GetMTileTexture(i); }, kTileTextureCount},
        {"TTile", [&](int i) { return store_->GetTTileTexture(i); }, kTTileTextureCount},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_NE(c.fetch(c.count - 1), nullptr);
        EXPECT_EQ(c.fetch(c.count), nullptr);
        EXPECT_EQ(c.fetch(-1), nullptr);
    }
    EXPECT_EQ(store_->GetTileTexture(0), store_->m_pTileTexture[0]);
    // Set 799 has no data in the file, yet its entry exists: within the range of 0 to 799 the
    // lookup returns a record, and outside it null.
    EXPECT_NE(store_->GetTextureSet(799), nullptr);
    EXPECT_EQ(store_->GetTextureSet(181)->nFrameCount, 1);
    EXPECT_EQ(store_->GetTextureSet(800), nullptr);
    EXPECT_EQ(store_->GetTextureSet(-1), nullptr);
}

TEST_F(TextureStoreTest, TileNamesFollowTheTerrainDetailAndCarryTheirGroundClasses) {
    // Detail 2 selects the LTile folder and detail 1 the MTile folder; the fixture's 0 is the
    // STile folder used by the other tests. The value has to be set before the store is made,
    // because the names are built then and not at the fetch.
    g_nTerrainDetail = 2;
    MakeStore();
    // A tile name holds two digits for j, two for k and one for v. There are five variants per
    // pair, and the pairs count up through k first: index 17 is pair 3, variant 2, so j is 0, k is
    // 3 and the digits are 00032. With j no greater than k and both below 40 there are 820 pairs,
    // or 4100 tiles, which makes 39394 the last at index 4099.
    EXPECT_STREQ(store_->m_TileTextureName[17].szName, "Env/LTile/Tile00032.jit");
    EXPECT_STREQ(store_->m_MTileTextureName[17].szName, "Env/LTile/MTile00032.jit");
    EXPECT_STREQ(store_->m_TTileTextureName[39].szName, "Env/LTile/TTile39.jit");
    EXPECT_STREQ(store_->m_TileTextureName[4099].szName, "Env/LTile/Tile39394.jit");
    g_nTerrainDetail = 1;
    // A changed detail shows up in the names only after they have been built again.
    store_->BuildTileNames();
    EXPECT_STREQ(store_->m_TileTextureName[17].szName, "Env/MTile/Tile00032.jit");

    // The classes depend on the variant as well as on the pair: 26 and 27 with variant 0 give
    // ground kind 27 twice, and with variant 2 they give 26 twice. The base class is 2 in both.
    struct Case {
        int j, k, v;
        int base, first, second;
    } cases[] = {
        {26, 27, 0, 2, 27, 27}, {26, 27, 2, 2, 26, 26}, {26, 30, 1, 2, 26, 26}, {3, 26, 0, 0, 26, 26},
        {27, 39, 4, 2, 27, 27}, {5, 12, 0, 0, 25, 0},   {11, 24, 0, 1, 2, 25},  {29, 29, 0, 2, 29, 29},
        {30, 34, 0, 3, 30, 30}, {31, 38, 0, 3, 31, 0},  {12, 32, 0, 1, 32, 3},  {33, 36, 1, 4, 4, 0},
        {36, 37, 0, 5, 5, 0},   {38, 39, 4, 6, 6, 0},   {10, 19, 3, 1, 1, 0},   {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.j << "," << c.k << "," << c.v);
        const int i = TileIndex(c.j, c.k, c.v);
        EXPECT_EQ(store_->m_cTileBaseClass[i], c.base);
        EXPECT_EQ(store_->m_cTileGroundKind1[i], c.first);
        EXPECT_EQ(store_->m_cTileGroundKind2[i], c.second);
    }
}

// What a failed load leaves in the status decides whether the file is ever tried again. A failed
// status is final in these cases. A loading status blocks the UI loader for good, while the model
// and effect loaders try again. A tile with a broken TGA body ends as ready without a texture, so
// its next fetch also loads.
TEST_F(TextureStoreTest, LoadFailuresAreRecordedAsEachLoaderDoes) {
    auto broken_tga = SmallJit();
    // The cut leaves 20 bytes, so the file opens but its pixels are missing. The DXT file is
    // likewise left with three bytes of data for a 64 by 64 picture.
    broken_tga.resize(20);
    auto broken_dxt = MakeJitDxt('3', '1', 64, 64, {1, 2, 3});
    ui_names_[1] = "UI\\missing.jit";
    ui_names_[2] = "UI\\tga.jit";
    ui_names_[3] = "UI\\dxt.jit";
    mesh_names_[1] = "Texture\\missing.jit";
    mesh_names_[2] = "Texture\\tga.jit";
    mesh_names_[3] = "Texture\\dxt.jit";
    effect_names_[2] = "Effect\\tga.jit";
    for (const char* folder : {"UI", "Texture", "Effect"}) {
        folder_.Write(std::string(folder) + "/tga.jit", broken_tga);
        folder_.Write(std::string(folder) + "/dxt.jit", broken_dxt);
    }
    // Only tile 0 gets a file; tile 1 has none and stands for the missing case.
    folder_.Write("Env/STile/Tile00000.jit", broken_tga);
    MakeStore();

    struct Case {
        const char* what;
        std::function<IDirect3DTexture9*()> fetch;
        std::function<uint8_t()> status;
        uint8_t after;
        const char* fixed_path;  // the file written good afterwards
        bool loads_after_fix;
    } cases[] = {
        {"UI missing", [&] { return store_->GetUITexture(1); }, [&] { return UIStatus(1); }, kTextureFailed,
         "UI/missing.jit", false},
        {"UI TGA body", [&] { return store_->GetUITexture(2); }, [&] { return UIStatus(2); }, kTextureLoading,
         "UI/tga.jit", false},
        {"UI DXT body", [&] { return store_->GetUITexture(3); }, [&] { return UIStatus(3); }, kTextureFailed,
         "UI/dxt.jit", false},
        {"model missing", [&] { return store_->GetMeshTexture(1); }, [&] { return MeshStatus(1); },
         kTextureFailed, "Texture/missing.jit", false},
        {"model TGA body", [&] { return store_->GetMeshTexture(2); }, [&] { return MeshStatus(2); },
         kTextureLoading, "Texture/tga.jit", true},
        {"model DXT body", [&] { return store_->GetMeshTexture(3); }, [&] { return MeshStatus(3); },
         kTextureFailed, "Texture/dxt.jit", false},
        // Memory class 0 serves the slot while either record is ready: the untouched small one is.
        {"effect TGA body", [&] { return store_->GetEffectTexture(2); },
         [&] { return store_->m_EffectTextureName[2].byStatus; }, kTextureLoading, "Effect/tga.jit", true},
        {"Tile TGA body", [&] { return store_->GetTileTexture(0); },
         [&] { return store_->m_TileTextureName[0].byStatus; }, kTextureReady, "Env/STile/Tile00000.jit",
         true},
        {"Tile missing", [&] { return store_->GetTileTexture(1); },
         [&] { return store_->m_TileTextureName[1].byStatus; }, kTextureFailed, "Env/STile/Tile00001.jit",
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fetch(), nullptr);
        EXPECT_EQ(c.status(), c.after);
        // The good file takes the place of the bad one under the same name, so the second fetch
        // depends only on the state the first one left behind.
        folder_.Write(c.fixed_path, SmallJit());
        EXPECT_EQ(c.fetch() != nullptr, c.loads_after_fix);
    }
}

TEST_F(TextureStoreTest, IdleTexturesGoAfterMoreThan200000Ms) {
    ui_names_[4] = "UI\\a.jit";
    mesh_names_[4] = "Texture\\a.jit";
    for (const char* path : {"UI/a.jit", "Texture/a.jit", "Env/STile/Tile00000.jit"})
        folder_.Write(path, SmallJit());
    MakeStore();
    // All three textures are stamped with 5000. At 205000 they are exactly 200000 ms old, which is
    // not yet enough; at 205001 they are over the limit.
    At(5000);
    ASSERT_NE(store_->GetUITexture(4), nullptr);
    ASSERT_NE(store_->GetMeshTexture(4), nullptr);
    ASSERT_NE(store_->GetTileTexture(0), nullptr);

    At(205000);
    Evict();
    EXPECT_NE(store_->m_pUITexture[4], nullptr);
    EXPECT_NE(store_->m_pMeshTexture[4], nullptr);
    EXPECT_NE(store_->m_pTileTexture[0], nullptr);

    // Nothing goes while the current scene waits for a zone load.
    At(205001);
    WaitingScene scene;
    // Any eviction is held back while this request is not 0. Setting it back to 0 without moving
    // the clock shows that the request alone kept the textures.
    scene.m_nLoadRequest.store(5);
    g_pCurrentScene.store(&scene);
    Evict();
    EXPECT_NE(store_->m_pUITexture[4], nullptr);
    scene.m_nLoadRequest.store(0);

    Evict();
    g_pCurrentScene.store(nullptr);
    EXPECT_EQ(store_->m_pUITexture[4], nullptr);
    EXPECT_EQ(store_->m_pMeshTexture[4], nullptr);
    EXPECT_EQ(store_->m_pTileTexture[0], nullptr);
    // Eviction drops the texture but leaves the status at ready. Ready therefore does not promise
    // a loaded texture; it lets the next fetch load the file again.
    EXPECT_EQ(UIStatus(4), kTextureReady);
    EXPECT_EQ(MeshStatus(4), kTextureReady);
    // A released texture loads again at its next fetch.
    EXPECT_NE(store_->GetUITexture(4), nullptr);
}

TEST_F(TextureStoreTest, PinnedMinimapsEmptyNamesAndCharacterTexturesStay) {
    ui_names_[33] = "UI\\newminimap.jit";
    ui_names_[34] = "UI\\newminimap.jit";  // only entry 33 is the minimap
    mesh_names_[5] = "Texture\\ch0120.jit";
    mesh_names_[6] = "Texture\\ch0130.jit";
    mesh_names_[7] = "Texture\\ch0140.jit";  // missing: retried at every fetch
    folder_.Write("UI/newminimap.jit", SmallJit());
    folder_.Write("Texture/ch0120.jit", SmallJit());
    folder_.Write("Texture/ch0130.jit", SmallJit());
    MakeStore();
    // Entries 33 and 34 name the same file, so the different statuses below come from the index
    // and not from the name.
    ASSERT_NE(store_->GetUITexture(33), nullptr);
    ASSERT_NE(store_->GetUITexture(34), nullptr);
    EXPECT_EQ(UIStatus(33), kTexturePinned);
    EXPECT_EQ(UIStatus(34), kTextureReady);
    EXPECT_EQ(store_->GetUITexture(40), nullptr);  // empty name: pinned, keeps trying
    EXPECT_EQ(UIStatus(40), kTexturePinned);
    EXPECT_EQ(store_->GetUITexture(40), nullptr);

    ASSERT_NE(store_->GetMeshTexture(5), nullptr);
    EXPECT_EQ(MeshStatus(5), kTextureCharacter);
    EXPECT_EQ(store_->GetMeshTexture(7), nullptr);
    EXPECT_EQ(MeshStatus(7), kTextureCharacter);
    // The preload fills entry 6 without a fetch and without stamping a use time. With a last use
    // of 0 it would be the first to go if its character status did not protect it.
    store_->PreloadCharacterTextures();
    EXPECT_NE(store_->m_pMeshTexture[6], nullptr);
    EXPECT_EQ(MeshStatus(6), kTextureCharacter);
    EXPECT_EQ(store_->m_MeshTextureName[6].dwLastUse, 0u);

    // The clock is now far more than 200000 ms past every stamp, so whatever remains does so
    // because of its status. Entry 34, which is merely ready, is released.
    At(1000000);
    Evict();
    EXPECT_NE(store_->m_pUITexture[33], nullptr);
    EXPECT_EQ(store_->m_pUITexture[34], nullptr);
    EXPECT_NE(store_->m_pMeshTexture[5], nullptr);
    EXPECT_NE(store_->m_pMeshTexture[6], nullptr);

    // The empty slot is filled by the minimap copy and then served.
    IDirect3DTexture9* source = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &source, nullptr), D3D_OK);
    // The arguments after the source are the target position, the source position and the size.
    // The slot has no file, so the copy has to create its texture.
    EXPECT_EQ(store_->CopyToUITexture(40, source, 0, 0, 0, 0, 8, 8), 1);
    // The source can be released at once because the slot holds a copy of the pixels in a texture
    // of its own.
    source->Release();
    EXPECT_NE(store_->GetUITexture(40), nullptr);
}

TEST_F(TextureStoreTest, EffectFilesAndUseTimesFollowTheMemoryClass) {
    effect_names_[7] = "Effect\\main7.jit";
    small_names_[7] = "Effect\\small7.jit";  // missing
    effect_names_[8] = "Effect\\main8.jit";
    small_names_[8] = "Effect\\small8.jit";
    folder_.Write("Effect/main7.jit", SmallJit());
    folder_.Write("Effect/main8.jit", SmallJit(0xFF00FF00));
    folder_.Write("Effect/small8.jit", SmallJit(0xFFFF0000));
    effect_names_[9] = "Effect\\main9.jit";
    small_names_[9] = "Effect\\small9.jit";
    folder_.Write("Effect/main9.jit", SmallJit(0xFF00FF00));
    folder_.Write("Effect/small9.jit", SmallJit(0xFFFF0000));
    MakeStore();

    // Class 0 (no application object): the small file first, stamping the record of the file used.
    At(3000);
    // The small file of entry 7 is missing, so the main file is used and its record gets the time.
    // Entry 8 has both files, and there the small record is stamped and the main one stays 0.
    ASSERT_NE(store_->GetEffectTexture(7), nullptr);
    EXPECT_EQ(store_->m_EffectTextureName[7].dwLastUse, 3000u);
    EXPECT_EQ(store_->m_EffectSTextureName[7].dwLastUse, 0u);
    ASSERT_NE(store_->GetEffectTexture(8), nullptr);
    EXPECT_EQ(store_->m_EffectSTextureName[8].dwLastUse, 3000u);
    EXPECT_EQ(store_->m_EffectTextureName[8].dwLastUse, 0u);
    At(4000);
    // In class 0 the use time is the time of loading: a later fetch of a loaded texture does not
    // move it.
    store_->GetEffectTexture(8);  // already loaded: nothing stamped
    EXPECT_EQ(store_->m_EffectSTextureName[8].dwLastUse, 3000u);

    // Class 1: the main file, stamped at every fetch; still released by the next eviction, as
    // its small use time is never stamped.
    VeylApp app;
    app.m_byMemoryClass = 1;
    At(250000);
    ASSERT_NE(store_->GetEffectTexture(9), nullptr);
    At(250100);
    store_->GetEffectTexture(9);
    EXPECT_EQ(store_->m_EffectTextureName[9].dwLastUse, 250100u);
    EXPECT_EQ(store_->m_EffectSTextureName[9].dwLastUse, 0u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(store_->m_pEffectTexture[9]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Green is the colour of the main file and red that of the small one, so the pixel proves
    // which was loaded.
    EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0xFF00FF00u);
    store_->m_pEffectTexture[9]->UnlockRect(0);
    // The main record was stamped at this very time, 250100, but the small record still says 0.
    // The age taken from that one is over 200000, so the texture goes.
    Evict();
    EXPECT_EQ(store_->m_pEffectTexture[9], nullptr);
}

TEST_F(TextureStoreTest, MeshTextureLookupFallsBackToRelatedNames) {
    mesh_names_[10] = "texture\\pr01070103.jit";
    mesh_names_[11] = "texture\\ch02050101.jit";
    mesh_names_[12] = "texture\\fl03030101.jit";
    mesh_names_[13] = "texture\\ar01010103.jit";
    mesh_names_[14] = "tex.jit";
    MakeStore();
    // In the notes below, c0 is the first character after "texture\". In "ch02090101" c0 and c1
    // are the letters, c5 is the 9, and c6c7 is the first 01 after it. The exact name is in the
    // first row; the following ones have no entry of their own and are found through a changed
    // digit.
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"texture\\pr01070103.jit", 10},
        {"texture\\pr02070103.jit", 10},  // pr02 07 -> pr01 07
        {"texture\\ch02090101.jit", 11},  // c5 walks down from 9 to 5
        {"texture\\fl06030101.jit", 12},  // fl04..fl08 -> fl03
        {"texture\\ar01010503.jit", 13},  // c6c7 walks down from 04 to 01
        {"texture\\ar01770103.jit", 13},  // c4c5 -> 01
        {"texture\\zz01010101.jit", -1},
        {"tex.jit", 14},
        {"tux.jit", -1},  // short names get the exact lookup only
        {nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(store_->FindMeshTexture(c.name), c.index);
    }
    effect_names_[9] = "Effect\\fire.jit";
    small_names_[9] = "Effect\\sfire.jit";
    // The lists are read by Init, so the new effect names need a new store.
    MakeStore();
    EXPECT_EQ(store_->FindEffectTexture("Effect\\fire.jit"), 9);
    // The effect lookup respects upper and lower case, and unlike the model lookup these cases
    // show no related name being tried.
    EXPECT_EQ(store_->FindEffectTexture("Effect\\FIRE.jit"), -1);
    EXPECT_EQ(store_->FindEffectSTexture("Effect\\sfire.jit"), 9);
    EXPECT_EQ(store_->FindEffectSTexture(nullptr), -1);
}

TEST_F(TextureStoreTest, MinimapCopyPlacesRowsAndNeverWritesOutsideTheSlot) {
    MakeStore();
    // Fills a whole square texture with one 4-byte pattern. Rows are placed by the locked pitch,
    // which may be wider than the row data. For block formats a row is a row of 4 by 4 blocks, so
    // a DXT1 texture of 256 has 64 of them.
    auto make_source = [&](D3DFORMAT format, UINT size, uint32_t fill) {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(device_->CreateTexture(size, size, 1, 0, format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        t->LockRect(0, &locked, nullptr, 0);
        const UINT rows = D3DFormatRowCount(format, size);
        for (UINT y = 0; y < rows; ++y) {
            auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
            for (UINT b = 0; b < D3DFormatRowPitch(format, size); b += 4) std::memcpy(row + b, &fill, 4);
        }
        t->UnlockRect(0);
        return t;
    };
    // The slot's texture is looked up at each call because a copy in another format replaces it.
    // Only the bytes of one pixel are copied into the zeroed value, so a 16-bit pixel is compared
    // without its neighbour.
    auto read = [&](int slot, D3DFORMAT format, UINT x, UINT y) {
        D3DLOCKED_RECT locked{};
        uint32_t v = 0;
        store_->m_pUITexture[slot]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
        const UINT bpp = D3DFormatBytesPerPixel(format);
        std::memcpy(&v, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * bpp, bpp);
        store_->m_pUITexture[slot]->UnlockRect(0);
        return v;
    };

    IDirect3DTexture9* argb = make_source(D3DFMT_A8R8G8B8, 256, 0xFF112233);
    // The block covers columns 256 to 511 and rows 512 to 767. The reads below take its first and
    // last pixel and then the ones just left and right of it, which must still be 0.
    EXPECT_EQ(store_->CopyToUITexture(0, argb, 256, 512, 0, 0, 256, 256), 1);
    D3DSURFACE_DESC desc{};
    store_->m_pUITexture[0]->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(read(0, D3DFMT_A8R8G8B8, 256, 512), 0xFF112233u);
    EXPECT_EQ(read(0, D3DFMT_A8R8G8B8, 511, 767), 0xFF112233u);
    EXPECT_EQ(read(0, D3DFMT_A8R8G8B8, 255, 512), 0u);
    EXPECT_EQ(read(0, D3DFMT_A8R8G8B8, 512, 767), 0u);
    // Past the right and bottom edges, from outside the source, at negative places: cut.
    EXPECT_EQ(store_->CopyToUITexture(0, argb, 900, 1000, 0, 0, 256, 256), 1);
    EXPECT_EQ(read(0, D3DFMT_A8R8G8B8, 1023, 1023), 0xFF112233u);
    // From source 200 on just 56 pixels exist in each direction, and they would land at -100 to
    // -45. Nothing is left to write inside the slot, and the call still returns 1.
    EXPECT_EQ(store_->CopyToUITexture(0, argb, -100, -100, 200, 200, 1024, 1024), 1);
    EXPECT_EQ(read(0, D3DFMT_A8R8G8B8, 0, 0), 0u);  // maps to source (300, 300): outside it
    EXPECT_EQ(store_->CopyToUITexture(0, nullptr, 0, 0, 0, 0, 8, 8), 0);
    argb->Release();

    // Another format makes the slot again; 16-bit rows copy two bytes a pixel.
    IDirect3DTexture9* r565 = make_source(D3DFMT_R5G6B5, 256, 0xF800F800);
    EXPECT_EQ(store_->CopyToUITexture(0, r565, 0, 256, 0, 0, 256, 256), 1);
    store_->m_pUITexture[0]->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(read(0, D3DFMT_R5G6B5, 255, 511), 0xF800u);
    EXPECT_EQ(read(0, D3DFMT_R5G6B5, 256, 511), 0u);
    r565->Release();

    // DXT1 copies whole block rows of the source to block row dstY / 4 at byte dstX * 2.
    IDirect3DTexture9* dxt = make_source(D3DFMT_DXT1, 256, 0x0000F800);
    // The source offset of 5 and the width of 999 have no influence, since whole block rows are
    // copied. The target row 768 / 4 is block row 192, and byte 768 * 2 = 1536 is block 192 at 8
    // bytes a block. The 64 by 64 source blocks thus fill 192 to 255 both ways.
    EXPECT_EQ(store_->CopyToUITexture(1, dxt, 768, 768, 5, 5, 999, 256), 1);
    D3DLOCKED_RECT locked{};
    store_->m_pUITexture[1]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    auto block = [&](UINT bx, UINT by) {
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(locked.pBits) + by * locked.Pitch + bx * 8, 4);
        return v;
    };
    EXPECT_EQ(block(192, 192), 0x0000F800u);
    EXPECT_EQ(block(255, 255), 0x0000F800u);
    EXPECT_EQ(block(191, 192), 0u);
    EXPECT_EQ(block(192, 191), 0u);
    store_->m_pUITexture[1]->UnlockRect(0);
    dxt->Release();
}

// The three loaders keep fetching the same eight entries while this thread evicts them. A fetch
// has to give a texture even if eviction takes the entry at that moment, so no null may be
// counted.
TEST_F(TextureStoreTest, LoaderThreadsFetchWhileTheMainThreadEvicts) {
    for (int i = 1; i <= 8; ++i) {
        ui_names_[i] = "UI\\c" + std::to_string(i) + ".jit";
        folder_.Write("UI/c" + std::to_string(i) + ".jit", SmallJit());
    }
    MakeStore();
    std::atomic<int> misses{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < 3; ++t) {
        loaders.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                for (int i = 1; i <= 8; ++i) {
                    // The pointer is only compared with null. Using the texture here would not be
                    // valid, as the main thread may release it right after the fetch.
                    if (store_->GetUITexture(i) == nullptr) ++misses;
                }
            }
        });
    }
    for (int round = 0; round < 100; ++round) {
        // Each round moves the clock on by 300000 ms, more than the idle limit, so that textures
        // loaded in earlier rounds are due. The last value, 30001000, still fits an int.
        At(1000 + 300000 * (round + 1));
        store_->EvictIdleTextures();
    }
    // The threads use the store, the counter and this stack frame by reference, so they are joined
    // before the results are read.
    for (std::thread& loader : loaders) loader.join();
    EXPECT_EQ(misses.load(), 0);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(UIStatus(i), kTextureReady);
}

TEST_F(TextureStoreTest, TheLoadingStagePreloadsCharacterTexturesOnlyWithMemoryToSpare) {
    mesh_names_[3] = "Texture\\ch0100.jit";
    ui_names_[36] = "UI\\back.jit";
    ui_names_[37] = "UI\\corner.jit";
    for (const char* path : {"Texture/ch0100.jit", "UI/back.jit", "UI/corner.jit"})
        folder_.Write(path, SmallJit());
    for (int memory_class : {1, 2}) {
        SCOPED_TRACE(memory_class);
        // A new store for each memory class starts without textures, so the model texture cannot
        // be left over from the other turn.
        MakeStore();
        VeylApp app;
        app.m_byMemoryClass = static_cast<uint8_t>(memory_class);
        // The progress value selects the stage that StagedLoadStep runs. Setting 60 enters this
        // one directly, and the move to 70 shows that it was finished.
        g_nLoadingProgress.store(60);
        StagedLoadStep();
        EXPECT_EQ(g_nLoadingProgress.load(), 70);
        // Memory class 1 skips the character preload and class 2 does it; the two interface
        // pictures are loaded in both.
        EXPECT_EQ(store_->m_pMeshTexture[3] != nullptr, memory_class == 2);
        EXPECT_NE(store_->m_pUITexture[36], nullptr);
        EXPECT_NE(store_->m_pUITexture[37], nullptr);
    }
    // The progress is a global that the fixture does not reset.
    g_nLoadingProgress.store(100);
}

// With the option at 1 the p in front of the number becomes a j for entries 51 to 89. Entries 50
// and 90 are checked to show that the range ends there.
TEST_F(TextureStoreTest, PranFaceOptionSwitchesTheFaceNamesInEditionOne) {
    for (int i = 0; i < kUITextureCount; ++i) ui_names_[i] = "UI\\p" + std::to_string(i) + ".jit";
    folder_.Write("UI/p51.jit", SmallJit());
    folder_.Write("UI/pranface.bin", std::vector<uint8_t>{'1', '\n'});
    g_nEdition = 1;
    MakeStore();  // Init applies the option in edition 1
    EXPECT_EQ(store_->m_nPranFace, 1);
    EXPECT_STREQ(store_->m_UITextureName[50].szName, "UI\\p50.jit");
    EXPECT_STREQ(store_->m_UITextureName[51].szName, "UI\\j51.jit");
    EXPECT_STREQ(store_->m_UITextureName[89].szName, "UI\\j89.jit");
    EXPECT_STREQ(store_->m_UITextureName[90].szName, "UI\\p90.jit");

    // Going back to 0 must restore the p names, so the change has to work in both directions.
    folder_.Write("UI/pranface.bin", std::vector<uint8_t>{'0'});
    EXPECT_EQ(store_->ApplyPranFaceOption(), 1);
    EXPECT_STREQ(store_->m_UITextureName[51].szName, "UI\\p51.jit");
    ASSERT_NE(store_->GetUITexture(51), nullptr);
    folder_.Write("UI/pranface.bin", std::vector<uint8_t>{'1'});
    EXPECT_EQ(store_->ApplyPranFaceOption(), 1);
    // Without the release the slot would go on serving the picture of p51 under the name of j51.
    EXPECT_EQ(store_->m_pUITexture[51], nullptr);  // released so it loads from the chosen file

    std::filesystem::remove(folder_.Path() / "UI/pranface.bin");
    // The result is 1 when a choice was applied and 0 when there is no option file; outside
    // edition 1 it is 0 as well.
    EXPECT_EQ(store_->ApplyPranFaceOption(), 0);
    g_nEdition = 0;
    EXPECT_EQ(store_->ApplyPranFaceOption(), 0);
}

TEST_F(TextureStoreTest, GuildMarkNamesSlot104ByEdition) {
    // Only the TGA file exists, so the load in edition 1, which asks for a .jit file, has to fail.
    folder_.Write("UI/GuildMarkWorld3.tga", test_support::MakeTga(test_support::MakePixels(
                                                2, 2, [](uint32_t, uint32_t) { return 0xFF808080u; })));
    MakeStore();
    // The number in the file name is one higher than the argument: 2 gives World3.
    store_->LoadGuildMark(2);
    EXPECT_STREQ(store_->m_UITextureName[104].szName, "UI\\GuildMarkWorld3.tga");
    EXPECT_NE(store_->m_pUITexture[104], nullptr);
    g_nEdition = 1;
    store_->LoadGuildMark(2);
    EXPECT_STREQ(store_->m_UITextureName[104].szName, "UI\\GuildMarkWorld3.jit");
    // The slot held the TGA picture until now. The old mark must not remain visible under the new
    // name, so the slot is empty after the failed load.
    EXPECT_EQ(store_->m_pUITexture[104], nullptr);
    EXPECT_EQ(UIStatus(104), kTextureFailed);
}

}  // namespace

namespace {

// A null surface gives a description of zeros. Comparing it with an expected size then fails as an
// ordinary check and does not end the test program.
D3DSURFACE_DESC Desc(IDirect3DSurface9* surface) {
    D3DSURFACE_DESC desc{};
    if (surface != nullptr) surface->GetDesc(&desc);
    return desc;
}

struct Size {
    UINT width, height;
    D3DFORMAT format;
    D3DMULTISAMPLE_TYPE samples;
    bool operator==(const Size&) const = default;
};
// GoogleTest finds this function by its argument type and uses it to show both sizes in a failure
// message in place of raw bytes.
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " format " << s.format << " samples " << s.samples;
}
Size SizeOf(IDirect3DSurface9* surface) {
    D3DSURFACE_DESC d = Desc(surface);
    return {d.Width, d.Height, d.Format, static_cast<D3DMULTISAMPLE_TYPE>(d.MultiSampleType)};
}

class RenderTargetTest : public TextureStoreTest {
protected:
    // The two blur globals are reset before the base class destroys the store and releases the
    // device.
    void TearDown() override {
        g_Options.BlurEffect = 0;
        g_nBlurEffectAtStart = 0;
        TextureStoreTest::TearDown();
    }
    // The settings must be in place before Init, which creates the render targets from them. Note
    // the order: this helper takes samples before edge, while SetRenderTargetSettings takes edge
    // first.
    void MakeWith(int blur, int blur_at_start, int samples, int edge) {
        g_Options.BlurEffect = blur;
        g_nBlurEffectAtStart = blur_at_start;
        WriteLists();
        store_ = std::make_unique<TextureManager>(device_);
        store_->SetRenderTargetSettings(edge, samples);
        ASSERT_TRUE(store_->Init());
    }
};

TEST_F(RenderTargetTest, TargetsFollowTheShadowEdgeAndTheBlurSettings) {
    // The recording device's back buffer is 64 x 64.
    MakeWith(0, 0, 0, 64);
    EXPECT_EQ(SizeOf(store_->m_pUITargetSurface[2]), (Size{512, 512, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE}));
    // A full chain halves 128 down to 1: 128, 64, 32, 16, 8, 4, 2, 1, which is 8 levels.
    EXPECT_EQ(store_->m_pUITargetTexture[0]->GetLevelCount(), 8u);  // full chain of 128
    // The shadow surfaces and their depth follow the edge passed in. The reflection depth stays at
    // 512 and the scene targets take the size of the back buffer.
    EXPECT_EQ(SizeOf(store_->m_pShadowSurface[1]), (Size{64, 64, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(SizeOf(store_->m_pShadowDepth), (Size{64, 64, D3DFMT_D16, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(SizeOf(store_->m_pReflectionDepth), (Size{512, 512, D3DFMT_D16, D3DMULTISAMPLE_NONE}));
    // Blur off: the plain scene target, no glow.
    const BlurTargets& b = store_->m_Blur;
    EXPECT_EQ(SizeOf(b.pSceneSurface[0]), (Size{64, 64, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(SizeOf(b.pSceneDepth), (Size{64, 64, D3DFMT_D16, D3DMULTISAMPLE_NONE}));
    // Separate colour surfaces exist only for multisampling, so with 0 samples this one is absent.
    EXPECT_EQ(b.pSceneColor, nullptr);
    EXPECT_EQ(b.pGlowTexture, nullptr);

    // Restoring keeps the interface targets and makes the others again.
    IDirect3DTexture9* interface_target = store_->m_pUITargetTexture[1];
    // The new edge is merely stored here; the shadow targets change size when they are made again
    // by the restore.
    store_->SetRenderTargetSettings(128, 0);
    store_->RestoreRenderTargets();
    EXPECT_EQ(store_->m_pUITargetTexture[1], interface_target);
    EXPECT_EQ(SizeOf(store_->m_pShadowSurface[0]).width, 128u);
    // A full release, in contrast to the restore, drops the interface targets too.
    store_->ReleaseRenderTargets();
    EXPECT_EQ(store_->m_pUITargetTexture[1], nullptr);
    EXPECT_EQ(store_->m_pShadowDepth, nullptr);
}

TEST_F(RenderTargetTest, GlowTargetsNeedTheBlurNowAndAtStart) {
    // Blur is on now but was off at the start, and that is not enough for glow targets.
    MakeWith(3, 0, 0, 128);
    EXPECT_EQ(store_->m_Blur.pGlowTexture, nullptr);

    MakeWith(3, 3, 0, 128);
    const BlurTargets* b = &store_->m_Blur;
    EXPECT_EQ(SizeOf(b->pGlowSurface2), (Size{64, 64, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE}));
    // The steps are fractions of the 64 by 64 back buffer: index 0 is a quarter, 16, and index 1
    // is half, 32.
    EXPECT_EQ(SizeOf(b->pGlowStepSurface[1][0]), (Size{16, 16, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(SizeOf(b->pGlowStepSurface[1][1]), (Size{32, 32, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(b->pGlowColor, nullptr);

    MakeWith(3, 3, 2, 128);
    // MakeWith has replaced the store, so the old pointer refers to a destroyed object and must be
    // taken again.
    b = &store_->m_Blur;
    // With 2 samples the colour surfaces and the scene depth are multisampled, and the depth
    // format changes from D16 to D24X8. The step surfaces stay plain, and the glow step textures
    // used without multisampling are not created.
    EXPECT_EQ(SizeOf(b->pSceneColor), (Size{64, 64, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_2_SAMPLES}));
    EXPECT_EQ(SizeOf(b->pSceneDepth), (Size{64, 64, D3DFMT_D24X8, D3DMULTISAMPLE_2_SAMPLES}));
    EXPECT_EQ(SizeOf(b->pStepDepth[1][0]), (Size{16, 16, D3DFMT_D24X8, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(SizeOf(b->pStepColor[0][1]), (Size{32, 32, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_2_SAMPLES}));
    EXPECT_EQ(SizeOf(b->pStepSurface[1][1]), (Size{32, 32, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(SizeOf(b->pGlowColor2), (Size{64, 64, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_2_SAMPLES}));
    EXPECT_EQ(SizeOf(b->pGlowPlainDepth), (Size{64, 64, D3DFMT_D24X8, D3DMULTISAMPLE_NONE}));
    EXPECT_EQ(b->pGlowStepTexture[0][0], nullptr);
}

}  // namespace
