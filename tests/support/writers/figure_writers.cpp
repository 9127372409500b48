/*
 * Generates the sample figures (people, a beast and trees) from numbers alone: skeletons, skinned
 * part meshes in three levels of detail, painted textures and key-framed motions. A body is a list
 * of limbs, each bound to one bone; the mesh code turns a limb into rings of vertices and the
 * paint code fills the limb's band of the part's texture, both working from the layout in
 * PartPicture. Poses are computed frame by frame and stored as bone offsets and rotations relative
 * to the parent. Meshes, motions and the bone list draw on the same Skeleton, so bone numbers and
 * pivots have to be changed there.
 */
#include "support/writers/figure_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/gfx/dx/d3dx_math.h"
#include "platform/system/math_constants.h"
#include "support/writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/paint.h"
#include "support/writers/skin_writers.h"
#include "support/writers/texture_writers.h"

namespace test_support {
namespace {

constexpr float kTwoPi = 2.0f * kPi;

using V3 = D3DXVECTOR3;

// ---- skeletons ----

struct Bone {
    // Index into the same list, -1 for the root. A parent stands before its children in the
    // skeletons below.
    int parent;
    V3 pivot;  // where the bone turns, in the model's rest pose
};

// The order is the bone's number in the written data, and the code counts along it: upper arm + 1
// is the forearm and + 2 the hand, likewise thigh, shin and foot. A bone inserted inside such a
// chain would break those sums.
enum HumanBone {
    kRoot,
    kPelvis,
    kChest,
    kHead,
    kArmL,
    kForeL,
    kHandL,
    kArmR,
    kForeR,
    kHandR,
    kThighL,
    kShinL,
    kFootL,
    kThighR,
    kShinR,
    kFootR,
    // The count, 16; it also sizes Pose::turn, which beasts (13 bones) and trees (2) share.
    kHumanBones
};

// Numbered from 0 again, so a bone number means nothing without the figure's shape. An upper leg
// is directly followed by its lower leg, which the code reaches as + 1.
enum BeastBone {
    kBeastRoot,
    kHips,
    kWithers,
    kSkull,
    kFrontUpperL,
    kFrontLowerL,
    kFrontUpperR,
    kFrontLowerR,
    kBackUpperL,
    kBackLowerL,
    kBackUpperR,
    kBackLowerR,
    kTail,
    kBeastBones
};

// Types 0 to 5 differ from the other people in their files: part 1 is mesh 0, and the hair has two
// meshes in several colours.
bool IsClass(const FigureKind& figure) {
    return figure.skin_type >= 0 && figure.skin_type <= 5;
}

// The model faces -z; its left side is +x.
std::vector<Bone> HumanSkeleton(const FigureLook& look) {
    const float h = look.height, w = look.bulk;
    // Bulk scales sideways and height upwards, while depth is left alone. HumanBody scales the
    // same way, so the pivots stay inside their limbs for any look.
    auto at = [&](float x, float y, float z) { return V3(x * w, y * h, z); };
    std::vector<Bone> bones(kHumanBones);
    bones[kRoot] = {-1, at(0, 0, 0)};
    bones[kPelvis] = {kRoot, at(0, 0.95f, 0)};
    bones[kChest] = {kPelvis, at(0, 1.12f, 0)};
    bones[kHead] = {kChest, at(0, 1.52f, 0)};
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left, at +x; the sign mirrors the same numbers to the right.
        const float s = side == 0 ? 1.0f : -1.0f;
        const int arm = side == 0 ? kArmL : kArmR;
        bones[arm] = {kChest, at(0.22f * s, 1.44f, 0)};
        bones[arm + 1] = {arm, at(0.23f * s, 1.16f, 0)};
        bones[arm + 2] = {arm + 1, at(0.23f * s, 0.92f, 0)};
        const int thigh = side == 0 ? kThighL : kThighR;
        bones[thigh] = {kPelvis, at(0.1f * s, 0.93f, 0)};
        bones[thigh + 1] = {thigh, at(0.1f * s, 0.5f, 0)};
        bones[thigh + 2] = {thigh + 1, at(0.1f * s, 0.09f, 0)};
    }
    return bones;
}

std::vector<Bone> BeastSkeleton() {
    std::vector<Bone> bones(kBeastBones);
    bones[kBeastRoot] = {-1, V3(0, 0, 0)};
    bones[kHips] = {kBeastRoot, V3(0, 0.62f, 0.4f)};
    bones[kWithers] = {kHips, V3(0, 0.66f, -0.05f)};
    bones[kSkull] = {kWithers, V3(0, 0.8f, -0.52f)};
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const int front = side == 0 ? kFrontUpperL : kFrontUpperR;
        bones[front] = {kWithers, V3(0.16f * s, 0.6f, -0.38f)};
        bones[front + 1] = {front, V3(0.16f * s, 0.32f, -0.4f)};
        const int back = side == 0 ? kBackUpperL : kBackUpperR;
        bones[back] = {kHips, V3(0.16f * s, 0.6f, 0.45f)};
        bones[back + 1] = {back, V3(0.16f * s, 0.32f, 0.5f)};
    }
    bones[kTail] = {kHips, V3(0, 0.68f, 0.68f)};
    return bones;
}

enum TreeBone { kTrunk, kCrown, kTreeBones };

// The trunk turns at the ground and the crown at a height on the trunk, 2.6 for a broadleaf and
// 1.0 for a conifer, whose lowest needles begin at 1.1.
std::vector<Bone> TreeSkeleton(const FigureKind& figure) {
    const float top = figure.shape == FigureShape::kConifer ? 1.0f : 2.6f;
    return {{-1, V3(0, 0, 0)}, {kTrunk, V3(0, top * figure.look.height, 0)}};
}

// Whatever is neither tree nor beast gets the human skeleton. Body makes the same choice and must
// keep doing so, because the limbs' bone numbers index this list.
std::vector<Bone> Skeleton(const FigureKind& figure) {
    if (IsTreeFigure(figure)) return TreeSkeleton(figure);
    return figure.shape == FigureShape::kBeast ? BeastSkeleton() : HumanSkeleton(figure.look);
}

// ---- bodies ----

enum class Paint {
    kFace,
    kSkin,
    kHair,
    kTop,
    kBelt,
    kSleeve,
    kLegs,
    kBoots,
    kRobe,
    kMetal,
    kFur,
    kMuzzle,
    kEar,
    kBark,
    kLeaves
};

// A rounded limb from a to b (radii ra, rb; the cross-section stretched by wide across and deep
// along the second axis), bound wholly to one bone; or, as a hair shell, the top of a sphere.
struct Limb {
    int part;
    int bone;
    // Points of the model's rest pose, not relative to the bone; the offsets made in
    // WriteFigureParts take them into the bone's space.
    V3 a, b;
    float ra, rb;
    Paint paint;
    // For an upright limb AddLimb's cross axes are the model's own, so wide stretches along x and
    // deep along z.
    float wide = 1.0f;
    float deep = 1.0f;
    bool shell = false;
    // Rows of its band in the part's texture.
    int rows = 16;
    // Drawn only in this mesh number of its part (0: in every one).
    int only_mesh = 0;
    // The a end closed by a flat disc instead of a rounded cap (the cones of a conifer).
    bool flat_a = false;
};

