// The sky, the sun and the moon as the application frame drives them each frame: the sky's
// per-frame update and draw, the sun's and moon's per-frame hook and draw. The terrain subsystem
// builds the environments behind them.
#pragma once

#include "effect/jeffect.h"
#include "platform/win/win_types.h"
#include "ui/tree_node.h"

class JSky {
public:
    virtual ~JSky() = default;
    // Turns the sky with the clock.
    virtual int FrameMove(DWORD /*dwTime*/) { return 1; }
    virtual int Render() { return 1; }
};

// Draw (the per-frame hook) and Render (the normal pass) are the frame's two calls.
class JSun : public TreeNode {};
class JMoon : public TreeNode {};

// The weather of a scene; the scene owns and deletes them. Both are effects of kind 0 outside the
// pool: the effect store updates and draws them while their active flag (m_bVisible) is set.
class JRain : public JEffect {};
class JSnow : public JEffect {};
