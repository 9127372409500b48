// The Pran's record (from the server) and the touch game's table (a data file) drive the Pran
// windows and the touch game: outside input. The input is a record, a table file, then frames of a
// scripted mouse (cursor, button, pick, quad flag and tool choices); every window refresh and every
// touch frame must keep within the tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz_seeds.h"
#include "fuzz_world.h"
#include "platform/fs/path_resolver.h"
#include "support/writers/field_scene_writers.h"
#include "world/jskin_mesh.h"

namespace {

constexpr uint16_t kOwnId = 7;
constexpr size_t kRecordSize = sizeof(PranRecord);
constexpr size_t kTableSize = 340;
constexpr size_t kFrameSize = 8;

std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<uint8_t> seed(kRecordSize + kTableSize + 6 * kFrameSize, 0);
    PranRecord pran{};
    std::snprintf(pran.szName, sizeof(pran.szName), "Abcdefghijk");
    pran.cClass = 61;
    pran.nMaxHP = 100;
    pran.nHP = 50;
    pran.cInteraction = 40;
    std::memcpy(seed.data(), &pran, sizeof(pran));
    std::vector<int32_t> fields(52, 5);
    const std::vector<uint8_t> table =
        test_support::PranTouchFile(fields, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}});
    std::copy(table.begin(), table.end(), seed.begin() + kRecordSize);
    for (size_t f = 0; f < 6; ++f) {
        uint8_t* frame = seed.data() + kRecordSize + kTableSize + f * kFrameSize;
        frame[0] = static_cast<uint8_t>(100 + 20 * f);  // x / 4
        frame[1] = 60;                                  // y / 4
        frame[2] = f < 5 ? 1 : 0;                       // button
        frame[3] = 1;                                   // pick: the touch box
        frame[4] = f == 0 ? 0 : 0xFF;                   // tool 0 first, then keep it
    }
    return {seed};
}

// The own Pran lives for the whole run: an input may leave the scene without it (as a Pran that
// leaves the view does), and each input starts with it again.
JHuman* OwnPran() {
    static JHuman* pran = [] {
        auto* human = new JHuman;
        human->m_nId = kOwnId + kFirstPranId;
        human->m_sSkinType = 28;
        auto* model = new JSkinMesh(nullptr, 28, 4, 0, 0, -1);
        model->m_bLoading.store(0);
        human->m_pSkinModel = model;
        return human;
    }();
    return pran;
}

JFieldScene& World() {
    static JFieldScene* world = &fuzz_support::FuzzWorld(kOwnId);
    world->m_pOwnPran = OwnPran();
    return *world;
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kRecordSize + kTableSize) return 0;
    JFieldScene& world = World();
    ObjectManagerState& manager = *g_pObjectManager;
    std::memcpy(&manager.m_PranRecord, data, kRecordSize);
    manager.m_CharacterRecord.Equip[kEquipSlotPran].wItemId = static_cast<uint16_t>(104 + data[0] % 14);
    manager.m_CharacterRecord.Equip[kEquipSlotPran].byDurability = data[1];
    platform::fs::WriteFile("UI\\PranTouch.bin", std::span<const uint8_t>(data + kRecordSize, kTableSize));
    world.LoadCompanionTouch();
    world.RefreshPranWindow();
    world.RefreshPranEquipment();
    world.RefreshPranBag();
    world.RefreshPranQuickBar();
    world.RefreshPranSkillList();
    world.RefreshPranSlotsWindow();
    world.RefreshPranHairList();

    world.SetPranInteractionMode(4);
    const uint8_t* frames = data + kRecordSize + kTableSize;
    const size_t count = std::min<size_t>((size - kRecordSize - kTableSize) / kFrameSize, 64);
    bool before = false;
    for (size_t f = 0; f < count; ++f) {
        const uint8_t* b = frames + f * kFrameSize;
        if (b[4] != 0xFF) world.SelectPranTouchTool(static_cast<int8_t>(b[4]) % 8);
        if (b[5] == 17) world.SetPranInteractionStep(17);
        PranTouchInput in;
        in.x = 4 * b[0];
        in.y = 4 * b[1];
        in.bButton = b[2] != 0;
        in.bButtonBefore = before;
        before = in.bButton;
        in.nPick = b[3] % 4;
        in.bInQuad = (b[6] & 1) != 0;
        in.fRect[0] = 300;
        in.fRect[1] = 100;
        in.fRect[2] = 300 + b[7];
        in.fRect[3] = 100 + 2 * b[7];
        world.RunPranTouch(in, static_cast<float>(b[6]) / 100);
        world.UpdatePranCursor();
        if (g_nPranInteractionMode == 0) break;
    }
    world.SetPranInteractionMode(0);
    return 0;
}
