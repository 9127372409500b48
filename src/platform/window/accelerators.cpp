/*
 * Keeps one process-wide accelerator table, which SetAcceleratorTable copies in and
 * FindAccelerator searches for an exact match of key and modifiers.
 */
#include "platform/window/accelerators.h"

#include <vector>

namespace platform {
namespace {

std::vector<ACCEL> g_table;

}  // namespace

void SetAcceleratorTable(std::span<const ACCEL> entries) {
    g_table.assign(entries.begin(), entries.end());
}

int FindAccelerator(UINT vk, bool shift, bool ctrl, bool alt) {
    // Table order decides: among entries with the same key and modifiers the first one wins.
    for (const ACCEL& a : g_table) {
        if ((a.fVirt & FVIRTKEY) == 0 || a.key != vk) continue;
        if (((a.fVirt & FSHIFT) != 0) != shift) continue;
        if (((a.fVirt & FCONTROL) != 0) != ctrl) continue;
        if (((a.fVirt & FALT) != 0) != alt) continue;
        return a.cmd;
    }
    return -1;
}

}  // namespace platform