// Lists the limbs of parts 1, 2, 4, 7 and 8; the other part numbers stay empty. Positions follow
// the look but radii do not, so more bulk sets the limbs further apart without thickening them.
// Since a limb follows a single bone, nothing bends smoothly at a joint: the rounded ends of
// neighbouring limbs overlap there and keep elbows and knees closed.
std::vector<Limb> HumanBody(const FigureKind& figure) {
    const FigureLook& k = figure.look;
    const float h = k.height, w = k.bulk;
    auto at = [&](float x, float y, float z) { return V3(x * w, y * h, z); };
    std::vector<Limb> limbs;
    // Part 1: the head, the neck and the hands.
    limbs.push_back({1, kHead, at(0, 1.64f, -0.005f), at(0, 1.7f, 0), 0.12f, 0.12f, Paint::kFace, 0.92f, 1.0f,
                     false, 64});
    limbs.push_back({1, kHead, at(0, 1.46f, 0.01f), at(0, 1.58f, 0.01f), 0.055f, 0.05f, Paint::kSkin});
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        limbs.push_back({1, side == 0 ? kHandL : kHandR, at(0.23f * s, 0.9f, 0), at(0.23f * s, 0.8f, -0.01f),
                         0.045f, 0.04f, Paint::kSkin, 0.8f, 1.0f});
    }
    // Part 2: the hair over the head, about the head's upper centre and a little wider than it.
    limbs.push_back({2, kHead, at(0, 1.7f, 0.006f), at(0, 1.7f, 0.006f), 0.14f, 0.14f, Paint::kHair, 0.94f,
                     1.02f, true, 32});
    // The long style's hair down the back of the neck.
    limbs.push_back({2, kHead, at(0, 1.64f, 0.075f), at(0, 1.4f, 0.1f), 0.1f, 0.085f, Paint::kHair, 1.0f,
                     0.55f, false, 16, 2});
    // Part 4: the body and the upper arms (and the robe's skirt).
    limbs.push_back(
        {4, kChest, at(0, 1.1f, 0), at(0, 1.44f, 0), 0.15f, 0.18f, Paint::kTop, 1.15f, 0.7f, false, 40});
    limbs.push_back(
        {4, kPelvis, at(0, 0.86f, 0), at(0, 1.1f, 0), 0.15f, 0.145f, Paint::kBelt, 1.15f, 0.72f, false, 24});
    // The skirt hangs on the pelvis alone, so the legs swing inside it without pulling it along.
    if (k.robe)
        limbs.push_back({4, kPelvis, at(0, 0.28f, 0.01f), at(0, 0.92f, 0), 0.27f, 0.16f, Paint::kRobe, 1.0f,
                         0.85f, false, 40});
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const int arm = side == 0 ? kArmL : kArmR;
        limbs.push_back(
            {4, arm, at(0.225f * s, 1.44f, 0), at(0.23f * s, 1.17f, 0), 0.062f, 0.052f, Paint::kSleeve});
        if (k.pads)
            limbs.push_back({4, arm, at(0.235f * s, 1.46f, 0), at(0.235f * s, 1.42f, 0), 0.085f, 0.08f,
                             Paint::kMetal, 1.0f, 1.0f, false, 8});
    }
    // Part 7: the forearms.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        limbs.push_back({7, side == 0 ? kForeL : kForeR, at(0.23f * s, 1.16f, 0),
                         at(0.23f * s, 0.93f, -0.005f), 0.05f, 0.043f, Paint::kSleeve});
    }
    // Part 8: the legs and the feet.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const int thigh = side == 0 ? kThighL : kThighR;
        limbs.push_back(
            {8, thigh, at(0.1f * s, 0.93f, 0), at(0.1f * s, 0.5f, 0), 0.085f, 0.062f, Paint::kLegs});
        limbs.push_back(
            {8, thigh + 1, at(0.1f * s, 0.5f, 0), at(0.1f * s, 0.1f, 0), 0.06f, 0.048f, Paint::kBoots});
        limbs.push_back({8, thigh + 2, at(0.1f * s, 0.07f, 0.03f), at(0.1f * s, 0.05f, -0.13f), 0.05f, 0.045f,
                         Paint::kBoots, 1.0f, 0.7f, false, 8});
    }
    return limbs;
}

// The beast lies along z with its head towards -z. Its trunk is two limbs meeting at z 0.05, one
// on the hips and one on the withers, so the body can flex there. The look's height and bulk are
// not read, here or in BeastSkeleton.
std::vector<Limb> BeastBody() {
    std::vector<Limb> limbs;
    // Part 1: the body, the head and the tail.
    limbs.push_back({1, kHips, V3(0, 0.64f, 0.55f), V3(0, 0.66f, 0.05f), 0.2f, 0.23f, Paint::kFur, 0.85f,
                     1.0f, false, 32});
    limbs.push_back({1, kWithers, V3(0, 0.66f, 0.05f), V3(0, 0.7f, -0.42f), 0.23f, 0.25f, Paint::kFur, 0.85f,
                     1.05f, false, 32});
    limbs.push_back({1, kSkull, V3(0, 0.74f, -0.4f), V3(0, 0.82f, -0.62f), 0.14f, 0.13f, Paint::kFur});
    limbs.push_back({1, kSkull, V3(0, 0.85f, -0.6f), V3(0, 0.74f, -0.98f), 0.13f, 0.055f, Paint::kMuzzle,
                     1.0f, 0.9f, false, 32});
    for (float s : {1.0f, -1.0f})
        limbs.push_back({1, kSkull, V3(0.07f * s, 0.92f, -0.66f), V3(0.09f * s, 1.04f, -0.62f), 0.04f, 0.008f,
                         Paint::kEar, 1.0f, 0.5f, false, 8});
    limbs.push_back({1, kTail, V3(0, 0.68f, 0.62f), V3(0, 0.5f, 1.02f), 0.06f, 0.025f, Paint::kFur});
    // Part 2: the legs.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const int front = side == 0 ? kFrontUpperL : kFrontUpperR;
        limbs.push_back(
            {2, front, V3(0.16f * s, 0.66f, -0.38f), V3(0.16f * s, 0.32f, -0.4f), 0.08f, 0.05f, Paint::kFur});
        limbs.push_back({2, front + 1, V3(0.16f * s, 0.32f, -0.4f), V3(0.16f * s, 0.03f, -0.44f), 0.048f,
                         0.042f, Paint::kFur});
        const int back = side == 0 ? kBackUpperL : kBackUpperR;
        limbs.push_back(
            {2, back, V3(0.16f * s, 0.66f, 0.42f), V3(0.16f * s, 0.32f, 0.5f), 0.09f, 0.05f, Paint::kFur});
        limbs.push_back({2, back + 1, V3(0.16f * s, 0.32f, 0.5f), V3(0.16f * s, 0.03f, 0.46f), 0.048f, 0.042f,
                         Paint::kFur});
    }
    return limbs;
}

// A trunk with two boughs under a crown of leafy lumps, or a trunk under stacked cones of needles.
std::vector<Limb> TreeBody(const FigureKind& figure) {
    const float h = figure.look.height, w = figure.look.bulk;
    // Depth is scaled by the bulk too, unlike for people, so a wider crown grows evenly in x and
    // z.
    auto at = [&](float x, float y, float z) { return V3(x * w, y * h, z * w); };
    std::vector<Limb> limbs;
    if (figure.shape == FigureShape::kConifer) {
        // The trunk starts 0.2 below the model's origin, which keeps its foot buried on slightly
        // uneven ground.
        limbs.push_back({1, kTrunk, at(0, -0.2f, 0), at(0, 1.4f, 0), 0.2f, 0.16f, Paint::kBark});
        // Base height, base radius and length of each cone. They overlap (the first runs from 1.1
        // to 3.0, the second starts at 2.3), so no bare trunk shows between them. The last ends at
        // 4.6 + 1.6 = 6.2, just under TreeHeight's 6.3.
        const float cones[4][3] = {
            {1.1f, 1.75f, 1.9f}, {2.3f, 1.4f, 1.8f}, {3.5f, 1.05f, 1.7f}, {4.6f, 0.7f, 1.6f}};
        for (const auto& c : cones)
            limbs.push_back({1, kCrown, at(0, c[0], 0), at(0, c[0] + c[2], 0), c[1] * w, 0.05f,
                             Paint::kLeaves, 1.0f, 1.0f, false, 24, 0, true});
        return limbs;
    }
    limbs.push_back(
        {1, kTrunk, at(0, -0.2f, 0), at(0, 2.9f, 0), 0.26f, 0.17f, Paint::kBark, 1.0f, 1.0f, false, 24});
    limbs.push_back({1, kCrown, at(0, 2.4f, 0), at(0.9f, 3.4f, 0.3f), 0.1f, 0.05f, Paint::kBark});
    limbs.push_back({1, kCrown, at(0, 2.2f, 0), at(-0.8f, 3.3f, -0.4f), 0.1f, 0.05f, Paint::kBark});
    // Centre x, y, z and radius of each lump. At a look of 1 the highest reaches 5.35 + 0.1 + 1.0
    // = 6.45 and the outer ones span -2.2 to 2.05 in x; TreeHeight and TreeWidth are set a little
    // above that, so a lump moved outwards may need them changed.
    const float lumps[5][4] = {{0, 4.4f, 0, 1.55f},
                               {1.0f, 3.9f, 0.45f, 1.05f},
                               {-1.05f, 4.1f, -0.3f, 1.15f},
                               {0.25f, 5.35f, -0.2f, 1.0f},
                               {-0.35f, 3.7f, 1.0f, 0.95f}};
    // The two ends lie 0.2 apart, which gives AddLimb an upright axis to build its rings around.
    for (const auto& l : lumps)
        limbs.push_back({1, kCrown, at(l[0], l[1] - 0.1f, l[2]), at(l[0], l[1] + 0.1f, l[2]), l[3] * w,
                         l[3] * w, Paint::kLeaves, 1.0f, 1.0f, false, 24});
    return limbs;
}

std::vector<Limb> Body(const FigureKind& figure) {
    if (IsTreeFigure(figure)) return TreeBody(figure);
    return figure.shape == FigureShape::kBeast ? BeastBody() : HumanBody(figure);
}

// ---- painting ----

