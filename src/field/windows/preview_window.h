// The costume and mount preview window as the in-game scene owns it. The in-game windows build the
// window behind this; closing an unbuilt preview does nothing.
#pragma once

class JHuman;

class PreviewWindow {
public:
    PreviewWindow() = default;
    virtual ~PreviewWindow() = default;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    virtual void Close() {}

    // The character the window shows (null while it shows none); the colour controls tint it.
    JHuman* m_pCharacter = nullptr;
};
