// The world map's region picker: the move button of a picked region walks the own character there
// along the route navigator.
#pragma once

class JFieldSceneAB;

class WorldMapPicker {
public:
    // Auto-run goes off and the route navigator starts from the own position toward the world
    // map's navigation mark; 1 when a route was started, 0 without an own character, a navigator or
    // a mark.
    static int MoveToRegion(JFieldSceneAB* pScene);
};
