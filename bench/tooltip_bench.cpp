// A full item tooltip as the player meets it over an equippable set piece in the bag: every line of
// the item, the worn item of its slot in the compare set and the set panel, each line's text set and
// measured by the real font measurer of the world scene on the GL device. The counter gives a
// build's share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_world.h"
#include "data/item_record.h"
#include "data/set_item_record.h"
#include "field/ui/interface_steps.h"
#include "ui/item_rows.h"
#include "ui/sgrid_box.h"
#include "ui/tooltip_panels.h"

namespace {

using bench_support::kFrameSecondsPerPercent;
using World = bench_support::WorldOnDevice;

constexpr int kSetRow = 101;
constexpr int kSlot = 3;

void WriteItem(int id, const char* name, int kind) {
    ItemRecord& item = g_ItemList[id];
    item = ItemRecord{};
    std::snprintf(item.szName, sizeof(item.szName), "%s", name);
    std::snprintf(item.szDescription, sizeof(item.szDescription), "%s",
                  "A coat of rings worn by the wardens of the northern pass, light enough to run in.");
    item.sKind = static_cast<int16_t>(kind);
    item.sClass = 11;
    item.sReqLevel = 40;
    item.nSlotMask = 1 << kSlot;
    item.nSetFlag = 1;
    item.sBaseAbility2 = item.sBaseAbility3 = item.sBaseAbility8 = item.sBaseAbility9 = 120;
    item.sDurability = 60;
    item.sEffectAbility[0] = 5;
    item.sEffectValue[0] = 12;
    item.byGrade = 3;
}

struct Setup {
    explicit Setup(World& world) {
        WriteItem(900, "Warden Mail", kSlot);
        WriteItem(901, "Old Mail", kSlot);
        SetItemRecord& set = g_SetItem[kSetRow];
        std::snprintf(set.szName, sizeof(set.szName), "Warden");
        set.sPieceCount = 5;
        for (int k = 0; k < 5; ++k) set.sPiece[k] = static_cast<int16_t>(900 + k);
        for (int k = 0; k < 3; ++k) {
            set.sTierPieces[k] = static_cast<int16_t>(2 + k);
            set.sTierAbility[k] = static_cast<int16_t>(5 + k);
            set.sTierValue[k] = static_cast<int16_t>(10 * (k + 1));
        }
        CharacterRecord& own = g_pObjectManager->m_CharacterRecord;
        own.Equip[kSlot].wItemId = 901;
        own.Equip[kSlot].byDurability = own.Equip[kSlot].byMaxDurability = 60;
        own.Bag[0].wItemId = 900;
        own.Bag[0].byDurability = own.Bag[0].byMaxDurability = 60;
        own.Bag[0].byOptionId[0] = 7;
        own.Bag[0].byOptionValue[0] = 4;
        own.Bag[0].byRefine = 0x50;
        grid = new SGridBox(1, 1, 0, 0, 47, 47);
        grid->m_nId = 8706 + kSlot;
        grid->AddIcon(new SListBoxIconItem(own.Equip, kSlot, kContainerEquipment, 0xFFFFFFFF, 0xFFFFFFFF, 0,
                                           0, 32, 32, -1));
        world.Container().AddControl(grid);
        cell = new SListBoxIconItem(own.Bag, 0, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 32, 32, -1);
    }
    SGridBox* grid = nullptr;
    SListBoxIconItem* cell = nullptr;
};

void FullItemTooltip(benchmark::State& state) {
    static World world;
    // The panels come with the interface build; a world without its layouts makes them here.
    if (world.ready && g_Tooltip.pPanel == nullptr) field_ui::CreateTooltipPanels(&world.Scene(), nullptr);
    if (!world.ready || g_Tooltip.pPanel == nullptr) {
        state.SkipWithError("no world scene with its tooltips on a GL device");
        return;
    }
    static Setup setup(world);
    for (auto _ : state) {
        world.Scene().ShowControlTooltip(setup.cell, 29588, 0, 0);
        benchmark::DoNotOptimize(g_Tooltip.pPanel->m_sH);
    }
    state.counters["percent_of_16.7ms"] = benchmark::Counter(
        kFrameSecondsPerPercent, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FullItemTooltip)->Unit(benchmark::kMicrosecond);

}  // namespace
