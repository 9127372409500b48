// The scene ids (`SceneId`): what a scene calls itself and the scene manager's state. The controls
// test them (a window drags only in the world, a dispatch stops when the scene changes), so they
// sit below the scenes.
#pragma once

inline constexpr int kSceneNone = 30000;
inline constexpr int kSceneLogin = 30002;
inline constexpr int kSceneSelChar = 30003;
inline constexpr int kSceneField = 30005;
// Written by the in-game scene's layers while it is built; they count as the world.
inline constexpr int kSceneFieldBuildA = 30006;
inline constexpr int kSceneFieldBuildB = 30007;
inline constexpr int kSceneFieldBuildC = 30008;

// True for the world scene's ids (30005 and the ids its layers write while it is built).
inline constexpr bool IsWorldSceneId(int nSceneId) {
    return nSceneId == kSceneField || nSceneId == kSceneFieldBuildA || nSceneId == kSceneFieldBuildB ||
           nSceneId == kSceneFieldBuildC;
}
