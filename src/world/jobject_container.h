// The placed objects of one terrain block, as far as the scene's object pass reaches them. The
// world subsystem builds the loading and drawing behind these.
#pragma once

#include <atomic>
#include <cstdint>

class JObjectContainer {
public:
    virtual ~JObjectContainer() = default;
    virtual void UpdateQuadObjects() {}

    // The object-load thread sets it while it fills the container.
    std::atomic<int32_t> m_bLoading{0};
};
