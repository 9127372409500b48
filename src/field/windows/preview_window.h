// The costume and mount preview window as the in-game scene owns it. The in-game windows build the
// window behind this; closing an unbuilt preview does nothing.
#pragma once

class PreviewWindow {
public:
    PreviewWindow() = default;
    virtual ~PreviewWindow() = default;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    virtual void Close() {}
};