// The colour of a limb's texel: u around the limb (0 the front), t along it from a (0) to b (1).
uint32_t PaintTexel(const FigureLook& k, Paint paint, float u, float t, float px, float py, uint32_t seed) {
    using paint::Fractal;
    using paint::Mix;
    using paint::Shade;
    // Sampled by texel position rather than by u and t, so the grain keeps its size on limbs with
    // few or many rows.
    const float fine = Fractal(px * 0.25f, py * 0.25f, seed, 3, 32);
    const float front = std::fabs(u - 0.5f) > 0.25f ? 1.0f : 0.0f;  // u near 0 or 1
    // Using this distance mirrors the pattern: one test paints both eyes, both brows or both edges
    // of a strip.
    const float du = std::min(u, 1.0f - u);                         // distance round from the front, 0 .. 0.5
    switch (paint) {
        case Paint::kFace: {
            uint32_t c = Shade(k.skin, 0.92f + 0.16f * fine);
            // Cheeks warm, eyes, brows and the mouth at the front.
            if (du < 0.16f && t > 0.32f && t < 0.5f) c = Mix(c, 0xFFE08070, 0.15f);
            // The eyes sit 0.07 of a turn from the front, about 9 of the 128 texels to either
            // side. The tests below run from cheeks to nose, and a later one overwrites an earlier
            // one where they meet.
            const float eye_u = std::fabs(du - 0.07f), eye_t = std::fabs(t - 0.55f);
            if (eye_u < 0.028f && eye_t < 0.035f)
                c = eye_u < 0.014f && eye_t < 0.025f ? 0xFF201810 : 0xFFF0F0E8;
            if (std::fabs(du - 0.07f) < 0.035f && std::fabs(t - 0.63f) < 0.012f) c = Shade(k.hair, 0.8f);
            if (du < 0.05f && std::fabs(t - 0.37f) < 0.012f) c = 0xFF904040;
            if (du < 0.012f && t > 0.42f && t < 0.54f) c = Shade(c, 0.9f);
            return c;
        }
        case Paint::kSkin:
            return Shade(k.skin, 0.9f + 0.15f * fine);
        case Paint::kHair: {
            // The noise is stepped about eleven times faster across the limb (0.9) than along it
            // (0.08), which draws it out into strands.
            const float strand = Fractal(px * 0.9f, py * 0.08f, seed + 7, 3, 0);
            return Shade(k.hair, 0.7f + 0.55f * strand);
        }
        case Paint::kTop: {
            uint32_t c = Shade(k.top, 0.85f + 0.25f * fine);
            // Trim goes on the collar at the upper end and on a narrow strip down the front. The
            // dark hem is tested after it and so cuts the strip off at the bottom.
            if (t > 0.9f || (front > 0 && du < 0.02f)) c = Shade(k.trim, 0.9f + 0.2f * fine);
            if (t < 0.06f) c = Shade(k.top, 0.7f);
            return c;
        }
        case Paint::kBelt: {
            // The upper 28 percent of this limb is the leather belt, with the buckle as a small
            // patch at the front; below it the top's cloth goes on and ends in a trimmed edge.
            if (t > 0.72f) {
                if (du < 0.04f && t > 0.78f && t < 0.94f) return 0xFFE0C060;
                return Shade(0xFF3A2618, 0.8f + 0.3f * fine);
            }
            uint32_t c = Shade(k.top, 0.78f + 0.25f * fine);
            return t < 0.08f ? Shade(k.trim, 0.85f) : c;
        }
        case Paint::kSleeve: {
            uint32_t c = Shade(k.top, 0.82f + 0.25f * fine);
            return t > 0.88f ? Shade(k.trim, 0.95f) : c;
        }
        case Paint::kLegs:
            return Shade(k.legs, 0.8f + 0.3f * fine);
        case Paint::kBoots: {
            uint32_t c = Shade(k.boots, 0.8f + 0.35f * fine);
            // t counts from the limb's a end, which is the knee on a shin: the light band becomes
            // the boot's cuff, and the dark one lies at the ankle. On a foot they fall on heel and
            // toe.
            if (t < 0.08f) c = Shade(k.boots, 1.25f);
            if (t > 0.9f) c = Shade(k.boots, 0.55f);
            return c;
        }
        case Paint::kRobe: {
            uint32_t c = Shade(k.top, 0.82f + 0.22f * fine);
            // Eight folds round the skirt. The number has to be whole, or the pattern would jump
            // where u wraps from 1 to 0.
            const float fold = 0.5f + 0.5f * std::sin(u * kTwoPi * 8.0f);
            c = Shade(c, 0.9f + 0.15f * fold);
            if (t < 0.08f || (front > 0 && du < 0.025f)) c = Shade(k.trim, 0.95f + 0.1f * fine);
            return c;
        }
        case Paint::kMetal: {
            // The highlight is a ring at t 0.7, brightness 1.2 there, falling to 0.75 away from
            // it; the fourth power keeps it narrow.
            const float shine = 0.75f + 0.45f * std::pow(std::max(0.0f, std::cos((t - 0.7f) * kPi)), 4.0f);
            return Shade(0xFFA8ACB4, shine + 0.1f * fine);
        }
        case Paint::kBark: {
            // Like the hair's strands, stretched along the limb, here as grooves of the bark.
            const float groove = Fractal(px * 0.6f, py * 0.08f, seed + 5, 3, 0);
            return Shade(0xFF5E4836, 0.6f + 0.55f * groove + 0.1f * fine);
        }
        case Paint::kLeaves: {
            // Leaf clusters: light tips, dark gaps between them.
            const float cluster = Fractal(px * 0.18f, py * 0.18f, seed + 8, 4, 0);
            uint32_t c = Mix(Shade(k.top, 0.55f), k.top, cluster);
            if (fine > 0.72f) c = Mix(c, k.trim, 0.6f);
            if (fine < 0.22f) c = Shade(c, 0.7f);
            return c;
        }
        case Paint::kFur:
        case Paint::kMuzzle:
        case Paint::kEar: {
            const float streak = Fractal(px * 0.5f, py * 0.12f, seed + 3, 3, 0);
            // Dark along the back (u about 0.5 for the body's axes), pale underneath.
            const float back = 1.0f - std::min(1.0f, std::fabs(u - 0.25f) * 4.0f);
            const float belly = 1.0f - std::min(1.0f, std::fabs(u - 0.75f) * 4.0f);
            uint32_t c = Shade(k.top, 0.75f + 0.45f * streak);
            c = Mix(c, k.hair, back * 0.7f);
            c = Mix(c, k.trim, belly * 0.6f);
            if (paint == Paint::kMuzzle) {
                const float side = std::fabs(du - 0.22f);
                if (side < 0.05f && std::fabs(t - 0.22f) < 0.06f) c = side < 0.03f ? 0xFF101008 : 0xFFE8D040;
                if (t > 0.9f) c = 0xFF181010;
                if (belly > 0.6f && t > 0.4f) c = 0xFF702828;
            }
            if (paint == Paint::kEar && t > 0.6f) c = Shade(k.hair, 0.7f);
            return c;
        }
    }
    // The listed paints have all returned by now; this covers a value outside the enum.
    return k.top;
}

// ---- meshes ----

struct PartMesh {
    std::vector<SkinVertexSpec> vertices;
    std::vector<uint16_t> indices;
    std::vector<int> bones;  // palette slot -> bone
};

// Finds the bone in the part's palette or appends it. Vertices store the slot and not the bone
// number, so the palette's order must not change afterwards: the offsets are written out in that
// same order.
int Slot(PartMesh& mesh, int bone) {
    auto found = std::find(mesh.bones.begin(), mesh.bones.end(), bone);
    if (found != mesh.bones.end()) return static_cast<int>(found - mesh.bones.begin());
    mesh.bones.push_back(bone);
    return static_cast<int>(mesh.bones.size()) - 1;
}

V3 Normalized(V3 v) {
    D3DXVec3Normalize(&v, &v);
    return v;
}

V3 Cross(const V3& a, const V3& b) {
    V3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}

// Adds a triangle facing away from `inside` (front faces are clockwise as seen).
void Triangle(PartMesh& mesh, uint16_t i0, uint16_t i1, uint16_t i2) {
    const auto pos = [&](uint16_t i) {
        const SkinVertexSpec& v = mesh.vertices[i];
        return V3(v.x, v.y, v.z);
    };
    const auto nrm = [&](uint16_t i) {
        const SkinVertexSpec& v = mesh.vertices[i];
        return V3(v.nx, v.ny, v.nz);
    };
    // The cross product points to one side of the triangle and the summed vertex normals point
    // outwards. When they disagree, two corners are swapped, so callers may pass corners in either
    // order but must have added the vertices with their normals first.
    const V3 face = Cross(pos(i1) - pos(i0), pos(i2) - pos(i0));
    const V3 out = nrm(i0) + nrm(i1) + nrm(i2);
    if (D3DXVec3Dot(&face, &out) < 0) std::swap(i1, i2);
    mesh.indices.insert(mesh.indices.end(), {i0, i1, i2});
}

// A vertex bound wholly to palette slot `slot`.
void AddVertex(PartMesh& mesh, const V3& p, const V3& normal, uint8_t slot, float u, float v) {
    SkinVertexSpec vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
    // Full weight on the first slot leaves nothing for the others, whose zeros are mere fillers.
    vertex.weight = 1.0f;
    vertex.slots = {slot, 0, 0, 0};
    vertex.nx = normal.x;
    vertex.ny = normal.y;
    vertex.nz = normal.z;
    vertex.u = u;
    vertex.v = v;
    mesh.vertices.push_back(vertex);
}

// Two triangles for each cell of `rows` x `sides` between the rings of `sides` + 1 vertices from
// `first` on.
void AddRingStrip(PartMesh& mesh, uint16_t first, int rows, int sides) {
    // The first and last column lie at the same place but carry u 0 and u 1. Sharing one vertex
    // would squeeze the whole picture backwards into the last cell.
    const int columns = sides + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < sides; ++c) {
            // a and b are neighbours on one ring, d and e those below them on the next. Indices
            // have 16 bits, so a part must stay within 65536 vertices; a limb of 9 rings with 14
            // sides takes 9 * 15 = 135.
            const auto a = static_cast<uint16_t>(first + r * columns + c);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto d = static_cast<uint16_t>(a + columns);
            const auto e = static_cast<uint16_t>(d + 1);
            Triangle(mesh, a, d, b);
            Triangle(mesh, b, d, e);
        }
    }
}

