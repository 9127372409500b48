// The pool of floating combat texts as the frame drives it each frame. The render subsystem builds
// the pool behind these calls.
#pragma once

class JFont3Manager {
public:
    virtual ~JFont3Manager() = default;
    virtual void UpdateAll() {}
    virtual void DrawAll() {}
};
