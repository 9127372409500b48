// The pool of 128 floating combat texts of the in-game scene. Handlers take a free object with
// Alloc and start it; the frame updates and then draws every active one each frame.
#pragma once

#include <memory>

#include "render/jfont3.h"

inline constexpr int kJFont3PoolSize = 128;

class JFont3Manager {
public:
    JFont3Manager();
    virtual ~JFont3Manager();
    JFont3Manager(const JFont3Manager&) = delete;
    JFont3Manager& operator=(const JFont3Manager&) = delete;

    // The first free object in pool order, marked active; null when all 128 are taken. The caller
    // starts it.
    JFont3* Alloc();
    // Update, respectively Draw, of every active object in pool order.
    virtual void UpdateAll();
    virtual void DrawAll();

    std::unique_ptr<JFont3[]> m_pFonts;
};