// The limb's rings as vertices into `mesh`, its texture band from v0 to v1.
void AddLimb(PartMesh& mesh, const Limb& limb, int sides, float v0, float v1, float& front_u) {
    const uint8_t slot = static_cast<uint8_t>(Slot(mesh, limb.bone));
    V3 axis = limb.b - limb.a;
    float length = D3DXVec3Length(&axis);
    // When both ends coincide there is no direction to normalise, so the axis falls back to
    // upright and the limb becomes a ball.
    V3 n = length > 1e-5f ? axis / length : V3(0, 1, 0);
    // Any vector not parallel to the axis serves to build the cross axes; x is given up for z when
    // the limb itself runs along x, where the cross product would vanish.
    const V3 helper = std::fabs(n.x) < 0.9f ? V3(1, 0, 0) : V3(0, 0, 1);
    const V3 zaxis = Normalized(Cross(helper, n));
    const V3 xaxis = Normalized(Cross(n, zaxis));
    // Where round the limb the model's front (-z) lies, as a fraction of the turn.
    front_u = std::atan2(-zaxis.z, -xaxis.z) / kTwoPi;
    // The arc tangent yields -0.5 to 0.5 of a turn. An upright limb has its cross axes along +x
    // and +z, so its front comes out as -0.25 and becomes 0.75.
    if (front_u < 0) front_u += 1.0f;

    struct Ring {
        float s, r, cap;  // along the axis, radius, normal tilt (-1 .. 1 toward the axis ends)
    };
    std::vector<Ring> rings;
    // Four rings for either end and one in the middle make nine.
    const int cap_steps = 3;
    for (int i = 0; i <= cap_steps; ++i) {
        // The angle runs from the pole (0) to the limb's full radius (a quarter turn). The pole
        // keeps a radius of 0.0005, since at zero its triangles would have no area and Triangle
        // could not tell which way they face.
        const float a = 0.5f * kPi * static_cast<float>(i) / cap_steps;  // 0 at the pole
        if (limb.flat_a)
            rings.push_back({0.0f, std::max(limb.ra * static_cast<float>(i) / cap_steps, 0.0005f), -0.9f});
        else
            rings.push_back({-limb.ra * std::cos(a), std::max(limb.ra * std::sin(a), 0.0005f), -std::cos(a)});
    }
    // Halfway along with the mean radius. Its tilt is exactly 0, which selects the normal for a
    // tapering side below.
    if (!limb.shell) rings.push_back({length * 0.5f, (limb.ra + limb.rb) * 0.5f, 0});
    // The b end mirrors the a end, counted down so that the rings keep advancing along the axis
    // and close at the far pole.
    for (int i = cap_steps; i >= 0; --i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / cap_steps;
        rings.push_back(
            {length + limb.rb * std::cos(a), std::max(limb.rb * std::sin(a), 0.0005f), std::cos(a)});
    }
    // The texture runs from pole to pole, rounded ends included, and so does t in PaintTexel. At a
    // look of 1 the head measures about 0.12 + 0.06 + 0.12 = 0.30, which puts the eyes at t 0.55
    // about 0.045 above its point a.
    const float s0 = rings.front().s, s1 = rings.back().s;
    // The side's slope: a limb narrowing from 0.2 to 0.1 over a length of 1 tips its normals by
    // 0.1 towards the thin end.
    const float taper = length > 1e-5f ? (limb.ra - limb.rb) / length : 0.0f;

    const auto first = static_cast<uint16_t>(mesh.vertices.size());
    const int columns = sides + 1;
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        for (int c = 0; c < columns; ++c) {
            const float u = static_cast<float>(c) / sides;
            const float phi = u * kTwoPi;
            V3 radial = xaxis * (std::cos(phi) * limb.wide) + zaxis * (std::sin(phi) * limb.deep);
            // The normal divides by the stretch where the position multiplies by it, as an ellipse
            // requires; reusing `radial` would light flattened limbs as if they were round.
            V3 normal = Normalized(xaxis * (std::cos(phi) / limb.wide) + zaxis * (std::sin(phi) / limb.deep));
            float cap = ring.cap;
            if (cap == 0) {
                normal = Normalized(normal + n * taper);
            } else {
                // At a pole the tilt is -1 or 1 and the radial share vanishes, so the normal
                // points straight along the axis. The max keeps rounding from handing the root a
                // negative number.
                normal = Normalized(normal * std::sqrt(std::max(0.0f, 1.0f - cap * cap)) + n * cap);
            }
            V3 p = limb.a + n * ring.s + radial * ring.r;
            // The b end takes v0, the band's first row, and the a end v1. PaintPart turns t round
            // in the same way; changing one alone would paint limbs upside down.
            const float along = s1 > s0 ? (ring.s - s0) / (s1 - s0) : 0.0f;
            AddVertex(mesh, p, normal, slot, u, v0 + (v1 - v0) * (1.0f - along));
        }
    }
    AddRingStrip(mesh, first, static_cast<int>(rings.size()) - 1, sides);
}

// The hair: the upper part of a sphere about the limb's point a, reaching the brow at the front
// and the nape at the back.
void AddShell(PartMesh& mesh, const Limb& limb, int sides, float v0, float v1) {
    // Rings run from the crown downwards. They use the model's x and z directly instead of the
    // limb's axis, since the shell's two end points are the same.
    const uint8_t slot = static_cast<uint8_t>(Slot(mesh, limb.bone));
    const auto first = static_cast<uint16_t>(mesh.vertices.size());
    const int rows = 6, columns = sides + 1;
    for (int r = 0; r <= rows; ++r) {
        const float s = static_cast<float>(r) / rows;
        for (int c = 0; c < columns; ++c) {
            const float u = static_cast<float>(c) / sides;
            // u 0.75: the front (-z).
            const float phi = u * kTwoPi;
            const float towards_front = 0.5f - 0.5f * std::sin(phi);  // 1 at the front
            // The angle down from the crown at which the hair stops: at the front 0.97 + 0.12 =
            // 1.09 radians, about 63 degrees, and at the back 1.95 * 0.97 + 0.12 = 2.02, about 116
            // degrees, below the middle of the head.
            const float limit = (1.95f - 0.95f * towards_front) * 0.5f * kPi * 0.62f + 0.12f;
            // The crown's ring keeps a tiny angle so that its triangles have an area and can be
            // turned the right way.
            const float theta = std::max(s * limit, 0.001f);
            V3 dir(std::sin(theta) * std::cos(phi) * limb.wide, std::cos(theta),
                   std::sin(theta) * std::sin(phi) * limb.deep);
            const V3 p = limb.a + dir * limb.ra;
            const V3 normal = Normalized(V3(dir.x / limb.wide, dir.y, dir.z / limb.deep));
            AddVertex(mesh, p, normal, slot, u, v0 + (v1 - v0) * s);
        }
    }
    AddRingStrip(mesh, first, rows, sides);
}

// The layout a part's mesh and texture share: the three lists run in step, one entry per limb. The
// limbs are pointers into the body passed to Bands, which must outlive the picture and must not
// grow meanwhile.
struct PartPicture {
    std::vector<const Limb*> limbs;
    std::vector<int> band_start;
    // Zero until BuildPart fills it in.
    std::vector<float> front_u;
    int height = 0;
};

PartPicture Bands(const std::vector<Limb>& body, int part, int mesh) {
    PartPicture picture;
    int rows = 0;
    for (const Limb& limb : body) {
        // A limb without a mesh number belongs to every mesh of its part; the long hair carries 2
        // and so is missing from hair mesh 1.
        if (limb.part != part || (limb.only_mesh != 0 && limb.only_mesh != mesh)) continue;
        picture.limbs.push_back(&limb);
        picture.band_start.push_back(rows);
        picture.front_u.push_back(0);
        // The bodies above use multiples of 8 rows, so the 4 x 4 blocks of the compressed texture
        // do not mix the colours of two limbs.
        rows += limb.rows;
    }
    // Texture heights are powers of two from 8 up: the human part 1 has 64 + 3 * 16 = 112 rows and
    // gets 128.
    picture.height = 8;
    while (picture.height < rows) picture.height *= 2;
    return picture;
}

// Builds the mesh and, as a second result, stores in the picture where each limb's front lies.
// PaintPart reads that, so a picture has to pass through here first. The value does not depend on
// `sides`, so one texture serves all three levels of detail.
PartMesh BuildPart(PartPicture& picture, int sides) {
    PartMesh mesh;
    const float height = static_cast<float>(picture.height);
    for (size_t i = 0; i < picture.limbs.size(); ++i) {
        const Limb& limb = *picture.limbs[i];
        // Half a row in from each end of the band, so that filtering stays inside it.
        const float v0 = (static_cast<float>(picture.band_start[i]) + 0.5f) / height;
        // A band of 16 rows starting at 64 in a height of 128 runs from 64.5 / 128 to 79.5 / 128.
        const float v1 = (static_cast<float>(picture.band_start[i] + limb.rows) - 0.5f) / height;
        if (limb.shell) {
            AddShell(mesh, limb, sides, v0, v1);
            // The shell is laid out on fixed axes, so its front needs no calculation.
            picture.front_u[i] = 0.75f;
        } else {
            AddLimb(mesh, limb, sides, v0, v1, picture.front_u[i]);
        }
    }
    return mesh;
}

