// What the Pran interaction mode and its touch game share.
#pragma once

class JFieldSceneAB;

// The own Pran's kind: its item's id (104 to 116), 0 without one.
int PranKind(JFieldSceneAB& s);
// The step a game starts with: the gift at a full touch value (the finish when the bag is full),
// else waiting for a touch.
void StartPranTouchStep(JFieldSceneAB& s);
