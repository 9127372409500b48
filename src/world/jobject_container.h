// The placed objects of one terrain block, as far as the scene's object pass reaches them. The
// world subsystem builds the loading and drawing behind these.
#pragma once

#include <atomic>
#include <cstdint>

class JObjectContainer {
public:
    virtual ~JObjectContainer() = default;
    // The per-frame update of a loaded block, and its main and water-reflection drawing passes.
    virtual int FrameMove() { return 1; }
    virtual int Render() { return 1; }
    virtual int RenderLargePass() { return 1; }
    virtual void UpdateQuadObjects() {}

    // The object-load thread sets it while it fills the container.
    std::atomic<int32_t> m_bLoading{0};
    // Set once a load has filled the block.
    std::atomic<uint8_t> m_bLoaded{0};
};