constexpr uint32_t kPictureWidth = 128;

ArgbPixels PaintPart(const FigureKind& figure, const PartPicture& picture) {
    ArgbPixels image{kPictureWidth, static_cast<uint32_t>(picture.height), {}};
    // The rows left over below the last band keep this plain colour.
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, figure.look.top);
    for (size_t i = 0; i < picture.limbs.size(); ++i) {
        const Limb& limb = *picture.limbs[i];
        for (int row = 0; row < limb.rows; ++row) {
            // Row 0 of the band is the limb's b end (v runs from b to a).
            const float t = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(limb.rows);
            const int y = picture.band_start[i] + row;
            for (uint32_t x = 0; x < image.width; ++x) {
                // Shifts u so that 0 is the limb's front, then wraps it into 0 to 1. With the
                // front at 0.75, column 96 gives about 0.004, while column 0 gives -0.746 and
                // wraps to 0.254.
                float u = (static_cast<float>(x) + 0.5f) / image.width - picture.front_u[i];
                u -= std::floor(u);
                // The seed comes from the skin type and the part alone, so parts differ in their
                // noise while the same part gets the same seed each time.
                image.pixels[static_cast<size_t>(y) * image.width + x] =
                    PaintTexel(figure.look, limb.paint, u, t, static_cast<float>(x), static_cast<float>(y),
                               static_cast<uint32_t>(figure.skin_type * 31 + limb.part));
            }
        }
    }
    return image;
}

// ---- motions ----

struct Pose {
    // The root bone's place in the frame. The other bones keep their rest offsets and are moved by
    // turning alone.
    V3 root{0, 0, 0};
    // Radians. A positive pitch tips what points up backwards (+z) and swings what hangs down
    // forwards, so thighs and elbows bend with positive values and knees with negative ones. A
    // positive roll swings a hanging arm towards +x: outwards for the left arm, inwards for the
    // right. Bones not set stay in the rest pose.
    float turn[kHumanBones][3] = {};  // pitch, yaw, roll per bone
};

// Eases from 0 at a to 1 at b with a level start and end, and stays there outside. SmoothStep(0.2,
// 0.6, 0.4) is 0.5. a and b must differ.
float SmoothStep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Decides in FigureChunk how frames map to p: the motions named here must reach their end pose,
// the others must run into their own first frame.
bool Loops(int animation) {
    return animation != kFigureAttack && animation != kFigureAttack2 && animation != kFigureHit &&
           animation != kFigureDie;
}

void HumanDeath(Pose& pose, float p) {
    // First the knees give way (k), then the body falls (f). The crouch in `bend` fades as the
    // fall takes over and is gone at p 1, where only the lying pose is left.
    const float k = SmoothStep(0.0f, 0.35f, p);
    const float f = SmoothStep(0.3f, 0.85f, p);
    const float bend = k * (1.0f - f);
    pose.root = V3(0, -0.25f * bend + 0.14f * f, 0.05f * f);
    // About 86 degrees backwards round the feet, so the figure ends on its back; the root is
    // raised by 0.14 meanwhile, to make room for the body's thickness.
    pose.turn[kRoot][0] = 1.5f * f;
    pose.turn[kChest][0] = -0.35f * bend + 0.1f * f;
    pose.turn[kHead][0] = 0.2f * f;
    pose.turn[kHead][2] = 0.35f * f;
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        pose.turn[side == 0 ? kThighL : kThighR][0] = 0.6f * bend + 0.12f * f;
        pose.turn[side == 0 ? kShinL : kShinR][0] = -1.1f * bend - 0.1f * f;
        pose.turn[side == 0 ? kArmL : kArmR][2] = s * (0.2f + 1.0f * f);
        pose.turn[side == 0 ? kForeL : kForeR][0] = 0.3f + 0.4f * f;
    }
}

Pose HumanPose(int animation, float p) {
    Pose pose;
    // One turn over the motion. The looping motions use sines of whole multiples of it, so the end
    // meets the beginning.
    const float phi = p * kTwoPi;
    switch (animation) {
        case kFigureIdle:
        case kFigureStance: {
            const float breath = std::sin(phi);
            pose.root.y = 0.004f * breath;
            pose.turn[kChest][0] = -0.02f * breath;
            pose.turn[kHead][0] = 0.015f * breath;
            pose.turn[kArmL][2] = 0.08f + 0.01f * breath;
            pose.turn[kArmR][2] = -0.08f - 0.01f * breath;
            pose.turn[kForeL][0] = pose.turn[kForeR][0] = 0.15f;
            // The guard builds on the idle breathing: it adjusts some values and overwrites
            // others, so it has to come after them. The root sinks by 0.06 to go with the bent
            // legs.
            if (animation == kFigureStance) {
                pose.root.y -= 0.06f;
                pose.turn[kThighL][0] = 0.3f;
                pose.turn[kThighR][0] = 0.05f;
                pose.turn[kShinL][0] = -0.45f;
                pose.turn[kShinR][0] = -0.25f;
                pose.turn[kFootL][0] = 0.15f;
                pose.turn[kFootR][0] = 0.2f;
                pose.turn[kChest][0] -= 0.08f;
                pose.turn[kChest][1] = 0.15f;
                pose.turn[kArmR][0] = 0.7f;
                pose.turn[kForeR][0] = 1.0f;
                pose.turn[kArmL][0] = 0.5f;
                pose.turn[kForeL][0] = 1.2f;
            }
            break;
        }
        case kFigureWalk:
        case kFigureRun: {
            const bool run = animation == kFigureRun;
            const float swing = run ? 0.85f : 0.5f;
            const float knee = run ? 1.5f : 0.85f;
            for (int side = 0; side < 2; ++side) {
                // The right leg runs half a cycle behind the left.
                const float q = phi + (side == 0 ? 0.0f : kPi);
                const int thigh = side == 0 ? kThighL : kThighR;
                pose.turn[thigh][0] = swing * std::sin(q) + (run ? 0.2f : 0.0f);
                // The knee bends while the cosine is positive, which is when the thigh moves
                // forwards, and so lifts the foot past the ground. The max also keeps a negative
                // base out of the fractional power.
                pose.turn[thigh + 1][0] = -0.1f - knee * std::pow(std::max(0.0f, std::cos(q)), 1.5f);
                pose.turn[thigh + 2][0] = 0.15f * std::sin(q);
                const int arm = side == 0 ? kArmL : kArmR;
                // The minus sign swings the arm against the leg of its own side.
                pose.turn[arm][0] = -(run ? 0.7f : 0.35f) * std::sin(q);
                pose.turn[arm][2] = side == 0 ? 0.06f : -0.06f;
                pose.turn[arm + 1][0] = run ? 1.3f : 0.3f;
            }
            // Two bobs in a cycle, one for each step: highest as the legs pass each other, lowest
            // when they are furthest apart.
            pose.root.y = (run ? 0.04f : 0.02f) * std::cos(2 * phi) - (run ? 0.04f : 0.0f);
            pose.turn[kPelvis][0] = run ? -0.2f : 0.0f;
            pose.turn[kPelvis][1] = -0.08f * std::sin(phi);
            pose.turn[kChest][1] = 0.16f * std::sin(phi);
            pose.turn[kChest][0] = run ? -0.1f : 0.0f;
            break;
        }
        case kFigureAttack: {
            // Wind up until 0.4, strike until 0.6, return from 0.65. Terms with up * (1 - down)
            // belong to the raised weapon and fade during the blow, terms with `strike` hold the
            // follow-through, and 1 - back releases the rest.
            const float up = SmoothStep(0.0f, 0.4f, p), down = SmoothStep(0.4f, 0.6f, p),
                        back = SmoothStep(0.65f, 1.0f, p);
            const float strike = down * (1.0f - back);
            pose.root.y = -0.05f * (up * (1.0f - back));
            pose.turn[kArmR][0] = 2.6f * up * (1.0f - down) + 0.5f * strike + 0.1f;
            pose.turn[kForeR][0] = 0.7f * up * (1.0f - down) + 0.1f + 0.2f * back;
            pose.turn[kChest][1] = 0.35f * up * (1.0f - down) - 0.35f * strike;
            pose.turn[kChest][0] = 0.12f * up * (1.0f - down) - 0.3f * strike;
            pose.turn[kArmL][0] = 0.5f * (1.0f - back);
            pose.turn[kForeL][0] = 1.1f * (1.0f - back) + 0.15f;
            pose.turn[kThighL][0] = 0.35f * (1.0f - back);
            pose.turn[kShinL][0] = -0.35f * (1.0f - back);
            pose.turn[kThighR][0] = -0.2f * (1.0f - back);
            pose.turn[kArmL][2] = 0.08f;
            pose.turn[kArmR][2] = -0.08f;
            break;
        }
        case kFigureAttack2: {
            // The chest turns from 0.6 to 0.6 - 1.3 = -0.7 radians and carries the outstretched
            // arm across; `hold` then lets the whole pose go. The motion opens already wound up,
            // not from the rest pose.
            const float sweep = SmoothStep(0.2f, 0.55f, p), back = SmoothStep(0.6f, 1.0f, p);
            const float hold = 1.0f - back;
            pose.turn[kChest][1] = (0.6f - 1.3f * sweep) * hold;
            pose.turn[kArmR][0] = 1.4f * hold + 0.1f;
            pose.turn[kArmR][2] = -0.5f * hold;
            pose.turn[kForeR][0] = 0.2f + 0.3f * back;
            pose.turn[kArmL][0] = 0.4f * hold;
            pose.turn[kForeL][0] = 1.0f * hold + 0.15f;
            pose.turn[kThighR][0] = 0.3f * hold;
            pose.turn[kShinR][0] = -0.3f * hold;
            pose.root.y = -0.04f * hold;
            break;
        }
        case kFigureHit: {
            // Half a sine wave: no recoil at the start, the most in the middle, none at the end.
            const float r = std::sin(kPi * p);
            pose.root = V3(0, -0.03f * r, 0.06f * r);
            pose.turn[kChest][0] = 0.35f * r;
            pose.turn[kHead][0] = 0.25f * r;
            pose.turn[kArmL][2] = 0.1f + 0.35f * r;
            pose.turn[kArmR][2] = -0.1f - 0.35f * r;
            pose.turn[kForeL][0] = pose.turn[kForeR][0] = 0.2f + 0.4f * r;
            pose.turn[kThighL][0] = pose.turn[kThighR][0] = 0.15f * r;
            pose.turn[kShinL][0] = pose.turn[kShinR][0] = -0.3f * r;
            break;
        }
        case kFigureDie:
            HumanDeath(pose, p);
            break;
        case kFigureDead:
            // Holds the last moment of the death motion, so the change from one to the other shows
            // no jump.
            HumanDeath(pose, 1.0f);
            break;
        case kFigureWave: {
            const float breath = std::sin(phi);
            // About 143 degrees outwards, which brings the right arm up beside the head; the
            // forearm then waves twice in a cycle.
            pose.turn[kArmR][2] = -2.5f;
            pose.turn[kForeR][2] = -0.35f * std::sin(2 * phi);
            pose.turn[kArmL][2] = 0.1f;
            pose.turn[kForeL][0] = 0.2f;
            pose.turn[kPelvis][2] = 0.03f * breath;
            pose.turn[kHead][2] = 0.08f * breath;
            break;
        }
        case kFigureCast: {
            const float lift = std::sin(phi) * 0.15f;
            // Both arms reach forwards at about 74 degrees and drift slowly up and down by 0.15.
            pose.turn[kArmL][0] = pose.turn[kArmR][0] = 1.3f + lift;
            pose.turn[kArmL][2] = 0.2f;
            pose.turn[kArmR][2] = -0.2f;
            pose.turn[kForeL][0] = pose.turn[kForeR][0] = 0.25f;
            pose.turn[kChest][0] = 0.12f;
            pose.turn[kHead][0] = -0.1f;
            pose.root.y = 0.01f * std::sin(2 * phi);
            break;
        }
        default:
            break;
    }
    return pose;
}

