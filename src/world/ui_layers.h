// The layer pass over the current scene's sprite lists, with its characters' overlays and radar
// marks: it walks the scene, its control container and its characters, so it lives above them.
#pragma once

// The interface layers of the current scene's control container, 0 to 219, each sprite through
// the render device's DrawSprite; every list is empty afterwards. Nothing in the client calls it:
// the scenes run their own interface pass.
void DrawUILayers();
