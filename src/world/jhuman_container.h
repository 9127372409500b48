// The characters of a scene as the character-load thread drives them. The world subsystem builds
// the container behind these.
#pragma once

class JHuman;

class JHumanContainer {
public:
    virtual ~JHumanContainer() = default;
    // The per-frame update of every character and the characters' drawing pass.
    virtual int FrameMove() { return 1; }
    virtual int Render() { return 1; }
    // One load step of the characters whose appearance load is pending, alternating halves.
    virtual void LoadPendingHalf() {}
    // The other half, for the second loader.
    virtual void LoadPendingOtherHalf() {}
    // The interface pass: the characters' overlays, drawn before the interface layers, and the
    // radar marks drawn over the minimap sprite.
    virtual void RenderOverlays() {}
    virtual void RenderRadarMarks() {}
    // A mouse message (message, key state, x, y) offered to the characters' name labels after the
    // interface: 1 when a click on a label selected a character.
    virtual int PickByLabel(int /*nMessage*/, int /*nKeyState*/, int /*x*/, int /*y*/) { return 0; }
    // The slot of the character with this skin type and second key, or -1 (cut-scene actors).
    virtual int FindIndexByPair(int /*nSkinType*/, int /*nKey*/) { return -1; }
    // The slot of the character with this id, or -1.
    virtual int FindIndexById(int /*nId*/) { return -1; }
    // Resets every character slot.
    virtual void Clear() {}
    // A free character slot near (x, z), evicting a far character of low priority when none is
    // free; -1 when none can be had.
    virtual int FindFreeSlot(float /*x*/, float /*z*/) { return -1; }
    // The character in a slot; null outside the slots or for an empty one.
    virtual JHuman* GetHuman(int /*nIndex*/) { return nullptr; }
};