void BeastDeath(Pose& pose, float p) {
    // The beast rolls about its root by 1.45 radians, about 83 degrees, onto its right side. The
    // dip from the sine is gone again at p 1, the pose that the dead animation repeats.
    const float f = SmoothStep(0.1f, 0.8f, p);
    pose.root = V3(-0.3f * f, 0.2f * f - 0.1f * std::sin(kPi * p), 0);
    pose.turn[kBeastRoot][2] = 1.45f * f;
    pose.turn[kSkull][0] = 0.3f * f;
    pose.turn[kTail][1] = 0.4f * f;
    for (int leg : {kFrontUpperL, kFrontUpperR, kBackUpperL, kBackUpperR}) {
        pose.turn[leg][0] = (leg == kFrontUpperL || leg == kFrontUpperR ? -0.3f : 0.3f) * f;
        pose.turn[leg + 1][0] = 0.5f * f;
    }
}

Pose BeastPose(int animation, float p) {
    Pose pose;
    const float phi = p * kTwoPi;
    switch (animation) {
        case kFigureIdle:
        case kFigureStance:
        case kFigureWave:
        case kFigureCast: {
            const float breath = std::sin(phi);
            pose.turn[kWithers][0] = 0.02f * breath;
            // The skull points along -z, so a negative pitch lowers the muzzle: on guard the head
            // stays down instead of nodding.
            pose.turn[kSkull][0] = animation == kFigureStance ? -0.25f : 0.04f * std::sin(2 * phi);
            pose.turn[kSkull][1] = animation == kFigureIdle ? 0.15f * std::sin(phi) : 0.0f;
            pose.turn[kTail][1] = 0.35f * std::sin(2 * phi);
            if (animation == kFigureStance) pose.root.y = -0.08f;
            break;
        }
        case kFigureWalk:
        case kFigureRun: {
            const bool run = animation == kFigureRun;
            const float swing = run ? 0.7f : 0.4f;
            // Phases of the legs in the order of `legs`. Walking moves diagonal pairs together
            // (front left with back right); running lets each back leg lead the front leg of its
            // side by 0.6 radians.
            const float offsets[4] = {0.0f, kPi, run ? 0.6f : kPi, run ? 0.6f + kPi : 0.0f};
            const int legs[4] = {kFrontUpperL, kFrontUpperR, kBackUpperL, kBackUpperR};
            for (int i = 0; i < 4; ++i) {
                const float q = phi + offsets[i];
                pose.turn[legs[i]][0] = swing * std::sin(q);
                // The lower leg folds while its upper leg swings forwards; front and back legs
                // fold in opposite directions.
                pose.turn[legs[i] + 1][0] =
                    (i < 2 ? 0.6f : -0.6f) * std::max(0.0f, std::cos(q)) * (run ? 1.4f : 1.0f);
            }
            pose.root.y = (run ? 0.05f : 0.015f) * std::cos(2 * phi);
            pose.turn[kWithers][0] = run ? 0.08f * std::sin(phi) : 0.0f;
            pose.turn[kSkull][0] = -0.05f * std::cos(2 * phi);
            pose.turn[kTail][1] = 0.2f * std::sin(phi);
            pose.turn[kTail][0] = run ? 0.4f : 0.1f;
            break;
        }
        case kFigureAttack:
        case kFigureAttack2: {
            // The beast crouches up to 0.2, then springs: the lunge is complete at 0.45, holds
            // until 0.6 and has faded at 1. At its height the root stands 0.35 further forward.
            const float lunge = SmoothStep(0.2f, 0.45f, p) * (1.0f - SmoothStep(0.6f, 1.0f, p));
            const float crouch = SmoothStep(0.0f, 0.2f, p) * (1.0f - SmoothStep(0.3f, 0.5f, p));
            pose.root = V3(0, -0.08f * crouch + 0.08f * lunge, -0.35f * lunge);
            pose.turn[kWithers][0] = 0.15f * lunge;
            pose.turn[kSkull][0] =
                -0.5f * crouch + 0.35f * lunge * (animation == kFigureAttack ? 1.0f : -1.0f);
            pose.turn[kFrontUpperL][0] = pose.turn[kFrontUpperR][0] = 0.6f * lunge;
            pose.turn[kBackUpperL][0] = pose.turn[kBackUpperR][0] = -0.4f * lunge;
            pose.turn[kTail][0] = 0.5f * lunge;
            break;
        }
        case kFigureHit: {
            const float r = std::sin(kPi * p);
            pose.root = V3(0, 0.03f * r, 0.1f * r);
            pose.turn[kSkull][0] = 0.4f * r;
            pose.turn[kWithers][0] = -0.15f * r;
            pose.turn[kTail][0] = -0.3f * r;
            break;
        }
        case kFigureDie:
            BeastDeath(pose, p);
            break;
        case kFigureDead:
            BeastDeath(pose, 1.0f);
            break;
        default:
            break;
    }
    return pose;
}

Pose TreePose(float p) {
    Pose pose;
    const float phi = p * kTwoPi;
    pose.turn[kTrunk][2] = 0.012f * std::sin(phi);
    // The crown sways more than the trunk and out of step with it, so the tree does not rock as
    // one stiff piece.
    pose.turn[kCrown][2] = 0.035f * std::sin(phi + 0.6f);
    pose.turn[kCrown][0] = 0.02f * std::cos(phi);
    return pose;
}

D3DXQUATERNION Turn(const float turn[3]) {
    D3DXMATRIX m;
    // D3DX takes yaw, pitch, roll, while the pose stores pitch first; hence the order 1, 0, 2.
    D3DXMatrixRotationYawPitchRoll(&m, turn[1], turn[0], turn[2]);
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &m);
    D3DXQuaternionNormalize(&q, &q);
    return q;
}

// Marks a span of frames: its start in byte 0 and its end in byte 2, with the other bytes cleared.
void PutBlock(std::array<uint8_t, 16>& block, uint8_t start, uint8_t end) {
    block.fill(0);
    block[0] = start;
    block[2] = end;
}

