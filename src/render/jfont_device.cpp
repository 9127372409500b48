#include "render/jfont_device.h"

// The client has no render device yet: labels measure and split, but neither render nor draw.

bool LabelClientClosing() {
    return false;
}

bool LabelDeviceReady() {
    return false;
}

IDirect3DTexture9* CreateLabelTexture(int, int) {
    return nullptr;
}

bool LockLabelTexture(IDirect3DTexture9*, uint8_t**, int*, int*, int*) {
    return false;
}

void UnlockLabelTexture(IDirect3DTexture9*) {}

void ReleaseLabelTexture(IDirect3DTexture9*) {}

void DrawLabelQuads(IDirect3DTexture9*, const LabelQuad*, int) {}
