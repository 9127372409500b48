// A skinned model standing in for a character's or a tree's in tests of what reads its bones and
// its swing trails: no parts, no files, its bones placed directly.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/dx/d3dx_math.h"
#include "world/jskin_mesh.h"

class JEffectSwing;

namespace test_support {

// A loaded model of the skin type whose bone i stands at points[i] (the translation of its composed
// matrix in every matrix set). Skin types below 100 come with their three swing trails.
std::unique_ptr<JSkinMesh> FakeSkinModel(int nSkinType, const std::vector<D3DVECTOR>& points);

// A trail switched on, of bone 1 with its blade from A to B, whose history holds the three matrices
// (oldest first) with `frame` the newest sample's frame.
void FeedSwingTrail(JEffectSwing& trail, const D3DXMATRIX (&history)[3], int frame, const D3DXVECTOR3& a,
                    const D3DXVECTOR3& b);

}  // namespace test_support
