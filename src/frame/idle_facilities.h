// Facilities of the application frame that nothing in the client calls: walks of a control tree
// and debug drawings of the map attribute window. The position readout and the threadless loading
// step are VeylApp's, the name-slot and cut-scene actor helpers ObjectManager's.
#pragma once

#include <cstddef>
#include <cstdint>

class TreeNode;

// What the last CountTreeNodes saw: every node it visited, and the visible ones among them.
extern int g_nTreeNodeCount;
extern int g_nTreeVisibleCount;

// Walks the tree under `pRoot` (the root included) by its first-child, next-sibling and parent
// links, without entering the children of hidden nodes, and stores the two counts.
void CountTreeNodes(TreeNode* pRoot);
// The same walk, calling Render on every visible node; a node's children are entered only when
// its Render returned non-zero.
void RenderTreeVisible(TreeNode* pRoot);

// Draws every cell within 50 units of the camera target whose attribute is exactly 128 as a quad
// on the ground, in colour 0xFF775555 with interface texture 726, lighting off.
void DrawBlockedCells();
void DrawBlockedCells2();

// The readout text: position, the position times 8, the zone indices (position / 256), the
// frame's water flag and, for a zone of the map with a name, the name after a blank.
void FormatPositionReadout(float x, float z, int bWater, char* szOut, size_t nSize);