std::string Lower(std::string text) {
    // Through unsigned char, because tolower is undefined for the negative values a plain char may
    // hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

int FigureFrames(int animation) {
    // The dead pose is held over many frames: a dead monster starts to fade out once the death
    // motion's animation has run, so its body first lies whole for a couple of seconds.
    static constexpr int kFrames[kFigureAnimations] = {32, 16, 12, 14, 8, 16, 40, 24, 24, 14, 16};
    // An unknown animation number gives 0 frames instead of reading past the table.
    return animation >= 0 && animation < kFigureAnimations ? kFrames[animation] : 0;
}

// Maps motion numbers onto the few animations that exist. The ranges do not overlap, so the order
// of the tests is free; what no range names (0, 1, 24, 32, 33, 35 and anything from 72 up) stands
// idle.
int FigureAnimationOfMotion(int motion) {
    if (motion == 2 || motion == 34 || (motion >= 13 && motion <= 20)) return kFigureStance;
    if (motion == 3 || motion == 25) return kFigureWalk;
    if (motion == 4) return kFigureRun;
    if (motion == 5 || motion == 7 || (motion >= 9 && motion <= 12)) return kFigureAttack;
    if (motion == 6 || motion == 8) return kFigureAttack2;
    if (motion == 23 || (motion >= 26 && motion <= 28)) return kFigureHit;
    if (motion == 29 || motion == 30) return kFigureDie;
    if (motion == 31) return kFigureDead;
    if (motion == 21 || motion == 22 || (motion >= 44 && motion <= 58)) return kFigureCast;
    if ((motion >= 36 && motion <= 43) || (motion >= 59 && motion <= 71)) return kFigureWave;
    return kFigureIdle;
}

std::vector<FigureKind> SampleFigureKinds() {
    // One row per kind. Colours a shape's painting does not use are 0.
    struct Row {
        int skin_type;
        const char* name;
        FigureShape shape;
        uint32_t skin, hair, top, trim, legs, boots;
        bool pads, robe;
        float bulk, height;
    };
    constexpr FigureShape kMan = FigureShape::kHumanoid;
    // Skin, hair, top, trim, legs, boots; for the beast its fur, its back and its belly.
    static constexpr Row kRows[] = {
        {0, "Warrior", kMan, 0xFFE2B48C, 0xFF3A2418, 0xFF8C2A22, 0xFFC8A050, 0xFF3A3028, 0xFF4A3020, true,
         false, 1.1f, 1.0f},
        {1, "Guardian", kMan, 0xFFD8A880, 0xFF808080, 0xFF3A5A8C, 0xFFD0D4DC, 0xFF2E3440, 0xFF303038, true,
         false, 1.2f, 1.03f},
        {2, "Scout", kMan, 0xFFD09C70, 0xFFD8B860, 0xFF3C6E34, 0xFFB89A60, 0xFF4A4030, 0xFF5A4028, false,
         false, 0.9f, 0.97f},
        {3, "Marksman", kMan, 0xFFE8C09C, 0xFF8A3A1A, 0xFF2A7070, 0xFFB87040, 0xFF3A3A30, 0xFF402C1C, false,
         false, 0.95f, 1.0f},
        {4, "Mage", kMan, 0xFFF0D0B0, 0xFFE8E8F0, 0xFF5A2E8C, 0xFFE0C060, 0xFF2A1E3A, 0xFF2A2030, false, true,
         0.95f, 1.0f},
        {5, "Cleric", kMan, 0xFFC89070, 0xFF181410, 0xFFE8E4D8, 0xFF4A7AC0, 0xFFC8C0A8, 0xFF8A7050, false,
         true, 0.95f, 0.97f},
        {kSampleMonsterSkinType, "Wolf", FigureShape::kBeast, 0, 0xFFC8642A, 0xFF9A4A22, 0xFFF0E6D2, 0, 0,
         false, false, 1.0f, 1.0f},
        {kSampleBroadleafSkinType, "tr02", FigureShape::kBroadleaf, 0, 0, 0xFF3E6E2A, 0xFF8AB04A, 0, 0, false,
         false, 1.0f, 1.0f},
        {kSampleConiferSkinType, "tr03", FigureShape::kConifer, 0, 0, 0xFF24482C, 0xFF4A7A48, 0, 0, false,
         false, 1.0f, 1.0f},
        {kSampleNpcSkinType, "Trader", kMan, 0xFFD8A880, 0xFF9A9A9A, 0xFF6A6A3A, 0xFFA08050, 0xFF4A4030,
         0xFF4A3020, false, true, 1.15f, 1.0f},
    };
    std::vector<FigureKind> kinds;
    for (const Row& r : kRows) {
        // Filled by position: the inner braces have to follow the member order of FigureLook.
        kinds.push_back({r.skin_type,
                         r.name,
                         r.shape,
                         {r.skin, r.hair, r.top, r.trim, r.legs, r.boots, r.pads, r.robe, r.bulk, r.height}});
    }
    return kinds;
}

bool IsTreeFigure(const FigureKind& figure) {
    return figure.shape == FigureShape::kBroadleaf || figure.shape == FigureShape::kConifer;
}

float TreeHeight(const FigureKind& tree) {
    return (tree.shape == FigureShape::kConifer ? 6.3f : 6.5f) * tree.look.height;
}

// The conifer's widest cone has a radius of 1.75, so 3.5 across at a bulk of 1, and 3.8 leaves a
// small margin.
float TreeWidth(const FigureKind& tree) {
    return (tree.shape == FigureShape::kConifer ? 3.8f : 4.6f) * tree.look.bulk;
}

ArgbPixels TreeBillboard(const FigureKind& tree, uint32_t width, uint32_t height) {
    const bool conifer = tree.shape == FigureShape::kConifer;
    return MakePixels(width, height, [&](uint32_t px, uint32_t py) -> uint32_t {
        // x across (-1 .. 1), y up (0 at the bottom row .. 1 at the top).
        const float x = (static_cast<float>(px) + 0.5f) / width * 2.0f - 1.0f;
        const float y = 1.0f - (static_cast<float>(py) + 0.5f) / height;
        const float n = paint::Fractal(x * 4, y * 8, 77, 3);
        // The trunk is tested first, so it stays visible in front of the lower crown.
        if (std::fabs(x) < 0.07f && y < 0.35f) return 0xFF4E3C2C;
        // Positive inside the crown. The conifer is a triangle above y 0.16, with a half width of
        // 0.46 at y 0.58; y stays below 1, so the division holds. The broadleaf is an ellipse
        // about y 0.62, its edge roughened by the noise.
        const float crown = conifer ? (y > 0.16f ? 1.0f - std::fabs(x) / ((1.0f - y) * 1.1f) : -1.0f)
                                    : 1.0f - std::hypot(x, (y - 0.62f) * 2.4f) / (0.95f + 0.12f * n);
        const uint32_t leaves =
            paint::Mix(paint::Shade(tree.look.top, 0.55f), tree.look.top, 0.4f + 0.6f * n);
        // Around the crown the leaves' colour, clear: the smaller pictures of the far picture blend
        // into green, not into a dark rim.
        return crown < 0 ? paint::WithAlpha(leaves, 0) : leaves;
    });
}

int FigureBoneCount(const FigureKind& figure) {
    if (IsTreeFigure(figure)) return kTreeBones;
    return figure.shape == FigureShape::kBeast ? int{kBeastBones} : int{kHumanBones};
}

// For people and beasts only: a tree has two bones and no hand, and FigureKindSpec returns before
// asking for one.
int FigureWeaponBone(const FigureKind& figure) {
    return figure.shape == FigureShape::kBeast ? int{kSkull} : int{kHandR};
}

// The highest part number, not the number of parts with a mesh: people use 1, 2, 4, 7 and 8 out of
// 8.
int FigurePartCount(const FigureKind& figure) {
    if (IsTreeFigure(figure)) return 1;
    return figure.shape == FigureShape::kBeast ? 2 : 8;
}

std::vector<int> FigurePartMeshes(const FigureKind& figure, int part) {
    if (IsTreeFigure(figure) || figure.shape == FigureShape::kBeast)
        return part == 1 || part == 2 ? std::vector<int>{1} : std::vector<int>{};
    const bool has = part == 1 || part == 2 || part == 4 || part == 7 || part == 8;
    if (!has) return {};
    // The classes' part 1 is never set by an item (mesh 0); their hair items choose hair mesh 1 or
    // 2, their other items and empty rows mesh 1. Characters of other types take parts 1 to 6
    // from their body item (mesh 1 here) and leave parts 7 and 8 at mesh 0.
    if (IsClass(figure)) {
        if (part == 1) return {0};
        if (part == 2) return {1, 2};
        return {1};
    }
    return {part <= 6 ? 1 : 0};
}

// Hair items come in runs of kFigureHairColours: the first run takes mesh 1, the next mesh 2, and
// so on in turn.
int FigureHairMesh(int hair_item) {
    return (hair_item - kFirstFigureHair) / kFigureHairColours % 2 == 0 ? 1 : 2;
}

uint32_t FigureHairColour(const FigureKind& figure, int colour) {
    static constexpr uint32_t kColours[kFigureHairColours - 1] = {0xFF1C1410, 0xFFD0B060, 0xFF8A3A1A};
    // Colour 0 and below mean the figure's own hair; numbers past the table take its last entry.
    return colour <= 0 ? figure.look.hair : kColours[std::min(colour, kFigureHairColours - 1) - 1];
}

SkinKindSpec FigureKindSpec(const FigureKind& figure) {
    SkinKindSpec spec;
    spec.index = figure.skin_type;
    spec.name = figure.name;
    spec.animations = IsTreeFigure(figure) ? 1 : kFigureAnimations;
    spec.parts = FigurePartCount(figure);
    // Trees keep the default weapon bones.
    if (IsTreeFigure(figure)) return spec;
    const auto hand = static_cast<int16_t>(FigureWeaponBone(figure));
    // Both weapons in the right hand's bone, the attach point on the chest.
    spec.weapon_bones = {
        hand, figure.shape == FigureShape::kBeast ? hand : static_cast<int16_t>(kHandL), hand,
        static_cast<int16_t>(figure.shape == FigureShape::kBeast ? int{kWithers} : int{kChest})};
    return spec;
}

std::vector<uint8_t> FigureBones(const FigureKind& figure) {
    ByteWriter out;
    const std::vector<Bone> bones = Skeleton(figure);
    for (size_t i = 0; i < bones.size(); ++i) {
        // A pair for each bone, its parent and its own number, in the order that the motions and
        // the mesh palettes refer to.
        out.I32(bones[i].parent);
        out.I32(static_cast<int32_t>(i));
    }
    return out.Data();
}

ChunkKind FigureChunk(const FigureKind& figure) {
    const std::vector<Bone> bones = Skeleton(figure);
    ChunkKind kind;
    kind.animation_bones = static_cast<uint32_t>(bones.size());
    const bool tree = IsTreeFigure(figure);
    for (int animation = 0; animation < (tree ? 1 : kFigureAnimations); ++animation) {
        // A tree has one animation of 16 frames, independent of the figures' frame table.
        const int frames = tree ? 16 : FigureFrames(animation);
        kind.frames.push_back(static_cast<uint32_t>(frames));
        // One hit in each attack; two footsteps in the walk and the run.
        const bool attack = animation == kFigureAttack || animation == kFigureAttack2;
        kind.values.push_back(attack ? 1 : 0);
        std::vector<AnimationEventSpec> events;
        if (attack) events.push_back({static_cast<uint32_t>(frames / 2), 1});
        // At a quarter and three quarters of the cycle, where the sine is 1 and -1 and one leg is
        // stretched furthest forward: frames 4 and 12 of 16.
        if (animation == kFigureWalk || animation == kFigureRun)
            events = {{static_cast<uint32_t>(frames / 4), 1}, {static_cast<uint32_t>(3 * frames / 4), 1}};
        kind.events.push_back(events);
        std::array<uint8_t, 16> block{};
        // The middle third of the attack. With 14 frames it spans 4 to 9, and the hit event at
        // frame 7 lies inside it.
        if (attack) PutBlock(block, static_cast<uint8_t>(frames / 3), static_cast<uint8_t>(2 * frames / 3));
        kind.blocks.push_back(block);
        for (int f = 0; f < frames; ++f) {
            // A loop divides by the frame count and stops one step short (15/16 for 16 frames),
            // since frame 0 follows. A single run divides by one less and reaches 1 exactly; the
            // max avoids a division by zero for a single frame.
            const float p = Loops(animation)
                                ? static_cast<float>(f) / static_cast<float>(frames)
                                : static_cast<float>(f) / static_cast<float>(std::max(frames - 1, 1));
            const Pose pose = tree                                  ? TreePose(p)
                              : figure.shape == FigureShape::kBeast ? BeastPose(animation, p)
                                                                    : HumanPose(animation, p);
            for (size_t b = 0; b < bones.size(); ++b) {
                // Bones are unturned at rest, so the offset from the parent is the plain
                // difference of pivots: a head at 1.52 on a chest at 1.12 is stored as 0.4. The
                // root takes the pose's own place instead.
                V3 offset = bones[b].parent >= 0
                                ? bones[b].pivot - bones[static_cast<size_t>(bones[b].parent)].pivot
                                : pose.root;
                // Three floats of position and four of rotation for each bone, within each frame,
                // within each animation; the nesting of the loops is the order of the data.
                kind.position.insert(kind.position.end(), {offset.x, offset.y, offset.z});
                const D3DXQUATERNION q = Turn(pose.turn[b]);
                kind.rotation.insert(kind.rotation.end(), {q.x, q.y, q.z, q.w});
            }
        }
    }
    return kind;
}

std::vector<AniTableSpec> FigureMotionTable(const FigureKind& figure) {
    std::vector<AniTableSpec> entries;
    // Types 100 and above have no rows: their motion number is their animation.
    if (figure.skin_type >= 100) return entries;
    static const char* const kNames[kFigureAnimations] = {"Stand", "Walk",  "Run",  "Attack", "Hit", "Die",
                                                          "Dead",  "Guard", "Wave", "Slash",  "Cast"};
    for (int stance = 0; stance < 20; ++stance) {
        for (int motion = 0; motion < 72; ++motion) {
            const int animation = FigureAnimationOfMotion(motion);
            // Rows are numbered by type, stance and motion: type 2, stance 3, motion 4 is (2 * 20
            // + 3) * 72 + 4 = 3100. The stance does not change the animation.
            entries.push_back({(figure.skin_type * 20 + stance) * 72 + motion,
                               static_cast<uint16_t>(animation), -1, 0, kNames[animation]});
        }
    }
    return entries;
}

// Writes the part meshes and textures and registers the textures' names at the end. The first
// failed write returns false; files written before it stay, and no names are added then.
bool WriteFigureParts(const std::filesystem::path& folder, const FigureKind& figure) {
    const std::vector<Limb> body = Body(figure);
    const std::vector<Bone> bones = Skeleton(figure);
    const int bone_count = static_cast<int>(bones.size());
    const int parts = FigurePartCount(figure);

    std::vector<std::string> names;
    for (int part = 1; part <= parts; ++part) {
        for (int mesh_number : FigurePartMeshes(figure, part)) {
            PartPicture picture = Bands(body, part, mesh_number);
            if (picture.limbs.empty()) continue;
            char stem[64];
            // Name, part and mesh number: "Warrior0201" is the Warrior's part 2, mesh 1. The mesh
            // files append the level, the textures their number.
            std::snprintf(stem, sizeof(stem), "%s%02d%02d", figure.name.c_str(), part, mesh_number);
            // Levels 1 to 3 from fine to coarse.
            const int sides[3] = {14, 10, 7};
            for (int level = 0; level < 3; ++level) {
                // Also fills in the fronts of the limbs, so the painting further down has to stay
                // after this loop.
                PartMesh mesh = BuildPart(picture, sides[level]);
                SkinPartSpec spec;
                // The parts' nodes are numbered on from the bones: part 1 of a person, with 16
                // bones, is node 16.
                spec.node = bone_count + part - 1;
                spec.influences = 2;
                // One offset and one bone number per palette slot, in slot order, as the vertices'
                // slots index them.
                for (int bone : mesh.bones) {
                    std::array<float, 16> rows = IdentityRows();
                    // Moves the bone's pivot to the origin. With no rotation at rest this
                    // translation alone undoes the rest pose, and it must match the pivots
                    // FigureChunk uses.
                    rows[12] = -bones[static_cast<size_t>(bone)].pivot.x;
                    rows[13] = -bones[static_cast<size_t>(bone)].pivot.y;
                    rows[14] = -bones[static_cast<size_t>(bone)].pivot.z;
                    spec.offsets.push_back(rows);
                    spec.bone_indices.push_back(bone);
                }
                spec.vertices = std::move(mesh.vertices);
                spec.indices = std::move(mesh.indices);
                const std::string name =
                    std::string("Mesh/") + stem + "0" + std::to_string(level + 1) + ".msh";
                if (!WriteFileBytes(folder, name, SkinPartFileBytes(spec))) return false;
            }
            // Hair comes in the colours of the hair items; other parts in one texture.
            std::vector<std::pair<int, uint32_t>> textures = {
                {IsTreeFigure(figure) ? 1 : 0, figure.look.hair}};
            // The classes' hair has texture 0 in the figure's own colour and then one texture for
            // each hair item colour, numbered from 1; colour 0 repeats the figure's own.
            if (part == 2 && IsClass(figure)) {
                for (int c = 0; c < kFigureHairColours; ++c)
                    textures.push_back({c + 1, FigureHairColour(figure, c)});
            }
            // The hair part is painted once in grey and tinted for each colour.
            FigureKind grey = figure;
            // Grey 0x80 is 128, so a painted texel's red divided by 128 gives back the brightness
            // the strands had: 128 yields 1.0 and 96 yields 0.75. Changing the grey means changing
            // that divisor.
            grey.look.hair = 0xFF808080;
            const ArgbPixels plain = part == 2 ? PaintPart(grey, picture) : PaintPart(figure, picture);
            for (const auto& [number, hair] : textures) {
                ArgbPixels image = plain;
                if (part == 2) {
                    for (uint32_t& texel : image.pixels)
                        texel = paint::Shade(hair, static_cast<float>((texel >> 16) & 0xFF) / 128.0f);
                }
                char texture[64];
                std::snprintf(texture, sizeof(texture), "%s%02d.jit", stem, number);
                // Listed in lower case with a backslash, while the file itself is written with its
                // capitals and a slash.
                names.push_back(Lower(std::string("texture\\") + texture));
                if (!WriteFileBytes(
                        folder, std::string("Texture/") + texture,
                        MakeJitDxt('3', '1', image.width, image.height, paint::Dxt1Blocks(image))))
                    return false;
            }
        }
    }
    // Done once for all parts, after the files the names refer to have been written.
    return AddModelTextureNames(folder, names);
}

}  // namespace test_support
