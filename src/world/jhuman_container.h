// The characters of a scene as the character-load thread drives them. The world subsystem builds
// the container behind these.
#pragma once

class JHumanContainer {
public:
    virtual ~JHumanContainer() = default;
    // One load step of the characters whose appearance load is pending, alternating halves.
    virtual void LoadPendingHalf() {}
    // The other half, for the second loader.
    virtual void LoadPendingOtherHalf() {}
    // The interface pass: the characters' overlays, drawn before the interface layers, and the
    // radar marks drawn over the minimap sprite.
    virtual void RenderOverlays() {}
    virtual void RenderRadarMarks() {}
};
