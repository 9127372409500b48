#include "render/label_device.h"

LabelDevice* g_pLabelDevice = nullptr;

bool LabelClientClosing() {
    // The frame has no exit request of its own yet; a client that is closing stops its labels
    // here once it does.
    return false;
}
