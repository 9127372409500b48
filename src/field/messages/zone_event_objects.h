// The zone event's two event objects: the characters of keys 24 (the one that walks) and 23 (the
// one it walks to), found in the scene's character container, and the move kind of that walk.
#pragma once

class JFieldSceneB;
class JHuman;

namespace zone_event {

inline constexpr int kFirstObjectKind = 24;
inline constexpr int kSecondObjectKind = 23;
inline constexpr int kObjectMoveKind = 4;

// The live character of that key, or null (also without a container).
JHuman* EventObject(JFieldSceneB& s, int nKind);

}  // namespace zone_event
